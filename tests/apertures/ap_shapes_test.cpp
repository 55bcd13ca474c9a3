// The round and square apertures, the shared operations of the aperture interface and the null
// aperture.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "model/aperture_params.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// Unit codes handed to the name functions together with a precision: inch with 10000 shows four
// decimals ("s0.0600"), mil with 10 shows one ("Round 50.0").
constexpr int kMil = 0;
constexpr int kInch = 2;

// The catalogue is opened before each test because several tests compare error texts and labels
// with Msg_GetText.
class ApShapes : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Takes over an aperture and passes it to Ap_Delete at the end of the scope, which also happens
// when a failed ASSERT leaves the test early.
struct Owned {
    explicit Owned(Aperture* a) : ap(a) {}
    ~Owned() { Ap_Delete(ap); }
    Aperture* ap;
};

// Starts from the first point, so count must be at least 1. Starting from a zero box instead would
// wrongly pull the origin into the bounds of points lying on one side of it.
Box boundsOf(const GeomPoint* p, int count)
{
    Box b = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < count; ++i) {
        b.xmin = std::min(b.xmin, p[i].x);
        b.xmax = std::max(b.xmax, p[i].x);
        b.ymin = std::min(b.ymin, p[i].y);
        b.ymax = std::max(b.ymax, p[i].y);
    }
    return b;
}

std::string shortName(const Aperture* ap, int unit, int precision)
{
    char text[64];
    Ap_ShortName(ap, text, sizeof text, unit, precision);
    return text;
}

TEST_F(ApShapes, FactoryMakesOnlyTheBuiltTypesWithTheirDefaults)
{
    // Sizes are in internal units, 12,700 to the mil: 635,000 is a 50 mil round and 762,000 a 60
    // mil square. Both types answer the same size for X and Y.
    struct Row {
        int type;
        int32_t sizeX;
        int baseShape;
        bool drawable;
        bool rectLike;
        int pen;
    } rows[] = {
        {1, 635000, 1, true, false, 0},
        {2, 762000, 2, true, true, 1},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(ApBase_GetType(a.ap), r.type);
        EXPECT_EQ(ApBase_GetSizeX(a.ap), r.sizeX);
        EXPECT_EQ(ApBase_GetSizeY(a.ap), r.sizeX);
        EXPECT_EQ(Ap_GetBaseShape(a.ap), r.baseShape);
        EXPECT_EQ(Ap_GetModifier(a.ap), 0);
        EXPECT_EQ(Ap_IsDrawable(a.ap), r.drawable);
        EXPECT_EQ(Ap_IsRectLike(a.ap), r.rectLike);
        EXPECT_EQ(Ap_IsRectangularPen(a.ap), r.pen);
        EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), 0.0);
        EXPECT_TRUE(Ap_Validate(a.ap));
    }
    // 29 is the type of the shared null aperture, which comes from ApBase_NullAperture and cannot
    // be made by the factory.
    for (int type : {0, 22, 29, 30, -1})
        EXPECT_EQ(Ap_NewOfType(type), nullptr) << type;
}

// Corners upper left, upper right, lower right, lower left turned counter-clockwise and rounded
// half away from zero; h = 381,000 and h * sqrt(2) = 538,815.37.
TEST_F(ApShapes, SquareCornersMatchHandValuesAtQuarterAndHalfQuarterTurns)
{
    constexpr int32_t h = 381000;
    constexpr int32_t d = 538815;
    // At 45 degrees the upper left corner (-h, h) turns to x = -h * 0.7071 - h * 0.7071 = -d and y
    // = 0, so corner 0 becomes the leftmost point. Corners keep their index while turning; they
    // are not sorted again by position.
    struct Row {
        double angle;
        GeomPoint corners[4];
    } rows[] = {
        {0.0, {{-h, h}, {h, h}, {h, -h}, {-h, -h}}},
        {45.0, {{-d, 0}, {0, d}, {d, 0}, {0, -d}}},
        {90.0, {{-h, -h}, {-h, h}, {h, h}, {h, -h}}},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(kApTypeSquare));
        Ap_SetRotation(a.ap, r.angle);
        const GeomPoint* c = a.ap->GetCornerPoints();
        ASSERT_EQ(a.ap->GetCornerCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c[i].x, r.corners[i].x) << r.angle << " corner " << i;
            EXPECT_EQ(c[i].y, r.corners[i].y) << r.angle << " corner " << i;
        }
        // The point array holds one more point than GetCornerCount reports: the first corner
        // repeated, which closes the outline.
        EXPECT_EQ(c[4].x, c[0].x);
        EXPECT_EQ(c[4].y, c[0].y);
    }
}

TEST_F(ApShapes, SizeSetterKeepsTheSizeOutsideTheLimits)
{
    Owned a(Ap_NewOfType(kApTypeRound));
    // The upper limit itself is still accepted. One unit more, or a negative size, returns false
    // and leaves the last good size in place.
    EXPECT_TRUE(Ap_SetSizeX(a.ap, 715000000));
    EXPECT_EQ(ApBase_GetSizeX(a.ap), 715000000);
    EXPECT_FALSE(Ap_SetSizeX(a.ap, 715000001));
    EXPECT_FALSE(Ap_SetSizeY(a.ap, -1));
    EXPECT_EQ(ApBase_GetSizeX(a.ap), 715000000);
}

TEST_F(ApShapes, ExtentsFollowRotationWhileSizesDoNot)
{
    Owned a(Ap_NewOfType(kApTypeSquare));
    Ap_SetSizeX(a.ap, 1000);
    Box b = ApBase_GetExtents(a.ap);
    EXPECT_EQ(b.xmin, -500);
    EXPECT_EQ(b.ymax, 500);
    Ap_SetRotation(a.ap, 45.0);
    // The half side 500 becomes 500 * 1.41421 = 707.1, rounded to 707, on each side of the centre.
    // The width is that of the turned square's box, while the size stays the side length.
    EXPECT_EQ(Ap_GetWidth(a.ap), 2 * 707);
    EXPECT_EQ(ApBase_GetSizeX(a.ap), 1000);
}

// The shared rotation setter keeps every cache for the same angle and rebuilds for another.
TEST_F(ApShapes, SameRotationKeepsCachesOtherRotationRebuildsThem)
{
    Owned a(Ap_NewOfType(kApTypeSquare));
    PEGeom g = Ap_GetGeometry(a.ap);
    SList* items = Ap_GetDrawList(a.ap);
    Ap_SetRotation(a.ap, 0.0);
    EXPECT_EQ(Ap_GetGeometry(a.ap), g);
    EXPECT_EQ(Ap_GetDrawList(a.ap), items);
    Ap_SetRotation(a.ap, 30.0);
    // The field is read directly because Ap_GetDrawList would build a new list and hide that the
    // old one was dropped.
    EXPECT_EQ(a.ap->drawList, nullptr);
    ASSERT_NE(a.ap->geometry, nullptr) << "the extents are recomputed at once from a new geometry";
    Box b = {0, 0, 0, 0};
    // Four points are enough for the bounds, as the fifth only repeats the first.
    Box expected = boundsOf(a.ap->GetCornerPoints(), 4);
    ASSERT_TRUE(PolyEng_GetBounds(a.ap->geometry, &b));
    EXPECT_EQ(b.xmin, expected.xmin);
    EXPECT_EQ(a.ap->extents.ymax, expected.ymax);
}

// Mirroring must not leave the geometry of the old rotation behind.
TEST_F(ApShapes, MirrorRebuildsTheCachedOutline)
{
    Owned a(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(a.ap, 30.0);
    Ap_GetGeometry(a.ap);
    Ap_GetDrawList(a.ap);
    Ap_Mirror(a.ap, nullptr, 1);
    // Direction 1 negates the angle, and the result is kept as -30 rather than brought into 0 to
    // 360.
    EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), -30.0);
    EXPECT_EQ(a.ap->drawList, nullptr);
    // A square set straight to -30 degrees is the reference: the mirrored one must match it in
    // extents and outline, not just in its stored angle.
    Owned fresh(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(fresh.ap, -30.0);
    Box m = ApBase_GetExtents(a.ap);
    Box f = ApBase_GetExtents(fresh.ap);
    EXPECT_EQ(m.xmin, f.xmin);
    EXPECT_EQ(m.ymax, f.ymax);
    // This outline is a list handed to the caller, who has to free it, unlike the draw list that
    // the aperture keeps.
    SList* outline = Ap_GetOutline(a.ap);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(Vtx_First(outline)->x, fresh.ap->GetCornerPoints()[0].x);
    Vtx_FreeList(outline, 1);
    // Direction 2 takes the angle from 180: 180 - (-30) = 210.
    Ap_Mirror(a.ap, nullptr, 2);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), 210.0);
}

TEST_F(ApShapes, RoundIgnoresRotationAndKeepsItsCaches)
{
    Owned a(Ap_NewOfType(kApTypeRound));
    PEGeom g = Ap_GetGeometry(a.ap);
    Ap_SetRotation(a.ap, 30.0);
    // The angle given to the setter is dropped, not stored, so there is nothing to rebuild and the
    // geometry pointer stays the same.
    EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), 0.0);
    EXPECT_EQ(Ap_GetGeometry(a.ap), g);
}

// A round aperture's extents come from its radius without its circle being made, and are the
// bounds of the circle its geometry is: the odd diameters' half truncated, none below radius 1.
TEST_F(ApShapes, RoundExtentsAreTheBoundsOfItsCircleWithoutMakingIt)
{
    for (int32_t diameter : {0, 1, 2, 3, 127, 127000, kGeomLimit - 1, kGeomLimit}) {
        Owned a(Ap_NewOfType(kApTypeRound));
        ASSERT_TRUE(Ap_SetSizeX(a.ap, diameter)) << diameter;
        const Box b = ApBase_GetExtents(a.ap);
        // This has to be checked before Ap_GetGeometry below, which makes the circle and fills the
        // cache.
        EXPECT_EQ(a.ap->geometry, nullptr) << diameter << ": no circle for the box";
        Box circle {0, 0, 0, 0};
        cs_POINTREC least {}, greatest {};
        // Box lists left, top, right, bottom with y growing upwards, so the engine's greatest y
        // goes second and its least y last.
        if (KyvexPE_GetBounds(Ap_GetGeometry(a.ap), &least, &greatest))
            circle = Box {least.x, greatest.y, greatest.x, least.y};
        EXPECT_EQ(std::tie(b.xmin, b.ymax, b.xmax, b.ymin), std::tie(circle.xmin, circle.ymax, circle.xmax, circle.ymin))
            << diameter;
        // The half width has no lower bound of 1: diameters 0 and 1 both give 0 here, though their
        // box reaches one unit from the centre. Diameter 3 gives 1.
        EXPECT_EQ(a.ap->GetHalfWidth(), diameter / 2) << diameter;
    }
}

TEST_F(ApShapes, ValidationAcceptsRoundOfZeroButNotSquareOfZero)
{
    Owned r(Ap_NewOfType(kApTypeRound));
    Owned s(Ap_NewOfType(kApTypeSquare));
    Ap_SetSizeX(r.ap, 0);
    // The setter takes 0 for a square too; only Validate turns it down.
    Ap_SetSizeX(s.ap, 0);
    // The old text in the buffer shows that a successful Validate clears it and does not merely
    // leave it alone.
    char error[128] = "old";
    EXPECT_TRUE(r.ap->Validate(error, sizeof error));
    EXPECT_STREQ(error, "");
    EXPECT_FALSE(s.ap->Validate(error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(820, 3));
}

TEST_F(ApShapes, EqualityAcceptsRotationsWithinAThousandthOfADegree)
{
    struct Row {
        double a;
        double b;
        bool equal;
    } rows[] = {{10.0, 10.0005, true}, {10.0, 10.002, false}, {0.0, 0.0, true}};
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(kApTypeSquare));
        Owned b(Ap_NewOfType(kApTypeSquare));
        Ap_SetRotation(a.ap, r.a);
        Ap_SetRotation(b.ap, r.b);
        EXPECT_EQ(Ap_Equals(a.ap, b.ap), r.equal) << r.a << " " << r.b;
    }
    Owned round(Ap_NewOfType(kApTypeRound));
    Owned other(Ap_NewOfType(kApTypeRound));
    // Written straight into the field, since Ap_SetRotation leaves a round at 0.
    round.ap->rotation = 12.0;
    EXPECT_TRUE(Ap_Equals(round.ap, other.ap)) << "a round's stored rotation is not compared";
    Owned square(Ap_NewOfType(kApTypeSquare));
    // Both apertures now measure 635,000, so only the type can make them unequal.
    Ap_SetSizeX(square.ap, 635000);
    EXPECT_FALSE(Ap_Equals(round.ap, square.ap));
    EXPECT_FALSE(Ap_Equals(round.ap, nullptr));
    // Against null both answers are false, so Ap_Differs cannot be replaced by the negation of
    // Ap_Equals.
    EXPECT_FALSE(Ap_Differs(round.ap, nullptr));
}

TEST_F(ApShapes, GrownApertureNeverGoesBelowOneMil)
{
    Owned r(Ap_NewOfType(kApTypeRound));
    // 635,000 - 700,000 would be negative; the size stops at 12,700, which is one mil.
    Owned small(Ap_NewGrown(r.ap, -700000));
    EXPECT_EQ(ApBase_GetSizeX(small.ap), 12700);
    Owned s(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(s.ap, 45.0);
    Owned big(Ap_NewGrown(s.ap, 1000));
    // The amount is added once to the full size, not once per side: 762,000 + 1,000.
    EXPECT_EQ(ApBase_GetSizeX(big.ap), 763000);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(big.ap), 45.0);
    // Corner 1 is the upper right one. At 45 degrees it sits on the vertical axis, while without
    // the rotation its x would be 381,500.
    EXPECT_EQ(big.ap->GetCornerPoints()[1].x, 0) << "corners follow the copied rotation";
}

TEST_F(ApShapes, ShortNamesCarryTheRotationSuffixOffQuarterTurns)
{
    // 762,000 units are 60 mil or 0.0600 inch. A quarter turn leaves a square looking the same and
    // adds no suffix; -45 is written as its positive equivalent, 315.
    struct Row {
        double angle;
        const char* name;
    } rows[] = {{0.0, "s0.0600"}, {90.0, "s0.0600"}, {45.0, "s0.0600_45"}, {-45.0, "s0.0600_315"}};
    for (const Row& r : rows) {
        Owned s(Ap_NewOfType(kApTypeSquare));
        Ap_SetRotation(s.ap, r.angle);
        EXPECT_EQ(shortName(s.ap, kInch, 10000), r.name);
    }
    Owned round(Ap_NewOfType(kApTypeRound));
    EXPECT_EQ(shortName(round.ap, kInch, 10000), "r0.0500");
    char text[64];
    Ap_LongName(round.ap, text, sizeof text, kMil, 10);
    EXPECT_STREQ(text, "Round 50.0");
}

TEST_F(ApShapes, SquareDrawListIsOneFilledPolygonOfItsCorners)
{
    Owned s(Ap_NewOfType(kApTypeSquare));
    SList* items = Ap_GetDrawList(s.ap);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count, 1);
    const Item* p = Item_First(items);
    EXPECT_EQ(Item_GetKind(p), kItemPolygon);
    EXPECT_EQ(p->fill, kFillFilled);
    EXPECT_EQ(p->aperture, -1);
    // Four corners and the repeated first one that closes the polygon.
    EXPECT_EQ(Item_GetVertices(p)->count, 5);
}

// The shared draw list comes from the engine geometry through the registered conversion.
TEST_F(ApShapes, ParameterTableRoundTripsAndRefusesOutOfRangeSizes)
{
    Owned s(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(s.ap, 30.0);
    ApParamDesc table = {};
    Ap_DescribeParameters(s.ap, &table);
    EXPECT_EQ(ApParamDesc_Count(&table), 1);
    EXPECT_EQ(ApParamDesc_Value(&table, 0), 762000);
    EXPECT_EQ(ApParamDesc_Kind(&table, 0), kApParamLength);
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 1);
    EXPECT_STREQ(ApParamDesc_Label(&table, 0), Msg_GetText(820, 2));
    // One unit above the limit. The refused table must leave the aperture as it was, so the size
    // is read again afterwards.
    ApParamDesc_SetValue(&table, 0, 715000001, kApParamLength);
    EXPECT_FALSE(Ap_ApplyParameters(s.ap, &table));
    EXPECT_EQ(ApBase_GetSizeX(s.ap), 762000);
    ApParamDesc_SetValue(&table, 0, 500000, kApParamLength);
    ApParamDesc_SetRotation(&table, 90.0);
    EXPECT_TRUE(Ap_ApplyParameters(s.ap, &table));
    EXPECT_EQ(ApBase_GetSizeX(s.ap), 500000);
    // At 90 degrees corner 0 is (-250,000, -250,000). Had the old 30 degrees remained, its x would
    // be about -341,506.
    EXPECT_EQ(s.ap->GetCornerPoints()[0].x, -250000) << "the corners follow the new rotation";
    Owned r(Ap_NewOfType(kApTypeRound));
    // The same table is filled again, so the square's rotation flag and value must be overwritten
    // by those of the round.
    Ap_DescribeParameters(r.ap, &table);
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 0);
    EXPECT_EQ(ApParamDesc_Value(&table, 0), 635000);
}

TEST_F(ApShapes, NullApertureIsANeutralPlaceholder)
{
    Aperture* shared = ApBase_NullAperture();
    EXPECT_EQ(ApBase_GetType(shared), 29);
    EXPECT_EQ(ApBase_GetSizeX(shared), 0);
    Box b = ApBase_GetExtents(shared);
    // The bitwise or is 0 only when all four edges are 0.
    EXPECT_EQ(b.xmin | b.xmax | b.ymin | b.ymax, 0);
    EXPECT_EQ(shortName(shared, kMil, 10), "null");
    // The setter reports success but changes nothing, so its result does not prove that a size was
    // stored.
    EXPECT_TRUE(Ap_SetSizeX(shared, 5000));
    EXPECT_EQ(ApBase_GetSizeX(shared), 0);
    // The two minimum sizes differ here: this one answers 1,270,000 units (100 mil), the other 0.
    EXPECT_EQ(Ap_GetMinSize2(shared), 1270000);
    EXPECT_EQ(Ap_GetMinSize(shared), 0);
    Owned copy(Ap_Clone(shared));
    ASSERT_NE(copy.ap, nullptr);
    EXPECT_TRUE(Ap_Equals(copy.ap, shared));
    Owned round(Ap_NewOfType(kApTypeRound));
    EXPECT_FALSE(Ap_Equals(shared, round.ap));
    EXPECT_FALSE(Ap_Equals(round.ap, shared));
    // Filled beforehand so that the empty result must have been written by the call.
    char text[32] = "x";
    Ap_DefinitionText(shared, text, sizeof text, kMil, 10);
    EXPECT_STREQ(text, "");
    // Deleting the shared aperture is a call without effect that returns 0, so code that deletes
    // whatever aperture it holds needs no special case for it.
    EXPECT_EQ(Ap_Delete(shared), 0);
    EXPECT_EQ(ApBase_GetType(ApBase_NullAperture()), 29) << "the shared null aperture survives Ap_Delete";
}

TEST_F(ApShapes, PlainFunctionsAnswerTheirNullValues)
{
    // A missing aperture counts as very far away. An answer of 0 would read as touching.
    EXPECT_EQ(Ap_DistanceTo(0, 0, nullptr, 0, 0, nullptr), 715000000);
    EXPECT_EQ(Ap_ClearanceTo(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr), 715000000);
    // Starts at 0 to show that the spacing is written even though the call returns false.
    int32_t spacing = 0;
    EXPECT_FALSE(Ap_Overlap(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr, &spacing));
    EXPECT_EQ(spacing, 715000000);
    EXPECT_EQ(Ap_OutputClass(nullptr), 1);
    EXPECT_EQ(Ap_GetLayerCache(nullptr, nullptr, 0), -1);
    EXPECT_EQ(Ap_GetDrawList(nullptr), nullptr);
    // Without an aperture the contact point is the position passed in.
    GeomPoint p = Ap_GetContactPoint(nullptr, 3, 4);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_STREQ(Ap_GetTypeLabel(nullptr), "");
}

} // namespace
