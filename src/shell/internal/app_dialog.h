#pragma once
// The shell's own informational dialogs (banner, About, Info Status) describe their templates
// with the dialog framework's tables; these names keep their code short.
#include <cstdint>

#include "dialogs/dlg_template.h"

using AppItemKind = UiCtlKind;
using AppDialogItem = UiDlgItem;
using AppDialogDesc = UiDlgTemplate;

inline const UiDialogTemplate* App_DialogTemplate(const AppDialogDesc& desc) { return Ui_TemplateHandle(&desc); }

// Runs a dialog of the description modally.
UiResult App_RunDialog(const AppDialogDesc& desc, UiWindow* owner, UiDlgProc proc, UiLParam initParam);

// A control's text (the control is repainted); 0 when the dialog has no such control.
int App_SetItemText(UiWindow* dialog, int id, const char* text);
// A check box's state: 1 ticked, 0 clear.
int App_SetItemCheck(UiWindow* dialog, int id, int state);
int App_ItemCheck(UiWindow* dialog, int id);
