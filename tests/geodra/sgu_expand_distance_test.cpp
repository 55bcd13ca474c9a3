// The offsetter's regions against the distance itself: every corner and piece middle of a region's
// boundary lies |d| from the source's outline, and random points lie in the region exactly when
// they are inside the source and farther than d from its outline (shrinking) or inside it or
// nearer than |d| (growing). Exact with arcs, so it also judges outlines where a chord-based
// oracle goes wrong (spikes whose chords turn the other way than their arcs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_expand.h"
#include "geodra_test_support.h"

namespace {

constexpr double kDistPi = 3.141592653589793;

using DistCorner = TestArcCorner;

DistCorner DP(int32_t x, int32_t y) { return {SYS_Point(x, y)}; }
DistCorner DA(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r) { return {SYS_Point(x, y), SYS_Point(cx, cy), r}; }

SasGeom distGeom(const std::vector<DistCorner>& cs)
{
    SasGeom g;
    for (const DistCorner& c : cs)
        g.corners.push_back({c.p, c.c, c.r, c.r != 0});
    return g;
}

// The middle of the piece from corner i to the next (on its arc).
SYS_Point pieceMiddle(const SasGeom& g, size_t i)
{
    const SasCorner& a = g.corners[i];
    const SYS_Point& b = g.corners[i + 1].p;
    if (!a.arc)
        return SYS_Point(int32_t((int64_t(a.p.x) + b.x) / 2), int32_t((int64_t(a.p.y) + b.y) / 2));
    const double a0 = std::atan2(double(a.p.y) - a.centre.y, double(a.p.x) - a.centre.x);
    double sweep = std::atan2(double(b.y) - a.centre.y, double(b.x) - a.centre.x) - a0;
    if (a.radius > 0 && sweep <= 0)
        sweep += 2 * kDistPi;
    if (a.radius < 0 && sweep >= 0)
        sweep -= 2 * kDistPi;
    const double R = std::fabs(double(a.radius));
    return SYS_Point(int32_t(std::lround(a.centre.x + R * std::cos(a0 + sweep / 2))),
                     int32_t(std::lround(a.centre.y + R * std::sin(a0 + sweep / 2))));
}

class SguExpandDistance : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // The region's polygons by d in the mode.
    std::vector<SasGeom> region(const std::vector<DistCorner>& cs, int32_t d, uint32_t mode)
    {
        DB_Poly* poly = Test_MakeArcPoly(cs);
        ODB_PolyGeomIter in;
        in.SetParent(poly);
        expand.ExpandPolyGeom(&in, d, SGU_ExpandMode(mode), nullptr, nullptr);
        std::vector<SasGeom> out;
        for (int k = 0; k < expand.GetPolyCount(0); ++k) {
            ODB_PolyGeomIter it;
            expand.GetPolyGeomIter(&it, 0, k);
            if (it.GetParent() && it.GetPointCount() > 0)
                out.push_back(SasGeomOf(it.GetParent()));
        }
        poly->Delete();
        return out;
    }

    TestDatabase db{3, 3, 1};
    SGU_Expand expand;
};

// A square 40,000 wide with a dent (a clockwise half circle of radius 3,000) in its bottom edge
// and a bump (counter-clockwise) on its top edge.
const std::vector<DistCorner> kDentAndBump = {DP(0, 0),         DA(17000, 0, 20000, 0, -3000), DP(23000, 0),
                                              DP(40000, 0),     DP(40000, 40000), DA(23000, 40000, 20000, 40000, 3000),
                                              DP(17000, 40000), DP(0, 40000),     DP(0, 0)};

// The bump on an upright edge: its ends share the centre's x, not its y.
const std::vector<DistCorner> kUprightBump = {DP(0, 0),         DP(40000, 0),     DA(40000, 17000, 40000, 20000, 3000),
                                              DP(40000, 23000), DP(40000, 40000), DP(0, 40000),
                                              DP(0, 0)};

struct DistRow {
    const char* what;
    std::vector<DistCorner> outline; // counter-clockwise
    int32_t d;                       // negative grows
    uint32_t mode;
};

const DistRow kDistRows[] = {
    {"dent grown past its centre", kDentAndBump, -4000, ExpandMode_Closed},
    {"bump shrunk past its centre", kDentAndBump, 4000, ExpandMode_Closed},
    {"dent grown to its centre", kDentAndBump, -3000, ExpandMode_Closed},
    {"bump shrunk to its centre", kDentAndBump, 3000, ExpandMode_Closed},
    {"upright bump shrunk past its centre", kUprightBump, 4000, ExpandMode_Closed},
    {"dent and bump shrunk, parts", kDentAndBump, 6000, ExpandMode_Closed | ExpandMode_MonoParts},
    {"dent and bump grown, parts", kDentAndBump, -6000, ExpandMode_Closed | ExpandMode_MonoParts},
    // A concave arc of radius 4,289 grown by 4,974 (it lost area when its offset ran through it).
    {"small dent",
     {DP(63092, 27209), DA(78022, 53983, -52820, 321781, -298053), DP(-21704, 25357), DP(-27940, 12227),
      DA(-10898, -28544, -6722, -29521, -4289), DP(-7973, -25419), DP(-5824, -22553), DP(12919, -63279),
      DP(17054, -70123), DP(63092, 27209)},
     -4974, ExpandMode_Closed},
    // A long arc meeting a line almost head-on at (97924, -12108): a spike whose tangents turn the
    // way of a slit; without its round join the grown region missed a half disc there.
    {"spike",
     {DA(82292, 56734, 144659, -137526, 204026), DP(31447, 32208), DP(24399, 29134), DP(55403, 66873),
      DA(50599, 71995, 71294, -11601, 86120), DA(9344, 48222, -78873, 167313, -148206),
      DA(-29078, 27723, -54953, -96274, 126668), DP(-95800, 23627), DA(-52859, 11496, 23884, 56585, 89008),
      DA(-19136, -21337, 56214, -230065, -221912), DP(97924, -12108), DP(35131, -181), DP(82292, 56734)},
     -3918, ExpandMode_Closed},
    // An arc turning in x under the monotonic parts: the parts' caps must lie where their chords go.
    {"arc turning in x",
     {DP(59178, 52256), DA(-42483, 5091, -48204, 12996, -9758), DA(-46932, 3321, -79574, -79929, -89421),
      DP(-24230, -9693), DP(-9921, -39981), DP(-5500, -43874), DP(-183, -77373), DP(15181, -58654),
      DA(77302, -39011, 44182, -16300, 40159), DP(83705, -9181), DP(59178, 52256)},
     -4642, ExpandMode_Closed | ExpandMode_MonoParts},
    // Under the monotonic parts, a crossing 2 units past the end of an arc piece (it became the
    // long way round: a whole circle).
    {"cut past an arc's end",
     {DA(89744, 22982, -7837, 24483, 97593), DA(86458, 49638, 63363, 446242, -397276),
      DA(-45339, 64127, 48128, 67128, 93515), DP(-24330, 8010), DP(-26226, -10822),
      DA(12707, -81145, 117823, -109754, -108940), DP(44317, -29351), DP(28238, -8142), DP(89744, 22982)},
     2434, ExpandMode_Closed | ExpandMode_MonoParts},
    // The first corner no reversal under the monotonic parts: one part across it (two caps there
    // overlapped on one circle).
    {"start inside a part",
     {DP(-21169, 9729), DA(-97133, 20594, -36811, 68576, 77078), DP(-24327, -7484),
      DA(-71670, -41093, 4186, -186740, -164217), DA(-13059, -23431, -25711, -93218, -70925), DP(18944, -38116),
      DP(48174, -44529), DP(39975, -30552), DP(27939, -9241), DP(-21169, 9729)},
     -3133, ExpandMode_Closed | ExpandMode_MonoParts},
};

TEST_F(SguExpandDistance, RegionsLieAtTheDistance)
{
    std::mt19937 rng(4552);
    for (const DistRow& row : kDistRows) {
        const SasGeom source = distGeom(row.outline);
        const std::vector<SasGeom> list = region(row.outline, row.d, row.mode);
        const double ad = std::fabs(double(row.d));
        auto distance = [&](const SYS_Point& p) {
            double dist = 0;
            SGU::GetDistFromNodeToPoint(source, p, &dist, nullptr);
            return dist;
        };
        for (const SasGeom& g : list)
            for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
                EXPECT_NEAR(distance(g.corners[i].p), ad, 2.0) << row.what << " corner " << i;
                EXPECT_NEAR(distance(pieceMiddle(g, i)), ad, 2.0) << row.what << " piece " << i;
            }
        SYS_Box box;
        for (const DistCorner& c : row.outline)
            box.Increase(c.p);
        box.Expand(int32_t(ad) + 1000);
        std::uniform_int_distribution<int32_t> xs(box.x0, box.x1), ys(box.y0, box.y1);
        int wrong = 0;
        for (int k = 0; k < 3000; ++k) {
            const SYS_Point p(xs(rng), ys(rng));
            const double dist = distance(p);
            if (std::fabs(dist - ad) < 4)
                continue;
            const bool in = SGU::PtInPoly(source, p) != 0;
            const bool want = row.d < 0 ? in || dist < ad : in && dist > ad;
            int inside = 0;
            for (const SasGeom& g : list)
                inside ^= SGU::PtInPoly(g, p);
            wrong += (inside != 0) != want;
        }
        EXPECT_EQ(wrong, 0) << row.what;
    }
}

// Straight outlines against their exact offset both ways: every corner and every point along a
// region's pieces lies within 1.5 of the distance from the source, and every point of the exact
// offset curve (the source's pieces moved by d, the circles of |d| about its corners, where they
// lie |d| from the whole source on the region's side) lies within 1.5 of the region's boundary.
// Doubles throughout: rounding sample points to whole units would use up half the allowance.
struct ExactRow {
    const char* what;
    std::vector<SYS_Point> outline; // closed
    int32_t d;                      // positive to the left of travel
};

const ExactRow kExactRows[] = {
    // A sharp convex corner after a piece about d long, shrunk: the pieces cross a few units from
    // the short piece's start, where the round join at the concave corner before it ends.
    {"short piece into a sharp corner, shrunk",
     {{7124, 15916}, {12552, 10709}, {11038, 9374}, {13347, 6790}, {37102, 2823}, {7124, 15916}},
     2000},
    // Clockwise, moved to the right of travel (shrunk): two sharp corners around a piece about d
    // long; the first cut leaves a few units of that piece, whose line crosses the next piece
    // well beyond it.
    {"short piece between sharp corners, clockwise",
     {{30396, 30510}, {5629, 9420}, {2236, 26307}, {4165, 26723}, {30396, 30510}},
     -2000},
    // The same on growing: a concave corner after a piece about d long, where the round join at
    // the convex corner before it ends across the next piece.
    {"short piece into a concave corner, grown",
     {{3944, 46164}, {6339, 40792}, {8781, 42231}, {15493, 7573}, {38077, 38604}, {3944, 46164}},
     -2000},
    {"square grown", {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}, -2000},
    {"square shrunk", {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}, 2000},
};

struct ExactPt {
    double x, y;
};

double segDist(ExactPt p, const SYS_Point& a, const SYS_Point& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double outlineDist(ExactPt p, const std::vector<SYS_Point>& o)
{
    double best = 1e300;
    for (size_t k = 0; k + 1 < o.size(); ++k)
        best = std::min(best, segDist(p, o[k], o[k + 1]));
    return best;
}

// Points along a region's piece from corner i: its ends and 15 between (on its arc).
std::vector<ExactPt> piecePoints(const SasGeom& g, size_t i)
{
    const SasCorner& a = g.corners[i];
    const SYS_Point& b = g.corners[i + 1].p;
    std::vector<ExactPt> out;
    double a0 = 0, sweep = 0;
    if (a.arc) {
        a0 = std::atan2(double(a.p.y) - a.centre.y, double(a.p.x) - a.centre.x);
        sweep = std::atan2(double(b.y) - a.centre.y, double(b.x) - a.centre.x) - a0;
        if (a.radius > 0 && sweep <= 0)
            sweep += 2 * kDistPi;
        if (a.radius < 0 && sweep >= 0)
            sweep -= 2 * kDistPi;
    }
    for (int k = 0; k <= 16; ++k) {
        const double t = k / 16.0;
        if (!a.arc || k == 0 || k == 16) {
            out.push_back({a.p.x + (double(b.x) - a.p.x) * t, a.p.y + (double(b.y) - a.p.y) * t});
        } else {
            const double R = std::fabs(double(a.radius));
            out.push_back({a.centre.x + R * std::cos(a0 + sweep * t), a.centre.y + R * std::sin(a0 + sweep * t)});
        }
    }
    return out;
}

// Distance from p to the region's boundary: to its pieces, an arc's by its circle within its sweep.
double boundaryDist(ExactPt p, const std::vector<SasGeom>& list)
{
    double best = 1e300;
    for (const SasGeom& g : list)
        for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
            const SasCorner& a = g.corners[i];
            const SYS_Point& b = g.corners[i + 1].p;
            if (!a.arc) {
                best = std::min(best, segDist(p, a.p, b));
                continue;
            }
            best = std::min({best, std::hypot(p.x - a.p.x, p.y - a.p.y), std::hypot(p.x - b.x, p.y - b.y)});
            const double ang = std::atan2(p.y - a.centre.y, p.x - a.centre.x);
            const double a0 = std::atan2(double(a.p.y) - a.centre.y, double(a.p.x) - a.centre.x);
            // Within the sweep: the angle from the start, in the arc's sense, short of its end's.
            double rel = (ang - a0) * (a.radius > 0 ? 1 : -1);
            while (rel < 0)
                rel += 2 * kDistPi;
            double end = (std::atan2(double(b.y) - a.centre.y, double(b.x) - a.centre.x) - a0) * (a.radius > 0 ? 1 : -1);
            while (end <= 0)
                end += 2 * kDistPi;
            if (rel <= end)
                best = std::min(best, std::fabs(std::hypot(p.x - a.centre.x, p.y - a.centre.y) - std::fabs(double(a.radius))));
        }
    return best;
}

TEST_F(SguExpandDistance, RegionsMatchTheExactOffsetBothWays)
{
    constexpr double kTol = 1.5;
    for (const ExactRow& row : kExactRows) {
        std::vector<DistCorner> cs;
        for (const SYS_Point& p : row.outline)
            cs.push_back(DP(p.x, p.y));
        const std::vector<SasGeom> list = region(cs, row.d, ExpandMode_Closed);
        ASSERT_FALSE(list.empty()) << row.what;
        const double ad = std::fabs(double(row.d));
        for (const SasGeom& g : list)
            for (size_t i = 0; i + 1 < g.corners.size(); ++i)
                for (const ExactPt& p : piecePoints(g, i))
                    EXPECT_NEAR(outlineDist(p, row.outline), ad, kTol)
                        << row.what << " piece " << i << " at " << p.x << ", " << p.y;
        const SasGeom source = distGeom(cs);
        std::vector<ExactPt> exact;
        const std::vector<SYS_Point>& o = row.outline;
        for (size_t k = 0; k + 1 < o.size(); ++k) {
            const double dx = double(o[k + 1].x) - o[k].x, dy = double(o[k + 1].y) - o[k].y, l = std::hypot(dx, dy);
            for (int j = 0; j <= 400; ++j) {
                const double t = j / 400.0;
                exact.push_back({o[k].x + dx * t - dy / l * row.d, o[k].y + dy * t + dx / l * row.d});
            }
            for (int j = 0; j < 720; ++j)
                exact.push_back({o[k].x + ad * std::cos(j * kDistPi / 360), o[k].y + ad * std::sin(j * kDistPi / 360)});
        }
        int checked = 0;
        for (const ExactPt& p : exact) {
            if (std::fabs(outlineDist(p, o) - ad) > 1e-6 * ad)
                continue;
            const bool in = SGU::PtInPoly(source, SYS_Point(int32_t(std::lround(p.x)), int32_t(std::lround(p.y)))) != 0;
            if (in != ((row.d > 0) == (SasDoubleArea(source) > 0)))
                continue;
            ++checked;
            EXPECT_LE(boundaryDist(p, list), kTol) << row.what << " exact point " << p.x << ", " << p.y;
        }
        EXPECT_GT(checked, 100) << row.what;
    }
}

} // namespace
