// Points, directions and the crossings of lines, segments and circles the teardrop builders share.
#include "translators/voltrace/tdrop_geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRangeSlack = 0.003490658503988659; // 0.2 degree
constexpr double kSameEnd = 100.0;                   // units: a point this near an end is on it
constexpr int32_t kTangentReach = 1000000;           // second point of a tangent, 2 mm off

// To nearest, halves toward zero.
int32_t nearestHalfDown(double v)
{
    // 2.5 gives 2 and -2.5 gives -2, where Tdrop_Round gives 3 and -3. The clamp keeps the cast
    // within the range of int32_t.
    const double r = v >= 0.0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

VtrPoint at(double x, double y) { return {Tdrop_Round(x), Tdrop_Round(y)}; }

bool same(VtrPoint a, VtrPoint b) { return a.x == b.x && a.y == b.y; }

// The line-circle candidates relative to the centre: 1 touching, 0 two, -1 none.
int lineCircle(const TdropArc& arc, VtrPoint s0, VtrPoint s1, VtrPoint* p, VtrPoint* q)
{
    const double r = arc.radius, cx = arc.centre.x, cy = arc.centre.y;
    if (s0.x == s1.x) {
        // A vertical line has no slope and is solved on its own; here only an exact zero counts as
        // touching, without the slack used below.
        const double dx = double(s0.x) - cx, d = r * r - dx * dx;
        if (d < 0.0)
            return -1;
        *p = at(s0.x, cy + std::sqrt(d));
        *q = at(s0.x, cy - std::sqrt(d));
        return d == 0.0 ? 1 : 0;
    }
    const double m = (double(s1.y) - s0.y) / (double(s1.x) - s0.x);
    // The line's height above the centre at the centre's x. Substituting y = b + m x into the
    // circle gives the discriminant d below.
    const double b = s0.y - s0.x * m + m * cx - cy;
    double d = r * r * (1 + m * m) - b * b;
    if (d < -100.0)
        return -1;
    // Rounded end points can push a tangent line slightly off the circle, so a d within 100 of
    // zero counts as touching and both candidates coincide.
    if (std::fabs(d) < 100.0)
        d = 0.0;
    const double x1 = (std::sqrt(d) - b * m) / (1 + m * m), x2 = (-b * m - std::sqrt(d)) / (1 + m * m);
    *p = at(x1 + cx, b + m * x1 + cy);
    *q = at(x2 + cx, b + m * x2 + cy);
    return d == 0.0 ? 1 : 0;
}

// Two circles whose centres differ along one axis only, (dx, dy) apart: the meeting points
// relative to the second centre, the first with the positive root; false when they miss.
bool axisCircles(double dx, double dy, double r1, double r2, double* x1, double* y1, double* x2, double* y2)
{
    if (dx == 0.0 && dy == 0.0)
        return false;
    const double along = dx != 0.0 ? dx : dy;
    // Distance from the second centre to the common chord, signed along the axis. For dx = 6 and
    // both radii 5 it is 36 / 12 = 3, v2 is 25 - 9 = 16, and the points are (3, 4) and (3, -4).
    const double u = (along * along + r2 * r2 - r1 * r1) / (2 * along);
    double v2 = r2 * r2 - u * u;
    if (std::fabs(v2) < 1.0)
        v2 = 0.0;
    if (v2 < 0.0)
        return false;
    const double v = std::sqrt(v2);
    if (dx != 0.0) {
        *x1 = *x2 = u;
        *y1 = v;
        *y2 = -v;
    } else {
        *y1 = *y2 = u;
        *x1 = v;
        *x2 = -v;
    }
    return true;
}

// A point on the line from a through b at distance along from a.
VtrPoint along(VtrPoint a, VtrPoint b, double length, double distance)
{
    return at(a.x + (double(b.x) - a.x) * distance / length, a.y + (double(b.y) - a.y) * distance / length);
}

} // namespace

int32_t Tdrop_Round(double v)
{
    // A NaN or infinity from a failed division becomes 0 instead of reaching the cast, and finite
    // values outside the range stop at the int32_t limits.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

double Tdrop_Distance(VtrPoint a, VtrPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Angle in radians from 0 up to but not including a full turn; coinciding points give 0.
double Tdrop_PointAngle(VtrPoint from, VtrPoint to)
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    if (dx == 0.0)
        return dy > 0.0 ? kPi / 2 : dy < 0.0 ? 3 * kPi / 2 : 0.0;
    const double a = std::atan2(dy, dx);
    return a < 0.0 ? a + kTwoPi : a;
}

double Tdrop_DirectionAngle(VtrPoint from, VtrPoint to)
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    // The absolute values fold the vector into the first quadrant and the two reflections unfold
    // it, x before y: for (-1, -1), 45 degrees becomes 135 and then 225. The other order would
    // give a negative angle.
    double a = Tdrop_VectorAngle(std::fabs(dy), std::fabs(dx));
    if (dx < 0.0)
        a = kPi - a;
    if (dy < 0.0)
        a = kTwoPi - a;
    return a;
}

// Answers 0 when the direction of p lies within the sweep, else -1. The distance from the centre
// is not looked at, so p must already be on the circle. A zero sweep accepts any direction.
int Tdrop_AngleOnArc(VtrPoint centre, double start, double sweep, VtrPoint p)
{
    const double g = Tdrop_PointAngle(centre, p);
    if (sweep > 0.0)
        return sweep < Tdrop_NormalizeAngle(g - start) ? -1 : 0;
    if (sweep == 0.0)
        return 0;
    // A negative sweep is measured from its far end, which makes it positive. From 90 degrees
    // through -180 the range starts at 270: direction 0 lies 90 on and is inside, direction 180
    // lies 270 on and is outside.
    const double from = Tdrop_NormalizeAngle(start + sweep);
    return -sweep < Tdrop_NormalizeAngle(g - from) ? -1 : 0;
}

// Answers 1 for inside, unlike the neighbouring tests, where 0 is the hit. A range across zero is
// split in two: -0.1 to 0.2 becomes from 6.183 up, or up to 0.2, each with the slack added.
int Tdrop_AngleInRange(double a, double low, double high)
{
    bool wraps = false;
    if (low < 0.0) {
        low += kTwoPi;
        wraps = true;
    }
    if (high >= kTwoPi) {
        high -= kTwoPi;
        wraps = true;
    }
    if (!wraps)
        return low - kRangeSlack <= a && a <= high + kRangeSlack;
    return a >= std::max(low, high) - kRangeSlack || a <= std::min(low, high) + kRangeSlack;
}

// The point tested is the middle argument, and 0 means on the segment. It must already lie on the
// line, as only its distances to the ends are compared: (500, 800) passes for the segment (0, 0)
// to (1000, 0), being 943 from both ends.
int Tdrop_PointOnSegment(VtrPoint a, VtrPoint p, VtrPoint b)
{
    const double g = Tdrop_Distance(a, b), h = Tdrop_Distance(a, p), l = Tdrop_Distance(p, b);
    // Accepts a point slightly past an end as well: 50 beyond the end of a 1000 segment gives h =
    // 1050 and l = 50, both within the limit.
    if ((std::fabs(h - g) < kSameEnd && l < kSameEnd) || (std::fabs(l - g) < kSameEnd && h < kSameEnd))
        return 0;
    return h <= g && l <= g ? 0 : -1;
}

int Tdrop_InBox(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, VtrPoint p)
{
    return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax ? 0 : -1;
}

// Answers 0 for two points, 1 for one and -1 for none. With check off, the segment counts as an
// endless line and the arc as its whole circle, so the caller must filter the points.
int Tdrop_SegmentHitsArcFirst(const TdropArc& arc, VtrPoint s0, VtrPoint s1, VtrPoint* p, VtrPoint* q, bool check)
{
    if (!(arc.radius > 0.0))
        return -1;
    VtrPoint a {}, b {};
    const int met = lineCircle(arc, s0, s1, &a, &b);
    if (met < 0)
        return -1;
    if (!check) {
        *p = a;
        *q = b;
        return met;
    }
    const auto valid = [&](VtrPoint v) {
        return Tdrop_AngleOnArc(arc.centre, arc.start, arc.sweep, v) == 0 && Tdrop_PointOnSegment(s0, v, s1) == 0;
    };
    const bool first = valid(a), second = valid(b);
    if (first && second) {
        *p = a;
        *q = b;
        return same(a, b) ? 1 : 0;
    }
    // With a single valid candidate only p is written; q keeps what the caller had in it.
    if (!first && !second)
        return -1;
    *p = first ? a : b;
    return 1;
}

int Tdrop_SegmentHitsArc(const TdropArc& arc, VtrPoint s0, VtrPoint s1, VtrPoint* p, VtrPoint* q)
{
    return Tdrop_SegmentHitsArcFirst(arc, s0, s1, p, q, true);
}

int Tdrop_LineCircle(VtrPoint c, double r, VtrPoint a, VtrPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return Tdrop_Distance(c, a) <= r ? 1 : -1;
    // The cross product over the length is the distance of the centre from the endless line
    // through a and b, not from the segment.
    const double off = std::fabs((double(c.x) - a.x) * dy - (double(c.y) - a.y) * dx) / length;
    return off <= r ? 1 : -1;
}

int Tdrop_CircleCircle(VtrPoint c1, VtrPoint c2, double r1, double r2, VtrPoint* p, VtrPoint* q)
{
    if (r1 < 1e-7 || r2 < 1e-8)
        return -1;
    const double dx = double(c1.x) - c2.x, dy = double(c1.y) - c2.y;
    double x1, y1, x2, y2;
    if (dx != 0.0 && dy != 0.0) {
        // Subtracting the circle equations, taken relative to c2, leaves the line x = f + e y,
        // which is put back into the second circle. For dx = dy = 200 and both radii 200, e = -1,
        // f = 200, h = 2 and disc = 40000, giving (0, 200) and (200, 0). A zero dx would divide by
        // zero, hence the separate axis case.
        const double e = -dy / dx, f = (dy * dy + dx * dx + r2 * r2 - r1 * r1) / (2 * dx), h = e * e + 1;
        double disc = r2 * r2 * h - f * f;
        if (std::fabs(disc) < 200.0)
            disc = 0.0;
        if (disc < 0.0)
            return -1;
        y1 = (std::sqrt(disc) - f * e) / h;
        y2 = (-f * e - std::sqrt(disc)) / h;
        x1 = f + e * y1;
        x2 = f + e * y2;
    } else if (!axisCircles(dx, dy, r1, r2, &x1, &y1, &x2, &y2)) {
        return -1;
    }
    *p = at(x1 + c2.x, y1 + c2.y);
    *q = at(x2 + c2.x, y2 + c2.y);
    // Touching circles also answer 0, with p and q equal; Tdrop_CirclesMeet answers 1 for one
    // point instead.
    return 0;
}

int Tdrop_CirclesMeet(VtrPoint c1, double r1, VtrPoint c2, double r2, VtrPoint* p, VtrPoint* q, bool allowMiss)
{
    const double dx = double(c2.x) - c1.x, dy = double(c2.y) - c1.y;
    const double f = dx * dx + dy * dy;
    if (f <= 0.0)
        return -1;
    const double d2 = r2 * r2 - r1 * r1;
    // Negative when the circles miss. With allowMiss its absolute value is used below, so two
    // points still come out although they lie on neither crossing.
    const double l = 2.0 * f * (r1 * r1 + r2 * r2) - f * f - d2 * d2;
    if (l < -0.001 && !allowMiss)
        return -1;
    // Share of the way from c1 to c2 at which the common chord crosses. With centres (0, 0) and
    // (600, 0) and radii 500 it is 0.5 and k is 0.667, so the points are (300, -400) and (300,
    // 400).
    const double share = 0.5 - d2 / (2.0 * f);
    const double fx = c1.x + dx * share, fy = c1.y + dy * share;
    const double k = std::sqrt(std::fabs(l)) / (2.0 * f);
    // When half the chord is under a thousandth of the centre distance the points merge into p,
    // and q is not written.
    if (std::fabs(k) < 0.001) {
        *p = {nearestHalfDown(fx), nearestHalfDown(fy)};
        return 1;
    }
    *p = {nearestHalfDown(fx + dy * k), nearestHalfDown(fy - dx * k)};
    *q = {nearestHalfDown(fx - dy * k), nearestHalfDown(fy + dx * k)};
    return 0;
}

int Tdrop_SolveLines(double a1, double b1, double c1, double a2, double b2, double c2, double* x, double* y)
{
    // Lines are a x + b y + c = 0. Refusing two verticals, two horizontals and lines without
    // direction here is what keeps the divisors below from being zero.
    if ((a1 == 0.0 && a2 == 0.0) || (b1 == 0.0 && b2 == 0.0) || (a1 == 0.0 && b1 == 0.0) || (a2 == 0.0 && b2 == 0.0))
        return -1;
    if (b1 == 0.0) {
        *x = -c1 / a1;
        *y = -(c2 + a2 * *x) / b2;
        return 0;
    }
    if (b2 == 0.0) {
        *x = -c2 / a2;
        *y = -(c1 + a1 * *x) / b1;
        return 0;
    }
    return Tdrop_SlopeLines(-a1 / b1, -a2 / b2, -c1 / b1, -c2 / b2, x, y);
}

int Tdrop_SlopeLines(double k1, double k2, double q1, double q2, double* x, double* y)
{
    if (k1 == k2)
        return -1;
    *x = (q2 - q1) / (k1 - k2);
    *y = k1 * *x + q1;
    return 0;
}

int Tdrop_CrossLines(VtrPoint a, VtrPoint b, VtrPoint c, VtrPoint d, VtrPoint* out, bool check)
{
    // Doubles before the products, because the product of two board coordinates can overflow 32
    // bits.
    const double a1 = double(a.y) - b.y, b1 = double(b.x) - a.x, c1 = double(b.y) * a.x - double(a.y) * b.x;
    const double a2 = double(c.y) - d.y, b2 = double(d.x) - c.x, c2 = double(d.y) * c.x - double(c.y) * d.x;
    double x = 0.0, y = 0.0;
    if (Tdrop_SolveLines(a1, b1, c1, a2, b2, c2, &x, &y))
        return -1;
    const VtrPoint p = at(x, y);
    // Tests the rounded point, so the end tolerance of Tdrop_PointOnSegment applies to both
    // segments. Without check the lines are endless. The output is written on success only.
    if (check && (Tdrop_PointOnSegment(a, p, b) || Tdrop_PointOnSegment(c, p, d)))
        return -1;
    *out = p;
    return 0;
}

int Tdrop_SlopeLineCircle(VtrPoint c, double r, double k, double q, double* x1, double* y1, double* x2, double* y2)
{
    const double e = c.x * k + q - c.y;
    // No slack for near tangents and no rounding, unlike the integer point version above; a
    // touching line gives the same point twice.
    const double d = r * r * (1 + k * k) - e * e;
    if (d < 0.0)
        return -1;
    const double u1 = (std::sqrt(d) - k * e) / (1 + k * k), u2 = (-k * e - std::sqrt(d)) / (1 + k * k);
    *x1 = u1 + c.x;
    *y1 = e + k * u1 + c.y;
    *x2 = u2 + c.x;
    *y2 = e + k * u2 + c.y;
    return 0;
}

int Tdrop_ArcLeavesBox(VtrPoint p, VtrPoint centre, double start, double sweep, int32_t xmin, int32_t ymin,
                       int32_t xmax, int32_t ymax, VtrPoint* out)
{
    // The radius is taken from p, so p has to be a point of the arc, such as its start.
    const TdropArc circle {centre, Tdrop_Distance(p, centre), 0.0, kTwoPi};
    const VtrPoint edges[4][2] = {{{xmin, ymin}, {xmax, ymin}},
                                  {{xmin, ymax}, {xmax, ymax}},
                                  {{xmin, ymin}, {xmin, ymax}},
                                  {{xmax, ymin}, {xmax, ymax}}};
    for (const auto& edge : edges) {
        VtrPoint a {}, b {};
        if (Tdrop_SegmentHitsArcFirst(circle, edge[0], edge[1], &a, &b, false) < 0)
            continue;
        // Edges are tried in the order ymin, ymax, xmin, xmax, so an arc crossing the outline more
        // than once yields the first hit in that order, not the first along the arc.
        for (VtrPoint v : {a, b})
            if (Tdrop_AngleOnArc(centre, start, sweep, v) == 0 && Tdrop_InBox(xmin, ymin, xmax, ymax, v) == 0) {
                *out = v;
                return 0;
            }
    }
    return -1;
}

int Tdrop_ChordSpan(VtrPoint p, VtrPoint q, VtrPoint m, VtrPoint n, double span, VtrPoint* e1, VtrPoint* e2)
{
    const VtrPoint middle = at((double(p.x) + q.x) / 2, (double(p.y) + q.y) / 2);
    // A nonzero answer means m is off the chord; the chord's middle then stands in for it, and
    // likewise for n.
    if (Tdrop_PointOnSegment(p, m, q))
        m = middle;
    if (Tdrop_PointOnSegment(p, n, q))
        n = middle;
    const double chord = Tdrop_Distance(p, q), inner = Tdrop_Distance(m, n);
    if (!(chord > 0.0) || inner > span)
        return -1;
    const double h = span / 2, pm = Tdrop_Distance(p, m), nq = Tdrop_Distance(n, q), pn = Tdrop_Distance(p, n);
    double from = 0.0, to = span; // distances from p along pq
    // Inner part longer than half the span: the span starts at p if it then reaches n, else it
    // ends at n. On a 1000 chord with m at 400, n at 700 and span 500 it runs from 200 to 700.
    if (inner > h) {
        if (span - inner < pm) {
            from = pn - span;
            to = pn;
        }
    } else if (pm > h && nq > h) {
        // Half a span is laid outside both inner points, so the result is inner longer than span:
        // m at 450, n at 550 and span 400 give 250 to 750.
        from = pm - h;
        to = pn + h;
    } else if (pm > h) {
        // Too near q for half a span beyond n, so the span is set flush with q; near p the initial
        // values keep it flush with p.
        from = chord - span;
        to = chord;
    }
    *e1 = along(p, q, chord, from);
    *e2 = along(p, q, chord, to);
    return 0;
}

int Tdrop_DrawCount(double span, double width)
{
    if (!(width > 0.0))
        return 98;
    // One draw more than the gaps, with a part gap above 0.05 of the width adding another: width
    // 100 gives 11 draws for span 1000 and 12 for 1010. The result is held between 2 and 97, and
    // 98 signals too many or an unusable width.
    const double n = std::trunc(span / width + 1.95);
    if (!std::isfinite(n))
        return 98;
    return n > 97.0 ? 98 : n < 2.0 ? 2 : static_cast<int>(n);
}

int Tdrop_TangentArc(VtrPoint a, VtrPoint b, VtrPoint e, VtrPoint* centre, double* radius, double* start, double* sweep)
{
    const double ba = Tdrop_Distance(b, a), u = Tdrop_Distance(b, e), m = Tdrop_Distance(a, e);
    if (ba == 0.0 || u == 0.0)
        return -1;
    // Cosine rule for the angle at b. A chord u that meets the tangent at this angle belongs to a
    // circle of radius u / (2 sin). For a (0, 0), b (1000, 0) and e (2000, 1000), s is 0.5, the
    // radius 1000 and the centre (1000, 1000).
    const double cosine = (ba * ba + u * u - m * m) / (2 * ba * u);
    const double s = 1 - cosine * cosine;
    // The three points are in line: 3 tells the caller to draw straight, and the outputs stay
    // unset.
    if (std::fabs(s) < 1e-8)
        return 3;
    if (s < 0.0)
        return -1;
    const double r = u / (2 * std::sqrt(s));
    // The unit normal of the direction a to b.
    const double nx = -(double(b.y) - a.y) / ba, ny = (double(b.x) - a.x) / ba;
    VtrPoint c = at(b.x + nx * r, b.y + ny * r);
    // The centre was tried on the left of the direction a to b; if e is not at the radius from it,
    // the circle lies on the right.
    if (std::fabs(Tdrop_Distance(c, e) - r) > 100.0)
        c = at(b.x - nx * r, b.y - ny * r);
    *centre = c;
    *radius = r;
    *start = Tdrop_PointAngle(c, b);
    double turn = Tdrop_NormalizeAngle(Tdrop_PointAngle(c, e) - *start);
    if (turn > kPi)
        turn -= kTwoPi;
    *sweep = turn;
    return 0;
}

int Tdrop_TangentCircles(VtrPoint t0, VtrPoint t1, VtrPoint e, double m, VtrPoint* c1, VtrPoint* c2, double* r1,
                         double* r2)
{
    const double lx = double(t1.x) - t0.x, ly = double(t1.y) - t0.y, length = std::hypot(lx, ly);
    if (!(m > 0.0) || !(length > 0.0))
        return -1;
    const double nx = -ly / length, ny = lx / length;
    const double vx = double(t1.x) - e.x, vy = double(t1.y) - e.y;
    const double v2 = vx * vx + vy * vy, vn = vx * nx + vy * ny;
    // |t1 + rho n - e| = rho + m on either side of the line.
    const double left = 2 * (m - vn), right = 2 * (m + vn);
    // Fails when t1 is within the circle round e, or when that circle lies wholly on one side of
    // the line, since one of the two radii would then not be finite and positive.
    if (v2 <= m * m || left <= 0.0 || right <= 0.0)
        return -1;
    *r1 = (v2 - m * m) / left;
    *r2 = (v2 - m * m) / right;
    *c1 = at(t1.x + nx * *r1, t1.y + ny * *r1);
    *c2 = at(t1.x - nx * *r2, t1.y - ny * *r2);
    return 0;
}

VtrPoint Tdrop_ArcTangentPoint(VtrPoint g, VtrPoint t)
{
    const double rx = double(t.x) - g.x, ry = double(t.y) - g.y, rho = std::hypot(rx, ry);
    if (!(rho > 0.0))
        return t;
    // The direction is the radius turned a quarter counterclockwise. A far second point keeps
    // rounding to whole units from tilting the tangent noticeably.
    const double reach = std::min<double>(kTangentReach, std::max(rho, 1.0));
    return {Tdrop_Round(t.x - ry / rho * reach), Tdrop_Round(t.y + rx / rho * reach)};
}

int Tdrop_SimilitudeCentre(VtrPoint c1, double r1, VtrPoint c2, double r2, VtrPoint* out)
{
    if (!(r1 > 0.0) || !(r2 > 0.0))
        return -1;
    const double apart = Tdrop_Distance(c1, c2);
    // Centres further apart than either radius: the line between them is divided in the ratio of
    // the radii, which for circles touching from outside is the touching point. Centre (0, 4000)
    // radius 4000 and centre (3000, 0) radius 1000 give (2400, 800).
    if (apart > r1 && apart > r2) {
        const double f = r1 / r2;
        *out = at((c1.x + c2.x * f) / (1 + f), (c1.y + c2.y * f) / (1 + f));
        return 0;
    }
    if (r1 == r2)
        return -1;
    // Otherwise the outer centre is used, the touching point when one circle touches the other
    // from inside: centre (0, 0) radius 3000 and centre (2000, 0) radius 1000 give (3000, 0).
    // Larger over smaller keeps f above 1, so 1 - f is not zero.
    if (r1 < r2) {
        const double f = r2 / r1;
        *out = at((c2.x - c1.x * f) / (1 - f), (c2.y - c1.y * f) / (1 - f));
    } else {
        const double f = r1 / r2;
        *out = at((c1.x - c2.x * f) / (1 - f), (c1.y - c2.y * f) / (1 - f));
    }
    return 0;
}
