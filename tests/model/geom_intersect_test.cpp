/*
 * Checks the basic line and segment arithmetic that works on integer results: crossing codes and
 * points, line equations, point-on-segment tests and exact turn signs. The tolerant and strict
 * segment functions run over one table of rows, so their differences can be read side by side. The
 * tests further down keep tolerant checks, which allow about one unit, apart from exact ones,
 * which must hold to the last unit. Several cases use the ends of the 32-bit range, where plain
 * 64-bit products would overflow.
 */
#include "model/geom_intersect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SegRow {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    // Passed to both functions. With 1, ends within one unit of each other give code 2 and
    // overlapping segments in line give 1 with a point. With 0 the same rows give 0 and -1.
    int flag;
    int tolerant, tx, ty; // code and point of Geom_IntersectSegmentsF
    int strict;           // code of Geom_IntersectSegmentsStrictF
};

class SegmentIntersection : public testing::TestWithParam<SegRow> {};

TEST_P(SegmentIntersection, CodeAndPoint)
{
    const SegRow& r = GetParam();
    // The value -99 is no expected coordinate, so a positive code without a written point fails
    // the comparison.
    int32_t x = -99, y = -99;
    EXPECT_EQ(Geom_IntersectSegmentsF(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4, r.flag, &x, &y), r.tolerant);
    // Codes 0 and -1 carry no point, so the columns tx and ty are placeholders in those rows.
    if (r.tolerant > 0) {
        EXPECT_EQ(x, r.tx);
        EXPECT_EQ(y, r.ty);
    }
    // Only the code is compared here. The two functions part on the end at (50, 50.5), which is
    // 0.35 from the diagonal: the tolerant one accepts it, the strict one does not.
    EXPECT_EQ(Geom_IntersectSegmentsStrictF(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4, r.flag, &x, &y), r.strict);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, SegmentIntersection, testing::Values(
    //     name                              x1  y1   x2   y2   x3    y3   x4  y4  flag tol tx ty strict
    SegRow{"plain_cross",                     0,  0,  10,  10,   0,   10,  10,  0,  0,  1,  5, 5,  1},
    SegRow{"end_point_off_the_line_by_0_35",  0,  0, 100, 100,  50, 50.5,  40, 60,  0,  1, 50, 50, 0},
    SegRow{"end_points_within_one_unit",      0,  0,  10,   0,  11,    0,  20,  5,  1,  2, 10, 0,  2},
    SegRow{"end_points_apart_without_check",  0,  0,  10,   0,  11,    0,  20,  5,  0,  0,  0, 0,  0},
    SegRow{"collinear_overlap_with_check",    0,  0,  10,   0,   5,    0,  15,  0,  1,  1,  5, 0,  1},
    SegRow{"collinear_overlap_no_check",      0,  0,  10,   0,   5,    0,  15,  0,  0, -1,  0, 0, -1},
    SegRow{"boxes_apart_by_half_a_unit",      0,  0, 100,   0,  50,  0.5,  60, 10,  0,  0,  0, 0,  0},
    SegRow{"vertical_collinear_with_check",   0,  0,   0,  10,   0,    4,   0, 20,  1,  1,  0, 4,  1},
    SegRow{"t_junction",                      0,  0,  10,   0,   5,    0,   5, 10,  0,  1,  5, 0,  1},
    SegRow{"lines_meet_beyond_segment_one",   0,  0,  10,   0,  20,   -5,  20,  5,  0,  0,  0, 0,  0},
    SegRow{"rounding_half_away_from_zero",    0,  0,   3,   1,   0,    1,   3,  0,  0,  1,  2, 1,  1}
), [](const testing::TestParamInfo<SegRow>& info) { return std::string(info.param.name); });
// clang-format on

TEST(GeomIntersect, NearParallelSegmentsAtTheLimitAreSolvedExactly)
{
    // The two segments cross at a very flat angle; in doubles the products of coordinates near
    // 7e8 lose their last digits and the crossing point drifts by some 20 units.
    GeomPoint p = {};
    EXPECT_EQ(Geom_IntersectSegments(378181303, -123957401, 66754303, -444488901, 378181302, -123957401, 66754304,
                                     -444488901, 0, &p),
              1);
    // The point can be checked by hand: the segments have the same end heights and their x values
    // are swapped by one unit at each end, so they cross at the midpoint. (378181303 + 66754303) /
    // 2 = 222467803.
    EXPECT_EQ(p.x, 222467803);
    EXPECT_EQ(p.y, -284223151);
}

TEST(GeomIntersect, LineEquationsAreNormalisedOnTheSmallerCoefficient)
{
    struct Row {
        int32_t x1, y1, x2, y2;
        double a, b, c;
    };
    // The equation is a*x + b*y + c = 0, scaled so that the smaller non-zero coefficient becomes
    // 1. From (0, 0) to (10, 5) that gives x - 2y = 0. Two equal points define no line and give
    // three zeros, and a horizontal line must not be divided by its zero coefficient.
    const Row rows[] = {{0, 0, 10, 5, 1, -2, 0}, {0, 0, 10, 20, -2, 1, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 5, 10, 5, 0, 1, -5}};
    for (const Row& r : rows) {
        GeomLine l = {};
        Geom_LineEquation(r.x1, r.y1, r.x2, r.y2, &l);
        EXPECT_DOUBLE_EQ(l.a, r.a) << r.x2 << "," << r.y2;
        EXPECT_DOUBLE_EQ(l.b, r.b);
        EXPECT_DOUBLE_EQ(l.c, r.c);
    }
    GeomPoint s = {};
    // The equations x + y = 9 and x = y meet at 4.5, which comes back as 4. Parallel lines, also
    // when one is a multiple of the other, return 0.
    EXPECT_EQ(Geom_Solve2x2(1, 1, -9, 1, -1, 0, &s), 1);
    EXPECT_EQ(s.x, 4);
    EXPECT_EQ(s.y, 4);
    EXPECT_EQ(Geom_Solve2x2(1, 1, -9, 1, 1, 0, &s), 0);
    EXPECT_EQ(Geom_Solve2x2(1, 2, -9, 2, 4, 0, &s), 0);
    // With a and b both zero there is no line to measure from, and the distance is 0.
    EXPECT_EQ(Geom_LineDistance(5, 9, GeomLine{0, 0, 3}), 0);
    EXPECT_EQ(Geom_LineDistance(5, 9, GeomLine{0, 1, -5}), 4);
}

TEST(GeomIntersect, PointOnSegmentWithinOneUnit)
{
    struct Row {
        int32_t px, py, on;
    };
    // Sideways the true distance counts: (5, 6) is 0.71 off the line and passes, (5, 7) is 1.41
    // off and fails. Past the ends the allowance is one unit on each axis, so (11, 11) passes
    // although it is 1.41 from the end.
    const Row rows[] = {{5, 6, 1}, {5, 7, 0}, {11, 11, 1}, {12, 12, 0}, {-1, -1, 1}, {15, 15, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Geom_PointOnSegment(r.px, r.py, 0, 0, 10, 10), r.on) << r.px << "," << r.py;
    // A segment of zero length acts as a point with the same allowance of one unit.
    EXPECT_EQ(Geom_PointOnSegment(1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Geom_PointOnSegment(2, 0, 0, 0, 0, 0), 0);
}

// Saturated coordinates (a damaged file's shapes run to the ends of the range) are judged without
// overflowing the square of the distance (found by fuzzing the DPF reader).
TEST(GeomIntersect, PointOnSegmentAtTheEndsOfTheRange)
{
    // The point is 2^32 - 1 from the segment in x, and the square of that does not fit a signed
    // 64-bit integer.
    EXPECT_EQ(Geom_PointOnSegment(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX), 0);
    EXPECT_EQ(Geom_PointOnSegment(INT32_MIN, 0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX), 1);
}

TEST(GeomIntersect, ThreePointsInLineByFactor)
{
    // The middle point is exactly one unit off the line. A factor of 1.0 refuses it and 1.1
    // accepts it, so the limit itself is outside.
    EXPECT_EQ(Geom_ThreePointsInLine({0, 0}, {5, 1}, {10, 0}, 0, 1.0), 0);
    EXPECT_EQ(Geom_ThreePointsInLine({0, 0}, {5, 1}, {10, 0}, 0, 1.1), 1);
    EXPECT_EQ(Geom_ThreePointsInLine({0, 0}, {10, 0}, {5, 0}, 0, 1.0), 1) << "the middle point is found first";
    EXPECT_EQ(Geom_ThreePointsInLine({0, 0}, {1, 1}, {10, 0}, 1, 1.0), 1) << "two points within the tolerance";
}

TEST(GeomIntersect, SegmentsCrossEqNeedsBothSides)
{
    EXPECT_EQ(Geom_SegmentsCrossEq({0, 0}, {10, 10}, {0, 10}, {10, 0}), 1);
    // The first segment's line does part the ends of the second, at (25, 25), but both ends of the
    // first lie on one side of the second. Both conditions are needed.
    EXPECT_EQ(Geom_SegmentsCrossEq({0, 0}, {10, 10}, {20, 30}, {30, 20}), 0);
    // Overlapping segments in line do not count as crossing here, whereas Geom_SegmentsMeet below
    // accepts such a pair.
    EXPECT_EQ(Geom_SegmentsCrossEq({0, 0}, {10, 0}, {2, 0}, {8, 0}), 0);
}

// The exact tests: the sign of a turn and whether two closed segments share a point, at the ends
// of the coordinate range too, where the products pass 64 bits.
TEST(GeomIntersect, ExactTurnsAndMeetingSegments)
{
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    // Positive is a turn to the left, negative a turn to the right, and zero means the three
    // points are in line.
    EXPECT_EQ(Geom_TurnSign({0, 0}, {10, 0}, {5, 1}), 1);
    EXPECT_EQ(Geom_TurnSign({0, 0}, {10, 0}, {5, -1}), -1);
    EXPECT_EQ(Geom_TurnSign({0, 0}, {10, 0}, {20, 0}), 0);
    // With N = 2^32 - 1 this compares N * N with (N - 1) * N. The products are close to 2^64 and
    // the answer depends on their difference, so neither may wrap.
    EXPECT_EQ(Geom_TurnSign({kMin, kMin}, {kMax, kMax - 1}, {kMax, kMax}), 1);
    EXPECT_EQ(Geom_TurnSign({kMin, kMin}, {kMax, kMax - 1}, {kMax - 1, kMax}), 1);
    EXPECT_EQ(Geom_TurnSign({kMin, kMax}, {kMax, kMin}, {kMax, kMax}), 1);
    struct Row {
        GeomPoint a, b, c, d;
        bool meet;
        const char* what;
    } rows[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, "crossing"},
        {{0, 0}, {10, 0}, {10, 0}, {10, 5}, true, "an end on the other's end"},
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, true, "an end on the other's inside"},
        {{5, 0}, {5, 5}, {0, 0}, {10, 0}, true, "the first's end on the second"},
        {{0, 5}, {10, 5}, {5, 0}, {5, 5}, true, "the second's last end on the first"},
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, true, "in line, overlapping"},
        {{0, 0}, {10, 0}, {11, 0}, {15, 0}, false, "in line, apart"},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, "parallel"},
        {{0, 0}, {10, 10}, {0, 10}, {4, 6}, false, "would cross if longer"},
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false, "above, not reaching"},
        {{0, 0}, {10, 0}, {0, 1}, {0, 5}, false, "an end off the line's start"},
        {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}, true, "the range's diagonals"},
        {{kMin, kMin}, {kMax, kMax - 1}, {kMax - 1, kMax}, {kMax, kMax}, false, "a unit apart at the far end"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Geom_SegmentsMeet(r.a, r.b, r.c, r.d), r.meet) << r.what;
        // The answer must not depend on which segment comes first, so the end-on-segment rows also
        // run with the roles exchanged.
        EXPECT_EQ(Geom_SegmentsMeet(r.c, r.d, r.a, r.b), r.meet) << r.what << ", turned round";
    }
    // The three points are in line in each of these calls, so what is tested is whether the last
    // one falls between the first two, ends included.
    EXPECT_TRUE(Geom_InLineOnSegment({0, 0}, {10, 0}, {10, 0}));
    EXPECT_FALSE(Geom_InLineOnSegment({0, 0}, {10, 0}, {11, 0}));
    EXPECT_FALSE(Geom_InLineOnSegment({0, 0}, {0, 10}, {0, -1}));
}

} // namespace
