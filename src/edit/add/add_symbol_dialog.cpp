// The symbol chooser of Add Symbol (SYMBOL_DLG): the symbols of the project or the external
// symbol library, a name matched exactly, the choice recorded as "openlibitem@" 3.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "edit/add/add_tools.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Lets the user choose a symbol from one of two libraries and starts an operation with its name.
// AddSym_ChooseSymbol keeps a ChooserState on its stack and passes its address to the dialog,
// where proc reads it back for each command. A click in the list only fills the name field; the OK
// button and a double click both go through chooseOk, which checks that field, closes the dialog
// and runs the operation.
constexpr int kMsgLibraryItems = 447;

constexpr int32_t kOpOpenItem = 10049;
enum : int { kList = 1000, kName = 1002, kProject = 1006, kExternal = 1007, kOk = 1998, kCancel = 1999 };

const UiDlgItem kItems[] = {
    {kProject, UiCtlKind::Radio, "Project Library", 8, 8, 140, 20, kUiDlgGroup | kUiDlgTabStop},
    {kExternal, UiCtlKind::Radio, "External Library:", 8, 30, 140, 20},
    {kName, UiCtlKind::Edit, "", 8, 60, 200, 22, kUiDlgTabStop, kLibNameSize - 1},
    {kList, UiCtlKind::List, "", 8, 88, 200, 200, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 216, 236, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 216, 264, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"SYMBOL_DLG", "Get Library Item", 290, 296, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of AddSym_ChooseSymbol while the dialog runs. `index` is 0 for the project
// library and 1 for the external one.
struct ChooserState {
    Workspace* w;
    int index;
};

std::vector<std::string> symbolNames(const ChooserState& st)
{
    std::vector<std::string> names;
    // A symbol without a name still gets an empty entry, so that row numbers and symbols stay in
    // step.
    for (const SymbolDef* s = Dsn_Of(st.w)->symbolLibs[st.index]->first; s; s = s->next)
        names.push_back(s->name ? s->name : "");
    return names;
}

void fill(UiWindow* d, const ChooserState& st)
{
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    for (const std::string& name : symbolNames(st))
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
    Ui_CheckRadioButton(d, kProject, kExternal, st.index ? kExternal : kProject);
    // At least 16 characters may be typed: a longest name of 5 still allows 16, one of 40 allows
    // 40.
    Ui_SendDlgItem(d, kName, kEmLimitText,
                   static_cast<UiWParam>(std::max(16, Sym_LongestName(Dsn_Of(st.w)->symbolLibs[st.index]))), 0);
}

void warn(Workspace* w, int number) { Ui_Warn(w, Msg_GetText(kMsgLibraryItems, number), Msg_GetText(kMsgLibraryItems, 18)); }

void chooseOk(UiWindow* d, ChooserState& st)
{
    char name[kLibNameSize] = {};
    Ui_GetDlgItemText(d, kName, name, sizeof name);
    // An empty name passes this test as well, because all_of is true for an empty range. The cast
    // is needed since isspace is undefined for negative character values.
    if (std::all_of(name, name + std::char_traits<char>::length(name), [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
        warn(st.w, 6);
        return;
    }
    if (!Sym_Find(Dsn_Of(st.w)->symbolLibs[st.index], name)) {
        warn(st.w, 5);
        return;
    }
    // The operation gets the name but not the library, so the index has to be stored before it
    // runs.
    st.w->symbolLibraryIndex = st.index;
    Ui_EndDialog(d, 1);
    Cmd_RunOp(st.w, kOpOpenItem, 3, 0, 0, 0, 0, name);
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* st = reinterpret_cast<ChooserState*>(lParam);
        // The init message carries the state; later messages fetch it from the window.
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        fill(d, *st);
        Ui_SetFocus(Ui_GetDlgItem(d, kName));
        return 1;
    }
    auto* st = reinterpret_cast<ChooserState*>(Ui_GetUserData(d));
    // Messages that arrive before the init message find no state and are left alone.
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kList && (code == kLbnSelChange || code == kLbnDblClk)) {
        const int at = static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0));
        // The selected row serves as an index here, so the list has to keep the order symbolNames
        // gives.
        const std::vector<std::string> names = symbolNames(*st);
        // The range check also covers a negative result, when no row is selected.
        if (at >= 0 && at < static_cast<int>(names.size()))
            Ui_SetDlgItemText(d, kName, names[at].c_str());
        // The name field has just been filled, and that is where chooseOk reads.
        if (code == kLbnDblClk)
            chooseOk(d, *st);
    } else if ((id == kProject || id == kExternal) && code == kBnClicked) {
        st->index = id == kExternal ? 1 : 0;
        // A name from one library need not exist in the other, so the field starts empty after a
        // switch.
        Ui_SetDlgItemText(d, kName, "");
        fill(d, *st);
    } else if (id == kOk || id == kIdOk) {
        chooseOk(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

} // namespace

int AddSym_ChooseSymbol(Workspace* w)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    if (!d)
        return 0;
    // An index other than 1 opens the project library.
    ChooserState st{w, w->symbolLibraryIndex == 1 ? 1 : 0};
    // An empty library is reported without opening the dialog.
    if (!d->symbolLibs[st.index]->first) {
        warn(w, 15);
        return 0;
    }
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // Only chooseOk closes the dialog with 1, so cancelling returns 0.
    return Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(&st)) == 1 ? 1 : 0;
}
