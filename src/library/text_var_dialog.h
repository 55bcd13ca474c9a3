#pragma once
// Panel > Tables > Variable Text (command 713): the design's text variables edited on a copy of the
// table ("VARIABLE_TEXT_DLG", new names through "ADD_VARIABLE_TEXT_DLG"). OK turns the differences
// into the table's operations (delete, then edit or add with change), so that a macro replays the
// edit without the dialog.
struct Workspace;

// Control ids.
constexpr int kTextVarDlgList = 500;
constexpr int kTextVarDlgAdd = 501;
constexpr int kTextVarDlgDelete = 502;
constexpr int kTextVarDlgName = 504;
constexpr int kTextVarDlgDeleteUnused = 505;
constexpr int kTextVarDlgValue = 1013;
constexpr int kTextVarDlgOk = 1998;
constexpr int kTextVarDlgCancel = 1999;

// 1 when OK was pressed, 0 for Cancel.
int Library_TextVarDialog(Workspace* w);

void Library_TextVarRegisterCommands();
