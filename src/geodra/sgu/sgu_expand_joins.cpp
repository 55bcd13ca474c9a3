// The offsetter's corner geometry: how a turn is classified, the octagon and mitre points of a
// polyline join, and where two offset pieces meet.
#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_expand_geom.h"

using namespace sguexp;

namespace {

// The tangent of 22.5 degrees, which is half an edge of the octagon whose edges touch the unit
// circle at multiples of 45 degrees.
constexpr double kOct = 0.4142135623731;
// Octagon vertices about the unit circle: edge k runs from kStart[k] (45k - 22.5 degrees) to
// kEnd[k] (45k + 22.5 degrees).
constexpr double kEnd[8][2] = {{1.0, kOct},   {kOct, 1.0},   {-kOct, 1.0}, {-1.0, kOct},
                               {-1.0, -kOct}, {-kOct, -1.0}, {kOct, -1.0}, {1.0, -kOct}};
// Entry k equals kEnd[k - 1], wrapping at 0, so neighbouring edges share one vertex and
// ApproxMitre can step round either way without a gap.
constexpr double kStart[8][2] = {{1.0, -kOct}, {1.0, kOct},   {kOct, 1.0},  {-kOct, 1.0},
                                 {-1.0, kOct}, {-1.0, -kOct}, {-kOct, -1.0}, {kOct, -1.0}};

// The box of an element's ends (and, for an arc, of the arc) widened by w.
SYS_Box boxOf(const SGU_Expand::Elem& e, int32_t w)
{
    SYS_Box b;
    if (e.r != 0) {
        SGU::GetBoxForArc(e.s, e.e, e.c, e.r, &b);
    } else {
        b = SYS_Box(std::min(e.s.x, e.e.x), std::min(e.s.y, e.e.y), std::max(e.s.x, e.e.x), std::max(e.s.y, e.e.y));
    }
    b.Expand(w);
    return b;
}

bool inBox(const SYS_Point& p, const SYS_Box& b) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

bool boxesMeet(const SYS_Box& a, const SYS_Box& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Two segments: the crossing of a's forward ray with b's backward ray near a, else an end of one
// within 2 units of the other.
int crossSegments(const SGU_Expand::Elem& a, const SGU_Expand::Elem& b, SYS_Point* pts)
{
    // Each box grows by 10, so pieces up to 20 units apart in x and in y still reach the tests
    // below.
    if (!boxesMeet(boxOf(a, 10), boxOf(b, 10)))
        return 0;
    SAS_Low_Cross calc;
    // Only a's widened box bounds the crossing, so it may lie off both segments; innerTurn
    // therefore checks each piece again with onPiece.
    if (calc.IntRayRay(&a.s, &a.e, &b.s, &b.e, pts) == 1 && inBox(pts[0], boxOf(a, 50)))
        return 1;
    struct Try {
        const SYS_Point& p;
        const SGU_Expand::Elem& on;
    } tries[] = {{a.e, b}, {a.s, b}, {b.s, a}, {b.e, a}};
    for (const Try& t : tries) {
        // The limit is a squared distance, 4.0 for 2 units, and is set afresh for every try.
        double best = 4.0;
        if (SGU::SQCheckDistP_L(t.p, t.on.s, t.on.e, &best, &pts[0]))
            return 1;
    }
    return 0;
}

// An arc and a segment: their crossings, else ends of either lying on the other within 2 units
// (4 about the arc's circle).
int crossArcSegment(const SGU_Expand::Elem& arc, const SGU_Expand::Elem& seg, SYS_Point* pts)
{
    SAS_Low_Cross calc;
    const int n = calc.IntArcSeg(&arc.s, &arc.e, &arc.c, arc.r, &seg.s, &seg.e, 2, pts);
    if (n == 1 || n == 2)
        return n;
    // The caller's array holds two points, so both loops stop storing at k == 2; ends of the arc
    // take precedence over ends of the segment.
    int k = 0;
    for (const SYS_Point* p : {&arc.s, &arc.e}) {
        double best = 4.0;
        SYS_Point near;
        if (k < 2 && SGU::SQCheckDistP_L(*p, seg.s, seg.e, &best, &near))
            pts[k++] = near;
    }
    const double R = std::fabs(double(arc.r));
    for (const SYS_Point* p : {&seg.s, &seg.e}) {
        const double off = std::fabs(std::hypot(double(p->x) - arc.c.x, double(p->y) - arc.c.y) - R);
        if (k < 2 && off <= 4 && calc.PntPosition(p, &arc.s, &arc.e, &arc.c, arc.r))
            pts[k++] = *p;
    }
    return k;
}

// Two arcs: their crossings, else ends lying on the other, else the middle of their closest
// points when those lie within 2 units.
int crossArcs(const SGU_Expand::Elem& a, const SGU_Expand::Elem& b, SYS_Point* pts)
{
    SAS_Low_Cross calc;
    const int n = calc.IntArcArc(&a.s, &a.e, &a.c, a.r, &b.s, &b.e, &b.c, b.r, 2, pts);
    if (n == 1 || n == 2)
        return n;
    int k = 0;
    const struct {
        const SYS_Point& p;
        const SGU_Expand::Elem& on;
    } ends[] = {{a.s, b}, {a.e, b}, {b.s, a}, {b.e, a}};
    for (const auto& t : ends)
        if (k < 2 && calc.IntPntArc(&t.p, &t.on.s, &t.on.e, &t.on.c, t.on.r))
            pts[k++] = t.p;
    if (k)
        return k;
    double best = 4.0;
    SYS_Point na, nb;
    if (SGU::SQCheckDistA_A(a.s, a.e, a.c, a.r, b.s, b.e, b.c, b.r, &best, &na, &nb)) {
        // The sum is taken in 64 bits because two large 32-bit coordinates could overflow; the
        // shift rounds down, so -3 and 0 give -2.
        pts[0] = SYS_Point(int32_t((int64_t(na.x) + nb.x) >> 1), int32_t((int64_t(na.y) + nb.y) >> 1));
        return 1;
    }
    return 0;
}

} // namespace

// Works on the backward direction of prev and the forward direction of next, so going straight on
// gives a negative dot product. Neither vector is normalised, so the cross product handed out
// scales with the piece lengths or arc radii.
int SGU_Expand::IsNeedsReduceAngle(const Elem& prev, const Elem& next, int32_t distance, double* crossOut)
{
    const D2 b = endDir(prev), f = startDir(next);
    const double cross = b.x * f.y - f.x * b.y, dot = b.x * f.x + b.y * f.y;
    if (crossOut)
        *crossOut = cross;
    const double d = std::fabs(double(distance));
    if (dot < 0) {
        // The ratio is the tangent of the turn angle, free of the vectors' lengths. The second
        // limit keeps the sideways gap t * d within 1200 units and takes over from 0.015 above d =
        // 80000: at d = 200000 only turns up to 0.006 count as straight.
        const double t = std::fabs(cross / dot);
        const bool smallArc = (prev.r != 0 && std::abs(double(prev.r)) < d) || (next.r != 0 && std::abs(double(next.r)) < d);
        const double tol = smallArc ? 0.00015 : 0.015;
        if (t <= tol && (d == 0 || t <= 1200.0 / d))
            return 0;
    }
    // An exactly straight corner has already returned 0, so a zero cross product here means a
    // reversal or a piece without direction.
    if (cross == 0)
        return 2;
    // Example: travel (1,0) then (0,1) is a left turn with b = (-1,0), f = (0,1) and cross = -1; a
    // positive distance gives 1 (inner side), a negative one -1.
    return (cross < 0) != (distance > 0) ? -1 : 1;
}

int SGU_Expand::GetCross(const Elem& a, const Elem& b, int32_t distance, SYS_Point* point)
{
    SYS_Point pts[2];
    int n;
    if (a.r == 0 && b.r == 0)
        n = crossSegments(a, b, pts);
    else if (a.r != 0 && b.r != 0)
        n = crossArcs(a, b, pts);
    else
        n = a.r != 0 ? crossArcSegment(a, b, pts) : crossArcSegment(b, a, pts);
    // The caller's point is left untouched when nothing meets.
    if (n <= 0)
        return 0;
    int pick = 0;
    if (n == 2) {
        // The directions are compared in the caller's order of a and b, even where the arc was
        // passed first above. Distance 0 chooses as a positive one does.
        const D2 u = dirAt(a, pts[1]), v = dirAt(b, pts[1]);
        pick = ((u.x * v.y - u.y * v.x) > 0) == (distance < 0) ? 1 : 0;
    }
    *point = pts[pick];
    return 1;
}

int SGU_Expand::GetNumberOfPart(double dx, double dy, const SYS_Point& p, const SYS_Point& c)
{
    const double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    // A direction along the radius has no turning sense; it counts as counter-clockwise only left
    // of the centre.
    const bool ccw = vx * dy - vy * dx > 0 || (vx * dy - vy * dx == 0 && vx < 0);
    const double q = std::atan2(vy, vx) / (3.141592653589793 / 4); // in eighths of a turn
    const double fl = std::floor(q + 1e-12);
    // Rounding noise in the angle must not shift a point on a multiple of 45 degrees to the wrong
    // edge. Such a point gets the next edge: at 45 degrees, 2 counter-clockwise and 0 clockwise;
    // at 30 degrees the answers are 1 and 0.
    const bool exact = std::fabs(q - std::round(q)) < 1e-12;
    int k = ccw ? int(exact ? std::round(q) : fl) + 1 : int(exact ? std::round(q) : fl + 1) - 1;
    // The remainder of a negative k is negative in C++, so 8 is added before the second one: -2
    // becomes 6.
    return ((k % 8) + 8) % 8;
}

int SGU_Expand::ApproxMitre(double d1x, double d1y, double d2x, double d2y, const SYS_Point& p, const SYS_Point& q,
                            const SYS_Point& o, int32_t b, bool mitre, SYS_Point* pts)
{
    SAS_Low_Cross calc;
    auto lineCross = [&](const SYS_Point& a, const SYS_Point& a2, const SYS_Point& c, const SYS_Point& c2,
                         SYS_Point* x) { return calc.IntLinLin(&a, &a2, &c, &c2, x) == 1; };
    // The line crossing takes integer points, so the second point is set 1000 units out to keep
    // the rounding of the direction small; a zero direction gives the point itself.
    auto along = [](const SYS_Point& a, double dx, double dy) {
        const double l = std::hypot(dx, dy);
        const double k = l > 0 ? 1000.0 / l : 0;
        return SYS_Point(rnd(a.x + dx * k), rnd(a.y + dy * k));
    };
    const int k1 = GetNumberOfPart(d1x, d1y, p, o), k2 = GetNumberOfPart(d2x, d2y, q, o);
    const SYS_Point p2 = along(p, d1x, d1y), q2 = along(q, d2x, d2y);
    int n = 0;
    pts[n++] = p;
    SYS_Point x;
    // Neighbouring edge numbers in this order arise when no edge's touching point lies between p
    // and q: clockwise from 80 to 60 degrees, k1 is 1 and k2 is 2, so one corner suffices. Lines
    // that do not cross fall through to the octagon.
    if ((mitre || (b > 0 && k2 == (k1 + 1) % 8) || (b < 0 && k1 == (k2 + 1) % 8)) && lineCross(p, p2, q, q2, &x)) {
        pts[n++] = x;
        pts[n++] = q;
        return n;
    }
    const double m = std::fabs(double(b));
    auto vertex = [&](const double (*table)[2], int k) {
        return SYS_Point(int32_t(std::trunc(o.x + m * table[k][0])), int32_t(std::trunc(o.y + m * table[k][1])));
    };
    auto edgeCross = [&](const SYS_Point& a, const SYS_Point& a2, int k, SYS_Point* out) {
        return lineCross(a, a2, vertex(kStart, k), vertex(kEnd, k), out);
    };
    if (edgeCross(p, p2, k1, &x) && x != p)
        pts[n++] = x;
    // At most seven vertices are written, so pts needs room for 11 points with p, q and two edge
    // crossings. Clockwise from edge 2 to edge 0 this writes the starts of edges 2 and 1; with k1
    // == k2 it writes none.
    for (int k = k1, guard = 0; k != k2 && guard < 8; ++guard) {
        // Clockwise (b > 0) the edges step down through their start vertices, else up.
        if (b > 0) {
            pts[n++] = vertex(kStart, k);
            k = (k + 7) % 8;
        } else {
            pts[n++] = vertex(kEnd, k);
            k = (k + 1) % 8;
        }
    }
    if (edgeCross(q, q2, k2, &x) && x != pts[n - 1] && x != q)
        pts[n++] = x;
    // The list ends on q without repeating it; joinArc skips the first point, p, which its output
    // already holds.
    if (pts[n - 1] != q)
        pts[n++] = q;
    return n;
}
