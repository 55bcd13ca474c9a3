// The D-code chooser "DCODE_DLG" ("Aperture List"): every defined or used D-code of the table with
// its long name, optionally led by "[None]". Typing a number in the edit box selects the first
// D-code that begins with it; a click on a row chooses it at once.
#include "shell/app_dcode_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "apertures/ap_services.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "shell/app_main.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_view_state.h"
#include "picking/cur_cursor.h"
#include "model/aperture_base.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgDcodePrompts = 355;

constexpr int kPrompt = 1000;
constexpr int kNumber = 2100;
constexpr int kList = 1997;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr char kNoneEntry[] = "[None]";

const UiDlgItem kItems[] = {
    {kPrompt, UiCtlKind::Text, "Enter Dcode #:", 8, 10, 96, 18},
    {kNumber, UiCtlKind::Edit, "", 108, 8, 80, 20, kUiDlgTabStop, 78},
    {kList, UiCtlKind::List, "", 8, 36, 300, 200, kUiDlgTabStop | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 316, 36, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 316, 66, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"DCODE_DLG", "Aperture List", 396, 244, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct ChooserArgs {
    Workspace* w;
    int allowNone;
    int32_t presetIndex;
};

// Fills the list and answers the row to select: the preset's (or the current D-code's) row, else 0.
int fillList(UiWindow* dialog, const ChooserArgs& args)
{
    Ui_SendDlgItem(dialog, kList, kLbResetContent, 0, 0);
    if (args.allowNone)
        Ui_SendDlgItem(dialog, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(kNoneEntry));
    const DcodeTable* table = Dcode_TableOf(args.w);
    int32_t wanted = args.presetIndex >= 0 ? args.presetIndex : Dcode_Current(args.w);
    int selection = 0;
    int32_t highest = table ? Dcode_HighestIndex(table) : -1;
    for (int32_t index = 0; index <= highest; ++index) {
        if (!Dcode_IsUsedOrDefined(table, index))
            continue;
        char row[96] = "";
        Dcode_ListRow(table, index, row, sizeof row, args.w->settings->unit, args.w->settings->precision);
        auto position = static_cast<int>(Ui_SendDlgItem(dialog, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(row)));
        if (index == wanted && position >= 0)
            selection = position;
    }
    return selection;
}

// The result of a row: 0 for "[None]", the number after the leading "D" for the others, -1 for
// no row.
int32_t rowResult(UiWindow* dialog, int row)
{
    if (row < 0)
        return -1;
    char text[128] = "";
    auto length = Ui_SendDlgItem(dialog, kList, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (length < 0 || length >= static_cast<UiResult>(sizeof text))
        return -1;
    Ui_SendDlgItem(dialog, kList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(text));
    if (text[0] != 'D')
        return 0;
    return static_cast<int32_t>(std::strtol(text + 1, nullptr, 10));
}

int32_t selectedResult(UiWindow* dialog)
{
    return rowResult(dialog, static_cast<int>(Ui_SendDlgItem(dialog, kList, kLbGetCurSel, 0, 0)));
}

// "D" and what was typed select the first row that begins with them.
void followTypedNumber(UiWindow* dialog)
{
    char typed[80] = "";
    Ui_GetDlgItemText(dialog, kNumber, typed, sizeof typed);
    char prefix[82];
    std::snprintf(prefix, sizeof prefix, "D%.78s", typed);
    Ui_SendDlgItem(dialog, kList, kLbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(prefix));
}

UiResult chooserProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        const auto* args = reinterpret_cast<const ChooserArgs*>(lParam);
        Ui_CenterWindow(dialog);
        int selection = fillList(dialog, *args);
        Ui_SendDlgItem(dialog, kList, kLbSetCurSel, static_cast<UiWParam>(selection), 0);
        Ui_SetFocus(Ui_GetDlgItem(dialog, kNumber));
        return 0; // the focus is set
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_HiWord(wParam);
    if (id == kNumber && code == kEnChange) {
        followTypedNumber(dialog);
    } else if (id == kList && code == kLbnSelChange) {
        Ui_EndDialog(dialog, selectedResult(dialog));
    } else if (id == kOk || id == kIdOk) {
        Ui_EndDialog(dialog, selectedResult(dialog));
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, -1);
    }
    return 1;
}

int chooseDcode(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex)
{
    if (!w || !w->settings)
        return -1;
    ChooserArgs args {w, allowNone, presetIndex};
    UiResult result = Ui_DialogBoxParam(&kTemplate, owner, chooserProc, reinterpret_cast<UiLParam>(&args));
    return result < 0 ? -1 : static_cast<int>(result);
}

constexpr int32_t kCmdChooseDcode = 850;

// Command 850: the user picks the current D-code from the list; the pick runs as "setdcode@".
int32_t chooseCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    app_view::HideCursor(w);
    App_ShowStatusText(w, Msg_GetText(kMsgDcodePrompts, 1));
    Dcode_CmdChoose(w);
    Cur_MoveToViewCentre(w);
    app_view::ShowCursor(w);
    return 1;
}

} // namespace

const UiDlgTemplate* DcodeDlg_ChooserTemplate() { return &kTemplate; }

void App_RegisterDcodeChooser()
{
    ApServices& services = Ap_Services();
    services.chooseDcode = chooseDcode;
    services.warningBox = [](Workspace* w, const char* text, const char* caption) { Ui_WarningBox(w, text, caption); };
    services.askYesNo = Ui_AskYesNo;
    services.currentWorkspace = App_CurrentWorkspace; // where grown custom apertures add definitions
    Cmd_RegisterImmediate(kCmdChooseDcode, chooseCommand);
}
