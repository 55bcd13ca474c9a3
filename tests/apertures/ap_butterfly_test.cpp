// The round and square butterflies and the diamond.
#include "apertures/ap_butterfly.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_shape_test_util.h"
#include "model/aperture_params.h"

namespace {

using namespace aptest;

// Checks the two butterflies and the diamond against sizes worked out by hand, in units of 12,700
// to the mil. Apertures come from the factory at their default sizes, are turned or resized, and
// are then asked for extents, distances, hits, texts or converted copies. A butterfly fills the
// upper left and lower right quadrants of its box and leaves the other two empty, which is what
// most expected signs and hits rest on. Positive angles turn counterclockwise. Owned holds most
// apertures for the length of a scope.
constexpr int32_t kB = 317500;     // half of 50 mil
constexpr int32_t kTen = 127000;   // 10 mil
constexpr int32_t kDiag = 449013;  // kB x sqrt 2, rounded
constexpr int32_t kHalfD = 224506; // kB / sqrt 2, rounded

class ApButterflies : public ::testing::Test {
protected:
    // Expected error texts and labels are read from the message catalogue, so it must be open
    // before a test body runs.
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Compares edge by edge within a tolerance, because turned corners are rounded to whole units; the
// text in what tells which table row failed.
void expectBox(const Box& b, const Box& e, int32_t tolerance, const std::string& what)
{
    EXPECT_NEAR(b.xmin, e.xmin, tolerance) << what;
    EXPECT_NEAR(b.ymax, e.ymax, tolerance) << what;
    EXPECT_NEAR(b.xmax, e.xmax, tolerance) << what;
    EXPECT_NEAR(b.ymin, e.ymin, tolerance) << what;
}

TEST_F(ApButterflies, FactoryDefaults)
{
    struct Row {
        int type, baseShape, modifier;
        int32_t x, y;
        bool round;
        int pen;
    } rows[] = {
        {kApTypeButterfly, 11, 1, 635000, 635000, true, 0},
        {kApTypeButterflySquare, 11, 2, 635000, 635000, false, 0},
        {kApTypeDiamond, 12, 0, 317500, 635000, false, 1},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(a.ap->GetBaseShape(), r.baseShape);
        EXPECT_EQ(a.ap->GetModifier(), r.modifier);
        EXPECT_EQ(a.ap->GetSizeX(), r.x);
        EXPECT_EQ(a.ap->GetSizeY(), r.y);
        EXPECT_EQ(a.ap->IsRoundShape(), r.round);
        EXPECT_EQ(a.ap->IsRectangularPen(), r.pen);
        EXPECT_FALSE(a.ap->IsRectLike());
        EXPECT_FALSE(a.ap->IsDrawable());
        // Half a turn swaps the two lobes and leaves the same figure. A quarter turn moves them
        // into the empty quadrants, and for the diamond it swaps width and height.
        EXPECT_TRUE(a.ap->IsRotationInvariant(180));
        EXPECT_FALSE(a.ap->IsRotationInvariant(90));
        EXPECT_TRUE(Ap_Validate(a.ap)) << r.type;
    }
}

// Extents by hand: the lobes fill the corners of the 50 mil box; turned by 45 degrees the square
// lobes reach kB x sqrt 2 along X and kB / sqrt 2 along Y.
TEST_F(ApButterflies, ExtentsOfTheLobes)
{
    struct Row {
        int type;
        double angle;
        Box box;
    } rows[] = {
        {kApTypeButterfly, 0.0, {-kB, kB, kB, -kB}},
        {kApTypeButterflySquare, 0.0, {-kB, kB, kB, -kB}},
        {kApTypeButterflySquare, 45.0, {-kDiag, kHalfD, kDiag, -kHalfD}},
        {kApTypeDiamond, 0.0, {-158750, kB, 158750, -kB}},
        {kApTypeDiamond, 90.0, {-kB, 158750, kB, -158750}},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        // At 45 degrees the corner (-kB, kB) of the upper left lobe lands on (-kDiag, 0), and (0,
        // kB) lands on (-kHalfD, kHalfD). So the box becomes wider than it is high.
        Ap_SetRotation(a.ap, r.angle);
        expectBox(ApBase_GetExtents(a.ap), r.box, 2, std::to_string(r.type) + " at " + std::to_string(r.angle));
    }
}

TEST_F(ApButterflies, FlashOutlineIsTheEnclosingCircle)
{
    struct Row {
        int type;
        // The round lobes reach kB from the centre. The square lobes reach their outer corners at
        // kB x sqrt 2 = 449012.8, which is cut to 449012 here, one less than the rounded kDiag.
        int32_t radius;
    } rows[] = {{kApTypeButterfly, kB}, {kApTypeButterflySquare, 449012}};
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        // The outline is made around the given centre, and the test deletes it when done.
        PEGeom g = a.ap->NewGeometryAt(1000, 0);
        ASSERT_NE(g, nullptr);
        Box b = {0, 0, 0, 0};
        ASSERT_TRUE(PolyEng_GetBounds(g, &b));
        EXPECT_EQ(b.xmin, 1000 - r.radius) << r.type;
        EXPECT_EQ(b.xmax, 1000 + r.radius) << r.type;
        EXPECT_EQ(b.ymax, r.radius) << r.type;
        EXPECT_NE(Poly_PtInPolys(g, 1000 + kTen, kTen), 0) << "the circle covers the empty quadrants";
        Poly_DeleteGeom(g);
    }
}

// Lobes in the upper left and lower right quadrant, turned with the rotation.
TEST_F(ApButterflies, DistanceSignsFollowTheLobes)
{
    struct Row {
        int type;
        double angle;
        int32_t px, py;
        bool inside;
    } rows[] = {
        {kApTypeButterfly, 0.0, -kTen, kTen, true},       {kApTypeButterfly, 0.0, kTen, -kTen, true},
        {kApTypeButterfly, 0.0, kTen, kTen, false},       {kApTypeButterfly, 90.0, kTen, kTen, true},
        {kApTypeButterflySquare, 0.0, -kTen, kTen, true}, {kApTypeButterflySquare, 0.0, kTen, kTen, false},
        {kApTypeButterflySquare, 0.0, kTen, -kTen, true}, {kApTypeButterflySquare, 90.0, kTen, kTen, true},
        {kApTypeButterflySquare, 90.0, -kTen, kTen, false},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        Ap_SetRotation(a.ap, r.angle);
        // The first pair is the point and the second the aperture's centre. The odd centre shows
        // that only the offset between them counts; a negative distance means inside.
        int32_t d = a.ap->DistanceTo(5000 + r.px, -7000 + r.py, 5000, -7000, nullptr);
        EXPECT_EQ(d < 0, r.inside) << r.type << " at " << r.angle << ": " << r.px << "," << r.py << " -> " << d;
    }
    Owned square(Ap_NewOfType(kApTypeButterflySquare));
    // The upper left lobe spans x -kB to 0 and y 0 to kB, so its nearest edges are kTen away.
    EXPECT_EQ(square.ap->DistanceTo(-kTen, kTen, 0, 0, nullptr), -kTen);
    EXPECT_EQ(square.ap->DistanceTo(kTen, kTen, 0, 0, nullptr), kTen) << "the nearer lobe answers";
    // The point is level with the lower right lobe, so the distance is straight across to its
    // right edge at kB.
    EXPECT_EQ(square.ap->DistanceTo(kB + 500, -kTen, 0, 0, nullptr), 500);
    Ap_SetRotation(square.ap, 30.0);
    // The centre is a corner of both lobes at every angle, so the distance stays 0 but for
    // rounding.
    EXPECT_NEAR(square.ap->DistanceTo(0, 0, 0, 0, nullptr), 0, 1) << "the lobes meet at the centre";
}

// A fixed answer (always true or always false) would ignore the window.
TEST_F(ApButterflies, HitTestsAreGeometric)
{
    // A hit needs the window's outline to cross the flash or the window to lie inside it. A window
    // that encloses the whole flash is no hit.
    struct Row {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {100000, 200000, 200000, 100000, false, "window in the empty quadrant"},
        {-200000, 200000, -100000, 100000, true, "window inside the upper left lobe"},
        {-2000000, 2000000, 2000000, -2000000, false, "flash wholly inside the window"},
        {-2000000, 1000, 2000000, -1000, true, "thin window across both lobes"},
        {1000000, 1000000, 2000000, 900000, false, "far window"},
    };
    for (int type : {kApTypeButterfly, kApTypeButterflySquare}) {
        Owned a(Ap_NewOfType(type));
        for (const Row& r : rows)
            EXPECT_EQ(a.ap->HitTest(r.x1, r.y1, r.x2, r.y2, 0, 0), r.hit) << type << ": " << r.why;
    }
    Owned diamond(Ap_NewOfType(kApTypeDiamond));
    EXPECT_TRUE(diamond.ap->HitTest(-1000, 1000, 1000, -1000, 0, 0)) << "window inside the diamond";
    // The window's left edge runs along x = 0, through the full height of the diamond.
    EXPECT_TRUE(diamond.ap->HitTest(0, 400000, 100000, -400000, 0, 0)) << "window edge across it";
    EXPECT_FALSE(diamond.ap->HitTest(-2000000, 2000000, 2000000, -2000000, 0, 0)) << "flash inside the window";
    // The window's corner nearest the centre is (100000, 250000). It gives 100000 / 158750 +
    // 250000 / 317500 = 1.42, and above 1 is outside the diamond, though still within its box.
    EXPECT_FALSE(diamond.ap->HitTest(100000, 300000, 150000, 250000, 0, 0)) << "window in the cut corner";
}

TEST_F(ApButterflies, ContactPointLiesInTheUpperLeftLobe)
{
    Owned a(Ap_NewOfType(kApTypeButterflySquare));
    // The contact point is the middle of the lobe, kB / 2 = 158750 from the centre on each axis,
    // since the centre itself is only where the lobes meet.
    GeomPoint p = Ap_GetContactPoint(a.ap, 10, 20);
    EXPECT_EQ(p.x, 10 - 158750);
    EXPECT_EQ(p.y, 20 + 158750);
    // A quarter turn takes (-158750, 158750) to (-158750, -158750), so the point follows its lobe.
    Ap_SetRotation(a.ap, 90.0);
    p = Ap_GetContactPoint(a.ap, 0, 0);
    EXPECT_EQ(p.x, -158750);
    EXPECT_EQ(p.y, -158750);
}

TEST_F(ApButterflies, SquareButterflyClearanceTakesTheNearerLobe)
{
    Owned bfs(Ap_NewOfType(kApTypeButterflySquare));
    Owned rounded(Ap_NewOfType(kApTypeRectRounded)); // 50 x 10 mil
    // Right of the lower right lobe, 1,000 units from its right edge.
    GeomPoint onThis = {};
    // The other shape is 50 mil long, so its left edge is kB before its centre, at kB + 1000. Its
    // y is the middle of the lower right lobe, which leaves a straight gap of 1000.
    int32_t d = Ap_ClearanceTo(bfs.ap, rounded.ap, 0, 0, kB + kB + 1000, -158750, &onThis, nullptr);
    EXPECT_NEAR(d, 1000, 2);
    EXPECT_NEAR(onThis.x, kB, 2);
    Owned pad(Ap_NewOfType(kApTypeRound)); // the round measures: the pair defers to it
    EXPECT_NEAR(Ap_ClearanceTo(bfs.ap, pad.ap, 0, 0, -kB - kB - 1000, 158750, nullptr, nullptr), 1000, 2);
}

TEST_F(ApButterflies, DiamondCornersAndInnerSize)
{
    Owned a(Ap_NewOfType(kApTypeDiamond));
    // The array has five points although the count is 4: the last repeats the first to close the
    // outline.
    const GeomPoint* c = a.ap->GetCornerPoints();
    ASSERT_EQ(a.ap->GetCornerCount(), 4);
    const GeomPoint flat[5] = {{-158750, 0}, {0, kB}, {158750, 0}, {0, -kB}, {-158750, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c[i].x, flat[i].x) << i;
        EXPECT_EQ(c[i].y, flat[i].y) << i;
    }
    // This is the distance between opposite sides: 317500 x 635000 / sqrt(317500² + 635000²) =
    // 283981. The centre lies half of that inside, hence the -141990 below.
    EXPECT_NEAR(a.ap->GetMinSize2(), 283980, 2) << "about 22.36 mil";
    EXPECT_NEAR(a.ap->DistanceTo(0, 0, 0, 0, nullptr), -141990, 1);
    Ap_SetRotation(a.ap, 90.0);
    // The pointer taken before the turn now shows the turned corners: (-158750, 0) has become (0,
    // -158750).
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[0].y, -158750);
    EXPECT_EQ(c[1].x, -kB);
    // A size of 0 is derived from the other one. The diamond then gets equal width and height,
    // unlike the text form below, where the height is twice the width.
    ApDiamond upright(0, 254000);
    EXPECT_EQ(upright.GetSizeX(), 254000);
    ApDiamond flat2(254000, 0);
    EXPECT_EQ(flat2.GetSizeY(), 254000);
}

TEST_F(ApButterflies, NamesAndDefinitionTexts)
{
    // An angle of 0 is left out of the short name and the description, but the definition text
    // still writes it.
    const NameRow rows[] = {
        {kApTypeButterfly, 0.0, "bfr50.0", "Butterfly 50.0", "Butterfly Rnd d:50.0 a:0.000000"},
        {kApTypeButterflySquare, 30.0, "bfs50.0_30", "Butterfly Square 50.0 a30.00",
         "Butterfly Sq s:50.0 a:30.000000"},
        {kApTypeDiamond, 0.0, "di25.0x50.0", "Diamond 25.0:50.0", "Diamond w:25.0 h:50.0 a:0.000000"},
        {kApTypeDiamond, 45.0, "di25.0x50.0_45", "Diamond 25.0:50.0 a45.00", "Diamond w:25.0 h:50.0 a:45.000000"},
    };
    for (const NameRow& r : rows)
        expectNamesAndRoundTrip(r);
}

TEST_F(ApButterflies, DefinitionErrorsAndDerivedSizes)
{
    // The x and y columns count only for accepted texts, and the message columns only for refused
    // ones. A lone w:25 gives 25 x 12700 = 317500 and a doubled height of 635000; a lone h:50
    // leads to the same pair.
    struct Row {
        int type;
        const char* text;
        int unit;
        bool ok;
        int32_t x, y;
        int module, number, appendModule, appended;
    } rows[] = {
        {kApTypeDiamond, "Diamond w:25", kMil, true, 317500, 635000, 0, 0, 0, 0},
        {kApTypeDiamond, "Diamond h:50", kMil, true, 317500, 635000, 0, 0, 0, 0},
        {kApTypeButterfly, "Butterfly Rnd d:40 a:15", kMil, true, 508000, 508000, 0, 0, 0, 0},
        {kApTypeButterfly, "Butterfly Rnd a:10", kMil, false, 0, 0, 842, 1, 0, 0},
        {kApTypeButterflySquare, "Butterfly Sq d:50", kMil, false, 0, 0, 843, 1, 0, 0},
        {kApTypeButterflySquare, "Butterfly Rnd d:50", kMil, false, 0, 0, 843, 4, 0, 0},
        {kApTypeButterfly, "Butterfly Sq s:50", kMil, false, 0, 0, 842, 5, 0, 0},
        {kApTypeButterfly, "Butterfly Rnd d:0", kMil, false, 0, 0, 842, 3, 842, 6},
        {kApTypeButterflySquare, "Butterfly Sq s:0", kMil, false, 0, 0, 842, 3, 843, 5},
        {kApTypeDiamond, "Oblong w:25", kMil, false, 0, 0, 838, 9, 0, 0},
        {kApTypeDiamond, "Diamond a:25", kMil, false, 0, 0, 838, 1, 0, 0},
        {kApTypeDiamond, "Diamond w:0 h:5", kMil, false, 0, 0, 838, 4, 838, 10},
        // Hostile sizes in internal units: refused, no overflow while deriving.
        {kApTypeDiamond, "Diamond w:2000000000", kInternal, false, 0, 0, 838, 7, 838, 10},
        {kApTypeButterfly, "Butterfly Rnd d:99999999999.0", kInternal, false, 0, 0, 842, 4, 842, 6},
        {kApTypeButterflySquare, "Butterfly Sq s:-99999999999.0", kInternal, false, 0, 0, 842, 3, 843, 5},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh aperture, so sizes from an earlier text cannot carry over.
        Owned a(Ap_NewOfType(r.type));
        std::string error;
        EXPECT_EQ(parseInto(a.ap, r.text, r.unit, &error), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(a.ap->GetSizeX(), r.x) << r.text;
            EXPECT_EQ(a.ap->GetSizeY(), r.y) << r.text;
            continue;
        }
        std::string expected = catalogue(r.module, r.number);
        // Some refusals report two messages joined without a separator, the specific one first. An
        // appended number of 0 means there is just one.
        if (r.appended)
            expected += catalogue(r.appendModule, r.appended);
        EXPECT_EQ(error, expected) << r.text;
    }
}

TEST_F(ApButterflies, VariantsAndGrownCopies)
{
    // Held by a plain pointer because a conversion may return a different object; the result
    // replaces the pointer, and only the last one is deleted by the test.
    Aperture* ap = Ap_NewOfType(kApTypeButterfly);
    Ap_SetRotation(ap, 30.0);
    // Asking for the variant it already is returns the same object, while an unknown number
    // returns null and leaves the aperture usable.
    EXPECT_EQ(ap->ConvertToVariant(0), ap);
    EXPECT_EQ(ap->ConvertToVariant(5), nullptr);
    ap = ap->ConvertToVariant(1);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeButterflySquare);
    EXPECT_EQ(ap->GetSizeX(), 635000);
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 30.0);
    ApParamDesc table = {};
    Ap_DescribeParameters(ap, &table);
    // The choice index is the variant number, so the square butterfly reports 1.
    EXPECT_EQ(ApParamDesc_Choice(&table), 1);
    EXPECT_EQ(ApParamDesc_ChoiceCount(&table), 2);
    EXPECT_STREQ(ApParamDesc_Label(&table, 0), Msg_GetText(843, 2));
    ap = ap->ConvertToVariant(0);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeButterfly);
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 30.0);

    // 635000 - 700000 would be negative, so the size stops at 12700, which is 1 mil.
    Owned small(Ap_NewGrown(ap, -700000));
    ASSERT_NE(small.ap, nullptr);
    EXPECT_EQ(small.ap->GetType(), kApTypeButterfly);
    EXPECT_EQ(small.ap->GetSizeX(), 12700);
    EXPECT_DOUBLE_EQ(small.ap->GetRotation(), 30.0);
    Ap_Delete(ap);

    Owned diamond(Ap_NewOfType(kApTypeDiamond));
    EXPECT_EQ(diamond.ap->ConvertToVariant(1), diamond.ap) << "a diamond has no variants";
    Ap_SetRotation(diamond.ap, 90.0);
    Owned grown(Ap_NewGrown(diamond.ap, 12700));
    ASSERT_NE(grown.ap, nullptr);
    // Growth is added once to the whole width, not to each side: 317500 + 12700 = 330200.
    EXPECT_EQ(grown.ap->GetSizeX(), 330200);
    // Corner 1 is the top of the unturned diamond; after 90 degrees it points left, at half the
    // grown height.
    EXPECT_EQ(grown.ap->GetCornerPoints()[1].x, -(635000 + 12700) / 2) << "corners follow the copied rotation";
}

// A turn after the geometry was made must rebuild it (the butterflies kept the old one).
TEST_F(ApButterflies, RotationRebuildsTheLobes)
{
    Owned a(Ap_NewOfType(kApTypeButterflySquare));
    // Geometry must exist before the turn, or the extents would be computed fresh and prove
    // nothing about rebuilding.
    Ap_GetGeometry(a.ap);
    Ap_SetRotation(a.ap, 45.0);
    expectBox(ApBase_GetExtents(a.ap), Box{-kDiag, kHalfD, kDiag, -kHalfD}, 2, "after the turn");
    ApParamDesc table = {};
    Ap_DescribeParameters(a.ap, &table);
    // The same table is applied twice with only the length changed, so the refusal comes from that
    // value, and a refused attempt does not block the next.
    ApParamDesc_SetValue(&table, 0, 715000001, kApParamLength);
    EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table));
    ApParamDesc_SetValue(&table, 0, 254000, kApParamLength);
    EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_EQ(a.ap->GetSizeX(), 254000);
}

} // namespace
