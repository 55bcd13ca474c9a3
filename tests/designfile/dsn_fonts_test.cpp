// Fonts and text styles of the design file: the font records a read builds, the older header and
// style forms, the TrueType names, and the limits that keep a hostile file from exhausting memory
// or freeing a style that texts still use.
#include <string>

#include "core/pref_settings.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_read.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// The text stops inside an open *SETTINGS section, so design() can put extra settings lines
// straight after it and close the section itself.
const char kHead[] = "*STATUSB\nMODE Cam\nDATABASE f\nVERSION 7.5\n*SETTINGS\n";

// A design file of the settings lines and the sections after them.
std::string design(const std::string& settings, const std::string& sections)
{
    // Nothing is inserted between the parts, so settings lines must end in their own newline or
    // *END_SETTINGS would run into the last of them.
    return kHead + settings + "*END_SETTINGS\n" + sections;
}

std::string fonts(const std::string& records) { return "*FONTS\n" + records + "*END_FONTS\n"; }

FontRec* fontOfFile(Workspace* w, const char* file) { return Font_FindByFile(w, file); }

// The y of the first vertex of the glyph's first stroke.
int32_t firstY(FontRec* font, int32_t code)
{
    // A glyph that is missing or has no strokes gives -99999, a value no case here expects, so the
    // comparison fails with a readable number instead of following a null pointer.
    Glyph* g = Font_GlyphOf(font, code);
    return g && g->strokes ? Vtx_First(g->strokes->vertices)->y : -99999;
}

int strokeCount(const Glyph* g)
{
    // A null glyph counts as 0 strokes, the same as a glyph without any.
    int n = 0;
    for (const FontStroke* s = g ? g->strokes : nullptr; s; s = s->next)
        ++n;
    return n;
}

using DsnFontsTest = DsnTest;

// A use count of 16 bits wrapped to 0 after 65,535 texts of one style, and the style was freed
// under the texts that still used it.
TEST_F(DsnFontsTest, StyleOfMoreThan65535TextsStaysAlive)
{
    // Five more than 65,535: a 16-bit count would have wrapped and stand at 4 (65,540 - 65,536),
    // so the useCount check below tells the two widths apart.
    constexpr int kTexts = 65540;
    std::string graphic = "*GRAPHIC\nLAYER 0\n";
    // A TEXT2 line below is 22 characters, so 24 for each leaves about 131,000 spare bytes for the
    // section's first and last lines, and the string is not reallocated while it grows.
    graphic.reserve(static_cast<size_t>(kTexts) * 24);
    for (int i = 0; i < kTexts; ++i)
        graphic += "TEXT2 1 0 0 1 0 \"t\" 0\n";
    graphic += "*END_GRAPHIC\n";
    // The style section goes before the graphic one, so style 1 exists when the first TEXT2 line
    // names it by the number after the keyword.
    std::string text = design("", "*TSTYLE\nTEXTSTYLE3 1 500 0 0 0 0 1 1 0 SIMPLE.EFN\n*END_TSTYLE\n" + graphic);
    ASSERT_EQ(read(text).result, 1);
    TextStyle* style = TextStyle_First(w_);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->useCount, kTexts);
    // The style list is a ring through its head, so a first style whose next is the head is the
    // only style in it.
    EXPECT_EQ(style->next, &Dsn_Of(w_)->styles) << "one style for all texts";
    // ASSERT rather than EXPECT inside the loop stops at the first wrong item; otherwise one fault
    // could print tens of thousands of failures.
    int count = 0;
    for (Item* i = Item_First(Dsn_Items(w_)); i; i = i->next, ++count)
        ASSERT_EQ(i->text.style, style);
    EXPECT_EQ(count, kTexts);
}

// One refused font section. The records are a std::string and not a char pointer because one case
// holds a NUL byte in the middle.
struct RefusedCase {
    const char* name;
    std::string records;
    int number; // 980 message
};

class RefusedFonts : public DsnTest, public testing::WithParamInterface<RefusedCase> {};

// Bad font records refuse the file with its message and leave the design as it was.
TEST_P(RefusedFonts, LeaveTheDesignAsItWas)
{
    const RefusedCase& c = GetParam();
    // The whole design is compared as dumped text, so a font or glyph left behind by the
    // half-finished read would show up as a difference.
    std::string before = Dump_Design(w_);
    DsnReadResult r = read(design("", fonts(c.records)));
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_EQ(r.module, 980) << c.name;
    EXPECT_EQ(r.number, c.number) << c.name;
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << c.name;
}

// Each row breaks one rule. Codes 0 to 65536 are 65,537 codes, one too many. The raised vertex
// already has y at the largest 32-bit value, so lifting it by any positive amount overflows.
// FONTLINE 3 promises three vertices and gives one. The row with the NUL passes its length, 48,
// because a plain literal would end at the NUL; whoever edits that text must count it again.
INSTANTIATE_TEST_SUITE_P(
    Dsn, RefusedFonts,
    testing::Values(
        RefusedCase{"reversed range", "FONTHEADER2 24 8 126 32 32 ASCII A.EFN \"A\"\n", kDsnLexRange},
        RefusedCase{"range wider than 65,536 codes", "FONTHEADER2 24 8 0 65536 32 ASCII A.EFN \"A\"\n", kDsnLexRange},
        RefusedCase{"character outside the range", "FONTHEADER2 24 8 32 126 32 ASCII A.EFN \"A\"\nFONTCHAR 200 10\n",
                    kDsnLexRange},
        RefusedCase{"character before any header", "FONTCHAR 65 10\n", kDsnLexMalformed},
        RefusedCase{"stroke before any character",
                    "FONTHEADER2 24 8 32 126 32 ASCII A.EFN \"A\"\nFONTLINE 1 0 0 0\n", kDsnLexMalformed},
        RefusedCase{"raised vertex beyond 32 bits",
                    "FONTHEADER 0 32 126 32 ASCII A.EFN \"A\"\nFONTCHAR 65 10\nFONTLINE 1 0 2147483647 0\n",
                    kDsnLexRange},
        RefusedCase{"fewer vertices than counted",
                    "FONTHEADER2 24 8 32 126 32 ASCII A.EFN \"A\"\nFONTCHAR 65 10\nFONTLINE 3 0 0 0\n",
                    kDsnLexMalformed},
        // Cut at its NUL the name named no file, and the save wrote the default font's name.
        RefusedCase{"file name with a NUL byte",
                    std::string("FONTHEADER2 24 0 0 255 32 ASCII W\0DE.EFN \"Wide\"\n", 48), kDsnLexMalformed}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return "case" + std::to_string(info.index); });

// Each header of the full code range used to take a glyph array of 65,536 entries at once: a
// small file of such headers asked for about a gigabyte.
TEST_F(DsnFontsTest, ManyFullRangeHeadersTakeLittleMemory)
{
    // A thousand fonts that each span all 65,536 codes, but only the last gets a glyph, at the top
    // code of its range. The strokes thus also check that the highest index can be reached.
    std::string records;
    for (int i = 0; i < 1000; ++i)
        records += "FONTHEADER2 24 8 0 65535 32 ASCII F" + std::to_string(i) + ".EFN \"F\"\n";
    records += "FONTCHAR 65535 7\nFONTLINE 2 0 0 0 5 5 0\n";
    const int before = Mem_DataTotal();
    ASSERT_EQ(read(design("", fonts(records))).result, 1);
    // 8 << 20 is 8 MiB, which leaves about 8,400 bytes for each of the 1000 fonts: far less than
    // one pointer for each code would need.
    EXPECT_LT(Mem_DataTotal() - before, 8 << 20);
    FontRec* last = fontOfFile(w_, "F999.EFN");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Font_GlyphOf(last, 65535)->advance, 7);
    EXPECT_EQ(Font_GlyphOf(last, 65), nullptr) << "a code the file gives no glyph has none";
}

TEST_F(DsnFontsTest, FontRecordsFailSoftlyWhenMemoryIsShort)
{
    // Font_Add makes at least two allocations, and the loop fails them in turn. With n = 2 the
    // first has already succeeded, so the unchanged total proves it is given back. Passing 0 turns
    // the failing off again, which must happen before the next real allocation.
    const int before = Mem_DataTotal();
    for (int n = 1; n <= 2; ++n) {
        Mem_FailAllocationAfter(n);
        EXPECT_EQ(Font_Add(w_, "X.EFN", "X", 0, 65535), nullptr) << "allocation " << n;
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), before) << "allocation " << n;
    }
    FontRec* font = Font_Add(w_, "X.EFN", "X", 0, 65535);
    ASSERT_NE(font, nullptr);
    // The failed call must leave the font usable: the same code 300 is asked for again once memory
    // is back, and then it succeeds.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Font_InitGlyph(font, 300, 5), nullptr);
    Mem_FailAllocationAfter(0);
    Glyph* g = Font_InitGlyph(font, 300, 5);
    ASSERT_NE(g, nullptr);
    // The list and its vertex are made before the failure is armed, so the allocation that fails
    // belongs to Font_GlyphAddStroke. That call owns the list from then on, even when it returns
    // null, so the test must not free or use it afterwards.
    SList* list = Node_NewList();
    Vtx_Append(list, 1, 1, 0);
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Font_GlyphAddStroke(g, list, kStrokeLine), nullptr) << "the list is freed, not leaked";
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(g->strokes, nullptr);
}

// A header line and the metrics it must lead to. The file name is repeated apart from the header
// because the font is looked up by it.
struct HeaderCase {
    const char* name;
    const char* header;
    const char* file;
    int32_t ascent, descent;
    int32_t raisedY; // y of a stroke point written at 0
};

class FontHeaders : public DsnTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(FontHeaders, MetricsAndRaise)
{
    const HeaderCase& c = GetParam();
    // The first stroke point is written at y 0, so the y read back is exactly the amount the
    // header raised it by.
    std::string records = std::string(c.header) + "\nFONTCHAR 65 10\nFONTLINE 2 0 0 0 4 0 0\n";
    ASSERT_EQ(read(design("", fonts(records))).result, 1) << c.name;
    FontRec* font = fontOfFile(w_, c.file);
    ASSERT_NE(font, nullptr) << c.name;
    EXPECT_EQ(font->metrics[1], c.ascent) << c.name;
    EXPECT_EQ(font->metrics[2], c.descent) << c.name;
    EXPECT_EQ(firstY(font, 65), c.raisedY) << c.name;
}

// FONTHEADER2 gives ascent and descent; FONTHEADER has a single height, so its later fields stand
// one place earlier. A descent of 0 counts as missing only for the .EFN font: 30 0 becomes 24 and
// 8, while .SHX keeps 30 and 0. Only the old header moves the points: by 8, the descent, for .EFN,
// and by 30 / 2 = 15 for .SHX.
INSTANTIATE_TEST_SUITE_P(
    Dsn, FontHeaders,
    testing::Values(
        HeaderCase{"current header as written", "FONTHEADER2 30 10 32 126 32 ASCII S.EFN \"S\"", "S.EFN", 30, 10, 0},
        HeaderCase{"stroke font without descent", "FONTHEADER2 30 0 32 126 32 ASCII S.EFN \"S\"", "S.EFN", 24, 8, 0},
        HeaderCase{"other font without descent", "FONTHEADER2 30 0 32 126 32 ASCII S.SHX \"S\"", "S.SHX", 30, 0, 0},
        HeaderCase{"old header, stroke font: raised by the descent", "FONTHEADER 30 32 126 32 ASCII S.EFN \"S\"",
                   "S.EFN", 24, 8, 8},
        HeaderCase{"old header, other font: raised by half the height", "FONTHEADER 30 32 126 32 ASCII S.SHX \"S\"",
                   "S.SHX", 30, 0, 15}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return "case" + std::to_string(info.index); });

// An old style with a stroke font marks the file as one of old stroke text: the glyphs of an old
// header are raised 6 more.
TEST_F(DsnFontsTest, OldStrokeTextRaisesOldHeaderGlyphs)
{
    // The style stands in the settings, ahead of *FONTS, so the file is already marked when the
    // glyph's points are read. The raise depends on that order.
    std::string text = design("TEXTSTYLE 1 1100 0 1000 1 0.0 0 0\n",
                              fonts("FONTHEADER 30 32 126 32 ASCII S.EFN \"S\"\nFONTCHAR 65 10\n"
                                    "FONTLINE 2 0 0 0 4 0 0\n"));
    ASSERT_EQ(read(text).result, 1);
    EXPECT_EQ(firstY(fontOfFile(w_, "S.EFN"), 65), 8 + 6);
    // The style itself is converted too. Its height 1100 grows by 500 to 1600, and the line
    // spacing gives up the same 500, from 1000 to 500.
    const TextStyle& s = w_->settings->textStyle;
    EXPECT_EQ(s.height, 1600);
    EXPECT_EQ(s.lineSpacing, 500);
}

TEST_F(DsnFontsTest, RepeatedCharacterStartsTheGlyphAfresh)
{
    // The second FONTCHAR 65 drops both lines of the first, so one stroke remains, the polygon,
    // and not three. The advance is the later one as well, 12 and not 10.
    std::string records = "FONTHEADER2 24 8 32 126 32 ASCII S.EFN \"S\"\nFONTCHAR 65 10\nFONTLINE 2 0 0 0 4 0 0\n"
                           "FONTLINE 2 1 1 0 5 5 0\nFONTCHAR 65 12\nFONTPOLY 3 0 0 0 9 0 0 9 9 0\n";
    ASSERT_EQ(read(design("", fonts(records))).result, 1);
    Glyph* g = Font_GlyphOf(fontOfFile(w_, "S.EFN"), 65);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->advance, 12);
    ASSERT_EQ(strokeCount(g), 1);
    EXPECT_EQ(g->strokes->flags, kStrokePolygon);
}

// After the section: the widest advance, the cap gap from "H", and TrueType fonts at 10,000 units.
TEST_F(DsnFontsTest, MetricsAreFinishedAfterTheSection)
{
    // Code 72 is H and 87 is W. The TrueType font has 800 + 200 = 1000 units, so everything in it
    // is multiplied by 10. Its H then runs from -50 to 7000, a height of 7050, and the cap gap is
    // 8000 - 7050 = 950: the part below the baseline counts as height of the letter.
    std::string records = "FONTHEADER2 24 8 32 126 32 ASCII S.EFN \"S\"\nFONTCHAR 72 18\nFONTLINE 2 0 0 0 0 20 0\n"
                          "FONTCHAR 87 26\n"
                          "FONTHEADER2 800 200 32 126 32 ASCII ARIAL.TTF \"Arial\"\nFONTCHAR 72 600\n"
                          "FONTLINE 2 0 -5 0 0 700 0\n";
    ASSERT_EQ(read(design("", fonts(records))).result, 1);
    FontRec* stroke = fontOfFile(w_, "S.EFN");
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->maxAdvance, 26);
    EXPECT_EQ(stroke->capGap, 4) << "ascent 24 less the 20 units of H";
    EXPECT_EQ(stroke->metrics[1], 24) << "stroke fonts are not scaled";
    FontRec* tt = fontOfFile(w_, "ARIAL.TTF");
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->metrics[1], 8000);
    EXPECT_EQ(tt->metrics[2], 2000);
    EXPECT_EQ(tt->maxAdvance, 6000);
    EXPECT_EQ(tt->capGap, 950);
    EXPECT_EQ(Font_GlyphOf(tt, 72)->advance, 6000);
    EXPECT_EQ(firstY(tt, 72), -50);
}

// With REFRESHFONTS a font whose file is in the font folders takes the file's glyphs; one whose
// file is nowhere keeps the glyphs the design carries. Without it the design's glyphs are used.
TEST_F(DsnFontsTest, RefreshFontsTakesTheGlyphsOfTheFontFiles)
{
    // The startup path is set inside the temporary folder before any read, which is what lets the
    // read find the R.EFN written there. Only R gets a file; Q exists in the design alone.
    TempDir dir;
    Pref_InitStartup(dir.file("trazel32").c_str());
    const std::string file = "R\n18\n65 'A'\nF0\nW30\nX0Y55\nX0Y75\nE\n";
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("R.EFN").c_str(), file.data(), file.size()));
    const std::string records = "FONTHEADER2 24 8 32 126 32 ASCII R.EFN \"R\"\nFONTCHAR 65 10\nFONTLINE 2 0 0 0 4 0 0\n"
                                "FONTHEADER2 24 8 32 126 32 ASCII Q.EFN \"Q\"\nFONTCHAR 65 12\nFONTLINE 2 0 0 0 4 0 0\n";
    ASSERT_EQ(read(design("REFRESHFONTS 1\n", fonts(records))).result, 1);
    FontRec* refreshed = fontOfFile(w_, "R.EFN");
    ASSERT_NE(refreshed, nullptr);
    // The advance tells the sources apart: the file's W30 gives 30 and the design's FONTCHAR gives
    // 10. The first y is 0 either way.
    EXPECT_EQ(Font_GlyphOf(refreshed, 65)->advance, 30);
    EXPECT_EQ(firstY(refreshed, 65), 0);
    EXPECT_TRUE(refreshed->flags & kFontLoaded);
    FontRec* kept = fontOfFile(w_, "Q.EFN");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Font_GlyphOf(kept, 65)->advance, 12);
    EXPECT_TRUE(kept->flags & kFontLoaded);
    // R.EFN is still on disk here, so getting 10 back shows that the setting decides, not whether
    // a file can be found.
    ASSERT_EQ(read(design("REFRESHFONTS 0\n", fonts(records))).result, 1);
    EXPECT_EQ(Font_GlyphOf(fontOfFile(w_, "R.EFN"), 65)->advance, 10);
    // The startup path is not tied to the workspace, so it is put back here to keep later tests
    // from looking for fonts in this test's folder.
    Pref_ResetStartup();
}

TEST_F(DsnFontsTest, NormalizeRoundsHalvesAwayFromZero)
{
    // The units are 3000 + 1000 = 4000, and 10,000 / 4000 gives 2.5. The advance 3 becomes 7.5 and
    // then 8, x goes from -1 to -2.5 and then -3, y from 1 to 2.5 and then 3. Truncating would
    // give 7, -2 and 2; rounding halves upward would give -2 for x.
    FontRec* tt = Font_Add(w_, "T.TTF", "T", 65, 65);
    ASSERT_NE(tt, nullptr);
    tt->metrics[1] = 3000;
    tt->metrics[2] = 1000; // factor 2.5
    Glyph* g = Font_InitGlyph(tt, 65, 3);
    SList* list = Node_NewList();
    Vtx_Append(list, -1, 1, 0);
    Font_GlyphAddStroke(g, list, kStrokeLine);
    Font_NormalizeTrueType(tt);
    EXPECT_EQ(g->advance, 8);
    // The list now belongs to the glyph's stroke and is scaled in place, so the pointer kept here
    // shows the new values.
    EXPECT_EQ(Vtx_First(list)->x, -3);
    EXPECT_EQ(Vtx_First(list)->y, 3);
    // The first call left 7500 + 2500 = 10,000 units, so a second one must not scale again.
    // Finishing the same font twice is therefore harmless.
    Font_NormalizeTrueType(tt);
    EXPECT_EQ(tt->metrics[1], 7500) << "a font of 10,000 units is left alone";
}

// TEXTSTYLE2 records of *TSTYLE: the older field order, made into today's style.
TEST_F(DsnFontsTest, OldStyleRecordsOfTheStyleSectionAreRead)
{
    // The keyword is in lower case on purpose: it is read all the same. In this form the
    // justification comes before the height: 17 is 0x11, and its 0x10 bit turns into 0x20 while
    // the 0x01 stays. Height and line spacing are converted as for any old style with a stroke
    // font, 1100 to 1600 and 1000 to 500.
    std::string text = design("", "*TSTYLE\ntextstyle2 4 17 1100 30 1000 1 90.0 1 1 SIMPLE.EFN\n*END_TSTYLE\n"
                                   "*GRAPHIC\nLAYER 0\nTEXT2 4 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n");
    ASSERT_EQ(read(text).result, 1);
    Item* item = Item_First(Dsn_Items(w_));
    ASSERT_NE(item, nullptr);
    const TextStyle* s = item->text.style;
    EXPECT_EQ(s->height, 1600);
    EXPECT_EQ(s->lineSpacing, 500);
    EXPECT_EQ(s->charSpacing, 30);
    EXPECT_EQ(s->justification, 0x01 | 0x20 | kTextJustFit) << "bottom becomes baseline; fit sets bit 8";
    EXPECT_EQ(s->flags, kTextMirrored | 0x04);
    EXPECT_DOUBLE_EQ(s->rotation, 90.0);
    EXPECT_DOUBLE_EQ(s->slant, 0.0);
    EXPECT_DOUBLE_EQ(s->xScale, 1.0);
}

TEST_F(DsnFontsTest, NewestStyleOfANumberWinsAcrossSections)
{
    // Style 1 is given three times, once in the first section and twice in the second, with
    // heights 100, 200 and 300. Only the last may reach the text, so a repeat counts both within a
    // section and across sections.
    std::string text = design("", "*TSTYLE\nTEXTSTYLE3 1 100 0 0 0 0 1 1 0 SIMPLE.EFN\n*END_TSTYLE\n"
                                   "*TSTYLE\nTEXTSTYLE3 1 200 0 0 0 0 1 1 0 SIMPLE.EFN\n"
                                   "TEXTSTYLE3 1 300 0 0 0 0 1 1 0 SIMPLE.EFN\n*END_TSTYLE\n"
                                   "*GRAPHIC\nLAYER 0\nTEXT2 1 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n");
    ASSERT_EQ(read(text).result, 1);
    Item* item = Item_First(Dsn_Items(w_));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text.style->height, 300);
}

TEST_F(DsnFontsTest, OldTextSizesAreConvertedAfterAnOldStrokeStyle)
{
    // The TEXT record names no style; its style is built from the TEXT_ lines before it. The
    // settings style marks the file as old stroke text, so these values are converted as well:
    // 2200 grows by 1000 to 3200, 16 (0x10) becomes 0x20, and -4 less 1000 is held at 0.
    std::string text = design("TEXTSTYLE 1 1100 0 1000 1 0.0 0 0\n",
                              "*GRAPHIC\nLAYER 0\nTEXT_HEIGHT 2200\nTEXT_JUST 16\nTEXT_LSPACE -4\n"
                              "TEXT 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n");
    ASSERT_EQ(read(text).result, 1);
    Item* item = Item_First(Dsn_Items(w_));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text.style->height, 3200);
    EXPECT_EQ(item->text.style->justification, 0x20);
    EXPECT_EQ(item->text.style->lineSpacing, 0);
}

// Input values, the parts to convert, and the values wanted afterwards. Parts that are not chosen
// must come back unchanged.
struct ScaleCase {
    int32_t height, lineSpacing;
    uint16_t justification;
    int parts;
    int32_t wantHeight, wantSpacing;
    uint16_t wantJust;
};

class ScaleOldStrokeText : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleOldStrokeText, ConvertsTheChosenParts)
{
    // A copy, because GetParam returns a const reference and the conversion writes its results
    // through the pointers it is given.
    ScaleCase c = GetParam();
    ASSERT_TRUE(Dsn_ScaleOldStrokeText(&c.height, &c.justification, &c.lineSpacing, c.parts));
    EXPECT_EQ(c.height, c.wantHeight);
    EXPECT_EQ(c.lineSpacing, c.wantSpacing);
    EXPECT_EQ(c.justification, c.wantJust);
}

// In these rows the height grows by 5/11 and the line spacing loses that growth: 1100 gives 1600,
// and 1000 - 500 = 500. For -11 the growth is -5, so the spacing rises from 0 to 5. The last row
// converts the spacing alone: it still loses the 500 worked out from the height, though the height
// itself stays 1100.
INSTANTIATE_TEST_SUITE_P(
    Dsn, ScaleOldStrokeText,
    testing::Values(
        //       height  spacing just  parts          height spacing just
        ScaleCase{1100, 1000, 0x11, kDsnScaleAll, 1600, 500, 0x21},
        ScaleCase{1100, 100, 0x31, kDsnScaleAll, 1600, 0, 0x21},   // spacing not below 0; bit 5 kept
        ScaleCase{-11, 0, 0x08, kDsnScaleAll, -16, 5, 0x08},       // toward zero; top stays
        ScaleCase{1100, 1000, 0x10, kDsnScaleHeight, 1600, 1000, 0x10},
        ScaleCase{1100, 1000, 0x10, kDsnScaleLineSpacing, 1100, 500, 0x10}));

TEST(DsnScaleOldStrokeText, HeightBeyond32BitsChangesNothing)
{
    // Two thousand million grown by 5/11 is about 2,909 million, beyond the 32-bit limit of
    // 2,147,483,647. The spacing would fit, yet it must stay 7: the conversion is done whole or
    // not at all.
    int32_t height = 2000000000, spacing = 7;
    uint16_t just = 0x10;
    EXPECT_FALSE(Dsn_ScaleOldStrokeText(&height, &just, &spacing, kDsnScaleAll));
    EXPECT_EQ(height, 2000000000);
    EXPECT_EQ(spacing, 7);
}

TEST(FontKinds, ByExtension)
{
    // Only the part after the last dot counts, in upper or lower case. A bare "EFN" without a dot
    // has no extension, and a null name is accepted and gives no kind.
    const struct {
        const char* file;
        int kind;
    } cases[] = {{"SIMPLE.EFN", kFontKindEfn}, {"a.b.ttf", kFontKindTrueType}, {"x.Shp", kFontKindShp},
                 {"x.SHX", kFontKindShx},      {"x.fnt", kFontKindNone},        {"EFN", kFontKindNone},
                 {nullptr, kFontKindNone}};
    for (const auto& c : cases)
        EXPECT_EQ(Font_TypeFromExtension(c.file), c.kind) << (c.file ? c.file : "(none)");
}

TEST_F(DsnFontsTest, SystemFileNameSkipsTakenNames)
{
    // Reading an empty design first removes the fixture's fonts. The search starts from the number
    // of fonts plus one, so the names expected below hold only when the count is known.
    ASSERT_EQ(read(design("", "")).result, 1) << "a design without fonts";
    ASSERT_EQ(Dsn_Of(w_)->fonts, nullptr);
    // Registered in lower case, so the search must ignore case to see that number 2 is taken. The
    // SHX name may still use 2, because the whole file name is compared, extension included.
    Font_Add(w_, "_sys0002.ttf", "A", 0, 0);
    char name[kFontFileNameSize];
    Font_NewSystemFileName(w_, kFontKindTrueType, name, kFontFileNameSize);
    EXPECT_STREQ(name, "_SYS0003.TTF") << "one font: from 2, and 2 is taken";
    Font_NewSystemFileName(w_, kFontKindShx, name, kFontFileNameSize);
    EXPECT_STREQ(name, "_SYS0002.SHX");
}

// TrueType fonts are named by their file in styles; a file name that two fonts share is made
// unique, and the styles find the font through the name the header gave.
TEST_F(DsnFontsTest, TrueTypeFontsAreFoundByTheirHeaderFileName)
{
    // Both headers give the same file name apart from case, but different font names, so the
    // second becomes a font of its own under a new file name. The styles still say ARIAL.TTF and
    // must follow the header's name, not the stored one. The settings style comes before any font
    // is read, so its font can only be found later.
    std::string text = design("TEXTSTYLE3 0 500 0 0 0 0 1 1 0 ARIAL.TTF\n",
                              fonts("FONTHEADER2 8000 2000 32 126 32 ASCII ARIAL.TTF \"Arial\"\n"
                                    "FONTHEADER2 8000 2000 32 126 32 ASCII arial.ttf \"Arial Bold\"\n") +
                                  "*TSTYLE\nTEXTSTYLE3 1 500 0 0 0 0 1 1 0 ARIAL.TTF\n*END_TSTYLE\n"
                                  "*GRAPHIC\nLAYER 0\nTEXT2 1 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n");
    ASSERT_EQ(read(text).result, 1);
    FontRec* plain = Font_FindByName(w_, "Arial");
    FontRec* bold = Font_FindByName(w_, "Arial Bold");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(plain->fileName, "ARIAL.TTF");
    EXPECT_STREQ(bold->fileName, "_SYS0002.TTF") << "the first free system name after the registered font";
    EXPECT_EQ(bold->flags, kFontLoaded | kFontUsual);
    Item* item = Item_First(Dsn_Items(w_));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text.style->font, bold) << "the newest font of the header's file name";
    EXPECT_EQ(w_->settings->textStyle.font, bold) << "the setting's TrueType font, resolved at the end";
}

TEST_F(DsnFontsTest, TrueTypeHeaderReusesTheFontOfItsName)
{
    // The second header matches the first by font name regardless of case. The font keeps its
    // record and file name, takes the new range 48 to 57, and loses the glyph for 65; OTHER.TTF is
    // never registered.
    std::string text = design("", fonts("FONTHEADER2 8000 2000 32 126 32 SYMBOL WINGS.TTF \"Wings\"\n"
                                        "FONTCHAR 65 10\n"
                                        "FONTHEADER2 8000 2000 48 57 32 SYMBOL OTHER.TTF \"wings\"\n"));
    ASSERT_EQ(read(text).result, 1);
    FontRec* font = Font_FindByName(w_, "Wings");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->fileName, "WINGS.TTF") << "the registered font supplies the file name";
    EXPECT_EQ(font->firstChar, 48);
    EXPECT_EQ(Font_GlyphOf(font, 65), nullptr) << "cleared before reuse";
    EXPECT_EQ(font->flags, kFontLoaded | kFontSymbol);
    EXPECT_EQ(fontOfFile(w_, "OTHER.TTF"), nullptr);
}

// A design read back after its save holds the same fonts and styles.
TEST_F(DsnFontsTest, TrueTypeAndOldFormsSurviveTheRoundTrip)
{
    // The first read turns the old forms into current ones, so the comparison is between the first
    // save and the second, not with this text. The old style stands in *TSTYLE, after *FONTS, so
    // the glyph of OLD.EFN gets only the 8 of its descent: its points 0 and 9 become 8 and 17. A
    // second raise on reading the save back would show up as a difference.
    std::string text = design("TEXTSTYLE3 0 500 0 0 0 0 1 1 0 ARIAL.TTF\n",
                              fonts("FONTHEADER2 800 200 32 126 32 ASCII ARIAL.TTF \"Arial\"\nFONTCHAR 65 600\n"
                                    "FONTLINE 2 0 0 0 500 700 0\nFONTHEADER 30 32 126 32 ASCII OLD.EFN \"Old\"\n"
                                    "FONTCHAR 66 10\nFONTLINE 2 0 0 0 4 9 0\n") +
                                  "*TSTYLE\nTEXTSTYLE2 1 17 1100 30 1000 1 0.0 0 1 OLD.EFN\n"
                                  "TEXTSTYLE3 2 500 0 0 0 0 1 1 0 ARIAL.TTF\n*END_TSTYLE\n"
                                  "*GRAPHIC\nLAYER 0\nTEXT2 1 0 0 1 0 \"a\" 0\nTEXT2 2 0 0 1 0 \"b\" 0\n"
                                  "*END_GRAPHIC\n");
    ASSERT_EQ(read(text).result, 1);
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(Dump_Diff(first, save()), "");
    EXPECT_NE(first.find("FONTHEADER2 8000 2000 32 126 32 ASCII ARIAL.TTF \"Arial\""), std::string::npos) << first;
    EXPECT_NE(first.find("FONTLINE 2 0 8 0 4 17 0"), std::string::npos) << "the old header's raise is kept";
}

} // namespace
