// The debugger's watches window "SBWatchesDlg": a modeless list of "expression = value" lines,
// refreshed at every stop, from which UnWatch submits "unwatch" with the chosen expressions. Its
// place is remembered when it is closed or destroyed and it reopens there. Close only hides it (its own procedure never destroys it); the window is destroyed when the watches run
// out, at QUIT and at the end of the run.
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_window.h"
#include "script/internal/bas_state.h"

namespace {

constexpr int kWatchList = 1000;
constexpr int kUnwatch = 1001;
constexpr int kClose = 1;

const UiDlgItem kItems[] = {
    {kWatchList, UiCtlKind::List, "", 8, 8, 300, 150, kUiDlgBorder | kUiDlgTabStop | kUiDlgMultiSel},
    {kUnwatch, UiCtlKind::Button, "&UnWatch", 8, 166, 90, 24, kUiDlgTabStop | kUiDlgDisabled},
    {kClose, UiCtlKind::Button, "Close", 218, 166, 90, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"SBWatchesDlg", "Watches", 316, 198, kClose, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

BasInterp* stateOf(UiWindow* dialog) { return reinterpret_cast<BasInterp*>(Ui_GetUserData(dialog)); }

// "unwatch " and the first word of each selected line, kept below the command buffer's size.
void unwatchSelected(UiWindow* dialog)
{
    std::string command = "unwatch";
    for (int row : Dbg_SelectedRows(dialog, kWatchList)) {
        std::string text = Dbg_RowText(dialog, kWatchList, row);
        std::string word = text.substr(0, text.find_first_of(" \t"));
        if (command.size() + 1 + word.size() >= static_cast<size_t>(kBasCommandSize))
            break;
        command += " " + word;
    }
    Ui_EnableDlgItem(dialog, kUnwatch, false);
    Ui_SendDlgItem(dialog, kWatchList, kLbSetSel, 0, static_cast<UiLParam>(-1));
    Dbg_Submit(stateOf(dialog), command);
}

void remember(UiWindow* dialog, BasInterp* s)
{
    UiRect r {};
    if (Ui_GetWindowRect(dialog, &r))
        s->watchesRect[0] = r.left, s->watchesRect[1] = r.top, s->watchesRect[2] = r.right, s->watchesRect[3] = r.bottom;
}

UiResult watchesProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    BasInterp* s = stateOf(dialog);
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kWatchList && code == kLbnSelChange) {
        Ui_EnableDlgItem(dialog, kUnwatch, !Dbg_SelectedRows(dialog, kWatchList).empty());
        return 1;
    }
    if (id == kUnwatch && code == kBnClicked) {
        unwatchSelected(dialog);
        return 1;
    }
    if ((id == kClose || id == kIdCancel) && code == kBnClicked) {
        remember(dialog, s);
        Ui_ShowWindow(dialog, kSwHide);
        s->watchDisplay = 0;
        return 1;
    }
    return 0;
}

void destroyWatches(BasInterp* s)
{
    if (!s->watchesWindow)
        return;
    remember(s->watchesWindow, s);
    Ui_DestroyModeless(s->w, s->watchesWindow);
    s->watchesWindow = nullptr;
}

} // namespace

void Dbg_ShowWatches(BasInterp* s)
{
    if (!s->watchDisplay || s->watches.empty())
        return;
    if (!s->watchesWindow) {
        UiWindow* owner = s->w && s->w->window ? s->w->window->mainWindow : nullptr;
        s->watchesWindow = Ui_CreateModelessParam(&kTemplate, owner, watchesProc, reinterpret_cast<UiLParam>(s));
        if (!s->watchesWindow)
            return; // the values still show in the debug window
        const int32_t* r = s->watchesRect;
        if (r[2] > r[0] && r[3] > r[1])
            Ui_MoveWindow(s->watchesWindow, r[0], r[1], r[2] - r[0], r[3] - r[1], true);
    }
    Ui_ShowWindow(s->watchesWindow, kSwShow);
    Ui_SendDlgItem(s->watchesWindow, kWatchList, kLbResetContent, 0, 0);
    for (const std::string& line : s->watchValues)
        Ui_SendDlgItem(s->watchesWindow, kWatchList, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
    Ui_EnableDlgItem(s->watchesWindow, kUnwatch, false);
}

void Dbg_CloseWatchesIfEmpty(BasInterp* s)
{
    if (!s->watches.empty())
        return;
    destroyWatches(s);
    s->watchDisplay = 0;
}

void Dbg_CloseWindows(BasInterp* s)
{
    destroyWatches(s);
    s->debugMode = 0;
}

void Dbg_Submit(BasInterp* s, const std::string& command)
{
    if (!s)
        return;
    s->submitted = command;
    if (s->debugWindow)
        Ui_EndDialog(s->debugWindow, 1);
}
