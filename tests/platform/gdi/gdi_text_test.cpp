// Text: a face is found and measured, extents add up, text lands in its cell in the text colour,
// alignment and background modes work, and glyph outlines come out of the font exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_test_support.h"
#include "platform/gdi/internal/gdi_font.h"

namespace {

GdiSize extentOf(GdiDC* dc, const std::string& text)
{
    GdiSize size {-1, -1};
    EXPECT_TRUE(Gdi_GetTextExtent(dc, text.data(), text.size(), &size));
    return size;
}

// The bounding box of the pixels of a colour; right and bottom one beyond.
GdiRect boxOf(const Canvas& c, uint32_t rgb)
{
    GdiRect box {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    GdiSurfaceInfo s = c.surface();
    for (int32_t y = 0; y < s.height; ++y) {
        for (int32_t x = 0; x < s.width; ++x) {
            if (c.rgb(x, y) == rgb) {
                box = GdiRect {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

} // namespace

TEST(GdiText, StockFontHasConsistentMetrics)
{
    Canvas c(8, 8);
    GdiTextMetrics m {};
    ASSERT_TRUE(Gdi_GetTextMetrics(c.dc(), &m)) << "a font must be found (fontconfig or the DejaVu fallback)";
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GE(m.height, kGdiFontDefaultHeight);
    EXPECT_GT(m.aveCharWidth, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    EXPECT_EQ(Gdi_GetCurrentFont(c.dc()), Gdi_GetStockFont());
}

// Extents grow with every character added, equal the sum of the parts (no kerning), and carry the
// cell height; an empty text is 0 wide.
TEST(GdiText, ExtentsAddUp)
{
    Canvas c(8, 8);
    const std::string text = "Trazel 0123 WAV.";
    int32_t previous = -1;
    for (size_t n = 0; n <= text.size(); ++n) {
        GdiSize size = extentOf(c.dc(), text.substr(0, n));
        EXPECT_GT(size.cx, previous) << n;
        previous = size.cx;
    }
    EXPECT_EQ(extentOf(c.dc(), "").cx, 0);
    EXPECT_EQ(extentOf(c.dc(), "AV").cx, extentOf(c.dc(), "A").cx + extentOf(c.dc(), "V").cx);
    GdiTextMetrics m {};
    Gdi_GetTextMetrics(c.dc(), &m);
    EXPECT_EQ(extentOf(c.dc(), "x").cy, m.height);
    EXPECT_EQ(extentOf(c.dc(), "x").cx, m.aveCharWidth);
}

// UTF-8 sequences are one character each; a byte that starts no valid sequence is Latin-1.
TEST(GdiText, Utf8AndLatin1ReadTheSameCharacter)
{
    Canvas c(8, 8);
    EXPECT_EQ(extentOf(c.dc(), "\xC3\xA9").cx, extentOf(c.dc(), "\xE9").cx) << "e acute";
    EXPECT_EQ(extentOf(c.dc(), "\xC3").cx, extentOf(c.dc(), "\xC3\x83").cx) << "a lone lead byte is A tilde";
    EXPECT_GT(extentOf(c.dc(), "\xE9\xC3").cx, 0) << "truncated sequences do not stop the text";
}

TEST(GdiText, TabsMoveToTheNextStop)
{
    Canvas c(8, 8);
    GdiTextMetrics m {};
    Gdi_GetTextMetrics(c.dc(), &m);
    GdiSize size {};
    ASSERT_TRUE(Gdi_GetTabbedTextExtent(c.dc(), "a\tb", 3, &size));
    EXPECT_EQ(size.cx, 8 * m.aveCharWidth + extentOf(c.dc(), "b").cx);
}

// Text is drawn in the text colour inside its cell; opaque mode paints the whole cell in the
// background colour first, transparent mode leaves it.
TEST(GdiText, TextLandsInItsCell)
{
    const std::string text = "Hello";
    for (int mode : {kGdiOpaque, kGdiTransparent}) {
        Canvas c(120, 40);
        Gdi_SetBkMode(c.dc(), mode);
        Gdi_SetBkColor(c.dc(), Gdi_Rgb(0, 0, 255));
        Gdi_SetTextColor(c.dc(), Gdi_Rgb(255, 255, 0));
        Gdi_SetRop2(c.dc(), kGdiR2XorPen); // text ignores the raster mode
        ASSERT_TRUE(Gdi_TextOut(c.dc(), 10, 5, text.data(), text.size()));
        GdiSize size = extentOf(c.dc(), text);
        GdiRect ink = boxOf(c, 0xFFFF00);
        EXPECT_GE(ink.left, 10);
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.right, 10 + size.cx);
        EXPECT_LE(ink.bottom, 5 + size.cy);
        EXPECT_GT(c.count(0xFFFF00), 20);
        if (mode == kGdiOpaque) {
            EXPECT_EQ(c.count(0xFFFF00) + c.count(0x0000FF), int64_t {size.cx} * size.cy);
        } else {
            EXPECT_EQ(c.count(0x0000FF), 0);
        }
    }
}

TEST(GdiText, AlignmentMovesTheCell)
{
    const std::string text = "Ag";
    Canvas left(100, 60);
    Canvas right(100, 60);
    for (Canvas* c : {&left, &right}) {
        Gdi_SetBkMode(c->dc(), kGdiTransparent);
        Gdi_SetTextColor(c->dc(), kGdiWhite);
    }
    Gdi_TextOut(left.dc(), 40, 30, text.data(), text.size());
    Gdi_SetTextAlign(right.dc(), kGdiTaRight | kGdiTaBaseline);
    Gdi_TextOut(right.dc(), 40, 30, text.data(), text.size());
    GdiTextMetrics m {};
    Gdi_GetTextMetrics(left.dc(), &m);
    GdiSize size = extentOf(left.dc(), text);
    GdiRect a = boxOf(left, 0xFFFFFF);
    GdiRect b = boxOf(right, 0xFFFFFF);
    EXPECT_EQ(b.left, a.left - size.cx);
    EXPECT_EQ(b.top, a.top - m.ascent);
}

// Outlines are the face's contours in font units: 'O' has an outer and an inner contour, a space
// none; the arrays are checked against their capacities.
TEST(GdiText, GlyphOutlineOfOHasTwoContours)
{
    GdiFont* font = Gdi_GetStockFont();
    ASSERT_NE(font, nullptr);
    GdiFontDesign design {};
    ASSERT_TRUE(Gdi_GetFontDesign(font, &design));
    EXPECT_GT(design.unitsPerEm, 0);
    EXPECT_GT(design.ascender, 0);
    EXPECT_LT(design.descender, 0);
    EXPECT_LE(design.firstChar, uint32_t {'O'});
    EXPECT_GE(design.lastChar, uint32_t {'O'});
    EXPECT_GT(design.lastChar, uint32_t {'~'}) << "the map's whole range, beyond ASCII";
    // The range is found once for the face and given again as found.
    GdiFontDesign again {};
    ASSERT_TRUE(Gdi_GetFontDesign(font, &again));
    EXPECT_EQ(again.firstChar, design.firstChar);
    EXPECT_EQ(again.lastChar, design.lastChar);
    EXPECT_EQ(again.unitsPerEm, design.unitsPerEm);
    GdiGlyphInfo info {};
    ASSERT_TRUE(Gdi_GetGlyphOutline(font, 'O', &info, nullptr, 0, nullptr, 0));
    EXPECT_EQ(info.contourCount, 2);
    EXPECT_GT(info.advance, 0);
    std::vector<GdiOutlinePoint> points(static_cast<size_t>(info.pointCount));
    std::vector<int32_t> ends(static_cast<size_t>(info.contourCount));
    EXPECT_FALSE(Gdi_GetGlyphOutline(font, 'O', &info, points.data(), info.pointCount - 1, ends.data(), 2));
    ASSERT_TRUE(Gdi_GetGlyphOutline(font, 'O', &info, points.data(), info.pointCount, ends.data(), 2));
    EXPECT_EQ(ends[1], info.pointCount - 1);
    int32_t top = INT32_MIN;
    for (const GdiOutlinePoint& p : points)
        top = std::max(top, p.y);
    EXPECT_GT(top, design.unitsPerEm / 2) << "font units, y upwards";
    EXPECT_LE(top, design.ascender);
    ASSERT_TRUE(Gdi_GetGlyphOutline(font, ' ', &info, nullptr, 0, nullptr, 0));
    EXPECT_EQ(info.contourCount, 0);
}

// A face asked for by name is found through fontconfig; an unknown name still gives a font.
TEST(GdiText, FacesAreFoundByName)
{
    GdiLogFont mono {-20, kGdiWeightBold, false, "DejaVu Sans Mono"};
    GdiFont* font = Gdi_CreateFont(&mono);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(std::strstr(Gdi_GetFontFile(font), "Mono"), nullptr) << Gdi_GetFontFile(font);
    Canvas c(8, 8);
    GdiFont* previous = Gdi_SelectFont(c.dc(), font);
    EXPECT_EQ(extentOf(c.dc(), "iii").cx, extentOf(c.dc(), "WWW").cx) << "a monospaced face";
    EXPECT_EQ(Gdi_DeleteFont(font), 0) << "selected fonts stay";
    Gdi_SelectFont(c.dc(), previous);
    EXPECT_EQ(Gdi_DeleteFont(font), 1);
    GdiLogFont unknown {12, 0, true, "No Such Face Anywhere"};
    GdiFont* fallback = Gdi_CreateFont(&unknown);
    ASSERT_NE(fallback, nullptr);
    Gdi_DeleteFont(fallback);
    EXPECT_EQ(Gdi_CreateFontFromFile("/nonexistent/font.ttf", 0, -10), nullptr);
}

// A batch run makes the default face from the fallback file; a face named by the caller (whose
// outlines can become design data) is still looked up.
TEST(GdiText, UnseenRunTakesTheFallbackForTheDefaultFaceOnly)
{
    Gdi_SetUnseen(true);
    GdiLogFont plain {-12, 0, false, ""};
    GdiFont* font = Gdi_CreateFont(&plain);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(Gdi_GetFontFile(font), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Gdi_DeleteFont(font);
    GdiLogFont mono {-12, 0, false, "DejaVu Sans Mono"};
    font = Gdi_CreateFont(&mono);
    Gdi_SetUnseen(false);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(std::strstr(Gdi_GetFontFile(font), "Mono"), nullptr) << Gdi_GetFontFile(font);
    Gdi_DeleteFont(font);
}

TEST(GdiText, InstalledTrueTypeFacesAreListed)
{
    bool sawDejaVu = false;
    auto visit = [](const GdiFaceInfo* face, void* data) {
        if (std::strstr(face->file, "DejaVuSans.ttf"))
            *static_cast<bool*>(data) = true;
        return 1;
    };
    ASSERT_TRUE(Gdi_EnumTrueTypeFaces(visit, &sawDejaVu));
    EXPECT_TRUE(sawDejaVu);
}

// A batch run nobody watches makes its stock font without opening the face: the metrics it lays
// its bars out with must be the fallback face's own at the stock size, and its text must measure,
// draw and outline as the opened face does.
TEST(GdiText, UnseenStockFontIsTheFallbackFaceUnopened)
{
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    GdiFont* opened = Gdi_CreateFontFromFile(fallback, 0, -kGdiFontDefaultHeight);
    if (!opened)
        GTEST_SKIP() << "the fallback face is not installed";
    const std::string text = "w:/.../wwwwwwww/wwwwwwww.www Trazel 0123";
    // Each printable ASCII character alone (whose advances the unopened font knows), characters
    // past them and a tab.
    std::vector<std::string> runs;
    for (char ch = ' '; ch <= '~'; ++ch)
        runs.push_back(std::string(1, ch));
    runs.insert(runs.end(), {"\x7f", "\x1f", "\xc3\xa9t\xc3\xa9", "layer\tW", "13 F_Silkscreen"});
    GdiTextMetrics want {};
    GdiSize wantExtent {};
    std::vector<int32_t> wantRuns;
    GdiGlyphInfo wantOutline {};
    {
        Canvas c(8, 8);
        GdiFont* previous = Gdi_SelectFont(c.dc(), opened);
        ASSERT_TRUE(Gdi_GetTextMetrics(c.dc(), &want));
        wantExtent = extentOf(c.dc(), text);
        for (const std::string& r : runs)
            wantRuns.push_back(extentOf(c.dc(), r).cx);
        Gdi_SelectFont(c.dc(), previous);
    }
    ASSERT_TRUE(Gdi_GetGlyphOutline(opened, 'W', &wantOutline, nullptr, 0, nullptr, 0));
    Gdi_DeleteFont(opened);

    Gdi_Shutdown();
    Gdi_SetUnseen(true);
    {
        GdiFont* stock = Gdi_GetStockFont();
        ASSERT_NE(stock, nullptr);
        EXPECT_STREQ(Gdi_GetFontFile(stock), fallback);
        Canvas c(8, 8);
        GdiTextMetrics got {};
        ASSERT_TRUE(Gdi_GetTextMetrics(c.dc(), &got));
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.ascent, want.ascent);
        EXPECT_EQ(got.descent, want.descent);
        EXPECT_EQ(got.internalLeading, want.internalLeading);
        EXPECT_EQ(got.externalLeading, want.externalLeading);
        EXPECT_EQ(got.aveCharWidth, want.aveCharWidth);
        EXPECT_EQ(got.maxCharWidth, want.maxCharWidth);
        GdiSize extent = extentOf(c.dc(), text);
        EXPECT_EQ(extent.cx, wantExtent.cx);
        EXPECT_EQ(extent.cy, wantExtent.cy);
        EXPECT_EQ(stock->face, nullptr) << "measuring printable ASCII opened the face";
        for (size_t k = 0; k < runs.size(); ++k)
            EXPECT_EQ(extentOf(c.dc(), runs[k]).cx, wantRuns[k]) << "\"" << runs[k] << "\"";
        GdiGlyphInfo outline {};
        ASSERT_TRUE(Gdi_GetGlyphOutline(stock, 'W', &outline, nullptr, 0, nullptr, 0));
        EXPECT_EQ(outline.advance, wantOutline.advance);
        EXPECT_EQ(outline.pointCount, wantOutline.pointCount);
    }
    Gdi_Shutdown();
    Gdi_SetUnseen(false);
}

// A face's name strings are read from its naming table by platform, language and name; a name
// the face lacks, or a file that is no face, gives -1.
TEST(GdiText, FontNameStringsAreReadFromTheNamingTable)
{
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    uint16_t name[64] = {};
    const int n = Gdi_ReadFontNameString(fallback, 3, 1033, 1, name, 64);
    if (n < 0)
        GTEST_SKIP() << "the fallback face is not installed";
    EXPECT_EQ(std::string(name, name + n), "DejaVu Sans");
    EXPECT_EQ(Gdi_ReadFontNameString(fallback, 3, 1033, 1, name, 4), 4) << "cut to the room given";
    EXPECT_EQ(Gdi_ReadFontNameString(fallback, 3, 1033, 250, name, 64), -1);
    EXPECT_EQ(Gdi_ReadFontNameString("/nonexistent/font.ttf", 3, 1033, 1, name, 64), -1);
}
