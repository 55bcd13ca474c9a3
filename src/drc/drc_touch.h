#pragma once
// The touch tests and distances the design rule checks share with the net check and the editors:
// extents of flashes and pads, whether a point, a flash or an item touches another object, whether
// two paths cross, box distances, the octagon ring, and the D-code tests. Pure computations:
// nothing changes the design. Touching means a distance below 1; 715,000,000 (kMeasFar) stands
// for a distance that cannot be computed and never touches.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;
struct DcodeTable;
struct Item;
struct Layer;
struct Padstack;
struct NetNode;
struct SList;
struct Via;
struct Workspace;

Box Drc_FlashExtents(Workspace* w, int32_t x, int32_t y, int32_t aperture); // the point grown by the aperture
Box Drc_PadExtents(Workspace* w, const NetNode* node);
// The union of the flash extents of the padstack's real pads at (x, y); the point without one.
Box Drc_PadstackExtents(Workspace* w, const Padstack* padstack, int32_t x, int32_t y);
// The nine points of a closed octagon of the width about (x, y): h = width / 2, k = h times
// 0.41428571428571426 truncated.
void Drc_OctagonRing(int32_t x, int32_t y, int32_t width, GeomPoint out[9]);
// Replaces the best distance and its points when the candidate's absolute value is smaller; 1 then.
int Drc_KeepNearest(int32_t candidate, GeomPoint a, GeomPoint b, int32_t* best, GeomPoint* bestA, GeomPoint* bestB);

// D-code tests of a table index.
int Drc_IsRealDcode(Workspace* w, int32_t aperture);                          // in the table and not null
int Drc_IsNoPadOrCustom(const DcodeTable* t, int32_t aperture);               // outside, null or custom
int Drc_IsPadBelowSize(const DcodeTable* t, int32_t aperture, int32_t limit); // or X size below the limit

// Touch tests (1 or 0).
int Drc_FlashesTouch(const Aperture* a, int32_t ax, int32_t ay, const Aperture* b, int32_t bx, int32_t by);
// A round flash of the width (at least 10 units) at (x, y) and the D-code's flash at (x2, y2).
int Drc_RoundTouchesFlash(Workspace* w, int32_t x, int32_t y, int32_t width, int32_t x2, int32_t y2,
                          int32_t aperture);
// The D-code's flash at (x, y) and a LINE, CIRC, ARC or POLYGON drawn with its own pen; 0 for RECT
// and TEXT items and for no item.
int Drc_FlashTouchesItem(Workspace* w, int32_t x, int32_t y, int32_t aperture, const Item* item);
int Drc_RoundTouchesItem(Workspace* w, int32_t x, int32_t y, int32_t width, const Item* item);
int Drc_PointTouchesItem(Workspace* w, int32_t x, int32_t y, const Item* item); // a 10-unit flash
int Drc_PointTouchesNode(Workspace* w, int32_t x, int32_t y, const NetNode* node);
// A 10-unit flash at the point and the via's pad on the layer; 0 without a pad there.
int Drc_PointTouchesViaPad(Workspace* w, const Layer* layer, int32_t x, int32_t y, const Via* via);
// The flash at (x, y) and the path drawn with the pen (a path of fewer than two vertices never).
int Drc_FlashTouchesPath(Workspace* w, int32_t x, int32_t y, const Aperture* flash, const SList* path,
                         const Aperture* pen);
// A rectangle flash of the box (one unit wider and higher, about its centre in integer halves)
// against the path or the ARC item drawn with the pen; the touching point goes out.
int Drc_BoxTouchesPath(Workspace* w, Box box, const SList* path, const Aperture* pen, GeomPoint* at);
int Drc_BoxTouchesArc(Workspace* w, Box box, const Item* arc, const Aperture* pen, GeomPoint* at);
// Two circles (centre, radius, pen width): concentric circles always touch; with the
// crossing-only flag only those; otherwise the gap between the rings below half the two widths.
int Drc_CirclesTouch(GeomPoint c1, int32_t r1, int32_t w1, GeomPoint c2, int32_t r2, int32_t w2, int crossingOnly);
// Two drawn items of kinds LINE, CIRC, ARC and POLYGON, each with its pen (the aperture of its
// record): a crossing test first (centre lines, or a line in a polygon's area), which decides with
// the crossing-only flag; else the drawn shapes touch when their distance is below 1; the circle
// formulas take the flag themselves. boxB is B's extents. A set split flag cuts paths at the
// crossings the line tests find. RECT and TEXT items, and a missing pen, never touch.
int Drc_ItemsTouch(Workspace* w, Item* a, const Aperture* penA, Item* b, const Aperture* penB, Box boxB,
                   int crossingOnly, int split);
// The net check's variant of kinds LINE, ARC and POLYGON, and TEXT as the second item (by its
// box, boxB): never splits, reports where the items touch. Pens are D-code indices resolved
// through each item's record (an item with its own width draws with the round of that width).
// CIRC items and a first TEXT item never touch; a polygon and a text compare by distance alone.
int Drc_ItemsTouchNet(Workspace* w, const Item* a, int32_t apertureA, const Item* b, int32_t apertureB, Box boxB,
                      int crossingOnly, GeomPoint* at);

// 0 when the boxes overlap or one holds the other, else the least distance between them.
int32_t Drc_BoxesDistance(Box a, Box b);
