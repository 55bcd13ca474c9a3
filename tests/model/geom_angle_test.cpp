#include <gtest/gtest.h>

#include <cmath>

#include "model/geom_arc.h"

namespace {

TEST(GeomAngle, DirectionsInDegrees)
{
    struct Row {
        GeomPoint to;
        double deg;
    };
    const Row rows[] = {{{-10, 0}, 180}, {{0, -10}, -90}, {{0, 0}, -90}, {{10, 0}, 0}, {{0, 10}, 90}, {{10, 10}, 45}};
    const GeomPoint o = {0, 0};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(Geom_DirectionDeg(&o, &r.to), r.deg) << r.to.x << "," << r.to.y;
    GeomPoint p = {-10, -1};
    EXPECT_NEAR(Geom_DirectionDeg(&o, &p), -174.289, 0.001);
    EXPECT_DOUBLE_EQ(Geom_DirectionRad(0, 0, -5, 0), kGeomPi);
    EXPECT_DOUBLE_EQ(Geom_DirectionRad(0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Geom_DirectionRad(0, 0, 0, -3), -kGeomPi / 2);
}

TEST(GeomAngle, AngleAtAVertexRunsCounterClockwise)
{
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexV({10, 0}, {0, 0}, {0, 10}), 90);
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexV({0, 10}, {0, 0}, {10, 0}), 270);
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexV({10, 0}, {0, 0}, {10, 0}), 0);
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexCw({10, 0}, {0, 0}, {0, 10}), 270);
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexCw({10, 0}, {0, 0}, {10, 0}), 0);
    EXPECT_DOUBLE_EQ(Geom_AngleAtVertexDir({10, 0}, {0, 0}, {0, 10}, 1), 270);
}

TEST(GeomAngle, NormaliseWithinATolerance)
{
    struct Row {
        double angle, period, result;
    };
    const Row rows[] = {{-90, 360, 270},    {360.0005, 360, 360.0005}, {360.002, 360, 0.002}, {-0.002, 360, 359.998},
                        {725, 360, 5},      {123, 0, 123},             {-30, -360, 330},      {1e12 + 10, 360, -1}};
    for (const Row& r : rows) {
        double got = Geom_NormalizeAngle(r.angle, r.period);
        if (r.result < 0)
            EXPECT_TRUE(got >= -0.001 && got <= 360.001) << r.angle;
        else
            EXPECT_NEAR(got, r.result, 1e-9) << r.angle << " in " << r.period;
    }
    EXPECT_TRUE(std::isinf(Geom_NormalizeAngle(INFINITY, 360))) << "returns, unchanged, instead of looping";
}

TEST(GeomAngle, RotationRoundsHalfAwayFromZero)
{
    struct Row {
        int32_t x, y;
        double deg;
        int32_t rx, ry;
    };
    const Row rows[] = {{1000, 0, 45, 707, 707}, {1000, 0, 30, 866, 500}, {-3, 2, 180, 3, -2}, {1, 0, 90, 0, 1}};
    for (const Row& r : rows) {
        GeomPoint p = Geom_RotateVector(r.x, r.y, r.deg);
        EXPECT_EQ(p.x, r.rx) << r.deg;
        EXPECT_EQ(p.y, r.ry) << r.deg;
    }
    GeomPoint e = {};
    Geom_ExtendSegment(0, 0, 100, 100, 10, &e);
    EXPECT_EQ(e.x, 107);
    EXPECT_EQ(e.y, 107);
    Geom_ExtendSegment(5, 5, 5, 5, 10, &e);
    EXPECT_EQ(e.x, 15);
    GeomPoint r = Geom_RotatePointAboutSigned(10, 10, 20, 10, 90, 1);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 0);
    GeomPoint h = {};
    Geom_HalfAnglePoint({0, 0}, {100, 0}, {0, 100}, &h);
    EXPECT_EQ(h.x, 71);
    EXPECT_EQ(h.y, 71);
    Geom_HalfAnglePointDir({0, 0}, {100, 0}, {0, 100}, 1, &h);
    EXPECT_EQ(h.x, -71) << "exchanged: half of 270 degrees from (0, 100)";
}

TEST(GeomAngle, PerpendicularOffsetLiesOnTheRight)
{
    int32_t x = 0, y = 0;
    Geom_PerpendicularOffset(0, 0, 10, 0, 4, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -4);
    Geom_PerpendicularOffset(0, 0, 10, 10, 4, &x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -3);
    Geom_PerpendicularOffset(5, 5, 5, 5, 4, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(GeomAngle, SidesParallelsAndConvexInsides)
{
    EXPECT_EQ(Geom_Side({0, 0}, {10, 0}, {10, 10}), 1);
    EXPECT_EQ(Geom_Side({0, 0}, {10, 0}, {20, 0}), 0);
    EXPECT_EQ(Geom_Side({-715000000, -715000000}, {715000000, 715000000}, {715000000, 714999999}), -1)
        << "a turn of one unit over the whole coordinate range is still seen";
    EXPECT_EQ(Geom_DirectionsPerpendicular({0, 0}, {100, 0}, {100, 100}, 0.001), 1);
    EXPECT_EQ(Geom_DirectionsPerpendicular({0, 0}, {100, 0}, {100, -100}, 0.001), 0);
    EXPECT_EQ(Geom_DirectionsParallel({0, 0}, {10, 10}, {5, 5}, {-5, -5}, 0.001), 1);
    const GeomPoint cw[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_EQ(Geom_PointInsideConvex(cw, 4, 5, 5), 1);
    EXPECT_EQ(Geom_PointInsideConvex(cw, 4, 0, 5), 0) << "the outline itself is not inside";
    EXPECT_EQ(Geom_PointInsideConvex(cw, 4, 15, 5), 0);
    EXPECT_EQ(Geom_FlipDirection(1), 0);
    EXPECT_EQ(Geom_FlipDirection(7), 1);
}

} // namespace
