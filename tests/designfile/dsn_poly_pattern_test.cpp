// Fill pattern files and the polygon fill records of the design file: what each form sets, and
// that files and records come back byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_panel_files.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "designfile/dsn_poly_pattern.h"
#include "designfile/dsn_test_fixture.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/poly_params.h"
#include "paneldata/pnl_data.h"

namespace {

// Works on pattern text and on the aperture table together: reading a pattern can define
// apertures, and the helpers turn the D-codes it leaves in the parameter block back into sizes
// that a test can compare.
class PolyPatTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        Dcode_RegisterUndoKinds();
    }
    int32_t round(int32_t size) { return ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(w_), 1, size, 0, 0, nullptr, nullptr)); }
    // Parameter blocks and files hold D-code numbers, while the table is addressed by index, so
    // the number is converted before the lookup.
    int32_t sizeOf(int32_t number) { return Dcode_GetSizeX(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(number)); }
    // Fills each word with 500 plus its index before reading. A word the reader never touches is
    // then recognisable: 501 is word 1 and 519 is word 19. This method hides the fixture's own
    // read, so tests here that load a design file call DsnTest_Read instead.
    PolyFillParams read(const std::string& text)
    {
        PolyFillParams b{};
        for (int i = 0; i < kPolyFillWords; ++i)
            b.word[i] = 500 + i;
        EXPECT_EQ(PolyPat_ReadText(w_, text, &b), 1);
        return b;
    }
    // The Edit Pattern dialog's form of a hatch block: rows hold widths, not D-codes.
    PolyFillParams asWidths(PolyFillParams b)
    {
        // Converts the three rows but not the border, which stays a D-code. For the hatch sample,
        // row 1 goes from its aperture number back to 12700, and row 2 stays 0.
        for (int row = 0; row < 3; ++row)
            b.word[kPwRowDcode + row] = PolyPat_DcodeSize(w_, b.word[kPwRowDcode + row]);
        return b;
    }
};

const std::string kHeadForPattern = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                                    "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n"
                                    "1 Bottom 3  1  2 0 0 0 0\n*END_LAYERS\n";

// A hatch row lists width, angle and step. Row 2 has a width of 0 but a real angle and step, to
// show that an idle row keeps its settings.
const char* kHatch = "FillPattern 1.00\nFillType Hatch\nOutline 25400\nRow 1 12700 0 50800\nRow 2 0 45 60000\n"
                     "Row 3 19050 135 70000\n";

TEST_F(PolyPatTest, HatchFileGivesRoundAperturesOfItsWidths)
{
    const PolyFillParams b = read(kHatch);
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(b.word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(sizeOf(b.word[kPwBorderDcode]), 25400);
    EXPECT_EQ(sizeOf(b.word[kPwRowDcode]), 12700);
    EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << "a width of 0 draws nothing";
    EXPECT_EQ(sizeOf(b.word[kPwRowDcode + 2]), 19050);
    EXPECT_EQ(b.word[kPwRowAngle + 2], 135);
    EXPECT_EQ(b.word[kPwRowStep + 1], 60000);
    EXPECT_EQ(b.word[kPwLayer], 501) << "the partial reset keeps the layer";
    EXPECT_EQ(b.word[kPwClearance], 519);
}

TEST_F(PolyPatTest, HatchFileComesBackByteForByte)
{
    // Reading turned the widths into D-codes, and the hatch writer expects widths in the rows, so
    // they are converted back first.
    const PolyFillParams widths = asWidths(read(kHatch));
    EXPECT_EQ(PolyPat_Text(w_, &widths), kHatch);
}

TEST_F(PolyPatTest, DcodeFileDefinesItsRowAperturesAndComesBackByteForByte)
{
    // In this form a row lists D-code, offset and step, and there are two rows. The lines under
    // APTABLE2 define the apertures, one for each row whose D-code is not 0.
    const std::string text = "FillPattern 1.00\nFillType Dcode\nOutline 0\nYStep 40000\nRow 1 57 100 30000\n"
                             "Row 2 0 200 31000\n\nAPTABLE2\n57  Round d:15240\nEND_APTABLE\n";
    PolyFillParams b = read(text);
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternDcode);
    EXPECT_EQ(b.word[kPwBorderDcode], 0);
    // The YStep value has no word of its own; it is kept in the step of the third row, which this
    // pattern does not otherwise fill.
    EXPECT_EQ(b.word[kPwRowStep + 2], 40000);
    EXPECT_EQ(sizeOf(57), 15240);
    EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << "a row of D-code 0 consumes no line";
    EXPECT_EQ(b.word[kPwRowOffset + 1], 200);
    EXPECT_EQ(PolyPat_Text(w_, &b), text);
    std::string renumbered = text;
    // Rows and aperture lines are matched by order, not by number. The row now says 10, but the
    // first aperture line defines 57, and 57 is what the row gets.
    renumbered.replace(renumbered.find("Row 1 57"), 8, "Row 1 10");
    EXPECT_EQ(read(renumbered).word[kPwRowDcode], 57) << "the row takes the aperture its line defined";
}

// The aperture lines start on the line after the table's keyword, whatever stands beside it.
TEST_F(PolyPatTest, ApertureTableKeywordLineIsPassedOver)
{
    // Had the keyword line been parsed, the row would have taken 61. It takes 58 from the next
    // line, and the 33 it names itself is replaced.
    const PolyFillParams b = read("FillPattern 1.00\nFillType Dcode\nOutline 0\nRow 1 33 0 30000\n"
                                  "APTABLE2 61  Round d:99999\n58  Round d:20320\nEND_APTABLE\n");
    EXPECT_EQ(b.word[kPwRowDcode], 58);
    EXPECT_EQ(sizeOf(58), 20320);
}

TEST_F(PolyPatTest, NewerVersionIsReadNoFurtherYetReported)
{
    const PolyFillParams b = read("FillPattern 1.50\nFillType Hatch\nOutline 25400\nRow 1 12700 7 50800\n");
    // The reset done on the version line is all that happens. Pattern, method and row angle hold
    // reset values, the angle 0 and not the file's 7, while the border still holds its filler of
    // 502. The read counts as a success, which the helper checks.
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternSolid);
    EXPECT_EQ(b.word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(b.word[kPwBorderDcode], 502);
    EXPECT_EQ(b.word[kPwRowAngle], 0);
}

TEST_F(PolyPatTest, OlderFormsTakeMilsOrInternalUnits)
{
    // This form has six values a row, and its lengths are in mils: the step 2.0 becomes 2.0 *
    // 12700 = 25400 and the offset 1.5 becomes 19050. The angle is the fourth value of the row.
    PolyFillParams b = read("1 11 2.0 0 30 1.5 0  12 3 0 60 0 0  13 4 0 90 0 0\n");
    EXPECT_EQ(b.word[kPwPattern], 1);
    EXPECT_EQ(b.word[kPwRowDcode], 11);
    EXPECT_EQ(b.word[kPwRowStep], 25400);
    EXPECT_EQ(b.word[kPwRowOffset], 19050);
    EXPECT_EQ(b.word[kPwRowAngle + 2], 90);
    // This form has four values a row, with the angle second and the step last, and its lengths
    // are taken unscaled. The leading 5 comes out as pattern 2.
    b = read("5 20 45 100 200 21 0 0 300 22 90 0 400\n");
    EXPECT_EQ(b.word[kPwPattern], 2);
    EXPECT_EQ(b.word[kPwRowDcode + 1], 21);
    EXPECT_EQ(b.word[kPwRowStep + 2], 400);
}

TEST_F(PolyPatTest, CutShortOrMalformedFileKeepsWhatWasNotRead)
{
    // The angle "abc" cannot be read, so row 2 keeps its reset angle of 45 and row 3 is never
    // reached. What was read before that point stays, and the call still reports success.
    const PolyFillParams b = read("FillPattern 1.00\nFillType Hatch\nOutline 25400\nRow 2 12700 abc 5\nRow 3 1 2 3\n");
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(b.word[kPwRowAngle + 1], 45) << "reset value";
    EXPECT_EQ(b.word[kPwRowStep + 2], 254000) << "reading stopped at the bad value";
}

TEST_F(PolyPatTest, SolidPatternWritesTheVersionLineOnly)
{
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodVector, 1);
    EXPECT_EQ(PolyPat_Text(w_, &b), "FillPattern 1.00\n");
    EXPECT_EQ(PolyPat_DcodeSize(w_, 9), 0);
    EXPECT_EQ(PolyPat_DcodeSize(w_, 9999), 63500) << "undefined";
}

TEST_F(PolyPatTest, FileIsWrittenWholeAndReadBack)
{
    const std::string path = testing::TempDir() + "poly_pattern_test.pat";
    const PolyFillParams b = read(kHatch), widths = asWidths(b);
    ASSERT_EQ(PolyPat_Write(w_, path.c_str(), &widths), 1);
    PolyFillParams again{};
    ASSERT_EQ(PolyPat_Read(w_, path.c_str(), &again), 1);
    // Both reads must give the same D-code number, so a width that already has a round aperture
    // reuses it and does not define another.
    EXPECT_EQ(again.word[kPwRowDcode + 2], b.word[kPwRowDcode + 2]);
    std::remove(path.c_str());
    EXPECT_EQ(PolyPat_Read(w_, path.c_str(), &again), 0) << "no file";
}

TEST_F(PolyPatTest, PolygonFillRecordsComeBackByteForByte)
{
    std::string values;
    // Gives a rising run of -33, -26, -19 and so on, passing from negative to positive. No two
    // values are equal, so a dropped or swapped parameter changes the text.
    for (int i = 1; i <= kPolyFillParamCount; ++i)
        values += " " + std::to_string(i * 7 - 40);
    // The fifth point repeats the first and closes the outline. It stands on the second line
    // because the record breaks after four points.
    const std::string body = "LAYER 0\nPOLYGON 5 0 0 1000 0 1000 1000 0 1000\n0 0 0\nPOLYTYPE 1\nPOLYPARMS1" + values + "\n";
    ASSERT_EQ(DsnTest_Read(w_, kHeadForPattern + std::string("*GRAPHIC\n") + body + "*END_GRAPHIC\n").result, 1);
    const std::string first = save();
    EXPECT_NE(first.find("POLYTYPE 1\nPOLYPARMS1" + values + "\n"), std::string::npos) << first;
    ASSERT_EQ(DsnTest_Read(w_, first).result, 1);
    EXPECT_EQ(save(), first);
}

} // namespace

namespace {

// The kind is set after the row defaults, so the defaults cannot replace it. Tests compare against
// these values to see what a read left alone.
VentPattern freshVent()
{
    VentPattern v{nullptr, nullptr, nullptr, nullptr};
    Vent_SetRowDefaults(&v);
    v.kind = kVentSolid;
    return v;
}

// The fault: a fill pattern file loaded in the vent dialog was refused as a part not built.
TEST_F(PolyPatTest, FillPatternFileGivesAVentItsHatchLinesPackedFromTheFirst)
{
    VentPattern v = freshVent();
    // Row 2 has a width of 0 and is skipped, so row 3 moves up into the second slot. Its angle of
    // 200 is brought below 180 and becomes 20. The third slot is left switched off.
    ASSERT_TRUE(Dsn_ReadVentFillPattern(w_, "FillPattern 1.00\nFillType Hatch\nOutline 0\nRow 1 12700 0 50800\n"
                                            "Row 2 0 45 60000\nRow 3 19050 200 70000\n", &v));
    EXPECT_EQ(v.kind, kVentSolid) << "the kind stays";
    struct Line {
        uint8_t enabled;
        int32_t width, step;
        double angle;
    } want[] = {{1, 12700, 50800, 0.0}, {1, 19050, 70000, 20.0}, {0, 127000, 6350000, 90.0}};
    for (int i = 0; i < kVentHatchLines; ++i) {
        EXPECT_EQ(v.hatch[i].enabled, want[i].enabled) << i;
        EXPECT_EQ(v.hatch[i].width, want[i].width) << i;
        EXPECT_EQ(v.hatch[i].step, want[i].step) << i;
        EXPECT_DOUBLE_EQ(v.hatch[i].angle, want[i].angle) << i;
    }
    EXPECT_EQ(v.hatch[0].dcode, -1);
}

TEST_F(PolyPatTest, FillPatternFileGivesAVentItsDotRowsByTheirApertures)
{
    VentPattern v = freshVent();
    ASSERT_TRUE(Dsn_ReadVentFillPattern(w_, "FillPattern 1.00\nFillType Dcode\nOutline 0\nYStep 40000\n"
                                            "Row 1 57 100 30000\nRow 2 58 200 31000\n\nAPTABLE2\n57  Round d:15240\n"
                                            "58  Square s:20320\nEND_APTABLE\n", &v));
    // A vent row stores the shape and size of the aperture itself, taken from the table line that
    // the row's D-code led to.
    EXPECT_EQ(v.dots[0].apertureType, kApTypeRound);
    EXPECT_EQ(v.dots[0].size, 15240);
    EXPECT_EQ(v.dots[0].offset, 100);
    EXPECT_EQ(v.dots[0].step, 30000);
    EXPECT_EQ(v.dots[1].apertureType, kApTypeSquare);
    EXPECT_EQ(v.dots[1].size, 20320);
    EXPECT_EQ(v.dots[1].step, 31000);
    EXPECT_EQ(v.dots[1].enabled, 1);
    EXPECT_EQ(v.rowStep, 40000);
    // One row only: the second is off, the first on.
    VentPattern one = freshVent();
    // This text has no aperture table. Its D-code 57 was defined by the read above, so this part
    // depends on running second. Row 1 has D-code 0 and is passed over, which moves row 2 with its
    // offset of 200 to the front.
    ASSERT_TRUE(Dsn_ReadVentFillPattern(w_, "FillPattern 1.00\nFillType Dcode\nOutline 0\nYStep 40000\n"
                                            "Row 1 0 0 0\nRow 2 57 200 31000\n", &one));
    EXPECT_EQ(one.dots[0].enabled, 1);
    EXPECT_EQ(one.dots[0].offset, 200) << "the slot's row goes to the first row";
    EXPECT_EQ(one.dots[1].enabled, 0);
}

TEST_F(PolyPatTest, NeitherDotsNorHatchLeavesTheVentAsItWas)
{
    // The first text is a proper pattern file but holds neither dots nor hatch lines, so it has
    // nothing to give a vent. The checks after the failed call look for values that freshVent set.
    for (const char* text : {"FillPattern 1.00\nFillType Solid\n", "no pattern at all\n", ""}) {
        VentPattern v = freshVent();
        EXPECT_FALSE(Dsn_ReadVentFillPattern(w_, text, &v)) << text;
        EXPECT_EQ(v.dots[1].offset, 762000) << text;
        EXPECT_EQ(v.hatch[1].angle, 45.0) << text;
    }
}

} // namespace

namespace {

// Kept at file level because the message box backend is a plain function with no place for a
// test's own data. A test clears it before use.
std::vector<std::string> g_ventBoxes;
// Stands in for the real message box: it notes the text, storing a null as an empty string, and
// answers OK at once so that no test waits for a click.
int recordVentBox(UiWindow*, const char* text, const char*, uint32_t)
{
    g_ventBoxes.push_back(text ? text : "");
    return kIdOk;
}

// Loading a file into a vent: a fill pattern file gives the rows; a file that is neither a vent
// pattern file nor a fill pattern file of dots or hatch lines is refused and said, naming it.
TEST_F(PolyPatTest, LoadingAFileIntoAVentTakesAFillPatternAndRefusesWhatIsNeither)
{
    const std::string pat = testing::TempDir() + "vent_fill.pat", other = testing::TempDir() + "vent_other.txt";
    const std::string hatch = "FillPattern 1.00\nFillType Hatch\nOutline 0\nRow 1 12700 30 50800\n";
    ASSERT_TRUE(Os_WriteFileAtomic(pat.c_str(), hatch.data(), hatch.size()));
    ASSERT_TRUE(Os_WriteFileAtomic(other.c_str(), "hello\n", 6));
    g_ventBoxes.clear();
    // The backend is shared by the whole program, so the previous one is kept and put back at the
    // end of the test.
    UiMessageBoxFn previous = Ui_SetMessageBoxBackend(recordVentBox);
    VentPattern v = freshVent();
    EXPECT_TRUE(Dsn_ReadVentFile(w_, pat.c_str(), &v));
    // 30 differs from the default angle, so the same check after the refused file can tell an
    // untouched vent from a reset one.
    EXPECT_DOUBLE_EQ(v.hatch[0].angle, 30.0);
    EXPECT_TRUE(g_ventBoxes.empty());
    EXPECT_FALSE(Dsn_ReadVentFile(w_, other.c_str(), &v));
    // Must stop the test on failure, since the next check reads the first entry.
    ASSERT_EQ(g_ventBoxes.size(), 1u);
    // A find result of 0 means that the message begins with the path of the refused file.
    EXPECT_EQ(g_ventBoxes[0].find(other + " is neither a vent pattern file nor a fill pattern file"), 0u)
        << g_ventBoxes[0];
    EXPECT_DOUBLE_EQ(v.hatch[0].angle, 30.0) << "the vent is left as it was";
    Ui_SetMessageBoxBackend(previous);
    std::remove(pat.c_str());
    std::remove(other.c_str());
}

} // namespace
