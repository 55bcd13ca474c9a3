#pragma once
// The bill of materials: the placed components grouped by device name and part definition, with
// each group's quantity and its reference designators in order ("R2" before "R10"). Its preview
// "REPORT_BOM_DLG", the save and print operations report_bom_save@ and report_bom_print@ and
// Info > Report > BOM.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct BomRow {
    int32_t item = 0;
    std::string itemText;     // "%4d", the group's first row only
    std::string quantityText; // "%5d", the first row only
    std::string device;       // "nodevname" for none; the first row only
    std::string footprint;    // the part definition's name; the first row only
    std::string refdes;
};

struct BomReport {
    std::string project;
    std::string date;
    std::vector<BomRow> rows;
    RptRowWindow window;
};

constexpr int kBomRowsShown = 14;

// Designators in order: the letters compared without regard to case, then the number after them.
bool Rpt_RefdesBefore(const std::string& a, const std::string& b);
// 0 when the design has no placed component.
int Rpt_BuildBom(Workspace* w, BomReport* out);
void Rpt_BomLines(const BomReport& r, RptLines* lines);
int Rpt_SaveBom(Workspace* w, const char* path);
int Rpt_PrintBom(Workspace* w);
// The preview; 0 when there was nothing to show.
int Rpt_BomDialog(Workspace* w);
void Rpt_RegisterBom();
