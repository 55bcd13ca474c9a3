// The current fill settings and the macro operations that set them; the D-code sizes a block
// draws with.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "model/poly_params.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dcodes.h"
#include "support/design_fixture.h"

namespace {

// Checks the workspace's fill settings and the D-code sizes worked out from a fill block, on a
// fixture design built afresh for each test. The settings tests write through setters or numbered
// macro operations run by Cmd_RunOp, then read the result through PolyCfg_State or the getters.
// The size tests fill a PolyFillParams of their own, define apertures in the design's D-code table
// with round and rect, and pass the block to the PolyDcode functions.
class PolyCfgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        w = f.w;
        PolyCfg_RegisterOps();
    }
    void TearDown() override { Fixture_Destroy(&f); }
    // Dcode_Define answers a table index, or a negative number on failure, but the words of a fill
    // block hold D-code numbers, hence the conversion. rect does the same for a shape with two
    // sides.
    int32_t round(int32_t size) { return ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(w), 1, size, 0, 0, nullptr, nullptr)); }
    int32_t rect(int32_t x, int32_t y) { return ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(w), 3, x, y, 0, nullptr, nullptr)); }
    // A reference to the live block, so a later read sees what an operation has changed since; a
    // test that needs the old values must copy it.
    const PolyFillParams& block() { return PolyCfg_State(w)->block; }
    FixtureDesign f;
    Workspace* w = nullptr;
};

TEST_F(PolyCfgTest, StartsAllZeroWithTheDocumentedSwitches)
{
    const PolyWsState* s = PolyCfg_State(w);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < kPolyFillWords; ++i)
        EXPECT_EQ(s->block.word[i], 0) << i;
    // Only the block's words begin at zero; the switches beside it have starting values of their
    // own.
    EXPECT_EQ(s->addType, kPolyAddDrawBorder);
    EXPECT_EQ(s->resolution, kPolyResolutionClearance);
    EXPECT_EQ(s->useActiveLayer, 1);
    EXPECT_EQ(s->firstUse, 1);
}

// changed is what PolyCfg_SetPattern answers; value is the pattern word afterwards, which for a
// refused text is the 7 the test put there.
struct WordRow {
    const char* text;
    int changed;
    int32_t value;
};

class PatternWords : public PolyCfgTest, public ::testing::WithParamInterface<WordRow> {};

TEST_P(PatternWords, SetOnlyByAWholeWordInAnyCase)
{
    // 7 is none of the values the accepted words give (0, 1, 2), so a refused text shows as 7 and
    // "solid" shows as a real write of 0.
    PolyCfg_State(w)->block.word[kPwPattern] = 7;
    EXPECT_EQ(PolyCfg_SetPattern(w, GetParam().text), GetParam().changed);
    EXPECT_EQ(block().word[kPwPattern], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rows, PatternWords, ::testing::Values(
    WordRow{"solid", 1, 0}, WordRow{"Hatched", 1, 1}, WordRow{"DCODE", 1, 2},
    WordRow{"SOLID FILL", 0, 7}, // a second word makes it no word
    WordRow{"HATCH", 0, 7}, WordRow{"", 0, 7}));

TEST_F(PolyCfgTest, MacroOperationsSetTheirWords)
{
    Cmd_RunOp(w, 10103, 0, 0, 0, 0, 0, "vector");
    Cmd_RunOp(w, 10095, 0, 0, 0, 0, 0, "HATCHED");
    Cmd_RunOp(w, 10096, 3, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10097, 12, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10098, 127000, 0, 0, 0, 0, nullptr);
    // The row operations take the row first and the value second: row 2 with 15 ends up in word
    // kPwRowDcode + 2.
    Cmd_RunOp(w, 10099, 2, 15, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10100, 1, -30, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10101, 0, 5000, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10102, 2, 6000, 0, 0, 0, nullptr);
    const int32_t* word = block().word;
    EXPECT_EQ(word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(word[kPwLayer], 3);
    EXPECT_EQ(word[kPwBorderDcode], 12);
    EXPECT_EQ(word[kPwClearance], 127000);
    EXPECT_EQ(word[kPwRowDcode + 2], 15);
    EXPECT_EQ(word[kPwRowAngle + 1], -30);
    EXPECT_EQ(word[kPwRowOffset + 0], 5000);
    EXPECT_EQ(word[kPwRowStep + 2], 6000);
    Cmd_RunOp(w, 10199, 0, 0, 0, 0, 0, "areafill");
    Cmd_RunOp(w, 10622, 0, 0, 0, 0, 0, "YES");
    Cmd_RunOp(w, 10721, 0, 0, 0, 0, 0, "Yes");
    EXPECT_EQ(PolyCfg_GetAddType(w), kPolyAddAreaFill);
    EXPECT_EQ(PolyCfg_GetFillToBorder(w), 1);
    EXPECT_EQ(PolyCfg_GetDeleteIslands(w), 1);
    Cmd_RunOp(w, 10622, 0, 0, 0, 0, 0, "no");
    // The flag was 1 from "Yes", so the 0 below shows that "Y" switches it off rather than being
    // ignored.
    Cmd_RunOp(w, 10721, 0, 0, 0, 0, 0, "Y");
    EXPECT_EQ(PolyCfg_GetFillToBorder(w), 0);
    EXPECT_EQ(PolyCfg_GetDeleteIslands(w), 0);
}

// A row outside 0-2 would write past the block's 22 words (into the clearance and the origin).
TEST_F(PolyCfgTest, RowOperationsIgnoreRowsOutsideTheBlock)
{
    const PolyFillParams before = block();
    // The rows just below and just above the valid range, and one far beyond it. The words start
    // at zero, so a stray 11 in the block would show.
    for (int32_t row : {-1, 3, 4, 100000}) {
        Cmd_RunOp(w, 10099, row, 11, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10100, row, 11, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10101, row, 11, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10102, row, 11, 0, 0, 0, nullptr);
    }
    for (int i = 0; i < kPolyFillWords; ++i)
        EXPECT_EQ(block().word[i], before.word[i]) << i;
}

TEST_F(PolyCfgTest, SettingsCopyInAndOut)
{
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodRaster, 1);
    PolyCfg_Set(w, &b);
    // A second, zeroed block, so the values checked can only have come back through the workspace.
    // The clearance of 254000 is the one PolyParams_InitFillParams wrote.
    PolyFillParams out{};
    PolyCfg_Get(w, &out);
    EXPECT_EQ(out.word[kPwMethod], kPolyMethodRaster);
    EXPECT_EQ(out.word[kPwClearance], 254000);
    PolyCfg_SetResolution(w, 25400);
    EXPECT_EQ(PolyCfg_GetResolution(w), 25400);
}

// Word 3 is the widest D-code the fill draws with: strictly larger rows replace the border, only
// the rows the pattern uses count, and RASTER draws nothing.
TEST_F(PolyCfgTest, EffectiveBorderIsTheWidestDrawnDcode)
{
    // d30 is 5000 by 30000; the widths of 30000 expected below show that its y side counts.
    const int32_t d10 = round(10000), d20 = round(20000), d30 = rect(5000, 30000), twin = round(20000);
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodVector, 1);
    b.word[kPwBorderDcode] = d20;
    b.word[kPwRowDcode + 0] = d10;
    b.word[kPwRowDcode + 1] = twin; // equal size: the border stays
    b.word[kPwRowDcode + 2] = d30;
    b.word[kPwPattern] = kPolyPatternSolid;
    // SOLID draws with no hatch row, so the wider d30 in the third row changes nothing.
    EXPECT_EQ(PolyDcode_ChooseBorderDcode(w, &b), d20);
    b.word[kPwPattern] = kPolyPatternDcode; // rows 1 and 2 only
    EXPECT_EQ(PolyDcode_ChooseBorderDcode(w, &b), d20);
    b.word[kPwPattern] = kPolyPatternHatched;
    EXPECT_EQ(PolyDcode_ChooseBorderDcode(w, &b), d30);
    // The choice is also written into the block passed in, not just returned.
    EXPECT_EQ(b.word[kPwEffBorder], d30);
    EXPECT_EQ(PolyDcode_BorderWidth(w, &b), 30000);
    int32_t widest = 0;
    EXPECT_EQ(PolyDcode_LargestHatchSize(w, &b, &widest), 30000);
    EXPECT_EQ(widest, d30);
    b.word[kPwMethod] = kPolyMethodRaster;
    // RASTER answers 0 everywhere, and widest is reset from d30 to 0 rather than left as it was.
    EXPECT_EQ(PolyDcode_ChooseBorderDcode(w, &b), 0);
    EXPECT_EQ(PolyDcode_BorderWidth(w, &b), 0);
    EXPECT_EQ(PolyDcode_LargestHatchSize(w, &b, &widest), 0);
    EXPECT_EQ(widest, 0);
}

// D10 is the first D-code a hatch row may name: rows below it are no D-codes and do not count.
TEST_F(PolyCfgTest, LargestHatchSizeCountsRowsFromD10)
{
    // Defines D10 itself at its own index, so that the row naming 10 has a size of 40000 to find.
    ASSERT_GE(Dcode_DefineAt(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(10), 1, 40000, 0, 0, nullptr, nullptr), 0);
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodVector, 1);
    b.word[kPwPattern] = kPolyPatternHatched;
    b.word[kPwBorderDcode] = 0;
    b.word[kPwRowDcode] = 10;
    b.word[kPwRowDcode + 1] = b.word[kPwRowDcode + 2] = 9;
    int32_t widest = -1;
    EXPECT_EQ(PolyDcode_LargestHatchSize(w, &b, &widest), 40000);
    EXPECT_EQ(widest, 10);
    b.word[kPwRowDcode] = 0;
    // With rows 0, 9 and 9 none counts: the size falls back to the default line size, unlike the 0
    // of RASTER, and no D-code is named.
    EXPECT_EQ(PolyDcode_LargestHatchSize(w, &b, &widest), kPolyDefaultLineSize);
    EXPECT_EQ(widest, 0);
}

TEST_F(PolyCfgTest, SizesOfUndefinedDcodesFallBack)
{
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodOutline, 1);
    b.word[kPwBorderDcode] = 9999; // undefined
    // The two size functions differ for an undefined D-code: this one answers 0, the y size
    // answers the default line size.
    EXPECT_EQ(PolyDcode_DcodeSize(w, 9999), 0);
    EXPECT_EQ(PolyDcode_DcodeSizeY(w, 9999), kPolyDefaultLineSize);
    EXPECT_EQ(PolyDcode_BorderWidth(w, &b), kPolyDefaultLineSize);
    EXPECT_EQ(PolyDcode_DcodeSizeY(w, rect(5000, 30000)), 30000);
}

} // namespace
