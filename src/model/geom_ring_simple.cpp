// The simple-outline test of a region as a plane sweep (Shamos and Hoyer): events are the edges'
// end points in (x, y) order; the status holds the edges the sweep line crosses, ordered from
// below to above; only edges that become neighbours in the status are tested against each other.
// The leftmost point where two non-neighbouring edges meet is found at or before the sweep
// reaches it, so the answer is that of testing every pair.
//
// Glossary
//   left, right  an edge's end points in (x, y) order; a vertical edge's left end is its lower one
//   event        a point where edges start (left end) or end (right end)
//   status       the edges whose left end has been passed and whose right end has not, ordered
//                by their height at the sweep point; edges that start at the same point by their
//                direction, collinear ones by index
//   probe        the sweep point itself, to find an edge that passes through it
//
// Degenerate meetings are settled at their event: two non-neighbouring edges that end at the
// same point, and an edge that passes through an event point without ending there, meet. Once
// neither happens at an event, no status edge holds the sweep point, so the order is strict
// wherever it is used.
#include <algorithm>
#include <cstdint>
#include <set>

#include "model/geom_ring_simple.h"

namespace {

bool before(GeomPoint a, GeomPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
bool same(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

struct Sweep {
    const std::vector<GeomPoint>& p;
    size_t edges;
    GeomPoint at{0, 0}; // the current event point

    GeomPoint left(size_t e) const { return before(p[e + 1], p[e]) ? p[e + 1] : p[e]; }
    GeomPoint right(size_t e) const { return before(p[e + 1], p[e]) ? p[e] : p[e + 1]; }
    bool neighbours(size_t i, size_t j) const
    {
        size_t lo = std::min(i, j), hi = std::max(i, j);
        return hi == lo + 1 || (lo == 0 && hi == edges - 1);
    }
    bool meet(size_t i, size_t j) const
    {
        return i != j && !neighbours(i, j) && Geom_RingSegmentsMeet(p[i], p[i + 1], p[j], p[j + 1]);
    }
    // Where q lies against edge e at q's x: 1 above, -1 below, 0 on it.
    int side(size_t e, GeomPoint q) const
    {
        GeomPoint l = left(e), r = right(e);
        if (l.x == r.x)
            return q.y > r.y ? 1 : (q.y < l.y ? -1 : 0);
        return Geom_RingTurn(l, r, q);
    }
    // Edge a below edge b, at least one of them starting at the sweep point.
    bool below(size_t a, size_t b) const
    {
        bool aStarts = same(left(a), at), bStarts = same(left(b), at);
        if (aStarts && bStarts) {
            int t = Geom_RingTurn(at, right(a), right(b));
            return t != 0 ? t > 0 : a < b;
        }
        if (aStarts)
            return side(b, at) < 0;
        if (bStarts)
            return side(a, at) > 0;
        return a < b;
    }
};

struct Probe {
    GeomPoint q;
};

struct StatusOrder {
    using is_transparent = void;
    const Sweep* sweep;
    bool operator()(size_t a, size_t b) const { return sweep->below(a, b); }
    bool operator()(size_t e, Probe p) const { return sweep->side(e, p.q) > 0; }
    bool operator()(Probe p, size_t e) const { return sweep->side(e, p.q) < 0; }
};

// Edges that end at the event: two that are not neighbours meet there. Of four or more distinct
// edges some two are not neighbours.
bool endsMeet(const Sweep& s, const std::vector<size_t>& at)
{
    for (size_t a = 0; a < at.size(); ++a)
        for (size_t b = a + 1; b < at.size(); ++b)
            if (at[a] != at[b] && !s.neighbours(at[a], at[b]))
                return true;
    return false;
}

// Some point of a closed ring comes twice, the closing point apart. In a ring of four or more
// edges the edges at the two places then meet, and of them (the one before and the one after each
// place) some two are not neighbours: the ring is not simple. A cut-in to a hole, run out and back
// along the same edge, repeats its ends, so this settles those outlines without a sweep. Found by
// hashing the points into a table of twice their count (open addressing), before any sort.
bool anyPointTwice(const std::vector<GeomPoint>& ring)
{
    const size_t n = ring.size() - 1;
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    std::vector<uint32_t> slots(size, UINT32_MAX);
    for (size_t k = 0; k < n; ++k) {
        const GeomPoint p = ring[k];
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y)) *
                     0x9E3779B97F4A7C15ull;
        for (size_t at = (h >> 32) & (size - 1);; at = (at + 1) & (size - 1)) {
            if (slots[at] == UINT32_MAX) {
                slots[at] = static_cast<uint32_t>(k);
                break;
            }
            if (same(ring[slots[at]], p))
                return true;
        }
    }
    return false;
}

// The ring's points (the closing one too) in (x, y) order.
void pointsInOrder(const Sweep& s, std::vector<size_t>* order)
{
    const size_t points = s.edges + 1;
    order->resize(points);
    for (size_t v = 0; v < points; ++v)
        (*order)[v] = v;
    std::sort(order->begin(), order->end(), [&s](size_t a, size_t b) { return before(s.p[a], s.p[b]); });
}

// The edges in (x, y) order of their left ends and of their right ends, from the ring's points in
// that order: each point is an end of the edge before it and of the edge after it.
void edgesByEnds(const Sweep& s, const std::vector<size_t>& order, std::vector<size_t>* starts,
                 std::vector<size_t>* ends)
{
    starts->clear();
    ends->clear();
    for (size_t v : order) {
        // Edge v starts at point v; edge v - 1 ends there. Point v is the left end of an edge
        // when it is the first of the two in (x, y) order (the first point of a point edge).
        if (v < s.edges)
            (before(s.p[v + 1], s.p[v]) ? ends : starts)->push_back(v);
        if (v > 0)
            (before(s.p[v], s.p[v - 1]) ? starts : ends)->push_back(v - 1);
    }
}

} // namespace

int Geom_RingTurn(GeomPoint a, GeomPoint b, GeomPoint c)
{
    int64_t v = (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

namespace {

bool onSegment(GeomPoint a, GeomPoint b, GeomPoint p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

} // namespace

bool Geom_RingSegmentsMeet(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d)
{
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    int t1 = Geom_RingTurn(a, b, c), t2 = Geom_RingTurn(a, b, d), t3 = Geom_RingTurn(c, d, a), t4 = Geom_RingTurn(c, d, b);
    if (t1 != t2 && t3 != t4 && t1 * t2 <= 0 && t3 * t4 <= 0 && (t1 || t2 || t3 || t4))
        return true;
    return (t1 == 0 && onSegment(a, b, c)) || (t2 == 0 && onSegment(a, b, d)) || (t3 == 0 && onSegment(c, d, a)) ||
           (t4 == 0 && onSegment(c, d, b));
}

namespace {

// Up to this many edges every pair is tested: fewer tests than the sweep's sorting and status
// set cost, mostly settled by the boxes of the two edges.
constexpr size_t kPairTestedEdges = 16;

bool simpleByPairs(const Sweep& s)
{
    for (size_t i = 0; i < s.edges; ++i)
        for (size_t j = i + 2; j < s.edges; ++j)
            if (s.meet(i, j))
                return false;
    return true;
}

// The pairs whose x ranges overlap, the only ones that can meet, tested in order of the edges'
// smallest x, their y ranges first: the answer of every pair (1 simple, 0 not), or -1 once more
// pairs overlap than the budget allows (edges stacked across the same width, which the sweep
// takes in O(n log n)).
int simpleByOverlaps(const Sweep& s, size_t budget)
{
    struct Span {
        int32_t x0, x1, y0, y1;
        size_t edge;
    };
    std::vector<Span> spans(s.edges);
    for (size_t e = 0; e < s.edges; ++e) {
        const GeomPoint a = s.p[e], b = s.p[e + 1];
        spans[e] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), e};
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    size_t tested = 0;
    for (size_t a = 0; a < spans.size(); ++a) {
        const Span& u = spans[a];
        for (size_t b = a + 1; b < spans.size() && spans[b].x0 <= u.x1; ++b) {
            if (++tested > budget)
                return -1;
            const Span& v = spans[b];
            if (v.y0 <= u.y1 && u.y0 <= v.y1 && s.meet(u.edge, v.edge))
                return 0;
        }
    }
    return 1;
}

// Overlapping pairs tested before the sweep takes over, per edge: outlines of areas mostly have
// an edge's x range overlap those of a few others.
constexpr size_t kOverlapsPerEdge = 8;

bool sweptSimple(const std::vector<GeomPoint>& ring);

} // namespace

bool Geom_RingIsSimple(const std::vector<GeomPoint>& ring)
{
    if (ring.size() < 5)
        return true; // three edges or fewer: each is a neighbour of every other
    const bool closed = same(ring.front(), ring.back());
    if (ring.size() - 1 <= kPairTestedEdges && closed)
        return simpleByPairs(Sweep{ring, ring.size() - 1});
    // A point run through twice (a cut-in to a hole) settles most rings that are not simple.
    if (closed && anyPointTwice(ring))
        return false;
    const int byOverlaps = simpleByOverlaps(Sweep{ring, ring.size() - 1}, kOverlapsPerEdge * ring.size());
    return byOverlaps >= 0 ? byOverlaps == 1 : sweptSimple(ring);
}

bool Geom_RingIsSimpleBySweep(const std::vector<GeomPoint>& ring)
{
    if (ring.size() < 5)
        return true;
    if (same(ring.front(), ring.back()) && anyPointTwice(ring))
        return false;
    return sweptSimple(ring);
}

namespace {

bool sweptSimple(const std::vector<GeomPoint>& ring)
{
    Sweep s{ring, ring.size() - 1};
    std::vector<size_t> order;
    pointsInOrder(s, &order);
    // Edges by left end and by right end; the sweep merges the two orders.
    std::vector<size_t> starts, ends;
    edgesByEnds(s, order, &starts, &ends);
    std::set<size_t, StatusOrder> status(StatusOrder{&s});
    std::vector<std::set<size_t, StatusOrder>::iterator> place(s.edges, status.end());
    std::vector<size_t> here;
    size_t si = 0, ei = 0;
    while (si < s.edges || ei < s.edges) {
        if (ei == s.edges || (si < s.edges && before(s.left(starts[si]), s.right(ends[ei]))))
            s.at = s.left(starts[si]);
        else
            s.at = s.right(ends[ei]);
        here.clear();
        size_t sFirst = si;
        for (; si < s.edges && same(s.left(starts[si]), s.at); ++si)
            here.push_back(starts[si]);
        size_t eFirst = ei;
        for (; ei < s.edges && same(s.right(ends[ei]), s.at); ++ei)
            here.push_back(ends[ei]);
        if (here.size() > 4 || endsMeet(s, here))
            return false;
        for (size_t k = eFirst; k < ei; ++k) {
            auto it = place[ends[k]];
            if (it == status.end())
                continue; // a point edge: never in the status
            auto above = std::next(it);
            if (it != status.begin() && above != status.end() && s.meet(*std::prev(it), *above))
                return false;
            status.erase(it);
        }
        auto through = status.lower_bound(Probe{s.at});
        if (through != status.end() && s.side(*through, s.at) == 0)
            return false;
        for (size_t k = sFirst; k < si; ++k) {
            size_t e = starts[k];
            if (same(s.left(e), s.right(e)))
                continue;
            auto it = status.insert(e).first;
            place[e] = it;
            if ((it != status.begin() && s.meet(*std::prev(it), e)) ||
                (std::next(it) != status.end() && s.meet(e, *std::next(it))))
                return false;
        }
    }
    return true;
}

} // namespace
