#pragma once
// The interpreter's process-wide state, shared by its source files.
#include <cstdint>
#include <vector>

#include "gerber/plot_interp.h"

struct Item;
struct SList;

struct PlotXform {
    int32_t originX = 0;
    int32_t originY = 0;
    double xScale = 1.0;
    double yScale = 1.0;
    double rotation = 0.0;
    int mirror = 0;
    int axisExchange = 0;
};

// A sub-file placement in force: the orientation (0-7, 4 to 7 reflections) and offset applied to
// the placed file's points, and the transform of the file that placed it, applied after them.
struct PlotPlacement {
    int orientation;
    int32_t x;
    int32_t y;
    PlotXform outer;
    int outerKind;
};

struct PlotState {
    int mode = kPlotModeNone;
    GeomPoint current{0, 0};
    PlotXform xf;
    int kind = 0;
    std::vector<PlotPlacement> placements; // the innermost last
    int areaKind = 0;
    Item* lastArea = nullptr;
    char layerName[16] = {};
    int namePending = 0;
    int dataMade = 0;
    int thinUsed = 0;
    int32_t thinIndex = -1;
    GeomPoint thinPoint{0, 0};
    SList* pending = nullptr;
};

PlotState& Plot_State();

// The pending layer name given to the current layer, and the data-made flag set.
void Plot_NoteCreated(Workspace* w);
// Ends the pending outline as an area with the current area kind.
void Plot_FlushArea(Workspace* w, int32_t tag);
// Draws the vertex list as a 1-mil line (the list is taken).
void Plot_ThinLine(Workspace* w, SList* vertices, int32_t tag);
