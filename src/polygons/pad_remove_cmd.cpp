// Remove Redundant Pads: the dialog PAD_REMOVE_DLG, the command that opens it and the operations
// a macro replays.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_records.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polygons/pad_remove.h"

namespace {

constexpr int kTolerance = 100;
constexpr int kUnitLabel = 101;
constexpr int kOk = 102;
constexpr int kCancel = 103;
constexpr int kFilter = 104;
constexpr int kFilterSize = 80; // 79 characters and the terminator

constexpr int32_t kCmdRemoveRedundant = 644;
constexpr int32_t kOpRedundant = 10416;
constexpr int32_t kOpRedundant2 = 10541;
constexpr int kMsgTolerance = 658;

const UiDlgItem kItems[] = {
    {1000, UiCtlKind::Text, "This command will delete extra pads of the same dcode", 10, 8, 330, 16},
    {1001, UiCtlKind::Text, "at the same location on the same layer.", 10, 26, 330, 16},
    {1002, UiCtlKind::Text, "Dcode Filter:", 10, 56, 90, 18},
    {kFilter, UiCtlKind::Edit, "", 104, 54, 130, 20, kUiDlgTabStop | kUiDlgBorder, kFilterSize - 1},
    {1003, UiCtlKind::Text, "Dcodes to process (Blank does all)", 104, 78, 236, 16},
    {1004, UiCtlKind::Text, "Location Tol:", 10, 104, 90, 18},
    {kTolerance, UiCtlKind::Edit, "", 104, 102, 90, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kUnitLabel, UiCtlKind::Text, "", 200, 104, 60, 18},
    {kOk, UiCtlKind::Button, "OK", 70, 136, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 190, 136, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PAD_REMOVE_DLG", "Redundant Pad Removal", 350, 172, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

} // namespace

// The command's record of the workspace: the dialog's remembered filter and tolerance are the
// program run's, kept across designs as the user typed them last.
struct PadRemWsState {
    char filter[kFilterSize] = "";
    int32_t tolerance = 0;
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotPadRemove{"redundant pad removal"};

namespace {

PadRemWsState* stateOf(Workspace* w)
{
    return WsRecord<PadRemWsState>(w, kWsSlotPadRemove);
}

struct DialogRun {
    Workspace* w;
};

void showTolerance(UiWindow* d, Workspace* w, int32_t tolerance)
{
    Ui_SetDlgItemText(d, kTolerance, Units_FormatCurrentFixed(w, tolerance).text);
}

// OK: the filter is kept; a tolerance outside 0 to 10 mil is refused (the field goes back to 0
// and the dialog stays); otherwise the dialog ends and the command runs the operation.
void accept(UiWindow* d, Workspace* w)
{
    PadRemWsState* s = stateOf(w);
    Ui_GetDlgItemText(d, kFilter, s->filter, sizeof s->filter);
    int32_t tolerance = 0;
    if (Ui_GetDlgCoord(d, kTolerance, Units_CurrentUnit(w), &tolerance) != kUiFieldOk)
        return; // the reader has marked the field
    if (tolerance < 0 || tolerance > kPadRemMaxTolerance) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgTolerance, 1), Msg_GetText(kMsgTolerance, 2),
                           kMbOk | kMbIconExclamation | kMbTaskModal);
        showTolerance(d, w, 0);
        return;
    }
    s->tolerance = tolerance;
    Ui_EndDialog(d, 1);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Workspace* w = reinterpret_cast<DialogRun*>(lParam)->w;
        const PadRemWsState* s = stateOf(w);
        Ui_SetDlgItemText(d, kFilter, s->filter);
        showTolerance(d, w, s->tolerance);
        Ui_SetDlgItemText(d, kUnitLabel, Units_NameCurrent(w));
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<DialogRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk)
        accept(d, run->w);
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// While a macro plays the dialog stays closed: the recorded operation follows.
void removeRedundantCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || event != kCmdEventStart)
        return;
    if (w->interactive) {
        DialogRun run{w};
        if (Ui_DialogBoxParam(&kTemplate, ownerOf(w), dialogProc, reinterpret_cast<UiLParam>(&run)) == 1) {
            const PadRemWsState* s = stateOf(w);
            Cmd_RunOp(w, kOpRedundant2, s->tolerance, 0, 0, 0, 0, s->filter);
        }
    }
    w->command->done = 1;
}

const char* textOf(const CmdOpCall& c) { return c.text ? c.text : ""; }

uint8_t redundantOp(Workspace* w, const CmdOpCall& c)
{
    const int32_t tolerance = c.op == kOpRedundant2 ? c.a[0] : 0;
    PadRem_RemoveRedundant(w, tolerance, textOf(c), 0);
    return 1;
}

} // namespace

void PadRem_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdRemoveRedundant, removeRedundantCommand);
    Cmd_RegisterOp(kOpRedundant, redundantOp);
    Cmd_RegisterOp(kOpRedundant2, redundantOp);
}

const char* PadRem_RememberedFilter(Workspace* w)
{
    const PadRemWsState* s = stateOf(w);
    return s ? s->filter : "";
}

int32_t PadRem_RememberedTolerance(Workspace* w)
{
    const PadRemWsState* s = stateOf(w);
    return s ? s->tolerance : 0;
}
