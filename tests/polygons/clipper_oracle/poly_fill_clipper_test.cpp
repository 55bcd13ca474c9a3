// Hatch and vector fills of real board outlines against Clipper (test-only oracle): the Edge.Cuts
// outline of KiCad's demo boards (read through KiCad's own Python module), drilled with about a
// thousand round voids, hatched in three rows or filled with horizontal vector lines; every fill
// line must lie inside the outline and outside every void, which Clipper's open-path clipping
// measures: the length of the lines outside the area (even-odd over outline and voids) must
// vanish, up to the unit each crossing is rounded to.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/poly_params.h"
#include "polygons/kicad/kicad_plane.h"
#include "polygons/poly_fill.h"
#include "support/design_fixture.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int32_t kMil = 12700;

Path pathOf(const SList* list)
{
    Path p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(IntPoint(v->x, v->y));
    return p;
}

double length(const Paths& paths)
{
    double sum = 0;
    for (const Path& p : paths)
        for (size_t i = 0; i + 1 < p.size(); ++i)
            sum += std::hypot(double(p[i + 1].X - p[i].X), double(p[i + 1].Y - p[i].Y));
    return sum;
}

struct KicadFill {
    const char* board;
    int32_t pattern;
};

class PolyFillKicadTest : public testing::TestWithParam<KicadFill> {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        items = Node_NewList();
    }
    void TearDown() override
    {
        Item_FreeList(items);
        Fixture_Destroy(&f);
    }
    FixtureDesign f;
    SList* items = nullptr;
};

TEST_P(PolyFillKicadTest, FillLinesLieInsideTheOutlineAndOutsideEveryVoid)
{
    const KicadFill& k = GetParam();
    std::string skip;
    int voids = 0;
    const DrawAttr attr{nullptr, -1, 1, 0};
    Item* plane = KicadPlane_Make(k.board, items, attr, &voids, &skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_NE(plane, nullptr) << "no closed outline";
    EXPECT_GT(voids, 500) << k.board;
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = k.pattern;
    block.word[1] = -1;
    if (k.pattern == kPolyPatternHatched) {
        block.word[kPwBorderDcode] = 0;
        for (int row = 0; row < 3; ++row)
            block.word[kPwRowStep + row] = 10 * kMil + row * 1000;
        block.word[kPwRowAngle + 2] = 120;
    } else {
        // Vector lines a 25-mil pen apart less their 1-mil overlap; no border lines, which lie on
        // the outline itself.
        block.word[kPwBorderDcode] =
            ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(f.w), 1, 25 * kMil, 0, 0, nullptr, nullptr));
        block.word[kPwFlags] |= kPolyFlagNoBorder;
    }
    ASSERT_EQ(PolyFill_ApplyForImport(f.w, items, block), kPolyFillDone);
    Paths region{pathOf(plane->poly.outline)};
    for (const Item* v = Item_First(plane->poly.voids); v; v = v->next)
        region.push_back(pathOf(v->poly.outline));
    Paths lines;
    int onBottomEdge = 0;
    for (const Item* l = Item_First(plane->poly.fills); l; l = l->next) {
        ASSERT_EQ(l->line.vertices->count, 2);
        if (k.pattern == kPolyPatternSolid) {
            const int32_t y = Vtx_First(l->line.vertices)->y;
            EXPECT_EQ(y, Vtx_Last(l->line.vertices)->y) << "vector lines are level";
            // The first vector line runs along the outline's lowest edge, neither inside nor
            // outside for Clipper.
            if (y == plane->box.ymin) {
                ++onBottomEdge;
                continue;
            }
        }
        lines.push_back(pathOf(l->line.vertices));
    }
    if (k.pattern == kPolyPatternSolid) {
        EXPECT_GE(onBottomEdge, 1) << "the fill starts on the bottom edge";
    }
    ASSERT_GT(lines.size(), 100u);
    ClipperLib::Clipper c;
    c.AddPaths(lines, ClipperLib::ptSubject, false);
    c.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::PolyTree outside;
    ASSERT_TRUE(c.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    Paths stray;
    ClipperLib::OpenPathsFromPolyTree(outside, stray);
    EXPECT_LE(length(stray), 2.0 * lines.size()) << k.board << ": " << stray.size() << " pieces outside";
    ClipperLib::PolyTree inside;
    ASSERT_TRUE(c.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    Paths kept;
    ClipperLib::OpenPathsFromPolyTree(inside, kept);
    EXPECT_NEAR(length(kept), length(lines), 2.0 * lines.size()) << k.board;
}

INSTANTIATE_TEST_SUITE_P(Boards, PolyFillKicadTest,
                         testing::Values(KicadFill{"video/video", kPolyPatternHatched},
                                         KicadFill{"pic_programmer/pic_programmer", kPolyPatternHatched},
                                         KicadFill{"video/video", kPolyPatternSolid},
                                         KicadFill{"pic_programmer/pic_programmer", kPolyPatternSolid}),
                         [](const testing::TestParamInfo<KicadFill>& info) {
                             const std::string n = info.param.board;
                             return n.substr(n.find('/') + 1) +
                                    (info.param.pattern == kPolyPatternHatched ? "_hatched" : "_vector");
                         });

} // namespace
