#pragma once
// Copper area: the design rasterised tile by tile at the chosen resolution (one bit a pixel), the
// set pixels counted, per shown layer or for the current composite with its polarities; with the
// drill information the holes are cleared and the plated barrels added (pi x diameter x board
// thickness). The results go to the copper report (reports/rpt_copper.h), to be shown, saved or
// printed, and the last total is the value of copperarea!.
#include <cstdint>
#include <string>

struct Workspace;

// Modes of a run.
constexpr int kCopAreaShow = 0;
constexpr int kCopAreaSave = 1;
constexpr int kCopAreaPrint = 2;

struct CopAreaParams {
    int32_t resolution = 63500; // internal units a pixel side
    int32_t scanBox = 12700000; // the side of a tile
    int32_t thickness = 787400;
    int32_t drill = 0;
    int32_t images = 0;
    int mode = kCopAreaShow;
    std::string file;
};

// 0 done (also when there was nothing to measure), 2 out of memory, 9 cancelled.
int CopArea_Run(Workspace* w, const CopAreaParams& p);
// The panel run: per shown layer the panel's own copper (vents, items, flashes, placed symbols;
// its holes cleared) over the panel's extents and the board's copper over the board's, and a total
// that counts the board once per step image (the image count is taken from the panel).
int CopArea_PanelRun(Workspace* w, const CopAreaParams& p);
// The area of n pixels of side r (internal units): square inches for English units, else square
// millimetres; and the barrel area of a drill-diameter sum D (in units of 1,000) through a board
// of thickness T.
double CopArea_Copper(int64_t pixels, int32_t resolution, bool english);
double CopArea_Barrel(int64_t drillSum, int32_t thickness, bool english);
// A value as the report shows it: "%7.4f", whole whatever its length.
std::string CopArea_Format(double value);
// The sum of the board's plated hole diameters, in units of 1,000: the plated drill paths of the
// NC layers, or when there are none the plated drilled padstack uses (the larger tool of each).
int64_t CopArea_DrillSum(Workspace* w);
// The same over the panel's own NC elements (the panel has no padstack uses of its own: the
// board's are counted with the board, once per image).
int64_t CopArea_PanelDrillSum(Workspace* w);
double CopArea_LastTotal(Workspace* w);
