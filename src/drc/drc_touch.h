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
struct LayerSetMember;
struct Padstack;
struct NetNode;
struct SList;
struct Workspace;

Box Drc_FlashExtents(Workspace* w, int32_t x, int32_t y, int32_t aperture); // the point grown by the aperture
Box Drc_PadExtents(Workspace* w, const NetNode* node);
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
// 1 when a segment of path A crosses a segment of path B (end points within 1 unit count).
int Drc_PathsCross(const SList* a, const SList* b);
// Two circles (centre, radius, pen width): concentric circles always touch; with the
// crossing-only flag only those; otherwise the gap between the rings below half the two widths.
int Drc_CirclesTouch(GeomPoint c1, int32_t r1, int32_t w1, GeomPoint c2, int32_t r2, int32_t w2, int crossingOnly);
// Two drawn items of kinds LINE, CIRC, ARC and POLYGON: crossing centre lines touch; with the
// crossing-only flag nothing else does (two circles by their own formula); otherwise the drawn
// shapes touch when their distance is below 1. RECT and TEXT items never touch.
int Drc_ItemsTouch(Workspace* w, const Item* a, const Item* b, int crossingOnly);

// 0 when the boxes overlap or one holds the other, else the least distance between them.
int32_t Drc_BoxesDistance(Box a, Box b);
// Which layers a padstack reaches: without a layer stack (a used layer set of type 0) the
// members of its span, or every layer without a span; with one, the stack's members next to which
// (after, or before when it is not the first) a type-18 member carries a pad of the padstack.
int Drc_SpanMemberHasPad(const LayerSetMember* member, const Padstack* padstack);
int Drc_PadstackOnLayer(Workspace* w, const Padstack* padstack, const Layer* layer);
// A plane layer (type 2) on which the padstack has no pad or a custom one: its thermal.
int Drc_PlaneLayerPadIsThermal(Workspace* w, const Padstack* padstack, const Layer* layer);
// Some layer of the padstack's span (in order), or of the current layer list when the span is not
// found, passes the thermal test.
int Drc_HasPlaneConnection(Workspace* w, const Padstack* padstack);

// A LINE whose first vertex carries the teardrop flag.
int Drc_IsTeardropLine(const Item* item);
