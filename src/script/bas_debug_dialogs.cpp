// The debug window's dialogs: breakpoints ("SBBreakDlg" and its "SBAddBreakDlg"), the watch
// chooser ("SBWatchDlg") and the listing range ("SBListDlg"). Lines are shown in the listing form
// "%07d%c: text", so a line's number is read back from the start of its text.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_window.h"
#include "script/internal/bas_state.h"

namespace {

// Runs three modal dialogs on top of the debug window. Each entry function at the end passes a
// pointer to its run data or string as the dialog's parameter; the procedure stores it as user
// data at start-up and fetches it again when a command needs it. The breakpoint dialog edits only
// its list box and writes to the interpreter on OK, while the watch and range dialogs only build a
// command string for the caller to submit. Cancel therefore leaves the interpreter and the
// caller's string unchanged.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Lines are numbered from 1, so this count is also the last valid line number and the loops below
// include it.
int32_t lineCount(BasInterp* s) { return static_cast<int32_t>(Dbg_LineStarts(s).size()); }

// Copies every row out first, so callers can compare or change the list without reading from it as
// they go.
std::vector<std::string> listTexts(UiWindow* dialog, int list)
{
    std::vector<std::string> out;
    int count = static_cast<int>(Ui_SendDlgItem(dialog, list, kLbGetCount, 0, 0));
    for (int row = 0; row < count; ++row)
        out.push_back(Dbg_RowText(dialog, list, row));
    return out;
}

void addRow(UiWindow* dialog, int list, const std::string& text)
{
    Ui_SendDlgItem(dialog, list, kLbAddString, 0, reinterpret_cast<UiLParam>(text.c_str()));
}

// A whole number typed into a field (blanks around allowed); false for anything else.
bool typedNumber(UiWindow* dialog, int id, long* value)
{
    char text[64] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    std::string t = Str_Trim(text);
    if (t.empty())
        return false;
    // The end pointer tells a whole number from a partial one: "12a" and "1 2" stop early and
    // fail, while "-5" passes, so callers check the range themselves. The value is written even
    // when the result is false.
    char* end = nullptr;
    *value = std::strtol(t.c_str(), &end, 10);
    return end && *end == '\0';
}

// ---- Add Break Point: edit 1000 (line number), list 1001 (every line), OK 1, Cancel 2.

constexpr int kAddNumber = 1000;
constexpr int kAddLines = 1001;

const UiDlgItem kAddItems[] = {
    {-1, UiCtlKind::Text, "Enter Line number:", 8, 10, 120, 16, 0},
    {kAddNumber, UiCtlKind::Edit, "", 132, 8, 80, 22, kUiDlgBorder | kUiDlgTabStop, 16},
    {-1, UiCtlKind::Text, "Select Line:", 8, 38, 120, 16, 0},
    {kAddLines, UiCtlKind::List, "", 8, 56, 420, 200, kUiDlgBorder | kUiDlgTabStop | kUiDlgVertical},
    {kOk, UiCtlKind::Button, "OK", 254, 264, 84, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 344, 264, 84, 26, kUiDlgTabStop},
};
const UiDlgTemplate kAddTemplate {"SBAddBreakDlg", "Add Break Point", 436, 298, kOk, kAddItems,
                                  static_cast<int>(sizeof kAddItems / sizeof kAddItems[0])};

// Lives on the stack of addBreakpoint for as long as the modal dialog runs; chosen is filled in
// only when OK finds a line.
struct AddRun {
    BasInterp* s;
    std::string chosen;
};

// The row of the listing line that begins with the number; -1 when there is none.
int rowOfNumber(UiWindow* dialog, long number)
{
    // Seven digits are all the listing form can match: 10000000 would print eight characters and
    // never equal a seven-character prefix. The limits also turn away zero, negative and saturated
    // values from strtol.
    if (number < 1 || number > 9999999)
        return -1;
    char head[16];
    std::snprintf(head, sizeof head, "%07ld", number);
    std::vector<std::string> rows = listTexts(dialog, kAddLines);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Compares only the digits, so the mark character and the source text behind them don't
        // matter: 42 becomes "0000042" and matches the row starting with those seven characters.
        if (rows[i].compare(0, 7, head) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void showSelectedNumber(UiWindow* dialog)
{
    int row = static_cast<int>(Ui_SendDlgItem(dialog, kAddLines, kLbGetCurSel, 0, 0));
    // With no row selected the field is left as it was typed.
    if (row < 0)
        return;
    // Base 10 must be explicit: with base 0 the leading zeros would make "0000010" octal and give
    // 8. Parsing stops at the first character that is not a digit, and writing the number back
    // drops the zeros.
    long number = std::strtol(Dbg_RowText(dialog, kAddLines, row).c_str(), nullptr, 10);
    Ui_SetDlgItemText(dialog, kAddNumber, std::to_string(number).c_str());
}

// Leaving the number field: a number selects its line; anything else puts the selection's back.
void takeNumber(UiWindow* dialog)
{
    long number = 0;
    int row = typedNumber(dialog, kAddNumber, &number) ? rowOfNumber(dialog, number) : -1;
    if (row >= 0)
        Ui_SendDlgItem(dialog, kAddLines, kLbSetCurSel, static_cast<UiWParam>(row), 0);
    else
        showSelectedNumber(dialog);
}

// Keeps the number field and the list in step in both directions: picking a row rewrites the
// field, leaving the field moves the selection. Returns 1 for a command it handled and 0 for the
// rest.
UiResult addProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        BasInterp* s = reinterpret_cast<AddRun*>(lParam)->s;
        for (int32_t line = 1; line <= lineCount(s); ++line)
            addRow(dialog, kAddLines, Dbg_ListedLine(s, line));
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    auto* run = reinterpret_cast<AddRun*>(Ui_GetUserData(dialog));
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kAddLines && (code == kLbnSelChange || code == kLbnDblClk)) {
        showSelectedNumber(dialog);
    } else if (id == kAddNumber && code == kEnKillFocus) {
        takeNumber(dialog);
    } else if (id == kOk && code == kBnClicked) {
        long number = 0;
        // OK looks the number up again, so the field decides which line is taken, not the
        // highlighted row.
        int row = typedNumber(dialog, kAddNumber, &number) ? rowOfNumber(dialog, number) : -1;
        if (row < 0)
            return 1; // no such line: the dialog stays open
        run->chosen = Dbg_RowText(dialog, kAddLines, row);
        Ui_EndDialog(dialog, kOk);
    } else if (id == kCancel && code == kBnClicked) {
        Ui_EndDialog(dialog, kCancel);
    } else {
        return 0;
    }
    return 1;
}

// ---- Break: list 1000 (the breakpoints), Add... 1001, Clear 1002, Clear All 1003, OK 1, Cancel 2.

constexpr int kBreakList = 1000;
constexpr int kBreakAdd = 1001;
constexpr int kBreakClear = 1002;
constexpr int kBreakClearAll = 1003;

const UiDlgItem kBreakItems[] = {
    {-1, UiCtlKind::Text, "Break points", 8, 8, 200, 16, 0},
    {kBreakList, UiCtlKind::List, "", 8, 26, 420, 180, kUiDlgBorder | kUiDlgTabStop | kUiDlgMultiSel | kUiDlgVertical},
    {kBreakAdd, UiCtlKind::Button, "&Add...", 8, 214, 84, 26, kUiDlgTabStop},
    {kBreakClear, UiCtlKind::Button, "&Clear", 98, 214, 84, 26, kUiDlgTabStop | kUiDlgDisabled},
    {kBreakClearAll, UiCtlKind::Button, "Clear A&ll", 188, 214, 84, 26, kUiDlgTabStop | kUiDlgDisabled},
    {kOk, UiCtlKind::Button, "OK", 254, 250, 84, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 344, 250, 84, 26, kUiDlgTabStop},
};
const UiDlgTemplate kBreakTemplate {"SBBreakDlg", "Break", 436, 284, kOk, kBreakItems,
                                    static_cast<int>(sizeof kBreakItems / sizeof kBreakItems[0])};

struct BreakRun {
    BasInterp* s;
    // Needed at commit time, since a line removed from the list box leaves no other trace there
    // that its mark must go.
    std::vector<std::string> remembered; // the breakpoints as the dialog opened
};

// Clear depends on a selection, Clear All on there being rows at all, so this has to run after
// every change to either.
void enableClears(UiWindow* dialog)
{
    Ui_EnableDlgItem(dialog, kBreakClear, !Dbg_SelectedRows(dialog, kBreakList).empty());
    Ui_EnableDlgItem(dialog, kBreakClearAll, Ui_SendDlgItem(dialog, kBreakList, kLbGetCount, 0, 0) > 0);
}

void addBreakpoint(UiWindow* dialog, BreakRun* run)
{
    AddRun add {run->s, std::string()};
    if (Ui_DialogBoxParam(&kAddTemplate, dialog, addProc, reinterpret_cast<UiLParam>(&add)) != kOk)
        return;
    // Whole row texts can be compared because both dialogs build them with Dbg_ListedLine and no
    // breakpoint is written while they are open, so the same line gives the same text. A line
    // already listed is not added twice.
    for (const std::string& listed : listTexts(dialog, kBreakList)) {
        if (listed == add.chosen)
            return;
    }
    addRow(dialog, kBreakList, add.chosen);
}

void clearSelected(UiWindow* dialog)
{
    std::vector<int> rows = Dbg_SelectedRows(dialog, kBreakList);
    // Deletes from the bottom up, because each deletion shifts the rows below it: with rows 1 and
    // 3 selected, removing 1 first would turn 3 into 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        Ui_SendDlgItem(dialog, kBreakList, kLbDeleteString, static_cast<UiWParam>(*it), 0);
}

// Lines no longer listed lose their mark, then every listed line gets one.
void commitBreakpoints(UiWindow* dialog, BreakRun* run)
{
    std::vector<std::string> listed = listTexts(dialog, kBreakList);
    // If 10 and 20 were remembered and the user clears 10 and adds 30, only 10 is written false,
    // then 20 and 30 are written true. A line cleared and added again has its old text, so it
    // counts as kept.
    std::set<std::string> kept(listed.begin(), listed.end());
    for (const std::string& text : run->remembered) {
        if (!kept.count(text))
            Dbg_WriteSlot(run->s, static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)), false);
    }
    for (const std::string& text : listed)
        Dbg_WriteSlot(run->s, static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)), true);
}

UiResult breakProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        auto* run = reinterpret_cast<BreakRun*>(lParam);
        for (int32_t line = 1; line <= lineCount(run->s); ++line) {
            if (Dbg_HasBreakpoint(run->s, line))
                run->remembered.push_back(Dbg_ListedLine(run->s, line));
        }
        for (const std::string& text : run->remembered)
            addRow(dialog, kBreakList, text);
        // Comes after the rows are added, since Clear All is enabled by the row count.
        enableClears(dialog);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    auto* run = reinterpret_cast<BreakRun*>(Ui_GetUserData(dialog));
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kBreakList && code == kLbnSelChange) {
        enableClears(dialog);
        return 1;
    }
    if (code != kBnClicked)
        return 0;
    switch (id) {
    case kBreakAdd:
        addBreakpoint(dialog, run);
        break;
    case kBreakClear:
        clearSelected(dialog);
        break;
    case kBreakClearAll:
        Ui_SendDlgItem(dialog, kBreakList, kLbResetContent, 0, 0);
        break;
    case kOk:
        commitBreakpoints(dialog, run);
        Ui_EndDialog(dialog, kOk);
        return 1;
    case kCancel: // also Escape and the close box
        Ui_EndDialog(dialog, kCancel);
        return 1;
    default:
        return 0;
    }
    // Reached only after Add, Clear or Clear All; OK and Cancel return earlier, once the dialog
    // has been ended.
    enableClears(dialog);
    return 1;
}

// ---- Watch: edit 1000 (the expressions), list 1997 (the program's variables), OK 1, Cancel 2.

constexpr int kWatchText = 1000;
constexpr int kWatchVars = 1997;
// Leaves room for the six characters put in front: at most kWatchTextSize - 1 characters, plus 6,
// plus the terminator, come to exactly kBasCommandSize.
constexpr size_t kWatchTextSize = kBasCommandSize - 6; // "WATCH " in front

const UiDlgItem kWatchItems[] = {
    {kWatchText, UiCtlKind::Edit, "", 8, 8, 320, 22, kUiDlgBorder | kUiDlgTabStop, static_cast<int>(kWatchTextSize)},
    {kWatchVars, UiCtlKind::List, "", 8, 38, 320, 180, kUiDlgBorder | kUiDlgTabStop | kUiDlgMultiSel | kUiDlgVertical},
    {kOk, UiCtlKind::Button, "OK", 154, 226, 84, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 244, 226, 84, 26, kUiDlgTabStop},
};
const UiDlgTemplate kWatchTemplate {"SBWatchDlg", "Enter variable to Watch", 336, 260, kOk, kWatchItems,
                                    static_cast<int>(sizeof kWatchItems / sizeof kWatchItems[0])};

struct WatchRun {
    BasInterp* s;
    std::string* command;
};

// The selected variables' names joined by blanks, while the text stays below the field's size.
std::string selectedNames(UiWindow* dialog)
{
    std::string names;
    for (int row : Dbg_SelectedRows(dialog, kWatchVars)) {
        std::string name = Dbg_RowText(dialog, kWatchVars, row);
        // Stops at the first name that does not fit, so no name is cut in half and later, shorter
        // ones are not squeezed in. The 1 stands for the joining blank and is counted for the
        // first name too.
        if (names.size() + 1 + name.size() >= kWatchTextSize)
            break;
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

UiResult watchProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        BasInterp* s = reinterpret_cast<WatchRun*>(lParam)->s;
        for (const auto& entry : s->vars) // the map keeps them in name order
            addRow(dialog, kWatchVars, entry.second.name);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kWatchVars && code == kLbnSelChange) {
        // Each selection change replaces the whole field, including anything typed there;
        // deselecting everything empties it.
        Ui_SetDlgItemText(dialog, kWatchText, selectedNames(dialog).c_str());
        return 1;
    }
    if (code != kBnClicked)
        return 0;
    if (id == kOk) {
        char text[kBasCommandSize] = {};
        Ui_GetDlgItemText(dialog, kWatchText, text, static_cast<int>(kWatchTextSize));
        std::string typed = Str_Trim(text);
        if (typed.empty()) // names chosen in the list without the field following them
            typed = selectedNames(dialog);
        if (typed.empty())
            return 1; // nothing to watch: the dialog stays open
        *reinterpret_cast<WatchRun*>(Ui_GetUserData(dialog))->command = "WATCH " + typed;
        Ui_EndDialog(dialog, kOk);
        return 1;
    }
    if (id == kCancel) {
        Ui_EndDialog(dialog, kCancel);
        return 1;
    }
    return 0;
}

// ---- List Range: edits 1000 "From:" and 1001 "To:", OK 1998, Cancel 1999.

constexpr int kFrom = 1000;
constexpr int kTo = 1001;
constexpr int kListOk = 1998;
constexpr int kListCancel = 1999;

const UiDlgItem kListItems[] = {
    {-1, UiCtlKind::Text, "From:", 8, 10, 50, 16, 0},
    {kFrom, UiCtlKind::Edit, "", 60, 8, 80, 22, kUiDlgBorder | kUiDlgTabStop, 10},
    {-1, UiCtlKind::Text, "To:", 8, 40, 50, 16, 0},
    {kTo, UiCtlKind::Edit, "", 60, 38, 80, 22, kUiDlgBorder | kUiDlgTabStop, 10},
    {kListOk, UiCtlKind::Button, "OK", 150, 8, 74, 24, kUiDlgTabStop},
    {kListCancel, UiCtlKind::Button, "Cancel", 150, 38, 74, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate {"SBListDlg", "List Range", 232, 70, kListOk, kListItems,
                                   static_cast<int>(sizeof kListItems / sizeof kListItems[0])};

UiResult listProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        return 0;
    }
    if (message != kWmCommand || Ui_ParamHigh(wParam) != kBnClicked)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kListOk) {
        long from = 0;
        long to = 0;
        // Equal bounds are accepted, so 5 to 5 lists one line. The program's length is not checked
        // here, as this dialog has no interpreter to ask.
        if (!typedNumber(dialog, kFrom, &from) || !typedNumber(dialog, kTo, &to) || from <= 0 || to < from)
            return 1; // stays open until the range makes sense
        char command[64];
        // 10 and 20 give "LIST 10 TO 20". Even two 19-digit numbers need only 48 bytes with the
        // terminator, so 64 is enough.
        std::snprintf(command, sizeof command, "%s %ld TO %ld", "LIST", from, to);
        *reinterpret_cast<std::string*>(Ui_GetUserData(dialog)) = command;
        // Ends with kOk rather than its own button id 1998, because Dbg_ListDialog compares the
        // result with kOk.
        Ui_EndDialog(dialog, kOk);
        return 1;
    }
    // This Cancel button has its own id, so the general cancel id must be accepted beside it.
    if (id == kListCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
        return 1;
    }
    return 0;
}

} // namespace

std::string Dbg_RowText(UiWindow* dialog, int list, int row)
{
    auto length = Ui_SendDlgItem(dialog, list, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (length < 0)
        return std::string();
    // The reported length leaves out the terminator, hence one more byte; the resize then cuts the
    // string at that terminator. A negative length gives an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Ui_SendDlgItem(dialog, list, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(text.data()));
    text.resize(text.find('\0'));
    return text;
}

std::vector<int> Dbg_SelectedRows(UiWindow* dialog, int list)
{
    int count = static_cast<int>(Ui_SendDlgItem(dialog, list, kLbGetSelCount, 0, 0));
    // A zero or negative count gives an empty vector, and the rows are then not requested.
    // Otherwise the vector is sized beforehand because the list writes straight into it.
    std::vector<int> rows(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        Ui_SendDlgItem(dialog, list, kLbGetSelItems, static_cast<UiWParam>(count), reinterpret_cast<UiLParam>(rows.data()));
    return rows;
}

// Returns 1 only after OK, when the breakpoints have already been written; cancelling or failing
// to open gives 0.
int Dbg_BreakDialog(UiWindow* owner, BasInterp* s)
{
    BreakRun run {s, {}};
    return Ui_DialogBoxParam(&kBreakTemplate, owner, breakProc, reinterpret_cast<UiLParam>(&run)) == kOk ? 1 : 0;
}

// The command must outlive the call, as the dialog writes through the pointer; it is set only when
// the result is 1.
int Dbg_WatchDialog(UiWindow* owner, BasInterp* s, std::string* command)
{
    WatchRun run {s, command};
    return Ui_DialogBoxParam(&kWatchTemplate, owner, watchProc, reinterpret_cast<UiLParam>(&run)) == kOk ? 1 : 0;
}

int Dbg_ListDialog(UiWindow* owner, std::string* command)
{
    return Ui_DialogBoxParam(&kListTemplate, owner, listProc, reinterpret_cast<UiLParam>(command)) == kOk ? 1 : 0;
}
