/*
 * Checks the integer geometry for circles and arcs: crossings with segments, lines, boxes and each
 * other, plus yes/no touch tests. Most cases use a circle of radius 10 round the origin, so the
 * expected points can be worked out by hand. The intersection calls return a count and write
 * points through two output pointers, while the box crossings come back as vertex lists that the
 * test frees. An arc is given by centre, start and end and runs counter-clockwise unless a
 * direction argument of 1 turns it round.
 */
#include "model/geom_circle.h"

#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "vertex_build.h"

namespace {

std::vector<int32_t> P(GeomPoint a, GeomPoint b) { return {a.x, a.y, b.x, b.y}; }

TEST(GeomCircle, SegmentAndCircle)
{
    struct Row {
        int32_t x1, y1, x2, y2;
        int n;
        std::vector<int32_t> points;
    };
    // The circle is centred on (0, 0) with radius 10. At y = 5 the half chord is sqrt(75) = 8.66,
    // expected as 9, so these points are rounded. The segment from (0, 0) to (3, 3) lies wholly
    // inside and counts no crossing.
    const Row rows[] = {
        {-20, 5, 20, 5, 2, {9, 5, -9, 5}},
        {-20, 10, 20, 10, 1, {0, 10}},
        {0, 0, 3, 3, 0, {}},
        {-5, -20, 20, 30, 2, {8, 6, 0, -10}},
        {5, -20, 5, 20, 2, {5, 9, 5, -9}},
        {0, 0, 20, 0, 1, {10, 0}},           // only the second candidate of the line lies on the segment
        {-20, 30, 20, 30, 0, {}},
    };
    for (const Row& r : rows) {
        GeomPoint a = {}, b = {};
        EXPECT_EQ(Geom_IntersectSegmentCircle(r.x1, r.y1, r.x2, r.y2, 0, 0, 10, &a, &b), r.n)
            << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        std::vector<int32_t> got = P(a, b);
        // Cuts the four values down to the points reported, so a single hit must be in the first
        // output even when it came from the second candidate.
        got.resize(size_t(r.n) * 2);
        EXPECT_EQ(got, r.points) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
    }
}

TEST(GeomCircle, SegmentAndArcKeepOnlyPointsOnTheSweep)
{
    GeomPoint a = {}, b = {};
    // Counter-clockwise from the top to the bottom passes through (-10, 0), so the crossing at
    // (10, 0) is dropped. Swapping start and end below selects the other half.
    EXPECT_EQ(Geom_IntersectSegmentArc({-20, 0}, {20, 0}, {0, 0}, {0, 10}, {0, -10}, &a, &b), 1);
    EXPECT_EQ(a.x, -10);
    EXPECT_EQ(Geom_IntersectSegmentArc({-20, 0}, {20, 0}, {0, 0}, {0, -10}, {0, 10}, &a, &b), 1);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(Geom_IntersectSegmentArcDir({-20, 0}, {20, 0}, {0, 0}, {0, -10}, {0, 10}, 1, &a, &b), 1);
    EXPECT_EQ(a.x, -10) << "clockwise from (0, -10) to (0, 10) is the left half";
    EXPECT_EQ(Geom_IntersectSegmentArc({-20, 0}, {20, 0}, {0, 0}, {10, 0}, {10, 0}, &a, &b), 2) << "full circle";
    EXPECT_EQ(Geom_IntersectSegmentArc({-20, 50}, {20, 50}, {0, 0}, {0, 10}, {0, -10}, &a, &b), 0);
}

TEST(GeomCircle, LineAndCircle)
{
    GeomPoint a = {}, b = {};
    EXPECT_EQ(Geom_IntersectLineCircle(GeomLine{0, 1, -11}, 0, 0, 10, &a, &b), 1) << "tangent within a unit";
    // The line y = 11 misses the circle by one unit and still counts as a tangent. The point
    // reported lies on the line, not on the circle.
    EXPECT_EQ(std::vector<int32_t>({a.x, a.y}), std::vector<int32_t>({0, 11}));
    EXPECT_EQ(Geom_IntersectLineCircle(GeomLine{0, 1, -5}, 0, 0, 10, &a, &b), 2);
    EXPECT_EQ(P(a, b), std::vector<int32_t>({9, 5, -9, 5}));
    EXPECT_EQ(Geom_IntersectLineCircle(GeomLine{0, 1, -20}, 0, 0, 10, &a, &b), 0);
    // Through the centre: the two points lie along the line itself.
    EXPECT_EQ(Geom_IntersectLineCircle(GeomLine{0, 1, 0}, 0, 0, 10, &a, &b), 2);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(a.x + b.x, 0);
    EXPECT_EQ(std::abs(a.x), 10);
    EXPECT_EQ(Geom_IntersectLineArc(GeomLine{0, 1, -5}, {0, 0}, {10, 0}, {0, 10}, &a, &b), 1);
    EXPECT_EQ(a.x, 9);
    // The clockwise arc is the other three quarters of the circle, so it keeps (-9, 5) where the
    // quarter arc above kept (9, 5).
    EXPECT_EQ(Geom_IntersectLineArcDir(GeomLine{0, 1, -5}, {0, 0}, {10, 0}, {0, 10}, 1, &a, &b), 1);
    EXPECT_EQ(a.x, -9);
}

TEST(GeomCircle, TwoCircles)
{
    struct Row {
        int32_t x2, y2, r2;
        int n;
        std::vector<int32_t> points;
    };
    // The first circle is the one at the origin with radius 10. A count of -1 means the two
    // circles coincide. Touching from outside counts 1 and touching from inside counts 2, but both
    // write the same point to both outputs.
    const Row rows[] = {
        {16, 0, 10, 2, {8, 5, 8, -5}},  // truncated, not rounded
        {20, 0, 10, 1, {10, 0, 10, 0}},
        {0, 0, 10, -1, {}},
        {2, 0, 12, 2, {-10, 0, -10, 0}}, // touching from inside
        {1, 0, 3, 0, {}},               // inside without reaching
        {30, 0, 10, 0, {}},
        {0, 16, 10, 2, {5, 8, -5, 8}},
        {-16, 0, 10, 2, {-8, 5, -8, -5}},
        {12, 12, 10, 2, {1, 9, 9, 1}},  // the centre distance 16.97 truncates to 16 first
    };
    for (const Row& r : rows) {
        // The value 77 is in none of the expected points, so it shows whether a call without a
        // result left the output alone.
        GeomPoint a = {77, 77}, b = {77, 77};
        EXPECT_EQ(Geom_IntersectCircles(0, 0, 10, r.x2, r.y2, r.r2, &a, &b), r.n) << r.x2 << "," << r.y2;
        if (r.n > 0) {
            EXPECT_EQ(P(a, b), r.points) << r.x2 << "," << r.y2;
        } else {
            EXPECT_EQ(a.x, 77) << "nothing written";
        }
    }
    // The result is the cosine of the angle between the first and third sides: (100 + 256 - 100) /
    // (2 * 10 * 16) = 0.8. A zero side gives 1.0 instead of a division by zero, and sides that
    // form no triangle are clamped: (1 + 4 - 10000) / 4 becomes -1.0.
    EXPECT_DOUBLE_EQ(Geom_CosineRule(10, 10, 16), 0.8);
    EXPECT_DOUBLE_EQ(Geom_CosineRule(0, 10, 16), 1.0);
    EXPECT_DOUBLE_EQ(Geom_CosineRule(1, 100, 2), -1.0);
}

TEST(GeomCircle, CircleArcAndArcsKeepPointsOnTheArcs)
{
    GeomPoint a = {}, b = {};
    const GeomPoint c = {0, 0}, upperS = {10, 0}, upperE = {-10, 0};
    // The circles cross at (8, 5) and (8, -5), and only the first lies on the upper half. Moving
    // the second circle to (0, 16) puts both points on the arc, and to (0, -16) neither.
    EXPECT_EQ(Geom_IntersectCircleArc(16, 0, 10, c, upperS, upperE, &a, &b), 1);
    EXPECT_EQ(std::vector<int32_t>({a.x, a.y}), std::vector<int32_t>({8, 5}));
    EXPECT_EQ(Geom_IntersectCircleArc(0, 16, 10, c, upperS, upperE, &a, &b), 2);
    EXPECT_EQ(Geom_IntersectCircleArc(0, -16, 10, c, upperS, upperE, &a, &b), 0);
    EXPECT_EQ(Geom_IntersectCircleArc(0, 0, 10, c, upperS, upperE, &a, &b), -1) << "the arc lies on the circle";
    EXPECT_EQ(Geom_IntersectArcs(c, upperS, upperE, {16, 0}, {26, 0}, {6, 0}, &a, &b), 1);
    EXPECT_EQ(std::vector<int32_t>({a.x, a.y}), std::vector<int32_t>({8, 5}));
    // Turned clockwise, the first arc is the lower half and keeps (8, -5), while the second arc
    // keeps (8, 5), so they share nothing.
    EXPECT_EQ(Geom_IntersectArcsDir(c, upperS, upperE, 1, {16, 0}, {26, 0}, {6, 0}, 0, &a, &b), 0);
    // Arcs of one circle meet where one's end lies on the other.
    EXPECT_EQ(Geom_IntersectArcs(c, upperS, upperE, c, {0, 10}, {0, -10}, &a, &b), 2);
    // The upper and left halves overlap in a whole quarter. What is reported is the two ends of
    // that overlap.
    EXPECT_EQ(P(a, b), std::vector<int32_t>({0, 10, -10, 0}));
    EXPECT_EQ(Geom_IntersectArcs(c, {10, 0}, {0, 10}, c, {-10, 0}, {0, -10}, &a, &b), 0);
}

TEST(GeomCircle, TouchTests)
{
    // Box values are in the order xmin, ymax, xmax, ymin.
    const Box box = {0, 100, 100, 0};
    EXPECT_EQ(Geom_BoxTouchesDisc(box, 110, 110, 14), 1) << "the corner is 14.14 away, truncated to 14";
    EXPECT_EQ(Geom_BoxTouchesDisc(box, 150, 50, 40), 0);
    EXPECT_EQ(Geom_BoxTouchesDisc(box, 50, 150, 50), 1);
    EXPECT_EQ(Geom_BoxMeetsCircle(box, 50, 50, 200), 0) << "a box inside the circle";
    EXPECT_EQ(Geom_BoxMeetsCircle(box, 50, 50, 20), 1);
    EXPECT_EQ(Geom_BoxMeetsCircle(box, 100, 50, 20), 1);
    EXPECT_EQ(Geom_BoxMeetsArc(box, {100, 50}, {120, 50}, {80, 50}), 1);
    EXPECT_EQ(Geom_BoxMeetsArc(box, {100, 50}, {100, 70}, {100, 30}), 1) << "the left half lies in the box";
    EXPECT_EQ(Geom_BoxMeetsArc(box, {130, 50}, {130, 70}, {130, 30}), 0) << "the left half stops short of the box";
    // The box lies wholly within this radius of 500, its farthest corner being 141 away, so the
    // outline never reaches it. The answer is still 1, unlike Geom_BoxMeetsCircle for a box inside
    // the circle.
    EXPECT_EQ(Geom_BoxMeetsArc(box, {0, 0}, {500, 0}, {500, 0}), 1) << "full circle: the disc test";
    EXPECT_EQ(Geom_PointInCircle(7, 7, 0, 0, 10), 1);
    EXPECT_EQ(Geom_PointInCircle(8, 7, 0, 0, 10), 1) << "10.6 truncates to 10";
    EXPECT_EQ(Geom_PointInCircle(8, 8, 0, 0, 10), 0);
    EXPECT_EQ(Geom_SegmentTouchesDisc(-20, 9, 20, 9, 0, 0, 10), 1);
    EXPECT_EQ(Geom_SegmentTouchesDisc(-20, 11, 20, 11, 0, 0, 10), 0);
    EXPECT_EQ(Geom_SegmentTouchesDisc(15, -20, 15, 20, 0, 0, 10), 0);
    // The nearest point is the end (5, 9), 10.29 from the centre, which still counts as touching a
    // radius of 10.
    EXPECT_EQ(Geom_SegmentTouchesDisc(5, 20, 5, 9, 0, 0, 10), 1);
    EXPECT_EQ(Geom_SegmentTouchesDisc(-20, -10, 10, 20, 0, 0, 10), 1);
    GeomPoint p = {11, 1};
    Geom_SnapToEnd(&p, 10, 0, 50, 50);
    EXPECT_EQ(p.x, 10);
}

using BoxCrossings = JournalTest;

TEST_F(BoxCrossings, CircleAndArcAgainstTheEdges)
{
    const Box box = {0, 100, 100, 0};
    SList* all = Geom_IntersectBoxCircle(box, 100, 50, 20);
    EXPECT_EQ(PointsOf(all), (std::vector<Pt>{{100, 70}, {100, 30}}));
    // Counter-clockwise from (80, 50) to (120, 50) runs through (100, 30), so the crossing at
    // (100, 70) is left out.
    SList* arc = Geom_IntersectBoxArc(box, {100, 50}, {80, 50}, {120, 50});
    EXPECT_EQ(PointsOf(arc), (std::vector<Pt>{{100, 30}})) << "the lower half only";
    SList* none = Geom_IntersectBoxCircle(box, 300, 300, 10);
    EXPECT_EQ(Vtx_ListCount(none), 0);
    SList* corner = Geom_IntersectBoxCircle(box, 0, 0, 10);
    // The circle is centred on the box's corner, so it crosses the left and the bottom edge once
    // each.
    EXPECT_EQ(PointsOf(corner), (std::vector<Pt>{{0, 10}, {10, 0}}));
    for (SList* l : {all, arc, none, corner})
        Vtx_FreeList(l, 1);
    GeomPoint five[5];
    Geom_BoxCornerPoints(box, five);
    EXPECT_EQ(std::vector<int32_t>({five[1].x, five[1].y, five[4].x, five[4].y}), std::vector<int32_t>({0, 100, 0, 0}));
}

} // namespace
