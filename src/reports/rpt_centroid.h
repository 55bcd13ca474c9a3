#pragma once
// The centroid (placement) report: every placed component's side, insertion point, centre and
// angle, grouped by device name; once, or once per step image of the panel. Its preview
// "REPORT_CENTROID_DLG", the save and print operations (report_place_*@, report_centroid_*@) and
// Info > Report > Centroid.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rpt_frame.h"

struct Workspace;

struct CentroidRow {
    std::string device;   // "NODEVNAME" when blank
    std::string refdes;   // "NOREFDES" when blank
    std::string side;
    std::string location; // "x:y"
    std::string centroid;
    std::string angle;    // "%4d", whole degrees toward zero
    std::string imageId;  // "%3d"; empty in the one-up form
    int32_t component = 0; // which component, from 0 in list order
};

struct CentroidReport {
    std::string project;
    std::string date;
    int perImage = 0;
    std::vector<CentroidRow> rows;
    RptRowWindow window;
};

constexpr int kCentroidRowsShown = 14;

// A point as the report shows it: inches when the unit is mils, else millimetres, with
// log10(precision) + 3 decimals.
std::string Rpt_CentroidPoint(Workspace* w, int32_t x, int32_t y);
// 0 when there is no placed component (or, per image, no panel image).
int Rpt_BuildCentroids(Workspace* w, int perImage, CentroidReport* out);
void Rpt_CentroidLines(const CentroidReport& r, RptLines* lines);
int Rpt_SaveCentroids(Workspace* w, int perImage, const char* path);
int Rpt_PrintCentroids(Workspace* w, int perImage);
int Rpt_CentroidDialog(Workspace* w);
void Rpt_RegisterCentroids();
