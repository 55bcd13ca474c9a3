/*
 * Walks the polygon list once for closure, winding sign and void placement, then compares edges
 * pairwise, returning a message for the first fault found or an empty string. A void is tested
 * against the nearest outline before it, so list order carries ownership. The containment and edge
 * tests share one exact integer turn test and see corner points only, so an arc counts as its
 * chord.
 */
#include "sas_area_check.h"

#include <algorithm>
#include <cstdint>

#include "geodra/sas/sas_area.h"

namespace {

struct Seg {
    SYS_Point a, b;
    size_t poly;
};

int Sign(__int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int Turn(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    return Sign(__int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x));
}

bool ProperCross(const Seg& s, const Seg& t)
{
    // Strict signs: an end of one edge lying on the other makes a product zero, so shared corners
    // and T-shaped contacts pass.
    return Turn(s.a, s.b, t.a) * Turn(s.a, s.b, t.b) < 0 && Turn(t.a, t.b, s.a) * Turn(t.a, t.b, s.b) < 0;
}

// Collinear edges sharing more than a point.
bool Overlap(const Seg& s, const Seg& t)
{
    if (Turn(s.a, s.b, t.a) != 0 || Turn(s.a, s.b, t.b) != 0) return false;
    auto key = [&](const SYS_Point& p) {
        return __int128(int64_t(p.x) - s.a.x) * (int64_t(s.b.x) - s.a.x) + __int128(int64_t(p.y) - s.a.y) * (int64_t(s.b.y) - s.a.y);
    };
    // Positions are dot products along s from s.a, so s spans 0 to its squared length. For
    // (0,0)-(10,0) and (10,0)-(20,0), s ends at 100 where t begins, and touching end to end is no
    // overlap.
    __int128 lo = 0, hi = key(s.b), u = key(t.a), v = key(t.b);
    if (u > v) std::swap(u, v);
    return std::max(lo, u) < std::min(hi, v);
}

// -1 outside, 0 on the boundary, 1 inside (winding number of the closed corner list).
int Locate(const SasGeom& g, const SYS_Point& p)
{
    int wind = 0;
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
        const SYS_Point& a = g.corners[i].p;
        const SYS_Point& b = g.corners[i + 1].p;
        if (Turn(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
            std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y))
            return 0;
        // An edge owns its lower end but not its upper one, so passing a shared vertex is not
        // counted twice and level edges add nothing.
        if (a.y <= p.y) {
            if (b.y > p.y && Turn(a, b, p) > 0) ++wind;
        } else if (b.y <= p.y && Turn(a, b, p) < 0) {
            --wind;
        }
    }
    return wind != 0 ? 1 : -1;
}

} // namespace

std::string SasCheckResult(const std::vector<SasGeom>& result)
{
    std::vector<Seg> segs;
    size_t outline = SIZE_MAX;
    for (size_t k = 0; k < result.size(); ++k) {
        const SasGeom& g = result[k];
        std::string at = "polygon " + std::to_string(k) + ": ";
        if (g.corners.size() < 4 || g.corners.front().p != g.corners.back().p) return at + "not closed";
        double area = SasDoubleArea(g);
        bool isVoid = (g.flags & AreaData::kClockwise) != 0;
        if (isVoid ? area >= 0 : area <= 0) return at + "wrong orientation";
        if (!isVoid) {
            outline = k;
        } else {
            if (outline == SIZE_MAX) return at + "void without an outline";
            for (const SasCorner& c : g.corners)
                if (Locate(result[outline], c.p) < 0) return at + "void outside its outline";
        }
        for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
            Seg s{g.corners[i].p, g.corners[i + 1].p, k};
            if (s.b.x < s.a.x || (s.b.x == s.a.x && s.b.y < s.a.y)) std::swap(s.a, s.b);
            segs.push_back(s);
        }
    }
    std::sort(segs.begin(), segs.end(), [](const Seg& s, const Seg& t) { return s.a.x < t.a.x; });
    // Starts are sorted, so the first edge beginning right of this one's right end stops the inner
    // loop; that needs a to be the left end.
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size() && segs[j].a.x <= segs[i].b.x; ++j)
            if (ProperCross(segs[i], segs[j]) || Overlap(segs[i], segs[j]))
                return "edges of polygons " + std::to_string(segs[i].poly) + " and " + std::to_string(segs[j].poly) +
                       " cross";
    return "";
}
