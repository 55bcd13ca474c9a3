#pragma once
// The area fill's raster phase: which copper of other nets bounds the area around a click.
//
// Raster   (W + 1) x (H + 1) cells of 2 bits, four to a byte (slot 0 the top two bits), rows of
//          (W + 4) / 4 bytes; cell (c, r) stands for the world point (c s + xmin, r s + ymin). A
//          position outside the raster addresses cell (0, 0).
// Values   0 free, 1 obstacle, 2 flooded, 3 belongs to a collected border object.
// Limits   the raster takes at most kAFillMaxBytes and the flood at most kAFillMaxStack pending
//          cells: a region past either is refused (kAFillTooLarge), never allocated.
// Round    to the nearest integer, halves toward zero.
//
// Obstacles are the flashes (nodes and via pads) and the lines, circles and arcs of the active
// layer whose net is not the pour's, painted as outlines grown by the clearance; the flood from
// the click is 4-connected and fails when it reaches the raster's edge. The border objects are
// the obstacles whose outline cells touch the flooded region.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct Layer;
struct Net;
struct Workspace;

constexpr int64_t kAFillMaxBytes = int64_t(32) << 20;
constexpr int64_t kAFillMaxStack = int64_t(4) << 20;

// Results of the raster phase.
constexpr int kAFillFound = 0;     // border objects were collected
constexpr int kAFillFailed = 1;    // the click lies on an obstacle, the area is open, none found
constexpr int kAFillTooLarge = 3;  // the raster or the flood would pass its limit

struct AFillRaster {
    int32_t width = 0; // W: columns 0..W
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    double step = 0;
    int32_t xmin = 0;
    int32_t ymin = 0;
    std::vector<uint8_t> bits;
};

int32_t AFill_Round(double value);
// Sizes and clears the raster for the window; 1 for a window without width or height, 3 over the
// memory limit (nothing allocated), else 0.
int AFill_Init(AFillRaster* r, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, double step);
int AFill_GetCell(const AFillRaster* r, int32_t col, int32_t row);
void AFill_SetCell(AFillRaster* r, int32_t col, int32_t row, int value);
void AFill_CellOf(const AFillRaster* r, int32_t x, int32_t y, int32_t* col, int32_t* row);
// Painting in cells: line edges offset by e either side, strokes (edges plus end circles when e is
// 2 or more), circle and rectangle outlines, arcs in world units as 10-degree chords.
void AFill_PaintLineEdges(AFillRaster* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e, int v);
void AFill_PaintStroke(AFillRaster* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e, int v);
void AFill_PaintCircle(AFillRaster* r, int32_t cx, int32_t cy, int32_t radius, int v);
void AFill_PaintRect(AFillRaster* r, int32_t cx, int32_t cy, int32_t hx, int32_t hy, int v);
void AFill_PaintArc(AFillRaster* r, GeomPoint centre, GeomPoint start, GeomPoint end, int32_t e, int v);
// Floods the free cells 4-connected from the cell: 1 closed, 0 open at the raster's edge (the
// flooded cells stay 2), -1 when the pending cells would pass the limit.
int AFill_Flood(AFillRaster* r, int32_t col, int32_t row);

// A border object: a net node (flash), a via or a drawn item, with its net.
struct AFillBorder {
    int kind; // kSelNode, kSelVia or 1 (a layer object)
    void* object;
    Net* net;
};

struct AFillRequest {
    int32_t x;          // the click, world units
    int32_t y;
    int32_t clearance;  // 0 for "Fill to Border"
    int32_t resolution; // -1 by the view, 0..12,699 by the clearance, 12,700 or more entered
    const char* net;    // the pour's net name; empty or null for none
    Layer* layer;       // the active layer
    // The visible view: its centre and world and screen sizes.
    GeomPoint centre;
    int32_t worldWidth;
    int32_t worldHeight;
    int32_t screenWidth;
    int32_t screenHeight;
};

// The raster phase over the design; the border objects go to `borders`.
int AFill_FindBorders(Workspace* w, const AFillRequest& request, std::vector<AFillBorder>* borders);
// The request's view fields from the current editor's view.
void AFill_ViewOf(Workspace* w, AFillRequest* request);
