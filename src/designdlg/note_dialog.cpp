// The Info > Notes dialog "NOTES_DLG" (command 561) with its name dialog "NOTE_NAME_DLG" and the
// note editor "EDIT_NOTE_DLG". Every change runs the notes' macro operations, so a recorded
// macro replays it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "designdlg/design_dialogs.h"
#include "designdlg/internal/designdlg_register.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/note.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Message group of these dialogs: entry 10 is the box title, 11 to 14 are warnings and 15 is the
// delete question, a format that takes the note's name.
constexpr int kMsgNotesDialog = 619;

constexpr int kNames = 500, kText = 1013, kAdd = 501, kDelete = 502, kRename = 503, kEdit = 505, kPrint = 506;
constexpr int kPrintAll = 507, kClose = 508, kNameField = 504, kImport = 509, kExport = 510;
constexpr int kOk = 1998, kCancel = 1999;
// Longest name in characters. The name buffers here are one larger for the terminator, and the
// name field has the same limit.
constexpr int kNameMax = 79;
// Longest text of the editor's field, line breaks included; importFile holds the combined text to
// it too.
constexpr size_t kFieldMax = 65535;
constexpr int kYes = 10;
constexpr int32_t kCmdNotes = 561;
constexpr int32_t kOpStart = 10433, kOpLine = 10434, kOpPrint = 10435, kOpPrintAll = 10436, kOpClear = 10437;
constexpr int32_t kOpCopy = 10438, kOpDelete = 10439;

const UiDlgItem kTableItems[] = {
    {kNames, UiCtlKind::List, "", 8, 8, 160, 260, kUiDlgTabStop | kUiDlgBorder},
    {kText, UiCtlKind::Edit, "", 176, 8, 330, 260, kUiDlgBorder | kUiDlgReadOnly},
    {kAdd, UiCtlKind::Button, "Add", 8, 278, 66, 26, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 80, 278, 66, 26, kUiDlgTabStop},
    {kRename, UiCtlKind::Button, "Rename", 152, 278, 66, 26, kUiDlgTabStop},
    {kEdit, UiCtlKind::Button, "Edit", 224, 278, 66, 26, kUiDlgTabStop},
    {kPrint, UiCtlKind::Button, "Print", 296, 278, 66, 26, kUiDlgTabStop},
    {kPrintAll, UiCtlKind::Button, "Print All", 368, 278, 66, 26, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 440, 278, 66, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTableTemplate{"NOTES_DLG", "Notes", 514, 312, kClose, kTableItems,
                                   static_cast<int>(sizeof kTableItems / sizeof kTableItems[0])};

const UiDlgItem kNameItems[] = {
    {kNameField, UiCtlKind::Edit, "", 8, 8, 240, 22, kUiDlgTabStop | kUiDlgBorder, kNameMax},
    {kOk, UiCtlKind::Button, "OK", 8, 40, 100, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 148, 40, 100, 26, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"NOTE_NAME_DLG", "Enter Note Name", 256, 74, kOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

const UiDlgItem kEditItems[] = {
    {kText, UiCtlKind::Edit, "", 8, 8, 420, 300, kUiDlgTabStop | kUiDlgBorder, static_cast<int>(kFieldMax)},
    {kImport, UiCtlKind::Button, "Import", 8, 316, 90, 26, kUiDlgTabStop},
    {kExport, UiCtlKind::Button, "Export", 104, 316, 90, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 242, 316, 90, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 338, 316, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kEditTemplate{"EDIT_NOTE_DLG", "", 436, 350, kOk, kEditItems,
                                  static_cast<int>(sizeof kEditItems / sizeof kEditItems[0])};

// State of the open table dialog, kept on the stack of DesignDlg_NoteTableCommand and reached
// through the window's user data. The choice is held as a name, not as a Note pointer, so it is
// looked up afresh after operations that create or delete notes.
struct TableRun {
    Workspace* w;
    UiWindow* d = nullptr;
    char selected[kNameMax + 1] = "";
    bool rename = false;
};

void warn(Workspace* w, int number) { Ui_WarningBox(w, Msg_GetText(kMsgNotesDialog, number), Msg_GetText(kMsgNotesDialog, 10)); }

// Joins the lines for an edit field and ends each one, the last included, with CR LF: lines A and
// B give "A\r\nB\r\n". Null or a note without lines gives an empty text.
std::string noteText(const Note* note)
{
    std::string text;
    for (const NoteLine* l = note ? note->first : nullptr; l; l = l->next)
        text.append(l->text ? l->text : "").append("\r\n");
    return text;
}

std::string fieldText(UiWindow* d, int id)
{
    // Room for 65535 characters and the terminator. The string is then cut at its first zero byte,
    // so that size() is the length of the text.
    std::string text(kFieldMax + 1, '\0');
    Ui_GetDlgItemText(d, id, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The note editor's OK: the note emptied and refilled line by line through the operations.
// "clearnote@" runs even for a note without lines: it makes the note current, so a recorded
// macro replays the lines into the right note.
void storeText(Workspace* w, const char* name, const std::string& text)
{
    // If the clear fails, the note may not be the current one, and the lines that follow could go
    // into another note.
    if (!Cmd_RunOp(w, kOpClear, 0, 0, 0, 0, 0, name))
        return;
    // "A\r\nB\r\n" (6 characters): the first LF is at 2, giving "A" and at = 3; the next is at 5,
    // giving "B" and at = 6, which ends the loop. A final line break therefore adds no empty line,
    // and text read by noteText comes back with the same lines.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(at, stop - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Empty lines are sent too, which keeps the blank lines inside a note.
        Cmd_RunOp(w, kOpLine, 0, 0, 0, 0, 0, line.c_str());
        at = end == std::string::npos ? text.size() : end + 1;
    }
}

// Appends the chosen file to what the field holds. The note itself changes when the editor is
// closed with OK.
void importFile(UiWindow* d, Workspace* w)
{
    UiFileRequest request;
    request.extensions = "txt";
    char path[kPathMax] = "";
    if (!Ui_ChooseFile(d, request, path, sizeof path))
        return;
    std::string contents;
    std::string field = fieldText(d, kText);
    // An unreadable file and a combined text above 65535 bytes give the same warning, and the
    // field stays as it was.
    if (!Os_ReadFile(path, contents) || contents.size() + field.size() > kFieldMax) {
        warn(w, 14);
        return;
    }
    Ui_SetDlgItemText(d, kText, (field + contents).c_str());
}

// Writes the text as it stands in the field, so edits not yet confirmed with OK are included. An
// empty field ends the call before a file is asked for.
void exportFile(UiWindow* d)
{
    const std::string field = fieldText(d, kText);
    UiFileRequest request;
    request.extensions = "txt";
    request.mode = kUiFileSave;
    char path[kPathMax] = "";
    if (field.empty() || !Ui_ChooseFile(d, request, path, sizeof path))
        return;
    std::string out;
    for (char c : field)
        if (c != '\r')
            out.push_back(c);
    // The file has LF line ends and a closing one: "A\r\nB" is written as "A\nB\n". The test for
    // empty covers a field that held nothing but CR.
    if (!out.empty() && out.back() != '\n')
        out.push_back('\n');
    Os_WriteFileAtomic(path, out.data(), out.size());
}

// Parameters of the note editor. The name points into TableRun::selected, which must stay
// unchanged while the modal dialog is open.
struct EditRun {
    Workspace* w;
    const char* name;
};

UiResult editProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<EditRun*>(lParam);
        Ui_SetWindowText(d, run->name);
        Ui_SetDlgItemText(d, kText, noteText(Note_FindNoCase(run->w, run->name, nullptr)).c_str());
        Ui_CenterWindow(d);
        return 1;
    }
    // Until the init message has stored the run, the user data is null and messages are left
    // unhandled.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<EditRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kImport) {
        importFile(d, run->w);
    } else if (id == kExport) {
        exportFile(d);
    } else if (id == kOk || id == kIdOk) {
        // The note is looked up by name again inside the operations; Cancel runs none of them, so
        // the note keeps its lines.
        storeText(run->w, run->name, fieldText(d, kText));
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

int editNote(TableRun& r)
{
    EditRun run{r.w, r.selected};
    return Ui_DialogBoxParam(&kEditTemplate, r.d, editProc, reinterpret_cast<UiLParam>(&run)) == 1;
}

struct NameRun {
    TableRun* table;
    const char* initial;
};

// Creates the note as part of its OK: the dialog closes with 1 once the start operation has
// succeeded, and by then the new name is in TableRun::selected. Cancel leaves both the notes and
// the selection alone.
UiResult nameProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_SetDlgItemText(d, kNameField, reinterpret_cast<NameRun*>(lParam)->initial);
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    TableRun& r = *reinterpret_cast<NameRun*>(Ui_GetUserData(d))->table;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char name[kNameMax + 1] = "";
        Ui_GetDlgItemText(d, kNameField, name, sizeof name);
        // The lookup ignores case, so renaming "abc" to "ABC" is refused as a name in use. The
        // dialog stays open for another try.
        if (!name[0] || Note_FindNoCase(r.w, name, nullptr)) {
            warn(r.w, 13);
            return 1;
        }
        // A failed operation also keeps the dialog open, with the typed name still in the field.
        if (!Cmd_RunOp(r.w, kOpStart, 0, 0, 0, 0, 0, name))
            return 1;
        Str_CopyN(r.selected, name, sizeof r.selected);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

int askName(TableRun& r, const char* initial)
{
    NameRun run{&r, initial};
    return Ui_DialogBoxParam(&kNameTemplate, r.d, nameProc, reinterpret_cast<UiLParam>(&run)) == 1;
}

// The names in the list, sorted ignoring case; the selected one chosen and its text shown.
void fillNames(TableRun& r)
{
    std::vector<std::string> names;
    for (const Note* n = Note_First(r.w); n; n = n->next)
        names.push_back(n->name ? n->name : "");
    // The rows are put in order here, before they are added, since the list item is created with
    // no sort flag.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Str_CompareNoCase(a.c_str(), b.c_str()) < 0; });
    Ui_SendDlgItem(r.d, kNames, kLbResetContent, 0, 0);
    // Falls back to the first row when the selected name is gone or empty; -1 stands for an empty
    // list and clears the selection.
    int selected = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i) {
        Ui_SendDlgItem(r.d, kNames, kLbAddString, 0, reinterpret_cast<UiLParam>(names[i].c_str()));
        if (Str_CompareNoCase(names[i].c_str(), r.selected) == 0)
            selected = static_cast<int>(i);
    }
    // Takes over the spelling found in the list, or an empty name when there are no notes, so that
    // selection, row and text shown agree.
    Str_CopyN(r.selected, selected >= 0 ? names[static_cast<size_t>(selected)].c_str() : "", sizeof r.selected);
    Ui_SendDlgItem(r.d, kNames, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
    Ui_SetDlgItemText(r.d, kText, noteText(Note_FindNoCase(r.w, r.selected, nullptr)).c_str());
}

// Takes the selection from the list's current row, and shows that note's text. Without a row the
// name becomes empty.
void chosen(TableRun& r)
{
    const int row = static_cast<int>(Ui_SendDlgItem(r.d, kNames, kLbGetCurSel, 0, 0));
    char name[kNameMax + 1] = "";
    // The list copies text without knowing the buffer's size, so the length is checked first; a
    // longer name is treated as no selection.
    if (row >= 0 && Ui_SendDlgItem(r.d, kNames, kLbGetTextLen, static_cast<UiWParam>(row), 0) <= kNameMax)
        Ui_SendDlgItem(r.d, kNames, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
    Str_CopyN(r.selected, name, sizeof r.selected);
    Ui_SetDlgItemText(r.d, kText, noteText(Note_FindNoCase(r.w, r.selected, nullptr)).c_str());
}

// Looks the note up instead of testing the name for empty, so a name whose note no longer exists
// is refused with the warning as well.
bool needSelection(TableRun& r)
{
    if (Note_FindNoCase(r.w, r.selected, nullptr))
        return true;
    warn(r.w, 12);
    return false;
}

void removeSelected(TableRun& r)
{
    if (!needSelection(r))
        return;
    char question[300];
    Str_Format(question, sizeof question, Msg_GetText(kMsgNotesDialog, 15), r.selected);
    if (Ui_AskYesNo(r.w, question, Msg_GetText(kMsgNotesDialog, 10)) != kYes)
        return;
    // The row must be read before fillNames rebuilds the list and moves the selection to the first
    // row.
    const int row = static_cast<int>(Ui_SendDlgItem(r.d, kNames, kLbGetCurSel, 0, 0));
    Cmd_RunOp(r.w, kOpDelete, 0, 0, 0, 0, 0, r.selected);
    r.selected[0] = '\0';
    fillNames(r);
    const int count = static_cast<int>(Ui_SendDlgItem(r.d, kNames, kLbGetCount, 0, 0));
    // Selects the note that moved into the deleted row, or the new last one: deleting row 2 of 3
    // leaves 2 notes, and min(2, 1) selects row 1. With no notes left, min(0, -1) is -1 and
    // chosen() empties the text.
    Ui_SendDlgItem(r.d, kNames, kLbSetCurSel, static_cast<UiWParam>(std::min(row, count - 1)), 0);
    chosen(r);
}

// A rename is made of three operations: start the new note (run by the name dialog's OK), copy the
// old lines, delete the old note.
void renameSelected(TableRun& r)
{
    if (!needSelection(r))
        return;
    // A copy is needed because the name dialog overwrites r.selected with the new name.
    char old[kNameMax + 1];
    Str_CopyN(old, r.selected, sizeof old);
    if (!askName(r, old))
        return;
    // The copy names just its source, so it has to follow the start operation of the new note
    // directly, and it must come before the old note is deleted.
    Cmd_RunOp(r.w, kOpCopy, 0, 0, 0, 0, 0, old);
    Cmd_RunOp(r.w, kOpDelete, 0, 0, 0, 0, 0, old);
    fillNames(r);
}

void command(TableRun& r, int id, uint32_t code)
{
    // List notifications carry their own codes and are handled first; other controls get past the
    // next test with a click alone, which drops the text field's notifications.
    if (id == kNames && (code == kLbnSelChange || code == kLbnDblClk)) {
        chosen(r);
        // chosen() has already run, so a double click edits the row under it.
        if (code == kLbnDblClk && r.selected[0] && editNote(r))
            fillNames(r);
    } else if (code != kBnClicked) {
        return;
    } else if (id == kAdd) {
        // The suggested name is the next free one, which the user may change.
        char previous[kNameMax + 1];
        Str_CopyN(previous, r.selected, sizeof previous);
        if (askName(r, Note_NextFreeName(r.w).text)) {
            fillNames(r);
            // The note exists by now, so Cancel in the editor leaves it in the list without lines.
            editNote(r);
        } else {
            Str_CopyN(r.selected, previous, sizeof r.selected);
        }
        // Runs again after the editor, to show the lines just entered.
        fillNames(r);
    } else if (id == kDelete) {
        removeSelected(r);
    } else if (id == kRename) {
        renameSelected(r);
    } else if (id == kEdit) {
        if (needSelection(r) && editNote(r))
            fillNames(r);
    } else if (id == kPrint) {
        if (needSelection(r))
            Cmd_RunOp(r.w, kOpPrint, 0, 0, 0, 0, 0, r.selected);
    } else if (id == kPrintAll) {
        if (Note_First(r.w))
            Cmd_RunOp(r.w, kOpPrintAll, 0, 0, 0, 0, 0, nullptr);
        else
            warn(r.w, 11);
    } else if (id == kClose || id == kIdCancel || id == kIdOk) {
        Ui_EndDialog(r.d, 1);
    }
}

UiResult tableProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        TableRun& r = *reinterpret_cast<TableRun*>(lParam);
        // fillNames and the other helpers send their messages through r.d, so it must be set
        // before the first call.
        r.d = d;
        Ui_CenterWindow(d);
        fillNames(r);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    command(*reinterpret_cast<TableRun*>(Ui_GetUserData(d)), static_cast<int>(Ui_ParamLow(wParam)),
            Ui_ParamHigh(wParam));
    return 1;
}

int32_t notesCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    DesignDlg_NoteTableCommand(w);
    // The command is marked finished even when the dialog could not open; otherwise it would stay
    // the running one.
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

// Returns 1 once the dialog has run, however it was closed, and 0 without a workspace or design or
// when the dialog could not open. The run may live on this stack because the call returns after
// the dialog has ended.
int DesignDlg_NoteTableCommand(Workspace* w)
{
    if (!w || !Dsn_Of(w))
        return 0;
    TableRun run{w};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kTableTemplate, owner, tableProc, reinterpret_cast<UiLParam>(&run)) >= 0 ? 1 : 0;
}

void DesignDlg_NoteRegisterDialogCommand() { Cmd_RegisterImmediate(kCmdNotes, notesCommand); }
