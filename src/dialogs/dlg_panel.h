#pragma once
// Tool panels: strips inside the main window (tool bar, status bar) built from a dialog template.
// A panel is a child window, not a dialog: its controls are the template's, their commands and
// notifications arrive as kWmCommand at the panel's procedure, which gets kWmInitDialog (with the
// init parameter) once the controls exist. What the procedure answers 0 to goes to the default
// window procedure.
#include "dialogs/dlg_template.h"

// Makes a panel (hidden) as a child of `parent` with the control id `id`; null on failure.
UiWindow* Ui_CreatePanel(const UiDlgTemplate* t, UiWindow* parent, int id, UiDlgProc proc, UiLParam initParam);

// A panel whose controls wait for their first use: the window Ui_CreatePanel makes, with its
// procedure and template, but without controls and without kWmInitDialog. Ui_BuildPanelControls
// builds the template's controls afterwards (called once; 1 when built, 0 when one could not be
// made or the window is not such a panel); the caller then does what its kWmInitDialog would have done.
UiWindow* Ui_CreatePanelDeferred(const UiDlgTemplate* t, UiWindow* parent, int id, UiDlgProc proc);
int Ui_BuildPanelControls(UiWindow* panel);
