// Macro > Assign > Menu Items ("MENU_ITEM_DLG") with its item dialogs "ADD_MENU_ITEM_DLG" and
// "EDIT_MENU_ITEM_DLG". The dialog works on a copy of the menu macros; OK makes the copy the
// Macro menu's items and saves it, Cancel drops it.
#include <string>
#include <vector>

#include "shell/app_macro_dialogs.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "shell/internal/app_macro_dlg.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "script/mac_assign.h"

namespace {

using mac_dlg::kCancel;
using mac_dlg::kOk;

constexpr int kItemList = 500;
constexpr int kAdd = 501;
constexpr int kDelete = 502;
constexpr int kEdit = 503;
constexpr int kPathShown = 504;
constexpr int kItemText = 600;
constexpr int kMacroFile = 601;
constexpr int kItemPath = 602;
constexpr int kFieldRead = 1024; // more than a path may hold, so a longer one is seen whole

const UiDlgItem kMenuItems[] = {
    {0, UiCtlKind::Text, "Menu Text", 8, 8, 260, 16},
    {kItemList, UiCtlKind::List, "", 8, 26, 260, 160, kUiDlgTabStop | kUiDlgBorder},
    {kPathShown, UiCtlKind::Text, "", 8, 192, 420, 16},
    {kAdd, UiCtlKind::Button, "Add...", 276, 26, 72, 24, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 276, 56, 72, 24, kUiDlgTabStop},
    {kEdit, UiCtlKind::Button, "Edit...", 276, 86, 72, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 356, 26, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 356, 56, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kMenuTemplate {"MENU_ITEM_DLG", "Menu Item Assignment", 436, 216, kOk, kMenuItems,
                                   static_cast<int>(sizeof kMenuItems / sizeof kMenuItems[0])};

const UiDlgItem kItemItems[] = {
    {0, UiCtlKind::Text, "Menu Item Text", 8, 8, 200, 16},
    {kItemText, UiCtlKind::Edit, "", 8, 26, 300, 22, kUiDlgTabStop | kUiDlgBorder, static_cast<int>(kMenuMacroTextMax)},
    {kMacroFile, UiCtlKind::Button, "Macro File...", 8, 56, 100, 24, kUiDlgTabStop},
    {kItemPath, UiCtlKind::Edit, "", 8, 86, 420, 22, kUiDlgTabStop | kUiDlgBorder, static_cast<int>(kMenuMacroPathMax)},
    {kOk, UiCtlKind::Button, "OK", 276, 116, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 356, 116, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kAddTemplate {"ADD_MENU_ITEM_DLG", "Add Menu Item", 436, 148, kOk, kItemItems,
                                  static_cast<int>(sizeof kItemItems / sizeof kItemItems[0])};
const UiDlgTemplate kEditTemplate {"EDIT_MENU_ITEM_DLG", "Edit Menu Item", 436, 148, kOk, kItemItems,
                                   static_cast<int>(sizeof kItemItems / sizeof kItemItems[0])};

struct Item {
    std::string text;
    std::string path;
};

struct ItemArgs {
    Workspace* w;
    bool adding;
    Item item;
};

struct MenuState {
    Workspace* w;
    std::vector<Item> items;
};

std::string fieldText(UiWindow* dialog, int id)
{
    char text[kFieldRead] = "";
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// A chosen path with no text yet: the text becomes the file's name, focused and all selected.
void nameFromPath(UiWindow* dialog)
{
    std::string path = fieldText(dialog, kItemPath);
    if (path.empty() || !fieldText(dialog, kItemText).empty())
        return;
    char name[kPathMax] = "";
    mac_dlg::FileNameOf(path.c_str(), name, sizeof name);
    Ui_SetDlgItemText(dialog, kItemText, name);
    Ui_SetFocus(Ui_GetDlgItem(dialog, kItemText));
    Ui_SendDlgItem(dialog, kItemText, kEmSetSel, 0, -1);
}

// OK: an existing file is taken (Add completes a bare name with the working folder); any other
// path, and one too long to be kept whole, is shown in a box and the dialog ends as cancelled.
// The path is used as a file name only.
void finishItem(UiWindow* dialog, ItemArgs* args)
{
    char typed[kFieldRead] = "";
    Ui_GetDlgItemText(dialog, kItemPath, typed, sizeof typed);
    std::string path = Str_Trim(typed);
    if (args->adding && !path.empty() && path.find('/') == std::string::npos) {
        char folder[kPathMax] = "";
        Path_GetCurrentDir(folder);
        path = std::string(folder) + "/" + path;
    }
    if (path.size() > kMenuMacroPathMax || !Path_Exists(path.c_str())) {
        Ui_SystemMessageBox(dialog, path.c_str(), Msg_GetPrompt(13), kMbOk | kMbIconExclamation);
        Ui_EndDialog(dialog, 0);
        return;
    }
    args->item.path = path;
    args->item.text = fieldText(dialog, kItemText);
    if (args->item.text.empty()) {
        char name[kPathMax] = "";
        mac_dlg::FileNameOf(path.c_str(), name, sizeof name);
        args->item.text = name;
    }
    Ui_EndDialog(dialog, 1);
}

UiResult itemProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* args = reinterpret_cast<ItemArgs*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!args)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_SetDlgItemText(dialog, kItemText, args->item.text.c_str());
        Ui_SetDlgItemText(dialog, kItemPath, args->item.path.c_str());
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kMacroFile) {
        char chosen[kPathMax] = "";
        if (MacDlg_ChooseMacroFile(args->w, 0, chosen, sizeof chosen)) {
            Ui_SetDlgItemText(dialog, kItemPath, chosen);
            nameFromPath(dialog);
        }
    } else if (id == kItemPath && Ui_ParamHigh(wParam) == kEnKillFocus) {
        nameFromPath(dialog);
    } else if (id == kOk) {
        finishItem(dialog, args);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int selectedIndex(UiWindow* dialog)
{
    return static_cast<int>(Ui_SendDlgItem(dialog, kItemList, kLbGetCurSel, 0, 0));
}

// Selects the row (none outside the list) and shows its path.
void selectRow(UiWindow* dialog, const MenuState& s, int row)
{
    bool inside = row >= 0 && static_cast<size_t>(row) < s.items.size();
    Ui_SendDlgItem(dialog, kItemList, kLbSetCurSel, static_cast<UiWParam>(inside ? row : -1), 0);
    Ui_SetDlgItemText(dialog, kPathShown, inside ? s.items[static_cast<size_t>(row)].path.c_str() : "");
}

void fillList(UiWindow* dialog, const MenuState& s)
{
    Ui_SendDlgItem(dialog, kItemList, kLbResetContent, 0, 0);
    for (const Item& item : s.items)
        Ui_SendDlgItem(dialog, kItemList, kLbAddString, 0, reinterpret_cast<UiLParam>(item.text.c_str()));
}

bool runItemDialog(UiWindow* owner, ItemArgs* args)
{
    const UiDlgTemplate* t = args->adding ? &kAddTemplate : &kEditTemplate;
    return Ui_DialogBoxParam(t, owner, itemProc, reinterpret_cast<UiLParam>(args)) == 1;
}

void addItem(UiWindow* dialog, MenuState* s)
{
    ItemArgs args {s->w, true, {}};
    if (!runItemDialog(dialog, &args))
        return;
    int row = selectedIndex(dialog);
    size_t at = row >= 0 && static_cast<size_t>(row) < s->items.size() ? static_cast<size_t>(row) : 0;
    s->items.insert(s->items.begin() + static_cast<std::ptrdiff_t>(at), args.item);
    fillList(dialog, *s);
    selectRow(dialog, *s, static_cast<int>(at));
}

void editItem(UiWindow* dialog, MenuState* s)
{
    int row = selectedIndex(dialog);
    if (row < 0 || static_cast<size_t>(row) >= s->items.size())
        return;
    ItemArgs args {s->w, false, s->items[static_cast<size_t>(row)]};
    if (!runItemDialog(dialog, &args))
        return;
    s->items[static_cast<size_t>(row)] = args.item;
    fillList(dialog, *s);
    selectRow(dialog, *s, row);
}

void deleteItem(UiWindow* dialog, MenuState* s)
{
    int row = selectedIndex(dialog);
    if (row < 0 || static_cast<size_t>(row) >= s->items.size())
        return;
    s->items.erase(s->items.begin() + row);
    fillList(dialog, *s);
    selectRow(dialog, *s, row);
}

void commit(UiWindow* dialog, const MenuState& s)
{
    Mac_DropMenuMacroEdits();
    for (const Item& item : s.items)
        Mac_AddMenuMacroEdit(item.text.c_str(), item.path.c_str());
    Mac_RebuildMacroMenus(s.w);
    Mac_SaveAssignments();
    Ui_EndDialog(dialog, 1);
}

UiResult menuProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* s = reinterpret_cast<MenuState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        fillList(dialog, *s);
        selectRow(dialog, *s, 0);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kItemList && Ui_ParamHigh(wParam) == kLbnSelChange)
        selectRow(dialog, *s, selectedIndex(dialog));
    else if (id == kAdd)
        addItem(dialog, s);
    else if (id == kDelete)
        deleteItem(dialog, s);
    else if (id == kEdit)
        editItem(dialog, s);
    else if (id == kOk)
        commit(dialog, *s);
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(dialog, 0);
    return 1;
}

} // namespace

int MacDlg_MenuItems(Workspace* w)
{
    MenuState s {w, {}};
    for (int i = 0; i < Mac_MenuMacroCount(); ++i)
        s.items.push_back({Mac_MenuMacroText(i), Mac_MenuMacroPath(i)});
    Mac_DropMenuMacroEdits();
    return Ui_DialogBoxParam(&kMenuTemplate, mac_dlg::Owner(w), menuProc, reinterpret_cast<UiLParam>(&s)) == 1;
}

namespace mac_dlg {

const UiDlgTemplate* MenuTemplate(int index)
{
    const UiDlgTemplate* all[] = {&kMenuTemplate, &kAddTemplate, &kEditTemplate};
    return index >= 0 && index < 3 ? all[index] : nullptr;
}

} // namespace mac_dlg
