// Loading the desktop backend's library: looked for only beside the program's own file (never in
// the working folder nor through the environment), resolved whole at load so that a library of
// another build fails there and not at some later call, and never unloaded (Qt cannot be).
#include "main/desktop_loader.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "desktop/ui_qt_entry.h"
#include "platform/ui/ui_pdf.h"
#include "platform/ui/ui_services.h"

namespace {

// Process-wide: a library is mapped once per process.
struct LoadedBackend {
    bool tried = false;
    const UiQtEntry* entry = nullptr;
    std::string why;
    bool reported = false; // why was said
    // The backend's PDF writer and printing entries replaced these ones: a call here after that
    // means they did not, and must not go round again.
    bool pdfInstalled = false;
    bool printingInstalled = false;
};

// Process-wide: the desktop backend's library, mapped once per process.
LoadedBackend& loaded()
{
    static LoadedBackend backend;
    return backend;
}

const UiQtEntry* load(std::string* why)
{
    char self[kPathMax];
    if (!Os_ProgramFile(self, sizeof self)) {
        *why = "the program's own file cannot be found, nor the desktop backend beside it";
        return nullptr;
    }
    std::string path(self);
    path.resize(path.rfind('/') + 1);
    path += kUiQtLibraryFile;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        *why = "the desktop backend cannot be loaded: " + std::string(error ? error : path.c_str());
        return nullptr;
    }
    using EntryFn = const UiQtEntry* (*)();
    auto entryOf = reinterpret_cast<EntryFn>(dlsym(library, kUiQtEntrySymbol));
    const UiQtEntry* entry = entryOf ? entryOf() : nullptr;
    if (!entry || entry->version != kUiQtEntryVersion) {
        *why = "the desktop backend " + path + " is not of this program's build";
        return nullptr;
    }
    return entry;
}

// The backend for a headless job; says once why there is none.
const UiQtEntry* backendForJob()
{
    std::string why;
    const UiQtEntry* entry = Main_DesktopBackend(&why);
    if (!entry && !loaded().reported) {
        loaded().reported = true;
        std::fprintf(stderr, "trazel32: %s; nothing is printed.\n", why.c_str());
    }
    return entry;
}

void* beginPdfOnDemand(const char* path, int dotsPerInch)
{
    const UiQtEntry* entry = loaded().pdfInstalled ? nullptr : backendForJob();
    if (!entry)
        return nullptr;
    loaded().pdfInstalled = true;
    entry->installPdfWriter();
    return Ui_PdfBegin(path, dotsPerInch);
}

// The backend's printing for a headless run; null when there is none.
const UiQtEntry* installPrinting()
{
    const UiQtEntry* entry = loaded().printingInstalled ? nullptr : backendForJob();
    if (entry) {
        loaded().printingInstalled = true;
        entry->installPrinting(false);
    }
    return entry;
}

int printTextPagesOnDemand(const char* path, const char* title, const std::vector<std::vector<std::string>>& pages)
{
    return installPrinting() ? Ui_Services().printTextPages(path, title, pages) : 0;
}

void textPageSizeOnDemand(int* columns, int* lines)
{
    // Without the backend, the window layer's own page, which the print then does not write.
    if (!installPrinting())
        Ui_Services().textPageSize = nullptr;
    Ui_Services().textPageSize(columns, lines);
}

} // namespace

const UiQtEntry* Main_DesktopBackend(std::string* why)
{
    LoadedBackend& backend = loaded();
    if (!backend.tried) {
        backend.tried = true;
        backend.entry = load(&backend.why);
    }
    if (!backend.entry && why)
        *why = backend.why;
    return backend.entry;
}

void Main_InstallBackendOnDemand()
{
    Ui_SetPdfWriter(UiPdfWriter {beginPdfOnDemand, nullptr, nullptr});
    Ui_Services().printTextPages = printTextPagesOnDemand;
    Ui_Services().textPageSize = textPageSizeOnDemand;
}

bool Main_DesktopBackendTried() { return loaded().tried; }
