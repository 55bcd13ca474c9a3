#include <gtest/gtest.h>

#include <random>

#include "journal_fixture.h"
#include "model/geom_intersect.h"
#include "model/geom_ring_index.h"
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

// Two outlines whose boxes overlap by a corner cross only there; the first path's box given by the
// caller is not relied on (a zero box still finds the crossing).
TEST_F(GeomPolygon, PathsCrossAtACornerOnly)
{
    SList* a = Square(0, 0, 100);
    struct Row {
        const char* what;
        SList* b;
        int cross;
    };
    const Row rows[] = {
        {"corner overlap", Square(90, 90, 100), 1},
        {"corner touch", Square(100, 100, 50), 1},
        {"just apart", Square(101, 101, 50), 0},
        {"inside, no crossing", Square(10, 10, 20), 0},
        {"through an edge", MakeList({{50, -10}, {50, 10}}), 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Geom_PathsCross(a, r.b, BoxOf(a), BoxOf(r.b)), r.cross) << r.what;
        EXPECT_EQ(Geom_PathsCross(a, r.b, Box{}, BoxOf(r.b)), r.cross) << r.what << " (no box of A)";
        EXPECT_EQ(Geom_PathsCross(r.b, a, BoxOf(r.b), BoxOf(a)), r.cross) << r.what << " (swapped)";
        Vtx_FreeList(r.b, 1);
    }
    Vtx_FreeList(a, 1);
}

// The limit holds within a segment that crosses several, and across segments: a line of two
// segments over a comb of four teeth, the first segment crossing one tooth and the second three.
TEST_F(GeomPolygon, CrossingCountStopsAtTheLimitWithinASegment)
{
    SList* comb = MakeList({{5, 0}, {5, 10}, {15, 10}, {15, 0}, {25, 0}, {25, 10}, {35, 10}, {35, 0}});
    SList* line = MakeList({{0, 5}, {10, 5}, {40, 5}});
    SList* one = MakeList({{0, 5}, {40, 5}});
    const Box box = BoxOf(comb);
    struct Row {
        SList* path;
        int limit, count;
    };
    const Row rows[] = {{line, 10, 4}, {line, 2, 2}, {line, 1, 1}, {one, 1, 1}, {one, 3, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(Geom_CountPathCrossings(r.path, comb, box, r.limit), r.count) << r.limit;
    for (SList* l : {comb, line, one})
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

// Rings the index must answer as the whole-ring tests do: the U, a comb of long teeth (edges
// spanning every band), a ring with runs of horizontal edges and repeated points, and random
// star-like rings on a coarse grid, where points and path corners fall on vertices and edges.
std::vector<std::vector<Pt>> IndexRings()
{
    std::vector<std::vector<Pt>> rings = {
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}},
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}},
    };
    std::vector<Pt> comb = {{0, 0}, {200, 0}};
    for (int32_t t = 200; t > 0; t -= 20)
        comb.insert(comb.end(), {{t, 1000}, {t - 10, 1000}, {t - 10, 10}, {t - 20, 10}});
    rings.push_back(comb);
    // The U far below and left of the origin, where a band's number is counted from the lowest y.
    std::vector<Pt> far = rings.front();
    for (Pt& p : far)
        p.x -= 5000000, p.y -= 7000000;
    rings.push_back(far);
    // A ring of millions of units across the origin, as a design centred on it has.
    rings.push_back({{-7000000, -7000000}, {1000000, -6500000}, {900000, 1000000}, {-3000000, -2000000}});
    std::mt19937 random(7);
    for (int r = 0; r < 30; ++r) {
        std::vector<Pt> ring;
        const int n = 3 + static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307179586 * i / n;
            const double radius = 5 + static_cast<double>(random() % 20);
            ring.push_back({static_cast<int32_t>(20 + radius * std::cos(a)), static_cast<int32_t>(20 + radius * std::sin(a))});
        }
        if (r % 2 == 0)
            ring.push_back(ring.front()); // closed by a repeat of the first point, as read outlines are
        rings.push_back(ring);
    }
    return rings;
}

TEST_F(GeomPolygon, RingIndexAnswersAsTheWholeRingTests)
{
    std::mt19937 random(11);
    for (const std::vector<Pt>& points : IndexRings()) {
        SList* ring = MakeList(points);
        const GeomRingIndex index(ring);
        const Box extent = BoxOf(ring);
        const int32_t width = extent.xmax - extent.xmin, height = extent.ymax - extent.ymin;
        const int32_t stepX = width > 1000 ? width / 97 : width > 100 ? 7 : 1, stepY = height > 1000 ? 13 : 1;
        for (int32_t y = extent.ymin - 1; y <= extent.ymax + 1; y += height > 100000 ? height / 89 : stepY)
            for (int32_t x = extent.xmin - 1; x <= extent.xmax + 1; x += stepX)
                ASSERT_EQ(index.contains(x, y), Geom_PointInPolygon(x, y, ring) == 1) << x << "," << y;
        for (int k = 0; k < 300; ++k) {
            const auto at = [&](int32_t limit) { return static_cast<int32_t>(random() % static_cast<uint32_t>(limit + 3)) - 1; };
            const int32_t x = extent.xmin + at(width), y = extent.ymin + at(height);
            const int32_t w = 1 + at(width / 3 + 1), h = 1 + at(height / 3 + 1);
            SList* path = k % 3 == 0 ? MakeList({{x, y}, {x + w, y + h}})
                                     : MakeList({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
            const Box box = BoxOf(path);
            ASSERT_EQ(index.crosses(path, box), Geom_PathsCross(ring, path, BoxOf(ring), box) == 1)
                << x << "," << y << " " << w << "x" << h;
            Vtx_FreeList(path, 1);
        }
        Vtx_FreeList(ring, 1);
    }
    const GeomRingIndex none(nullptr);
    EXPECT_FALSE(none.contains(0, 0));
}

} // namespace
