#pragma once
// The eleven analysis result reports (acid traps, slivers, solder bridges, layer compare,
// starved thermals, drill errors, mill errors, silk to solder, solder to trace, part to part, pin
// holes): the results the checks left in the analysis results store, each with its layer or
// composite, id and box, under a filter. One dialog "REPORT_ATSLIV_DLG", a save and a print
// operation per kind, and their Info > Report commands.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

constexpr int kRptAnalysisKinds = 11;

struct AnalysisReportEntry {
    int32_t number = 0;    // the layer's or the composite's
    int32_t composite = 0; // 1 on a composite
    std::string location;  // its label
    std::string id;
    std::string lowerLeft, upperRight; // "x:y"
    bool selected = false;
};

struct AnalysisReport {
    int kind = 0;
    std::string project;
    std::string date;
    std::vector<AnalysisReportEntry> entries; // the kind's live results in the store's order
    RptRowWindow window;
};

// Filter modes: 0 all (layer results first, then composite results), 1 layer results, 2 results
// on layers that are on, 3 composite results, 4 the layer of the number, 5 the composite of the
// number. The kind's texts and the store's current kind are set.
void Rpt_BuildAnalysis(Workspace* w, int kind, AnalysisReport* out);
// The selected entries in the mode's order.
std::vector<const AnalysisReportEntry*> Rpt_SelectAnalysis(Workspace* w, AnalysisReport* r, int mode, int32_t number);
void Rpt_AnalysisLines(const AnalysisReport& r, const std::vector<const AnalysisReportEntry*>& shown, RptLines* lines);
int RptAnalysis_SaveOp(Workspace* w, int mode, int32_t number, int kind, const char* path);
int RptAnalysis_PrintOp(Workspace* w, int mode, int32_t number, int kind);
int RptAnalysis_Open(Workspace* w, int kind);
void Rpt_RegisterAnalysis();
