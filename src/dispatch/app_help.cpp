// Help requests, the external text editor and temporary file names.
//
// The help viewer is a hook; its topic texts are a topic path of the compiled help, or one of the
// requests "#<id>" (a context id), "#contents", "#finder", "#index", "#search" and "#quit".
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_services.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/os/os_temp.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgUiUtilities = 356;
constexpr int kMsgCommandRoad = 932;

constexpr int32_t kHelpContentsId = 900;
constexpr int kEditorNameSize = 261;
// With no editor in the preferences: the user's editor of the environment, else the desktop's
// handler for the file's type.
constexpr const char* kEditorVariables[] = {"VISUAL", "EDITOR"};
constexpr const char* kDesktopOpener = "xdg-open";

// Process-wide: the editor chosen for the whole run overrides the preference.
char g_editorOverride[kEditorNameSize] = "";
// Process-wide: the desktop's handler chosen for the whole run (tests name a stand-in program).
char g_openerOverride[kEditorNameSize] = "";

void show(Workspace* w, const char* file, const char* topic)
{
    Cmd_Services().showHelp(w, file, topic);
}

// A help id's topic path; 0 when the id has none.
int topicOf(int32_t id, char* out, int size)
{
    out[0] = '\0';
    return Cmd_Services().helpTopicPath(id, out, size);
}

UiWindow* mainWindow(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void editorFailed(const char* editor)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgUiUtilities, 3), editor);
    Ui_SystemMessageBox(nullptr, text, "Editor!", kMbOk | kMbIconStop | kMbTaskModal);
}

} // namespace

void App_HelpForId(Workspace* w, int32_t id)
{
    char topic[kPathMax];
    if (!Pref_UsesHtmlHelp()) {
        Str_Format(topic, sizeof topic, "#%d", id);
        show(w, Pref_HelpFile(), topic);
        return;
    }
    if (topicOf(id, topic, sizeof topic)) {
        show(w, Pref_HelpFile(), topic);
        return;
    }
    Ui_SystemMessageBox(mainWindow(w), Msg_GetText(kMsgUiUtilities, 9), Msg_GetText(kMsgUiUtilities, 8), kMbOk | kMbIconExclamation);
}

void Cmd_HelpOfContext(Workspace* w)
{
    const int32_t id = App_HelpId(w);
    if (id > 0)
        App_HelpForId(w, id);
    else
        App_HelpContents(w);
}

void App_HelpContents(Workspace* w)
{
    if (!Pref_UsesHtmlHelp()) {
        show(w, Pref_HelpFile(), Pref_HelpIsWin32File() ? "#finder" : "#contents");
        return;
    }
    char topic[kPathMax];
    show(w, Pref_HelpFile(), topicOf(kHelpContentsId, topic, sizeof topic) ? topic : "#contents");
}

void App_HelpSearch(Workspace* w) { show(w, Pref_HelpFile(), Pref_UsesHtmlHelp() ? "#index" : "#search"); }

void App_HelpQuit(Workspace* w)
{
    if (!Pref_UsesHtmlHelp())
        show(w, Pref_HelpFile(), "#quit");
}

void App_HtmlHelp(Workspace* w, const char* file, const char* topic) { show(w, file, topic); }

void Cmd_SetTextEditor(const char* name) { Str_CopyN(g_editorOverride, name ? name : "", sizeof g_editorOverride); }

std::string Cmd_TextEditor()
{
    if (g_editorOverride[0])
        return g_editorOverride;
    char editor[kEditorNameSize] = "";
    Pref_ReadString("Preferences", "Editor", "", editor, sizeof editor);
    Str_Trim(editor);
    for (const char* variable : kEditorVariables) {
        const char* value = std::getenv(variable);
        if (!editor[0] && value) {
            Str_CopyN(editor, value, sizeof editor);
            Str_Trim(editor);
        }
    }
    if (!editor[0])
        Str_CopyN(editor, Cmd_DesktopOpener(), sizeof editor);
    return editor;
}

void Cmd_SetDesktopOpener(const char* program)
{
    Str_CopyN(g_openerOverride, program ? program : "", sizeof g_openerOverride);
}

const char* Cmd_DesktopOpener() { return g_openerOverride[0] ? g_openerOverride : kDesktopOpener; }

int Cmd_RunOnFile(const char* program, const char* file)
{
    // The search along PATH with the executable bit tells a missing program from one that fails.
    if (!program || !file || !Path_FindProgram(program))
        return 0;
    const char* argv[] = {program, file, nullptr};
    return Os_RunProgram(argv, nullptr, nullptr) < 0 ? 0 : 1;
}

int App_EditTextFile(const char* path)
{
    if (!path || !path[0])
        return 0;
    char file[kPathMax];
    if (Str_Length(path) > kPathMax - 2) {
        Msg_ReportMessage(kSevWarning, kMsgCommandRoad, 3, path);
        return 0;
    }
    Str_CopyN(file, path, sizeof file);
    if (!std::strchr(file, '.'))
        std::strcat(file, ".");
    char editor[kEditorNameSize];
    Str_CopyN(editor, Cmd_TextEditor().c_str(), sizeof editor);
    if (Ui_IsHeadless()) {
        std::fprintf(stderr, "[editor] not started without a display: %s %s\n", editor, file);
        return 0;
    }
    if (!Cmd_RunOnFile(editor, file)) {
        editorFailed(editor);
        return 0;
    }
    return 1;
}

void Ui_OsVersion(int* major, int* minor)
{
    int hi = 0, lo = 0;
    struct utsname name {};
    if (uname(&name) == 0)
        std::sscanf(name.release, "%d.%d", &hi, &lo);
    if (major)
        *major = hi;
    if (minor)
        *minor = lo;
}

int Ui_IsWindowsNT() { return 1; }

int Ui_WindowsFolder(char* out, size_t size) { return out && size ? (Str_CopyN(out, "/etc", size), 1) : 0; }

int Ui_SystemFolder(char* out, size_t size) { return out && size ? (Str_CopyN(out, "/usr/lib", size), 1) : 0; }

int Ui_TempFileName(const char* prefix, char* out, size_t size)
{
    if (!out || size == 0)
        return 0;
    int fd = Os_MakeTempFile(nullptr, prefix ? prefix : "", out, size);
    if (fd < 0) {
        out[0] = '\0';
        return 0;
    }
    ::close(fd);
    return 1;
}
