// The analysis objects of the aperture shapes: built once, covering exactly the flash, dropped
// and rebuilt with every change of size, rotation or mirror, and null when they cannot be made.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/mem_alloc.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_fab_geom.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_thermal.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using aptest::Owned;

// Points of a 31 x 31 grid over the extents (and a margin round them) where the analysis object
// and the shape's own distance disagree. Points closer to the outline than the chord tolerance
// of curves are skipped: there the two may round apart.
std::string disagreements(const Aperture* ap, const SList* object)
{
    Box e = ap->GetExtents();
    int64_t w = static_cast<int64_t>(e.xmax) - e.xmin;
    int64_t h = static_cast<int64_t>(e.ymax) - e.ymin;
    int32_t margin = static_cast<int32_t>(std::max<int64_t>(2000, std::max(w, h) / 200));
    std::string bad;
    for (int i = 0; i <= 30; ++i)
        for (int j = 0; j <= 30; ++j) {
            int32_t x = static_cast<int32_t>(e.xmin - w / 10 + (w + w / 5) * i / 30);
            int32_t y = static_cast<int32_t>(e.ymin - h / 10 + (h + h / 5) * j / 30);
            int32_t d = ap->DistanceTo(x, y, 0, 0, nullptr);
            if (std::abs(d) <= margin)
                continue;
            bool inside = ApFab_GeomListContains(object, x, y) != 0;
            if (inside != (d < 0))
                bad += "(" + std::to_string(x) + "," + std::to_string(y) + ") d=" + std::to_string(d) + " ";
        }
    return bad;
}

struct ShapeRow {
    int type;
    const char* name;
    double rotation;
    int32_t newSize; // a size change that keeps the shape valid
};

class ApCachedShapes : public ::testing::TestWithParam<ShapeRow> {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

TEST_P(ApCachedShapes, IsBuiltOnceCoversTheFlashAndFollowsEveryChange)
{
    const ShapeRow& row = GetParam();
    Owned o(Ap_NewOfType(row.type));
    Aperture* ap = o.ap;
    ASSERT_NE(ap, nullptr);
    ap->SetRotation(row.rotation);

    SList* first = Ap_GetCachedObject(ap);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->count, 1);
    EXPECT_EQ(Ap_GetCachedObject(ap), first) << "built once";
    EXPECT_EQ(disagreements(ap, first), "");

    ASSERT_TRUE(ap->SetSizeX(row.newSize));
    EXPECT_EQ(ap->cachedObject, nullptr) << "a size change drops the analysis object";
    SList* resized = Ap_GetCachedObject(ap);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(disagreements(ap, resized), "") << "after the size change";

    double before = ap->GetRotation();
    SList* kept = ap->cachedObject;
    ap->SetRotation(row.rotation + 33.0);
    if (ap->GetRotation() == before)
        EXPECT_EQ(ap->cachedObject, kept) << "a shape that ignores turns keeps its analysis object";
    else
        EXPECT_EQ(ap->cachedObject, nullptr) << "a turn drops the analysis object";
    SList* turned = Ap_GetCachedObject(ap);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(disagreements(ap, turned), "") << "after the turn";

    ap->Mirror(nullptr, 1);
    EXPECT_EQ(ap->cachedObject, nullptr) << "a mirror drops the analysis object";
    SList* mirrored = Ap_GetCachedObject(ap);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(disagreements(ap, mirrored), "") << "after the mirror";
}

// Every shape the factory makes, turned where the shape turns; sizes in units (12,700 a mil).
const ShapeRow kShapes[] = {
    {1, "Round", 0.0, 500000},
    {2, "Square", 20.0, 500000},
    {3, "Rectangle", 30.0, 800000},
    {4, "Target", 15.0, 2000000},
    {5, "Thermal", 10.0, 1200000},
    {7, "Donut", 0.0, 1200000},
    {8, "Octagon", 10.0, 800000},
    {9, "Oblong", 25.0, 800000},
    {10, "Bullet", 40.0, 800000},
    {11, "RectRounded", 30.0, 800000},
    {12, "RectChamfered", 30.0, 800000},
    {13, "DonutSquare", 20.0, 1200000},
    {14, "Butterfly", 20.0, 800000},
    {15, "ButterflySquare", 20.0, 800000},
    {16, "Diamond", 20.0, 400000},
    {17, "Ellipse", 20.0, 1500000},
    {18, "Hexagon", 10.0, 800000},
    {19, "HexagonHoriz", 10.0, 800000},
    {20, "HexagonVert", 10.0, 800000},
    {21, "Moire", 10.0, 4000000},
    {23, "OctagonIrregular", 10.0, 800000},
    {24, "ThermalRound", 10.0, 1200000},
    {25, "ThermalSquare", 10.0, 1200000},
    {26, "ThermalSqRnd", 10.0, 1200000},
    {27, "ThermalRect", 10.0, 1200000},
    {28, "Triangle", 10.0, 800000},
};

INSTANTIATE_TEST_SUITE_P(EveryShape, ApCachedShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeRow>& info) { return std::string(info.param.name); });

class ApCached : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
    void TearDown() override { Mem_FailAllocationAfter(0); }
};

// The arcs of spoke style 0 leave the cuts open and cover the ring between them.
TEST_F(ApCached, RoundThermalArcsLeaveTheCutsOpen)
{
    Owned o(Ap_Make<ApThermalRound>(1016000, 508000, 0.0, 4, 127000, 0));
    ASSERT_NE(o.ap, nullptr);
    o.ap->SetRotation(30.0);
    SList* object = Ap_GetCachedObject(o.ap);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->count, 4);
    EXPECT_EQ(disagreements(o.ap, object), "");
    GeomPoint cut = Geom_RotateVector(381000, 0, 30.0); // on the ring, in the first cut
    EXPECT_EQ(ApFab_GeomListContains(object, cut.x, cut.y), 0);
    GeomPoint ring = Geom_RotateVector(381000, 0, 75.0); // on the ring between two cuts
    EXPECT_NE(ApFab_GeomListContains(object, ring.x, ring.y), 0);
}

TEST_F(ApCached, RoundThermalWithoutSpokesHasAnEmptyArcListOrAWholeRing)
{
    Owned arcs(Ap_Make<ApThermalRound>(1016000, 508000, 0.0, 0, 127000, 0));
    SList* none = Ap_GetCachedObject(arcs.ap);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count, 0);
    Owned cuts(Ap_Make<ApThermalRound>(1016000, 508000, 0.0, 0, 127000, 1));
    SList* ring = Ap_GetCachedObject(cuts.ap);
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ApFab_GeomListContains(ring, 381000, 0), 0);
    EXPECT_EQ(ApFab_GeomListContains(ring, 0, 0), 0);
}

// A shape that cannot be made leaves the cache empty, and the next call tries again.
TEST_F(ApCached, FailureLeavesTheCacheNull)
{
    Owned round(Ap_NewOfType(1));
    ASSERT_TRUE(round.ap->SetSizeX(0));
    EXPECT_EQ(Ap_GetCachedObject(round.ap), nullptr);
    EXPECT_EQ(round.ap->cachedObject, nullptr);

    Owned square(Ap_NewOfType(2));
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Ap_GetCachedObject(square.ap), nullptr) << "no memory for the list";
    EXPECT_EQ(square.ap->cachedObject, nullptr);
    Mem_FailAllocationAfter(0);
    EXPECT_NE(Ap_GetCachedObject(square.ap), nullptr) << "tried again";

    EXPECT_EQ(Ap_GetCachedObject(nullptr), nullptr);
}

TEST_F(ApCached, OblongOfEqualSizesIsTheDisc)
{
    Owned o(Ap_NewOfType(9));
    ASSERT_TRUE(o.ap->SetSizeX(254000));
    ASSERT_TRUE(o.ap->SetSizeY(254000));
    SList* object = Ap_GetCachedObject(o.ap);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(ApFab_GeomListContains(object, 0, 126000), 0);
    EXPECT_EQ(ApFab_GeomListContains(object, 100000, 100000), 0); // outside the disc, inside its box
}

// A point in the round end of a bullet lies inside the flash (its distance used to come out
// positive there).
TEST_F(ApCached, BulletDistanceIsNegativeInTheRoundEnd)
{
    Owned o(Ap_NewOfType(10)); // 50 x 25 mil: the round end's centre at (158750, 0), radius 158750
    ASSERT_NE(o.ap, nullptr);
    EXPECT_NEAR(o.ap->DistanceTo(170000, 10000, 0, 0, nullptr), -(158750 - 15052), 2);
    EXPECT_GT(o.ap->DistanceTo(320000, 10000, 0, 0, nullptr), 0);
    EXPECT_LT(o.ap->DistanceTo(0, 0, 0, 0, nullptr), 0);
}

TEST_F(ApCached, NullApertureUsesTheAreaOfItsDrawList)
{
    SList* object = Ap_GetCachedObject(ApBase_NullAperture());
    ASSERT_NE(object, nullptr);
    EXPECT_NE(ApFab_GeomListContains(object, 0, 0), 0);
    EXPECT_EQ(ApFab_GeomListContains(object, 20, 0), 0);
}

class ApCachedCustom : public ApDesignTest {};

// The custom aperture keeps the shared form: the area of its draw list, clear items cut out.
TEST_F(ApCachedCustom, CustomApertureIsTheAreaOfItsDefinition)
{
    CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), "ring");
    ASSERT_NE(def, nullptr);
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_NewRect(def->items, -500000, -300000, 500000, 300000, &dark);
    Item_NewRect(def->items, -100000, -100000, 100000, 100000, &clear);
    Owned o(Ap_Make<ApCustom>(def));
    ASSERT_NE(o.ap, nullptr);
    o.ap->SetRotation(30.0);
    SList* object = Ap_GetCachedObject(o.ap);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Ap_GetCachedObject(o.ap), object);
    EXPECT_EQ(ApFab_GeomListContains(object, 0, 0), 0) << "the clear square is a hole";
    GeomPoint corner = Geom_RotateVector(450000, 250000, 30.0);
    EXPECT_NE(ApFab_GeomListContains(object, corner.x, corner.y), 0) << "the area turns with the aperture";
    GeomPoint unturned = Geom_RotateVector(450000, 250000, 0.0);
    EXPECT_EQ(ApFab_GeomListContains(object, unturned.x, unturned.y), 0);
}

// The analysis constructors cover what their names say.
TEST_F(ApCached, RingAndSegmentAreTheAnnulusAndTheStadium)
{
    SList* list = SList_New();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ApFab_GeomListAdd(list, ApFab_NewRingGeom(0, 0, 100000, 20000, 1)), 1);
    EXPECT_EQ(ApFab_GeomListContains(list, 95000, 0), 1);
    EXPECT_EQ(ApFab_GeomListContains(list, 0, 85000), 0);
    EXPECT_EQ(ApFab_GeomListContains(list, 115000, 0), 0);
    EXPECT_EQ(ApFab_GeomListContains(list, 0, 0), 0);
    ApFab_GeomListDelete(&list);
    EXPECT_EQ(list, nullptr);

    list = ApFab_GeomListOf(ApFab_NewSegmentGeom(0, 0, 100000, 0, 20000));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ApFab_GeomListContains(list, 105000, 5000), 1);  // in the round end
    EXPECT_EQ(ApFab_GeomListContains(list, 109000, 9000), 0);  // beyond it, in the square end
    EXPECT_EQ(ApFab_GeomListContains(list, 50000, 11000), 0);
    ApFab_GeomListDelete(&list);

    EXPECT_EQ(ApFab_NewRingGeom(0, 0, 0, 10, 1), nullptr);
    EXPECT_EQ(ApFab_NewSegmentGeom(0, 0, 10, 0, 0), nullptr);
    EXPECT_EQ(ApFab_NewBoxGeom(0, 0, 10, 0, 1), nullptr);
    const GeomPoint twoPoints[4] = {{0, 0}, {1000, 0}, {1000, 0}, {0, 0}};
    EXPECT_EQ(ApFab_NewPolyGeom(twoPoints, 4, 1), nullptr);
    EXPECT_EQ(ApFab_GeomListOf(nullptr), nullptr);
}

} // namespace
