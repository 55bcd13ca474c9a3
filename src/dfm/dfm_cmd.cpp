// The Acid Traps, Copper and Mask Slivers and Find Pin Holes commands: their dialogs, window
// picks and macro operations.
#include "dfm/dfm_cmd.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dfm/dfm_run.h"
#include "dfm/dfm_state.h"
#include "dfm/internal/dfm_util.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "edit/edit_services.h"
#include "model/cmpst.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/units.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Drives the acid trap, sliver, pin hole and starved thermal commands through one shared event
// handler. A small constant record tells the handler which dialog, prompts, error kind and
// whole-layer operation belong to a command. An accepted dialog stores its values as memory for
// the next opening and as run parameters in DfmState, after which the check covers the whole layer
// at once or waits for two picked corners. Acid traps and slivers share one parameter block, so
// the parameters must be set again when changing from one to the other. While a macro plays,
// dialogs and prompts are left out and the parameters come from the operations.
constexpr int kMsgSliverCommand = 673;
constexpr int kMsgSliverDialog = 674;
constexpr int kMsgStarvedCommand = 718;
constexpr int kMsgStarvedDialog = 720;
constexpr int kMsgPinHoleDialog = 867;

constexpr int32_t kCmdAcidTraps = 1000;
constexpr int32_t kCmdCopperSlivers = 1001;
constexpr int32_t kCmdMaskSlivers = 1002;
constexpr int32_t kCmdPinHoles = 1005;
constexpr int32_t kCmdStarved = 1004;

constexpr int32_t kOpSetTrapParms = 10560;
constexpr int32_t kOpSetSliverParms = 10561;
constexpr int32_t kOpSetTrapFix = 10639;
constexpr int32_t kOpSetSliverFix = 10688;
constexpr int32_t kOpTrapLayer = 10702;
constexpr int32_t kOpSliverLayer = 10703;
constexpr int32_t kOpSetTrapParms1 = 11007;
constexpr int32_t kOpSetSliverParms1 = 11008;
constexpr int32_t kOpSetPinHoleParms = 11064;
constexpr int32_t kOpPinHoleLayer = 11065;
constexpr int32_t kOpStarvedLayer2 = 10963, kOpStarvedWindow2 = 10962;

constexpr uint8_t kWindowSelection = 0x80;
constexpr int32_t kRubberBox = 2;

// AcidTrapDLG and PINHOLEDLG.
constexpr int kSize = 1001, kSizeUnit = 1002, kAngle = 1003, kElectrical = 1004, kRemoveOld = 1005, kFix = 1006,
              kEntire = 1007, kWindow = 1008, kOk = 1009, kCancel = 1010, kPanel = 1011;
// SliverDLG.
constexpr int kSlvWidth = 1001, kSlvUnit = 1002, kSlvFix = 1003, kSlvRemoveOld = 1004, kSlvEntire = 1005,
              kSlvWindow = 1006, kSlvPanel = 1007, kSlvOk = 1008, kSlvCancel = 1009;

// Uses the same control ids as kPinItems, so boxDialogProc can serve both. The pin hole dialog has
// no angle field, which is why the procedure touches kAngle just for traps.
const UiDlgItem kTrapItems[] = {
    {1100, UiCtlKind::Text, "Find Traps less than", 8, 10, 150, 18},
    {kSize, UiCtlKind::Edit, "", 160, 8, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSizeUnit, UiCtlKind::Text, "mils", 246, 10, 60, 18},
    {1101, UiCtlKind::Text, "Find Angles less than:", 8, 36, 150, 18},
    {kAngle, UiCtlKind::Edit, "", 160, 34, 80, 20, kUiDlgTabStop},
    {1102, UiCtlKind::Text, "degrees", 246, 36, 60, 18},
    {1103, UiCtlKind::Group, "Processing Control", 8, 62, 300, 90},
    {kElectrical, UiCtlKind::Check, "Copper (Electrical) Layers Only", 16, 80, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kFix, UiCtlKind::Check, "Fix Acid Traps", 16, 102, 280, 18, kUiDlgTabStop},
    {kRemoveOld, UiCtlKind::Check, "Remove Old Acid Traps", 16, 124, 280, 18, kUiDlgTabStop},
    {1104, UiCtlKind::Group, "Search Area", 8, 158, 300, 66},
    {kEntire, UiCtlKind::Radio, "Process Entire Layer", 16, 176, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kWindow, UiCtlKind::Radio, "Window Area to Process", 16, 198, 280, 18},
    {kPanel, UiCtlKind::Button, "Control Panel", 8, 234, 100, 26, kUiDlgGroup | kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 116, 234, 90, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 214, 234, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTrapTemplate{"AcidTrapDLG", "Acid Trap Detection", 316, 268, kOk, kTrapItems,
                                  static_cast<int>(sizeof kTrapItems / sizeof kTrapItems[0])};

const UiDlgItem kPinItems[] = {
    {1100, UiCtlKind::Text, "Find Pin Holes less than", 8, 10, 150, 18},
    {kSize, UiCtlKind::Edit, "", 160, 8, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSizeUnit, UiCtlKind::Text, "mils", 246, 10, 60, 18},
    {1103, UiCtlKind::Group, "Processing Control", 8, 36, 300, 90},
    {kElectrical, UiCtlKind::Check, "Copper (Electrical) Layers Only", 16, 54, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kFix, UiCtlKind::Check, "Fix Pin Holes", 16, 76, 280, 18, kUiDlgTabStop},
    {kRemoveOld, UiCtlKind::Check, "Remove Old Pin Holes", 16, 98, 280, 18, kUiDlgTabStop},
    {1104, UiCtlKind::Group, "Search Area", 8, 132, 300, 66},
    {kEntire, UiCtlKind::Radio, "Process Entire Layer", 16, 150, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kWindow, UiCtlKind::Radio, "Window Area to Process", 16, 172, 280, 18},
    {kPanel, UiCtlKind::Button, "Control Panel", 8, 208, 100, 26, kUiDlgGroup | kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 116, 208, 90, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 214, 208, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kPinTemplate{"PINHOLEDLG", "Pin Hole Detection", 316, 242, kOk, kPinItems,
                                 static_cast<int>(sizeof kPinItems / sizeof kPinItems[0])};

// These ids overlap those of the box dialogs with other meanings: 1003 is the fix box here but the
// angle field there. The dialog therefore needs a procedure of its own.
const UiDlgItem kSliverItems[] = {
    {1100, UiCtlKind::Text, "Find Slivers less than", 8, 10, 150, 18},
    {kSlvWidth, UiCtlKind::Edit, "", 160, 8, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSlvUnit, UiCtlKind::Text, "mils", 246, 10, 60, 18},
    {kSlvFix, UiCtlKind::Check, "Fix Slivers", 16, 36, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kSlvRemoveOld, UiCtlKind::Check, "Remove Old Slivers", 16, 58, 280, 18, kUiDlgTabStop},
    {kSlvEntire, UiCtlKind::Radio, "Process Entire Layer", 16, 86, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kSlvWindow, UiCtlKind::Radio, "Window Area to Process", 16, 108, 280, 18},
    {kSlvPanel, UiCtlKind::Button, "Control Panel", 8, 140, 100, 26, kUiDlgGroup | kUiDlgTabStop},
    {kSlvOk, UiCtlKind::Button, "OK", 116, 140, 90, 26, kUiDlgTabStop},
    {kSlvCancel, UiCtlKind::Button, "Cancel", 214, 140, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSliverTemplate{"SliverDLG", "Sliver Detection", 316, 174, kSlvOk, kSliverItems,
                                    static_cast<int>(sizeof kSliverItems / sizeof kSliverItems[0])};

// STARVED_THERMALS_INIT.
constexpr int kStvClearance = 5001, kStvMinTies = 5002, kStvFix = 5003, kStvDelete = 5004, kStvShownPlanes = 5005,
              kStvAllPlanes = 5006, kStvEntire = 5007, kStvWindow = 5008, kStvPanel = 5009, kStvOk = 5010,
              kStvCancel = 5011;
// The starved-thermal check, beside the three box checks.
constexpr int kCheckStarved = 4;

const UiDlgItem kStarvedItems[] = {
    {1100, UiCtlKind::Text, "Clearance:", 8, 10, 150, 18},
    {kStvClearance, UiCtlKind::Edit, "", 160, 8, 50, 20, kUiDlgGroup | kUiDlgTabStop},
    {1101, UiCtlKind::Text, "% of Tie Width", 216, 10, 96, 18},
    {1102, UiCtlKind::Text, "Minimum number of clear ties:", 8, 36, 200, 18},
    {kStvMinTies, UiCtlKind::ComboList, "", 216, 34, 92, 100, kUiDlgTabStop},
    {kStvFix, UiCtlKind::Check, "Fix Errors by rotating thermal", 16, 62, 280, 18, kUiDlgTabStop},
    {kStvDelete, UiCtlKind::Check, "Delete Existing Errors", 16, 84, 280, 18, kUiDlgTabStop},
    {1103, UiCtlKind::Group, "Layers to Check", 8, 108, 300, 66},
    {kStvShownPlanes, UiCtlKind::Radio, "On Negative Plane Layers", 16, 126, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kStvAllPlanes, UiCtlKind::Radio, "All Negative Plane Layers", 16, 148, 280, 18},
    {1104, UiCtlKind::Group, "Search Control", 8, 180, 300, 66},
    {kStvEntire, UiCtlKind::Radio, "Process Entire Layer", 16, 198, 280, 18, kUiDlgGroup | kUiDlgTabStop},
    {kStvWindow, UiCtlKind::Radio, "Window Area to Process", 16, 220, 280, 18},
    {kStvPanel, UiCtlKind::Button, "Control Panel", 8, 256, 100, 26, kUiDlgGroup | kUiDlgTabStop},
    {kStvOk, UiCtlKind::Button, "OK", 116, 256, 90, 26, kUiDlgTabStop},
    {kStvCancel, UiCtlKind::Button, "Cancel", 214, 256, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kStarvedTemplate{"STARVED_THERMALS_INIT", "Starved Thermal Detection", 316, 290, kStvOk,
                                     kStarvedItems, static_cast<int>(sizeof kStarvedItems / sizeof kStarvedItems[0])};

// Units 0 and 2 count as not metric and every other one as metric. firstUse picks its default size
// by this.
bool metric(const Workspace* w) { return Units_CurrentUnit(w) != 0 && Units_CurrentUnit(w) != 2; }

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Writes the value and the unit name together, so the number shown always stands beside the unit
// it was converted to.
void showLength(Workspace* w, UiWindow* d, int id, int unitId, int32_t value)
{
    Ui_SetDlgItemText(d, id, Units_FormatCurrent(w, value).text);
    Ui_SetDlgItemText(d, unitId, Units_NameCurrent(w));
}

} // namespace

// Reads a field in the current unit and converts it to internal units. On text that holds no
// number it returns false and leaves *out alone. Zero and negative lengths are not refused here,
// so the callers test the range themselves.
bool Dfm_ReadLength(Workspace* w, UiWindow* d, int id, int32_t* out)
{
    char text[40] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    double value = 0;
    int end = 0;
    if (Units_ScanNumber(text, &value, &end) == 0)
        return false;
    *out = Units_FromUserCurrent(w, value);
    return true;
}

namespace {

// The text and the caption each have their own message module. The focus moves after the message
// box has closed, so the user lands on the field to correct.
void refuse(Workspace* w, UiWindow* d, int focus, int module, int number, int captionModule, int caption)
{
    Ui_MessageBoxFlags(w, Msg_GetText(module, number), Msg_GetText(captionModule, caption),
                       kMbOk | kMbIconExclamation);
    Ui_SetFocus(Ui_GetDlgItem(d, focus));
}

// Looks at shown layers alone and stops at the first whose type passes the test; a suitable layer
// that is hidden does not count.
bool anyShown(Workspace* w, bool (*type)(int32_t))
{
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (type(Layer_GetType(l)))
            return true;
    return false;
}

// These small tests are plain functions so that anyShown can take them by pointer. Type 2, the
// plane, is left out here and added back by copperOrPlaneType for pin holes.
bool electricalType(int32_t t) { return t == 0 || t == 1 || t == 3 || t == 14; }
bool copperOrPlaneType(int32_t t) { return electricalType(t) || t == 2; }
bool planeType(int32_t t) { return t == 2; }
bool maskType(int32_t t) { return t == 11 || t == 12; }
// Everything that is not a mask passes, planes included, so this is wider than copperOrPlaneType.
bool notMaskType(int32_t t) { return !maskType(t); }

// The first-use values of a box-check dialog.
void firstUse(Workspace* w, DfmDialogMemory& m, const char* milText, const char* mmText)
{
    // Once used, the remembered values stay as they are, even after a change of unit.
    if (m.used)
        return;
    m = DfmDialogMemory{};
    m.used = true;
    // The unit decides which rounded default is taken: for traps 8 mils or 0.2 mm, which is about
    // 7.9 mils. The result is stored in internal units.
    m.size = metric(w) ? Units_ParseValue(mmText, 1) : Units_ParseValue(milText, 0);
    m.angle = 45;
    m.electrical = 1;
    m.removeOld = 1;
    m.fix = 1;
    m.entireLayer = 1;
}

// Lives on the stack of askDialog. The dialog keeps a pointer to it, which stays valid because the
// dialog is modal and ends before askDialog returns.
struct BoxDialog {
    Workspace* w;
    bool pinHoles;
};

// Serves both the trap and the pin hole dialog, with pinHoles choosing the memory, texts and error
// kind. On OK the entries are checked first and stored last, so a refusal changes nothing.
UiResult boxDialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<BoxDialog*>(lParam);
        Workspace* w = run->w;
        DfmState* s = Dfm_State(w);
        DfmDialogMemory& m = run->pinHoles ? s->pinHoleDialog : s->trapDialog;
        run->pinHoles ? firstUse(w, m, "4", "0.1") : firstUse(w, m, "8", "0.2");
        showLength(w, d, kSize, kSizeUnit, m.size);
        if (!run->pinHoles)
            Ui_SetDlgItemInt(d, kAngle, m.angle);
        Ui_CheckDlgButton(d, kElectrical, m.electrical);
        Ui_CheckDlgButton(d, kRemoveOld, m.removeOld);
        Ui_CheckDlgButton(d, kFix, m.fix);
        Ui_CheckRadioButton(d, kEntire, kWindow, m.entireLayer ? kEntire : kWindow);
        // In composite mode the box is cleared and locked. OK then reads it as 0, which also skips
        // the test for shown electrical layers.
        if (Cmpst_ModeActive(w)) {
            Ui_CheckDlgButton(d, kElectrical, 0);
            Ui_EnableDlgItem(d, kElectrical, false);
        }
        const int kind = run->pinHoles ? kErrKindPinHoles : kErrKindAcidTraps;
        Ui_EnableDlgItem(d, kPanel, Err_CountResults(w, kind) > 0);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<BoxDialog*>(Ui_GetUserData(d));
    Workspace* w = run->w;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const int dlgModule = run->pinHoles ? 867 : 670;
    if (id == kOk) {
        int32_t size = 0, angle = 0;
        // Text that is no number and a size of zero or less get the same message.
        if (!Dfm_ReadLength(w, d, kSize, &size) || size <= 0) {
            refuse(w, d, kSize, dlgModule, 2, dlgModule, 1);
            return 1;
        }
        // Valid angles run from 1 to 89, so both 0 and 90 are refused. For pin holes the test is
        // skipped and angle stays 0.
        if (!run->pinHoles && (Ui_GetDlgInt(d, kAngle, &angle) != kUiFieldOk || angle < 1 || angle > 89)) {
            refuse(w, d, kAngle, 670, 3, 670, 1);
            return 1;
        }
        const int electrical = Ui_IsDlgButtonChecked(d, kElectrical) ? 1 : 0;
        const int fix = Ui_IsDlgButtonChecked(d, kFix) ? 1 : 0;
        // Limiting the check to copper makes sense just when such a layer is shown. Pin holes also
        // accept planes here, so a lone shown layer of type 2 passes for them but is refused for
        // traps.
        if (electrical && !anyShown(w, run->pinHoles ? copperOrPlaneType : electricalType)) {
            refuse(w, d, kElectrical, dlgModule, run->pinHoles ? 3 : 4, dlgModule, 1);
            return 1;
        }
        // Repairing pin holes while a plane is shown needs the user's consent. Without it the
        // dialog stays open with the focus on the fix box, and nothing has been stored yet.
        if (run->pinHoles && fix && anyShown(w, planeType) &&
            Ui_AskYesNo(w, Msg_GetText(kMsgPinHoleDialog, 4), Msg_GetText(kMsgPinHoleDialog, 1)) != 10) {
            Ui_SetFocus(Ui_GetDlgItem(d, kFix));
            return 1;
        }
        DfmState* s = Dfm_State(w);
        DfmDialogMemory& m = run->pinHoles ? s->pinHoleDialog : s->trapDialog;
        m.size = size;
        m.angle = angle;
        m.electrical = electrical;
        m.removeOld = Ui_IsDlgButtonChecked(d, kRemoveOld) ? 1 : 0;
        m.fix = fix;
        m.entireLayer = Ui_IsDlgButtonChecked(d, kWindow) ? 0 : 1;
        // The argument orders differ: traps send the angle second, pin holes have none and send
        // the electrical flag there. They must match setTrapParms1 and setPinHoleParms.
        if (run->pinHoles)
            Cmd_RunOp(w, kOpSetPinHoleParms, size, electrical, m.removeOld, fix, 0, nullptr);
        else
            Cmd_RunOp(w, kOpSetTrapParms1, size, angle, electrical, m.removeOld, fix, nullptr);
        Ui_EndDialog(d, m.entireLayer ? kEntire : kWindow);
    } else if (id == kPanel) {
        Ui_EndDialog(d, kPanel);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

// Carries the mask flag into the dialog, which the copper and the mask sliver commands share. Like
// BoxDialog it lives just as long as the modal call.
struct SliverDialog {
    Workspace* w;
    int mask;
};

// One procedure for both sliver commands, which also share one memory: a width entered for copper
// is offered for masks next time.
UiResult sliverDialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<SliverDialog*>(lParam);
        Workspace* w = run->w;
        DfmDialogMemory& m = Dfm_State(w)->sliverDialog;
        firstUse(w, m, "8", "0.2");
        Ui_SetWindowText(d, Msg_GetText(kMsgSliverDialog, run->mask ? 3 : 4));
        showLength(w, d, kSlvWidth, kSlvUnit, m.size);
        // Repair is offered for masks alone. For copper the box is shown empty and locked,
        // whatever the memory holds.
        Ui_CheckDlgButton(d, kSlvFix, run->mask ? m.fix : 0);
        Ui_EnableDlgItem(d, kSlvFix, run->mask != 0);
        Ui_CheckDlgButton(d, kSlvRemoveOld, m.removeOld);
        Ui_CheckRadioButton(d, kSlvEntire, kSlvWindow, m.entireLayer ? kSlvEntire : kSlvWindow);
        Ui_EnableDlgItem(d, kSlvPanel, Err_CountResults(w, kErrKindSlivers) > 0);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<SliverDialog*>(Ui_GetUserData(d));
    Workspace* w = run->w;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kSlvOk) {
        int32_t width = 0;
        if (!Dfm_ReadLength(w, d, kSlvWidth, &width) || width < 1) {
            refuse(w, d, kSlvWidth, 674, 2, 674, 1);
            return 1;
        }
        DfmDialogMemory& m = Dfm_State(w)->sliverDialog;
        m.size = width;
        m.removeOld = Ui_IsDlgButtonChecked(d, kSlvRemoveOld) ? 1 : 0;
        // The locked box of the copper command would read 0, so the remembered choice is changed
        // by the mask command alone and survives a copper run in between.
        if (run->mask)
            m.fix = Ui_IsDlgButtonChecked(d, kSlvFix) ? 1 : 0;
        m.entireLayer = Ui_IsDlgButtonChecked(d, kSlvWindow) ? 0 : 1;
        // The second argument is the mask flag, which setSliverParms1 puts where traps keep their
        // electrical flag. Copper sends 0 for the repair.
        Cmd_RunOp(w, kOpSetSliverParms1, width, run->mask, m.removeOld, run->mask ? m.fix : 0, 0, nullptr);
        Ui_EndDialog(d, m.entireLayer ? kSlvEntire : kSlvWindow);
    } else if (id == kSlvPanel) {
        Ui_EndDialog(d, kSlvPanel);
    } else if (id == kSlvCancel || id == kIdCancel) {
        Ui_EndDialog(d, kSlvCancel);
    }
    return 1;
}

// With all set, hidden planes count too, since the whole layer list is walked; otherwise just the
// shown ones do.
bool anyPlane(Workspace* w, bool all)
{
    if (!all)
        return anyShown(w, planeType);
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (Layer_GetType(l) == 2)
            return true;
    return false;
}

UiResult starvedDialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        // Here lParam is the workspace itself, not a small record as in the other two dialogs,
        // because this dialog has one form.
        Workspace* w = reinterpret_cast<Workspace*>(lParam);
        const DfmStarvedMemory& m = Dfm_State(w)->starvedDialog;
        Ui_SetDlgItemInt(d, kStvClearance, m.clearance);
        // The position in the list equals the number of ties: entry 3 reads "3" and is stored as
        // 3. Entry 0 is the text choice, stored as 0, so the entries must not be sorted or
        // shifted.
        const char* choices[5] = {Msg_GetText(kMsgStarvedDialog, 103), "1", "2", "3", "4"};
        for (const char* c : choices)
            Ui_SendDlgItem(d, kStvMinTies, kCbAddString, 0, reinterpret_cast<UiLParam>(c));
        Ui_SendDlgItem(d, kStvMinTies, kCbSetCurSel, static_cast<UiWParam>(m.minTiesChoice), 0);
        Ui_CheckDlgButton(d, kStvFix, m.fix);
        Ui_CheckDlgButton(d, kStvDelete, m.deleteExisting);
        Ui_CheckRadioButton(d, kStvShownPlanes, kStvAllPlanes, m.allPlanes ? kStvAllPlanes : kStvShownPlanes);
        Ui_CheckRadioButton(d, kStvEntire, kStvWindow, m.entireLayer ? kStvEntire : kStvWindow);
        Ui_EnableDlgItem(d, kStvPanel, Err_CountResults(w, kErrKindStarvedThermals) > 0);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    Workspace* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kStvOk) {
        int32_t clearance = 0;
        // The clearance is a percentage of the tie width, with both 1 and 100 accepted.
        if (Ui_GetDlgInt(d, kStvClearance, &clearance) != kUiFieldOk || clearance < 1 || clearance > 100) {
            refuse(w, d, kStvClearance, 720, 101, 720, 100);
            return 1;
        }
        const int all = Ui_IsDlgButtonChecked(d, kStvAllPlanes) ? 1 : 0;
        const int entire = Ui_IsDlgButtonChecked(d, kStvWindow) ? 0 : 1;
        // The plane test applies to a whole-layer run. With the window choice the dialog is
        // accepted without it.
        if (entire && !anyPlane(w, all != 0)) {
            refuse(w, d, kStvAllPlanes, 720, 102, 720, 100);
            return 1;
        }
        DfmState* s = Dfm_State(w);
        DfmStarvedMemory& m = s->starvedDialog;
        const int choice = static_cast<int>(Ui_SendDlgItem(d, kStvMinTies, kCbGetCurSel, 0, 0));
        m.used = true;
        m.clearance = clearance;
        m.fix = Ui_IsDlgButtonChecked(d, kStvFix) ? 1 : 0;
        m.deleteExisting = Ui_IsDlgButtonChecked(d, kStvDelete) ? 1 : 0;
        // A combo without a selection gives a negative index, which is stored as 0, the first
        // entry.
        m.minTiesChoice = choice >= 0 && choice <= 4 ? choice : 0;
        m.allPlanes = all;
        m.entireLayer = entire;
        // The run parameters are written directly here, unlike in the other dialogs, which send a
        // parameter operation. runStarved later passes them on as arguments.
        DfmStarvedParams& p = s->starved;
        p.clearance = clearance;
        p.deleteExisting = m.deleteExisting;
        p.minTies = m.minTiesChoice;
        p.allPlanes = all;
        p.fix = m.fix;
        Ui_EndDialog(d, entire ? kStvEntire : kStvWindow);
    } else if (id == kStvPanel) {
        Ui_EndDialog(d, kStvPanel);
    } else if (id == kStvCancel || id == kIdCancel) {
        Ui_EndDialog(d, kStvCancel);
    }
    return 1;
}

// Sends all five settings with the operation itself, so it needs no parameter operation before it.
// The window corners are not among them and must be in starved.window first.
void runStarved(Workspace* w, int32_t op)
{
    const DfmStarvedParams& p = Dfm_State(w)->starved;
    Cmd_RunOp(w, op, p.clearance, p.deleteExisting, p.minTies, p.allPlanes, p.fix, nullptr);
}

// What differs between the three box-check commands.
struct CheckCommand {
    int check;     // kDfmAcidTraps, kDfmSlivers, kDfmPinHoles
    int errKind;
    // Message 1 of this module asks for the first corner and message 2 for the second.
    int prompts;   // the prompt module
    // Started by start() for a whole-layer run. The box checks send it without arguments because
    // their dialog has already set the parameters; the starved check sends its settings along.
    int32_t wholeOp;
};

const CheckCommand kTrapCommand{kDfmAcidTraps, kErrKindAcidTraps, 669, kOpTrapLayer};
const CheckCommand kSliverCommand{kDfmSlivers, kErrKindSlivers, 673, kOpSliverLayer};
const CheckCommand kPinCommand{kDfmPinHoles, kErrKindPinHoles, 869, kOpPinHoleLayer};
// Follows the same event flow as the box checks, but has a dialog of its own and passes its
// settings with the run.
const CheckCommand kStarvedCommand{kCheckStarved, kErrKindStarvedThermals, 718, kOpStarvedLayer2};

void showPrompt(Workspace* w, const char* text) { Edit_Services().showPrompt(w, text); }
void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// Used on starting a window pick and again on resuming. The glyph is selected after the mode is
// set, so that it can follow the new mode.
void setWindowMode(Workspace* w)
{
    if (w->view)
        w->view->cursorMode = kWindowSelection;
    Cur_SelectGlyph(w);
}

// The sliver command's layer check: false (with the warning) when no shown layer suits it.
bool sliverLayersSuit(Workspace* w, int mask)
{
    // Composite mode rules the mask command out, even with a mask layer shown, yet is enough on
    // its own for the copper command, which otherwise needs some shown layer that is no mask.
    const bool ok = mask ? !Cmpst_ModeActive(w) && anyShown(w, maskType)
                         : Cmpst_ModeActive(w) || anyShown(w, notMaskType);
    if (!ok)
        Ui_WarningBox(w, Msg_GetText(kMsgSliverCommand, mask ? 4 : 6), Msg_GetText(kMsgSliverCommand, mask ? 3 : 5));
    return ok;
}

// The dialog's answer: 1 whole layer, 2 window, 3 control panel, 0 cancel.
int askDialog(Workspace* w, const CheckCommand& c, int mask)
{
    // Each dialog is translated with its own ids, since the numbers overlap: an answer of 1007
    // means the entire layer in the box dialogs but the control panel in the sliver dialog.
    if (c.check == kCheckStarved) {
        const UiResult r = Ui_DialogBoxParam(&kStarvedTemplate, ownerOf(w), starvedDialogProc,
                                             reinterpret_cast<UiLParam>(w));
        return r == kStvEntire ? 1 : r == kStvWindow ? 2 : r == kStvPanel ? 3 : 0;
    }
    if (c.check == kDfmSlivers) {
        SliverDialog run{w, mask};
        const UiResult r = Ui_DialogBoxParam(&kSliverTemplate, ownerOf(w), sliverDialogProc,
                                             reinterpret_cast<UiLParam>(&run));
        return r == kSlvEntire ? 1 : r == kSlvWindow ? 2 : r == kSlvPanel ? 3 : 0;
    }
    BoxDialog run{w, c.check == kDfmPinHoles};
    const UiResult r = Ui_DialogBoxParam(c.check == kDfmPinHoles ? &kPinTemplate : &kTrapTemplate, ownerOf(w),
                                         boxDialogProc, reinterpret_cast<UiLParam>(&run));
    return r == kEntire ? 1 : r == kWindow ? 2 : r == kPanel ? 3 : 0;
}

// Prepares the picks, asks the dialog and either runs the whole-layer check at once or leaves the
// command waiting for a window. w->command->done stays 0 in the waiting case alone, and
// checkCommand acts on it after the call.
void start(Workspace* w, const CheckCommand& c, int mask)
{
    DfmPick& p = Dfm_State(w)->pick;
    w->command->done = 0;
    if (c.check == kDfmSlivers && !sliverLayersSuit(w, mask)) {
        w->command->done = 1;
        return;
    }
    // This test looks at all planes, shown or not, because the dialog still offers both choices. A
    // macro skips it, together with the dialog.
    if (c.check == kCheckStarved && !Dfm_MacroPlays(w) && !anyPlane(w, true)) {
        Ui_WarningBox(w, Msg_GetText(kMsgStarvedCommand, 5), Msg_GetText(kMsgStarvedCommand, 4));
        w->command->done = 1;
        return;
    }
    // Clears what an earlier command left in the shared pick record. The mask flag and cursor mode
    // are set afterwards, and the mode must be read before setWindowMode replaces it.
    p = DfmPick{};
    p.mask = mask;
    p.savedCursorMode = w->view ? w->view->cursorMode : 0;
    // A macro brings its own parameters and points, so the command goes straight to waiting for
    // corners.
    if (Dfm_MacroPlays(w)) {
        Err_SetPanelKind(w, c.errKind);
        setWindowMode(w);
        return;
    }
    switch (askDialog(w, c, mask)) {
    case 1:
        // Open result panels are closed and the error kind is set before the run, so the new
        // results belong to the right kind.
        Ui_CloseResultPanels(w);
        Err_SetPanelKind(w, c.errKind);
        if (c.check == kCheckStarved)
            runStarved(w, c.wholeOp);
        else
            Cmd_RunOp(w, c.wholeOp, 0, 0, 0, 0, 0, nullptr);
        w->command->done = 1;
        break;
    case 2:
        Ui_CloseResultPanels(w);
        Err_SetPanelKind(w, c.errKind);
        setWindowMode(w);
        break;
    case 3:
        ErrPanel_OpenWindow(w, c.errKind);
        w->command->done = 1;
        break;
    default: w->command->done = 1; break;
    }
}

// Runs the check over the two picked corners, which may be picked in any order for the starved
// check because Dfm_BoxOfCorners builds its box.
void runWindow(Workspace* w, const CheckCommand& c, const DfmPick& p)
{
    const GeomPoint a = p.first, b = p.second;
    switch (c.check) {
    case kCheckStarved:
        Dfm_State(w)->starved.window = Dfm_BoxOfCorners(a.x, a.y, b.x, b.y);
        // In a macro just the window is stored, ready for an operation that follows. The three box
        // checks below have no window operation and run directly from the picks, in a macro as
        // well.
        if (!Dfm_MacroPlays(w))
            runStarved(w, kOpStarvedWindow2);
        break;
    case kDfmAcidTraps: AcidTrap_RunWindow(w, a.x, a.y, b.x, b.y); break;
    case kDfmSlivers: Sliver_RunWindow(w, a.x, a.y, b.x, b.y); break;
    default: PinHole_RunWindow(w, a.x, a.y, b.x, b.y); break;
    }
}

// The event handler behind all five commands. A window takes two points, and p.step tells which
// one comes next. After a window the command stays active for another, until it is ended, stepped
// back from step 1 or set to done by start().
void checkCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CheckCommand& c, int mask)
{
    DfmState* s = Dfm_State(w);
    if (!w || !w->command || !s)
        return;
    DfmPick& p = s->pick;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: start(w, c, mask); break;
    case kCmdEventPoint:
        if (p.step == 1) {
            p.first = GeomPoint{x, y};
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBox);
            p.step = 2;
        } else {
            p.second = GeomPoint{x, y};
            bandOff(w);
            // Reset before the check runs, so the next point opens a new window and the prompt
            // below asks for a first corner again.
            p.step = 1;
            runWindow(w, c, p);
        }
        break;
    case kCmdEventEnd:
        w->command->done = 1;
        bandOff(w);
        break;
    // Just the band goes; the step and the first corner stay stored, so the resume event can draw
    // the band again.
    case kCmdEventSuspend: bandOff(w); break;
    case kCmdEventBack:
        // With no corner picked, going back ends the command; with one picked, it drops that
        // corner and waits for a new one.
        if (p.step == 1) {
            w->command->done = 1;
        } else {
            p.step = 1;
            bandOff(w);
        }
        break;
    case kCmdEventResume:
        setWindowMode(w);
        if (p.step == 2)
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBox);
        break;
    default: break;
    }
    if (!w->command->done && !Dfm_MacroPlays(w))
        showPrompt(w, Msg_GetText(c.prompts, p.step == 1 ? 1 : 2));
    // Every way of ending meets here, so the saved cursor mode is restored in one place.
    if (w->command->done) {
        if (w->view)
            w->view->cursorMode = p.savedCursorMode;
        Cur_SelectGlyph(w);
    }
    Cur_Show(w);
    // The panel opens after the cursor is shown again, and findings from several windows open it
    // once, at the end. Clearing the flag first means the same findings cannot open it twice.
    if (w->command->done && !Dfm_MacroPlays(w) && p.found) {
        p.found = 0;
        ErrPanel_OpenWindow(w, c.errKind);
    }
}

// The one parameter block that both the trap and the sliver operations write; whichever ran last
// decides its content.
DfmTrapParams& trap(Workspace* w) { return Dfm_State(w)->trap; }

uint8_t setTrapParms1(Workspace* w, const CmdOpCall& c)
{
    // The flags are reduced to 0 or 1, while size and angle are taken as they come, since the
    // range checks are in the dialog.
    trap(w) = DfmTrapParams{c.a[0], c.a[1], c.a[2] != 0, c.a[3] != 0, c.a[4] != 0};
    return 1;
}

// The older form: the first length is passed over, and fixing is off.
uint8_t setTrapParms(Workspace* w, const CmdOpCall& c)
{
    trap(w) = DfmTrapParams{c.a[1], c.a[2], c.a[3] != 0, c.a[4] != 0, 0};
    return 1;
}

uint8_t setTrapFix(Workspace* w, const CmdOpCall& c)
{
    // Changes the repair flag and nothing else. It must follow the older parameter operations,
    // because they set that flag to 0.
    trap(w).fix = c.a[0] != 0;
    return 1;
}

uint8_t setSliverParms1(Workspace* w, const CmdOpCall& c)
{
    // Slivers have no angle, so that place gets 0, and the place of the electrical flag holds the
    // mask flag instead.
    trap(w) = DfmTrapParams{c.a[0], 0, c.a[1] != 0, c.a[2] != 0, c.a[3] != 0};
    return 1;
}

uint8_t setSliverParms(Workspace* w, const CmdOpCall& c)
{
    // Like the older trap form, it reads from the second argument on and switches fixing off; a
    // later kOpSetSliverFix can switch it on again.
    trap(w) = DfmTrapParams{c.a[1], 0, c.a[2] != 0, c.a[3] != 0, 0};
    return 1;
}

uint8_t setPinHoleParms(Workspace* w, const CmdOpCall& c)
{
    // Pin holes have a block of their own, so setting them leaves the trap and sliver parameters
    // alone.
    Dfm_State(w)->pinHole = DfmPinHoleParams{c.a[0], c.a[1] != 0, c.a[2] != 0, c.a[3] != 0};
    return 1;
}

// Takes no arguments: the run uses the parameters stored before it, so a parameter operation has
// to come first. The same holds for slivers and pin holes below.
uint8_t trapLayer(Workspace* w, const CmdOpCall&)
{
    AcidTrap_RunAll(w);
    return 1;
}

uint8_t sliverLayer(Workspace* w, const CmdOpCall&)
{
    Sliver_RunAll(w);
    return 1;
}

uint8_t pinHoleLayer(Workspace* w, const CmdOpCall&)
{
    PinHole_RunAll(w);
    return 1;
}

} // namespace

// Ties the operation numbers and commands to their handlers. Older and newer parameter operations
// are both registered, so either form can be used to set a check up.
void Dfm_RegisterBoxChecks()
{
    Cmd_RegisterOp(kOpSetTrapParms1, setTrapParms1);
    Cmd_RegisterOp(kOpSetTrapParms, setTrapParms);
    Cmd_RegisterOp(kOpSetTrapFix, setTrapFix);
    Cmd_RegisterOp(kOpTrapLayer, trapLayer);
    Cmd_RegisterOp(kOpSetSliverParms1, setSliverParms1);
    Cmd_RegisterOp(kOpSetSliverParms, setSliverParms);
    // The same handler as for traps, because both checks keep their repair flag in the same block.
    Cmd_RegisterOp(kOpSetSliverFix, setTrapFix);
    Cmd_RegisterOp(kOpSliverLayer, sliverLayer);
    Cmd_RegisterOp(kOpSetPinHoleParms, setPinHoleParms);
    Cmd_RegisterOp(kOpPinHoleLayer, pinHoleLayer);
    Cmd_RegisterInteractive(kCmdAcidTraps, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        checkCommand(w, x, y, e, kTrapCommand, 0);
    });
    Cmd_RegisterInteractive(kCmdCopperSlivers, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        checkCommand(w, x, y, e, kSliverCommand, 0);
    });
    // Differs from the copper command in the last argument alone: 1 selects mask layers in the
    // layer test and in the dialog.
    Cmd_RegisterInteractive(kCmdMaskSlivers, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        checkCommand(w, x, y, e, kSliverCommand, 1);
    });
    Cmd_RegisterInteractive(kCmdStarved, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        checkCommand(w, x, y, e, kStarvedCommand, 0);
    });
    Cmd_RegisterInteractive(kCmdPinHoles, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        checkCommand(w, x, y, e, kPinCommand, 0);
    });
}
