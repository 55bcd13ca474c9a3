#pragma once
// The DRC setup dialog DRC_DLG that Analysis > DRC shows before the window is picked. It edits a
// private working copy of one pass; the copy reaches the real pass only through the numbered rule
// operations (drc_Set_*@, drc_Add_Drc_Lyr_To_Pass@, drc_Delete_Drc_Lyr@), run one per changed
// field, so that a recorded macro replays the dialog's effect. "Run" ends with 1 and the command
// goes on to pick the window; "Save" keeps the changes; "Cancel" drops the copy.
//
// The small dialogs DRC_ADDPASS_DLG (a new pass's name) and DRC_LYR_DLG (a list to choose from:
// passes to delete, layers to add to or remove from the copy's layer list) are shown from it.
#include <cstdint>

#include "model/drc_data.h"

struct UiWindow;
struct Workspace;

// Shows the dialog modally over the main window; 1 after "Run", 0 otherwise.
int DrcDlg_Run(Workspace* w);
// Writes the copy back to the pass whose id it holds: one operation per field that differs, in
// the fixed order (switches, values, texts, slots, then the layer references the real pass loses
// and those it gains), the design marked modified when any ran. With `ask` the user is asked first
// (message 359/13) and anything but Yes keeps the real pass. 1 when operations ran.
int DrcDlg_ApplyCopy(Workspace* w, UiWindow* dialog, const DrcPass& copy, bool ask);
// The text a layer reference is shown by: a layer's label "L<n>:<name>", a type reference's type
// text; "" for an empty reference or one naming no layer. And back: a text beginning with "[" is
// read as a type text, any other as a label; "" gives an empty reference.
void DrcDlg_RefText(Workspace* w, const DrcLayerRef& ref, char* out, int size);
DrcLayerRef DrcDlg_RefOfText(Workspace* w, const char* text);

// Registers Analysis > DRC ("util_drc@", command 1020): the dialog, then the window is picked and
// the run recorded; the results bar opens at its end (start-up).
void DrcCommand_Register();
