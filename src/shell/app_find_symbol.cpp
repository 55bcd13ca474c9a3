// The Find Symbol dialog "FINDSYMBOL_DLG" of the panel editor: a modeless list of the names of the
// panel's symbol instances; choosing one (or Find) runs "findsymbol@", which selects every instance
// of that symbol and moves the view to them.
#include <cstring>

#include "core/msg_catalog.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "shell/app_find.h"
#include "shell/app_window.h"
#include "shell/internal/app_shell_state.h"

namespace {

constexpr int kMsgFindSymbol = 999;
constexpr int kNames = 1995, kFind = 1998, kClose = 1999;
constexpr int kRowSize = kFindRowSize;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Symbol Name:", 8, 8, 180, 18},
    {kNames, UiCtlKind::ComboSimple, "", 8, 28, 180, 160, kUiDlgTabStop, kRowSize - 1},
    {kFind, UiCtlKind::Button, "Find", 200, 28, 72, 24, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 200, 58, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"FINDSYMBOL_DLG", "Find Symbol", 280, 196, kFind, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

int& selected(Workspace* w) { return app_shell::Of(w).find.symbolEntry; }

SymbolInst* firstInstance(Workspace* w)
{
    PanelContext* panel = w && w->view ? Pnl_Of(w) : nullptr;
    return panel ? panel->firstSymbol : nullptr;
}

// Each symbol's name once, in the panel's order. Names are compared whole: a symbol whose name
// begins another's ("FID" after "FIDUCIAL") keeps its own entry, or it could not be found here.
void fill(Workspace* w, UiWindow* d)
{
    Ui_SendDlgItem(d, kNames, kCbResetContent, 0, 0);
    for (SymbolInst* i = firstInstance(w); i; i = i->next) {
        const char* name = i->symbol && i->symbol->name ? i->symbol->name : "";
        if (Find_EntryNamed(d, name) < 0)
            Ui_SendDlgItem(d, kNames, kCbAddString, 0, reinterpret_cast<UiLParam>(name));
    }
    Ui_SendDlgItem(d, kNames, kCbSetCurSel, 0, 0);
    selected(w) = 0;
}

// Runs the search for the entry; nothing for no entry.
void findEntry(Workspace* w, UiWindow* d, int index)
{
    char name[kRowSize] = "";
    if (!Find_EntryText(d, index, name))
        return;
    Cmd_RunOp(w, kOpFindSymbol, 0, 0, 0, 0, 0, name);
}

void onCommand(Workspace* w, UiWindow* d, int id, uint32_t code)
{
    if (id == kNames && code == kCbnSelChange) {
        int index = static_cast<int>(Ui_SendDlgItem(d, kNames, kCbGetCurSel, 0, 0));
        if (index < 0) {
            Find_ClearSelection(w);
            return;
        }
        selected(w) = index;
        findEntry(w, d, index);
    } else if (id == kNames && code == kCbnEditChange) {
        // Typing chooses the entry of that name, else the first that begins with the text.
        char typed[kRowSize] = "";
        Ui_GetDlgItemText(d, kNames, typed, sizeof typed);
        int exact = Find_EntryNamed(d, typed);
        selected(w) = exact >= 0 ? exact
                                 : static_cast<int>(Ui_SendDlgItem(d, kNames, kCbFindString, static_cast<UiWParam>(-1),
                                                                   reinterpret_cast<UiLParam>(typed)));
    } else if (id == kFind || id == kIdOk) {
        if (selected(w) < 0)
            return;
        findEntry(w, d, selected(w));
        App_FocusMain(w);
    } else if (id == kClose || id == kIdCancel) {
        Find_EndCommand(w);
    }
}

UiResult symbolProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (message == kWmInitDialog) {
        if (w)
            fill(w, d);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    onCommand(w, d, static_cast<int>(Ui_ParamLow(wParam)), Ui_HiWord(wParam));
    return 1;
}

} // namespace

UiWindow* Find_OpenSymbolDialog(Workspace* w)
{
    UiWindow*& open = app_shell::Of(w).find.dialog;
    const char* name = open && Ui_IsWindow(open) ? Ui_ModelessName(open) : nullptr;
    if (name && std::strcmp(name, kTemplate.name) == 0) {
        Ui_DestroyModeless(w, open);
        open = nullptr;
    }
    if (!firstInstance(w)) {
        Ui_WarningBox(w, Msg_GetText(kMsgFindSymbol, 3), Msg_GetText(kMsgFindSymbol, 1));
        return nullptr;
    }
    return Ui_CreateModeless(&kTemplate, w->window ? w->window->mainWindow : nullptr, symbolProc);
}

const UiDlgTemplate* Find_SymbolTemplate() { return &kTemplate; }
