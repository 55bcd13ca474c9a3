#pragma once
// The copper area reports: two stores the copper area commands hand their results to, already
// formatted as texts (the CAM store: a name and three values per layer or composite; the panel
// store: a name and five values per panel layer), and their previews "REPORT_COPAREA_DLG" and
// "REPORT_PANELCOPAREA_DLG", saves and printouts. Each store holds one report at a time, in the
// workspace's record; saving and printing empty it, and so does closing its preview.
//
// The copper area commands that measure the areas and fill the stores (and their operations
// report_copper_save@ and report_panelcopper_save@ and their print twins) belong to the
// fabrication analysis; until they are built nothing fills the stores.
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

constexpr int kRptCopperValues = 3;
constexpr int kRptPanelCopperValues = 5;

struct RptCopperRow {
    std::string name;
    std::vector<std::string> values;
};

struct RptCopperStore {
    bool panel = false;       // the panel store: five values
    int perComposite = 0;     // CAM store: rows are composites
    int extra = 0;            // the copper-in-holes and total columns are shown
    std::string units;
    std::vector<RptCopperRow> rows;
    std::vector<std::string> totals;
    int32_t params[4] = {0, 0, 0, 0}; // the copper area command's parameters, for the macro comment
};

// The CAM store.
void RptCopper_Begin(Workspace* w, int perComposite, int extra, const char* units);
int RptCopper_AddRow(Workspace* w, const char* name, const char* v1, const char* v2, const char* v3);
int RptCopper_SetTotals(Workspace* w, const char* t1, const char* t2, const char* t3);
void RptCopper_SetParams(Workspace* w, const int32_t params[4]);
int RptCopper_Open(Workspace* w);
int RptCopper_Print(Workspace* w);
int RptCopper_Save(Workspace* w, const char* path);

// The panel store.
void RptPanelCopper_Begin(Workspace* w, int extra, const char* units);
int RptPanelCopper_AddRow(Workspace* w, const char* name, const char* const values[kRptPanelCopperValues]);
int RptPanelCopper_SetTotals(Workspace* w, const char* const totals[kRptPanelCopperValues]);
void RptPanelCopper_SetParams(Workspace* w, const int32_t params[4]);
int RptPanelCopper_Open(Workspace* w);
int RptPanelCopper_Print(Workspace* w);
int RptPanelCopper_Save(Workspace* w, const char* path);

// The store as it is (tests, the preview).
const RptCopperStore* RptCopper_Store(Workspace* w, bool panel);
