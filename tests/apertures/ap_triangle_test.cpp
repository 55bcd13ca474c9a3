// The triangle aperture: corners, farther half sizes, inscribed circle, texts and measures.
#include <cmath>
#include <string>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "apertures/ap_triangle.h"
#include "model/aperture_params.h"

namespace {

using aptest::kMil;
using aptest::Owned;
constexpr int kUnits = aptest::kInternal;

class ApTri : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Corners are compared exactly and in order: lower left, apex, lower right for an unturned
// triangle. ASSERT_EQ ends just this helper, so the calling test goes on after a wrong count.
void expectCorners(const Aperture* ap, const GeomPoint (&expected)[3], const char* what)
{
    ASSERT_EQ(ap->GetCornerCount(), 3);
    const GeomPoint* c = ap->GetCornerPoints();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i].x, expected[i].x) << what << " corner " << i;
        EXPECT_EQ(c[i].y, expected[i].y) << what << " corner " << i;
    }
    // The array holds one point more than GetCornerCount reports: the first corner again, which
    // closes the outline.
    EXPECT_EQ(c[3].x, c[0].x) << what;
    EXPECT_EQ(c[3].y, c[0].y) << what;
}

// The three text functions share one signature, so a test can pass any of them; the buffer's size
// goes along with it.
std::string text(void (*fn)(const Aperture*, char*, int, int, int), const Aperture* ap, int unit = kMil)
{
    char out[160];
    fn(ap, out, sizeof out, unit, 10);
    return out;
}

TEST_F(ApTri, DefaultCornersAndClassAnswers)
{
    Owned a(Ap_NewOfType(kApTypeTriangle));
    ASSERT_NE(a.ap, nullptr);
    EXPECT_EQ(a.ap->GetBaseShape(), 16);
    EXPECT_EQ(a.ap->GetModifier(), 0);
    EXPECT_EQ(Ap_TypeOfShape(16, 0), kApTypeTriangle);
    EXPECT_EQ(a.ap->GetSizeX(), 635000);
    EXPECT_EQ(a.ap->GetSizeY(), 635000);
    expectCorners(a.ap, {{-317500, -317500}, {0, 317500}, {317500, -317500}}, "default");
    EXPECT_EQ(Ap_IsRectangularPen(a.ap), 1);
    // Base and height are both 635,000 but the slanted sides are about 709,952, so a third of a
    // turn does not map the triangle onto itself.
    EXPECT_FALSE(a.ap->IsRotationInvariant(120));
    EXPECT_TRUE(a.ap->IsRotationInvariant(360));
    EXPECT_TRUE(Ap_Validate(a.ap));
    // Half of 635,001 is cut to 317,500, so the corners span 635,000 while GetMaxSize still gives
    // the stored 635,001.
    ApTriangle odd(635001, 254000);
    expectCorners(&odd, {{-317500, -127000}, {0, 127000}, {317500, -127000}}, "odd width");
    EXPECT_EQ(odd.GetMinSize(), 254000);
    EXPECT_EQ(odd.GetMaxSize(), 635001);
}

// At 45 degrees the extents reach 449,013 (317,500 sqrt 2) on one side and 224,506 on the other:
// the half sizes are the farther edge, not half the extents.
TEST_F(ApTri, TurnedTriangleReportsTheFartherExtentsEdge)
{
    ApTriangle a;
    a.SetRotation(90.0);
    expectCorners(&a, {{317500, -317500}, {-317500, 0}, {317500, 317500}}, "90 degrees: the apex points to -x");
    // The angle replaces the earlier 90 degrees instead of adding to it; a sum of 135 would give
    // other corners.
    a.SetRotation(45.0);
    expectCorners(&a, {{0, -449013}, {-224506, 224506}, {449013, 0}}, "45 degrees");
    Box e = ApBase_GetExtents(&a);
    EXPECT_EQ(e.xmin, -224506);
    EXPECT_EQ(e.xmax, 449013);
    EXPECT_EQ(Ap_GetHalfWidth(&a), 449013);
    EXPECT_EQ(Ap_GetHalfHeight(&a), 449013);
    // The width is 449,013 + 224,506 = 673,519, not twice the half width, because the turned
    // triangle is not centred on its origin.
    EXPECT_EQ(Ap_GetWidth(&a), 673519);
}

TEST_F(ApTri, InscribedCircleGivesTheSmallestWidth)
{
    // The radius is base x height divided by the perimeter, and the smallest width is twice that.
    ApTriangle small(60, 40); // slanted side 50, radius 60 x 40 / 160 = 15
    EXPECT_EQ(small.GetMinSize2(), 30);
    // With no base the product is 0 while the perimeter is still 80, so the answer is a plain 0.
    ApTriangle flat(0, 40);
    EXPECT_EQ(flat.GetMinSize2(), 0);
    Owned a(Ap_NewOfType(kApTypeTriangle));
    // Slanted side 635,000 x sqrt 1.25 = 709,951.6; 635,000^2 / 2,054,903.3 = 196,225.4.
    EXPECT_EQ(Ap_GetMinSize2(a.ap), 392450);
}

TEST_F(ApTri, MeasuresFromTheCornerArray)
{
    Owned a(Ap_NewOfType(kApTypeTriangle));
    GeomPoint near = {0, 0};
    // The point lies 5,000 below the base of a flash placed at (1000, 0). Distances are positive
    // outside and negative inside, as the next call shows.
    EXPECT_EQ(Ap_DistanceTo(1000, -317500 - 5000, a.ap, 1000, 0, &near), 5000) << "below the base";
    EXPECT_EQ(near.y, -317500);
    EXPECT_EQ(Ap_DistanceTo(1000, -300000, a.ap, 1000, 0, nullptr), -17500) << "just above the base";
    Owned hex(Ap_NewOfType(kApTypeHexagon));
    // The triangle's right corner (317,500, -317,500) at x 0 against the hexagon's left flank.
    EXPECT_GT(Ap_ClearanceTo(a.ap, hex.ap, 0, 0, 1000000, 0, nullptr, nullptr), 0);
    // Shapes this close give 0, whereas the point distance above goes negative inside the shape.
    EXPECT_EQ(Ap_ClearanceTo(a.ap, hex.ap, 0, 0, 400000, 0, nullptr, nullptr), 0);
    // The window is passed as left, top, right, bottom, then the flash position. Enclosing the
    // whole flash without touching it is no hit.
    EXPECT_FALSE(Ap_HitTest(a.ap, -1000000, 1000000, 1000000, -1000000, 0, 0)) << "window around the flash";
    EXPECT_TRUE(Ap_HitTest(a.ap, -10000, 10000, 10000, -10000, 0, 0)) << "window inside the flash";
    // This window lies inside the extents but outside the slanted side: at y 250,000 the triangle
    // reaches only 33,750 to the left. A test against the extents would wrongly hit.
    EXPECT_FALSE(Ap_HitTest(a.ap, -317500, 317500, -250000, 250000, 0, 0)) << "window beside the apex";
    EXPECT_TRUE(Ap_HitTest(a.ap, -400000, -300000, 400000, -330000, 0, 0)) << "window across the base";
}

TEST_F(ApTri, NamesAndDefinitionRoundTrip)
{
    Owned a(Ap_NewOfType(kApTypeTriangle));
    EXPECT_EQ(text(Ap_ShortName, a.ap), "tri50.0x50.0");
    EXPECT_EQ(text(Ap_LongName, a.ap), std::string(Ap_TypeLabelText(kApTypeTriangle)) + " 50.0:50.0");
    // The definition writes the angle even when it is 0; the two names add it only for a turned
    // triangle.
    EXPECT_EQ(text(Ap_DefinitionText, a.ap), "Triangle b:50.0 h:50.0 a:0.000000");
    Ap_SetRotation(a.ap, 30.0);
    EXPECT_EQ(text(Ap_ShortName, a.ap), "tri50.0x50.0_30");
    EXPECT_EQ(text(Ap_LongName, a.ap), std::string(Ap_TypeLabelText(kApTypeTriangle)) + " 50.0:50.0 a30.00");

    // Unequal sizes (60 by 30 mil) show up an exchange of base and height, and the negative angle
    // must survive the text in both units.
    ApTriangle source(762000, 381000);
    source.SetRotation(-15.0);
    for (int unit : {kMil, kUnits}) {
        std::string line = text(Ap_DefinitionText, &source, unit);
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, line.c_str(), unit)) << line;
        Aperture* parsed = nullptr;
        char error[200] = "";
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error)) << line << ": " << error;
        Owned owned(parsed);
        EXPECT_TRUE(Ap_Equals(parsed, &source)) << line;
        // The apex has x 0 until the triangle is turned, so this match shows that parsing also
        // rebuilt the corners with the rotation.
        EXPECT_EQ(parsed->GetCornerPoints()[1].x, source.corners[1].x);
    }
}

TEST_F(ApTri, DefinitionsWithOneSizeMissingSizesAndFailedChecks)
{
    // Sizes are checked for refused lines too: the values read are stored before the check, so
    // "h:-1" leaves -12,700 in the shape. One size alone fills both, and with none the default
    // 635,000 stays.
    struct Row {
        const char* line;
        bool ok;
        int32_t w, h;
        int number; // 841 text the error starts with
    } rows[] = {
        {"Triangle h:20", true, 254000, 254000, 0},
        {"Triangle b:30", true, 381000, 381000, 0},
        {"Triangle a:30", false, 635000, 635000, 1},
        {"Triangle b:0 h:10", false, 0, 127000, 4},
        {"Triangle b:10 h:-1", false, 127000, -12700, 5},
    };
    for (const Row& r : rows) {
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.line, kMil)) << r.line;
        ApTriangle a;
        char error[200] = "";
        EXPECT_EQ(a.ParseDefinition(nullptr, &set, error, sizeof error), r.ok) << r.line;
        EXPECT_EQ(a.GetSizeX(), r.w) << r.line;
        EXPECT_EQ(a.GetSizeY(), r.h) << r.line;
        if (!r.ok) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(std::string(error).rfind(Msg_GetText(841, r.number), 0), 0u) << r.line << ": " << error;
            if (r.number != 1) {
                EXPECT_NE(std::string(error).find(Msg_GetText(841, 10)), std::string::npos);
            }
        }
    }
    ApParamSet set;
    // The line itself parses; it is the triangle that refuses another shape's definition.
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Round d:10", kMil));
    ApTriangle a;
    char error[200] = "";
    EXPECT_FALSE(a.ParseDefinition(nullptr, &set, error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(841, 9));
}

TEST_F(ApTri, GrowthScalingAndTheParameterTable)
{
    ApTriangle a(635000, 254000);
    a.SetRotation(20.0);
    // The growth is added to the full sizes: 635,000 - 300,000 = 335,000, while 254,000 - 300,000
    // would be negative and is held at 12,700.
    Owned grown(Ap_NewGrown(&a, -300000));
    ASSERT_NE(grown.ap, nullptr);
    EXPECT_EQ(grown.ap->GetSizeX(), 335000);
    EXPECT_EQ(grown.ap->GetSizeY(), 12700) << "never below 1 mil";
    EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 20.0);
    ApTriangle turned(335000, 12700);
    turned.SetRotation(20.0);
    EXPECT_EQ(grown.ap->GetCornerPoints()[1].x, turned.corners[1].x) << "the corners follow the rotation";

    a.SetRotation(0.0);
    // A scale of 0 percent leaves the sizes alone; 50 percent then halves 254,000 to 127,000.
    a.ScaleSizes(nullptr, 0.0);
    EXPECT_EQ(a.GetSizeX(), 635000);
    a.ScaleSizes(nullptr, 50.0);
    EXPECT_EQ(a.GetSizeY(), 127000);
    EXPECT_FALSE(a.SetSizeX(715000001));
    EXPECT_TRUE(a.SetSizeX(254000));
    // The right corner sits at half the new base of 254,000. The rotation was set to 0 above,
    // otherwise this x would be turned as well.
    EXPECT_EQ(a.corners[2].x, 127000);

    ApParamDesc table = {};
    a.DescribeParameters(&table);
    EXPECT_EQ(ApParamDesc_Count(&table), 2);
    EXPECT_STREQ(ApParamDesc_Label(&table, 1), Msg_GetText(841, 3));
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 1);
    EXPECT_EQ(ApParamDesc_HasChoices(&table), 0);
    ApParamDesc_SetValue(&table, 1, -1, kApParamLength);
    // A refused table must leave the old height in place, which the next line checks.
    EXPECT_FALSE(a.ApplyParameters(&table));
    EXPECT_EQ(a.GetSizeY(), 127000);
    ApParamDesc_SetValue(&table, 1, 508000, kApParamLength);
    EXPECT_TRUE(a.ApplyParameters(&table));
    EXPECT_EQ(a.corners[1].y != 0, true);
    table.carrySizeX = 100000;
    table.carrySizeY = 0;
    table.carryRotation = 0.0;
    a.LoadCommonSizes(&table);
    EXPECT_EQ(a.GetSizeY(), 100000) << "a missing second size takes the first";
}

} // namespace
