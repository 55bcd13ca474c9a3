// Settings > Unit (command 853) and its dialog "UNIT_DLG": the display unit (mils or millimetres)
// and the resolution. Every change the dialog makes runs as an operation, so a recorded macro
// replays it as "setunit@" and "setresolution@".
#include "shell/app_units.h"

#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "shell/internal/app_dialog.h"
#include "shell/internal/app_view_state.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgDisplayUnit = 561;

constexpr int kMils = 2201;
constexpr int kMm = 2202;
constexpr int kRes1 = 2203;
constexpr int kRes10000 = 2207;
constexpr int kOk = 2208;
constexpr int kCancel = 2209;
constexpr int32_t kCmdUnits = 853;

const UiDlgItem kUnitItems[] = {
    {0, UiCtlKind::Group, "Unit", 8, 8, 150, 64},
    // The English unit is read out in inches (the status bar's unit, the coordinates), its
    // resolution counted in thousandths.
    {kMils, UiCtlKind::Radio, "English (inch)", 16, 26, 130, 18, kUiDlgGroup | kUiDlgTabStop},
    {kMm, UiCtlKind::Radio, "Metric (mm)", 16, 46, 130, 18},
    {0, UiCtlKind::Group, "Resolution", 166, 8, 110, 124},
    {kRes1, UiCtlKind::Radio, "1", 174, 26, 90, 18, kUiDlgGroup | kUiDlgTabStop},
    {2204, UiCtlKind::Radio, "1/10", 174, 46, 90, 18},
    {2205, UiCtlKind::Radio, "1/100", 174, 66, 90, 18},
    {2206, UiCtlKind::Radio, "1/1000", 174, 86, 90, 18},
    {kRes10000, UiCtlKind::Radio, "1/10000", 174, 106, 90, 18},
    {kOk, UiCtlKind::Button, "OK", 16, 100, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 88, 100, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kUnitDialog {"UNIT_DLG", "Unit", 284, 140, kOk, kUnitItems,
                                 static_cast<int>(sizeof kUnitItems / sizeof kUnitItems[0])};

void checkOnly(UiWindow* dialog, int first, int last, int id)
{
    for (int button = first; button <= last; ++button)
        App_SetItemCheck(dialog, button, button == id);
}

int32_t checkedPrecision(UiWindow* dialog)
{
    int32_t precision = 10000;
    for (int button = kRes10000; button > kRes1; --button, precision /= 10) {
        if (App_ItemCheck(dialog, button))
            return precision;
    }
    return 1;
}

UiResult onOk(UiWindow* dialog, Workspace* w)
{
    int32_t unit = App_ItemCheck(dialog, kMm) ? kUnitMm : kUnitMil;
    bool unitChanged = unit != w->settings->unit;
    if (unitChanged) {
        Cmd_RunOp(w, kOpSetUnit, unit, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpUpdateDcodeBar, 0, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpUpdateButtonBars, 0, 0, 0, 0, 0, nullptr);
    }
    int32_t precision = checkedPrecision(dialog);
    if (precision != w->settings->precision) {
        Cmd_RunOp(w, kOpSetResolution, precision, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpUpdateDcodeBar, 0, 0, 0, 0, 0, nullptr);
    }
    return Ui_EndDialog(dialog, unitChanged ? 1 : 0);
}

UiResult onCommand(UiWindow* dialog, int id, Workspace* w)
{
    if (id == kMils || id == kMm) {
        checkOnly(dialog, kMils, kMm, id);
        UnitsDlg_ShowPrecision(dialog, Units_DefaultPrecision(id == kMm));
    } else if (id >= kRes1 && id <= kRes10000) {
        checkOnly(dialog, kRes1, kRes10000, id);
    } else if (id == kOk) {
        return onOk(dialog, w);
    } else if (id == kCancel || id == kIdCancel) {
        return Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int32_t unitsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return UnitsDlg_UnitsCommand(w); }

// The bars after a unit or resolution change: the tool bar's D-code list, and what shows the
// unit (the status bar's unit, the tool bar's grid list and width field).
uint8_t opUpdateDcodeBar(Workspace* w, const CmdOpCall&)
{
    Tb_RefreshDcodeList(w);
    return 1;
}

uint8_t opUpdateButtonBars(Workspace* w, const CmdOpCall&)
{
    Sb_ShowUnits(w);
    Tb_RefreshGridList(w);
    Tb_ShowWidth(w);
    return 1;
}

} // namespace

void UnitsDlg_ShowPrecision(UiWindow* dialog, int32_t precision)
{
    int button = kRes1;
    for (int32_t p = 10; p <= 10000; p *= 10) {
        ++button;
        if (p == precision)
            return checkOnly(dialog, kRes1, kRes10000, button);
    }
    checkOnly(dialog, kRes1, kRes10000, kRes1);
}

UiResult UnitsDlg_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    Workspace* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        w = reinterpret_cast<Workspace*>(lParam);
        Ui_CenterWindow(dialog);
        int32_t unit = w->settings->unit;
        if (unit == kUnitMil || unit == kUnitMm)
            App_SetItemCheck(dialog, kMils + unit, 1);
        UnitsDlg_ShowPrecision(dialog, w->settings->precision);
        return 1;
    }
    if (message == kWmCommand && w)
        return onCommand(dialog, static_cast<int>(Ui_ParamLow(wParam)), w);
    return 0;
}

int32_t UnitsDlg_UnitsCommand(Workspace* w)
{
    if (!w || !w->settings || !w->command)
        return 0;
    app_view::HideCursor(w);
    App_ShowStatusText(w, Msg_GetText(kMsgDisplayUnit, 1));
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    UiResult changed = Ui_DialogBoxParam(&kUnitDialog, owner, UnitsDlg_DialogProc, reinterpret_cast<UiLParam>(w));
    if (changed == 1)
        App_Redraw(w);
    w->command->done = 1;
    Cur_MoveToViewCentre(w);
    app_view::ShowCursor(w);
    return changed == 1;
}

const UiDlgTemplate* UnitsDlg_Template() { return &kUnitDialog; }

void UnitsDlg_RegisterCommand()
{
    Cmd_RegisterImmediate(kCmdUnits, unitsCommand);
    Cmd_RegisterOp(kOpUpdateDcodeBar, opUpdateDcodeBar);
    Cmd_RegisterOp(kOpUpdateButtonBars, opUpdateButtonBars);
}
