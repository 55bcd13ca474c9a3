#pragma once
// Point-on and point-in tests, the crossing tests (some of which can cut the paths they test at
// the crossings) and the circle touch formulas of the design rule checks. Pure computations,
// except that a set split flag inserts the crossing points into the tested paths as vertices.
#include <cstdint>

#include "model/geom_types.h"

struct Item;
struct SList;
struct Workspace;

// The point on a LINE's centre line (segments whose box meets the query box; a set insert flag
// puts the point into the path after the hit segment's first vertex), on an ARC, or in a POLYGON
// (fill kinds 0 and 1 inside the outline and out of the voids, 2 on a child item).
int Drc_PointOnItem(int32_t x, int32_t y, Box query, Item* item, int insert);
// The point in the area a LINE or ARC covers with its pen, or in a POLYGON as above.
int Drc_PointInDrawnItem(Workspace* w, int32_t x, int32_t y, const Item* item);

// Crossing tests. A set split flag inserts each crossing point into both paths; segments whose end
// points lie within 1 unit on both axes cross there.
int Drc_PathsCross(SList* a, SList* b, int split);
int Drc_PathsCrossAt(const SList* a, const SList* b, GeomPoint* at); // the first crossing
int Drc_PathCrossesArc(const Item* arc, SList* path, Box box, int split);
int Drc_PathCrossesArcIn(const Item* arc, const SList* path, Box box, GeomPoint* at);
// 1 when a segment crosses an edge of the box; the crossing points of that segment.
int Drc_PathCrossesBox(const SList* path, Box box, GeomPoint* out1, GeomPoint* out2);
// Segments (box meeting the given box) that cross the circle, counted up to the limit.
int Drc_CountPathCircleCrossings(int32_t cx, int32_t cy, int32_t r, SList* path, Box box, int split, int limit);
int Drc_PathCrossesCircle(int32_t cx, int32_t cy, int32_t r, SList* path, Box box, int split);
// A path or arc meets a polygon when it crosses the outline (or a child, fill kind 2) or lies in
// the filled area (its first point inside the outline and out of the voids).
int Drc_PathMeetsPolygon(Workspace* w, const SList* path, const Item* polygon);
int Drc_ArcMeetsPolygon(const Item* arc, Box arcBox, const Item* polygon);
int Drc_ChildrenMeetPolygon(Workspace* w, const SList* children, const Item* polygon);
int Drc_PolygonsMeet(Workspace* w, const Item* a, const Item* b);
// The same for the net check, with the place they meet: the crossing, the first point that lies
// in the area, or the measure's point on A.
int Drc_PathMeetsPolygonNet(Workspace* w, const SList* path, const Item* polygon, GeomPoint* at);
int Drc_ArcMeetsPolygonNet(const Item* arc, Box arcBox, const Item* polygon, GeomPoint* at);
int Drc_ChildrenMeetPolygonNet(Workspace* w, const SList* children, const Item* polygon, GeomPoint* at);
int Drc_PolygonsMeetNet(Workspace* w, const Item* a, const Item* b, GeomPoint* at);
// The circle crosses the outline (fill kind 0), the hatch outline (1) or a child (2); voids
// are not tested.
int Drc_CircleCrossesPolygon(int32_t cx, int32_t cy, int32_t r, Box box, const Item* polygon);

// Circle formulas: a circle (centre, radius r, pen width w) against a path, an arc or a polygon.
int Drc_CircleTouchesPath(int32_t cx, int32_t cy, int32_t r, int32_t w, Box box, SList* path, int32_t pathWidth,
                          int split, int crossingOnly);
int Drc_CircleTouchesArc(int32_t cx, int32_t cy, int32_t r, int32_t w, GeomPoint centre, GeomPoint start,
                         GeomPoint end, int32_t arcWidth, int crossingOnly);
int Drc_CircleTouchesPolygon(int32_t cx, int32_t cy, int32_t r, int32_t w, Box box, const Item* polygon,
                             int crossingOnly);
// The point of a fill kind 0 polygon's circle test: 0 at the first void the circle crosses, 1 at
// the first that holds the point.
int Drc_CirclePointInVoid(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py, const Item* polygon);

class Aperture;

// The flash at (x, y) against the segment drawn with its pen (the band, or the box moved along
// it): 0 inside, else the flash's distance from the nearest outline point; 715,000,000 without
// an outline.
int32_t Drc_FlashPenSegmentDistance(int32_t x, int32_t y, const Aperture* flash, GeomPoint s1, GeomPoint s2,
                                    const Aperture* pen);
// Two drawn paths whose centre lines do not cross: 1 and a touching point when their pens meet.
int Drc_PathsTouch(const SList* a, const Aperture* penA, const SList* b, const Aperture* penB, GeomPoint* at);
// A path of more than two vertices whose end flashes reach its own far segments: 1 the start, 2
// the end, 3 both (or the two end flashes touching each other), 0 neither.
int Drc_PathEndsTouch(const Aperture* pen, const SList* path);

// Pen and box distances (signed; 0 or below touching; 715,000,000 unknown). Out points may be
// null. A rectangular pen is the axis-aligned box of the half sizes; a round one the half width.
// From P to the pen placed at Q: the circle of the half width, or the rectangle Q +- the halves.
int32_t Drc_PointPenAtDistance(GeomPoint p, GeomPoint q, int rect, int32_t halfWidth, int32_t halfHeight,
                               GeomPoint* out);
// From P to the outline of the segment A-B drawn with the pen of the X and Y sizes.
int32_t Drc_PointPenDistance(GeomPoint p, GeomPoint a, GeomPoint b, int rect, int32_t sx, int32_t sy, GeomPoint* out);
int32_t Drc_PointRectPenDistance(GeomPoint p, GeomPoint a, GeomPoint b, const Aperture* ap);
int32_t Drc_BoxSegmentPenDistance(Box box, GeomPoint a, GeomPoint b, const Aperture* ap, GeomPoint* onBox,
                                  GeomPoint* onPen);
int32_t Drc_PenSegmentsDistance(GeomPoint a1, GeomPoint a2, const Aperture* ap1, GeomPoint b1, GeomPoint b2,
                                const Aperture* ap2);
// 0 when the circle crosses an edge of the box, else the least gap between the edges and the
// pen's two edge circles.
int32_t Drc_BoxCircleDistance(Box box, int32_t cx, int32_t cy, int32_t r, int32_t width);
// 0 when a segment crosses the box or starts in it, else the box's distance from the pen placed
// at the path's nearest point.
int32_t Drc_BoxPathDistance(Box box, const SList* path, int rect, int32_t sx, int32_t sy);
// By kind with the item's own width as its pen; other kinds give the current best.
int32_t Drc_BoxItemDistance(Box box, const Item* item, int32_t best);
int32_t Drc_BoxItemsDistance(Box box, const SList* items); // stops at 0 or below
// The box against a custom aperture's draw list placed at (x, y).
int32_t Drc_BoxCustomApDistance(Box box, int32_t x, int32_t y, const Aperture* ap);
