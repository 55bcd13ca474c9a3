// Line- and curve-drawn teardrops on round, square and annular pads, checked against the geometry
// they must have rather than against numbers of the builder's own: every draw starts at the one tip
// out on the trace at the reach, a straight draw ends on the base circle and runs through its aim
// point, a curve draw leaves the tip along the trace (its centre on the trace's normal there) and
// passes through its end; the span lies between the tangent points from the tip. Rows cover the
// pad-size thresholds, short segments with and without the fit flag, annular rings, traces at
// several angles, too many draws, and trace arcs entering at several angles.
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"
#include "translators/voltrace/tdrop_test_support.h"

namespace {

constexpr double kTurnHalf = std::numbers::pi;
constexpr VtrPoint kRoundPad {1000000, 2000000};
constexpr int32_t kU = 100; // the rows' sizes are in hundreds of units: 1,000 is a pad of 0.2 mm

// A job at the pad of that shape and sizes (in the rows' hundreds of units).
TeardropJob padJob(int32_t shape, int32_t size, int32_t inner, int32_t width, int32_t style, bool fit)
{
    TeardropJob job;
    job.shape = shape;
    job.padSize = size * kU;
    job.inner = inner * kU;
    job.traceWidth = width * kU;
    job.padEnd = kRoundPad;
    job.style = style;
    job.fit = fit ? 1 : 0;
    return job;
}

TeardropJob straightJob(int32_t shape, int32_t size, int32_t inner, int32_t width, double angle, double length,
                        int32_t style, bool fit = false)
{
    TeardropJob job = padJob(shape, size, inner, width, style, fit);
    job.farEnd = {kRoundPad.x + Tdrop_Round(length * kU * std::cos(angle)),
                  kRoundPad.y + Tdrop_Round(length * kU * std::sin(angle))};
    return job;
}

// The geometry every fan must have: one tip, ends never beyond the base circle of radius r and on
// it from draw onCircleFrom on, the first two the outer edges and the rest between them from the
// first edge's side across, no end further off the draw before it than a draw is wide (the fan
// has no gap).
void expectFan(const TeardropJob& job, VtrPoint tip, double r, int onCircleFrom)
{
    ASSERT_GE(job.drawCount, 2);
    VtrPoint last = job.draws[0].end;
    for (int i = 2; i <= job.drawCount; ++i) {
        const VtrPoint next = job.draws[i < job.drawCount ? i : 1].end;
        // How far the end lies off the draw before it, across the fan.
        const double across = std::fabs(TdropTest_Turn(tip, last, next)) / Tdrop_Distance(tip, last);
        EXPECT_LE(across, 1.1 * job.traceWidth) << "the gap before draw " << i;
        last = next;
    }
    const TeardropDraw& a = job.draws[0];
    const TeardropDraw& b = job.draws[1];
    const double edge = TdropTest_Turn(tip, a.end, b.end);
    for (int i = 0; i < job.drawCount; ++i) {
        const TeardropDraw& d = job.draws[i];
        EXPECT_EQ(d.start.x, tip.x) << i;
        EXPECT_EQ(d.start.y, tip.y) << i;
        EXPECT_LE(Tdrop_Distance(d.end, kRoundPad), r + 1.5) << i;
        if (i >= onCircleFrom) {
            EXPECT_NEAR(Tdrop_Distance(d.end, kRoundPad), r, 1.5) << i;
        }
        if (i >= 2) {
            // Between the two edges, seen from the tip.
            EXPECT_GE(TdropTest_Turn(tip, a.end, d.end) * edge, -1e-6 * std::fabs(edge)) << i;
            EXPECT_GE(TdropTest_Turn(tip, d.end, b.end) * edge, -1e-6 * std::fabs(edge)) << i;
        }
        if (!d.arc)
            continue;
        EXPECT_NEAR(Tdrop_Distance(d.centre, d.start), d.radius, 1.5) << i;
        EXPECT_NEAR(Tdrop_Distance(d.centre, d.end), d.radius, 1.5) << i;
        EXPECT_NEAR(Tdrop_PointAngle(d.centre, d.start), d.startAngle, 1e-6) << i;
        EXPECT_EQ(d.radius, std::round(d.radius));
        EXPECT_LE(std::fabs(d.sweep), kTurnHalf);
    }
}

struct RoundRow {
    const char* fault;
    int32_t shape, size, inner, width;
    double angle, length;
    int32_t style;
    bool fit;
    int result;
    int count;          // draws, when made
    double tipDistance; // from the pad centre
    int32_t drawWidth, baseRadius;
};

void PrintTo(const RoundRow& row, std::ostream* os) { *os << row.fault; }

class TdropRoundStraight : public testing::TestWithParam<RoundRow> {};

TEST_P(TdropRoundStraight, FanOfTheRow)
{
    const RoundRow& row = GetParam();
    TeardropJob job = straightJob(row.shape, row.size, row.inner, row.width, row.angle, row.length, row.style, row.fit);
    ASSERT_EQ(Tdrop_BuildDraws(&job), row.result) << row.fault;
    if (row.result < 0) {
        EXPECT_EQ(job.drawCount, 0);
        return;
    }
    EXPECT_EQ(job.drawCount, row.count) << row.fault;
    EXPECT_EQ(job.traceWidth, row.drawWidth * kU) << row.fault;
    const VtrPoint tip = job.draws[0].start;
    EXPECT_NEAR(Tdrop_Distance(tip, kRoundPad), row.tipDistance * kU, 1.0) << row.fault;
    // The tip lies on the trace.
    EXPECT_NEAR(TdropTest_Turn(kRoundPad, job.farEnd, tip) / Tdrop_Distance(kRoundPad, job.farEnd), 0.0, 1.0)
        << row.fault;
    expectFan(job, tip, row.baseRadius * kU, 0);
    for (int i = 0; i < job.drawCount; ++i) {
        const TeardropDraw& d = job.draws[i];
        if (row.style == 3 && d.arc) {
            // Leaves the tip along the trace: the centre sits on the trace's normal at the tip.
            const double along =
                (double(d.centre.x) - tip.x) * std::cos(row.angle) + (double(d.centre.y) - tip.y) * std::sin(row.angle);
            EXPECT_NEAR(along, 0.0, 1.5) << row.fault << " draw " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TdropRoundStraight,
    testing::Values(
        RoundRow {"line draws: r 400, tip 1,000 out", 1, 1000, 0, 200, 0.0, 5000, 2, false, 1, 5, 1000, 200, 400},
        RoundRow {"curve draws: the same fan of arcs", 1, 1000, 0, 200, 0.0, 5000, 3, false, 1, 5, 1000, 200, 400},
        RoundRow {"a trace at 37 degrees", 1, 1000, 0, 200, 37 * kTurnHalf / 180, 5000, 2, false, 1, 5, 1000, 200, 400},
        RoundRow {"curves up the y axis", 1, 1000, 0, 200, kTurnHalf / 2, 5000, 3, false, 1, 5, 1000, 200, 400},
        RoundRow {"curves at 200 degrees", 1, 1000, 0, 200, 200 * kTurnHalf / 180, 5000, 3, false, 1, 5, 1000, 200,
                  400},
        RoundRow {"a square pad is drawn as the round pad of its size", 2, 1000, 0, 200, 0.0, 5000, 2, false, 1, 5,
                  1000, 200, 400},
        RoundRow {"a trace of 70 on a pad of 100", 1, 100, 0, 70, 0.0, 5000, 2, false, -1, 0, 0, 0, 0},
        RoundRow {"a segment of 600 without the fit flag", 1, 1000, 0, 200, 0.0, 600, 2, false, -1, 0, 0, 0, 0},
        RoundRow {"a segment of 600 that may shrink: the tip is its far end", 1, 1000, 0, 200, 0.0, 600, 2, true, 1, 4,
                  600, 200, 400},
        RoundRow {"a far end on the shrunk pad", 1, 1000, 0, 200, 0.0, 400, 2, true, -1, 0, 0, 0, 0},
        RoundRow {"a far end just off the shrunk pad", 1, 1000, 0, 200, 0.0, 400.01, 2, true, 1, 2, 400.01, 200, 400},
        RoundRow {"a zero-length segment", 1, 1000, 0, 200, 0.0, 0, 2, true, -1, 0, 0, 0, 0},
        RoundRow {"an annular ring narrower than the trace draws as wide as the ring", 3, 1000, 800, 200, 0.0, 5000, 2,
                  false, 1, 10, 1125, 100, 450},
        RoundRow {"a solid pad keeps the trace width", 1, 1000, 800, 200, 0.0, 5000, 2, false, 1, 5, 1000, 200, 400},
        RoundRow {"too many draws", 1, 100000, 0, 200, 0.0, 500000, 2, false, -1, 0, 0, 0, 0},
        RoundRow {"many draws, still under the limit", 1, 20000, 0, 200, 0.0, 500000, 2, false, 1, 92, 24750, 200,
                  9900},
        RoundRow {"an odd pad shape gets no draws", 4, 1000, 0, 200, 0.0, 5000, 2, false, -1, 0, 0, 0, 0},
        RoundRow {"a round thermal gets no draws", 9, 1000, 0, 200, 0.0, 5000, 2, false, -1, 0, 0, 0, 0},
        RoundRow {"an anti-pad gets no draws", 7, 1000, 0, 200, 0.0, 5000, 3, false, -1, 0, 0, 0, 0},
        RoundRow {"the outline style is no draw style", 1, 1000, 0, 200, 0.0, 5000, 1, false, -1, 0, 0, 0, 0}));

TEST(TdropRoundStraight, LineDrawsOfTheWorkedExample)
{
    // Pad 1,000, trace 200, 100 %: the tip at (1,000, 0); tangent points at x = 400^2 / 1,000 =
    // 160, y = +-366.6; the span 0.999 of that chord about (160, 0), ends at y = +-366.2: 5 draws,
    // the first two the edges, the rest from the first edge's side across.
    TeardropJob job = straightJob(1, 1000, 0, 200, 0.0, 5000, 2);
    ASSERT_EQ(Tdrop_BuildDraws(&job), 1);
    ASSERT_EQ(job.drawCount, 5);
    std::vector<double> aims;
    const double tip = 1000.0 * kU, chord = 160.0 * kU;
    for (int i = 0; i < 5; ++i) {
        const TeardropDraw& d = job.draws[i];
        EXPECT_EQ(d.start.x, kRoundPad.x + tip);
        EXPECT_EQ(d.start.y, kRoundPad.y);
        EXPECT_EQ(d.arc, 0);
        // Where the draw, carried on from the tip through its end, meets the chord.
        aims.push_back((d.end.y - kRoundPad.y) * (tip - chord) / (tip - (d.end.x - kRoundPad.x)));
    }
    EXPECT_NEAR(std::fabs(aims[0]), 0.999 * 366.606 * kU, 2.0);
    EXPECT_NEAR(aims[1], -aims[0], 2.0);
    for (int i = 2; i < 5; ++i)
        EXPECT_NEAR(aims[i], aims[0] + (aims[1] - aims[0]) * (i - 1) / 4.0, 2.0) << i;
}

TEST(TdropRoundStraight, CurveDrawsOfAnAnnularPadEndOnTheRing)
{
    TeardropJob job = straightJob(3, 1000, 800, 200, 0.0, 5000, 3);
    ASSERT_EQ(Tdrop_BuildDraws(&job), 1);
    EXPECT_EQ(job.traceWidth, 100 * kU);
    expectFan(job, job.draws[0].start, 450 * kU, 0);
}

TEST(TdropRoundStraight, WidthAndLengthPercentNarrowAndShortenTheFan)
{
    TeardropJob wide = straightJob(1, 1000, 0, 100, 0.0, 5000, 2);
    TeardropJob narrow = wide;
    narrow.widthPercent = 50;
    narrow.lengthPercent = 50;
    ASSERT_EQ(Tdrop_BuildDraws(&wide), 1);
    ASSERT_EQ(Tdrop_BuildDraws(&narrow), 1);
    // r = 450: reach 1.75 r at 50 % against 2.5 r.
    EXPECT_NEAR(Tdrop_Distance(narrow.draws[0].start, kRoundPad), 1.75 * 450 * kU, 1.0);
    EXPECT_NEAR(Tdrop_Distance(wide.draws[0].start, kRoundPad), 2.5 * 450 * kU, 1.0);
    EXPECT_LT(narrow.drawCount, wide.drawCount);
    EXPECT_LT(Tdrop_Distance(narrow.draws[0].end, narrow.draws[1].end),
              Tdrop_Distance(wide.draws[0].end, wide.draws[1].end));
}

struct ThresholdRow {
    const char* fault;
    int32_t width, style, result;
};

class TdropRoundThreshold : public testing::TestWithParam<ThresholdRow> {};

// The pad-size tests at their edges on a pad of 100,000: line draws need 50,000 x 4 / 3 above the
// width, curve draws a width below 66,666 (the whole-number form).
TEST_P(TdropRoundThreshold, WidthAgainstThePad)
{
    TeardropJob job;
    job.padSize = 100000;
    job.traceWidth = GetParam().width;
    job.padEnd = kRoundPad;
    job.farEnd = {kRoundPad.x + 5000000, kRoundPad.y};
    job.style = GetParam().style;
    EXPECT_EQ(Tdrop_BuildDraws(&job), GetParam().result) << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Rows, TdropRoundThreshold,
                         testing::Values(ThresholdRow {"line draws take 66,666", 66666, 2, 1},
                                         ThresholdRow {"line draws refuse 66,667", 66667, 2, -1},
                                         ThresholdRow {"curve draws refuse 66,666", 66666, 3, -1},
                                         ThresholdRow {"curve draws take 66,665", 66665, 3, 1}));

// On a pad so small that the base circle's crossings with the trace both lie within the 100 units
// that count as the pad end, line draws give a teardrop of no draws and curve draws none at all.
TEST(TdropRoundThreshold, BaseCircleCrossedTwiceAtThePadEnd)
{
    for (int32_t style : {2, 3}) {
        TeardropJob job;
        job.padSize = 150;
        job.traceWidth = 20;
        job.padEnd = kRoundPad;
        job.farEnd = {kRoundPad.x + 5000, kRoundPad.y};
        job.style = style;
        EXPECT_EQ(Tdrop_BuildDraws(&job), style == 2 ? 1 : -1) << style;
        EXPECT_EQ(job.drawCount, 0) << style;
    }
}

// A pad as wide as the coordinate range: its size tests do not overflow (the sanitizer would stop
// the test) and the construction refuses what does not fit.
TEST(TdropRoundThreshold, PadAsWideAsTheRangeIsComparedWithoutOverflow)
{
    for (int32_t style : {2, 3}) {
        TeardropJob job;
        job.padSize = 2000000000;
        job.traceWidth = 1000;
        job.padEnd = {-1000000000, 0};
        job.farEnd = {1100000000, 0};
        job.style = style;
        EXPECT_EQ(Tdrop_BuildDraws(&job), -1) << style;
    }
}

// A trace arc about g through the pad end, running `sweep` from it.
TeardropJob arcJob(int32_t shape, int32_t size, int32_t inner, int32_t width, double rho, double entry, double sweep,
                   int32_t style, bool fit = false)
{
    TeardropJob job = padJob(shape, size, inner, width, style, fit);
    job.arc = true;
    rho *= kU;
    // The centre seen from the pad end at `entry`; the arc starts at the pad end.
    job.arcCentre = {kRoundPad.x + Tdrop_Round(rho * std::cos(entry)),
                     kRoundPad.y + Tdrop_Round(rho * std::sin(entry))};
    job.arcStart = Tdrop_PointAngle(job.arcCentre, kRoundPad);
    job.arcSweep = sweep;
    Tdrop_PolarPoint(job.arcCentre.x, job.arcCentre.y, rho, job.arcStart, sweep, &job.farEnd.x, &job.farEnd.y);
    return job;
}

struct ArcRow {
    const char* fault;
    int32_t shape, size, inner, width;
    double rho, entry, sweep;
    int32_t style;
    bool fit;
    int result;
    double tipDistance; // 0: not checked
    int32_t baseRadius;
};

void PrintTo(const ArcRow& row, std::ostream* os) { *os << row.fault; }

class TdropRoundArc : public testing::TestWithParam<ArcRow> {};

TEST_P(TdropRoundArc, FanOfTheRow)
{
    const ArcRow& row = GetParam();
    TeardropJob job =
        arcJob(row.shape, row.size, row.inner, row.width, row.rho, row.entry, row.sweep, row.style, row.fit);
    ASSERT_EQ(Tdrop_BuildDraws(&job), row.result) << row.fault;
    if (row.result < 0)
        return;
    const VtrPoint tip = job.draws[0].start;
    // The tip lies on the trace arc, at the reach from the pad centre.
    EXPECT_NEAR(Tdrop_Distance(tip, job.arcCentre), row.rho * kU, 1.5) << row.fault;
    EXPECT_EQ(Tdrop_AngleOnArc(job.arcCentre, job.arcStart, job.arcSweep, tip), 0) << row.fault;
    if (row.tipDistance > 0) {
        EXPECT_NEAR(Tdrop_Distance(tip, kRoundPad), row.tipDistance * kU, 1.5) << row.fault;
    }
    // Line draws end on the base circle; curve draws at their aim points on the chord, but an
    // annular pad's are cut back to the ring, all but the two edges at a width of 100 %.
    expectFan(job, tip, row.baseRadius * kU, row.style == 2 ? 0 : row.shape == 3 ? 2 : kTdropMaxDraws);
    if (row.style != 3)
        return;
    for (int i = 0; i < job.drawCount; ++i) {
        const TeardropDraw& d = job.draws[i];
        if (!d.arc)
            continue;
        // Tangent to the trace at the tip: the centres of trace and draw in line with the tip.
        const double off = TdropTest_Turn(tip, d.centre, job.arcCentre) / Tdrop_Distance(tip, job.arcCentre);
        EXPECT_NEAR(off, 0.0, 2.0) << row.fault << " draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TdropRoundArc,
    testing::Values(
        ArcRow {"line draws on a gentle arc: the tip at the full reach", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.6, 2,
                false, 1, 1000, 400},
        ArcRow {"the draws are held to half the pad on an arc", 1, 1000, 0, 600, 5000, kTurnHalf / 2, 0.6, 2, false, 1,
                625, 250},
        ArcRow {"a tight arc holds the reach: 500 x (66 x 0.015 + 1)", 1, 1200, 0, 200, 1000, kTurnHalf / 2, 1.5, 2,
                false, 1, 500 * (66 * 0.015 + 1), 500},
        ArcRow {"an arc of the base radius's half is too tight", 1, 1000, 0, 200, 200, kTurnHalf / 2, 2.0, 2, false, -1,
                0, 0},
        ArcRow {"a clockwise arc", 1, 1000, 0, 200, 5000, -kTurnHalf / 2, -0.6, 2, false, 1, 1000, 400},
        ArcRow {"an arc entering from the lower left", 1, 1000, 0, 200, 4000, 3.9, 0.8, 2, false, 1, 1000, 400},
        ArcRow {"an arc too short for the reach", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.1, 2, false, -1, 0, 0},
        ArcRow {"a short arc that may shrink", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.15, 2, true, 1, 0, 400},
        ArcRow {"curve draws on a gentle arc", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.6, 3, false, 1, 1000, 400},
        ArcRow {"curve draws on a clockwise arc from the upper right", 1, 1000, 0, 200, 3000, 0.7, -0.9, 3, false, 1,
                1000, 400},
        ArcRow {"curve draws on a short arc that may shrink", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.15, 3, true, 1, 0,
                400},
        ArcRow {"curve draws on a short arc that may not", 1, 1000, 0, 200, 5000, kTurnHalf / 2, 0.15, 3, false, -1, 0,
                0},
        ArcRow {"curve draws cut back to an annular ring", 3, 1000, 600, 200, 5000, kTurnHalf / 2, 0.6, 3, false, 1,
                1000, 400},
        ArcRow {"a trace arc about the pad centre", 1, 1000, 0, 200, 0, 0.0, 1.0, 2, false, -1, 0, 0}));

} // namespace
