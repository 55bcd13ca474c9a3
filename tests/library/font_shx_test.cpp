// Shape fonts: the codes of a definition turned into strokes, the subshapes that would recurse
// without end, the files refused, the display names and the file search.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "library/font_load.h"
#include "library/font_shx.h"
#include "model/font_rec.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// One entry of the file that shapesFile writes. The number goes into the index and the codes into
// the definitions, where their count gives the length.
struct Shape {
    int number;
    std::vector<int> codes; // the definition's bytes (a leading 0 is its empty name)
};

// Appends the low byte first: 321 (0x141) becomes 0x41, 0x01. The casts keep values above 127,
// such as the 255 in the header, from depending on the sign of char.
void put16(std::string* s, int v)
{
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// A compiled shapes 1.0 file: description "Test font", above 10, below 2.
std::string shapesFile(const std::vector<Shape>& shapes, const char* description = "Test font")
{
    // The signature, with its line end and 0x1A, takes 24 bytes. Three 16-bit values bring the
    // index to offset 30, an offset the truncation test below relies on.
    std::string f = "AutoCAD-86 shapes 1.0\r\n\x1a";
    put16(&f, 0);
    put16(&f, 255);
    // The description counts as shape 0, hence the extra one; its index entry comes first, just as
    // its bytes do below.
    put16(&f, static_cast<int>(shapes.size()) + 1);
    put16(&f, 0);
    // The description's length covers the text, its closing zero and the four bytes added after
    // it, so 5 more than the text: 14 for "Test font".
    put16(&f, static_cast<int>(std::string(description).size()) + 5);
    for (const Shape& s : shapes) {
        put16(&f, s.number);
        put16(&f, static_cast<int>(s.codes.size()));
    }
    f += description;
    f.push_back('\0');
    // The explicit length matters: appending the plain literal would stop at its first zero and
    // leave the entry two bytes shorter than the index says.
    f += std::string("\x0a\x02\x00\x00", 4);
    // The definitions carry no numbers of their own, so they must follow in the order of the index
    // entries. A negative code is stored as its two's complement byte.
    for (const Shape& s : shapes)
        for (int c : s.codes)
            f.push_back(static_cast<char>(c & 0xFF));
    return f;
}

// Returns one glyph's line of the dump without its line end, or an empty string when the font has
// no such glyph.
std::string glyphDump(FontRec* f, int code)
{
    std::string all = Font_TestDump(f);
    // The newline in front keeps code 65 from matching inside 165. It works for the first glyph
    // too, because the dump opens with a line of metrics.
    std::string key = "\n" + std::to_string(code) + " ";
    size_t at = all.find(key);
    if (at == std::string::npos)
        return "";
    // The search starts after the newline that was matched; starting at it would find that same
    // newline and give an empty line.
    size_t end = all.find('\n', at + 1);
    return all.substr(at + 1, end - at - 1);
}

// In the expected dump one shape unit is 100 font units, and strokes are separated by a bar. A
// vector byte holds the length in its high half and the direction in its low half: 0x11 is length
// 1 in direction 1, which ends at 100,50. A kind8 stroke lists its centre, then its two ends
// counterclockwise. For the arc byte 0xF2 the top bit means clockwise, the next three bits start
// it at octant 7 and the low bits span 2 octants.
struct ShapeCase {
    const char* name;
    std::vector<int> codes;
    const char* glyph; // the dump line of glyph 65
};

// Shapes drawn as glyph 65; each starts with the pen down at the origin (the pen was up).
const ShapeCase kShapeCases[] = {
    {"VectorLengthOneDirectionOne", {0, 0x11, 0}, "65 w100: 0,0 100,50"},
    {"ScaleDownThenVectorOfLengthTwo", {0, 3, 2, 0x20, 0}, "65 w100: 0,0 100,0"},
    {"ScaleUpByThree", {0, 4, 3, 0x14, 0}, "65 w0: 0,0 0,300"},
    {"PenUpMovesWithoutDrawingAndPenDownStartsAStroke",
     {0, 2, 0x10, 1, 0x14, 0}, "65 w100: 100,0 100,100"},
    {"DisplacementAndDisplacementRun", {0, 8, 3, 0xFE, 9, 1, 1, 0xFF, 0, 0, 0, 0},
     "65 w400: 0,0 300,-200 400,-100 300,-100"},
    {"FullCircleIsTwoHalfArcsAndThePositionStays",
     {0, 10, 2, 0x00, 0x10, 0}, "65 w500: kind8 -200,0 0,0 -400,0 | kind8 -200,0 -400,0 0,0 | 0,0 100,0"},
    {"QuarterArcCounterClockwiseThenALineFromItsEnd",
     {0, 10, 1, 0x02, 0x10, 0}, "65 w100: kind8 -100,0 0,0 -100,100 | -100,100 0,100"},
    {"ClockwiseQuarterArcIsStoredCounterClockwise",
     {0, 10, 1, 0xF2, 0}, "65 w141: kind8 -70,70 -141,0 0,0"},
    {"HalfCircleBulgeToTheRight", {0, 12, 2, 0, 127, 0}, "65 w200: kind8 100,0 0,0 200,0"},
    {"ZeroBulgeIsAStraightSegment", {0, 12, 2, 0, 0, 0}, "65 w200: 0,0 200,0"},
    {"BulgeRunEndsAtTheZeroPair", {0, 13, 2, 0, 0, 2, 0, 0, 0, 0, 0}, "65 w400: 0,0 200,0 400,0"},
    {"PushAndPopComeBackToThePosition", {0, 5, 0x14, 6, 0x10, 0}, "65 w100: 0,0 0,100 100,0"},
    {"VerticalOnlyCommandIsSkippedWithItsOperands", {0, 14, 8, 5, 5, 0x10, 0}, "65 w100: 0,0 100,0"},
    {"LengthEndsTheShapeInsideAnOperand", {0, 8, 1}, ""},
};

class ShxShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShxShape, Draws)
{
    const ShapeCase& c = GetParam();
    const std::string file = shapesFile({{65, c.codes}});
    LooseFont font;
    ShxResult result;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result)) << result.message;
    // An empty expected string means that the file is still accepted but glyph 65 is absent, as
    // for the shape cut short inside an operand.
    EXPECT_EQ(glyphDump(&font.rec, 65), c.glyph);
}

// The case name becomes part of the test's name, so GoogleTest needs it unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, ShxShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ShxRead, FontTakesItsMetricsAndRangeFromTheDescription)
{
    const std::string file = shapesFile({{72, {0, 0x14, 0}}});
    LooseFont font;
    // The result argument may be null when the caller does not want the notes or the message.
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, nullptr));
    // The range is 32 to 129 although the header written by shapesFile says 0 to 255 and the only
    // shape is 72.
    EXPECT_EQ(font.rec.firstChar, 32);
    EXPECT_EQ(font.rec.lastChar, 129);
    EXPECT_EQ(font.rec.metrics[1], 1000);
    EXPECT_EQ(font.rec.metrics[2], 200);
    // The gap is the ascent less the height of the "H": 1000 - 100 = 900. The fonts below that
    // have no shape 72 show a gap of 0.
    EXPECT_EQ(font.rec.capGap, 900); // "H" is 100 font units high
    EXPECT_EQ(font.rec.flags, kFontUsual | kFontLoaded);
}

TEST(ShxRead, ShapeWithAHighByteAndShapesOutsideTheRangeAreSkipped)
{
    // The low byte of 321 is 65, so a reader that dropped the high byte would yield a false "A".
    // Shape 31 lies just below the first character, 32.
    const std::string file = shapesFile({{321, {0, 0x14, 0}}, {31, {0, 0x14, 0}}, {66, {0, 0x10, 0}}});
    LooseFont font;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, nullptr));
    EXPECT_EQ(Font_TestDump(&font.rec), "ascent 1000 descent 200 capgap 0 maxadvance 100\n66 w100: 0,0 100,0\n");
}

TEST(ShxRead, FifthPushIsNotedAndLeavesTheStack)
{
    // Four pushes at the origin fill the stack, and the fifth comes at 0,100. Overflow is only
    // noted, with the shape's number, and the parse still succeeds.
    const std::string file = shapesFile({{65, {0, 5, 5, 5, 5, 0x14, 5, 6, 6, 6, 6, 0x10, 0}}});
    LooseFont font;
    ShxResult result;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
    EXPECT_EQ(result.stackShape, 65);
    // The four pops return to the origin: the fifth push took nothing.
    EXPECT_EQ(glyphDump(&font.rec, 65), "65 w100: 0,0 0,100 100,0");
}

TEST(ShxRead, PopOnAnEmptyStackIsNotedAndThePositionStays)
{
    // With nothing to restore, the pop leaves the position at 0,100, so the next vector ends at
    // 100,100 and not at 100,0.
    const std::string file = shapesFile({{65, {0, 0x14, 6, 0x10, 0}}});
    LooseFont font;
    ShxResult result;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
    EXPECT_EQ(result.stackShape, 65);
    EXPECT_EQ(glyphDump(&font.rec, 65), "65 w100: 0,0 0,100 100,100");
}

TEST(ShxRead, SubshapeDrawsAnotherShapeAtThePosition)
{
    // Shape 200 is defined after the shape that uses it and lies above the last character, 129,
    // yet it can still be drawn as a subshape. It starts where 65 stands, at 100,0.
    const std::string file = shapesFile({{65, {0, 0x10, 7, 200, 0}}, {200, {0, 0x14, 0}}});
    LooseFont font;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, nullptr));
    EXPECT_EQ(glyphDump(&font.rec, 65), "65 w100: 0,0 100,0 100,100");
}

// A shape that draws itself, two that draw each other and a chain deeper than the nesting
// allowed: each reads without overflowing the stack, the refused subshape left out and noted.
TEST(ShxRead, SubshapesThatWouldRecurseWithoutEndAreLeftOut)
{
    {
        const std::string file = shapesFile({{65, {0, 0x10, 7, 65, 0}}});
        LooseFont font;
        ShxResult result;
        ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
        EXPECT_EQ(result.recursionShape, 65);
        EXPECT_EQ(glyphDump(&font.rec, 65), "65 w100: 0,0 100,0");
    }
    {
        // Glyph 65 keeps its own vector and that of 66; only the return to 65 is dropped. The
        // number noted is that of the refused subshape, not of the shape that asked for it.
        const std::string file = shapesFile({{65, {0, 0x10, 7, 66, 0}}, {66, {0, 0x14, 7, 65, 0}}});
        LooseFont font;
        ShxResult result;
        ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
        EXPECT_EQ(result.recursionShape, 65);
        EXPECT_EQ(glyphDump(&font.rec, 65), "65 w100: 0,0 100,0 100,100");
    }
    {
        std::vector<Shape> chain;
        // Numbers from 140 up lie outside the character range, so the chain is entered only
        // through glyph 65. Its 20 shapes exceed the nesting only while kShxSubshapeDepth is at
        // most 20; a larger limit needs a longer chain here.
        for (int n = 140; n < 160; ++n)
            chain.push_back({n, {0, 0x10, 7, n + 1, 0}});
        chain.push_back({65, {0, 7, 140, 0}});
        const std::string file = shapesFile(chain);
        LooseFont font;
        ShxResult result;
        ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
        // Glyph 65 itself takes one level. With a depth of 4, for example, shapes 140 to 142 would
        // be drawn, 143 refused and the width would be 300.
        EXPECT_EQ(result.recursionShape, 140 + kShxSubshapeDepth - 1);
        EXPECT_EQ(glyphDump(&font.rec, 65), "65 w" + std::to_string((kShxSubshapeDepth - 1) * 100) + ": 0,0 " + [] {
            std::string pts;
            for (int i = 1; i < kShxSubshapeDepth; ++i)
                pts += (i > 1 ? " " : "") + std::to_string(i * 100) + ",0";
            return pts;
        }());
    }
}

// Shapes that draw each other many times over without recursing: the work is bounded.
TEST(ShxRead, FontThatTakesTooLongToDrawIsRefused)
{
    // Seven shapes each draw the next one 40 times, so shape 137 would be drawn 40 to the 7th
    // power times, about 164 billion, from a file of well under a kilobyte. No shape leads back to
    // itself, so a check for recursion alone would not stop it.
    std::vector<Shape> shapes;
    for (int n = 130; n < 137; ++n) {
        std::vector<int> codes{0};
        for (int k = 0; k < 40; ++k) {
            codes.push_back(7);
            codes.push_back(n + 1);
        }
        codes.push_back(0);
        shapes.push_back({n, codes});
    }
    shapes.push_back({137, {0, 0x10, 0}});
    shapes.push_back({65, {0, 7, 130, 0}});
    const std::string file = shapesFile(shapes);
    LooseFont font;
    ShxResult result;
    EXPECT_FALSE(Shx_Parse(file.data(), file.size(), kFontKindShx, &font.rec, &result));
    EXPECT_EQ(result.message, kShxMsgTooComplex);
    // The refusal comes while shapes are being drawn, and even then no glyph pages may stay in the
    // font.
    EXPECT_EQ(font.rec.pages, nullptr);
}

TEST(ShxRead, DamagedFilesAreRefused)
{
    // Cut at 32 bytes, the file ends inside the first index entry, after its number and before its
    // length. Without its last byte the index is whole but the definition of 65 is one byte short.
    const std::string good = shapesFile({{65, {0, 0x10, 0}}});
    struct Case {
        const char* name;
        std::string file;
        int message;
    } cases[] = {
        {"bigfont", "AutoCAD-86 bigfont 1.0\r\n\x1a\x01\x02\x03\x04\x05\x06", kShxMsgBigfont},
        {"only the description", shapesFile({}), kShxMsgNoShapes},
        {"cut in the index", good.substr(0, 32), kShxMsgBadHeader},
        {"cut in the definitions", good.substr(0, good.size() - 1), kShxMsgTruncated},
        {"empty", "", kShxMsgBadHeader},
    };
    // All cases share one test, so each check prints the case name, and EXPECT lets the remaining
    // cases run after a failure.
    for (const Case& c : cases) {
        LooseFont font;
        ShxResult result;
        EXPECT_FALSE(Shx_Parse(c.file.data(), c.file.size(), kFontKindShx, &font.rec, &result)) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(font.rec.pages, nullptr) << c.name;
    }
}

TEST(ShxRead, UnifontRecordsFollowTheDescription)
{
    // This form has no separate index: after the record count, each record is its number, its
    // length and then its bytes. The count of 2 includes the description.
    std::string f = "AutoCAD-86 unifont 1.0\r\n\x1a";
    put16(&f, 2);
    put16(&f, 0);
    put16(&f, 10);
    // Ten bytes, as the length before them says: "Uni" with its zero, 8 above, 2 below and four
    // zeros. The explicit length keeps those zeros in the string.
    f += std::string("Uni\0\x08\x02\x00\x00\x00\x00", 10);
    put16(&f, 65);
    put16(&f, 3);
    f += std::string("\x00\x14\x00", 3);
    LooseFont font;
    ShxResult result;
    ASSERT_TRUE(Shx_Parse(f.data(), f.size(), kFontKindShx, &font.rec, &result)) << result.message;
    EXPECT_EQ(result.description, "Uni");
    EXPECT_EQ(Font_TestDump(&font.rec), "ascent 800 descent 200 capgap 0 maxadvance 0\n65 w0: 0,0 0,100\n");
}

TEST(ShpRead, SourceFileReadsItsNumbersAndNamedShapes)
{
    // A leading zero marks a hexadecimal number, so 00041 is 65 and 020 is a vector of length 2.
    // Blank lines, brackets, comments and a line that starts with a comma must not disturb the
    // numbers.
    const std::string file = "*0,4,Roman Simplex  (c) 1990\n"
                             "21,7,2,0\n"
                             "\n"
                             "*00041,8,uca\n"
                             "2,014,1,8,(8,-3),020,2,0 ; a comment\n"
                             "*Degree_Sign,3,deg\n"
                             "014\n"
                             ",0\n";
    LooseFont font;
    ShxResult result;
    ASSERT_TRUE(Shx_Parse(file.data(), file.size(), kFontKindShp, &font.rec, &result)) << result.message;
    EXPECT_EQ(Shp_DisplayName(result.description.c_str()), "Roman Simplex (SHP)");
    // The second stroke of 65 starts at 0,100 after the move with the pen up, goes by 8,-3 to
    // 800,-200 and then two units right to 1000,-200. The shape named Degree_Sign becomes
    // character 127.
    EXPECT_EQ(Font_TestDump(&font.rec), "ascent 2100 descent 700 capgap 0 maxadvance 1000\n"
                                        "65 w1000: 0,0 | 0,100 800,-200 1000,-200\n"
                                        "127 w0: 0,0 0,100\n");
}

TEST(ShpRead, BigfontSourceIsNotRead)
{
    // The first line decides: the file is refused even though an ordinary description record
    // follows.
    const std::string file = "*BIGFONT 4,1,080,09e\n*0,4,Big\n8,2,2,0\n";
    LooseFont font;
    ShxResult result;
    EXPECT_FALSE(Shx_Parse(file.data(), file.size(), kFontKindShp, &font.rec, &result));
    EXPECT_EQ(result.message, kShxMsgBigfont);
}

TEST(ShxName, DisplayNamesFromDescriptions)
{
    struct Case {
        const char* description;
        const char* name;
    } cases[] = {
        {"Simplex Font", "Simplex (SHX)"},
        {"Complex for AutoCAD", "Complex (SHX)"},
        {"Roman Duplex 12/3/87 release", "Roman Duplex (SHX)"},
        {"Extended Monotext", "Monotext (SHX)"},
        {"Gothic, Copyright", "Gothic (SHX)"},
        {"Script\x01 (c) 1986", "Script (SHX)"},
        {"Font only", "TXT.SHX (SHX)"},
    };
    // "Font only" has nothing in front of the word that ends the name, so the file's base name,
    // without its folder, stands in.
    for (const Case& c : cases)
        EXPECT_EQ(Shx_DisplayName(c.description, "fonts/TXT.SHX"), c.name) << c.description;
    EXPECT_EQ(Shp_DisplayName("Italic Font, 01/02/93"), "Italic (SHP)");
    EXPECT_EQ(Shp_DisplayName("Plain 01/02/93 copy"), "Plain (SHP)");
}

// The file is looked for by its base name in the working folder first: a folder part that a
// design or drawing gave cannot lead out of the font folders.
TEST(ShxLoad, FindsTheFileByItsBaseNameInTheWorkingFolder)
{
    TempDir temp;
    const std::string dir = temp.path();
    const std::string file = shapesFile({{65, {0, 0x10, 0}}}, "Tiny Font");
    FILE* f = std::fopen((dir + "/tiny.shx").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    char cwd[kPathMax];
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that run later.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    char path[kPathMax];
    // The name asked for differs from the file in both folder and case; the path returned must
    // carry the name as it is on disk.
    EXPECT_TRUE(Shx_FindFile("../../elsewhere/TINY.SHX", path, sizeof path));
    EXPECT_TRUE(std::string(path).ends_with("/tiny.shx")) << path;
    LooseFont font;
    std::snprintf(font.rec.fileName, sizeof font.rec.fileName, "%s", "/no/such/folder/Tiny.shx");
    // Loading works without a workspace here, and the font's name comes from the description "Tiny
    // Font", not from the file name.
    EXPECT_TRUE(Shx_Load(nullptr, &font.rec));
    EXPECT_STREQ(font.rec.name, "Tiny (SHX)");
    EXPECT_TRUE(font.rec.flags & kFontLoaded);
    LooseFont missing;
    std::snprintf(missing.rec.fileName, sizeof missing.rec.fileName, "%s", "absent.shx");
    EXPECT_FALSE(Shx_Load(nullptr, &missing.rec));
    EXPECT_TRUE(missing.rec.flags & kFontNotFound);
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace
