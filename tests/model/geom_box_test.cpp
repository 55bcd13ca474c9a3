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
