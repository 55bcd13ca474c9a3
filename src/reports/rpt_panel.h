#pragma once
// The reports of the Panel editor: the panel report (panel size, the step images and the placed
// symbols with their locations, boxes and rotations) and the symbol report (every symbol
// instance with its type, location, angle and drill data). Their previews "REPORT_PANEL_DLG" and
// "REPORT_SYMBOL_DLG", report_panel_save@ / _print@, report_symbol_save@ / _print@ and
// Info > Report > Panel and Symbol.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

// Name and x, y, left, top, right, bottom, rotation.
struct PanelReportRow {
    std::string name;
    std::string texts[7];
};

struct PanelReport {
    std::string project;
    std::string date;
    std::string panelSize; // "x:y"
    std::string imageSize; // of the first image's box
    std::vector<PanelReportRow> images;
    std::vector<PanelReportRow> symbols;
    RptRowWindow imageWindow, symbolWindow;
};

struct SymbolReportRow {
    std::string name, type, location, angle, drill;
};

struct SymbolReport {
    std::string project;
    std::string date;
    std::vector<SymbolReportRow> rows;
    RptRowWindow window;
};

void Rpt_BuildPanel(Workspace* w, PanelReport* out);
void Rpt_PanelLines(Workspace* w, const PanelReport& r, RptLines* lines);
int Rpt_SavePanel(Workspace* w, const char* path);
int Rpt_PrintPanel(Workspace* w);
int Rpt_PanelDialog(Workspace* w);

// 0 when the panel has no symbol instance.
int Rpt_BuildSymbols(Workspace* w, SymbolReport* out);
void Rpt_SymbolLines(const SymbolReport& r, RptLines* lines);
int Rpt_SaveSymbols(Workspace* w, const char* path);
int Rpt_PrintSymbols(Workspace* w);
int Rpt_SymbolDialog(Workspace* w);

void Rpt_RegisterPanelReports();
