#pragma once
// The angular half of the geometry library: directions and angles, rotation of vectors and
// points, the arc conventions with arc boxes, lengths and points along arcs, circles through given
// points, tangent points, and the outlines built from them.
//
// Angles are doubles in degrees, except Geom_DirectionRad and the parallelism test (radians).
// Directions lie in (-180, 180], angles at a vertex in [0, 360).
//
// Arc convention: centre, start and end; the arc runs counter-clockwise from the start to the
// end; its radius is the distance from the centre to the start (truncated) unless one is given;
// a start equal to the end is the full circle. A direction flag of 1 means clockwise: the
// operations that take one exchange start and end first. Quadrants of a vector: 1 x >= 0, y >= 0;
// 2 x < 0, y >= 0; 3 x < 0, y < 0; 4 x >= 0, y < 0.
#include "model/geom_types.h"

struct SList;

// Directions and angles.
double Geom_DirectionRad(int32_t x1, int32_t y1, int32_t x2, int32_t y2); // 0 for equal points
double Geom_DirectionDeg(const GeomPoint* p1, const GeomPoint* p2);       // -90 for equal points
// The counter-clockwise angle from BA to BD, in [0, 360).
double Geom_AngleAtVertex(const GeomPoint* a, const GeomPoint* b, const GeomPoint* d);
double Geom_AngleAtVertexV(GeomPoint a, GeomPoint b, GeomPoint d);
double Geom_AngleAtVertexCw(GeomPoint a, GeomPoint b, GeomPoint d); // 360 minus it, 0 for 0
double Geom_AngleAtVertexDir(GeomPoint a, GeomPoint b, GeomPoint d, int flag);
// Brings the angle into [-0.001, period + 0.001] by whole periods; unchanged for a period of at
// most 0.001 in magnitude (or a value that is not finite). A negative period counts by its size.
double Geom_NormalizeAngle(double angle, double period);
int Geom_Quadrant(int64_t x, int64_t y);
double Geom_Cross(GeomPoint p1, GeomPoint p2, GeomPoint p3); // positive for a left turn at P2
int Geom_Side(GeomPoint p1, GeomPoint p2, GeomPoint p3);     // sign of Geom_Cross, exact
// 1 when the point lies inside the clockwise convex outline p[0..n] (p[n] repeats p[0]).
int Geom_PointInsideConvex(const GeomPoint* p, int n, int32_t x, int32_t y);
int Geom_DirectionsParallel(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, double tolerance);
int Geom_DirectionsPerpendicular(GeomPoint p1, GeomPoint p2, GeomPoint p3, double tolerance);
int Geom_FlipDirection(int flag); // 1 when the flag was not 1, else 0

// Rotation; integer results rounded half away from zero.
GeomPoint Geom_RotateVectorCosSin(int32_t x, int32_t y, double cosine, double sine);
GeomPoint Geom_RotateVector(int32_t x, int32_t y, double degrees); // counter-clockwise for positive
GeomPoint Geom_RotateByDirection(int32_t vx, int32_t vy, double dx, double dy);
GeomPoint Geom_PointAtDistance(int32_t x, int32_t y, int32_t vx, int32_t vy, double dx, double dy);
void Geom_ExtendSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, GeomPoint* out);
GeomPoint Geom_RotatePointAbout(int32_t cx, int32_t cy, int32_t px, int32_t py, double degrees);
GeomPoint Geom_RotatePointAboutSigned(int32_t cx, int32_t cy, int32_t px, int32_t py, double degrees, int flag);
// P turned about the vertex V by half the angle at V from P to Q.
void Geom_HalfAnglePoint(GeomPoint v, GeomPoint p, GeomPoint q, GeomPoint* out);
void Geom_HalfAnglePointDir(GeomPoint v, GeomPoint p, GeomPoint q, int flag, GeomPoint* out);
// A vector of length d at right angles to P1->P2, on its right; (0, 0) for equal points.
void Geom_PerpendicularOffset(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, int32_t* outX, int32_t* outY);
void Geom_RotateByDirectionF(double vx, double vy, double dx, double dy, double* outX, double* outY);
void Geom_OffsetRotatedF(double ox, double oy, double vx, double vy, double dx, double dy, double* outX,
                         double* outY);

// Arcs and circles.
Box* Geom_CircleBox(Box* box, int32_t cx, int32_t cy, int32_t r);
Box* Geom_ArcBox(Box* box, int32_t cx, int32_t cy, int32_t r, GeomPoint start, GeomPoint end);
double Geom_ArcLengthF(GeomPoint centre, GeomPoint start, GeomPoint end);
int32_t Geom_ArcLength(GeomPoint centre, GeomPoint start, GeomPoint end);
int32_t Geom_ArcLengthDir(GeomPoint centre, GeomPoint start, GeomPoint end, int flag);
double Geom_ArcDegreesOfLength(double length, double radius); // 0 for a radius of about 0
// P moved along its circle about M by the length (counter-clockwise unless flag is 1; a negative
// length turns the other way).
void Geom_PointAlongArc(int32_t cx, int32_t cy, int32_t px, int32_t py, int flag, int32_t length, GeomPoint* out);
// 1 when the point lies within 2 units of the arc's circle and within its sweep.
int Geom_PointOnArc(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end);
// 1 and the circle through three points; 0 and the circle on P1-P2 as diameter when in line.
int Geom_CircleThrough3Points(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint* centre, int32_t* radius);
void Geom_CircleOnDiameter(GeomPoint p1, GeomPoint p2, GeomPoint* centre, int32_t* radius);
// The circle through P2 whose centre lies on the horizontal (flag 0) or vertical (flag 1) through
// P1; always 1.
int Geom_CornerCircle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* centre, int32_t* radius, int flag);
// 0 and the two points where the tangents from P touch the circle; 1, nothing written, when P
// lies on or inside it.
int Geom_CircleTangentPoints(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r, GeomPoint* out1,
                             GeomPoint* out2);
double Geom_SafeReciprocal(double x); // 0 for about 0
double Geom_SumSquares(double x, double y);
double Geom_Square(double v);

// Outlines: new closed vertex lists (flags 0) that the caller frees.
SList* Geom_RectDrawOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);
SList* Geom_SegmentRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w); // clockwise
// Corners of a thermal spoke of width c along the positive x axis between the inner circle of
// diameter a and the outer one of diameter b: inner lower, outer lower, inner upper, outer upper.
void Geom_SpokeCorners(int32_t a, int32_t b, int32_t c, GeomPoint* out1, GeomPoint* out2, GeomPoint* out3,
                       GeomPoint* out4);
void Geom_SpokeCorners45(int32_t a, int32_t b, int32_t c, GeomPoint* out1, GeomPoint* out2, GeomPoint* out3,
                         GeomPoint* out4);
