#pragma once
// Crossing points and touch tests of circles and arcs with points, segments, lines, boxes, other
// circles and other arcs. Results are counts of crossing points (0, 1, 2, and -1 where stated)
// written to caller-supplied outputs, the first always filled before the second. Vertex-list
// results are new lists owned by the caller (points with flag 0, so a point equal to the one
// before it is dropped). Arc convention as in geom_arc.h.
#include "model/geom_intersect.h"
#include "model/geom_types.h"

struct SList;

// 1 when the point lies in the circle's box and its truncated distance from the centre is at most r.
int Geom_PointInCircle(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r);
int Geom_SegmentTouchesDisc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r);
int Geom_IntersectSegmentCircle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                                GeomPoint* out1, GeomPoint* out2);
int Geom_IntersectSegmentArc(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                             GeomPoint* out1, GeomPoint* out2);
int Geom_IntersectSegmentArcDir(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                                int flag, GeomPoint* out1, GeomPoint* out2);
// The points where the line meets the circle; 1 for a tangent within one unit. A line through
// the centre gives its two points along the line's own direction.
int Geom_IntersectLineCircle(GeomLine line, int32_t cx, int32_t cy, int32_t r, GeomPoint* out1, GeomPoint* out2);
int Geom_IntersectLineArc(GeomLine line, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out1,
                          GeomPoint* out2);
int Geom_IntersectLineArcDir(GeomLine line, GeomPoint centre, GeomPoint start, GeomPoint end, int flag,
                             GeomPoint* out1, GeomPoint* out2);
// 0, 1 (touching: the point in both outputs), 2, or -1 for the same circle (nothing written).
int Geom_IntersectCircles(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2, GeomPoint* out1,
                          GeomPoint* out2);
// -1 when the arc lies on the circle itself.
int Geom_IntersectCircleArc(int32_t cx, int32_t cy, int32_t r, GeomPoint centre, GeomPoint start, GeomPoint end,
                            GeomPoint* out1, GeomPoint* out2);
// Points on both arcs. Two arcs of the same circle report the end points each has on the other.
int Geom_IntersectArcs(GeomPoint centre1, GeomPoint start1, GeomPoint end1, GeomPoint centre2, GeomPoint start2,
                       GeomPoint end2, GeomPoint* out1, GeomPoint* out2);
int Geom_IntersectArcsDir(GeomPoint centre1, GeomPoint start1, GeomPoint end1, int flag1, GeomPoint centre2,
                          GeomPoint start2, GeomPoint end2, int flag2, GeomPoint* out1, GeomPoint* out2);
// Cosine of the angle at centre 1 between the centre line and a crossing point, within [-1, 1].
double Geom_CosineRule(int32_t r1, int32_t r2, int32_t e);
SList* Geom_IntersectBoxCircle(Box box, int32_t cx, int32_t cy, int32_t r);
SList* Geom_IntersectBoxArc(Box box, GeomPoint centre, GeomPoint start, GeomPoint end);
int Geom_BoxTouchesDisc(Box box, int32_t cx, int32_t cy, int32_t r);
// 1 when the circle's outline lies in the box or crosses an edge (a box inside the circle gives 0).
int Geom_BoxMeetsCircle(Box box, int32_t cx, int32_t cy, int32_t r);
int Geom_BoxMeetsArc(Box box, GeomPoint centre, GeomPoint start, GeomPoint end);
// (xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin, ymin).
void Geom_BoxCornerPoints(Box box, GeomPoint out[5]);
// Replaces the point by P1 when within 1 unit of it, else by P2 when within 1 unit of P2.
void Geom_SnapToEnd(GeomPoint* point, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
