#pragma once
// What the macro dialogs' files share: their common control ids and template lists.
#include "dialogs/dlg_template.h"

constexpr int kMsgMacroRecording = 458;

struct Workspace;
struct UiWindow;

namespace mac_dlg {

constexpr int kOk = 1998;
constexpr int kCancel = 1999;

// The owner of the macro dialogs: the main window, or none.
UiWindow* Owner(Workspace* w);
// The file's name with its extension ("" for none).
void FileNameOf(const char* path, char* out, int size);

// Runs a template of one list box (listId) with OK and Cancel: the rows are the texts with row
// `selected` highlighted; OK or a double click answers the highlighted row, Cancel or no row -1.
int ChooseRow(const UiDlgTemplate* t, int listId, UiWindow* owner, const char* const* items, int count, int selected);

const UiDlgTemplate* FKeyTemplate(int index);  // "ASSIGN_DLG", "BrowseMenuDlg"
const UiDlgTemplate* MenuTemplate(int index);  // "MENU_ITEM_DLG", "ADD_MENU_ITEM_DLG", "EDIT_..."

} // namespace mac_dlg
