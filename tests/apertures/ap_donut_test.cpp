// The round and the square donut.
#include "apertures/ap_donut.h"
#include "apertures/ap_round_square.h"
#include "apertures/dcode_ops.h"
#include "apertures/ap_shape_test_util.h"
#include "model/aperture_params.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

using namespace aptest;

// 80 mil is the outer diameter, 1016000 units at 12700 units per mil, and this is half of it. The
// distance and extent tests measure from the flash centre, so they need half sizes.
constexpr int32_t kR = 508000; // outer radius of the default donut (80 mil)
// Half of the 762000 hole. The ring of a default donut therefore runs from 381000 to 508000 on
// each side of the centre, 127000 wide.
constexpr int32_t kH = 381000; // hole radius (60 mil)

// Both donut types go through the same checks where their behaviour agrees. Expected numbers
// derive from the default sizes, so a change to those defaults breaks most tests here at once.
class ApDonuts : public ::testing::Test {
protected:
    // The error tests compare messages with texts fetched through catalogue(), so the catalogue is
    // opened before each test body runs.
    void SetUp() override { ApTest_OpenCatalogue(); }
};

TEST_F(ApDonuts, FactoryDefaults)
{
    struct Row {
        int type;
        int modifier;
        bool round;
    } rows[] = {{kApTypeDonut, 1, true}, {kApTypeDonutSquare, 2, false}};
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr);
        // Both donuts share base shape 7 and are told apart by the modifier, 1 for round and 2 for
        // square.
        EXPECT_EQ(a.ap->GetBaseShape(), 7);
        EXPECT_EQ(a.ap->GetModifier(), r.modifier);
        EXPECT_EQ(a.ap->GetSizeX(), 1016000);
        EXPECT_EQ(a.ap->GetSizeY(), 1016000);
        EXPECT_EQ(a.ap->GetMinSize(), 1016000);
        // GetMinSize reports the outer size, while GetMinSize2 reports the hole: 60 mil x 12700 =
        // 762000. Later tests read the hole size through this call.
        EXPECT_EQ(a.ap->GetMinSize2(), 762000);
        EXPECT_EQ(a.ap->IsRoundShape(), r.round);
        // This holds for the square donut too, even though its outer edge is a square.
        EXPECT_FALSE(a.ap->IsRectLike());
        EXPECT_FALSE(a.ap->IsDrawable());
        EXPECT_TRUE(Ap_Validate(a.ap));
    }
}

TEST_F(ApDonuts, RoundDonutKeepsNoRotation)
{
    Owned a(Ap_NewOfType(kApTypeDonut));
    // Setting an angle on the round donut is silently ignored, because turning it would change
    // nothing; the getter still gives 0.
    Ap_SetRotation(a.ap, 45.0);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), 0.0);
    ApParamDesc table = {};
    Ap_DescribeParameters(a.ap, &table);
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 0);
    // Choice 0 of 2 is the round form. ConvertToVariant uses the same numbering, with 1 for the
    // square.
    EXPECT_EQ(ApParamDesc_Choice(&table), 0);
    EXPECT_EQ(ApParamDesc_ChoiceCount(&table), 2);
    // The field is written directly because Ap_SetRotation would leave it at 0, and then the check
    // below could not tell a cleared angle from one that was never set.
    a.ap->rotation = 12.0;
    ApParamDesc_SetRotation(&table, 30.0);
    EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_DOUBLE_EQ(a.ap->rotation, 0.0) << "applying the table always clears the rotation";
    // An oversized value makes the whole apply fail, and the hole must still have its earlier size
    // afterwards.
    ApParamDesc_SetValue(&table, 1, 715000001, kApParamLength);
    EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_EQ(a.ap->GetMinSize2(), 762000);
}

// The outline of each is its outer edge; the hole leaves the extents alone. A square donut at
// 45 degrees reaches half the diagonal: 508,000 x sqrt 2 = 718,420.
TEST_F(ApDonuts, ExtentsAreTheOuterEdge)
{
    Owned round(Ap_NewOfType(kApTypeDonut));
    Box b = ApBase_GetExtents(round.ap);
    // The circle is allowed one unit of rounding, whereas the unturned square's edges must be
    // exact.
    EXPECT_NEAR(b.xmin, -kR, 1);
    EXPECT_NEAR(b.ymax, kR, 1);
    Owned square(Ap_NewOfType(kApTypeDonutSquare));
    b = ApBase_GetExtents(square.ap);
    EXPECT_EQ(b.xmin, -kR);
    EXPECT_EQ(b.ymin, -kR);
    Ap_SetRotation(square.ap, 45.0);
    b = ApBase_GetExtents(square.ap);
    EXPECT_NEAR(b.xmax, 718420, 1);
    EXPECT_NEAR(b.ymax, 718420, 1);
}

// The sign is the reverse of what a solid shape gives at its centre: points in the hole count as
// outside the copper and are positive, and the magnitude is the distance to the nearest edge,
// inner or outer.
TEST_F(ApDonuts, DistanceIsPositiveInTheHoleAndNegativeInTheRing)
{
    // Worked rows: 20000 past both hole sides the nearest point is the hole's corner, 20000 x sqrt
    // 2 = 28284. Turned by 45 degrees, that corner lies at 381000 x sqrt 2 = 538815 on the axis,
    // so y = 600000 is 61185 from it. At y = 382000 the local coordinates are 382000 / sqrt 2 =
    // 270115, which leaves 381000 - 270115 = 110885 to the hole's side.
    struct Row {
        int type;
        double angle;
        int32_t px, py;
        int32_t expected;
        const char* why;
    } rows[] = {
        {kApTypeDonut, 0.0, 0, 0, kH, "centre of the hole"},
        {kApTypeDonut, 0.0, kH - 1000, 0, 1000, "in the hole next to the inner edge"},
        {kApTypeDonut, 0.0, kH + 20000, 0, -20000, "in the ring nearer the inner edge"},
        {kApTypeDonut, 0.0, kR - 30000, 0, -30000, "in the ring nearer the outer edge"},
        {kApTypeDonut, 0.0, kR + 5000, 0, 5000, "outside"},
        {kApTypeDonutSquare, 0.0, 0, 0, kH, "centre of the square hole"},
        {kApTypeDonutSquare, 0.0, kH + 20000, 0, -20000, "in the frame nearer the hole"},
        {kApTypeDonutSquare, 0.0, kH + 20000, kH + 20000, -28284, "in the frame's corner, off the hole's corner"},
        {kApTypeDonutSquare, 0.0, kR + 5000, 0, 5000, "outside the square"},
        {kApTypeDonutSquare, 45.0, 0, 600000, -61185, "turned: in the frame, nearest the hole's corner"},
        {kApTypeDonutSquare, 45.0, 0, kH + 1000, 110885, "turned: in the hole"},
        {kApTypeDonutSquare, 45.0, 0, 718420 + 3000, 3000, "turned: beyond the outer corner"},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        Ap_SetRotation(a.ap, r.angle);
        GeomPoint on = {};
        // The flash sits at (1000, 2000) rather than the origin, so a result that ignored the
        // flash position would miss the expected distance.
        EXPECT_NEAR(a.ap->DistanceTo(1000 + r.px, 2000 + r.py, 1000, 2000, &on), r.expected, 2) << r.why;
    }
}

TEST_F(ApDonuts, HitTestMeetsTheRingNotTheHole)
{
    // Windows are given as left, top, right, bottom, with y1 above y2. A window that encloses the
    // entire flash is not a hit; it has to touch the ring itself.
    struct Row {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {-1000, 1000, 1000, -1000, false, "window inside the hole"},
        {-2000000, 2000000, 2000000, -2000000, false, "flash wholly inside the window"},
        {400000, 1000, 450000, -1000, true, "window inside the ring"},
        {0, 1000, 2000000, -1000, true, "thin window across the ring"},
        {600000, 1000, 700000, -1000, false, "window outside"},
    };
    // One table serves both shapes because the unturned square and the circle cross the x axis at
    // the same places, 381000 and 508000, and the narrow windows all lie along that axis.
    for (int type : {kApTypeDonut, kApTypeDonutSquare}) {
        Owned a(Ap_NewOfType(type));
        for (const Row& r : rows)
            EXPECT_EQ(a.ap->HitTest(r.x1, r.y1, r.x2, r.y2, 0, 0), r.hit) << type << ": " << r.why;
    }
}

TEST_F(ApDonuts, ContactPointLiesInTheRing)
{
    Owned round(Ap_NewOfType(kApTypeDonut));
    GeomPoint p = Ap_GetContactPoint(round.ap, 0, 0);
    // The centre would fall in the hole, so the contact point moves to the middle of the ring:
    // (381000 + 508000) / 2 = 444500, which is 35 mil.
    EXPECT_EQ(p.x, 35 * kMilUnits);
    EXPECT_EQ(p.y, 0);
    Owned square(Ap_NewOfType(kApTypeDonutSquare));
    Ap_SetRotation(square.ap, 90.0);
    p = Ap_GetContactPoint(square.ap, 100, 200);
    EXPECT_EQ(p.x, 100);
    // The offset turns with the aperture: at 90 degrees the 35 mil lie along y instead of x, added
    // to the flash position.
    EXPECT_EQ(p.y, 200 + 35 * kMilUnits);
}

TEST_F(ApDonuts, ValidationTexts)
{
    struct Row {
        int32_t outer, inner;
        // Only the first failing check is reported. With 0/0 the outer size is named (5) although
        // the hole is zero as well; 4 is a hole of zero, 6 a hole not smaller than the outer size,
        // 9 an outer size that is too large.
        int number;
    } rows[] = {{0, 0, 5}, {1000, 0, 4}, {1000, 1000, 6}, {715000000, 1000, 9}};
    for (const Row& r : rows) {
        ApDonutSquare a(r.outer, r.inner);
        char error[200];
        EXPECT_FALSE(a.Validate(error, sizeof error)) << r.outer << "/" << r.inner;
        EXPECT_EQ(std::string(error), catalogue(817, r.number)) << r.outer << "/" << r.inner;
    }
}

TEST_F(ApDonuts, GrowingDropsASmallHole)
{
    Owned round(Ap_NewOfType(kApTypeDonut));
    // The amount is added to both diameters, not to each side: 1016000 - 700000 = 316000 outside,
    // and the hole would be 62000. A hole that small is dropped and the result is a plain round
    // aperture.
    Owned disc(Ap_NewGrown(round.ap, -700000));
    ASSERT_NE(disc.ap, nullptr);
    EXPECT_EQ(disc.ap->GetType(), kApTypeRound);
    EXPECT_EQ(disc.ap->GetSizeX(), 316000);
    Owned ring(Ap_NewGrown(round.ap, -100000));
    ASSERT_NE(ring.ap, nullptr);
    EXPECT_EQ(ring.ap->GetType(), kApTypeDonut);
    // 762000 - 100000 = 662000 is large enough to keep. The hole shrinks along with the outer
    // edge, so the ring keeps its width.
    EXPECT_EQ(ring.ap->GetMinSize2(), 662000);

    Owned square(Ap_NewOfType(kApTypeDonutSquare));
    Ap_SetRotation(square.ap, 30.0);
    Owned block(Ap_NewGrown(square.ap, -700000));
    ASSERT_NE(block.ap, nullptr);
    EXPECT_EQ(block.ap->GetType(), kApTypeSquare);
    EXPECT_EQ(block.ap->GetSizeX(), 316000);
    // Even when the type changes to a plain square, the angle has to carry over, since a turned
    // square differs from an unturned one.
    EXPECT_DOUBLE_EQ(block.ap->GetRotation(), 30.0);
    Owned frame(Ap_NewGrown(square.ap, 10000));
    ASSERT_NE(frame.ap, nullptr);
    EXPECT_EQ(frame.ap->GetType(), kApTypeDonutSquare);
    EXPECT_DOUBLE_EQ(frame.ap->GetRotation(), 30.0);
}

TEST_F(ApDonuts, VariantsConvertWithTheirSizes)
{
    // A plain pointer is used because a conversion can return a different object. The test goes on
    // with the returned pointer and deletes only the last one.
    Aperture* ap = Ap_NewOfType(kApTypeDonut);
    // Asking for the current variant returns the same object. An unknown variant gives null and
    // leaves the source usable, as the next conversion shows.
    EXPECT_EQ(ap->ConvertToVariant(0), ap);
    EXPECT_EQ(ap->ConvertToVariant(2), nullptr);
    ap = ap->ConvertToVariant(1);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeDonutSquare);
    EXPECT_EQ(ap->GetSizeX(), 1016000);
    EXPECT_EQ(ap->GetMinSize2(), 762000);
    Ap_SetRotation(ap, 20.0);
    EXPECT_EQ(ap->ConvertToVariant(1), ap);
    ap = ap->ConvertToVariant(0);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeDonut);
    EXPECT_EQ(ap->GetMinSize2(), 762000);
    // The 20 degrees set on the square are lost on the way back, which keeps the rule that a round
    // donut has no rotation.
    EXPECT_DOUBLE_EQ(ap->rotation, 0.0);
    Ap_Delete(ap);
}

TEST_F(ApDonuts, NamesAndDefinitionTexts)
{
    // Sizes appear in mil in all three texts. Only the square's carry an angle, and each text
    // formats it differently: 30, a30.00 and a:30.000000.
    const NameRow rows[] = {
        {kApTypeDonut, 0.0, "donut_r80.0x60.0", "Donut 80.0:60.0", "Donut Rnd od:80.0 id:60.0"},
        {kApTypeDonutSquare, 30.0, "donut_s80.0x60.0_30", "Donut Square 80.0:60.0 a30.00",
         "Donut Sq os:80.0 is:60.0 a:30.000000"},
    };
    for (const NameRow& r : rows)
        expectNamesAndRoundTrip(r);
}

TEST_F(ApDonuts, DefinitionWithOneSizeDerivesTheOther)
{
    // A missing size follows from a 4:3 ratio of outer to hole: od:80 gives a hole of 60, id:60
    // gives an outer size of 80, and os:40 gives 30 mil, or 381000 units. An angle without any
    // size is refused.
    struct Row {
        int type;
        const char* text;
        bool ok;
        int32_t outer, inner;
        int module, number, appended;
    } rows[] = {
        {kApTypeDonut, "Donut Rnd od:80", true, 1016000, 762000, 0, 0, 0},
        {kApTypeDonut, "Donut Rnd id:60", true, 1016000, 762000, 0, 0, 0},
        {kApTypeDonutSquare, "Donut Sq os:40 a:15", true, 508000, 381000, 0, 0, 0},
        {kApTypeDonut, "Donut Rnd a:10", false, 0, 0, 817, 1, 0},
        {kApTypeDonutSquare, "Donut Rnd od:80", false, 0, 0, 837, 7, 0},
        {kApTypeDonut, "Donut Rnd od:60 id:80", false, 0, 0, 817, 6, 11},
        {kApTypeDonutSquare, "Donut Sq os:60 is:80", false, 0, 0, 817, 6, 0},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        std::string error;
        EXPECT_EQ(parseInto(a.ap, r.text, kMil, &error), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(a.ap->GetSizeX(), r.outer) << r.text;
            EXPECT_EQ(a.ap->GetMinSize2(), r.inner) << r.text;
            continue;
        }
        std::string expected = catalogue(r.module, r.number) + (r.appended ? catalogue(r.module, r.appended) : "");
        // The square adds its own closing text from module 837, while the round donut adds number
        // 11 of module 817. The table has one module per row, so this case is handled here.
        if (r.type == kApTypeDonutSquare && r.number == 6)
            expected += catalogue(837, 8);
        EXPECT_EQ(error, expected) << r.text;
    }
    Owned turned(Ap_NewOfType(kApTypeDonutSquare));
    ASSERT_TRUE(parseInto(turned.ap, "Donut Sq os:40 a:15", kMil, nullptr));
    EXPECT_DOUBLE_EQ(turned.ap->GetRotation(), 15.0);
}

TEST_F(ApDonuts, HostileDefinitionSizesAreRefused)
{
    Owned a(Ap_NewOfType(kApTypeDonut));
    std::string error;
    // With only a huge hole given, the outer size has to be derived from it. The result must be
    // the ordinary error for a hole not smaller than the outer size, not a wrapped number that
    // passes.
    EXPECT_FALSE(parseInto(a.ap, "Donut Rnd id:9000000000000.0", kInternal, &error));
    EXPECT_EQ(error, catalogue(817, 6) + catalogue(817, 11));
    EXPECT_FALSE(parseInto(a.ap, "Donut Rnd od:2147483647 id:-2147483647", kInternal, &error));
    // The outer size is far too large here as well, but the check for a hole of zero or less comes
    // first, so 4 is reported and not 9.
    EXPECT_EQ(error, catalogue(817, 4) + catalogue(817, 11));
}

// The square donut's geometry is a frame with a square hole, turned; its outline is the turned
// outer square (an unturned box would not match the flash).
TEST_F(ApDonuts, SquareGeometryHasAHoleAndATurnedOutline)
{
    Owned a(Ap_NewOfType(kApTypeDonutSquare));
    Ap_SetRotation(a.ap, 45.0);
    PEGeom g = Ap_GetGeometry(a.ap);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Poly_PtInPolys(g, 0, 0), 0) << "the hole";
    // The point also proves the turn: at 45 degrees the frame spans 538815 to 718420 on the axis,
    // while an unturned square would end at 508000.
    EXPECT_NE(Poly_PtInPolys(g, 0, 600000), 0) << "the frame";
    PEGeom solid = Ap_CopyGeometry(a.ap);
    ASSERT_NE(solid, nullptr);
    EXPECT_NE(Poly_PtInPolys(solid, 0, 0), 0) << "the copy has no hole";
    // Geometry from Ap_CopyGeometry and NewGeometryAt is deleted by the caller; what
    // Ap_GetGeometry returns is only looked at here and not deleted.
    Poly_DeleteGeom(solid);
    SList* outline = a.ap->GetOutlineDrawList();
    ASSERT_EQ(outline->count, 1);
    const Item* line = Item_First(outline);
    EXPECT_EQ(Item_GetKind(line), kItemLine);
    EXPECT_EQ(line->fill, 0);
    const Vertex* v = Vtx_First(Item_GetVertices(line));
    // A corner of the turned square lies on the x axis at 508000 x sqrt 2; unturned, the corners
    // would be at 508000.
    EXPECT_EQ(v->x, -718420);
    EXPECT_EQ(v->y, 0);
    EXPECT_EQ(Item_GetVertices(line)->count, 5);

    Owned round(Ap_NewOfType(kApTypeDonut));
    EXPECT_EQ(Poly_PtInPolys(Ap_GetGeometry(round.ap), 0, 0), 0);
    PEGeom disc = round.ap->NewGeometryAt(0, 0);
    EXPECT_NE(Poly_PtInPolys(disc, 0, 0), 0) << "the flash outline is the outer circle alone";
    Poly_DeleteGeom(disc);
}

TEST_F(ApDonuts, ClearanceIsThatOfTheOuterShape)
{
    Owned round(Ap_NewOfType(kApTypeDonut));
    Owned pad(Ap_NewOfType(kApTypeRound));
    // A 50 mil round pad 1,000 units beyond the donut's edge.
    EXPECT_NEAR(Ap_ClearanceTo(round.ap, pad.ap, 0, 0, kR + 317500 + 1000, 0, nullptr, nullptr), 1000, 2);
    Owned square(Ap_NewOfType(kApTypeDonutSquare));
    Owned rect(Ap_NewOfType(kApTypeSquare));
    EXPECT_NEAR(Ap_ClearanceTo(square.ap, rect.ap, 0, 0, kR + 381000 + 2000, 0, nullptr, nullptr), 2000, 2);
    // With both centres at the same point the hole gives no clearance, as the donut counts as
    // solid.
    EXPECT_EQ(Ap_ClearanceTo(square.ap, rect.ap, 0, 0, 0, 0, nullptr, nullptr), 0) << "overlap is raised to 0";
}

// A donut defined by its outer and inner size: its own SetSizeY would set the outer size again
// and leave the default hole.
TEST_F(ApDonuts, DefinedBySizesTakesOuterAndInner)
{
    // The hole is half the outer size on purpose: the 4:3 ratio would give 381000, so 254000 can
    // only come from the argument. The 30 degrees are dropped for the round type.
    Owned a(Dcode_NewAperture(kApTypeDonut, 508000, 254000, 30.0, nullptr, nullptr));
    ASSERT_NE(a.ap, nullptr);
    EXPECT_EQ(a.ap->GetType(), kApTypeDonut);
    EXPECT_EQ(a.ap->GetSizeX(), 508000);
    EXPECT_EQ(a.ap->GetMinSize2(), 254000);
    EXPECT_DOUBLE_EQ(a.ap->GetRotation(), 0.0);
    EXPECT_TRUE(Ap_Validate(a.ap));
}

} // namespace
