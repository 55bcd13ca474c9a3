// The close request and the destruction of the main window.
#include "shell/internal/app_close.h"

#include "dispatch/app_ui.h"
#include "shell/app_file_menu.h"
#include "shell/app_main.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_state.h"
#include "platform/gdi/gdi_dc.h"
#include "gerber/gbr_format_dialog.h"
#include "script/bas_run.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"

namespace {

// Closing has two stages. CloseRequest only decides: it returns 1 when neither a busy command, a
// script's suspend box nor the user's answers stand in the way. Destroy then saves what must
// outlive the window, releases the resources and posts the quit message, working through the
// shared service table and the shell state.
constexpr int kMsgStartUp = 333;

AppShellServices& services() { return App_ShellServices(); }

// Lets Destroy run without a workspace: the services that need one are skipped.
void call(const Service<void(Workspace*)>& service, Workspace* w)
{
    if (w)
        service(w);
}

// Destroys a tool window of the window block when it exists and clears its menu check mark.
void destroyToolWindow(Workspace* w, UiWindow** slot, int commandId)
{
    if (!*slot)
        return;
    Ui_DestroyWindow(*slot);
    *slot = nullptr;
    services().setMenuCheck(w, commandId, 0);
}

void destroyToolWindows(Workspace* w)
{
    if (!w)
        return;
    destroyToolWindow(w, &w->window->pannerWindow, 407);
    destroyToolWindow(w, &w->window->toolBar, 409);
    destroyToolWindow(w, &w->window->statusBar, 410);
    destroyToolWindow(w, &w->window->layerBar, 413);
}

void releaseWindowResources(UiWindow* window, Workspace* w)
{
    AppRun* run = app_state::RunOf(window);
    if (run && run->deviceContext) {
        Gdi_ReleaseDC(window, run->deviceContext);
        // The run state and the window block both hold this device context, so both pointers are
        // cleared once it is released.
        run->deviceContext = nullptr;
        if (w)
            w->window->deviceContext = nullptr;
    }
    Ui_KillTimer(window, kAppAutosaveTimer);
}

} // namespace

int App_ConfirmClose(Workspace* w)
{
    const char* caption = Msg_GetText(kMsgStartUp, 6);
    // A refusal here ends the questions, so the design is not asked about.
    if (!services().confirmLibraryItem(w, caption))
        return 0;
    return services().confirmDesign(w, caption);
}

namespace app_close {

int CloseRequest(Workspace* w)
{
    // Recording stops before the tests, and so stays stopped even when the close is then refused.
    call(services().stopMacroRecording, w);
    if (w && w->command->busy)
        return 0;
    if (Bas_SuspendBoxShowing(w))
        return 0;
    return App_ConfirmClose(w);
}

void Destroy(UiWindow* window, Workspace* w)
{
    // A fatal start-up step posts the destruction; the window's own destruction follows later.
    ShellState* s = w ? &app_shell::Of(w) : nullptr;
    // The flag is set before any teardown, so a second or nested call returns here and nothing is
    // released twice. Without a workspace there is no flag to test.
    if (s && s->destroyed)
        return;
    if (s)
        s->destroyed = 1;
    // The extents are saved first, while the window and its tool windows still exist.
    App_SaveWindowExtents(window);
    Gbr_SaveKeptDataFormat(w);
    call(services().saveRecentFiles, w);
    call(services().freeMacroKeys, w);
    call(services().freePrinter, w);
    destroyToolWindows(w);
    call(services().freePanelContext, w);
    releaseWindowResources(window, w);
    call(services().destroyOtherMenus, w);
    AppMsgFilter& filter = app_state::MsgFilter();
    if (filter.hook) {
        Ui_RemoveMsgFilter(filter.hook);
        filter.hook = 0;
    }
    if (!Pref_UsesHtmlHelp())
        App_HelpQuit(w);
    call(services().freeMacroRequest, w);
    Ui_PostQuitMessage(0);
}

} // namespace app_close
