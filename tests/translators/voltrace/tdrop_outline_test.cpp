// Outline teardrops: the five points of a round pad's teardrop along a long, a short and a too
// short segment, a trace too wide for the pad, square and annular pads, oval fingers within and
// beyond a degree of their axis, and the sweep a clockwise trace arc is set up with.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "translators/voltrace/tdrop_outline.h"

namespace {

struct OutlineRow {
    const char* fault;
    int32_t shape, size, inner, width;
    VtrPoint farEnd;
    int count;
    std::vector<int32_t> points; // x, y of P0 to P3, relative to the pad at (10000, 20000)
};

class TdropOutline : public testing::TestWithParam<OutlineRow> {};

TEST_P(TdropOutline, PointsOfTheRow)
{
    const OutlineRow& row = GetParam();
    TeardropJob job;
    job.shape = row.shape;
    job.padSize = row.size;
    job.inner = row.inner;
    job.traceWidth = row.width;
    job.padEnd = {10000, 20000};
    job.farEnd = {10000 + row.farEnd.x, 20000 + row.farEnd.y};
    VtrPoint p[5] {};
    ASSERT_EQ(Tdrop_BuildOutline(&job, p), row.count) << row.fault;
    if (row.count != 5)
        return;
    std::vector<int32_t> got;
    for (int i = 0; i < 4; ++i) {
        got.push_back(p[i].x - 10000);
        got.push_back(p[i].y - 20000);
    }
    EXPECT_EQ(got, row.points) << row.fault;
    EXPECT_EQ(p[4].x, p[0].x);
    EXPECT_EQ(p[4].y, p[0].y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TdropOutline,
    testing::Values(
        OutlineRow {"a long segment to the right", 1, 1000, 0, 200, {5000, 0}, 5, {1000, 0, 283, 283, 600, 0, 283, -283}},
        OutlineRow {"a segment of 1,200 gives the tip at 900 and the angle capped to 45 degrees", 1, 1000, 0, 200,
                    {1200, 0}, 5, {900, 0, 283, 283, 600, 0, 283, -283}},
        OutlineRow {"a segment of 1,000: tip 700, angle 400 / 1,000 x 45 + 15 = 33 degrees", 1, 1000, 0, 200,
                    {1000, 0}, 5, {700, 0, 335, 218, 600, 0, 335, -218}},
        OutlineRow {"a segment of 800 leaves no room", 1, 1000, 0, 200, {800, 0}, 0, {}},
        OutlineRow {"a segment of 899 is just short of room", 1, 1000, 0, 200, {899, 0}, 0, {}},
        OutlineRow {"a segment of 900 is just room: tip 600 at s, angle 24 degrees", 1, 1000, 0, 200, {900, 0},
                    5, {600, 0, 365, 163, 600, 0, 365, -163}},
        OutlineRow {"up the y axis the shoulders share their y", 1, 1000, 0, 200, {0, 5000}, 5,
                    {0, 1000, -283, 283, 0, 600, 283, 283}},
        OutlineRow {"a trace of 680 on a pad of 1,000", 1, 1000, 0, 680, {5000, 0}, -1, {}},
        OutlineRow {"a trace of 666, two thirds, passes the first test", 1, 1000, 0, 666, {5000, 0}, 5,
                    {1000, 0, 118, 118, 833, 0, 118, -118}},
        OutlineRow {"a trace of 667 is over two thirds", 1, 1000, 0, 667, {5000, 0}, -1, {}},
        OutlineRow {"a square pad", 2, 1000, 0, 200, {5000, 0}, -1, {}},
        OutlineRow {"an annular ring as wide as the trace", 3, 1000, 600, 200, {5000, 0}, 5,
                    {1000, 0, 283, 283, 600, 0, 283, -283}},
        OutlineRow {"an annular ring narrower than the trace", 3, 1000, 601, 200, {5000, 0}, -1, {}}));

TEST(TdropOutlineFinger, OvalFingerWithinADegreeStartsAtItsEndCap)
{
    TeardropJob job;
    job.shape = 5;
    job.padSize = 1000;
    job.fingerLength = 3000;
    job.traceWidth = 200;
    job.padEnd = {0, 0};
    const double off = 0.9 * std::numbers::pi / 180;
    job.farEnd = {static_cast<int32_t>(10000 * std::cos(off)), static_cast<int32_t>(10000 * std::sin(off))};
    VtrPoint k = job.padEnd;
    ASSERT_EQ(Tdrop_OutlinePadCentre(job, job.farEnd, &k), 1);
    EXPECT_EQ(k.x, 1000) << "the end cap's centre (3,000 - 1,000) / 2 along the axis";
    EXPECT_EQ(k.y, 0);
    k = job.padEnd;
    job.farEnd = {-10000, 0};
    ASSERT_EQ(Tdrop_OutlinePadCentre(job, job.farEnd, &k), 1);
    EXPECT_EQ(k.x, -1000) << "the other end cap";
    const double beyond = 2.0 * std::numbers::pi / 180;
    job.farEnd = {static_cast<int32_t>(10000 * std::cos(beyond)), static_cast<int32_t>(10000 * std::sin(beyond))};
    VtrPoint p[5] {};
    EXPECT_EQ(Tdrop_BuildOutline(&job, p), -1) << "two degrees off the axis";
}

TEST(TdropOutlineSweep, ClockwiseArcGetsTheNegativeCounterClockwiseTravel)
{
    const double pi = std::numbers::pi;
    EXPECT_NEAR(Tdrop_ArcSweep(pi / 2, 0.0, false), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(Tdrop_ArcSweep(0.0, pi / 2, false), pi / 2, 1e-12);
    // Clockwise from 90 to 0 degrees: the start minus the far end brought into (-2 pi, 0].
    EXPECT_NEAR(Tdrop_ArcSweep(pi / 2, 0.0, true), -3 * pi / 2, 1e-12);
    EXPECT_NEAR(Tdrop_ArcSweep(0.0, pi / 2, true), -pi / 2, 1e-12);
    EXPECT_EQ(Tdrop_ArcSweep(1.0, 1.0, true), 0.0);
}

TEST(TdropOutlineArc, ArcTraceAimsWhereItLeavesThePadCircle)
{
    // A trace arc about (0, 0) of radius 10,000 from (0, 10000) (the far end) counter-clockwise
    // to the pad at (-10000, 0) is set up from the pad end running clockwise back towards it.
    TeardropJob job;
    TeardropSetup at;
    at.padEnd = {-10000, 0};
    at.farEnd = {0, 10000};
    at.arc = true;
    at.arcCentre = {0, 0};
    at.clockwise = true;
    at.traceWidth = 200;
    VtrPadEntry pad;
    pad.shape = 1;
    pad.size = 1000;
    VtrTeardropGroup group;
    Tdrop_SetupJob(&job, at, pad, group);
    VtrPoint p[5] {};
    ASSERT_EQ(Tdrop_BuildOutline(&job, p), 5);
    // The tip a pad size from the pad end, on the circle of the trace.
    EXPECT_NEAR(std::hypot(p[0].x, p[0].y), 10000.0, 60.0);
    EXPECT_NEAR(std::hypot(p[0].x + 10000.0, p[0].y), 1000.0, 2.0);
    EXPECT_GT(p[0].y, 0) << "towards the far end";
}

} // namespace
