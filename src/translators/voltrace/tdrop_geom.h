#pragma once
// Plane geometry of the teardrop builders, on integer points in internal units.
//
// Glossary
//   arc      a circle's centre and radius with a start angle and a signed sweep (radians,
//            positive counter-clockwise); the full circle is start 0, sweep 2 pi
//   chord    the segment between the two points where a teardrop meets its pad
//   span     the part of the chord the fan of draws covers, its ends E1 and E2
//
// Every primitive computes in doubles and rounds its points half away from zero unless it says
// otherwise. The tolerances are part of the behaviour: points within 100 units of a segment's end
// count as on it, a discriminant within 100 (200 for two circles) as a touching contact.
// Results of the intersections: -1 none; 0 two points (both written); 1 one point (the first).
#include <cstdint>

#include "translators/voltrace/vtr_import.h"

struct TdropArc {
    VtrPoint centre {};
    double radius = 0.0;
    double start = 0.0, sweep = 0.0;
};

// Half away from zero, held in the int32 range.
int32_t Tdrop_Round(double v);
double Tdrop_Distance(VtrPoint a, VtrPoint b);
// Directions in [0, 2 pi): straight atan2, and the quadrant form of the outline builder.
double Tdrop_PointAngle(VtrPoint from, VtrPoint to);
double Tdrop_DirectionAngle(VtrPoint from, VtrPoint to);
// 0 when p's direction from the centre lies within the arc's sweep, else -1.
int Tdrop_AngleOnArc(VtrPoint centre, double start, double sweep, VtrPoint p);
// 1 when the angle lies within 0.2 degree of the range, else 0.
int Tdrop_AngleInRange(double a, double low, double high);
// 0 when p (taken to lie on the line ab) counts as on the segment, else -1.
int Tdrop_PointOnSegment(VtrPoint a, VtrPoint p, VtrPoint b);
// 0 inside (borders included), -1 outside.
int Tdrop_InBox(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, VtrPoint p);
// Where the segment s0 s1 crosses the arc; both candidates must lie on the arc and the segment.
int Tdrop_SegmentHitsArc(const TdropArc& arc, VtrPoint s0, VtrPoint s1, VtrPoint* p, VtrPoint* q);
// With check as above; without it the bare line-circle result: 1 touching, 0 two points, -1 none.
int Tdrop_SegmentHitsArcFirst(const TdropArc& arc, VtrPoint s0, VtrPoint s1, VtrPoint* p, VtrPoint* q, bool check);
// -1 when the line through a and b misses the circle, else 1.
int Tdrop_LineCircle(VtrPoint c, double r, VtrPoint a, VtrPoint b);
// The meeting points of two circles, the first from the positive root: 0, or -1 none.
int Tdrop_CircleCircle(VtrPoint c1, VtrPoint c2, double r1, double r2, VtrPoint* p, VtrPoint* q);
// 0 two points, 1 one touching point (the first), -1 none.
int Tdrop_CirclesMeet(VtrPoint c1, double r1, VtrPoint c2, double r2, VtrPoint* p, VtrPoint* q, bool allowMiss);
// Where line ab crosses line cd: 0, or -1 parallel or (check on) off either segment.
int Tdrop_CrossLines(VtrPoint a, VtrPoint b, VtrPoint c, VtrPoint d, VtrPoint* out, bool check);
// a1 x + b1 y + c1 = 0 and a2 x + b2 y + c2 = 0: 0, or -1 parallel or degenerate.
int Tdrop_SolveLines(double a1, double b1, double c1, double a2, double b2, double c2, double* x, double* y);
// y = k1 x + q1 and y = k2 x + q2: 0, or -1 for equal slopes.
int Tdrop_SlopeLines(double k1, double k2, double q1, double q2, double* x, double* y);
// The line y = k x + q across the circle: 0 with both points, -1 none.
int Tdrop_SlopeLineCircle(VtrPoint c, double r, double k, double q, double* x1, double* y1, double* x2, double* y2);
// The first crossing of the arc through p with the box border (bottom, top, left, right): 0 or -1.
int Tdrop_ArcLeavesBox(VtrPoint p, VtrPoint centre, double start, double sweep, int32_t xmin, int32_t ymin,
                       int32_t xmax, int32_t ymax, VtrPoint* out);
// The span of the given length on the chord pq about the inner points m and n: 0 or -1.
int Tdrop_ChordSpan(VtrPoint p, VtrPoint q, VtrPoint m, VtrPoint n, double span, VtrPoint* e1, VtrPoint* e2);
// The number of draws of that width over the span: 2 to 97, or 98 for too many.
int Tdrop_DrawCount(double span, double width);
// The arc that leaves b in the direction from a to b and ends at e: 0, 3 straight, -1 degenerate.
int Tdrop_TangentArc(VtrPoint a, VtrPoint b, VtrPoint e, VtrPoint* centre, double* radius, double* start,
                     double* sweep);
// The two circles that touch the line t0 t1 at t1 and the circle of radius m about e from
// outside, one either side of the line: 0, or -1.
int Tdrop_TangentCircles(VtrPoint t0, VtrPoint t1, VtrPoint e, double m, VtrPoint* c1, VtrPoint* c2, double* r1,
                         double* r2);
// A second point of the tangent at t to the circle about g, counter-clockwise from t.
VtrPoint Tdrop_ArcTangentPoint(VtrPoint g, VtrPoint t);
// The internal centre of similitude of circles apart, else the external one: 0, or -1.
int Tdrop_SimilitudeCentre(VtrPoint c1, double r1, VtrPoint c2, double r2, VtrPoint* out);
