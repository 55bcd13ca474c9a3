#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using kpetest::area2;
using kpetest::dump;
using kpetest::parseList;
using kpetest::parsePolygon;
using kpetest::segments;

TEST(KyvexPESizing, MitreKeepsSquareCornersExactly)
{
    PEGeom sq = parsePolygon("0,0 0,1000 1000,1000 1000,0");
    PEGeom grown = KyvexPE_OverUnderPoly(sq, 100, kPECornerMitre, 1);
    EXPECT_EQ(dump(grown), "-100,-100 -100,1100 1100,1100 1100,-100");
    PEGeom shrunk = KyvexPE_OverUnderPoly(sq, -100, kPECornerMitre, 0);
    EXPECT_EQ(dump(shrunk), "100,100 100,900 900,900 900,100");
    EXPECT_EQ(KyvexPE_OverUnderPoly(sq, -500, kPECornerMitre, 1), nullptr) << "shrunk away";
    PEGeom same = KyvexPE_OverUnderPoly(sq, 0, kPECornerRound, 1);
    EXPECT_EQ(dump(same), "0,0 0,1000 1000,1000 1000,0");
    for (PEGeom g : {sq, grown, shrunk, same})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPESizing, CornerModesOrderTheGrownArea)
{
    PEGeom sq = parsePolygon("0,0 0,100000 100000,100000 100000,0");
    double d = 10000;
    PEGeom mitre = KyvexPE_OverUnderPoly(sq, int32_t(d), kPECornerMitre, 1);
    PEGeom square = KyvexPE_OverUnderPoly(sq, int32_t(d), kPECornerSquare, 1);
    PEGeom round = KyvexPE_OverUnderPoly(sq, int32_t(d), kPECornerRound, 1);
    double side = 100000;
    double roundArea = side * side + 4 * side * d + M_PI * d * d;
    EXPECT_NEAR(area2(round) / 2, roundArea, 2 * M_PI * d * 635) << "chords within the deviation";
    EXPECT_LT(area2(round) / 2, roundArea) << "chords lie inside the true corners";
    EXPECT_GT(area2(mitre), area2(square));
    EXPECT_GT(area2(square), area2(round));
    for (PEGeom g : {sq, mitre, square, round})
        KyvexPE_DeleteGeom(g);
}

// Distance from p to the nearest side of the ring.
double distanceToRing(const kpetest::Ring& ring, double px, double py)
{
    double best = INFINITY;
    for (size_t i = 0; i < ring.size(); ++i) {
        const cs_POINTREC a = ring[i], b = ring[(i + 1) % ring.size()];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(px - (a.x + t * dx), py - (a.y + t * dy)));
    }
    return best;
}

// A regular n-gon about (cx, cy), clockwise as the outlines here are written.
std::string regularPolygon(int n, double cx, double cy, double r, double phase)
{
    std::string text;
    for (int k = 0; k < n; ++k) {
        const double a = phase - 2 * M_PI * k / n;
        text += (k ? " " : "") + std::to_string(std::lround(cx + r * std::cos(a))) + "," +
                std::to_string(std::lround(cy + r * std::sin(a)));
    }
    return text;
}

TEST(KyvexPESizing, RoundGrowthKeepsEveryPointAtTheDistanceAndEveryChordWithinTheDeviation)
{
    constexpr int32_t kDeviation = 25, kGrow = 20000;
    const int32_t saved = KyvexPE_GetDeviation();
    KyvexPE_SetDeviation(kDeviation);
    struct Case {
        const char* name;
        std::string outline;
        size_t points; // 0: not checked
    };
    // A quarter turn of radius 20,000 within 25 takes 16 chords: 17 points a corner. Cut in
    // fixed steps at 25 / 2.25 (Clipper's round corners) it took 24 steps, 100 points.
    const Case cases[] = {
        {"square", "0,0 0,100000 100000,100000 100000,0", 68},
        {"triangle", "0,0 50000,90000 100000,0", 67}, // corners of 21, 22 and 21 chords
        {"round pad of 64 chords", regularPolygon(64, 300000, 0, 50000, 0.01), 0},
        {"slanted thin track", "0,0 60000,34641 60500,33775 500,-866", 0},
        {"L (not convex)", "0,0 0,100000 40000,100000 40000,40000 100000,40000 100000,0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PEGeom source = parsePolygon(c.outline);
        PEGeom grown = KyvexPE_OverUnderPoly(source, kGrow, kPECornerRound, 1);
        ASSERT_NE(grown, nullptr);
        PEGeom only = KyvexPE_GetGeomType(grown) == kPEList ? KyvexPE_FirstGeom(grown) : grown;
        ASSERT_NE(only, nullptr);
        EXPECT_EQ(KyvexPE_FirstVoid(only), nullptr);
        const kpetest::Ring in = kpetest::parseRing(c.outline), out = kpetest::vertices(only);
        if (c.points) {
            EXPECT_EQ(out.size(), c.points);
        }
        double nearest = INFINITY, farthest = 0, deepestChord = INFINITY;
        for (size_t i = 0; i < out.size(); ++i) {
            const cs_POINTREC a = out[i], b = out[(i + 1) % out.size()];
            const double d = distanceToRing(in, a.x, a.y);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
            deepestChord = std::min(deepestChord, distanceToRing(in, (double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2));
        }
        EXPECT_GE(nearest, kGrow - 1.0) << "no point inside the distance";
        EXPECT_LE(farthest, kGrow + 1.0) << "no point beyond it";
        EXPECT_GE(deepestChord, kGrow - kDeviation - 1.0) << "every chord within the deviation";
        KyvexPE_DeleteGeom(grown);
        KyvexPE_DeleteGeom(source);
    }
    KyvexPE_SetDeviation(saved);
}

TEST(KyvexPESizing, MergeFirstFlagDecidesHowOverlappingMembersShrink)
{
    // Two overlapping squares: merged first they shrink as one L-shaped area; sized as they
    // stand each shrinks on its own and the overlap's neighbourhood is lost.
    PEGeom list = parseList("0,0 0,100 100,100 100,0 ; 50,0 50,100 200,100 200,0");
    PEGeom merged = KyvexPE_OverUnderPoly(list, -10, kPECornerMitre, 1);
    PEGeom each = KyvexPE_OverUnderPoly(list, -10, kPECornerMitre, 0);
    EXPECT_EQ(dump(merged), "10,10 10,90 190,90 190,10");
    EXPECT_EQ(dump(each), "10,10 10,90 190,90 190,10") << "the shrunk pieces still overlap and unite";
    PEGeom apart = parseList("0,0 0,100 100,100 100,0 ; 100,0 100,100 200,100 200,0");
    PEGeom mergedApart = KyvexPE_OverUnderPoly(apart, -10, kPECornerMitre, 1);
    PEGeom eachApart = KyvexPE_OverUnderPoly(apart, -10, kPECornerMitre, 0);
    EXPECT_EQ(dump(mergedApart), "10,10 10,90 190,90 190,10");
    EXPECT_EQ(dump(eachApart), "10,10 10,90 90,90 90,10 ; 110,10 110,90 190,90 190,10");
    for (PEGeom g : {list, merged, each, apart, mergedApart, eachApart})
        KyvexPE_DeleteGeom(g);
}

PEGeom lShape()
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 1000, 0);
    KyvexPE_AddVtx(line, 1000, 1000);
    return line;
}

TEST(KyvexPEOffset, PositiveDistanceGoesLeftOfTravel)
{
    PEGeom line = lShape();
    PEGeom left = KyvexPE_OffsetLineToLine(line, 100, 1);
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(left)), "0,100 900,100 900,1000") << "the inner corner is trimmed";
    PEGeom right = KyvexPE_MillOffsetLine(line, -100, 1);
    auto segs = segments(right);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].s.y, -100);
    EXPECT_EQ(segs[1].kind, 2) << "the outer corner is rounded about the old vertex";
    EXPECT_EQ(segs[1].c.x, 1000);
    EXPECT_EQ(segs[1].c.y, 0);
    EXPECT_EQ(segs[1].r, 100);
    EXPECT_EQ(segs[1].cw, 0);
    EXPECT_EQ(segs[2].s.x, 1100);
    PEGeom mitred = KyvexPE_OffsetLineToLine(line, -100, 0);
    EXPECT_EQ(kpetest::vertices(mitred).size(), 3u);
    EXPECT_EQ(kpetest::vertices(mitred)[1].x, 1100);
    EXPECT_EQ(kpetest::vertices(mitred)[1].y, -100);
    for (PEGeom g : {line, left, right, mitred})
        KyvexPE_DeleteGeom(g);
}

PEGeom lineOf(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    PEGeom line = KyvexPE_NewPELine();
    for (auto [x, y] : points)
        KyvexPE_AddVtx(line, x, y);
    return line;
}

TEST(KyvexPEOffset, PiecesTurnedRoundByShortSegmentsGo)
{
    // A notch 50 deep and 150 wide offset 100 towards it: the offsets of its walls are turned
    // round by their trims and go; the line meets the corner arcs where their carriers cross.
    PEGeom notch = lineOf({{0, 0}, {1000, 0}, {1000, -50}, {1150, -50}, {1150, 0}, {2000, 0}});
    PEGeom off = KyvexPE_MillOffsetLine(notch, -100, 1);
    auto segs = segments(off);
    ASSERT_EQ(segs.size(), 5u);
    EXPECT_EQ(segs[0].e.x, 913) << "1000 - sqrt(100^2 - 50^2)";
    EXPECT_EQ(segs[0].e.y, -100);
    EXPECT_EQ(segs[1].kind, 2);
    EXPECT_EQ(segs[2].s.y, -150) << "the notch's floor";
    EXPECT_EQ(segs[3].kind, 2);
    EXPECT_EQ(segs[4].s.x, 1237);
    EXPECT_EQ(segs[4].e.x, 2000);
    for (PEGeom g : {notch, off})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEOffset, LocalLoopsCloserThanTheDistanceAreCutOut)
{
    // A slot 50 wide going up from a line, offset 100 towards its inside: the tool cannot enter,
    // and the loop the pieces make inside the slot (50 from its walls) goes; the corner arcs meet.
    PEGeom spur = lineOf({{0, 0}, {1000, 0}, {1000, 300}, {1050, 300}, {1050, 0}, {2000, 0}});
    PEGeom off = KyvexPE_MillOffsetLine(spur, -100, 1);
    auto segs = segments(off);
    EXPECT_EQ(segs.size(), 4u) << "line, arc, arc, line";
    for (const auto& s : segs)
        EXPECT_LE(s.e.y, 0) << "nothing enters the slot";
    // A path that crosses itself keeps the crossing of its offset: that loop keeps its distance.
    PEGeom cross = lineOf({{0, 0}, {2000, 2000}, {2000, 0}, {0, 2000}});
    PEGeom crossed = KyvexPE_MillOffsetLine(cross, 100, 1);
    EXPECT_GE(segments(crossed).size(), 3u);
    for (PEGeom g : {spur, off, cross, crossed})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEOffset, ArcsStayConcentric)
{
    for (int32_t cw : {0, 1}) {
        PEGeom line = KyvexPE_NewPELine();
        KyvexPE_AddArcToLine(line, 0, 0, 1000, 1000, 0, -1000, 0, cw);
        PEGeom off = KyvexPE_OffsetLineToLine(line, 100, 1);
        auto segs = segments(off);
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].kind, 2);
        EXPECT_EQ(segs[0].c.x, 0);
        EXPECT_EQ(segs[0].r, cw ? 1100 : 900) << "left of a left-turning arc is towards its centre";
        EXPECT_EQ(segs[0].cw, cw);
        KyvexPE_DeleteGeom(line);
        KyvexPE_DeleteGeom(off);
    }
}

TEST(KyvexPEOffset, OutAndBackRoundsTheInnerCorner)
{
    // Out to the inner side (trimmed), back to the other (the corner now convex gets an arc):
    // the corner is filleted with the distance as radius, the rest lies on the old path.
    PEGeom line = lShape();
    PEGeom out = KyvexPE_OffsetLineToLine(line, 100, 1);
    PEGeom back = KyvexPE_OffsetLineToLine(out, -100, 1);
    auto segs = segments(back);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].s.x, 0);
    EXPECT_EQ(segs[0].s.y, 0);
    EXPECT_EQ(segs[0].e.x, 900);
    EXPECT_EQ(segs[1].kind, 2);
    EXPECT_EQ(segs[1].c.x, 900);
    EXPECT_EQ(segs[1].c.y, 100);
    EXPECT_EQ(segs[1].r, 100);
    EXPECT_EQ(segs[1].cw, 0);
    EXPECT_EQ(segs[2].s.x, 1000);
    EXPECT_EQ(segs[2].s.y, 100);
    EXPECT_EQ(segs[2].e.y, 1000);
    // The other way round the convex side is restored sharp.
    PEGeom out2 = KyvexPE_OffsetLineToLine(line, -100, 1);
    PEGeom back2 = KyvexPE_OffsetLineToLine(out2, 100, 1);
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(back2)), "0,0 1000,0 1000,1000");
    for (PEGeom g : {line, out, back, out2, back2})
        KyvexPE_DeleteGeom(g);
}

// A line leaving an arc along its tangent, the arc's end a rounding (3 units) off its circle, in
// or out: the offsets' ends lie that far apart on the normal, and a round join there sweeps a
// whole turn (a full circle in the cut). They are bridged instead; no arc turns more than the
// quarter the path does, and the path is as long as its pieces.
TEST(KyvexPEOffset, TangentJointARoundingApartGetsNoFullCircle)
{
    for (int32_t off : {3, -3}) {
        for (int32_t d : {200000, -200000}) {
            SCOPED_TRACE(testing::Message() << "end off by " << off << ", distance " << d);
            PEGeom line = KyvexPE_NewPELine();
            KyvexPE_AddVtx(line, 0, -500000);
            KyvexPE_AddArcToLine(line, 0, 0, 500000, 0, -500000, 500000 + off, 0, 0);
            KyvexPE_AddVtx(line, 500000 + off, 1000000);
            PEGeom result = KyvexPE_MillOffsetLine(line, d, 1);
            double length = 0;
            for (const auto& g : segments(result)) {
                double chord = std::hypot(double(g.e.x - g.s.x), double(g.e.y - g.s.y));
                if (g.kind != 2) {
                    length += chord;
                    continue;
                }
                double a0 = std::atan2(g.s.y - double(g.c.y), g.s.x - double(g.c.x));
                double a1 = std::atan2(g.e.y - double(g.c.y), g.e.x - double(g.c.x));
                double sweep = g.cw ? a0 - a1 : a1 - a0;
                while (sweep <= 0)
                    sweep += 2 * 3.141592653589793;
                EXPECT_LE(sweep, 3.141592653589793 / 2 + 1e-3);
                length += sweep * g.r;
            }
            const double want = (500000 - d) * 3.141592653589793 / 2 + 1000000;
            EXPECT_NEAR(length, want, 10);
            KyvexPE_DeleteGeom(line);
            KyvexPE_DeleteGeom(result);
        }
    }
}

// A line that ends where it starts (a closed mill path; its ends are joined after the offset),
// its last edge a little off the line of its first, offset inside, with a spur 50 wide that the distance of 100 cannot enter: the spur's loop goes,
// and the first and last pieces, which meet at the seam, close no loop of their own (the whole
// path stays).
TEST(KyvexPEOffset, SeamOfALineEndingWhereItStartsIsNoLoop)
{
    PEGeom square = lineOf({{0, 5000}, {0, 10000}, {4000, 10000}, {4000, 13000}, {4050, 13000}, {4050, 10000},
                            {10000, 10000}, {10000, 0}, {20, 0}, {0, 5000}});
    PEGeom off = KyvexPE_MillOffsetLine(square, -100, 1); // clockwise: right of travel is inside
    auto segs = segments(off);
    ASSERT_GE(segs.size(), 4u) << "four edges at least";
    int32_t x0 = 10000, x1 = 0, y1 = 0;
    for (const auto& g : segs) {
        x0 = std::min({x0, g.s.x, g.e.x}), x1 = std::max({x1, g.s.x, g.e.x});
        y1 = std::max({y1, g.s.y, g.e.y});
    }
    EXPECT_NEAR(x0, 100, 20);
    EXPECT_EQ(x1, 9900);
    EXPECT_LE(y1, 9904) << "nothing enters the spur: the corner arcs of its mouth meet 97 below it";
    for (PEGeom g : {square, off})
        KyvexPE_DeleteGeom(g);
}

// A line tilted 0.002 up into an arc along its tangent, offset 200,000 towards the arc's centre:
// the pieces meet where the line's offset crosses the arc's offset circle, a little back along
// the circle before the arc's start. The arc, carried back that little, stays.
TEST(KyvexPEOffset, ArcCarriedBackALittleByItsJointStays)
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, -1000000, -2000);
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddArcToLine(line, 0, 500000, 500000, 0, 0, 500000, 500000, 0);
    PEGeom off = KyvexPE_MillOffsetLine(line, 200000, 1);
    auto segs = segments(off);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[1].kind, 2);
    EXPECT_EQ(segs[1].r, 300000);
    EXPECT_NEAR(segs[1].s.x, -175, 2) << "where the carriers cross: x^2 - 1200 x - 240000 = 0";
    for (PEGeom g : {line, off})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEOffset, TooFewVerticesGiveNull)
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 5, 5);
    EXPECT_EQ(KyvexPE_OffsetLineToLine(line, 10, 1), nullptr);
    EXPECT_EQ(KyvexPE_MillOffsetLine(nullptr, 10, 1), nullptr);
    KyvexPE_DeleteGeom(line);
}

struct LineCircleRow {
    double sx, sy, ex, ey, cx, cy, r;
    int count;
    double x0, y0, x1, y1; // the crossings in the line's direction, when there are any
};

class LineCircleTable : public ::testing::TestWithParam<LineCircleRow> {};

TEST_P(LineCircleTable, CrossingsInTheLinesDirection)
{
    const LineCircleRow& row = GetParam();
    double xy[4] = {};
    ASSERT_EQ(KyvexPE_LineCircleCrossings(row.sx, row.sy, row.ex, row.ey, row.cx, row.cy, row.r, xy), row.count);
    if (row.count == 0)
        return;
    EXPECT_NEAR(xy[0], row.x0, 1e-9);
    EXPECT_NEAR(xy[1], row.y0, 1e-9);
    EXPECT_NEAR(xy[2], row.x1, 1e-9);
    EXPECT_NEAR(xy[3], row.y1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCircleTable,
    ::testing::Values(LineCircleRow{-10, 0, 10, 0, 0, 0, 5, 2, -5, 0, 5, 0},       // through the middle
                      LineCircleRow{10, 0, -10, 0, 0, 0, 5, 2, 5, 0, -5, 0},       // the other way
                      LineCircleRow{0, -1, 0, 1, 3, 4, 5, 2, 0, 0, 0, 8},          // beyond the line's ends
                      LineCircleRow{-2, -2, 2, 2, 1, 1, 2, 2, 1 - std::sqrt(2.0), 1 - std::sqrt(2.0),
                                    1 + std::sqrt(2.0), 1 + std::sqrt(2.0)},       // a diagonal, off the origin
                      LineCircleRow{-10, 5, 10, 5, 0, 0, 5, 1, 0, 5, 0, 5},        // touching
                      LineCircleRow{-10, 6, 10, 6, 0, 0, 5, 0, 0, 0, 0, 0},        // missing
                      LineCircleRow{1, 1, 1, 1, 0, 0, 5, 0, 0, 0, 0, 0}));         // no length

} // namespace
