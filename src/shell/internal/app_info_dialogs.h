#pragma once
// The shell's informational dialogs as template and procedure, so that tests can drive them as
// modeless dialog windows (Ui_CreateDialogWindow after Ui_InstallDialogFramework) instead of through
// a modal loop.
#include "platform/ui/ui_dialog.h"

const UiDialogTemplate* Banner_Template();
UiResult Banner_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
const UiDialogTemplate* About_Template();
UiResult About_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
const UiDialogTemplate* Info_Template();
UiResult Info_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
