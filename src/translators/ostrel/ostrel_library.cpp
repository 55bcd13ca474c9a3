// The Ostrel aperture-macro library import.
#include "translators/ostrel/ostrel_library.h"

#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_macro.h"
#include "gerber/gbr_macro_library.h"
#include "translators/trx_services.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kModule = 376;
constexpr int kFileKindLibrary = 1016;
constexpr int32_t kOpImportLibrary = 10167;
// A library is a few pages of macros: a larger file is refused rather than held in memory.
constexpr long kLargestLibrary = 16L * 1024 * 1024;

// The file's text; false when it cannot be read or is larger than a library can be.
bool readLibrary(const char* path, std::string* text, bool* tooLarge)
{
    FILE* f = path && *path ? Os_OpenRegularFile(path) : nullptr;
    if (!f)
        return false;
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (static_cast<long>(text->size() + n) > kLargestLibrary) {
            *tooLarge = true;
            break;
        }
        text->append(buffer, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && !*tooLarge;
}

uint8_t opImportLibrary(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Ostrel_ImportLibrary(w, c.text) != 0);
}

int32_t cmdImportLibrary(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Ostrel_ImportLibraryCommand(w); }

} // namespace

int Ostrel_ImportLibrary(Workspace* w, const char* path)
{
    if (!w || !path || !*path)
        return 0;
    std::string text;
    bool tooLarge = false;
    if (!readLibrary(path, &text, &tooLarge)) {
        Msg_ReportMessage(kSevError, kModule, tooLarge ? 9 : 7, path);
        return 0;
    }
    GbrMacroStore* store = Gbr_NewMacroStore();
    Gbr_StoreMacroLibrary(store, text);
    int added = 0;
    for (const GbrMacro* m = Gbr_FirstMacro(store); m; m = Gbr_NextMacro(m))
        added += Gbr_MacroToCustomAperture(w, store, Gbr_MacroName(m));
    const int macros = Gbr_MacroCount(store);
    Gbr_FreeMacroStore(store);
    if (macros == 0) {
        Msg_ReportMessage(kSevError, kModule, 8, path);
        return 0;
    }
    return added > 0 ? 1 : 0;
}

int32_t Ostrel_ImportLibraryCommand(Workspace* w)
{
    if (!w)
        return 0;
    const std::string path = Trx_Services().chooseFile(w, kFileKindLibrary, 0);
    if (path.empty())
        return 0;
    Cmd_RunOp(w, kOpImportLibrary, 0, 0, 0, 0, 0, path.c_str());
    return Trx_Services().openLibraryItem(w);
}

void Ostrel_RegisterLibraryCommands()
{
    Cmd_RegisterImmediate(188, cmdImportLibrary);
    Cmd_RegisterOp(kOpImportLibrary, opImportLibrary);
}
