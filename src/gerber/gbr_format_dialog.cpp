// The "Data Format" dialog over slot 0 of the machine formats. The dialog itself changes nothing:
// OK issues one journaled operation for each value that differs from the stored one.
#include "gerber/gbr_format_dialog.h"

#include <cstring>
#include <initializer_list>

#include "apertures/ap_services.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/geom_box.h"
#include "model/geom_types.h"
#include "model/machine_format.h"
#include "walk/ext_design.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows the photoplotter's stored format in a modal dialog and, on OK, turns the differences into
// journaled operations. Gbr_FormatDialog puts the workspace and the running command's id on its
// stack and passes them to the dialog procedure, which keeps the pointer in the window's user
// data. On start the settings fill the controls; while the dialog is open, a choice of type greys
// or reveals other controls. On OK the extent check comes first, then the controls are read and
// compared with the settings, and only then does the dialog close. Cancel has nothing to undo.
constexpr int kMsgDataFormat = 412;
constexpr int kMsgTypeNames = 645;

// The radio ids of a group must stay consecutive and in the order of the stored values, because
// the code converts by offset: Trailing is 2623 - 2622 = 1 in the zeros setting, and Barco is 2673
// - 2670 = 3 in the type.
enum : int {
    kRs274 = 2670, kRs274X = 2671, kFire = 2672, kBarco = 2673,
    kAbsolute = 2618, kIncremental = 2619,
    kEnglish = 2620, kMetric = 2621,
    kLeading = 2622, kTrailing = 2623, kNone = 2624,
    kIntDigits = 2720, kDecDigits = 2721,
    kPoex = 2653, kPoin = 2654, kPoexLabel = 2655, kPoinLabel = 2656, kPolyGroup = 2657,
    kSwapAxes = 2681, kFilmSize = 2002,
    kOk = 1998, kCancel = 1999,
    kFormatGroup = 2690, kTypeGroup = 2691, kZeroGroup = 2692, kDigitsGroup = 2693, kUnitsGroup = 2694,
    kIntLabel = 2695, kDecLabel = 2696,
};

// Carried by the first radio of each group only; the radios after it have no flags of their own.
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;
// Both the typing limit of the two D-code edits and, with one more byte for the terminator, the
// size of the buffer that reads them back. Change it here so that the two stay in step.
constexpr int kTextLimit = 79;

// The polygon items and the two Fire check boxes start hidden; showFireControls reveals those that
// suit the type and the command.
const UiDlgItem kItems[] = {
    {kFormatGroup, UiCtlKind::Group, "Format", 8, 4, 180, 112},
    {kRs274, UiCtlKind::Radio, "Gerber RS-274", 16, 22, 160, 20, kGroupStart},
    {kRs274X, UiCtlKind::Radio, "Gerber RS-274-X", 16, 44, 160, 20},
    {kFire, UiCtlKind::Radio, "Fire 9XXX", 16, 66, 160, 20},
    {kBarco, UiCtlKind::Radio, "Barco DPF", 16, 88, 160, 20},
    {kTypeGroup, UiCtlKind::Group, "Type", 196, 4, 140, 68},
    {kAbsolute, UiCtlKind::Radio, "Absolute", 204, 22, 120, 20, kGroupStart},
    {kIncremental, UiCtlKind::Radio, "Incremental", 204, 44, 120, 20},
    {kZeroGroup, UiCtlKind::Group, "Zero suppression", 344, 4, 150, 90},
    {kLeading, UiCtlKind::Radio, "Leading", 352, 22, 130, 20, kGroupStart},
    {kTrailing, UiCtlKind::Radio, "Trailing", 352, 44, 130, 20},
    {kNone, UiCtlKind::Radio, "None", 352, 66, 130, 20},
    {kDigitsGroup, UiCtlKind::Group, "Digits", 8, 122, 180, 84},
    {kIntLabel, UiCtlKind::Text, "Integer", 16, 144, 70, 18},
    {kIntDigits, UiCtlKind::ComboList, "", 92, 140, 80, 120, kUiDlgTabStop},
    {kDecLabel, UiCtlKind::Text, "Decimal", 16, 174, 70, 18},
    {kDecDigits, UiCtlKind::ComboList, "", 92, 170, 80, 140, kUiDlgTabStop},
    {kUnitsGroup, UiCtlKind::Group, "Units", 196, 78, 140, 68},
    {kEnglish, UiCtlKind::Radio, "English", 204, 96, 120, 20, kGroupStart},
    {kMetric, UiCtlKind::Radio, "Metric", 204, 118, 120, 20},
    {kPolyGroup, UiCtlKind::Group, "Polygon Dcode", 196, 152, 298, 80, kUiDlgHidden},
    {kPoexLabel, UiCtlKind::Text, "Poex", 204, 174, 40, 18, kUiDlgHidden},
    {kPoex, UiCtlKind::Edit, "", 250, 170, 236, 22, kUiDlgTabStop | kUiDlgHidden, kTextLimit},
    {kPoinLabel, UiCtlKind::Text, "Poin", 204, 202, 40, 18, kUiDlgHidden},
    {kPoin, UiCtlKind::Edit, "", 250, 198, 236, 22, kUiDlgTabStop | kUiDlgHidden, kTextLimit},
    {kSwapAxes, UiCtlKind::Check, "Include command to swap axes", 8, 214, 300, 20, kUiDlgTabStop | kUiDlgHidden},
    {kFilmSize, UiCtlKind::Check, "Include command to set film size", 8, 236, 300, 20,
     kUiDlgTabStop | kUiDlgHidden},
    {kOk, UiCtlKind::Button, "OK", 340, 262, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 420, 262, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"GBRFMT_DLG", "Data Format", 502, 294, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The number-format controls that Barco DPF greys.
constexpr int kFormatControls[] = {kAbsolute, kIncremental, kEnglish,   kMetric,   kLeading,
                                   kTrailing, kNone,        kIntDigits, kDecDigits};

// 99 mm in internal units: the most that two integer digits of millimetres can hold.
constexpr int32_t kTwoDigitMm = 49500000;

using Args = GbrFormatArgs;

// A command id of 0, used when no command is running, matches neither test, so no Fire control
// appears then.
bool isExport(int32_t command) { return command == kGbrCmdExport || command == kGbrCmdExportComposite; }
bool isImport(int32_t command) { return command == kGbrCmdImport || command == kGbrCmdAutoImport; }

// Reads the photoplotter's entry, index 0, of an array that holds one value for each of the three
// machines.
int32_t slotValue(const Workspace* w, const int32_t (&field)[3]) { return w->settings ? field[0] : 0; }

// The type radios are not in the list, so the user can always leave Barco again. Greying does not
// drop a value: applyChanges reads these controls whatever the type is.
void enableFormatControls(UiWindow* dialog, bool on)
{
    for (int id : kFormatControls)
        Ui_EnableDlgItem(dialog, id, on);
}

// The Fire controls: the export options for the export commands, the polygon D-codes for the
// import commands, each only while Fire 9XXX is chosen.
void showFireControls(UiWindow* dialog, int32_t command)
{
    // The state comes from the radio itself, so the type must already be checked when this runs.
    const bool fire = Ui_IsDlgButtonChecked(dialog, kFire) != 0;
    Ui_ShowDlgItem(dialog, kSwapAxes, fire && isExport(command));
    Ui_ShowDlgItem(dialog, kFilmSize, fire && isExport(command));
    for (int id : {kPoex, kPoin, kPoexLabel, kPoinLabel, kPolyGroup})
        Ui_ShowDlgItem(dialog, id, fire && isImport(command));
}

// Takes count consecutive texts from firstText on, so an entry's index is its offset. A selection
// outside the list, such as -1 from a stored count of 0 integer digits, leaves the combo without a
// choice.
void fillCombo(UiWindow* dialog, int id, int firstText, int count, int selection)
{
    Ui_SendDlgItem(dialog, id, kCbResetContent, 0, 0);
    for (int i = 0; i < count; ++i) {
        const char* text = Msg_GetText(kMsgTypeNames, firstText + i);
        // A missing text still adds an empty entry; skipping it would shift the later entries and
        // so the digits they stand for.
        Ui_SendDlgItem(dialog, id, kCbAddString, 0, reinterpret_cast<UiLParam>(text ? text : ""));
    }
    if (selection >= 0 && selection < count)
        Ui_SendDlgItem(dialog, id, kCbSetCurSel, static_cast<UiWParam>(selection), 0);
}

void initDialog(UiWindow* dialog, Args* args)
{
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(args));
    Ui_CenterWindow(dialog);
    const Workspace* w = args->w;
    const WsSettings* s = w->settings;
    const int32_t type = slotValue(w, s->machineType);
    // A stored value outside the choices falls back to the first radio. With a unit of 5 English
    // is shown, and OK then stores 0, since 0 differs from 5.
    Ui_CheckRadioButton(dialog, kEnglish, kMetric, slotValue(w, s->machineUnit) == 1 ? kMetric : kEnglish);
    Ui_CheckRadioButton(dialog, kAbsolute, kIncremental, slotValue(w, s->machineMode) == 1 ? kIncremental : kAbsolute);
    const int32_t zeros = slotValue(w, s->machineZeros);
    Ui_CheckRadioButton(dialog, kLeading, kNone, kLeading + (zeros >= 0 && zeros <= 2 ? zeros : 0));
    Ui_CheckRadioButton(dialog, kRs274, kBarco, kRs274 + (type >= 0 && type <= 3 ? type : 0));
    enableFormatControls(dialog, type != kPlotBarcoDpf);
    // Integer digits start at 1 and decimals at 0: a stored 2 and 4 select index 1 and index 4.
    fillCombo(dialog, kIntDigits, 221, 5, slotValue(w, s->machineIntDigits) - 1);
    fillCombo(dialog, kDecDigits, 320, 7, slotValue(w, s->machineDecDigits));
    // For other commands the edits stay empty, which does no harm because applyChanges reads them
    // under the same import test.
    if (isImport(args->command)) {
        Ui_SetDlgItemText(dialog, kPoex, s->excellonPointEx);
        Ui_SetDlgItemText(dialog, kPoin, s->excellonPointIn);
    }
    Ui_CheckDlgButton(dialog, kSwapAxes, Gbr_GetSwapAxes(w));
    Ui_CheckDlgButton(dialog, kFilmSize, Gbr_GetFilmSizeFlag(w));
    // Must follow the type radios above, whose state it reads.
    showFireControls(dialog, args->command);
}

// Gives the offset of the checked radio from first, which is the value to store, or -1 when none
// is checked; runIfChanged ignores the -1.
int checkedOf(UiWindow* dialog, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (Ui_IsDlgButtonChecked(dialog, id))
            return id - first;
    return -1;
}

int selectionOf(UiWindow* dialog, int id) { return static_cast<int>(Ui_SendDlgItem(dialog, id, kCbGetCurSel, 0, 0)); }

// Two integer digits of millimetres hold +-99 mm; a design beyond that is asked about first.
bool confirmSmallMetric(UiWindow* dialog, Args* args)
{
    // Indexes 0 and 1 mean one and two integer digits.
    const int intSel = selectionOf(dialog, kIntDigits);
    if (!isExport(args->command) || (intSel != 0 && intSel != 1) || !Ui_IsDlgButtonChecked(dialog, kMetric))
        return true;
    Box box = kGeomEmptyBox;
    Ext_OfDesign(args->w, &box);
    // A box that is still inverted means the design has no extent to compare, so OK goes on
    // without a question.
    if (box.xmin > box.xmax)
        return true;
    // The coordinates are tested, not the size. At 500000 units to the millimetre, a 60 mm wide
    // design lying from x = 60 to 120 mm has xmax = 60000000 and is asked about.
    const bool beyond = box.xmin < -kTwoDigitMm || box.xmax > kTwoDigitMm || box.ymin < -kTwoDigitMm ||
                        box.ymax > kTwoDigitMm;
    return !beyond || Ui_AskOkCancel(args->w, Msg_GetText(kMsgDataFormat, 1), Msg_GetText(kMsgDataFormat, 2)) == kUiOk;
}

// Returns whether the operation was issued, not whether it succeeded. A caller that combines the
// result with another test must put this call first, or the short circuit would skip the operation
// itself. withSlot puts the machine slot before the value, as the format operations expect.
bool runIfChanged(Workspace* w, int32_t op, int32_t now, int32_t stored, bool withSlot)
{
    if (now < 0 || now == stored)
        return false;
    if (withSlot)
        Cmd_RunOp(w, op, kMachinePhotoplotter, now, 0, 0, 0, nullptr);
    else
        Cmd_RunOp(w, op, now, 0, 0, 0, 0, nullptr);
    return true;
}

// The comparison is exact, so a change of case or a space counts. The text travels in the last
// argument, which the polygon operations read.
void runTextIfChanged(Workspace* w, UiWindow* dialog, int id, int32_t op, const char* stored)
{
    char text[kTextLimit + 1] = "";
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    if (std::strcmp(text, stored) != 0)
        Cmd_RunOp(w, op, 0, 0, 0, 0, 0, text);
}

// OK: one operation for each value that differs from the stored format.
void applyChanges(UiWindow* dialog, Args* args)
{
    Workspace* w = args->w;
    const WsSettings* s = w->settings;
    const int type = checkedOf(dialog, kRs274, kBarco);
    // The type goes first. Each later comparison reads the settings just before its own operation,
    // so it sees whatever the earlier ones left there.
    runIfChanged(w, 10187, type, s->machineType[0], true);
    // Tests the type chosen in the dialog, so ticks in boxes hidden by another choice are not
    // applied.
    if (type == kPlotFire9xxx && isExport(args->command)) {
        runIfChanged(w, 10382, Ui_IsDlgButtonChecked(dialog, kSwapAxes) ? 1 : 0, Gbr_GetSwapAxes(w), false);
        runIfChanged(w, 10489, Ui_IsDlgButtonChecked(dialog, kFilmSize) ? 1 : 0, Gbr_GetFilmSizeFlag(w), false);
    }
    // The tool bar's D-code list is filled again after a change of units, unless a macro runs.
    if (runIfChanged(w, 10184, checkedOf(dialog, kEnglish, kMetric), s->machineUnit[0], true) && w->interactive)
        Ap_Services().refreshDcodeList(w);
    const int intSel = selectionOf(dialog, kIntDigits), decSel = selectionOf(dialog, kDecDigits);
    // One operation carries both counts, so a change of either sends both: from 2 and 4, choosing
    // 3 integer digits sends 3 and 4. If either combo has no choice, neither count is touched.
    if (intSel >= 0 && decSel >= 0 && (intSel + 1 != s->machineIntDigits[0] || decSel != s->machineDecDigits[0]))
        Cmd_RunOp(w, 10188, kMachinePhotoplotter, intSel + 1, decSel, 0, 0, nullptr);
    runIfChanged(w, 10186, checkedOf(dialog, kAbsolute, kIncremental), s->machineMode[0], true);
    runIfChanged(w, 10185, checkedOf(dialog, kLeading, kNone), s->machineZeros[0], true);
    if (type == kPlotFire9xxx && isImport(args->command)) {
        runTextIfChanged(w, dialog, kPoex, 10328, s->excellonPointEx);
        runTextIfChanged(w, dialog, kPoin, 10329, s->excellonPointIn);
    }
}

} // namespace

UiResult Gbr_FormatDialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(dialog, reinterpret_cast<Args*>(lParam));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    // The dialog's own args, kept in its user data from kWmInitDialog on.
    auto* args = reinterpret_cast<Args*>(Ui_GetUserData(dialog));
    // A command that arrives before the start message has stored the pointer is left unhandled.
    if (!args)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kRs274 && id <= kBarco) {
        enableFormatControls(dialog, id != kBarco);
        showFireControls(dialog, args->command);
    } else if (id == kOk || id == kIdOk) {
        // A refusal keeps the dialog open with nothing applied, so the user can pick more digits.
        if (!confirmSmallMetric(dialog, args))
            return 1;
        // Must come before the dialog ends, because it reads the controls.
        applyChanges(dialog, args);
        Ui_EndDialog(dialog, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

const UiDlgTemplate* Gbr_FormatDialogTemplate() { return &kTemplate; }

int Gbr_GetSwapAxes(const Workspace* w) { return Core_FireSwapAxes(w); }
// A workspace without a record counts as having the option off.
int Gbr_GetFilmSizeFlag(const Workspace* w) { return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->fireFilmSize : 0; }

int Gbr_FormatDialog(Workspace* w, UiWindow* parent)
{
    // initDialog and applyChanges use the settings without a check of their own, so this test has
    // to come before the dialog opens.
    if (!w || !w->settings)
        return 0;
    // The local outlives the dialog because the call below is modal. The command id is copied
    // once, so the operations run on OK cannot change which Fire controls apply.
    Args args{w, w->command ? w->command->commandId : 0};
    const UiResult r = Ui_DialogBoxParam(&kTemplate, parent, Gbr_FormatDialogProc, reinterpret_cast<UiLParam>(&args));
    // By now the operations have run, so the format that is kept is the one just stored.
    if (r == 1)
        Gbr_KeepDataFormat(w);
    return r == 1 ? 1 : 0;
}
