// The small open and save choosers over the file chooser dialog.
#include "shell/app_choosers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"

namespace {

// Both choosers run through this function and differ only in the mode they pass. It refuses
// unusable arguments before touching the buffer, builds the filter label, lets
// App_PatternExtensions reduce the pattern to bare extensions and opens the dialog over the main
// window, if there is one. Success needs both a positive answer from the dialog and a path that is
// not empty.
int choose(Workspace* w, char* out, size_t size, const char* description, const char* pattern, int mode)
{
    if (!w || !out || size <= 3 || !description || !pattern || !std::strchr(pattern, '.'))
        return 0;
    out[0] = '\0';
    char label[300];
    std::snprintf(label, sizeof label, "%s (%s)", description, pattern);
    char extensions[128];
    App_PatternExtensions(pattern, extensions, sizeof extensions);
    UiFileRequest request;
    request.description = label;
    request.extensions = extensions;
    request.mode = mode;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_ChooseFile(owner, request, out, static_cast<int>(size)) && out[0] ? 1 : 0;
}

} // namespace

void App_PatternExtensions(const char* pattern, char* out, size_t size)
{
    std::string list;
    for (const char* p = pattern ? pattern : ""; *p;) {
        const char* end = std::strchr(p, ';');
        std::string entry(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        // The last point counts, so "*.tar.gz" gives "gz"; an entry without a point is taken
        // whole.
        size_t dot = entry.rfind('.');
        std::string extension = dot == std::string::npos ? entry : entry.substr(dot + 1);
        // Empty entries are dropped, so "*.exe;;*.pif" still gives "exe;pif" with no doubled
        // separator.
        if (!extension.empty()) {
            if (!list.empty())
                list += ';';
            list += extension;
        }
        if (!end)
            break;
        p = end + 1;
    }
    Str_CopyN(out, list.c_str(), static_cast<int>(size));
}

int Ui_ChooseOpenFile(Workspace* w, char* out, size_t size, const char* description, const char* pattern)
{
    return choose(w, out, size, description, pattern, kUiFileOpen);
}

int Ui_ChooseSaveFile(Workspace* w, char* out, size_t size, const char* description, const char* pattern)
{
    return choose(w, out, size, description, pattern, kUiFileSave);
}
