// The offsetter against Clipper's round offset (test-only oracle): random outlines with arcs grown
// and shrunk into the offsetter's own regions, then areas and Hausdorff distances compared;
// convex outlines grown against A + P d + pi d^2.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "../geodra_test_support.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double kOraclePi = 3.141592653589793;

using Crn = TestArcCorner;

// The oracle's paths are in 1/16 units: at whole units, rounding the chords' corners moves an arc
// by up to a unit, and where two pieces cross at a shallow angle their crossing by many more.
constexpr double kScale = 16;
// Clipper's round offset of the outline chorded within 0.05 units: where two pieces cross at a
// shallow angle a, the reference's crossing lies up to its tolerance / sin a off the true one.
constexpr double kRefTolerance = 0.05;

// Inscribed chords of every arc (sagitta below tol units), in 1/16 units.
Path chord(const std::vector<Crn>& cs, double tol)
{
    Path out;
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
        out.push_back(IntPoint(std::llround(kScale * cs[i].p.x), std::llround(kScale * cs[i].p.y)));
        if (!cs[i].r)
            continue;
        const SYS_Point a = cs[i].p, b = cs[i + 1].p, c = cs[i].c;
        const double R = std::fabs(double(cs[i].r));
        const double as = std::atan2(a.y - c.y, a.x - c.x), ae = std::atan2(b.y - c.y, b.x - c.x);
        double sw = ae - as;
        if (cs[i].r > 0 && sw <= 0)
            sw += 2 * kOraclePi;
        if (cs[i].r < 0 && sw >= 0)
            sw -= 2 * kOraclePi;
        const double step = R > tol ? 2 * std::acos(1 - tol / R) : kOraclePi / 2;
        const int n = std::max(1, int(std::ceil(std::fabs(sw) / step)));
        for (int k = 1; k < n; ++k)
            out.push_back(IntPoint(std::llround(kScale * (c.x + R * std::cos(as + sw * k / n))),
                                   std::llround(kScale * (c.y + R * std::sin(as + sw * k / n)))));
    }
    return out; // the closing corner repeats the first: left off
}

// In square units.
double areaOf(const Paths& ps)
{
    double a = 0;
    for (const Path& p : ps)
        a += ClipperLib::Area(p);
    return a / (kScale * kScale);
}

double segDist(const IntPoint& p, const IntPoint& a, const IntPoint& b)
{
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y), l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// Largest distance (in units) from a vertex of one boundary to the other boundary, both ways. Segments are
// filed in coarse cells by their boxes widened by the limit, so a vertex only looks at its own
// cell; a vertex with nothing there within the limit is measured against every segment.
double hausdorff(const Paths& u, const Paths& v, double limitUnits)
{
    const double limit = limitUnits * kScale;
    constexpr int64_t kCell = 32768;
    auto cellOf = [](int64_t c) { return c >= 0 ? c / kCell : (c - kCell + 1) / kCell; };
    auto oneWay = [&](const Paths& from, const Paths& to) {
        std::map<std::pair<int64_t, int64_t>, std::vector<std::pair<IntPoint, IntPoint>>> cells;
        const int64_t w = int64_t(std::ceil(limit)) + 1;
        for (const Path& t : to)
            for (size_t i = 0; i < t.size(); ++i) {
                const IntPoint a = t[i], b = t[(i + 1) % t.size()];
                for (int64_t cx = cellOf(std::min(a.X, b.X) - w); cx <= cellOf(std::max(a.X, b.X) + w); ++cx)
                    for (int64_t cy = cellOf(std::min(a.Y, b.Y) - w); cy <= cellOf(std::max(a.Y, b.Y) + w); ++cy)
                        cells[{cx, cy}].push_back({a, b});
            }
        double worst = 0;
        for (const Path& p : from)
            for (const IntPoint& q : p) {
                double best = 1e300;
                if (auto it = cells.find({cellOf(q.X), cellOf(q.Y)}); it != cells.end())
                    for (const auto& [a, b] : it->second)
                        best = std::min(best, segDist(q, a, b));
                if (best > limit)
                    for (const Path& t : to)
                        for (size_t i = 0; i < t.size(); ++i)
                            best = std::min(best, segDist(q, t[i], t[(i + 1) % t.size()]));
                worst = std::max(worst, best);
            }
        return worst;
    };
    return std::max(oneWay(u, v), oneWay(v, u)) / kScale;
}

class SguExpandOracle : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DB_Poly* make(const std::vector<Crn>& cs) { return Test_MakeArcPoly(cs); }
    // The offsetter's region by d in the mode: every polygon of its result list, with arcs.
    std::vector<std::vector<Crn>> offset(DB_Poly* poly, int32_t d, uint32_t mode = ExpandMode_Closed)
    {
        ODB_PolyGeomIter in;
        in.SetParent(poly);
        expand.ExpandPolyGeom(&in, d, SGU_ExpandMode(mode), nullptr, nullptr);
        std::vector<std::vector<Crn>> list;
        for (int k = 0; k < expand.GetPolyCount(0); ++k) {
            ODB_PolyGeomIter out;
            expand.GetPolyGeomIter(&out, 0, k);
            std::vector<Crn> cs;
            DBD_GeomHdr* g = out.GetParent();
            for (int32_t i = 0; g && i < g->GetPointCount(); ++i) {
                Crn c{SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y), {}, 0};
                if (const DBD_GeomArc* a = g->GetArc(i))
                    c.c = SYS_Point(a->x, a->y), c.r = a->radius;
                cs.push_back(c);
            }
            if (!cs.empty())
                list.push_back(std::move(cs));
        }
        return list;
    }
    static Paths chords(const std::vector<std::vector<Crn>>& list)
    {
        Paths out;
        for (const auto& cs : list)
            out.push_back(chord(cs, 0.25));
        return out;
    }
    static Paths clipperOffset(const Path& p, double delta)
    {
        ClipperLib::ClipperOffset off(2.0, kRefTolerance * kScale);
        off.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        Paths out;
        off.Execute(out, delta * kScale);
        return out;
    }

    TestDatabase db{3, 3, 1};
    SGU_Expand expand;
};

// In units.
double perimeterOf(const Path& p)
{
    double l = 0;
    for (size_t i = 0; i < p.size(); ++i)
        l += std::hypot(double(p[(i + 1) % p.size()].X - p[i].X), double(p[(i + 1) % p.size()].Y - p[i].Y));
    return l / kScale;
}

// A counter-clockwise star outline, some edges shallow arcs bulging either way.
std::vector<Crn> randomOutline(std::mt19937& rng, bool arcs)
{
    std::uniform_real_distribution<double> radius(20'000, 100'000), unit(0, 1);
    const int n = 5 + int(unit(rng) * 8);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(unit(rng) * 2 * kOraclePi);
    std::sort(angles.begin(), angles.end());
    std::vector<Crn> out;
    for (double a : angles) {
        const double r = radius(rng);
        out.push_back({SYS_Point(int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))), {}, 0});
    }
    out.push_back(out.front());
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const SYS_Point p = out[i].p, q = out[i + 1].p;
        const double dx = q.x - p.x, dy = q.y - p.y;
        if (!arcs || unit(rng) < 0.6 || std::hypot(dx, dy) < 3000)
            continue;
        const double k = (unit(rng) < 0.5 ? -1 : 1) * (0.8 + 3 * unit(rng));
        const SYS_Point c(int32_t(std::lround((p.x + q.x) / 2.0 - dy * k)), int32_t(std::lround((p.y + q.y) / 2.0 + dx * k)));
        const double R = std::hypot(p.x - c.x, p.y - c.y);
        const double side = dx * (c.y - p.y) - dy * (c.x - p.x);
        out[i].c = c;
        out[i].r = int32_t(std::lround(R)) * (side > 0 ? 1 : -1);
    }
    return out;
}

// 1,000 random outlines offset by +-d into the offsetter's own regions: area within 2 x perimeter
// of Clipper's round offset, boundaries within 5 units of each other. Every third outline goes
// through the monotonic-parts mode of the area engine's polygon loader.
TEST_F(SguExpandOracle, RandomOutlinesAgreeWithClipperRoundOffset)
{
    std::mt19937 rng(1052);
    std::uniform_int_distribution<int32_t> dist(200, 6000);
    int checked = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::vector<Crn> outline = randomOutline(rng, i % 4 != 3);
        const Path input = chord(outline, kRefTolerance);
        // Simple counter-clockwise outlines only (a star whose corners leave a gap of a half turn
        // or an arc bulging across another edge crosses itself).
        Paths simple;
        ClipperLib::SimplifyPolygon(input, simple, ClipperLib::pftNonZero);
        if (!ClipperLib::Orientation(input) || simple.size() != 1 ||
            std::fabs(ClipperLib::Area(simple[0]) - ClipperLib::Area(input)) > 1.0)
            continue;
        DB_Poly* poly = make(outline);
        const int32_t d = dist(rng);
        const bool grow = i % 2 == 0;
        const uint32_t mode = i % 3 == 2 ? ExpandMode_MonoParts | ExpandMode_Closed | ExpandMode_MonoWalk : ExpandMode_Closed;
        // Left of counter-clockwise travel is inside: growing takes the negative distance.
        const Paths ours = chords(offset(poly, grow ? -d : d, mode));
        const Paths ref = clipperOffset(input, grow ? d : -d);
        const double p = perimeterOf(input);
        ASSERT_NEAR(areaOf(ours), areaOf(ref), 2 * p)
            << "outline " << i << " d " << d << (grow ? " grown" : " shrunk") << " mode " << mode;
        ASSERT_EQ(ours.empty(), ref.empty()) << "outline " << i << " d " << d;
        if (!ref.empty()) {
            ASSERT_LE(hausdorff(ours, ref, 5.0), 5.0)
                << "outline " << i << " d " << d << (grow ? " grown" : " shrunk") << " mode " << mode;
        }
        poly->Delete();
        ++checked;
    }
    EXPECT_GT(checked, 600);
}

TEST_F(SguExpandOracle, ConvexOutlinesGrowByPerimeterAndCircle)
{
    std::mt19937 rng(2052);
    std::uniform_int_distribution<int32_t> coord(-80'000, 80'000), dist(100, 9000);
    for (int i = 0; i < 300; ++i) {
        Path cloud;
        for (int k = 0; k < 12; ++k)
            cloud.push_back(IntPoint(coord(rng), coord(rng)));
        std::sort(cloud.begin(), cloud.end(), [](const IntPoint& a, const IntPoint& b) {
            return a.X != b.X ? a.X < b.X : a.Y < b.Y;
        });
        auto turn = [](const IntPoint& o, const IntPoint& a, const IntPoint& b) {
            return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
        };
        Path hull;
        for (int pass = 0; pass < 2; ++pass) {
            const size_t base = hull.size();
            for (const IntPoint& p : cloud) {
                while (hull.size() >= base + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0)
                    hull.pop_back();
                hull.push_back(p);
            }
            hull.pop_back();
            std::reverse(cloud.begin(), cloud.end());
        }
        std::vector<Crn> outline;
        for (const IntPoint& p : hull)
            outline.push_back({SYS_Point(int32_t(p.X), int32_t(p.Y)), {}, 0});
        outline.push_back(outline.front());
        DB_Poly* poly = make(outline);
        const int32_t d = dist(rng);
        const Paths ours = chords(offset(poly, -d));
        const double A = ClipperLib::Area(hull), P = perimeterOf(hull) * kScale; // the hull is in whole units
        ASSERT_NEAR(areaOf(ours), A + P * d + kOraclePi * double(d) * d, 2 * P) << "hull " << i << " d " << d;
        poly->Delete();
    }
}

} // namespace
