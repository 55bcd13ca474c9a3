#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "sas_area_check.h"

namespace {

using Pts = std::vector<std::pair<int, int>>;

SasGeom Poly(const Pts& pts)
{
    SasGeom g;
    for (auto [x, y] : pts) g.corners.push_back({SYS_Point(x, y), {}, 0, false});
    return g;
}

SasGeom Rect(int x0, int y0, int x1, int y1) { return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

enum Op { kUnite, kCross, kSubtr, kXor };

AreaData RunOp(Op op, const std::vector<SasGeom>& a, const std::vector<SasGeom>& b, bool chordRuns = true,
               bool runsClear = true)
{
    AreaData area;
    area.SetChordRuns(chordRuns);
    area.SetRunsStandClear(runsClear);
    for (const SasGeom& g : a) area.AddPolygon(g);
    area.SetInput(1);
    for (const SasGeom& g : b) area.AddPolygon(g);
    int ok = op == kUnite ? area.UniteArea()
             : op == kCross ? area.CrossArea()
             : op == kSubtr ? area.SubtrArea()
                            : area.CalculateAreas();
    EXPECT_EQ(ok, 1);
    return area;
}

double Area2(const std::vector<SasGeom>& polys)
{
    double s = 0;
    for (const SasGeom& g : polys) s += SasDoubleArea(g);
    return s;
}

struct BoolCase {
    const char* name;
    std::vector<SasGeom> a, b;
    Op op;
    double area2;    // doubled area of the result
    int outlines;    // counter-clockwise contours
    int voids;       // clockwise contours
};

class AreaCases : public ::testing::TestWithParam<BoolCase> {};

TEST_P(AreaCases, ExactAreaContoursAndOrientation)
{
    const BoolCase& c = GetParam();
    AreaData area = RunOp(c.op, c.a, c.b);
    const auto& r = area.Result();
    EXPECT_EQ(Area2(r), c.area2);
    int outlines = 0, voids = 0;
    for (const SasGeom& g : r) (g.flags & AreaData::kClockwise ? voids : outlines)++;
    EXPECT_EQ(outlines, c.outlines);
    EXPECT_EQ(voids, c.voids);
    EXPECT_EQ(SasCheckResult(r), "");
}

// clang-format off
const BoolCase kCases[] = {
    // Two overlapping squares: one outline, no edge inside the overlap.
    {"OverlapUnite",    {Rect(0,0,10,10), Rect(5,5,15,15)}, {}, kUnite, 2*175, 1, 0},
    {"OverlapCross",    {Rect(0,0,10,10)}, {Rect(5,5,15,15)}, kCross, 2*25, 1, 0},
    {"OverlapSubtr",    {Rect(0,0,10,10)}, {Rect(5,5,15,15)}, kSubtr, 2*75, 1, 0},
    {"OverlapXor",      {Rect(0,0,10,10)}, {Rect(5,5,15,15)}, kXor, 2*150, 2, 0},
    // A square with a hole: one outline followed by its void.
    {"SquareWithHole",  {Rect(0,0,30,30), Poly({{10,10},{10,20},{20,20},{20,10}})}, {}, kUnite, 2*800, 1, 1},
    {"SubtractHole",    {Rect(0,0,30,30)}, {Rect(10,10,20,20)}, kSubtr, 2*800, 1, 1},
    // An island inside a void: a second outline.
    {"IslandInVoid",    {Rect(0,0,30,30), Poly({{5,5},{5,25},{25,25},{25,5}}), Rect(10,10,20,20)}, {}, kUnite,
                        2*(900-400+100), 2, 1},
    // Subtracting a square that covers half of another leaves a rectangle.
    {"HalfCovered",     {Rect(0,0,10,10)}, {Rect(5,-5,15,15)}, kSubtr, 2*50, 1, 0},
    // Shared edges merge; the shared edge disappears.
    {"SharedEdge",      {Rect(0,0,10,10), Rect(10,0,20,10)}, {}, kUnite, 2*200, 1, 0},
    {"SharedEdgeCross", {Rect(0,0,10,10)}, {Rect(10,0,20,10)}, kCross, 0, 0, 0},
    {"SharedPartEdge",  {Rect(0,0,10,10), Rect(10,3,20,7)}, {}, kUnite, 2*140, 1, 0},
    // Touching corners: two outlines meeting in one corner.
    {"TouchingCorners", {Rect(0,0,10,10), Rect(10,10,20,20)}, {}, kUnite, 2*200, 2, 0},
    {"TouchCornerCross",{Rect(0,0,10,10)}, {Rect(10,10,20,20)}, kCross, 0, 0, 0},
    // A polygon and its own copy.
    {"CopyUnite",       {Rect(0,0,10,10), Rect(0,0,10,10)}, {}, kUnite, 2*100, 1, 0},
    {"CopyCross",       {Rect(0,0,10,10)}, {Rect(0,0,10,10)}, kCross, 2*100, 1, 0},
    {"CopySubtr",       {Rect(0,0,10,10)}, {Rect(0,0,10,10)}, kSubtr, 0, 0, 0},
    {"CopyXor",         {Rect(0,0,10,10)}, {Rect(0,0,10,10)}, kXor, 0, 0, 0},
    // Zero-area slivers: a spike and a flat polygon add nothing.
    {"ZeroAreaSliver",  {Rect(0,0,10,10), Poly({{0,0},{20,0},{10,0}})}, {}, kUnite, 2*100, 1, 0},
    {"SpikeOutline",    {Poly({{0,0},{10,0},{10,10},{10,20},{10,10},{0,10}})}, {}, kUnite, 2*100, 1, 0},
    // Crossing diamonds: crossings at half units are rounded to whole ones.
    {"Cross45",         {Poly({{0,5},{5,0},{10,5},{5,10}})}, {Poly({{5,5},{10,0},{15,5},{10,10}})}, kCross, 2*12.5, 1, 0},
    // A clockwise outline added with side +1 covers nothing under the positive rule.
    {"ClockwiseIgnored",{Poly({{0,0},{0,10},{10,10},{10,0}})}, {}, kUnite, 0, 0, 0},
    // A bow tie: its right-hand loop winds clockwise and drops out.
    {"BowTie",          {Poly({{0,0},{10,10},{10,0},{0,10}})}, {}, kUnite, 2*25, 1, 0},
    // A void touching its outline at one corner.
    {"VoidTouchesOutline", {Rect(0,0,20,20)}, {Poly({{0,0},{10,5},{5,10}})}, kSubtr, 2*(400-37.5), 1, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Degenerate, AreaCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every boolean of random rectangle sets keeps area(A u B) + area(A n B) = area(A) + area(B) and
// area(A xor B) = area(A u B) - area(A n B) exactly (whole-unit corners, no rounding).
TEST(AreaData, RectangleIdentitiesHoldExactly)
{
    std::mt19937 rng(51);
    std::uniform_int_distribution<int> c(0, 1000), s(1, 200);
    for (int round = 0; round < 20; ++round) {
        std::vector<SasGeom> a, b;
        for (int i = 0; i < 60; ++i) {
            int x = c(rng), y = c(rng);
            (i % 2 ? b : a).push_back(Rect(x, y, x + s(rng), y + s(rng)));
        }
        double ua = Area2(RunOp(kUnite, a, {}).Result()), ub = Area2(RunOp(kUnite, b, {}).Result());
        double u = Area2(RunOp(kUnite, a, b).Result()), x = Area2(RunOp(kCross, a, b).Result());
        double d = Area2(RunOp(kSubtr, a, b).Result()), e = Area2(RunOp(kXor, a, b).Result());
        EXPECT_EQ(u + x, ua + ub);
        EXPECT_EQ(e, u - x);
        EXPECT_EQ(d, u - ub);
        for (Op op : {kUnite, kCross, kSubtr, kXor}) EXPECT_EQ(SasCheckResult(RunOp(op, a, b).Result()), "");
    }
}

SasGeom Circle(int x, int y, int r) { return SasGeom::Circle(SYS_Point(x, y), r); }

// Doubled area of the lens where two circles of radius r, d apart, overlap.
double Lens2(double r, double d) { return 2 * (2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d)); }

// The arcs of a result: each arc corner keeps an input circle (centre and radius).
bool ArcsKeepCircles(const std::vector<SasGeom>& r, const std::vector<SasGeom>& circles, int* count)
{
    *count = 0;
    for (const SasGeom& g : r)
        for (const SasCorner& c : g.corners) {
            if (!c.arc) continue;
            ++*count;
            bool found = false;
            for (const SasGeom& k : circles) found |= k.centre == c.centre && k.radius == std::abs(c.radius);
            if (!found) return false;
        }
    return true;
}

struct ArcCase {
    const char* name;
    std::vector<SasGeom> a, b;
    Op op;
    double area2;    // exact doubled area
    int outlines, voids;
};

class AreaArcCases : public ::testing::TestWithParam<ArcCase> {};

// Areas within the chords' tolerance of the exact figure (2 units along every unit of arc is far
// more than it can be: the chords' middles lie within 2 units, their area within 2/3 of that);
// every arc of the result is an input circle's, not a chain of chords.
TEST_P(AreaArcCases, ArcsStayArcsAndAreasMatch)
{
    const ArcCase& c = GetParam();
    AreaData area = RunOp(c.op, c.a, c.b);
    const auto& r = area.Result();
    double perimeter = 0;
    std::vector<SasGeom> circles;
    for (const auto* set : {&c.a, &c.b})
        for (const SasGeom& g : *set)
            if (g.kind == SasGeom::kCircle) perimeter += 2 * M_PI * g.radius, circles.push_back(g);
    EXPECT_NEAR(Area2(r), c.area2, 2 * 2 * perimeter);
    int outlines = 0, voids = 0;
    for (const SasGeom& g : r) {
        bool isVoid = g.flags & AreaData::kClockwise;
        (isVoid ? voids : outlines)++;
        EXPECT_EQ(SasDoubleArea(g) < 0, isVoid);
    }
    EXPECT_EQ(outlines, c.outlines);
    EXPECT_EQ(voids, c.voids);
    int arcs = 0;
    EXPECT_TRUE(ArcsKeepCircles(r, circles, &arcs));
    EXPECT_GT(arcs, 0);
    EXPECT_LE(arcs, 8);
}

const double kPi = M_PI;
// clang-format off
const ArcCase kArcCases[] = {
    {"Circle",          {Circle(0,0,100000)}, {}, kUnite, 2*kPi*1e10, 1, 0},
    {"TwoCirclesUnite", {Circle(0,0,100000), Circle(100000,0,100000)}, {}, kUnite, 4*kPi*1e10 - Lens2(1e5, 1e5), 1, 0},
    {"TwoCirclesCross", {Circle(0,0,100000)}, {Circle(100000,0,100000)}, kCross, Lens2(1e5, 1e5), 1, 0},
    {"TwoCirclesSubtr", {Circle(0,0,100000)}, {Circle(100000,0,100000)}, kSubtr, 2*kPi*1e10 - Lens2(1e5, 1e5), 1, 0},
    {"TwoCirclesXor",   {Circle(0,0,100000)}, {Circle(100000,0,100000)}, kXor, 4*kPi*1e10 - 2*Lens2(1e5, 1e5), 2, 0},
    {"Ring",            {Circle(0,0,100000)}, {Circle(0,0,50000)}, kSubtr, 2*kPi*(1e10 - 2.5e9), 1, 1},
    {"CircleAndCopy",   {Circle(0,0,100000), Circle(0,0,100000)}, {}, kUnite, 2*kPi*1e10, 1, 0},
    // A square with a half disc on its right side.
    {"SquareAndDisc",   {Rect(-100000,-100000,0,100000)}, {Circle(0,0,100000)}, kUnite, 2*(2e10 + kPi*1e10/2), 1, 0},
    {"SquareLessDisc",  {Rect(-100000,-100000,0,100000)}, {Circle(0,0,100000)}, kSubtr, 2*(2e10 - kPi*1e10/2), 1, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Arcs, AreaArcCases, ::testing::ValuesIn(kArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A polygon's own arc corners (a rounded rectangle) come back with their centres and radii.
TEST(AreaData, ArcCornersOfAPolygonSurviveAUnion)
{
    SasGeom rr;
    auto add = [&](int x, int y, int cx, int cy, int r) { rr.corners.push_back({SYS_Point(x, y), SYS_Point(cx, cy), r, r != 0}); };
    add(1000, 0, 0, 0, 0), add(9000, 0, 9000, 1000, 1000), add(10000, 1000, 0, 0, 0), add(10000, 9000, 9000, 9000, 1000);
    add(9000, 10000, 0, 0, 0), add(1000, 10000, 1000, 9000, 1000), add(0, 9000, 0, 0, 0), add(0, 1000, 1000, 1000, 1000);
    AreaData area = RunOp(kUnite, {rr, Rect(4000, 4000, 20000, 6000)}, {});
    ASSERT_EQ(area.Result().size(), 1u);
    int arcs = 0;
    for (const SasCorner& c : area.Result()[0].corners)
        if (c.arc) {
            ++arcs;
            EXPECT_EQ(std::abs(c.radius), 1000);
            EXPECT_GT(c.radius, 0);
        }
    EXPECT_EQ(arcs, 4);
    double expect2 = 2 * (1e8 - (4 - kPi) * 1e6 + 10000.0 * 2000);
    EXPECT_NEAR(Area2(area.Result()), expect2, 4 * 2 * kPi * 1000);
}

// Shapes with arcs at any angle: a circle; a rounded rectangle (its arcs meet their straight
// neighbours tangent); a pie slice, counter-clockwise or clockwise (its straight edges run into
// the circle); a fan blade (straight edges leave its arc's ends outward).
SasGeom ArcShape(int kind, int x, int y, int r, double turn, double sweep)
{
    auto at = [&](double a, double rr) {
        return SYS_Point(int32_t(std::lround(x + rr * std::cos(a))), int32_t(std::lround(y + rr * std::sin(a))));
    };
    const SYS_Point c(x, y), p0 = at(turn, r), p1 = at(turn + sweep, r);
    SasGeom g;
    auto add = [&](const SYS_Point& p, int radius) { g.corners.push_back({p, radius ? c : SYS_Point(), radius, radius != 0}); };
    switch (kind) {
    case 0: return SasGeom::Circle(c, r);
    case 1: {
        const int h = r / 3;
        auto corner = [&](int px, int py, int cx, int cy, int radius) {
            g.corners.push_back({SYS_Point(px, py), SYS_Point(cx, cy), radius, radius != 0});
        };
        corner(x + h, y, 0, 0, 0), corner(x + r - h, y, x + r - h, y + h, h), corner(x + r, y + h, 0, 0, 0);
        corner(x + r, y + 2 * r - h, x + r - h, y + 2 * r - h, h), corner(x + r - h, y + 2 * r, 0, 0, 0);
        corner(x + h, y + 2 * r, x + h, y + 2 * r - h, h), corner(x, y + 2 * r - h, 0, 0, 0), corner(x, y + h, x + h, y + h, h);
        return g;
    }
    case 2: add(c, 0), add(p0, r), add(p1, 0); return g;
    case 3: add(c, 0), add(p1, -r), add(p0, 0); return g;
    default: add(p0, r), add(p1, 0), add(at(turn + sweep, 2 * r), 0), add(at(turn, 2 * r), 0); return g;
    }
}

void ExpectSameResult(const std::vector<SasGeom>& u, const std::vector<SasGeom>& v)
{
    ASSERT_EQ(u.size(), v.size());
    for (size_t i = 0; i < u.size(); ++i) {
        EXPECT_EQ(u[i].flags, v[i].flags);
        ASSERT_EQ(u[i].corners.size(), v[i].corners.size()) << "polygon " << i;
        for (size_t k = 0; k < u[i].corners.size(); ++k) {
            const SasCorner &a = u[i].corners[k], &b = v[i].corners[k];
            EXPECT_TRUE(a.p == b.p && a.arc == b.arc && a.radius == b.radius && a.centre == b.centre)
                << "polygon " << i << " corner " << k << ": " << a.p.x << "," << a.p.y << " against " << b.p.x << "," << b.p.y;
        }
    }
}

// Runs of chords swept as one edge give the very result of every chord swept on its own, corner
// for corner, for every operation on overlapping shapes with arcs (and on lone ones, which keep a
// whole circle's two halves), with far fewer edges.
TEST(AreaData, ChordRunsGiveTheResultOfEveryChord)
{
    std::mt19937 rng(71);
    std::uniform_int_distribution<int> at(0, 60000), radius(300, 20000), kind(0, 4);
    std::uniform_real_distribution<double> turn(0, 2 * kPi), sweep(0.2, 2.8);
    int64_t runEdges = 0, chordEdges = 0;
    for (int round = 0; round < 10; ++round) {
        std::vector<SasGeom> a, b;
        for (int i = 0; i < 30; ++i) {
            const int k = kind(rng), x = at(rng), y = at(rng), r = radius(rng);
            const double t = turn(rng), s = sweep(rng);
            (i % 3 ? a : b).push_back(ArcShape(k, x, y, r, t, s));
        }
        for (Op op : {kUnite, kCross, kSubtr, kXor}) {
            AreaData runs = RunOp(op, a, b), every = RunOp(op, a, b, false);
            ExpectSameResult(runs.Result(), every.Result());
            EXPECT_EQ(runs.Stats().crossings, every.Stats().crossings);
            runEdges += runs.Stats().inputEdges, chordEdges += every.Stats().inputEdges;
        }
    }
    EXPECT_LT(runEdges * 3, chordEdges);
}

// Two circles crossing, the first the first circle the calculator knows: each one's chords by
// the crossings stay chords, so that the union is that of every chord.
TEST(AreaData, CirclesCrossingKeepTheirChordsByTheCrossings)
{
    const std::vector<SasGeom> circles = {SasGeom::Circle(SYS_Point(0, 0), 100000),
                                          SasGeom::Circle(SYS_Point(150000, 0), 100000)};
    AreaData runs = RunOp(kUnite, circles, {}), every = RunOp(kUnite, circles, {}, false);
    ExpectSameResult(runs.Result(), every.Result());
    EXPECT_EQ(runs.Stats().crossings, 2);
    EXPECT_LT(runs.Stats().inputEdges * 10, every.Stats().inputEdges);
}

// The calculator on several threads gives the result of one thread, corner for corner: the items'
// chord runs, the cut and the coverage are made in runs of their own and joined in order.
TEST(AreaData, SeveralThreadsGiveTheResultOfOne)
{
    std::mt19937 rng(7101);
    std::uniform_int_distribution<int> at(0, 200000), radius(1000, 20000), kind(0, 4);
    std::uniform_real_distribution<double> turn(0, 2 * kPi), sweep(0.2, 2.8);
    std::vector<SasGeom> a, b;
    for (int i = 0; i < 400; ++i) {
        const int k = kind(rng), x = at(rng), y = at(rng), r = radius(rng);
        (i % 3 ? a : b).push_back(ArcShape(k, x, y, r, turn(rng), sweep(rng)));
    }
    for (Op op : {kUnite, kXor}) {
        std::vector<SasGeom> results[2];
        SasAreaStats stats[2];
        for (int run = 0; run < 2; ++run) {
            AreaData area;
            area.SetThreads(run ? 5 : 1);
            for (const SasGeom& g : a) area.AddPolygon(g);
            area.SetInput(1);
            for (const SasGeom& g : b) area.AddPolygon(g);
            EXPECT_EQ(op == kUnite ? area.UniteArea() : area.CalculateAreas(), 1);
            results[run] = area.Result(), stats[run] = area.Stats();
        }
        EXPECT_GT(stats[0].crossings, 100);
        EXPECT_EQ(stats[1].crossings, stats[0].crossings);
        EXPECT_EQ(stats[1].inputEdges, stats[0].inputEdges);
        // The coverage spread over parts of cells learns every edge once, without defects.
        EXPECT_EQ(stats[1].edges, stats[0].edges);
        EXPECT_EQ(stats[1].unresolved, 0);
        EXPECT_EQ(stats[1].open, 0);
        ExpectSameResult(results[1], results[0]);
    }
}

struct LoneArcCase {
    const char* name;
    SasGeom shape;
    int64_t edges; // at most, with the runs
};

class LoneArcCases : public ::testing::TestWithParam<LoneArcCase> {};

// A shape alone keeps a few edges for its arcs: a run spans a quarter of the circle at most and
// passes no extreme in x of it, and an arc's end that a straight edge leaves into the circle keeps
// its chord.
TEST_P(LoneArcCases, AreFewEdgesWithTheSameResult)
{
    const LoneArcCase& c = GetParam();
    AreaData runs = RunOp(kUnite, {c.shape}, {}), every = RunOp(kUnite, {c.shape}, {}, false);
    ExpectSameResult(runs.Result(), every.Result());
    EXPECT_LE(runs.Stats().inputEdges, c.edges);
    EXPECT_GT(every.Stats().inputEdges, 4 * c.edges);
}

// clang-format off
const LoneArcCase kLoneArcCases[] = {
    // Four quarter runs and the chord through its left end.
    {"Circle",        ArcShape(0, 0, 0, 100000, 0, 0), 5},
    // Two halves of 38 chords, one run each but for its last quarter chord, or so.
    {"SmallCircle",   ArcShape(0, 45547, 23196, 2283, 0, 0), 4},
    // One circle as two half arcs from 30 degrees round: a contour all of one circle, whose
    // second corner lies half way round its chords (near the ends where the arcs meet, each
    // other's chords keep the runs off).
    {"TwoHalves",     [] {
                          SasGeom g;
                          const SYS_Point c(1000, 2000), p(87603, 52000), q(-85603, -48000);
                          g.corners = {{p, c, 100000, true}, {q, c, 100000, true}, {p, {}, 0, false}};
                          return g;
                      }(), 18},
    // Four tangent arcs of one quarter each, and four sides.
    {"RoundedSquare", ArcShape(1, 0, 0, 90000, 0, 0), 8},
    // From 0.3 to 2.3 turning, through its top: two runs, a chord at each end, two sides.
    {"PieSlice",      ArcShape(2, 0, 0, 100000, 0.3, 2.0), 6},
    {"PieSliceCw",    ArcShape(3, 0, 0, 100000, 0.3, 2.0), 6},
    // Past its circle's left end: two runs and the chord through it.
    {"PieSlicePast",  ArcShape(2, 0, 0, 100000, 2.5, 1.5), 7},
    // Its ends are free: two runs and three sides, and a chord at the quarter.
    {"FanBlade",      ArcShape(4, 0, 0, 100000, 0.3, 2.0), 6},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Runs, LoneArcCases, ::testing::ValuesIn(kLoneArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the standing runs' search found, as its edge count and the result show it, on scenes of
// many shapes with arcs and slanted bars: the figures the earlier search (every neighbour read
// through the input's own records, each corner made afresh, the farthest clear end found by
// doubling, then halving) gave on the very same scenes.
// The shapes of ArcShape, and a slanted bar, counter-clockwise or clockwise: straight edges
// running every way round.
SasGeom SceneShape(int kind, int x, int y, int r, double turn, double sweep)
{
    if (kind < 5) return ArcShape(kind, x, y, r, turn, sweep);
    const double u = std::cos(turn), v = std::sin(turn), w = r / 5.0;
    auto pt = [&](double s, double q) {
        return SYS_Point(int32_t(std::lround(x + s * u - q * v)), int32_t(std::lround(y + s * v + q * u)));
    };
    const SYS_Point b[4] = {pt(-r, -w), pt(r, -w), pt(r, w), pt(-r, w)};
    SasGeom g;
    for (int i = 0; i < 4; ++i) g.corners.push_back({b[sweep > 1.5 ? i : 3 - i], {}, 0, false});
    return g;
}

// Every corner of a result, in order, hashed.
uint64_t Digest(const std::vector<SasGeom>& result)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](int64_t v) { hash = (hash ^ uint64_t(v)) * 1099511628211ull; };
    for (const SasGeom& g : result) {
        mix(g.flags);
        for (const SasCorner& c : g.corners) mix(c.p.x), mix(c.p.y), mix(c.radius), mix(c.centre.x), mix(c.centre.y);
    }
    return hash;
}

struct SceneFigures {
    int64_t inputEdges, crossings;
    uint64_t digest;
};

SceneFigures RunScene(uint32_t seed, int count, int spread, int rmin, int rmax, bool xorOp)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> at(0, spread), radius(rmin, rmax), kind(0, 5);
    std::uniform_real_distribution<double> turn(0, 2 * kPi), sweep(0.2, 2.8);
    AreaData area;
    std::vector<SasGeom> second;
    for (int i = 0; i < count; ++i) {
        const int k = kind(rng), x = at(rng), y = at(rng), r = radius(rng);
        const double t = turn(rng), s = sweep(rng);
        SasGeom g = SceneShape(k, x, y, r, t, s);
        if (xorOp && i % 3 == 0) second.push_back(g);
        else area.AddPolygon(g);
    }
    area.SetInput(1);
    for (const SasGeom& g : second) area.AddPolygon(g);
    if (xorOp) area.CalculateAreas();
    else area.UniteArea();
    return {area.Stats().inputEdges, area.Stats().crossings, Digest(area.Result())};
}

struct SearchCase {
    const char* name;
    uint32_t seed;
    int count, spread, rmin, rmax;
    bool xorOp;
    int64_t inputEdges, crossings;
    uint64_t digest;
};

class SearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchCases, FindTheRunsOfTheEarlierSearch)
{
    const SearchCase& c = GetParam();
    const SceneFigures f = RunScene(c.seed, c.count, c.spread, c.rmin, c.rmax, c.xorOp);
    EXPECT_EQ(f.inputEdges, c.inputEdges);
    EXPECT_EQ(f.crossings, c.crossings);
    EXPECT_EQ(f.digest, c.digest);
}

// clang-format off
const SearchCase kSearchCases[] = {
    {"Sparse",     7101,  60,  400000,  2000,  30000, false,  528,   50, 0xa574fbb3f9841b64ull},
    {"Crowded",    7102, 200,  150000,  1000,  40000, false, 9319, 4434, 0xeb0b40cf162f514eull},
    {"CrowdedXor", 7103, 200,  150000,  1000,  40000, true,  8661, 4033, 0x246cff8706ef3ec8ull},
    {"Large",      7104,  80, 2000000, 50000, 400000, false, 1327,  306, 0xb11f2a4e248add94ull},
    {"Small",      7105, 300,   60000,   300,   3000, false, 5021,  560, 0x2e8c33ffd664c053ull},
    // Thick crowds of large arcs: runs blocked by other arcs' rings and by many edges at once.
    {"Thick",      7106, 300,  300000, 20000, 120000, false, 27367, 18881, 0xb62bfc07f10e2968ull},
    {"Huge",       7107, 150, 5000000, 300000, 2500000, false, 18979, 6596, 0x18a1b3dd81eaf8eaull},
    {"ThickXor",   7109, 250, 1000000, 100000, 600000, true, 41256, 26361, 0xd3249f8b798d192full},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Runs, SearchCases, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Scenes where other arcs' rings and straight edges stop the runs: circles tangent outside and
// inside, rings about one centre (a circle's own copy among them), circles made of quarter arcs
// meeting at their quadrant points, a crowd of crossing circles and rounded squares, and arcs
// that are degenerate or barely long enough to stand.
std::vector<SasGeom> RingScene(int scene)
{
    auto arcs = [](std::initializer_list<SasCorner> corners) {
        SasGeom g;
        g.corners = corners;
        g.corners.push_back({g.corners.front().p, {}, 0, false});
        return g;
    };
    auto bar = [](int x0, int y0, int x1, int y1) {
        SasGeom g;
        for (const SYS_Point& p : {SYS_Point(x0, y0), SYS_Point(x1, y0), SYS_Point(x1, y1), SYS_Point(x0, y1)})
            g.corners.push_back({p, {}, 0, false});
        return g;
    };
    std::vector<SasGeom> shapes;
    switch (scene) {
    case 0: // tangent circles
        shapes = {SasGeom::Circle({0, 0}, 100000), SasGeom::Circle({200000, 0}, 100000), SasGeom::Circle({50000, 0}, 50000),
                  SasGeom::Circle({0, 170000}, 70000), SasGeom::Circle({0, 300000}, 60000), bar(-150000, -20000, 350000, 20000)};
        break;
    case 1: // rings about one centre
        shapes = {SasGeom::Circle({0, 0}, 100000), SasGeom::Circle({0, 0}, 100002), SasGeom::Circle({0, 0}, 99997),
                  SasGeom::Circle({0, 0}, 100000), SasGeom::Circle({30000, 0}, 100000), SasGeom::Circle({0, 0}, 60000)};
        break;
    case 2: { // quarter arcs meeting at quadrant points, both ways round
        const SYS_Point c(0, 0), d(150000, 20000);
        shapes = {arcs({{{90000, 0}, c, 90000, true}, {{0, 90000}, c, 90000, true}, {{-90000, 0}, c, 90000, true},
                        {{0, -90000}, c, 90000, true}}),
                  arcs({{{d.x, d.y + 80000}, d, -80000, true}, {{d.x + 80000, d.y}, d, -80000, true},
                        {{d.x, d.y - 80000}, d, -80000, true}, {{d.x - 80000, d.y}, d, -80000, true}}),
                  SasGeom::Circle({60000, 60000}, 60000),
                  arcs({{{-200000, 0}, {-100000, 0}, 100000, true}, {{0, 0}, {}, 0, false}})}; // a half disc over its diameter
        break;
    }
    case 3: // a crowd of crossing circles and rounded squares
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j) {
                const int x = i * 120000 + (j % 2) * 40000, y = j * 110000;
                if ((i + j) % 3) {
                    shapes.push_back(SasGeom::Circle({x, y}, (i + j) % 2 ? 90000 : 70000));
                } else {
                    const int h = 30000, r = 40000;
                    shapes.push_back(arcs({{{x - h, y - h - r}, {}, 0, false}, {{x + h, y - h - r}, {x + h, y - h}, r, true},
                                           {{x + h + r, y - h}, {}, 0, false}, {{x + h + r, y + h}, {x + h, y + h}, r, true},
                                           {{x + h, y + h + r}, {}, 0, false}, {{x - h, y + h + r}, {x - h, y + h}, r, true},
                                           {{x - h - r, y + h}, {}, 0, false}, {{x - h - r, y - h}, {x - h, y - h}, r, true}}));
                }
            }
        break;
    default: // degenerate arcs: one ending where it starts, one of a few units, one of the least radius that stands
        shapes = {arcs({{{0, 0}, {50000, 0}, 50000, true}, {{0, 0}, {}, 0, false}, {{100000, 0}, {}, 0, false}, {{100000, 100000}, {}, 0, false}}),
                  arcs({{{200000, 0}, {200000, 500000}, 500000, true}, {{200003, 0}, {}, 0, false}, {{200003, 50000}, {}, 0, false}}),
                  arcs({{{300000, 0}, {300000, 1000}, 1000, true}, {{299000, 1000}, {}, 0, false}, {{299000, 0}, {}, 0, false}}),
                  SasGeom::Circle({300500, 1000}, 1000), bar(-10000, 40000, 320000, 60000)};
        break;
    }
    return shapes;
}

struct RingSceneCase {
    const char* name;
    int scene;
    int64_t inputEdges, crossings;
    uint64_t digest;
};

class RingSceneCases : public ::testing::TestWithParam<RingSceneCase> {};

// The runs found beside other arcs' rings and next to what stopped the run before are those the
// earlier search found (its edge count, crossings and result on the very same scene), and the
// result is that of every chord.
TEST_P(RingSceneCases, FindTheRunsOfTheEarlierSearch)
{
    const RingSceneCase& c = GetParam();
    const std::vector<SasGeom> shapes = RingScene(c.scene);
    AreaData runs = RunOp(kUnite, shapes, {}), every = RunOp(kUnite, shapes, {}, false);
    ExpectSameResult(runs.Result(), every.Result());
    EXPECT_EQ(runs.Stats().inputEdges, c.inputEdges);
    EXPECT_EQ(runs.Stats().crossings, c.crossings);
    EXPECT_EQ(Digest(runs.Result()), c.digest);
}

// clang-format off
const RingSceneCase kRingSceneCases[] = {
    {"TangentCircles",  0,  107,   12, 0x99c047b1d8dabc6bull},
    {"RingsAboutOne",   1, 2014,    8, 0x6870a3cd86a612ceull},
    {"QuarterArcs",     2,   62,    7, 0xe480a09a4ce8f52aull},
    {"CrossingCrowd",   3,  748,  138, 0x7e19df6b63aaeca3ull},
    {"DegenerateArcs",  4,   36,    8, 0x2696cf47e16d9e25ull},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Runs, RingSceneCases, ::testing::ValuesIn(kRingSceneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cutting pass judges the standing runs against nothing: their search keeps everything else
// off them, so judged like any edge they are cut nowhere and find nothing. Both ways give the same
// crossings, the same edges and the same result, corner for corner, for every operation.
TEST(AreaData, RunsStandClearOfTheCut)
{
    struct Case {
        const char* name;
        std::vector<SasGeom> a, b;
    };
    const SasGeom rounded = ArcShape(1, 0, 0, 90000, 0, 0);
    std::vector<Case> cases = {
        {"Lens", {SasGeom::Circle({0, 0}, 100000)}, {SasGeom::Circle({120000, 30000}, 100000)}},
        {"Crescent", {SasGeom::Circle({0, 0}, 100000)}, {SasGeom::Circle({25000, 0}, 80000)}},
        {"RingInside", {SasGeom::Circle({0, 0}, 100000)}, {SasGeom::Circle({0, 0}, 99996), SasGeom::Circle({0, 0}, 40000)}},
        {"ArcSidedBoxes", {rounded, ArcShape(1, 150000, 40000, 90000, 0, 0)},
         {ArcShape(1, 60000, 160000, 70000, 0, 0), Rect(-50000, 50000, 300000, 90000)}},
        {"TouchingBoxes", {rounded}, {ArcShape(1, 90000, 0, 90000, 0, 0), Rect(0, 180000, 90000, 200000)}},
        {"Slices", {ArcShape(2, 0, 0, 100000, 0.3, 2.0), ArcShape(4, 50000, 0, 80000, 1.0, 2.5)},
         {ArcShape(3, 20000, 20000, 90000, 2.5, 1.5)}},
    };
    for (int scene = 0; scene < 5; ++scene) {
        std::vector<SasGeom> shapes = RingScene(scene), second;
        for (size_t i = 2; i < shapes.size(); i += 3) second.push_back(shapes[i]);
        cases.push_back({"RingScene", shapes, second});
    }
    std::mt19937 rng(7111);
    std::uniform_int_distribution<int> at(0, 300000), radius(1000, 90000), kind(0, 5);
    std::uniform_real_distribution<double> turn(0, 2 * kPi), sweep(0.2, 2.8);
    for (int round = 0; round < 4; ++round) {
        Case c{"Crowd", {}, {}};
        for (int i = 0; i < 60; ++i) {
            const int k = kind(rng), x = at(rng), y = at(rng), r = radius(rng);
            const double t = turn(rng), s = sweep(rng);
            (i % 3 ? c.a : c.b).push_back(SceneShape(k, x, y, r, t, s));
        }
        cases.push_back(c);
    }
    // Most chords stand in runs, or the test would judge little.
    int64_t runEdges = 0, chordEdges = 0, clearRuns = 0;
    for (const Case& c : cases) {
        runEdges += RunOp(kUnite, c.a, c.b).Stats().inputEdges;
        chordEdges += RunOp(kUnite, c.a, c.b, false).Stats().inputEdges;
        for (Op op : {kUnite, kCross, kSubtr, kXor}) {
            SCOPED_TRACE(std::string(c.name) + " operation " + std::to_string(int(op)));
            AreaData clear = RunOp(op, c.a, c.b), judged = RunOp(op, c.a, c.b, true, false);
            ExpectSameResult(clear.Result(), judged.Result());
            EXPECT_EQ(clear.Stats().inputEdges, judged.Stats().inputEdges);
            EXPECT_EQ(clear.Stats().crossings, judged.Stats().crossings);
            EXPECT_EQ(clear.Stats().edges, judged.Stats().edges);
            EXPECT_EQ(clear.Stats().unresolved, 0);
            EXPECT_EQ(judged.Stats().clearRuns, 0);
            clearRuns += clear.Stats().clearRuns;
        }
    }
    EXPECT_GT(clearRuns, int64_t(cases.size()));
    EXPECT_LT(runEdges * 2, chordEdges);
}

// A circle and an arc added as lines cut the operand but cover nothing: the union is the square.
TEST(AreaData, ArcLinesCoverNothing)
{
    AreaData area;
    area.AddPolygon(Rect(0, 0, 100000, 100000));
    EXPECT_EQ(area.AddLine(SasGeom::Circle(SYS_Point(100000, 50000), 30000)), 1);
    SasGeom arc;
    arc.corners = {{SYS_Point(50000, -20000), SYS_Point(50000, 50000), 70000, true}, {SYS_Point(50000, 120000), {}, 0, false}};
    EXPECT_EQ(area.AddLine(arc), 1);
    ASSERT_EQ(area.UniteArea(), 1);
    ASSERT_EQ(area.Result().size(), 1u);
    EXPECT_EQ(area.Result()[0].corners.size(), 5u);
    EXPECT_DOUBLE_EQ(SasDoubleArea(area.Result()[0]), 2e10);
}

TEST(AreaData, AnArcOfRadiusZeroIsRefused)
{
    AreaData area;
    SasGeom g = Rect(0, 0, 10, 10);
    g.corners[1].arc = true;
    EXPECT_EQ(area.AddPolygon(g), 0);
    area.UniteArea();
    EXPECT_TRUE(area.Result().empty());
}

} // namespace
