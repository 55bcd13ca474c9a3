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
constexpr int kBreak = 1003;
constexpr int kWatch = 1004;
constexpr int kQuit = 1005;
constexpr int kWatchList = 1006;
// The window's menu commands; the ones that are not also buttons show as buttons of their own.
constexpr int kMenuRun = 151;
constexpr int kMenuStep = 152;
constexpr int kMenuRestart = 153;
constexpr int kMenuTrace = 154;
constexpr int kMenuBreak = 155;
constexpr int kMenuWatch = 156;
constexpr int kMenuWatches = 157;
constexpr int kMenuListAll = 158;
constexpr int kMenuListRange = 159;
constexpr int kMenuQuit = 101;

const UiDlgItem kItems[] = {
    {kListing, UiCtlKind::List, "", 8, 8, 520, 220, kUiDlgBorder | kUiDlgTabStop},
    {kWatchList, UiCtlKind::List, "", 8, 234, 520, 70, kUiDlgBorder},
    {kCommand, UiCtlKind::Edit, "", 8, 312, 430, 22, kUiDlgBorder | kUiDlgTabStop, kBasCommandSize - 1},
    {kSubmit, UiCtlKind::Button, "Do", 446, 312, 82, 22, kUiDlgTabStop},
    {kStep, UiCtlKind::Button, "&Step", 8, 344, 90, 26, kUiDlgTabStop},
    {kRun, UiCtlKind::Button, "&Run", 106, 344, 90, 26, kUiDlgTabStop},
    {kTrace, UiCtlKind::Check, "&Trace", 204, 348, 90, 20, kUiDlgTabStop},
    {kBreak, UiCtlKind::Button, "&Break...", 300, 344, 64, 26, kUiDlgTabStop},
    {kWatch, UiCtlKind::Button, "&Watch...", 370, 344, 64, 26, kUiDlgTabStop},
    {kQuit, UiCtlKind::Button, "&Quit", 438, 344, 90, 26, kUiDlgTabStop},
    {kMenuRestart, UiCtlKind::Button, "R&estart", 8, 378, 90, 24, kUiDlgTabStop},
    {kMenuWatches, UiCtlKind::Button, "W&atches", 106, 378, 90, 24, kUiDlgTabStop},
    {kMenuListAll, UiCtlKind::Button, "&List All", 204, 378, 90, 24, kUiDlgTabStop},
    {kMenuListRange, UiCtlKind::Button, "List Ra&nge...", 300, 378, 134, 24, kUiDlgTabStop},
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
    BasInterp* s = stop->interp;
    Ui_CheckDlgButton(dialog, kTrace, s && s->trace ? 1 : 0);
    Ui_EnableDlgItem(dialog, kBreak, s != nullptr);
    Ui_EnableDlgItem(dialog, kWatch, s != nullptr);
}

// The command a control or menu item submits; empty for one that opens a dialog or is no command.
const char* wordOf(int id)
{
    switch (id) {
    case kStep:
    case kMenuStep:
        return "STEP";
    case kRun:
    case kMenuRun:
        return "RUN";
    case kQuit:
    case kMenuQuit:
    case kIdCancel: // the close box ends the program as Quit does
        return "QUIT";
    case kMenuRestart:
        return "RESTART";
    case kMenuWatches:
        return "WATCHES";
    case kMenuListAll:
        return "LIST";
    default:
        return nullptr;
    }
}

// The breakpoint dialog: after OK the line shows again, with its mark as it now is, and the
// debugger stays where it is.
void breakpoints(UiWindow* dialog, const ScriptDebugStop* stop)
{
    BasInterp* s = stop->interp;
    if (!s || Dbg_BreakDialog(dialog, s) != 1)
        return;
    std::string line = Dbg_ListedLine(s, stop->line);
    s->debugListing.push_back(line);
    int row = static_cast<int>(Ui_SendDlgItem(dialog, kListing, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str())));
    Ui_SendDlgItem(dialog, kListing, kLbSetCurSel, static_cast<UiWParam>(row), 0);
}

// The command of a dialog the window opens: false when it was cancelled (nothing is submitted).
bool dialogCommand(UiWindow* dialog, BasInterp* s, int id, std::string* command)
{
    command->clear();
    if (id == kWatch || id == kMenuWatch)
        return s && Dbg_WatchDialog(dialog, s, command) == 1;
    return Dbg_ListDialog(dialog, command) == 1;
}

// Puts the command into the command field, echoes it into the listing and submits it.
void submit(UiWindow* dialog, WindowRun* run, const std::string& command)
{
    Ui_SetDlgItemText(dialog, kCommand, command.c_str());
    Ui_SendDlgItem(dialog, kListing, kLbAddString, 0, reinterpret_cast<UiLParam>(command.c_str()));
    run->command = command;
    Ui_EndDialog(dialog, 1);
}

UiResult debugProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        const ScriptDebugStop* stop = reinterpret_cast<WindowRun*>(lParam)->stop;
        if (stop->interp)
            stop->interp->debugWindow = dialog; // the watches window submits through it
        fill(dialog, stop);
        return 0;
    }
    if (message != kWmCommand || Ui_ParamHigh(wParam) != kBnClicked)
        return 0;
    auto* run = reinterpret_cast<WindowRun*>(Ui_GetUserData(dialog));
    BasInterp* s = run->stop->interp;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    std::string command;
    if (id == kSubmit) {
        char text[kBasCommandSize] = {};
        Ui_GetDlgItemText(dialog, kCommand, text, sizeof text);
        command = text;
    } else if (id == kTrace || id == kMenuTrace) {
        if (id == kMenuTrace) // the menu toggles the box as a click does
            Ui_CheckDlgButton(dialog, kTrace, Ui_IsDlgButtonChecked(dialog, kTrace) ? 0 : 1);
        command = Ui_IsDlgButtonChecked(dialog, kTrace) ? "TRACE ON" : "TRACE OFF";
    } else if (const char* word = wordOf(id)) {
        command = word;
    } else if (id == kBreak || id == kMenuBreak) {
        breakpoints(dialog, run->stop);
        return 1;
    } else if (id == kWatch || id == kMenuWatch || id == kMenuListRange) {
        if (!dialogCommand(dialog, s, id, &command))
            return 1;
    } else {
        return 0;
    }
    submit(dialog, run, command);
    return 1;
}

} // namespace

void Bas_DebugWindow(Workspace* w, const ScriptDebugStop* stop, char* command, int size)
{
    UiDlgTemplate dialog {"SBDebugDlg", "Debug Macro", 536, 410, stop->atEnd ? kQuit : kRun,
                          kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};
    WindowRun run {stop, std::string()};
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    UiResult result = Ui_DialogBoxParam(&dialog, owner, debugProc, reinterpret_cast<UiLParam>(&run));
    if (stop->interp)
        stop->interp->debugWindow = nullptr;
    if (result < 0)
        run.command = "QUIT"; // no window: the program ends rather than running unwatched
    Str_CopyN(command, run.command.c_str(), size);
}
