#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "model/geom_intersect.h"
#include "vertex_build.h"

namespace {

using GeomPolygon = JournalTest;

SList* Square(int32_t x0, int32_t y0, int32_t size)
{
    return MakeList({{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}, {x0, y0}});
}

Box BoxOf(const SList* l)
{
    Box b = {};
    Vtx_ListExtents(&b, l, nullptr);
    return b;
}

TEST_F(GeomPolygon, RelationOfNestedAndCrossingSquares)
{
    SList* big = Square(0, 0, 100);
    SList* small = Square(20, 20, 30);
    SList* crossing = Square(50, 50, 100);
    SList* apart = Square(200, 200, 10);
    EXPECT_EQ(Geom_PolygonRelation(big, small, BoxOf(big), BoxOf(small)), 2);
    EXPECT_EQ(Geom_PolygonRelation(small, big, BoxOf(small), BoxOf(big)), 1);
    EXPECT_EQ(Geom_PolygonRelation(big, crossing, BoxOf(big), BoxOf(crossing)), 0);
    EXPECT_EQ(Geom_PolygonRelation(big, apart, BoxOf(big), BoxOf(apart)), 0);
    EXPECT_EQ(Geom_PathsCross(big, crossing, BoxOf(big), BoxOf(crossing)), 1);
    EXPECT_EQ(Geom_CountPathCrossings(big, crossing, BoxOf(crossing), 10), 2);
    EXPECT_EQ(Geom_CountPathCrossings(big, crossing, BoxOf(crossing), 1), 1) << "the count stops at the limit";
    for (SList* l : {big, small, crossing, apart})
        Vtx_FreeList(l, 1);
}

TEST_F(GeomPolygon, PointInPolygonCountsTheBoundaryAsInside)
{
    // A U shape: the notch between the arms is outside.
    SList* u = MakeList({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    struct Row {
        int32_t x, y, inside;
    };
    const Row rows[] = {{5, 5, 1},   {15, 20, 0}, {25, 20, 1}, {0, 15, 1},  {20, 20, 1},
                        {15, 10, 1}, {31, 5, 0},  {10, 30, 1}, {15, 30, 0}, {-1, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Geom_PointInPolygon(r.x, r.y, u), r.inside) << r.x << "," << r.y;
    EXPECT_EQ(Geom_PointInPolygon(1, 1, nullptr), 0);
    Vtx_FreeList(u, 1);
}

} // namespace
