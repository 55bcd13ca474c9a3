#pragma once
// The drill map: after a drill file was read, which tool number of the file became which tool of
// the design, with its size. Its dialog "REPORT_DRILLMAP_DLG" opens from the NC import (outside
// macros) and saves and prints directly, without an operation.
#include <cstdint>
#include <string>
#include <vector>

#include "ncdata/nc_services.h"
#include "reports/rpt_frame.h"

struct Workspace;

struct DrillMapTexts {
    std::string oldTool; // "T%02d", the file's number
    std::string size;    // Workspace unit and precision, trailing zeros trimmed
    std::string newTool; // "T%02d", the design tool's id
};

struct DrillMapReport {
    std::string file; // the drill file read
    std::string date;
    std::vector<DrillMapTexts> rows;
    RptRowWindow window;
};

void Rpt_BuildDrillMap(Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path, DrillMapReport* out);
// The units heading: the size's unit named in brackets.
std::string Rpt_DrillMapUnits(Workspace* w);
// The file's lines: title, an empty line, drill file, date, an empty line, units heading, rows.
void Rpt_DrillMapLines(Workspace* w, const DrillMapReport& r, RptLines* lines);
// The printout's pages at that many lines a page: the first page holds title, drill file, date,
// an empty line, the units heading and rows; each later one the units heading and rows.
std::vector<std::vector<std::string>> Rpt_DrillMapPages(Workspace* w, const DrillMapReport& r, int linesPerPage);
int Rpt_SaveDrillMap(Workspace* w, const DrillMapReport& r, const char* path);
int Rpt_PrintDrillMap(Workspace* w, const DrillMapReport& r);
// The dialog (nothing for an empty mapping). 1 when it ran.
int RptDrill_Open(Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path);
void Rpt_RegisterDrillMap();
