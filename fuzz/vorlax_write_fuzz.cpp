// The Vorlax export checked by Tessel's reader: the input draws lines, arcs and vias on a 10-mil
// grid into two nets of two parts' pins and a third net of one pin. The export must write one
// form that opens with a line feed and closes with the file's last character, Tessel must load
// it, find its structure valid and its semantic check must say nothing, and the file must hold
// one net for each of the two nets of pins.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
            Pref_InitStartup(self);
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    cadfuzz::Input in {data, size};
    Workspace* w = Fuzz_DesignWorkspace();
    cadfuzz::Board b = cadfuzz::build(w);
    cadfuzz::draw(b, in);
    const std::string path = Fuzz_TempFolder("vorlax_write") + "/out.vlx";
    if (Vorlax_ExportFile(w, path.c_str()) != 1)
        std::abort(); // a design of top and bottom always goes out
    std::string text;
    if (!Os_ReadFile(path.c_str(), text) || text.empty() || text.front() != '\n' || text.back() != ')')
        std::abort();
    if (!tesselFindsNothing(text))
        std::abort();
    if (count(text, "\n    (NET N") != 2)
        std::abort();
    ::unlink(path.c_str());
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
