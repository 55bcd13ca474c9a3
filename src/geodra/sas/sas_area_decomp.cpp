// Area decomposition: vertical split segments put into a scan of boundary geometry at its
// vertices, so that the area between the boundaries falls apart into strips with vertical sides
// (trapezoids whose top and bottom are single pieces of boundary).
//
// Glossary.
//   Vertex: a corner of the scan's geometry that no other corner shares. Where two or more
//     corners meet, chains of the boundary meet and nothing is examined.
//   Split: a vertical two-point polygon from a vertex up or down to the nearest thing on its
//     vertical: a boundary piece, another corner at the vertex's x, or (horizontal bars) a bar edge.
//     Nothing above (or below) leaves the vertex without a split that way.
//   Cut: where a split ends inside a boundary piece, the boundary polygon is cut in two there, so
//     that the split's end is a corner of both halves and no corner lies inside a piece.
//   Directions: bit 1 down, bit 2 up. A vertex at the lower end of a vertical step of its chain
//     splits only down, at the upper end only up, inside a vertical run not at all; the mode's
//     directions narrow that when the two share one.
#include <algorithm>
#include <map>
#include <vector>

#include "geodra/sas/sas_area_feed.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr int32_t kNoBoundary = 1'066'800'000;
constexpr uint32_t kScanMark = 0x80;
constexpr uint32_t kSplitMarks = 0x600000;
constexpr int kDown = 1, kUp = 2, kCut = 4, kAddSplits = 8;
// A vertex nearer than this to a bar edge is moved onto it (the edge divides the area there).
constexpr int64_t kBarSnap = 6;

bool lexLess(const SYS_Point& a, const SYS_Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

int64_t floorMod(int64_t a, int64_t m)
{
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// One corner of the scan's geometry.
struct Corner {
    SYS_Point p;
    int32_t geom;
    int32_t index;
};

// One distinct corner point: the first of its corners and how many share it.
struct VertexPoint {
    SYS_Point p;
    size_t first;
    int count;
    bool examined = false;
    bool noDown = false;
};

// Where a split from a vertex ends: y, and the boundary piece it meets (none at a corner, a bar
// edge or nothing).
struct SplitEnd {
    int64_t y;
    const GeomSeg* piece = nullptr;
};

struct CutPoint {
    int32_t edge; // the corner the cut edge starts at
    SYS_Point p;
    bool operator<(const CutPoint& o) const { return edge != o.edge ? edge < o.edge : lexLess(p, o.p); }
    bool operator==(const CutPoint& o) const { return edge == o.edge && p == o.p; }
};

class AreaDecomposer {
public:
    AreaDecomposer(SAS_Scan& scan, int flags) : scan_(scan), flags_(flags) {}
    int Decompose();

private:
    void collectPoints();
    void readBars();
    // Moves the vertices near a bar edge onto it; the others are examined.
    void snapToBars();
    int allowedDirections(const Corner& c) const;
    void examine(size_t i, SAS_YSlider& slider);
    // The nearest pieces of the line above and below v at v.x (the vertex's own pieces left out).
    void lineEnds(SAS_YSlider& slider, const SYS_Point& v, SplitEnd& up, SplitEnd& down);
    void addSplit(const SYS_Point& v, const SplitEnd& end);
    void splitSegmentAt(const GeomSeg& piece, const SYS_Point& p);
    std::vector<SasGeom> cutPolygon(const SasGeom& geom, std::vector<CutPoint> cuts) const;
    void rebuild();

    SAS_Scan& scan_;
    int flags_;
    std::vector<Corner> corners_;
    std::vector<VertexPoint> points_;
    int64_t barOrigin_ = 0, barStep_ = 0;
    bool horizontalBars_ = false, verticalBars_ = false;
    std::map<int32_t, std::vector<CutPoint>> cuts_;
    std::map<std::pair<int32_t, int32_t>, SYS_Point> moves_; // (geometry, corner) to its new point
    std::vector<SasGeom> splits_;
};

void AreaDecomposer::collectPoints()
{
    const std::vector<SasGeom>& geoms = scan_.Geoms();
    for (size_t g = 0; g < geoms.size(); ++g) {
        const std::vector<SasCorner>& c = geoms[g].corners;
        size_t n = c.size();
        if (n > 1 && c.front().p == c.back().p) --n; // a closed polygon's last corner is its first
        for (size_t k = 0; k < n; ++k) corners_.push_back({c[k].p, int32_t(g), int32_t(k)});
    }
    std::stable_sort(corners_.begin(), corners_.end(), [](const Corner& a, const Corner& b) { return lexLess(a.p, b.p); });
    for (size_t i = 0; i < corners_.size(); ++i) {
        if (!points_.empty() && points_.back().p == corners_[i].p) ++points_.back().count;
        else points_.push_back({corners_[i].p, i, 1});
    }
}

void AreaDecomposer::readBars()
{
    const BarHdrs* bars = SAS_Globals::Get().bars;
    if (!bars || bars->Step() <= 0) return;
    barOrigin_ = bars->Origin(), barStep_ = bars->Step();
    horizontalBars_ = bars->IsHorizontal();
    verticalBars_ = bars->DirectionX() == 0.0;
}

void AreaDecomposer::snapToBars()
{
    for (VertexPoint& v : points_) {
        if (v.count != 1) continue;
        v.examined = true;
        if (!horizontalBars_ && !verticalBars_) continue;
        SYS_Point p = v.p;
        int32_t& c = horizontalBars_ ? p.y : p.x;
        const int64_t r = floorMod(int64_t(c) - barOrigin_, barStep_);
        if (r < kBarSnap) c = int32_t(c - r);
        else if (barStep_ - r < kBarSnap) c = int32_t(c + (barStep_ - r));
        else continue;
        v.examined = false;
        const Corner& corner = corners_[v.first];
        moves_[{corner.geom, corner.index}] = p;
    }
}

int AreaDecomposer::allowedDirections(const Corner& c) const
{
    const std::vector<SasCorner>& k = scan_.Geoms()[size_t(c.geom)].corners;
    const size_t n = k.size(), i = size_t(c.index);
    const bool closed = n > 2 && k.front().p == k.back().p;
    bool lowerEnd = false, upperEnd = false;
    // The vertical straight edges that leave the corner, either way along the chain.
    auto edge = [&](size_t from, size_t to) {
        if (k[from].radius != 0 || k[from].arc || k[from].p.x != k[to].p.x) return;
        const SYS_Point& other = from == i ? k[to].p : k[from].p;
        (other.y > c.p.y ? lowerEnd : upperEnd) = true;
    };
    if (i > 0) edge(i - 1, i);
    else if (closed) edge(n - 2, n - 1);
    if (i + 1 < n) edge(i, i + 1);
    if (lowerEnd && upperEnd) return 0;
    if (lowerEnd) return kDown;
    if (upperEnd) return kUp;
    return kDown | kUp;
}

void AreaDecomposer::lineEnds(SAS_YSlider& slider, const SYS_Point& v, SplitEnd& up, SplitEnd& down)
{
    const int a = slider.GoL(v);
    if (a < 0) return; // no piece spans v.x
    // Answers +1 for a piece at or above v, -1 below, 0 for one that does not count.
    auto consider = [&](const GeomSeg* s) {
        if (!s || s->GetStartPoint() == v || s->GetEndPoint() == v) return 0;
        int32_t y = 0;
        if (!s->Y_Value(v.x, &y)) return 0;
        if (y >= v.y && y < up.y) up = {y, s};
        if (y <= v.y && y > down.y) down = {y, s};
        return y >= v.y ? 1 : -1;
    };
    // The line is in order; the pieces on either side of the located position within the
    // point test's tolerance may still lie the other way, so each walk stops at the first piece
    // truly on its side.
    const int top = slider.GetYCount() - 1;
    for (int p = a + 1; p <= top; ++p)
        if (consider(slider.GetSegAt(p)) > 0) break;
    for (int p = a; p >= 1; --p)
        if (consider(slider.GetSegAt(p)) < 0) break;
}

void AreaDecomposer::examine(size_t i, SAS_YSlider& slider)
{
    const VertexPoint& vp = points_[i];
    const SYS_Point v = vp.p;
    int dirs = allowedDirections(corners_[vp.first]);
    if (dirs & flags_ & (kDown | kUp)) dirs &= flags_;
    if (!(dirs & (kDown | kUp))) return;
    SplitEnd up{kNoBoundary}, down{-int64_t(kNoBoundary)};
    lineEnds(slider, v, up, down);
    // Another corner on the vertical is met before a piece beyond it.
    const bool cornerAbove = i + 1 < points_.size() && points_[i + 1].p.x == v.x && points_[i + 1].p.y <= up.y;
    if (cornerAbove) up = {points_[i + 1].p.y, nullptr};
    if (i > 0 && points_[i - 1].p.x == v.x && points_[i - 1].p.y >= down.y) down = {points_[i - 1].p.y, nullptr};
    if (dirs & kUp) {
        // The vertex met above would only split back down to this one.
        if (cornerAbove && points_[i + 1].examined) points_[i + 1].noDown = true;
        const bool none = up.y == kNoBoundary;
        if (horizontalBars_) {
            const int64_t edge = int64_t(v.y) - floorMod(int64_t(v.y) - barOrigin_, barStep_) + barStep_;
            if (edge < up.y) up = {edge, nullptr};
        }
        if (!none && up.y > v.y) addSplit(v, up);
    }
    if ((dirs & kDown) && !vp.noDown) {
        const bool none = down.y == -int64_t(kNoBoundary);
        if (horizontalBars_) {
            const int64_t edge = int64_t(v.y) - floorMod(int64_t(v.y) - barOrigin_, barStep_);
            if (edge > down.y) down = {edge, nullptr};
        }
        if (!none && down.y < v.y) addSplit(v, down);
    }
}

void AreaDecomposer::addSplit(const SYS_Point& v, const SplitEnd& end)
{
    const SYS_Point e(v.x, int32_t(end.y));
    if (flags_ & kAddSplits) splits_.push_back(SasGeom::Segment(v, e));
    if ((flags_ & kCut) && end.piece) splitSegmentAt(*end.piece, e);
}

void AreaDecomposer::splitSegmentAt(const GeomSeg& piece, const SYS_Point& p)
{
    if (!piece.PntOnSeg(&p)) return;
    const std::vector<SasCorner>& c = scan_.Geoms()[size_t(piece.geom)].corners;
    if (c.size() < 2 || p == c.front().p || p == c.back().p) return;
    for (size_t j = 0; j + 1 < c.size(); ++j) {
        const SYS_Point &a = c[j].p, &b = c[j + 1].p;
        if (a.x == b.x || p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x)) continue;
        // Cut only where the chain runs the way its pieces do (towards larger x).
        if (a.x < b.x && p != a && p != b) cuts_[piece.geom].push_back({int32_t(j), p});
        return;
    }
}

std::vector<SasGeom> AreaDecomposer::cutPolygon(const SasGeom& geom, std::vector<CutPoint> cuts) const
{
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const std::vector<SasCorner>& c = geom.corners;
    std::vector<SasGeom> pieces;
    SasGeom piece = geom;
    piece.corners.clear();
    size_t next = 0;
    for (const CutPoint& cut : cuts) {
        for (; next <= size_t(cut.edge); ++next) piece.corners.push_back(c[next]);
        piece.corners.push_back({cut.p});
        pieces.push_back(piece);
        // The rest starts at the cut with the arc of the edge it cut.
        SasCorner start = c[size_t(cut.edge)];
        start.p = cut.p;
        piece.corners.assign(1, start);
    }
    for (; next < c.size(); ++next) piece.corners.push_back(c[next]);
    pieces.push_back(piece);
    return pieces;
}

// The point of a polygon's first event: its leftmost, then lowest corner.
SYS_Point firstEventPoint(const SasGeom& g)
{
    SYS_Point best = g.corners.empty() ? g.centre : g.corners[0].p;
    for (const SasCorner& c : g.corners)
        if (lexLess(c.p, best)) best = c.p;
    return best;
}

void AreaDecomposer::rebuild()
{
    std::vector<std::pair<SYS_Point, DBD_GeomHdr*>> list;
    auto add = [&](const SasGeom& g) {
        DB_Poly* poly = sasfeed::ToPolygonAsIs(g);
        if (poly) list.push_back({firstEventPoint(g), poly});
        return poly;
    };
    const std::vector<SasGeom>& geoms = scan_.Geoms();
    for (size_t g = 0; g < geoms.size(); ++g) {
        DBD_GeomHdr* header = scan_.geomHeaders[g];
        auto cut = cuts_.find(int32_t(g));
        auto moved = moves_.lower_bound({int32_t(g), 0});
        const bool isMoved = moved != moves_.end() && moved->first.first == int32_t(g);
        if (cut == cuts_.end() && !isMoved) {
            list.push_back({firstEventPoint(geoms[g]), header});
            continue;
        }
        SasGeom geom = geoms[g];
        const bool closed = geom.corners.size() > 2 && geom.corners.front().p == geom.corners.back().p;
        for (; moved != moves_.end() && moved->first.first == int32_t(g); ++moved) {
            geom.corners[size_t(moved->first.second)].p = moved->second;
            if (closed && moved->first.second == 0) geom.corners.back().p = moved->second;
        }
        const uint32_t flags = header->data->dataFlags & ~kScanMark;
        for (const SasGeom& piece : cut == cuts_.end() ? std::vector<SasGeom>{geom} : cutPolygon(geom, cut->second))
            if (DB_Poly* poly = add(piece)) {
                poly->data->dataFlags = flags;
                if (header->GetWidth()) poly->SetWidth(header->GetWidth());
            }
        header->Delete();
    }
    for (const SasGeom& s : splits_)
        if (DB_Poly* poly = add(s)) poly->data->dataFlags |= kSplitMarks;
    // The list in the order of the scan's events.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return lexLess(a.first, b.first); });
    DBD_GeomHdr* head = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        it->second->next = Db_ToAddr(head);
        head = it->second;
    }
    scan_.geomList = head;
}

int AreaDecomposer::Decompose()
{
    if (scan_.Items().empty() || scan_.LoadMode() != 2 || scan_.geomHeaders.size() != scan_.Geoms().size()) return 0;
    SAS_YSlider slider;
    if (!slider.Init(&scan_) || !scan_.HasListData()) return 0;
    collectPoints();
    readBars();
    snapToBars();
    int examined = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (!points_[i].examined) continue;
        ++examined;
        examine(i, slider);
    }
    if (splits_.empty() && cuts_.empty() && moves_.empty()) return examined;
    rebuild();
    SasIndexScanList(&scan_, scan_.SnapshotSpacing());
    return examined;
}

} // namespace

int AreaDecomposition(SAS_Scan* scan, int mode)
{
    if (!scan || mode == 0) return 0;
    const int flags = kCut | kAddSplits | (mode == 1 ? kUp : mode == -1 ? kDown : kUp | kDown);
    AreaDecomposer decomposer(*scan, flags);
    return decomposer.Decompose();
}
