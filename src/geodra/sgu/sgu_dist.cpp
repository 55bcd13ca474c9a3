/*
 * Finds the nearest points between points, segments, arcs and whole outlines, working in squared
 * distances until the node functions at the end take the root. The SQGet functions compute a
 * distance outright; the SQCheck functions take the best value so far in *d2 and replace it only
 * when the new pair is accepted, so a loop can pass the same variable through all its pieces. An
 * arc is given by start, end, centre and a radius whose sign is its sense, positive for
 * counter-clockwise. Decisions on position use exact integers, while nearest points are brought to
 * whole coordinates before they are measured.
 */
#include "geodra/sgu/sgu_dist.h"

#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_lowcross.h"

namespace {

using i128 = __int128;

constexpr double kFar = 2'133'600'000.0; // twice the coordinate limit

// The cross product of p1 - p2 and p3 - p4, positive when the second lies counter-clockwise of the
// first. A difference of two 32-bit coordinates can need 33 bits, so a product can outgrow 64
// bits; hence the 128-bit type.
i128 Cross128(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4)
{
    return i128(int64_t(p3.y) - p4.y) * (int64_t(p1.x) - p2.x) - i128(int64_t(p1.y) - p2.y) * (int64_t(p3.x) - p4.x);
}

double Sq(const SYS_Point& p, const SYS_Point& q)
{
    // The subtraction is done in 64 bits, since the difference of two coordinates may not fit in
    // 32.
    double dx = double(int64_t(p.x) - q.x), dy = double(int64_t(p.y) - q.y);
    return dx * dx + dy * dy;
}

// The point o + (p - o) * len / |p - o|, each coordinate truncated toward zero.
SYS_Point Along(const SYS_Point& o, double dx, double dy, double len)
{
    double d = std::sqrt(dx * dx + dy * dy);
    // Without a direction there is nothing to divide by, and the start point itself is returned.
    if (d == 0.0) return o;
    // The whole sum is truncated, not just the step, so the result leans toward the coordinate
    // origin and not toward o. A step of 7.07 from 0 ends at 7, from -100 at -92.
    return SYS_Point(int32_t(o.x + dx * len / d), int32_t(o.y + dy * len / d));
}

// The gap between the box of a segment (or arc) and a point; <= 0 inside.
double GapToBox(const SYS_Box& b, const SYS_Point& p)
{
    // The largest of the four signed gaps can be smaller than the true distance but not larger, so
    // rejecting by it loses no pair. For the box (0, 0) to (10, 10) and the point (13, 14) it is
    // 4, where the distance is 5.
    return std::max({double(b.y0) - p.y, double(p.y) - b.y1, double(b.x0) - p.x, double(p.x) - b.x1});
}

double BoxGap(const SYS_Box& a, const SYS_Box& b)
{
    // The same lower bound for two boxes; it is zero or less when they touch or overlap.
    return std::max({double(a.y0) - b.y1, double(b.y0) - a.y1, double(a.x0) - b.x1, double(b.x0) - a.x1});
}

SYS_Box SegBox(const SYS_Point& a, const SYS_Point& b)
{
    return SYS_Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Whether the box gap alone puts the pair beyond the current squared value.
bool RejectByGap(double gap, double current) { return gap > 0 && gap * gap > current; }

bool SharedEnd(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2, SYS_Point* at)
{
    // Ends are compared exactly, and *at is written only when a match is found.
    for (const SYS_Point* p : {&a1, &a2})
        for (const SYS_Point* q : {&b1, &b2})
            if (*p == *q) {
                *at = *p;
                return true;
            }
    return false;
}

} // namespace

void SGU::SQGetDistP_P(const SYS_Point& p, const SYS_Point& q, double* d2) { *d2 = Sq(p, q); }

// An equal distance is accepted, so in a run of checks the later of two equal candidates supplies
// the nearest point. On rejection *d2 stays as it was.
int SGU::SQCheckDistP_P(const SYS_Point& p, const SYS_Point& q, double* d2)
{
    double dx = double(int64_t(p.x) - q.x), a = dx * dx;
    // The x part alone often settles it, before y is looked at.
    if (a > *d2) return 0;
    double dy = double(int64_t(p.y) - q.y), b = dy * dy;
    if (*d2 < b || *d2 < a + b) return 0;
    *d2 = a + b;
    return 1;
}

void SGU::SQGetDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* d2, SYS_Point* near)
{
    int64_t vx = int64_t(b.x) - a.x, vy = int64_t(b.y) - a.y;
    // t is the position of the foot along the segment, scaled by its squared length: 0 or less is
    // before a, vv or more is past b. A segment of zero length has t = 0 and takes a, so the
    // division below is not reached.
    i128 t = i128(int64_t(p.x) - a.x) * vx + i128(int64_t(p.y) - a.y) * vy;
    i128 vv = i128(vx) * vx + i128(vy) * vy;
    SYS_Point n;
    if (t <= 0)
        n = a;
    else if (t >= vv)
        n = b;
    else {
        // The distance is measured to the rounded foot, not to the ideal line. For the segment (0,
        // 0) to (3, 1) and the point (1, 1), the foot (1.2, 0.4) becomes (1, 0), and the squared
        // distance is 1 instead of 0.4.
        double f = double(t) / double(vv);
        n = SYS_Point(int32_t(a.x + SasRound(vx * f)), int32_t(a.y + SasRound(vy * f)));
    }
    *d2 = Sq(p, n);
    if (near) *near = n;
}

int SGU::SQCheckDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* d2, SYS_Point* near)
{
    // The box test is cheap and spares the projection for segments that are clearly too far away.
    if (RejectByGap(GapToBox(SegBox(a, b), p), *d2)) return 0;
    double d = 0;
    SYS_Point n;
    SQGetDistP_L(p, a, b, &d, &n);
    double cur = *d2;
    if (!SQCheckDistP_P(p, n, &cur)) return 0;
    *d2 = cur;
    if (near) *near = n;
    return 1;
}

double SGU::VectorProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4)
{
    // The product is exact and is rounded just once, here, so its sign and a zero result can be
    // relied on.
    return double(Cross128(p1, p2, p3, p4));
}

double SGU::ScalarProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4)
{
    // The dot product of p1 - p2 and p3 - p4: p2 and p4 are the tails of the two vectors.
    return double(i128(int64_t(p1.x) - p2.x) * (int64_t(p3.x) - p4.x) +
                  i128(int64_t(p1.y) - p2.y) * (int64_t(p3.y) - p4.y));
}

int SGU::IsPointProectToArc(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o,
                            int32_t r)
{
    // The centre has no direction and so projects nowhere. Callers then fall back on the arc's
    // ends, which lie a radius away like the rest of the arc.
    if (p == o) return 0;
    // The whole span, exactly: an arc of more than a half turn holds directions that lie more than
    // a half turn from one of its ends.
    return (r > 0 ? SAS_Low_Cross::InCcwSector(p, s, e, o) : SAS_Low_Cross::InCcwSector(p, e, s, o)) ? 1 : 0;
}

void SGU::GetBoxForArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r, SYS_Box* box)
{
    *box = SegBox(s, e);
    // Every extreme of the circle that the arc passes, so that no point of the arc lies outside.
    const int64_t R = std::llabs(int64_t(r));
    // The centre plus or minus the radius may leave the 32-bit range. Clamping keeps the point in
    // the same direction from the centre, so the sector test still holds.
    auto clampCoord = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const SYS_Point extremes[4] = {{clampCoord(o.x - R), o.y}, {clampCoord(o.x + R), o.y},
                                   {o.x, clampCoord(o.y - R)}, {o.x, clampCoord(o.y + R)}};
    // A quarter arc from (10, 0) to (0, 10) about (0, 0) does not pass the left and bottom
    // extremes, so its box stays (0, 0) to (10, 10). The reverse arc, with a negative radius,
    // passes both and grows it to (-10, -10).
    for (const SYS_Point& q : extremes)
        if (R > 0 && IsPointProectToArc(q, s, e, o, r)) box->Increase(q);
}

void SGU::SQGetDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r,
                       double* d2, SYS_Point* near)
{
    SYS_Point n;
    // Within the arc's span the nearest point lies on the ray from the centre through p, whether p
    // is inside or outside the circle. Beyond the span it is one of the ends, and e wins a tie.
    if (IsPointProectToArc(p, s, e, o, r)) {
        n = Along(o, double(int64_t(p.x) - o.x), double(int64_t(p.y) - o.y), std::fabs(double(r)));
    } else {
        n = Sq(p, e) <= Sq(p, s) ? e : s;
    }
    *d2 = Sq(p, n);
    if (near) *near = n;
}

int SGU::SQCheckDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r,
                        double* d2, SYS_Point* near)
{
    SYS_Box box;
    GetBoxForArc(s, e, o, r, &box);
    if (RejectByGap(GapToBox(box, p), *d2)) return 0;
    if (IsPointProectToArc(p, s, e, o, r)) {
        SYS_Point n = Along(o, double(int64_t(p.x) - o.x), double(int64_t(p.y) - o.y), std::fabs(double(r)));
        if (!SQCheckDistP_P(p, n, d2)) return 0;
        if (near) *near = n;
        return 1;
    }
    int hit = 0;
    // The first end lowers *d2 if accepted, so the second has to match or beat it. As ties are
    // accepted, e wins here too, as in SQGetDistP_A.
    if (SQCheckDistP_P(p, s, d2)) {
        hit = 1;
        if (near) *near = s;
    }
    if (SQCheckDistP_P(p, e, d2)) {
        hit = 1;
        if (near) *near = e;
    }
    return hit;
}

void SGU::SQGetDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                       double* d2, SYS_Point* nearA, SYS_Point* nearB)
{
    SYS_Point at;
    // A common end is settled first, by comparison alone, without asking the crossing calculator.
    if (SharedEnd(a1, a2, b1, b2, &at)) {
        *d2 = 0;
        if (nearA) *nearA = at;
        if (nearB) *nearB = at;
        return;
    }
    // Segments that cross are at distance 0, at their crossing.
    SAS_Low_Cross lc;
    lc.SetEps(int32_t(0));
    SYS_Point cross;
    if (lc.IntSegSeg(&a1, &a2, &b1, &b2, &cross) != 0) {
        *d2 = 0;
        if (nearA) *nearA = cross;
        if (nearB) *nearB = cross;
        return;
    }
    // Once the segments neither meet nor cross, the nearest pair includes an end of one of them.
    // The ends of a are measured against b first, then the ends of b against a.
    SYS_Point na = a1, nb;
    double d;
    SQGetDistP_L(a1, b1, b2, &d, &nb);
    SYS_Point n2;
    if (SQCheckDistP_L(a2, b1, b2, &d, &n2)) {
        na = a2;
        nb = n2;
    }
    int64_t vx = int64_t(a2.x) - a1.x, vy = int64_t(a2.y) - a1.y;
    i128 vv = i128(vx) * vx + i128(vy) * vy;
    for (const SYS_Point* q : {&b1, &b2}) {
        i128 t = i128(int64_t(q->x) - a1.x) * vx + i128(int64_t(q->y) - a1.y) * vy;
        // A foot outside the segment would make a1 or a2 the nearest point, and those were
        // measured above. The test also skips a segment of zero length, where vv is 0.
        if (t <= 0 || t >= vv) continue;
        double f = double(t) / double(vv);
        SYS_Point foot(int32_t(a1.x + SasRound(vx * f)), int32_t(a1.y + SasRound(vy * f)));
        if (SQCheckDistP_P(*q, foot, &d)) {
            na = foot;
            nb = *q;
        }
    }
    *d2 = d;
    if (nearA) *nearA = na;
    if (nearB) *nearB = nb;
}

int SGU::SQCheckDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                        double* d2, SYS_Point* nearA, SYS_Point* nearB)
{
    if (RejectByGap(BoxGap(SegBox(a1, a2), SegBox(b1, b2)), *d2)) return 0;
    double d;
    SYS_Point na, nb;
    SQGetDistL_L(a1, a2, b1, b2, &d, &na, &nb);
    // A tie is refused here, unlike in the point checks. So with *d2 already at 0 even a crossing
    // pair returns 0 and leaves the outputs alone.
    if (!(d < *d2)) return 0;
    *d2 = d;
    if (nearA) *nearA = na;
    if (nearB) *nearB = nb;
    return 1;
}

namespace {

// The candidates of a segment against an arc, from the current value; 1 when any was accepted.
int SegArcCandidates(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                     const SYS_Point& o, int32_t r, double* d2, SYS_Point* nearL, SYS_Point* nearA)
{
    int hit = 0;
    SYS_Point n;
    // The candidates come in three groups: the arc's ends against the segment, the foot of the
    // centre on the segment, and the segment's ends against the arc. They share one *d2, so each
    // has to match or beat those before it.
    for (const SYS_Point* end : {&s, &e}) {
        if (SGU::SQCheckDistP_L(*end, l1, l2, d2, &n)) {
            hit = 1;
            if (nearL) *nearL = n;
            if (nearA) *nearA = *end;
        }
    }
    int64_t vx = int64_t(l2.x) - l1.x, vy = int64_t(l2.y) - l1.y;
    i128 vv = i128(vx) * vx + i128(vy) * vy;
    i128 t = i128(int64_t(o.x) - l1.x) * vx + i128(int64_t(o.y) - l1.y) * vy;
    // The foot counts only if it lies on the segment, and a segment of zero length is kept out of
    // the division.
    if (vv > 0 && t >= 0 && t <= vv) {
        double f = double(t) / double(vv);
        SYS_Point foot(int32_t(l1.x + vx * f), int32_t(l1.y + vy * f));
        // The foot is the segment's nearest point to the centre, so it matters when the segment
        // passes outside the circle. For (-10, 0) to (10, 0) and a lower arc of radius 5 about (0,
        // 20), the foot is (0, 0), the arc point (0, 15), and the squared distance 225.
        if (SGU::IsPointProectToArc(foot, s, e, o, r) && SGU::SQCheckDistP_A(foot, s, e, o, r, d2, &n)) {
            hit = 1;
            if (nearL) *nearL = foot;
            if (nearA) *nearA = n;
        }
    }
    // For a segment inside the circle the nearest place is at the end farther from the centre,
    // which this loop finds.
    for (const SYS_Point* end : {&l1, &l2}) {
        if (SGU::SQCheckDistP_A(*end, s, e, o, r, d2, &n)) {
            hit = 1;
            if (nearL) *nearL = *end;
            if (nearA) *nearA = n;
        }
    }
    return hit;
}

// A crossing of a segment and an arc (exact mode of the calculator): distance 0 there.
bool SegArcCross(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                 const SYS_Point& o, int32_t r, SYS_Point* at)
{
    SAS_Low_Cross lc;
    lc.SetEps(int32_t(0));
    lc.SetEps(0.0);
    // There is room for two crossings, but one is enough: the distance is 0 at either.
    SYS_Point pts[2];
    if (lc.IntArcSeg(&s, &e, &o, r, &l1, &l2, 2, pts) == 0) return false;
    *at = pts[0];
    return true;
}

bool ArcArcCross(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1, const SYS_Point& s2,
                 const SYS_Point& e2, const SYS_Point& o2, int32_t r2, SYS_Point* at)
{
    SAS_Low_Cross lc;
    lc.SetEps(int32_t(0));
    lc.SetEps(0.0);
    SYS_Point pts[2];
    if (lc.IntArcArc(&s1, &e1, &o1, r1, &s2, &e2, &o2, r2, 2, pts) == 0) return false;
    *at = pts[0];
    return true;
}

} // namespace

void SGU::SQGetDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                       const SYS_Point& o, int32_t r, double* d2, SYS_Point* nearL, SYS_Point* nearA)
{
    SYS_Point at;
    if (SharedEnd(l1, l2, s, e, &at) || SegArcCross(l1, l2, s, e, o, r, &at)) {
        *d2 = 0;
        if (nearL) *nearL = at;
        if (nearA) *nearA = at;
        return;
    }
    *d2 = kFar * kFar;
    // The candidates only improve on a value that is already there, which is why *d2 is first set
    // to the far value.
    SegArcCandidates(l1, l2, s, e, o, r, d2, nearL, nearA);
}

int SGU::SQCheckDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                        const SYS_Point& o, int32_t r, double* d2, SYS_Point* nearL, SYS_Point* nearA)
{
    SYS_Box arcBox;
    GetBoxForArc(s, e, o, r, &arcBox);
    if (RejectByGap(BoxGap(SegBox(l1, l2), arcBox), *d2)) return 0;
    SYS_Point at;
    if (SharedEnd(l1, l2, s, e, &at) || SegArcCross(l1, l2, s, e, o, r, &at)) {
        *d2 = 0;
        if (nearL) *nearL = at;
        if (nearA) *nearA = at;
        // Contact is accepted even if *d2 was already 0, unlike in SQCheckDistL_L.
        return 1;
    }
    return SegArcCandidates(l1, l2, s, e, o, r, d2, nearL, nearA);
}

namespace {

// The pair on the line of the centres (nested or facing arcs), or false when neither applies.
bool CentreLinePair(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1, const SYS_Point& s2,
                    const SYS_Point& e2, const SYS_Point& o2, int32_t r2, SYS_Point* n1, SYS_Point* n2)
{
    double dx = double(int64_t(o2.x) - o1.x), dy = double(int64_t(o2.y) - o1.y);
    double D2 = dx * dx + dy * dy, R1 = std::fabs(double(r1)), R2 = std::fabs(double(r2));
    // Concentric arcs have no line of centres. Where their spans overlap, the gap is the same all
    // along, and an end of one projects onto the other, so ArcArcEnds finds it.
    if (D2 == 0) return false;
    // Nested means that one circle lies inside the other, at most touching it.
    bool nested = D2 < (R1 + R2) * (R1 + R2) && D2 <= (R1 - R2) * (R1 - R2);
    if (nested) {
        // u from the larger circle's centre toward the smaller one's.
        double ux = R1 < R2 ? -dx : dx, uy = R1 < R2 ? -dy : dy;
        // Both arcs must pass through the direction u. The larger is tested with the smaller's
        // centre; for the smaller, one step of u would land on its own centre, so two steps are
        // taken. With radius 100 about (0, 0) and 20 about (30, 0), the test point is (60, 0), and
        // the pair (100, 0) and (50, 0) is 50 apart.
        bool ok = R1 < R2 ? (SGU::IsPointProectToArc(o1, s2, e2, o2, r2) &&
                             SGU::IsPointProectToArc(SYS_Point(int32_t(o2.x + ux * 2), int32_t(o2.y + uy * 2)), s1,
                                                     e1, o1, r1))
                          : (SGU::IsPointProectToArc(o2, s1, e1, o1, r1) &&
                             SGU::IsPointProectToArc(SYS_Point(int32_t(o1.x + ux * 2), int32_t(o1.y + uy * 2)), s2,
                                                     e2, o2, r2));
        if (R1 == R2 || !ok) return false;
        *n1 = Along(o1, ux, uy, R1);
        *n2 = Along(o2, ux, uy, R2);
        return true;
    }
    // Arcs that face each other: each contains the direction to the other's centre. Radii 10 and
    // 15 about (0, 0) and (50, 0) give (10, 0) and (35, 0).
    if (SGU::IsPointProectToArc(o1, s2, e2, o2, r2) && SGU::IsPointProectToArc(o2, s1, e1, o1, r1)) {
        *n1 = Along(o1, dx, dy, R1);
        *n2 = Along(o2, -dx, -dy, R2);
        return true;
    }
    return false;
}

int ArcArcEnds(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1, const SYS_Point& s2,
               const SYS_Point& e2, const SYS_Point& o2, int32_t r2, double* d2, SYS_Point* near1, SYS_Point* near2)
{
    int hit = 0;
    SYS_Point n;
    for (const SYS_Point* end : {&s1, &e1}) {
        if (SGU::SQCheckDistP_A(*end, s2, e2, o2, r2, d2, &n)) {
            hit = 1;
            if (near1) *near1 = *end;
            if (near2) *near2 = n;
        }
    }
    // The roles are swapped in this loop, so near1 still receives the point on the first arc and
    // near2 the one on the second.
    for (const SYS_Point* end : {&s2, &e2}) {
        if (SGU::SQCheckDistP_A(*end, s1, e1, o1, r1, d2, &n)) {
            hit = 1;
            if (near1) *near1 = n;
            if (near2) *near2 = *end;
        }
    }
    return hit;
}

} // namespace

void SGU::SQGetDistA_A(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1,
                       const SYS_Point& s2, const SYS_Point& e2, const SYS_Point& o2, int32_t r2, double* d2,
                       SYS_Point* near1, SYS_Point* near2)
{
    SYS_Point at;
    if (SharedEnd(s1, e1, s2, e2, &at) || ArcArcCross(s1, e1, o1, r1, s2, e2, o2, r2, &at)) {
        *d2 = 0;
        if (near1) *near1 = at;
        if (near2) *near2 = at;
        return;
    }
    *d2 = kFar * kFar;
    SYS_Point n1, n2;
    if (CentreLinePair(s1, e1, o1, r1, s2, e2, o2, r2, &n1, &n2)) {
        *d2 = Sq(n1, n2);
        if (near1) *near1 = n1;
        if (near2) *near2 = n2;
    }
    // The ends start from the centre-line distance if there was one, or else from the far value,
    // and replace the pair when they are as near or nearer.
    ArcArcEnds(s1, e1, o1, r1, s2, e2, o2, r2, d2, near1, near2);
}

int SGU::SQCheckDistA_A(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1,
                        const SYS_Point& s2, const SYS_Point& e2, const SYS_Point& o2, int32_t r2, double* d2,
                        SYS_Point* near1, SYS_Point* near2)
{
    SYS_Point at;
    if (SharedEnd(s1, e1, s2, e2, &at)) {
        *d2 = 0;
        if (near1) *near1 = at;
        if (near2) *near2 = at;
        return 1;
    }
    SYS_Box b1, b2;
    GetBoxForArc(s1, e1, o1, r1, &b1);
    GetBoxForArc(s2, e2, o2, r2, &b2);
    if (RejectByGap(BoxGap(b1, b2), *d2)) return 0;
    double D = std::sqrt(Sq(o1, o2)), R1 = std::fabs(double(r1)), R2 = std::fabs(double(r2));
    double cur = std::sqrt(*d2);
    // The arcs lie on their circles and cannot be nearer than the circles are: D - R1 - R2 for
    // separate ones, |R1 - R2| - D for nested ones. This rejects pairs whose boxes overlap, before
    // the costlier crossing test.
    if (D - R1 - R2 > cur || std::fabs(R1 - R2) - D > cur) return 0;
    if (ArcArcCross(s1, e1, o1, r1, s2, e2, o2, r2, &at)) {
        *d2 = 0;
        if (near1) *near1 = at;
        if (near2) *near2 = at;
        return 1;
    }
    // The work is done on a copy, and *d2 is written once at the end, only when a candidate was
    // accepted.
    double d = *d2;
    SYS_Point n1, n2;
    int hit = 0;
    if (CentreLinePair(s1, e1, o1, r1, s2, e2, o2, r2, &n1, &n2)) {
        double c = Sq(n1, n2);
        if (c <= d) {
            d = c;
            hit = 1;
            if (near1) *near1 = n1;
            if (near2) *near2 = n2;
        }
    }
    hit |= ArcArcEnds(s1, e1, o1, r1, s2, e2, o2, r2, &d, near1, near2);
    if (hit) *d2 = d;
    return hit;
}

void SGU::GetDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near)
{
    // The distance is to the outline and not to the area, so a point well inside still has a
    // positive distance.
    double d2 = kFar * kFar;
    if (g.kind == SasGeom::kCircle) {
        double R = std::fabs(double(g.radius));
        if (p == g.centre) {
            *dist = R;
            // From the centre all points of the circle are equally near, so the one on the
            // horizontal through it is picked.
            if (near) *near = SYS_Point(int32_t(int64_t(g.centre.x) + g.radius), g.centre.y);
            return;
        }
        double dx = double(int64_t(p.x) - g.centre.x), dy = double(int64_t(p.y) - g.centre.y);
        double d = std::sqrt(dx * dx + dy * dy);
        if (near) *near = Along(g.centre, dx, dy, R);
        *dist = std::fabs(R - d);
        return;
    }
    const auto& c = g.corners;
    // An outline without corners reports the far distance and leaves *near untouched.
    if (c.empty()) {
        *dist = kFar;
        return;
    }
    if (c.size() == 1) {
        *dist = std::sqrt(Sq(p, c[0].p));
        if (near) *near = c[0].p;
        return;
    }
    SYS_Point n;
    // Corner i carries the radius and centre of the piece that runs to corner i + 1; a radius of 0
    // marks a straight one. No closing piece is added, so a closed outline has to repeat its first
    // corner.
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        int hit = c[i].radius == 0 ? SQCheckDistP_L(p, c[i].p, c[i + 1].p, &d2, &n)
                                   : SQCheckDistP_A(p, c[i].p, c[i + 1].p, c[i].centre, c[i].radius, &d2, &n);
        if (hit && near) *near = n;
    }
    *dist = std::sqrt(d2);
}

int SGU::CheckDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near)
{
    // *dist comes in as a plain distance, not squared, and is overwritten only on success. A
    // circle or a single corner has to be strictly nearer than it, while on an outline of several
    // corners an equal distance is accepted.
    const double limit = *dist;
    if (g.kind == SasGeom::kCircle) {
        double d;
        SYS_Point n;
        GetDistFromNodeToPoint(g, p, &d, &n);
        if (!(d < limit)) return 0;
        *dist = d;
        if (near) *near = n;
        return 1;
    }
    const auto& c = g.corners;
    if (c.empty()) return 0;
    if (c.size() == 1) {
        double d2 = Sq(p, c[0].p);
        if (!(d2 < limit * limit)) return 0;
        *dist = std::sqrt(d2);
        if (near) *near = c[0].p;
        return 1;
    }
    double d2 = limit * limit;
    int any = 0;
    SYS_Point n;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        int hit = c[i].radius == 0 ? SQCheckDistP_L(p, c[i].p, c[i + 1].p, &d2, &n)
                                   : SQCheckDistP_A(p, c[i].p, c[i + 1].p, c[i].centre, c[i].radius, &d2, &n);
        if (hit) {
            any = 1;
            if (near) *near = n;
        }
    }
    if (any) *dist = std::sqrt(d2);
    return any;
}

int SGU::IsPointInNode(const SasGeom& g, const SYS_Point& p, int32_t d)
{
    if (g.kind == SasGeom::kCircle) {
        double dd = std::sqrt(Sq(p, g.centre));
        // This asks whether p lies near the outline, not inside it. At the centre of a circle of
        // radius 100 with d = 5, the difference is 100 and the answer is 0.
        return std::fabs(dd - std::fabs(double(g.radius))) < d ? 1 : 0;
    }
    const auto& c = g.corners;
    if (c.empty()) return 0;
    // A single corner is tested with a square instead of a circle: at d = 5 the offset (4, 4)
    // passes, although it is about 5.66 away.
    if (c.size() == 1)
        return (std::llabs(int64_t(p.x) - c[0].p.x) < d && std::llabs(int64_t(p.y) - c[0].p.y) < d) ? 1 : 0;
    // Along an outline a distance of exactly d still counts, so d = 0 finds points that lie on it.
    double dist = d;
    return CheckDistFromNodeToPoint(g, p, &dist, nullptr);
}
