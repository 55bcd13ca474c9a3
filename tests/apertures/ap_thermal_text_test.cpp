// The thermal apertures' texts and checks: names, definition texts and their parsing,
// validation and the parameter tables of the Apertures dialog.
#include <cstdint>

#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/ap_thermal_test_env.h"
#include "model/aperture_params.h"

namespace {

using namespace aptest;
using namespace thermal_test;

// Checks what the thermal apertures write as text, what they read back, and what they refuse.
// Apertures are built by constructor or from a definition text, which goes through
// ApText_ParseInUnit into an ApParamSet and from there into ParseDefinition or Ap_FromDefinition.
// The dialog route fills an ApParamDesc from an aperture, edits its values and applies it again.
// Expected refusals are looked up by module and number in the catalogue that the fixture's SetUp
// opens. Lengths are integers at 12,700 to the mil, spoke angles are held in hundredths of a
// degree and rotations in degrees.
TEST_F(ApThermalTest, ShortNamesAndDefinitionTexts)
{
    // The defaults print as 80 and 60 mil, 45 degrees, 4 spokes and a 10 mil gap. The short name
    // shows the count and the gap although the definition text of this type leaves both out.
    ApThermal plain;
    EXPECT_EQ(shortName(&plain), "ths80.0x60.0x45x4x10.0");
    EXPECT_EQ(definitionText(&plain), "Thermal Simple od:80.0 id:60.0 sa:45 a:0.000000");
    // 1016000 / 12700 = 80 mil. The half degree separates the two texts: the short name cuts 30.5
    // to 30, the definition text keeps it.
    ApThermalRound round(1016000, 762000, 30.5, 6, 127000, 0);
    EXPECT_EQ(shortName(&round), "thr80.0x60.0x30x6x10.0");
    EXPECT_EQ(definitionText(&round), "Thermal Rnd od:80.0 id:60.0 sa:30.5 n:6 g:10.0 se:0 a:0.000000");
    ApThermalSquare square;
    // A rotation adds a suffix to the short name, here _30; the unrotated apertures in this test
    // have none.
    Ap_SetRotation(&square, 30.0);
    EXPECT_EQ(shortName(&square), "s_tho80.0x60.0x45x4x10.0_30");
    EXPECT_EQ(definitionText(&square), "Thermal Sq os:80.0 is:60.0 sa:45 n:4 g:10.0 oc:1 a:30");
    ApThermalSqRnd sqrnd;
    EXPECT_EQ(shortName(&sqrnd), "sr_ths80.0x60.0x45x4x10.0");
    EXPECT_EQ(definitionText(&sqrnd), "Thermal SqRnd os:80.0 id:60.0 sa:45 n:4 g:10.0 a:0");
    // This type has two gap values, so its short name ends in 20.0x10.0, the g and ag of the
    // definition text.
    ApThermalRect rect;
    EXPECT_EQ(shortName(&rect), "rc_tho80.0x40.0x45x4x20.0x10.0");
    EXPECT_EQ(definitionText(&rect), "Thermal Rect w:80.0 h:40.0 sa:45 n:4 g:20.0 ag:10.0 oc:1 a:0");
    char text[128];
    // The long name writes the spoke angle with two decimals, 30.50. Its label is taken from
    // Ap_GetTypeLabel, so rewording the label does not break this check.
    Ap_LongName(&round, text, sizeof text, kMil, 10);
    EXPECT_EQ(std::string(text), std::string(Ap_GetTypeLabel(&round)) + " 80.0:60.0:6:10.0 a30.50");
}

// Text is the only link between source and copy. The sources depart from the defaults in several
// fields, so a value lost on the way comes back different and breaks the equality: the square's
// count of 2, for example, would return as 4.
TEST_F(ApThermalTest, DefinitionTextParsesBackToAnEqualAperture)
{
    ApThermal plain(1016000, 635000);
    // The field holds hundredths, so 3000 is 30 degrees, while the constructors below take
    // degrees.
    plain.spokeAngle = 3000;
    plain.rotation = 15.0;
    ApThermalRound round(1270000, 889000, 22.5, 7, 101600, 0);
    ApThermalSquare square(1016000, 762000, 0.0, 2, 63500, 1);
    square.rotation = 12.5;
    ApThermalSqRnd sqrnd(1016000, 635000, 10.0, 3, 50800, 1);
    ApThermalRect rect(1270000, 508000, 90.0, 2, 76200, 1, 152400);
    const Aperture* sources[] = {&plain, &round, &square, &sqrnd, &rect};
    for (const Aperture* source : sources) {
        std::string text = definitionText(source);
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, text.c_str(), kMil)) << text;
        Aperture* parsed = nullptr;
        char error[200];
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error)) << text << ": " << error;
        Owned owned(parsed);
        // The type is compared apart from the values, so a failure tells a wrongly chosen class
        // from a changed field.
        EXPECT_EQ(parsed->GetType(), source->GetType()) << text;
        EXPECT_TRUE(Ap_Equals(parsed, source)) << text << " -> " << definitionText(parsed);
    }
}

// A far rotation (a damaged file's) has more fixed digits than a value's text holds: the square,
// plain and round thermals write it in exponent form so that it reads back the same. The last
// rows are lines a fuzzer found, read in every unit as a design or GAP file would.
TEST_F(ApThermalTest, FarRotationsReadBackTheSame)
{
    // In fixed form 2e300 would need 301 digits before the point. -30.25 is the everyday case that
    // must keep working beside the far ones.
    for (double rotation : {9.11111111111e102, -1e20, 1e15, 123456789012345.67, -30.25, 2e300}) {
        ApThermalSquare square(1016000, 762000, 0.0, 2, 63500, 1);
        square.rotation = rotation;
        ApThermalSqRnd sqrnd(1016000, 635000, 10.0, 3, 50800, 1);
        sqrnd.rotation = rotation;
        ApThermal plain(1016000, 762000);
        plain.rotation = rotation;
        ApThermalRound round(1016000, 762000, 10.0, 3, 50800, 1);
        round.rotation = rotation;
        // The casts are needed because a braced list in a range-for must have one element type;
        // four different pointer types would not compile.
        for (const Aperture* source : {static_cast<const Aperture*>(&square), static_cast<const Aperture*>(&sqrnd),
                                       static_cast<const Aperture*>(&plain), static_cast<const Aperture*>(&round)}) {
            std::string text;
            Aperture* parsed = roundTrip(source, &text);
            ASSERT_NE(parsed, nullptr) << text;
            Owned owned(parsed);
            EXPECT_TRUE(Ap_Equals(parsed, source)) << text << " -> " << definitionText(parsed);
        }
    }
    // The first literal is split after \xc6 because a hex escape swallows every hex digit that
    // follows, and the 1s would become part of it.
    for (const char* found : {"Thermal SqRnd os:1\xc6" "11111et a:9111.11111111e99",
                              "Thermal Simple od:8\xf3 id:5\xf7\xf7\xf7\xf7\xf7\xf7\xf7\xf7\xf7os\xf7\xf7\xf7\xf7\xf7\xf7 a:2e300lra:2.5"})
    for (int unit = 0; unit <= 3; ++unit) {
        ApParamSet set;
        Aperture* made = nullptr;
        char error[256];
        // A unit in which the line is refused is passed over. What counts is that an aperture
        // which does get made can be written and read again.
        if (!ApText_ParseInUnit(&set, found, unit) || !Ap_FromDefinition(nullptr, &set, &made, error, sizeof error))
            continue;
        Owned owned(made);
        char text[512];
        // Whatever unit the line was read in, the text is written in unit 3 and must be parsed in
        // unit 3 below; a mismatch would scale the lengths.
        Ap_DefinitionText(made, text, sizeof text, 3, 1);
        ApParamSet again;
        Aperture* back = nullptr;
        ASSERT_TRUE(ApText_ParseInUnit(&again, text, 3)) << text;
        ASSERT_TRUE(Ap_FromDefinition(nullptr, &again, &back, error, sizeof error)) << text << ": " << error;
        Owned backOwned(back);
        EXPECT_TRUE(Ap_Equals(made, back)) << unit << ": " << text;
    }
}

// 0.29 x 100 is 28.999999999999996 in binary: a plain truncation would read 0.29 degrees back
// as 28 hundredths and the definition text would not round-trip.
TEST_F(ApThermalTest, SpokeAnglesWithTwoDecimalsReadBackExactly)
{
    // 0.57 x 100 also falls just below its integer in binary. The negative values check that
    // truncation towards zero is handled on that side too, and 35999 is the largest magnitude
    // validation accepts.
    for (int32_t hundredths : {29, -29, 57, 1234, 35999, -35999, 0}) {
        ApThermalRound a(1016000, 762000, 0.0, 4, 127000, 1);
        // Set through the field, so the starting value is exact and does not depend on the
        // constructor's conversion from degrees.
        a.spokeAngle = hundredths;
        std::string text = definitionText(&a);
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, text.c_str(), kMil)) << text;
        ApThermalRound back;
        char error[200];
        ASSERT_TRUE(back.ParseDefinition(nullptr, &set, error, sizeof error)) << text << ": " << error;
        EXPECT_EQ(back.GetSpokeAngle100(), hundredths) << text;
        ApThermal plain;
        // The same conversion without any text: 29 * 0.01 goes in as a double and must come out as
        // 29.
        plain.SetSpokeAngle(hundredths * 0.01);
        EXPECT_EQ(plain.GetSpokeAngle100(), hundredths);
    }
    ApThermal fraction;
    // 45.999 degrees is 4599.9 hundredths. Rounding to the nearest would give 4600, so the
    // allowance for binary error has to stay much smaller than a tenth of a hundredth.
    fraction.SetSpokeAngle(45.999);
    EXPECT_EQ(fraction.GetSpokeAngle100(), 4599) << "a real third decimal is still truncated";
}

// The sizes follow fixed proportions: 80 goes with 60 (three quarters) for the ring shapes and
// with 40 (half) for the rectangle. The rectangle's gap comes out as 101600, 8 mil, not the 20 mil
// of one built by its default constructor.
TEST_F(ApThermalTest, DefinitionsWithOneSizeTakeTheOtherFromTheRatio)
{
    // For the rectangle sizeX is the width and inner the height. A gap of -1 marks the plain type,
    // whose gap and spoke count are not checked.
    struct Row {
        int type;
        const char* text;
        int32_t sizeX, inner, gap;
    } rows[] = {
        {kApTypeThermal, "Thermal Simple od:80", 1016000, 762000, -1},
        {kApTypeThermal, "Thermal Simple id:60", 1016000, 762000, -1},
        {kApTypeThermalRound, "Thermal Rnd od:80", 1016000, 762000, 127000},
        {kApTypeThermalSquare, "Thermal Sq os:80 is:60", 1016000, 762000, 127000},
        {kApTypeThermalSquare, "Thermal Sq os:80", 1016000, 762000, 127000},
        {kApTypeThermalSqRnd, "Thermal SqRnd os:80 id:60 oc:0", 1016000, 762000, 127000},
        {kApTypeThermalRect, "Thermal Rect w:80", 1016000, 508000, 101600},
        {kApTypeThermalRect, "Thermal Rect h:40", 1016000, 508000, 101600},
    };
    for (const Row& r : rows) {
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kMil)) << r.text;
        Owned a(Ap_NewOfType(r.type));
        char error[200] = "";
        ASSERT_TRUE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << r.text << ": " << error;
        const ApThermal* t = static_cast<const ApThermal*>(a.ap);
        EXPECT_EQ(t->outerSize, r.sizeX) << r.text;
        EXPECT_EQ(t->innerSize, r.inner) << r.text;
        EXPECT_EQ(t->GetSpokeAngle100(), 4500) << r.text;
        // This test also guards the cast: the plain thermal is not an ApThermalRound, and
        // static_cast would not notice.
        if (r.gap >= 0) {
            EXPECT_EQ(static_cast<const ApThermalRound*>(a.ap)->GetGapWidth(), r.gap) << r.text;
            EXPECT_EQ(static_cast<const ApThermalRound*>(a.ap)->GetSpokeCount(), 4) << r.text;
        }
    }
}

// Covers definitions with no size, a type name that belongs to another class, and a spoke count
// the shape cannot take. The last row gives no oc, yet gets the message that ValidationEdges
// expects for three spokes with style 1, so a missing oc counts as 1.
TEST_F(ApThermalTest, DefinitionErrors)
{
    struct Row {
        int type;
        const char* text;
        int module, number;
    } rows[] = {
        {kApTypeThermal, "Thermal Simple sa:10", 829, 1},
        {kApTypeThermal, "Thermal Rnd od:80 id:60", 829, 14},
        {kApTypeThermalRound, "Thermal Rnd sa:10", 853, 11},
        {kApTypeThermalSquare, "Thermal Sq sa:10", 849, 12},
        {kApTypeThermalSqRnd, "Thermal SqRnd n:4", 850, 12},
        {kApTypeThermalRect, "Thermal Rect sa:10", 851, 1},
        {kApTypeThermalRect, "Thermal Rect w:80 h:40 n:3", 851, 14},
    };
    for (const Row& r : rows) {
        ApParamSet set;
        // The lines themselves are well formed, so the refusal must come from the aperture and not
        // from the text parser.
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kMil)) << r.text;
        Owned a(Ap_NewOfType(r.type));
        char error[200] = "";
        EXPECT_FALSE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << r.text;
        // Only looks for the message inside the error, so other text may stand around it.
        EXPECT_NE(std::string(error).find(catalogue(r.module, r.number)), std::string::npos) << r.text << ": " << error;
    }
}

// A definition its validation refuses is refused before its geometry is built (a thermal's is
// several subtractions of the polygon engine): the same text as ever, no geometry, no box made
// until one is asked for; one it accepts has its box at once, as before.
TEST_F(ApThermalTest, RefusedDefinitionsBuildNoGeometry)
{
    // g:60000 is 762,000,000 units, which fits an int32_t and is still refused; w:800000 would be
    // 10,160,000,000 and does not fit one. The plain row with sa:360 is 36000 hundredths, one past
    // the largest accepted angle.
    struct Row {
        int type;
        const char* text;
        int module, number, appended; // appended: 0 for none
    } rows[] = {
        {kApTypeThermal, "Thermal Simple od:80 id:90", 829, 8, 15},
        {kApTypeThermal, "Thermal Simple od:80 id:60 sa:360", 829, 13, 15},
        {kApTypeThermalRound, "Thermal Rnd od:80 id:60 sa:718", 853, 9, 0},
        {kApTypeThermalRound, "Thermal Rnd od:80 id:60 n:8 g:40 se:0", 853, 24, 0},
        {kApTypeThermalSquare, "Thermal Sq os:80 is:60 g:-5", 849, 10, 0},
        {kApTypeThermalSqRnd, "Thermal SqRnd os:80 id:90", 850, 8, 21},
        {kApTypeThermalRect, "Thermal Rect w:80 h:40 n:4 oc:1 sa:30", 851, 15, 0},
        {kApTypeThermalRect, "Thermal Rect w:800000 h:40 n:4 sa:30 g:10 oc:0", 851, 16, 0},
        {kApTypeThermalRect, "Thermal Rect w:80 h:40 n:4 sa:30 g:60000 oc:0", 851, 20, 0},
        {kApTypeThermalSquare, "Thermal Sq os:80 is:60 g:60000", 849, 22, 0},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        std::string error;
        EXPECT_FALSE(parseInto(a.ap, r.text, kMil, &error)) << r.text;
        // The second message follows the first with no separator, and the comparison is exact.
        const std::string want = catalogue(r.module, r.number) + (r.appended ? catalogue(r.module, r.appended) : "");
        EXPECT_EQ(error, want) << r.text;
        EXPECT_EQ(a.ap->geometry, nullptr) << r.text;
        // A box with xmin above xmax is one not made yet. The field is read directly because
        // GetExtents would make the box.
        EXPECT_GT(a.ap->extents.xmin, a.ap->extents.xmax) << r.text << ": no box made";
        // Cloned before GetExtents is called, so nothing that call fills in can reach the copy,
        // and the engine's box is an independent reference.
        Owned built(a.ap->Clone());
        const Box got = a.ap->GetExtents();
        const Box engine = engineBox(built.ap);
        EXPECT_TRUE(got.xmin == engine.xmin && got.ymin == engine.ymin && got.xmax == engine.xmax &&
                    got.ymax == engine.ymax)
            << r.text << ": the box when asked";
    }
    const int types[] = {kApTypeThermal, kApTypeThermalRound, kApTypeThermalSquare, kApTypeThermalSqRnd,
                         kApTypeThermalRect};
    const char* accepted[] = {"Thermal Simple od:80 id:60", "Thermal Rnd od:80 id:60 sa:10", "Thermal Sq os:80 is:60",
                              "Thermal SqRnd os:80 id:60", "Thermal Rect w:80 h:40 sa:45 n:4"};
    // types and accepted are matched by index, so their order must stay the same.
    for (int i = 0; i < 5; ++i) {
        Owned a(Ap_NewOfType(types[i]));
        std::string error;
        EXPECT_TRUE(parseInto(a.ap, accepted[i], kMil, &error)) << accepted[i] << ": " << error;
        // Again the field and not GetExtents, which would hide a box that parsing had failed to
        // make.
        EXPECT_LE(a.ap->extents.xmin, a.ap->extents.xmax) << accepted[i] << ": the box made at once";
    }
}

// A rectangular thermal read with a height past the range doubles it into a width at the limit:
// refused, and the cuts of those fields build without overflowing the coordinates.
TEST_F(ApThermalTest, RectangularThermalWithAFarHeightIsRefusedAndItsCutsStayInRange)
{
    const char text[] = "Thermal Rect h:9999999999999999999999999999999999980'ag:-5!oc:0 n:52sa:\250";
    for (int unit = 0; unit <= 3; ++unit) {
        ApParamSet set;
        // Units in which the text parser itself gives up have nothing to check.
        if (!ApText_ParseInUnit(&set, text, unit))
            continue;
        Owned a(Ap_NewOfType(kApTypeThermalRect));
        char error[400] = "";
        EXPECT_FALSE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << unit;
        EXPECT_EQ(error, catalogue(851, 16)) << unit;
        EXPECT_EQ(a.ap->geometry, nullptr) << unit;
        // Must come after the null check, since it builds the geometry. It has no assertion:
        // getting through the build is the test.
        Ap_GetGeometry(a.ap); // the shifted cuts of a width at the limit
    }
    // The constructor does not refuse these values, and Validate is not called. Gap plus width is
    // 2,714,000,000, past INT32_MAX at 2,147,483,647, so a plain 32-bit sum of the two would
    // overflow.
    ApThermalRect wide(714000000, 700000000, 30.0, 4, 2000000000, 0, 1000);
    Ap_GetGeometry(&wide); // a gap past the range puts the cut's corners at its ends
    SUCCEED();
}

// A spoke count of 0 or beyond the cap is refused by parsing (the aperture keeps its values),
// by the parameter dialog and by validation.
TEST_F(ApThermalTest, SpokeCountsOfZeroOrBeyondTheCapAreRefused)
{
    struct Row {
        int type;
        const char* text;
        int module, number;
    } rows[] = {
        {kApTypeThermalRound, "Thermal Rnd od:90 id:70 n:0", 853, 17},
        {kApTypeThermalRound, "Thermal Rnd od:90 id:70 n:100000", 853, 23},
        {kApTypeThermalSquare, "Thermal Sq os:90 is:70 n:0", 849, 11},
        {kApTypeThermalSqRnd, "Thermal SqRnd os:90 id:70 n:500", 850, 22},
        {kApTypeThermalRect, "Thermal Rect w:90 h:70 n:0 oc:0", 851, 19},
    };
    for (const Row& r : rows) {
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kMil)) << r.text;
        Owned a(Ap_NewOfType(r.type));
        // Valid for every row because the plain thermal, which has no spoke count, is not among
        // them.
        const ApThermalRound* t = static_cast<const ApThermalRound*>(a.ap);
        // The texts also carry new sizes, so a parse that stored them before refusing the count
        // would show up against this value.
        int32_t outer = t->outerSize;
        char error[200] = "";
        EXPECT_FALSE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << r.text;
        EXPECT_EQ(error, catalogue(r.module, r.number)) << r.text;
        EXPECT_EQ(t->outerSize, outer) << r.text << ": the aperture keeps its values";
        EXPECT_EQ(t->GetSpokeCount(), 4) << r.text;

        ApParamDesc table = {};
        // Filled from the aperture that has just refused its text, so the rows other than the
        // count hold its own values and a refusal below is due to the count.
        Ap_DescribeParameters(a.ap, &table);
        const int countRow = 3; // outer (width), inner (height), spoke angle, spoke count
        for (int32_t count : {0, -2, kApThermalMaxSpokes + 1}) {
            table.values[countRow] = count;
            EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table)) << r.type << " count " << count;
            EXPECT_EQ(t->GetSpokeCount(), 4);
        }
        // The cap is inclusive: this count passes, one more was refused above.
        table.values[countRow] = kApThermalMaxSpokes;
        EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table)) << r.type;
        EXPECT_EQ(t->GetSpokeCount(), kApThermalMaxSpokes);

        ApThermalRound* editable = static_cast<ApThermalRound*>(a.ap);
        // Writing the field goes round both parser and dialog, so validation has to catch the
        // count by itself.
        editable->spokeCount = 0;
        EXPECT_FALSE(Ap_Validate(a.ap)) << r.type;
        editable->spokeCount = kApThermalMaxSpokes + 1;
        EXPECT_FALSE(Ap_Validate(a.ap)) << r.type;
    }
}

// Probes limits from both sides, so that a changed comparison or rounding shows at once. Fields
// are often written directly to reach values that other routes would refuse.
TEST_F(ApThermalTest, ValidationEdges)
{
    char error[200];
    ApThermal ring(1016000, 300000); // ring 716,000 > 300,000 x 1.414 = 424,264
    EXPECT_FALSE(ring.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(829, 9));
    // 300,000 times the square root of 2 is 424,264.07, rounded to 424,264. 724,264 - 300,000
    // equals that and passes; one unit more, below, fails. The limit itself is therefore allowed.
    ApThermal exact(724264, 300000); // ring 424,264 equals the rounded limit
    EXPECT_TRUE(exact.Validate(error, sizeof error));
    ApThermal over(724265, 300000);
    EXPECT_FALSE(over.Validate(error, sizeof error));
    for (int32_t angle : {35999, -35999}) {
        ApThermal a;
        a.spokeAngle = angle;
        EXPECT_TRUE(Ap_Validate(&a)) << angle;
        ApThermalRound b;
        b.spokeAngle = angle;
        EXPECT_TRUE(Ap_Validate(&b)) << angle;
    }
    // A full turn is refused in either direction; it is not reduced to 0.
    for (int32_t angle : {36000, -36000}) {
        ApThermal a;
        a.spokeAngle = angle;
        EXPECT_FALSE(a.Validate(error, sizeof error)) << angle;
        EXPECT_EQ(error, catalogue(829, 13));
        ApThermalRound b;
        b.spokeAngle = angle;
        EXPECT_FALSE(b.Validate(error, sizeof error)) << angle;
        EXPECT_EQ(error, catalogue(853, 9));
    }
    ApThermalRect three(1016000, 508000, 45.0, 3, 127000, 1, 127000);
    EXPECT_FALSE(three.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(851, 14));
    // The same aperture passes once the style is 0, so the rule against three spokes belongs to
    // style 1.
    three.spokeStyle = 0;
    EXPECT_TRUE(three.Validate(error, sizeof error));
    // With style 1 the angle matters as well: 30 degrees is refused, while 45 passes in the gap
    // loop below and 90 in the parse-back test.
    ApThermalRect odd(1016000, 508000, 30.0, 4, 127000, 1, 127000);
    EXPECT_FALSE(odd.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(851, 15));
    ApThermalSquare square;
    // Equal sizes leave a ring of zero width, which counts as an error.
    square.innerSize = square.outerSize;
    EXPECT_FALSE(square.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(849, 8));
    // A rectangular or square thermal's gap is refused from the coordinate limit on, as the round
    // thermal's and the square-round's are; their cuts still saturate when the geometry is asked for.
    const struct {
        int32_t gap;
        bool valid;
    } gaps[] = {{kGeomLimit - 1, true}, {kGeomLimit, false}, {kGeomLimit + 1, false}, {INT32_MAX, false}};
    for (const auto& g : gaps) {
        for (int style : {0, 1}) {
            ApThermalRect wide(1016000, 508000, 45.0, 4, g.gap, style, 127000);
            EXPECT_EQ(wide.Validate(error, sizeof error), g.valid) << g.gap << " style " << style;
            // error still holds the message of an earlier refusal when a valid gap is checked, so
            // Validate must also empty the buffer on success.
            EXPECT_EQ(error, g.valid ? std::string() : catalogue(851, 20)) << g.gap << " style " << style;
            // Run for refused gaps too, up to INT32_MAX: geometry can be asked for without
            // validation, and finishing is the check.
            Ap_GetGeometry(&wide);
        }
        for (int style : {0, 1}) {
            ApThermalSquare wide(1016000, 508000, 45.0, 4, g.gap, style);
            EXPECT_EQ(wide.Validate(error, sizeof error), g.valid) << g.gap << " style " << style;
            EXPECT_EQ(error, g.valid ? std::string() : catalogue(849, 22)) << g.gap << " style " << style;
            Ap_GetGeometry(&wide);
        }
    }
}

// Takes one table per type through three applications: untouched, with a bad outer size, and with
// a good one. The table is reused throughout, so the other rows keep the values first described.
TEST_F(ApThermalTest, ParameterTablesDescribeAndApply)
{
    // choice is the selected entry among the five shapes, counted from 0; checks is the number of
    // check boxes.
    struct Row {
        int type;
        int rows;
        int choice;
        int checks;
    } rows[] = {{kApTypeThermal, 3, 0, 0},      {kApTypeThermalRound, 5, 1, 1}, {kApTypeThermalSquare, 5, 2, 1},
                {kApTypeThermalSqRnd, 5, 3, 0}, {kApTypeThermalRect, 6, 4, 1}};
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ApParamDesc table = {};
        Ap_DescribeParameters(a.ap, &table);
        EXPECT_EQ(ApParamDesc_Count(&table), r.rows) << r.type;
        EXPECT_EQ(ApParamDesc_Choice(&table), r.choice) << r.type;
        EXPECT_EQ(ApParamDesc_ChoiceCount(&table), 5) << r.type;
        EXPECT_EQ(ApParamDesc_CheckCount(&table), r.checks) << r.type;
        EXPECT_EQ(ApParamDesc_Kind(&table, 2), kApParamHundredths) << r.type;
        // Describe and apply must agree: values that an aperture reports about itself have to be
        // accepted back.
        EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table)) << r.type << " unchanged values";
        table.values[0] = -5;
        EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table)) << r.type;
        EXPECT_GT(a.ap->GetSizeX(), 0);
        // 100 mil. For the plain thermal the ring becomes 1,270,000 - 762,000 = 508,000, well
        // under 762,000 x 1.414, so its ring limit does not get in the way.
        table.values[0] = 1270000;
        EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table)) << r.type;
        EXPECT_EQ(a.ap->GetSizeX(), 1270000) << r.type;
    }
}

// Applying a table is all or nothing: one bad row must keep the good rows from being stored.
TEST_F(ApThermalTest, SquareRoundDialogRefusesANegativeGapAndKeepsItsValues)
{
    ApThermalSqRnd a;
    ApParamDesc table = {};
    Ap_DescribeParameters(&a, &table);
    EXPECT_EQ(ApParamDesc_CheckCount(&table), 0) << "the spoke style has no effect on this shape";
    table.values[4] = -1;
    // An acceptable new size beside the bad gap in row 4. If rows were stored one by one,
    // outerSize would already be 1270000 when the gap is refused.
    table.values[0] = 1270000;
    EXPECT_FALSE(Ap_ApplyParameters(&a, &table));
    EXPECT_EQ(a.GetGapWidth(), 127000);
    EXPECT_EQ(a.outerSize, 1016000);
    // Zero is the smallest gap accepted. The size still waiting in row 0 is stored together with
    // it.
    table.values[4] = 0;
    EXPECT_TRUE(Ap_ApplyParameters(&a, &table));
    EXPECT_EQ(a.GetGapWidth(), 0);
    EXPECT_EQ(a.outerSize, 1270000);
}
} // namespace
