// The stroke-font file: what its reader makes of each form of line, what it refuses and where,
// and that the shipped default font reads and writes back to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "font_test_support.h"
#include "library/font_efn.h"
#include "model/list.h"
#include "platform/os/os_path.h"
#include "support/test_paths.h"

namespace {

// One file text and what reading it must give: either a dump of the font, or a refusal with its
// message and line. The last two fields are compared only when dump is null.
struct EfnReadCase {
    const char* name;
    std::string file;
    // The first line holds the metrics, then each glyph has a line with its code, width and
    // points, strokes parted by a bar. Ascent is the file's height plus 2, and descent is the
    // vertical extent of all points less the ascent: height 18 with points from -15 to 45 gives
    // ascent 20 and descent 60 - 20 = 40. It can be negative, as when points from 0 to 10 under
    // ascent 22 give -12.
    const char* dump; // null when refused
    int message;      // the refusal's catalogue message
    int32_t line;     // the line it names
};

// Lines of a file joined with LF.
std::string lines(std::initializer_list<const char*> parts)
{
    // Every part ends with LF, the last one too, so cases made this way never end in an unfinished
    // line.
    std::string text;
    for (const char* p : parts)
        text += std::string(p) + "\n";
    return text;
}

// Fills a line to exactly 79 characters, so that the point appended to it is read as a line of its
// own; in one line it would start with a blank and be ignored. It must stay above kReadCases,
// whose initialiser uses it.
const std::string kLongComment(79, ' ');

// A stored point is X less the glyph's F value and Y less 55: with F100, X110Y75 becomes 10,20.
// Numbers must fit 32 bits both as written and after the move. Y2147483650 is refused although 55
// less would fit, and X2147483647 with F-2147483648 is refused because the difference does not. A
// header line that does not match keeps the previous glyph's value, but the first glyph has none
// to keep, so its missing F line is an error.
const EfnReadCase kReadCases[] = {
    {"PointIsTakenRelativeToTheOriginAndTheBaseline",
     lines({"t", "18", "65 'A'", "F100", "W30", "L", "X100Y55", "X110Y75", "E"}),
     "ascent 20 descent 0 capgap 0 maxadvance 30\n65 w30: 0,0 10,20\n", 0, 0},
    {"DescentMakesTheCellTheExtentOfAllPoints",
     lines({"t", "18", "65 'A'", "F0", "W10", "X0Y40", "X0Y100", "E"}),
     "ascent 20 descent 40 capgap 0 maxadvance 10\n65 w10: 0,-15 0,45\n", 0, 0},
    {"SeveralLStartOneStrokeAndAnLWithoutPointsNone",
     lines({"t", "20", "66 'B'", "F0", "W8", "L", "L", "X0Y55", "X0Y65", "L", "X4Y55", "L", "E"}),
     "ascent 22 descent -12 capgap 0 maxadvance 8\n66 w8: 0,0 0,10 | 4,0\n", 0, 0},
    {"RepeatedPointIsStoredOnceAndOtherLinesAreIgnored",
     lines({"t", "20", "67 'C'", "F0", "W8", "X1Y55", "X1Y55", "; a comment", " X9Y9", "", "X2Y56", "E"}),
     "ascent 22 descent -21 capgap 0 maxadvance 8\n67 w8: 1,0 2,1\n", 0, 0},
    {"LineLongerThan79CharactersReadsAsTwoLines",
     lines({"t", "20", "68 'D'", "F0", "W8", (kLongComment + "X3Y60").c_str(), "E"}),
     "ascent 22 descent -22 capgap 0 maxadvance 8\n68 w8: 3,5\n", 0, 0},
    {"HeaderThatDoesNotMatchTakesThePreviousGlyphsValue",
     lines({"t", "20", "65 'A'", "F10", "W12", "X10Y55", "E", "66 'B'", "Fx", "W?", "X11Y55", "E"}),
     "ascent 22 descent -22 capgap 0 maxadvance 12\n65 w12: 0,0\n66 w12: 1,0\n", 0, 0},
    {"FileEndingAfterAHeaderLineIsComplete",
     lines({"t", "20", "65 'A'", "F0", "W7", "X0Y55", "E", "66 'B'", "F0"}),
     "ascent 22 descent -22 capgap 0 maxadvance 7\n65 w7: 0,0\n66 w7:\n", 0, 0},
    {"CarriageReturnLineEndsAreRead", "t\r\n20\r\n72 'H'\r\nF0\r\nW9\r\nX0Y55\r\nX0Y75\r\nE\r\n",
     "ascent 22 descent -2 capgap 2 maxadvance 9\n72 w9: 0,0 0,20\n", 0, 0},
    {"NoNumberOnTheSecondLine", lines({"t", "high", "65 'A'"}), nullptr, kEfnMsgNoHeight, 2},
    {"EmptyFile", "", nullptr, kEfnMsgNoHeight, 0},
    {"HeightGivingNoPositiveAscent", lines({"t", "-2"}), nullptr, kEfnMsgNoHeight, 2},
    {"CodeOutsideThePrintableRange", lines({"t", "20", "65 'A'", "F0", "W1", "E", "127", "F0"}), nullptr,
     kEfnMsgBadCode, 7},
    {"FirstGlyphWithoutItsOriginLine", lines({"t", "20", "65 'A'", "W1", "E"}), nullptr, kEfnMsgBadLine, 4},
    {"PointLineOfAnotherForm", lines({"t", "20", "65 'A'", "F0", "W1", "X1Z2", "E"}), nullptr, kEfnMsgBadLine, 6},
    // A point line is X, a number, anything of digits and signs, then Y and a number; the rest of
    // the line after the second number is not read.
    {"PointLineWithSignsBeforeItsY", lines({"t", "20", "65 'A'", "F0", "W1", "X-1+2Y-3", "X+4Y5Y6", "X7Y8junk", "E"}),
     "ascent 22 descent -11 capgap 0 maxadvance 1\n65 w1: -1,-58 4,-50 7,-47\n", 0, 0},
    // Numbers of up to nine digits and of more read alike, leading zeros and a minus zero too.
    {"PointNumbersOfNineDigitsAndOfMore",
     lines({"t", "20", "65 'A'", "F0", "W1", "X123456789Y-123456789", "X0012345678Y55", "X-0Y0000000055", "E"}),
     "ascent 22 descent 123456822 capgap 0 maxadvance 1\n65 w1: 123456789,-123456844 12345678,0 0,0\n", 0, 0},
    {"PointLineWithABlankBeforeItsY", lines({"t", "20", "65 'A'", "F0", "W1", "X1 Y2", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointLineWithoutItsSecondNumber", lines({"t", "20", "65 'A'", "F0", "W1", "X1Y", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointLineWithoutItsFirstNumber", lines({"t", "20", "65 'A'", "F0", "W1", "XY1", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointLineWithoutY", lines({"t", "20", "65 'A'", "F0", "W1", "X12", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointLineWithTwoYs", lines({"t", "20", "65 'A'", "F0", "W1", "X1YY2", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointBeyond32Bits", lines({"t", "20", "65 'A'", "F0", "W1", "X1Y9999999999", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"PointOf32BitsOnlyOnceMovedToTheBaseline", lines({"t", "20", "65 'A'", "F0", "W1", "X1Y2147483650", "E"}),
     nullptr, kEfnMsgBadLine, 6},
    {"PointThatLeaves32BitsWhenMovedToTheOrigin",
     lines({"t", "20", "65 'A'", "F-2147483648", "W1", "X2147483647Y55", "E"}), nullptr, kEfnMsgBadLine, 6},
    {"FileEndingInsideTheStrokesOfAGlyph", lines({"t", "20", "65 'A'", "F0", "W1", "L", "X0Y55"}), nullptr,
     kEfnMsgEndsInGlyph, 7},
};

class EfnRead : public ::testing::TestWithParam<EfnReadCase> {};

TEST_P(EfnRead, Reads)
{
    const EfnReadCase& c = GetParam();
    LooseFont font;
    EfnError error;
    int read = Efn_Parse(c.file.data(), c.file.size(), &font.rec, &error);
    if (c.dump) {
        // A fatal check, since the dump and the fields below mean nothing for a file that was
        // refused; the message shows where the reader stopped.
        ASSERT_EQ(read, 1) << "message " << error.message << " at line " << error.line;
        EXPECT_EQ(Font_TestDump(&font.rec), c.dump);
        EXPECT_EQ(font.rec.flags, kFontUsual | kFontLoaded);
        // The range is the full one whichever glyphs the file holds, even for a file with a single
        // letter.
        EXPECT_EQ(font.rec.firstChar, kEfnFirstCode);
        EXPECT_EQ(font.rec.lastChar, kEfnLastCode);
    } else {
        EXPECT_EQ(read, 0);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(font.rec.pages, nullptr) << "a refused file leaves no glyphs";
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EfnRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string readSource(const char* relative)
{
    std::string data;
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value; after a failure the caller goes on with whatever was read.
    EXPECT_TRUE(Os_ReadFile(Test_SourcePath(relative).c_str(), data)) << relative;
    return data;
}

// The shipped font reads, its metrics are those its drawings give (capitals 20 high on a cell
// from -6 to 22), and writing it gives back its bytes.
TEST(EfnWrite, DefaultFontWritesBackToTheSameBytes)
{
    const std::string file = readSource("/resources/fonts/SIMPLE.EFN");
    LooseFont font;
    std::strcpy(font.rec.name, "Simple");
    ASSERT_EQ(Efn_Parse(file.data(), file.size(), &font.rec, nullptr), 1);
    // Ascent, descent and cap gap follow from the drawings: the extent from -6 to 22 is 28, less
    // the ascent 22 leaves 6, and capitals 20 high stay 2 below the ascent.
    EXPECT_EQ(font.rec.metrics[1], 22);
    EXPECT_EQ(font.rec.metrics[2], 6);
    EXPECT_EQ(font.rec.capGap, 2);
    for (int32_t code = kEfnFirstCode; code <= kEfnLastCode; ++code)
        EXPECT_GT(Font_GlyphOf(&font.rec, code)->advance, 0) << "code " << code;
    std::string written;
    ASSERT_EQ(Efn_Write(&font.rec, &written, nullptr), 1);
    // Compared as a plain truth value so that a failure prints this message and not both whole
    // files.
    EXPECT_TRUE(written == file) << "the writer's form differs from the shipped file";
}

TEST(EfnWrite, FileInTheWritersFormReadsAndWritesBackUnchanged)
{
    // The glyphs cover two strokes and none at all. Only these two codes may come back, although
    // the font's range spans all printable codes, and the height must return to 20 from the stored
    // ascent of 22.
    const std::string file = lines({"Tiny", "20", "65 'A'", "F0", "W16", "L", "X0Y55", "X6Y75", "X12Y55", "L",
                                    "X2Y62", "X10Y62", "E", "72 'H'", "F0", "W4", "E"});
    LooseFont font;
    // Matches the first line of the file, which the written text has to repeat.
    std::strcpy(font.rec.name, "Tiny");
    ASSERT_EQ(Efn_Parse(file.data(), file.size(), &font.rec, nullptr), 1);
    std::string written;
    ASSERT_EQ(Efn_Write(&font.rec, &written, nullptr), 1);
    EXPECT_EQ(written, file);
}

// A stroke-font file holds open polylines only: a font with a filled outline is refused, not
// written without it.
TEST(EfnWrite, OutlineGlyphIsRefusedNotDropped)
{
    LooseFont font;
    ASSERT_EQ(Font_SetRange(&font.rec, 32, 126), 1);
    // The reader accepts only a positive ascent; giving one here leaves the filled outline as the
    // reason for the refusal.
    font.rec.metrics[1] = 10;
    Glyph* g = Font_InitGlyph(&font.rec, 'O', 8);
    SList* outline = Node_NewList();
    Vtx_Append(outline, 0, 0, 0);
    Vtx_Append(outline, 5, 0, 0);
    Vtx_Append(outline, 5, 5, 0);
    ASSERT_NE(Font_GlyphAddStroke(g, outline, kStrokePolygon), nullptr);
    // Filled beforehand to show that a refused write leaves the caller's text untouched, neither
    // emptied nor partly written.
    std::string written = "kept";
    EfnError error;
    EXPECT_EQ(Efn_Write(&font.rec, &written, &error), 0);
    EXPECT_EQ(written, "kept");
    EXPECT_EQ(error.message, kEfnMsgNotWritable);
    // For a refused write the error names the glyph by its character code, where a refused read
    // names a line.
    EXPECT_EQ(error.code, 'O');
}

} // namespace
