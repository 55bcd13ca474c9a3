#pragma once
// The test point report of the fixture and probe editors: net by net, how many of its vias
// (plated through holes), pads and flashes (surface pads) and component pins there are, and how
// many of each carry a test point; a net not fully tested is marked "<-". Its preview
// "REPORT_TESTPT_DLG", report_testpt_save@ / report_testpt_print@ and Info > Report > Test Point.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct TestPointRow {
    std::string net;   // up to 20 characters
    std::string vias;  // "total - tested", "<-" behind when they differ
    std::string nodes;
    std::string pins;
};

struct TestPointReport {
    std::string project;
    std::string date;
    std::string totalVias, totalNodes, totalPins; // never marked
    bool allTested = true;
    std::vector<TestPointRow> rows;
    RptRowWindow window;
};

// "%d - %d", with "<-" behind when marked and the two differ.
std::string Rpt_TestedText(int32_t total, int32_t tested, bool mark);
// 0 when the design has no net.
int Rpt_BuildTestPoints(Workspace* w, TestPointReport* out);
void Rpt_TestPointLines(const TestPointReport& r, RptLines* lines);
int Rpt_SaveTestPoints(Workspace* w, const char* path);
int Rpt_PrintTestPoints(Workspace* w);
int Rpt_TestPointDialog(Workspace* w);
void Rpt_RegisterTestPoints();
