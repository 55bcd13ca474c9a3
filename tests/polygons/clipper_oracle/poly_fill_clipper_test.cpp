// Hatch fills of real board outlines against Clipper (test-only oracle): the Edge.Cuts outline of
// KiCad's demo boards (read through KiCad's own Python module), drilled with about a thousand
// round voids, hatched in three rows; every hatch line must lie inside the outline and outside
// every void, which Clipper's open-path clipping measures: the length of the lines outside the
// area (even-odd over outline and voids) must vanish, up to the unit each crossing is rounded to.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polygons/engine/poly_build.h"
#include "polygons/engine/poly_chords.h"
#include "polygons/poly_fill.h"
#include "support/kicad_outline.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int32_t kMil = 12700;

SList* loopVertices(const std::vector<KicadVertex>& loop)
{
    SList* list = Node_NewList();
    for (size_t i = 0; i < loop.size(); ++i) {
        const KicadVertex& v = loop[i];
        const KicadVertex& next = loop[(i + 1) % loop.size()];
        if (v.arc)
            Poly_ArcToChords(v.p.x, v.p.y, next.p.x, next.p.y, v.c.x, v.c.y, v.cw ? -5.0 : 5.0, 0, list, 0);
        else
            Vtx_Append(list, v.p.x, v.p.y, 0);
    }
    Vtx_Append(list, loop[0].p.x, loop[0].p.y, 0); // the loop ends where it began
    return list;
}

SList* roundVoid(int32_t cx, int32_t cy, int32_t r)
{
    SList* ring = Node_NewList();
    for (int k = 0; k <= 16; ++k)
        Vtx_Append(ring, cx + static_cast<int32_t>(std::lround(r * std::cos((k % 16) * M_PI / 8))),
                   cy + static_cast<int32_t>(std::lround(r * std::sin((k % 16) * M_PI / 8))), 0);
    return ring;
}

bool ringInside(const SList* ring, const SList* outline)
{
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v))
        if (!Poly_IsPointInside(v->x, v->y, outline))
            return false;
    return true;
}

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

class PolyFillKicadTest : public testing::TestWithParam<const char*> {};

TEST_P(PolyFillKicadTest, HatchLinesLieInsideTheOutlineAndOutsideEveryVoid)
{
    std::string skip;
    std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(GetParam(), &skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_GE(loop.size(), 4u) << "no closed outline";
    SList* items = Node_NewList();
    const DrawAttr attr{nullptr, -1, 1, 0};
    Item* plane = Poly_AddPolygonFromVerticesNoUndo(items, loopVertices(loop), &attr, 1);
    ASSERT_NE(plane, nullptr);
    const Box& b = plane->box;
    const double pitch = std::sqrt((double(b.xmax) - b.xmin) * (double(b.ymax) - b.ymin) / 1000.0);
    const int32_t r = static_cast<int32_t>(pitch / 4);
    int voids = 0;
    for (double x = b.xmin + pitch / 2; x < b.xmax; x += pitch)
        for (double y = b.ymin + pitch / 2; y < b.ymax; y += pitch) {
            SList* hole = roundVoid(static_cast<int32_t>(x), static_cast<int32_t>(y), r);
            if (ringInside(hole, plane->poly.outline) && Item_AddPolygon(plane->poly.voids, hole, &attr, -1, kPolyPlain))
                ++voids;
            else
                Vtx_FreeList(hole, 1);
        }
    EXPECT_GT(voids, 500) << GetParam();
    PolyFillParams block{};
    Poly_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
    block.word[kPwBorderDcode] = 0;
    for (int row = 0; row < 3; ++row)
        block.word[kPwRowStep + row] = 10 * kMil + row * 1000;
    block.word[kPwRowAngle + 2] = 120;
    ASSERT_EQ(PolyFill_ApplyForImport(nullptr, items, block), kPolyFillDone);
    Paths region{pathOf(plane->poly.outline)};
    for (const Item* v = Item_First(plane->poly.voids); v; v = v->next)
        region.push_back(pathOf(v->poly.outline));
    Paths lines;
    for (const Item* l = Item_First(plane->poly.fills); l; l = l->next)
        lines.push_back(pathOf(l->line.vertices));
    ASSERT_GT(lines.size(), 100u);
    ClipperLib::Clipper c;
    c.AddPaths(lines, ClipperLib::ptSubject, false);
    c.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::PolyTree outside;
    ASSERT_TRUE(c.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    Paths stray;
    ClipperLib::OpenPathsFromPolyTree(outside, stray);
    EXPECT_LE(length(stray), 2.0 * lines.size()) << GetParam() << ": " << stray.size() << " pieces outside";
    ClipperLib::PolyTree inside;
    ASSERT_TRUE(c.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    Paths kept;
    ClipperLib::OpenPathsFromPolyTree(inside, kept);
    EXPECT_NEAR(length(kept), length(lines), 2.0 * lines.size()) << GetParam();
    Item_FreeList(items);
}

INSTANTIATE_TEST_SUITE_P(Boards, PolyFillKicadTest, testing::Values("video/video", "pic_programmer/pic_programmer"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string n = info.param;
                             return n.substr(n.find('/') + 1);
                         });

} // namespace
