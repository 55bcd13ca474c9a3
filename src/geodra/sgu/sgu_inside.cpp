// Whether a point lies inside an outline of segments and arcs.
//
// The outline's chord polygon (every arc replaced by its chord) is tested by crossings of a ray
// to the right; each arc then toggles the answer inside its circular segment (the region between
// chord and arc), whichever way it bulges. All tests are exact: differences in 64 bits, products
// in 128.
#include <cstdlib>

#include "geodra/sgu/sgu_dist.h"

namespace {

using i128 = __int128;

// Sign of (b - a) x (p - a).
int side(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    const i128 c = i128(int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - i128(int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// The edge a-b crosses the ray from p to the right (half-open in Y so that a corner on the ray
// counts once).
bool crossesRay(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    if ((a.y > p.y) == (b.y > p.y)) return false;
    // The crossing lies right of p when p is on the left of the upward edge.
    return a.y < b.y ? side(a, b, p) > 0 : side(b, a, p) > 0;
}

// p inside the circular segment between the chord a-b and the arc about o (counter-clockwise
// when ccw): inside the circle, on the arc's side of the chord.
bool inBulge(const SYS_Point& a, const SYS_Point& b, const SYS_Point& o, int32_t r, const SYS_Point& p)
{
    const int64_t dx = int64_t(p.x) - o.x, dy = int64_t(p.y) - o.y, R = std::llabs(int64_t(r));
    if (i128(dx) * dx + i128(dy) * dy >= i128(R) * R) return false;
    return side(a, b, p) == (r > 0 ? -1 : 1);
}

} // namespace

int SGU::PtInPoly(const SasGeom& g, const SYS_Point& p)
{
    if (g.kind == SasGeom::kCircle) {
        const int64_t dx = int64_t(p.x) - g.centre.x, dy = int64_t(p.y) - g.centre.y, R = std::llabs(int64_t(g.radius));
        return i128(dx) * dx + i128(dy) * dy < i128(R) * R ? 1 : 0;
    }
    const auto& c = g.corners;
    const size_t n = c.size();
    if (n < 2) return 0;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const SasCorner& a = c[i];
        const SYS_Point& b = c[(i + 1) % n].p;
        if (crossesRay(a.p, b, p)) inside = !inside;
        // The closing step carries no arc: an arc on the last corner leads nowhere.
        if (i + 1 < n && a.radius != 0 && inBulge(a.p, b, a.centre, a.radius, p)) inside = !inside;
    }
    return inside ? 1 : 0;
}
