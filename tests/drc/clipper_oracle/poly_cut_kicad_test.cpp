// The clearance pour on real boards: the outline of a KiCad demo board poured on a layer that
// holds the board's copper of one side (KiCad's own shapes, tools/kicad-copper.py) as objects of
// no net. Our track-to-track check and Clipper (test-only oracle) find no copper nearer to the
// pour than the clearance less a unit, and the poured area equals Clipper's outline minus the
// copper grown by the clearance within 0.1 %. Skips without KiCad's demo boards or its module.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "drc/drc_check.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/kicad/kicad_plane.h"
#include "polygons/poly_cut.h"
#include "support/kicad_copper.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int32_t kClearanceMil = 10;
constexpr int32_t kUnitsMil = 12700;

Path pathOf(const SList* list)
{
    Path p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(IntPoint(v->x, v->y));
    if (p.size() > 1 && p.front() == p.back())
        p.pop_back();
    return p;
}

double areaOf(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

SList* closedList(const std::vector<GeomPoint>& points)
{
    SList* l = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(l, p.x, p.y, 0);
    Vtx_Append(l, points.front().x, points.front().y, 0);
    return l;
}

struct PourCase {
    const char* board;
    const char* layer;
};

class PourKicad : public AnaBoardTest, public ::testing::WithParamInterface<PourCase> {};

TEST_P(PourKicad, ClearanceAndAreaAgreeWithClipper)
{
    std::string skip;
    std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(GetParam().board, &skip);
    if (!skip.empty() || loop.size() < 4)
        GTEST_SKIP() << skip;
    const std::vector<KicadPoly> copper =
        Kicad_ReadCopper(Kicad_DemoBoard(GetParam().board), GetParam().layer, &skip);
    if (copper.empty())
        GTEST_SKIP() << skip;

    // The copper: polygon items of no net on the layer; Clipper gets the same outlines.
    Paths copperPaths;
    Item* owner = nullptr;
    const DrawAttr attr{top, -1, kFillFilled, 0};
    for (const KicadPoly& p : copper) {
        Path path;
        for (const GeomPoint& q : p.points)
            path.push_back(IntPoint(q.x, q.y));
        if ((Kicad_TwiceArea(p.points) < 0) != p.hole)
            std::reverse(path.begin(), path.end());
        copperPaths.push_back(path);
        if (!p.hole)
            owner = Item_CreatePolygon(w, Dsn_Items(w), closedList(p.points), &attr, 0, kPolyPlain, nullptr, 1);
        else if (owner)
            Item_AddPolygon(owner->poly.voids, closedList(p.points), &attr, 0, kPolyPlain);
    }

    SList borders{};
    Item* border = PolyEng_AddPolygonFromVerticesNoUndo(&borders, KicadPlane_LoopVertices(loop), &attr, 1);
    ASSERT_NE(border, nullptr);
    Net* net = Net_Create(w, Net_DesignList(w), "POUR");
    const int32_t clearance = kClearanceMil * kUnitsMil;
    PolyCut_SetGap(w, clearance);
    SList* pieces = Node_NewList();
    PolyCut_Pour(w, border, top, net, pieces, nullptr);
    ASSERT_EQ(PolyCut_GetState(w), kPolyCutDone);
    ASSERT_NE(Item_First(pieces), nullptr);

    Paths poured;
    double ours = 0;
    for (const Item* it = Item_First(pieces); it; it = it->next) {
        ours += PolyEng_NetArea(it) * 1e6;
        Path outline = pathOf(Item_GetVertices(it));
        if (ClipperLib::Area(outline) < 0)
            std::reverse(outline.begin(), outline.end());
        poured.push_back(outline);
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next) {
            Path hole = pathOf(Item_GetVertices(v));
            if (ClipperLib::Area(hole) > 0)
                std::reverse(hole.begin(), hole.end());
            poured.push_back(hole);
        }
    }

    // Clipper's pour: the outline minus the copper grown round by the clearance.
    ClipperLib::Clipper unite;
    unite.AddPaths(copperPaths, ClipperLib::ptSubject, true);
    Paths united;
    unite.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    auto grow = [&](double by) {
        ClipperLib::ClipperOffset offset(2.0, 100.0);
        offset.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        Paths out;
        offset.Execute(out, by);
        return out;
    };
    const Paths grown = grow(clearance);
    ClipperLib::Clipper cut;
    cut.AddPath(pathOf(Item_GetVertices(border)), ClipperLib::ptSubject, true);
    cut.AddPaths(grown, ClipperLib::ptClip, true);
    Paths expected;
    cut.Execute(ClipperLib::ctDifference, expected, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double oracle = areaOf(expected);
    EXPECT_NEAR(ours, oracle, oracle * 0.001) << copper.size() << " copper outlines";

    // No copper nearer than the clearance less a unit: the pour meets nothing of the copper grown
    // by that much (a band of a hundredth of a unit along the pour's edge is allowed for the
    // rounding of the overlap's own vertices).
    ClipperLib::Clipper near;
    near.AddPaths(poured, ClipperLib::ptSubject, true);
    near.AddPaths(grow(clearance - 1), ClipperLib::ptClip, true);
    Paths overlap;
    near.Execute(ClipperLib::ctIntersection, overlap, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double edge = 0;
    for (const Path& p : overlap)
        for (size_t i = 0; i < p.size(); ++i)
            edge += std::hypot(double(p[(i + 1) % p.size()].X - p[i].X), double(p[(i + 1) % p.size()].Y - p[i].Y));
    EXPECT_LE(areaOf(overlap), edge / 100 + 1) << overlap.size() << " overlaps";

    // Our own check: the pour's net against the copper of none.
    Item_SpliceListWithRefsTo(w, pieces, net);
    Drc_CheckTrackToTrack(w, 0, top->number, clearance - 1, "");
    EXPECT_EQ(DrcData_Settings(w)->violations.size(), 0u);
    Node_FreeListHeader(pieces);
    Item_FreeAll(&borders);
}

INSTANTIATE_TEST_SUITE_P(Demos, PourKicad,
                         ::testing::Values(PourCase{"ecc83/ecc83-pp", "B.Cu"}, PourCase{"ecc83/ecc83-pp", "F.Cu"}));

// The check does see copper too near: a line of another net laid across the pour is found.
TEST_F(AnaBoardTest, PourCheckFindsALineAcrossThePour)
{
    const DrawAttr attr{top, -1, kFillFilled, 0};
    SList borders{};
    SList* square = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{0, 1000 * kUnitsMil}, GeomPoint{1000 * kUnitsMil, 1000 * kUnitsMil},
                        GeomPoint{1000 * kUnitsMil, 0}, GeomPoint{0, 0}})
        Vtx_Append(square, p.x, p.y, 0);
    Item* border = PolyEng_AddPolygonFromVerticesNoUndo(&borders, square, &attr, 1);
    Net* net = Net_Create(w, Net_DesignList(w), "POUR");
    PolyCut_SetGap(w, 10 * kUnitsMil);
    SList* pieces = Node_NewList();
    PolyCut_Pour(w, border, top, net, pieces, nullptr);
    Item_SpliceListWithRefsTo(w, pieces, net);
    line("x", top, {{100 * kUnitsMil, 500 * kUnitsMil}, {900 * kUnitsMil, 500 * kUnitsMil}}, 10 * kUnitsMil);
    Drc_CheckTrackToTrack(w, 0, top->number, 10 * kUnitsMil - 1, "");
    EXPECT_GT(DrcData_Settings(w)->violations.size(), 0u);
    Node_FreeListHeader(pieces);
    Item_FreeAll(&borders);
}

} // namespace
