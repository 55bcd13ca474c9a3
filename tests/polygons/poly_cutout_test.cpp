// Holes cut out of polygons that may already have voids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_union.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/vertex_ring.h"

namespace {

// Tests cutting rectangles out of polygons and turning a stroked path into its outline and the
// areas it encloses. CutOutTest builds polygons in items and passes a ring with its box to
// PolyUnion_CutOut, which puts the resulting pieces in a list the test names. PathOutlineTest
// reuses that fixture, with items now receiving the enclosed areas and the outline kept in a
// member. While a test runs, the workspace's draw attributes point at the fixture's own.
struct HoleRect {
    int32_t x0, y0, x1, y1;
};

// Closed by repeating the first corner. The corners run counter-clockwise with y upwards.
SList* ring(HoleRect r) { return Test_Ring({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}}); }

// Box takes its members as xmin, ymax, xmax, ymin: the rectangle {8000, 2000, 12000, 4000} becomes
// {8000, 4000, 12000, 2000}.
Box boxOf(HoleRect r) { return Box{r.x0, r.y1, r.x1, r.y0}; }

class CutOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        w = f.w;
        items = Node_NewList();
        attr = DrawAttr{f.top, -1, 1, 0};
        // The workspace will point into this test object, so TearDown must put the old pointer
        // back before the object goes.
        saved = w->drawAttr;
        w->drawAttr = &attr;
    }
    void TearDown() override
    {
        w->drawAttr = saved;
        Item_FreeList(items);
        Fixture_Destroy(&f);
    }
    // A polygon of the outline with the voids, in the item list.
    Item* polygon(HoleRect outline, const std::vector<HoleRect>& voids)
    {
        Item* p = PolyEng_AddPolygonFromVerticesNoUndo(items, ring(outline), &attr, 1);
        // Voids hang in the polygon's own list, so items->count counts polygons only.
        for (HoleRect v : voids)
            PolyEng_AddPolygonFromVerticesNoUndo(p->poly.voids, ring(v), &attr, -1);
        return p;
    }
    // Answers 1 when the cut changes the polygon and 0 when it doesn't. The ring remains the
    // caller's and is freed here after the call.
    int cut(Item* p, HoleRect v, SList* out)
    {
        SList* outline = ring(v);
        const int r = PolyUnion_CutOut(w, p, outline, boxOf(v), out);
        Vtx_FreeList(outline, 1);
        return r;
    }
    FixtureDesign f;
    Workspace* w = nullptr;
    SList* items = nullptr;
    DrawAttr attr{};
    DrawAttr* saved = nullptr;
};

// A result of 0 comes with an empty output list, so pieces, netArea and voidCount are then 0 too,
// not the values of the untouched polygon. The whole square counts as 100 in netArea.
struct CutOutRow {
    std::vector<HoleRect> voids;
    HoleRect cut;
    int result;
    int pieces;
    double netArea; // of the pieces together, in millions of square units
    int voidCount;  // over the pieces
    const char* what;
};

class CutOutTable : public CutOutTest, public ::testing::WithParamInterface<CutOutRow> {};

// The polygon is the square 0..10000 in both directions.
TEST_P(CutOutTable, Rows)
{
    const CutOutRow& r = GetParam();
    Item* p = polygon({0, 0, 10000, 10000}, r.voids);
    SList* out = Node_NewList();
    EXPECT_EQ(cut(p, r.cut, out), r.result) << r.what;
    EXPECT_EQ(out->count, r.pieces) << r.what;
    double area = 0;
    int voids = 0;
    for (const Item* piece = Item_First(out); piece; piece = piece->next) {
        area += PolyEng_NetArea(piece);
        voids += piece->poly.voids->count;
        EXPECT_EQ(PolyEng_GetOrientation(piece->poly.outline), 1) << r.what;
    }
    EXPECT_NEAR(area, r.netArea, 1e-6) << r.what;
    EXPECT_EQ(voids, r.voidCount) << r.what;
    // The cut works from the polygon without altering it; replacing it by the pieces is left to
    // the caller, as the undo test does.
    EXPECT_EQ(p->poly.voids->count, int(r.voids.size())) << "the polygon keeps its own voids: " << r.what;
    Item_FreeList(out);
}

// Areas add up by hand. Merging two voids: they take 4 + 4, the cut of 3000 by 500 takes 1.5 but
// overlaps each void by 0.5, so 100 - 8.5 = 91.5. The split with two voids: 100 - 20 for the bar -
// 1 - 1 = 78. The notch loses just the 2000 by 2000 inside the edge, so 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutTable,
    ::testing::Values(
        CutOutRow{{}, {20000, 0, 30000, 1000}, 0, 0, 0, 0, "outside: nothing changes"},
        CutOutRow{{}, {2000, 2000, 4000, 4000}, 1, 1, 96, 1, "inside: a new void"},
        CutOutRow{{}, {8000, 2000, 12000, 4000}, 1, 1, 96, 0, "across the right edge: a notch"},
        CutOutRow{{}, {4000, -1000, 6000, 11000}, 1, 2, 80, 0, "a bar across splits the polygon in two"},
        CutOutRow{{{1000, 1000, 5000, 5000}}, {2000, 2000, 3000, 3000}, 0, 0, 0, 0, "inside an existing void"},
        CutOutRow{{{1000, 1000, 3000, 3000}, {4000, 1000, 6000, 3000}}, {2000, 2000, 5000, 2500}, 1, 1, 91.5, 1,
               "overlapping two voids merges them"},
        CutOutRow{{{1000, 1000, 2000, 2000}}, {8000, 2000, 12000, 4000}, 1, 1, 95, 1,
               "a notch keeps a void it misses"},
        CutOutRow{{{1000, 1000, 2000, 2000}, {8000, 8000, 9000, 9000}}, {4000, -1000, 6000, 11000}, 1, 2, 78, 2,
               "each piece of a split keeps its own void"},
        CutOutRow{{{3000, 3000, 4000, 4000}}, {2000, 2000, 5000, 5000}, 1, 1, 91, 1,
               "a void inside the cut-out goes"}));

TEST_F(CutOutTest, UndoingTheCutGivesThePolygonBack)
{
    Item* p = polygon({0, 0, 10000, 10000}, {{1000, 1000, 2000, 2000}});
    // Closes the step here, so that the undo below takes back only the cut and the deletion.
    Undo_EndStep(w);
    // The pieces go into the same list as the polygon, which stays there until Item_Delete; the
    // count of 2 is the pieces alone.
    ASSERT_EQ(cut(p, {4000, -1000, 6000, 11000}, items), 1);
    Item_Delete(w, items, p, 0);
    EXPECT_EQ(items->count, 2);
    Undo_UndoStep(w);
    ASSERT_EQ(items->count, 1);
    // Undo brings back the same item, not a copy, so pointers to it hold again.
    EXPECT_EQ(Item_First(items), p);
    EXPECT_EQ(p->poly.voids->count, 1);
    EXPECT_NEAR(PolyEng_NetArea(p), 99, 1e-6);
}

} // namespace

namespace {

// Outline vertices are expected on multiples of this, and the path sizes are multiples too, so
// straight-sided areas can be compared exactly.
constexpr int32_t kGrid = 127;

// A border path stroked with its aperture: the outline of the stroke and the areas it encloses.
class PathOutlineTest : public CutOutTest {
protected:
    SList* path(std::initializer_list<GeomPoint> pts) { return Test_Ring(pts); }
    // Frees the path it is given, so callers build it in the call. An aperture of -1 means the
    // width alone sets the pen. TearDown frees a single outline, so each test strokes one path.
    void stroke(SList* p, int32_t aperture, int32_t width)
    {
        ASSERT_EQ(PolyUnion_PathOutline(w, p, &outline, items, aperture, width), 1);
        ASSERT_NE(outline, nullptr);
        Vtx_FreeList(p, 1);
    }
    void TearDown() override
    {
        Vtx_FreeList(outline, 1);
        CutOutTest::TearDown();
    }
    SList* outline = nullptr;
};

TEST_F(PathOutlineTest, AClosedSquareBorderGivesTheRingsOuterOutlineAndTheAreaInside)
{
    const int32_t side = 800 * kGrid, width = 100 * kGrid, r = width / 2;
    stroke(path({{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}}), -1, width);
    // The outline runs the opposite way to the enclosed areas, which have orientation 1.
    EXPECT_EQ(PolyEng_GetOrientation(outline), -1);
    const Vertex* f = Vtx_First(outline);
    const Vertex* l = Vtx_Last(outline);
    EXPECT_TRUE(f->x == l->x && f->y == l->y) << "closed";
    for (const Vertex* v = f; v; v = Vtx_Next(v)) {
        EXPECT_EQ(v->x % kGrid, 0);
        EXPECT_EQ(v->y % kGrid, 0);
        // A vertex on the boundary doesn't count as inside, so a hit would mean a leftover loop.
        EXPECT_FALSE(PolyEng_IsPointInside(v->x, v->y, outline)) << "no loop left inside the outer outline";
    }
    // The outer square of side + width, its corners rounded by outer chords of 45 degrees at most.
    const double outer = double(side + width) * (side + width);
    const double area = std::fabs(PolyEng_SignedArea(outline));
    EXPECT_LT(area, outer);
    // True arcs would take (4 - pi) * r * r off the four corners; chords lying outside the arcs
    // take less.
    EXPECT_GT(area, outer - (4 - M_PI) * double(r) * r);
    ASSERT_EQ(items->count, 1) << "one enclosed area";
    const Item* inside = Item_First(items);
    // Inner corners stay sharp, so the area is exactly a square of 700 grid steps a side.
    EXPECT_DOUBLE_EQ(std::fabs(PolyEng_SignedArea(inside->poly.outline)), double(side - width) * (side - width));
    EXPECT_EQ(inside->poly.option, 1);
    EXPECT_EQ(PolyEng_GetOrientation(inside->poly.outline), 1);
}

TEST_F(PathOutlineTest, AnOpenSegmentIsAStadiumEnclosingNothing)
{
    const int32_t len = 1000 * kGrid, width = 100 * kGrid, r = width / 2;
    stroke(path({{0, 0}, {len, 0}}), -1, width);
    EXPECT_EQ(items->count, 0);
    const double area = std::fabs(PolyEng_SignedArea(outline));
    EXPECT_GT(area, double(len) * width + M_PI * r * r * 0.99);
    // The upper limit is the area with square ends, r beyond each end point.
    EXPECT_LT(area, double(len) * width + 4.0 * r * r);
    EXPECT_TRUE(PolyEng_IsPointInside(len + r - kGrid, 0, outline)) << "the cap reaches past the end";
    EXPECT_FALSE(PolyEng_IsPointInside(len + r + kGrid, 0, outline));
}

TEST_F(PathOutlineTest, AnLShapedPathIsOneOutline)
{
    const int32_t len = 1000 * kGrid, width = 100 * kGrid;
    stroke(path({{0, 0}, {len, 0}, {len, len}}), -1, width);
    EXPECT_EQ(items->count, 0);
    EXPECT_TRUE(PolyEng_IsPointInside(len / 2, 0, outline));
    EXPECT_TRUE(PolyEng_IsPointInside(len, len / 2, outline));
    // The offset (4000, -4000) from the corner is about 5657 away, within the radius of 6350. The
    // next point, 6223 off both ways, is about 8801 away and so outside.
    EXPECT_TRUE(PolyEng_IsPointInside(len + 4000, -4000, outline)) << "the corner is round";
    EXPECT_FALSE(PolyEng_IsPointInside(len + width / 2 - kGrid, -width / 2 + kGrid, outline)) << "not square";
    EXPECT_FALSE(PolyEng_IsPointInside(len / 2, len / 2, outline));
}

// The design's D-code table holds the apertures a border is drawn with.
class PathApertureTest : public PathOutlineTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        // The base SetUp has to be called from here: it sets w and items, which the test body
        // uses.
        PathOutlineTest::SetUp();
        Dcode_RegisterUndoKinds();
    }
};

TEST_F(PathApertureTest, ASquareApertureSweepsARectangle)
{
    const int32_t side = 100 * kGrid, len = 1000 * kGrid;
    const int32_t index = Dcode_Define(Dcode_TableOf(w), kApTypeSquare, side, 0, 0, nullptr, nullptr);
    ASSERT_GE(index, 0);
    // The aperture is passed as its table index, not its D-code number, and the width is 0 because
    // the aperture gives the size.
    stroke(path({{0, 0}, {len, 0}}), index, 0);
    EXPECT_EQ(items->count, 0);
    // The square reaches 50 grid steps past each end: 1100 by 100 steps in all.
    EXPECT_DOUBLE_EQ(std::fabs(PolyEng_SignedArea(outline)), double(len + side) * side) << "square ends, no caps";
    EXPECT_EQ(PolyEng_GetOrientation(outline), -1);
}

TEST_F(PathOutlineTest, WithoutAWidthThePathItselfIsTheOutline)
{
    // 1000 is no multiple of kGrid, yet the area is exactly 1e6: without a width the points are
    // not moved to the grid.
    stroke(path({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}), -1, 0);
    EXPECT_EQ(PolyEng_GetOrientation(outline), -1);
    EXPECT_DOUBLE_EQ(std::fabs(PolyEng_SignedArea(outline)), 1e6);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(PolyEng_GetOrientation(Item_First(items)->poly.outline), 1);
    // The call is given no layer; f.top is the one in the draw attributes SetUp installed.
    EXPECT_EQ(Item_First(items)->layer, f.top);
}

} // namespace
