// The format guesser: the parameter shortcuts, the word rules of the identification pass, the
// zero-suppression padding, the sample thresholds and the span arithmetic of the decision.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gerber/gbr_guess.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"

namespace {

// Writes small files into a temporary directory and runs the guesser on them. The session is new
// for each test but shared by the files within one, so what one file leaves in it can be seen
// after the next.
class GbrGuessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test writes
        // preferences unless its own settings are in place.
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("AutoImport", "LowerLimit", nullptr);
    }
    TempDir dir;
    GbrGuessSession session;

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        // Binary mode keeps the line ends exactly as the test wrote them.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    // An RS-274-D file of `flashes` flashes on a diagonal, coordinates in the given printf form.
    std::string flashes(const std::string& name, int count, const char* form, long step)
    {
        std::string text = "G90*\nD10*\n";
        char line[96];
        for (int i = 0; i < count; i++) {
            // The form must take exactly two long values, x and then y at half of x: a step of
            // 1000 with %06ld starts X001000Y000500, X002000Y001000.
            std::snprintf(line, sizeof line, form, step * (i + 1), step * (i + 1) / 2);
            text += line;
        }
        text += "M02*\n";
        return write(name, text);
    }
};

// One flash is far too few samples to guess from, so the values come from the parameters. The
// longest text shows it: 6 is 2 + 4 from the format, while the coordinates in the file have five
// digits.
TEST_F(GbrGuessTest, FormatParameterAloneCompletesTheGuess)
{
    FormatGuess g;
    GbrGuess_Reset(&g, 2);
    const std::string path = write("x.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX10000Y10000D03*\nM02*\n");
    ASSERT_EQ(GbrGuess_FirstPass(&session, path.c_str(), &g), 0);
    EXPECT_TRUE(GbrGuess_IsComplete(&g));
    EXPECT_EQ(g.trailing, 0);
    EXPECT_EQ(g.mode, 0);
    EXPECT_EQ(g.integerDigits, 2);
    EXPECT_EQ(g.decimalDigits, 4);
    EXPECT_EQ(g.longest, 6);
    EXPECT_EQ(g.units, 0);
    EXPECT_EQ(g.apertures, 1);
}

struct IdentifyCase {
    const char* text;
    int expected; // 0 Gerber, 1 not
    const char* fault;
};

class GbrGuessIdentify : public GbrGuessTest, public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(GbrGuessIdentify, FirstPass)
{
    FormatGuess g;
    const std::string path = write("id.gbr", GetParam().text);
    EXPECT_EQ(GbrGuess_FirstPass(&session, path.c_str(), &g), GetParam().expected) << GetParam().fault;
}

// The two Glue files differ only in their FS and MO parameters: neither has a coordinate or a D
// word, and only the one that states a format passes.
INSTANTIATE_TEST_SUITE_P(Words, GbrGuessIdentify, ::testing::Values(
    IdentifyCase{"X100Y200D02*X300D01*", 0, "plain RS-274-D"},
    IdentifyCase{"G41X100Y200D02*", 1, "G41 is a comment: its X, Y and D are never seen"},
    IdentifyCase{"X1.5Y2D01*", 1, "the X word ends at the point: Y and D are not read"},
    IdentifyCase{"T1\nX100Y200D02*", 1, "a T word fails the block (Excellon is not Gerber)"},
    IdentifyCase{"X100Y200*", 1, "the file ends before D was seen"},
    IdentifyCase{"G04 comment X1Y1D1*X5Y5D03*", 0, "G04 skips its block"},
    IdentifyCase{"DD*X1Y1D1*", 1, "D without a number fails"},
    IdentifyCase{"%AMTHERM*1,1,0.1,0,0*%X1Y1D01*", 0, "macro primitives are skipped"},
    IdentifyCase{"%FSLQX24Y24*%X1Y1D01*", 1, "an FS letter outside the table fails"},
    IdentifyCase{"%TF.GenerationSoftware,KiCad,Pcbnew,6.0*%\n%TF.FileFunction,Copper,L1,Top*%\n%FSLAX46Y46*%\n"
                 "%TA.AperFunction,SMDPad,CuDef*%\n%ADD10R,1.2X1.8*%\n%TD*%\nD10*\n%TO.N,GND*%\n"
                 "X95250000Y-158496000D03*\n%TD*%\nM02*", 0, "X2 attributes are passed over as the reader does"},
    IdentifyCase{"%TF.FileFunction,Glue,Bot*%\n%FSLAX46Y46*%\n%MOMM*%\nG01*\nM02*", 0,
                 "a layer that draws nothing still states its format"},
    IdentifyCase{"%TF.FileFunction,Glue,Bot*%\nG01*\nM02*", 1, "attributes alone do not make a Gerber file"},
    IdentifyCase{"M48\nMETRIC\nT1C0.4\n%\nT1\nX66.929Y-106.426\nM30\n", 1, "an Excellon header is not Gerber"}));

TEST_F(GbrGuessTest, FireKeywordsSetTheFormatAndNameSubfiles)
{
    FormatGuess g;
    const std::string path = write("f.gbr", "G04%PAR.*G04%UNIT=MM*G04%ZERO=T*G04%MODE=A*G04%FORM=3.3*"
                                            "G04%NEXT=\"second.fir\"*G04%EOP.*X1Y1D02*");
    ASSERT_EQ(GbrGuess_FirstPass(&session, path.c_str(), &g), 0);
    EXPECT_EQ(g.fireParameter, 1);
    EXPECT_EQ(g.units, 1);
    EXPECT_EQ(g.trailing, 1);
    EXPECT_EQ(g.integerDigits, 3);
    EXPECT_EQ(g.decimalDigits, 3);
    // The count is asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(session.subfiles.size(), 1u);
    EXPECT_EQ(session.subfiles[0].second, "SECOND.FIR"); // blocks are folded to upper case
}

TEST_F(GbrGuessTest, TrailingSuppressionPadsToTheLongestText)
{
    FormatGuess g;
    g.trailing = 1;
    g.longest = 6;
    // Three digits are filled up with three zeros to the width of 6. The minus sign below does not
    // count towards the width, so -12 gets four.
    EXPECT_EQ(GbrGuess_CoordinateValue(&g, "123"), 123000);
    EXPECT_EQ(GbrGuess_CoordinateValue(&g, "-12"), -120000);
    g.trailing = 0;
    EXPECT_EQ(GbrGuess_CoordinateValue(&g, "-0012"), -12);
    // Six is the digit count of the padded 123000 and 120000; the later -12 does not lower it.
    EXPECT_EQ(g.longestValue, 6);
}

TEST_F(GbrGuessTest, SampleThresholds)
{
    // 29 samples (the M02 block repeats the modal flash): nothing is decided.
    FormatGuess g;
    // Reset clears the guess of one file; the session is left alone and carries its best guess
    // through all three files of this test.
    GbrGuess_Reset(&g, 0);
    std::string path = flashes("a.gbr", 28, "X%06ldY%06ldD03*\n", 1000);
    EXPECT_EQ(GbrGuess_File(&session, path.c_str(), &g), 1);
    EXPECT_EQ(g.mode, -1);
    EXPECT_EQ(session.bestCount, 0);
    // 40 samples: no digits of its own, but the best guess of the session.
    GbrGuess_Reset(&g, 0);
    // 39 flashes and the repeat at M02 make the 40 that the session reports as its count below.
    // The call still returns 1, since the file's own digits stay undecided at -1.
    path = flashes("b.gbr", 39, "X%06ldY%06ldD03*\n", 1000);
    EXPECT_EQ(GbrGuess_File(&session, path.c_str(), &g), 1);
    EXPECT_EQ(g.integerDigits, -1);
    FormatGuess best;
    double count = 0;
    EXPECT_EQ(GbrGuess_Best(&session, &best, &count), 0);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(best.integerDigits, 2);
    EXPECT_EQ(best.decimalDigits, 4);
    // 300 samples: a guess of its own.
    GbrGuess_Reset(&g, 0);
    path = flashes("c.gbr", 300, "X%06ldY%06ldD03*\n", 100);
    EXPECT_EQ(GbrGuess_File(&session, path.c_str(), &g), 0);
    EXPECT_EQ(g.trailing, 0);
    EXPECT_EQ(g.mode, 0);
}

// Fills in by hand what the sampling passes would gather and tests the decision alone. With four
// decimals 41000 is 4.1 inches, which by itself needs one integer digit.
TEST_F(GbrGuessTest, InchSpanOf41000GivesTwoFour)
{
    FormatGuess g;
    GbrGuess_Reset(&g, 0);
    g.trailing = 0;
    g.longest = 5;
    g.longestValue = 5;
    g.longest2 = g.shortest = 5;
    // As many samples as the third file of SampleThresholds has flashes, so the decision is not
    // held back by a small count.
    g.samples[0] = g.samples[1] = 300;
    g.xMin = g.yMin = 0;
    g.xMax = 41000;
    g.yMax = 20000;
    g.xRunMin = g.yRunMin = 0;
    g.xRunMax = g.yRunMax = 5000000; // the running sums of absolute data grow past the text width
    GbrGuess_Decide(&session, &g);
    EXPECT_EQ(g.mode, 0);
    EXPECT_EQ(g.decimalDigits, 4);
    EXPECT_EQ(g.integerDigits, 2); // 1 raised to 2 under leading suppression
}

// Trailing zeros omitted, texts of six digits with their leading zeros, a 3.8 inch span: the span
// alone gives 1.4, which would pad "038" to 0.38 inch; the text width makes it 2.4.
TEST_F(GbrGuessTest, TrailingSuppressionKeepsTheWidthOfTheTexts)
{
    FormatGuess g;
    GbrGuess_Reset(&g, 0);
    // With 2.4, "038" is padded to 038000 and read as 3.8 inches, which agrees with the span of
    // 38000 below; the two integer digits are the width of 6 less four decimals.
    g.trailing = 1;
    g.leadingZeroSeen = 1;
    g.longest = g.longest2 = 6;
    g.shortest = 2;
    g.samples[0] = g.samples[1] = 300;
    g.xMin = g.yMin = 0;
    g.xMax = 38000;
    g.yMax = 29000;
    g.xRunMin = g.yRunMin = 0;
    g.xRunMax = g.yRunMax = 5000000;
    GbrGuess_Decide(&session, &g);
    EXPECT_EQ(g.decimalDigits, 4);
    EXPECT_EQ(g.integerDigits, 2);
}

// A limit with the mm suffix fills both millimetre entries, and its inch value is 50 / 25.4 =
// 1.9685. A bare number is taken as inches.
TEST_F(GbrGuessTest, LowerLimitInMillimetres)
{
    Pref_WriteString("AutoImport", "LowerLimit", "50mm");
    GbrGuess_ReadLimits(&session);
    EXPECT_NEAR(session.mmLimits[0], 50.0, 1e-9);
    EXPECT_NEAR(session.mmLimits[1], 50.0, 1e-9);
    EXPECT_NEAR(session.inchLimits[0], 1.9685, 1e-4);
    Pref_WriteString("AutoImport", "LowerLimit", "2.5");
    // A second read replaces the limits the first one left in the session.
    GbrGuess_ReadLimits(&session);
    EXPECT_NEAR(session.inchLimits[0], 2.5, 1e-9);
    EXPECT_NEAR(session.inchLimits[1], 3.5, 1e-9);
}

TEST_F(GbrGuessTest, EmptyLowerLimitIsWrittenAndKept)
{
    // SetUp cleared the setting, so this read finds no limit and has to store the default itself.
    GbrGuess_ReadLimits(&session);
    char text[32] = {};
    // The fallback is empty, so a default that was not stored would show up as a mismatch instead
    // of being covered by it.
    Pref_ReadString("AutoImport", "LowerLimit", "", text, sizeof text);
    EXPECT_STREQ(text, "2.500");
    EXPECT_EQ(session.inchLimits[1], 3.5);
}

TEST_F(GbrGuessTest, ExcellonDigitsFromTheNcPass)
{
    std::string text = "M48\nINCH,LZ\nT1C0.02\n%\nT1\n";
    char line[64];
    for (int i = 1; i <= 40; i++) {
        // Hits run from X001500Y000700 to X060000Y028000, with every text six digits wide.
        std::snprintf(line, sizeof line, "X%06dY%06d\n", i * 1500, i * 700);
        text += line;
    }
    text += "M30\n";
    const std::string path = write("d.drl", text);
    FormatGuess g;
    GbrGuess_Reset(&g, 0);
    g.trailing = 0;
    // The result speaks for the digits only: it is 1 here although the mode below is decided from
    // the same 40 hits.
    EXPECT_EQ(GbrGuess_NcFile(&session, path.c_str(), &g), 1); // under 250 samples: no digits alone
    EXPECT_EQ(g.mode, 0);
}

} // namespace
