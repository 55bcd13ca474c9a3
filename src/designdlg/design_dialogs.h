#pragma once
// The dialogs that edit the design's records: attributes, notes and padstacks. They sit above the
// model, whose records they edit through its calls and operations, and register their commands
// at start-up.
#include <cstdint>

struct AttrList;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// Registers the commands that open these dialogs: Info > Notes (561) and the padstack editor (701).
void DesignDlg_RegisterCommands();

// The Attributes dialog on a copy of the list (owned by the main window); on OK the differences
// run as the operations 10848-10851, which change the running command's current list: 1. Cancel,
// or no memory for the copy: 0 and nothing changes.
int DesignDlg_AttrEditWithOps(Workspace* w, AttrList* list, const char* title);

// The Attributes dialog ("AttributeDlg") on a copy of the list, titled from message 777/6 with
// the title text: entries listed by category and key, the current entry's texts checked when the
// user leaves it (empty texts, a category and key another entry has), Add through the New
// Attribute dialog ("AddAttribDlg"), Delete. On OK the list is cleared and takes copies of the
// edited entries (no operations, no undo): 1; Cancel, or no memory for the copy: 0 and the list as
// it was.
int DesignDlg_AttrEditListDialog(Workspace* w, UiWindow* parent, AttrList* list, const char* title);
const UiDlgTemplate* DesignDlg_AttrEditListTemplate();

// The Info > Notes dialog (command 561).
int DesignDlg_NoteTableCommand(Workspace* w);

// The editor's modal dialog "PADSTACK_EDIT_DLG": 1 when OK changed pads, tools or names (the view
// is to be redrawn), else 0. Cancel, Escape and a dialog that cannot open leave the real table.
int DesignDlg_PstkEditDialog(Workspace* w);
const UiDlgTemplate* DesignDlg_PstkEditDialogTemplate();
// The padstack list "PINSELECT_DLG" (modeless, "Padstack List"): a line "%d: %s" (index + 1, name;
// "[Undefined]" for a nameless empty one) for every padstack that is used, has pads or is the
// view's current one, which is selected. Choosing a line makes that padstack the view's current
// one (10002) and then runs the follow-up operation, unless it is 0 or 10002, without arguments.
// Close and Escape send the end event to the running command (which closes the list), or close it
// when no command runs. Null when it cannot be made.
UiWindow* DesignDlg_PstkListDialog(Workspace* w, int32_t followUp);
const UiDlgTemplate* DesignDlg_PstkListTemplate();
