// Hatching: the hatch frame an angle gives, the grid lines a piece counts, and the crossing points
// of random contours with arcs against every grid line crossed with every edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sas/sas_hatch.h"
#include "geodra/sdb/sdb_arcmath.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// What an angle in degrees must become: the angle kept, the rotation of the frame in radians with
// its sine and cosine, and the origin in the turned frame.
struct AngleCase {
    double angle;
    double frameAngle, rotation, sine, cosine;
    SYS_Point origin; // the origin (30, 70) turned
};

class HatchAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(HatchAngle, TurnsTheFrameSoThatTheLinesAreVertical)
{
    const AngleCase& c = GetParam();
    Hatch h;
    const SYS_Point origin(30, 70);
    h.SetHatch(&origin, 500, c.angle);
    // Compared exactly, because angles near an axis have to become 0 or 90 themselves and not
    // merely come close.
    EXPECT_EQ(h.Angle(), c.frameAngle);
    EXPECT_NEAR(h.Rotation(), c.rotation, 1e-12);
    EXPECT_NEAR(h.Sine(), c.sine, 1e-12);
    EXPECT_NEAR(h.Cosine(), c.cosine, 1e-12);
    EXPECT_EQ(h.Origin(), c.origin);
    EXPECT_EQ(h.Step(), 500);
}

const double kS30 = std::sin(M_PI / 3), kC30 = std::cos(M_PI / 3); // the turn of a 30 degree hatch

INSTANTIATE_TEST_SUITE_P(Rows, HatchAngle, ::testing::Values(
    AngleCase{0.0, 0.0, kHalfPi, 1.0, 0.0, {-70, 30}},
    AngleCase{3.0, 0.0, kHalfPi, 1.0, 0.0, {-70, 30}},
    AngleCase{181.0, 0.0, kHalfPi, 1.0, 0.0, {-70, 30}},   // 1 degree
    AngleCase{-179.0, 0.0, kHalfPi, 1.0, 0.0, {-70, 30}},  // 1 degree
    AngleCase{88.0, 90.0, 0.0, 0.0, 1.0, {30, 70}},
    AngleCase{93.0, 90.0, 0.0, 0.0, 1.0, {30, 70}},
    AngleCase{30.0, 30.0, M_PI / 3, kS30, kC30,
              {int32_t(30 * kC30 - 70 * kS30), int32_t(70 * kC30 + 30 * kS30)}}));

TEST(Hatch, SineAndCosineBecomeExactNearTheAxes)
{
    const SYS_Point o(30, 70);
    struct Row { double s, c, sine, cosine; };
    // The rows show three rules: a pair of negative values changes sign, a value of 0 or as small
    // as 0.05 becomes 0 and makes the other one 1, and any other pair is kept as it is, even when
    // its squares do not add up to 1.
    for (const Row& r : {Row{1.0, 0.0, 1.0, 0.0}, Row{0.0, 1.0, 0.0, 1.0}, Row{-0.5, -0.8, 0.5, 0.8},
                         Row{0.3, 0.0, 1.0, 0.0}, Row{0.0, 0.4, 0.0, 1.0}, Row{0.05, 0.9987, 0.0, 1.0},
                         Row{0.9987, 0.05, 1.0, 0.0}}) {
        Hatch h;
        h.SetHatch(&o, 100, r.s, r.c);
        EXPECT_EQ(h.Sine(), r.sine) << r.s << "," << r.c;
        EXPECT_EQ(h.Cosine(), r.cosine) << r.s << "," << r.c;
        EXPECT_EQ(h.Angle(), 90.0) << "the angle stays";
    }
    Hatch none;
    // Without an origin the call changes nothing: the step of 100 is not taken either.
    none.SetHatch(nullptr, 100, 45.0);
    EXPECT_EQ(none.Step(), Hatch::kDefaultStep);
    // No step, no hatch lines: a circle or an arc gives no point.
    Hatch flat;
    flat.SetHatch(&o, 0, 90.0);
    flat.AddChain(SasGeom::Circle({0, 0}, 1000));
    flat.AddChain(SasGeom::Arc({1000, 0}, {0, 1000}, {0, 0}, 1000));
    EXPECT_EQ(flat.CreateHatch(), 0);
}

SasGeom Path(std::vector<SYS_Point> pts)
{
    SasGeom g;
    for (SYS_Point p : pts) g.corners.push_back(SasCorner{p, {}, 0, false});
    return g;
}

std::vector<SYS_Point> VertHatch(const SasGeom& g, SYS_Point origin, int32_t step)
{
    // The three calls belong together in this order, and the points are read after the end. No
    // angle is involved, so the lines stand at origin.x plus multiples of the step.
    Hatch h;
    h.StartVertHatch();
    h.CreateVertHatch(g, origin, step);
    h.EndVertHatch();
    return h.Points();
}

TEST(Hatch, APieceCountsTheGridLinesOfItsHalfOpenRange)
{
    using P = std::vector<SYS_Point>;
    // The line at x = 0 counts and the one at x = 1000 does not. Two edges that meet on a grid
    // line therefore count it once when they run on in X. The range goes by the lower X, so the
    // reversed piece gives the same points.
    EXPECT_EQ(VertHatch(Path({{0, 0}, {1000, 1000}}), {0, 0}, 500), (P{{0, 0}, {500, 500}}));
    EXPECT_EQ(VertHatch(Path({{1000, 1000}, {0, 0}}), {0, 0}, 500), (P{{0, 0}, {500, 500}}));
    EXPECT_EQ(VertHatch(Path({{500, 0}, {500, 900}}), {0, 0}, 500), P{}) << "a vertical piece";
    EXPECT_EQ(VertHatch(Path({{0, 0}, {1000, 1000}}), {0, 0}, 0), P{}) << "no step";
    // Rounded half away from zero; a grid origin off zero.
    EXPECT_EQ(VertHatch(Path({{0, 0}, {4, -1}}), {2, 99}, 1000), (P{{2, -1}}));
    // The lines stand at -999, 1 and 1001, and the last is the excluded end. At x = 1 the height
    // is 1002 / 2002 * 3 = 1.5015, which rounds to 2.
    EXPECT_EQ(VertHatch(Path({{-1001, 0}, {1001, 3}}), {1, 0}, 1000), (P{{-999, 0}, {1, 2}}));
    // A closed square crosses every grid line twice.
    EXPECT_EQ(VertHatch(Path({{-10, -10}, {1010, -10}, {1010, 20}, {-10, 20}, {-10, -10}}), {0, 0}, 500),
              (P{{0, -10}, {0, 20}, {500, -10}, {500, 20}, {1000, -10}, {1000, 20}}));
}

TEST(Hatch, CircleGivesTwoPointsOnEveryGridLineInside)
{
    Hatch h;
    const SYS_Point o(0, 0);
    h.SetHatch(&o, 250, 90.0);
    h.AddChain(SasGeom::Circle({10, 20}, 1000));
    // The circle reaches from -990 to 1010, which holds eight lines of the 250 grid with two
    // points each.
    ASSERT_EQ(h.CreateHatch(), 16); // x = -750 .. 1000
    for (int i = 0; i < 16; i += 2) {
        const SYS_Point a = h.Points()[size_t(i)], b = h.Points()[size_t(i) + 1];
        EXPECT_EQ(a.x, b.x);
        // At x = 1000 the half chord is sqrt(1'000'000 - 990 * 990), about 141, so the points lie
        // at -121 and 161; the lower one comes first.
        const double half = std::round(std::sqrt(1e6 - (a.x - 10.0) * (a.x - 10.0)));
        EXPECT_EQ(a.y, 20 - half);
        EXPECT_EQ(b.y, 20 + half);
    }
}

// A contour of arcs joined by straight steps: each arc on a circle of its own.
SasGeom ArcContour(std::mt19937& rng)
{
    std::uniform_int_distribution<int> centre(0, 20'000), radius(30, 400), angle(0, 6283);
    SasGeom g;
    const int arcs = 1 + int(rng() % 4);
    for (int k = 0; k < arcs; ++k) {
        const SYS_Point o(centre(rng) * 10 + 1, centre(rng) * 10 + 3);
        const int32_t r = radius(rng) * 10;
        // The sweep lies between 0.3 and about 5.13 radians, so an arc is never a full turn and
        // its two ends stay apart.
        const double t0 = angle(rng) / 1000.0, t1 = t0 + 0.3 + angle(rng) / 1300.0;
        auto on = [&](double t) {
            return SYS_Point(o.x + int32_t(std::lround(r * std::cos(t))), o.y + int32_t(std::lround(r * std::sin(t))));
        };
        // A clockwise arc covers the same piece of the circle from its other end; the sign of the
        // radius carries the direction, so corners and sign must be swapped together.
        const bool ccw = rng() & 1;
        SasCorner s{on(ccw ? t0 : t1), o, ccw ? r : -r, true};
        g.corners.push_back(s);
        g.corners.push_back(SasCorner{on(ccw ? t1 : t0), {}, 0, false});
    }
    g.corners.push_back(g.corners.front());
    // The closing corner is a copy of the first, which carries an arc; without this reset the last
    // corner would claim an arc with no edge after it.
    g.corners.back().radius = 0;
    g.corners.back().arc = false;
    return g;
}

// Every grid line crossed with every edge: straight edges over their half-open X range, arcs where
// the line meets their circle within their sweep.
std::vector<SYS_Point> BruteForce(const SasGeom& g, int32_t step)
{
    std::vector<SYS_Point> out;
    const auto& c = g.corners;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        const SYS_Point P = c[i].p, Q = c[i + 1].p;
        // The loop covers every contour made here, whose centres go up to about 200'000 and radii
        // up to 4'000. The lines fall on multiples of the step if the step divides 1'000'000, as
        // 1000 does.
        for (int64_t x = -1'000'000; x <= 1'000'000; x += step) {
            if (c[i].radius == 0) {
                // The half-open range also skips vertical edges, for which the slope below would
                // divide by zero.
                if (x < std::min(P.x, Q.x) || x >= std::max(P.x, Q.x)) continue;
                const double y = P.y + double(Q.y - P.y) / double(Q.x - P.x) * double(x - P.x);
                out.emplace_back(int32_t(x), int32_t(y >= 0 ? y + 0.5 : y - 0.5));
                continue;
            }
            const SYS_Point o = c[i].centre;
            const double r = std::abs(c[i].radius), dx = double(x) - o.x;
            // A line that just touches the circle gives no crossing.
            if (std::fabs(dx) >= r) continue;
            const double h = std::sqrt(r * r - dx * dx);
            const double a0 = std::atan2(double(P.y) - o.y, double(P.x) - o.x);
            const double a1 = std::atan2(double(Q.y) - o.y, double(Q.x) - o.x);
            const bool ccw = c[i].radius > 0;
            // The angle covered from the start of the arc to a, measured in the arc's own
            // direction and brought into 0 to 2 pi. A quarter turn counts pi / 2 when it follows
            // the arc and 3 pi / 2 when it runs against it.
            auto travel = [&](double a) {
                double d = ccw ? a - a0 : a0 - a;
                while (d < 0) d += 2 * M_PI;
                while (d >= 2 * M_PI) d -= 2 * M_PI;
                return d;
            };
            const double sweep = travel(a1);
            for (int sgn : {-1, 1}) {
                const double a = std::atan2(sgn * h, dx);
                // The start of the arc is included and its end is not, so a point shared by two
                // edges is not taken from both.
                if (travel(a) < sweep)
                    out.emplace_back(int32_t(x), int32_t(o.y + sgn * double(std::lround(l_sqrt(r * r - dx * dx)))));
            }
        }
    }
    // Sorted by X and then Y, the order in which the hatch hands out its points, because the
    // comparison goes index by index.
    std::sort(out.begin(), out.end(), [](const SYS_Point& a, const SYS_Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

TEST(Hatch, CrossingPointsOfRandomContoursEqualBruteForce)
{
    std::mt19937 rng(104);
    size_t points = 0;
    for (int round = 0; round < 300; ++round) {
        SasGeom g = ArcContour(rng);
        bool onGrid = false;
        for (const SasCorner& k : g.corners) onGrid |= k.p.x % 1000 == 0;
        if (onGrid) continue; // a corner on a grid line: no crossing to compare with
        Hatch h;
        // At 90 degrees the frame is not turned, so just the X of the origin places the lines. It
        // must be 0 to match the reference, while the Y may be anything.
        const SYS_Point origin(0, 12345);
        h.SetHatch(&origin, 1000, 90.0);
        h.AddChain(g);
        // The counts must agree before the points are compared, or the loop below could read past
        // the end of the hatch's list.
        ASSERT_EQ(h.CreateHatch(), int(BruteForce(g, 1000).size())) << "round " << round;
        const std::vector<SYS_Point> want = BruteForce(g, 1000);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(h.Points()[i].x, want[i].x) << round << " " << i;
            EXPECT_NEAR(h.Points()[i].y, want[i].y, 1) << round << " " << i;
        }
        EXPECT_EQ(h.GetCount() % 2, 0) << "a closed contour crosses each line an even number of times";
        points += want.size();
    }
    // Rounds with a corner on a grid line are skipped, so this makes sure that enough of them were
    // compared.
    EXPECT_GT(points, 2000u);
}

// A hatch at an angle: every point lies on its hatch line (turned back) and the pairs stay on one line.
TEST(Hatch, TurnedHatchPointsLieOnTheirLines)
{
    std::mt19937 rng(30);
    Hatch h;
    const SYS_Point origin(100, 200);
    h.SetHatch(&origin, 700, 30.0);
    for (int i = 0; i < 5; ++i) h.AddChain(ArcContour(rng));
    const int n = h.CreateHatch();
    ASSERT_GT(n, 50);
    ASSERT_EQ(n % 2, 0);
    const double c = h.Cosine(), s = h.Sine();
    // The points come in pairs that bound one stroke of the hatch, which is why an odd count stops
    // the test above.
    for (int i = 0; i < n; i += 2) {
        const SYS_Point a = h.Points()[size_t(i)], b = h.Points()[size_t(i) + 1];
        // Back in the turned frame the X of a point is that of its line. Both coordinates were
        // rounded to whole units, hence the slack of 2.
        const double xa = a.x * c - a.y * s, xb = b.x * c - b.y * s;
        EXPECT_NEAR(xa, xb, 2.0);
        // The number of steps from the turned origin must be whole; the tolerance of 3 / 700 is
        // three units.
        const double k = (xa - h.Origin().x) / 700.0;
        EXPECT_NEAR(k, std::round(k), 3.0 / 700);
        // The line runs at 30 degrees.
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // The value is the sine of the angle between the stroke and 30 degrees. On a short stroke
        // the rounding of its ends would weigh too much, so those are left out.
        if (len > 1000) {
            EXPECT_NEAR(((b.x - a.x) * std::sin(M_PI / 6) - (b.y - a.y) * std::cos(M_PI / 6)) / len, 0.0, 0.005);
        }
    }
}

using Corners = std::vector<SYS_Point>;
Corners CornersOf(const SasGeom& g)
{
    Corners out;
    for (const SasCorner& k : g.corners) out.push_back(k.p);
    return out;
}

TEST(Hatch, CutModeCutsTheContourAtItsHatchPoints)
{
    Hatch h;
    const SYS_Point o(0, 0);
    h.SetHatch(&o, 500, 90.0);
    h.SetCutMode(1);
    SasGeom square;
    for (SYS_Point p : {SYS_Point(0, 0), SYS_Point(1000, 0), SYS_Point(1000, 1000), SYS_Point(0, 1000), SYS_Point(0, 0)})
        square.corners.push_back(SasCorner{p, {}, 0, false});
    h.AddChain(square, 7);
    // Lines x = 0 and x = 500 cross two edges each. x = 1000 is the excluded end of the range and
    // gives no point.
    ASSERT_EQ(h.CreateHatch(), 4);
    ASSERT_EQ(h.CutChains().size(), 4u);
    // The cut at the first corner cuts nothing; the others end one chain and start the next.
    const std::vector<Corners> want{{{0, 0}, {500, 0}},
                                    {{500, 0}, {1000, 0}, {1000, 1000}, {500, 1000}},
                                    {{500, 1000}, {0, 1000}},
                                    {{0, 1000}, {0, 0}}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(CornersOf(h.CutChains()[i].geom), want[i]) << i;
        // The number handed to AddChain travels with every piece, so a piece can be traced back to
        // its contour.
        EXPECT_EQ(h.CutChains()[i].value, 7u);
    }
    h.SetCutMode(0);
    // The added contour is still there for a second run, and its points are counted afresh and not
    // on top of the first four.
    EXPECT_EQ(h.CreateHatch(), 4);
    EXPECT_TRUE(h.CutChains().empty()) << "no cutting without cut mode";
}

TEST(Hatch, CutChainsOfRandomContoursJoinAgainIntoTheContour)
{
    std::mt19937 rng(7);
    int chains = 0;
    for (int round = 0; round < 200; ++round) {
        const SasGeom g = ArcContour(rng);
        // Odd rounds hatch at 90 degrees, where cut points need no turning; even rounds at 30,
        // where they are turned back and rounded.
        const double angle = round % 2 ? 90.0 : 30.0;
        Hatch h;
        const SYS_Point origin(0, 12345);
        h.SetHatch(&origin, 1000, angle);
        h.SetCutMode(1);
        h.AddChain(g, uint32_t(round));
        const int n = h.CreateHatch();
        const auto& cut = h.CutChains();
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut.front().geom.corners.front().p, g.corners.front().p);
        EXPECT_EQ(cut.back().geom.corners.back().p, g.corners.back().p);
        // Between the chains stand the cut points: each near a hatch point (turned back).
        std::vector<SYS_Point> joined{cut.front().geom.corners.front().p};
        std::vector<SYS_Point> cuts;
        for (size_t k = 0; k < cut.size(); ++k) {
            const SasGeom& c = cut[k].geom;
            EXPECT_EQ(cut[k].value, uint32_t(round));
            ASSERT_GE(c.corners.size(), 2u);
            // The edge after the last corner belongs to the next piece, so no arc may be left on
            // it.
            EXPECT_EQ(c.corners.back().radius, 0);
            if (k > 0) {
                EXPECT_EQ(c.corners.front().p, cut[k - 1].geom.corners.back().p) << round << " " << k;
            }
            // The end of each piece but the last is a cut.
            if (k + 1 < cut.size()) cuts.push_back(c.corners.back().p);
            for (size_t j = 1; j < c.corners.size(); ++j) joined.push_back(c.corners[j].p);
            // An arc piece keeps its circle: its ends lie on it.
            for (size_t j = 0; j + 1 < c.corners.size(); ++j) {
                const SasCorner& a = c.corners[j];
                if (a.radius == 0) continue;
                // Cut points are rounded to whole units and the circle is kept, so the ends may
                // lie slightly off it.
                for (SYS_Point p : {a.p, c.corners[j + 1].p})
                    EXPECT_NEAR(std::hypot(p.x - a.centre.x, p.y - a.centre.y), std::abs(a.radius), 2.0) << round;
            }
        }
        for (const SYS_Point& q : cuts) {
            const bool near = std::any_of(h.Points().begin(), h.Points().end(), [&](const SYS_Point& p) {
                return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1;
            });
            // A cut may also fall on a corner of the contour, which then keeps its own coordinates
            // and may differ from the rounded hatch point.
            const bool corner = std::any_of(g.corners.begin(), g.corners.end(), [&](const SasCorner& k) { return k.p == q; });
            EXPECT_TRUE(near || corner) << round;
        }
        // Taking the cut points out leaves the contour's corners, in order.
        Corners rest;
        for (const SYS_Point& p : joined)
            if (std::find(cuts.begin(), cuts.end(), p) == cuts.end() || std::any_of(g.corners.begin(), g.corners.end(), [&](const SasCorner& k) { return k.p == p; }))
                rest.push_back(p);
        Corners original = CornersOf(g);
        // A cut at a corner can leave the same point twice in a row; both lists are reduced in the
        // same way before they are compared.
        rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
        original.erase(std::unique(original.begin(), original.end()), original.end());
        EXPECT_EQ(rest, original) << round;
        // The exact number of cuts is checked where no corner lies on a grid line and the frame is
        // not turned; elsewhere a cut and a corner may coincide.
        if (n > 0 && std::none_of(g.corners.begin(), g.corners.end(), [](const SasCorner& k) { return k.p.x % 1000 == 0; }) && angle == 90.0) {
            EXPECT_EQ(int(cuts.size()), n - (h.Points().front() == g.corners.front().p ? 1 : 0)) << round;
        }
        chains += int(cut.size());
    }
    EXPECT_GT(chains, 1000);
}

TEST(Hatch, CutModeCutsACircleIntoArcs)
{
    Hatch h;
    const SYS_Point o(0, 0);
    h.SetHatch(&o, 250, 90.0);
    h.SetCutMode(1);
    h.AddChain(SasGeom::Circle({10, 20}, 1000), 3);
    ASSERT_EQ(h.CreateHatch(), 16);
    // Its two halves from the leftmost point, cut at 16 points: 17 arcs, every one on the circle.
    ASSERT_EQ(h.CutChains().size(), 17u);
    int throughRight = 0;
    for (const Hatch::Chain& c : h.CutChains()) {
        EXPECT_EQ(c.value, 3u);
        ASSERT_GE(c.geom.corners.size(), 2u);
        // The halves join at (1010, 20), right of the last line at x = 1000. The piece between the
        // two crossings of that line therefore has three corners, and the others run straight from
        // cut to cut.
        throughRight += c.geom.corners.size() == 3 && c.geom.corners[1].p == SYS_Point(1010, 20);
        for (size_t j = 0; j + 1 < c.geom.corners.size(); ++j) {
            EXPECT_EQ(c.geom.corners[j].radius, 1000);
            EXPECT_EQ(c.geom.corners[j].centre, SYS_Point(10, 20));
        }
    }
    EXPECT_EQ(throughRight, 1) << "the arc between the last lines keeps the rightmost corner";
}

SasGeom HatchRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool clockwise = false)
{
    SasGeom g;
    std::vector<SYS_Point> p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Reversed before the closing corner is added, so the outline is closed in both directions.
    // The tests use the clockwise form for holes.
    if (clockwise) std::reverse(p.begin(), p.end());
    p.push_back(p.front());
    for (SYS_Point q : p) g.corners.push_back(SasCorner{q, {}, 0, false});
    return g;
}

std::vector<std::pair<int32_t, int32_t>> Pieces(SAS_HatchCrossVtx& c)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t a = 0, b = 0;
    while (c.GetNextPiece(&a, &b)) out.emplace_back(a, b);
    return out;
}

TEST(HatchVtx, ColumnsHoldTheSortedCrossingsAndTheirPieces)
{
    // A square with a square hole: columns from the first grid line right of x = 50.
    const std::vector<SasGeom> area{HatchRect(50, 0, 1050, 1000), HatchRect(350, 300, 750, 700, true)};
    // The arguments are the first X, the step and the right limit. The area begins at 50, so the
    // columns start at the next grid line, 100, and column i stands at 100 + i * 100.
    SAS_HatchVtx v(area, 0, 100, 2000);
    EXPECT_EQ(v.GetX0(), 100);
    ASSERT_EQ(v.GetCountVert(), 10); // 100 .. 1000: the columns end with the area
    auto ys = [&](int column) {
        std::vector<int32_t> out;
        for (const SAS_HatchVtx::Item& i : v.GetColumn(column)) out.push_back(i.y);
        return out;
    };
    EXPECT_EQ(ys(0), (std::vector<int32_t>{0, 1000}));
    EXPECT_EQ(ys(4), (std::vector<int32_t>{0, 300, 700, 1000})); // x = 500 through the hole
    v.PrepareAllForCrossing(3);
    ASSERT_EQ(v.GetColumn(4).size(), 4u);
    // Crossings alternate between the value and its negative, from entering the area to leaving
    // it. Summed upwards they give 3, 0, 3, 0, so the hole between 300 and 700 stands at 0.
    EXPECT_EQ(v.GetColumn(4)[0].kind, 3);
    EXPECT_EQ(v.GetColumn(4)[1].kind, -3);
    EXPECT_EQ(v.GetColumn(4)[2].kind, 3);
    EXPECT_EQ(v.GetColumn(4)[3].kind, -3);
    // Left of x0 the columns start at x0; the right limit ends them; no step, no columns.
    EXPECT_EQ(SAS_HatchVtx(area, 500, 100, 800).GetX0(), 500);
    // Columns 500, 600, 700 and 800: the limit itself is included.
    EXPECT_EQ(SAS_HatchVtx(area, 500, 100, 800).GetCountVert(), 4);
    EXPECT_EQ(SAS_HatchVtx(area, 0, 0, 800).GetCountVert(), 0);
    EXPECT_EQ(SAS_HatchVtx(area, 0, 100, 60).GetCountVert(), 0) << "the limit lies left of the first column";
}

TEST(HatchVtx, OverlaidAreasGiveThePiecesAllCover)
{
    struct Row { int32_t a0, a1, b0, b1; std::vector<std::pair<int32_t, int32_t>> want; };
    const std::vector<Row> rows{
        {0, 100, 50, 200, {{50, 100}}},
        {0, 100, 100, 200, {{100, 100}}}, // touching: a piece of one point
        {0, 100, 101, 200, {}},
        {0, 300, 100, 200, {{100, 200}}},
    };
    for (const Row& r : rows) {
        // Both rectangles span x from -50 to 50, so with a step of 1000 the column at x = 0 is the
        // single one, and the rows differ in Y alone.
        const std::vector<SasGeom> a{HatchRect(-50, r.a0, 50, r.a1)}, b{HatchRect(-50, r.b0, 50, r.b1)};
        SAS_HatchCrossVtx c;
        ASSERT_EQ(c.SetCrossVtx({&a, &b}, 0, 1000), 1);
        // A start value other than 0 shows that the call really writes the position.
        int32_t x = 7;
        ASSERT_EQ(c.GetFirstVert(&x), 1);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(Pieces(c), r.want) << r.b0;
        EXPECT_EQ(c.GetNextVert(&x), 0) << "x = 1000 lies right of both";
    }
    // Areas side by side share no column: nothing to stand on, no grid point.
    const std::vector<SasGeom> west{HatchRect(-550, 0, -50, 500)}, east{HatchRect(50, 0, 550, 500)};
    SAS_HatchCrossVtx apart;
    // Setting up succeeds although the areas share no column; the lack shows in the calls that
    // follow, which return 0 or a null pointer.
    ASSERT_EQ(apart.SetCrossVtx({&west, &east}, -1000, 100), 1);
    int32_t at = 0;
    EXPECT_EQ(apart.GetFirstVert(&at), 0);
    std::vector<SYS_Point> points;
    EXPECT_EQ(apart.GetGridPoints(0, 100, points), 0);
    EXPECT_TRUE(points.empty());
    SYS_Point p;
    EXPECT_EQ(apart.GetFirstGridPoint(0, 100, &p), nullptr);
    EXPECT_EQ(apart.GetNearestGridPoint(0, 100, SYS_Point(0, 0), &p), nullptr);
    SAS_HatchCrossVtx c;
    EXPECT_EQ(c.SetCrossVtx({}, 0, 100), 0);
    EXPECT_EQ(c.GetFirstVert(&at), 0) << "nothing set";
    const std::vector<SasGeom> one{HatchRect(0, 0, 10, 10)};
    // A step of 0 is refused, as is a list of more than 256 areas; after a refusal the same object
    // can be set again.
    EXPECT_EQ(c.SetCrossVtx({&one}, 0, 0), 0);
    EXPECT_EQ(c.SetCrossVtx(std::vector<const std::vector<SasGeom>*>(257, &one), 0, 100), 0);
    EXPECT_EQ(c.SetCrossVtx(std::vector<const std::vector<SasGeom>*>(256, &one), 0, 100), 1);
    int32_t x = 0;
    EXPECT_EQ(c.GetFirstVert(&x), 1);
    // The same area laid over itself 256 times still gives one piece.
    EXPECT_EQ(Pieces(c), (std::vector<std::pair<int32_t, int32_t>>{{0, 10}}));
}

// Grid points inside every one of a few random areas (rectangles with holes and circles, their
// edges off the grid) equal a point-by-point test.
TEST(HatchVtx, GridPointsEqualBruteForce)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(0, 15), size(20, 50);
    int total = 0, nearest = 0;
    for (int round = 0; round < 60; ++round) {
        struct Shape { bool circle; int32_t x0, y0, x1, y1, hx0, hy0, hx1, hy1; SYS_Point o; int32_t r; };
        std::vector<Shape> shapes;
        std::vector<std::vector<SasGeom>> areas;
        const int n = 2 + int(rng() % 2);
        for (int k = 0; k < n; ++k) {
            Shape s{};
            s.circle = rng() % 3 == 0;
            if (s.circle) {
                // Centres end in 37 and 11, radii in 33 and rectangle edges in 50, so that no
                // rectangle edge and no circle centre falls on the 100 grid.
                s.o = SYS_Point(at(rng) * 100 + 37, at(rng) * 100 + 11);
                s.r = size(rng) * 100 + 33;
                areas.push_back({SasGeom::Circle(s.o, s.r)});
            } else {
                s.x0 = at(rng) * 100 + 50, s.y0 = at(rng) * 100 + 50;
                s.x1 = s.x0 + size(rng) * 100, s.y1 = s.y0 + size(rng) * 100;
                s.hx0 = s.x0 + 200, s.hy0 = s.y0 + 200, s.hx1 = s.x1 - 200, s.hy1 = s.y1 - 200;
                std::vector<SasGeom> a{HatchRect(s.x0, s.y0, s.x1, s.y1)};
                if (s.hx1 > s.hx0 && s.hy1 > s.hy0) a.push_back(HatchRect(s.hx0, s.hy0, s.hx1, s.hy1, true));
                else s.hx1 = s.hx0 - 1;
                areas.push_back(a);
            }
            shapes.push_back(s);
        }
        std::vector<const std::vector<SasGeom>*> ptrs;
        // The pointers are taken once the list of areas is complete, because a growing vector
        // moves its elements and would leave earlier pointers dangling.
        for (const auto& a : areas) ptrs.push_back(&a);
        SAS_HatchCrossVtx c;
        ASSERT_EQ(c.SetCrossVtx(ptrs, 0, 100), 1);
        std::vector<SYS_Point> got;
        const int32_t count = c.GetGridPoints(0, 100, got);
        EXPECT_EQ(count, int32_t(got.size()));
        auto inside = [&](const Shape& s, int64_t x, int64_t y, bool& unsure) {
            if (s.circle) {
                const double d = std::hypot(double(x - s.o.x), double(y - s.o.y));
                // Near the circle the rounding of a crossing may decide either way, so the point
                // is marked and not judged.
                if (std::fabs(d - s.r) < 2) unsure = true;
                return d <= s.r;
            }
            const bool outer = x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1;
            const bool hole = x > s.hx0 && x < s.hx1 && y > s.hy0 && y < s.hy1;
            return outer && !hole;
        };
        // A grid point within rounding of a circle is left out of the comparison.
        std::vector<SYS_Point> want, unsureAt;
        for (int64_t x = 0; x <= 9'000; x += 100)
            for (int64_t y = -5'000; y <= 9'000; y += 100) {
                bool all = true, unsure = false;
                // inside stands before all so that it runs for every shape; the other way round,
                // the first miss would skip the later shapes and their unsure marks would be lost.
                for (const Shape& s : shapes) all = inside(s, x, y, unsure) && all;
                if (unsure) unsureAt.emplace_back(int32_t(x), int32_t(y));
                else if (all) want.emplace_back(int32_t(x), int32_t(y));
            }
        // The marked points were kept out of want and must leave got as well. What remains is
        // compared in order, by column and then upwards.
        std::erase_if(got, [&](const SYS_Point& p) { return std::find(unsureAt.begin(), unsureAt.end(), p) != unsureAt.end(); });
        EXPECT_EQ(got, want) << round;
        total += int(want.size());
        // One doubtful point could be the first or the nearest, so the two searches are checked in
        // rounds without any.
        if (!unsureAt.empty()) continue;
        SYS_Point first;
        if (want.empty()) {
            EXPECT_EQ(c.GetFirstGridPoint(0, 100, &first), nullptr);
        } else {
            ASSERT_EQ(c.GetFirstGridPoint(0, 100, &first), &first);
            EXPECT_EQ(first, want.front());
            // The nearest grid point to a target equals the nearest by brute force.
            const SYS_Point target(int32_t(rng() % 9000), int32_t(rng() % 9000));
            SYS_Point near;
            ASSERT_EQ(c.GetNearestGridPoint(0, 100, target, &near), &near);
            auto d2 = [&](const SYS_Point& p) {
                const int64_t dx = p.x - target.x, dy = p.y - target.y;
                return dx * dx + dy * dy;
            };
            int64_t best = INT64_MAX;
            for (const SYS_Point& p : want) best = std::min(best, d2(p));
            // Distances are compared and not points, since two grid points can be equally near.
            EXPECT_EQ(d2(near), best) << round;
            ++nearest;
        }
    }
    // Many rounds may end early, so this makes sure the nearest search was tried often enough.
    EXPECT_GT(nearest, 10);
    EXPECT_GT(total, 1000);
}

TEST(HatchVtx, NearestGridPointTakesTheLowerLineOnATie)
{
    const std::vector<SasGeom> a{HatchRect(-50, -1000, 50, 1000)};
    SAS_HatchCrossVtx c;
    ASSERT_EQ(c.SetCrossVtx({&a}, 0, 100), 1);
    SYS_Point near;
    // The area holds the single column x = 0, so Y alone decides. 150 is 50 from both 100 and 200
    // and takes the lower; 151 is nearer to 200.
    ASSERT_NE(c.GetNearestGridPoint(0, 100, SYS_Point(0, 150), &near), nullptr);
    EXPECT_EQ(near, SYS_Point(0, 100));
    ASSERT_NE(c.GetNearestGridPoint(0, 100, SYS_Point(0, 151), &near), nullptr);
    EXPECT_EQ(near, SYS_Point(0, 200));
    ASSERT_NE(c.GetNearestGridPoint(0, 100, SYS_Point(0, 5000), &near), nullptr);
    EXPECT_EQ(near, SYS_Point(0, 1000)) << "held inside the piece";
    ASSERT_NE(c.GetNearestGridPoint(0, 100, SYS_Point(0, -149), &near), nullptr);
    // -149 is 49 from -100 and 51 from -200, so negative values go to the nearest line too and not
    // simply to the one below.
    EXPECT_EQ(near, SYS_Point(0, -100));
}

TEST(Hatch, InsertedPointsMoveTheLaterOnesUp)
{
    Hatch h;
    EXPECT_EQ(h.InsItem(0, 0), nullptr) << "nothing to point at";
    h.StartVertHatch();
    h.WriteHatchPnt(1, 1);
    h.WriteHatchPnt(2, 2);
    h.EndVertHatch();
    // Two points go in at index 1 and read as (0, 0), and the old second point moves to index 3.
    // The pointer returned is the start of the list and not the first new point, as p[0] shows.
    SYS_Point* p = h.InsItem(1, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(h.GetCount(), 4);
    EXPECT_EQ(p[0], SYS_Point(1, 1));
    EXPECT_EQ(p[1], SYS_Point(0, 0));
    EXPECT_EQ(p[3], SYS_Point(2, 2));
    h.InsItem(99, 1);
    EXPECT_EQ(h.Points().back(), SYS_Point(0, 0)) << "past the end: at the end";
}
} // namespace
