// Line- and curve-drawn teardrops on oval and rectangular finger pads, against the geometry they
// must have: the tip the teardrop length beyond where the trace leaves the pad, every draw from
// it leaving along the trace and ending on the chord the shape gives (between the tangent points
// on an oval's cap, a whole edge of a rectangle), the pad frame turned with pad and part and
// mirrored with the part. Rows cover the offsets at their limits, traces out through an end, a
// side and a corner, a trace ending on the pad, and trace arcs.
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"
#include "translators/voltrace/tdrop_test_support.h"

namespace {

constexpr double kFingerPi = std::numbers::pi;

// A finger 60,000 wide and 150,000 long for a trace of 10,000: hw 25,000, hl 70,000, teardrop
// length 70,000; the pin at the origin.
TeardropJob fingerJob(int32_t shape, int32_t style, double angle, double length, int32_t offset = 0)
{
    TeardropJob job;
    job.shape = shape;
    job.padSize = 60000;
    job.fingerLength = 150000;
    job.fingerOffset = offset;
    job.traceWidth = 10000;
    job.style = style;
    job.farEnd = {Tdrop_Round(length * std::cos(angle)), Tdrop_Round(length * std::sin(angle))};
    return job;
}

// Every draw starts at the tip; an arc leaves it along the direction given and runs through its
// end. The ends step across the span from the first edge's side no wider than a draw.
void expectDrawsLeave(const TeardropJob& job, double direction)
{
    const VtrPoint tip = job.draws[0].start;
    VtrPoint last = job.draws[0].end;
    for (int i = 2; i <= job.drawCount; ++i) {
        const VtrPoint next = job.draws[i < job.drawCount ? i : 1].end;
        EXPECT_LE(Tdrop_Distance(last, next), 1.1 * job.traceWidth) << "the gap before draw " << i;
        last = next;
    }
    for (int i = 0; i < job.drawCount; ++i) {
        const TeardropDraw& d = job.draws[i];
        EXPECT_EQ(d.start.x, tip.x) << i;
        EXPECT_EQ(d.start.y, tip.y) << i;
        if (!d.arc)
            continue;
        const double along =
            (double(d.centre.x) - tip.x) * std::cos(direction) + (double(d.centre.y) - tip.y) * std::sin(direction);
        EXPECT_NEAR(along, 0.0, 1.5) << i;
        EXPECT_NEAR(Tdrop_Distance(d.centre, d.end), d.radius, 1.5) << i;
        EXPECT_NEAR(Tdrop_PointAngle(d.centre, d.start), d.startAngle, 1e-6) << i;
    }
}

struct FingerRow {
    const char* fault;
    int32_t shape, style;
    double angle, length;
    int32_t offset;
    bool fit;
    int result;
    VtrPoint tip;
    int count;
    VtrPoint e1, e2; // where the first two draws end, the chord's span ends (-+1)
};

void PrintTo(const FingerRow& row, std::ostream* os) { *os << row.fault; }

class TdropFinger : public testing::TestWithParam<FingerRow> {};

TEST_P(TdropFinger, FanOfTheRow)
{
    const FingerRow& row = GetParam();
    TeardropJob job = fingerJob(row.shape, row.style, row.angle, row.length, row.offset);
    job.fit = row.fit ? 1 : 0;
    ASSERT_EQ(Tdrop_BuildDraws(&job), row.result) << row.fault;
    if (row.result < 0) {
        EXPECT_EQ(job.drawCount, 0);
        return;
    }
    if (row.count) {
        EXPECT_EQ(job.drawCount, row.count) << row.fault;
    }
    EXPECT_NEAR(job.draws[0].start.x, row.tip.x, 1) << row.fault;
    EXPECT_NEAR(job.draws[0].start.y, row.tip.y, 1) << row.fault;
    if (row.e1.x != INT32_MIN) {
        EXPECT_NEAR(job.draws[0].end.x, row.e1.x, 1) << row.fault;
        EXPECT_NEAR(job.draws[0].end.y, row.e1.y, 1) << row.fault;
        EXPECT_NEAR(job.draws[1].end.x, row.e2.x, 1) << row.fault;
        EXPECT_NEAR(job.draws[1].end.y, row.e2.y, 1) << row.fault;
    }
    expectDrawsLeave(job, row.angle);
}

constexpr VtrPoint kAny {INT32_MIN, 0};

// The oval's right cap is the circle of 25,000 about (45,000, 0): from a tip at (140,000, 0) the
// tangent points lie at x = 45,000 + 25,000^2 / 95,000 = 51,579, y = -+24,119.
INSTANTIATE_TEST_SUITE_P(
    Rows, TdropFinger,
    testing::Values(
        FingerRow {"oval, line draws out through the end cap",
                   5,
                   2,
                   0.0,
                   500000,
                   0,
                   false,
                   1,
                   {140000, 0},
                   6,
                   {51579, 24119},
                   {51579, -24119}},
        FingerRow {
            "oval, curve draws out through the end cap", 5, 3, 0.0, 500000, 0, false, 1, {140000, 0}, 6, kAny, kAny},
        FingerRow {"oval, out through the far cap",
                   5,
                   2,
                   kFingerPi,
                   500000,
                   0,
                   false,
                   1,
                   {-140000, 0},
                   6,
                   {-51579, 24119},
                   {-51579, -24119}},
        FingerRow {
            "oval, out through a straight side", 5, 2, kFingerPi / 2, 500000, 0, false, 1, {0, 95000}, 0, kAny, kAny},
        FingerRow {
            "an oval finger offset by (L - t) / 2 takes none", 5, 2, 0.0, 500000, 70000, false, -1, {}, 0, kAny, kAny},
        FingerRow {"an oval finger offset just less", 5, 2, 0.0, 500000, 69999, false, 1, {209999, 0}, 6, kAny, kAny},
        FingerRow {"a trace ending on the reduced oval's box", 5, 2, 0.0, 70000, 0, true, -1, {}, 0, kAny, kAny},
        FingerRow {
            "a segment short of the teardrop length, no fit", 5, 2, 0.0, 100000, 0, false, -1, {}, 0, kAny, kAny},
        FingerRow {"a segment short of the teardrop length that may shrink",
                   5,
                   2,
                   0.0,
                   100000,
                   0,
                   true,
                   1,
                   {100000, 0},
                   0,
                   kAny,
                   kAny},
        FingerRow {"rectangle, out through the end: the end edge",
                   6,
                   2,
                   0.0,
                   500000,
                   0,
                   false,
                   1,
                   {140000, 0},
                   6,
                   {70000, -25000},
                   {70000, 25000}},
        FingerRow {"rectangle, out through a long side: the whole long edge",
                   6,
                   2,
                   kFingerPi / 2,
                   500000,
                   0,
                   false,
                   1,
                   {0, 95000},
                   15,
                   {-70000, 25000},
                   {70000, 25000}},
        FingerRow {
            "rectangle, curve draws out through the end", 6, 3, 0.0, 500000, 0, false, 1, {140000, 0}, 0, kAny, kAny},
        FingerRow {"rectangle, out past a corner: the diagonal",
                   6,
                   2,
                   kFingerPi / 4,
                   500000,
                   0,
                   false,
                   1,
                   {74497, 74497},
                   0,
                   kAny,
                   kAny},
        FingerRow {"a rectangular finger offset by (L - t) / 2 is still handled",
                   6,
                   2,
                   0.0,
                   500000,
                   70000,
                   false,
                   1,
                   {210000, 0},
                   6,
                   {140000, -25000},
                   {140000, 25000}},
        FingerRow {"a trace ending inside the reduced rectangle", 6, 2, 0.3, 60000, 0, true, -1, {}, 0, kAny, kAny}));

// Rows whose count is 0 above are checked by shape only; these pin the fan's size where the
// geometry fixes it.
TEST(TdropFinger, DiagonalChordOfACornerRunsBetweenTheCornersBesideIt)
{
    TeardropJob job = fingerJob(6, 2, kFingerPi / 4, 500000);
    ASSERT_EQ(Tdrop_BuildDraws(&job), 1);
    // The diagonal from (70,000, -25,000) to (-70,000, 25,000): every draw ends on it.
    for (int i = 0; i < job.drawCount; ++i)
        EXPECT_NEAR(TdropTest_Turn({70000, -25000}, {-70000, 25000}, job.draws[i].end) /
                        Tdrop_Distance({70000, -25000}, {-70000, 25000}),
                    0.0, 1.5)
            << i;
}

// The fan of a pad turned with its part and on its own, and of a mirrored part, is the fan of the
// bare pad carried along.
TEST(TdropFinger, FrameFollowsPadPartAndMirror)
{
    TeardropJob bare = fingerJob(5, 3, 0.0, 500000);
    ASSERT_EQ(Tdrop_BuildDraws(&bare), 1);
    const double turn = 30 * kFingerPi / 180, padTurn = 60 * kFingerPi / 180;
    for (bool mirrored : {false, true}) {
        TeardropJob placed = fingerJob(5, 3, 0.0, 500000);
        placed.comp = {1000000, 2000000};
        placed.compRotation = turn;
        placed.padRotation = padTurn;
        placed.mirrored = mirrored;
        placed.pin = {20000, -10000};
        const TdropPlacement at = Tdrop_PlacementOf(placed);
        placed.padEnd = Tdrop_FromPadFrame(at, {0, 0});
        placed.farEnd = Tdrop_FromPadFrame(at, bare.farEnd);
        ASSERT_EQ(Tdrop_BuildDraws(&placed), 1) << mirrored;
        ASSERT_EQ(placed.drawCount, bare.drawCount);
        for (int i = 0; i < bare.drawCount; ++i) {
            const TeardropDraw& a = bare.draws[i];
            const TeardropDraw& b = placed.draws[i];
            const VtrPoint end = Tdrop_FromPadFrame(at, a.end);
            EXPECT_NEAR(b.end.x, end.x, 2) << i;
            EXPECT_NEAR(b.end.y, end.y, 2) << i;
            EXPECT_EQ(b.arc, a.arc);
            EXPECT_NEAR(b.radius, a.radius, 1e-3 * a.radius);
            EXPECT_NEAR(b.sweep, mirrored ? -a.sweep : a.sweep, 1e-4) << "a mirrored part turns every sweep round";
        }
    }
}

// A finger as long as the coordinate range, offset to its end: its tests do not overflow.
TEST(TdropFinger, FingerAsLongAsTheRangeIsComparedWithoutOverflow)
{
    for (int32_t shape : {5, 6}) {
        TeardropJob job = fingerJob(shape, 2, 0.0, 500000);
        job.padSize = 2000000000;
        job.fingerLength = 2100000000;
        job.fingerOffset = 2000000000;
        EXPECT_EQ(Tdrop_BuildDraws(&job), -1) << shape;
    }
}

TEST(TdropFinger, PadFrameRoundTrip)
{
    const TdropPlacement at {{1000000, -500000}, 1.1, true, {30000, 40000}, 0.4};
    TdropSegment seg {{1234567, -765432}, {1300000, -700000}, true, 0.0, 0.5, {1100000, -800000}};
    const TdropSegment board = seg;
    Tdrop_ToPadFrame(at, &seg);
    const VtrPoint back = Tdrop_FromPadFrame(at, seg.start);
    EXPECT_NEAR(back.x, board.start.x, 1);
    EXPECT_NEAR(back.y, board.start.y, 1);
    EXPECT_DOUBLE_EQ(seg.sweep, -0.5);
    EXPECT_NEAR(seg.startAngle, Tdrop_PointAngle(seg.centre, seg.start), 1e-12);
}

struct FingerArcRow {
    const char* fault;
    int32_t shape, style;
    double entry, sweep; // the trace arc: its centre seen from the pin, and its sweep from it
    bool fit;
    int result;
};

void PrintTo(const FingerArcRow& row, std::ostream* os) { *os << row.fault; }

class TdropFingerArc : public testing::TestWithParam<FingerArcRow> {};

// A trace arc of 500,000 from the pin: the tip on the arc and outside the reduced outline, the
// draws ending within the pad.
TEST_P(TdropFingerArc, TipOnTheArc)
{
    const FingerArcRow& row = GetParam();
    TeardropJob job = fingerJob(row.shape, row.style, 0.0, 0.0);
    job.fit = row.fit ? 1 : 0;
    job.arc = true;
    const double rho = 500000;
    job.arcCentre = {Tdrop_Round(rho * std::cos(row.entry)), Tdrop_Round(rho * std::sin(row.entry))};
    job.arcStart = Tdrop_PointAngle(job.arcCentre, {0, 0});
    job.arcSweep = row.sweep;
    Tdrop_PolarPoint(job.arcCentre.x, job.arcCentre.y, rho, job.arcStart, row.sweep, &job.farEnd.x, &job.farEnd.y);
    ASSERT_EQ(Tdrop_BuildDraws(&job), row.result) << row.fault;
    if (row.result < 0)
        return;
    const VtrPoint tip = job.draws[0].start;
    EXPECT_NEAR(Tdrop_Distance(tip, job.arcCentre), rho, 1.5) << row.fault;
    EXPECT_EQ(Tdrop_AngleOnArc(job.arcCentre, job.arcStart, job.arcSweep, tip), 0) << row.fault;
    EXPECT_TRUE(std::fabs(tip.x) > 70000 || std::fabs(tip.y) > 25000) << row.fault;
    for (int i = 0; i < job.drawCount; ++i) {
        const VtrPoint e = job.draws[i].end;
        EXPECT_LE(std::fabs(e.x), 70000 + 1) << row.fault << " draw " << i;
        EXPECT_LE(std::fabs(e.y), 25000 + 1) << row.fault << " draw " << i;
        const TeardropDraw& d = job.draws[i];
        if (d.arc) {
            // Tangent to the trace at the tip: the centres of trace and draw in line with it.
            const double off = TdropTest_Turn(tip, d.centre, job.arcCentre) / Tdrop_Distance(tip, job.arcCentre);
            EXPECT_NEAR(off, 0.0, 2.0) << row.fault << " draw " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TdropFingerArc,
    testing::Values(
        FingerArcRow {"oval, line draws, an arc out through the end cap", 5, 2, kFingerPi / 2, 0.6, false, 1},
        FingerArcRow {"oval, curve draws, the same arc", 5, 3, kFingerPi / 2, 0.6, false, 1},
        FingerArcRow {"oval, a clockwise arc out through the end cap", 5, 2, -kFingerPi / 2, -0.6, false, 1},
        FingerArcRow {"oval, an arc out through a side", 5, 2, kFingerPi, -0.6, false, 1},
        FingerArcRow {"rectangle, line draws, an arc out through the end", 6, 2, kFingerPi / 2, 0.6, false, 1},
        FingerArcRow {"rectangle, curve draws, an arc out through the end", 6, 3, kFingerPi / 2, 0.6, false, 1},
        FingerArcRow {"rectangle, an arc out through a side", 6, 2, 0.0, 0.6, false, 1},
        FingerArcRow {"an arc ending on the pad", 6, 2, kFingerPi / 2, 0.1, true, -1},
        FingerArcRow {"an arc too short for the teardrop, no fit", 5, 2, kFingerPi / 2, 0.25, false, -1},
        FingerArcRow {"an arc too short for the teardrop that may shrink", 5, 3, kFingerPi / 2, 0.25, true, 1}));

} // namespace
