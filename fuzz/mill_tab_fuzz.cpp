// Mill tab files come from users: any bytes must read without harm into a list of at most 99
// definitions, and what was read must write a file that reads back to the same file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/msg_catalog.h"
#include "fuzz_boxes.h"
#include "model/design_data.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_mill_tab.h"

namespace {

// The style and side words are catalogue texts: without the catalogue no line would be taken.
// One workspace serves the run (a design is only needed for the unit).
Workspace* workspace()
{
    static Workspace* w = [] {
        Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
        Workspace* made = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(made);
        return made;
    }();
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Workspace* w = workspace();
    SList* list = Node_NewList();
    MillTabFile_ReadText(w, list, reinterpret_cast<const char*>(data), size);
    if (MillTab_MaxNumber(list) > kMillTabMaxNumber)
        std::abort();
    std::string written = MillTabFile_Text(w, list);
    SList* again = Node_NewList();
    MillTabFile_ReadText(w, again, written.data(), written.size());
    if (MillTabFile_Text(w, again) != written)
        std::abort();
    MillTab_FreeList(&list);
    MillTab_FreeList(&again);
    return 0;
}
