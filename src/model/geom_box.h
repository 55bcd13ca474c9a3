#pragma once
// Boxes, points and the distances from a point to points, segments, paths, boxes and arcs: the
// base of the integer geometry library. Every operation is a free function without state.
//
// Rounding is named per operation (geom_types.h): truncate, round (half away from zero), or
// halve ((a + b) / 2 toward zero). Box arguments in tests are whole boxes in Box order.
#include <cstdint>

#include "model/geom_types.h"

struct SList;

// Construction and update: each writes the box in place and returns it.
Box* Geom_SetBox(Box* box, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin); // no reordering
Box* Geom_BoxFromCorners(Box* box, GeomPoint lowerLeft, GeomPoint upperRight);
Box* Geom_BoxFromPoints(Box* box, GeomPoint lowerLeft, GeomPoint upperRight);
void Geom_SortCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* lowerLeft, GeomPoint* upperRight);
Box Geom_MakeBox(GeomPoint a, GeomPoint b); // normalised
Box* Geom_BoxAroundPoint(Box* box, int32_t x, int32_t y, int32_t r);
Box* Geom_BoxAroundPointXY(Box* box, int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight);
void Geom_BoxCorners(const Box* box, GeomPoint* lowerLeft, GeomPoint* upperRight);
GeomPoint Geom_BoxCenter(const Box* box); // halving
Box* Geom_OffsetBox(Box* box, int32_t dx, int32_t dy); // null box: null
Box* Geom_CentreBoxAt(Box* box, int32_t x, int32_t y); // null-safe; keeps the size
Box* Geom_InflateBox(Box* box, int32_t dx, int32_t dy); // negative values shrink
// Inline: walks over a ring's vertices grow a box by it at every vertex.
inline Box* Geom_BoxAddPoint(Box* box, GeomPoint p)
{
    if (!box)
        return nullptr;
    box->xmin = p.x < box->xmin ? p.x : box->xmin;
    box->ymin = p.y < box->ymin ? p.y : box->ymin;
    box->xmax = p.x > box->xmax ? p.x : box->xmax;
    box->ymax = p.y > box->ymax ? p.y : box->ymax;
    return box;
}
Box* Geom_BoxUnionCoords(Box* box, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
Box* Geom_BoxUnion(Box* box, const Box* other);
Box* Geom_BoxIntersect(Box* box, const Box* other); // boxes that do not meet give an empty box
Box* Geom_NormalizeBox(Box* box);

// Value forms, for code that builds and compares boxes as it goes. Growth adds in 64 bits and
// saturates, so a box near the limit never wraps round: Geom_BoxGrown at the int32 range,
// Geom_BoxGrownInLimit at -kGeomLimit and kGeomLimit (boxes handed on to the polygon engine). A
// negative amount shrinks; a box shrunk past its centre comes out inverted (xmin > xmax).
Box Geom_BoxGrown(Box b, int64_t by);
Box Geom_BoxGrownXY(Box b, int64_t dx, int64_t dy);
Box Geom_BoxGrownInLimit(Box b, int64_t by);
Box Geom_BoxAt(GeomPoint p, int64_t halfWidth, int64_t halfHeight); // around p, saturating
Box Geom_BoxesUnion(Box a, Box b);  // the least box holding both; kGeomEmptyBox is neutral
Box Geom_BoxesCommon(Box a, Box b); // the part both hold; boxes that do not meet give an inverted box
int64_t Geom_BoxWidth(Box b);       // xmax - xmin in 64 bits: the full int32 range fits
int64_t Geom_BoxHeight(Box b);
int Geom_BoxHasArea(Box b);         // xmin < xmax and ymin < ymax: no line, point or inverted box
int Geom_BoxesEqual(Box a, Box b);

// Tests (1 or 0 unless said otherwise); edges belong to the box.
int Geom_PointInBox(int32_t x, int32_t y, Box box);
inline int Geom_BoxHolds(Box box, GeomPoint p) { return Geom_PointInBox(p.x, p.y, box); }
int Geom_SegmentInBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box); // both ends in it
int Geom_BoxesOverlap(Box a, Box b); // touching edges overlap; kGeomEmptyBox meets nothing
int Geom_BoxContains(Box outer, Box inner); // edges included: a box contains itself
// 1 when a lies inside b (equal boxes included), else 2 when b lies inside a, else 0.
int Geom_BoxInBox(Box a, Box b);
int Geom_BoxesCross(Box a, Box b); // overlap without either lying inside the other

// Points.
int Geom_PointsEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int Geom_PointsNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance);
int Geom_Between(int32_t a, int32_t b, int32_t v); // bounds included, a and b in either order
// 1 when the point lies in the segment's range grown by one unit on each side.
int Geom_PointInSegmentRange(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Geom_Midpoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* out); // halving
GeomPoint Geom_AddOffset(int32_t x, int32_t y, int32_t dx, int32_t dy);
void Geom_SwapPoints(GeomPoint* a, GeomPoint* b);
// Exchanges the points when flag is 1: turns a clockwise arc (flag 1) into the counter-clockwise
// arc with the same end points.
void Geom_SwapPointsIf(GeomPoint* a, GeomPoint* b, int flag);
// Writes n + 1 points, out[i] = in[i] + (dx, dy) for i = 0 to n.
void Geom_OffsetPointArray(int32_t dx, int32_t dy, int n, GeomPoint* out, const GeomPoint* in);

// Distances.
// Exact truncated distance (an integer square root of the exact 64-bit sum of squares).
int32_t Geom_Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double Geom_DistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double Geom_DistanceF(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t Geom_PathLength(const SList* vertices); // 0 for fewer than two vertices
// Distance and nearest point (in doubles) to the segment (flag 1) or to its whole line (flag 0).
// On a tie the foot of the perpendicular wins over the end points and P2 over P1.
double Geom_PointSegmentDistanceF(double px, double py, double x1, double y1, double x2, double y2, int flag,
                                  double* outX, double* outY);
// The same with the distance and the nearest point rounded.
int32_t Geom_PointSegmentDistance(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int flag, GeomPoint* out);
// Least distance to the path's segments and its nearest point (the first segment that reaches
// the minimum); 715,000,000 and nothing written for fewer than two vertices.
int32_t Geom_PointPathDistance(int32_t px, int32_t py, const SList* vertices, GeomPoint* out);
// Distance to the box outline and the nearest edge point; negative inside, 0 on an edge.
int32_t Geom_PointBoxDistance(int32_t px, int32_t py, Box box, GeomPoint* out);
// The point at distance d from P2 towards P1, and the remaining length L - d.
int32_t Geom_PointTowards(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, GeomPoint* out);
// (r*P1 + (L - r)*P2) / L in doubles, truncated; P1 when L is 0, P2 when r is 0.
void Geom_PointFromEnd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t length, int32_t r, GeomPoint* out);
// Signed distance to the counter-clockwise arc (negative inside its circle) and the nearest point.
int32_t Geom_PointArcDistance(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out);
// The same for an arc given with a direction flag (1 clockwise).
int32_t Geom_PointArcDistanceDir(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end, int flag,
                                 GeomPoint* out);
// Least distance between two segments; 0 when they meet (nothing written). out1 lies on the
// first segment, out2 on the second.
int32_t Geom_SegmentsDistance(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, GeomPoint* out1,
                              GeomPoint* out2);
