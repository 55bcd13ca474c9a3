// The line style operations and the "Line Style" dialog.
#include "shell/app_line_style.h"

#include "shell/app_services.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_setup_command.h"
#include "model/draw_attr.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Sets the polarity, end cap and width that new drawing takes from the workspace's drawAttr, by
// operation or through a modal dialog. The dialog reads the current values, and OK sends them back
// through Cmd_RunOp to the operation handlers, which call the Line_Set functions. Those store the
// value and then refresh the matching toolbar display. Polarity and end cap are single bits of the
// shared fill field, while the width is a field of its own.
constexpr int kMsgLineStyle = 448;

constexpr int32_t kOpPolarity = 10148;
constexpr int32_t kOpEndCap = 10149;
constexpr int32_t kOpWidth = 10150;
constexpr int32_t kCmdLineStyle = 857;

constexpr int kWidth = 2500;
constexpr int kPositive = 2501;
constexpr int kRound = 2502;
constexpr int kUnitName = 2504;
constexpr int kOk = kIdOk;
constexpr int kCancel = kIdCancel;

const UiDlgItem kItems[] = {
    {kPositive, UiCtlKind::Check, "Positive", 12, 10, 120, 20, kUiDlgTabStop},
    {kRound, UiCtlKind::Check, "Round", 12, 34, 120, 20, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Width:", 12, 64, 50, 18},
    {kWidth, UiCtlKind::Edit, "", 64, 62, 90, 20, kUiDlgTabStop, 20},
    {kUnitName, UiCtlKind::Text, "mils", 160, 64, 50, 18},
    {kOk, UiCtlKind::Button, "OK", 12, 98, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 110, 98, 80, 26, kUiDlgTabStop},
};
// The item count is computed from the array, so a row added to kItems is picked up without another
// edit.
const UiDlgTemplate kTemplate {"LINE_DLG", "Line Style", 220, 134, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// No null check here: Line_StyleDialog refuses to open without drawAttr and settings.
int32_t fillOf(const Workspace* w) { return w->drawAttr->fill; }

// Any non-zero value sets the bit, so callers may pass 1 or the mask itself; the other bits stay.
// With fill 5 and bit 4, off gives 1, and on gives 5 again.
void setFillBit(Workspace* w, int32_t bit, int32_t on)
{
    if (!w || !w->drawAttr)
        return;
    w->drawAttr->fill = on ? (w->drawAttr->fill | bit) : (w->drawAttr->fill & ~bit);
}

void initDialog(UiWindow* dialog, Workspace* w)
{
    Ui_CenterWindow(dialog);
    // The box shows the opposite of the bit: Positive is checked when kFillClear is not set.
    Ui_CheckDlgButton(dialog, kPositive, (fillOf(w) & kFillClear) ? 0 : 1);
    Ui_CheckDlgButton(dialog, kRound, (fillOf(w) & kFillRoundEnds) ? 1 : 0);
    Ui_SetDlgItemText(dialog, kWidth, Units_FormatValueTrimmed(w->drawAttr->width, w->settings->unit, w->settings->precision).text);
    // Replaces the template's "mils" with the unit the width is shown and read in.
    Ui_SetDlgItemText(dialog, kUnitName, Units_Name(w->settings->unit));
}

// OK: every change goes through its operation, so a recorded macro replays it; a width that is
// not a number keeps the dialog open with the field marked.
void applyDialog(UiWindow* dialog, Workspace* w)
{
    char text[32] = "";
    Ui_GetDlgItemText(dialog, kWidth, text, sizeof text);
    // An empty field is not an error: the width stays as it is and the two boxes are still
    // applied.
    if (text[0]) {
        int32_t width = 0;
        // The width is read before any operation runs, so a bad number leaves all three settings
        // unchanged.
        if (Ui_GetDlgCoord(dialog, kWidth, w->settings->unit, &width) != 0)
            return;
        Cmd_RunOp(w, kOpWidth, width, 0, 0, 0, 0, nullptr);
    }
    // Holds 0 or the mask, so it compares directly with the masked fill. If Positive is unchecked
    // and the bit is already set, both sides equal kFillClear and no operation is run.
    int32_t clear = Ui_IsDlgButtonChecked(dialog, kPositive) ? 0 : kFillClear;
    if (clear != (fillOf(w) & kFillClear))
        Cmd_RunOp(w, kOpPolarity, clear, 0, 0, 0, 0, nullptr);
    int32_t round = Ui_IsDlgButtonChecked(dialog, kRound) ? kFillRoundEnds : 0;
    if (round != (fillOf(w) & kFillRoundEnds))
        Cmd_RunOp(w, kOpEndCap, round, 0, 0, 0, 0, nullptr);
    App_ShellServices().showCursorPosition(w);
    Ui_EndDialog(dialog, 1);
}

// The dialog's workspace rides in its user data.
UiResult lineProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored first, since each later message finds its workspace only here; a message arriving
        // earlier reads null and is left unhandled.
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (message != kWmCommand || !w)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk)
        applyDialog(dialog, w);
    else if (id == kCancel)
        Ui_EndDialog(dialog, 0);
    return 1;
}

uint8_t opPolarity(Workspace* w, const CmdOpCall& call)
{
    Line_SetPolarity(w, call.a[0]);
    return 1;
}

uint8_t opEndCap(Workspace* w, const CmdOpCall& call)
{
    Line_SetEndCap(w, call.a[0]);
    return 1;
}

uint8_t opWidth(Workspace* w, const CmdOpCall& call)
{
    Line_SetWidth(w, call.a[0]);
    return 1;
}

int32_t lineStyleCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Line_StyleCmd(w); }

} // namespace

void Line_SetPolarity(Workspace* w, int32_t clear)
{
    setFillBit(w, kFillClear, clear);
    Tb_ShowPolarity(w);
}

void Line_SetEndCap(Workspace* w, int32_t round)
{
    setFillBit(w, kFillRoundEnds, round);
    Tb_ShowEndCap(w);
}

// Widths are in internal units, where 127000 is 10 mils, so 1 mil is 12700.
void Line_SetWidth(Workspace* w, int32_t width)
{
    if (!w || !w->drawAttr)
        return;
    w->drawAttr->width = width;
    Tb_ShowWidth(w);
}

int Line_StyleDialog(Workspace* w, UiWindow* owner)
{
    if (!w || !w->drawAttr || !w->settings)
        return 0;
    // Only the result 1 set by OK counts as accepted; Cancel ends with 0.
    return Ui_DialogBoxParam(&kTemplate, owner, lineProc, reinterpret_cast<UiLParam>(w)) == 1 ? 1 : 0;
}

int32_t Line_StyleCmd(Workspace* w)
{
    return App_RunSetupDialog(w, Msg_GetText(kMsgLineStyle, 1), Line_StyleDialog);
}

const UiDlgTemplate* Line_Template() { return &kTemplate; }

// The dialog depends on these operations, because its OK changes nothing except through them.
void Line_Register()
{
    Cmd_RegisterOp(kOpPolarity, opPolarity);
    Cmd_RegisterOp(kOpEndCap, opEndCap);
    Cmd_RegisterOp(kOpWidth, opWidth);
    Cmd_RegisterImmediate(kCmdLineStyle, lineStyleCommand);
}
