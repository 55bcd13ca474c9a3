#pragma once
// Between the Mill Tab Create dialog and the mill tab operations.
struct MillTab;
struct SList;
struct Workspace;

// Before a changed definition is applied: when it is now perforated with a size that a layer
// using the old definition has no tool for, asks (OK/Cancel) and on OK adds the tool to each such
// layer's table. 1 go on, 0 skip this definition.
int MillTabDlg_ConfirmPerforationTools(Workspace* w, const MillTab* now, const MillTab* old);
// The open dialog's working list over the workspace (null: the dialog closed), which load_tab@
// and save_tab@ use outside macros.
void MillTabDlg_SetWorkingList(Workspace* w, SList* list);
