#pragma once
// The netlist report: every net with its pins as "Refdes:Pin" (mode 1), or with the points of
// its pins, pads and vias as "X:Y" (mode 2), four to a row. Its preview "REPORT_NETLIST_DLG"
// (the mode asked first in "SELECT_REPORT_DLG"), report_net_save@, report_net_print@ and
// Info > Report > Netlist.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct NetlistRow {
    std::string net; // the net's first row only
    std::string cells[4];
};

struct NetlistReport {
    std::string project;
    std::string date;
    int mode = 1;
    std::vector<NetlistRow> rows;
    RptRowWindow window;
};

constexpr int kNetlistRowsShown = 14;

// 0 when the design has no net. Without components the mode is 2 whatever is asked.
int Rpt_BuildNetlist(Workspace* w, int mode, NetlistReport* out);
void Rpt_NetlistLines(Workspace* w, const NetlistReport& r, RptLines* lines);
int Rpt_SaveNetlist(Workspace* w, int mode, const char* path);
int Rpt_PrintNetlist(Workspace* w, int mode);
int Rpt_NetlistDialog(Workspace* w);
void Rpt_RegisterNetlist();
