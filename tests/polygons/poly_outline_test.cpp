// Outline offset, cut-line splitting and the nesting of polygon lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_nest.h"
#include "polygons/poly_outline.h"
#include "support/design_fixture.h"
#include "support/vertex_ring.h"

namespace {

// Outlines are built as closed vertex rings, passed through offsetting, cut-line splitting or
// nesting, and checked by vertex count, bounding box and item identity. The shared fixture
// supplies a workspace, an item list that receives the polygons, and drawing attributes. Rings
// handed to the offset and split calls stay with the test, which frees them. Rings given to a new
// polygon are not freed here; the item list is released at teardown, before the design. Squares
// run counter-clockwise, with the first corner repeated as the fifth vertex.
SList* outlineSquare(int32_t a, int32_t b) { return Test_Ring({{a, a}, {b, a}, {b, b}, {a, b}, {a, a}}, 1); }

Box outlineBox(const SList* list)
{
    // The fields are in the order xmin, ymax, xmax, ymin. Each starts at the opposite extreme so
    // that the first vertex replaces all four; an empty list gives this inverted box back.
    Box b{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        b.xmin = std::min(b.xmin, v->x), b.xmax = std::max(b.xmax, v->x);
        b.ymin = std::min(b.ymin, v->y), b.ymax = std::max(b.ymax, v->y);
    }
    return b;
}

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        w = f.w;
        items = Node_NewList();
        attr = DrawAttr{f.top, -1, 1, 0};
    }
    void TearDown() override
    {
        Item_FreeList(items);
        Fixture_Destroy(&f);
    }
    FixtureDesign f;
    Workspace* w = nullptr;
    SList* items = nullptr;
    DrawAttr attr{};
};

TEST_F(OutlineTest, CounterClockwiseSquareShrinksWithSharpCorners)
{
    SList* in = outlineSquare(0, 1000);
    SList* out = nullptr;
    ASSERT_EQ(Outline_Offset(w, in, &out, 100.0, 0), 1);
    EXPECT_EQ(out->count, 5);
    const Box b = outlineBox(out);
    EXPECT_EQ(b.xmin, 100);
    EXPECT_EQ(b.xmax, 900);
    EXPECT_EQ(b.ymin, 100);
    EXPECT_EQ(b.ymax, 900);
    Vtx_FreeList(in, 1);
    Vtx_FreeList(out, 1);
}

TEST_F(OutlineTest, ClockwiseSquareGrowsWithRoundedCorners)
{
    // A 90-degree corner at 30 degrees a sector takes three chords, so four points; four corners
    // and the closing vertex make 17.
    w->settings->sectorAngle = 30.0;
    SList* in = PolyEng_ReverseVertices(outlineSquare(0, 1000));
    SList* out = nullptr;
    ASSERT_EQ(Outline_Offset(w, in, &out, 100.0, 0), 1);
    const Box b = outlineBox(out);
    EXPECT_EQ(b.xmin, -100);
    EXPECT_EQ(b.ymax, 1100);
    EXPECT_EQ(out->count, 4 * 4 + 1) << "each 90-degree corner: P1, two chord points, P2";
    // The same pointer receives the second result, so the first list has to be freed before that
    // call.
    Vtx_FreeList(out, 1);
    w->settings->sectorAngle = 0.0;
    ASSERT_EQ(Outline_Offset(w, in, &out, 100.0, 0), 1);
    EXPECT_EQ(out->count, 4 * 2 + 1) << "no sector angle: the single chord P1-P2";
    Vtx_FreeList(in, 1);
    Vtx_FreeList(out, 1);
}

// Square 0..1000 with a hole 400..600 reached from the top edge by a cut line at x = 500.
SList* outlineCutRegion(int32_t gap)
{
    // The hole is walked clockwise, against the outer boundary. The cut goes down at x = 500 + gap
    // and comes back up at x = 500, so a gap of 0 makes both sides coincide.
    return Test_Ring({{0, 0}, {1000, 0}, {1000, 1000}, {500 + gap, 1000}, {500 + gap, 600}, {600, 600}, {600, 400},
                 {400, 400}, {400, 600}, {500, 600}, {500, 1000}, {0, 1000}, {0, 0}}, 1);
}

// One row gives the distance between the two sides of the cut, the expected return value and the
// expected number of voids.
struct CutRow {
    int32_t gap;
    int outer;
    int voids;
};

class CutLines : public OutlineTest, public ::testing::WithParamInterface<CutRow> {};

TEST_P(CutLines, SplitWithinTheTolerance)
{
    SList* region = outlineCutRegion(GetParam().gap);
    EXPECT_EQ(Region_SplitCutLines(w, &attr, region, items, 1.0, 0), GetParam().outer);
    // One polygon is left in each row: a cut that is not recognised stays in its outline as a
    // slit.
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(Item_First(items)->poly.voids->count, GetParam().voids);
    if (GetParam().voids) {
        const Item* hole = Item_First(Item_First(items)->poly.voids);
        const Box b = outlineBox(hole->poly.outline);
        EXPECT_EQ(b.xmin, 400);
        EXPECT_EQ(b.ymax, 600);
    }
    Vtx_FreeList(region, 1);
}

// The tolerance is 1.0 and inclusive: gaps of 0 and 1 free the hole as a void, a gap of 2 does
// not.
INSTANTIATE_TEST_SUITE_P(Rows, CutLines, ::testing::Values(CutRow{0, 1, 1}, CutRow{1, 1, 1}, CutRow{2, 1, 0}));

TEST_F(OutlineTest, BoundaryWithoutCutLinesIsOnePolygon)
{
    SList* square = outlineSquare(0, 1000);
    EXPECT_EQ(Region_SplitCutLines(w, &attr, square, items, 1.0, 0), 1);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(Item_First(items)->poly.outline->count, 5);
    Vtx_FreeList(square, 1);
}

TEST_F(OutlineTest, CleanDeletesIslandsInsideLargerPolygons)
{
    Item* big = PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(0, 1000), &attr, 1);
    PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(100, 200), &attr, 1);
    Item* apart = PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(2000, 2100), &attr, 1);
    // The square 100..200 lies within 0..1000 and goes; the one at 2000 touches neither and stays.
    EXPECT_EQ(PolyNest_Clean(w, items), 1);
    ASSERT_EQ(items->count, 2);
    EXPECT_EQ(Item_First(items), apart) << "smallest first";
    EXPECT_EQ(Item_First(items)->next, big);
}

TEST_F(OutlineTest, ImportNestingMakesHolesVoidsAndIslandsPolygons)
{
    Item* big = PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(0, 1000), &attr, 1);
    PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(100, 900), &attr, 1);    // drawn inside: a hole
    PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(300, 700), &attr, 1);    // inside that: an island
    PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(5000, 5100), &attr, -1); // a hole in nothing
    // This hole lies inside all three nested squares, and must go to the innermost, 300..700. Its
    // pointer is kept to show that the item itself is moved, not replaced by a copy.
    Item* hole = PolyEng_AddPolygonFromVerticesNoUndo(items, outlineSquare(400, 450), &attr, -1);
    ASSERT_NE(hole, nullptr);
    PolyNest_ForImport(w, items);
    // Of five items two become voids and the hole at 5000, with no polygon around it, is dropped.
    ASSERT_EQ(items->count, 2);
    EXPECT_EQ(Item_First(items), big);
    EXPECT_EQ(big->poly.voids->count, 1);
    EXPECT_EQ(outlineBox(Item_First(big->poly.voids)->poly.outline).xmin, 100);
    const Item* island = Item_First(items)->next;
    EXPECT_EQ(outlineBox(island->poly.outline).xmin, 300);
    ASSERT_EQ(island->poly.voids->count, 1) << "the hole drawn in the island";
    EXPECT_EQ(Item_First(island->poly.voids), hole);
}

} // namespace
