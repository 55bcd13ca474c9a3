#pragma once
// The one procedure form of the job set-up dialogs: the opening step with the workspace kept as
// the dialog's data, then the command table.
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"

template <const UiCmdRow* Table, void (*Init)(UiWindow*)>
UiResult AoiDlg_Proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Init(d);
        return 1;
    }
    if (message == kWmCommand && Ui_GetUserData(d))
        Ui_DispatchDlgCommandMsg(Table, d, wParam, lParam);
    return 0;
}
