// The split pass of the area calculator: finds every pair of edges that cross, touch or overlap
// and cuts both there, so that afterwards edges meet only at common ends.
//
// Pairs are found through a uniform grid over the edges' boxes (cells about the size of an average
// edge); a pair is judged only in the cell that holds the lower-left corner of the overlap of its
// two boxes, so each pair is judged once. Every test is exact (128-bit orientations). A crossing
// between whole units is rounded half away from zero; the pieces that end at a rounded point have
// moved by up to half a unit and are "dirty": the next pass tests the pairs with a dirty edge
// again, until no pair is left (a bound on the passes counts what is still crossing instead).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_area_edges.h"

namespace sasarea {
namespace {

constexpr int kMaxPasses = 12;
// Grid cells as a share of an average edge's extent (x plus y).
constexpr double kCellShare = 1.0;

struct Cut {
    int32_t edge;
    SYS_Point p;
};

int64_t RoundDiv(__int128 num, __int128 den)
{
    if (den < 0) num = -num, den = -den;
    __int128 q = (num >= 0 ? (2 * num + den) : (2 * num - den)) / (2 * den);
    return int64_t(q);
}

// p lies on the segment ab (known on its line) strictly between its ends.
bool StrictlyInside(const SYS_Point& p, const Edge& e)
{
    return PtLess(e.a, p) && PtLess(p, e.b);
}

class Splitter {
public:
    Splitter(std::vector<Edge>& edges, std::vector<char>& dirty, SplitStats& stats)
        : edges_(edges), dirty_(dirty), stats_(stats)
    {
    }

    // One pass over every edge (all) or over the pairs with a dirty edge; answers the cuts made.
    size_t Pass(bool all);

private:
    void BuildGrid(bool all);
    void CellRange(const Edge& e, int64_t& cx0, int64_t& cy0, int64_t& cx1, int64_t& cy1) const;
    void JudgeCell(int64_t cell);
    void Judge(int32_t i, int32_t j);
    void Snap();
    void Apply();

    std::vector<Edge>& edges_;
    std::vector<char>& dirty_;
    SplitStats& stats_;
    std::vector<Cut> cuts_;
    std::vector<SYS_Point> hot_; // rounded crossings of this pass
    int64_t ox_ = 0, oy_ = 0, size_ = 1, nx_ = 1, ny_ = 1;
    std::vector<uint32_t> first_;
    std::vector<int32_t> items_;
};

void Splitter::CellRange(const Edge& e, int64_t& cx0, int64_t& cy0, int64_t& cx1, int64_t& cy1) const
{
    cx0 = (int64_t(e.a.x) - ox_) / size_;
    cx1 = (int64_t(e.b.x) - ox_) / size_;
    cy0 = (int64_t(std::min(e.a.y, e.b.y)) - oy_) / size_;
    cy1 = (int64_t(std::max(e.a.y, e.b.y)) - oy_) / size_;
}

void Splitter::BuildGrid(bool all)
{
    SYS_Box box;
    double extent = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < edges_.size(); ++i) {
        if (!all && !dirty_[i]) continue;
        const Edge& e = edges_[i];
        box.Increase(e.a), box.Increase(e.b);
        extent += double(int64_t(e.b.x) - e.a.x) + std::abs(double(int64_t(e.b.y) - e.a.y));
        ++count;
    }
    ox_ = box.x0, oy_ = box.y0;
    double w = double(int64_t(box.x1) - box.x0) + 1.0, h = double(int64_t(box.y1) - box.y0) + 1.0;
    // Cells of about an average edge's extent, but never more cells than about four per edge.
    double cell = std::max(1.0, count ? kCellShare * extent / double(count) : 1.0);
    cell = std::max(cell, std::sqrt(w * h / (4.0 * double(count) + 1.0)));
    size_ = int64_t(std::ceil(cell));
    nx_ = int64_t(w / double(size_)) + 1;
    ny_ = int64_t(h / double(size_)) + 1;
    // Which cells the dirty edges reach; in a later pass only those cells are filled.
    std::vector<char> wanted;
    if (!all) {
        wanted.assign(size_t(nx_ * ny_), 0);
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (!dirty_[i]) continue;
            int64_t cx0, cy0, cx1, cy1;
            CellRange(edges_[i], cx0, cy0, cx1, cy1);
            for (int64_t cy = cy0; cy <= cy1; ++cy)
                for (int64_t cx = cx0; cx <= cx1; ++cx) wanted[size_t(cy * nx_ + cx)] = 1;
        }
    }
    first_.assign(size_t(nx_ * ny_) + 1, 0);
    auto visit = [&](auto&& fn) {
        for (size_t i = 0; i < edges_.size(); ++i) {
            int64_t cx0, cy0, cx1, cy1;
            const Edge& e = edges_[i];
            if (!all && !dirty_[i]) {
                // A clean edge far outside the dirty edges' box cannot meet them.
                if (e.b.x < box.x0 || e.a.x > box.x1 || std::max(e.a.y, e.b.y) < box.y0 ||
                    std::min(e.a.y, e.b.y) > box.y1)
                    continue;
            }
            CellRange(e, cx0, cy0, cx1, cy1);
            cx0 = std::max<int64_t>(cx0, 0), cy0 = std::max<int64_t>(cy0, 0);
            cx1 = std::min(cx1, nx_ - 1), cy1 = std::min(cy1, ny_ - 1);
            for (int64_t cy = cy0; cy <= cy1; ++cy)
                for (int64_t cx = cx0; cx <= cx1; ++cx)
                    if (all || wanted[size_t(cy * nx_ + cx)]) fn(size_t(cy * nx_ + cx), int32_t(i));
        }
    };
    visit([&](size_t c, int32_t) { ++first_[c + 1]; });
    for (size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
    items_.assign(first_.back(), 0);
    std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
    visit([&](size_t c, int32_t i) { items_[fill[c]++] = i; });
}

void Splitter::JudgeCell(int64_t cell)
{
    uint32_t b = first_[size_t(cell)], e = first_[size_t(cell) + 1];
    const int64_t cx0 = ox_ + (cell % nx_) * size_, cy0 = oy_ + (cell / nx_) * size_;
    const int64_t cx1 = cx0 + size_, cy1 = cy0 + size_;
    for (uint32_t k = b; k < e; ++k) {
        const int32_t i = items_[k];
        const Edge& p = edges_[size_t(i)];
        const int32_t py0 = std::min(p.a.y, p.b.y), py1 = std::max(p.a.y, p.b.y);
        const bool pDirty = dirty_[size_t(i)] != 0;
        for (uint32_t l = k + 1; l < e; ++l) {
            const int32_t j = items_[l];
            const Edge& q = edges_[size_t(j)];
            if (q.a.x > p.b.x || p.a.x > q.b.x) continue;
            const int32_t qy0 = std::min(q.a.y, q.b.y), qy1 = std::max(q.a.y, q.b.y);
            if (qy0 > py1 || py0 > qy1) continue;
            if (!pDirty && !dirty_[size_t(j)]) continue;
            // Judge the pair only in the cell holding the corner of their boxes' overlap.
            const int64_t mx = std::max(p.a.x, q.a.x), my = std::max(py0, qy0);
            if (mx < cx0 || mx >= cx1 || my < cy0 || my >= cy1) continue;
            Judge(i, j);
        }
    }
}

void Splitter::Judge(int32_t i, int32_t j)
{
    const Edge& p = edges_[size_t(i)];
    const Edge& q = edges_[size_t(j)];
    int o1 = Orient(p.a, p.b, q.a), o2 = Orient(p.a, p.b, q.b);
    int o3 = Orient(q.a, q.b, p.a), o4 = Orient(q.a, q.b, p.b);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        // A proper crossing: p.a + t (p.b - p.a) with t = cross(q, p.a) / (cross(q, p.a) - cross(q, p.b)).
        auto cross = [&](const SYS_Point& r) {
            return __int128(int64_t(q.b.x) - q.a.x) * (int64_t(r.y) - q.a.y) -
                   __int128(int64_t(q.b.y) - q.a.y) * (int64_t(r.x) - q.a.x);
        };
        __int128 ca = cross(p.a), cb = cross(p.b), den = ca - cb;
        // Rounded as a whole coordinate, so the point does not depend on which edge is which.
        SYS_Point x(int32_t(RoundDiv(__int128(p.a.x) * den + __int128(int64_t(p.b.x) - p.a.x) * ca, den)),
                    int32_t(RoundDiv(__int128(p.a.y) * den + __int128(int64_t(p.b.y) - p.a.y) * ca, den)));
        ++stats_.crossings;
        hot_.push_back(x);
        cuts_.push_back({i, x});
        cuts_.push_back({j, x});
        return;
    }
    // Touches and collinear overlaps: an end of one strictly inside the other cuts it there.
    if (o1 == 0 && StrictlyInside(q.a, p)) cuts_.push_back({i, q.a});
    if (o2 == 0 && StrictlyInside(q.b, p)) cuts_.push_back({i, q.b});
    if (o3 == 0 && StrictlyInside(p.a, q)) cuts_.push_back({j, p.a});
    if (o4 == 0 && StrictlyInside(p.b, q)) cuts_.push_back({j, p.b});
}

// Whether the edge passes through the pixel of h: the unit square about h, closed on its left
// and lower sides, open on its right and upper ones (so a 45-degree edge that only grazes a corner
// of it is not bent). Exact, in doubled coordinates.
bool PixelMeets(const Edge& e, const SYS_Point& h)
{
    struct Frac {
        __int128 n, d; // d > 0
        bool operator<(const Frac& o) const { return n * o.d < o.n * d; }
    };
    const int64_t ax = 2 * int64_t(e.a.x), ay = 2 * int64_t(e.a.y);
    const int64_t dx = 2 * (int64_t(e.b.x) - e.a.x), dy = 2 * (int64_t(e.b.y) - e.a.y);
    const int64_t lo[2] = {2 * int64_t(h.x) - 1, 2 * int64_t(h.y) - 1};
    const int64_t hi[2] = {2 * int64_t(h.x) + 1, 2 * int64_t(h.y) + 1};
    const int64_t base[2] = {ax, ay}, dir[2] = {dx, dy};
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

// Snap rounding: every rounded crossing and every corner is a hot pixel; an edge passing through
// a hot pixel is bent through its centre. Bent this way no two edges cross again (the rounded
// arrangement keeps the order of the exact one); overlaps and touches that bending makes, the
// next pass cuts exactly. Uses the grid's cells of this pass (over all edges).
void Splitter::Snap()
{
    cuts_.clear();
    std::vector<SYS_Point> hot = std::move(hot_);
    hot.reserve(hot.size() + 2 * edges_.size());
    for (const Edge& e : edges_) hot.push_back(e.a), hot.push_back(e.b);
    std::sort(hot.begin(), hot.end(), PtLess);
    hot.erase(std::unique(hot.begin(), hot.end()), hot.end());
    auto cellOf = [&](int64_t v, int64_t o, int64_t n) { return std::clamp<int64_t>((v - o) / size_, 0, n - 1); };
    std::vector<uint32_t> first(size_t(nx_ * ny_) + 1, 0);
    for (const SYS_Point& h : hot) ++first[size_t(cellOf(h.y, oy_, ny_) * nx_ + cellOf(h.x, ox_, nx_)) + 1];
    for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
    std::vector<SYS_Point> pix(hot.size());
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (const SYS_Point& h : hot) pix[fill[size_t(cellOf(h.y, oy_, ny_) * nx_ + cellOf(h.x, ox_, nx_))]++] = h;
    hot.clear(), hot.shrink_to_fit();
    for (size_t i = 0; i < edges_.size(); ++i) {
        const Edge& e = edges_[i];
        int64_t cx0 = cellOf(int64_t(e.a.x) - 1, ox_, nx_), cx1 = cellOf(int64_t(e.b.x) + 1, ox_, nx_);
        int64_t cy0 = cellOf(int64_t(std::min(e.a.y, e.b.y)) - 1, oy_, ny_);
        int64_t cy1 = cellOf(int64_t(std::max(e.a.y, e.b.y)) + 1, oy_, ny_);
        const double dx = double(e.b.x) - e.a.x, dy = double(e.b.y) - e.a.y, len2 = dx * dx + dy * dy;
        for (int64_t cy = cy0; cy <= cy1; ++cy)
            for (int64_t cx = cx0; cx <= cx1; ++cx) {
                size_t c = size_t(cy * nx_ + cx);
                for (uint32_t k = first[c]; k < first[c + 1]; ++k) {
                    const SYS_Point& h = pix[k];
                    if (h == e.a || h == e.b || h.x < e.a.x - 1 || h.x > e.b.x + 1) continue;
                    // Far from the edge's line (over two units, with room for rounding): not met.
                    double cross = dx * (double(h.y) - e.a.y) - dy * (double(h.x) - e.a.x);
                    if (cross * cross > 4.0 * len2 + 1.0) continue;
                    if (PixelMeets(e, h)) cuts_.push_back({int32_t(i), h});
                }
            }
    }
}

// Cuts every edge at its points (ordered along it); pieces ending at a point that is not exactly
// on the edge are dirty. A piece whose rounded ends come out in the other order is turned round
// with its steps negated.
void Splitter::Apply()
{
    std::sort(cuts_.begin(), cuts_.end(), [&](const Cut& u, const Cut& v) {
        if (u.edge != v.edge) return u.edge < v.edge;
        const Edge& e = edges_[size_t(u.edge)];
        int64_t dx = int64_t(e.b.x) - e.a.x, dy = int64_t(e.b.y) - e.a.y;
        __int128 tu = __int128(int64_t(u.p.x) - e.a.x) * dx + __int128(int64_t(u.p.y) - e.a.y) * dy;
        __int128 tv = __int128(int64_t(v.p.x) - e.a.x) * dx + __int128(int64_t(v.p.y) - e.a.y) * dy;
        return tu < tv;
    });
    std::fill(dirty_.begin(), dirty_.end(), 0);
    // One growth to about the final size (with room for a later pass's few pieces): doubling a
    // vector of millions of edges holds both copies and half of the new one stays unused.
    const size_t need = edges_.size() + cuts_.size();
    if (edges_.capacity() < need) edges_.reserve(need + need / 8);
    dirty_.reserve(edges_.capacity());
    for (size_t k = 0; k < cuts_.size();) {
        size_t end = k;
        while (end < cuts_.size() && cuts_[end].edge == cuts_[k].edge) ++end;
        Edge whole = edges_[size_t(cuts_[k].edge)];
        SYS_Point from = whole.a;
        bool fromMoved = false;
        bool firstPiece = true;
        auto emit = [&](SYS_Point to, bool toMoved) {
            if (to == from) return;
            Edge piece = whole;
            piece.a = from, piece.b = to;
            if (PtLess(to, from))
                std::swap(piece.a, piece.b), piece.wA = -piece.wA, piece.wB = -piece.wB, piece.sense = -piece.sense;
            size_t at = edges_.size();
            if (firstPiece) {
                at = size_t(cuts_[k].edge);
                edges_[at] = piece;
                firstPiece = false;
            } else {
                edges_.push_back(piece);
                dirty_.push_back(0);
            }
            dirty_[at] = char(fromMoved || toMoved);
            from = to;
            fromMoved = toMoved;
        };
        for (size_t c = k; c < end; ++c) {
            const SYS_Point& p = cuts_[c].p;
            emit(p, Orient(whole.a, whole.b, p) != 0);
        }
        emit(whole.b, false);
        if (firstPiece) edges_[size_t(cuts_[k].edge)].b = edges_[size_t(cuts_[k].edge)].a; // all collapsed
        k = end;
    }
    cuts_.clear();
}

size_t Splitter::Pass(bool all)
{
    if (!all && std::find(dirty_.begin(), dirty_.end(), 1) == dirty_.end()) return 0;
    BuildGrid(all);
    for (int64_t c = 0; c + 1 < int64_t(first_.size()); ++c)
        if (first_[size_t(c) + 1] - first_[size_t(c)] > 1) JudgeCell(c);
    first_.clear(), first_.shrink_to_fit();
    items_.clear(), items_.shrink_to_fit();
    if (all && !hot_.empty()) Snap();
    hot_.clear();
    size_t made = cuts_.size();
    if (made) Apply();
    return made;
}

void MergeEqual(std::vector<Edge>& edges)
{
    std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) {
        if (e.a != f.a) return PtLess(e.a, f.a);
        return PtLess(e.b, f.b);
    });
    size_t out = 0;
    for (size_t i = 0; i < edges.size();) {
        Edge m = edges[i];
        size_t j = i + 1;
        for (; j < edges.size() && edges[j].a == m.a && edges[j].b == m.b; ++j) {
            m.wA += edges[j].wA, m.wB += edges[j].wB;
            // Chords of one circle the same way round stay an arc; anything else is straight.
            if (edges[j].arc != m.arc || edges[j].sense != m.sense) m.arc = -1, m.sense = 0;
        }
        if (m.a != m.b && (m.wA != 0 || m.wB != 0)) edges[out++] = m;
        i = j;
    }
    edges.resize(out);
}

} // namespace

void SplitEdges(std::vector<Edge>& edges, SplitStats& stats)
{
    std::vector<char> dirty(edges.size(), 1);
    Splitter splitter(edges, dirty, stats);
    size_t cut = 1;
    for (int pass = 0; pass < kMaxPasses && cut; ++pass) {
        ++stats.passes;
        cut = splitter.Pass(pass == 0);
    }
    if (cut) {
        // Bound reached: what one more pass would still cut is a defect the caller reports.
        std::vector<Edge> copy = edges;
        std::vector<char> all(copy.size(), 1);
        SplitStats probe;
        stats.unresolved = int64_t(Splitter(copy, all, probe).Pass(true));
    }
    MergeEqual(edges);
}

} // namespace sasarea
