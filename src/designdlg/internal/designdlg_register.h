#pragma once
// Each dialog file's command registration, called by DesignDlg_RegisterCommands.

// Command 701: the padstack editor, and the view redrawn when it changed something.
void DesignDlg_PstkRegisterEditCommand();
// Command 561: the Info > Notes dialog.
void DesignDlg_NoteRegisterDialogCommand();
