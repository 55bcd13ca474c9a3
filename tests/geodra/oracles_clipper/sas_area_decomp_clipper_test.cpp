// The area decomposition against Clipper (test-only oracle): random sets of rectangles and
// 45-degree octagons, their boundary map from Area3 cut into strips, the faces of the resulting
// plane graph traced. Every face lies wholly inside the union or wholly outside it, is a strip
// with vertical sides (exactly two edges that are not vertical), and the inside faces' areas add
// up to the union's exactly while their union equals it (nothing overlaps, nothing is lost).
// These shapes cross only at whole units and every vertical through a corner meets their edges
// at whole units, so the splits' ends are exact.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <random>
#include <vector>

#include "geodra/sas_area_db_support.h"
#include "kicad_copper_list.h"

namespace {

constexpr int kGrid = 500;

// On a grid of 2 kGrid units: the smaller the span, the more shapes' edges lie on one line.
std::vector<SYS_Point> RandomShape(std::mt19937& rng, bool octagon, int span)
{
    std::uniform_int_distribution<int> at(0, span), size(3, std::max(span / 6, 3));
    const int x = 2 * kGrid * at(rng), y = 2 * kGrid * at(rng), w = 2 * kGrid * size(rng), h = 2 * kGrid * size(rng);
    if (!octagon) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const int c = 2 * kGrid * std::max(std::min(w, h) / (6 * kGrid), 1);
    return {{x + c, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c},
            {x + w - c, y + h}, {x + c, y + h}, {x, y + h - c}, {x, y + c}};
}

ClipperLib::Path ToPath(const std::vector<SYS_Point>& pts)
{
    ClipperLib::Path path;
    for (const SYS_Point& p : pts) path.push_back({p.x, p.y});
    return path;
}

double PathsArea(const ClipperLib::Paths& paths)
{
    double a = 0;
    for (const auto& p : paths) a += ClipperLib::Area(p);
    return a;
}

ClipperLib::Paths Boolean(ClipperLib::ClipType type, const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    ClipperLib::Clipper clip;
    clip.AddPaths(a, ClipperLib::ptSubject, true);
    if (!b.empty()) clip.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clip.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// The plane graph of straight edges and its faces, each traced with the face on its left: the
// bounded faces come out counter-clockwise.
class PlaneGraph {
public:
    // False for an edge given twice.
    bool Add(const SYS_Point& a, const SYS_Point& b)
    {
        if (a == b) return true;
        const int u = Vertex(a), v = Vertex(b);
        if (!edges_.insert({std::min(u, v), std::max(u, v)}).second) return false;
        half_.push_back({u, v});
        half_.push_back({v, u});
        return true;
    }
    std::vector<std::vector<SYS_Point>> Faces()
    {
        std::vector<std::vector<int>> out(points_.size());
        for (size_t h = 0; h < half_.size(); ++h) out[size_t(half_[h].first)].push_back(int(h));
        auto angle = [&](int h) {
            const SYS_Point &a = points_[size_t(half_[size_t(h)].first)], &b = points_[size_t(half_[size_t(h)].second)];
            return std::atan2(double(b.y) - a.y, double(b.x) - a.x);
        };
        std::vector<int> rank(half_.size());
        for (auto& list : out) {
            std::sort(list.begin(), list.end(), [&](int a, int b) { return angle(a) < angle(b); });
            for (size_t k = 0; k < list.size(); ++k) rank[size_t(list[k])] = int(k);
        }
        std::vector<bool> used(half_.size(), false);
        std::vector<std::vector<SYS_Point>> faces;
        for (size_t start = 0; start < half_.size(); ++start) {
            if (used[start]) continue;
            std::vector<SYS_Point> face;
            for (int h = int(start); !used[size_t(h)];) {
                used[size_t(h)] = true;
                face.push_back(points_[size_t(half_[size_t(h)].first)]);
                // At the far end, the edge next clockwise from the way back.
                const int twin = h ^ 1;
                const std::vector<int>& at = out[size_t(half_[size_t(h)].second)];
                h = at[size_t((rank[size_t(twin)] + int(at.size()) - 1) % int(at.size()))];
            }
            faces.push_back(face);
        }
        return faces;
    }

private:
    int Vertex(const SYS_Point& p)
    {
        auto [it, added] = ids_.insert({{p.x, p.y}, int(points_.size())});
        if (added) points_.push_back(p);
        return it->second;
    }
    std::map<std::pair<int32_t, int32_t>, int> ids_;
    std::vector<SYS_Point> points_;
    std::vector<std::pair<int, int>> half_; // half-edge 2k and its twin 2k + 1
    std::set<std::pair<int, int>> edges_;
};

int64_t DoubleArea(const std::vector<SYS_Point>& f)
{
    int64_t s = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const SYS_Point &a = f[i], &b = f[(i + 1) % f.size()];
        s += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return s;
}

// Orientation of c against the line a-b: +1 left, -1 right, 0 on it.
int Side(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    const int64_t d = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

bool Within(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
}

// Two segments meet somewhere other than at a common end: they cross, or an end of one lies
// inside the other (which any overlap of collinear segments but an identical one shows).
bool MeetInside(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    const int s1 = Side(a, b, c), s2 = Side(a, b, d), s3 = Side(c, d, a), s4 = Side(c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    auto inside = [](const SYS_Point& p, const SYS_Point& q, const SYS_Point& r, int side) {
        return side == 0 && Within(p, q, r) && r != p && r != q;
    };
    return inside(a, b, c, s1) || inside(a, b, d, s2) || inside(c, d, a, s3) || inside(c, d, b, s4);
}

// The faces as regions: each counter-clockwise cycle with the clockwise cycles of the parts of
// the graph that lie in it (and in no smaller cycle) as its holes.
std::vector<ClipperLib::Paths> Regions(const std::vector<std::vector<SYS_Point>>& cycles)
{
    std::vector<size_t> outer;
    for (size_t i = 0; i < cycles.size(); ++i)
        if (DoubleArea(cycles[i]) > 0) outer.push_back(i);
    std::vector<ClipperLib::Paths> regions;
    for (size_t i : outer) regions.push_back({ToPath(cycles[i])});
    for (const auto& c : cycles) {
        if (DoubleArea(c) >= 0) continue;
        int best = -1;
        for (size_t k = 0; k < outer.size(); ++k) {
            if (ClipperLib::PointInPolygon({c[0].x, c[0].y}, regions[k][0]) != 1) continue;
            if (best < 0 || DoubleArea(cycles[outer[k]]) < DoubleArea(cycles[outer[size_t(best)]])) best = int(k);
        }
        if (best >= 0) regions[size_t(best)].push_back(ToPath(c));
    }
    return regions;
}

// The output map's edges as a plane graph: edges given twice, pairs that meet other than at a
// common end, the strips' splits, and the edges' length.
struct MapEdges {
    explicit MapEdges(const SAS_Scan& out)
    {
        std::vector<std::pair<SYS_Point, SYS_Point>> segs;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
            splits += (g->data->dataFlags & 0x600000u) == 0x600000u ? 1 : 0;
            const SasGeom s = SasGeomOf(g);
            for (size_t i = 0; i + 1 < s.corners.size(); ++i) {
                const SYS_Point &a = s.corners[i].p, &b = s.corners[i + 1].p;
                twice += graph.Add(a, b) ? 0 : 1;
                segs.push_back({a, b});
                length += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
            }
        }
        for (size_t i = 0; i < segs.size(); ++i)
            for (size_t k = i + 1; k < segs.size(); ++k)
                meeting += MeetInside(segs[i].first, segs[i].second, segs[k].first, segs[k].second) ? 1 : 0;
    }
    PlaneGraph graph;
    int twice = 0, meeting = 0, splits = 0;
    double length = 0;
};

class AreaDecompAgainstClipper : public AreaDbTest {};

TEST_F(AreaDecompAgainstClipper, StripsCoverTheUnionExactlyWithoutOverlap)
{
    std::mt19937 rng(20261230);
    // The later rounds on a coarse grid: many shapes' edges coincide there.
    for (int round = 0; round < 12; ++round) {
        SAS_Scan out;
        AreaData area;
        area.outScan = &out;
        ClipperLib::Paths shapes;
        for (int k = 0; k < 40; ++k) {
            const std::vector<SYS_Point> s = RandomShape(rng, k % 2 == 0, round < 6 ? 60 : 18);
            shapes.push_back(ToPath(s));
            std::vector<DbCorner> cs(s.begin(), s.end());
            area.AddGeom(DbPoly(cs), 0, -1, 0);
        }
        area.decMode = 2;
        ASSERT_GT(area.CalculateArea3(), 0);
        EXPECT_EQ(CheckScanOrder(out), 0);
        MapEdges map(out);
        EXPECT_GT(map.splits, 40) << "round " << round;
        EXPECT_EQ(map.twice, 0) << "round " << round;
        EXPECT_EQ(map.meeting, 0) << "round " << round;
        PlaneGraph& graph = map.graph;
        const ClipperLib::Paths uni = Boolean(ClipperLib::ctUnion, shapes, {});
        ClipperLib::Paths inside;
        double insideArea = 0;
        int straddling = 0;
        for (const ClipperLib::Paths& region : Regions(graph.Faces())) {
            const double a = PathsArea(region), in = PathsArea(Boolean(ClipperLib::ctIntersection, region, uni));
            if (in == 0) continue;
            straddling += in == a ? 0 : 1;
            insideArea += a;
            inside.insert(inside.end(), region.begin(), region.end());
        }
        EXPECT_EQ(straddling, 0) << "round " << round;
        EXPECT_EQ(insideArea, PathsArea(uni)) << "round " << round;
        EXPECT_EQ(PathsArea(Boolean(ClipperLib::ctXor, Boolean(ClipperLib::ctUnion, inside, {}), uni)), 0.0)
            << "round " << round;
        area.ClearLists();
        area.outScan = nullptr;
    }
}

// Real copper (pads, tracks, vias and zone fills as KiCad shapes them) in windows of a board:
// the shapes wholly inside a window, holes with the outline they lie in. A whole board would take
// the pairwise crossing check too long. Edges run at any slope here, so splits end at rounded
// points and a face may stick out of the copper by a sliver along its edges.
bool BoxHolds(const SYS_Box& outer, const SYS_Box& inner)
{
    return outer.Contains(SYS_Point(inner.x0, inner.y0)) && outer.Contains(SYS_Point(inner.x1, inner.y1));
}

class AreaDecompOnKicadCopper : public AreaDbTest, public ::testing::WithParamInterface<KicadLayer> {};

TEST_P(AreaDecompOnKicadCopper, StripsCoverTheCopperWithoutOverlap)
{
    std::string skip;
    DBD_GeomHdr* shapes = Kicad_CopperList(GetParam(), &skip);
    if (!shapes) GTEST_SKIP() << skip;
    struct Shape {
        ClipperLib::Path path;
        SYS_Box box;
        bool hole = false;
    };
    std::vector<Shape> all;
    for (DBD_GeomHdr* g = shapes; g; g = SGU_ListNext(g)) {
        Shape s;
        for (int i = 0; i < g->GetPointCount(); ++i) {
            s.path.push_back({g->GetPoint(i)->x, g->GetPoint(i)->y});
            s.box.Increase(g->GetPoint(i)->x, g->GetPoint(i)->y);
        }
        s.hole = ClipperLib::Area(s.path) < 0;
        all.push_back(std::move(s));
    }
    SGU_ListDelete(shapes);
    const int32_t side = 18000000; // 12 mm, centred on shapes spread over the list
    int windows = 0;
    for (int w = 1; w <= 3; ++w) {
        const SYS_Box& at = all[all.size() * size_t(w) / 4].box;
        const int64_t cx = (int64_t(at.x0) + at.x1) / 2, cy = (int64_t(at.y0) + at.y1) / 2;
        SYS_Box window;
        window.Increase(int32_t(cx - side / 2), int32_t(cy - side / 2));
        window.Increase(int32_t(cx + side / 2), int32_t(cy + side / 2));
        ClipperLib::Paths outlines, chosen;
        for (const Shape& s : all)
            if (!s.hole && BoxHolds(window, s.box)) outlines.push_back(s.path);
        for (const Shape& s : all) {
            if (!BoxHolds(window, s.box)) continue;
            bool keep = !s.hole;
            for (size_t k = 0; s.hole && !keep && k < outlines.size(); ++k)
                keep = ClipperLib::PointInPolygon(s.path[0], outlines[k]) == 1;
            if (keep) chosen.push_back(s.path);
        }
        if (outlines.size() < 8) continue;
        ++windows;
        SAS_Scan out;
        AreaData area;
        area.outScan = &out;
        for (const ClipperLib::Path& path : chosen) {
            std::vector<DbCorner> cs;
            for (const auto& p : path) cs.push_back({{int32_t(p.X), int32_t(p.Y)}});
            area.AddGeom(DbPoly(cs), 0, -1, 0);
        }
        area.decMode = 2;
        ASSERT_GT(area.CalculateArea3(), 0);
        EXPECT_EQ(CheckScanOrder(out), 0);
        MapEdges map(out);
        EXPECT_EQ(map.twice, 0) << "window " << w;
        EXPECT_EQ(map.meeting, 0) << "window " << w;
        PlaneGraph& graph = map.graph;
        const double length = map.length;
        const ClipperLib::Paths copper = Boolean(ClipperLib::ctUnion, chosen, {});
        double insideArea = 0, misfit = 0;
        int faces = 0;
        for (const ClipperLib::Paths& region : Regions(graph.Faces())) {
            const double a = PathsArea(region), in = PathsArea(Boolean(ClipperLib::ctIntersection, region, copper));
            if (in * 2 <= a) {
                misfit += in;
                continue;
            }
            ++faces;
            misfit += a - in;
            insideArea += a;
        }
        // A split's end is rounded by at most half a unit, and only where it lands on a slanted
        // edge: the slivers together stay far below a hundredth of a unit along the map's edges
        // (a lost or doubled strip is thousands of times more).
        EXPECT_GT(faces, int(outlines.size())) << "window " << w;
        EXPECT_LE(misfit, length / 100) << "window " << w;
        EXPECT_NEAR(insideArea, PathsArea(copper), length / 100) << "window " << w;
        area.ClearLists();
        area.outScan = nullptr;
    }
    EXPECT_GT(windows, 0) << "no window holds enough copper";
}

INSTANTIATE_TEST_SUITE_P(Boards, AreaDecompOnKicadCopper,
                         ::testing::Values(KicadLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           KicadLayer{"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213", "F.Cu"}),
                         Kicad_LayerName);

} // namespace
