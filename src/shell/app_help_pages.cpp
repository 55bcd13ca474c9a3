// The help pages and the viewer that opens them.
#include "shell/app_help_pages.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_services.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgUiUtilities = 356;

constexpr const char* kContents = "index.html";

// Help ids (command ids) by page; ids first to last.
struct PageRange {
    int32_t first, last;
    const char* page;
};

const PageRange kPages[] = {
    {900, 902, kContents},          // Help > Contents and Topic Search
    {905, 905, "hotkeys.html"},     // Help > Hot Keys
    {111, 121, "importing.html"},   // File > Import: Gerber, drill and mill data, HPGL
    {100, 104, "saving.html"},      // File > New, Open, Save, Save As, Merge
    {400, 415, "viewing.html"},     // View: redraw, zoom, pan, all, the bars
    {530, 531, "measuring.html"},   // Info > Measure
    {800, 822, "macros.html"},      // Macro
};

// A request's page: a page name itself, the page of "#<id>", or the contents for the viewer's
// own requests ("#contents", "#finder", "#index", "#search"); null for "#quit".
const char* pageOfTopic(const char* topic)
{
    if (!topic || !*topic)
        return kContents;
    if (topic[0] != '#')
        return topic;
    if (std::strcmp(topic, "#quit") == 0)
        return nullptr;
    char* end = nullptr;
    const long id = std::strtol(topic + 1, &end, 10);
    if (end != topic + 1 && *end == '\0') {
        const char* page = App_HelpPageOf(static_cast<int32_t>(id));
        return page ? page : kContents;
    }
    return kContents;
}

void sayWhere(Workspace* w, const char* folder, const char* page)
{
    char text[kMsgBufferSize];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgUiUtilities, 10), folder, page) < 0)
        Str_CopyN(text, folder, sizeof text);
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, text, Msg_GetText(kMsgUiUtilities, 8), kMbOk | kMbIconInformation);
}

int topicPath(int32_t id, char* out, int size)
{
    const char* page = App_HelpPageOf(id);
    if (!page || !out || size <= 0)
        return 0;
    Str_CopyN(out, page, size);
    return 1;
}

// `file` is the contents page; the others lie beside it.
void showPage(Workspace* w, const char* file, const char* topic)
{
    const char* page = pageOfTopic(topic);
    if (!page || !file || !*file)
        return;
    char folder[kPathMax] = "";
    Path_GetDirectory(file, folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += page;
    if (Ui_IsHeadless() || !Path_Exists(path.c_str()) || !Cmd_RunOnFile(Cmd_DesktopOpener(), path.c_str()))
        sayWhere(w, folder, page);
}

} // namespace

const char* App_HelpPageOf(int32_t id)
{
    for (const PageRange& r : kPages)
        if (id >= r.first && id <= r.last)
            return r.page;
    return nullptr;
}

void App_RegisterHelpPages()
{
    Cmd_Services().helpTopicPath = topicPath;
    Cmd_Services().showHelp = showPage;
}
