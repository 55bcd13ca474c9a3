// The area calculator's coverage, over edges that meet at most in common ends.
//
// Glossary. A corner is a point where edges end; its sectors are the wedges between those edges
// taken round it. The coverage of an edge is that of the region just on its positive side.
// Around a corner the coverage changes only across its edges, by their steps: one edge of known
// coverage gives every other edge there, taken in order round the corner. The cells are gone
// through in order, and within a cell its corners by x, then y, so most corners meet an edge
// already known from a corner to their left or below. A corner with none known waits for the
// cell's other corners, then sends a ray: the edge directly below a point, found by going down the
// cell grid's column (the nearest cells first, stopping at the first row that holds the best edge
// met so far), gives the coverage below it. The boundary of the result is read off each edge as
// its coverage becomes known and linked at the corners. On a large input the cells are dealt out
// in runs to several threads: an edge's coverage is the same whichever run learns it first.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "geodra/sas/sas_area_edges.h"

namespace sasarea {
namespace {

// The Y of a non-vertical edge at x, in doubles (error far below 0.01 unit).
double YAtD(const Edge& e, int64_t x)
{
    return double(e.a.y) + (double(e.b.y) - e.a.y) * (double(x - e.a.x) / (double(e.b.x) - e.a.x));
}

// The Y of a non-vertical edge at x as num / dx (dx > 0), exact.
__int128 YNum(const Edge& e, int64_t x)
{
    return __int128(e.a.y) * (int64_t(e.b.x) - e.a.x) + __int128(int64_t(e.b.y) - e.a.y) * (x - e.a.x);
}

// Sign of slope(e) - slope(f).
int SlopeCmp(const Edge& e, const Edge& f)
{
    __int128 l = __int128(int64_t(e.b.y) - e.a.y) * (int64_t(f.b.x) - f.a.x);
    __int128 r = __int128(int64_t(f.b.y) - f.a.y) * (int64_t(e.b.x) - e.a.x);
    return l < r ? -1 : (l > r ? 1 : 0);
}

// Whether f lies below e just right of x (both span x), exactly: lower at x, or through the same
// point there rising less steeply.
bool LowerAt(const Edge& f, const Edge& e, int64_t x)
{
    const __int128 l = YNum(f, x) * (int64_t(e.b.x) - e.a.x), r = YNum(e, x) * (int64_t(f.b.x) - f.a.x);
    if (l != r) return l < r;
    return SlopeCmp(f, e) < 0;
}

// Whether f (spanning x) passes below the point (x, y2 / 2), exactly.
bool UnderPoint(const Edge& f, int64_t x, int64_t y2)
{
    return 2 * YNum(f, x) < __int128(y2) * (int64_t(f.b.x) - f.a.x);
}

// One ray down from a point: the query edge, the point (its y doubled) and the best edge below it
// met so far.
struct Ray {
    const Edge* q;
    int32_t self;
    int64_t x, y2;
    double qy;
    bool vertical;
    const Edge* bestEdge = nullptr;
    int32_t best = -1;
    double bestY = 0.0;

    Ray(const Edge& e, int32_t index)
        : q(&e), self(index), x(e.a.x), y2(int64_t(e.a.y) + (e.a.x == e.b.x ? e.b.y : e.a.y)), qy(0.5 * double(y2)),
          vertical(e.a.x == e.b.x)
    {
    }
    // Takes g (edge f) when it spans x (a dead or vertical edge never does), passes below the point
    // and lies higher than the best so far. Doubles decide when two heights lie clearly apart
    // (their error is far below 0.01 unit).
    void Offer(const Edge& g, int32_t f)
    {
        if (g.a.x > x || g.b.x <= x || f == self) return;
        const double gy = YAtD(g, x);
        if (gy > qy + 0.01) return;
        if (gy >= qy - 0.01 && (vertical ? !UnderPoint(g, x, y2) : !LowerAt(g, *q, x))) return;
        if (best >= 0) {
            if (gy < bestY - 0.01) return;
            if (gy <= bestY + 0.01 && !LowerAt(*bestEdge, g, x)) return;
        }
        best = f, bestY = gy, bestEdge = &g;
    }
    // Anything higher than the best so far but below the point crosses this row or one above.
    bool Settled(const CellGrid& grid, int64_t row) const
    {
        return best >= 0 && bestY > double(grid.oy + row * grid.size) + 0.01;
    }
    // Goes on down the column from the given row until settled.
    void Down(const EdgeGroups& groups, const EdgeList& edges, int64_t row)
    {
        const CellGrid& grid = groups.grid;
        const int64_t cx = grid.Col(x);
        for (; row >= 0; --row) {
            groups.Each(grid.Index(cx, row), [&](int32_t f) { Offer(edges[size_t(f)], f); });
            if (Settled(grid, row)) return;
        }
    }
};

} // namespace

int32_t BelowOf(const EdgeGroups& groups, const EdgeList& edges, int32_t e)
{
    Ray ray(edges[size_t(e)], e);
    ray.Down(groups, edges, groups.grid.Row(ray.y2 >> 1));
    return ray.best;
}

void FindBelow(const EdgeList& edges, std::vector<int32_t>& below)
{
    EdgeGroups groups;
    groups.Single(edges, 1.0, 1.0);
    below.assign(edges.size(), -1);
    for (size_t i = 0; i < edges.size(); ++i)
        if (!Dead(edges[i])) below[i] = BelowOf(groups, edges, int32_t(i));
}

namespace {

// Coverage crosses corners from edge to edge. Per edge: the coverage on its positive side and
// whether that is known, shared by the spreaders of all parts (an edge's coverage is the same
// whichever part learns it, so two that learn it at once write the same values). Equal edges are
// merged before any coverage is spread, cell by cell at the cell of their first ends.
struct Shared {
    explicit Shared(size_t n) : covA(n, 0), covB(n, 0), state(n, 0) {}
    Big<int32_t> covA, covB;
    Big<uint8_t> state;
};

class Spreader {
public:
    Spreader(const EdgeGroups& groups, EdgeList& edges, const InsideRule& inside, Shared& shared, Boundary& out)
        : groups_(groups), edges_(edges), inside_(inside), out_(out), covA_(shared.covA), covB_(shared.covB),
          state_(shared.state)
    {
    }
    // Merges the equal edges whose first ends lie in the cell (they write only those edges).
    void MergeCell(size_t c);
    // Covers every edge with an end in the cells first .. last - 1; answers the defects met.
    int64_t Run(size_t first, size_t last);
    enum : uint8_t { kKnown = 1, kBounds = 4, kInsideBelow = 8 };

private:
    // An edge's end at a corner.
    struct End {
        uint64_t key; // the corner in its cell: x offset above, y offset below (sorts by x, then y)
        int32_t edge;
        bool atA;
    };
    uint8_t State(int32_t e) const { return std::atomic_ref<uint8_t>(state_[size_t(e)]).load(std::memory_order_acquire); }
    bool Known(int32_t e) const { return State(e) & kKnown; }
    int32_t CovA(int32_t e) const { return std::atomic_ref<int32_t>(covA_[size_t(e)]).load(std::memory_order_relaxed); }
    int32_t CovB(int32_t e) const { return std::atomic_ref<int32_t>(covB_[size_t(e)]).load(std::memory_order_relaxed); }
    void Learn(int32_t e, int32_t a, int32_t b);
    bool Pending(int32_t e) const;
    const SYS_Point& At(const End& u) const { return u.atA ? edges_[size_t(u.edge)].a : edges_[size_t(u.edge)].b; }
    const SYS_Point& Far(const End& u) const { return u.atA ? edges_[size_t(u.edge)].b : edges_[size_t(u.edge)].a; }
    int32_t Merge(std::vector<int32_t>& equal);
    // Each live edge the cell lists with its ends' keys there: offsets from the cell's lower-left
    // corner, UINT64_MAX for an end outside it (with firstOnly, only the edges whose first end lies
    // in the cell, and no key for the far end).
    template <class Fn> void Corners(size_t c, bool firstOnly, Fn fn) const;
    void Cell(size_t c);
    void Seed(int32_t s);
    void Round(End* first, End* last);
    void Link(const End* first, const End* last);

    const EdgeGroups& groups_;
    EdgeList& edges_;
    const InsideRule& inside_;
    Boundary& out_;
    Big<int32_t>& covA_;
    Big<int32_t>& covB_;
    Big<uint8_t>& state_;
    std::vector<End> ends_;
    // A way out of a corner and its half-plane from the first edge there.
    struct Out {
        Dir d;
        int half;
    };
    std::vector<Out> outs_;
    std::vector<int32_t> equal_; // a group of equal edges
    std::vector<char> taken_;    // ways out of a corner already continued
    std::vector<std::pair<uint32_t, uint32_t>> waits_; // corners of the cell still waiting (ends_ ranges)
    std::vector<std::pair<int32_t, int32_t>> rays_;    // rays waiting: an edge and the edge below it
    std::unordered_set<int32_t> pending_;              // the edges of rays_, once it grows long
    int64_t defects_ = 0;
};

// Merges a group of equal edges into the first of them: their steps added (chords of one circle
// the same way round stay an arc, any other mix is straight), the others killed, and the first
// too when its steps come to 0. Answers the first, or -1 when it died.
int32_t Spreader::Merge(std::vector<int32_t>& equal)
{
    const int32_t into = *std::min_element(equal.begin(), equal.end());
    Edge& m = edges_[size_t(into)];
    for (int32_t from : equal) {
        if (from == into) continue;
        Edge& f = edges_[size_t(from)];
        m.wA += f.wA, m.wB += f.wB;
        if (f.arc != m.arc) m.arc = -1;
        f.b = f.a;
    }
    if (m.wA == 0 && m.wB == 0) m.b = m.a;
    return Dead(m) ? -1 : into;
}

// The cell's equal edges (found at their first corner, which lies in one cell only).
void Spreader::MergeCell(size_t c)
{
    ends_.clear();
    Corners(c, true, [&](int32_t e, uint64_t ka, uint64_t) { ends_.push_back({ka, e, true}); });
    // By first corner, then far corner, then index: equal edges lie together, each once.
    auto less = [&](const End& u, const End& w) {
        if (u.key != w.key) return u.key < w.key;
        const SYS_Point &p = edges_[size_t(u.edge)].b, &q = edges_[size_t(w.edge)].b;
        if (p != q) return PtLess(p, q);
        return u.edge < w.edge;
    };
    std::sort(ends_.begin(), ends_.end(), less);
    for (size_t i = 0; i < ends_.size();) {
        size_t j = i + 1;
        equal_.assign(1, ends_[i].edge);
        for (; j < ends_.size() && ends_[j].key == ends_[i].key && Far(ends_[j]) == Far(ends_[i]); ++j)
            if (ends_[j].edge != equal_.back()) equal_.push_back(ends_[j].edge);
        if (equal_.size() > 1) Merge(equal_);
        i = j;
    }
}

// An edge's coverage, final once known (its equals are merged by then): on the result's boundary
// when the inside lies on one side of it only.
void Spreader::Learn(int32_t e, int32_t a, int32_t b)
{
    std::atomic_ref<int32_t>(covA_[size_t(e)]).store(a, std::memory_order_relaxed);
    std::atomic_ref<int32_t>(covB_[size_t(e)]).store(b, std::memory_order_relaxed);
    const Edge& g = edges_[size_t(e)];
    const bool in1 = inside_(a, b), in0 = inside_(a - g.wA, b - g.wB);
    const uint8_t bits = in0 == in1 ? kKnown : (in1 ? kKnown | kBounds : kKnown | kBounds | kInsideBelow);
    std::atomic_ref<uint8_t>(state_[size_t(e)]).fetch_or(bits, std::memory_order_release);
}

// Whether a ray from the edge waits already (a short stack is searched, a long one hashed).
bool Spreader::Pending(int32_t e) const
{
    if (!pending_.empty()) return pending_.count(e) != 0;
    return std::any_of(rays_.begin(), rays_.end(), [e](const std::pair<int32_t, int32_t>& r) { return r.first == e; });
}

// The result's boundary through a corner (its edges in counter-clockwise order, all known): each
// way in goes on by the first way out clockwise from it, so the inside stays on the left.
void Spreader::Link(const End* first, const End* last)
{
    const size_t k = size_t(last - first);
    auto bounds = [&](size_t i) { return (State(first[i].edge) & kBounds) != 0; };
    // A boundary edge comes in here when it runs b to a and this is its a, or a to b and its b.
    auto comesIn = [&](size_t i) { return ((State(first[i].edge) & kInsideBelow) != 0) == first[i].atA; };
    if (k == 2) {
        // The common corner: one edge in, one out.
        if (bounds(0) && bounds(1) && comesIn(0) != comesIn(1))
            out_.links.push_back(comesIn(0) ? std::pair{first[0].edge, first[1].edge}
                                            : std::pair{first[1].edge, first[0].edge});
        else if (bounds(0) || bounds(1))
            out_.open += (bounds(0) && comesIn(0)) + (bounds(1) && comesIn(1));
        return;
    }
    taken_.assign(k, 0);
    for (size_t i = 0; i < k; ++i) {
        if (!bounds(i) || !comesIn(i)) continue;
        size_t step = 1;
        for (; step < k; ++step) {
            const size_t j = i >= step ? i - step : i + k - step;
            if (bounds(j) && !comesIn(j) && !taken_[j]) {
                taken_[j] = 1;
                out_.links.push_back({first[i].edge, first[j].edge});
                break;
            }
        }
        if (step == k) ++out_.open;
    }
}

// One ray down gives an edge its coverage from the edge below; that one may need its own ray
// first, so the rays wait on a stack.
void Spreader::Seed(int32_t s)
{
    constexpr size_t kHashFrom = 32;
    rays_.clear();
    pending_.clear();
    rays_.push_back({s, BelowOf(groups_, edges_, s)});
    while (!rays_.empty()) {
        auto [t, b] = rays_.back();
        if (b >= 0 && !Known(b)) {
            if (!Pending(b)) {
                if (!pending_.empty()) pending_.insert(b);
                rays_.push_back({b, BelowOf(groups_, edges_, b)});
                if (pending_.empty() && rays_.size() >= kHashFrom)
                    for (const auto& r : rays_) pending_.insert(r.first);
                continue;
            }
            // An edge below that waits on this one would be a cycle, which edges that do not
            // cross never make: a defect, counted, with nothing below.
            ++defects_, b = -1;
        }
        rays_.pop_back();
        if (!pending_.empty()) pending_.erase(t);
        const Edge& g = edges_[size_t(t)];
        Learn(t, (b < 0 ? 0 : CovA(b)) + g.wA, (b < 0 ? 0 : CovB(b)) + g.wB);
    }
}

// Goes round one corner (its edges' ends): equal edges merged first, then from an edge of known
// coverage (a ray gives one when none is) the sectors between the edges, taken counter-clockwise,
// each differ from the last by the steps of the edge between them. The sector just clockwise of
// an edge that leaves the corner at its a is on its negative side, at its b on its positive side.
void Spreader::Round(End* first, End* last)
{
    last = std::remove_if(first, last, [&](const End& u) { return Dead(edges_[size_t(u.edge)]); });
    if (first == last) return;
    End* known = first;
    while (known != last && !Known(known->edge)) ++known;
    if (known == last) Seed((known = first)->edge);
    std::swap(*first, *known);
    if (last - first > 2) {
        // Counter-clockwise from the known edge (insertion sort: a corner holds a few edges).
        const size_t k = size_t(last - first);
        outs_.resize(k);
        const AngleFrom order{DirOf(At(first[0]), Far(first[0]))};
        for (size_t i = 0; i < k; ++i) {
            const Dir d = DirOf(At(first[i]), Far(first[i]));
            outs_[i] = {d, order.Half(d)};
        }
        auto less = [](const Out& u, const Out& v) { return u.half != v.half ? u.half < v.half : Turn(u.d, v.d) > 0; };
        for (size_t i = 2; i < k; ++i)
            for (size_t j = i; j > 1 && less(outs_[j], outs_[j - 1]); --j)
                std::swap(outs_[j], outs_[j - 1]), std::swap(first[j], first[j - 1]);
    }
    const Edge& k = edges_[size_t(first->edge)];
    int32_t sa = CovA(first->edge) - (first->atA ? k.wA : 0);
    int32_t sb = CovB(first->edge) - (first->atA ? k.wB : 0);
    for (End* u = first; u != last; ++u) {
        const Edge& g = edges_[size_t(u->edge)];
        if (!Known(u->edge)) Learn(u->edge, sa + (u->atA ? g.wA : 0), sb + (u->atA ? g.wB : 0));
        sa += u->atA ? g.wA : -g.wA;
        sb += u->atA ? g.wB : -g.wB;
    }
    Link(first, last);
}

// The corners inside one cell, in x then y order: every edge end lies in exactly one cell, and
// the edges met at the corners to the left and below are mostly known by now.
template <class Fn> void Spreader::Corners(size_t c, bool firstOnly, Fn fn) const
{
    const CellGrid& grid = groups_.grid;
    int64_t cx, cy;
    grid.Place(c, cx, cy);
    const int64_t x0 = grid.ox + cx * grid.size, y0 = grid.oy + cy * grid.size;
    // Offsets from the cell's corner: below its size exactly when the point lies in the cell.
    const uint64_t size = uint64_t(grid.size);
    auto key = [&](const SYS_Point& p) {
        const uint64_t dx = uint64_t(int64_t(p.x) - x0), dy = uint64_t(int64_t(p.y) - y0);
        return dx < size && dy < size ? (dx << 32) | dy : UINT64_MAX;
    };
    groups_.Each(c, [&](int32_t e) {
        const Edge& g = edges_[size_t(e)];
        const uint64_t ka = key(g.a);
        // Merging writes the far ends of the edges whose first ends lie in other cells: those
        // are not read then.
        if (firstOnly && ka == UINT64_MAX) return;
        if (!Dead(g)) fn(e, ka, firstOnly ? UINT64_MAX : key(g.b));
    });
}

void Spreader::Cell(size_t c)
{
    ends_.clear();
    Corners(c, false, [&](int32_t e, uint64_t ka, uint64_t kb) {
        if (ka != UINT64_MAX) ends_.push_back({ka, e, true});
        if (kb != UINT64_MAX) ends_.push_back({kb, e, false});
    });
    std::sort(ends_.begin(), ends_.end(), [](const End& u, const End& w) { return u.key < w.key; });
    // A corner none of whose edges is known yet waits for the cell's other corners; what still
    // waits then sends a ray (Round), one corner at a time.
    waits_.clear();
    for (size_t i = 0; i < ends_.size();) {
        size_t j = i + 1;
        bool known = Known(ends_[i].edge);
        for (; j < ends_.size() && ends_[j].key == ends_[i].key; ++j) known |= Known(ends_[j].edge);
        if (known) Round(&ends_[i], &ends_[0] + j);
        else waits_.push_back({uint32_t(i), uint32_t(j)});
        i = j;
    }
    while (!waits_.empty()) {
        size_t kept = 0;
        for (const auto& [i, j] : waits_) {
            bool known = false;
            for (uint32_t k = i; k < j && !known; ++k)
                known = Known(ends_[k].edge) && !Dead(edges_[size_t(ends_[k].edge)]);
            if (known) Round(&ends_[i], &ends_[j - 1] + 1);
            else waits_[kept++] = {i, j};
        }
        if (kept == waits_.size())
            Round(&ends_[waits_[0].first], &ends_[waits_[0].second - 1] + 1), waits_.erase(waits_.begin());
        else waits_.resize(kept);
    }
}

int64_t Spreader::Run(size_t first, size_t last)
{
    for (size_t c = first; c < last; ++c)
        if (groups_.grid.Count(c)) Cell(c);
    return defects_;
}

} // namespace

int64_t CoverEdges(const EdgeGroups& groups, EdgeList& edges, const InsideRule& inside, Boundary& boundary,
                   Coverage* keep, unsigned threads)
{
    boundary = {};
    const CellGrid& grid = groups.grid;
    const size_t cells = grid.Cells();
    Shared shared(edges.size());
    // Parts of about even work: runs of cells in their order, cut by the edges they list. A part
    // starts without a known edge and sends rays down from its first corners, so parts are few;
    // one thread takes the cells in one run.
    const size_t parts = threads == 1 ? 1
                         : threads    ? 4 * size_t(threads)
                                      : std::clamp<size_t>(edges.size() / kItemsPerThread, 1, 4 * kMaxThreads);
    std::vector<size_t> cut(parts + 1, cells);
    cut[0] = 0;
    {
        size_t listed = 0;
        for (size_t c = 0; c < cells; ++c) listed += grid.Count(c);
        size_t seen = 0, p = 1;
        for (size_t c = 0; c < cells && p < parts; ++c) {
            seen += grid.Count(c);
            while (p < parts && seen * parts >= listed * p) cut[p++] = c + 1;
        }
    }
    std::vector<Boundary> outs(parts);
    std::vector<int64_t> defects(parts, 0);
    // Equal edges first: each merge writes only edges whose first ends lie in its cell.
    ForEachPart(parts, edges.size(), threads, [&](size_t p) {
        Spreader spreader(groups, edges, inside, shared, outs[p]);
        for (size_t c = cut[p]; c < cut[p + 1]; ++c)
            if (grid.Count(c)) spreader.MergeCell(c);
    });
    ForEachPart(parts, edges.size(), threads, [&](size_t p) {
        Spreader spreader(groups, edges, inside, shared, outs[p]);
        defects[p] = spreader.Run(cut[p], cut[p + 1]);
    });
    // The boundary's edges by index, its links in the order of their corners' cells.
    std::vector<Big<int32_t>> bounds(parts);
    const size_t chunk = (edges.size() + parts - 1) / parts;
    ForEachPart(parts, edges.size(), threads, [&](size_t p) {
        const size_t i0 = std::min(edges.size(), p * chunk), i1 = std::min(edges.size(), i0 + chunk);
        int64_t live = 0;
        for (size_t i = i0; i < i1; ++i) {
            const uint8_t st = shared.state[i];
            if (!(st & Spreader::kKnown) || Dead(edges[i])) continue;
            ++live;
            if (st & Spreader::kBounds) bounds[p].push_back(int32_t(i) * 2 + ((st & Spreader::kInsideBelow) ? 1 : 0));
        }
        outs[p].live = live;
    });
    size_t nEdges = 0, nLinks = 0;
    for (size_t p = 0; p < parts; ++p) nEdges += bounds[p].size(), nLinks += outs[p].links.size();
    boundary.edges.reserve(nEdges);
    boundary.links.reserve(nLinks);
    int64_t total = 0;
    for (size_t p = 0; p < parts; ++p) {
        boundary.edges.insert(boundary.edges.end(), bounds[p].begin(), bounds[p].end());
        boundary.links.insert(boundary.links.end(), outs[p].links.begin(), outs[p].links.end());
        boundary.live += outs[p].live;
        boundary.open += outs[p].open;
        total += defects[p];
        bounds[p] = {}, outs[p] = Boundary();
    }
    if (keep) keep->a.swap(shared.covA), keep->b.swap(shared.covB);
    return total;
}

} // namespace sasarea
