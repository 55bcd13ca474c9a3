// The padstack list "PINSELECT_DLG": a modeless list of the padstacks that are used, have pads or
// are the view's current one; choosing a line makes that padstack current (10002) and runs the
// follow-up operation the list was opened with (10108, Find Padstack, selects where it is used).
#include <cstdio>
#include <cstdlib>

#include "designdlg/design_dialogs.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kList = 1997, kClose = 1999;
constexpr int32_t kOpSelectCurrent = 10002;

const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 220, 200, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 78, 216, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PINSELECT_DLG", "Padstack List", 236, 250, kClose, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

int32_t currentIndex(const Workspace* w)
{
    return w->view && w->view->currentPadstack ? w->view->currentPadstack->index : -1;
}

void fill(UiWindow* d, Workspace* w)
{
    Pstk_MarkUsed(w);
    const int32_t current = currentIndex(w);
    const PadstackList* table = w->padstacksA;
    for (int32_t i = 0; table && i < table->made; ++i) {
        const Padstack* p = Pstk_GetByIndex(table, i);
        if (!p || (i != current && Pstk_IsEmpty(p) && !Pstk_IsUsed(p)))
            continue;
        const char* name = Pstk_GetName(p);
        char line[kPstkEditLineSize];
        std::snprintf(line, sizeof line, "%d: %s", i + 1, name[0] || !Pstk_IsEmpty(p) ? name : "[Undefined]");
        const UiResult row = Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(line));
        if (i == current)
            Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(row), 0);
    }
}

// The chosen line's leading number is the index + 1. The view's current padstack becomes the
// chosen one (also when it has none, or the follow-up would find nothing).
void choose(UiWindow* d, Workspace* w, int32_t followUp)
{
    const UiResult row = Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0);
    char line[kPstkEditLineSize] = "";
    const UiResult length = Ui_SendDlgItem(d, kList, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (row < 0 || length < 0 || length >= kPstkEditLineSize)
        return;
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(line));
    const int32_t index = std::atoi(line) - 1;
    if (index < 0)
        return;
    if (currentIndex(w) != index)
        Cmd_RunOp(w, kOpSelectCurrent, index, 0, 0, 0, 0, nullptr);
    if (followUp && followUp != kOpSelectCurrent)
        Cmd_RunOp(w, followUp, 0, 0, 0, 0, 0, nullptr);
    App_FocusMain(w);
}

UiResult listProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        if (w)
            fill(d, w);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        choose(d, w, static_cast<int32_t>(Ui_GetUserData(d)));
    } else if (id == kClose || id == kIdCancel) {
        // The running command owns the list and closes it at its end; alone, it closes itself.
        if (w->command && w->command->commandId)
            Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        else
            Ui_PostCloseModeless(w, d);
    } else {
        return 0;
    }
    return 1;
}

} // namespace

UiWindow* DesignDlg_PstkListDialog(Workspace* w, int32_t followUp)
{
    if (!w)
        return nullptr;
    return Ui_CreateModelessParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, listProc,
                                  static_cast<UiLParam>(followUp));
}

const UiDlgTemplate* DesignDlg_PstkListTemplate() { return &kTemplate; }
