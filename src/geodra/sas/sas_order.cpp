/*
 * Decides which of two pieces or edges lies above the other, and where a point lies against one of
 * them. Sweep pieces and plain edges have separate routines; edges are first turned left to right,
 * so that the sign of a radius tells a lower arc from an upper one. Both comparisons look at the
 * tangent slopes first and break ties by how the curves go on: pieces by their ends, edges by a
 * curvature key. Where geometry gives no answer, SasSideClass reduces flags and direction to a
 * class, and SasSideOrder looks up a pair of classes in its selected table.
 */
#include "geodra/sas/sas_order.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr double kSlopeBand = 0.001;

// Each table is antisymmetric, so an edit must change both mirrored entries. The second differs
// from the first only inside the pairs 1/2, 3/4 and 5/6; the third is the second with classes 5
// and 6 reversed against 0 to 4. These are pairwise preferences, not a ranking: in the second, 5
// is above 6 and 6 above 0, yet 5 is below 0.
const int8_t kTables[3][7][7] = {
    {{0, 1, -1, 1, -1, 1, -1},
     {-1, 0, -1, 1, -1, 1, -1},
     {1, 1, 0, 1, -1, 1, -1},
     {-1, -1, -1, 0, -1, 1, -1},
     {1, 1, 1, 1, 0, 1, -1},
     {-1, -1, -1, -1, -1, 0, -1},
     {1, 1, 1, 1, 1, 1, 0}},
    {{0, 1, -1, 1, -1, 1, -1},
     {-1, 0, 1, 1, -1, 1, -1},
     {1, -1, 0, 1, -1, 1, -1},
     {-1, -1, -1, 0, 1, 1, -1},
     {1, 1, 1, -1, 0, 1, -1},
     {-1, -1, -1, -1, -1, 0, 1},
     {1, 1, 1, 1, 1, -1, 0}},
    {{0, 1, -1, 1, -1, -1, 1},
     {-1, 0, 1, 1, -1, -1, 1},
     {1, -1, 0, 1, -1, -1, 1},
     {-1, -1, -1, 0, 1, -1, 1},
     {1, 1, 1, -1, 0, -1, 1},
     {1, 1, 1, 1, 1, 0, 1},
     {-1, -1, -1, -1, -1, -1, 0}},
};

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The Y of a line piece at x, exact at its ends.
double LineY(const GeomSeg& s, double x) { return s.YAt(x); }

} // namespace

// Outside the piece's x range the answer means left (-1) or right (+1) rather than below or above.
// For an arc, u and v serve as the centre and w as the signed radius; for a line, u is the slope
// and v the Y at x = 0.
int PointVsSeg(const SYS_Point& p, const GeomSeg& s)
{
    if (p.x < s.x1) return -1;
    if (p.x > s.x2) return 1;
    if (p.y > int64_t(s.high) + 4) return 1;
    if (p.y < s.low) return -1;
    if (s.kind == GeomSeg::kVertical) return 0;
    if (s.kind == GeomSeg::kArc) {
        double dx = p.x - s.u, dy = p.y - s.v, D = dx * dx + dy * dy, R = std::fabs(s.w);
        // The ring is tested on squared distances. Below radius 4 there is no inner disc, and (R -
        // 4) squared would grow again, so such a point can only be on the arc or outside it.
        if (D >= (R - 4) * (R - 4) || R < 4) {
            if (D <= (R + 4) * (R + 4)) return 0;
            return s.w <= 0 ? 1 : -1;
        }
        return s.w > 0 ? 1 : -1;
    }
    // The tolerance is the change in Y over half a unit of x: 3 for a slope of 6, and 0 for a flat
    // line, where only an equal Y counts as on it.
    double Y = s.v + s.u * p.x, e = std::fabs(s.u) / 2;
    if (p.y > Y + e) return 1;
    if (p.y >= Y - e) return 0;
    return -1;
}

int CompareSegsAtPoint(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p)
{
    bool sameEnd = a.x2 == b.x2 && a.y2 == b.y2;
    // A vertical piece ranks above a non-vertical one, unless both finish at the same right end,
    // where it ranks below.
    if (a.kind == GeomSeg::kVertical) {
        if (b.kind == GeomSeg::kVertical) return 0;
        return sameEnd ? -1 : 1;
    }
    if (b.kind == GeomSeg::kVertical) return sameEnd ? 1 : -1;
    double sa, ka, sb, kb;
    a.GetTngDir(p, sa, ka);
    b.GetTngDir(p, sb, kb);
    if (a.kind == GeomSeg::kLine && b.kind == GeomSeg::kLine && sa == sb) return 0;
    if (sa > sb + kSlopeBand) return 1;
    if (sa < sb - kSlopeBand) return -1;
    // Slopes inside the band decide nothing, so an end point of one piece is measured against the
    // other piece.
    if (a.kind == GeomSeg::kLine && b.kind == GeomSeg::kLine) return Sign(a.y2 - LineY(b, a.x2));
    if (a.kind == GeomSeg::kLine) return Sign(LineY(a, b.x2) - b.y2);
    if (b.kind == GeomSeg::kLine) return Sign(a.y2 - LineY(b, a.x2));
    // Two arcs of one tangent: the end of the piece that ends first against the other's circle.
    bool aFirst = a.x2 <= b.x2;
    const GeomSeg& first = aFirst ? a : b;
    const GeomSeg& other = aFirst ? b : a;
    // Inside the circle of a lower arc (w > 0) means above that arc. With the other arc of radius
    // 10 about (0, 0) and a first end at (5, -5), D is 50 against 100, so the first piece lies
    // above.
    double dx = first.x2 - other.u, dy = first.y2 - other.v;
    double D = dx * dx + dy * dy, R2 = other.w * other.w;
    int firstAbove; // +1 when the first-ending piece lies above the other
    if (D > R2)
        firstAbove = other.w > 0 ? -1 : 1;
    else if (D == R2)
        firstAbove = 0;
    else
        firstAbove = other.w > 0 ? 1 : -1;
    return aFirst ? firstAbove : -firstAbove;
}

// The piece whose far end falls strictly within the other's reach is stepped first. Spans 0 to 5
// and 0 to 10 give 1, the reverse gives 2, and equal spans give 3.
int VerticalAdvance(int32_t ay1, int32_t ay2, int32_t by1, int32_t by2)
{
    bool aDeg = ay1 == ay2, bDeg = by1 == by2;
    if (aDeg && bDeg) return 0;
    int32_t bHi = std::max(by1, by2), bLo = std::min(by1, by2);
    int32_t aHi = std::max(ay1, ay2), aLo = std::min(ay1, ay2);
    if ((ay2 > ay1 && ay2 < bHi) || (ay2 < ay1 && ay2 > bLo)) return 1;
    if ((by2 > by1 && by2 < aHi) || (by2 < by1 && by2 > aLo) || aDeg) return 2;
    return bDeg ? 1 : 3;
}

// The bit pairs are tried in a fixed priority, and direction picks the class within the pair; 0
// counts as a negative direction. Flag 0x04000000 gives 6 for direction 1 and 5 for direction -1.
int SasSideClass(int32_t flags, int direction)
{
    int up = direction > 0 ? 1 : 0, down = direction <= 0 ? 1 : 0;
    if (flags & 0x0C000000) return 5 + ((flags & 0x08000000) ? down : up);
    if (flags & 0x30000000) {
        if ((flags & 0x30000000) == 0x30000000) return 0;
        return 3 + ((flags & 0x20000000) ? down : up);
    }
    if (flags & 0x00600000) {
        if ((flags & 0x00600000) == 0x00600000) return 0;
        return 1 + ((flags & 0x00400000) ? down : up);
    }
    return 0;
}

int SasSideOrder::Order(int classA, int classB) const
{
    if (table_ == 0 || classA < 0 || classA > 6 || classB < 0 || classB > 6) return 0;
    return kTables[table_ - 1][classA][classB];
}

namespace {

// The edge turned to run left to right (exchanging the ends negates the radius).
SasEdge LeftToRight(SasEdge e)
{
    // Edges with equal x run bottom to top.
    if (e.b.x < e.a.x || (e.b.x == e.a.x && e.b.y < e.a.y)) {
        std::swap(e.a, e.b);
        e.radius = -e.radius;
    }
    return e;
}

} // namespace

// The edge must already run left to right. At equal slopes the larger key is above: a tighter
// lower arc bends up faster, so radius 10 outranks radius 100, while an upper arc gets a negated
// base.
void TangentKey(const SYS_Point& p, const SasEdge& e, double& slope, double& key)
{
    key = 0.0;
    if (e.radius != 0) {
        // Left to right, a counter-clockwise arc runs below its centre (a lower arc).
        double dy = double(e.centre.y) - p.y, dx = double(p.x) - e.centre.x, w = e.radius;
        // Within 4 units of the centre's height the tangent counts as vertical, and its sign tells
        // whether the arc heads up or down there.
        if (std::fabs(dy) > 4)
            slope = dx / dy;
        else
            slope = ((dx >= 0 && w <= 0) || (dx < 0 && w > 0)) ? -GeomSeg::kStraight : GeomSeg::kStraight;
        key = w > 0 ? GeomSeg::kStraight - w : -GeomSeg::kStraight - w;
        return;
    }
    double dx = double(e.b.x) - e.a.x, dy = double(e.b.y) - e.a.y;
    slope = dx > 3 ? dy / dx : (dy >= 0 ? GeomSeg::kStraight : -GeomSeg::kStraight);
}

int CompareTangents(const SYS_Point& p, const SasEdge& a, const SasEdge& b)
{
    double sa, ka, sb, kb;
    TangentKey(p, a, sa, ka);
    TangentKey(p, b, sb, kb);
    double d = sa - sb;
    return Sign(d != 0.0 ? d : ka - kb);
}

int PointVsEdge(const SYS_Point& p, const SasEdge& edge)
{
    SasEdge e = LeftToRight(edge);
    int64_t lo = std::min(e.a.y, e.b.y), hi = std::max(e.a.y, e.b.y);
    bool lowerArc = e.radius > 0;
    // An arc that passes its centre's x reaches beyond both ends. From (-3, -4) to (3, -4) with
    // radius 5 about the origin, lo drops from -4 to -5.
    if (e.radius != 0 && e.a.x < e.centre.x && e.centre.x < e.b.x) {
        int64_t R = std::llabs(int64_t(e.radius));
        if (lowerArc)
            lo = std::min<int64_t>(lo, e.centre.y - R);
        else
            hi = std::max<int64_t>(hi, e.centre.y + R);
    }
    if (p.y > hi + 4) return 1;
    if (p.y < lo - 4) return -1;
    if (e.a.x == e.b.x && e.radius == 0) return 0;
    if (e.radius == 0) {
        // Heights are compared multiplied by the edge's width, which LeftToRight keeps from being
        // negative, so no division is needed.
        __int128 L = __int128(int64_t(p.y) - e.a.y) * (int64_t(e.b.x) - e.a.x);
        __int128 M = __int128(int64_t(e.b.y) - e.a.y) * (int64_t(p.x) - e.a.x);
        if (L > M + 4) return 1;
        if (M <= L + 4) return 0;
        return -1;
    }
    double dx = double(p.x) - e.centre.x, dy = double(p.y) - e.centre.y, D = dx * dx + dy * dy;
    double R = std::fabs(double(e.radius));
    if (D > (R + 4) * (R + 4)) return lowerArc ? -1 : 1;
    if (D < (R - 4) * (R - 4)) return lowerArc ? 1 : -1;
    return 0;
}

int CompareEdgesAtPoint(const SasEdge& edgeA, const SasEdge& edgeB)
{
    SasEdge a = LeftToRight(edgeA), b = LeftToRight(edgeB);
    SYS_Point at = a.a;
    if (b.a.x < a.a.x || b.a.x > a.b.x) {
        int r = PointVsEdge(a.a, b);
        if (r != 0) return r;
        // This answers for b against a, hence the negated result.
        r = PointVsEdge(b.a, a);
        if (r != 0) return -r;
        at = b.a;
    }
    return CompareTangents(at, a, b);
}
