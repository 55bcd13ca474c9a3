// The area calculator's order sweep: a vertical line moves over edges that meet at most in common
// ends and keeps the non-vertical ones it cuts in Y order (the active list); each edge learns the
// edge directly below it when it enters. Because no two active edges cross, their order compared
// at the line's current x never changes while they stay, which is what the ordered set relies on.
#include <algorithm>
#include <queue>
#include <utility>
#include <vector>
#include <set>

#include "geodra/sas/sas_area_edges.h"

namespace sasarea {
namespace {

// The Y of an edge at x as the fraction num / dx (dx > 0), exact in 128 bits.
struct YFrac {
    __int128 num;
    int64_t dx;
};

YFrac YAt(const Edge& e, int64_t x)
{
    int64_t dx = int64_t(e.b.x) - e.a.x;
    int64_t dy = int64_t(e.b.y) - e.a.y;
    return {__int128(e.a.y) * dx + __int128(dy) * (x - e.a.x), dx};
}

double YAtD(const Edge& e, int64_t x)
{
    return double(e.a.y) + (double(e.b.y) - e.a.y) * (double(x - e.a.x) / (double(e.b.x) - e.a.x));
}

// Sign of slope(e) - slope(f).
int SlopeCmp(const Edge& e, const Edge& f)
{
    __int128 l = __int128(int64_t(e.b.y) - e.a.y) * (int64_t(f.b.x) - f.a.x);
    __int128 r = __int128(int64_t(f.b.y) - f.a.y) * (int64_t(e.b.x) - e.a.x);
    return l < r ? -1 : (l > r ? 1 : 0);
}

// A point probe: twice its y, at the line's x.
struct Probe {
    int64_t y2;
};

struct ActiveLess {
    using is_transparent = void;
    const std::vector<Edge>* edges;
    const int64_t* x;

    bool operator()(int32_t i, int32_t j) const
    {
        if (i == j) return false;
        const Edge& e = (*edges)[size_t(i)];
        const Edge& f = (*edges)[size_t(j)];
        // Doubles decide when the two lie clearly apart (their error is far below 0.01 unit).
        double de = YAtD(e, *x), df = YAtD(f, *x);
        if (de < df - 0.01) return true;
        if (de > df + 0.01) return false;
        YFrac ye = YAt(e, *x), yf = YAt(f, *x);
        __int128 l = ye.num * yf.dx, r = yf.num * ye.dx;
        if (l != r) return l < r;
        int s = SlopeCmp(e, f);
        if (s != 0) return s < 0;
        return i < j;
    }
    bool operator()(int32_t i, const Probe& p) const
    {
        YFrac ye = YAt((*edges)[size_t(i)], *x);
        return ye.num * 2 < __int128(p.y2) * ye.dx;
    }
    bool operator()(const Probe& p, int32_t i) const
    {
        YFrac ye = YAt((*edges)[size_t(i)], *x);
        return __int128(p.y2) * ye.dx < ye.num * 2;
    }
};

} // namespace

void SweepBelow(const std::vector<Edge>& edges, std::vector<int32_t>& below, std::vector<int32_t>& order)
{
    const size_t n = edges.size();
    below.assign(n, -1);
    order.clear();
    order.reserve(n);
    std::vector<int32_t> starts, verticals;
    for (size_t i = 0; i < n; ++i) (edges[i].a.x == edges[i].b.x ? verticals : starts).push_back(int32_t(i));
    std::sort(starts.begin(), starts.end(), [&](int32_t i, int32_t j) {
        const Edge& e = edges[size_t(i)];
        const Edge& f = edges[size_t(j)];
        if (e.a.x != f.a.x) return e.a.x < f.a.x;
        if (e.a.y != f.a.y) return e.a.y < f.a.y;
        int s = SlopeCmp(e, f);
        return s != 0 ? s < 0 : i < j;
    });
    std::sort(verticals.begin(), verticals.end(), [&](int32_t i, int32_t j) {
        return edges[size_t(i)].a.x != edges[size_t(j)].a.x ? edges[size_t(i)].a.x < edges[size_t(j)].a.x
                                                            : edges[size_t(i)].a.y < edges[size_t(j)].a.y;
    });

    int64_t x = 0;
    using Active = std::set<int32_t, ActiveLess>;
    Active active(ActiveLess{&edges, &x});
    // The active edges' right ends, least first (only the active ones: a million shapes' edges do
    // not each need a slot).
    using End = std::pair<int32_t, Active::iterator>;
    auto later = [](const End& u, const End& v) { return u.first > v.first; };
    std::priority_queue<End, std::vector<End>, decltype(later)> ends(later);
    size_t si = 0, vi = 0;
    constexpr int64_t kNone = INT64_MAX;
    while (si < starts.size() || vi < verticals.size() || !ends.empty()) {
        int64_t nx = kNone;
        if (si < starts.size()) nx = std::min<int64_t>(nx, edges[size_t(starts[si])].a.x);
        if (!ends.empty()) nx = std::min<int64_t>(nx, ends.top().first);
        if (vi < verticals.size()) nx = std::min<int64_t>(nx, edges[size_t(verticals[vi])].a.x);
        x = nx;
        for (; !ends.empty() && ends.top().first == x; ends.pop()) active.erase(ends.top().second);
        for (; si < starts.size() && edges[size_t(starts[si])].a.x == x; ++si) {
            int32_t e = starts[si];
            auto it = active.insert(e).first;
            ends.push({edges[size_t(e)].b.x, it});
            below[size_t(e)] = it == active.begin() ? -1 : *std::prev(it);
            order.push_back(e);
        }
        for (; vi < verticals.size() && edges[size_t(verticals[vi])].a.x == x; ++vi) {
            int32_t v = verticals[vi];
            const Edge& e = edges[size_t(v)];
            auto it = active.lower_bound(Probe{int64_t(e.a.y) + e.b.y});
            below[size_t(v)] = it == active.begin() ? -1 : *std::prev(it);
            order.push_back(v);
        }
    }
}

} // namespace sasarea
