// The message loop, the message pumps of long operations, the F1 message filter and the small
// handlers of the main window that reach other subsystems.
#include <cstring>
#include <vector>

#include "dialogs/dlg_modeless.h"
#include "dispatch/cmd_command.h"
#include "shell/app_filetypes.h"
#include "shell/app_main.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_state.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"

namespace {

constexpr int kMsgStartUp = 333;

AppShellServices& services() { return App_ShellServices(); }

// The modeless windows of the window block, in the order the loop offers them a message.
int offerToToolWindows(Workspace* w, UiMsg* msg)
{
    if (!w || !w->window)
        return 0;
    WsWindowBlock* b = w->window;
    UiWindow* windows[] = {b->pannerWindow, b->toolBar, b->statusBar, b->progressMeter,
                           b->infoBox,      b->queryWindow, b->layerBar, b->printAbort};
    int taken = 0;
    for (UiWindow* window : windows) {
        if (window && Ui_IsDialogMessage(window, msg))
            taken = 1;
    }
    return taken;
}

bool isF1Event(int code, const UiMsg* msg)
{
    return code >= 0 && msg && (msg->message == kWmKeyDown || msg->message == kWmKeyUp) && msg->wParam == kVkF1;
}

} // namespace

void App_DispatchMessage(Workspace* w, UiMsg* msg)
{
    int taken = offerToToolWindows(w, msg);
    if (!taken)
        taken = Ui_ModelessIsDialogMessage(msg);
    if (taken)
        return;
    Ui_TranslateMessage(msg);
    Ui_DispatchMessage(msg);
}

int App_PumpMessages(Workspace* w)
{
    // Commands posted to the main window wait for the outer loop: run from here they would start
    // in the middle of the long operation that pumps (an open would see a macro's commands, or
    // a render, act on the design it is still reading).
    std::vector<UiMsg> commands;
    UiMsg msg {};
    while (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
        if (msg.message == kWmQuit) {
            // The quit request belongs to the outer loop: put it back and stop here.
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == kWmCommand && msg.window && msg.window == App_MainWindow()) {
            commands.push_back(msg);
            continue;
        }
        App_DispatchMessage(w, &msg);
    }
    for (const UiMsg& command : commands)
        Ui_PostMessage(command.window, command.message, command.wParam, command.lParam);
    return 0;
}

// Queued messages are dropped; a pending paint is a window's state, not a queued message, so
// removing it by peeking would hand it out again for ever.
void App_FlushMessages() { Ui_DiscardMessages(nullptr); }

int App_RunMessageLoop(Workspace* w)
{
    UiMsg msg {};
    while (Ui_GetMessage(&msg, nullptr, 0, 0))
        App_DispatchMessage(w, &msg);
    return static_cast<int>(msg.wParam);
}

namespace app_state {

AppMsgFilter& MsgFilter()
{
    // Process-wide: the window layer calls the filter with no window, and the F1 key's state runs
    // across every modal loop of the process.
    static AppMsgFilter filter;
    return filter;
}

} // namespace app_state

UiResult App_MsgFilterHook(int code, UiWParam wParam, UiMsg* msg)
{
    AppMsgFilter& filter = app_state::MsgFilter();
    if (isF1Event(code, msg)) {
        if (Ui_IsKeyDown(kVkControl) || Ui_IsKeyDown(kVkShift)) {
            filter.f1Held = 0;
        } else if (msg->message == kWmKeyUp) {
            filter.f1Held = 0;
        } else if (!filter.f1Held) {
            filter.f1Held = 1;
            App_HelpForContext(App_CurrentWorkspace());
        }
    }
    return Ui_CallNextMsgFilter(filter.hook, code, wParam, msg);
}

void App_HelpForContext(Workspace* w)
{
    services().showHelp(w);
}

void App_ShowPrompt(Workspace* w, int prompt) { App_ShowStatusText(w, Msg_GetPrompt(prompt)); }

void App_ShowStatusText(Workspace* w, const char* text)
{
    services().setPrompt(w, text);
}

namespace {

// The design named on the command line was not opened: a batch run says so with what the open
// showed last (a file it could not find or read), else that the file was not opened.
void noteUnopenedDesign(const char* path, int boxesBefore)
{
    char message[kMsgBufferSize];
    if (Ui_MessageBoxesShown() != boxesBefore)
        Str_CopyN(message, Ui_LastMessageBoxText(), sizeof message);
    else
        Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgStartUp, 15), path);
    for (char* c = message; *c; ++c) {
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    }
    const char* format = Msg_GetText(kMsgStartUp, 14);
    std::vector<char> line(std::strlen(format) + std::strlen(path) + std::strlen(message) + 1);
    Str_FormatChecked(line.data(), line.size(), format, path, static_cast<const char*>(message));
    App_NoteBatchFailure(line.data());
}

} // namespace

void App_OpenCommandLineFile(UiWindow* window)
{
    Workspace* w = App_WorkspaceOfWindow(window);
    AppRun* run = app_state::RunOf(window);
    char path[kPathMax];
    Str_CopyN(path, run ? run->commandLine.design.c_str() : "", sizeof path);
    Path_MakeAbsolute(path, sizeof path);
    if (!Path_HasExtension(path))
        Path_AddExtension(path, AppPath_TypeExtension(kFileTypeDesign), sizeof path);
    int boxes = Ui_MessageBoxesShown();
    if (!services().openDesignFile(w, path))
        noteUnopenedDesign(path, boxes);
    App_ShowPrompt(w, 2);
}

int App_OnInitMenuPopup(UiWindow* window, uintptr_t menu, int, int isWindowMenu)
{
    if (!isWindowMenu)
        Menu_UpdatePopup(App_WorkspaceOfWindow(window), reinterpret_cast<UiMenu*>(menu));
    return 0;
}

int App_OnMouseMove(UiWindow* window, int32_t x, int32_t y, uint32_t keyFlags)
{
    Workspace* w = App_WorkspaceOfWindow(window);
    if (!w || w->command->busy)
        return 1;
    w->mouse->x = x;
    w->mouse->y = y;
    services().cursorFollowMouse(w, x, y);
    if (keyFlags & kMkControl)
        Cmd_BeginCtrlSelect(w);
    else
        Cmd_EndCtrlSelect(w);
    return 1;
}

void App_MoveCursorByArrowKey(Workspace* w, uint32_t key)
{
    const ShellState* s = app_shell::Find(w);
    services().moveCursorByArrowKey(w, key, s ? s->arrowRepeat : 1);
}
