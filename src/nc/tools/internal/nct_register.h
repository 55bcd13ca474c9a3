#pragma once
// The registrations of the module's files, called by NcTools_Register.
void NcAssign_RegisterCommand();
void DrillCreate_RegisterOps();
void NcCircle_RegisterCommands();
void MillTabDlg_RegisterOps();
void NcTblDlg_RegisterCommands();
void NcTblDlg_RegisterListCommands();
