#pragma once
// Line and segment geometry: line equations, segment intersection, segments against boxes, the
// clipping of segments and paths to a box, crossing and containment tests of outlines, and a
// window clipper with its own clip window. Circles and arcs are in geom_circle.h.
//
// Intersection result codes: 0 no common point; 1 the segments meet, the point is given; 2 an
// end point of the first segment lies within 1 unit (in x and in y) of an end point of the
// second, that end point is given (only with the end-point check); -1 parallel or collinear and
// no common point settled (only without the end-point check).
#include "model/geom_types.h"

struct SList;

// The line a*x + b*y + c = 0.
struct GeomLine {
    double a;
    double b;
    double c;
};

// Segment 1 from P1 to P2, segment 2 from P3 to P4. The tolerant form rejects a side only when
// both end points lie more than 1 unit from the other segment's line on the same side; the
// strict form whenever they lie on the same side at all. Integral inputs are decided in exact
// integer arithmetic, others in doubles; the point is rounded half away from zero.
int Geom_IntersectSegmentsF(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            int endPointCheck, int32_t* outX, int32_t* outY);
int Geom_IntersectSegmentsStrictF(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4, int endPointCheck, int32_t* outX, int32_t* outY);
int Geom_IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                           int32_t y4, int endPointCheck, GeomPoint* out);

// 1 when the point lies within 1 unit of an end point, or less than 1 unit from the segment's
// line and within its range grown by 1.
int Geom_PointOnSegment(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The line through two points, normalised so that the coefficient of smaller magnitude is 1.
void Geom_LineEquation(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomLine* out);
void Geom_NormalizeLine(GeomLine* line);
int32_t Geom_LineDistance(int32_t px, int32_t py, GeomLine line); // signed, truncated; 0 for a = b = 0
// 1 and the truncated solution of two line equations; 0 when the lines are equal in a and b or
// parallel.
int Geom_Solve2x2(double a1, double b1, double c1, double a2, double b2, double c2, GeomPoint* out);
int Geom_SegmentsCrossEq(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4);
// Exact tests of points and segments anywhere in the coordinate range (products in 128 bits): the
// turn a-b-c (1 left, -1 right, 0 in line); p, in line with a and b, on the closed segment ab;
// the closed segments ab and cd share a point.
int Geom_TurnSign(GeomPoint a, GeomPoint b, GeomPoint c);
bool Geom_InLineOnSegment(GeomPoint a, GeomPoint b, GeomPoint p);
bool Geom_SegmentsMeet(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d);
// 1 when two of the points lie within the tolerance of each other, or the three lie in line; a
// factor above 1 lets the middle point stand off the line by a fraction of the shorter leg.
int Geom_ThreePointsInLine(GeomPoint a, GeomPoint b, GeomPoint d, int32_t tolerance, double factor);

// Segments against boxes.
int Geom_SegmentCrossesRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box); // meets an edge
int Geom_SegmentMeetsBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box);    // any part in it
// Crossing points with the edges (left, bottom, right, top), at most two; their number.
int Geom_SegmentBoxCrossings(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* out1,
                             GeomPoint* out2);
// 1 and the visible part of the segment, running the same way; 0 when nothing lies in the box.
int Geom_ClipSegmentToBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* a, GeomPoint* b);
int Geom_PointOnBoxEdge(int32_t px, int32_t py, Box box);

// Path clipping for drawing: a new vertex list holding the visible part of the path, flags 1
// inside, 3 on the box outline (crossings, edge vertices and corners put in for runs outside),
// 0 for a closing vertex; null when nothing is visible (or the path has fewer than two
// vertices). A closed path around the box gives the box outline. The caller frees the list.
SList* Geom_ClipPathToBox(const SList* path, Box box);

// Outlines.
int Geom_CountPathCrossings(const SList* pathA, const SList* pathB, Box box, int limit);
int Geom_PathsCross(const SList* pathA, const SList* pathB, Box boxA, Box boxB);
// 2 when polygon B lies inside A, 1 when A lies inside B, 0 otherwise.
int Geom_PolygonRelation(const SList* polygonA, const SList* polygonB, Box boxA, Box boxB);
// 1 when the point lies inside the polygon of the outline or on its boundary (even-odd rule,
// exact); the outline is taken as closed whether or not its last vertex repeats the first.
int Geom_PointInPolygon(int32_t x, int32_t y, const SList* outline);

// The window clipper (outcode method in doubles) and the clip window its caller keeps, zero until
// set. Outcode: 1 left, else 2 right; plus 4 below, else 8 above; 0 inside, edges included.
struct GeomClipWindow {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};
void Geom_SetClipWindow(GeomClipWindow* window, int32_t left, int32_t bottom, int32_t right, int32_t top);
int Geom_ClipOutcode(const GeomClipWindow& window, double x, double y);
// Clips the segment in place; 1 when a part remains, 0 (coordinates untouched) when none does.
int Geom_ClipSegment(const GeomClipWindow& window, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
