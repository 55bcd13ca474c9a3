// The Attributes dialog "AttributeDlg" and the New Attribute dialog "AddAttribDlg" over a working
// copy of an attribute list: the entries listed as category and key, the current entry's three
// texts in fields that are checked whenever the user leaves the entry.
#include <cstring>
#include <strings.h>
#include <string>

#include "designdlg/design_dialogs.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/attr.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Both templates use the same ids for the three fields, so readFields works on either dialog.
constexpr int kList = 1000, kCategory = 1001, kKey = 1002, kValue = 1003, kAdd = 1004, kDelete = 1005;
constexpr int kOk = 1998, kCancel = 1999;
// Message set of this dialog: 1 is the message box caption, 2 to 4 report an empty category, key
// or value, 5 a duplicate and 6 the window title.
constexpr int kMsg = 777;
// Stands between category and key in a list line; entryOfLine splits the line at the first one.
constexpr char kLineSeparator = '\3';
constexpr int kFieldSize = 81; // the fields take 80 characters

const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 300, 160, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Category", 8, 176, 80, 18},
    {kCategory, UiCtlKind::Edit, "", 90, 174, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {0, UiCtlKind::Text, "Key", 8, 202, 80, 18},
    {kKey, UiCtlKind::Edit, "", 90, 200, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {0, UiCtlKind::Text, "Value", 8, 228, 80, 18},
    {kValue, UiCtlKind::Edit, "", 90, 226, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {kAdd, UiCtlKind::Button, "Add", 8, 258, 70, 26, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 84, 258, 70, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 160, 258, 70, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 238, 258, 70, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"AttributeDlg", "Attributes", 316, 292, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

const UiDlgItem kAddItems[] = {
    {0, UiCtlKind::Text, "Category", 8, 10, 80, 18},
    {kCategory, UiCtlKind::Edit, "", 90, 8, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {0, UiCtlKind::Text, "Key", 8, 36, 80, 18},
    {kKey, UiCtlKind::Edit, "", 90, 34, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {0, UiCtlKind::Text, "Value", 8, 62, 80, 18},
    {kValue, UiCtlKind::Edit, "", 90, 60, 218, 22, kUiDlgTabStop, kFieldSize - 1},
    {kOk, UiCtlKind::Button, "OK", 160, 92, 70, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 238, 92, 70, 26, kUiDlgTabStop},
};
const UiDlgTemplate kAddTemplate{"AddAttribDlg", "New Attribute", 316, 126, kOk, kAddItems,
                                 static_cast<int>(sizeof kAddItems / sizeof kAddItems[0])};

// State shared by both dialogs, passed as the dialog parameter and kept as user data. `current`
// points into `work` and is null when there is no entry to edit, so it must be changed whenever
// its entry is freed.
struct AttrDialog {
    AttrList* work;
    AttrEntry* current;
    const char* title;
};

struct Fields {
    char category[kFieldSize];
    char key[kFieldSize];
    char value[kFieldSize];
};

Fields readFields(UiWindow* d)
{
    Fields f{};
    Ui_GetDlgItemText(d, kCategory, f.category, sizeof f.category);
    Ui_GetDlgItemText(d, kKey, f.key, sizeof f.key);
    Ui_GetDlgItemText(d, kValue, f.value, sizeof f.value);
    // Trimming comes before any check, so a field holding only blanks counts as empty.
    Str_Trim(f.category);
    Str_Trim(f.key);
    Str_Trim(f.value);
    return f;
}

// Entries may have null texts; this lets them be compared and joined as empty ones.
const char* text(const char* t) { return t ? t : ""; }

std::string lineOf(const AttrEntry* e) { return std::string(text(e->category)) + kLineSeparator + text(e->key); }

// The first field that is empty (its control id and message), or 0.
int emptyField(const Fields& f, int* message)
{
    // The order of the rows decides which field is reported when several are empty: category, then
    // key, then value. `message` is written only when a field is found.
    const struct {
        const char* t;
        int id, msg;
    } order[] = {{f.category, kCategory, 2}, {f.key, kKey, 3}, {f.value, kValue, 4}};
    for (const auto& o : order)
        if (!o.t[0]) {
            *message = o.msg;
            return o.id;
        }
    return 0;
}

// Category and key together name an entry, without regard to case: "Part"/"HEIGHT" is the same as
// "part"/"height". The value plays no role.
bool sameKeys(const AttrEntry* e, const char* category, const char* key)
{
    return strcasecmp(text(e->category), category) == 0 && strcasecmp(text(e->key), key) == 0;
}

// Another entry than `self` already named by the category and key.
bool takenByOther(const AttrList* list, const AttrEntry* self, const char* category, const char* key)
{
    // With a null `self` no entry is left out, which is what adding a new one needs.
    for (const AttrEntry* e = list->first; e; e = e->next)
        if (e != self && sameKeys(e, category, key))
            return true;
    return false;
}

std::string duplicateText(const Fields& f)
{
    char out[400];
    Str_FormatChecked(out, sizeof out, Msg_GetText(kMsg, 5), f.category, f.key);
    return out;
}

// Without an entry the fields are emptied and disabled along with Delete and the list, while Add,
// OK and Cancel stay as they are.
void showEntry(UiWindow* d, const AttrEntry* e)
{
    Ui_SetDlgItemText(d, kCategory, e ? text(e->category) : "");
    Ui_SetDlgItemText(d, kKey, e ? text(e->key) : "");
    Ui_SetDlgItemText(d, kValue, e ? text(e->value) : "");
    for (int id : {kCategory, kKey, kValue, kDelete, kList})
        Ui_EnableDlgItem(d, id, e != nullptr);
}

std::string lineText(UiWindow* d, int row)
{
    const UiResult length = Ui_SendDlgItem(d, kList, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    // The longest line the fields can make is 80 + 1 + 80 = 161 characters, which with its
    // terminator just fills the 162-byte buffer. A longer line or a bad row gives an empty string.
    if (row < 0 || length < 0 || length >= 2 * kFieldSize)
        return {};
    char line[2 * kFieldSize] = "";
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(line));
    return line;
}

// Rows are found by their text rather than by the entry's place in the list, because entries
// without a category get no row and the two counts can differ. The text must match exactly, case
// included; -1 when there is no such row.
int lineIndex(UiWindow* d, const AttrEntry* e)
{
    const std::string line = lineOf(e);
    const int count = static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCount, 0, 0));
    for (int row = 0; row < count; ++row)
        if (lineText(d, row) == line)
            return row;
    return -1;
}

void selectLine(UiWindow* d, const AttrEntry* e)
{
    // Row -1 is the list box's way of clearing the selection.
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(e ? lineIndex(d, e) : -1), 0);
}

// Leaving the current entry: its fields are checked and stored. False when the user chose to go
// back to the dialog (the focus is then on the field at fault); Cancel on a message goes on
// without storing the fields.
bool leaveCurrent(UiWindow* d, AttrDialog& st)
{
    if (!st.current)
        return true;
    const Fields f = readFields(d);
    int message = 0;
    int field = emptyField(f, &message);
    std::string problem = field ? Msg_GetText(kMsg, message) : "";
    // An entry whose name is unchanged, or changed only in case, skips the duplicate test, so one
    // that already shared its name with another when the dialog opened can still be left.
    if (!field && !sameKeys(st.current, f.category, f.key) && takenByOther(st.work, st.current, f.category, f.key)) {
        field = kKey;
        problem = duplicateText(f);
    }
    if (field) {
        const int answer = Ui_SystemMessageBox(d, problem.c_str(), Msg_GetText(kMsg, 1), kMbOkCancel | kMbIconExclamation);
        if (answer == kIdOk) {
            Ui_SetFocus(Ui_GetDlgItem(d, field));
            return false;
        }
        return true;
    }
    // The row must be looked up before the setters run: the search uses the entry's present texts,
    // and the list still shows the old ones.
    const int row = lineIndex(d, st.current);
    Attr_SetCategory(st.current, f.category);
    Attr_SetKey(st.current, f.key);
    Attr_SetValue(st.current, f.value);
    if (row >= 0) {
        // Deleting and inserting at the same row renews the text and keeps the line's place in the
        // list.
        Ui_SendDlgItem(d, kList, kLbDeleteString, static_cast<UiWParam>(row), 0);
        Ui_SendDlgItem(d, kList, kLbInsertString, static_cast<UiWParam>(row),
                       reinterpret_cast<UiLParam>(lineOf(st.current).c_str()));
    }
    return true;
}

// Finds the entry behind the selected line by splitting its text: "Part", separator, "Height"
// looks for category "Part" and key "Height". The first match wins; null when none fits.
AttrEntry* entryOfLine(UiWindow* d, const AttrDialog& st)
{
    std::string line = lineText(d, static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0)));
    const size_t cut = line.find(kLineSeparator);
    const std::string category = line.substr(0, cut);
    const std::string key = cut == std::string::npos ? "" : line.substr(cut + 1);
    for (AttrEntry* e = st.work->first; e; e = e->next)
        if (sameKeys(e, category.c_str(), key.c_str()))
            return e;
    return nullptr;
}

UiResult addProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        return 1;
    }
    // The user data is set at initialisation, so a message that arrives earlier finds null and is
    // left unhandled.
    auto* st = reinterpret_cast<AttrDialog*>(Ui_GetUserData(d));
    if (message != kWmCommand || !st)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        const Fields f = readFields(d);
        int msg = 0;
        if (emptyField(f, &msg)) {
            // The dialog stays open after either message, so the user can correct the fields.
            Ui_SystemMessageBox(d, Msg_GetText(kMsg, msg), Msg_GetText(kMsg, 1), kMbOk | kMbIconExclamation);
        } else if (takenByOther(st->work, nullptr, f.category, f.key)) {
            Ui_SystemMessageBox(d, duplicateText(f).c_str(), Msg_GetText(kMsg, 1), kMbOk | kMbIconExclamation);
        } else {
            // If nothing was added, `current` keeps its old value although the dialog ends with 1;
            // addEntry compares the two to notice this.
            if (AttrEntry* e = Attr_Add(st->work, f.category, f.key, f.value))
                st->current = e;
            Ui_EndDialog(d, 1);
        }
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

void addEntry(UiWindow* d, AttrDialog& st)
{
    // The open entry is settled first, because a successful add replaces both `current` and the
    // shown fields. It also means the duplicate test in the add dialog sees the names just typed
    // here.
    if (!leaveCurrent(d, st))
        return;
    AttrEntry* before = st.current;
    if (Ui_DialogBoxParam(&kAddTemplate, d, addProc, reinterpret_cast<UiLParam>(&st)) != 1 || st.current == before)
        return;
    Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(lineOf(st.current).c_str()));
    showEntry(d, st.current);
    // The new line is selected by its text, so it does not matter at which row the list put it.
    selectLine(d, st.current);
}

// Edits still in the fields are dropped unchecked, since their entry goes away.
void deleteEntry(UiWindow* d, AttrDialog& st)
{
    if (!st.current)
        return;
    // The line has to go before the entry does: lineIndex reads the texts that Attr_Remove frees.
    const int row = lineIndex(d, st.current);
    if (row >= 0)
        Ui_SendDlgItem(d, kList, kLbDeleteString, static_cast<UiWParam>(row), 0);
    AttrEntry* after = Attr_Remove(st.work, st.current); // frees the entry
    // When the removal returns no entry the first one becomes current; in an emptied list that is
    // null, and showEntry then disables the fields.
    st.current = after ? after : st.work->first;
    showEntry(d, st.current);
    selectLine(d, st.current);
}

void init(UiWindow* d, AttrDialog& st)
{
    Ui_SetWindowText(d, st.title);
    st.current = st.work->first;
    // Entries without a category get no line but stay in the working copy, so they are still there
    // when it is handed back.
    for (const AttrEntry* e = st.work->first; e; e = e->next)
        if (e->category)
            Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(lineOf(e).c_str()));
    showEntry(d, st.current);
    selectLine(d, st.current);
}

UiResult attrProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        init(d, *reinterpret_cast<AttrDialog*>(lParam));
        return 1;
    }
    auto* st = reinterpret_cast<AttrDialog*>(Ui_GetUserData(d));
    if (message != kWmCommand || !st)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        // The chosen entry is worked out before leaveCurrent, which may rewrite the old entry's
        // line and its texts.
        AttrEntry* chosen = entryOfLine(d, *st);
        if (leaveCurrent(d, *st) && chosen)
            st->current = chosen;
        // Runs whatever the outcome. If the user chose to go back, the old entry is shown with its
        // stored texts and its line is selected again.
        showEntry(d, st->current);
        selectLine(d, st->current);
    } else if (id == kAdd) {
        addEntry(d, *st);
    } else if (id == kDelete) {
        deleteEntry(d, *st);
    } else if (id == kOk || id == kIdOk) {
        // Cancel on the message also lets the dialog close with 1; the entry then keeps the texts
        // it had before the rejected edit.
        if (leaveCurrent(d, *st))
            Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        // No check is needed here, because the callers throw the working copy away unless the
        // result is 1.
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

} // namespace

namespace {

// The dialog on the working copy; 1 for OK.
int runDialog(UiWindow* parent, AttrList* work, const char* title)
{
    char caption[128];
    Str_FormatChecked(caption, sizeof caption, Msg_GetText(kMsg, 6), title ? title : "");
    // `st` and `caption` live on this stack frame, and the dialog holds only pointers to them;
    // they last until the call returns with the dialog's result.
    AttrDialog st{work, nullptr, caption};
    return Ui_DialogBoxParam(&kTemplate, parent, attrProc, reinterpret_cast<UiLParam>(&st)) == 1 ? 1 : 0;
}

} // namespace

// Edits a copy, so that Cancel leaves the caller's list as it was. On OK the list is emptied and
// refilled, so pointers to its former entries must not be kept across the call.
int DesignDlg_AttrEditListDialog(Workspace*, UiWindow* parent, AttrList* list, const char* title)
{
    AttrList* work = list ? Attr_NewList() : nullptr;
    if (!work)
        return 0;
    Attr_CopyList(work, list);
    const int ok = runDialog(parent, work, title);
    if (ok) {
        Attr_ClearList(list);
        Attr_CopyList(list, work);
    }
    Attr_FreeList(work);
    return ok;
}

// Works like DesignDlg_AttrEditListDialog up to OK, but hands the edited copy to Attr_ApplyAsOps
// together with the workspace instead of refilling the list itself. The copy is freed only after
// that call has used it.
int DesignDlg_AttrEditWithOps(Workspace* w, AttrList* list, const char* title)
{
    AttrList* work = w && list ? Attr_NewList() : nullptr;
    if (!work)
        return 0;
    Attr_CopyList(work, list);
    const int ok = runDialog(w->window ? w->window->mainWindow : nullptr, work, title);
    if (ok)
        Attr_ApplyAsOps(w, list, work, kAttrListOps, 0);
    Attr_FreeList(work);
    return ok;
}

const UiDlgTemplate* DesignDlg_AttrEditListTemplate() { return &kTemplate; }
