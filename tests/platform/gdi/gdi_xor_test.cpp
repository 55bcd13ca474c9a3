// Rubber bands and drag images rely on self-inverse drawing: every figure drawn twice in an XOR
// mode (or a self-inverse transfer done twice) must leave the surface byte for byte as it was,
// also where parts of one figure overlap (joins, an outline over its interior, crossing paths).
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

constexpr GdiColor kPenColor = Gdi_Rgb(0xC0, 0xC0, 0xC0);
constexpr GdiColor kBrushColor = Gdi_Rgb(0x35, 0x9A, 0x6C);

// Gives the surface varied contents, so that a pixel not put back exactly shows up in the
// comparison. The fixed seed makes a failure repeatable.
void noise(Canvas& canvas, uint32_t seed)
{
    GdiSurfaceInfo s = canvas.surface();
    std::mt19937 random(seed);
    auto* bytes = static_cast<uint8_t*>(s.bits);
    for (int32_t y = 0; y < s.height; ++y) {
        // Runs over the whole stride, so padding bytes at a row's end are filled too.
        for (int32_t x = 0; x < s.stride; ++x) {
            // In 32-bit pixels every fourth byte (x = 3, 7, 11 and so on) is alpha and stays 0xFF;
            // other depths get noise in all bytes.
            bool alpha = s.bitsPerPixel == 32 && x % 4 == 3;
            bytes[static_cast<size_t>(y) * s.stride + x] = alpha ? 0xFF : static_cast<uint8_t>(random());
        }
    }
}

// One row of the figure table. The draw function runs twice on the same DC, so it must draw the
// same figure both times and not depend on state left by the first run.
struct Figure {
    const char* name;
    int penStyle;
    int32_t penWidth;
    int brush; // -1 none, -2 solid, else a hatch
    void (*draw)(GdiDC*);
};

void crossingPath(GdiDC* dc)
{
    GdiPoint path[] = {{2, 2}, {60, 40}, {60, 4}, {3, 44}, {30, 1}, {30, 46}};
    Gdi_Polyline(dc, path, 6);
}

void sharpJoins(GdiDC* dc)
{
    GdiPoint path[] = {{4, 40}, {20, 6}, {24, 42}, {40, 5}, {41, 40}, {62, 20}};
    Gdi_Polyline(dc, path, 6);
}

void manyPolylines(GdiDC* dc)
{
    // Four separate two-point lines. The first two join opposite corners of the 64 x 48 canvas, so
    // a wide pen also reaches past its edges.
    GdiPoint points[] = {{0, 0}, {63, 47}, {63, 0}, {0, 47}, {10, 20}, {50, 20}, {30, 0}, {30, 47}};
    int32_t counts[] = {2, 2, 2, 2};
    Gdi_PolyPolyline(dc, points, counts, 4);
}

void polygonWithHole(GdiDC* dc)
{
    GdiPoint rings[] = {{4, 4}, {58, 8}, {50, 44}, {8, 40}, {20, 15}, {40, 15}, {30, 35}};
    // The first four points are the outer ring and the last three a triangle inside it; the counts
    // must add up to the length of rings.
    int32_t counts[] = {4, 3};
    Gdi_PolyPolygon(dc, rings, counts, 2);
}

void ellipse(GdiDC* dc) { Gdi_Ellipse(dc, 5, 3, 57, 45); }
void roundRect(GdiDC* dc) { Gdi_RoundRect(dc, 3, 3, 60, 44, 20, 14); }
void rectangle(GdiDC* dc) { Gdi_Rectangle(dc, 2, 5, 61, 43); }
void arcs(GdiDC* dc)
{
    Gdi_Arc(dc, 4, 4, 60, 44, 60, 10, 4, 30);
    // Equal start and end points ask for the whole ellipse.
    Gdi_Arc(dc, 14, 10, 50, 38, 30, 0, 30, 0);
}
// A line of no length. The move comes first in each run because LineTo works from the current
// position.
void dot(GdiDC* dc)
{
    Gdi_MoveTo(dc, 30, 22, nullptr);
    Gdi_LineTo(dc, 30, 22);
}

// The names become parts of the test names, so they must be unique and hold only letters, digits
// and underscores.
const Figure kFigures[] = {
    {"crossing_thin", kGdiPsSolid, 1, -1, crossingPath},
    {"crossing_wide", kGdiPsSolid, 5, -1, crossingPath},
    {"joins_even_width", kGdiPsSolid, 4, -1, sharpJoins},
    {"dashed_opaque", kGdiPsDashDot, 1, -1, crossingPath},
    {"polylines", kGdiPsSolid, 3, -1, manyPolylines},
    {"polygon_hole", kGdiPsSolid, 1, -2, polygonWithHole},
    {"polygon_wide_pen", kGdiPsSolid, 6, -2, polygonWithHole},
    {"ellipse_wide_pen", kGdiPsSolid, 7, -2, ellipse},
    {"round_rect", kGdiPsSolid, 3, -2, roundRect},
    {"hatched_rect", kGdiPsDot, 1, kGdiHsDiagCross, rectangle},
    {"arcs_wide", kGdiPsSolid, 5, -1, arcs},
    {"arcs_thin", kGdiPsSolid, 1, -1, arcs},
    {"dot", kGdiPsSolid, 9, -1, dot},
};

// Values other than -1 and -2 go through as hatch styles, so a style constant must not equal
// either.
GdiBrush* brushFor(int brush)
{
    if (brush == -1)
        return Gdi_GetStockBrush(kGdiNullBrush);
    if (brush == -2)
        return Gdi_CreateSolidBrush(kBrushColor);
    return Gdi_CreateHatchBrush(brush, kBrushColor);
}

struct Case {
    Figure figure;
    int rop2;
    int bitsPerPixel;
};

// Four cases for each of the 13 figures, 52 in all: three modes at 32 bits and the plain XOR at 1
// bit.
std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const Figure& f : kFigures) {
        // Each mode undoes itself. With destination 0x5A and pen 0xC0, XOR gives 0x9A and then
        // 0x5A again; the inverted XOR cancels its own inversion on the second run, and Not
        // ignores the pen.
        for (int rop2 : {kGdiR2XorPen, kGdiR2NotXorPen, kGdiR2Not})
            out.push_back(Case {f, rop2, 32});
        out.push_back(Case {f, kGdiR2XorPen, 1});
    }
    return out;
}

class XorTwice : public testing::TestWithParam<Case> {};

TEST_P(XorTwice, RestoresTheSurfaceExactly)
{
    const Case& c = GetParam();
    Canvas canvas(64, 48, c.bitsPerPixel);
    noise(canvas, 1234);
    // Must be taken after the noise and before any drawing, as both comparisons refer to it.
    std::vector<uint8_t> before = canvas.bytes();
    Tools tools(canvas.dc(), Gdi_CreatePen(c.figure.penStyle, c.figure.penWidth, kPenColor), brushFor(c.figure.brush));
    Gdi_SetRop2(canvas.dc(), c.rop2);
    // Only rows with a dashed pen or a hatch have gaps that can take this colour.
    Gdi_SetBkColor(canvas.dc(), Gdi_Rgb(0x12, 0x34, 0x56));
    c.figure.draw(canvas.dc());
    // Without this check a figure that draws nothing would pass the comparison below.
    EXPECT_NE(canvas.bytes(), before) << "the first drawing changes something";
    c.figure.draw(canvas.dc());
    EXPECT_EQ(canvas.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Gdi, XorTwice, testing::ValuesIn(cases()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.figure.name) + "_rop" + std::to_string(info.param.rop2) + "_" +
           std::to_string(info.param.bitsPerPixel) + "bit";
});

// The self-inverse transfers: a mask blitted twice with "brush XOR destination where set", the
// source XORed in twice, the brush XORed in twice, the destination inverted twice.
TEST(GdiXorBlit, SelfInverseTransfersRestoreTheSurface)
{
    Canvas canvas(40, 30);
    noise(canvas, 99);
    Canvas mask(40, 30, 1);
    {
        Tools t(mask.dc(), Gdi_GetStockPen(kGdiWhitePen), Gdi_GetStockBrush(kGdiWhiteBrush));
        Gdi_Ellipse(mask.dc(), 3, 3, 30, 25);
    }
    Canvas source(40, 30);
    noise(source, 5);
    std::vector<uint8_t> before = canvas.bytes();
    Tools tools(canvas.dc(), Gdi_GetStockPen(kGdiBlackPen), Gdi_CreateHatchBrush(kGdiHsCross, kBrushColor));
    struct Step {
        uint32_t rop;
        GdiDC* source;
    };
    // The last two transfers read no source, so they pass a null DC.
    const Step steps[] = {{kGdiRopMaskXorBrush, mask.dc()}, {kGdiRopSrcInvert, source.dc()},
                          {kGdiRopPatInvert, nullptr},      {kGdiRopDstInvert, nullptr}};
    // Every step compares with the same saved bytes, which works because the step before it has
    // restored them.
    for (const Step& step : steps) {
        // The box covers x 2 to 38 and y 1 to 28, leaving a border that must not change. The
        // source is read from (1, 0), so its columns do not line up with the destination's.
        ASSERT_TRUE(Gdi_BitBlt(canvas.dc(), 2, 1, 37, 28, step.source, 1, 0, step.rop)) << std::hex << step.rop;
        EXPECT_NE(canvas.bytes(), before) << std::hex << step.rop;
        ASSERT_TRUE(Gdi_BitBlt(canvas.dc(), 2, 1, 37, 28, step.source, 1, 0, step.rop));
        EXPECT_EQ(canvas.bytes(), before) << std::hex << step.rop;
    }
    // Sticks out on the left and at the bottom, so only the part inside the 40 x 30 canvas can be
    // inverted.
    GdiRect area {-5, 4, 17, 100};
    Gdi_InvertRect(canvas.dc(), &area);
    Gdi_InvertRect(canvas.dc(), &area);
    EXPECT_EQ(canvas.bytes(), before);
}

} // namespace
