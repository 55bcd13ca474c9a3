/*
 * Checks outlines built around a segment, and the four corner points of a spoke, against exact
 * integer coordinates. The outline tests take a vertex list from the geometry code, check it as a
 * ring, read its points and then free it. The spoke test gets its corners through four output
 * points, so it has no list to free.
 */
#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "model/geom_arc.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

using GeomOutline = JournalTest;

TEST_F(GeomOutline, RectangleDrawnAlongASegment)
{
    struct Row {
        int32_t x1, y1, x2, y2;
        std::vector<Pt> outline;
    };
    // The 10 by 20 rectangle is centred on the segment, so (0,0) to (100,0) grows by 5 in x and 10
    // in y at both ends. A slanted segment gives six corners plus the closing point, and swapping
    // its ends must give the same list.
    const Row rows[] = {
        {0, 0, 100, 0, {{105, -10}, {-5, -10}, {-5, 10}, {105, 10}, {105, -10}}},
        {100, 0, 0, 0, {{105, -10}, {-5, -10}, {-5, 10}, {105, 10}, {105, -10}}},
        {0, 0, 0, 100, {{-5, 110}, {5, 110}, {5, -10}, {-5, -10}, {-5, 110}}},
        {0, 0, 100, 50, {{5, -10}, {-5, -10}, {-5, 10}, {95, 60}, {105, 60}, {105, 40}, {5, -10}}},
        {100, 50, 0, 0, {{5, -10}, {-5, -10}, {-5, 10}, {95, 60}, {105, 60}, {105, 40}, {5, -10}}},
        {0, 50, 100, 0, {{-5, 40}, {-5, 60}, {5, 60}, {105, 10}, {105, -10}, {95, -10}, {-5, 40}}},
    };
    for (const Row& r : rows) {
        SList* l = Geom_RectDrawOutline(r.x1, r.y1, r.x2, r.y2, 10, 20);
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), r.outline) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        Vtx_FreeList(l, 1);
    }
}

TEST_F(GeomOutline, BandAroundASegmentRunsClockwise)
{
    for (GeomPoint end : {GeomPoint{100, 0}, GeomPoint{-100, 0}, GeomPoint{30, 80}, GeomPoint{-30, -80}}) {
        SList* l = Geom_SegmentRectOutline(0, 0, end.x, end.y, 10);
        EXPECT_TRUE(VertexRingValid(l));
        // Four corners plus the first repeated; the repeat lets the sum below include the closing
        // edge.
        ASSERT_EQ(l->count, 5);
        // Shoelace sum, negative for a clockwise ring with y pointing up.
        long long twiceArea = 0;
        std::vector<Pt> p = PointsOf(l);
        for (size_t i = 0; i + 1 < p.size(); ++i)
            twiceArea += 1LL * p[i].x * p[i + 1].y - 1LL * p[i + 1].x * p[i].y;
        EXPECT_LT(twiceArea, 0) << "clockwise for the segment to " << end.x << "," << end.y;
        EXPECT_EQ(p.front(), p.back());
        Vtx_FreeList(l, 1);
    }
}

TEST_F(GeomOutline, SpokeCorners)
{
    struct Row {
        bool turned;
        int32_t a, b, c;
        std::vector<int32_t> corners;
    };
    // Row one: radii 30 and 50 with half width 10 give roots of 800 and 2400, rounded to 28 and
    // 49.
    const Row rows[] = {
        {false, 60, 100, 20, {28, -10, 49, -10, 28, 10, 49, 10}},
        {true, 60, 100, 20, {27, 13, 42, 28, 13, 27, 28, 42}},
        {false, 0, 100, 20, {1, -1, 50, -1, 1, 1, 50, 1}},
        {false, 20, 100, 40, {10, -7, 50, -7, 10, 7, 50, 7}},       // a narrow inner circle beside the spoke
        {true, 20, 100, 40, {7, 1, 37, 31, 1, 7, 31, 37}},
        {true, 0, 100, 20, {2, 1, 100, 1, 1, 2, 100, 100}},
        {false, 15, 100, 20, {0, -10, 49, -10, 0, 10, 49, 10}},     // the inner root would be negative
    };
    for (const Row& r : rows) {
        GeomPoint o[4] = {};
        (r.turned ? Geom_SpokeCorners45 : Geom_SpokeCorners)(r.a, r.b, r.c, &o[0], &o[1], &o[2], &o[3]);
        EXPECT_EQ(std::vector<int32_t>({o[0].x, o[0].y, o[1].x, o[1].y, o[2].x, o[2].y, o[3].x, o[3].y}), r.corners)
            << (r.turned ? "45: " : "") << r.a << ", " << r.b << ", " << r.c;
    }
}

} // namespace
