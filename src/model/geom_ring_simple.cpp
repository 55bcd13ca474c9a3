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
#include <cmath>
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

// The grid's budgets per edge before the sweep takes over: the cells the edges' boxes cover
// (an edge of an area's outline mostly lies in one or two) and the pairs that share a cell and
// whose boxes meet.
constexpr size_t kGridEntriesPerEdge = 4;
constexpr size_t kGridPairsPerEdge = 8;

bool simpleByPairs(const Sweep& s)
{
    for (size_t i = 0; i < s.edges; ++i)
        for (size_t j = i + 2; j < s.edges; ++j)
            if (s.meet(i, j))
                return false;
    return true;
}

// The pairs of edges whose boxes share a cell of a grid laid over the ring's box, about one cell
// per edge: only they can meet. Each pair is tested once, in the cell that holds the low corner of
// the common part of the two boxes (a point of both boxes, so a cell both edges are entered in).
// The answer of every pair (1 simple, 0 not), or -1 once the edges cover more cells or share
// more than the budgets allow (long edges stacked across the same cells, which the sweep takes
// in O(n log n)). Outlines of areas mostly have an edge in a cell or two, sharing it with a few.
int simpleByGrid(const Sweep& s)
{
    const size_t n = s.edges;
    if (n > UINT32_MAX / kGridEntriesPerEdge)
        return -1; // the cells' entries are counted in 32 bits
    struct Span {
        int32_t x0, x1, y0, y1;
    };
    std::vector<Span> spans(n);
    int32_t xmin = s.p[0].x, xmax = s.p[0].x, ymin = s.p[0].y, ymax = s.p[0].y;
    for (size_t e = 0; e < n; ++e) {
        const GeomPoint a = s.p[e], b = s.p[e + 1];
        spans[e] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
        xmin = std::min(xmin, spans[e].x0);
        xmax = std::max(xmax, spans[e].x1);
        ymin = std::min(ymin, spans[e].y0);
        ymax = std::max(ymax, spans[e].y1);
    }
    // Cells of the box's own proportions, their count near the number of edges.
    const int64_t width = int64_t{xmax} - xmin + 1, height = int64_t{ymax} - ymin + 1;
    const double side = std::sqrt(static_cast<double>(width) * static_cast<double>(height) / static_cast<double>(n));
    const int64_t limit = static_cast<int64_t>(n);
    const int64_t across = std::clamp<int64_t>(std::llround(static_cast<double>(width) / side), 1, limit);
    const int64_t up = std::clamp<int64_t>(std::llround(static_cast<double>(height) / side), 1, limit / across + 1);
    // A cell's column and row by a multiplication (a division for each end of each edge cost
    // more than the tests): any mapping that keeps the order of coordinates serves, since a point
    // of an edge's box then lies in a cell the edge is entered in.
    const uint64_t perX = (static_cast<uint64_t>(across) << 32) / static_cast<uint64_t>(width);
    const uint64_t perY = (static_cast<uint64_t>(up) << 32) / static_cast<uint64_t>(height);
    const auto column = [&](int32_t x) { return static_cast<size_t>((static_cast<uint64_t>(int64_t{x} - xmin) * perX) >> 32); };
    const auto row = [&](int32_t y) { return static_cast<size_t>((static_cast<uint64_t>(int64_t{y} - ymin) * perY) >> 32); };
    const size_t cells = static_cast<size_t>(across * up);
    const size_t entryBudget = kGridEntriesPerEdge * n, pairBudget = kGridPairsPerEdge * n;
    // Each cell's entries counted, the counts summed into each cell's end, and the edges entered
    // from the end down: first[k] is then where cell k's entries start.
    std::vector<uint32_t> first(cells + 1, 0);
    size_t entries = 0;
    for (const Span& e : spans) {
        const size_t c0 = column(e.x0), c1 = column(e.x1), r0 = row(e.y0), r1 = row(e.y1);
        entries += (c1 - c0 + 1) * (r1 - r0 + 1);
        if (entries > entryBudget)
            return -1;
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                ++first[r * static_cast<size_t>(across) + c];
    }
    for (size_t k = 1; k < cells; ++k)
        first[k] += first[k - 1];
    first[cells] = static_cast<uint32_t>(entries);
    std::vector<uint32_t> edgeAt(entries);
    for (size_t e = 0; e < n; ++e) {
        const Span& u = spans[e];
        for (size_t r = row(u.y0), r1 = row(u.y1); r <= r1; ++r)
            for (size_t c = column(u.x0), c1 = column(u.x1); c <= c1; ++c)
                edgeAt[--first[r * static_cast<size_t>(across) + c]] = static_cast<uint32_t>(e);
    }
    size_t tested = 0;
    for (size_t cell = 0; cell < cells; ++cell) {
        const size_t c = cell % static_cast<size_t>(across), r = cell / static_cast<size_t>(across);
        for (size_t a = first[cell]; a < first[cell + 1]; ++a) {
            const Span& u = spans[edgeAt[a]];
            for (size_t b = a + 1; b < first[cell + 1]; ++b) {
                const Span& v = spans[edgeAt[b]];
                if (v.x0 > u.x1 || u.x0 > v.x1 || v.y0 > u.y1 || u.y0 > v.y1)
                    continue;
                if (column(std::max(u.x0, v.x0)) != c || row(std::max(u.y0, v.y0)) != r)
                    continue; // the pair's own cell is another
                if (++tested > pairBudget)
                    return -1;
                if (s.meet(edgeAt[a], edgeAt[b]))
                    return 0;
            }
        }
    }
    return 1;
}

// The ring cut at its turning points in (x, y) order into chains, each a run of edges whose
// points rise in that order (a falling run is taken backwards). Two edges of one chain never meet
// but where they follow each other: an edge's points lie between its ends in (x, y) order, and the
// chain's edges take up disjoint stretches of it. So only edges of different chains can meet, and
// only chains whose boxes meet are walked against each other, each pair once over the stretch
// where their ranges in (x, y) order overlap. Along it the two are as functions of x sheared by an
// infinitesimal of y (no edge is vertical then), so they meet exactly where the side of one's
// points against the other's edges is zero or changes. A pour's outline is cut into chains of
// some ten edges, each walked against two or three others: fewer steps than the grid's cells.
using Chain = GeomRingChain;

// The last of the points q[0..last] at or before r in (x, y) order; q[0] is at or before r.
uint32_t lastAtOrBefore(const GeomPoint* q, uint32_t last, GeomPoint r)
{
    uint32_t lo = 0, hi = last;
    while (lo < hi) {
        const uint32_t mid = (lo + hi + 1) / 2;
        if (before(r, q[mid]))
            hi = mid - 1;
        else
            lo = mid;
    }
    return lo;
}

// True when the two chains meet but at a point of the ring they share (where they follow each
// other round it). *steps counts the points walked.
bool chainsMeet(const GeomPoint* buffer, const Chain& a, const Chain& b, size_t* steps)
{
    const GeomPoint* pa = buffer + a.from;
    const GeomPoint* pb = buffer + b.from;
    const GeomPoint low = before(pa[0], pb[0]) ? pb[0] : pa[0];
    const GeomPoint high = before(pa[a.edges], pb[b.edges]) ? pa[a.edges] : pb[b.edges];
    if (before(high, low))
        return false;
    // From the first points at or after low to the last at or before high: a chain's own end
    // where the range ends there (one chain's at least), else a search.
    const auto firstIn = [low](const GeomPoint* q, uint32_t last) {
        if (!before(q[0], low))
            return uint32_t{0};
        const uint32_t k = lastAtOrBefore(q, last, low);
        return k + (before(q[k], low) ? 1 : 0);
    };
    const auto lastIn = [high](const GeomPoint* q, uint32_t last) {
        return before(high, q[last]) ? lastAtOrBefore(q, last, high) : last;
    };
    uint32_t i = firstIn(pa, a.edges), j = firstIn(pb, b.edges);
    const uint32_t iEnd = lastIn(pa, a.edges), jEnd = lastIn(pb, b.edges);
    *steps += (iEnd + 1 - i) + (jEnd + 1 - j);
    // A point both chains end at is theirs alone when it is one point of the ring.
    const auto shared = [&](uint32_t ia, uint32_t jb) {
        const uint32_t ra = ia == 0 ? a.low : (ia == a.edges ? a.high : UINT32_MAX);
        const uint32_t rb = jb == 0 ? b.low : (jb == b.edges ? b.high : UINT32_MAX - 1);
        return ra == rb;
    };
    int side = 0;
    while (i <= iEnd || j <= jEnd) {
        int s;
        if (i <= iEnd && (j > jEnd || before(pa[i], pb[j]))) {
            // The lower point against the other chain's edge across it: that edge's ends lie on
            // either side of the point in (x, y) order, the range starting at a point of both.
            s = Geom_RingTurn(pb[j - 1], pb[j], pa[i]);
            ++i;
        } else if (i > iEnd || before(pb[j], pa[i])) {
            s = -Geom_RingTurn(pa[i - 1], pa[i], pb[j]);
            ++j;
        } else {
            if (!shared(i, j))
                return true; // the ring passes the point twice
            ++i, ++j;
            continue;
        }
        if (s == 0 || (side != 0 && s != side))
            return true;
        side = s;
    }
    return false;
}

// The chains' walking before the grid and the sweep take over, per edge of the ring (box tests
// of chain pairs and points walked alike).
constexpr size_t kChainStepsPerEdge = 8;

bool sweptSimple(const std::vector<GeomPoint>& ring);

} // namespace

int Geom_RingIsSimpleByChains(const std::vector<GeomPoint>& ring, GeomRingScratch* scratch)
{
    if (ring.size() < 5 || !same(ring.front(), ring.back()) || ring.size() > UINT32_MAX / 4)
        return -1;
    const uint32_t n = static_cast<uint32_t>(ring.size() - 1);
    const GeomPoint* p = ring.data();
    // rises(e): edge e's end comes after its start in (x, y) order.
    const auto rises = [p](uint32_t e) { return before(p[e], p[e + 1]); };
    uint32_t start = n; // an edge that starts a run
    for (uint32_t e = 0; e < n; ++e) {
        if (same(p[e], p[e + 1]))
            return -1;
        if (start == n && e > 0 && rises(e) != rises(e - 1))
            start = e;
    }
    if (start == n)
        start = 0; // the run starts with the ring (the last edge falls, or no edge rises)
    // Each chain's points copied lowest first, so that a walk reads them in order.
    GeomRingScratch own;
    std::vector<Chain>& chains = scratch ? scratch->chains : own.chains;
    std::vector<GeomPoint>& buffer = scratch ? scratch->points : own.points;
    chains.clear();
    if (buffer.size() < n + n / 2 + 2)
        buffer.resize(n + n / 2 + 2);
    uint32_t used = 0;
    for (uint32_t k = 0; k < n;) {
        const uint32_t e = start + k < n ? start + k : start + k - n;
        const bool up = rises(e);
        uint32_t len = 1;
        for (uint32_t f = e + 1 == n ? 0 : e + 1; k + len < n && rises(f) == up; f = f + 1 == n ? 0 : f + 1)
            ++len;
        const uint32_t end = e + len < n ? e + len : e + len - n;
        if (used + len + 1 > buffer.size())
            buffer.resize(std::max<size_t>(2 * buffer.size(), used + len + 1));
        Chain c{used, len, up ? e : end, up ? end : e, p[e].x, p[e].x, p[e].y, p[e].y};
        GeomPoint* to = buffer.data() + used;
        for (uint32_t t = 0, at = up ? e : end; t <= len; ++t) {
            const GeomPoint q = p[at];
            to[t] = q;
            c.x0 = std::min(c.x0, q.x), c.x1 = std::max(c.x1, q.x);
            c.y0 = std::min(c.y0, q.y), c.y1 = std::max(c.y1, q.y);
            at = up ? (at + 1 == n ? 0 : at + 1) : (at == 0 ? n - 1 : at - 1);
        }
        used += len + 1;
        chains.push_back(c);
        k += len;
    }
    // The pairs whose boxes meet, by the chains in order along the axis they spread less along
    // (a pour's chains run wide in x along its rows: in x order most pairs overlap).
    int64_t spreadX = 0, spreadY = 0;
    int32_t xmin = chains[0].x0, xmax = chains[0].x1, ymin = chains[0].y0, ymax = chains[0].y1;
    for (const Chain& c : chains) {
        spreadX += int64_t{c.x1} - c.x0, spreadY += int64_t{c.y1} - c.y0;
        xmin = std::min(xmin, c.x0), xmax = std::max(xmax, c.x1), ymin = std::min(ymin, c.y0), ymax = std::max(ymax, c.y1);
    }
    // spreadX / width against spreadY / height, without the division.
    if (static_cast<double>(spreadY) * (static_cast<double>(xmax) - xmin) <
        static_cast<double>(spreadX) * (static_cast<double>(ymax) - ymin))
        for (Chain& c : chains)
            std::swap(c.x0, c.y0), std::swap(c.x1, c.y1);
    std::sort(chains.begin(), chains.end(), [](const Chain& a, const Chain& b) { return a.x0 < b.x0; });
    const size_t budget = kChainStepsPerEdge * n;
    size_t steps = 0;
    for (size_t a = 0; a < chains.size(); ++a) {
        const Chain& u = chains[a];
        for (size_t b = a + 1; b < chains.size() && chains[b].x0 <= u.x1; ++b) {
            const Chain& v = chains[b];
            if (++steps > budget)
                return -1;
            if (v.y0 > u.y1 || u.y0 > v.y1)
                continue;
            if (chainsMeet(buffer.data(), u, v, &steps))
                return 0;
        }
    }
    return 1;
}

bool Geom_RingIsSimple(const std::vector<GeomPoint>& ring, GeomRingScratch* scratch)
{
    if (ring.size() < 5)
        return true; // three edges or fewer: each is a neighbour of every other
    const bool closed = same(ring.front(), ring.back());
    if (ring.size() - 1 <= kPairTestedEdges && closed)
        return simpleByPairs(Sweep{ring, ring.size() - 1});
    // The chains settle nearly every outline in a walk or two over its points; the grid those
    // whose chains are stacked over one another, a point run through twice among them (the edges
    // at its two places share its cell): the hash of every point is left to the outlines the grid
    // gives up on, where it saves most cut-ins to a hole the sweep.
    const int byChains = Geom_RingIsSimpleByChains(ring, scratch);
    if (byChains >= 0)
        return byChains == 1;
    const int byGrid = simpleByGrid(Sweep{ring, ring.size() - 1});
    if (byGrid >= 0)
        return byGrid == 1;
    if (closed && anyPointTwice(ring))
        return false;
    return sweptSimple(ring);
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

namespace {

// b turns straight back from a -> b towards c, or repeats a point beside it. Collinear edges run
// opposite ways when some coordinate steps with opposite signs: no product, so no overflow.
bool foldsAt(GeomPoint a, GeomPoint b, GeomPoint c)
{
    if (same(a, b) || same(b, c))
        return true;
    if (Geom_RingTurn(a, b, c) != 0)
        return false;
    auto opposite = [](int64_t u, int64_t v) { return (u > 0 && v < 0) || (u < 0 && v > 0); };
    return opposite(int64_t{b.x} - a.x, int64_t{c.x} - b.x) || opposite(int64_t{b.y} - a.y, int64_t{c.y} - b.y);
}

} // namespace

bool Geom_RingDropFolds(const std::vector<GeomPoint>& ring, std::vector<GeomPoint>* out)
{
    if (ring.size() < 2 || !same(ring.front(), ring.back()))
        return false;
    const size_t n = ring.size() - 1;
    size_t k = 0;
    while (k < n && !foldsAt(ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]))
        ++k;
    if (k == n)
        return false;
    // A stack over the cycle: each point folds away the top while the top turns back towards it.
    std::vector<GeomPoint> kept;
    kept.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const GeomPoint p = ring[i];
        if (!kept.empty() && same(kept.back(), p))
            continue;
        while (kept.size() >= 2 && !same(kept.back(), p) && foldsAt(kept[kept.size() - 2], kept.back(), p))
            kept.pop_back();
        if (kept.empty() || !same(kept.back(), p)) // an out-and-back run ends where it started
            kept.push_back(p);
    }
    // Across the start: the last point before the first, and the first before the second (the
    // pass above kept no point twice in a row, so a start repeated at the end goes here too).
    size_t head = 0;
    while (kept.size() - head >= 3) {
        const size_t last = kept.size() - 1;
        if (foldsAt(kept[last - 1], kept[last], kept[head]))
            kept.pop_back();
        else if (foldsAt(kept[last], kept[head], kept[head + 1]))
            ++head;
        else
            break;
    }
    out->assign(kept.begin() + static_cast<std::ptrdiff_t>(head), kept.end());
    if (!out->empty())
        out->push_back(out->front());
    return true;
}
