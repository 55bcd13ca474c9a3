// The state of menu items just before a pop-up opens: greying by the system's state, check marks
// of the display switches, and the lock of the menu bar while an outside job dialog is open.
#include "shell/app_menus.h"

#include <cmath>

#include "script/bas_run.h"
#include "script/mac_record.h"
#include "shell/app_services.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_shell_state.h"
#include "journal/undo_journal.h"
#include "edit/add/add_tools.h"
#include "model/cmpst.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "platform/ui/ui_menu.h"

namespace {

AppShellServices& services() { return App_ShellServices(); }

bool hasComposite(Workspace* w)
{
    CompositeList* list = Cmpst_DesignList(w);
    return list && list->first;
}

int editor(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0; }

bool compositeShownInCamOrPanel(const Workspace* w)
{
    return w->settings->compositeView && (w->editorMode == kEditorCam || w->editorMode == kEditorPanel);
}

// Result kind of the analysis commands: acid traps 0, slivers 1, bridges 2, layer compare 3,
// starved thermals 4, drill errors 5, mill errors 6, silk to solder 7, solder to trace 8,
// part to part 9, pin holes 10.
int resultKindOf(int32_t id)
{
    switch (id) {
    case 516: case 538: return 0;
    case 517: case 539: return 1;
    case 518: case 540: return 2;
    case 519: case 541: return 3;
    case 520: case 543: return 4;
    case 544: case 1259: return 5;
    case 545: case 1277: return 6;
    case 522: case 547: return 7;
    case 523: case 548: return 8;
    case 521: case 546: return 9;
    case 524: case 549: return 10;
    default: return -1;
    }
}

bool greyedById(Workspace* w, int32_t id)
{
    int kind = resultKindOf(id);
    if (kind >= 0)
        return Err_CountResults(w, kind) == 0;
    switch (id) {
    // A running command that claims Undo (Redo) keeps the item enabled for its own event.
    case 300: return !Undo_CanUndo(w) && !w->command->stepUndoOffered;
    case 301: return !Undo_CanRedo(w) && !w->command->stepRedoOffered;
    case 408: case 687: case 688: return !hasComposite(w);
    case 506: case 515: case 537:
        return !DrcData_Settings(w) || DrcData_Settings(w)->violations.empty();
    case 574: return services().panelSymbolCount(w) == 0;
    case 612: return services().stepRepeatInUse(w) != 0;
    case 614: case 615: case 916:
        return services().stepRepeatInUse(w) == 0;
    case 622: case 1227: case 1228:
        return services().ncEnteredFromPanel(w) != 0;
    case 683: return services().aoiFlagFilePresent(w) == 0;
    case 800: case 802: case 811: case 812: case 813: case 814: case 815: case 816: case 817:
        return Mac_IsRecording() != 0;
    case 801: case 819:
        return Mac_IsRecording() == 0;
    case 810: return !Marker_HasMacroMarkers(w);
    case 1002: return compositeShownInCamOrPanel(w);
    case 1240: case 1263:
        return services().ncToolTableCount(w) == 0;
    default: return false;
    }
}

bool greyedWhileMacroSuspended(int32_t id)
{
    return id == 151 || (id >= 800 && id <= 802) || (id >= 811 && id <= 817);
}

bool onLockList(int32_t id)
{
    if ((id >= 400 && id <= 405) || (id >= 407 && id <= 418) || (id >= 430 && id <= 433))
        return true;
    switch (id) {
    case 10005: case 10006: case 10351: case 10352: case 10353: case 10480: case 10487: return true;
    default: return false;
    }
}

int rotationIs(const Workspace* w, double degrees) { return std::fabs(w->settings->viewRotation - degrees) < 0.5; }

} // namespace


bool Menu_CommandGreyed(Workspace* w, int32_t id)
{
    if (!w || !w->settings || !w->command)
        return false;
    if (w->command->busy)
        return true;
    if (greyedById(w, id))
        return true;
    return greyedWhileMacroSuspended(id) && Bas_SuspendBoxShowing(w);
}

int Menu_CommandCheckState(Workspace* w, int32_t id)
{
    if (!w || !w->settings || !w->window || !w->command)
        return -1;
    const WsSettings* s = w->settings;
    switch (id) {
    case 407: return w->window->pannerWindow != nullptr;
    case 408: return s->compositeView != 0;
    case 409: return w->window->toolBar != nullptr;
    case 410: return w->window->statusBar != nullptr;
    case 411: return s->viewFilmBox[editor(w)] != 0;
    case 413: return w->window->layerBar != nullptr;
    case 417: return s->toolBarHelp != 0;
    case 418: return s->backSideShown != 0;
    case 430: return rotationIs(w, 0);
    case 431: return rotationIs(w, 90);
    case 432: return rotationIs(w, 180);
    case 433: return rotationIs(w, 270);
    case 806: return w->command->fkeyStartsCommand == 0;
    case 807: return w->command->fkeyStartsCommand != 0;
    case 808: return w->command->macroSwitch808 != 0;
    case 821: return w->command->macroSwitch821 != 0;
    case 1216: return s->ncCompView != 0;
    default: return -1;
    }
}

bool Menu_IsCommandAvailable(Workspace* w, int32_t id) { return !Menu_IsLocked(w) || onLockList(id); }

// A command the road knows whose handler no built subsystem registered: its item is greyed rather
// than answering with a message when chosen.
bool Menu_CommandBuilt(int32_t id) { return !Cmd_CommandRoute(id) || Cmd_CommandImplemented(id); }

void Menu_UpdatePopup(Workspace* w, UiMenu* popup)
{
    if (!w || !w->window)
        return;
    int count = Ui_GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        int32_t id = Ui_GetMenuItemId(popup, position);
        if (id <= 0)
            continue;
        bool greyed = !Menu_IsCommandAvailable(w, id) || !Menu_CommandBuilt(id) || Menu_CommandGreyed(w, id);
        Ui_EnableMenuItem(popup, static_cast<uint32_t>(position), kMfByPosition | (greyed ? kMfGrayed | kMfDisabled : kMfEnabled));
        int checked = greyed ? -1 : Menu_CommandCheckState(w, id);
        if (checked >= 0)
            Ui_CheckMenuItem(popup, static_cast<uint32_t>(position), kMfByPosition | (checked ? kMfChecked : kMfUnchecked));
    }
    Ui_DrawMenuBar(w->window->mainWindow);
}

// The menu-lock flag belongs with the settings block's flags; the block's layout is fixed by the
// design file, so the flag is kept in the workspace's shell record.
bool Menu_IsLocked(Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s && s->menuLocked;
}

void Menu_LockMenuBar(Workspace* w)
{
    if (!w || !w->window || Menu_IsLocked(w))
        return;
    App_SettleMenus(w);
    UiMenu* bar = Ui_GetMenu(w->window->mainWindow);
    for (int position = 0; position < Ui_GetMenuItemCount(bar); ++position) {
        if (position != kMenuViewPosition)
            Ui_EnableMenuItem(bar, static_cast<uint32_t>(position), kMfByPosition | kMfGrayed | kMfDisabled);
    }
    Ui_DrawMenuBar(w->window->mainWindow);
    app_shell::Of(w).menuLocked = 1;
}

void Menu_UnlockMenuBar(Workspace* w)
{
    if (!Menu_IsLocked(w))
        return;
    App_SettleMenus(w);
    UiMenu* bar = Ui_GetMenu(w->window->mainWindow);
    for (int position = 0; position < Ui_GetMenuItemCount(bar); ++position)
        Ui_EnableMenuItem(bar, static_cast<uint32_t>(position), kMfByPosition | kMfEnabled);
    Ui_DrawMenuBar(w->window->mainWindow);
    app_shell::Of(w).menuLocked = 0;
}
