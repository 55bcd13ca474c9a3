// The extents of custom apertures defined from macros, taken from the primitives where they settle
// the box, must be those of the merged outline: a table of primitive kinds, and every macro
// aperture of the public sets (the Gerber conformance suite, KiCad's demo boards).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_macro.h"
#include "model/capdef.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "support/gerber_suite_files.h"
#include "support/text_file.h"

namespace {

// The box of the aperture's merged outline, as the extents were measured before.
Box mergedBox(const Aperture* ap)
{
    cs_POINTREC least = {0, 0}, greatest = {0, 0};
    PEGeom g = ap->GetGeometry();
    if (!g || !KyvexPE_GetBounds(g, &least, &greatest))
        return Box{0, 0, 0, 0};
    return Box{least.x, greatest.y, greatest.x, least.y};
}

std::string boxText(const Box& b)
{
    return std::to_string(b.xmin) + "," + std::to_string(b.ymin) + " " + std::to_string(b.xmax) + "," +
           std::to_string(b.ymax);
}

// Every custom aperture of the design's table: its extents against its merged outline's box; the
// number compared goes out.
void expectMergedExtents(Workspace* w, const std::string& where, int* compared)
{
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t i = 0; i <= Dcode_HighestIndex(table); ++i) {
        const Aperture* ap = Dcode_GetAperture(table, i);
        if (!ap || ap->GetType() != kApTypeCustom)
            continue;
        const Box extents = ap->GetExtents();
        EXPECT_EQ(boxText(extents), boxText(mergedBox(ap))) << where << " D-code index " << i;
        ++*compared;
    }
}

struct PrimitiveCase {
    const char* name;
    const char* body;      // the macro's primitives
    const char* modifiers; // of its AD statement
    bool fromItems;        // the items settle the box (no merge needed)
};

// Inches; a unit is 2 nm, so 0.1 inch is 1,270,000 units.
const PrimitiveCase kPrimitives[] = {
    {"Square", "21,1,0.2,0.2,0,0,0*", "", true},
    {"SquareTurned30", "21,1,0.2,0.1,0.05,0,30*", "", true},
    {"VectorLineTurned", "20,1,0.05,0,0,0.3,0.1,15*", "", true},
    {"LowerLeftLine", "22,1,0.2,0.1,-0.05,-0.05,0*", "", true},
    {"OutlineTurned", "4,1,3,0,0,0.2,0,0.2,0.1,0,0,20*", "", true},
    {"RegularPolygon", "5,1,6,0,0,0.3,10*", "", true},
    // A lone disc: the ends of its horizontal diameter are chord points, the top and the bottom
    // are known from its chord count.
    {"DiscAlone", "1,1,0.25,0,0*", "", true},
    {"DiscPastTheSquare", "21,1,0.2,0.2,0,0,0*1,1,0.25,0,0*", "", false},
    {"DiscInsideTheSquare", "21,1,0.2,0.2,0,0,0*1,1,0.15,0,0*", "", true},
    // The disc touches the square's sides at their middles: the square's edges lie on the sides.
    {"DiscTouchingTheSquare", "21,1,0.2,0.2,0,0,0*1,1,0.2,0,0*", "", true},
    // The square's corners are the disc's extreme points, and no edge lies along a side.
    {"DiamondInTheDisc", "4,1,4,0.1,0,0,0.1,-0.1,0,0,-0.1,0.1,0,0*1,1,0.2,0,0*", "", false},
    // A hole that keeps off the square's sides takes nothing from its box, nor one that reaches a
    // side between its corners or takes one corner; one that takes the corners of a side is merged.
    {"ClearHoleInTheSquare", "21,1,0.2,0.2,0,0,0*21,0,0.05,0.05,0,0,0*", "", true},
    {"ClearDiscInTheSquare", "21,1,0.2,0.2,0,0,0*1,0,0.1,0.02,0*", "", true},
    {"ClearHoleToTheSide", "21,1,0.2,0.2,0,0,0*21,0,0.1,0.05,0.05,0,0*", "", true},
    {"ClearHoleOverOneCorner", "21,1,0.2,0.2,0,0,0*21,0,0.1,0.1,0.1,0.1,0*", "", true},
    // Turned, the hole's box (its path's grown by its width) covers the square's other corners.
    {"ClearHoleOverOneCornerTurned", "21,1,0.2,0.2,0,0,0*21,0,0.1,0.1,0.1,0.1,30*", "", false},
    {"ClearCutAtTheEdge", "21,1,0.2,0.2,0,0,0*21,0,0.1,0.3,0.1,0,0*", "", false},
    // Dark again after the cut: the clear item takes nothing from the square after it.
    {"ClearCutAtTheEdgeThenDark", "21,0,0.1,0.3,0.1,0,0*21,1,0.2,0.2,0,0,0*", "", true},
    {"SelfCrossingOutline", "4,1,4,0,0,0.2,0.2,0.2,0,0,0.2,0,0,0*", "", false},
    {"Thermal", "7,0,0,0.3,0.2,0.05,0*", "", true},
    {"ThermalTurned", "7,0,0,0.3,0.2,0.05,45*", "", true},
    {"Moire", "6,0,0,0.5,0.05,0.05,3,0.01,0.6,0*", "", true},
    {"RoundRectOfCadTools",
     "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*1,1,$1+$1,$2,$3*1,1,$1+$1,$4,$5*1,1,$1+$1,$6,$7*1,1,$1+$1,$8,$9*"
     "20,1,$1+$1,$2,$3,$4,$5,0*20,1,$1+$1,$4,$5,$6,$7,0*20,1,$1+$1,$6,$7,$8,$9,0*20,1,$1+$1,$8,$9,$2,$3,0*",
     "0.01X-0.05X-0.03X0.05X-0.03X0.05X0.03X-0.05X0.03", true},
    {"RoundRectTurned",
     "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*1,1,$1+$1,$2,$3*1,1,$1+$1,$4,$5*1,1,$1+$1,$6,$7*1,1,$1+$1,$8,$9*"
     "20,1,$1+$1,$2,$3,$4,$5,0*20,1,$1+$1,$4,$5,$6,$7,0*20,1,$1+$1,$6,$7,$8,$9,0*20,1,$1+$1,$8,$9,$2,$3,0*",
     "0.01X0.04X0.05X-0.05X-0.04X-0.04X-0.05X0.05X0.04", false},
    // The discs at the line's ends keep their outer halves, from one corner of the line's panel
    // to the other.
    {"OvalAlongX", "20,1,$1,$2,$3,$4,$5,0*1,1,$1,$2,$3*1,1,$1,$4,$5*", "0.06X-0.03X0X0.03X0", true},
    {"OvalAlongY", "20,1,$1,$2,$3,$4,$5,0*1,1,$1,$2,$3*1,1,$1,$4,$5*", "0.06X0X-0.03X0X0.03", true},
    // The line is shorter than the discs are wide: each disc reaches past the other's diameter.
    {"OvalShort", "20,1,$1,$2,$3,$4,$5,0*1,1,$1,$2,$3*1,1,$1,$4,$5*", "0.06X-0.01X0X0.01X0", false},
};

class GbrMacroExtentsTable : public GbrDesignTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(GbrMacroExtentsTable, AreThoseOfTheMergedOutline)
{
    const PrimitiveCase& c = GetParam();
    const std::string text = std::string("%FSLAX24Y24*%\n%MOIN*%\n%AMM*") + c.body + "%\n%ADD10M" +
                             (*c.modifiers ? std::string(",") + c.modifiers : "") + "*%\nD10*\nX0Y0D03*\nM02*\n";
    ASSERT_EQ(readText(text), 0);
    const Aperture* ap = Dcode_GetAperture(table, dcodeIndex(10));
    ASSERT_NE(ap, nullptr);
    ASSERT_EQ(ap->GetType(), kApTypeCustom);
    Box fromItems{};
    EXPECT_EQ(Ap_CustomAreaBox(Obj_CapDefItems(ap->GetCustomDef()), &fromItems), c.fromItems);
    int compared = 0;
    expectMergedExtents(w, c.name, &compared);
    EXPECT_EQ(compared, 1);
    if (c.fromItems) {
        EXPECT_EQ(boxText(fromItems), boxText(mergedBox(ap)));
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, GbrMacroExtentsTable, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard apertures with holes are custom apertures of discs, a rectangle and a clear hole: an
// obround's ends and a lone disc settle their sides from the chords the merge would cut.
struct HoledCase {
    const char* name;
    const char* definition; // of the AD statement
    bool fromItems;
};

const HoledCase kHoled[] = {
    {"ObroundWithHole", "O,1.0X0.5X0.25", true},
    {"ObroundUprightWithHole", "O,0.5X1.0X0.25", true},
    {"ObroundWithRectHole", "O,1.0X0.5X0.25X0.15", true},
    {"NarrowObroundWithHole", "O,0.3X0.06X0.02", true},
    {"CircleWithRectHole", "C,0.5X0.25X0.15", true},
    {"SmallCircleWithRectHole", "C,0.05X0.02X0.01", true},
    // The hole's corners reach past the chords: the merge is asked.
    {"CircleWithRectHoleToTheChords", "C,0.5X0.3535X0.3535", false},
    {"RectangleWithHole", "R,0.5X0.3X0.1", true},
};

class GbrHoledExtentsTable : public GbrDesignTest, public ::testing::WithParamInterface<HoledCase> {};

TEST_P(GbrHoledExtentsTable, AreThoseOfTheMergedOutline)
{
    const HoledCase& c = GetParam();
    ASSERT_EQ(readText(std::string("%FSLAX34Y34*%\n%MOIN*%\n%ADD10") + c.definition + "*%\nD10*\nX0Y0D03*\nM02*\n"), 0);
    const Aperture* ap = Dcode_GetAperture(table, dcodeIndex(10));
    ASSERT_NE(ap, nullptr);
    ASSERT_EQ(ap->GetType(), kApTypeCustom);
    Box fromItems{};
    EXPECT_EQ(Ap_CustomAreaBox(Obj_CapDefItems(ap->GetCustomDef()), &fromItems), c.fromItems);
    if (c.fromItems) {
        EXPECT_EQ(boxText(fromItems), boxText(mergedBox(ap)));
    }
    EXPECT_EQ(boxText(ap->GetExtents()), boxText(mergedBox(ap)));
}

INSTANTIATE_TEST_SUITE_P(Standard, GbrHoledExtentsTable, ::testing::ValuesIn(kHoled),
                         [](const auto& info) { return std::string(info.param.name); });

class GbrMacroExtentsPublic : public GbrDesignTest {};

TEST_F(GbrMacroExtentsPublic, KicadDemoBoardsMacrosAreThoseOfTheMergedOutline)
{
    ASSERT_EQ(readFixture("kicad_demo_macros.gbr"), 0);
    int compared = 0;
    expectMergedExtents(w, "kicad_demo_macros.gbr", &compared);
    EXPECT_EQ(compared, 122);
}

// A design of its own for one file of the suite.
struct SuiteFileDesign : GbrDesignTest {
    void TestBody() override {}
    void check(const std::string& text, const std::string& name, int* compared)
    {
        SetUp();
        readText(text);
        expectMergedExtents(w, name, compared);
        TearDown();
    }
};

TEST(GbrMacroExtentsSuite, EveryMacroOfTheConformanceSuiteIsThatOfTheMergedOutline)
{
    const std::string root = GerberSuite_Root();
    const GerberSuiteFiles files = GerberSuite_List(root);
    if (files.gerbers.empty())
        GTEST_SKIP() << "the Gerber conformance suite is not installed";
    int compared = 0;
    for (const std::string& name : files.gerbers)
        if (const std::string text = Test_ReadFile(root + "/" + name); text.find("%AM") != std::string::npos)
            SuiteFileDesign().check(text, name, &compared);
    EXPECT_GT(compared, 50);
}

} // namespace
