// The Variable Text dialog and command 713.
#include "library/text_var_dialog.h"

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "library/text_var_ops.h"
#include "model/design_data.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Edits the design's text variables in a modal dialog that works on a private copy of the table,
// so that Cancel drops the edits made there. Command 713 calls Library_TextVarDialog, which makes
// the copy and hands a TableRun to tableProc as the dialog's user data. The button handlers change
// the copy, its current entry, the list lines and the edit's text, which must stay in step. On OK,
// commit compares the copy with the live table and sends the differences as operations.
constexpr int32_t kCmdVariableText = 713;
constexpr int kNameLimit = 80;
constexpr int kValueLimit = 512;
constexpr int kMsgStyle = 551;
constexpr int kMsgUsedAsk = 15;
constexpr int kMsgEntry = 550;
constexpr int kMsgVariableText = 13;

const UiDlgItem kTableItems[] = {
    {0, UiCtlKind::Text, "Variables", 8, 8, 180, 18},
    {kTextVarDlgList, UiCtlKind::List, "", 8, 28, 180, 220, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Value", 200, 8, 200, 18},
    {kTextVarDlgValue, UiCtlKind::Edit, "", 200, 28, 220, 22, kUiDlgTabStop, kValueLimit},
    {kTextVarDlgAdd, UiCtlKind::Button, "Add", 8, 256, 56, 26, kUiDlgTabStop},
    {kTextVarDlgDelete, UiCtlKind::Button, "Del", 70, 256, 56, 26, kUiDlgTabStop},
    {kTextVarDlgDeleteUnused, UiCtlKind::Button, "Del Unused", 132, 256, 90, 26, kUiDlgTabStop},
    {kTextVarDlgOk, UiCtlKind::Button, "OK", 270, 256, 70, 26, kUiDlgTabStop},
    {kTextVarDlgCancel, UiCtlKind::Button, "Cancel", 350, 256, 70, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTableTemplate{"VARIABLE_TEXT_DLG", "Variable Text", 428, 290, kTextVarDlgOk, kTableItems,
                                   static_cast<int>(sizeof kTableItems / sizeof kTableItems[0])};

const UiDlgItem kNameItems[] = {
    {0, UiCtlKind::Text, "Label", 8, 10, 50, 18},
    {kTextVarDlgName, UiCtlKind::Edit, "", 60, 8, 220, 22, kUiDlgTabStop, kNameLimit},
    {kTextVarDlgOk, UiCtlKind::Button, "OK", 130, 40, 70, 26, kUiDlgTabStop},
    {kTextVarDlgCancel, UiCtlKind::Button, "Cancel", 210, 40, 70, 26, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"ADD_VARIABLE_TEXT_DLG", "Add Variable Text", 288, 74, kTextVarDlgOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

std::string itemText(UiWindow* d, int id, int limit)
{
    // The limit counts the text only; the two extra bytes leave room for the terminator, so a
    // limit of 80 gives a buffer of 82.
    std::string text(static_cast<size_t>(limit) + 2, '\0');
    Ui_GetDlgItemText(d, id, text.data(), static_cast<int>(text.size()));
    // Cuts at the first null, since the string would otherwise still count the unused rest of the
    // buffer.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// The name dialog: the label typed, without its spaces; OK closes only when something is left.
UiResult nameProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* name = reinterpret_cast<std::string*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kTextVarDlgOk || id == kIdOk) {
        std::string typed = itemText(d, kTextVarDlgName, kNameLimit);
        std::erase(typed, ' ');
        if (!typed.empty()) {
            *name = typed;
            Ui_EndDialog(d, 1);
        }
    } else if (id == kTextVarDlgCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// State of one dialog run, held on Library_TextVarDialog's stack. current is null or points into
// copy, so whatever removes an entry must reset current or look it up again before its next use.
struct TableRun {
    Workspace* w;
    TextVarList copy{};
    TextVar* current = nullptr;
};

TableRun& runOf(UiWindow* d) { return *reinterpret_cast<TableRun*>(Ui_GetUserData(d)); }

void updateDeleteUnused(UiWindow* d, TableRun& r)
{
    Ui_EnableDlgItem(d, kTextVarDlgDeleteUnused, TextVar_FirstUnused(r.w, &r.copy) != nullptr);
}

// The one place that changes r.current once the run exists, so Del and the edit are enabled
// exactly while there is an entry to act on. The edit's text and the list lines are left to the
// callers.
void setCurrent(UiWindow* d, TableRun& r, TextVar* entry)
{
    r.current = entry;
    Ui_EnableDlgItem(d, kTextVarDlgDelete, entry != nullptr);
    Ui_EnableDlgItem(d, kTextVarDlgValue, entry != nullptr);
}

// Rebuilds the lines in the order of the linked list; selectedEntry counts on that order to get
// from a line back to its entry. r.current must be set beforehand, because its line is selected
// again here.
void fillList(UiWindow* d, TableRun& r)
{
    Ui_SendDlgItem(d, kTextVarDlgList, kLbResetContent, 0, 0);
    int line = 0;
    int selected = -1;
    for (const TextVar* v = r.copy.head; v; v = v->next, ++line) {
        Ui_SendDlgItem(d, kTextVarDlgList, kLbAddString, 0, reinterpret_cast<UiLParam>(v->name));
        if (v == r.current)
            selected = line;
    }
    Ui_SendDlgItem(d, kTextVarDlgList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

// The entry of the selected line; null when none is selected.
TextVar* selectedEntry(UiWindow* d, TableRun& r)
{
    const UiResult line = Ui_SendDlgItem(d, kTextVarDlgList, kLbGetCurSel, 0, 0);
    if (line < 0)
        return nullptr;
    TextVar* v = r.copy.head;
    for (UiResult i = 0; v && i < line; ++i)
        v = v->next;
    return v;
}

// The edit's text becomes the current value when the edit is left holding text (an emptied edit
// leaves the value as it was).
void takeValue(UiWindow* d, TableRun& r)
{
    const std::string value = itemText(d, kTextVarDlgValue, kValueLimit);
    if (r.current && !value.empty())
        TextVar_SetValue(r.current, value.c_str());
}

void addVariable(UiWindow* d, TableRun& r)
{
    std::string name;
    if (Ui_DialogBoxParam(&kNameTemplate, d, nameProc, reinterpret_cast<UiLParam>(&name)) != 1)
        return;
    TextVar* made = TextVar_AddUnique(&r.copy, name.c_str());
    if (!made)
        return;
    // Made current first, so that fillList selects its line.
    setCurrent(d, r, made);
    fillList(d, r);
    Ui_SetDlgItemText(d, kTextVarDlgValue, "");
    updateDeleteUnused(d, r);
}

void deleteVariable(UiWindow* d, TableRun& r)
{
    if (!r.current || Ui_SendDlgItem(d, kTextVarDlgList, kLbGetCurSel, 0, 0) < 0)
        return;
    if (TextVar_IsUsed(r.w, r.current->name)) {
        // A panel text names it: only its value can go.
        if (Ui_MessageBoxFlags(r.w, Msg_GetText(kMsgStyle, kMsgUsedAsk), Msg_GetText(kMsgEntry, kMsgVariableText),
                               kMbYesNo | kMbIconQuestion) == kIdYes) {
            TextVar_SetValue(r.current, nullptr);
            // The edit must be emptied too: the entry stays current, and takeValue would otherwise
            // store the old text again when the focus leaves or OK is pressed.
            Ui_SetDlgItemText(d, kTextVarDlgValue, "");
        }
        return;
    }
    TextVar_Remove(&r.copy, r.current);
    // r.current pointed at the entry just removed, so it is dropped before anything can read it.
    setCurrent(d, r, nullptr);
    fillList(d, r);
    Ui_SetDlgItemText(d, kTextVarDlgValue, "");
    updateDeleteUnused(d, r);
}

void deleteUnused(UiWindow* d, TableRun& r)
{
    // The name is copied because the removal may free the entry it belongs to.
    const std::string current = r.current ? r.current->name : "";
    TextVar_RemoveUnused(r.w, &r.copy);
    // The current entry may have gone with the others.
    TextVar* still = current.empty() ? nullptr : TextVar_Find(&r.copy, current.c_str());
    if (!still)
        Ui_SetDlgItemText(d, kTextVarDlgValue, "");
    setCurrent(d, r, still);
    fillList(d, r);
    updateDeleteUnused(d, r);
}

const TextVarList* designTable(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d ? &d->textVars : nullptr;
}

// A missing value equals nothing, not even another missing one, so commit sends such an entry on
// every OK.
bool sameValue(const TextVar* a, const TextVar* b)
{
    return a->value && b->value && std::string(a->value) == b->value;
}

// The differences between the copy and the design's table, as the table's operations.
void commit(TableRun& r)
{
    Workspace* w = r.w;
    // Names are collected first, because each delete operation takes an entry out of the very list
    // this loop walks.
    std::vector<std::string> gone;
    for (const TextVar* v = TextVar_First(w); v; v = v->next)
        if (!TextVar_Find(&r.copy, v->name))
            gone.emplace_back(v->name);
    for (const std::string& name : gone)
        Cmd_RunOp(w, kTextVarOpDelete, 0, 0, 0, 0, 0, name.c_str());
    bool changed = false;
    // With A=1, B=2 in the design and A=1, B=3, C=4 in the copy, A is skipped, B gets edit and
    // change with 3, and C gets add and change with 4.
    for (const TextVar* v = r.copy.head; v; v = v->next) {
        const TextVar* had = TextVar_Find(designTable(w), v->name);
        if (had && sameValue(had, v))
            continue;
        // This selects the variable by name; the change that follows carries only the value and
        // acts on the selection.
        Cmd_RunOp(w, had ? kTextVarOpEdit : kTextVarOpAdd, 0, 0, 0, 0, 0, v->name);
        Cmd_RunOp(w, kTextVarOpChange, 0, 0, 0, 0, 0, v->value ? v->value : "");
        changed = true;
    }
    if (changed)
        Cmd_Start(w, kCmdRedraw);
}

UiResult tableProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        TableRun& r = runOf(d);
        Ui_CenterWindow(d);
        setCurrent(d, r, nullptr);
        fillList(d, r);
        updateDeleteUnused(d, r);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    TableRun& r = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kTextVarDlgList && code == kLbnSelChange) {
        if (TextVar* chosen = selectedEntry(d, r)) {
            setCurrent(d, r, chosen);
            Ui_SetDlgItemText(d, kTextVarDlgValue, chosen->value ? chosen->value : "");
        }
    } else if (id == kTextVarDlgValue && code == kEnKillFocus) {
        takeValue(d, r);
    } else if (id == kTextVarDlgAdd) {
        // Taken before addVariable makes the new entry current and empties the edit.
        takeValue(d, r);
        addVariable(d, r);
    } else if (id == kTextVarDlgDelete) {
        deleteVariable(d, r);
    } else if (id == kTextVarDlgDeleteUnused) {
        deleteUnused(d, r);
    } else if (id == kTextVarDlgOk || id == kIdOk) {
        takeValue(d, r); // the edit loses the focus to the button
        Ui_EndDialog(d, 1);
    } else if (id == kTextVarDlgCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Only the start event does anything; the command is marked done before the modal dialog opens,
// and the dialog's result is not used.
void variableTextCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart)
        return;
    if (w && w->command)
        w->command->done = 1;
    Library_TextVarDialog(w);
}

} // namespace

int Library_TextVarDialog(Workspace* w)
{
    if (!w)
        return 0;
    // Runs before the copy is made, so that the entries it adds appear in the dialog.
    TextVar_AddUsed(w);
    TableRun r{w, TextVar_CopyDesignList(w)};
    // The dialog is modal, so the address of the local r stays valid for every message it handles.
    const bool ok = Ui_DialogBoxParam(&kTableTemplate, ownerOf(w), tableProc, reinterpret_cast<UiLParam>(&r)) == 1;
    if (ok)
        commit(r);
    // Freed after commit, which still reads the copy, and on Cancel as well.
    TextVar_ClearList(&r.copy);
    return ok ? 1 : 0;
}

void Library_TextVarRegisterCommands() { Cmd_RegisterInteractive(kCmdVariableText, variableTextCommand); }
