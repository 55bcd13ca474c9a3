/*
 * Runs the module's registration functions one after another; none takes a workspace or reports a
 * result.
 */
#include "nc/tools/internal/nct_register.h"
#include "nc/tools/nc_tools.h"

void NcTools_Register()
{
    NcAssign_RegisterCommand();
    DrillCreate_RegisterOps();
    NcCircle_RegisterCommands();
    MillTabDlg_RegisterOps();
    NcTblDlg_RegisterCommands();
    NcTblDlg_RegisterListCommands();
}
