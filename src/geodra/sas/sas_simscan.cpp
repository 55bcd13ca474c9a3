// The simple load: an interval index of geometry for window and nearest queries.
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "geodra/sas/sas_scan.h"

namespace {

// Whether the arc from s to e about o (counter-clockwise when ccw) passes the direction (dx, dy)
// from its centre. An arc whose ends coincide is a whole circle.
bool ArcPasses(SYS_Point s, SYS_Point e, const SYS_Point& o, bool ccw, int64_t dx, int64_t dy)
{
    if (!ccw) std::swap(s, e);
    const int64_t ax = int64_t(s.x) - o.x, ay = int64_t(s.y) - o.y, bx = int64_t(e.x) - o.x, by = int64_t(e.y) - o.y;
    auto cross = [](int64_t ux, int64_t uy, int64_t vx, int64_t vy) {
        __int128 c = __int128(ux) * vy - __int128(uy) * vx;
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    };
    const int ab = cross(ax, ay, bx, by);
    const int av = cross(ax, ay, dx, dy), vb = cross(dx, dy, bx, by);
    if (ab > 0) return av >= 0 && vb >= 0;
    if (ab < 0) return av >= 0 || vb >= 0;
    if (__int128(ax) * bx + __int128(ay) * by > 0) return true; // the whole circle
    return av >= 0;                                                // a half circle
}

// One geometry's X interval and Y range: its leftmost and rightmost points, arcs' extremes
// included (a point of the curve left of every corner must not fall outside the interval), with
// the corner whose edge holds the leftmost point. All on one vertical: the lowest and the highest
// corner. 0 when it has no extent.
int SimExtent(const SasGeom& g, SYS_Point& first, SYS_Point& last, int32_t& firstIndex, int32_t& lo, int32_t& hi)
{
    if (g.kind == SasGeom::kCircle) {
        const int64_t r = std::abs(int64_t(g.radius));
        if (r == 0) return 0;
        first = SYS_Point(int32_t(g.centre.x - r), g.centre.y);
        last = SYS_Point(int32_t(g.centre.x + r), g.centre.y);
        firstIndex = 0;
        lo = int32_t(g.centre.y - r);
        hi = int32_t(g.centre.y + r);
        return 1;
    }
    const auto& c = g.corners;
    if (c.size() < 2) return 0;
    size_t low = 0, high = 0;
    int64_t ylo = c[0].p.y, yhi = c[0].p.y;
    first = last = c[0].p;
    firstIndex = 0;
    auto take = [&](int64_t x, int64_t y, size_t corner) {
        const SYS_Point q{int32_t(x), int32_t(y)};
        // The earliest extreme wins.
        if (q.x < first.x) first = q, firstIndex = int32_t(corner);
        else if (q.x > last.x) last = q;
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    };
    for (size_t k = 1; k < c.size(); ++k) {
        take(c[k].p.x, c[k].p.y, k);
        if (c[k].p.y < c[low].p.y) low = k;
        if (c[k].p.y > c[high].p.y) high = k;
        const SasCorner& a = c[k - 1];
        if (a.radius == 0) continue;
        const int64_t R = std::abs(int64_t(a.radius));
        const bool ccw = a.radius > 0;
        if (ArcPasses(a.p, c[k].p, a.centre, ccw, -1, 0)) take(a.centre.x - R, a.centre.y, k - 1);
        if (ArcPasses(a.p, c[k].p, a.centre, ccw, 1, 0)) take(a.centre.x + R, a.centre.y, k - 1);
        if (ArcPasses(a.p, c[k].p, a.centre, ccw, 0, -1)) take(a.centre.x, a.centre.y - R, k - 1);
        if (ArcPasses(a.p, c[k].p, a.centre, ccw, 0, 1)) take(a.centre.x, a.centre.y + R, k - 1);
    }
    if (first.x == last.x) { // every corner on one vertical
        first = c[low].p;
        last = c[high].p;
        firstIndex = int32_t(low);
        if (first == last) return 0;
    }
    lo = int32_t(std::clamp<int64_t>(ylo, INT32_MIN, INT32_MAX));
    hi = int32_t(std::clamp<int64_t>(yhi, INT32_MIN, INT32_MAX));
    return 1;
}

} // namespace

const SasGeom* SAS_Scan::SimGeom(const GeomSeg& piece) const
{
    if (loadMode_ != 1 || piece.geom < 0 || size_t(piece.geom) >= geoms_.size()) return nullptr;
    return &geoms_[size_t(piece.geom)];
}

int SAS_Scan::LoadSim(const std::vector<SasGeom>& geoms)
{
    LoadPieces({}); // empties the scan
    loadMode_ = 1;
    geoms_ = geoms;
    for (size_t i = 0; i < geoms.size(); ++i) {
        SYS_Point first, last;
        int32_t firstIndex = 0, lo = 0, hi = 0;
        if (!SimExtent(geoms[i], first, last, firstIndex, lo, hi)) continue;
        GeomSeg piece;
        piece.SetLine(first, last, int16_t(firstIndex == 0 ? 1 : -1));
        piece.low = lo;
        piece.high = hi;
        piece.geom = int32_t(i);
        piece.corner = firstIndex;
        pieces_.push_back(piece);
        box_.x0 = std::min(box_.x0, piece.x1);
        box_.x1 = std::max(box_.x1, piece.x2);
        box_.y0 = std::min(box_.y0, lo);
        box_.y1 = std::max(box_.y1, hi);
    }
    for (size_t k = 0; k < pieces_.size(); ++k)
        for (int kind : {XItem::kInsert, XItem::kDelete}) {
            XItem it;
            it.node = &pieces_[k];
            it.SetType(kind);
            it.SetOffSet(uint32_t(k));
            it.SetDir(pieces_[k].direction);
            items_.push_back(it);
        }
    // By event point; at one point a delete goes first, then the lower geometry.
    std::sort(items_.begin(), items_.end(), [](const XItem& a, const XItem& b) {
        const SYS_Point pa = a.GetPnt(), pb = b.GetPnt();
        if (pa.x != pb.x) return pa.x < pb.x;
        if (pa.y != pb.y) return pa.y < pb.y;
        if (a.GetType() != b.GetType()) return a.GetType() == XItem::kDelete;
        return a.GetOffSet() < b.GetOffSet();
    });
    // Positions of a stack: an insert goes on top, a delete takes its piece's place, which is one
    // more than the number of pieces still there that came before it (counted in a Fenwick tree
    // over the order of insertion, so a deep stack costs no more than a shallow one).
    std::vector<int32_t> seq(pieces_.size(), 0), tree(pieces_.size() + 1, 0);
    auto add = [&tree](size_t at, int32_t d) {
        for (++at; at < tree.size(); at += at & (~at + 1)) tree[at] += d;
    };
    auto before = [&tree](size_t at) { // entries at 0 .. at - 1
        int32_t n = 0;
        for (; at > 0; at -= at & (~at + 1)) n += tree[at];
        return n;
    };
    int32_t height = 0, inserted = 0;
    depth_ = 1;
    for (XItem& it : items_) {
        const size_t k = it.GetOffSet();
        if (it.GetType() == XItem::kInsert) {
            seq[k] = inserted++;
            add(size_t(seq[k]), 1);
            it.ord = ++height;
        } else {
            it.ord = before(size_t(seq[k])) + 1;
            add(size_t(seq[k]), -1);
            --height;
        }
        depth_ = std::max(depth_, height + 1);
    }
    SAS_YSlider own;
    if (own.Init(this)) own.MakeListData();
    CorrectGeomMask();
    return int(items_.size());
}
