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
void NcEd_RegisterSortOp();
// Sort Drill Hits, Sort Mill Paths and the drill sort's operations.
void NcEd_RegisterSortCommands();
// Set Park Locations (MACHINE_PARK_DLG) and its template.
void NcEd_RegisterParkDialog();
// View > With Compensation.
void NcEd_RegisterViewWithComp();
// Add Drill Hit and the mill annotation switch; Find Tool and Find Tabs; Add Optional Stop and
// Add Operator Message; the machine moves.
void NcEd_RegisterUtilityCommands();
void NcEd_RegisterFindCommands();
void NcEd_RegisterMarkCommands();
void NcEd_RegisterMovesCommands();
void NcEd_ParkTemplates(std::vector<const UiDlgTemplate*>& out);
void NcEd_RegisterSrOrderCommand();
void NcEd_RegisterMillPathCommand();
void G2Nc_RegisterOps();
void G2Nc_RegisterMillOps();
void G2Nc_RegisterCommands();
void NcEd_RegisterNcToGerberOp();
void NcAssign_Templates(std::vector<const UiDlgTemplate*>& out);
void DrillCreateDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void MillTabDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_TableTemplates(std::vector<const UiDlgTemplate*>& out);
void NcCompTblDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void DrillSortDlg_Templates(std::vector<const UiDlgTemplate*>& out);
void NcTblDlg_CombineTemplates(std::vector<const UiDlgTemplate*>& out);
void NcEd_SrOrderTemplates(std::vector<const UiDlgTemplate*>& out);
void G2Nc_Templates(std::vector<const UiDlgTemplate*>& out);
void G2Nc_ReviewTemplates(std::vector<const UiDlgTemplate*>& out);
