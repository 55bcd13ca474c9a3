// Bit-block transfers: every supported ternary code against its boolean formula on all eight
// combinations of pattern, source and destination bits, the depth conversions the flash masks
// rely on, overlapping copies, edges of the source, and the codes that are refused.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

struct RopRow {
    uint32_t rop;
    const char* name;
    uint32_t (*formula)(uint32_t p, uint32_t s, uint32_t d);
};

const RopRow kRops[] = {
    {kGdiRopSrcCopy, "SrcCopy", [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {kGdiRopSrcPaint, "SrcPaint", [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {kGdiRopSrcAnd, "SrcAnd", [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {kGdiRopSrcInvert, "SrcInvert", [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {kGdiRopNotSrcCopy, "NotSrcCopy", [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {kGdiRopMergeCopy, "MergeCopy", [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {kGdiRopPatCopy, "PatCopy", [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {kGdiRopPatInvert, "PatInvert", [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {kGdiRopDstInvert, "DstInvert", [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {kGdiRopBlackness, "Blackness", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {kGdiRopWhiteness, "Whiteness", [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    {kGdiRopMaskBrush, "MaskBrush", [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},
    {kGdiRopMaskXorBrush, "MaskXorBrush", [](uint32_t p, uint32_t s, uint32_t d) { return (s & (p ^ d)) | (~s & d); }},
};

class RopTable : public testing::TestWithParam<RopRow> {};

// Fills a monochrome canvas with one bit a column: column k holds bit `shift` of k.
void columnBits(Canvas& c, int shift)
{
    for (int32_t x = 0; x < 8; ++x)
        Gdi_SetPixel(c.dc(), x, 0, ((x >> shift) & 1) ? kGdiWhite : kGdiBlack);
}

// Monochrome: for each k of 0..7 a one-pixel destination holds bit 0 of k, the brush bit 2 and
// the source pixel bit 1, so the eight transfers go through the code's whole truth table.
TEST_P(RopTable, MonochromeMatchesTheFormula)
{
    const RopRow& row = GetParam();
    Canvas source(8, 1, 1);
    columnBits(source, 1);
    for (int32_t x = 0; x < 8; ++x) {
        Canvas one(1, 1, 1);
        Gdi_SetPixel(one.dc(), 0, 0, (x & 1) ? kGdiWhite : kGdiBlack);
        Tools t(one.dc(), Gdi_GetStockPen(kGdiBlackPen), Gdi_CreateSolidBrush(((x >> 2) & 1) ? kGdiWhite : kGdiBlack));
        ASSERT_TRUE(Gdi_BitBlt(one.dc(), 0, 0, 1, 1, source.dc(), x, 0, row.rop)) << row.name;
        uint32_t expected = row.formula((x >> 2) & 1 ? ~0u : 0u, (x >> 1) & 1 ? ~0u : 0u, x & 1 ? ~0u : 0u) & 1u;
        EXPECT_EQ(Gdi_GetPixel(one.dc(), 0, 0), expected ? kGdiWhite : kGdiBlack) << row.name << " column " << x;
    }
}

// 32 bits: the formula is applied to every bit of red, green and blue.
TEST_P(RopTable, ColourMatchesTheFormulaBitByBit)
{
    const RopRow& row = GetParam();
    const GdiColor p = Gdi_Rgb(0xF0, 0x0F, 0x5A);
    const GdiColor s = Gdi_Rgb(0xCC, 0x33, 0x96);
    const GdiColor d = Gdi_Rgb(0xAA, 0x55, 0x3C);
    Canvas dest(3, 2, 32, d);
    Canvas source(3, 2, 32, s);
    Tools t(dest.dc(), Gdi_GetStockPen(kGdiBlackPen), Gdi_CreateSolidBrush(p));
    ASSERT_TRUE(Gdi_BitBlt(dest.dc(), 1, 0, 2, 2, source.dc(), 0, 0, row.rop)) << row.name;
    auto rgb = [](GdiColor c) { return Gdi_ColorToPixel(c) & 0xFFFFFFu; };
    EXPECT_EQ(dest.rgb(2, 1), row.formula(rgb(p), rgb(s), rgb(d)) & 0xFFFFFFu) << row.name;
    EXPECT_EQ(dest.rgb(0, 1), rgb(d)) << "outside the rectangle nothing changes";
    EXPECT_EQ(dest.surface().bitsPerPixel, 32);
    EXPECT_EQ(static_cast<const uint32_t*>(dest.surface().bits)[2] >> 24, 0xFFu) << "pixels stay opaque";
}

// A monochrome source on 32 bits, the way flash masks are stamped: each source bit stands for the
// destination's text colour (0) or background colour (1), read from an offset that crosses the
// source's bytes, on a destination that is itself offset.
TEST_P(RopTable, MonochromeSourceOnColourMatchesTheFormulaAcrossBytes)
{
    const RopRow& row = GetParam();
    const GdiColor p = Gdi_Rgb(0xF0, 0x0F, 0x5A);
    const GdiColor d = Gdi_Rgb(0xAA, 0x55, 0x3C);
    const GdiColor back = Gdi_Rgb(0xCC, 0x33, 0x96);
    const GdiColor text = Gdi_Rgb(0x12, 0xE4, 0x71);
    Canvas source(24, 2, 1);
    for (int32_t x = 0; x < 24; ++x)
        Gdi_SetPixel(source.dc(), x, 1, (x % 3 == 0 || x == 9) ? kGdiWhite : kGdiBlack);
    Canvas dest(20, 3, 32, d);
    Tools t(dest.dc(), Gdi_GetStockPen(kGdiBlackPen), Gdi_CreateSolidBrush(p));
    Gdi_SetBkColor(dest.dc(), back);
    Gdi_SetTextColor(dest.dc(), text);
    ASSERT_TRUE(Gdi_BitBlt(dest.dc(), 2, 1, 17, 1, source.dc(), 5, 1, row.rop)) << row.name;
    auto rgb = [](GdiColor c) { return Gdi_ColorToPixel(c) & 0xFFFFFFu; };
    for (int32_t x = 0; x < 20; ++x) {
        int32_t xs = x - 2 + 5;
        bool inside = x >= 2 && x < 19;
        uint32_t s = rgb((xs % 3 == 0 || xs == 9) ? back : text);
        uint32_t expected = inside ? row.formula(rgb(p), s, rgb(d)) & 0xFFFFFFu : rgb(d);
        EXPECT_EQ(dest.rgb(x, 1), expected) << row.name << " column " << x;
        EXPECT_EQ(dest.rgb(x, 0), rgb(d)) << "rows outside the rectangle stay";
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, RopTable, testing::ValuesIn(kRops),
                         [](const testing::TestParamInfo<RopRow>& info) { return std::string(info.param.name); });

// Codes that are not in the table are refused and change nothing, and a code that reads the
// pattern needs a brush.
TEST(GdiBlit, UnknownCodesAndMissingOperandsAreRefused)
{
    Canvas dest(4, 4, 32, Gdi_Rgb(1, 2, 3));
    Canvas source(4, 4);
    std::vector<uint8_t> before = dest.bytes();
    EXPECT_FALSE(Gdi_IsRopSupported(0x00AA0029));
    EXPECT_FALSE(Gdi_BitBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 0x00AA0029));
    EXPECT_FALSE(Gdi_BitBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 0xCC0021)) << "a known table with a wrong code";
    EXPECT_FALSE(Gdi_BitBlt(dest.dc(), 0, 0, 4, 4, nullptr, 0, 0, kGdiRopSrcCopy)) << "no source";
    EXPECT_FALSE(Gdi_PatBlt(dest.dc(), 0, 0, 4, 4, kGdiRopSrcCopy)) << "PatBlt reads no source";
    Gdi_SelectBrush(dest.dc(), Gdi_GetStockBrush(kGdiNullBrush));
    EXPECT_FALSE(Gdi_PatBlt(dest.dc(), 0, 0, 4, 4, kGdiRopPatCopy)) << "no pattern";
    EXPECT_EQ(dest.bytes(), before);
    EXPECT_TRUE(Gdi_RopUsesSource(kGdiRopMaskBrush));
    EXPECT_TRUE(Gdi_RopUsesPattern(kGdiRopMaskBrush));
    EXPECT_FALSE(Gdi_RopUsesSource(kGdiRopDstInvert));
    EXPECT_FALSE(Gdi_RopUsesPattern(kGdiRopSrcCopy));
}

// A flash mask: white where the flash is, black elsewhere. Blitted with "brush where the mask is
// set" it paints the brush colour there and leaves the window alone elsewhere (mono source 1 is
// the destination's background colour, 0 its text colour: white and black by default).
TEST(GdiBlit, MonochromeMaskPaintsTheBrushWhereSet)
{
    Canvas mask(6, 1, 1);
    Gdi_SetPixel(mask.dc(), 1, 0, kGdiWhite);
    Gdi_SetPixel(mask.dc(), 4, 0, kGdiWhite);
    const GdiColor back = Gdi_Rgb(10, 20, 30);
    Canvas window(6, 1, 32, back);
    Tools t(window.dc(), Gdi_GetStockPen(kGdiBlackPen), Gdi_CreateSolidBrush(Gdi_Rgb(200, 100, 0)));
    ASSERT_TRUE(Gdi_BitBlt(window.dc(), 0, 0, 6, 1, mask.dc(), 0, 0, kGdiRopMaskBrush));
    for (int32_t x = 0; x < 6; ++x) {
        bool set = x == 1 || x == 4;
        EXPECT_EQ(Gdi_GetPixel(window.dc(), x, 0), set ? Gdi_Rgb(200, 100, 0) : back) << x;
    }
    Canvas copy(6, 1);
    Gdi_SetBkColor(copy.dc(), Gdi_Rgb(0, 255, 0));
    Gdi_SetTextColor(copy.dc(), Gdi_Rgb(0, 0, 255));
    ASSERT_TRUE(Gdi_BitBlt(copy.dc(), 0, 0, 6, 1, mask.dc(), 0, 0, kGdiRopSrcCopy));
    EXPECT_EQ(Gdi_GetPixel(copy.dc(), 1, 0), Gdi_Rgb(0, 255, 0)) << "1 bits take the background colour";
    EXPECT_EQ(Gdi_GetPixel(copy.dc(), 0, 0), Gdi_Rgb(0, 0, 255)) << "0 bits take the text colour";
}

// Colour to monochrome: the source's background colour becomes white, everything else black.
TEST(GdiBlit, ColourToMonochromeMarksTheBackgroundColour)
{
    Canvas colour(3, 1, 32, Gdi_Rgb(9, 9, 9));
    Gdi_SetPixel(colour.dc(), 1, 0, Gdi_Rgb(255, 255, 254));
    Gdi_SetBkColor(colour.dc(), Gdi_Rgb(9, 9, 9));
    Canvas mono(3, 1, 1);
    ASSERT_TRUE(Gdi_BitBlt(mono.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, kGdiRopSrcCopy));
    EXPECT_EQ(mono.art(), "#.#\n");
}

// A DC copied onto itself reads every source pixel before any is written.
TEST(GdiBlit, OverlappingSelfCopyReadsBeforeWriting)
{
    Canvas c(6, 1);
    for (int32_t x = 0; x < 6; ++x)
        Gdi_SetPixel(c.dc(), x, 0, Gdi_Rgb(static_cast<uint32_t>(x * 10), 0, 0));
    ASSERT_TRUE(Gdi_BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, kGdiRopSrcCopy));
    for (int32_t x = 1; x < 6; ++x)
        EXPECT_EQ(Gdi_GetPixel(c.dc(), x, 0), Gdi_Rgb(static_cast<uint32_t>((x - 1) * 10), 0, 0)) << x;
}

// Where the source rectangle leaves the source surface, the destination stays as it was; the
// destination's own edges and clip bound the transfer too.
TEST(GdiBlit, TransferStopsAtSourceAndDestinationEdges)
{
    Canvas source(4, 4, 32, kGdiWhite);
    Canvas dest(8, 8);
    ASSERT_TRUE(Gdi_BitBlt(dest.dc(), -2, 2, 20, 20, source.dc(), -1, 0, kGdiRopSrcCopy));
    EXPECT_EQ(dest.art(), picture({"........", "........", "###.....", "###.....", "###.....", "###.....",
                                   "........", "........"}));
    EXPECT_TRUE(Gdi_BitBlt(dest.dc(), 0, 0, 0, 5, source.dc(), 0, 0, kGdiRopSrcCopy)) << "empty is valid";
    EXPECT_TRUE(Gdi_BitBlt(dest.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, source.dc(), INT32_MAX, 0,
                           kGdiRopSrcCopy));
}

// FillRect copies the given brush whatever the raster mode; hatches take the background colour
// between their lines.
TEST(GdiBlit, FillRectCopiesTheBrush)
{
    Canvas c(8, 8);
    Gdi_SetRop2(c.dc(), kGdiR2XorPen);
    Gdi_SetBkColor(c.dc(), Gdi_Rgb(0, 0, 255));
    GdiBrush* hatch = Gdi_CreateHatchBrush(kGdiHsVertical, Gdi_Rgb(255, 0, 0));
    GdiRect rect {0, 0, 8, 2};
    ASSERT_TRUE(Gdi_FillRect(c.dc(), &rect, hatch));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 0, 1), Gdi_Rgb(255, 0, 0));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 3, 1), Gdi_Rgb(0, 0, 255));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 3, 2), kGdiBlack);
    Gdi_DeleteBrush(hatch);
}

} // namespace
