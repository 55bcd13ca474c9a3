// The rectangle family: plain, rounded and chamfered rectangles.
#include <cmath>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_thermal.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"

namespace {

// Checks the plain, rounded and chamfered rectangle apertures through corner lists, extents,
// distances, hit tests, texts, growth, mirroring and variant changes. The tests build an aperture,
// either from the factory with its 635,000 by 127,000 defaults or directly with a size, a corner
// size and a corner mask, and then compare exact integers wherever no curve or square root is
// involved. Lengths run at 12,700 to the mil, so the default reads 50.0 by 10.0 in the texts.
// Factory results are released by a small owner, and outlines go through one shared corner
// comparison.
constexpr int kMil = 0;
constexpr int32_t kHw = 317500; // half of 50 mil
constexpr int32_t kHh = 63500;  // half of 10 mil
constexpr int32_t kC = 25400;   // 2 mil

class ApRect : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Releases the aperture when the scope ends, which also covers a failed ASSERT, since that returns
// from the test early. Each aperture must have just one Owned: a copy would hold the same pointer
// and delete it a second time.
struct Owned {
    explicit Owned(Aperture* a) : ap(a) {}
    ~Owned() { Ap_Delete(ap); }
    Aperture* ap;
};

std::string shortName(const Aperture* ap)
{
    char text[96];
    Ap_ShortName(ap, text, sizeof text, kMil, 10);
    return text;
}

// The expected points must be in the aperture's own order and start at the same corner, because
// entries are compared index by index. The count is asserted first so that the loop stays inside
// both arrays. That ASSERT leaves only this helper; the calling test carries on after a mismatch.
void expectCorners(const Aperture* ap, const GeomPoint* expected, int count, const char* what)
{
    ASSERT_EQ(ap->GetCornerCount(), count) << what;
    const GeomPoint* c = ap->GetCornerPoints();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(c[i].x, expected[i].x) << what << " point " << i;
        EXPECT_EQ(c[i].y, expected[i].y) << what << " point " << i;
    }
    // The list is closed: one more point than GetCornerCount() reports is stored, and it repeats
    // the first. For a plain rectangle that is c[4] equal to c[0].
    EXPECT_EQ(c[count].x, c[0].x) << what;
    EXPECT_EQ(c[count].y, c[0].y) << what;
}

TEST_F(ApRect, FactoryDefaultsOfTheThreeVariants)
{
    // The rounded type reports 0 corners because its outline is not a corner list, while the
    // chamfered default has all four corners cut and so 8 points.
    struct Row {
        int type;
        int modifier;
        int corners;
    } rows[] = {{kApTypeRectangle, 2, 4}, {kApTypeRectRounded, 1, 0}, {kApTypeRectChamfered, 9, 8}};
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(a.ap->GetBaseShape(), 3);
        EXPECT_EQ(a.ap->GetModifier(), r.modifier);
        EXPECT_EQ(a.ap->GetSizeX(), 635000);
        EXPECT_EQ(a.ap->GetSizeY(), 127000);
        EXPECT_EQ(a.ap->GetMinSize(), 127000);
        EXPECT_EQ(a.ap->GetMaxSize(), 635000);
        EXPECT_EQ(a.ap->GetCornerCount(), r.corners);
        EXPECT_EQ(a.ap->IsRectangularPen(), 1);
        // A half turn maps a 50 by 10 rectangle onto itself, but a quarter turn swaps its width
        // and height.
        EXPECT_TRUE(a.ap->IsRotationInvariant(180));
        EXPECT_FALSE(a.ap->IsRotationInvariant(90));
        EXPECT_TRUE(Ap_Validate(a.ap)) << r.type;
    }
}

TEST_F(ApRect, RectangleCornersAndExtentsFollowAQuarterTurn)
{
    Owned a(Ap_NewOfType(kApTypeRectangle));
    // Points run clockwise from the upper left.
    const GeomPoint flat[4] = {{-kHw, kHh}, {kHw, kHh}, {kHw, -kHh}, {-kHw, -kHh}};
    expectCorners(a.ap, flat, 4, "0 degrees");
    Box e = a.ap->GetExtents();
    EXPECT_EQ(e.xmin, -kHw);
    EXPECT_EQ(e.xmax, kHw);
    EXPECT_EQ(e.ymin, -kHh);
    EXPECT_EQ(e.ymax, kHh);
    Ap_SetRotation(a.ap, 90.0);
    // The turn is counterclockwise, (x, y) to (-y, x), and the list keeps its order. The first
    // point is still the old upper left, (-317500, 63500), now at (-63500, -317500), so the list
    // no longer starts at the upper left.
    const GeomPoint turned[4] = {{-kHh, -kHw}, {-kHh, kHw}, {kHh, kHw}, {kHh, -kHw}};
    expectCorners(a.ap, turned, 4, "90 degrees");
    // The box was copied out before the turn and has to be fetched again.
    e = a.ap->GetExtents();
    EXPECT_EQ(e.xmin, -kHh);
    EXPECT_EQ(e.xmax, kHh);
    EXPECT_EQ(e.ymin, -kHw);
    EXPECT_EQ(e.ymax, kHw);
}

// Masks: digit 1 upper right, 2 upper left, 3 lower left, 4 lower right; 0 cuts all four.
TEST_F(ApRect, ChamferedOutlineHasOneCutPerCornerThatIsOn)
{
    constexpr int32_t hw = kHw;
    constexpr int32_t hh = kHh;
    constexpr int32_t c = kC;
    // A cut corner contributes two points and an uncut one a single point, so the count is 4 plus
    // the number of cuts: mask 14 cuts both right corners and gives 6. With mask 2 the upper left
    // becomes (-317500, 38100) and (-292100, 63500). Unused entries of points are never read, as
    // count bounds the comparison.
    struct Row {
        int32_t mask;
        int count;
        GeomPoint points[8];
    } rows[] = {
        {0, 8, {{-hw, hh - c}, {-hw + c, hh}, {hw - c, hh}, {hw, hh - c}, {hw, -hh + c}, {hw - c, -hh},
                {-hw + c, -hh}, {-hw, -hh + c}}},
        {2, 5, {{-hw, hh - c}, {-hw + c, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}}},
        {14, 6, {{-hw, hh}, {hw - c, hh}, {hw, hh - c}, {hw, -hh + c}, {hw - c, -hh}, {-hw, -hh}}},
        {123, 7, {{-hw, hh - c}, {-hw + c, hh}, {hw - c, hh}, {hw, hh - c}, {hw, -hh}, {-hw + c, -hh},
                  {-hw, -hh + c}}},
    };
    for (const Row& r : rows) {
        ApRectChamfered a(635000, 127000, c, r.mask);
        expectCorners(&a, r.points, r.count, std::to_string(r.mask).c_str());
    }
    // Mask 0 means all four corners, so an outline without cuts cannot be asked for through the
    // mask. The flags are cleared one by one instead, and UpdateShape() then brings the corner
    // list in line with them.
    ApRectChamfered none(635000, 127000, c, 0);
    none.upperLeft = none.upperRight = none.lowerLeft = none.lowerRight = 0;
    none.UpdateShape();
    const GeomPoint square[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    expectCorners(&none, square, 4, "no corner on");
}

TEST_F(ApRect, RoundedOutlineKeepsTheRectangleExtents)
{
    Owned a(Ap_NewOfType(kApTypeRectRounded));
    Box e = a.ap->GetExtents();
    EXPECT_NEAR(e.xmin, -kHw, 2);
    EXPECT_NEAR(e.xmax, kHw, 2);
    EXPECT_NEAR(e.ymin, -kHh, 2);
    EXPECT_NEAR(e.ymax, kHh, 2);
    // The corner itself is cut: the outline passes r (1 - 1/sqrt 2) inside it along the diagonal.
    int32_t d = a.ap->DistanceTo(kHw, kHh, 0, 0, nullptr);
    // The corner lies r sqrt 2 = 35,921 from the centre of the arc and the arc itself r = 25,400,
    // which leaves about 10,521 between them.
    EXPECT_NEAR(d, static_cast<int32_t>(kC * (std::sqrt(2.0) - 1.0)), 50);
}

TEST_F(ApRect, DistanceIsNegativeInsideAndPositiveOutside)
{
    Owned rect(Ap_NewOfType(kApTypeRectangle));
    Owned cham(Ap_NewOfType(kApTypeRectChamfered));
    Owned round(Ap_NewOfType(kApTypeRectRounded));
    // The loop only borrows the pointers; the three owners above still delete them.
    for (Aperture* ap : {rect.ap, cham.ap, round.ap}) {
        // The first pair is the probed point and the second the flash position. A nonzero position
        // shows that only their difference counts. At the centre the nearest edge is half the
        // smaller side away, hence -63,500.
        EXPECT_NEAR(ap->DistanceTo(1000, 2000, 1000, 2000, nullptr), -kHh, 2) << ap->GetType();
        EXPECT_NEAR(ap->DistanceTo(1000, 2000 + kHh + 10000, 1000, 2000, nullptr), 10000, 2) << ap->GetType();
    }
    // A point exactly on the outline is neither inside nor outside and gives 0.
    EXPECT_EQ(rect.ap->DistanceTo(kHw, kHh, 0, 0, nullptr), 0);
    // The chamfer cut leaves the old corner c / sqrt 2 outside.
    EXPECT_NEAR(cham.ap->DistanceTo(kHw, kHh, 0, 0, nullptr), kC / std::sqrt(2.0), 2);
}

TEST_F(ApRect, HitTestTouchesOnlyTheWindowOutline)
{
    Owned a(Ap_NewOfType(kApTypeRectChamfered));
    // Windows are given as upper left, then lower right, with the flash at the origin. Containing
    // the whole flash is no hit because no window edge touches it, while a window lying inside the
    // flash is a hit because its entire outline does. The window beside it starts at x = 400,000,
    // past the flash's right edge at 317,500.
    struct Row {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {-1000000, 1000000, 1000000, -1000000, false, "flash wholly inside the window"},
        {0, 1000000, 1000000, -1000000, true, "window edge crosses the flash"},
        {-1000, 1000, 1000, -1000, true, "window inside the flash"},
        {400000, 1000000, 1000000, -1000000, false, "window beside the flash"},
        {-1000000, 1000, 1000000, -1000, true, "thin window through the flash"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(a.ap->HitTest(r.x1, r.y1, r.x2, r.y2, 0, 0), r.hit) << r.why;
}

TEST_F(ApRect, NamesAndDefinitionTexts)
{
    Owned rect(Ap_NewOfType(kApTypeRectangle));
    EXPECT_EQ(shortName(rect.ap), "rect50.0x10.0");
    char text[160];
    Ap_LongName(rect.ap, text, sizeof text, kMil, 10);
    EXPECT_STREQ(text, "Rectangle 50.0:10.0");
    // The names mention a rotation only once it is nonzero, the long one as a30.00 and the short
    // one as _30. The definition text further down writes its a: field even at 0.
    Ap_SetRotation(rect.ap, 30.0);
    Ap_LongName(rect.ap, text, sizeof text, kMil, 10);
    EXPECT_STREQ(text, "Rectangle 50.0:10.0 a30.00");
    EXPECT_EQ(shortName(rect.ap), "rect50.0x10.0_30");

    ApRectChamfered upperLeft(635000, 127000, kC, 2);
    EXPECT_EQ(shortName(&upperLeft), "rect50.0x10.0xc2.0x2");
    // With all four corners cut the short name drops the mask suffix, so mask 0 never shows up as
    // x0.
    ApRectChamfered all(635000, 127000, kC, 0);
    EXPECT_EQ(shortName(&all), "rect50.0x10.0xc2.0");
    // The mask digits may come in any order. 41 turns on the lower right and upper right flags,
    // and the name lists them in ascending order as x14.
    ApRectRounded two(635000, 127000, kC, 41);
    EXPECT_EQ(shortName(&two), "rect50.0x10.0xr2.0x14");
    Ap_DefinitionText(&two, text, sizeof text, kMil, 10);
    EXPECT_STREQ(text, "Rectangle Rnd w:50.0 h:10.0 r:2.0 ul:0 ur:1 ll:0 lr:1 a:0.000000");
}

TEST_F(ApRect, DefinitionTextParsesBackToAnEqualAperture)
{
    Owned rect(Ap_NewOfType(kApTypeRectangle));
    Ap_SetRotation(rect.ap, 45.0);
    // Every size here is a whole number of mils, so printing one decimal loses nothing and the
    // parsed aperture can be compared for exact equality. The rectangle's 45 degrees and the
    // partial masks 23 and 4 make rotation and corner flags part of the round trip.
    ApRectRounded rounded(635000, 254000, 50800, 23);
    ApRectChamfered chamfered(508000, 254000, 25400, 4);
    for (const Aperture* source : {static_cast<const Aperture*>(rect.ap), static_cast<const Aperture*>(&rounded),
                                   static_cast<const Aperture*>(&chamfered)}) {
        char text[160];
        Ap_DefinitionText(source, text, sizeof text, kMil, 10);
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, text, kMil)) << text;
        Aperture* parsed = nullptr;
        char error[200];
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error)) << text << ": " << error;
        // The parsed aperture belongs to the caller, and is taken over here before the checks that
        // follow.
        Owned owned(parsed);
        EXPECT_EQ(parsed->GetType(), source->GetType()) << text;
        EXPECT_TRUE(Ap_Equals(parsed, source)) << text;
        // The rounded rectangle has no corner list, so for it Ap_Equals has to suffice.
        if (source->GetCornerCount() > 0)
            expectCorners(parsed, source->GetCornerPoints(), source->GetCornerCount(), text);
    }
}

TEST_F(ApRect, DefinitionWithOneSizeDerivesTheOtherAndMissingSizesFail)
{
    // A lone width gives a height of half of it, and a lone height a width of twice it: w:25 is
    // 317,500 by 158,750, h:10 is 254,000 by 127,000. An angle alone gives no size to derive from.
    struct Row {
        int type;
        const char* text;
        bool ok;
        int32_t w, h;
    } rows[] = {
        {kApTypeRectangle, "Rectangle Sq w:25", true, 317500, 158750},
        {kApTypeRectangle, "Rectangle Sq h:10", true, 254000, 127000},
        {kApTypeRectangle, "Rectangle Sq a:10", false, 0, 0},
        {kApTypeRectangle, "Rectangle Cham w:50 h:10", false, 0, 0},
        {kApTypeRectChamfered, "Rectangle Cham w:50 h:10 c:5", false, 0, 0},
    };
    for (const Row& r : rows) {
        ApParamSet set;
        // Every text, even in the failing rows, must pass this first stage, so a refusal below
        // comes from ParseDefinition and not from the syntax.
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kMil)) << r.text;
        Owned a(Ap_NewOfType(r.type));
        // Starts empty so that a nonempty message after a refusal must have been written by the
        // call.
        char error[200] = "";
        EXPECT_EQ(a.ap->ParseDefinition(nullptr, &set, error, sizeof error), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(a.ap->GetSizeX(), r.w) << r.text;
            EXPECT_EQ(a.ap->GetSizeY(), r.h) << r.text;
        } else {
            EXPECT_NE(error[0], '\0') << r.text;
        }
    }
}

TEST_F(ApRect, ValidationRefusesCornersThatMeet)
{
    // Two radii of 25,400 use up the whole width of 50,800, so corners that just touch are already
    // refused.
    ApRectRounded narrow(50800, 127000, kC, 0);
    char error[200];
    EXPECT_FALSE(narrow.Validate(error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(835, 10));
    ApRectChamfered zero(635000, 127000, 0, 0);
    EXPECT_FALSE(zero.Validate(error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(836, 7));
    Owned rect(Ap_NewOfType(kApTypeRectangle));
    rect.ap->SetSizeY(0);
    EXPECT_FALSE(rect.ap->Validate(error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(819, 5));
}

TEST_F(ApRect, GrownVariantsScaleTheCornerOrFallBackToAPlainRectangle)
{
    Owned rounded(Ap_NewOfType(kApTypeRectRounded));
    // The amount is added to the full width and height, not to each side. The width becomes
    // 515,000; the height would be 7,000 but is held at 12,700, one mil, and the result has no
    // rounded corners left.
    Owned small(Ap_NewGrown(rounded.ap, -120000));
    ASSERT_NE(small.ap, nullptr);
    EXPECT_EQ(small.ap->GetType(), kApTypeRectangle);
    EXPECT_EQ(small.ap->GetSizeX(), 515000);
    EXPECT_EQ(small.ap->GetSizeY(), 12700);

    ApRectChamfered one(635000, 127000, kC, 2);
    Owned grown(Ap_NewGrown(&one, 127000));
    ASSERT_NE(grown.ap, nullptr);
    EXPECT_EQ(grown.ap->GetType(), kApTypeRectChamfered);
    EXPECT_EQ(grown.ap->GetCornerCount(), 5) << "one chamfer stays one chamfer";
    // Mean growth (762 / 635 + 254 / 127) / 2 = 1.6 of 25,400.
    EXPECT_EQ(static_cast<ApRectChamfered*>(grown.ap)->cornerSize, 40640);
}

TEST_F(ApRect, MirrorSwapsCornerFlagsAndNegatesTheRotation)
{
    ApRectRounded a(635000, 127000, kC, 2);
    a.rotation = 30.0;
    // Kind 1 swaps left and right. The rotation changes sign with it because the mirror image of a
    // shape turned by 30 degrees is the mirrored shape turned by -30.
    a.Mirror(nullptr, 1);
    EXPECT_EQ(a.CornerMask(), 1) << "upper left becomes upper right";
    EXPECT_DOUBLE_EQ(a.rotation, -30.0);
    // Kind 2 swaps upper and lower, and works on the mask the first mirror left behind, so 1
    // becomes 4.
    a.Mirror(nullptr, 2);
    EXPECT_EQ(a.CornerMask(), 4) << "upper right becomes lower right";
}

// A mirror across an axis takes the kind each type mirrors that axis with: the cornered
// rectangles' corners move across the axis; any other aperture's rotation r becomes 180 - r
// across the y axis and -r across the x axis. A null aperture is refused.
TEST_F(ApRect, MirrorAcrossAnAxisPicksTheKindOfTheType)
{
    struct Row {
        bool inX;
        int mask;        // the rounded and chamfered rectangle's corners after the mirror
        // For a plain rectangle 150 and -30 describe the same placement, half a turn apart, but
        // the stored values differ and are checked exactly.
        double rotation; // the plain rectangle's rotation after it
    } rows[] = {{true, 1, 150.0}, {false, 3, -30.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.inX ? "across the y axis" : "across the x axis");
        // New apertures for each row, so that the second mirror does not act on the result of the
        // first.
        ApRectRounded rounded(635000, 127000, kC, 2); // the upper left corner
        ApRectChamfered chamfered(635000, 127000, kC, 2);
        ApRectangle plain;
        plain.rotation = 30.0;
        ASSERT_TRUE(Ap_MirrorAcross(&rounded, nullptr, r.inX));
        ASSERT_TRUE(Ap_MirrorAcross(&chamfered, nullptr, r.inX));
        ASSERT_TRUE(Ap_MirrorAcross(&plain, nullptr, r.inX));
        EXPECT_EQ(rounded.CornerMask(), r.mask);
        EXPECT_EQ(chamfered.CornerMask(), r.mask);
        EXPECT_DOUBLE_EQ(plain.rotation, r.rotation);
    }
    EXPECT_FALSE(Ap_MirrorAcross(nullptr, nullptr, true));
}

// A spoked thermal's spoke angle follows the axis too: across the y axis a spoke at 30 degrees
// points to 150, across the x axis to -30.
TEST_F(ApRect, AThermalsSpokesMirrorAcrossTheAxisAsked)
{
    // Spoke angles are integers in hundredths of a degree: 3000 is 30 degrees and 15000 is 150.
    // The negative result stays -3000 and is not wrapped to 33000.
    for (const auto& [inX, want] : {std::pair{true, 15000}, std::pair{false, -3000}}) {
        ApThermal thermal;
        thermal.spokeAngle = 3000;
        ASSERT_TRUE(Ap_MirrorAcross(&thermal, nullptr, inX));
        EXPECT_EQ(thermal.spokeAngle, want) << (inX ? "across the y axis" : "across the x axis");
    }
}

TEST_F(ApRect, VariantConversionKeepsSizesAndCorners)
{
    // Held as a raw pointer because a conversion may return another aperture. Each result replaces
    // ap, the earlier pointer is not used again, and only the last one is deleted.
    Aperture* ap = Ap_NewOfType(kApTypeRectangle);
    Ap_SetRotation(ap, 90.0);
    // Variant 0 is plain, 1 rounded and 2 chamfered. Asking for the current variant returns the
    // same object; an unknown number returns null and leaves the aperture usable, as the next
    // conversion relies on.
    EXPECT_EQ(ap->ConvertToVariant(0), ap);
    EXPECT_EQ(ap->ConvertToVariant(3), nullptr);
    ap = ap->ConvertToVariant(2);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeRectChamfered);
    EXPECT_EQ(static_cast<ApRectChamfered*>(ap)->cornerSize, 25400) << "a fifth of the smaller size";
    EXPECT_EQ(ap->GetCornerCount(), 8);
    // One flag is turned off so that the next conversion can be seen to carry the flags over
    // rather than turn all four corners on.
    static_cast<ApRectChamfered*>(ap)->lowerLeft = 0;
    ap = ap->ConvertToVariant(1);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeRectRounded);
    EXPECT_EQ(static_cast<ApRectRounded*>(ap)->lowerLeft, 0);
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 90.0);
    ap = ap->ConvertToVariant(0);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeRectangle);
    EXPECT_EQ(ap->GetSizeX(), 635000);
    EXPECT_EQ(ap->GetSizeY(), 127000);
    Ap_Delete(ap);
}

TEST_F(ApRect, ParameterTableCarriesCornersAndHalvesAMissingHeight)
{
    Owned a(Ap_NewOfType(kApTypeRectChamfered));
    ApParamDesc table = {};
    a.ap->DescribeParameters(&table);
    EXPECT_EQ(ApParamDesc_Count(&table), 3);
    // The choice is the variant number, 2 for chamfered, and the four checks are the corner flags.
    EXPECT_EQ(ApParamDesc_Choice(&table), 2);
    EXPECT_EQ(ApParamDesc_ChoiceCount(&table), 3);
    EXPECT_EQ(ApParamDesc_CheckCount(&table), 4);
    // Turning off one of the four cuts takes the outline from 8 points to 7. Value 2 is the corner
    // size, which becomes 12,700.
    ApParamDesc_SetCheckState(&table, 0, 0);
    ApParamDesc_SetValue(&table, 2, 12700, kApParamLength);
    EXPECT_TRUE(a.ap->ApplyParameters(&table));
    EXPECT_EQ(a.ap->GetCornerCount(), 7);
    // A negative width is refused, and the aperture keeps the width it had.
    ApParamDesc_SetValue(&table, 0, -1, kApParamLength);
    EXPECT_FALSE(a.ap->ApplyParameters(&table));
    EXPECT_EQ(a.ap->GetSizeX(), 635000);

    table.carrySizeX = 254000;
    // A carried height of 0 counts as missing and is replaced by half the width, 254,000 / 2 =
    // 127,000. The corner size applied earlier stays as it was.
    table.carrySizeY = 0;
    table.carryRotation = 0.0;
    a.ap->LoadCommonSizes(&table);
    EXPECT_EQ(a.ap->GetSizeY(), 127000);
    EXPECT_EQ(static_cast<ApRectChamfered*>(a.ap)->cornerSize, 12700);
}

} // namespace
