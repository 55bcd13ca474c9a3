#pragma once
// The library item dialogs of the editors.
//
// Save library item (LIBSAVE_DLG; SYMSAVE_DLG in the Symbol editor): the name (refused blank or
// with white space), the project or external library (only the project one while the external
// list has no file; symbols always go to the project list), the list's names to pick from, and in
// the Symbol editor the symbol type. OK makes the chosen library current; a name the list holds
// asks first (OK/Cancel; Cancel saves nothing); then "SymSetType@" (symbols) and "saveaslibitem@".
// Symbol Type (CHGSYMBOL_DLG): the edited symbol's type; OK runs "SymSetType@", Cancel gives 12.
struct Workspace;

// 1 when OK closed it (the save itself may still have been declined), 0 otherwise.
int Lib_SaveItemDialog(Workspace* w);
int Lib_SymbolTypeDialog(Workspace* w);
