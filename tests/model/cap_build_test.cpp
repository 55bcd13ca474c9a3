// Builders of custom aperture definition items: standard shapes drawn as items.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "design_test_fixture.h"
#include "model/cap_build.h"
#include "model/cap_shape.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

// Each test builds into the items of one empty definition, which the fixture owns. The builders
// answer 0 when they accept their sizes and 1 when they refuse them.
class CapBuildTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Undo_PushTag(w_, 0);
        def = Obj_NewCapDef("B");
    }
    void TearDown() override
    {
        Obj_FreeCapDef(w_, def);
        Undo_PopTag(w_);
        DesignTest::TearDown();
    }
    int recognise(GeomPoint* c, int32_t sizes[2]) { return Obj_RecognizeShape(w_, def->items, c, sizes); }
    CapDef* def = nullptr;
};

TEST_F(CapBuildTest, LinesOfRectanglesAndOblongsAreRecognisedBack)
{
    GeomPoint c{};
    int32_t sizes[2] = {};
    ASSERT_EQ(Obj_AddRectAsLine(w_, def->items, 100, 20, 0, 0), 0);
    EXPECT_EQ(recognise(&c, sizes), kCapShapeRect);
    EXPECT_EQ(sizes[0], 100);
    EXPECT_EQ(sizes[1], 20);
    // Recognition judges the whole list, so the rectangle must go before the oblong is added.
    Item_FreeAll(def->items);
    Obj_AddOblongAsLine(w_, def->items, 20, 120, 5, 5);
    EXPECT_EQ(recognise(&c, sizes), kCapShapeOblong);
    EXPECT_EQ(sizes[0], 20);
    EXPECT_EQ(sizes[1], 120);
    EXPECT_EQ(c.x, 5);
}

TEST_F(CapBuildTest, RoundedRectangleWithCornersTooLargeAddsNothing)
{
    // Two corners of radius 50 use up the whole side of 100. The answer is 0 here as well, so only
    // the item count shows that nothing was added.
    EXPECT_EQ(Obj_AddRoundedRect(w_, def->items, 100, 100, 50), 0);
    EXPECT_EQ(def->items->count, 0);
    EXPECT_EQ(Obj_AddRoundedRect(w_, def->items, 100, 100, 10), 0);
    EXPECT_EQ(def->items->count, 1);
}

TEST_F(CapBuildTest, TriangleIsAClosedPolygonOfFourVertices)
{
    ASSERT_EQ(Obj_AddTriangle(w_, def->items, 100, 50), 0);
    const Item* t = Item_First(def->items);
    // The fourth vertex repeats the first to close the outline.
    EXPECT_EQ(Vtx_ListCount(t->poly.outline), 4);
    EXPECT_EQ(Vtx_Last(t->poly.outline)->x, 0);
    EXPECT_EQ(Obj_AddTriangle(w_, def->items, 0, 50), 1);
    EXPECT_EQ(Obj_AddEllipse(w_, def->items, 0, 50), 1);
}

TEST_F(CapBuildTest, ThermalsMakeOneSectorPerSpoke)
{
    EXPECT_EQ(Obj_AddThermal4(w_, def->items, 1000, 600, 100, 0, 0), 0);
    EXPECT_EQ(def->items->count, 4);
    // The two sectors join the four already in the list, which makes 6.
    EXPECT_EQ(Obj_AddThermal2Y(w_, def->items, 1000, 600, 100, 0, 0), 0);
    EXPECT_EQ(def->items->count, 6);
    // The outer size must exceed the inner one; swapped sizes are refused with 1.
    EXPECT_EQ(Obj_AddThermal4(w_, def->items, 600, 1000, 100, 0, 0), 1);
}

// Spokes as wide as the inner circle lets four of them be (2 x 0.7071 x the inner radius) meet
// on it: each quarter ends in that point, never in an inner arc run the whole circle round.
TEST_F(CapBuildTest, ThermalSpokesThatMeetOnTheInnerCircleEndEachQuarterInAPoint)
{
    struct Row {
        int32_t inner, half;
    };
    // g = round(inner / 2 x 0.7071): the spokes 2g wide, and a unit narrower.
    const Row rows[] = {{635000, 224506}, {635000, 224505}, {162000, 57276}, {162000, 57275}};
    for (const Row& row : rows) {
        const int32_t half = row.half;
        SCOPED_TRACE(half);
        Item_FreeAll(def->items);
        ASSERT_EQ(Obj_AddThermal4(w_, def->items, 762000, row.inner, 2 * half, 0, 0), 0);
        ASSERT_EQ(def->items->count, 4);
        for (const Item* q = Item_First(def->items); q; q = q->next) {
            double inner = 1e18;
            int32_t nearAxis = INT32_MAX;
            for (const Vertex* v = Vtx_First(q->poly.outline); v; v = Vtx_Next(v)) {
                // The vertex closest to the centre must lie on the inner circle, so no quarter
                // reaches inside it.
                inner = std::min(inner, std::hypot(double(v->x), double(v->y)));
                // The spokes run along the axes. The smallest distance of a vertex from either
                // axis shows whether a quarter cuts into a spoke; one unit is allowed for
                // rounding.
                nearAxis = std::min(nearAxis, std::min(std::abs(v->x), std::abs(v->y)));
            }
            EXPECT_NEAR(inner, row.inner / 2, 2.0);
            EXPECT_GE(nearAxis, half - 1);
        }
    }
}

// Spokes of no width at steps of whole degrees: the corners' rounding leaves every sector its inner
// arc (no sector cut short at a point of the inner circle).
TEST_F(CapBuildTest, SpokesOfNoWidthKeepEveryInnerArc)
{
    for (int spokes = 3; spokes <= 36; ++spokes) {
        SCOPED_TRACE(spokes);
        for (int32_t inner : {6000, 6001, 777, 999999}) {
            Item_FreeAll(def->items);
            ASSERT_EQ(Obj_AddThermalOfType(w_, 0, 1000001, inner, spokes, 0, 0.0, def), 0);
            // With both arcs a sector has at least four corners and the repeated closing vertex,
            // five in all. One ending in a point could have only four.
            ASSERT_EQ(def->items->count, spokes);
            for (const Item* q = Item_First(def->items); q; q = q->next)
                EXPECT_GE(Vtx_ListCount(q->poly.outline), 5) << "an inner arc as well as the outer";
        }
    }
}

// Seven spokes step by 51 whole degrees (not 360 / 7).
TEST_F(CapBuildTest, ThermalOfSevenSpokesStepsByWholeDegrees)
{
    ASSERT_EQ(Obj_AddThermalOfType(w_, 1, 10000, 6000, 7, 1000, 0.0, def), 0);
    ASSERT_EQ(def->items->count, 7);
    // atan2 answers from -180 to 180 degrees. Negative angles are moved up by a full turn, so -54
    // becomes 306 and a later sector compares as the larger angle.
    auto startAngle = [](const Item* arc) {
        double a = std::atan2(double(arc->arc.sy), double(arc->arc.sx)) * 57.29577951308232;
        return a < 0 ? a + 360.0 : a;
    };
    // From the first sector to the last are six steps, 6 x 51 = 306 degrees. Steps of 360 / 7
    // would give about 308.6, far outside the tolerance.
    EXPECT_NEAR(startAngle(Item_Last(def->items)) - startAngle(Item_First(def->items)), 6 * 51.0, 0.05);
    // No spokes would mean a division by zero, so the count is refused. With 361 the whole-number
    // step 360 / 361 is 0.
    EXPECT_EQ(Obj_AddThermalOfType(w_, 0, 10000, 6000, 0, 1000, 0.0, def), 1);
    EXPECT_EQ(Obj_AddThermalOfType(w_, 0, 10000, 6000, 361, 1000, 0.0, def), 1) << "a step of 0 degrees";
    // The refused calls left the list as it was.
    EXPECT_EQ(def->items->count, 7);
    EXPECT_EQ(Obj_AddThermalOfType(w_, 0, 10000, 6000, 4, 1000, 0.0, nullptr), 1);
}

TEST_F(CapBuildTest, ListTraitsFindClearPolygonAndFlatLines)
{
    // The values start at -1, so a result of 0 shows that the function wrote it.
    int clear = -1, polygon = -1, flat = -1;
    Obj_AddSquareWithHole(w_, def->items, 1000, 200);
    Obj_ItemListTraits(def->items, &clear, &polygon, &flat);
    EXPECT_EQ(clear, 1);
    EXPECT_EQ(polygon, 0);
    EXPECT_EQ(flat, 1);
    // Equal outer and inner sizes leave no ring, so the donut is refused.
    EXPECT_EQ(Obj_AddSquareDonutOfType(w_, 2, 100, 100, def), 1);
}

} // namespace
