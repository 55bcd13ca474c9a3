// Plane geometry kernel: exact predicates on integer points, true-arc distances and crossings.
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

#include <algorithm>
#include <cmath>

namespace kpe {

namespace {

using i128 = __int128;
constexpr double kPi = 3.141592653589793;

i128 cross(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    // Differences of int32 coordinates need 33 bits and scaled directions up to 41, so their
    // products can outgrow int64 but stay exact in 128 bits.
    return i128(ax) * by - i128(ay) * bx;
}

i128 dot(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    return i128(ax) * bx + i128(ay) * by;
}

// 0 for directions in [u, u + 180 degrees), 1 for the other half turn.
int halfOf(int64_t ux, int64_t uy, int64_t vx, int64_t vy)
{
    // A zero cross product means the same or the opposite direction, and the dot product tells
    // them apart. With u = (1, 0), the direction u itself is in half 0 and (-1, 0) starts half 1.
    i128 c = cross(ux, uy, vx, vy);
    return c > 0 || (c == 0 && dot(ux, uy, vx, vy) > 0) ? 0 : 1;
}

// Counter-clockwise angle from u to a is at most that from u to b.
bool angleAtMost(int64_t ux, int64_t uy, int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    int ha = halfOf(ux, uy, ax, ay);
    int hb = halfOf(ux, uy, bx, by);
    if (ha != hb)
        return ha < hb;
    // Within one half turn the sign of the cross product orders the angles. For u = (1, 0), a =
    // (1, 1) and b = (0, 1) it is 1, so a comes first; equal directions give 0 and pass.
    return cross(ax, ay, bx, by) >= 0;
}

bool inDiscStrict(const Seg& a, cs_POINTREC p)
{
    int64_t dx = int64_t(p.x) - a.c.x, dy = int64_t(p.y) - a.c.y;
    // Compares squares in integers, so no root is rounded. A point exactly on the circle is not
    // inside.
    return dot(dx, dy, dx, dy) < i128(a.r) * a.r;
}

bool onStraight(cs_POINTREC s, cs_POINTREC e, cs_POINTREC p)
{
    // Once p is on the line, the box test keeps it between the ends, which count as on the
    // segment. If s equals e, just that one point passes.
    return orient(s, e, p) == 0 && std::min(s.x, e.x) <= p.x && p.x <= std::max(s.x, e.x) &&
           std::min(s.y, e.y) <= p.y && p.y <= std::max(s.y, e.y);
}

double chordAngle(cs_POINTREC s, cs_POINTREC e, cs_POINTREC p)
{
    int64_t ax = int64_t(s.x) - p.x, ay = int64_t(s.y) - p.y;
    int64_t bx = int64_t(e.x) - p.x, by = int64_t(e.y) - p.y;
    // Signed angle at p from s to e, positive counter-clockwise and at most half a turn. If p is
    // one of the ends, both arguments are 0 and so is the angle.
    return std::atan2(double(cross(ax, ay, bx, by)), double(dot(ax, ay, bx, by)));
}

DPt toD(cs_POINTREC p)
{
    return {double(p.x), double(p.y)};
}

void addPoint(DPt p, DPt out[4], int& n)
{
    // The same meeting can be found both as a crossing and as an end point. Points within half a
    // unit on both axes count as one, and the first found is kept.
    for (int i = 0; i < n; ++i)
        if (std::fabs(out[i].x - p.x) <= 0.5 && std::fabs(out[i].y - p.y) <= 0.5)
            return;
    if (n < 4)
        out[n++] = p;
}

int meetStraight(const Seg& a, const Seg& b, DPt out[4])
{
    int o1 = orient(a.s, a.e, b.s), o2 = orient(a.s, a.e, b.e);
    int o3 = orient(b.s, b.e, a.s), o4 = orient(b.s, b.e, a.e);
    int n = 0;
    // Both segments lie on one line, so an overlap is bounded by ends of one lying on the other.
    // For 0 to 10 and 5 to 20 the result is 5 and 10; when they are apart it is empty.
    if (o1 == 0 && o2 == 0) {
        for (cs_POINTREC p : {b.s, b.e})
            if (onStraight(a.s, a.e, p))
                addPoint(toD(p), out, n);
        for (cs_POINTREC p : {a.s, a.e})
            if (onStraight(b.s, b.e, p))
                addPoint(toD(p), out, n);
        return n;
    }
    // Two ends strictly on the same side rule out a meeting, while a zero means a touch and goes
    // on. Parallel segments on different lines return here too, so den below is not zero.
    if (o1 * o2 > 0 || o3 * o4 > 0)
        return 0;
    long double dx = (long double)a.e.x - a.s.x, dy = (long double)a.e.y - a.s.y;
    long double ex = (long double)b.e.x - b.s.x, ey = (long double)b.e.y - b.s.y;
    long double den = dx * ey - dy * ex;
    long double t = (((long double)b.s.x - a.s.x) * ey - ((long double)b.s.y - a.s.y) * ex) / den;
    addPoint({double(a.s.x + t * dx), double(a.s.y + t * dy)}, out, n);
    return n;
}

int meetLineArc(const Seg& a, const Seg& arc, DPt out[4])
{
    int n = 0;
    double fx = double(a.s.x) - arc.c.x, fy = double(a.s.y) - arc.c.y;
    double dx = double(a.e.x) - a.s.x, dy = double(a.e.y) - a.s.y;
    // Coefficients of the quadratic in t for the points a.s + t * (dx, dy) at distance r from the
    // arc's centre.
    double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - double(arc.r) * arc.r;
    double disc = B * B - 4 * A * C;
    // Half a unit of length expressed in t, so a crossing that rounding puts just past an end is
    // still taken.
    double slack = 0.5 / std::sqrt(A);
    // disc / 4A equals r squared minus the squared distance from centre to line. With r = 100 and
    // a line at 100.2 that is about -40, above the limit of -50, so the two meet.
    if (disc >= -2 * A * arc.r) { // tangents within a quarter unit still meet
        double root = std::sqrt(std::max(0.0, disc));
        for (double t : {(-B - root) / (2 * A), (-B + root) / (2 * A)}) {
            if (t < -slack || t > 1 + slack)
                continue;
            t = std::clamp(t, 0.0, 1.0);
            DPt p{a.s.x + t * dx, a.s.y + t * dy};
            // The clamp to the segment or a near tangent may have moved p off the circle, so its
            // distance is checked again before the sweep.
            if (std::fabs(std::hypot(p.x - arc.c.x, p.y - arc.c.y) - arc.r) <= 0.5 &&
                dirInArc(arc, p.x - arc.c.x, p.y - arc.c.y))
                addPoint(p, out, n);
        }
    }
    // Ends are tested separately, since rounding can lose a crossing that falls right on one.
    // addPoint drops those already found.
    for (cs_POINTREC p : {a.s, a.e})
        if (onSeg(arc, p))
            addPoint(toD(p), out, n);
    for (cs_POINTREC p : {arc.s, arc.e})
        if (onStraight(a.s, a.e, p))
            addPoint(toD(p), out, n);
    return n;
}

int meetArcs(const Seg& a, const Seg& b, DPt out[4])
{
    int n = 0;
    double dx = double(b.c.x) - a.c.x, dy = double(b.c.y) - a.c.y;
    double d = std::hypot(dx, dy);
    if (d > 0) {
        double ra = a.r, rb = b.r;
        // Distance from a's centre, along the line of centres, to the chord the two circles share;
        // h is half that chord. For radii 5 and 5 with d = 6, along is 3 and h is 4.
        double along = (ra * ra - rb * rb + d * d) / (2 * d);
        double h2 = ra * ra - along * along;
        // Circles that just miss each other through rounding give a slightly negative h2. They
        // count as tangent, with h taken as 0.
        if (h2 >= -ra) {
            double h = std::sqrt(std::max(0.0, h2));
            double ux = dx / d, uy = dy / d;
            for (double sgn : {-1.0, 1.0}) {
                DPt p{a.c.x + along * ux - sgn * h * uy, a.c.y + along * uy + sgn * h * ux};
                if (dirInArc(a, p.x - a.c.x, p.y - a.c.y) && dirInArc(b, p.x - b.c.x, p.y - b.c.y))
                    addPoint(p, out, n);
            }
        }
    }
    for (cs_POINTREC p : {a.s, a.e})
        if (onSeg(b, p))
            addPoint(toD(p), out, n);
    for (cs_POINTREC p : {b.s, b.e})
        if (onSeg(a, p))
            addPoint(toD(p), out, n);
    return n;
}

void consider(double d, DPt p, DPt q, double& best, DPt& pa, DPt& pb)
{
    if (d < best) {
        best = d;
        pa = p;
        pb = q;
    }
}

// Points of arc a along the direction (ux, uy) and its opposite, where they lie on the arc,
// measured against segment b.
void arcDirCandidates(const Seg& a, const Seg& b, double ux, double uy, bool aFirst, double& best, DPt& pa,
                      DPt& pb)
{
    // A circle's nearest and farthest points along a direction are on opposite sides of its
    // centre, so both signs are tried.
    for (double sgn : {1.0, -1.0}) {
        if (!dirInArc(a, sgn * ux, sgn * uy))
            continue;
        DPt q{a.c.x + sgn * ux * a.r, a.c.y + sgn * uy * a.r};
        DPt near;
        double d = distToSeg(b, q, &near);
        // Keeps pa on the caller's first segment and pb on its second, even when the arc examined
        // here is the second.
        if (aFirst)
            consider(d, q, near, best, pa, pb);
        else
            consider(d, near, q, best, pa, pb);
    }
}

} // namespace

int orient(cs_POINTREC a, cs_POINTREC b, cs_POINTREC c)
{
    i128 v = cross(int64_t(b.x) - a.x, int64_t(b.y) - a.y, int64_t(c.x) - a.x, int64_t(c.y) - a.y);
    // 1 when c lies to the left of the line from a to b, -1 to the right, 0 when the three are on
    // one line.
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool dirInArc(const Seg& arc, int64_t dx, int64_t dy)
{
    int64_t ux = int64_t(arc.s.x) - arc.c.x, uy = int64_t(arc.s.y) - arc.c.y;
    int64_t wx = int64_t(arc.e.x) - arc.c.x, wy = int64_t(arc.e.y) - arc.c.y;
    // An arc whose ends coincide, or lie in the same direction from the centre, is a full circle
    // and holds every direction.
    if (samePt(arc.s, arc.e) || (cross(ux, uy, wx, wy) == 0 && dot(ux, uy, wx, wy) > 0))
        return true;
    // A clockwise arc from s to e covers the same directions as a counter-clockwise one from e to
    // s, so one test serves both.
    if (arc.cw) {
        std::swap(ux, wx);
        std::swap(uy, wy);
    }
    return angleAtMost(ux, uy, dx, dy, wx, wy);
}

bool dirInArc(const Seg& arc, double dx, double dy)
{
    double m = std::max(std::fabs(dx), std::fabs(dy));
    // The centre itself has no direction; it counts as inside, and the division below is avoided.
    if (m == 0)
        return true;
    // Scales the larger component to 2 to the 40th, so rounding to integers barely changes the
    // direction and the exact test can decide.
    double k = double(int64_t(1) << 40) / m;
    return dirInArc(arc, int64_t(std::llround(dx * k)), int64_t(std::llround(dy * k)));
}

double distToSeg(const Seg& s, DPt p, DPt* nearest)
{
    DPt best;
    if (!s.arc) {
        double dx = double(s.e.x) - s.s.x, dy = double(s.e.y) - s.s.y;
        double len2 = dx * dx + dy * dy;
        // A segment of no length gives t = 0, so its start is the nearest point.
        double t = len2 > 0 ? ((p.x - s.s.x) * dx + (p.y - s.s.y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = {s.s.x + t * dx, s.s.y + t * dy};
    } else {
        double vx = p.x - s.c.x, vy = p.y - s.c.y;
        double d = std::hypot(vx, vy);
        // Inside the sweep the nearest point lies on the ray from the centre through p. Otherwise,
        // or when p is the centre, the closer end is taken, the start on a tie.
        if (d > 0 && dirInArc(s, vx, vy)) {
            best = {s.c.x + vx / d * s.r, s.c.y + vy / d * s.r};
        } else {
            DPt a = toD(s.s), b = toD(s.e);
            best = std::hypot(p.x - a.x, p.y - a.y) <= std::hypot(p.x - b.x, p.y - b.y) ? a : b;
        }
    }
    if (nearest)
        *nearest = best;
    return std::hypot(p.x - best.x, p.y - best.y);
}

bool onSeg(const Seg& s, cs_POINTREC p)
{
    if (!s.arc)
        return onStraight(s.s, s.e, p);
    // The ends belong to the arc even where their rounding puts them more than half a unit off the
    // circle.
    if (samePt(p, s.s) || samePt(p, s.e))
        return true;
    int64_t dx = int64_t(p.x) - s.c.x, dy = int64_t(p.y) - s.c.y;
    if (!dirInArc(s, dx, dy))
        return false;
    return std::fabs(std::hypot(double(dx), double(dy)) - s.r) <= 0.5;
}

// An arc of a small sweep that strays less than a unit from its chord: its rounded end points
// may put the chord's line anywhere across the disc, so it counts as its chord.
bool flatArc(const Seg& s)
{
    const double a0 = std::atan2(double(s.s.y) - s.c.y, double(s.s.x) - s.c.x);
    const double a1 = std::atan2(double(s.e.y) - s.c.y, double(s.e.x) - s.c.x);
    double sweep = s.cw ? a0 - a1 : a1 - a0;
    while (sweep < 0)
        sweep += 2 * kPi;
    if (sweep > kPi)
        return false;
    const double dx = double(s.e.x) - s.s.x, dy = double(s.e.y) - s.s.y;
    // A chord of length L strays from its arc by about L * L / 8r. With r = 1000 a chord of 80
    // gives 6400 < 8000, a stray of 0.8, so the arc is flat.
    return dx * dx + dy * dy < 8.0 * s.r;
}

int winding(const std::vector<Seg>& chain, cs_POINTREC p)
{
    // Adds up the signed angle each segment spans as seen from p. An arc is counted as its chord,
    // corrected by a full turn where p lies between the two.
    double sum = 0;
    for (const Seg& s : chain) {
        if (!s.arc) {
            sum += chordAngle(s.s, s.e, p);
            continue;
        }
        double turn = s.cw ? -2 * kPi : 2 * kPi;
        // A full circle has no chord to measure: it adds a whole turn for a point inside and
        // nothing otherwise.
        if (samePt(s.s, s.e)) {
            sum += inDiscStrict(s, p) ? turn : 0.0;
            continue;
        }
        if (flatArc(s)) {
            sum += chordAngle(s.s, s.e, p);
            continue;
        }
        int side = orient(s.s, s.e, p);
        // Seen from a point on the chord the arc spans exactly half a turn, and the chord's own
        // angle cannot tell which way.
        if (side == 0 && onStraight(s.s, s.e, p)) {
            sum += turn / 2;
            continue;
        }
        sum += chordAngle(s.s, s.e, p);
        // The arc bulges to the right of its chord when counter-clockwise, to the left when
        // clockwise. For a quarter arc from (10, 0) to (0, 10) about the origin and p = (6, 6),
        // the chord gives about -157 degrees and the arc really spans 203, a full turn more.
        if (inDiscStrict(s, p) && (s.cw ? side > 0 : side < 0))
            sum += turn;
    }
    return int(std::llround(sum / (2 * kPi)));
}

int meetSegs(const Seg& a, const Seg& b, DPt out[4])
{
    if (!a.arc && !b.arc)
        return meetStraight(a, b, out);
    if (!a.arc)
        return meetLineArc(a, b, out);
    if (!b.arc)
        return meetLineArc(b, a, out);
    return meetArcs(a, b, out);
}

double paramOnSeg(const Seg& s, DPt p)
{
    if (!s.arc) {
        double dx = double(s.e.x) - s.s.x, dy = double(s.e.y) - s.s.y;
        double len2 = dx * dx + dy * dy;
        return len2 > 0 ? ((p.x - s.s.x) * dx + (p.y - s.s.y) * dy) / len2 : 0.0;
    }
    double a0 = std::atan2(double(s.s.y) - s.c.y, double(s.s.x) - s.c.x);
    double a1 = std::atan2(p.y - s.c.y, p.x - s.c.x);
    double d = s.cw ? a0 - a1 : a1 - a0;
    // Rounding can put the start itself a hair below zero. The small tolerance keeps it near 0
    // instead of turning it into almost a full turn.
    while (d < -1e-12)
        d += 2 * kPi;
    // For an arc the result is the angle travelled from its start, in radians; for a straight
    // segment it is a fraction of the length. Values compare only along the same segment.
    return d;
}

double segSegDistance(const Seg& a, const Seg& b, DPt& pa, DPt& pb)
{
    DPt met[4];
    if (meetSegs(a, b, met) > 0) {
        pa = pb = met[0];
        return 0.0;
    }
    // Segments that do not meet are closest at an end of one of them or, with an arc, along the
    // line of centres or the perpendicular from the centre to the straight. Those candidates are
    // tried in turn.
    double best = INFINITY;
    DPt near;
    for (cs_POINTREC p : {a.s, a.e})
        consider(distToSeg(b, toD(p), &near), toD(p), near, best, pa, pb);
    for (cs_POINTREC p : {b.s, b.e})
        consider(distToSeg(a, toD(p), &near), near, toD(p), best, pa, pb);
    if (a.arc && b.arc) {
        double dx = double(b.c.x) - a.c.x, dy = double(b.c.y) - a.c.y;
        double d = std::hypot(dx, dy);
        if (d > 0) {
            arcDirCandidates(a, b, dx / d, dy / d, true, best, pa, pb);
            arcDirCandidates(b, a, dx / d, dy / d, false, best, pa, pb);
        }
    } else if (a.arc || b.arc) {
        const Seg& arc = a.arc ? a : b;
        const Seg& line = a.arc ? b : a;
        double dx = double(line.e.x) - line.s.x, dy = double(line.e.y) - line.s.y;
        double len = std::hypot(dx, dy);
        // The direction is the line's unit normal. A line of no length has none, and its ends were
        // already tried.
        if (len > 0)
            arcDirCandidates(arc, line, -dy / len, dx / len, a.arc, best, pa, pb);
    }
    return best;
}

Box64 segBox(const Seg& s)
{
    Box64 box{std::min<int64_t>(s.s.x, s.e.x), std::min<int64_t>(s.s.y, s.e.y), std::max<int64_t>(s.s.x, s.e.x),
              std::max<int64_t>(s.s.y, s.e.y)};
    if (!s.arc)
        return box;
    // An arc reaches beyond its ends only where it passes the rightmost, top, leftmost or bottom
    // point of its circle. Those points are worked out in int64, as centre plus radius may not fit
    // an int32.
    static const int64_t dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : dirs) {
        if (!dirInArc(s, d[0], d[1]))
            continue;
        int64_t x = s.c.x + d[0] * s.r, y = s.c.y + d[1] * s.r;
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    return box;
}

// Appends four segments that run round the stroke: the outer edge from s to e, the end at e, the
// inner edge back, and the end at s. With r = 100 and width 40 the edges have radii 120 and 80 and
// round ends a radius of 20.
void strokedArcBoundary(const PEArcRec& a, std::vector<Seg>& out)
{
    double half = a.width / 2.0;
    cs_POINTREC c{a.cx, a.cy};
    auto at = [&](cs_POINTREC end, double radius) {
        double ux = double(end.x) - a.cx, uy = double(end.y) - a.cy;
        double d = std::hypot(ux, uy);
        // An end that sits on the centre has no direction, so the positive x axis stands in and
        // the division by zero is avoided.
        if (d == 0) {
            ux = 1;
            d = 1;
        }
        return cs_POINTREC{int32_t(std::llround(a.cx + ux / d * radius)), int32_t(std::llround(a.cy + uy / d * radius))};
    };
    int32_t rOut = int32_t(std::llround(a.r + half));
    int32_t capR = int32_t(std::llround(half));
    cs_POINTREC so = at(a.s, a.r + half), eo = at(a.e, a.r + half);
    cs_POINTREC si = at(a.s, a.r - half), ei = at(a.e, a.r - half);
    out.push_back(Seg{so, eo, c, rOut, true, false});
    // A counter-clockwise half circle about a.e from the outer to the inner edge bulges forward,
    // past the arc's end.
    if (a.roundEnds && capR > 0)
        out.push_back(Seg{eo, ei, a.e, capR, true, false});
    else
        out.push_back(Seg{eo, ei, {0, 0}, 0, false, false});
    // When the stroke is wide enough to reach the centre, no inner radius of at least 1 is left
    // and a straight segment joins the two ends.
    if (a.r - half >= 1)
        out.push_back(Seg{ei, si, c, int32_t(std::llround(a.r - half)), true, true});
    else
        out.push_back(Seg{ei, si, {0, 0}, 0, false, false});
    if (a.roundEnds && capR > 0)
        out.push_back(Seg{si, so, a.s, capR, true, false});
    else
        out.push_back(Seg{si, so, {0, 0}, 0, false, false});
}

} // namespace kpe
