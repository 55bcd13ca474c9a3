// Over/Under Size of real copper against Clipper's round offset (test-only oracle): the copper of
// a KiCad demo board (its own shapes, tools/kicad-copper.py) as plain polygons, sized onto another
// layer by an amount of 10 mils enlarged or reduced (each outline moves 5 mils). Clipper offsets
// each polygon by the same 5 mils with round joins; the united results agree in area within a
// unit per vertex and lie within 5 units of each other (each inside the other grown by 5 units).
// Skips without KiCad's demo boards or its module.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "model/design_data.h"
#include "model/design_test_fixture.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"
#include "polygons/over_under.h"
#include "support/kicad_copper.h"
#include "support/kicad_outline.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int32_t kOuMil = 12700;

Path pathOf(const SList* list, bool positive)
{
    Path p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(IntPoint(v->x, v->y));
    if (p.size() > 1 && p.front() == p.back())
        p.pop_back();
    if ((ClipperLib::Area(p) > 0) != positive)
        std::reverse(p.begin(), p.end());
    return p;
}

Paths united(const Paths& in)
{
    ClipperLib::Clipper c;
    c.AddPaths(in, ClipperLib::ptSubject, true);
    Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Paths offset(const Paths& in, double by)
{
    ClipperLib::ClipperOffset o(2.0, 1.0);
    o.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    o.Execute(out, by);
    return out;
}

double areaOf(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

// The area of a that lies outside b.
double outside(const Paths& a, const Paths& b)
{
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return areaOf(out);
}

struct SizeCase {
    const char* board;
    const char* layer;
    int reduce;
};

class OverUnderKicad : public DesignTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        DesignTest::SetUp();
    }
    void TearDown() override
    {
        SelList_ReleasePool(); // the picks' items kept for reuse
        DesignTest::TearDown();
    }
};

TEST_P(OverUnderKicad, AgreesWithClippersRoundOffset)
{
    std::string skip;
    const std::vector<KicadPoly> copper =
        Kicad_ReadCopper(Kicad_DemoBoard(GetParam().board), GetParam().layer, &skip);
    if (copper.empty())
        GTEST_SKIP() << skip;
    Layer* from = Layer_AppendNew(Layer_CurrentList(w_));
    Layer* to = Layer_AppendNew(Layer_CurrentList(w_));
    const DrawAttr attr{from, -1, kFillFilled, 0};
    const double d = GetParam().reduce ? -5.0 * kOuMil : 5.0 * kOuMil;
    Paths expected;
    Paths one;
    Item* owner = nullptr;
    size_t vertices = 0;
    Box all{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    auto flush = [&] {
        if (!one.empty())
            for (const Path& p : offset(one, d))
                expected.push_back(p);
        one.clear();
    };
    for (const KicadPoly& p : copper) {
        SList* list = Node_NewList();
        for (const GeomPoint& q : p.points) {
            Vtx_Append(list, q.x, q.y, 0);
            all = Box{std::min(all.xmin, q.x), std::max(all.ymax, q.y), std::max(all.xmax, q.x), std::min(all.ymin, q.y)};
        }
        Vtx_Append(list, p.points.front().x, p.points.front().y, 0);
        vertices += p.points.size();
        if (!p.hole) {
            flush();
            owner = Item_CreatePolygon(w_, Dsn_Items(w_), list, &attr, 0, kPolyPlain, nullptr, 1);
            if (owner)
                one.push_back(pathOf(Item_GetVertices(owner), true));
        } else if (owner) {
            Item* hole = Item_AddPolygon(owner->poly.voids, list, &attr, 0, kPolyPlain);
            if (hole)
                one.push_back(pathOf(Item_GetVertices(hole), false));
        } else {
            Vtx_FreeList(list, 1);
        }
    }
    flush();
    OvUn_SetAmount(w_, from->number, to->number, 10 * kOuMil, GetParam().reduce);
    const int made = OvUn_Execute(w_, Box{all.xmin - 100 * kOuMil, all.ymax + 100 * kOuMil, all.xmax + 100 * kOuMil,
                                          all.ymin - 100 * kOuMil});
    ASSERT_GT(made, 0);

    Paths ours;
    for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next) {
        if (Item_GetLayer(it) != to || Item_GetKind(it) != kItemPolygon)
            continue;
        ours.push_back(pathOf(Item_GetVertices(it), true));
        for (const Item* h = Item_First(it->poly.voids); h; h = h->next)
            ours.push_back(pathOf(Item_GetVertices(h), false));
    }
    // Each sized polygon is united on its own first, so that its holes cut it only.
    const Paths mine = united(ours), theirs = united(expected);
    // Area: within a band of 5 units along the outlines. Distance: what reaches out of the other
    // grown by 5 units is no more than the rounding of the grid (a square unit per ten vertices).
    double perimeter = 0;
    for (const Path& p : theirs)
        for (size_t i = 0; i < p.size(); ++i)
            perimeter += std::hypot(double(p[(i + 1) % p.size()].X - p[i].X), double(p[(i + 1) % p.size()].Y - p[i].Y));
    EXPECT_NEAR(areaOf(mine), areaOf(theirs), perimeter * 5) << made << " copies";
    const double grid = double(vertices) / 10;
    EXPECT_LE(outside(mine, offset(theirs, 5)), grid) << "ours reaches more than 5 units beyond Clipper's";
    EXPECT_LE(outside(theirs, offset(mine, 5)), grid) << "Clipper's reaches more than 5 units beyond ours";
}

INSTANTIATE_TEST_SUITE_P(Demos, OverUnderKicad,
                         ::testing::Values(SizeCase{"ecc83/ecc83-pp", "B.Cu", 0}, SizeCase{"ecc83/ecc83-pp", "B.Cu", 1}));

} // namespace
