#pragma once
// The NC tool usage report: per drill tool the plated, unplated and total hits, per mill tool the
// plunges and the length cut, for one NC tool table, all tables or one NC layer. Its preview
// "REPORT_NCTOOL_DLG", report_nctool_save@ / report_nctool_print@ (also report_drill_*@) and
// Info > Report > NC Tool.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct NcToolRow {
    int32_t table = 0;
    int32_t number = 0; // "Tool Ref": what the elements name
    int32_t id = 0;     // "Tool Num"
    int32_t size = 0;
    int32_t exportOrder = 0;
    int64_t plated = 0, unplated = 0;
    int64_t total = 0; // hits (drill rows) or plunges (mill rows)
    double length = 0.0; // internal units, mill rows
};

struct NcToolReport {
    std::string project;
    std::string date;
    int32_t layer = -1; // the layer counted, -1: the table's (or every table's) layers
    int32_t table = 0;  // 0: all tables
    std::string tableName, layerName;
    std::vector<NcToolRow> drills, mills;
    RptRowWindow drillWindow, millWindow;
    int64_t plated = 0, unplated = 0, hits = 0, plunges = 0;
    double length = 0.0;
};

// The report of the layer of that number (>= 0; made when missing), else of the table of that
// number (0 or less: all tables). 0 when the design has no NC tool table or the table is not there.
int Rpt_BuildNcTools(Workspace* w, int32_t layer, int32_t table, NcToolReport* out);
// A length cut: metres in the millimetre unit, inches in any other, "%1.3f".
std::string Rpt_NcLengthText(Workspace* w, double length);
void Rpt_NcToolLines(Workspace* w, const NcToolReport& r, RptLines* lines);
int Rpt_SaveNcTools(Workspace* w, int32_t layer, int32_t table, const char* path);
int Rpt_PrintNcTools(Workspace* w, int32_t layer, int32_t table);
int Rpt_NcToolDialog(Workspace* w);
void Rpt_RegisterNcTools();
