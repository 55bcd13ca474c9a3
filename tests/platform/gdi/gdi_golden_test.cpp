// Golden images of whole scenes (tests/data/gdi/*.png), compared pixel for pixel: lines of every
// width and direction, curves, rectangles, polygons with holes, hatches and a monochrome mask.
// One canary golden differs from its drawing on purpose and must be reported as different.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

constexpr GdiColor kRed = Gdi_Rgb(255, 64, 64);
constexpr GdiColor kGreen = Gdi_Rgb(64, 224, 64);
constexpr GdiColor kBlue = Gdi_Rgb(80, 120, 255);
constexpr GdiColor kYellow = Gdi_Rgb(255, 230, 0);
constexpr GdiColor kGrey = Gdi_Rgb(160, 160, 160);

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    GdiPoint points[] = {{x0, y0}, {x1, y1}};
    Gdi_Polyline(dc, points, 2);
}


// Widths 1, 2, 3 and 5 across, down, at 45 degrees and shallow; a wide path with sharp joins; a
// fan of one-pixel lines.
void drawLines(GdiDC* dc)
{
    const int32_t widths[] = {1, 2, 3, 5};
    const GdiColor colors[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        Tools tools(dc, Gdi_CreatePen(kGdiPsSolid, widths[i], colors[i]), Gdi_GetStockBrush(kGdiNullBrush));
        int32_t x = 8 + 22 * i;
        line(dc, x, 6, x + 16, 6);
        line(dc, x, 12, x, 30);
        line(dc, x + 4, 12, x + 16, 24);
        line(dc, x + 16, 30, x + 4, 36);
    }
    Tools tools(dc, Gdi_CreatePen(kGdiPsSolid, 7, kGrey), Gdi_GetStockBrush(kGdiNullBrush));
    GdiPoint zigzag[] = {{10, 80}, {30, 50}, {50, 82}, {70, 52}, {90, 84}};
    Gdi_Polyline(dc, zigzag, 5);
    Tools thin(dc, Gdi_CreatePen(kGdiPsSolid, 0, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    const GdiPoint fan[] = {{126, 90}, {125, 85}, {124, 79}, {121, 74}, {118, 70},
                            {114, 67}, {109, 64}, {103, 63}, {98, 62}}; // every 11.25 degrees
    for (const GdiPoint& end : fan)
        line(dc, 98, 90, end.x, end.y);
}

// Filled and outlined ellipses, pens of 1 and 5 pixels, arcs of every quarter and a rounded
// rectangle.
void drawCurves(GdiDC* dc)
{
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_CreateSolidBrush(kBlue));
        Gdi_Ellipse(dc, 4, 4, 40, 30);
        Gdi_Ellipse(dc, 44, 4, 60, 20);
    }
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 5, kYellow), Gdi_GetStockBrush(kGdiNullBrush));
        Gdi_Ellipse(dc, 66, 6, 120, 40);
    }
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 1, kGreen), Gdi_GetStockBrush(kGdiNullBrush));
        Gdi_Arc(dc, 4, 40, 44, 80, 44, 60, 24, 40);  // east to north
        Gdi_Arc(dc, 8, 44, 40, 76, 8, 60, 24, 76);   // west to south
    }
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 3, kRed), Gdi_GetStockBrush(kGdiNullBrush));
        Gdi_Arc(dc, 50, 44, 90, 84, 50, 64, 90, 64); // west, round the bottom, to east
    }
    Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 2, kGdiWhite), Gdi_CreateSolidBrush(kGrey));
    Gdi_RoundRect(dc, 94, 48, 124, 90, 12, 16);
}

// Rectangles that abut share no pixel; pens of 1 and 4 pixels; a dotted outline over a
// transparent background; an empty box draws nothing; a dash-dot line with opaque gaps.
void drawRectangles(GdiDC* dc)
{
    {
        Tools t(dc, Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kRed));
        Gdi_Rectangle(dc, 4, 4, 20, 20);
    }
    {
        Tools t(dc, Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kGreen));
        Gdi_Rectangle(dc, 20, 4, 36, 20);
        Gdi_Rectangle(dc, 4, 20, 20, 36);
    }
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_CreateSolidBrush(kBlue));
        Gdi_Rectangle(dc, 44, 4, 70, 30);
        Gdi_Rectangle(dc, 74, 4, 75, 30); // one pixel wide
    }
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 4, kYellow), Gdi_GetStockBrush(kGdiNullBrush));
        Gdi_Rectangle(dc, 84, 8, 120, 36);
    }
    Tools t(dc, Gdi_CreatePen(kGdiPsDot, 1, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_SetBkMode(dc, kGdiTransparent);
    Gdi_Rectangle(dc, 4, 44, 60, 60);
    Gdi_Rectangle(dc, 70, 50, 70, 80);
    Tools dashed(dc, Gdi_CreatePen(kGdiPsDashDot, 1, kRed), Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_SetBkMode(dc, kGdiOpaque);
    Gdi_SetBkColor(dc, kBlue);
    line(dc, 4, 70, 120, 80);
}

// A square with two square holes, and a self-crossing star: alternate filling at the top right,
// winding at the bottom left (its centre filled).
void drawPolygons(GdiDC* dc)
{
    GdiPoint rings[] = {{4, 4}, {60, 4}, {60, 60}, {4, 60}, {10, 10}, {30, 10}, {30, 30}, {10, 30},
                        {40, 36}, {40, 54}, {54, 54}, {54, 36}};
    int32_t counts[] = {4, 4, 4};
    {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_CreateSolidBrush(kBlue));
        Gdi_PolyPolygon(dc, rings, counts, 3);
    }
    GdiPoint star[] = {{90, 4}, {104, 56}, {66, 22}, {114, 22}, {76, 56}};
    Tools t(dc, Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kYellow));
    Gdi_Polygon(dc, star, 5);
    GdiPoint lowStar[] = {{30, 68}, {44, 120}, {6, 86}, {54, 86}, {16, 120}};
    Gdi_SetPolyFillMode(dc, kGdiWinding);
    Gdi_Polygon(dc, lowStar, 5);
}

// The six hatches, opaque over the top row and transparent over the bottom one.
void drawHatches(GdiDC* dc)
{
    Gdi_SetBkColor(dc, Gdi_Rgb(0, 0, 128));
    for (int hatch = kGdiHsHorizontal; hatch <= kGdiHsDiagCross; ++hatch) {
        Tools t(dc, Gdi_CreatePen(kGdiPsSolid, 1, kGrey), Gdi_CreateHatchBrush(hatch, kGreen));
        int32_t x = 4 + 20 * hatch;
        Gdi_SetBkMode(dc, kGdiOpaque);
        Gdi_Rectangle(dc, x, 4, x + 18, 30);
        Gdi_SetBkMode(dc, kGdiTransparent);
        Gdi_Rectangle(dc, x, 34, x + 18, 60);
    }
}

// A monochrome mask as a flash bitmap is drawn: white shapes on black, a clear (black) hole.
void drawMask(GdiDC* dc)
{
    Tools t(dc, Gdi_GetStockPen(kGdiWhitePen), Gdi_GetStockBrush(kGdiWhiteBrush));
    Gdi_Ellipse(dc, 2, 2, 30, 30);
    GdiPoint triangle[] = {{34, 28}, {48, 2}, {62, 28}};
    Gdi_Polygon(dc, triangle, 3);
    Tools clear(dc, Gdi_GetStockPen(kGdiBlackPen), Gdi_GetStockBrush(kGdiBlackBrush));
    Gdi_Ellipse(dc, 10, 10, 22, 22);
}

struct Scene {
    const char* name;
    int32_t width;
    int32_t height;
    int bitsPerPixel;
    void (*draw)(GdiDC*);
};

const Scene kScenes[] = {
    {"lines", 128, 96, 32, drawLines},         {"curves", 128, 96, 32, drawCurves},
    {"rectangles", 128, 84, 32, drawRectangles}, {"polygons", 128, 128, 32, drawPolygons},
    {"hatches", 128, 64, 32, drawHatches},     {"mask", 64, 32, 1, drawMask},
};

class GoldenScene : public testing::TestWithParam<Scene> {};

} // namespace

TEST_P(GoldenScene, MatchesItsGoldenImage)
{
    const Scene& scene = GetParam();
    Canvas canvas(scene.width, scene.height, scene.bitsPerPixel);
    scene.draw(canvas.dc());
    EXPECT_TRUE(MatchesGolden(canvas.dc(), scene.name));
}

INSTANTIATE_TEST_SUITE_P(Gdi, GoldenScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// The canary golden is the "lines" scene with pixel (3, 2) changed: the comparison must notice,
// so a comparison that always passes cannot hide behind the goldens above.
TEST(GoldenCanary, DifferingGoldenIsReported)
{
    Canvas canvas(128, 96);
    drawLines(canvas.dc());
    if (updatingGoldens()) {
        Gdi_SetPixel(canvas.dc(), 3, 2, Gdi_Rgb(1, 2, 3));
        ASSERT_TRUE(Gdi_WritePng(canvas.dc(), goldenPath("canary").c_str()));
        return;
    }
    bool readable = false;
    PixelDiff diff = diffWithGolden(canvas.dc(), "canary", &readable);
    ASSERT_TRUE(readable);
    EXPECT_EQ(diff.count, 1);
    EXPECT_EQ(diff.x, 3);
    EXPECT_EQ(diff.y, 2);
    EXPECT_EQ(diff.expected, 0x010203u);
    EXPECT_FALSE(MatchesGolden(canvas.dc(), "canary"));
}
