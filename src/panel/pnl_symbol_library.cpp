// The panel settings files' symbol library, read and written by the design file's library reader
// and writer.
#include "panel/pnl_symbol_library.h"

#include "designfile/dsn_library.h"
#include "designfile/dsn_services.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kSymbolLibraryFileType = 1045;

} // namespace

std::string PnlOps_SymbolLibraryPath(Workspace* w, const std::string& folder)
{
    std::string path = folder;
    // An empty folder gets no slash, so the path stays relative to the working folder instead of
    // starting at the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    const char* extension = Dsn_Services().extension(w, kSymbolLibraryFileType);
    path += "Symbols";
    if (extension && extension[0]) {
        // An extension given as "abc" or ".abc" ends as "Symbols.abc" either way; with none the
        // name is plain "Symbols".
        if (extension[0] != '.')
            path += '.';
        path += extension;
    }
    return path;
}

int PnlOps_LoadSymbolLibrary(Workspace* w, const std::string& folder)
{
    const std::string path = PnlOps_SymbolLibraryPath(w, folder);
    std::string text;
    // A file that cannot be read stops here, before the reader could touch the project's list.
    if (!w || !Os_ReadFile(path.c_str(), text))
        return 0;
    const DsnReadResult r = Dsn_ReadLibraryBuffer(w, kDsnLibSymbols, 0, text.data(), text.size(), path.c_str(),
                                                  kDsnLibReplace, 0);
    return r.result == 1 ? 1 : 0;
}

int PnlOps_SaveSymbolLibrary(Workspace* w, const std::string& folder)
{
    // A null workspace ends the test first, so no path is built for it.
    return w && Dsn_WriteLibraryFile(w, kDsnLibSymbols, 0, PnlOps_SymbolLibraryPath(w, folder).c_str()) ? 1 : 0;
}
