/*
 * Registers commands 701 and 561 through the two dialog files' own functions.
 */
#include "designdlg/design_dialogs.h"
#include "designdlg/internal/designdlg_register.h"

void DesignDlg_RegisterCommands()
{
    DesignDlg_PstkRegisterEditCommand();
    DesignDlg_NoteRegisterDialogCommand();
}
