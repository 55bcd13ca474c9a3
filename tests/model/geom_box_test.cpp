#include "model/geom_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<int32_t> V(const Box& b) { return {b.xmin, b.ymax, b.xmax, b.ymin}; }

TEST(GeomBox, EmptyBoxIsNeutralForPointsAndUnions)
{
    Box b = kGeomEmptyBox;
    Geom_BoxAddPoint(&b, GeomPoint{3, 4});
    EXPECT_EQ(V(b), (std::vector<int32_t>{3, 4, 3, 4}));
    Box c = {-5, 9, 2, 1};
    Geom_BoxUnion(&c, &kGeomEmptyBox);
    EXPECT_EQ(V(c), (std::vector<int32_t>{-5, 9, 2, 1}));
    Box d = {0, 10, 10, 0};
    const Box far = {20, 30, 30, 20};
    Geom_BoxIntersect(&d, &far);
    EXPECT_GT(d.xmin, d.xmax) << "boxes that do not meet give an inverted box";
}

TEST(GeomBox, ContainmentOverlapAndCrossing)
{
    struct Row {
        Box a, b;
        int inBox, overlap, cross;
    };
    const Row rows[] = {
        {{0, 10, 10, 0}, {0, 10, 10, 0}, 1, 1, 0},
        {{2, 8, 8, 2}, {0, 10, 10, 0}, 1, 1, 0},
        {{0, 10, 10, 0}, {2, 8, 8, 2}, 2, 1, 0},
        {{0, 10, 10, 0}, {10, 10, 20, 0}, 0, 1, 1}, // a shared edge overlaps but neither holds the other
        {{0, 10, 10, 0}, {5, 15, 15, 5}, 0, 1, 1},
        {{0, 10, 10, 0}, {11, 10, 20, 0}, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Geom_BoxInBox(r.a, r.b), r.inBox) << V(r.a)[0] << " " << V(r.b)[0];
        EXPECT_EQ(Geom_BoxesOverlap(r.a, r.b), r.overlap);
        EXPECT_EQ(Geom_BoxesCross(r.a, r.b), r.cross);
    }
}

TEST(GeomBox, HalvingTruncatesTowardZero)
{
    GeomPoint m = {};
    Geom_Midpoint(-3, -3, 0, 0, &m);
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    Box b = {-3, 4, 0, -1};
    Geom_CentreBoxAt(&b, 0, 0);
    EXPECT_EQ(V(b), (std::vector<int32_t>{-2, 3, 1, -2}));
    EXPECT_EQ(Geom_CentreBoxAt(nullptr, 0, 0), nullptr);
    EXPECT_EQ(Geom_OffsetBox(nullptr, 1, 1), nullptr);
}

TEST(GeomBox, ConstructionAndUpdate)
{
    Box b = {};
    Geom_BoxAroundPointXY(&b, 10, 20, 3, 4);
    EXPECT_EQ(V(b), (std::vector<int32_t>{7, 24, 13, 16}));
    Geom_InflateBox(&b, -1, 2);
    EXPECT_EQ(V(b), (std::vector<int32_t>{8, 26, 12, 14}));
    Geom_OffsetBox(&b, 2, -2);
    EXPECT_EQ(V(b), (std::vector<int32_t>{10, 24, 14, 12}));
    EXPECT_EQ(V(Geom_MakeBox(GeomPoint{5, -1}, GeomPoint{-2, 7})), (std::vector<int32_t>{-2, 7, 5, -1}));
    Box n = {5, -1, -2, 7};
    Geom_NormalizeBox(&n);
    EXPECT_EQ(V(n), (std::vector<int32_t>{-2, 7, 5, -1}));
    GeomPoint ll = {}, ur = {};
    Geom_SortCorners(5, -1, -2, 7, &ll, &ur);
    EXPECT_EQ(ll.x, -2);
    EXPECT_EQ(ur.y, 7);
    Geom_BoxFromCorners(&b, ll, ur);
    EXPECT_EQ(V(b), (std::vector<int32_t>{-2, 7, 5, -1}));
}

TEST(GeomBox, SumsBeyondInt32SaturateInsteadOfWrapping)
{
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    Box b = {big - 1, big - 1, big - 1, big - 1};
    Geom_OffsetBox(&b, 10, 10);
    EXPECT_EQ(b.xmax, big);
    GeomPoint p = Geom_AddOffset(-big, 0, -10, 0);
    EXPECT_EQ(p.x, std::numeric_limits<int32_t>::min());
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();

// Growth, each side on its own: a wrapped sum near the int32 ends turned a box inside out (and
// was undefined behaviour), so every row near a limit must come out saturated.
TEST(GeomBoxGrow, GrowsShrinksAndSaturatesAtTheInt32Range)
{
    struct Row {
        Box in;
        int64_t dx, dy;
        std::vector<int32_t> out;
    } rows[] = {
        {{0, 10, 10, 0}, 5, 5, {-5, 15, 15, -5}},
        {{0, 10, 10, 0}, 2, 7, {-2, 17, 12, -7}},  // x and y apart
        {{0, 10, 10, 0}, -5, -5, {5, 5, 5, 5}},    // shrunk to its centre point
        {{0, 10, 10, 0}, -6, -6, {6, 4, 4, 6}},    // past it: inverted
        {{0, 10, 10, 0}, 0, 0, {0, 10, 10, 0}},
        {{kMax - 10, kMax - 1, kMax - 1, kMax - 10}, 1, 1, {kMax - 11, kMax, kMax, kMax - 11}}, // just reaches
        {{kMax - 10, kMax - 1, kMax - 1, kMax - 10}, 2, 2, {kMax - 12, kMax, kMax, kMax - 12}}, // beyond
        {{kMin + 1, 0, 0, kMin + 1}, 1, 1, {kMin, 1, 1, kMin}},
        {{kMin + 1, 0, 0, kMin + 1}, 2, 2, {kMin, 2, 2, kMin}},
        {{-5, 5, 5, -5}, kHuge, kHuge, {kMin, kMax, kMax, kMin}},   // no 64-bit overflow either
        {{-5, 5, 5, -5}, -kHuge, -kHuge, {kMax, kMin, kMin, kMax}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(V(Geom_BoxGrownXY(r.in, r.dx, r.dy)), r.out) << r.dx << " " << r.dy;
        if (r.dx == r.dy) {
            EXPECT_EQ(V(Geom_BoxGrown(r.in, r.dx)), r.out) << r.dx;
        }
    }
}

// Boxes handed on to the polygon engine stay within the coordinate limit: just below, at and
// beyond it.
TEST(GeomBoxGrow, InLimitStopsAtTheCoordinateLimit)
{
    constexpr int32_t L = kGeomLimit;
    EXPECT_EQ(V(Geom_BoxGrownInLimit({-L + 2, L - 2, L - 2, -L + 2}, 1)), (std::vector<int32_t>{-L + 1, L - 1, L - 1, -L + 1}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({-L + 2, L - 2, L - 2, -L + 2}, 2)), (std::vector<int32_t>{-L, L, L, -L}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({-L + 2, L - 2, L - 2, -L + 2}, 3)), (std::vector<int32_t>{-L, L, L, -L}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({0, 10, 10, 0}, 3)), (std::vector<int32_t>{-3, 13, 13, -3}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({0, 10, 10, 0}, -3)), (std::vector<int32_t>{3, 7, 7, 3}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({0, 10, 10, 0}, kHuge)), (std::vector<int32_t>{-L, L, L, -L}));
    EXPECT_EQ(V(Geom_BoxGrownInLimit({0, 10, 10, 0}, -kHuge)), (std::vector<int32_t>{L, -L, -L, L}));
}

TEST(GeomBoxGrow, BoxAtAPointKeepsItsHalvesApartAndSaturates)
{
    EXPECT_EQ(V(Geom_BoxAt({10, 20}, 3, 4)), (std::vector<int32_t>{7, 24, 13, 16}));
    EXPECT_EQ(V(Geom_BoxAt({kMax, kMin}, 1, 1)), (std::vector<int32_t>{kMax - 1, kMin + 1, kMax, kMin}));
    Box b = {};
    Geom_BoxAroundPointXY(&b, 0, 0, kMin, kMin); // a negated minimum no longer overflows
    EXPECT_EQ(V(b), (std::vector<int32_t>{kMax, kMin, kMin, kMax}));
    EXPECT_EQ(Geom_BoxAroundPointXY(nullptr, 0, 0, 1, 1), nullptr);
}

// Two boxes: meeting (touching edges and corners meet), holding, their union and their common part.
TEST(GeomBoxPairs, MeetHoldUniteAndIntersect)
{
    struct Row {
        Box a, b;
        int overlap, aHoldsB;
        std::vector<int32_t> both, common;
    } rows[] = {
        {{0, 10, 10, 0}, {0, 10, 10, 0}, 1, 1, {0, 10, 10, 0}, {0, 10, 10, 0}},          // equal
        {{0, 10, 10, 0}, {2, 8, 8, 2}, 1, 1, {0, 10, 10, 0}, {2, 8, 8, 2}},              // inside
        {{0, 10, 10, 0}, {0, 10, 11, 0}, 1, 0, {0, 10, 11, 0}, {0, 10, 10, 0}},          // out by one unit
        {{0, 10, 10, 0}, {10, 10, 20, 0}, 1, 0, {0, 10, 20, 0}, {10, 10, 10, 0}},        // a shared edge
        {{0, 10, 10, 0}, {10, 20, 20, 10}, 1, 0, {0, 20, 20, 0}, {10, 10, 10, 10}},      // a shared corner
        {{0, 10, 10, 0}, {11, 10, 20, 0}, 0, 0, {0, 10, 20, 0}, {11, 10, 10, 0}},        // one unit apart in x
        {{0, 10, 10, 0}, {0, 21, 10, 11}, 0, 0, {0, 21, 10, 0}, {0, 10, 10, 11}},        // one unit apart in y
        {{0, 10, 10, 0}, kGeomEmptyBox, 0, 1, {0, 10, 10, 0}, {kGeomLimit, -kGeomLimit, -kGeomLimit, kGeomLimit}}, // meets nothing, lies in all
        {{kMin, kMax, kMax, kMin}, {-1, 1, 1, -1}, 1, 1, {kMin, kMax, kMax, kMin}, {-1, 1, 1, -1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << V(r.a)[0] << "," << V(r.a)[1] << " / " << V(r.b)[0] << "," << V(r.b)[1]);
        EXPECT_EQ(Geom_BoxesOverlap(r.a, r.b), r.overlap);
        EXPECT_EQ(Geom_BoxesOverlap(r.b, r.a), r.overlap);
        EXPECT_EQ(Geom_BoxContains(r.a, r.b), r.aHoldsB);
        EXPECT_EQ(V(Geom_BoxesUnion(r.a, r.b)), r.both);
        EXPECT_EQ(V(Geom_BoxesUnion(r.b, r.a)), r.both);
        EXPECT_EQ(V(Geom_BoxesCommon(r.a, r.b)), r.common);
    }
    EXPECT_EQ(Geom_BoxContains({2, 8, 8, 2}, {0, 10, 10, 0}), 0) << "the smaller box holds not the larger";
    EXPECT_EQ(Geom_BoxContains({0, 10, 10, 0}, {0, 10, 10, -1}), 0) << "out below by one unit";
    EXPECT_EQ(Geom_BoxContains({0, 10, 10, 0}, {0, 11, 10, 0}), 0) << "out above by one unit";
    EXPECT_EQ(Geom_BoxContains({0, 10, 10, 0}, {-1, 10, 10, 0}), 0) << "out left by one unit";
}

TEST(GeomBoxMeasures, SizesAreaAndEquality)
{
    struct Row {
        Box b;
        int64_t width, height;
        int hasArea;
    } rows[] = {
        {{0, 10, 10, 0}, 10, 10, 1},
        {{0, 1, 1, 0}, 1, 1, 1},
        {{0, 10, 0, 0}, 0, 10, 0},  // a line
        {{0, 0, 10, 0}, 10, 0, 0},
        {{5, 5, 5, 5}, 0, 0, 0},    // a point
        {{6, 4, 4, 6}, -2, -2, 0},  // inverted
        {kGeomEmptyBox, -2 * int64_t{kGeomLimit}, -2 * int64_t{kGeomLimit}, 0},
        {{kMin, kMax, kMax, kMin}, (int64_t{1} << 32) - 1, (int64_t{1} << 32) - 1, 1}, // no int32 overflow
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Geom_BoxWidth(r.b), r.width);
        EXPECT_EQ(Geom_BoxHeight(r.b), r.height);
        EXPECT_EQ(Geom_BoxHasArea(r.b), r.hasArea);
    }
    const Box b = {1, 2, 3, 4};
    EXPECT_EQ(Geom_BoxesEqual(b, b), 1);
    for (Box other : {Box{0, 2, 3, 4}, Box{1, 0, 3, 4}, Box{1, 2, 0, 4}, Box{1, 2, 3, 0}})
        EXPECT_EQ(Geom_BoxesEqual(b, other), 0) << V(other)[0] << V(other)[1] << V(other)[2] << V(other)[3];
}

TEST(GeomPoints, RangesAndSwaps)
{
    EXPECT_EQ(Geom_PointInSegmentRange(-1, 0, 0, 0, 10, 10), 1);
    EXPECT_EQ(Geom_PointInSegmentRange(-2, 0, 0, 0, 10, 10), 0);
    EXPECT_EQ(Geom_Between(5, 1, 3), 1);
    EXPECT_EQ(Geom_Between(5, 1, 6), 0);
    EXPECT_EQ(Geom_PointsNear(0, 0, 2, -2, 2), 1);
    EXPECT_EQ(Geom_PointsNear(0, 0, 3, 0, 2), 0);
    GeomPoint a = {1, 2}, b = {3, 4};
    Geom_SwapPointsIf(&a, &b, 0);
    EXPECT_EQ(a.x, 1);
    Geom_SwapPointsIf(&a, &b, 1);
    EXPECT_EQ(a.x, 3);
    const GeomPoint in[3] = {{0, 0}, {1, 1}, {2, 2}};
    GeomPoint out[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
    Geom_OffsetPointArray(10, 20, 2, out, in);
    EXPECT_EQ(out[2].x, 12) << "n = 2 writes three points";
    EXPECT_EQ(out[3].x, 9);
}

TEST(GeomPoints, AWholePointStoreKeepsEachCoordinateInItsField)
{
    GeomPoint neighbours[3] = {{7, 7}, {7, 7}, {7, 7}};
    Geom_StorePoint(&neighbours[1], -1, INT32_MIN);
    EXPECT_EQ(neighbours[1].x, -1);
    EXPECT_EQ(neighbours[1].y, INT32_MIN) << "a negative x must not spill into y";
    EXPECT_EQ(neighbours[0].y, 7);
    EXPECT_EQ(neighbours[2].x, 7);
}

} // namespace
