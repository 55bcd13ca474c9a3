// The Step and Repeat Image Order dialog (NC_SR_ORD_DLG, Utilities > Step and Repeat Image Order):
// the order in which the NC output runs the panel's images, one of eight pictured patterns, and
// whether it writes step-and-repeat codes. OK records each change as its statement.
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kCmdSrOrder = 1235;
constexpr int32_t kOpSrOrder = 10797; // "nc_exp_nc_SR_order@"
constexpr int32_t kOpUseSr = 10798;   // "nc_exp_nc_use_SR@"
enum : int { kFirstPattern = 1001, kLastPattern = 1008, kUseSr = 1012, kGroup = 2002, kOk = 1998, kCancel = 1999 };

// Each pattern's radio beside its picture of a 2 x 2 panel: the top row over the bottom row.
#define PATTERN_ITEMS(k, top, bottom, x, y)                                                        \
    {kFirstPattern + (k), UiCtlKind::Radio, "", (x), (y) + 8, 20, 20, (k) == 0 ? kUiDlgGroup | kUiDlgTabStop : 0u}, \
        {0, UiCtlKind::Text, top, (x) + 24, (y), 40, 16}, {0, UiCtlKind::Text, bottom, (x) + 24, (y) + 18, 40, 16}

const UiDlgItem kItems[] = {
    {kGroup, UiCtlKind::Group, "Pattern order (1 = Original, others are S&R)", 8, 6, 300, 110},
    PATTERN_ITEMS(0, "1  3", "2  4", 16, 26),
    PATTERN_ITEMS(1, "2  4", "1  3", 88, 26),
    PATTERN_ITEMS(2, "3  1", "4  2", 160, 26),
    PATTERN_ITEMS(3, "4  2", "3  1", 232, 26),
    PATTERN_ITEMS(4, "1  2", "3  4", 16, 70),
    PATTERN_ITEMS(5, "2  1", "4  3", 88, 70),
    PATTERN_ITEMS(6, "3  4", "1  2", 160, 70),
    PATTERN_ITEMS(7, "4  3", "2  1", 232, 70),
    {kUseSr, UiCtlKind::Check, "Use S&R (M25, M02 Excellon) (M31,M30 Sieb and Meyer)", 8, 124, 300, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 68, 154, 80, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 168, 154, 80, 24, kUiDlgTabStop},
};
#undef PATTERN_ITEMS
// Enter (command 1, the template's default) moves the focus on; only OK closes with the choice.
const UiDlgTemplate kTemplate {"NC_SR_ORD_DLG", "Step and Repeat options", 316, 186, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

void init(UiWindow* dialog, Workspace* w)
{
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(w));
    Ui_CenterWindow(dialog);
    const int32_t pattern = w->settings->ncStepRepeat[0];
    if (pattern >= 0 && pattern <= kLastPattern - kFirstPattern)
        Ui_CheckRadioButton(dialog, kFirstPattern, kLastPattern, kFirstPattern + pattern);
    Ui_CheckDlgButton(dialog, kUseSr, w->settings->ncStepRepeat[1] ? 1 : 0);
}

// Enter: the focus goes to the next of the radios, the check box and the buttons.
void focusNext(UiWindow* dialog)
{
    std::vector<int> order;
    for (int id = kFirstPattern; id <= kLastPattern; ++id)
        order.push_back(id);
    order.insert(order.end(), {kUseSr, kOk, kCancel});
    UiWindow* focus = Ui_GetFocus();
    const int at = focus && Ui_IsChild(dialog, focus) ? Ui_GetWindowId(focus) : 0;
    size_t next = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == at)
            next = i + 1;
    Ui_SetFocus(Ui_GetDlgItem(dialog, order[next % order.size()]));
}

// OK: the switch first, then the pattern of the first ticked radio, each only when it changed.
void apply(UiWindow* dialog, Workspace* w)
{
    const int32_t use = Ui_IsDlgButtonChecked(dialog, kUseSr) ? 1 : 0;
    if (use != (w->settings->ncStepRepeat[1] ? 1 : 0))
        Cmd_RunOp(w, kOpUseSr, use, 0, 0, 0, 0, nullptr);
    for (int id = kFirstPattern; id <= kLastPattern; ++id)
        if (Ui_IsDlgButtonChecked(dialog, id)) {
            if (id - kFirstPattern != w->settings->ncStepRepeat[0])
                Cmd_RunOp(w, kOpSrOrder, id - kFirstPattern, 0, 0, 0, 0, nullptr);
            break;
        }
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kFirstPattern && id <= kLastPattern) {
        Ui_CheckRadioButton(dialog, kFirstPattern, kLastPattern, id);
    } else if (id == kIdOk) {
        focusNext(dialog);
    } else if (id == kOk) {
        apply(dialog, w);
        Ui_EndDialog(dialog, kOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
    }
    return 1;
}

int32_t srOrderCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcTools_SrOrderCommand(w);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

int NcTools_SrOrderCommand(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(w)) == kOk ? 1 : 0;
}

void NcTools_RegisterSrOrderCommand() { Cmd_RegisterImmediate(kCmdSrOrder, srOrderCommand); }

void NcTools_SrOrderTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
