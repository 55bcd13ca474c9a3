#pragma once
// The registrations of the module's files, called by NcTools_Register, and the dialog templates
// each file owns.
#include <vector>

struct UiDlgTemplate;

void NcAssign_RegisterCommand();
void DrillCreate_RegisterOps();
void NcCircle_RegisterCommands();
void MillTabDlg_RegisterOps();
void NcTblDlg_RegisterCommands();
void NcTblDlg_RegisterListCommands();
void NcTools_RegisterSortOp();
// Sort Drill Hits, Sort Mill Paths and the drill sort's operations.
void NcTools_RegisterSortCommands();
// Set Park Locations (MACHINE_PARK_DLG) and its template.
void NcTools_RegisterParkDialog();
// View > With Compensation.
void NcTools_RegisterViewWithComp();
// Add Drill Hit and the mill annotation switch; Find Tool and Find Tabs; Add Optional Stop and
// Add Operator Message; the machine moves.
void NcTools_RegisterUtilityCommands();
void NcTools_RegisterFindCommands();
void NcTools_RegisterMarkCommands();
void NcTools_RegisterMovesCommands();
void NcTools_ParkTemplates(std::vector<const UiDlgTemplate*>& out);
void NcTools_RegisterSrOrderCommand();
void NcTools_RegisterMillPathCommand();
void G2Nc_RegisterOps();
void G2Nc_RegisterMillOps();
void G2Nc_RegisterCommands();
void NcTools_RegisterNcToGerberOp();
void NcAssign_Templates(std::vector<const UiDlgTemplate*>& out);
void DrillCreateDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void MillTabDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_TableTemplates(std::vector<const UiDlgTemplate*>& out);
void NcCompTblDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void DrillSortDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_CombineTemplates(std::vector<const UiDlgTemplate*>& out);
void NcTools_SrOrderTemplates(std::vector<const UiDlgTemplate*>& out);
void G2Nc_Templates(std::vector<const UiDlgTemplate*>& out);
void G2Nc_ReviewTemplates(std::vector<const UiDlgTemplate*>& out);
