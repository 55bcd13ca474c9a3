// Macro > Assign > Function keys ("ASSIGN_DLG") and its menu command picker ("BrowseMenuDlg").
//
// Page      one of the three sets of twelve keys: no modifier, Shift, Ctrl (combo box 200); the
//           workspace keeps the page of the last use.
// Row       one key of the page: key button 300 + i (chooses a macro file or a menu command),
//           kind button 420 + i (macro or menu command), field 400 + i (the macro path or the menu
//           item's name), "DEL" 440 + i.
// The dialog changes the edit list of assignments; OK makes it live and saves it, Cancel leaves
// the live list as it was.
#include <cctype>
#include <string>
#include <vector>

#include "shell/app_macro_dialogs.h"
#include "shell/app_menus.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "shell/internal/app_macro_dlg.h"
#include "shell/internal/app_shell_state.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_messages.h"
#include "script/mac_assign.h"

namespace {

using mac_dlg::kCancel;
using mac_dlg::kOk;

constexpr int kPage = 200;
constexpr int kKeyButton = 300;
constexpr int kKindButton = 420;
constexpr int kField = 400;
constexpr int kDelete = 440;
constexpr int kRows = 12;
constexpr int kPickList = 8001;
constexpr int kMenuTitleMax = 79;
constexpr int kFieldRead = 1024; // more than a path may hold, so a longer one is seen whole


#define FKEY_ROW(i, label)                                                                                            \
    {kKeyButton + (i), UiCtlKind::Button, label, 8, 40 + 26 * (i), 70, 22, kUiDlgTabStop},                      \
        {kKindButton + (i), UiCtlKind::Button, "Macro", 84, 40 + 26 * (i), 60, 22, kUiDlgTabStop},               \
        {kField + (i), UiCtlKind::Edit, "", 150, 40 + 26 * (i), 300, 22, kUiDlgTabStop | kUiDlgBorder, 260},     \
    {                                                                                                            \
        kDelete + (i), UiCtlKind::Button, "DEL", 456, 40 + 26 * (i), 44, 22, kUiDlgTabStop                       \
    }

const UiDlgItem kAssignItems[] = {
    {kPage, UiCtlKind::ComboList, "", 8, 8, 200, 22, kUiDlgTabStop | kUiDlgGroup},
    FKEY_ROW(0, "F1"), FKEY_ROW(1, "F2"), FKEY_ROW(2, "F3"),   FKEY_ROW(3, "F4"),   FKEY_ROW(4, "F5"),
    FKEY_ROW(5, "F6"), FKEY_ROW(6, "F7"), FKEY_ROW(7, "F8"),   FKEY_ROW(8, "F9"),   FKEY_ROW(9, "F10"),
    FKEY_ROW(10, "F11"), FKEY_ROW(11, "F12"),
    {kOk, UiCtlKind::Button, "OK", 348, 360, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 428, 360, 72, 24, kUiDlgTabStop},
};
#undef FKEY_ROW
const UiDlgTemplate kAssignTemplate {"ASSIGN_DLG", "Function Keys Assignment", 508, 392, kOk, kAssignItems,
                                     static_cast<int>(sizeof kAssignItems / sizeof kAssignItems[0])};

const UiDlgItem kPickItems[] = {
    {kPickList, UiCtlKind::List, "", 8, 8, 360, 220, kUiDlgTabStop | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 376, 8, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 376, 38, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kPickTemplate {"BrowseMenuDlg", "Pick Menu Item", 456, 236, kOk, kPickItems,
                                   static_cast<int>(sizeof kPickItems / sizeof kPickItems[0])};

struct MenuCommandEntry {
    int32_t id;
    std::string text;
};

struct AssignState {
    Workspace* w;
    int page; // 0 to 2; the workspace keeps the page of the last use
    std::vector<MenuCommandEntry> commands; // built on the first pick
    bool commandsBuilt = false;
    bool dirty[kRows] = {}; // a field typed into and not yet taken
};

int keyOf(const AssignState* s, int row) { return s->page * kRows + row; }

// The separator between menu levels: letters, digits, control characters, blanks and '&' of the
// setting become blanks, so the default "S|S" reads " | ".
std::string menuDelimiter()
{
    char value[kMenuTitleMax + 1] = "";
    Pref_ReadString("Preferences", "MacroFKeyMenuDelimiter", "S|S", value, sizeof value);
    for (char* c = value; *c; ++c) {
        auto u = static_cast<unsigned char>(*c);
        if (std::isalnum(u) || u < 32 || *c == ' ' || *c == '&')
            *c = ' ';
    }
    return value;
}

// The item text as the list shows it: without '&', cut at the first tab.
std::string itemText(UiMenu* menu, int position)
{
    char raw[kMenuTitleMax + 1] = "";
    Ui_GetMenuString(menu, static_cast<uint32_t>(position), raw, sizeof raw, kMfByPosition);
    std::string text;
    for (const char* c = raw; *c && *c != '\t'; ++c) {
        if (*c != '&')
            text += *c;
    }
    return text;
}

bool pickable(int32_t id)
{
    return id > 0 && !(id >= 811 && id <= 816) && !(id >= 825 && id <= 829) && !(id >= 910 && id <= 915) &&
           !(id >= 1300 && id <= 1349);
}

void walkMenu(UiMenu* menu, const std::string& path, const std::string& delimiter,
              std::vector<MenuCommandEntry>* out)
{
    int count = Ui_GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (UiMenu* sub = Ui_GetSubMenu(menu, position)) {
            walkMenu(sub, path + itemText(menu, position) + delimiter, delimiter, out);
            continue;
        }
        int32_t id = Ui_GetMenuItemId(menu, position);
        if (pickable(id))
            out->push_back({id, (path + itemText(menu, position)).substr(0, kFKeyNameMax)});
    }
}

void buildCommands(AssignState* s)
{
    if (s->commandsBuilt)
        return;
    s->commandsBuilt = true;
    App_EnsureEditorMenu(s->w, App_EditorMenuName(kEditorCam));
    if (UiMenu* cam = App_MenuOfEditor(s->w, kEditorCam))
        walkMenu(cam, "", menuDelimiter(), &s->commands);
}

// The picker: the row of the row's current command is highlighted (the first when none matches).
int pickCommand(UiWindow* owner, const std::vector<MenuCommandEntry>& commands, int32_t current)
{
    std::vector<const char*> texts;
    int selection = -1;
    for (const MenuCommandEntry& e : commands) {
        if (e.id == current && selection < 0)
            selection = static_cast<int>(texts.size());
        texts.push_back(e.text.c_str());
    }
    auto count = static_cast<int>(texts.size());
    return mac_dlg::ChooseRow(&kPickTemplate, kPickList, owner, texts.data(), count, selection < 0 ? 0 : selection);
}

void fillRow(UiWindow* dialog, const AssignState* s, int row)
{
    FKeyAssign a;
    FKey_Lookup(kFKeyEdit, keyOf(s, row), &a);
    Ui_SetDlgItemText(dialog, kKeyButton + row, FKey_KeyName(keyOf(s, row)));
    Ui_SetDlgItemText(dialog, kKindButton + row, Msg_GetText(kMsgMacroRecording, a.kind == kFKeyMacro ? 7 : 8));
    Ui_SetDlgItemText(dialog, kField + row, a.kind == kFKeyMacro ? a.path.c_str() : a.name.c_str());
}

// Plain F1 is help and plain F10 the menu bar: their rows of the first page take nothing.
bool usableRow(const AssignState* s, int row) { return s->page != 0 || (row != 0 && row != 9); }

void showPage(UiWindow* dialog, AssignState* s)
{
    for (int row = 0; row < kRows; ++row) {
        for (int base : {kKeyButton, kKindButton, kField})
            Ui_EnableDlgItem(dialog, base + row, usableRow(s, row));
        s->dirty[row] = false;
        fillRow(dialog, s, row);
    }
}

// A typed field: a macro path is completed and kept only when its file exists; a menu row's name
// is never typed in. An empty field removes the key's entry.
void takeField(UiWindow* dialog, AssignState* s, int row)
{
    s->dirty[row] = false;
    char typed[kFieldRead] = "";
    Ui_GetDlgItemText(dialog, kField + row, typed, sizeof typed);
    FKeyAssign a;
    bool found = FKey_Lookup(kFKeyEdit, keyOf(s, row), &a);
    if (!typed[0]) {
        if (found)
            FKey_Remove(kFKeyEdit, keyOf(s, row));
    } else if (a.kind == kFKeyMacro) {
        std::string path = FKey_CompletePath(typed);
        if (path.size() <= kFKeyPathMax && Path_Exists(path.c_str())) // never a cut path
            FKey_Set(kFKeyEdit, keyOf(s, row), kFKeyMacro, path.c_str(), 0, "");
    }
    fillRow(dialog, s, row);
}

void pickForRow(UiWindow* dialog, AssignState* s, int row)
{
    FKeyAssign a;
    FKey_Lookup(kFKeyEdit, keyOf(s, row), &a);
    if (a.kind == kFKeyMacro) {
        char path[kPathMax] = "";
        if (MacDlg_ChooseMacroFile(s->w, 0, path, sizeof path))
            FKey_Set(kFKeyEdit, keyOf(s, row), kFKeyMacro, path, 0, "");
    } else {
        buildCommands(s);
        int chosen = pickCommand(dialog, s->commands, a.commandId);
        if (chosen >= 0) {
            const MenuCommandEntry& e = s->commands[static_cast<size_t>(chosen)];
            FKey_Set(kFKeyEdit, keyOf(s, row), kFKeyMenuCommand, "", e.id, e.text.c_str());
        }
    }
    s->dirty[row] = false;
    fillRow(dialog, s, row);
}

void flipKind(UiWindow* dialog, const AssignState* s, int row)
{
    FKeyAssign a;
    FKey_Lookup(kFKeyEdit, keyOf(s, row), &a);
    int32_t kind = a.kind == kFKeyMacro ? kFKeyMenuCommand : kFKeyMacro;
    FKey_Set(kFKeyEdit, keyOf(s, row), kind, a.path.c_str(), a.commandId, a.name.c_str());
    fillRow(dialog, s, row);
}

// From a row's field to the next row's (the first after the last); elsewhere to the first field.
void focusNextField(UiWindow* dialog)
{
    UiWindow* focus = Ui_GetFocus();
    int id = focus ? Ui_GetWindowId(focus) : 0;
    int row = id >= kField && id < kField + kRows ? (id - kField + 1) % kRows : 0;
    Ui_SetFocus(Ui_GetDlgItem(dialog, kField + row));
}

// The fields typed into and not yet left: taken before the page changes or OK closes.
void takeTypedFields(UiWindow* dialog, AssignState* s)
{
    for (int row = 0; row < kRows; ++row) {
        if (s->dirty[row])
            takeField(dialog, s, row);
    }
}

void finishOk(UiWindow* dialog, AssignState* s)
{
    takeTypedFields(dialog, s);
    FKey_CommitEdits();
    Mac_SaveAssignments();
    Ui_EndDialog(dialog, 1);
}

void initAssign(UiWindow* dialog, AssignState* s)
{
    Ui_CenterWindow(dialog);
    FKey_BeginEdits();
    for (int number = 3; number <= 5; ++number)
        Ui_SendDlgItem(dialog, kPage, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgMacroRecording, number)));
    Ui_SendDlgItem(dialog, kPage, kCbSetCurSel, static_cast<UiWParam>(s->page), 0);
    showPage(dialog, s);
}

void rowCommand(UiWindow* dialog, AssignState* s, int id, uint32_t code)
{
    for (int base : {kKeyButton, kKindButton, kField}) {
        if (id >= base && id < base + kRows && !usableRow(s, id - base))
            return; // a disabled row (a macro may still name its controls)
    }
    if (id >= kKeyButton && id < kKeyButton + kRows) {
        pickForRow(dialog, s, id - kKeyButton);
    } else if (id >= kKindButton && id < kKindButton + kRows) {
        flipKind(dialog, s, id - kKindButton);
    } else if (id >= kDelete && id < kDelete + kRows) {
        FKey_Remove(kFKeyEdit, keyOf(s, id - kDelete));
        s->dirty[id - kDelete] = false;
        fillRow(dialog, s, id - kDelete);
    } else if (id >= kField && id < kField + kRows) {
        if (code == kEnChange)
            s->dirty[id - kField] = true;
        else if (code == kEnKillFocus && s->dirty[id - kField])
            takeField(dialog, s, id - kField);
    }
}

UiResult assignProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* s = reinterpret_cast<AssignState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initAssign(dialog, s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kPage && code == kCbnSelChange) {
        auto page = static_cast<int>(Ui_SendDlgItem(dialog, kPage, kCbGetCurSel, 0, 0));
        if (page >= 0 && page <= 2 && page != s->page) {
            takeTypedFields(dialog, s);
            s->page = page;
            app_shell::Of(s->w).fkeyPage = page;
            showPage(dialog, s);
        }
    } else if (id == kIdOk) {
        focusNextField(dialog); // Enter moves on instead of closing
    } else if (id == kOk) {
        finishOk(dialog, s);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    } else {
        rowCommand(dialog, s, id, code);
    }
    return 1;
}

} // namespace

int MacDlg_FunctionKeys(Workspace* w)
{
    if (!w)
        return 0;
    AssignState s {w, app_shell::Of(w).fkeyPage, {}};
    return Ui_DialogBoxParam(&kAssignTemplate, mac_dlg::Owner(w), assignProc, reinterpret_cast<UiLParam>(&s)) == 1;
}

namespace mac_dlg {

const UiDlgTemplate* FKeyTemplate(int index)
{
    return index == 0 ? &kAssignTemplate : index == 1 ? &kPickTemplate : nullptr;
}

} // namespace mac_dlg
