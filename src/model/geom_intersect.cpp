// Segment intersection, line equations and the point-on-segment and collinearity tests.
//
// Glossary: line i is the line through segment i; r3 and r4 are the values of line 1's equation
// at P3 and P4 (their sign tells the side, r*r / L their squared distance, L = a*a + b*b); d is
// the denominator a1*b2 - a2*b1 of the crossing point, 0 for parallel lines. Integral inputs take
// the exact path (128-bit integers), so sides and the rounding of the crossing point are never
// misjudged near the coordinate limit; other inputs take the same steps in doubles.
#include "model/geom_intersect.h"

#include <initializer_list>
#include <algorithm>
#include <cmath>

#include "model/geom_box.h"
#include "model/internal/geom_exact.h"

using geom_exact::Wide;

namespace {

// The double path takes the lines as parallel when |d| is below this, since rounding can leave a
// small remainder there; the exact path compares d with 0 instead.
constexpr double kParallelDenominator = 0.0001;
// Geom_NormalizeLine takes a coefficient of this size or less as absent, so it never divides by
// one.
constexpr double kNearZero = 1e-6;
// Exact path bound: products of the line coefficients with coordinates stay below 2^63 and the
// squared side values below 2^127.
constexpr double kExactBound = 1073741824.0; // 2^30

// P1-P2 is segment 1 and P3-P4 is segment 2. Doubles hold every int32_t value exactly, so integer
// callers lose nothing before isExact picks the path.
struct Seg {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

// The tolerance holds per axis, so a diagonal offset of (1, 1) still counts as near.
bool near1(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) <= 1.0 && std::fabs(ay - by) <= 1.0; }

// The comparisons are strict and have no tolerance: boxes that share just an edge or a corner go
// on to the crossing test.
bool boxesMiss(const Seg& s)
{
    return std::max(s.x1, s.x2) < std::min(s.x3, s.x4) || std::min(s.x1, s.x2) > std::max(s.x3, s.x4) ||
           std::max(s.y1, s.y2) < std::min(s.y3, s.y4) || std::min(s.y1, s.y2) > std::max(s.y3, s.y4);
}

bool betweenD(double a, double b, double v) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Returns 2 when an end of segment 1 is near an end of segment 2. The point given is segment 1's
// own end, and P1 is tried before P2.
int endPointCode(const Seg& s, int32_t* ox, int32_t* oy)
{
    if (near1(s.x1, s.y1, s.x3, s.y3) || near1(s.x1, s.y1, s.x4, s.y4)) {
        *ox = Geom_Trunc(s.x1);
        *oy = Geom_Trunc(s.y1);
        return 2;
    }
    if (near1(s.x2, s.y2, s.x3, s.y3) || near1(s.x2, s.y2, s.x4, s.y4)) {
        *ox = Geom_Trunc(s.x2);
        *oy = Geom_Trunc(s.y2);
        return 2;
    }
    return 0;
}

// Parallel lines with the end-point check: an end point of one segment that lies on the other.
int parallelPoint(const Seg& s, int32_t* ox, int32_t* oy)
{
    struct P {
        double x, y;
    };
    auto put = [&](P p) {
        *ox = Geom_Trunc(p.x);
        *oy = Geom_Trunc(p.y);
        return 1;
    };
    const P p1{s.x1, s.y1}, p2{s.x2, s.y2}, p3{s.x3, s.y3}, p4{s.x4, s.y4};
    // Comparing x alone is enough: two horizontal segments get past boxesMiss only at the same y.
    // For (0,0)-(10,0) and (4,0)-(20,0), P3 has x = 4 within 0..10, so (4,0) is returned. The
    // vertical case below does the same with y.
    if (s.y2 == s.y1 && s.y4 == s.y3) {
        for (P p : {p3, p4})
            if (betweenD(s.x1, s.x2, p.x))
                return put(p);
        for (P p : {p1, p2})
            if (betweenD(s.x3, s.x4, p.x))
                return put(p);
        return 0;
    }
    if (s.x2 == s.x1 && s.x4 == s.x3) {
        for (P p : {p3, p4})
            if (betweenD(s.y1, s.y2, p.y))
                return put(p);
        for (P p : {p1, p2})
            if (betweenD(s.y3, s.y4, p.y))
                return put(p);
        return 0;
    }
    // Slanted segments need a real distance test, so they go through Geom_PointOnSegment in whole
    // units, with its tolerance of under one unit from the line.
    auto onSegment = [](P p, double ax, double ay, double bx, double by) {
        return Geom_PointOnSegment(Geom_Trunc(p.x), Geom_Trunc(p.y), Geom_Trunc(ax), Geom_Trunc(ay), Geom_Trunc(bx),
                                   Geom_Trunc(by));
    };
    for (P p : {p1, p2})
        if (onSegment(p, s.x3, s.y3, s.x4, s.y4))
            return put(p);
    for (P p : {p3, p4})
        if (onSegment(p, s.x1, s.y1, s.x2, s.y2))
            return put(p);
    return 0;
}

// Tells whether two points with line values ra and rb rule out a crossing. A value of 0 has no
// side and never rejects. Without strict, both points must also be more than one unit away,
// compared as squares to avoid a root: for the line (0,0)-(10,0), length is 100, so a point at y =
// 1 gives r*r = 100 and passes, while one at y = 2 gives 400.
template <class T>
bool sameSideRejects(T ra, T rb, T length, bool strict)
{
    bool sameSign = (ra > 0 && rb > 0) || (ra < 0 && rb < 0);
    if (strict)
        return sameSign;
    return sameSign && ra * ra > length && rb * rb > length;
}

// Half of |d| added to the numerator with the numerator's sign, then divided and truncated.
double roundedQuotient(double num, double d)
{
    double half = std::fabs(d) / 2.0;
    return (num >= 0.0 ? num + half : num - half) / d;
}

// Rounds to the nearest integer, halves away from zero, working on magnitudes and restoring the
// sign last. Doubling both terms keeps the half exact for an odd divisor: 7/2 gives (14+2)/4 = 4,
// and -7/2 gives -4. d must not be 0.
Wide roundedQuotientExact(Wide num, Wide d)
{
    Wide n = num < 0 ? -num : num;
    Wide m = d < 0 ? -d : d;
    Wide q = (2 * n + m) / (2 * m);
    return (num < 0) != (d < 0) ? -q : q;
}

// Returns 1 for a crossing, 0 for none, and for parallel lines -1 or the result of parallelPoint.
// The point is written before its range is checked, so a result of 0 can still leave coordinates
// in ox and oy.
int crossingDouble(const Seg& s, bool strict, int endPointCheck, int32_t* ox, int32_t* oy)
{
    double a1 = s.y2 - s.y1, b1 = s.x1 - s.x2, c1 = s.x2 * s.y1 - s.x1 * s.y2;
    double a2 = s.y4 - s.y3, b2 = s.x3 - s.x4, c2 = s.x4 * s.y3 - s.x3 * s.y4;
    if (sameSideRejects(a1 * s.x3 + b1 * s.y3 + c1, a1 * s.x4 + b1 * s.y4 + c1, a1 * a1 + b1 * b1, strict))
        return 0;
    if (sameSideRejects(a2 * s.x1 + b2 * s.y1 + c2, a2 * s.x2 + b2 * s.y2 + c2, a2 * a2 + b2 * b2, strict))
        return 0;
    double d = a1 * b2 - a2 * b1;
    if (std::fabs(d) < kParallelDenominator)
        return endPointCheck ? parallelPoint(s, ox, oy) : -1;
    *ox = Geom_Trunc(roundedQuotient(b1 * c2 - b2 * c1, d));
    *oy = Geom_Trunc(roundedQuotient(a2 * c1 - a1 * c2, d));
    return betweenD(s.x1, s.x2, *ox) && betweenD(s.y1, s.y2, *oy) ? 1 : 0;
}

// Same steps and codes as crossingDouble. For (0,0)-(10,10) and (0,10)-(10,0): a1 = 10, b1 = -10,
// c1 = 0, a2 = b2 = -10, c2 = 100, so d = -200 and both numerators are -1000, giving (5, 5).
int crossingExact(const Seg& s, bool strict, int endPointCheck, int32_t* ox, int32_t* oy)
{
    Wide x1 = static_cast<int64_t>(s.x1), y1 = static_cast<int64_t>(s.y1);
    Wide x2 = static_cast<int64_t>(s.x2), y2 = static_cast<int64_t>(s.y2);
    Wide x3 = static_cast<int64_t>(s.x3), y3 = static_cast<int64_t>(s.y3);
    Wide x4 = static_cast<int64_t>(s.x4), y4 = static_cast<int64_t>(s.y4);
    Wide a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - x1 * y2;
    Wide a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - x3 * y4;
    if (sameSideRejects(a1 * x3 + b1 * y3 + c1, a1 * x4 + b1 * y4 + c1, a1 * a1 + b1 * b1, strict))
        return 0;
    if (sameSideRejects(a2 * x1 + b2 * y1 + c2, a2 * x2 + b2 * y2 + c2, a2 * a2 + b2 * b2, strict))
        return 0;
    Wide d = a1 * b2 - a2 * b1;
    if (d == 0)
        return endPointCheck ? parallelPoint(s, ox, oy) : -1;
    Wide x = roundedQuotientExact(b1 * c2 - b2 * c1, d);
    Wide y = roundedQuotientExact(a2 * c1 - a1 * c2, d);
    *ox = Geom_Narrow(static_cast<int64_t>(x));
    *oy = Geom_Narrow(static_cast<int64_t>(y));
    // The range is tested on the wide values, so narrowing a far-off crossing cannot change the
    // code.
    bool inX = x >= std::min(x1, x2) && x <= std::max(x1, x2);
    bool inY = y >= std::min(y1, y2) && y <= std::max(y1, y2);
    return inX && inY ? 1 : 0;
}

bool isExact(const Seg& s)
{
    // The negated comparison also sends NaN to the double path; it would slip through a plain
    // "greater than" test.
    for (double v : {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4})
        if (!(std::fabs(v) <= kExactBound) || v != std::trunc(v))
            return false;
    return true;
}

int intersect(const Seg& s, bool strict, int endPointCheck, int32_t* outX, int32_t* outY)
{
    int32_t x = 0;
    int32_t y = 0;
    // The end-point check must come before the box test: ends one unit apart can belong to boxes
    // that do not overlap, and they still have to give 2.
    int code = endPointCheck ? endPointCode(s, &x, &y) : 0;
    if (code == 0 && !boxesMiss(s))
        code = isExact(s) ? crossingExact(s, strict, endPointCheck, &x, &y)
                          : crossingDouble(s, strict, endPointCheck, &x, &y);
    // Both outputs are written whatever the code, and stay 0 when no point was computed, so
    // callers must look at the code first.
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
    return code;
}

// The distance is truncated first, so a point less than one unit from the line has sign 0.
int signOfDistance(int32_t px, int32_t py, const GeomLine& line)
{
    int32_t d = Geom_LineDistance(px, py, line);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

} // namespace

int Geom_IntersectSegmentsF(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            int endPointCheck, int32_t* outX, int32_t* outY)
{
    return intersect(Seg{x1, y1, x2, y2, x3, y3, x4, y4}, false, endPointCheck, outX, outY);
}

int Geom_IntersectSegmentsStrictF(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4, int endPointCheck, int32_t* outX, int32_t* outY)
{
    return intersect(Seg{x1, y1, x2, y2, x3, y3, x4, y4}, true, endPointCheck, outX, outY);
}

// Uses the strict side test. Coordinates beyond 2^30 in magnitude fall back to the double path.
int Geom_IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                           int32_t y4, int endPointCheck, GeomPoint* out)
{
    GeomPoint p = {};
    int code = Geom_IntersectSegmentsStrictF(x1, y1, x2, y2, x3, y3, x4, y4, endPointCheck, &p.x, &p.y);
    if (out)
        *out = p;
    return code;
}

int Geom_PointOnSegment(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (Geom_PointsNear(px, py, x1, y1, 1) || Geom_PointsNear(px, py, x2, y2, 1))
        return 1;
    Wide a = int64_t{y1} - y2;
    Wide b = int64_t{x2} - x1;
    if (a != 0 || b != 0) {
        // The distance from the line is at least 1 exactly when value^2 >= a^2 + b^2.
        Wide value = a * px + b * py + (Wide{x1} * y2 - Wide{y1} * x2);
        // Far points of saturated coordinates: value^2 would overflow, and a^2 + b^2 < 2^67.
        const Wide far = Wide{1} << 62;
        // The two far tests must come first, as they keep the square from being evaluated. A
        // distance of exactly 1 is already off the line: for (0,0)-(10,0) and P = (5,1), value is
        // 10 and 100 >= 100. Against (0,0)-(10,10), P = (5,6) gives 100 < 200 and goes on to the
        // range check.
        if (value >= far || value <= -far || value * value >= a * a + b * b)
            return 0;
    }
    return Geom_PointInSegmentRange(px, py, x1, y1, x2, y2);
}

// Equal end points give a = b = c = 0, which normalizing leaves alone and Geom_LineDistance
// answers with 0.
void Geom_LineEquation(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomLine* out)
{
    if (!out)
        return;
    *out = GeomLine{double(y1) - y2, double(x2) - x1, double(x1) * y2 - double(y1) * x2};
    Geom_NormalizeLine(out);
}

// Divides by the smaller usable coefficient, which becomes 1: (0,0)-(10,5) gives -5, 10, 0 and
// then 1, -2, 0. Reversing a segment negates every term and the divisor alike, so the equation is
// the same and the sign of a distance says nothing about the segment's direction.
void Geom_NormalizeLine(GeomLine* line)
{
    if (!line)
        return;
    bool aSet = std::fabs(line->a) > kNearZero;
    bool bSet = std::fabs(line->b) > kNearZero;
    double divisor = 0.0;
    if (aSet && bSet)
        divisor = std::fabs(line->a) > std::fabs(line->b) ? line->b : line->a;
    else if (aSet)
        divisor = line->a;
    else if (bSet)
        divisor = line->b;
    if (divisor == 0.0)
        return;
    line->a /= divisor;
    line->b /= divisor;
    line->c /= divisor;
}

int32_t Geom_LineDistance(int32_t px, int32_t py, GeomLine line)
{
    double length = std::sqrt(line.a * line.a + line.b * line.b);
    if (length == 0.0)
        return 0;
    return Geom_Trunc((line.a * px + line.b * py + line.c) / length);
}

// Solves a*x + b*y + c = 0 for both lines. The result is truncated, not rounded as in the crossing
// functions, and out is left untouched when 0 is returned.
int Geom_Solve2x2(double a1, double b1, double c1, double a2, double b2, double c2, GeomPoint* out)
{
    double det = a1 * b2 - a2 * b1;
    if ((a1 == a2 && b1 == b2) || det == 0.0)
        return 0;
    if (out)
        *out = GeomPoint{Geom_Trunc((b1 * c2 - b2 * c1) / det), Geom_Trunc((a2 * c1 - a1 * c2) / det)};
    return 1;
}

int Geom_SegmentsCrossEq(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4)
{
    GeomLine l1 = {};
    GeomLine l2 = {};
    Geom_LineEquation(p1.x, p1.y, p2.x, p2.y, &l1);
    Geom_LineEquation(p3.x, p3.y, p4.x, p4.y, &l2);
    if (signOfDistance(p3.x, p3.y, l1) == signOfDistance(p4.x, p4.y, l1))
        return 0;
    GeomPoint s = {};
    if (!Geom_Solve2x2(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, &s))
        return 0;
    return Geom_PointInSegmentRange(s.x, s.y, p1.x, p1.y, p2.x, p2.y) &&
                   Geom_PointInSegmentRange(s.x, s.y, p3.x, p3.y, p4.x, p4.y)
               ? 1
               : 0;
}

int Geom_ThreePointsInLine(GeomPoint a, GeomPoint b, GeomPoint d, int32_t tolerance, double factor)
{
    if (Geom_PointsNear(a.x, a.y, b.x, b.y, tolerance) || Geom_PointsNear(a.x, a.y, d.x, d.y, tolerance) ||
        Geom_PointsNear(d.x, d.y, b.x, b.y, tolerance))
        return 1;
    // When two points share an x, x cannot order the three, so y does. The swaps then bring the
    // middle point into b.
    bool byY = a.x == b.x || a.x == d.x || b.x == d.x;
    auto key = [byY](GeomPoint p) { return byY ? p.y : p.x; };
    if (Geom_Between(key(b), key(d), key(a)))
        std::swap(a, b);
    else if (Geom_Between(key(a), key(b), key(d)))
        std::swap(d, b);
    double d1 = Geom_DistanceF(a.x, a.y, b.x, b.y);
    double d2 = Geom_DistanceF(b.x, b.y, d.x, d.y);
    double d3 = Geom_DistanceF(a.x, a.y, d.x, d.y);
    double m = std::min(d1, d2);
    // In line when the detour through b exceeds the direct way by at most (factor - 1) times the
    // shorter leg. For (0,0), (5,1), (10,0) the legs sum to about 10.198 against 10: a factor of
    // 1.05 allows 0.255 and accepts, 1.02 allows 0.102 and does not.
    return d3 + (m * factor - m) >= d1 + d2 ? 1 : 0;
}

// Sign of the cross product of b-a and c-a: 1 for a counter-clockwise turn with y upwards, 0 when
// collinear. Coordinate differences can need 33 bits, so their products are taken in 128.
int Geom_TurnSign(GeomPoint a, GeomPoint b, GeomPoint c)
{
    const __int128 cross = __int128{int64_t{b.x} - a.x} * (int64_t{c.y} - a.y) -
                           __int128{int64_t{b.y} - a.y} * (int64_t{c.x} - a.x);
    return (cross > 0) - (cross < 0);
}

// A box test with the ends included; p must already be known to be collinear with a and b. For
// (0,0)-(10,10) it would also accept (2,9).
bool Geom_InLineOnSegment(GeomPoint a, GeomPoint b, GeomPoint p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool Geom_SegmentsMeet(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d)
{
    const int d1 = Geom_TurnSign(a, b, c), d2 = Geom_TurnSign(a, b, d), d3 = Geom_TurnSign(c, d, a),
              d4 = Geom_TurnSign(c, d, b);
    // Opposite turns on both segments mean a proper crossing. Touching and collinear overlap leave
    // a zero turn and are caught below, since overlapping segments have an end of one within the
    // other. Unlike the intersect functions, this has no tolerance.
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && Geom_InLineOnSegment(a, b, c)) || (d2 == 0 && Geom_InLineOnSegment(a, b, d)) ||
           (d3 == 0 && Geom_InLineOnSegment(c, d, a)) || (d4 == 0 && Geom_InLineOnSegment(c, d, b));
}
