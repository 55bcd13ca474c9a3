#pragma once
// NC tool services of the NC editor: linking a tool table to an NC layer, the NC tool table and
// compensation table dialogs, the mill tab definitions dialog and its operations, Create Drill
// (padstack drills into NC layers with a drill report) and the Add NC circle commands, with the
// checks by which NC commands find the layer they work on.
//
// Every dialog edits a private copy and changes the design only through numbered operations
// (Cmd_RunOp), so that a recorded macro replays each change without the dialog; every function a
// dialog reaches is an operation or a function of this header that runs without it.
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
struct MillTab;
struct NcTool;
struct NcToolTable;
struct SList;
struct GdiDC;
struct GdiPoint;
struct UiDlgTemplate;
struct UiRect;
struct UiWindow;
struct Workspace;

// Registers the commands and operations of this module (start-up).
void NcTools_Register();

// ---- Current NC layer checks ----
// The active layer, or null.
Layer* NcTools_ActiveLayer(Workspace* w);
// The active layer when it is an NC layer; null without a box when there is none, else warning
// 763/2 (caption 763/1) and null.
Layer* NcTools_ActiveNcLayer(Workspace* w);
// The active NC layer when it has a tool table and a tool is given; else warning 763/5 (no tool
// table), or 763/3 (drill) / 763/4 (mill) for a missing tool, and null.
Layer* NcTools_DrillTargetLayer(Workspace* w, int32_t tool);
Layer* NcTools_MillTargetLayer(Workspace* w, int32_t tool);
// The drill checks on the layer an operation names instead of the active one.
Layer* NcTools_DrillTargetOn(Workspace* w, Layer* layer, int32_t tool);

// ---- Assign NC tool table to layer ----
constexpr int kNcAssignLinked = 10;  // linked, or the user agreed to link
constexpr int kNcAssignRefused = 11; // the user answered No
constexpr int kNcAssignSame = 13;    // the table already is the layer's
// Decides whether the table may be linked: asks 738/3 when an element would lose its tool.
int NcAssign_CheckLayer(Workspace* w, Layer* layer, NcToolTable* table);
// The check and, when it allows, "nc_assign_tool_table_to_layer@" (10748); the check's answer.
int NcAssign_Apply(Workspace* w, int32_t layerNumber, int32_t tableNumber);
// Command 1241: the dialog ASSIGN_TOOL_TBL_DLG (message 738/2 without an NC layer). 1 after OK.
int NcAssignDlg_Run(Workspace* w);

// ---- NC compensation table ----
// The dialog NC_COMP_TBL_DLG over the table's 100 values, shown in the dialog unit (0 mils,
// 1 millimetres). OK stores the values. 1 when the table ends with a nonzero value, else 0.
int NcCompTblDlg_Run(Workspace* w, UiWindow* parent, NcToolTable* table, int unit);

// ---- NC tool table ----
// Display orders: key 0 tool id ("Tool Num"), 1 size, 2 export order; ascending or not.
struct NcTblOrder {
    int key = 0;
    int ascending = 1;
};

// ---- Tool table order ----
// Operation 11110 "nc_sort_table@" (table number, key, 1 ascending / 0 descending) sorts the
// table, not journaled; 0 for a table number that names no table or a key outside 0-2.
// NcTools_SortTools: a stable selection sort; 1 when any tool moved. NcTools_ToolsInOrder: every pair
// of neighbours strictly in the order (equal keys satisfy none). NcTools_GetTableOrder: the first of
// id, size and export order, each ascending then descending, that the table is in (a table of
// fewer than two tools is in id-ascending order); 0 and the outputs unchanged when none.
int NcTools_SortTable(NcToolTable* table, int key, int ascending);
int NcTools_SortTools(NcToolTable* table, const NcTblOrder& order);
int NcTools_ToolsInOrder(const NcToolTable* table, const NcTblOrder& order);
int NcTools_GetTableOrder(const NcToolTable* table, int* key, int* ascending);
// Rates are stored in internal units per second and shown in inches per minute (dialog unit 0
// mils), else millimetres per second, or metres per minute when the mill output format is 6 or 7.
// The stored value of a shown one is truncated; -1 for a negative one or one past 32 bits.
double NcTblDlg_FeedToDisplay(int32_t stored, int unit, int millFormat);
int32_t NcTblDlg_FeedFromDisplay(double shown, int unit, int millFormat);
// Sorts the tools of a (working) table by the order, stably.
void NcTblDlg_SortTools(NcToolTable* table, const NcTblOrder& order);
// The order the table's tools are in, when they are in one of the six; -1 key otherwise.
NcTblOrder NcTblDlg_FindOrder(const NcToolTable* table);
// The errors of a working copy as the dialog reports them ("" when there are none): tool numbers
// of duplicate ids and of negative values.
std::string NcTblDlg_Validate(Workspace* w, const NcToolTable* copy, int32_t* firstTool);
// Runs one recorded operation per difference between the working copy and the design's table of
// the copy's number (made when missing); the sort operation when the design's table is not in the
// order. 1 when anything was sent.
int NcTblDlg_Apply(Workspace* w, const NcToolTable* copy, const NcTblOrder& order);
// Copies the tool into the design's table numbered `table` under `number` and `id`: "nc_add_tool@"
// and the tool-field operations for the fields in which it differs from the added tool.
void NcTblDlg_CopyToolByOps(Workspace* w, int32_t table, const NcTool* source, int32_t number, int32_t id);
// Commands 1239 (new table: number 0), 1263 and 1242-1247: the dialog NC_TOOL_TBL_DLG on the
// table. 1 when anything was applied.
int NcTblDlg_Run(Workspace* w, UiWindow* parent, int32_t tableNumber);
// The same dialog made modeless over the table (the desktop's tests drive it); its state goes with
// the window. Null when the table is missing.
UiWindow* NcTblDlg_CreateModeless(Workspace* w, UiWindow* parent, int32_t tableNumber);
// The dialog templates of this module, index 0 up; null past the last.
const UiDlgTemplate* NcTools_DialogTemplate(int index);
// The dialog NC_NEW_TOOL_TBL_DLG in create form: the new table's number, 0 when cancelled.
int32_t NcTblDlg_NewTable(Workspace* w, UiWindow* parent);
// A new table of the type under the name, numbered after the highest (recorded as "nc_add_table@"
// and "nc_set_table_name@" when they are there): its number, 0 when it could not be made.
int32_t NcTblDlg_CreateTable(Workspace* w, const char* name, int32_t type);

// Whether an element of a layer of the current list that uses the table names the tool.
int NcTblDlg_ToolInUse(Workspace* w, int32_t table, int32_t tool);
// The dialog NC_TOOL_DELETE_DLG on a working copy: the chosen tools, or those no element uses,
// leave the copy.
void NcTblDlg_DeleteTools(Workspace* w, UiWindow* parent, NcToolTable* copy);
// The dialog NC_TBL_COMBINE_TOOLS on a working copy of a design's table: each chosen tool is
// combined into the kept one on the design ("nc_combine_tool@") and in the copy alike. 1 when any
// was combined.
int NcTblDlg_CombineTools(Workspace* w, UiWindow* parent, NcToolTable* copy);
// Command 1240: the dialog NC_TBL_DELETE_DLG over the tables no layer uses; each deletion is
// "nc_delete_table@" (asking first when padstacks drill with the table).
void NcTblDlg_DeleteTables(Workspace* w, UiWindow* parent);

// ---- Drill sort options ----
struct DrillSortOptions {
    int32_t scheme = 0;     // 0 ScanX, 1 ScanY, 2 Closest
    int32_t width = 635000; // scan width (50 mil)
    int32_t firstLast = 0;  // pick the first and the last drill
};
DrillSortOptions DrillSortDlg_Options(Workspace* w); // the workspace's, kept as the user left them
// The dialog DRILL_SORT_DLG: OK records "drill_firstlast@" and "drill_sort_set@". kIdOk (1) after
// OK and when no NC layer holds drill data (warning 791/23), else 0.
int DrillSortDlg_Run(Workspace* w);

// ---- Step-and-repeat image order ----
// The dialog NC_SR_ORD_DLG (command 1235): OK records "nc_exp_nc_use_SR@" and then
// "nc_exp_nc_SR_order@", each only when it changed. 1 after OK, 0 after Cancel.
int NcTools_SrOrderCommand(Workspace* w);

// ---- Mill tabs ----
// The dialog's commit of its working list: delete_tab@ for definitions it lost, set_tab@ and the
// perforation and angle operations for the changed and new ones. 1 when anything was sent.
int MillTabDlg_Apply(Workspace* w, SList* working);
// Command 638: the dialog MILL_TAB_CREATE_DLG. 5601 when it applied something, else 5602.
int MillTabDlg_Run(Workspace* w);
// The perforation holes of the preview along the path (x along it, y across), for the selected
// tab as the preview lays them out; empty for a tab without perforations.
struct MillTabHole {
    int32_t x;
    int32_t y;
};
std::vector<MillTabHole> MillTabDlg_PreviewHoles(const MillTab* tab);
// Draws the tab into the area of the DC: black ground, the board green on the tab's side, the
// path red as wide as the tool with white centre lines, the angled legs and the perforations.
void MillTabDlg_DrawPreview(Workspace* w, GdiDC* dc, const UiRect& area, const MillTab* tab);
// One straight stroke of the width in pixels (at least 1).
int MillTabDlg_DrawSegment(GdiDC* dc, GdiPoint a, GdiPoint b, int32_t width, uint32_t colour);

// ---- Create Drill ----
// Operations 10491, 10492 (layer number, layer name) and 10495: the padstack drill hits of the
// vias and placed pins on the layer, plated or unplated, each followed by its report section;
// 10495 deletes the report file (0 when it was deleted).
int NcTools_CreatePlatedDrill(Workspace* w, int32_t layerNumber, const char* name);
int NcTools_CreateUnplatedDrill(Workspace* w, int32_t layerNumber, const char* name);
int NcTools_CreateDrillOnLayer(Workspace* w, int32_t layerNumber, const char* name, int plated);
int NcTools_NewDrillReport(Workspace* w);
int NcTools_WriteDrillReport(Workspace* w, Layer* layer);
// The report file's path: "<current file's base name or drill>.<report extension>".
std::string NcTools_DrillReportPath(Workspace* w);
// The dialog DRILL_ASSIGN_PSTBL_DLG: the chosen table's number, 0 when none.
int32_t DrillAssignTblDlg_Run(Workspace* w, UiWindow* parent);
// The dialog DRILL_CREATE_DLG (command 622). 1 after OK, else 0.
int DrillCreateDlg_Run(Workspace* w, UiWindow* parent);

// ---- Add NC circle ----
// Commands 1211 (mill circle) and 1207 (drill circle), registered by NcTools_Register.
