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
// its coverage becomes known and linked at the corners.
#include <cmath>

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
// whether that is known. Equal edges are merged where they meet: at whichever of their two
// corners is gone round first (they share both).
class Spreader {
public:
    Spreader(const EdgeGroups& groups, EdgeList& edges, const InsideRule& inside, Boundary& out)
        : groups_(groups), edges_(edges), inside_(inside), out_(out), covA_(edges.size(), 0), covB_(edges.size(), 0),
          state_(edges.size(), 0)
    {
        // A boundary seldom holds half the edges; reserved pages cost nothing until written.
        out_.edges.reserve(edges.size() / 2);
        out_.links.reserve(edges.size() / 2);
    }
    // Covers every edge, cell by cell; answers the defects met.
    int64_t Run();
    void TakeCoverage(Coverage& keep) { keep.a.swap(covA_), keep.b.swap(covB_); }

private:
    enum : uint8_t { kKnown = 1, kPending = 2, kBounds = 4, kInsideBelow = 8 };
    // An edge's end at a corner.
    struct End {
        uint64_t key; // the corner in its cell: x offset above, y offset below (sorts by x, then y)
        int32_t edge;
        bool atA;
    };
    bool Known(int32_t e) const { return state_[size_t(e)] & kKnown; }
    void Learn(int32_t e, int32_t a, int32_t b);
    const SYS_Point& At(const End& u) const { return u.atA ? edges_[size_t(u.edge)].a : edges_[size_t(u.edge)].b; }
    const SYS_Point& Far(const End& u) const { return u.atA ? edges_[size_t(u.edge)].b : edges_[size_t(u.edge)].a; }
    int32_t Merge(std::vector<int32_t>& equal);
    int32_t MergeTwins(int32_t e);
    void Cell(size_t c);
    void Seed(int32_t s);
    void Round(End* first, End* last);
    void Link(const End* first, const End* last);

    const EdgeGroups& groups_;
    EdgeList& edges_;
    const InsideRule& inside_;
    Boundary& out_;
    Big<int32_t> covA_, covB_;
    Big<uint8_t> state_;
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

// Merges the edges equal to e (found at its first corner).
int32_t Spreader::MergeTwins(int32_t e)
{
    const Edge q = edges_[size_t(e)];
    const CellGrid& grid = groups_.grid;
    equal_.assign(1, e);
    groups_.Each(grid.Index(grid.Col(q.a.x), grid.Row(q.a.y)), [&](int32_t f) {
        if (f != e && edges_[size_t(f)].a == q.a && edges_[size_t(f)].b == q.b) equal_.push_back(f);
    });
    return equal_.size() > 1 ? Merge(equal_) : e;
}

// An edge's coverage, final once known (its equals are merged by then): on the result's boundary
// when the inside lies on one side of it only.
void Spreader::Learn(int32_t e, int32_t a, int32_t b)
{
    covA_[size_t(e)] = a, covB_[size_t(e)] = b;
    state_[size_t(e)] |= kKnown;
    ++out_.live;
    const Edge& g = edges_[size_t(e)];
    const bool in1 = inside_(a, b), in0 = inside_(a - g.wA, b - g.wB);
    if (in0 == in1) return;
    out_.edges.push_back(e * 2 + (in1 ? 0 : 1));
    state_[size_t(e)] |= in1 ? kBounds : kBounds | kInsideBelow;
}

// The result's boundary through a corner (its edges in counter-clockwise order, all known): each
// way in goes on by the first way out clockwise from it, so the inside stays on the left.
void Spreader::Link(const End* first, const End* last)
{
    const size_t k = size_t(last - first);
    auto bounds = [&](size_t i) { return (state_[size_t(first[i].edge)] & kBounds) != 0; };
    // A boundary edge comes in here when it runs b to a and this is its a, or a to b and its b.
    auto comesIn = [&](size_t i) { return ((state_[size_t(first[i].edge)] & kInsideBelow) != 0) == first[i].atA; };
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
// first, so the rays wait on a stack. An edge met by a ray before either of its corners was gone
// round has its equals merged first.
void Spreader::Seed(int32_t s)
{
    std::vector<std::pair<int32_t, int32_t>> rays; // an edge and the edge below it
    rays.push_back({s, BelowOf(groups_, edges_, s)});
    state_[size_t(s)] |= kPending;
    while (!rays.empty()) {
        auto [t, b] = rays.back();
        if (b >= 0 && !Known(b)) {
            if (!(state_[size_t(b)] & kPending)) {
                b = MergeTwins(b);
                if (b >= 0 && !Known(b)) {
                    state_[size_t(b)] |= kPending;
                    rays.push_back({b, BelowOf(groups_, edges_, b)});
                } else {
                    // The edge below died merging: look again.
                    rays.back().second = BelowOf(groups_, edges_, t);
                }
                continue;
            }
            // An edge below that waits on this one would be a cycle, which edges that do not
            // cross never make: a defect, counted, with nothing below.
            ++defects_, b = -1;
        }
        rays.pop_back();
        const Edge& g = edges_[size_t(t)];
        Learn(t, (b < 0 ? 0 : covA_[size_t(b)]) + g.wA, (b < 0 ? 0 : covB_[size_t(b)]) + g.wB);
    }
}

// Goes round one corner (its edges' ends): equal edges merged first, then from an edge of known
// coverage (a ray gives one when none is) the sectors between the edges, taken counter-clockwise,
// each differ from the last by the steps of the edge between them. The sector just clockwise of
// an edge that leaves the corner at its a is on its negative side, at its b on its positive side.
void Spreader::Round(End* first, End* last)
{
    bool twins = false, dead = false;
    for (End* u = first; u != last && !twins; ++u) {
        dead |= Dead(edges_[size_t(u->edge)]);
        for (End* w = u + 1; w != last && !twins; ++w) twins = Far(*u) == Far(*w);
    }
    if (twins) {
        for (End* u = first; u != last; ++u) {
            if (Dead(edges_[size_t(u->edge)])) continue;
            equal_.assign(1, u->edge);
            for (End* w = u + 1; w != last; ++w)
                if (!Dead(edges_[size_t(w->edge)]) && Far(*u) == Far(*w)) equal_.push_back(w->edge);
            if (equal_.size() > 1) Merge(equal_);
        }
    }
    if (twins || dead) last = std::remove_if(first, last, [&](const End& u) { return Dead(edges_[size_t(u.edge)]); });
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
    int32_t sa = covA_[size_t(first->edge)] - (first->atA ? k.wA : 0);
    int32_t sb = covB_[size_t(first->edge)] - (first->atA ? k.wB : 0);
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
void Spreader::Cell(size_t c)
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
    ends_.clear();
    groups_.Each(c, [&](int32_t e) {
        const Edge& g = edges_[size_t(e)];
        if (Dead(g)) return;
        if (const uint64_t k = key(g.a); k != UINT64_MAX) ends_.push_back({k, e, true});
        if (const uint64_t k = key(g.b); k != UINT64_MAX) ends_.push_back({k, e, false});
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

int64_t Spreader::Run()
{
    for (size_t c = 0; c < groups_.grid.Cells(); ++c)
        if (groups_.grid.Count(c)) Cell(c);
    return defects_;
}

} // namespace

int64_t CoverEdges(const EdgeGroups& groups, EdgeList& edges, const InsideRule& inside, Boundary& boundary,
                   Coverage* keep)
{
    boundary = {};
    Spreader spreader(groups, edges, inside, boundary);
    const int64_t defects = spreader.Run();
    if (keep) spreader.TakeCoverage(*keep);
    return defects;
}

} // namespace sasarea
