// The split pass of the area calculator: finds every pair of edges that cross, touch or overlap
// and cuts both there, so that afterwards edges meet only at common ends.
//
// Pairs are found through the cell grid (cells about the size of an average edge), with the edges
// kept in cell order so a cell's edges lie together in memory; a pair is judged only in the cell
// that holds the lower-left corner of the overlap of its two (grown) boxes, so each pair is judged
// once. Every test is exact (128-bit orientations). Crossings between whole units are snap-rounded:
// each crossing's rounded point and every corner is a hot pixel, and every edge passing through a
// hot pixel is cut at its centre. The corners' pixels are tested pair by pair while judging (an
// edge passing through a corner's pixel lies within a unit of that corner's edges), the crossings'
// pixels afterwards through the grid. The cut points of an edge are kept in a list of its own; the
// pieces are then written in place, from the last edge back, so each edge's pieces stay where it
// was and no second copy of the edges is held.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "geodra/sas/sas_area_edges.h"

namespace sasarea {
namespace {

// Cells as a share of an average edge's extent (x plus y), at most about four cells per edge.
constexpr double kCutCellShare = 1.0;
constexpr double kCutCellsPerEdge = 4.0;

// The integer nearest num / den, halves rounded up: the exact point then always lies in the pixel
// of its rounded point (closed on its lower and left sides), which is what keeps snap rounding
// from making new crossings. Rounding halves away from zero put a crossing at -2.5 outside the
// pixel of -3 on negative coordinates.
int64_t RoundHalfUp(__int128 num, __int128 den)
{
    if (den < 0) num = -num, den = -den;
    __int128 n2 = 2 * num + den, d2 = 2 * den;
    __int128 q = n2 / d2;
    if (n2 % d2 != 0 && n2 < 0) --q;
    return int64_t(q);
}

// p lies on the segment ab (known on its line) strictly between its ends.
bool StrictlyInside(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b) { return PtLess(a, p) && PtLess(p, b); }

// Whether the segment ab passes through the pixel of h: the unit square about h, closed on its left
// and lower sides, open on its right and upper ones (so a 45-degree edge that only grazes a corner
// of it is not bent). Exact, in doubled coordinates.
bool PixelMeets(const SYS_Point& a, const SYS_Point& b, const SYS_Point& h)
{
    struct Frac {
        __int128 n, d; // d > 0
        bool operator<(const Frac& o) const { return n * o.d < o.n * d; }
    };
    const int64_t base[2] = {2 * int64_t(a.x), 2 * int64_t(a.y)};
    const int64_t dir[2] = {2 * (int64_t(b.x) - a.x), 2 * (int64_t(b.y) - a.y)};
    const int64_t lo[2] = {2 * int64_t(h.x) - 1, 2 * int64_t(h.y) - 1};
    const int64_t hi[2] = {2 * int64_t(h.x) + 1, 2 * int64_t(h.y) + 1};
    Frac t0{0, 1}, t1{1, 1};
    for (int k = 0; k < 2; ++k) {
        if (dir[k] == 0) {
            if (base[k] < lo[k] || base[k] > hi[k]) return false;
            continue;
        }
        Frac u{lo[k] - base[k], dir[k]}, v{hi[k] - base[k], dir[k]};
        if (dir[k] < 0) u = {-u.n, -u.d}, v = {-v.n, -v.d};
        if (v < u) std::swap(u, v);
        if (t0 < u) t0 = u;
        if (v < t1) t1 = v;
    }
    if (t1 < t0) return false;
    auto at = [&](const Frac& t, int k) { return __int128(base[k]) * t.d + t.n * dir[k] == __int128(hi[k]) * t.d; };
    return !((at(t0, 0) && at(t1, 0)) || (at(t0, 1) && at(t1, 1)));
}

// An edge's box as the judging loop reads it.
struct Boxed {
    SYS_Point a, b;
    int32_t y0, y1;
    int32_t index;
};

// Whether h lies within a unit of the edge's box and is none of its ends: the cheap first test of
// Bends, which the callers make inline (nearly every point they ask about fails it).
inline bool NearBox(const Boxed& e, const SYS_Point& h)
{
    return !(h == e.a || h == e.b || h.x < int64_t(e.a.x) - 1 || h.x > int64_t(e.b.x) + 1 ||
             h.y < int64_t(e.y0) - 1 || h.y > int64_t(e.y1) + 1);
}

// Whether the hot pixel of h (NearBox) bends the edge: near its line, then exact. `offLine`: only
// when h is not on the edge's line.
bool BendsNear(const Boxed& e, const SYS_Point& h, bool offLine)
{
    const double dx = double(e.b.x) - e.a.x, dy = double(e.b.y) - e.a.y;
    const double cross = dx * (double(h.y) - e.a.y) - dy * (double(h.x) - e.a.x);
    // Meeting the pixel puts h within half a unit of the line in x and y, so within 0.71 of it:
    // cross^2 <= len^2 / 2. The margin covers the doubles' error (relative, below 2^-19 here).
    if (cross * cross > 0.50001 * (dx * dx + dy * dy) + 1.0) return false;
    if (offLine && Orient(e.a, e.b, h) == 0) return false;
    return PixelMeets(e.a, e.b, h);
}

Boxed BoxOf(const Edge& e, int32_t index) { return {e.a, e.b, LowY(e), HighY(e), index}; }

// The cut points of every edge, as lists threaded through one array (no allocation per edge).
class CutLists {
public:
    explicit CutLists(size_t edges) : edges_(edges, {-1, 0}) {}
    void Add(int32_t edge, const SYS_Point& p)
    {
        Head& h = edges_[size_t(edge)];
        nodes_.push_back({p, h.first});
        h.first = int32_t(nodes_.size() - 1);
        ++h.count;
    }
    size_t Size() const { return nodes_.size(); }
    void Reserve(size_t nodes) { nodes_.reserve(nodes); }
    uint32_t Count(size_t edge) const { return edges_[edge].count; }
    template <class Fn> void Each(size_t edge, Fn fn) const
    {
        for (int32_t k = edges_[edge].first; k >= 0; k = nodes_[size_t(k)].next) fn(nodes_[size_t(k)].p);
    }

private:
    struct Head {
        int32_t first;
        uint32_t count;
    };
    struct Node {
        SYS_Point p;
        int32_t next;
    };
    Big<Head> edges_;
    Big<Node> nodes_;
};

// A rounded crossing and the two edges that made it.
struct Hot {
    SYS_Point p;
    int32_t e0, e1;
};

using CutList = std::vector<std::pair<int32_t, SYS_Point>>;

// The cells are judged in runs on several threads; what a run finds is kept apart and joined in
// the cells' order, which is the order one thread would have found it in.
constexpr size_t kRuns = 64;

struct Found {
    CutList cuts;       // touches
    Big<Hot> hot;
    CutList near;       // corners' pixels an edge passes through off its line
    std::vector<Boxed> local;
    int64_t counted = 0, crossings = 0;
};

class Splitter {
public:
    Splitter(EdgeList& edges, SplitStats& stats, unsigned threads, int32_t clearFrom, size_t items)
        : edges_(edges), stats_(stats), threads_(threads), clearFrom_(clearFrom), items_(items)
    {
    }
    // Cuts the edges; `groups` gets the grid and each input edge's pieces.
    void Cut(EdgeGroups& groups);
    // What one more exact pass over the edges would still cut.
    int64_t Verify();

private:
    void JudgeAll(CellGrid& grid, int32_t grow);
    void JudgeCell(Found& found, size_t cell, int64_t cx, int64_t cy, int32_t grow) const;
    void Judge(Found& found, const Boxed& p, const Boxed& q) const;
    void Touches(Found& found, const Boxed& p, const Boxed& q, int o1, int o2, int o3, int o4) const;
    void Snap(CutLists& cuts);
    void Apply(const CutLists& cuts, Big<uint32_t>& start);

    EdgeList& edges_;
    SplitStats& stats_;
    const unsigned threads_;
    int32_t clearFrom_;
    const size_t items_;
    // A chord that stands clear (SplitEdges' clearFrom): nothing cuts it.
    bool StandsClear(const Edge& e) const { return e.arc >= 0 && e.Circle() >= clearFrom_; }
    const CellGrid* grid_ = nullptr; // the grid being judged
    CutLists* cuts_ = nullptr;  // null: only count (verifying)
    int64_t counted_ = 0;
    Big<Hot> hot_;
    CutList near_;
};

void Splitter::JudgeAll(CellGrid& grid, int32_t grow)
{
    grid_ = &grid;
    grid.Fill(edges_, grow, threads_);
    const size_t cells = grid.Cells();
    const size_t runs = PartsWorth(kRuns, edges_.size(), threads_);
    std::vector<Found> found(runs);
    ForEachPart(runs, edges_.size(), threads_, [&](size_t run) {
        for (size_t c = cells * run / runs, end = cells * (run + 1) / runs; c < end; ++c) {
            if (grid.Count(c) < 2) continue;
            int64_t cx, cy;
            grid.Place(c, cx, cy);
            JudgeCell(found[run], c, cx, cy, grow);
        }
    });
    for (Found& f : found) {
        counted_ += f.counted, stats_.crossings += f.crossings;
        if (cuts_)
            for (const auto& [edge, p] : f.cuts) cuts_->Add(edge, p);
        hot_.insert(hot_.end(), f.hot.begin(), f.hot.end());
        near_.insert(near_.end(), f.near.begin(), f.near.end());
        f = Found();
    }
}

void Splitter::JudgeCell(Found& found, size_t cell, int64_t cx, int64_t cy, int32_t grow) const
{
    std::vector<Boxed>& local_ = found.local;
    local_.clear();
    // The edges that stand clear meet the others only at the ends they share: judged against
    // nothing (what the others' pairs find does not hang on the order they come in).
    grid_->Listed(cell, [&](int32_t e) {
        if (!StandsClear(edges_[size_t(e)])) local_.push_back(BoxOf(edges_[size_t(e)], e));
    });
    // The cell's bounds; the outer cells reach out to whatever the clamping gives them.
    const int64_t x0 = cx == 0 ? INT64_MIN : grid_->ox + cx * grid_->size;
    const int64_t y0 = cy == 0 ? INT64_MIN : grid_->oy + cy * grid_->size;
    const int64_t x1 = cx == grid_->nx - 1 ? INT64_MAX : grid_->ox + (cx + 1) * grid_->size;
    const int64_t y1 = cy == grid_->ny - 1 ? INT64_MAX : grid_->oy + (cy + 1) * grid_->size;
    const int64_t g2 = 2 * int64_t(grow);
    // By left end: an edge meets only those after it that start before its right end (grown).
    std::sort(local_.begin(), local_.end(), [](const Boxed& u, const Boxed& v) { return u.a.x < v.a.x; });
    for (size_t k = 0; k < local_.size(); ++k) {
        const Boxed& p = local_[k];
        const int64_t reach = std::min<int64_t>(int64_t(p.b.x) + g2, x1 - 1 + grow);
        for (size_t l = k + 1; l < local_.size() && local_[l].a.x <= reach; ++l) {
            const Boxed& q = local_[l];
            if ((q.y0 > p.y1 + g2) | (p.y0 > q.y1 + g2)) continue;
            // Judge the pair only in the cell holding the corner of their grown boxes' overlap
            // (q starts no left of p).
            const int64_t mx = int64_t(q.a.x) - grow, my = int64_t(std::max(p.y0, q.y0)) - grow;
            if ((mx < x0) | (my < y0) | (my >= y1)) continue;
            if (!(q.a.x > p.b.x || p.a.x > q.b.x || q.y0 > p.y1 || p.y0 > q.y1)) Judge(found, p, q);
            if (grow == 0) continue;
            // A corner on the other edge's line is a touch, cut above whether anything is rounded.
            for (const SYS_Point& h : {q.a, q.b})
                if (NearBox(p, h) && BendsNear(p, h, true)) found.near.push_back({p.index, h});
            for (const SYS_Point& h : {p.a, p.b})
                if (NearBox(q, h) && BendsNear(q, h, true)) found.near.push_back({q.index, h});
        }
    }
}

void Splitter::Judge(Found& found, const Boxed& p, const Boxed& q) const
{
    // With both ends of one edge strictly on one side of the other's line they cannot meet.
    const int o1 = Orient(p.a, p.b, q.a), o2 = Orient(p.a, p.b, q.b);
    if (o1 * o2 > 0) return;
    const int o3 = Orient(q.a, q.b, p.a), o4 = Orient(q.a, q.b, p.b);
    if (o3 * o4 > 0) return;
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        if (!cuts_) {
            ++found.counted;
            return;
        }
        // A proper crossing: p.a + t (p.b - p.a) with t = cross(q, p.a) / (cross(q, p.a) - cross(q, p.b)).
        auto cross = [&](const SYS_Point& r) {
            return __int128(int64_t(q.b.x) - q.a.x) * (int64_t(r.y) - q.a.y) -
                   __int128(int64_t(q.b.y) - q.a.y) * (int64_t(r.x) - q.a.x);
        };
        __int128 ca = cross(p.a), cb = cross(p.b), den = ca - cb;
        // Rounded as a whole coordinate, so the point does not depend on which edge is which.
        SYS_Point x(int32_t(RoundHalfUp(__int128(p.a.x) * den + __int128(int64_t(p.b.x) - p.a.x) * ca, den)),
                    int32_t(RoundHalfUp(__int128(p.a.y) * den + __int128(int64_t(p.b.y) - p.a.y) * ca, den)));
        ++found.crossings;
        found.hot.push_back({x, p.index, q.index});
        return;
    }
    Touches(found, p, q, o1, o2, o3, o4);
}

// Touches and collinear overlaps: an end of one strictly inside the other cuts it there.
void Splitter::Touches(Found& found, const Boxed& p, const Boxed& q, int o1, int o2, int o3, int o4) const
{
    auto cut = [&](int32_t edge, const SYS_Point& at) {
        if (cuts_) found.cuts.push_back({edge, at});
        else ++found.counted;
    };
    if (o1 == 0 && StrictlyInside(q.a, p.a, p.b)) cut(p.index, q.a);
    if (o2 == 0 && StrictlyInside(q.b, p.a, p.b)) cut(p.index, q.b);
    if (o3 == 0 && StrictlyInside(p.a, q.a, q.b)) cut(q.index, p.a);
    if (o4 == 0 && StrictlyInside(p.b, q.a, q.b)) cut(q.index, p.b);
}

// The crossings' hot pixels, through the grid's cells: every edge passing through one is cut at
// its centre. The two edges of a crossing pass through its pixel for sure (crossings are rounded
// to keep them inside it): they are cut there without a test.
void Splitter::Snap(CutLists& cuts)
{
    const CellGrid& grid = *grid_;
    auto cellOf = [&](const SYS_Point& h) { return grid.Index(grid.Col(h.x), grid.Row(h.y)); };
    Big<uint32_t> first(grid.Cells() + 1, 0);
    for (const Hot& h : hot_) ++first[cellOf(h.p) + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    Big<Hot> pix(hot_.size());
    {
        Big<uint32_t> fill(first.begin(), first.end() - 1);
        for (const Hot& h : hot_) pix[fill[cellOf(h.p)]++] = h;
    }
    Big<Hot>().swap(hot_);
    // Many crossings rounded to one point make one hot pixel: equal points next to each other.
    for (size_t c = 0; c + 1 < first.size(); ++c)
        if (first[c + 1] - first[c] > 1)
            std::sort(pix.begin() + long(first[c]), pix.begin() + long(first[c + 1]),
                      [](const Hot& u, const Hot& v) { return PtLess(u.p, v.p); });
    // Each cell's edges (listed with their boxes grown by a unit, so every edge that passes through
    // a pixel centred in the cell) against the cell's hot pixels, each point once. A crossing's own
    // edges lie within a unit of its point, so the box test passes them too.
    struct Pixel {
        SYS_Point h;
        uint32_t from, to; // its crossings in pix
    };
    const size_t cells = first.size() - 1;
    const size_t runs = PartsWorth(kRuns, edges_.size(), threads_);
    std::vector<CutList> found(runs);
    ForEachPart(runs, edges_.size(), threads_, [&](size_t run) {
        std::vector<Pixel> pixels;
        for (size_t c = cells * run / runs, end = cells * (run + 1) / runs; c < end; ++c) {
            if (first[c] == first[c + 1]) continue;
            pixels.clear();
            for (uint32_t k = first[c]; k < first[c + 1]; ++k)
                if (pixels.empty() || pixels.back().h != pix[k].p) pixels.push_back({pix[k].p, k, k + 1});
                else pixels.back().to = k + 1;
            grid.Listed(c, [&](int32_t self) {
                if (StandsClear(edges_[size_t(self)])) return;
                const Boxed e = BoxOf(edges_[size_t(self)], self);
                // The cell's pixels are in x order: only those within a unit of the edge's x
                // span can bend it (a crossing-dense cell holds tens of thousands).
                const int64_t from = int64_t(e.a.x) - 1, to = int64_t(e.b.x) + 1;
                auto x0 = std::lower_bound(pixels.begin(), pixels.end(), from,
                                           [](const Pixel& u, int64_t x) { return u.h.x < x; });
                for (auto it = x0; it != pixels.end() && it->h.x <= to; ++it) {
                    const Pixel& x = *it;
                    if (!NearBox(e, x.h)) continue;
                    bool own = false;
                    for (uint32_t k = x.from; k < x.to && !own; ++k) own = pix[k].e0 == self || pix[k].e1 == self;
                    if (own || BendsNear(e, x.h, false)) found[run].push_back({self, x.h});
                }
            });
        }
    });
    for (CutList& f : found) {
        for (const auto& [edge, p] : f) cuts.Add(edge, p);
        CutList().swap(f);
    }
}

// Cuts every edge at its points (ordered along it). A piece whose rounded ends come out in the
// other order is turned round with its steps negated; points that repeat, or pieces that collapse,
// leave dead slots.
void Splitter::Apply(const CutLists& cuts, Big<uint32_t>& start)
{
    const size_t n = edges_.size();
    edges_.resize(n + cuts.Size());
    start.resize(n + 1);
    start[n] = uint32_t(edges_.size());
    std::vector<std::pair<__int128, SYS_Point>> pts;
    size_t end = edges_.size();
    for (size_t i = n; i-- > 0;) {
        const Edge whole = edges_[i];
        const size_t count = cuts.Count(i), at = end - count - 1;
        end = at;
        start[i] = uint32_t(at);
        if (count == 0) {
            edges_[at] = whole;
            continue;
        }
        const int64_t dx = int64_t(whole.b.x) - whole.a.x, dy = int64_t(whole.b.y) - whole.a.y;
        pts.clear();
        cuts.Each(i, [&](const SYS_Point& p) {
            pts.push_back({__int128(int64_t(p.x) - whole.a.x) * dx + __int128(int64_t(p.y) - whole.a.y) * dy, p});
        });
        if (pts.size() == 2) {
            if (pts[1].first < pts[0].first) std::swap(pts[0], pts[1]);
        } else if (pts.size() > 2) {
            std::sort(pts.begin(), pts.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
        }
        size_t k = at;
        SYS_Point from = whole.a;
        auto emit = [&](const SYS_Point& to) {
            if (to == from) return;
            Edge piece = whole;
            piece.a = from, piece.b = to;
            if (PtLess(to, from))
                std::swap(piece.a, piece.b), piece.Reverse();
            edges_[k++] = piece;
            from = to;
        };
        for (const auto& p : pts) emit(p.second);
        emit(whole.b);
        for (Edge dead = whole; k <= at + count; ++k) dead.b = dead.a, edges_[k] = dead;
    }
}

void Splitter::Cut(EdgeGroups& groups)
{
    CellGrid& grid = groups.grid;
    // An arc's chords and runs lie one after another along its circle: the cells follow the size
    // of the items they were made from, an arc counted once.
    grid.Frame(edges_, kCutCellShare, kCutCellsPerEdge, items_);
    if (edges_.capacity() < size_t(double(edges_.size()) * kPieceRoom))
        edges_.reserve(size_t(double(edges_.size()) * kPieceRoom) + 16);
    SortByCell(grid, edges_, 1);
    CutLists cuts(edges_.size());
    // Room for about a crossing per edge and two cuts each: reserved pages cost nothing until
    // written, while growing would copy the lists and leave the pages of every smaller copy used.
    hot_.reserve(edges_.size());
    cuts.Reserve(2 * edges_.size());
    cuts_ = &cuts;
    JudgeAll(grid, 1);
    stats_.passes = 1;
    // Without a crossing nothing is rounded: the touches are exact cuts. With one, every hot pixel
    // an edge passes through cuts it (the touches are corners' pixels on the edge itself).
    if (!hot_.empty()) {
        // Each crossing cuts its two edges, seldom a third: one growth to about the final size.
        cuts.Reserve(cuts.Size() + near_.size() + 2 * hot_.size() + hot_.size() / 8);
        for (const auto& [edge, p] : near_) cuts.Add(edge, p);
        Snap(cuts);
    }
    CutList().swap(near_);
    cuts_ = nullptr;
    Apply(cuts, groups.start);
}

int64_t Splitter::Verify()
{
    CellGrid grid;
    grid.Frame(edges_, kCutCellShare, kCutCellsPerEdge);
    cuts_ = nullptr;
    counted_ = 0;
    clearFrom_ = INT32_MAX; // the check trusts nothing
    JudgeAll(grid, 0);
    return counted_;
}

} // namespace

void SplitEdges(EdgeList& edges, SplitStats& stats, EdgeGroups& groups, bool verify, unsigned threads, int32_t clearFrom,
                size_t items)
{
    Splitter splitter(edges, stats, threads, clearFrom, items);
    splitter.Cut(groups);
    if (verify) stats.unresolved = splitter.Verify();
}

} // namespace sasarea
