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

template <class Fn>
void fill(Fn*& entry, Fn* value)
{
    if (!entry)
        entry = value;
}

int loadEditorMenu(Workspace* w, const char* name) { return App_SetEditorMenu(w, name); }

// Marks go to the bar on the main window: at start-up the menus are attached in turn before the
// editor they belong to is current.
void markAttached(Workspace* w, int commandId, int checked)
{
    if (!w || !w->window)
        return;
    UiMenu* bar = Ui_GetMenu(w->window->mainWindow);
    Ui_CheckMenuItem(bar, static_cast<uint32_t>(commandId), kMfByCommand | (checked ? kMfChecked : kMfUnchecked));
}

void popupState(Workspace* w, uintptr_t menu) { Menu_UpdatePopup(w, reinterpret_cast<UiMenu*>(menu)); }

void ctrlSelect(Workspace* w, int begin)
{
    if (begin)
        Cmd_BeginCtrlSelect(w);
    else
        Cmd_EndCtrlSelect(w);
}

// A constant text for each editor, so a caller may keep it.
const char* editorTitle(Workspace* w) { return App_EditorTitle(w); }

void itemEnabled(Workspace* w, int32_t id, int enabled) { (enabled ? App_EnableMenuItem : App_DisableMenuItem)(w, id); }

void itemChecked(Workspace* w, int32_t id, int checked) { (checked ? App_CheckMenuItem : App_UncheckMenuItem)(w, id); }

void undoItem(Workspace* w, int redo)
{
    int32_t id = redo ? kCmdRedo : kCmdUndo;
    itemEnabled(w, id, redo ? Undo_CanRedo(w) : Undo_CanUndo(w));
}

void installServices()
{
    AppShellServices s = App_ShellServices();
    fill(s.loadEditorMenu, loadEditorMenu);
    fill(s.setMenuCheck, markAttached);
    fill(s.setWindowTitle, App_UpdateTitle);
    fill(s.routeInput, Cmd_OnInputEvent);
    fill(s.ctrlSelect, ctrlSelect);
    fill(s.menuPopupState, popupState);
    fill(s.destroyOtherMenus, App_FreeOtherEditorMenus);
    fill(s.helpQuit, App_HelpQuit);
    fill(s.editorTitle, editorTitle);
    App_SetShellServices(s);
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
    View_RegisterCommands();
    Ed_RegisterCommands();
    Units_RegisterCommand();
    App_RegisterUiOps();
}
