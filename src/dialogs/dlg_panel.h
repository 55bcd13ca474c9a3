#pragma once
// Tool panels: strips inside the main window (tool bar, status bar) built from a dialog template.
// A panel is a child window, not a dialog: its controls are the template's, their commands and
// notifications arrive as kWmCommand at the panel's procedure, which gets kWmInitDialog (with the
// init parameter) once the controls exist. What the procedure answers 0 to goes to the default
// window procedure.
#include "dialogs/dlg_template.h"

// Makes a panel (hidden) as a child of `parent` with the control id `id`; null on failure.
UiWindow* Ui_CreatePanel(const UiDlgTemplate* t, UiWindow* parent, int id, UiDlgProc proc, UiLParam initParam);
