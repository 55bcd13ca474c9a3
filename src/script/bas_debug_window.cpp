// The debug window "SBDebugDlg": the listing, the watches, the command field and the buttons that
// submit the debugger's commands. It is the default of the debugger's command service and runs as
// a dialog of the framework, so headless the responder answers it: its default button runs on, or
// quits at the program's end, so that an unanswered debugger never waits for ever.
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr int kListing = 1997;
constexpr int kCommand = 503;
constexpr int kSubmit = 1;
constexpr int kStep = 1000;
constexpr int kRun = 1001;
constexpr int kTrace = 1002;
constexpr int kQuit = 1005;
constexpr int kWatchList = 1006;

const UiDlgItem kItems[] = {
    {kListing, UiCtlKind::List, "", 8, 8, 520, 220, kUiDlgBorder | kUiDlgTabStop},
    {kWatchList, UiCtlKind::List, "", 8, 234, 520, 70, kUiDlgBorder},
    {kCommand, UiCtlKind::Edit, "", 8, 312, 430, 22, kUiDlgBorder | kUiDlgTabStop, kBasCommandSize - 1},
    {kSubmit, UiCtlKind::Button, "Do", 446, 312, 82, 22, kUiDlgTabStop},
    {kStep, UiCtlKind::Button, "&Step", 8, 344, 90, 26, kUiDlgTabStop},
    {kRun, UiCtlKind::Button, "&Run", 106, 344, 90, 26, kUiDlgTabStop},
    {kTrace, UiCtlKind::Check, "&Trace", 204, 348, 90, 20, kUiDlgTabStop},
    {kQuit, UiCtlKind::Button, "&Quit", 438, 344, 90, 26, kUiDlgTabStop},
};

struct WindowRun {
    const ScriptDebugStop* stop;
    std::string command;
};

void fill(UiWindow* dialog, const ScriptDebugStop* stop)
{
    for (const std::string& line : *stop->listing)
        Ui_SendDlgItem(dialog, kListing, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
    int count = static_cast<int>(stop->listing->size());
    Ui_SendDlgItem(dialog, kListing, kLbSetCurSel, static_cast<UiWParam>(count - 1), 0);
    for (const std::string& line : *stop->watches)
        Ui_SendDlgItem(dialog, kWatchList, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
}

UiResult debugProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        fill(dialog, reinterpret_cast<WindowRun*>(lParam)->stop);
        return 0;
    }
    if (message != kWmCommand || Ui_ParamHigh(wParam) != kBnClicked)
        return 0;
    auto* run = reinterpret_cast<WindowRun*>(Ui_GetUserData(dialog));
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kSubmit: {
        char text[kBasCommandSize] = {};
        Ui_GetDlgItemText(dialog, kCommand, text, sizeof text);
        run->command = text;
        break;
    }
    case kStep:
        run->command = "STEP";
        break;
    case kRun:
        run->command = "RUN";
        break;
    case kTrace:
        run->command = Ui_IsDlgButtonChecked(dialog, kTrace) ? "TRACE ON" : "TRACE OFF";
        break;
    case kQuit:
    case kIdCancel: // the close box ends the program as Quit does
        run->command = "QUIT";
        break;
    default:
        return 0;
    }
    Ui_EndDialog(dialog, 1);
    return 1;
}

} // namespace

void Bas_DebugWindow(Workspace* w, const ScriptDebugStop* stop, char* command, int size)
{
    UiDlgTemplate dialog {"SBDebugDlg", "Debug Macro", 536, 378, stop->atEnd ? kQuit : kRun,
                          kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};
    WindowRun run {stop, std::string()};
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    if (Ui_DialogBoxParam(&dialog, owner, debugProc, reinterpret_cast<UiLParam>(&run)) < 0)
        run.command = "QUIT"; // no window: the program ends rather than running unwatched
    Str_CopyN(command, run.command.c_str(), size);
}
