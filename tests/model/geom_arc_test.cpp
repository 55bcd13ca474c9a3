#include <gtest/gtest.h>

#include <vector>

#include "model/geom_arc.h"

namespace {

std::vector<int32_t> V(const Box& b) { return {b.xmin, b.ymax, b.xmax, b.ymin}; }

// A point of the circle about (cx, cy) with radius 1000 at the given angle, rounded.
GeomPoint OnCircle(int32_t cx, int32_t cy, double deg)
{
    GeomPoint v = Geom_RotateVector(1000, 0, deg);
    return GeomPoint{cx + v.x, cy + v.y};
}

struct ArcBoxRow {
    const char* name;
    double from, to;
    std::vector<int32_t> box; // relative to the centre
};

class ArcBoxOverQuadrants : public testing::TestWithParam<ArcBoxRow> {};

TEST_P(ArcBoxOverQuadrants, HoldsEveryExtremePointTheSweepPasses)
{
    const ArcBoxRow& r = GetParam();
    const int32_t cx = 1000, cy = -500;
    Box b = {};
    Geom_ArcBox(&b, cx, cy, 1000, OnCircle(cx, cy, r.from), OnCircle(cx, cy, r.to));
    EXPECT_EQ(V(b), (std::vector<int32_t>{cx + r.box[0], cy + r.box[1], cx + r.box[2], cy + r.box[3]}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ArcBoxOverQuadrants, testing::Values(
    //         name                          from  to    xmin   ymax   xmax   ymin
    ArcBoxRow{"within_quadrant_1",            10,  80, {  174,   985,   985,   174}},
    ArcBoxRow{"wraps_round_from_80_to_10",    80,  10, {-1000,  1000,  1000, -1000}},
    ArcBoxRow{"quadrant_1_to_2",              45, 135, { -707,  1000,   707,   707}},
    ArcBoxRow{"quadrant_1_to_3",              45, 225, { -1000, 1000,   707,  -707}},
    ArcBoxRow{"quadrant_4_to_1",             315,  45, {  707,   707,  1000,  -707}},
    ArcBoxRow{"quadrant_3_to_2",             225, 135, { -707,  1000,  1000, -1000}},
    ArcBoxRow{"within_quadrant_3",           200, 250, { -940,  -342,  -342,  -940}},
    ArcBoxRow{"within_quadrant_2_backwards", 170, 100, {-1000,  1000,  1000, -1000}},
    ArcBoxRow{"start_on_the_positive_x_axis",  0,  90, {    0,  1000,  1000,     0}},
    ArcBoxRow{"upper_half",                    0, 180, {-1000,  1000,  1000,     0}}
), [](const testing::TestParamInfo<ArcBoxRow>& info) { return std::string(info.param.name); });
// clang-format on

TEST(GeomArc, FullCircleWhenStartEqualsEnd)
{
    Box b = {};
    Geom_ArcBox(&b, 0, 0, 50, GeomPoint{50, 0}, GeomPoint{50, 0});
    EXPECT_EQ(V(b), (std::vector<int32_t>{-50, 50, 50, -50}));
}

TEST(GeomArc, LengthsRunCounterClockwise)
{
    EXPECT_EQ(Geom_ArcLength({0, 0}, {100, 0}, {0, 100}), 157);
    EXPECT_EQ(Geom_ArcLength({0, 0}, {0, 100}, {100, 0}), 471);
    EXPECT_EQ(Geom_ArcLength({0, 0}, {100, 0}, {100, 0}), 628);
    EXPECT_EQ(Geom_ArcLengthDir({0, 0}, {100, 0}, {0, 100}, 1), 471);
    EXPECT_DOUBLE_EQ(Geom_ArcDegreesOfLength(10, 0), 0);
}

TEST(GeomArc, PointAlongArcTurnsByLengthAndDirection)
{
    struct Row {
        int flag;
        int32_t length;
        GeomPoint to;
    };
    for (Row r : {Row{0, 157, {0, 100}}, Row{1, 157, {0, -100}}, Row{0, -157, {0, -100}}, Row{1, -157, {0, 100}}}) {
        GeomPoint p = {};
        Geom_PointAlongArc(0, 0, 100, 0, r.flag, r.length, &p);
        EXPECT_EQ(p.x, r.to.x) << "flag " << r.flag << " length " << r.length;
        EXPECT_EQ(p.y, r.to.y) << "flag " << r.flag << " length " << r.length;
    }
}

TEST(GeomArc, PointOnArcWithinTwoUnitsOfTheRadius)
{
    const GeomPoint c = {0, 0}, s = {100, 0}, e = {0, 100};
    EXPECT_EQ(Geom_PointOnArc({71, 71}, c, s, e), 1);
    EXPECT_EQ(Geom_PointOnArc({72, 72}, c, s, e), 1) << "101.8 truncates to 101";
    EXPECT_EQ(Geom_PointOnArc({73, 73}, c, s, e), 0) << "3 units off the radius";
    EXPECT_EQ(Geom_PointOnArc({-71, 71}, c, s, e), 0) << "outside the sweep";
    EXPECT_EQ(Geom_PointOnArc(s, c, s, e), 1);
    EXPECT_EQ(Geom_PointOnArc(e, c, s, e), 1);
    EXPECT_EQ(Geom_PointOnArc({-71, -71}, c, s, s), 1) << "the full circle";
}

TEST(GeomArc, CirclesThroughPoints)
{
    GeomPoint c = {};
    int32_t r = 0;
    EXPECT_EQ(Geom_CircleThrough3Points({0, 0}, {10, 0}, {10, 10}, &c, &r), 1);
    EXPECT_EQ(std::vector<int32_t>({c.x, c.y, r}), std::vector<int32_t>({5, 5, 7}));
    EXPECT_EQ(Geom_CircleThrough3Points({0, 0}, {10, 0}, {20, 0}, &c, &r), 0);
    EXPECT_EQ(std::vector<int32_t>({c.x, c.y, r}), std::vector<int32_t>({5, 0, 5}));
    EXPECT_EQ(Geom_CornerCircle(0, 0, 10, 10, &c, &r, 0), 1);
    EXPECT_EQ(std::vector<int32_t>({c.x, c.y, r}), std::vector<int32_t>({0, 10, 10}));
    Geom_CornerCircle(0, 0, 10, 10, &c, &r, 1);
    EXPECT_EQ(std::vector<int32_t>({c.x, c.y, r}), std::vector<int32_t>({10, 0, 10}));
}

TEST(GeomArc, TangentPointsFromOutside)
{
    struct Row {
        int32_t px, py;
        int result;
        GeomPoint a, b;
    };
    const Row rows[] = {
        {100, 0, 0, {25, 43}, {25, -43}},  {100, 100, 0, {-21, 46}, {46, -21}}, {10, 0, 1, {}, {}},
        {0, -100, 0, {43, -25}, {-43, -25}}, {-100, 0, 0, {-25, 43}, {-25, -43}},
    };
    for (const Row& r : rows) {
        GeomPoint a = {}, b = {};
        EXPECT_EQ(Geom_CircleTangentPoints(r.px, r.py, 0, 0, 50, &a, &b), r.result) << r.px << "," << r.py;
        if (r.result == 0) {
            EXPECT_EQ(std::vector<int32_t>({a.x, a.y, b.x, b.y}), std::vector<int32_t>({r.a.x, r.a.y, r.b.x, r.b.y}))
                << r.px << "," << r.py;
        }
    }
}

TEST(GeomArc, SmallHelpers)
{
    EXPECT_DOUBLE_EQ(Geom_SafeReciprocal(4), 0.25);
    EXPECT_DOUBLE_EQ(Geom_SafeReciprocal(1e-7), 0);
    EXPECT_DOUBLE_EQ(Geom_SumSquares(3, 4), 25);
    EXPECT_DOUBLE_EQ(Geom_Square(-3), 9);
    EXPECT_EQ(Geom_Quadrant(0, 0), 1);
    EXPECT_EQ(Geom_Quadrant(-1, 0), 2);
    EXPECT_EQ(Geom_Quadrant(-1, -1), 3);
    EXPECT_EQ(Geom_Quadrant(0, -1), 4);
}

} // namespace
