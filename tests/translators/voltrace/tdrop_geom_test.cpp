// The teardrop geometry primitives against values worked out by hand: draw counts at their
// thresholds, tangent arcs and circles, chord spans that centre, start at P or end at Q, the
// on-segment tolerance, crossings of segments with arcs and of circles, and the box an arc leaves.
#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

#include "translators/voltrace/tdrop_geom.h"

namespace {

// Plain calls with small integer coordinates drive each geometry primitive, and the return code is
// checked alongside the points, radii and angles handed back through pointers. Most tests stand
// alone and share nothing but this constant; two parameterised suites take their cases from row
// tables. Return codes differ by primitive: -1 is a refusal or a miss, but 0 can mean two
// crossings where 1 means a single one. Several tests reuse the same output variables from call to
// call, so each value must be checked before the next call writes to it.
constexpr double kHalfTurn = std::numbers::pi;

struct CountRow {
    double span, width;
    int count;
};

class TdropDrawCount : public testing::TestWithParam<CountRow> {};

TEST_P(TdropDrawCount, SpanOverWidthPlusAlmostTwo)
{
    EXPECT_EQ(Tdrop_DrawCount(GetParam().span, GetParam().width), GetParam().count) << GetParam().span;
}

INSTANTIATE_TEST_SUITE_P(Rows, TdropDrawCount,
                         testing::Values(CountRow {1000, 100, 11}, CountRow {10, 100, 2}, CountRow {10000, 100, 98},
                                         CountRow {9604, 100, 97}, CountRow {9605, 100, 98}, CountRow {4, 100, 2},
                                         CountRow {5, 100, 2}, CountRow {6, 100, 2}, CountRow {1000, 0, 98}));

TEST(TdropGeom, PointOnSegmentAcceptsNinetyNineBeyondAnEndAndRejectsOneHundredAndOne)
{
    // The point under test is the middle argument, between the two segment ends. 0 means on the
    // segment and -1 off it.
    EXPECT_EQ(Tdrop_PointOnSegment({0, 0}, {1099, 0}, {1000, 0}), 0);
    EXPECT_EQ(Tdrop_PointOnSegment({0, 0}, {1101, 0}, {1000, 0}), -1);
    EXPECT_EQ(Tdrop_PointOnSegment({0, 0}, {-99, 0}, {1000, 0}), 0);
    EXPECT_EQ(Tdrop_PointOnSegment({0, 0}, {-101, 0}, {1000, 0}), -1);
    EXPECT_EQ(Tdrop_PointOnSegment({0, 0}, {500, 0}, {1000, 0}), 0);
}

TEST(TdropGeom, PointAngleStraightDownIsThreeHalvesPi)
{
    EXPECT_DOUBLE_EQ(Tdrop_PointAngle({0, 0}, {0, -5}), 3 * kHalfTurn / 2);
    EXPECT_DOUBLE_EQ(Tdrop_PointAngle({0, 0}, {0, 5}), kHalfTurn / 2);
    // Coinciding points have no direction, and the expected answer is 0 rather than an error. The
    // other rows show angles counted from 0 upwards, so down is 3/2 pi and not -pi/2.
    EXPECT_DOUBLE_EQ(Tdrop_PointAngle({0, 0}, {0, 0}), 0.0);
    EXPECT_NEAR(Tdrop_PointAngle({0, 0}, {-5, -5}), 5 * kHalfTurn / 4, 1e-12);
}

TEST(TdropGeom, AngleOnArcBothWaysRound)
{
    // No radius is passed, so only the direction from the centre counts: (1000, 1000) lies at 45
    // degrees, within the sweep from 0 to 90.
    EXPECT_EQ(Tdrop_AngleOnArc({0, 0}, 0.0, kHalfTurn / 2, {1000, 1000}), 0);
    EXPECT_EQ(Tdrop_AngleOnArc({0, 0}, 0.0, kHalfTurn / 2, {-1000, 1}), -1);
    EXPECT_EQ(Tdrop_AngleOnArc({0, 0}, 0.0, -kHalfTurn / 2, {1000, -1000}), 0);
    EXPECT_EQ(Tdrop_AngleOnArc({0, 0}, 0.0, -kHalfTurn / 2, {1000, 1000}), -1);
    // A zero sweep does not narrow the arc to its start direction: a point half a turn away is
    // still accepted.
    EXPECT_EQ(Tdrop_AngleOnArc({0, 0}, 0.0, 0.0, {-1000, 0}), 0);
}

TEST(TdropGeom, TangentArcOfCollinearPointsIsStraight)
{
    VtrPoint c {};
    double r = 0, start = 0, sweep = 0;
    // The result 3 marks a straight continuation, for which no finite centre exists; callers have
    // to tell it apart from 0, an arc.
    EXPECT_EQ(Tdrop_TangentArc({-1000, 0}, {0, 0}, {1000, 0}, &c, &r, &start, &sweep), 3);
    // The first two points give the direction of travel, so when they coincide there is none and
    // the call is refused.
    EXPECT_EQ(Tdrop_TangentArc({0, 0}, {0, 0}, {1000, 0}, &c, &r, &start, &sweep), -1);
}

TEST(TdropGeom, TangentArcLeavesAlongTheDirectionAndTurnsToTheEnd)
{
    VtrPoint c {};
    double r = 0, start = 0, sweep = 0;
    // Travel along +x through the origin puts the centre on the normal, at (0, R). The end (1000,
    // 1000) is R away when 1000^2 + (1000 - R)^2 = R^2, so R = 1000. Seen from that centre the
    // start lies straight down, at 3/2 pi.
    ASSERT_EQ(Tdrop_TangentArc({-1000, 0}, {0, 0}, {1000, 1000}, &c, &r, &start, &sweep), 0);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 1000);
    EXPECT_NEAR(r, 1000.0, 1e-9);
    EXPECT_NEAR(start, 3 * kHalfTurn / 2, 1e-12);
    EXPECT_NEAR(sweep, kHalfTurn / 2, 1e-12);
    // Turning the other way: the centre below, a clockwise sweep.
    ASSERT_EQ(Tdrop_TangentArc({-1000, 0}, {0, 0}, {1000, -1000}, &c, &r, &start, &sweep), 0);
    EXPECT_EQ(c.y, -1000);
    EXPECT_NEAR(sweep, -kHalfTurn / 2, 1e-12);
}

struct SpanRow {
    const char* fault;
    VtrPoint m;
    double span;
    int result;
    // Compared only when the result is 0.
    VtrPoint e1, e2;
};

class TdropChordSpan : public testing::TestWithParam<SpanRow> {};

TEST_P(TdropChordSpan, EndsOfTheRow)
{
    const SpanRow& row = GetParam();
    VtrPoint e1 {}, e2 {};
    // The row's point is passed as both inner points, so their distance is zero and only its place
    // on the chord decides the outcome.
    ASSERT_EQ(Tdrop_ChordSpan({0, 0}, {1000, 0}, row.m, row.m, row.span, &e1, &e2), row.result) << row.fault;
    if (row.result)
        return;
    EXPECT_EQ(e1.x, row.e1.x) << row.fault;
    EXPECT_EQ(e1.y, row.e1.y) << row.fault;
    EXPECT_EQ(e2.x, row.e2.x) << row.fault;
    EXPECT_EQ(e2.y, row.e2.y) << row.fault;
}

// A span of 400 reaches 200 to each side of the inner point. At 200 from P it just touches P, at
// 201 it runs from 1 to 401, and at 900 the side towards Q would overrun, so it is shifted back to
// 600 to 1000.
INSTANTIATE_TEST_SUITE_P(
    Rows, TdropChordSpan,
    testing::Values(SpanRow {"centred on the middle", {500, 0}, 400, 0, {300, 0}, {700, 0}},
                    SpanRow {"near P it starts at P", {100, 0}, 400, 0, {0, 0}, {400, 0}},
                    SpanRow {"at half the span from P it still starts at P", {200, 0}, 400, 0, {0, 0}, {400, 0}},
                    SpanRow {"just past half the span it is centred", {201, 0}, 400, 0, {1, 0}, {401, 0}},
                    SpanRow {"near Q it ends at Q", {900, 0}, 400, 0, {600, 0}, {1000, 0}},
                    SpanRow {
                        "an inner point off the chord is taken as its middle", {2000, 0}, 400, 0, {300, 0}, {700, 0}}));

TEST(TdropGeom, ChordSpanShorterThanItsInnerPointsIsRefused)
{
    VtrPoint e1 {}, e2 {};
    // The inner points are 400 apart, one more than the span can cover.
    EXPECT_EQ(Tdrop_ChordSpan({0, 0}, {1000, 0}, {300, 0}, {700, 0}, 399, &e1, &e2), -1);
    // P and Q coincide, so the chord has no direction to lay the span along.
    EXPECT_EQ(Tdrop_ChordSpan({0, 0}, {0, 0}, {0, 0}, {0, 0}, 10, &e1, &e2), -1);
    // Two inner points farther apart than half the span: the span ends at N.
    ASSERT_EQ(Tdrop_ChordSpan({0, 0}, {1000, 0}, {400, 0}, {700, 0}, 500, &e1, &e2), 0);
    // The inner points are 300 apart against a half span of 250, so the start is 700 - 500 = 200.
    EXPECT_EQ(e1.x, 200);
    EXPECT_EQ(e2.x, 700);
}

TEST(TdropGeom, SegmentHitsArcKeepsOnlyPointsOnBoth)
{
    VtrPoint p {}, q {};
    const TdropArc quarter {{0, 0}, 1000, 0.0, kHalfTurn / 2};
    // The line y = 500 cuts the circle at x = +-sqrt(1000^2 - 500^2) = +-866, and only the
    // positive one lies on the quarter arc. The result 1 means one point, left in p.
    ASSERT_EQ(Tdrop_SegmentHitsArc(quarter, {-2000, 500}, {2000, 500}, &p, &q), 1);
    EXPECT_EQ(p.x, 866);
    EXPECT_EQ(p.y, 500);
    const TdropArc full {{0, 0}, 1000, 0.0, 2 * kHalfTurn};
    // Here 0 means that both points count, not that there are none; a miss is -1.
    ASSERT_EQ(Tdrop_SegmentHitsArc(full, {-2000, 500}, {2000, 500}, &p, &q), 0);
    EXPECT_EQ(p.x, 866);
    EXPECT_EQ(q.x, -866);
    EXPECT_EQ(Tdrop_SegmentHitsArc(full, {-2000, 500}, {0, 500}, &p, &q), 1);
    // The sole survivor is moved into p, although the same point came back in q when both counted.
    EXPECT_EQ(p.x, -866);
    EXPECT_EQ(Tdrop_SegmentHitsArc(full, {-2000, 1500}, {2000, 1500}, &p, &q), -1);
    // A vertical segment.
    ASSERT_EQ(Tdrop_SegmentHitsArc(full, {600, -2000}, {600, 0}, &p, &q), 1);
    // At x = 600 the circle has y = +-800, and the segment stops at y = 0.
    EXPECT_EQ(p.y, -800);
    // Without the check the bare line: two points of the line beyond the segment.
    EXPECT_EQ(Tdrop_SegmentHitsArcFirst(quarter, {-2000, 500}, {-1500, 500}, &p, &q, false), 0);
}

TEST(TdropGeom, CirclesCrossOnBothAndTheFirstIsFromThePositiveRoot)
{
    VtrPoint p {}, q {};
    // Half the distance between centres is 4000, so the height is sqrt(5000^2 - 4000^2) = 3000.
    ASSERT_EQ(Tdrop_CircleCircle({0, 0}, {8000, 0}, 5000, 5000, &p, &q), 0);
    EXPECT_EQ(p.x, 4000);
    EXPECT_EQ(p.y, 3000);
    EXPECT_EQ(q.y, -3000);
    ASSERT_EQ(Tdrop_CircleCircle({0, 0}, {0, 8000}, 5000, 5000, &p, &q), 0);
    EXPECT_EQ(p.x, 3000);
    EXPECT_EQ(p.y, 4000);
    ASSERT_EQ(Tdrop_CircleCircle({1000, 2000}, {4000, 6000}, 3000, 4000, &p, &q), 0);
    for (VtrPoint v : {p, q}) {
        EXPECT_NEAR(Tdrop_Distance(v, {1000, 2000}), 3000, 1.0);
        EXPECT_NEAR(Tdrop_Distance(v, {4000, 6000}), 4000, 1.0);
    }
    EXPECT_EQ(Tdrop_CircleCircle({0, 0}, {20000, 0}, 5000, 5000, &p, &q), -1);
    // Identical circles share all their points, so there is no pair to return.
    EXPECT_EQ(Tdrop_CircleCircle({0, 0}, {0, 0}, 5000, 5000, &p, &q), -1);
}

TEST(TdropGeom, CirclesMeetOfUnequalRadiiTouchingAndApart)
{
    VtrPoint p {}, q {};
    // 3,000 about the origin and 4,000 about (5,000, 0): x = (25 + 9 - 16) / 10 = 1,800 (in
    // thousands), y = -+2,400; the first turned clockwise from the line of centres.
    ASSERT_EQ(Tdrop_CirclesMeet({0, 0}, 3000, {5000, 0}, 4000, &p, &q, false), 0);
    EXPECT_EQ(p.x, 1800);
    EXPECT_EQ(p.y, -2400);
    EXPECT_EQ(q.x, 1800);
    EXPECT_EQ(q.y, 2400);
    ASSERT_EQ(Tdrop_CirclesMeet({0, 0}, 3000, {7000, 0}, 4000, &p, &q, false), 1);
    EXPECT_EQ(p.x, 3000);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(Tdrop_CirclesMeet({0, 0}, 3000, {8000, 0}, 4000, &p, &q, false), -1);
    EXPECT_EQ(Tdrop_CirclesMeet({0, 0}, 3000, {8000, 0}, 4000, &p, &q, true), 0) << "a miss allowed";
    // Allowing a miss does not help circles with a common centre, which have no line of centres.
    EXPECT_EQ(Tdrop_CirclesMeet({0, 0}, 3000, {0, 0}, 4000, &p, &q, true), -1);
}

TEST(TdropGeom, CrossLinesMeetsWithinBothSegmentsOnlyWhenChecked)
{
    VtrPoint p {};
    ASSERT_EQ(Tdrop_CrossLines({0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}, &p, true), 0);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 500);
    EXPECT_EQ(Tdrop_CrossLines({0, 0}, {1000, 0}, {0, 10}, {1000, 10}, &p, false), -1);
    // The lines y = x and y = 1000 - x meet at (500, 500), beyond the ends of both segments, so
    // only the unchecked call finds it.
    EXPECT_EQ(Tdrop_CrossLines({0, 0}, {100, 100}, {0, 1000}, {100, 900}, &p, true), -1);
    ASSERT_EQ(Tdrop_CrossLines({0, 0}, {100, 100}, {0, 1000}, {100, 900}, &p, false), 0);
    EXPECT_EQ(p.x, 500);
    ASSERT_EQ(Tdrop_CrossLines({300, -5}, {300, 5}, {0, 70}, {1000, 70}, &p, false), 0);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 70);
}

TEST(TdropGeom, TangentCirclesTouchTheLineAndTheCircleAndTheirTouchingPoints)
{
    VtrPoint c1 {}, c2 {}, touch {};
    double r1 = 0, r2 = 0;
    // A circle touching the x axis at (3000, 0) has its centre at (3000, R), and touching the
    // other from outside needs 3000^2 + R^2 = (R + 1000)^2, hence R = 4000.
    ASSERT_EQ(Tdrop_TangentCircles({0, 0}, {3000, 0}, {0, 0}, 1000, &c1, &c2, &r1, &r2), 0);
    // ((3000)^2 / 1000 - 1000) / 2 on both sides.
    EXPECT_NEAR(r1, 4000, 1e-9);
    EXPECT_NEAR(r2, 4000, 1e-9);
    EXPECT_EQ(c1.x, 3000);
    EXPECT_EQ(c1.y, 4000);
    EXPECT_EQ(c2.y, -4000);
    // For circles that touch from outside this centre is the touching point: the centres are 5000
    // apart, so it lies 1000 / 5000 of the way to (3000, 4000).
    ASSERT_EQ(Tdrop_SimilitudeCentre(c1, r1, {0, 0}, 1000, &touch), 0);
    EXPECT_EQ(touch.x, 600);
    EXPECT_EQ(touch.y, 800);
    // A tilted line: each circle touches the line at t1 and the circle from outside.
    ASSERT_EQ(Tdrop_TangentCircles({3000, 1000}, {2000, 500}, {0, 0}, 1000, &c1, &c2, &r1, &r2), 0);
    for (auto [c, r] : {std::pair {c1, r1}, std::pair {c2, r2}}) {
        EXPECT_NEAR(Tdrop_Distance(c, {2000, 500}), r, 1.0);
        EXPECT_NEAR(Tdrop_Distance(c, {0, 0}), r + 1000, 1.0);
    }
    EXPECT_EQ(Tdrop_TangentCircles({0, 0}, {500, 0}, {0, 0}, 1000, &c1, &c2, &r1, &r2),
              -1); // inside
    EXPECT_EQ(Tdrop_TangentCircles({0, 0}, {0, 0}, {0, 0}, 1000, &c1, &c2, &r1, &r2), -1);
}

TEST(TdropGeom, SimilitudeCentreOutsideOrInside)
{
    VtrPoint p {};
    // The smaller circle lies within the larger, so the centre falls outside the pair: -500 is 500
    // from one centre and 1500 from the other, the ratio 1 to 3 of the radii. Swapping the circles
    // must not change it.
    ASSERT_EQ(Tdrop_SimilitudeCentre({0, 0}, 1000, {1000, 0}, 3000, &p), 0);
    EXPECT_EQ(p.x, -500);
    ASSERT_EQ(Tdrop_SimilitudeCentre({1000, 0}, 3000, {0, 0}, 1000, &p), 0);
    EXPECT_EQ(p.x, -500);
    // With equal radii the outer centre would be at infinity, so the call is refused.
    EXPECT_EQ(Tdrop_SimilitudeCentre({0, 0}, 1000, {500, 0}, 1000, &p), -1);
    EXPECT_EQ(Tdrop_SimilitudeCentre({0, 0}, 0, {5000, 0}, 1000, &p), -1);
}

TEST(TdropGeom, ArcLeavesBoxTriesBottomTopLeftRight)
{
    VtrPoint p {};
    // The upper half circle: the bottom and top miss, the left edge is met before the right.
    ASSERT_EQ(Tdrop_ArcLeavesBox({1000, 0}, {0, 0}, 0.0, kHalfTurn, -500, -2000, 500, 2000, &p), 0);
    // The arc starts at (1000, 0) and passes x = 500 first, yet the left edge is returned: the
    // fixed order of edges decides, not the order along the arc.
    EXPECT_EQ(p.x, -500);
    EXPECT_EQ(p.y, 866);
    ASSERT_EQ(Tdrop_ArcLeavesBox({1000, 0}, {0, 0}, 0.0, kHalfTurn, -2000, -2000, 2000, 500, &p), 0);
    EXPECT_EQ(p.y, 500);
    EXPECT_EQ(p.x, 866);
    EXPECT_EQ(Tdrop_ArcLeavesBox({1000, 0}, {0, 0}, 0.0, kHalfTurn, -2000, -2000, 2000, 2000, &p), -1);
}

TEST(TdropGeom, SlopeLineCircleAndLineCircle)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The third and fourth arguments are slope and intercept, here y = 600, so x = +-sqrt(1000^2 -
    // 600^2) = +-800 with the larger x first.
    ASSERT_EQ(Tdrop_SlopeLineCircle({0, 0}, 1000, 0.0, 600, &x1, &y1, &x2, &y2), 0);
    EXPECT_NEAR(x1, 800, 1e-9);
    EXPECT_NEAR(x2, -800, 1e-9);
    EXPECT_NEAR(y1, 600, 1e-9);
    EXPECT_EQ(Tdrop_SlopeLineCircle({0, 0}, 1000, 0.0, 1001, &x1, &y1, &x2, &y2), -1);
    // At y = 1000 the line just touches, which gives 1; one unit higher it misses.
    EXPECT_EQ(Tdrop_LineCircle({0, 0}, 1000, {-5000, 1000}, {5000, 1000}), 1);
    EXPECT_EQ(Tdrop_LineCircle({0, 0}, 1000, {-5000, 1001}, {5000, 1001}), -1);
}

} // namespace
