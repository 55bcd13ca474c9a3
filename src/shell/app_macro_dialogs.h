#pragma once
// The Macro menu's dialogs: the macro file chooser (file type 1008), the comment box
// "MacroCommentDlg", the menu-macro list "macrolist_dlg", Assign > Function keys ("ASSIGN_DLG",
// command 804) with its menu command picker "BrowseMenuDlg", Assign > Menu Items
// ("MENU_ITEM_DLG", command 803) with "ADD_MENU_ITEM_DLG" and "EDIT_MENU_ITEM_DLG", the macro
// origin pick of relative function-key macros (command 820) and Setup Printer (command 822).
#include <cstdint>

#include "dialogs/dlg_template.h"

struct Workspace;

// Gives the script's play services their dialogs (entries registered already are kept) and
// registers commands 803, 804, 820 and 822.
void App_RegisterMacroDialogs();

// The macro file dialog: save 0 opens an existing file, 1 saves with an overwrite question. It
// starts in the macro folder ("Script_Path", else the working folder). 1 with the path in out.
int MacDlg_ChooseMacroFile(Workspace* w, int save, char* out, int size);
// "MacroCommentDlg": 1 with the typed lines, separated by line feeds; 0 cancelled.
int MacDlg_CommentBox(Workspace* w, char* out, int size);
// "macrolist_dlg": the chosen index of count texts, `selected` highlighted first; -1 cancelled.
int MacDlg_ChooseFromList(Workspace* w, const char* const* items, int count, int selected);
// Commands 804 and 803: 1 when OK committed and saved the assignments, 0 cancelled.
int MacDlg_FunctionKeys(Workspace* w);
int MacDlg_MenuItems(Workspace* w);

// Every template these dialogs open (the file chooser first), index 0 up; null past the last.
const UiDlgTemplate* MacDlg_Template(int index);
