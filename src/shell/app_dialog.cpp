// The shell's informational dialogs on the dialog framework.
#include "shell/internal/app_dialog.h"

#include "dialogs/dlg_support.h"

// Passes the shell's dialog calls straight to the dialog framework and hands its results back
// unchanged; only the check setter alters its input, turning any nonzero state into 1.
UiResult App_RunDialog(const AppDialogDesc& desc, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    return Ui_DialogBoxParam(&desc, owner, proc, initParam);
}

int App_SetItemText(UiWindow* dialog, int id, const char* text) { return Ui_SetDlgItemText(dialog, id, text); }

int App_SetItemCheck(UiWindow* dialog, int id, int state) { return Ui_CheckDlgButton(dialog, id, state ? 1 : 0); }

int App_ItemCheck(UiWindow* dialog, int id) { return Ui_IsDlgButtonChecked(dialog, id); }
