#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "model/geom_box.h"
#include "model/vertex.h"
#include "vertex_build.h"

namespace {

// Halves round away from zero; values past 32 bits saturate and NaN gives 0, at the edges of the
// range as well as far beyond them.
TEST(GeomRound, HalvesAwayFromZeroAndSaturatesAtTheEdges)
{
    const struct {
        double value;
        int32_t rounded;
    } rows[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 1},
        {-0.5, -1},
        {1.4999, 1},
        {-1.5, -2},
        {0.49999999999999994, 1}, // the half added rounds up to 1 in doubles
        {2147483646.4, 2147483646},
        {2147483646.5, 2147483647},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, 2147483647},
        {2147483648.0, 2147483647},
        {1e300, 2147483647},
        {-2147483647.5, INT32_MIN},
        {-2147483648.0, INT32_MIN},
        {-2147483648.4, INT32_MIN},
        {-2147483649.5, INT32_MIN},
        {-1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Geom_Round(r.value), r.rounded) << r.value;
}

// The nearest a square can come below the next one, (s + 1)^2 - 1 = (2k^2)^2 + (2k)^2 for s = 2k^2,
// must still give s, on both sides of 2^50 (where the root is taken without the exact checks below
// and with them above).
TEST(GeomDistance, JustBelowTheNextSquareIsTruncated)
{
    for (int64_t k = 3000; k <= 5000; ++k) {
        const auto s = static_cast<int32_t>(2 * k * k);
        const auto leg = static_cast<int32_t>(2 * k);
        ASSERT_EQ(Geom_Distance(0, 0, s, leg), s) << k;
        ASSERT_EQ(Geom_Distance(-leg, s, 0, 0), s) << k;
        ASSERT_EQ(Geom_Distance(0, 0, s, leg + 1), s + 1) << k; // a square or more past it
    }
}

TEST(GeomDistance, TruncatedAndExactNearTheLimit)
{
    struct Row {
        int32_t x1, y1, x2, y2, d;
    };
    const Row rows[] = {
        {0, 0, 1, 1, 1},
        {0, 0, 2, 3, 3},
        {0, 0, 0, -7, 7},
        {-715000000, 0, 715000000, 0, 1430000000},
        // 429e6 and 572e6 make exactly 715e6; one unit more stays below 715e6 + 1.
        {0, 0, 429000000, 572000000, 715000000},
        {0, 0, 429000000, 572000001, 715000000},
        // sqrt(2 * 1430000000^2) = 2022325394.2 truncated; a double square root of the rounded sum
        // may land on either side of an integer, the exact root never does.
        {-715000000, -715000000, 715000000, 715000000, 2022325394},
        // Far outside the coordinate range (text laid out at an extreme size): the squares do not
        // overflow and the distance is held at the largest 32-bit value.
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, 0, INT32_MAX, 0, INT32_MAX},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Geom_Distance(r.x1, r.y1, r.x2, r.y2), r.d) << r.x2 << ", " << r.y2;
}

TEST(GeomDistance, PointToSegmentPrefersTheFootThenP2)
{
    struct Row {
        int32_t px, py, x1, y1, x2, y2, flag, d, nx, ny;
    };
    const Row rows[] = {
        {20, 3, 0, 0, 10, 10, 1, 12, 10, 10},
        {20, 3, 0, 0, 10, 10, 0, 12, 12, 12}, // the foot (11.5, 11.5) rounds half away from zero
        {3, 4, 0, 0, 0, 0, 1, 5, 0, 0},
        {3, 4, 0, 0, 0, 0, 0, 3, 0, 4},
        {5, 5, 0, 0, 10, 0, 1, 5, 5, 0},
        {-5, 0, 0, 0, 10, 0, 1, 5, 0, 0},
        {5, 3, 10, 0, 0, 0, 1, 3, 5, 0},
    };
    for (const Row& r : rows) {
        GeomPoint n = {};
        EXPECT_EQ(Geom_PointSegmentDistance(r.px, r.py, r.x1, r.y1, r.x2, r.y2, r.flag, &n), r.d)
            << r.px << "," << r.py << " flag " << r.flag;
        EXPECT_EQ(n.x, r.nx);
        EXPECT_EQ(n.y, r.ny);
    }
}

TEST(GeomDistance, PointToPathWritesNothingForFewerThanTwoVertices)
{
    SList* one = MakeList({{5, 5}});
    GeomPoint p = {77, 77};
    EXPECT_EQ(Geom_PointPathDistance(0, 0, one, &p), 715000000);
    EXPECT_EQ(p.x, 77);
    SList* path = MakeList({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(Geom_PointPathDistance(12, 5, path, &p), 2);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(Geom_PathLength(path), 20);
    EXPECT_EQ(Geom_PathLength(one), 0);
    Vtx_FreeList(one, 1);
    Vtx_FreeList(path, 1);
}

TEST(GeomDistance, PointToBoxIsNegativeInsideAndZeroOnAnEdge)
{
    struct Row {
        int32_t px, py, d, nx, ny;
    };
    const Row rows[] = {
        {5, 5, -5, 5, 10}, {2, 5, -2, 0, 5}, {13, 14, 5, 10, 10}, {5, 10, 0, 5, 10},
        {5, -3, 3, 5, 0},  {-4, 5, 4, 0, 5}, {-3, -4, 5, 0, 0},
    };
    for (const Row& r : rows) {
        GeomPoint n = {};
        EXPECT_EQ(Geom_PointBoxDistance(r.px, r.py, Box{0, 10, 10, 0}, &n), r.d) << r.px << "," << r.py;
        EXPECT_EQ(n.x, r.nx);
        EXPECT_EQ(n.y, r.ny);
    }
}

TEST(GeomDistance, PointToBoxTiesGoToTopThenRight)
{
    GeomPoint n = {};
    // Inside and equally far from top and bottom: the top; the nearer side edge replaces it only
    // when strictly nearer, and of two equal side edges the right one is taken.
    EXPECT_EQ(Geom_PointBoxDistance(5, 10, Box{0, 20, 10, 0}, &n), -5);
    EXPECT_EQ(n.x, 10);
    EXPECT_EQ(n.y, 10);
    EXPECT_EQ(Geom_PointBoxDistance(5, 5, Box{0, 10, 20, 0}, &n), -5);
    EXPECT_EQ(n.x, 5);
    EXPECT_EQ(n.y, 10) << "a side edge just as near does not replace the top";
}

TEST(GeomDistance, PointTowardsGivesTheRemainingLength)
{
    struct Row {
        int32_t x1, y1, x2, y2, d, ox, oy, rest;
    };
    const Row rows[] = {{0, 0, 100, 0, 30, 70, 0, 70}, {0, 0, 100, 0, 130, -30, 0, -30}, {0, 0, 0, 0, 30, 30, 0, 0}};
    for (const Row& r : rows) {
        GeomPoint o = {};
        EXPECT_EQ(Geom_PointTowards(r.x1, r.y1, r.x2, r.y2, r.d, &o), r.rest);
        EXPECT_EQ(o.x, r.ox);
        EXPECT_EQ(o.y, r.oy);
    }
}

TEST(GeomDistance, PointToArcRadialOrNearerEnd)
{
    const GeomPoint c = {0, 0}, s = {10, 0}, e = {-10, 0}; // the upper half circle
    struct Row {
        GeomPoint p;
        int32_t d;
        GeomPoint near;
    };
    const Row rows[] = {
        {{0, 30}, 20, {0, 10}},   {{0, 4}, -6, {0, 10}},   {{0, 0}, 10, {10, 0}},
        {{3, -20}, 21, {10, 0}}, {{-3, -20}, 21, {-10, 0}}, {{0, -20}, 22, {10, 0}},
    };
    for (const Row& r : rows) {
        GeomPoint n = {};
        EXPECT_EQ(Geom_PointArcDistance(r.p, c, s, e, &n), r.d) << r.p.x << "," << r.p.y;
        EXPECT_EQ(n.x, r.near.x);
        EXPECT_EQ(n.y, r.near.y);
    }
    GeomPoint n = {};
    EXPECT_EQ(Geom_PointArcDistanceDir(GeomPoint{0, -30}, c, s, e, 1, &n), 20) << "clockwise: the lower half";
    EXPECT_EQ(n.y, -10);
}

TEST(GeomDistance, SegmentsThatMeetGiveZeroAndWriteNothing)
{
    GeomPoint a = {5, 5}, b = {5, 5};
    EXPECT_EQ(Geom_SegmentsDistance({0, 0}, {10, 10}, {0, 10}, {10, 0}, &a, &b), 0);
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(Geom_SegmentsDistance({0, 0}, {10, 0}, {20, 5}, {30, 5}, &a, &b), 11);
    EXPECT_EQ(a.x, 10) << "out1 on the first segment";
    EXPECT_EQ(b.x, 20);
    EXPECT_EQ(Geom_SegmentsDistance({0, 0}, {10, 0}, {3, 4}, {6, 9}, &a, &b), 4);
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(b.y, 4);
}

} // namespace
