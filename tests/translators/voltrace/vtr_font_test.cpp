// The stroke font ROMANSIM and the placement of texts: the file's index and strokes at their
// offsets, every offset checked against the file's bytes; texts moved by their justification,
// labels turned upright, the view sized from SCALE.
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "apertures/dcode_table.h"
#include "library/font_load.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "support/temp_dir.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Writes a 16-bit word low byte first: 2000 (0x7D0) is stored as D0 07. Negative values pass too,
// -5 as FB FF. The vector must already reach at + 1, since nothing grows here.
void put16(std::vector<unsigned char>& d, size_t at, int v)
{
    d[at] = static_cast<unsigned char>(v & 0xFF);
    d[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// A font of codes 32 to 126 whose every entry has offset 0 and advance 12, left offset 1; the
// strokes: (1,5) (5,25) end-of-stroke (3,5) end-of-glyph.
std::vector<unsigned char> smallFont()
{
    // A header of 28 bytes, 95 index entries of 4 bytes and 4 bytes more, all zero at first: 28 +
    // 380 + 4 = 412, so the strokes pushed below begin at byte 412.
    std::vector<unsigned char> d(28 + 95 * 4 + 4, 0);
    put16(d, 6, 10);  // cw
    put16(d, 8, 20);  // first size word
    put16(d, 10, 30); // ch
    put16(d, 12, 5);  // baseline
    // First and last character code, 126 - 32 + 1 = 95 entries. The refusal rows further down
    // spoil these two words by their byte positions, 20 and 22.
    put16(d, 20, 32);
    put16(d, 22, 126);
    put16(d, 24, 32);
    // An entry holds the stroke offset in its bytes 0 and 1, the advance in byte 2 and the left
    // offset in byte 3. The offset stays 0, so all 95 codes share the one set of strokes.
    for (int i = 0; i < 95; ++i) {
        d[28 + 4 * i + 2] = 12;
        d[28 + 4 * i + 3] = 1;
    }
    // Signed pairs of x and y; (0,-2) ends a stroke and (0,-1) the glyph. The closing -1 must stay
    // the last byte of the font, because the row of the endless glyph overwrites just that byte.
    const signed char strokes[] = {1, 5, 5, 25, 0, -2, 3, 5, 0, -1};
    for (signed char c : strokes)
        d.push_back(static_cast<unsigned char>(c));
    return d;
}

// Hands the bytes straight to the reader, so a test can spoil a single word without writing a
// file. The tests that call Vtr_LoadStrokeFont go by a file in the startup folder instead.
class VtrFont : public VtrTest {
protected:
    // Returns the reader's result, 0 for success. The font is handed out even when the reading
    // failed, but a record enters imp_ only on success, and at the front, so that fonts[0] is the
    // font loaded last.
    int load(const std::vector<unsigned char>& bytes, FontRec** out = nullptr)
    {
        FontRec* font = Font_Add(f_.w, "ROMANSIM.FNT", "TESTFONT", 32, 126);
        VtrFontRecord rec;
        const int result = Vtr_FontFromBytes(&imp_, bytes.data(), bytes.size(), font, &rec);
        if (out)
            *out = font;
        if (result == 0)
            imp_.fonts.insert(imp_.fonts.begin(), rec);
        return result;
    }
};

TEST_F(VtrFont, IndexAndStrokesAreReadAtTheirOffsets)
{
    const std::vector<unsigned char> d = smallFont();
    ASSERT_EQ(d.size(), 412u + 10u) << "95 entries end the index at byte 408; offset 0 is byte 412";
    FontRec* font = nullptr;
    ASSERT_EQ(load(d, &font), 0);
    Glyph* a = Font_GlyphOf(font, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->advance, 12);
    ASSERT_NE(a->strokes, nullptr);
    ASSERT_NE(a->strokes->next, nullptr);
    EXPECT_EQ(a->strokes->next->next, nullptr) << "two strokes: the end pairs are no points";
    // The first stroke is (1,5) (5,25), the second the single point (3,5).
    EXPECT_EQ(Vtx_ListCount(a->strokes->vertices), 2);
    const Vertex* v = Vtx_First(a->strokes->vertices);
    // The stored point is (1,5): x is 1 - 1 = 0 and y is 5 - 5 = 0.
    EXPECT_EQ(v->x, 0) << "less the left offset";
    EXPECT_EQ(v->y, 0) << "less the baseline";
    EXPECT_EQ(Font_GlyphOf(font, ' ')->advance, 7) << "the blank less 5";
    // Advances on both sides of the 5 that the blank loses: 4 and 5 give 0, 6 gives 1.
    for (const int stored : {4, 5, 6}) {
        std::vector<unsigned char> narrow = d;
        // The blank has code 32, the first of the index, so its advance is byte 2 of the entry at
        // byte 28.
        narrow[28 + 2] = static_cast<unsigned char>(stored); // the blank's entry
        FontRec* f = nullptr;
        ASSERT_EQ(load(narrow, &f), 0);
        EXPECT_EQ(Font_GlyphOf(f, ' ')->advance, stored > 5 ? stored - 5 : 0) << "never below 0: " << stored;
    }
    // The metric words: the second and third add up to the highest less the lowest y (20).
    EXPECT_EQ(font->metrics[1] + font->metrics[2], 20);
    EXPECT_DOUBLE_EQ(imp_.widthFactor, 1.0);
}

TEST_F(VtrFont, FilesThatPointOutsideThemselvesAreRefused)
{
    struct Row {
        const char* name;
        void (*spoil)(std::vector<unsigned char>&);
    };
    // Each row breaks one thing. 5601 and 27 bytes lie one past the size limit and one short of
    // the header; a last code of 2000 would need an index up to byte 28 + 1969 * 4 = 7904; entry
    // 33 is that of A (65 - 32).
    const Row rows[] = {
        {"longer than 5,600 bytes", [](std::vector<unsigned char>& d) { d.resize(5601, 0); }},
        {"header cut short", [](std::vector<unsigned char>& d) { d.resize(27); }},
        {"index past the end", [](std::vector<unsigned char>& d) { put16(d, 22, 2000); }},
        {"codes reversed", [](std::vector<unsigned char>& d) { put16(d, 22, 31); }},
        {"negative first code", [](std::vector<unsigned char>& d) { put16(d, 20, -5); }},
        {"no width unit", [](std::vector<unsigned char>& d) { put16(d, 6, 0); }},
        {"strokes past the end", [](std::vector<unsigned char>& d) { put16(d, 28 + 4 * 33, 60000); }},
        {"glyph that never ends", [](std::vector<unsigned char>& d) { d.back() = 7; }},
    };
    for (const Row& row : rows) {
        // A fresh good font for each row, so that a refusal can come only from that row's change.
        std::vector<unsigned char> d = smallFont();
        row.spoil(d);
        EXPECT_NE(load(d), 0) << row.name;
    }
    std::vector<unsigned char> one = smallFont();
    // First and last code both 32: an equal pair is a valid range, while 31 after 32 is refused
    // above.
    put16(one, 22, 32);
    EXPECT_EQ(load(one), 0) << "a font of one character";
    std::vector<unsigned char> exact = smallFont();
    // The zeros follow the end-of-glyph pair, so the padding changes the size and none of the
    // strokes.
    exact.resize(5600, 0);
    EXPECT_EQ(load(exact), 0) << "5,600 bytes is the limit, not past it";
}

TEST_F(VtrFont, ProgramFolderFontLoadsOnceAndGivesItsRecord)
{
    ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
    const VtrFontRecord* rec = Vtr_FindFont(&imp_, "ROMANSIM");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->cw, 14.0);
    EXPECT_EQ(rec->ch, 28.0);
    ASSERT_NE(rec->font, nullptr);
    EXPECT_EQ(rec->font->metrics[1] + rec->font->metrics[2], 28) << "the cell of the glyphs";
    // The pointer is kept to show that the second call registers no other font under the name.
    FontRec* first = rec->font;
    ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
    EXPECT_EQ(Vtr_FindFont(&imp_, "ROMANSIM")->font, first) << "registered already: the same font";
    EXPECT_EQ(imp_.fonts.size(), 2u);
    // Without the startup folder the call fails although the same font was loaded twice just
    // before: a loaded font does not stand in for a file that cannot be found.
    Pref_ResetStartup();
    EXPECT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 1) << "in none of the folders";
}

// The font file is read with its limit: the program's own font padded to 5,600 bytes loads, one
// byte more is refused as a missing font is (and not read whole).
TEST_F(VtrFont, ProgramFolderFontFileIsReadUpToItsLimit)
{
    std::ifstream real(Test_BinPath("/ROMANSIM.FNT"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 28u);
    // The real file must be shorter than the limit, or the resize to 5,600 below would cut it
    // instead of padding it.
    ASSERT_LT(bytes.size(), 5600u);
    struct Row {
        size_t size;
        int result;
    };
    // The sizes are the file as it is, the limit itself, one byte past it and one far past it.
    // Result 1 is also what a font found in no folder gives.
    for (const Row row : {Row {bytes.size(), 0}, Row {5600, 0}, Row {5601, 1}, Row {64 * 1024, 1}}) {
        TempDir dir;
        std::vector<unsigned char> file = bytes;
        file.resize(row.size, 0);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the load opens it.
        std::ofstream(dir.file("ROMANSIM.FNT"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The reset drops the folder of the row before; the path given next lies in this row's
        // folder, where the loader then finds the font.
        Pref_ResetStartup();
        Pref_InitStartup(dir.file("trazel32").c_str());
        // An import of its own for each row, so a record found below can only come from this row's
        // load.
        VtrImport imp;
        imp.w = f_.w;
        EXPECT_EQ(Vtr_LoadStrokeFont(&imp, "ROMANSIM"), row.result) << row.size << " bytes";
        const VtrFontRecord* rec = Vtr_FindFont(&imp, "ROMANSIM");
        EXPECT_EQ(rec != nullptr, row.result == 0) << row.size << " bytes";
        if (rec) {
            EXPECT_EQ(rec->cw, 14.0) << row.size << " bytes";
            EXPECT_EQ(rec->font->metrics[1] + rec->font->metrics[2], 28) << row.size << " bytes";
        }
        if (FontRec* font = Font_FindByName(f_.w, "ROMANSIM"))
            Font_Free(Font_Unregister(f_.w, font)); // each row loads its own file
    }
}

// Two fonts of the same glyphs: advances and every stroke's points, code by code.
bool sameGlyphs(FontRec* a, FontRec* b)
{
    if (a->firstChar != b->firstChar || a->lastChar != b->lastChar || a->metrics[0] != b->metrics[0] ||
        a->metrics[1] != b->metrics[1] || a->metrics[2] != b->metrics[2] || a->flags != b->flags)
        return false;
    // Both ranges are equal by now, so one code serves both fonts. A code without a glyph counts
    // as a difference, even when both fonts lack it.
    for (int32_t code = a->firstChar; code <= a->lastChar; ++code) {
        const Glyph* p = Font_GlyphOf(a, code);
        const Glyph* q = Font_GlyphOf(b, code);
        if (!p || !q || p->advance != q->advance)
            return false;
        const FontStroke* s = p->strokes;
        const FontStroke* t = q->strokes;
        // The two lists are walked in step and the loop stops at the shorter one; what is left
        // over in either is caught after the loop.
        for (; s && t; s = s->next, t = t->next) {
            const Vertex* v = Vtx_First(s->vertices);
            const Vertex* u = Vtx_First(t->vertices);
            for (; v && u; v = Vtx_Next(v), u = Vtx_Next(u))
                if (v->x != u->x || v->y != u->y || v->flag != u->flag)
                    return false;
            // A point left in one list means one stroke is only the beginning of the other, as
            // when a point is added at the end of A's first stroke in the test below.
            if (v || u || s->flags != t->flags)
                return false;
        }
        if (s || t)
            return false;
    }
    return true;
}

// The glyphs an import built stay over the design's clear for the next import of the same file;
// a font file that changed, or a font that changed in the design, is built anew. Each row's font
// is compared with one built from the file on its own.
TEST_F(VtrFont, GlyphsAreKeptOverAClearWhileTheFileIsTheSame)
{
    // Remembered so that the end of the test can put an empty service back only if this test
    // registered one, and leaves an earlier registration alone.
    const bool registered = Ws_ServiceRegistered(kWsServiceFonts);
    if (!registered)
        Ws_RegisterService(kWsServiceFonts, Efn_SlotService()); // a clear frees the design's fonts
    std::ifstream real(Test_BinPath("/ROMANSIM.FNT"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // The advance byte of A: 28 + 4 * 33 + 2 = 162.
    const size_t entryA = 28 + 4 * static_cast<size_t>('A' - 32) + 2;
    struct Row {
        const char* what;
        bool fileChanged;
        void (*fontChange)(FontRec* font); // in the design, before the clear; null for none
        bool kept;
    } rows[] = {
        {"the same file", false, nullptr, true},
        {"the file's advance of A changed", true, nullptr, false},
        {"the design's glyph A set up anew", false, [](FontRec* f) { Font_InitGlyph(f, 'A', 99); }, false},
        {"a point more at the end of A's first stroke", false,
         [](FontRec* f) { Vtx_Append(Font_GlyphOf(f, 'A')->strokes->vertices, 99, 99, 0); }, false},
        {"the third metric word", false, [](FontRec* f) { ++f->metrics[2]; }, false},
    };
    // A row loads the font, changes the file or the design's font, clears the design and loads
    // again with a second import. The order matters: the change has to come after the glyphs were
    // built and before the clear.
    for (const Row& row : rows) {
        TempDir dir;
        std::vector<unsigned char> file = bytes;
        // Captures by reference, so a second call writes the bytes as they are then, with A's
        // advance changed.
        auto write = [&] {
            std::ofstream(dir.file("ROMANSIM.FNT"), std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        };
        write();
        Pref_ResetStartup();
        Pref_InitStartup(dir.file("trazel32").c_str());
        VtrImport first;
        first.w = f_.w;
        ASSERT_EQ(Vtr_LoadStrokeFont(&first, "ROMANSIM"), 0) << row.what;
        FontRec* built = Font_FindByName(f_.w, "ROMANSIM");
        ASSERT_NE(built, nullptr);
        if (row.fontChange)
            row.fontChange(built);
        // One advance goes up by 1 and the file keeps its length, so equal size alone does not
        // make it the same file.
        if (row.fileChanged) {
            ++file[entryA];
            write();
        }
        Ws_ClearDesign(f_.w);
        EXPECT_EQ(Font_FindByName(f_.w, "ROMANSIM"), nullptr) << row.what << ": the clear takes it from the design";
        // A new import holds no record of the first, so whatever is reused has outlived both the
        // clear and the import that built it.
        VtrImport second;
        second.w = f_.w;
        ASSERT_EQ(Vtr_LoadStrokeFont(&second, "ROMANSIM"), 0) << row.what;
        FontRec* font = Font_FindByName(f_.w, "ROMANSIM");
        ASSERT_NE(font, nullptr) << row.what;
        EXPECT_EQ(Vtr_FindFont(&second, "ROMANSIM")->font, font) << row.what;
        // Only the addresses are compared: the same one means the glyphs were kept, another that
        // the font was built anew.
        EXPECT_EQ(font == built, row.kept) << row.what;
        // The yardstick is built directly from the file's bytes under another name, past any kept
        // glyphs. A change made to the design's font that came back after the clear would show as
        // a difference.
        FontRec* own = Font_Add(f_.w, "ROMANSIM.FNT", "OWN", 32, 126);
        VtrFontRecord rec;
        ASSERT_EQ(Vtr_FontFromBytes(&second, file.data(), file.size(), own, &rec), 0);
        EXPECT_TRUE(sameGlyphs(font, own)) << row.what;
        // The advance of A is the file's byte as it stands; only the blank loses 5.
        EXPECT_EQ(Font_GlyphOf(font, 'A')->advance, file[entryA]) << row.what;
        // Both fonts leave the design before the next row, which has to find no ROMANSIM
        // registered when it loads its own.
        Font_Free(Font_Unregister(f_.w, own));
        Ws_ClearDesign(f_.w);
    }
    if (!registered)
        Ws_RegisterService(kWsServiceFonts, WsService {});
}

TEST_F(VtrFont, TextOriginFollowsTheJustification)
{
    ASSERT_EQ(load(smallFont()), 0);
    imp_.fonts[0].name = "ROMANSIM";
    TextStyle style {};
    style.font = imp_.fonts[0].font;
    style.height = 1000;
    style.xScale = 1.0;
    int32_t x = 0, y = 0;
    style.justification = Vtr_TextJustification(1, 1);
    Vtr_TextOrigin(&imp_, "AB", 5000, 7000, &style, &x, &y);
    EXPECT_EQ(x, 5000);
    EXPECT_EQ(y, 7000) << "LEFT/DOWN stays at its point";
    // CENTER/CENTER at 90 degrees: dx = h ch / (4 cw f), dy = -W / 2.
    const int32_t width = Vtr_TextWidth(&imp_, "AB", &style, 10.0);
    // Each letter counts its advance of 12 plus 5, and 5 more close the text: 39 units, which at
    // height 1000 make 39 * 1000 / 20 = 1950.
    EXPECT_EQ(width, (12 + 5 + 12 + 5 + 5) * 1000 / 20);
    style.justification = Vtr_TextJustification(2, 2);
    EXPECT_EQ(style.justification, 4);
    style.rotation = 90.0;
    Vtr_TextOrigin(&imp_, "AB", 0, 0, &style, &x, &y);
    // 30000 / 40 = 750. At 90 degrees the shift for the height falls on x and the one for the
    // width on y, which is -975.
    EXPECT_EQ(x, 1000 * 30 / (4 * 10));
    EXPECT_EQ(y, -width / 2);
    // Mirroring turns the sign of the shift along the text: y goes from -975 to 975.
    style.flags = kTextMirrored;
    Vtr_TextOrigin(&imp_, "AB", 0, 0, &style, &x, &y);
    EXPECT_EQ(y, width / 2);
    // RIGHT/UP at 0: back by the width, down by the cell.
    style = TextStyle {};
    // The fresh style has dropped the 90 degrees and the mirror flag, so font, height and scale
    // must be set again.
    style.font = imp_.fonts[0].font;
    style.height = 1000;
    style.xScale = 1.0;
    style.justification = Vtr_TextJustification(3, 3);
    Vtr_TextOrigin(&imp_, "AB", 0, 0, &style, &x, &y);
    EXPECT_EQ(x, -width);
    // The whole cell is 1500, twice the 750 by which CENTER moved the text.
    EXPECT_EQ(y, -1000 * 30 / 20);
    style.justification = Vtr_TextJustification(3, 1); // RIGHT/DOWN: back by the width only
    Vtr_TextOrigin(&imp_, "AB", 0, 0, &style, &x, &y);
    EXPECT_EQ(x, -width);
    EXPECT_EQ(y, 0);
    style.justification = Vtr_TextJustification(1, 3); // LEFT/UP: down by the cell only
    Vtr_TextOrigin(&imp_, "AB", 0, 0, &style, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1000 * 30 / 20);
}

TEST_F(VtrFont, JustificationFlagsOfTheCodes)
{
    EXPECT_EQ(Vtr_TextJustification(1, 1), 0x11);
    EXPECT_EQ(Vtr_TextJustification(3, 3), 0x0A);
    // CENTER sets a flag only as the first code: (2,0) gives 4, as (2,2) does in the test above.
    // Codes outside 1 to 3 add nothing, so (0,4) is 0.
    EXPECT_EQ(Vtr_TextJustification(2, 0), 0x04);
    EXPECT_EQ(Vtr_TextJustification(0, 4), 0);
}

TEST_F(VtrFont, LabelsAreTurnedUpright)
{
    struct Row {
        int mode;
        double rotation;
        double result;
        int horizontal; // from 1 (LEFT)
    };
    // Mode 2 goes to the nearest quarter turn and then brings 180 to 0 and 270 to 90; mode 3 takes
    // 180 off a label that is upside down, 200 to 20; mode 1 leaves the angle. Where the label was
    // turned by 180, LEFT becomes RIGHT, so the text keeps its place. The rows at 45, 135, 225 and
    // 315 fix which side each limit belongs to.
    const Row rows[] = {{2, 170, 0, 3},  {2, 100, 90, 1}, {2, 45, 0, 1},   {2, 135, 0, 3}, {2, 225, 0, 3},
                        {2, 226, 90, 3}, {2, 315, 0, 1},  {3, 200, 20, 3}, {3, 320, 320, 1}, {3, 135, 135, 1},
                        {1, 200, 200, 1}};
    for (const Row& row : rows) {
        VtrLabel label;
        label.rightReading = row.mode;
        label.rotation = row.rotation;
        label.horizontal = 1;
        label.vertical = 2;
        Vtr_UprightLabel(0.0, &label);
        EXPECT_NEAR(label.rotation, row.result, 1e-9) << row.mode << " " << row.rotation;
        EXPECT_EQ(label.horizontal, row.horizontal) << row.mode << " " << row.rotation;
        EXPECT_EQ(label.vertical, 2) << "CENTER stays";
    }
    VtrLabel turned;
    turned.rightReading = 2;
    turned.rotation = 80.0;
    // 80 + 90 = 170 reads as 0 on the board. The label keeps its angle relative to the part, so 0
    // - 90 = -90 is stored as 270.
    Vtr_UprightLabel(90.0, &turned); // the part's angle: 170 in all
    EXPECT_NEAR(turned.rotation, 270.0, 1e-9) << "0 less the part's 90";
}

TEST_F(VtrFont, RotatePointTurnsAboutTheOrigin)
{
    int32_t x = 0, y = 0;
    // The first pair is the centre and the last the offset from it: (10,0) turned by a quarter
    // counterclockwise is (0,10), added to (100,200).
    Vtr_RotatePoint(100, 200, std::acos(-1.0) / 2, 10, 0, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 210);
}

TEST_F(VtrFont, ViewSizeComesFromTheScale)
{
    bool first = false;
    int32_t w = 0, h = 0;
    Vtr_ViewSize(1000.0, 1024, 768, &first, &w, &h);
    // 715,000,000 divided by the scale of 1000 gives the longer side; the shorter follows the
    // screen, 715000 * 768 / 1024 = 536250.
    EXPECT_EQ(w, 715000);
    EXPECT_EQ(h, 536250) << "the ratio 0.75 is kept as it is";
    first = true;
    // Scale and screen are both 0 here, so both defaults apply: 715,000,000 / 500 = 1430000, and
    // 480 / 640 of it is 1072500. The call also clears the flag.
    Vtr_ViewSize(0.0, 0, 0, &first, &w, &h);
    EXPECT_FALSE(first);
    EXPECT_EQ(w, 1430000) << "no scale at the first call: 500, on 640 by 480";
    EXPECT_EQ(h, 1072500);
    // The scale is raised to 1 and the longer side is now the height; the width is 715000000 * 480
    // / 640.
    Vtr_ViewSize(0.5, 480, 640, &first, &w, &h);
    EXPECT_EQ(h, 715000000) << "below 1 is 1; taller than wide";
    EXPECT_EQ(w, 536250000);
}

TEST_F(VtrFont, TextAttributeTakesTheGivenApertureOrARoundOne)
{
    setUpLayers(kVtrV30, 2);
    DrawAttr a {};
    // Layer numbers count from 1 here, so 1 is layer(0). A given aperture is taken as it is and
    // the width of 500 is kept beside it.
    EXPECT_EQ(Vtr_TextAttr(&imp_, &a, 500, 1, 1, 3, 0), 0);
    EXPECT_EQ(a.layer, layer(0));
    EXPECT_EQ(a.aperture, 3);
    EXPECT_EQ(a.fill, 129);
    EXPECT_EQ(a.width, 500);
    EXPECT_EQ(Vtr_TextAttr(&imp_, &a, 500, 2, 1, -1, 0), 0);
    EXPECT_EQ(a.layer, layer(1));
    EXPECT_EQ(a.fill, 0);
    // A width of -1 leaves the width to the aperture, which the call has found or made for the
    // 500.
    EXPECT_EQ(a.width, -1);
    EXPECT_GE(a.aperture, 0);
    EXPECT_EQ(Vtr_TextAttr(&imp_, &a, 500, 0, 0, -1, 1), 0);
    EXPECT_STREQ(Layer_GetName(a.layer), "BrevikBorderLyr") << "the border flag takes the outline layer";
    // The attribute still holds the border layer of the call before, so the null below shows that
    // an unknown layer number clears it as well as returning 1.
    EXPECT_EQ(Vtr_TextAttr(&imp_, &a, 500, 999, 0, -1, 0), 1);
    EXPECT_EQ(a.layer, nullptr);
}

} // namespace
