// Painting by pixel centres: the pixels a shape sets add up to its area whatever its size and phase
// against the grid, edges on a row or column of centres count once, and strokes and flashes of
// the layer walk come out at their drawn sizes.
#include "raster/ras_centre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/mem_alloc.h"

namespace ras_centre_test {

constexpr int32_t kP = 100;
constexpr double kPi = 3.141592653589793;

class RasCentreTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Ras_NewBitmap(&b_, kP, 400 * kP, 400 * kP), kRasOk); // 401 x 401
        Ras_SetOrigin(b_, 0, 0);                                       // pixel (c, r) centred at (100 c, 100 r)
    }
    void TearDown() override { Ras_FreeBitmap(&b_); }
    int64_t convex(std::vector<RasCentrePoint> pts, double radius)
    {
        Ras_ClearBitmap(b_);
        Ras_CentreFillConvex(b_, RasCentreConvex{std::move(pts), radius}, 1);
        return Ras_CountSet(b_);
    }
    RasterBitmap* b_ = nullptr;
};

// A rectangle whose edges lie on centres: the left and bottom ones count, the right and top ones
// do not; half a pixel on the same shape counts the same number.
TEST_F(RasCentreTest, EdgesOnCentresCountOnce)
{
    struct Row {
        double x0, y0, x1, y1;
        int64_t pixels;
    };
    const Row rows[] = {
        {1000, 1000, 1800, 1300, 8 * 3},  // edges on centres
        {1050, 1050, 1850, 1350, 8 * 3},  // edges between centres
        {1000, 1000, 1787, 1300, 8 * 3},  // 7.87 pixels wide: the eighth centre at 1700 is inside
        {1000, 1000, 1700, 1300, 7 * 3},  // the right edge on a centre leaves it out
        {1001, 1000, 1787, 1300, 7 * 3},  // the left edge just past a centre leaves that one out
        {1000, 1000, 1000, 1300, 0},      // no width
    };
    for (const Row& r : rows)
        EXPECT_EQ(convex({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}, 0), r.pixels)
            << r.x0 << " " << r.x1;
    // Two rectangles that abut share no pixel.
    Ras_ClearBitmap(b_);
    Ras_CentreFillConvex(b_, RasCentreConvex{{{1000, 1000}, {1350, 1000}, {1350, 1300}, {1000, 1300}}, 0}, 1);
    Ras_CentreFillConvex(b_, RasCentreConvex{{{1350, 1000}, {1800, 1000}, {1800, 1300}, {1350, 1300}}, 0}, 1);
    EXPECT_EQ(Ras_CountSet(b_), 8 * 3);
}

// Shapes far larger than a pixel, at odd phases: their pixels are their areas within the
// boundary's share.
TEST_F(RasCentreTest, PixelsAddUpToTheArea)
{
    struct Row {
        const char* what;
        std::vector<RasCentrePoint> pts;
        double radius, area; // square pixels
    };
    const double len = 150.37, w = 7.874; // a 0.2 mm track 150 pixels long, pixels of a mil
    const Row rows[] = {
        {"disc", {{20017, 20033}}, 6000.3, kPi * 60.003 * 60.003},
        {"slanted track", {{5031, 5007}, {5031 + 0.6 * len * kP, 5007 + 0.8 * len * kP}}, w * kP / 2,
         len * w + kPi * w * w / 4},
        {"turned square", {{20000, 10000}, {30000, 20000}, {20000, 30000}, {10000, 20000}}, 0, 20000.0},
        {"rounded rectangle", {{10000, 10000}, {30000, 10000}, {30000, 20000}, {10000, 20000}}, 1000,
         200 * 100 + 2 * (200 + 100) * 10 + kPi * 100},
    };
    for (const Row& r : rows) {
        const double pixels = double(convex(r.pts, r.radius));
        // Along a boundary of length L the miscount is at most a pixel a row or column crossed.
        EXPECT_NEAR(pixels, r.area, std::max(2.0, r.area * 0.01)) << r.what;
    }
    // A level track covers 7 or 8 rows of centres by where it lies against them; over the phases
    // of a pixel its count averages its area.
    double sum = 0;
    constexpr int kPhases = 64;
    for (int k = 0; k < kPhases; ++k) {
        const double x = 5000 + std::fmod(k * 0.618034, 1.0) * kP, y = 10000 + k * kP / double(kPhases);
        const int64_t n = convex({{x, y}, {x + len * kP, y}}, w * kP / 2);
        EXPECT_GE(n, 7 * 150) << k;
        EXPECT_LE(n, 8 * 152 + 50) << k; // and the round ends
        sum += double(n);
    }
    EXPECT_NEAR(sum / kPhases, len * w + kPi * w * w / 4, 0.003 * len * w);
}

TEST_F(RasCentreTest, PolygonsWithVoidsByNonzeroWinding)
{
    std::vector<RasCentrePolygon> polys(1);
    Ras_CentreAddRing(&polys[0], {{1000, 1000}, {11000, 1000}, {11000, 11000}, {1000, 11000}}, false);
    // The void given counter-clockwise is turned clockwise.
    Ras_CentreAddRing(&polys[0], {{3000, 3000}, {5000, 3000}, {5000, 5000}, {3000, 5000}}, true);
    Ras_ClearBitmap(b_);
    Ras_CentreFillPolygons(b_, polys, 1);
    EXPECT_EQ(Ras_CountSet(b_), 100 * 100 - 20 * 20);
    // The value 0 clears by the same rule.
    Ras_CentreFillPolygons(b_, polys, 0);
    EXPECT_EQ(Ras_CountSet(b_), 0);
}

} // namespace ras_centre_test
