// Whether a raw outline is a simple closed curve: no two of its pieces meet but neighbours at
// their shared corner. Most raw outlines are (the offsetter already cuts neighbouring pieces at
// inner turns), and then their region is the outline itself, or nothing when it runs against the
// source: the union is not needed. Boxes are swept in x to find the pairs to test; straight pairs
// are decided exactly (orientations in 128 bits), pairs with an arc by the area engine's
// calculator, whose tolerances only ever find more meetings (which sends the outline to the union).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_expand_geom.h"

using namespace sguexp;

namespace {

struct RawPiece {
    SYS_Point a, b, c;
    int32_t r;
    SYS_Box box;
};

int orient(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    const __int128 v = __int128(int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

bool within(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Two straight pieces share a point; neighbours (u ends where v starts) only by overlapping.
bool segmentsMeet(const RawPiece& u, const RawPiece& v, bool neighbours)
{
    if (neighbours)
        return orient(u.a, u.b, v.b) == 0 &&
               (int64_t(u.b.x) - u.a.x) * (int64_t(v.b.x) - v.a.x) + (int64_t(u.b.y) - u.a.y) * (int64_t(v.b.y) - v.a.y) < 0;
    const int o1 = orient(u.a, u.b, v.a), o2 = orient(u.a, u.b, v.b), o3 = orient(v.a, v.b, u.a), o4 = orient(v.a, v.b, u.b);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && within(v.a, u.a, u.b)) || (o2 == 0 && within(v.b, u.a, u.b)) ||
           (o3 == 0 && within(u.a, v.a, v.b)) || (o4 == 0 && within(u.b, v.a, v.b));
}

// A pair with an arc: any meeting, but neighbours' meetings at their shared corner.
bool arcsMeet(const RawPiece& u, const RawPiece& v, bool neighbours)
{
    SAS_Low_Cross calc;
    SYS_Point pts[2];
    int n;
    if (u.r != 0 && v.r != 0)
        n = calc.IntArcArc(&u.a, &u.b, &u.c, u.r, &v.a, &v.b, &v.c, v.r, 2, pts);
    else if (u.r != 0)
        n = calc.IntArcSeg(&u.a, &u.b, &u.c, u.r, &v.a, &v.b, 2, pts);
    else
        n = calc.IntArcSeg(&v.a, &v.b, &v.c, v.r, &u.a, &u.b, 2, pts);
    if (n == 3)
        return true;
    for (int k = 0; k < n && k < 2; ++k)
        if (!neighbours || !near1(pts[k], u.b, 3))
            return true;
    return false;
}

} // namespace

bool sguexp::rawIsSimple(const SasGeom& raw)
{
    const auto& cs = raw.corners;
    if (cs.size() < 4 || cs.front().p != cs.back().p)
        return false;
    const size_t m = cs.size() - 1;
    std::vector<RawPiece> pieces;
    pieces.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        RawPiece q{cs[i].p, cs[i + 1].p, cs[i].centre, cs[i].arc ? cs[i].radius : 0, {}};
        if (q.a == q.b)
            return false;
        if (q.r != 0)
            SGU::GetBoxForArc(q.a, q.b, q.c, q.r, &q.box);
        else
            q.box = SYS_Box(std::min(q.a.x, q.b.x), std::min(q.a.y, q.b.y), std::max(q.a.x, q.b.x), std::max(q.a.y, q.b.y));
        q.box.Expand(2);
        pieces.push_back(q);
    }
    std::vector<size_t> order(m);
    for (size_t i = 0; i < m; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].box.x0 < pieces[b].box.x0; });
    for (size_t k = 0; k < m; ++k) {
        const RawPiece& u = pieces[order[k]];
        for (size_t l = k + 1; l < m && pieces[order[l]].box.x0 <= u.box.x1; ++l) {
            const RawPiece& v = pieces[order[l]];
            if (v.box.y0 > u.box.y1 || u.box.y0 > v.box.y1)
                continue;
            size_t i = order[k], j = order[l];
            // Neighbours are taken in the order the outline runs them: i ends where j starts.
            const bool next = (i + 1) % m == j, prev = (j + 1) % m == i;
            if (prev)
                std::swap(i, j);
            const RawPiece& first = pieces[i];
            const RawPiece& second = pieces[j];
            const bool neighbours = next || prev;
            const bool meet = first.r == 0 && second.r == 0 ? segmentsMeet(first, second, neighbours)
                                                              : arcsMeet(first, second, neighbours);
            if (meet)
                return false;
        }
    }
    return true;
}
