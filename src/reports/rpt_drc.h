#pragma once
// The DRC violation report: the results of the last design rule check kind by kind, each with
// its id, measured values, layers, objects and locations, under a layer filter (0 all layers,
// 1 visible layers, 2 the layer of a number). One kind or every kind with selected entries is
// saved or printed. Its dialog "REPORT_DRC_DLG", report_drc_save@, report_drc_print@,
// report_drc_save_all@, report_drc_print_all@ and Info > Report > DRC Violations.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

constexpr int kDrcReportKinds = 15;

struct DrcReportKind {
    int32_t bit; // the check value
    std::string name;
    std::string headings[3]; // upper captions, lower captions, underline of the lower
    std::string upper[9], lower[9];
};

struct DrcReportEntry {
    bool selected = false;
    int kind = -1;
    int32_t layer1 = -1, layer2 = -1;
    std::string texts[9]; // id, value 1, value 2, layer 1, object 1, location 1, location 2, object 2, layer 2
};

struct DrcViolationReport {
    std::string project;
    std::string date;
    std::vector<DrcReportKind> kinds;
    std::vector<DrcReportEntry> entries;
};

// The two captions of a column of the kind, upper and lower joined.
std::string Rpt_DrcCaption(const DrcReportKind& kind, int column);
// 0 when there are no DRC results.
int Rpt_BuildDrc(Workspace* w, DrcViolationReport* out);
// Selects the entries of the kind under the filter; the number selected.
int Rpt_SelectDrc(Workspace* w, DrcViolationReport* r, int kind, int filter, int32_t layer);
// The lines of one kind's selected entries, a blank line and the count line.
void Rpt_DrcKindLines(const DrcViolationReport& r, int kind, std::vector<std::string>* lines);
int Rpt_SaveDrc(Workspace* w, int kind, int filter, int32_t layer, const char* path);
int Rpt_SaveDrcAll(Workspace* w, int filter, int32_t layer, const char* path);
int Rpt_PrintDrc(Workspace* w, int kind, int filter, int32_t layer);
int Rpt_PrintDrcAll(Workspace* w, int filter, int32_t layer);
int Rpt_DrcDialog(Workspace* w);
void Rpt_RegisterDrc();
