// The command road's registration: the shell services, the road's hooks and the shell's own
// command handlers.
#include "shell/app_road.h"

#include "shell/app_editors.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_ui_tools.h"
#include "shell/app_units.h"
#include "shell/app_view.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_router.h"
#include "journal/undo_journal.h"
#include "platform/ui/ui_menu.h"

namespace {

int loadEditorMenu(Workspace* w, const char* name) { return App_SetEditorMenu(w, name); }

// Marks go to the bar on the main window: at start-up the menus are attached in turn before the
// editor they belong to is current.
void markAttached(Workspace* w, int commandId, int checked)
{
    if (!w || !w->window)
        return;
    if (App_DeferMenuStep(w, [commandId, checked](Workspace* target) { markAttached(target, commandId, checked); }))
        return;
    UiMenu* bar = Ui_GetMenu(w->window->mainWindow);
    Ui_CheckMenuItem(bar, static_cast<uint32_t>(commandId), kMfByCommand | (checked ? kMfChecked : kMfUnchecked));
}

void itemEnabled(Workspace* w, int32_t id, int enabled) { (enabled ? App_EnableMenuItem : App_DisableMenuItem)(w, id); }

void itemChecked(Workspace* w, int32_t id, int checked) { (checked ? App_CheckMenuItem : App_UncheckMenuItem)(w, id); }

void undoItem(Workspace* w, int redo)
{
    int32_t id = redo ? kCmdRedo : kCmdUndo;
    itemEnabled(w, id, redo ? Undo_CanRedo(w) : Undo_CanUndo(w));
}

void installServices()
{
    AppShellServices& s = App_ShellServices();
    s.loadEditorMenu = loadEditorMenu;
    s.setMenuCheck = markAttached;
    s.setWindowTitle = App_UpdateTitle;
    s.routeInput = Cmd_OnInputEvent;
    s.destroyOtherMenus = App_FreeOtherEditorMenus;
}

void installHooks()
{
    CmdServices& road = Cmd_Services();
    road.setMenuItemEnabled = itemEnabled;
    road.setMenuCheck = itemChecked;
    road.refreshUndoItem = undoItem;
    road.showPrompt = App_ShowPrompt;
}

} // namespace

void App_InstallRoad()
{
    installServices();
    installHooks();
    ViewCmd_RegisterCommands();
    Ed_RegisterCommands();
    UnitsDlg_RegisterCommand();
    App_RegisterUiOps();
}
