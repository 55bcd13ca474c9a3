// The drawing conventions, pixel by pixel: end pixels of lines, right and bottom edges of filled
// figures, the top-left rule, pen widths, round ends, arc direction, dashes, fill rules, hatches.
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

constexpr GdiColor kRed = Gdi_Rgb(255, 0, 0);
constexpr GdiColor kBlue = Gdi_Rgb(0, 0, 255);

GdiPen* whitePen(int32_t width = 1) { return Gdi_CreatePen(kGdiPsSolid, width, kGdiWhite); }
GdiBrush* whiteBrush() { return Gdi_CreateSolidBrush(kGdiWhite); }
GdiBrush* noBrush() { return Gdi_GetStockBrush(kGdiNullBrush); }
GdiPen* noPen() { return Gdi_GetStockPen(kGdiNullPen); }

// Rows covered in column x.
int rowsAt(const Canvas& c, int32_t x)
{
    int n = 0;
    for (int32_t y = 0; y < c.surface().height; ++y)
        n += c.rgb(x, y) != 0;
    return n;
}

} // namespace

// A one-pixel line leaves its end pixel to the next segment: a closed path would otherwise XOR
// its corners away.
TEST(GdiLines, LineToLeavesOutTheEndPixel)
{
    Canvas c(8, 3);
    Tools t(c.dc(), whitePen(), noBrush());
    Gdi_MoveTo(c.dc(), 1, 1, nullptr);
    ASSERT_TRUE(Gdi_LineTo(c.dc(), 6, 1));
    EXPECT_EQ(c.art(), picture({"........", ".#####..", "........"}));
    GdiPoint at {};
    Gdi_GetCurrentPosition(c.dc(), &at);
    EXPECT_EQ(at.x, 6);
}

TEST(GdiLines, FortyFiveDegreesIsOnePixelPerRow)
{
    Canvas c(6, 6);
    Tools t(c.dc(), whitePen(), noBrush());
    Gdi_MoveTo(c.dc(), 0, 5, nullptr);
    Gdi_LineTo(c.dc(), 5, 0);
    EXPECT_EQ(c.art(), picture({"......", "....#.", "...#..", "..#...", ".#....", "#....."}));
}

// Drawing a segment the other way round covers the same pixels (ties round the same way), so an
// XOR figure drawn forwards is erased by drawing it backwards.
TEST(GdiLines, ReversedSegmentCoversTheSamePixels)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-5, 40);
    for (int i = 0; i < 300; ++i) {
        GdiPoint a {coordinate(random), coordinate(random)};
        GdiPoint b {coordinate(random), coordinate(random)};
        Canvas forward(36, 36);
        Canvas backward(36, 36);
        for (Canvas* c : {&forward, &backward}) {
            Tools t(c->dc(), whitePen(), noBrush());
            GdiPoint from = c == &forward ? a : b;
            GdiPoint to = c == &forward ? b : a;
            Gdi_MoveTo(c->dc(), from.x, from.y, nullptr);
            Gdi_LineTo(c->dc(), to.x, to.y);
            Gdi_SetPixel(c->dc(), to.x, to.y, kGdiWhite);
        }
        ASSERT_EQ(forward.art(), backward.art()) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
}

// A pen of width w covers w rows across a horizontal line: odd widths centre on the line, even
// ones reach one row further up (top edges are in, bottom edges out); the round ends reach half
// the width beyond the end points.
TEST(GdiLines, WidePenCoversItsWidthWithRoundEnds)
{
    struct Row {
        int32_t width;
        int rows;
        int32_t firstColumn;
        int32_t lastColumn;
    };
    const Row rows[] = {{1, 1, 4, 9}, {2, 2, 3, 10}, {3, 3, 3, 11}, {4, 4, 2, 11}, {5, 5, 2, 12}, {9, 9, 0, 14}};
    for (const Row& row : rows) {
        Canvas c(16, 12);
        Tools t(c.dc(), whitePen(row.width), noBrush());
        GdiPoint line[] = {{4, 5}, {10, 5}};
        Gdi_Polyline(c.dc(), line, 2);
        EXPECT_EQ(rowsAt(c, 7), row.rows) << "width " << row.width;
        int32_t first = 16;
        int32_t last = -1;
        for (int32_t x = 0; x < 16; ++x) {
            if (rowsAt(c, x) > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        EXPECT_EQ(first, row.firstColumn) << "width " << row.width;
        EXPECT_EQ(last, row.lastColumn) << "width " << row.width;
    }
}

// A wide line of no length is a dot as wide as the pen; a one-pixel one draws nothing.
TEST(GdiLines, ZeroLengthWideLineIsADot)
{
    Canvas c(12, 12);
    {
        Tools t(c.dc(), whitePen(6), noBrush());
        Gdi_MoveTo(c.dc(), 5, 5, nullptr);
        Gdi_LineTo(c.dc(), 5, 5);
    }
    // Samples exactly on the circle count on its top and left side only (the top-left rule).
    EXPECT_EQ(c.art(), picture({"............", "............", ".....#......", "...#####....", "...#####....",
                                "..######....", "...#####....", "...#####....", "............", "............",
                                "............", "............"}));
    EXPECT_EQ(rowsAt(c, 5), 6);
    Canvas thin(4, 4);
    Tools t(thin.dc(), whitePen(1), noBrush());
    Gdi_MoveTo(thin.dc(), 1, 1, nullptr);
    Gdi_LineTo(thin.dc(), 1, 1);
    EXPECT_EQ(thin.count(0xFFFFFF), 0);
}

// Dashes: 18 on, 6 off; the gaps take the background colour only in opaque mode.
TEST(GdiLines, DashedPenPaintsGapsOnlyWhenOpaque)
{
    for (int mode : {kGdiTransparent, kGdiOpaque}) {
        Canvas c(40, 1);
        Tools t(c.dc(), Gdi_CreatePen(kGdiPsDash, 1, kRed), noBrush());
        Gdi_SetBkMode(c.dc(), mode);
        Gdi_SetBkColor(c.dc(), kBlue);
        GdiPoint line[] = {{0, 0}, {40, 0}};
        Gdi_Polyline(c.dc(), line, 2);
        EXPECT_EQ(c.rgb(0, 0), 0xFF0000u);
        EXPECT_EQ(c.rgb(17, 0), 0xFF0000u);
        EXPECT_EQ(c.rgb(18, 0), mode == kGdiOpaque ? 0x0000FFu : 0u);
        EXPECT_EQ(c.rgb(23, 0), mode == kGdiOpaque ? 0x0000FFu : 0u);
        EXPECT_EQ(c.rgb(24, 0), 0xFF0000u);
    }
}

// Rectangle(1, 1, 5, 4) is the pixels 1..4 x 1..3 whatever the pen (right and bottom excluded).
TEST(GdiFigures, RectangleExcludesRightAndBottomEdges)
{
    for (bool withPen : {true, false}) {
        Canvas c(7, 5);
        Tools t(c.dc(), withPen ? whitePen() : noPen(), whiteBrush());
        ASSERT_TRUE(Gdi_Rectangle(c.dc(), 5, 4, 1, 1)) << "corners in any order";
        EXPECT_EQ(c.art(), picture({".......", ".####..", ".####..", ".####..", "......."})) << withPen;
    }
}

// Without a pen a polygon covers the samples inside by the top-left rule; its pen outline adds
// the right and bottom edges.
TEST(GdiFigures, PolygonFollowsTheTopLeftRule)
{
    GdiPoint square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Canvas bare(7, 6);
    {
        Tools t(bare.dc(), noPen(), whiteBrush());
        Gdi_Polygon(bare.dc(), square, 4);
    }
    EXPECT_EQ(bare.art(), picture({".......", ".####..", ".####..", ".####..", ".......", "......."}));
    Canvas outlined(7, 6);
    Tools t(outlined.dc(), whitePen(), whiteBrush());
    Gdi_Polygon(outlined.dc(), square, 4);
    EXPECT_EQ(outlined.art(), picture({".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}));
}

// Two triangles sharing a diagonal tile their rectangle: XOR leaves no pixel twice and none out.
TEST(GdiFigures, AbuttingPolygonsShareNoPixel)
{
    Canvas c(9, 7);
    Tools t(c.dc(), noPen(), whiteBrush());
    Gdi_SetRop2(c.dc(), kGdiR2XorPen);
    GdiPoint lower[] = {{0, 0}, {9, 7}, {0, 7}};
    GdiPoint upper[] = {{0, 0}, {9, 0}, {9, 7}};
    Gdi_Polygon(c.dc(), lower, 3);
    Gdi_Polygon(c.dc(), upper, 3);
    EXPECT_EQ(c.count(0xFFFFFF), 9 * 7);
}

// The same square traversed twice: alternate filling leaves it empty, winding fills it.
TEST(GdiFigures, FillModesDecideOverlaps)
{
    GdiPoint twice[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}, {5, 1}, {5, 5}, {1, 5}};
    for (int mode : {kGdiAlternate, kGdiWinding}) {
        Canvas c(6, 6);
        Tools t(c.dc(), noPen(), whiteBrush());
        Gdi_SetPolyFillMode(c.dc(), mode);
        Gdi_Polygon(c.dc(), twice, 8);
        EXPECT_EQ(c.count(0xFFFFFF), mode == kGdiAlternate ? 0 : 16);
    }
}

TEST(GdiFigures, EllipseIsRoundInItsBox)
{
    Canvas c(10, 10);
    {
        Tools t(c.dc(), noPen(), whiteBrush());
        Gdi_Ellipse(c.dc(), 0, 0, 10, 10);
    }
    EXPECT_EQ(c.art(), picture({"...####...", ".########.", ".########.", "##########", "##########",
                                "##########", "##########", ".########.", ".########.", "...####..."}));
    Canvas ring(10, 10);
    Tools t(ring.dc(), whitePen(), noBrush());
    Gdi_Ellipse(ring.dc(), 0, 0, 10, 10);
    EXPECT_EQ(ring.art(), picture({"...####...", ".##....##.", ".#......#.", "#........#", "#........#",
                                   "#........#", "#........#", ".#......#.", ".##....##.", "...####..."}));
}

TEST(GdiFigures, SmallestEllipsesArePixelsAndSquares)
{
    Canvas c(6, 6);
    Tools t(c.dc(), noPen(), whiteBrush());
    Gdi_Ellipse(c.dc(), 1, 1, 2, 2);
    Gdi_Ellipse(c.dc(), 3, 3, 5, 5);
    EXPECT_EQ(c.art(), picture({"......", ".#....", "......", "...##.", "...##.", "......"}));
}

// Arcs run counter-clockwise on the screen: from east to north is the upper right quarter, and
// the reverse the other three quarters; together they are the ellipse's outline once.
TEST(GdiFigures, ArcRunsCounterClockwiseOnTheScreen)
{
    Canvas quarter(10, 10);
    {
        Tools t(quarter.dc(), whitePen(), noBrush());
        Gdi_Arc(quarter.dc(), 0, 0, 10, 10, 100, 4, 4, -100);
    }
    EXPECT_EQ(quarter.art(), picture({".....##...", ".......##.", "........#.", ".........#", ".........#",
                                      "..........", "..........", "..........", "..........", ".........."}));
    Canvas both(10, 10);
    Tools t(both.dc(), whitePen(), noBrush());
    Gdi_SetRop2(both.dc(), kGdiR2XorPen);
    Gdi_Arc(both.dc(), 0, 0, 10, 10, 100, 4, 4, -100);
    Gdi_Arc(both.dc(), 0, 0, 10, 10, 4, -100, 100, 4);
    Canvas ellipse(10, 10);
    Tools e(ellipse.dc(), whitePen(), noBrush());
    Gdi_Ellipse(ellipse.dc(), 0, 0, 10, 10);
    EXPECT_EQ(both.art(), ellipse.art());
}

TEST(GdiFigures, ArcWithEqualDirectionsIsTheWholeEllipse)
{
    Canvas arc(10, 10);
    Canvas ellipse(10, 10);
    Tools a(arc.dc(), whitePen(), noBrush());
    Tools e(ellipse.dc(), whitePen(), noBrush());
    Gdi_Arc(arc.dc(), 0, 0, 10, 10, 5, 4, 6, 3); // both up and to the right at 45 degrees
    Gdi_Ellipse(ellipse.dc(), 0, 0, 10, 10);
    EXPECT_EQ(arc.art(), ellipse.art());
}

// A hatch paints its lines in the brush colour and, in opaque mode only, the rest in the
// background colour.
TEST(GdiFigures, HatchBackgroundFollowsTheBackgroundMode)
{
    for (int mode : {kGdiTransparent, kGdiOpaque}) {
        Canvas c(16, 16);
        Tools t(c.dc(), noPen(), Gdi_CreateHatchBrush(kGdiHsHorizontal, kRed));
        Gdi_SetBkMode(c.dc(), mode);
        Gdi_SetBkColor(c.dc(), kBlue);
        Gdi_Rectangle(c.dc(), 0, 0, 16, 16);
        EXPECT_EQ(c.rgb(3, 0), 0xFF0000u);
        EXPECT_EQ(c.rgb(3, 8), 0xFF0000u);
        EXPECT_EQ(c.rgb(3, 4), mode == kGdiOpaque ? 0x0000FFu : 0u);
        EXPECT_EQ(c.count(0xFF0000), 32);
    }
}

// SetPixel writes the colour as it is, whatever the raster mode; both answer "outside" beyond
// the surface and the clip rectangle.
TEST(GdiPixels, SetPixelIgnoresRasterModeAndClips)
{
    Canvas c(4, 4);
    Gdi_SetRop2(c.dc(), kGdiR2XorPen);
    ASSERT_TRUE(Gdi_SetPixel(c.dc(), 1, 1, kRed));
    ASSERT_TRUE(Gdi_SetPixel(c.dc(), 1, 1, kRed));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 1, 1), kRed);
    EXPECT_FALSE(Gdi_SetPixel(c.dc(), 4, 0, kRed));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), -1, 0), kGdiInvalidColor);
    GdiRect clip {2, 2, 4, 4};
    Gdi_SetClipRect(c.dc(), &clip);
    EXPECT_FALSE(Gdi_SetPixel(c.dc(), 1, 1, kBlue));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 1, 1), kGdiInvalidColor);
}

// The clip rectangle bounds every figure.
TEST(GdiPixels, ClipRectangleBoundsDrawing)
{
    Canvas c(8, 8);
    Tools t(c.dc(), whitePen(3), whiteBrush());
    GdiRect clip {2, 3, 5, 6};
    Gdi_SetClipRect(c.dc(), &clip);
    Gdi_Ellipse(c.dc(), -10, -10, 20, 20);
    GdiPoint line[] = {{0, 0}, {7, 7}};
    Gdi_Polyline(c.dc(), line, 2);
    EXPECT_EQ(c.count(0xFFFFFF), 9);
    GdiRect box {};
    ASSERT_TRUE(Gdi_GetClipBox(c.dc(), &box));
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 6);
}

TEST(GdiPixels, BadArgumentsAreRefused)
{
    Canvas c(4, 4);
    GdiPoint one[] = {{0, 0}};
    int32_t counts[] = {2, 1};
    GdiPoint three[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(Gdi_Polyline(c.dc(), one, 1));
    EXPECT_FALSE(Gdi_Polygon(c.dc(), nullptr, 3));
    EXPECT_FALSE(Gdi_PolyPolyline(c.dc(), three, counts, 2)) << "every polyline needs two points";
    EXPECT_FALSE(Gdi_Rectangle(nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(Gdi_Rectangle(c.dc(), 1, 1, 1, 3)) << "an empty box is valid and draws nothing";
    EXPECT_EQ(c.count(0), 16);
}
