// Text layout on a small font whose cell is 30 units (ascent 20, descent 10), laid out 30 high so
// that one font unit is one internal unit: "A" a stroke from (0,0) to (10,20) with advance 10,
// "B" an upright stroke and a dot at (5,5) with advance 20, the space advance 6. Each row gives
// the exact stroke points and the pen after the text, worked out by hand from the style.
#include <gtest/gtest.h>

#include <string>

#include "core/text_style_rec.h"
#include "font_test_support.h"
#include "library/text_layout.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/text_style.h"

namespace {

// The insertion point has two different non-zero coordinates, so a swapped axis or a forgotten
// origin shows in the expected numbers.
constexpr int32_t kX = 1000;
constexpr int32_t kY = 2000;

// Builds the font in memory, so the layout tests need no font file and no workspace. Ascent and
// descent add up to the cell of 30, which is also the style height, so the scale is 1 and expected
// points can be read straight from the glyphs.
class TestFont {
public:
    TestFont()
    {
        // The range comes first, as the glyphs made below must have codes inside it.
        Font_SetRange(&font_.rec, 32, 126);
        font_.rec.metrics[0] = 32;
        font_.rec.metrics[1] = 20;
        font_.rec.metrics[2] = 10;
        font_.rec.flags = kFontUsual | kFontLoaded;
        Font_InitGlyph(&font_.rec, ' ', 6);
        stroke(Font_InitGlyph(&font_.rec, 'A', 10), {{0, 0}, {10, 20}});
        Glyph* b = Font_InitGlyph(&font_.rec, 'B', 20);
        stroke(b, {{0, 0}, {0, 20}});
        // A stroke of a single point is a dot. Layout gives it back as two equal vertices with the
        // second flagged, for example 1015,2005 1015,2005* when B starts at 1010.
        stroke(b, {{5, 5}});
        // This has to follow the last glyph, since the largest advance is taken from the glyphs
        // present; here it is 20, from B.
        Font_ComputeMaxAdvance(&font_.rec);
    }
    // The pointer is good only while this object lives. It is not const because a test changes the
    // metrics through it.
    FontRec* get() { return &font_.rec; }

private:
    static void stroke(Glyph* g, std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        // The glyph takes over the vertex list, which is freed with the font record and not here.
        Font_GlyphAddStroke(g, v, kStrokeLine);
    }
    LooseFont font_;
};

// A style of the test font 30 high (one font unit one internal unit), tab width 2.
TextStyle styleOf(FontRec* font, uint16_t justification, uint8_t flags, double rotation)
{
    TextStyle s = TextStyle_Default();
    s.font = font;
    s.height = 30;
    s.tabWidth = 2;
    s.justification = justification;
    s.flags = flags;
    s.rotation = rotation;
    return s;
}

// "L x,y x,y; ..." for the items of a layout (a dot's repeated point is flagged "*").
std::string dumpStrokes(const SList* items)
{
    std::string out;
    // Each item is read as a line, which holds because the test font has only line strokes;
    // polygon items keep their data in another member.
    for (const Item* it = Item_First(items); it; it = it->next) {
        out += out.empty() ? "L" : "; L";
        for (const Vertex* v = Vtx_First(it->line.vertices); v; v = Vtx_Next(v))
            out += " " + std::to_string(v->x) + "," + std::to_string(v->y) + (v->flag ? "*" : "");
    }
    return out;
}

// One row of the layout table. Strokes and pen are absolute coordinates, with the insertion point
// already added, and an x2 of 0 means that the end point equals the insertion point.
struct LayoutCase {
    const char* name;
    const char* text;
    uint16_t justification;
    uint8_t flags;
    double rotation;
    int32_t charSpacing;
    int32_t lineSpacing;
    int32_t x2; // end point for fitted text
    const char* strokes;
    GeomPoint pen;
};

constexpr uint16_t kLeftBase = kTextJustLeft | kTextJustBaseline;

// "AB" is 10 + 20 = 30 wide, so right justification starts it at 1000 - 30 = 970 and centring at
// 985. A new line lies 30 + 5 = 35 lower, at 1965. Middle puts the baseline at 2000 - (20 - 10) /
// 2 = 1995. Fitted over 100 units, the spare 70 is halved and the text starts at 1035; fitted over
// 15, it is scaled by one half and B starts at 1005.
const LayoutCase kLayoutCases[] = {
    {"TwoLettersLeftOnTheBaseline", "AB", kLeftBase, 0, 0, 0, 0, 0,
     "L 1000,2000 1010,2020; L 1010,2000 1010,2020; L 1015,2005 1015,2005*", {1030, 2000}},
    {"CharacterSpacingFollowsEveryLetterTheLastIncluded", "AB", kLeftBase, 0, 0, 4, 0, 0,
     "L 1000,2000 1010,2020; L 1014,2000 1014,2020; L 1019,2005 1019,2005*", {1038, 2000}},
    {"RightJustifiedEndsAtTheInsertionPoint", "AB", kTextJustRight | kTextJustBaseline, 0, 0, 0, 0, 0,
     "L 970,2000 980,2020; L 980,2000 980,2020; L 985,2005 985,2005*", {1000, 2000}},
    {"CentredMovesBackHalfTheWidth", "AB", kTextJustBaseline, 0, 0, 0, 0, 0,
     "L 985,2000 995,2020; L 995,2000 995,2020; L 1000,2005 1000,2005*", {1015, 2000}},
    {"TopHangsTheAscentBelowThePoint", "A", kTextJustLeft | kTextJustTop, 0, 0, 0, 0, 0, "L 1000,1980 1010,2000",
     {1010, 2000}},
    {"BottomStandsTheDescentAboveThePoint", "A", kTextJustLeft | kTextJustBottom, 0, 0, 0, 0, 0,
     "L 1000,2010 1010,2030", {1010, 2000}},
    {"MiddleCentresTheCell", "A", kTextJustLeft, 0, 0, 0, 0, 0, "L 1000,1995 1010,2015", {1010, 2000}},
    {"QuarterTurnStandsTheTextUp", "A", kLeftBase, 0, 90, 0, 0, 0, "L 1000,2000 980,2010", {1000, 2010}},
    {"FullTurnDrawsAsNoTurn", "A", kLeftBase, 0, 360, 0, 0, 0, "L 1000,2000 1010,2020", {1010, 2000}},
    {"TwoFullTurnsAreATurnAndTruncate", "A", kLeftBase, 0, 720, 0, 0, 0, "L 1000,2000 1010,2019", {1010, 2000}},
    {"MirroredRunsToTheLeft", "AB", kLeftBase, kTextMirrored, 0, 0, 0, 0,
     "L 1000,2000 990,2020; L 990,2000 990,2020; L 985,2005 985,2005*", {970, 2000}},
    {"CarriageReturnStartsTheNextLineOneHeightAndSpacingDown", "A\rB", kLeftBase, 0, 0, 0, 5, 0,
     "L 1000,2000 1010,2020; L 1000,1965 1000,1985; L 1005,1970 1005,1970*", {1020, 1965}},
    {"FinalCarriageReturnLeavesThePenOnTheNewLine", "A\r", kLeftBase, 0, 0, 0, 5, 0, "L 1000,2000 1010,2020",
     {1000, 1965}},
    {"TabStandsForTabWidthSpaces", "\tA", kLeftBase, 0, 0, 0, 0, 0, "L 1012,2000 1022,2020", {1022, 2000}},
    {"VerticalTurnsTheGlyphAQuarterClockwise", "A", kTextJustLeft | kTextJustTop, kTextVertical, 0, 0, 0, 0,
     "L 1020,2000 1000,2010", {1030, 2000}},
    {"FittedTextShorterThanTheDistanceIsCentredBetweenThePoints", "AB", kTextJustFit | kTextJustLeft, 0, 0, 0, 0,
     1100, "L 1035,1995 1045,2015; L 1045,1995 1045,2015; L 1050,2000 1050,2000*", {1065, 2000}},
    {"FittedTextLongerThanTheDistanceShrinks", "AB", kTextJustFit | kTextJustLeft, 0, 0, 0, 0, 1015,
     "L 1000,1998 1005,2007; L 1005,1998 1005,2007; L 1007,2000 1007,2000*", {1015, 2000}},
};

// The framework makes a new fixture for each row, so every case gets a fresh font that outlives
// its layout.
class TextLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    TestFont font;
};

TEST_P(TextLayout, Strokes)
{
    const LayoutCase& c = GetParam();
    TextStyle s = styleOf(font.get(), c.justification, c.flags, c.rotation);
    s.charSpacing = c.charSpacing;
    s.lineSpacing = c.lineSpacing;
    DrawAttr attr {nullptr, 3, kFillRoundEnds, -1};
    GeomPoint origin {}, pen {};
    // The end point has the same y as the start, so fitted rows run horizontally. No workspace is
    // needed, as the style points at the font directly.
    SList* items = TextLayout_ToStrokes(nullptr, &attr, c.text, &s, kX, kY, c.x2 ? c.x2 : kX, kY, &origin, &pen, kTextAdvance);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(dumpStrokes(items), c.strokes);
    // The pen is checked apart from the strokes, because a final carriage return draws nothing and
    // yet moves it: after "A\r" it is at 1000,1965.
    EXPECT_EQ(pen.x, c.pen.x);
    EXPECT_EQ(pen.y, c.pen.y);
    for (const Item* it = Item_First(items); it; it = it->next)
        EXPECT_EQ(it->aperture, 3) << "strokes take the text's attribute";
    TextLayout_FreeStrokes(nullptr, items);
}

// The row's name becomes part of the test name, so it must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtentsCase {
    const char* name;
    const char* text;
    uint16_t justification;
    uint8_t flags;
    double rotation;
    Box box;
};

// Boxes are written xmin, ymax, xmax, ymin. "AB" spans 30 across, 20 up and 10 down from the
// baseline. In "A\rB" the wider line, B, gives 20, and the second line lowers the bottom from 1990
// by 35 to 1955. A quarter turn maps x,y to -y,x, so the heights -10 to 20 become the x range 980
// to 1010.
const ExtentsCase kExtentsCases[] = {
    {"BaselineTextRisesTheScaledAscentAbove", "AB", kLeftBase, 0, 0, {1000, 2020, 1030, 1990}},
    {"MirroredTextExtendsToTheOtherSide", "AB", kLeftBase, kTextMirrored, 0, {970, 2020, 1000, 1990}},
    {"LinesAddHeightAndSpacingAndTheWidestLineCounts", "A\rB", kLeftBase, 0, 0, {1000, 2020, 1020, 1955}},
    {"TopLeftHangsBelow", "AB", kTextJustLeft | kTextJustTop, 0, 0, {1000, 2000, 1030, 1970}},
    {"CentreMiddleIsAroundThePoint", "AB", 0, 0, 0, {985, 2015, 1015, 1985}},
    {"TurnedBoxIsTheBoxOfTheTurnedCorners", "AB", kLeftBase, 0, 90, {980, 2030, 1010, 2000}},
};

class TextExtents : public ::testing::TestWithParam<ExtentsCase> {
protected:
    TestFont font;
};

TEST_P(TextExtents, Box)
{
    const ExtentsCase& c = GetParam();
    TextStyle s = styleOf(font.get(), c.justification, c.flags, c.rotation);
    // The line spacing is set for every row but shows only in the one with two lines; a single
    // line must not grow by it.
    s.lineSpacing = 5;
    Box b = Library_TextLayoutExtents(kX, kY, kX, kY, &s, c.text);
    EXPECT_EQ(b.xmin, c.box.xmin);
    EXPECT_EQ(b.ymax, c.box.ymax);
    EXPECT_EQ(b.xmax, c.box.xmax);
    EXPECT_EQ(b.ymin, c.box.ymin);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextExtents, ::testing::ValuesIn(kExtentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A font that is not loaded, or whose cell is not positive, lays out nothing: no division by a
// zero cell, no strokes, a zero box.
TEST(TextLayoutGuards, FontWithoutCellLaysOutNothing)
{
    TestFont font;
    TextStyle s = styleOf(font.get(), 0, 0, 0);
    // The cell becomes 20 - 20 = 0 while the loaded flag stays set, so it is the cell check that
    // is tested here.
    font.get()->metrics[2] = -20;
    DrawAttr attr {nullptr, 0, 0, 0};
    SList* items = TextLayout_ToStrokes(nullptr, &attr, "AB", &s, 0, 0, 0, 0, nullptr, nullptr, kTextAdvance);
    EXPECT_EQ(Item_First(items), nullptr);
    TextLayout_FreeStrokes(nullptr, items);
    Box b = Library_TextLayoutExtents(5, 5, 5, 5, &s, "AB");
    // The OR is zero only when all four sides are zero. With the insertion point at 5,5, an empty
    // box placed at that point would fail.
    EXPECT_EQ(b.xmin | b.xmax | b.ymin | b.ymax, 0);
    EXPECT_EQ(TextLayout_StringWidth("AB", &s), 0);
}

// The angle is that of the vector from the first point to the second, in degrees, negative below
// the x axis; straight left is 180. The two diagonals need the signs of both differences: the
// quotient -5 / -5 alone would give 45 instead of -135.
TEST(TextLayoutGuards, AngleOfVectorCoversTheFourQuadrants)
{
    EXPECT_DOUBLE_EQ(TextLayout_AngleOfVector(0, 0, 0, 5), 90.0);
    EXPECT_DOUBLE_EQ(TextLayout_AngleOfVector(0, 5, 0, 0), -90.0);
    EXPECT_DOUBLE_EQ(TextLayout_AngleOfVector(5, 0, 0, 0), 180.0);
    EXPECT_DOUBLE_EQ(TextLayout_AngleOfVector(0, 0, -5, -5), -135.0);
    EXPECT_DOUBLE_EQ(TextLayout_AngleOfVector(0, 0, -5, 5), 135.0);
}

TEST(TextLayoutGuards, BlockWidthCountsATabAsSpacesWithOneSpacing)
{
    TestFont font;
    TextStyle s = styleOf(font.get(), 0, 0, 0);
    s.tabWidth = 3;
    s.charSpacing = 2;
    int32_t lines = 0;
    // The tab is three spaces of 6 with one spacing of 2, together 20, and A adds 10, which makes
    // 30. A spacing after each space would give 34, and one after the last letter is not counted
    // either, unlike in the pen position of a layout.
    EXPECT_EQ(TextLayout_BlockWidth("\tA\r", &s, &lines), 3 * 6 + 2 + 10);
    // The final carriage return opens a second, empty line, and that line counts.
    EXPECT_EQ(lines, 2);
}

} // namespace
