// The Snap Style dialog and the select-all operations.
#include "shell/app_snap_select.h"

#include "shell/app_find.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "edit/command/edit_cmd.h"
#include "shell/internal/app_view_state.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "walk/ext_design.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgSnapStyle = 541;

constexpr uint8_t kModeGroup = 0x80;
constexpr int32_t kWorldEdge = 715000000;

const UiDlgItem kItems[] = {
    {kSnapObject, UiCtlKind::Check, "Snap object", 8, 8, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {0, UiCtlKind::Text, "Snap size", 8, 36, 64, 18},
    {kSnapSize, UiCtlKind::Edit, "", 76, 34, 52, 20, kUiDlgTabStop | kUiDlgBorder, 10},
    {kSnapOk, UiCtlKind::Button, "OK", 140, 8, 72, 24, kUiDlgTabStop},
    {kSnapCancel, UiCtlKind::Button, "Cancel", 140, 38, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"SNAP_DLG", "Snap Style", 220, 70, kSnapOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The size as an unsigned number: a text that is none reads as 0, which "setsnapdist@" ignores.
int32_t readSize(UiWindow* d)
{
    int32_t value = 0;
    if (Ui_GetDlgInt(d, kSnapSize, &value) != kUiFieldOk || value < 0)
        return 0;
    return value;
}

void applyChanges(Workspace* w, UiWindow* d)
{
    int32_t size = readSize(d);
    if (size != Snap_PixelRange(w))
        Cmd_RunOp(w, kOpSetSnapPixels, size, 0, 0, 0, 0, nullptr);
    int checked = Ui_IsDlgButtonChecked(d, kSnapObject) ? 1 : 0;
    if (checked != Snap_IsObjectSnapOn(w))
        Cmd_RunOp(w, kOpSetObjectSnap, checked, 0, 0, 0, 0, nullptr);
}

// The dialog's workspace rides in its user data.
UiResult snapProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(d));
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        Ui_CheckDlgButton(d, kSnapObject, Snap_IsObjectSnapOn(w));
        Ui_SetDlgItemInt(d, kSnapSize, Snap_PixelRange(w));
        return 0;
    }
    if (message != kWmCommand || !w)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kSnapOk || id == kIdOk) {
        applyChanges(w, d);
        Ui_EndDialog(d, 1);
    } else if (id == kSnapCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

int32_t snapCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    SnapSelect_Dialog(w);
    return 1;
}

// Group selection is switched by its own command; until the editing commands register it, the
// mode bit itself is flipped, which is all that command changes in the view.
void toggleGroup(Workspace* w)
{
    if (Cmd_CommandImplemented(kCmdGroupToggle))
        Cmd_Start(w, kCmdGroupToggle);
    else
        w->view->cursorMode ^= kModeGroup;
}

void windowPick(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bool groupWasOff = !(w->view->cursorMode & kModeGroup);
    if (groupWasOff)
        toggleGroup(w);
    Cmd_SendEvent(w, x1, y1, kCmdEventPoint);
    Cmd_SendEvent(w, x2, y2, kCmdEventPoint);
    if (groupWasOff)
        toggleGroup(w);
}

// Operation 10751: the generic edit command selects the whole range through its own window
// states; every other command gets the group pick of the whole range.
uint8_t opSelectAll(Workspace* w, const CmdOpCall&)
{
    if (Edit_GenericCommandRuns(w))
        Edit_SelectAllRange(w);
    else
        SnapSelect_SelectAllByWindow(w);
    return 1;
}

uint8_t opSelectExtents(Workspace* w, const CmdOpCall&)
{
    SnapSelect_SelectExtentsByWindow(w);
    return 1;
}

} // namespace

void SnapSelect_Dialog(Workspace* w)
{
    if (!w || !w->settings)
        return;
    app_view::HideCursor(w);
    App_ShowStatusText(w, Msg_GetText(kMsgSnapStyle, 1));
    Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, snapProc, reinterpret_cast<UiLParam>(w));
    if (w->command)
        w->command->done = 1;
    Cur_MoveToViewCentre(w);
    app_view::ShowCursor(w);
}

const UiDlgTemplate* SnapSelect_Template() { return &kTemplate; }

void SnapSelect_SelectAllByWindow(Workspace* w)
{
    if (!w || !w->view || !w->command)
        return;
    int32_t interactive = w->interactive;
    w->interactive = 1;
    Mac_PushRecording(0);
    w->command->step = 0;
    windowPick(w, -kWorldEdge, -kWorldEdge, kWorldEdge, kWorldEdge);
    Mac_PopRecording();
    w->interactive = interactive;
}

void SnapSelect_SelectExtentsByWindow(Workspace* w)
{
    if (!w || !w->view || !w->command)
        return;
    Find_ClearSelection(w);
    w->command->step = 0;
    if (!w->interactive)
        return; // the point events recorded after the operation replay the pick
    Box b{};
    if (!Ext_OfDesign(w, &b))
        return;
    windowPick(w, b.xmin, b.ymin, b.xmax, b.ymax);
}

void SnapSelect_Register()
{
    Cmd_RegisterImmediate(kCmdSnapStyle, snapCommand);
    Cmd_RegisterOp(kOpSelectAllByWindow, opSelectAll);
    Cmd_RegisterOp(kOpSelectExtentsByWindow, opSelectExtents);
}
