// Coordinates near +-2^31: figures far larger than the surface are clipped before any pixel is
// visited, never overflow (the suite runs under UBSan), land exactly where the exact geometry
// puts them, and cost what their visible part costs.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <random>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    GdiPoint points[] = {{x0, y0}, {x1, y1}};
    Gdi_Polyline(dc, points, 2);
}

// Whether pixel (x, y) lies in the ellipse of a box, by the top-left rule, tested on its own in
// half-pixel units: X^2 B^2 + Y^2 A^2 against A^2 B^2.
bool insideEllipse(int64_t l, int64_t t, int64_t r, int64_t b, int64_t x, int64_t y)
{
    using U = unsigned __int128;
    __int128 xx = 2 * static_cast<__int128>(x) - (l + r - 1);
    __int128 yy = 2 * static_cast<__int128>(y) - (t + b - 1);
    U a = static_cast<U>(r - l);
    U bb = static_cast<U>(b - t);
    U ax = static_cast<U>(xx < 0 ? -xx : xx);
    U ay = static_cast<U>(yy < 0 ? -yy : yy);
    if (ay >= bb || ax > a)
        return false;
    U lhs = ax * ax * (bb * bb) + ay * ay * (a * a);
    U rhs = a * a * (bb * bb);
    if (lhs != rhs)
        return lhs < rhs;
    return xx < 0 || (xx == 0 && yy < 0);
}

} // namespace

TEST(GdiHugeCoordinates, DiagonalsAcrossTheWholeRangeHitExactPixels)
{
    Canvas c(64, 64);
    Tools t(c.dc(), Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    line(c.dc(), kMin, kMin, kMax, kMax);
    for (int32_t i = 0; i < 64; ++i)
        EXPECT_EQ(c.rgb(i, i), 0xFFFFFFu) << i;
    EXPECT_EQ(c.count(0xFFFFFF), 64);
    Canvas anti(64, 64);
    Tools a(anti.dc(), Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    line(anti.dc(), kMin + 63, kMax, kMax, kMin + 63); // x + y = 62 all along
    for (int32_t x = 0; x <= 62; ++x)
        EXPECT_EQ(anti.rgb(x, 62 - x), 0xFFFFFFu) << x;
    EXPECT_EQ(anti.count(0xFFFFFF), 63);
}

// From x = -2^31 to 2^31 - 1 rising 10 rows, the stretch over the surface lies just past the
// middle of the rise: y = 10 + 5.5 + a little, rounded to row 15.
TEST(GdiHugeCoordinates, ShallowHugeLineRoundsExactly)
{
    Canvas c(64, 32);
    Tools t(c.dc(), Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    line(c.dc(), kMin, 10, kMax, 20);
    for (int32_t x = 0; x < 64; ++x)
        EXPECT_EQ(c.rgb(x, 15), 0xFFFFFFu) << x;
    EXPECT_EQ(c.count(0xFFFFFF), 64);
}

// Figures whose corners lie at the ends of the range cover the surface, or the exact part of it.
TEST(GdiHugeCoordinates, HugeFiguresCoverTheSurface)
{
    using Draw = void (*)(GdiDC*);
    const Draw figures[] = {
        [](GdiDC* dc) { Gdi_Rectangle(dc, kMin, kMin, kMax, kMax); },
        [](GdiDC* dc) { Gdi_Ellipse(dc, kMin, kMin, kMax, kMax); },
        [](GdiDC* dc) { Gdi_RoundRect(dc, kMin, kMin, kMax, kMax, kMax, kMax); },
        [](GdiDC* dc) {
            GdiPoint triangle[] = {{kMin, kMin}, {kMax, 0}, {kMin, kMax}};
            Gdi_Polygon(dc, triangle, 3);
        },
    };
    for (Draw draw : figures) {
        Canvas c(48, 32);
        Tools t(c.dc(), Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kGdiWhite));
        draw(c.dc());
        EXPECT_EQ(c.count(0xFFFFFF), 48 * 32);
    }
}

// Wide pens along huge paths: a 9-pixel horizontal band, arcs and outlines of huge ellipses that
// do not touch the surface leave it alone.
TEST(GdiHugeCoordinates, WidePensAlongHugePaths)
{
    Canvas band(40, 40);
    {
        Tools t(band.dc(), Gdi_CreatePen(kGdiPsSolid, 9, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
        line(band.dc(), kMin, 20, kMax, 20);
    }
    for (int32_t y = 0; y < 40; ++y)
        EXPECT_EQ(band.rgb(17, y), y >= 16 && y <= 24 ? 0xFFFFFFu : 0u) << y;
    Canvas far(40, 40);
    Tools t(far.dc(), Gdi_CreatePen(kGdiPsSolid, 7, kGdiWhite), Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_Ellipse(far.dc(), kMin, kMin, kMax, kMax);
    Gdi_Arc(far.dc(), kMin, kMin, kMax, kMax, kMax, 0, 0, kMin);
    Gdi_RoundRect(far.dc(), kMin, kMin, kMax, kMax, 1 << 30, 1 << 30);
    EXPECT_EQ(far.count(0xFFFFFF), 0);
}

// The edge of huge ellipses crossing the surface, pixel for pixel against the exact predicate.
TEST(GdiHugeCoordinates, HugeEllipseEdgeIsExact)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> radius(1000, kMax / 2 - 64);
    for (int i = 0; i < 40; ++i) {
        int32_t rx = radius(random);
        int32_t ry = radius(random);
        // Boxes placed so that the left or the top edge of the ellipse runs through the surface.
        int64_t l = i % 2 ? 20 - static_cast<int64_t>(random() % 16) : -int64_t {rx} + 5;
        int64_t t = i % 2 ? -int64_t {ry} + 17 : 10 - static_cast<int64_t>(random() % 8);
        int64_t r = l + 2 * int64_t {rx};
        int64_t b = t + 2 * int64_t {ry};
        Canvas c(32, 32);
        Tools tools(c.dc(), Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kGdiWhite));
        Gdi_Ellipse(c.dc(), static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                    static_cast<int32_t>(b));
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(c.rgb(x, y) != 0, insideEllipse(l, t, r, b, x, y)) << i << ": " << x << "," << y;
        }
    }
}

// Everything above at once, many times: the cost is that of the visible pixels.
TEST(GdiHugeCoordinates, HugeFiguresAreFast)
{
    Canvas c(200, 150);
    Tools t(c.dc(), Gdi_CreatePen(kGdiPsSolid, 5, kGdiWhite), Gdi_CreateSolidBrush(Gdi_Rgb(9, 9, 9)));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        line(c.dc(), kMin, kMin + i, kMax, kMax - i);
        Gdi_Ellipse(c.dc(), kMin, kMin + i, kMax, kMax);
        Gdi_Arc(c.dc(), kMin + i, kMin, kMax, kMax, kMax, 0, 0, kMax);
        GdiPoint star[] = {{kMin, kMin}, {kMax, kMin + i}, {0, kMax}, {kMin + i, 0}, {kMax, kMax}};
        Gdi_Polygon(c.dc(), star, 5);
        Gdi_RoundRect(c.dc(), kMin, kMin, kMax - i, kMax, kMax, kMax);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << "even with sanitizers, huge figures cost what their visible part costs";
}
