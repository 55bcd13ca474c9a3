// The Vorlax export checked by Tessel's reader: the input draws lines, arcs and vias on a 10-mil
// grid into two nets of two parts' pins and a third net of one pin. The export must write one
// form that opens with a line feed and closes with the file's last character, and the file must
// hold one net for each of the two nets of pins.
//
// Tessel's whole reading (the load, the schema's validation, the unique names and the semantic
// check: none may say anything) is about two thirds of an input's time, so under libFuzzer it
// judges one input in kJudgeEvery (24), chosen by a hash of the input's bytes so that a finding
// reproduces, and the corpus replay (fuzz/replay_main.cpp) has it judge every input. Every input
// gets the checks of the text the harness makes itself (vorlax_write_checks.h): its forms balance
// outside strings, every reference (a ...REF form's name, a layer range's two layers) names a
// thing of that kind the text defines, and its fixed forms (the settings, colours, standard
// symbols, technology, the parts' library and components, the error list, the file information
// but its times) are byte for byte those of one of the two boards Tessel judged sound at the
// start, one without copper and one with a via; at the start the checks must also find faults
// planted in those texts. What the other inputs go without: the schema's check of the values and
// structure of their own forms (the board's box and area, nets, junctions, routes, vias, copper,
// the via's components and hole library), the unique names, and the semantic rules over them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "cad_write_board.h"
#include "core/pref_settings.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "platform/os/os_path.h"
#include "tessel/addr_design.h"
#include "tessel/dml_message.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_report.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"
#include "vorlax_write_checks.h"

namespace {

int said = 0; // Tessel's messages of this input

void counted(void*, uint16_t, int32_t, int, const char* const*, int) { ++said; }
void quietText(const char*, int) {}

// Tessel's load, validation and semantic check of the text: true when none of them said anything.
bool tesselFindsNothing(const std::string& text)
{
    said = 0;
    DMLsetMessageHook(counted);
    Dml_SetTextHook(quietText);
    FDSnew("fuzz");
    ReaderSession& s = Sem_GetSession();
    Sem_SetDebug(s, true);
    FdsValue top = 0;
    int32_t type = -1;
    DMLformTypeCode(s, "VORLAX", &type);
    bool sound = Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top) == 0 &&
                 Addr_ValidateForm(s, type, top, nullptr) == 0;
    if (sound) {
        AddrQuery q(s);
        sound = Addr_FillDesignState(q, top) == 0;
        if (sound) {
            Addr_BuildNameCaches(q);
            sound = Sem_CheckDesign(q) == 0 && Sem_ErrorCount(q) == 0 && Sem_WarningCount(q) == 0;
            Addr_FreeNameCaches(q);
        }
    }
    FDSsetCheck(1);
    FDSkill(nullptr, "fuzz");
    return sound && said == 0;
}

size_t count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// One input in this many has Tessel's whole reading under libFuzzer. Measured at inputs of at most
// 512 bytes: the harness's own checks alone 1,260 inputs a second, Tessel's reading about 2 ms an
// input more, one in 8 953, in 16 1,081, in 32 1,166; one in 24 keeps a margin above 1,000.
constexpr uint64_t kJudgeEvery = 24;

bool judgedInFull(const uint8_t* data, size_t size)
{
    if (Fuzz_WantsResult())
        return true; // the corpus replay
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash % kJudgeEvery == 0;
}

// Whether the harness's own checks find faults planted in a sound text: a reference to nothing,
// a changed byte of a fixed form, a form left open.
bool checksSeeFaults(const std::string& text, const std::string& fixed, VlxFuzzScratch& scratch)
{
    std::string dangling = text, changed = text, open = text;
    const size_t ref = text.find("(PADCODEREF PC1)");
    const size_t digit = text.find_first_of("0123456789", text.find("(COLORLIST"));
    if (ref == std::string::npos || digit == std::string::npos)
        return false;
    dangling[ref + 14] = '9';
    changed[digit] = changed[digit] == '9' ? '8' : '9';
    open.pop_back();
    return !VlxFuzz_ReferencesResolve(dangling, scratch) && !VlxFuzz_FixedFormsAre(changed, fixed) &&
           !VlxFuzz_FormsBalance(open) && VlxFuzz_FixedFormsAre(text, fixed);
}

// The exported text of the board with the input's drawing, "" when the export fails.
std::string exportBoard(Workspace* w, const std::string& path)
{
    std::string text;
    if (Vorlax_ExportFile(w, path.c_str()) != 1 || !Os_ReadFile(path.c_str(), text))
        return "";
    ::unlink(path.c_str());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libFuzzer's first call, of an empty input, counts no coverage: what the first input does
    // once (the workspace's making, the boards judged at the start) stays counted by coming after.
    if (size < 1)
        return 0;
    const std::string path = Fuzz_TempFolder("vorlax_write") + "/out.vlx";
    // The fixed forms of the boards Tessel judged sound whole: one without copper, one with a via
    // (its pad code and hole library).
    static const std::vector<std::string> soundFixed = [&path] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
            Pref_InitStartup(self);
        std::vector<std::string> fixed;
        VlxFuzzScratch scratch;
        const uint8_t via[] = {0, 0, 0, 0};
        for (size_t drawn : {size_t {0}, sizeof via}) {
            Workspace* w = Fuzz_DesignWorkspace();
            cadfuzz::Board b = cadfuzz::build(w);
            cadfuzz::Input in {via, drawn};
            cadfuzz::draw(b, in);
            const std::string text = exportBoard(w, path);
            if (text.empty() || !tesselFindsNothing(text) || !VlxFuzz_ReferencesResolve(text, scratch))
                std::abort();
            fixed.push_back(VlxFuzz_FixedForms(text));
            if (!VlxFuzz_FormsBalance(text) || !checksSeeFaults(text, fixed.back(), scratch))
                std::abort();
            // Reset as after an input, but noting nothing: the replayer's notes are the inputs' own.
            Undo_SetTag(w, 1);
            Fuzz_ResetAfterInput(w);
        }
        return fixed;
    }();
    cadfuzz::Input in {data, size};
    Workspace* w = Fuzz_DesignWorkspace();
    cadfuzz::Board b = cadfuzz::build(w);
    cadfuzz::draw(b, in);
    const std::string text = exportBoard(w, path); // a design of top and bottom always goes out
    if (text.empty() || text.front() != '\n' || text.back() != ')')
        std::abort();
    static VlxFuzzScratch scratch;
    if (!VlxFuzz_FormsBalance(text) || !VlxFuzz_ReferencesResolve(text, scratch) ||
        (!VlxFuzz_FixedFormsAre(text, soundFixed[0]) && !VlxFuzz_FixedFormsAre(text, soundFixed[1])))
        std::abort();
    if (count(text, "\n    (NET N") != 2)
        std::abort();
    if (judgedInFull(data, size) && !tesselFindsNothing(text))
        std::abort();
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
