/*
 * Checks arc and circle approximation, convexity and minimum width against hand-worked tables and
 * against slower reference calculations. Arc chains are measured by deviation, which samples both
 * the arc and the chain, and widths by bruteWidth, which projects a sampled outline on many
 * directions. The random tests use fixed seeds, so a failing case comes back on the next run.
 * Polygons are built through a DB_PolyBuffer and need the default database that the fixture sets;
 * each test deletes the shapes it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra_test_support.h"

namespace {

constexpr double kShapePi = 3.141592653589793;

class SguShape : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    // The default is cleared while db still exists, so no pointer to a destroyed database remains
    // between tests.
    void TearDown() override { SDB::SetDefaultDB(nullptr); }
    TestDatabase db{3, 3, 1};
};

// The largest distance between the arc and the chain start, corners..., end, both ways, by samples.
double deviation(const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r, std::vector<SYS_Point> pts)
{
    // The chain comes without its end points, so they are added here; pts is a copy and the
    // caller's vector stays as it was.
    pts.insert(pts.begin(), s);
    pts.push_back(e);
    const double R = std::fabs(double(r));
    const double as = std::atan2(s.y - o.y, s.x - o.x), ae = std::atan2(e.y - o.y, e.x - o.x);
    double sweep = ae - as;
    // The difference of two atan2 values can have the wrong sign for the direction of travel. With
    // r > 0, a start at 170 degrees and an end at -170 give -340, which becomes +20. Equal angles
    // become a full turn.
    if (r > 0 && sweep <= 0)
        sweep += 2 * kShapePi;
    if (r < 0 && sweep >= 0)
        sweep -= 2 * kShapePi;
    auto toChain = [&](double x, double y) {
        double best = 1e300;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const double x0 = pts[i].x, y0 = pts[i].y, dx = pts[i + 1].x - x0, dy = pts[i + 1].y - y0;
            const double l2 = dx * dx + dy * dy;
            // Clamping keeps the nearest point on the segment rather than on its endless line; a
            // segment of zero length is treated as its start point.
            const double t = l2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / l2, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(x0 + t * dx - x, y0 + t * dy - y));
        }
        return best;
    };
    double worst = 0;
    for (int k = 0; k <= 2000; ++k) {
        const double a = as + sweep * k / 2000;
        worst = std::max(worst, toChain(o.x + R * std::cos(a), o.y + R * std::sin(a)));
    }
    // Chain points against the arc (their angles lie within the sweep for these arcs).
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        for (int k = 0; k <= 50; ++k) {
            // This second direction catches chain corners that stray from the circle even where
            // every arc sample has some chain segment nearby.
            const double x = pts[i].x + (pts[i + 1].x - pts[i].x) * k / 50.0;
            const double y = pts[i].y + (pts[i + 1].y - pts[i].y) * k / 50.0;
            worst = std::max(worst, std::fabs(std::hypot(x - o.x, y - o.y) - R));
        }
    return worst;
}

TEST_F(SguShape, ArcApproximationTable)
{
    const SYS_Point o(0, 0), s(10'000, 0), e(0, 10'000);
    std::vector<SYS_Point> in, out, mid;
    const int n = SGU::ApproximateArc(s, e, o, 10'000, -1, &in, 10.0);
    // One step may span 2 * acos(1 - tolerance / R) = 0.0895 radians. A quarter turn holds 17.56
    // of these, so 18 steps are expected.
    const int expected = int((kShapePi / 2) / (2 * std::acos(1 - 10.0 / 10'000))) + 1;
    EXPECT_EQ(n, expected);
    // Inside corners lie between the steps, 17 for 18 steps, whereas the outside chain below has
    // one corner for each step. The given end points are in neither vector.
    EXPECT_EQ(int(in.size()), n - 1);
    for (const SYS_Point& p : in)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10'000, 0.71);
    EXPECT_EQ(SGU::ApproximateArc(s, e, o, 10'000, 1, &out, 10.0), n);
    EXPECT_EQ(int(out.size()), n);
    // The first corner lies on the tangent at the start; all at most R + tolerance out.
    EXPECT_EQ(out.front().x, 10'000);
    for (const SYS_Point& p : out)
        EXPECT_LE(std::hypot(p.x, p.y), 10'010.71);
    // A tolerance too large for the radius: quarter-turn steps, 120 degrees in two steps of 60.
    std::vector<SYS_Point> big;
    const SYS_Point e120(int32_t(std::lround(1000 * std::cos(2 * kShapePi / 3))), int32_t(std::lround(1000 * std::sin(2 * kShapePi / 3))));
    EXPECT_EQ(SGU::ApproximateArc({1000, 0}, e120, o, 1000, -1, &big, 400.0), 2);
    ASSERT_EQ(big.size(), 1u);
    // The middle corner lies at 60 degrees: 1000 * cos 60 = 500 and 1000 * sin 60 = 866.03,
    // rounded to 866.
    EXPECT_EQ(big[0], SYS_Point(500, 866));
    // Within the band but longer than its end offsets: not the bare chord, which lay 195 units
    // inside a 36-unit band.
    std::vector<SYS_Point> band;
    const SYS_Point bs(-8573, -692), be(-7452, -4241), bo(402, 190);
    SGU::ApproximateArc(bs, be, bo, 9018, 0, &band, 35.99);
    EXPECT_FALSE(band.empty());
    EXPECT_LE(deviation(bs, be, bo, 9018, band), 35.99 + 1.3);
    // An arc shorter than a step is its chord.
    std::vector<SYS_Point> none;
    // The arc spans about 0.0141 radians against a step of 0.0895, so one step covers it and no
    // corner is added.
    EXPECT_EQ(SGU::ApproximateArc({10'000, 0}, {9'999, 141}, o, 10'000, -1, &none, 10.0), 1);
    EXPECT_TRUE(none.empty());
}

// Random arcs in all three modes: the chain never strays from the arc by more than the tolerance
// (and what rounding to whole units adds).
TEST_F(SguShape, ArcApproximationStaysWithinTheTolerance)
{
    std::mt19937 rng(111);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 600; ++i) {
        const int32_t R = int32_t(200 + unit(rng) * 200'000);
        const double tol = 1 + unit(rng) * 50;
        // The sweep runs from 9 to 351 degrees. Staying clear of zero and of a full turn matters
        // because deviation recovers the sweep from the rounded end points alone.
        const double a0 = unit(rng) * 2 * kShapePi, sweep = (0.05 + unit(rng) * 1.9) * kShapePi;
        // The sign turns both the sweep and the radius, so clockwise and counter-clockwise arcs
        // alternate.
        const int sign = i % 2 ? 1 : -1;
        const SYS_Point o(int32_t(unit(rng) * 1000), int32_t(unit(rng) * 1000));
        const SYS_Point s(o.x + int32_t(std::lround(R * std::cos(a0))), o.y + int32_t(std::lround(R * std::sin(a0))));
        const double a1 = a0 + sign * sweep;
        const SYS_Point e(o.x + int32_t(std::lround(R * std::cos(a1))), o.y + int32_t(std::lround(R * std::sin(a1))));
        for (int mode : {-1, 0, 1}) {
            std::vector<SYS_Point> pts;
            SGU::ApproximateArc(s, e, o, sign * R, mode, &pts, tol);
            const double dev = deviation(s, e, o, sign * R, pts);
            // Whole-unit ends lie off the circle by up to 0.71, and so do rounded corners.
            const double ends = std::max(std::fabs(std::hypot(s.x - o.x, s.y - o.y) - R),
                                         std::fabs(std::hypot(e.x - o.x, e.y - o.y) - R));
            ASSERT_LE(dev, tol + ends + 0.71) << "arc " << i << " mode " << mode << " R " << R << " tol " << tol << " s " << s.x << "," << s.y << " e " << e.x << "," << e.y << " o " << o.x << "," << o.y << " sign " << sign << " n " << pts.size();
        }
    }
}

TEST_F(SguShape, OctagonTables)
{
    SYS_Point ex[8];
    SGU::ApproximateCircleEx8({0, 0}, 100, ex);
    // The sides touch the circle: 100 * tan(22.5 degrees) = 41.4 gives 41. The order is
    // counter-clockwise from the upper end of the left side.
    const SYS_Point want[8] = {{-100, 41}, {-100, -41}, {-41, -100}, {41, -100},
                               {100, -41}, {100, 41},   {41, 100},   {-41, 100}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ex[i], want[i]) << i;
    // A negative radius keeps the first corner and reverses the direction, so the second corner is
    // the last one of the table.
    SGU::ApproximateCircleEx8({0, 0}, -100, ex);
    EXPECT_EQ(ex[0], want[0]);
    EXPECT_EQ(ex[1], want[7]);
    SYS_Point up[5], dn[5], up2[5];
    SGU::ApproxSASUpHalfCircleEx8({10, 20}, 100, up);
    SGU::ApproxSASDnHalfCircleEx8({10, 20}, 100, dn);
    SGU::ApproxSASUpHalfCircleEx8({10, 20}, -100, up2);
    // Both halves run from left to right and share their end corners; unlike the full octagon,
    // they ignore the sign of the radius.
    EXPECT_EQ(up[0], dn[0]);
    EXPECT_EQ(up[4], dn[4]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(up[i], up2[i]);
    for (int i = 0; i + 1 < 5; ++i) {
        EXPECT_LE(up[i].x, up[i + 1].x);
        EXPECT_LE(dn[i].x, dn[i + 1].x);
    }
    SYS_Point h[6];
    SGU::ApproximateUpHalfCircleIn8({0, 0}, 1000, h);
    // Here the corners lie on the circle instead of outside it: 1000 * cos(22.5 degrees) = 923.9
    // and 1000 * sin(22.5 degrees) = 382.7, both cut down to whole units. The chain runs from
    // right to left and ends on the axis.
    EXPECT_EQ(h[0], SYS_Point(923, 0));
    EXPECT_EQ(h[1], SYS_Point(923, 382));
    EXPECT_EQ(h[5], SYS_Point(-923, 0));
}

DB_Poly* polygon(const std::vector<SYS_Point>& pts, const std::vector<std::pair<int, std::pair<SYS_Point, int32_t>>>& arcs = {})
{
    DB_PolyBuffer b;
    b.AddPoint(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) {
        // An arc is keyed by the index of the corner it starts from, so the edge that ends at
        // corner i looks for i - 1. Its pair holds the centre and the signed radius, positive for
        // counter-clockwise.
        auto it = std::find_if(arcs.begin(), arcs.end(), [&](const auto& a) { return a.first == int(i - 1); });
        if (it != arcs.end())
            b.AddArc(pts[i], it->second.first, it->second.second);
        else
            b.AddPoint(pts[i]);
    }
    return DB_Poly::CreateTemp(b);
}

TEST_F(SguShape, ConvexityTable)
{
    DB_Poly* ccw = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    DB_Poly* cw = polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
    DB_Poly* ell = polygon({{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 0}});
    // The first corner is not repeated at the end; an open chain counts as not convex even though
    // its turns all go one way.
    DB_Poly* open = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // A clockwise arc (a bite) in a counter-clockwise outline.
    DB_Poly* bite = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {{1, {{150, 50}, -71}}});
    DB_Poly* round = polygon({{-50, 0}, {50, 0}, {-50, 0}}, {{0, {{0, 0}, 50}}, {1, {{0, 0}, 50}}});
    DB_Circle* circle = DB_Circle::CreateTemp({0, 0}, 10);
    EXPECT_EQ(SGU::IsConvex(*ccw), 1);
    EXPECT_EQ(SGU::IsConvex(*cw), -1);
    EXPECT_EQ(SGU::IsConvex(*ell), 0);
    EXPECT_EQ(SGU::IsConvex(*open), 0);
    EXPECT_EQ(SGU::IsConvex(*bite), 0);
    EXPECT_EQ(SGU::IsConvex(*round), 1);
    EXPECT_EQ(SGU::IsConvex(*circle), 1);
    // The list type is spelled out because polygon and circle pointers have no common type that
    // could be deduced.
    for (DBD_GeomHdr* g : std::initializer_list<DBD_GeomHdr*>{ccw, cw, ell, open, bite, round, circle})
        g->Delete();
}

TEST_F(SguShape, MinimumWidthTable)
{
    DB_Poly* rect = polygon({{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}});
    DB_Poly* round = polygon({{-50, 0}, {50, 0}, {-50, 0}}, {{0, {{0, 0}, 50}}, {1, {{0, 0}, 50}}});
    DB_Poly* diamond = polygon({{0, 0}, {50, 50}, {0, 100}, {-50, 50}, {0, 0}});
    // A lens: two arcs of radius 1000 whose centres lie 1600 apart; thickness 400 across the centres.
    DB_Poly* lens = polygon({{800, -600}, {800, 600}, {800, -600}}, {{0, {{0, 0}, 1000}}, {1, {{1600, 0}, 1000}}});
    EXPECT_EQ(SGU::GetMinShape(*rect), 100);
    EXPECT_EQ(SGU::GetMinShape(*round), 100);
    // The distance between opposite sides is 50 * sqrt(2) = 70.7, and the result drops the
    // fraction.
    EXPECT_EQ(SGU::GetMinShape(*diamond), 70);
    EXPECT_EQ(SGU::GetMinShape(*lens), 400);
    for (DB_Poly* p : {rect, round, diamond, lens})
        p->Delete();
}

// Brute force: the width over 36,000 directions of the shape's sampled outline, then the best
// direction refined between its neighbours (next to an edge's normal the width grows by the
// lever of the edge times the angle, several units per 1/100 degree on a wide shape).
double bruteWidth(const std::vector<std::pair<double, double>>& pts)
{
    // The width in one direction is the spread of the points' projections on the unit vector at
    // angle a.
    auto width = [&](double a) {
        const double ux = std::cos(a), uy = std::sin(a);
        double lo = 1e300, hi = -1e300;
        for (auto [x, y] : pts) {
            const double p = x * ux + y * uy;
            lo = std::min(lo, p), hi = std::max(hi, p);
        }
        return hi - lo;
    };
    // Half a turn is enough, since opposite directions have the same width.
    const double step = kShapePi / 36'000;
    double best = 1e300, at = 0;
    for (int k = 0; k < 36'000; ++k)
        if (double w = width(step * k); w < best)
            best = w, at = step * k;
    // One coarse step to either side of the best direction is searched again at 1/500 of that
    // step.
    for (int k = -500; k <= 500; ++k)
        best = std::min(best, width(at + step * k / 500));
    return best;
}

// Random convex shapes: hulls of random points, rounded at their corners by arcs (a convex
// polygon grown by a radius), against the brute-force width within two units.
TEST_F(SguShape, MinimumWidthAgreesWithBruteForce)
{
    std::mt19937 rng(45);
    std::uniform_int_distribution<int32_t> coord(-50'000, 50'000);
    for (int shape = 0; shape < 40; ++shape) {
        std::vector<SYS_Point> cloud(size_t(3 + shape % 12));
        // The divisor runs from 1 to 4, so some clouds are flat and have a clearly narrowest
        // direction.
        for (SYS_Point& p : cloud)
            p = SYS_Point(coord(rng), coord(rng) / (1 + shape % 4));
        // Andrew's monotone chain, counter-clockwise.
        std::sort(cloud.begin(), cloud.end(), [](const SYS_Point& a, const SYS_Point& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        auto turn = [](const SYS_Point& o, const SYS_Point& a, const SYS_Point& b) {
            // Positive for a left turn. Doubles are needed because coordinate differences reach
            // 100,000 and their products would overflow 32 bits.
            return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
        };
        std::vector<SYS_Point> hull;
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass must not pop corners of the chain finished by the first, so only
            // corners from base on may be removed.
            const size_t base = hull.size();
            for (const SYS_Point& p : cloud) {
                // Zero is dropped as well, which removes repeated points and corners in the middle
                // of a straight side.
                while (hull.size() >= base + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0)
                    hull.pop_back();
                hull.push_back(p);
            }
            // The last point of a pass is the first of the next one, and at the end the first of
            // the hull, so it would appear twice.
            hull.pop_back();
            std::reverse(cloud.begin(), cloud.end());
        }
        if (hull.size() < 3)
            continue;
        // Every third shape keeps its sharp corners; the others grow by a radius from 197 units
        // up.
        const int32_t rho = shape % 3 == 0 ? 0 : 100 + shape * 97;
        DB_PolyBuffer b;
        std::vector<std::pair<double, double>> samples;
        const size_t n = hull.size();
        SYS_Point first;
        for (size_t i = 0; i < n; ++i) {
            const SYS_Point p = hull[i], prev = hull[(i + n - 1) % n], next = hull[(i + 1) % n];
            auto normal = [&](const SYS_Point& a, const SYS_Point& c) {
                const double dx = double(c.x) - a.x, dy = double(c.y) - a.y, l = std::hypot(dx, dy);
                // For a counter-clockwise hull this points outward: a bottom side running right,
                // (1, 0), gives (0, -1).
                return std::pair<double, double>(dy / l, -dx / l);
            };
            const auto nin = normal(prev, p), nout = normal(p, next);
            // Point a ends the incoming side and z starts the outgoing one, each moved out by rho;
            // the arc between them is centred on the hull corner.
            const SYS_Point a(p.x + int32_t(std::lround(rho * nin.first)), p.y + int32_t(std::lround(rho * nin.second)));
            const SYS_Point z(p.x + int32_t(std::lround(rho * nout.first)), p.y + int32_t(std::lround(rho * nout.second)));
            if (i == 0) {
                b.AddPoint(a);
                first = a;
            } else {
                b.AddPoint(a);
            }
            // Rounding can make both points equal at a very blunt corner. No arc is added then,
            // since equal ends could also be read as a full turn.
            if (rho > 0 && a != z)
                b.AddArc(z, p, rho);
            // Samples: the corner arc.
            const double a0 = std::atan2(nin.second, nin.first), a1 = std::atan2(nout.second, nout.first);
            double sw = a1 - a0;
            // The corner turns left by less than half a turn, so a negative difference only means
            // that the angles passed the jump of atan2 at 180 degrees.
            if (sw < 0)
                sw += 2 * kShapePi;
            // Chords about 0.2 units from the arc keep the sampling error well under the allowed
            // two units. Without a radius the division is skipped and the corner is sampled twice,
            // which does not change the width.
            const int parts = rho ? std::max(2, int(sw / (2 * std::acos(1 - 0.2 / rho)))) : 1;
            for (int k = 0; k <= parts; ++k)
                samples.emplace_back(p.x + rho * std::cos(a0 + sw * k / parts), p.y + rho * std::sin(a0 + sw * k / parts));
        }
        b.AddPoint(first);
        DB_Poly* poly = DB_Poly::CreateTemp(b);
        if (rho == 0) {
            ASSERT_EQ(SGU::IsConvex(*poly), 1) << shape;
        }
        const int32_t w = SGU::GetMinShape(*poly);
        // The samples are not rounded while the polygon's corners are, so the two widths can
        // differ slightly even for a correct result.
        EXPECT_NEAR(double(w), bruteWidth(samples), 2.0) << "shape " << shape;
        poly->Delete();
    }
}

} // namespace
