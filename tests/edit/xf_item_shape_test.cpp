// Shape operations on single items about the origin, polygon counts, generated custom aperture
// names, the design-rule markers' editor rule and the default unit resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_names.h"
#include "core/msg_catalog.h"
#include "edit/shape/xf_item_shape.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "support/vertex_check.h"
#include "support/vertex_ring.h"
#include "support/test_paths.h"

namespace {

// The checks here concern geometry and counts only, so one attribute record serves all the items,
// passed by address each time.
const DrawAttr kAttr{nullptr, 0, 0, 0};

TEST(ItemShapeTest, ScalingRoundsHalfAwayFromZero)
{
    // Halving gives 1.5, -1.5 and 3.5, expected as 2, -2 and 4. The negative value matters: adding
    // 0.5 and flooring would turn -1.5 into -1.
    Item* line = Item_NewLine(Test_Ring({{3, -3}, {100, 7}}), &kAttr);
    Xf_ScaleItem(line, 0.5);
    EXPECT_EQ(VertexPointsText(line->line.vertices), "2,-2 50,4");
    // The centre's y halves to 2.5 and must become 3, which rules out rounding halves to the even
    // number; the line's values could not tell the two rules apart.
    Item* circle = Item_NewCircle(-3, 5, 3, &kAttr);
    Xf_ScaleItem(circle, 0.5);
    EXPECT_EQ(circle->circle.cx, -2);
    EXPECT_EQ(circle->circle.cy, 3);
    EXPECT_EQ(circle->circle.radius, 2);
    // The radius is 2 by now, so the product of 2e12 is far beyond a 32-bit integer and has to be
    // clamped before conversion.
    Xf_ScaleItem(circle, 1e12);
    EXPECT_EQ(circle->circle.radius, kGeomLimit) << "a huge factor saturates instead of wrapping";
    Item_Free(line);
    Item_Free(circle);
}

TEST(ItemShapeTest, MirroringAnArcTwiceRestoresItExactly)
{
    // The arguments are centre (1000, 2000), radius 5000, start (6000, 2000) and end (1000, 7000).
    // Negating x reverses the sweep, so the two ends must swap for the arc to keep its direction:
    // it then starts at (-1000, 7000) and ends at (-6000, 2000).
    Item* arc = Item_NewArc(1000, 2000, 5000, 6000, 2000, 1000, 7000, &kAttr);
    ASSERT_NE(arc, nullptr);
    // Copies, because the mirror works on the item in place.
    const ItemArcTail before = arc->arc;
    const Box box = arc->box;
    Xf_MirrorItemX(arc);
    EXPECT_EQ(arc->arc.cx, -1000);
    EXPECT_EQ(arc->arc.sx, -1000) << "start and end exchanged";
    EXPECT_EQ(arc->arc.ex, -6000);
    Xf_MirrorItemX(arc);
    EXPECT_EQ(arc->arc.cx, before.cx);
    EXPECT_EQ(arc->arc.cy, before.cy);
    EXPECT_EQ(arc->arc.radius, before.radius);
    EXPECT_EQ(arc->arc.sx, before.sx);
    EXPECT_EQ(arc->arc.sy, before.sy);
    EXPECT_EQ(arc->arc.ex, before.ex);
    EXPECT_EQ(arc->arc.ey, before.ey);
    EXPECT_EQ(arc->box.xmin, box.xmin);
    EXPECT_EQ(arc->box.ymax, box.ymax);
    Item_Free(arc);
}

TEST(ItemShapeTest, MirroringAPolygonKeepsItsOrientationAndMirrorsItsVoids)
{
    // Rings repeat their first vertex to close. Negating y alone would turn this clockwise ring
    // counterclockwise, so the vertex order is reversed as well, with (0, 0) still first; the void
    // gets the same treatment.
    Item* polygon = Item_NewPolygon(Test_Ring({{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}}), &kAttr, 0, kPolyPlain);
    ASSERT_NE(polygon, nullptr);
    Item_AddPolygon(polygon->poly.voids, Test_Ring({{5, 2}, {5, 4}, {8, 4}, {8, 2}, {5, 2}}), &kAttr, 0, kPolyPlain);
    Xf_MirrorItemY(polygon);
    EXPECT_EQ(VertexPointsText(polygon->poly.outline), "0,0 20,0 20,-10 0,-10 0,0") << "reversed: still clockwise";
    EXPECT_EQ(VertexPointsText(Item_First(polygon->poly.voids)->poly.outline), "5,-2 8,-2 8,-4 5,-4 5,-2");
    EXPECT_EQ(polygon->box.ymin, -10);
    EXPECT_EQ(polygon->box.ymax, 0);
    Item_Free(polygon);
}

TEST(ItemShapeTest, RotatingByQuarterTurnsIsExactAndARectangleStaysTheBoxItSpans)
{
    // A positive angle turns counterclockwise, taking (x, y) to (-y, x), so (1000, 333) lands on
    // (-333, 1000).
    Item* line = Item_NewLine(Test_Ring({{1000, 0}, {1000, 333}}), &kAttr);
    Xf_RotateItem(line, 90.0);
    EXPECT_EQ(VertexPointsText(line->line.vertices), "0,1000 -333,1000");
    // The corner (10, 20) goes to (-20, 10) and (30, 60) to (-60, 30), so the minimum and maximum
    // x must be sorted again after the turn.
    Item* rect = Item_NewRect(nullptr, 10, 20, 30, 60, &kAttr);
    ASSERT_NE(rect, nullptr);
    Xf_RotateItem(rect, 90.0);
    EXPECT_EQ(rect->rect.rect.xmin, -60);
    EXPECT_EQ(rect->rect.rect.ymax, 30);
    EXPECT_EQ(rect->rect.rect.xmax, -20);
    EXPECT_EQ(rect->rect.rect.ymin, 10);
    EXPECT_EQ(rect->box.xmin, -60);
    // A quarter arc of radius 1000 from (1000, 0) to (0, 1000); the half turn puts it in the
    // opposite quadrant, and its box must follow.
    Item* arc = Item_NewArc(0, 0, 1000, 1000, 0, 0, 1000, &kAttr);
    Xf_RotateItem(arc, 180.0);
    EXPECT_EQ(arc->arc.sx, -1000);
    EXPECT_EQ(arc->arc.ey, -1000);
    EXPECT_EQ(arc->box.xmin, -1000);
    EXPECT_EQ(arc->box.ymin, -1000);
    for (Item* i : {line, rect, arc})
        Item_Free(i);
}

TEST(ItemShapeTest, PolygonCountsCountTheOutlineAndEveryVoid)
{
    Item* polygon = Item_NewPolygon(Test_Ring({{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}}), &kAttr, 0, kPolyPlain);
    // This void has more vertices than the outline, so the largest count cannot simply be the
    // outline's. Closing vertices are counted too.
    Item_AddPolygon(polygon->poly.voids, Test_Ring({{5, 2}, {5, 4}, {6, 5}, {8, 4}, {8, 2}, {5, 2}}), &kAttr, 0, kPolyPlain);
    Item_AddPolygon(polygon->poly.voids, Test_Ring({{11, 2}, {11, 4}, {14, 4}, {11, 2}}), &kAttr, 0, kPolyPlain);
    // Starting at -1 exposes an output that is left unwritten.
    int32_t total = -1, rings = -1, largest = -1;
    Xf_PolygonCounts(polygon, &total, &rings, &largest);
    EXPECT_EQ(total, 5 + 6 + 4);
    EXPECT_EQ(rings, 3);
    EXPECT_EQ(largest, 6);
    Item* line = Item_NewLine(Test_Ring({{0, 0}, {1, 1}}), &kAttr);
    // An item that is not a polygon must overwrite the earlier 15, 3 and 6 with zeros.
    Xf_PolygonCounts(line, &total, &rings, &largest);
    EXPECT_EQ(total + rings + largest, 0);
    // A null item with null outputs has to be accepted; getting past this call is the whole check.
    Xf_PolygonCounts(nullptr, nullptr, nullptr, nullptr);
    Item_Free(polygon);
    Item_Free(line);
}

TEST(ItemShapeTest, TheDefaultResolutionIsTenForMilsAndAHundredForEveryOtherUnit)
{
    EXPECT_EQ(Edit_DefaultResolution(0), 10);
    EXPECT_EQ(Edit_DefaultResolution(1), 100);
    EXPECT_EQ(Edit_DefaultResolution(7), 100);
}

// Opens the message catalog before building the design and tears the two down in reverse order.
class CapNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&f);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f);
        Msg_CloseCatalog();
    }
    FixtureDesign f;
};

TEST_F(CapNameTest, TakenNamesTryTheTenDigitsAndThenOverflowNames)
{
    const int type = 1;
    const int32_t x = Units_FromUserCurrent(f.w, 10);
    const int32_t y = Units_FromUserCurrent(f.w, 20);
    // The name is made of two letters of the type's name, the position in user units and the angle
    // rounded to whole degrees: 44.5 gives A45.
    const std::string base = std::string(Ap_TypeNameText(type)).substr(0, 2) + "X10Y20A45";
    std::vector<std::string> names;
    // Thirteen identical requests cover the plain name, the ten digit suffixes and two overflow
    // names. Each definition stays in the design, which is what makes its name taken for the next
    // request.
    for (int i = 0; i < 13; ++i) {
        CapDef* def = Edit_AddNamedCap(f.w, type, x, y, 44.5);
        ASSERT_NE(def, nullptr);
        names.push_back(def->name);
    }
    EXPECT_EQ(names[0], base);
    EXPECT_EQ(names[1], base + "0");
    EXPECT_EQ(names[10], base + "9");
    EXPECT_EQ(names[11], "OVF0");
    EXPECT_EQ(names[12], "OVF1");
    // The lookup must match the whole name, since ten other definitions begin with the same text.
    EXPECT_EQ(Obj_FindCapDef(Obj_DesignCapDefs(f.w, 0), base.c_str())->name, base);
}

TEST_F(CapNameTest, DesignRuleMarkersAreDrawnOnlyInTheCamEditor)
{
    // Only the editor mode differs between the two calls, so it alone decides the answer.
    f.w->editorMode = kEditorPart;
    EXPECT_EQ(Edit_DrawErrorMarkers(f.w, 0), 0);
    f.w->editorMode = kEditorCam;
    EXPECT_EQ(Edit_DrawErrorMarkers(f.w, 0), 1);
}

} // namespace
