#include "geodra/sas/sas_order.h"

#include <cmath>

namespace {

constexpr double kSlopeBand = 0.001;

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

int PointVsSeg(const SYS_Point& p, const GeomSeg& s)
{
    if (p.x < s.x1) return -1;
    if (p.x > s.x2) return 1;
    if (p.y > int64_t(s.high) + 4) return 1;
    if (p.y < s.low) return -1;
    if (s.kind == GeomSeg::kVertical) return 0;
    if (s.kind == GeomSeg::kArc) {
        double dx = p.x - s.u, dy = p.y - s.v, D = dx * dx + dy * dy, R = std::fabs(s.w);
        if (D >= (R - 4) * (R - 4) || R < 4) {
            if (D <= (R + 4) * (R + 4)) return 0;
            return s.w <= 0 ? 1 : -1;
        }
        return s.w > 0 ? 1 : -1;
    }
    double Y = s.v + s.u * p.x, e = std::fabs(s.u) / 2;
    if (p.y > Y + e) return 1;
    if (p.y >= Y - e) return 0;
    return -1;
}

int CompareSegsAtPoint(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p)
{
    bool sameEnd = a.x2 == b.x2 && a.y2 == b.y2;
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
    if (a.kind == GeomSeg::kLine && b.kind == GeomSeg::kLine) return Sign(a.y2 - LineY(b, a.x2));
    if (a.kind == GeomSeg::kLine) return Sign(LineY(a, b.x2) - b.y2);
    if (b.kind == GeomSeg::kLine) return Sign(a.y2 - LineY(b, a.x2));
    // Two arcs of one tangent: the end of the piece that ends first against the other's circle.
    bool aFirst = a.x2 <= b.x2;
    const GeomSeg& first = aFirst ? a : b;
    const GeomSeg& other = aFirst ? b : a;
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
