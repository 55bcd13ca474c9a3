/*
 * Checks the distance functions between segments, boxes, circles, arcs and point arrays, together
 * with the pair of nearest points they write. Shapes that cross give 0. Several functions return a
 * negative distance when one shape lies inside the other, but the arc and polygon-to-polygon cases
 * here do not. Which output belongs to which shape differs between functions, so the expected
 * points matter as much as the distance.
 */
#include "model/geom_distance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> P(GeomPoint a, GeomPoint b) { return {a.x, a.y, b.x, b.y}; }

TEST(ShapeDistance, SegmentToBox)
{
    const Box box = {0, 100, 100, 0};
    struct Row {
        int32_t x1, y1, x2, y2, d;
        std::vector<int32_t> points; // empty: not checked
    };
    // The second row measures from the corner (100, 0) to (150, -20): sqrt(2500 + 400) = 53.85,
    // expected as 54. In the third row the segment is inside, so the distance is negative. Its end
    // (10, 10) is 10 from both the left and the bottom edge, and the left edge is the one
    // reported.
    const Row rows[] = {
        {150, 50, 200, 50, 50, {100, 50, 150, 50}},
        {150, -20, 200, -80, 54, {100, 0, 150, -20}},
        {10, 10, 20, 20, -10, {0, 10, 10, 10}},
        {50, 50, 150, 50, 0, {}},
        {-30, 40, -10, 60, 10, {0, 60, -10, 60}},
        {40, 130, 60, 150, 30, {40, 100, 40, 130}},
        {20, -40, 30, -60, 40, {20, 0, 20, -40}},
    };
    for (const Row& r : rows) {
        GeomPoint a = {}, b = {};
        EXPECT_EQ(Geom_SegmentBoxDistance(r.x1, r.y1, r.x2, r.y2, box, &a, &b), r.d) << r.x1 << "," << r.y1;
        if (!r.points.empty()) {
            EXPECT_EQ(P(a, b), r.points) << "out1 on the box, out2 on the segment: " << r.x1 << "," << r.y1;
        }
    }
}

TEST(ShapeDistance, SegmentToCircle)
{
    GeomPoint a = {}, b = {};
    EXPECT_EQ(Geom_SegmentCircleDistance(-50, 20, 50, 20, 0, 0, 10, &a, &b), 10);
    // Here the first output is on the segment and the second on the circle, whereas the box
    // function above puts the box first.
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 20, 0, 10}));
    // The segment lies inside the circle. Its end (3, 0) comes nearest to the outline, 10 - 3 = 7,
    // and the sign marks the inside.
    EXPECT_EQ(Geom_SegmentCircleDistance(0, 0, 3, 0, 0, 0, 10, &a, &b), -7);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({3, 0, 10, 0}));
    EXPECT_EQ(Geom_SegmentCircleDistance(-50, 0, 50, 0, 0, 0, 10, &a, &b), 0);
}

TEST(ShapeDistance, SegmentAndBoxToArc)
{
    const GeomPoint c = {0, 0}, s = {10, 0}, e = {-10, 0}; // the upper half circle
    GeomPoint a = {}, b = {};
    EXPECT_EQ(Geom_SegmentArcDistance({-50, -20}, {50, -20}, c, s, e, &a, &b), 20);
    // A full circle would be 10 away at (0, -10), but that point is not on the upper half. Both
    // ends of the arc are 20 away, and the start is the one reported.
    EXPECT_EQ(P(a, b), std::vector<int32_t>({10, -20, 10, 0}));
    // The same segment gave -7 against the full circle. An arc has no inside, so the distance
    // stays positive.
    EXPECT_EQ(Geom_SegmentArcDistance({0, 0}, {3, 0}, c, s, e, &a, &b), 7);
    EXPECT_EQ(Geom_SegmentArcDistance({-50, 30}, {50, 30}, c, s, e, &a, &b), 20);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 30, 0, 10}));
    EXPECT_EQ(Geom_SegmentArcDistance({-50, 5}, {50, 5}, c, s, e, &a, &b), 0);

    // The box around the half circle: its top edge and its sides are 40 away, its corners 60;
    // measuring only the corners would over-state the clearance. The left edge is measured first.
    EXPECT_EQ(Geom_BoxArcDistance(Box{-50, 50, 50, -50}, c, s, e, &a, &b), 40);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({-50, 0, -10, 0}));
    EXPECT_EQ(Geom_BoxArcDistance(Box{-50, 30, 50, -50}, c, s, e, &a, &b), 20) << "the top edge is nearest";
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 30, 0, 10}));
    EXPECT_EQ(Geom_BoxArcDistance(Box{30, 10, 60, -10}, c, s, e, &a, &b), 20) << "the box lies right of the arc";
    EXPECT_EQ(Geom_BoxArcDistance(Box{-5, 20, 5, 5}, c, s, e, &a, &b), 0);
    EXPECT_EQ(Geom_BoxArcDistance(Box{-5, 30, 5, 20}, c, s, e, &a, &b), 10) << "above the arc";
}

// A quarter arc of radius 100,000 far from the origin (counter-clockwise from its +x end to its +y
// end) against segments 75,000 from it: beyond its ends, facing it radially along a 3-4-5
// direction, and below it, where its start is nearest. The gap is exact (truncated to whole
// units), so a gap equal to a rule of 75,000 passes it.
TEST(ShapeDistance, SegmentToArcFarFromTheOriginIsExact)
{
    const GeomPoint c = {1000000, -2000000};
    const GeomPoint s = {c.x + 100000, c.y}, e = {c.x, c.y + 100000};
    struct Row {
        const char* what;
        GeomPoint p1, p2;
        int32_t gap;
    };
    // The offsets are from the centre. In the radial row the segment's line is 0.6 * 25000 + 0.8 *
    // 200000 = 175000 from the centre, less the radius 100000. Below the arc, the nearest pair is
    // 50000 apart in x and 175000 in y, which is 182002.7 and is truncated.
    const Row rows[] = {
        {"above its +y end", {c.x - 50000, c.y + 175000}, {c.x + 50000, c.y + 175000}, 75000},
        {"right of its +x end", {c.x + 175000, c.y - 50000}, {c.x + 175000, c.y + 50000}, 75000},
        {"facing it radially", {c.x + 25000, c.y + 200000}, {c.x + 185000, c.y + 80000}, 75000},
        {"below it: its start nearest", {c.x - 50000, c.y - 175000}, {c.x + 50000, c.y - 175000}, 182002},
        {"mirrored: left of its +y end, outside its sweep", {c.x - 175000, c.y + 50000}, {c.x - 175000, c.y + 150000},
         175000},
    };
    for (const Row& r : rows) {
        // Both output pointers may be null when only the distance is wanted.
        EXPECT_EQ(Geom_SegmentArcDistance(r.p1, r.p2, c, s, e, nullptr, nullptr), r.gap) << r.what;
        EXPECT_EQ(Geom_SegmentArcDistance(r.p2, r.p1, c, s, e, nullptr, nullptr), r.gap) << r.what << ", reversed";
    }
}

TEST(ShapeDistance, BoxesApartInsideAndCrossing)
{
    const Box a = {0, 100, 100, 0};
    struct Row {
        Box b;
        int32_t d;
        std::vector<int32_t> points;
    };
    // A box inside the other gives the smallest margin as a negative number: 100 - 95 = 5 in the
    // third row. The points lie at the middle of the facing edges, here x = (10 + 70) / 2 = 40.
    // Diagonally apart, the gap is from corner to corner: sqrt(400 + 900) = 36.06, expected as 36.
    const Row rows[] = {
        {{150, 100, 250, 0}, 50, {}},
        {{20, 80, 80, 20}, -20, {0, 50, 20, 50}},
        {{10, 95, 70, 30}, -5, {40, 100, 40, 95}},
        {{50, 150, 150, 50}, 0, {}},
        {{0, 100, 100, 0}, 0, {0, 50, 0, 50}},
        {{-80, -30, -20, -60}, 36, {}},
    };
    for (const Row& r : rows) {
        GeomPoint p = {}, q = {};
        EXPECT_EQ(Geom_BoxesDistance(a, r.b, &p, &q), r.d) << r.b.xmin << "," << r.b.ymax;
        if (!r.points.empty()) {
            EXPECT_EQ(P(p, q), r.points) << r.b.xmin << "," << r.b.ymax;
        }
    }
}

TEST(ShapeDistance, Circles)
{
    struct Row {
        int32_t x2, y2, r2, d;
        std::vector<int32_t> points;
    };
    // One circle inside the other gives minus the narrowest gap: 10 - 2 - 5 = 3 becomes -3. With a
    // common centre no direction is nearest, and the points are expected along +x.
    const Row rows[] = {
        {30, 0, 5, 15, {10, 0, 25, 0}}, {2, 0, 5, -3, {10, 0, 7, 0}}, {10, 0, 5, 0, {}},
        {0, 0, 10, 0, {}},              {0, 0, 4, -6, {10, 0, 4, 0}},
    };
    for (const Row& r : rows) {
        GeomPoint a = {}, b = {};
        EXPECT_EQ(Geom_CirclesDistance(0, 0, 10, r.x2, r.y2, r.r2, &a, &b), r.d) << r.x2 << " r " << r.r2;
        if (!r.points.empty()) {
            EXPECT_EQ(P(a, b), r.points) << r.x2 << " r " << r.r2;
        }
    }
}

TEST(ShapeDistance, CircleToArcAndArcToArc)
{
    const GeomPoint c = {0, 0}, s = {10, 0}, e = {-10, 0};
    GeomPoint a = {}, b = {};
    EXPECT_EQ(Geom_CircleArcDistance(0, 30, 10, c, s, e, &a, &b), 10);
    // The arc's point comes first although the circle is the first argument.
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 10, 0, 20}));
    // The circle's centre is sqrt(100 + 900) = 31.62 from either end of the arc; less the radius
    // 10 and truncated, that is 21.
    EXPECT_EQ(Geom_CircleArcDistance(0, -30, 10, c, s, e, &a, &b), 21) << "only the ends of the upper half count";
    EXPECT_EQ(Geom_CircleArcDistance(0, 0, 10, c, s, e, &a, &b), 0);

    // The second arc is an upper half too, so it curves away and its ends are nearest: 31.62 - 10,
    // truncated to 21.
    EXPECT_EQ(Geom_ArcsDistance(c, s, e, {0, 30}, {10, 30}, {-10, 30}, &a, &b), 21);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({3, 9, 10, 30}));
    EXPECT_EQ(Geom_ArcsDistance(c, s, e, {0, 30}, {-10, 30}, {10, 30}, &a, &b), 10) << "the lower half faces the arc";
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 10, 0, 20}));
    // The same start and end as the first pair, but a direction of 1 makes the second arc its
    // lower half, so the distance is 10 again.
    EXPECT_EQ(Geom_ArcsDistanceDir(c, s, e, 0, {0, 30}, {10, 30}, {-10, 30}, 1, &a, &b), 10);
    EXPECT_EQ(Geom_ArcsDistance(c, s, e, {16, 0}, {26, 0}, {6, 0}, &a, &b), 0);
}

TEST(ShapeDistance, PointArrays)
{
    // The count passed is 4 although the array has five points: it counts edges, and the first
    // point is repeated at the end to close the outline.
    const GeomPoint square[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    GeomPoint n = {};
    EXPECT_EQ(Geom_PointPolygonDistance(50, 130, 4, square, &n), 30);
    EXPECT_EQ(Geom_PointPolygonDistance(50, 80, 4, square, &n), -20);
    EXPECT_EQ(std::vector<int32_t>({n.x, n.y}), std::vector<int32_t>({50, 100}));
    EXPECT_EQ(Geom_PointPolygonDistance(150, 50, 4, square, &n), 50);

    GeomPoint a = {}, b = {};
    EXPECT_EQ(Geom_PointsPathSegmentDistance(square, 4, 130, 20, 130, 80, &a, &b), 30);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 130);
    // With no points the result is a huge distance, not 0, which would read as touching. Both
    // outputs are set to zero, replacing what the call before left in them.
    EXPECT_EQ(Geom_PointsPathSegmentDistance(square, 0, 130, 20, 130, 80, &a, &b), 715000000);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 0, 0, 0}));

    const GeomPoint diamond[] = {{0, -10}, {-10, 0}, {0, 10}, {10, 0}, {0, -10}};
    // Each polygon comes with an offset that is added to its points. The diamond's left tip, -10,
    // moves to 140, which is 40 from the square's right edge.
    EXPECT_EQ(Geom_PolygonsDistance(square, 4, {0, 0}, diamond, 4, {150, 50}, &a, &b), 40);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({100, 50, 140, 50}));
    // Unlike a point inside a polygon, which gives a negative distance, a polygon inside another
    // gives 0.
    EXPECT_EQ(Geom_PolygonsDistance(square, 4, {0, 0}, diamond, 4, {50, 50}, &a, &b), 0) << "inside the square";
    EXPECT_EQ(Geom_PolygonsDistance(square, 4, {0, 0}, diamond, 4, {105, 50}, &a, &b), 0) << "overlapping";
}

} // namespace
