#pragma once
// The D-code report: every used aperture with its type, size and angle and how often it is
// flashed and drawn, over all layers, the visible layers or one layer, optionally the undefined
// D-codes only. Its preview "REPORT_DCODE_DLG", report_dcode_save@ / report_dcode_print@ and
// Info > Report > Dcode.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct DcodeRow {
    int32_t index = 0;
    std::string dcode; // "%4d"
    std::string type;
    std::string size;
    std::string angle;
    std::string flashes; // "%7d"
    std::string draws;
};

struct DcodeReport {
    std::string project;
    std::string date;
    std::string scope; // the layer's name, or "" for the filters
    int32_t layer = -1; // the layer counted, -1: the filter's layers
    int filter = 0;     // 0 all layers, 1 visible layers only
    int undefinedOnly = 0;
    int64_t totalFlashes = 0, totalDraws = 0;
    std::vector<DcodeRow> rows;
    RptRowWindow window;
};

// Counts flashes and draws of the layer of that number (>= 0; made when missing) or of the
// filter's layers; 0 when the design uses no D-code.
int Rpt_BuildDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly, DcodeReport* out);
void Rpt_DcodeLines(const DcodeReport& r, RptLines* lines);
int Rpt_SaveDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly, const char* path);
int Rpt_PrintDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly);
int Rpt_DcodeDialog(Workspace* w);
void Rpt_RegisterDcodes();
