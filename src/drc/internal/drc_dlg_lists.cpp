/*
 * Runs two modal dialogs whose procedures hand the answer back through an argument block on the
 * caller's stack. The block's address travels as the dialog parameter, is stored as the window's
 * user data by the init message and is read from there by later commands. OK writes the answer and
 * ends the dialog with 1; Cancel ends it with 0 and leaves the caller's output as it was.
 */
#include "drc/internal/drc_dlg_lists.h"

#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Counts the terminating null. It sizes textProc's buffer as well, so that limit holds for any
// template passed to DrcLists_AskText.
constexpr int kNameSize = 80; // 79 characters
enum : int { kName = 2001, kNameOk = 2002, kNameCancel = 2003, kList = 3001, kListOk = 3002, kListCancel = 3003 };

const UiDlgItem kNameItems[] = {
    {kName, UiCtlKind::Edit, "", 10, 10, 220, 20, kUiDlgTabStop | kUiDlgBorder, kNameSize - 1},
    {kNameOk, UiCtlKind::Button, "OK", 30, 42, 80, 24, kUiDlgTabStop},
    {kNameCancel, UiCtlKind::Button, "Cancel", 130, 42, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"DRC_ADDPASS_DLG", "Add Pass", 240, 76, kNameOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

const UiDlgItem kListItems[] = {
    {kList, UiCtlKind::List, "", 10, 10, 220, 200, kUiDlgTabStop | kUiDlgBorder | kUiDlgMultiSel},
    {kListOk, UiCtlKind::Button, "OK", 30, 218, 80, 24, kUiDlgTabStop},
    {kListCancel, UiCtlKind::Button, "Cancel", 130, 218, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate{"DRC_LYR_DLG", "DRC/Add Layers", 240, 252, kListOk, kListItems,
                                  static_cast<int>(sizeof kListItems / sizeof kListItems[0])};

struct TextArgs {
    const DrcTextAsk* ask;
    std::string* text;
};

UiResult textProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        const DrcTextAsk& a = *reinterpret_cast<TextArgs*>(lParam)->ask;
        Ui_CenterWindow(d);
        if (a.title)
            Ui_SetWindowText(d, a.title);
        Ui_SetDlgItemText(d, a.edit, a.initial ? a.initial : "");
        Ui_SendDlgItem(d, a.edit, kEmSetSel, 0, static_cast<UiLParam>(-1));
        Ui_SetFocus(Ui_GetDlgItem(d, a.edit));
        return 1;
    }
    // Messages can arrive before the init message has stored the block, so a null pointer here
    // just means not handled yet.
    auto* args = reinterpret_cast<TextArgs*>(Ui_GetUserData(d));
    if (!args || message != kWmCommand)
        return 0;
    const DrcTextAsk& a = *args->ask;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The button ids differ between templates and come from the request; the standard ids are
    // accepted beside them, so a command carrying kIdOk or kIdCancel ends the dialog like the
    // button.
    if (id == a.ok || id == kIdOk) {
        char text[kNameSize] = "";
        Ui_GetDlgItemText(d, a.edit, text, sizeof text);
        *args->text = text;
        Ui_EndDialog(d, 1);
    } else if (id == a.cancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

// Points at the caller's vectors without copying them. `offered` must not change while the dialog
// is open, because its indexes are used again on OK.
struct ListArgs {
    const char* title;
    const std::vector<std::string>* offered;
    std::vector<std::string>* chosen;
};

UiResult listProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* a = reinterpret_cast<ListArgs*>(lParam);
        Ui_CenterWindow(d);
        Ui_SetWindowText(d, a->title);
        for (const std::string& t : *a->offered)
            Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(t.c_str()));
        return 1;
    }
    auto* a = reinterpret_cast<ListArgs*>(Ui_GetUserData(d));
    if (!a || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kListOk || id == kIdOk) {
        // Cleared first, so OK with nothing selected gives true and an empty list.
        a->chosen->clear();
        // List row i is taken to be offered[i], which holds as long as the list box keeps the
        // order in which the rows were added. Testing for above 0 treats an error answer as not
        // selected.
        for (size_t i = 0; i < a->offered->size(); ++i)
            if (Ui_SendDlgItem(d, kList, kLbGetSel, static_cast<UiWParam>(i), 0) > 0)
                a->chosen->push_back((*a->offered)[i]);
        Ui_EndDialog(d, 1);
    } else if (id == kListCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

} // namespace

bool DrcLists_AskText(UiWindow* owner, const DrcTextAsk& ask, std::string* text)
{
    TextArgs a{&ask, text};
    // Only OK ends the dialog with 1; any other return value, such as one for a dialog that could
    // not be shown, counts as a cancel.
    return Ui_DialogBoxParam(ask.dialog, owner, textProc, reinterpret_cast<UiLParam>(&a)) == 1;
}

bool DrcLists_AskPassName(Workspace*, UiWindow* owner, const char* title, std::string* name)
{
    return DrcLists_AskText(owner, DrcTextAsk{&kNameTemplate, kName, kNameOk, kNameCancel, title, ""}, name);
}

bool DrcLists_Choose(Workspace*, UiWindow* owner, const char* title, const std::vector<std::string>& offered,
                     std::vector<std::string>* chosen)
{
    ListArgs a{title, &offered, chosen};
    return Ui_DialogBoxParam(&kListTemplate, owner, listProc, reinterpret_cast<UiLParam>(&a)) == 1;
}
