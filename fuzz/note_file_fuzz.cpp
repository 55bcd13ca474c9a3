// Notes text files come from users: any bytes must read into one note whose lines hold no line
// break and at most 511 characters, and the same bytes must read to the same lines again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "model/design_data.h"
#include "model/note.h"
#include "model/workspace.h"

namespace {

// One workspace serves the run; each input starts without notes.
Workspace* workspace()
{
    static Workspace* w = [] {
        Workspace* made = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(made);
        return made;
    }();
    return w;
}

std::vector<std::string> readLines(Workspace* w, const uint8_t* data, size_t size)
{
    Note_FreeAll(w);
    if (Note_AddFileText(w, "fuzz.txt", reinterpret_cast<const char*>(data), size) != 1)
        std::abort();
    std::vector<std::string> lines;
    const Note* note = Note_First(w);
    if (!note || note->next)
        std::abort();
    for (const NoteLine* l = note->first; l; l = l->next) {
        const std::string text = l->text ? l->text : "";
        if (text.size() > kNoteFileLineMax || text.find('\n') != std::string::npos)
            std::abort();
        lines.push_back(text);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Workspace* w = workspace();
    if (readLines(w, data, size) != readLines(w, data, size))
        std::abort();
    Note_FreeAll(w);
    return 0;
}
