// The multi-area sweep on real copper: the copper layers of KiCad's demo boards (pads, tracks,
// vias and zone fills, not united), their visible boundary from the sweep with the reference
// callback, against Clipper's union (test-only oracle). Each stretch, turned so that the copper
// lies on its left, adds its share to the area it bounds: the stretches together bound Clipper's
// area, and they are as long as Clipper's outlines, so no edge is missing or written twice and no
// gap of no width between touching copper is kept. Skips without KiCad's demo boards or its module.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <map>
#include <string>

#include "geodra/sas_area_db_support.h"
#include "kicad_copper_list.h"

namespace {

struct Outline {
    double twiceArea = 0;
    double length = 0;
};

// Clipper's union outlines, their slits of no width (a run along an edge both ways) left out.
Outline ClipperOutline(const ClipperLib::Paths& paths)
{
    Outline o;
    std::map<std::array<ClipperLib::cInt, 4>, int> runs;
    for (const auto& path : paths) {
        o.twiceArea += 2 * ClipperLib::Area(path);
        for (size_t i = 0; i < path.size(); ++i) {
            const auto& a = path[i];
            const auto& b = path[(i + 1) % path.size()];
            o.length += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
            ++runs[{a.X, a.Y, b.X, b.Y}];
        }
    }
    for (const auto& [k, n] : runs)
        if (const auto back = runs.find({k[2], k[3], k[0], k[1]}); back != runs.end())
            o.length -= std::min(n, back->second) * std::hypot(double(k[2] - k[0]), double(k[3] - k[1]));
    return o;
}

class MultiAreaOnKicadCopper : public AreaOutScanTest, public ::testing::WithParamInterface<KicadLayer> {};

TEST_P(MultiAreaOnKicadCopper, VisibleBoundaryBoundsTheUnion)
{
    std::string skip;
    DBD_GeomHdr* shapes = Kicad_CopperList(GetParam(), &skip);
    if (!shapes) GTEST_SKIP() << skip;
    ClipperLib::Paths paths;
    for (DBD_GeomHdr* g = shapes; g;) {
        DBD_GeomHdr* next = SGU_ListNext(g);
        ClipperLib::Path path;
        for (int i = 0; i < g->GetPointCount(); ++i) path.push_back({g->GetPoint(i)->x, g->GetPoint(i)->y});
        paths.push_back(path);
        g->next = 0;
        area.AddGeomInt(g, 1);
        g = next;
    }
    ClipperLib::Clipper clip;
    clip.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    clip.Execute(ClipperLib::ctUnion, united, ClipperLib::pftPositive, ClipperLib::pftPositive);
    const Outline want = ClipperOutline(united);

    area.SetChkFunc(AreaData::SetVisible);
    ASSERT_GT(area.Init(), 0);
    ASSERT_GT(area.CalculateMultiArea(), 0);
    Outline got;
    // Leaving minus arriving stretches per point: 0 everywhere for outlines that close, so that
    // the area below is the copper's wherever the origin lies.
    std::map<std::pair<int32_t, int32_t>, int> ends;
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
        ASSERT_EQ(g->GetPointCount(), 2);
        SYS_Point a(g->GetPoint(0)->x, g->GetPoint(0)->y), b(g->GetPoint(1)->x, g->GetPoint(1)->y);
        // Copper alone: the marks say kSideAbove where the copper lies above (left of a vertical).
        if (!(g->data->dataFlags & AreaData::kSideAbove)) std::swap(a, b);
        got.twiceArea += double(a.x) * b.y - double(b.x) * a.y;
        got.length += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        ++ends[{a.x, a.y}];
        --ends[{b.x, b.y}];
    }
    int open = 0;
    for (const auto& [p, n] : ends) open += n != 0 ? 1 : 0;
    EXPECT_EQ(open, 0) << "stretch ends met by no other stretch";
    EXPECT_GT(want.twiceArea, 0);
    // Crossings are rounded to whole units on both sides, each its own way.
    EXPECT_NEAR(got.twiceArea, want.twiceArea, 1e-5 * want.twiceArea);
    EXPECT_NEAR(got.length, want.length, 1e-4 * want.length);
}

INSTANTIATE_TEST_SUITE_P(Boards, MultiAreaOnKicadCopper,
                         ::testing::Values(KicadLayer{"pic_programmer/pic_programmer", "F.Cu"},
                                           KicadLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           KicadLayer{"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213", "B.Cu"}),
                         Kicad_LayerName);

} // namespace
