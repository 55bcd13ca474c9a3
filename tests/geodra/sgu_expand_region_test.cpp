// The offsetter's regions and parts: united results as polygon lists, their direction and
// ownership, the monotonic-parts mode, caps by the x direction, the intersection with tolerances
// and the single-geometry entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"
#include "geodra_test_support.h"

namespace {

constexpr double kRegionPi = 3.141592653589793;

// The area by which a region reaches into a gap 2h wide between two corners when it keeps r away
// from both: the strip r deep across the gap less the two discs' parts in it.
double gapBulge(double r, double h)
{
    return 2 * (r * h - (h / 2 * std::sqrt(r * r - h * h) + r * r / 2 * std::asin(h / r)));
}

using RegionCorner = TestArcCorner;

class SguExpandRegion : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override
    {
        for (DBD_GeomHdr* g : made)
            g->Delete();
        SDB::SetDefaultDB(nullptr);
    }

    DB_Poly* poly(const std::vector<RegionCorner>& cs)
    {
        DB_Poly* p = Test_MakeArcPoly(cs);
        made.push_back(p);
        return p;
    }
    static std::vector<SYS_Point> points(DBD_GeomHdr* g)
    {
        std::vector<SYS_Point> out;
        for (int32_t i = 0; g && i < g->GetPointCount(); ++i)
            out.emplace_back(g->GetPoint(i)->x, g->GetPoint(i)->y);
        return out;
    }
    // Signed area of every polygon of a side's result, in square units.
    static double listArea(SGU_Expand& x, int side)
    {
        double a = 0;
        for (int k = 0; k < x.GetPolyCount(side); ++k) {
            ODB_PolyGeomIter it;
            x.GetPolyGeomIter(&it, side, k);
            if (it.GetParent() && it.GetPointCount() > 0)
                a += SasDoubleArea(SasGeomOf(it.GetParent())) / 2;
        }
        return a;
    }
    void expand(SGU_Expand& x, DB_Poly* p, int32_t d, uint32_t mode, ODB_PolyGeomIter* out1 = nullptr)
    {
        ODB_PolyGeomIter in;
        in.SetParent(p);
        x.ExpandPolyGeom(&in, d, SGU_ExpandMode(mode), out1, nullptr);
    }

    TestDatabase db{3, 3, 1};
    std::vector<DBD_GeomHdr*> made;
};

const std::vector<RegionCorner> kSquareCcw = {{{0, 0}}, {{1000, 0}}, {{1000, 1000}}, {{0, 1000}}, {{0, 0}}};
const std::vector<RegionCorner> kSquareCw = {{{0, 0}}, {{0, 1000}}, {{1000, 1000}}, {{1000, 0}}, {{0, 0}}};

// The region keeps the source's direction: a clockwise square grown by a positive distance runs
// clockwise, a counter-clockwise one grown by a negative distance counter-clockwise; both are
// flagged filled and have the same area.
TEST_F(SguExpandRegion, RegionsKeepTheSourceDirection)
{
    const double grown = 1000.0 * 1000 + 4 * 1000 * 100 + kRegionPi * 100 * 100;
    SGU_Expand x;
    expand(x, poly(kSquareCw), 100, ExpandMode_Closed);
    ODB_PolyGeomIter out;
    x.GetPolyGeomIter(&out, 0);
    ASSERT_NE(out.GetParent(), nullptr);
    EXPECT_EQ(DB_Poly::Of(out.GetParent())->VerticesOrder(), -2);
    EXPECT_TRUE(out.IsFilled());
    EXPECT_NEAR(listArea(x, 0), -grown, 2.0);
    expand(x, poly(kSquareCcw), -100, ExpandMode_Closed);
    x.GetPolyGeomIter(&out, 0);
    EXPECT_EQ(DB_Poly::Of(out.GetParent())->VerticesOrder(), 2);
    EXPECT_NEAR(listArea(x, 0), grown, 2.0);
}

// Two squares joined by a neck 200 units wide, shrunk by 150: two outlines (each bulging into the
// neck between the discs about its corners), the second linked behind the first; the offsetter's
// own list is deleted by its next run.
TEST_F(SguExpandRegion, ShrinkingApartGivesAPolygonList)
{
    const std::vector<RegionCorner> dumbbell = {{{0, 0}},      {{1000, 0}},    {{1000, 400}}, {{2000, 400}},
                                                {{2000, 0}},   {{3000, 0}},    {{3000, 1000}}, {{2000, 1000}},
                                                {{2000, 600}}, {{1000, 600}}, {{1000, 1000}}, {{0, 1000}},
                                                {{0, 0}}};
    SGU_Expand x;
    expand(x, poly(dumbbell), 150, ExpandMode_Closed);
    ASSERT_EQ(x.GetPolyCount(0), 2);
    ODB_PolyGeomIter first, second;
    x.GetPolyGeomIter(&first, 0, 0);
    x.GetPolyGeomIter(&second, 0, 1);
    EXPECT_EQ(Db_To<DBD_GeomHdr>(first.GetParent()->next), second.GetParent());
    EXPECT_EQ(Db_To<DBD_GeomHdr>(second.GetParent()->prev), first.GetParent());
    EXPECT_TRUE(second.IsFilled());
    EXPECT_FALSE(second.IsClockwise());
    EXPECT_NEAR(listArea(x, 0), 2 * (700.0 * 700 + gapBulge(150, 100)), 60.0);
    expand(x, poly(kSquareCcw), 100, ExpandMode_Closed);
    EXPECT_EQ(x.GetPolyCount(0), 1);
    x.GetPolyGeomIter(&first, 0, 0);
    EXPECT_EQ(first.GetParent()->next, 0u);
}

// A C shape whose gap (800 wide) closes when grown by 500: its outline and then the void, flagged
// clockwise and running clockwise, reaching into the gap between the discs about its ends.
TEST_F(SguExpandRegion, GrowingAroundAGapLeavesAVoid)
{
    const std::vector<RegionCorner> c = {{{0, 0}},      {{3000, 0}},    {{3000, 1100}}, {{2900, 1100}},
                                         {{2900, 100}}, {{100, 100}},   {{100, 2900}},  {{2900, 2900}},
                                         {{2900, 1900}}, {{3000, 1900}}, {{3000, 3000}}, {{0, 3000}},
                                         {{0, 0}}};
    SGU_Expand x;
    expand(x, poly(c), -500, ExpandMode_Closed);
    ASSERT_EQ(x.GetPolyCount(0), 2);
    ODB_PolyGeomIter hole;
    x.GetPolyGeomIter(&hole, 0, 1);
    EXPECT_TRUE(hole.IsClockwise());
    EXPECT_EQ(DB_Poly::Of(hole.GetParent())->VerticesOrder(), -2);
    // The void: the inner square 2,800 wide shrunk by 500, its corners sharp, and its reach.
    EXPECT_NEAR(SasDoubleArea(SasGeomOf(hole.GetParent())) / 2, -(1800.0 * 1800 + gapBulge(500, 400)), 60.0);
}

// A slight turn grown round gets a join so shallow that its two x-monotonic halves are written
// straight; the union of the outline (a narrow slot elsewhere makes it cross itself) keeps the
// join's middle corner where it lies, on the join, instead of moving it onto the crossing of the
// two edges' offset lines (1.6 units out): every corner of the region lies 2,000 from the source.
TEST_F(SguExpandRegion, AShallowJoinKeepsItsMiddleCorner)
{
    const std::vector<RegionCorner> c = {{{0, 0}},          {{100000, 0}},      {{100000, 90000}},
                                         {{50000, 90000}},  {{50000, 90600}},   {{100000, 90600}},
                                         {{100000, 200000}}, {{0, 200000}},     {{-4000, 100000}},
                                         {{0, 0}}};
    SGU_Expand x;
    expand(x, poly(c), -2000, ExpandMode_Closed);
    ASSERT_GE(x.GetPolyCount(0), 1);
    auto distance = [&](double px, double py) {
        double best = 1e300;
        for (size_t k = 0; k + 1 < c.size(); ++k) {
            const double ax = c[k].p.x, ay = c[k].p.y, dx = c[k + 1].p.x - ax, dy = c[k + 1].p.y - ay;
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
        }
        return best;
    };
    int nearJoin = 0;
    for (int k = 0; k < x.GetPolyCount(0); ++k) {
        ODB_PolyGeomIter it;
        x.GetPolyGeomIter(&it, 0, k);
        for (const SYS_Point& p : points(it.GetParent())) {
            EXPECT_NEAR(distance(p.x, p.y), 2000.0, 1.0) << p.x << "," << p.y;
            nearJoin += std::abs(p.x + 6000) <= 4 && std::abs(p.y - 100000) <= 200;
        }
    }
    // The join's ends and its middle (the first corner may close the outline there too).
    EXPECT_GE(nearJoin, 3);
}

// An output the caller passes keeps the list behind it after the offsetter is gone, linked before
// whatever followed it.
TEST_F(SguExpandRegion, ACallersOutputTakesTheList)
{
    const std::vector<RegionCorner> bars = {{{0, 0}},     {{3000, 0}},  {{3000, 1000}}, {{2000, 1000}},
                                            {{2000, 100}}, {{1000, 100}}, {{1000, 1000}}, {{0, 1000}},
                                            {{0, 0}}};
    DB_Poly* mine = DB_Poly::CreateTemp(0, 10);
    DB_Poly* after = DB_Poly::CreateTemp(0, 10);
    made.push_back(mine);
    made.push_back(after);
    mine->next = Db_ToAddr(after);
    {
        SGU_Expand x;
        ODB_PolyGeomIter out;
        out.SetParent(mine);
        expand(x, poly(bars), 200, ExpandMode_Closed, &out);
        EXPECT_EQ(x.GetPolyCount(0), 2);
    }
    DBD_GeomHdr* second = Db_To<DBD_GeomHdr>(mine->next);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, after);
    EXPECT_GT(second->GetPointCount(), 3);
    EXPECT_EQ(Db_To<DBD_GeomHdr>(second->next), after);
    made.push_back(second);
}

// A closed rectangle under the monotonic parts: cut where x turns; the end cap of each part ends
// where the start cap of the next begins, the outline closes where it began, and the region is
// the shrunk rectangle.
TEST_F(SguExpandRegion, MonotonicPartsMeetAtTheirCaps)
{
    const uint32_t mode = ExpandMode_MonoParts | ExpandMode_Closed | ExpandMode_MonoWalk;
    SGU_Expand x;
    x.Initiate(100, SGU_ExpandMode(mode), 0, nullptr, nullptr);
    for (const RegionCorner& c : kSquareCcw)
        x.AddCorner(c.p);
    x.Finish(0);
    ODB_PolyGeomIter raw;
    x.GetPolyGeomIter(&raw, 0);
    const std::vector<SYS_Point> pts = points(raw.GetParent());
    ASSERT_GE(pts.size(), 5u);
    EXPECT_EQ(pts.front(), SYS_Point(-100, 0));
    EXPECT_EQ(pts.back(), pts.front());
    int meets = 0;
    for (const SYS_Point& p : pts)
        meets += p == SYS_Point(1100, 1000);
    EXPECT_EQ(meets, 1);
    x.Unite();
    EXPECT_NEAR(listArea(x, 0), 800.0 * 800, 1.0);
}

// The start cap of an open chain whose first piece is vertical lies on the side of the chain's
// first move in x; the end cap of a vertical last piece on the side of its last move.
TEST_F(SguExpandRegion, CapsOfVerticalEndsFollowTheXDirection)
{
    const std::vector<SYS_Point> chain = {{0, 0}, {0, 1000}, {-1000, 1000}, {-1000, 2000}, {500, 2000}, {500, 3000}};
    SGU_Expand x;
    x.Initiate(100, SGU_ExpandMode(0), 1, nullptr, nullptr);
    for (const SYS_Point& p : chain)
        x.AddCorner(p);
    x.Finish(0);
    ODB_PolyGeomIter out;
    x.GetPolyGeomIter(&out, 0);
    const std::vector<SYS_Point> pts = points(out.GetParent());
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.front(), SYS_Point(100, 0));
    EXPECT_EQ(pts.back(), SYS_Point(600, 3000));
}

// Without the finish the outputs hold what the corners wrote: the start cap, but no end cap.
TEST_F(SguExpandRegion, NoFinishKeepsTheStartCap)
{
    SGU_Expand x;
    x.Initiate(100, SGU_ExpandMode(ExpandMode_NoFinish), 0, nullptr, nullptr);
    x.AddCorner({0, 0});
    x.AddCorner({1000, 0});
    x.Finish(0);
    ODB_PolyGeomIter out;
    x.GetPolyGeomIter(&out, 0);
    EXPECT_EQ(points(out.GetParent()), (std::vector<SYS_Point>{{-100, 0}, {0, 100}, {1000, 100}}));
}

// An L-shaped line joined into its band: one outline of area 2 d L + pi d^2 + (pi / 4 - 1) d^2.
TEST_F(SguExpandRegion, TheJoinedBandIsARegion)
{
    SGU_Expand x;
    x.Initiate(100, SGU_ExpandMode(ExpandMode_TwoSided), 0, nullptr, nullptr);
    for (const SYS_Point& p : {SYS_Point(0, 0), SYS_Point(1000, 0), SYS_Point(1000, 1000)})
        x.AddCorner(p);
    x.Finish(0);
    ODB_PolyGeomIter band;
    x.GetJoinPolyGeomIter(&band, 0);
    ASSERT_EQ(x.GetPolyCount(1), 1);
    const double d = 100;
    EXPECT_NEAR(listArea(x, 1), 2 * d * 2000 + kRegionPi * d * d + (kRegionPi / 4 - 1) * d * d, 4.0);
}

// The intersection's tolerances: parallel segments 2 units apart meet (at the point of the other
// nearest to the first one's end), 3 units apart they do not; a crossing is found exactly; of an
// arc's two crossings with a segment, the one the distance's sign picks.
TEST_F(SguExpandRegion, CrossingsWithTolerances)
{
    using E = SGU_Expand::Elem;
    struct Row {
        E a, b;
        int32_t d;
        int found;
        SYS_Point at;
    } rows[] = {
        {{{0, 0}, {1000, 0}, {}, 0}, {{500, 2}, {1500, 2}, {}, 0}, 10, 1, {1000, 2}},
        {{{0, 0}, {1000, 0}, {}, 0}, {{500, 3}, {1500, 3}, {}, 0}, 10, 0, {}},
        {{{0, 0}, {1000, 1000}, {}, 0}, {{0, 1000}, {1000, 0}, {}, 0}, 10, 1, {500, 500}},
        {{{-1000, 0}, {1000, 0}, {0, 0}, -1000}, {{-2000, 500}, {2000, 500}, {}, 0}, 10, 1, {-866, 500}},
        {{{-1000, 0}, {1000, 0}, {0, 0}, -1000}, {{-2000, 500}, {2000, 500}, {}, 0}, -10, 1, {866, 500}},
    };
    for (const Row& row : rows) {
        SYS_Point x;
        ASSERT_EQ(SGU_Expand::GetCross(row.a, row.b, row.d, &x), row.found);
        if (row.found) {
            EXPECT_EQ(x, row.at);
        }
    }
}

// The single-geometry entry writes into the output geometry it is given, united.
TEST_F(SguExpandRegion, TheSingleGeometryEntryFillsItsOutput)
{
    DB_Poly* out = DB_Poly::CreateTemp(0, 10);
    made.push_back(out);
    SGU_ExpandGeomNode(&poly(kSquareCcw)->node, 100, ExpandMode_Closed, &out->node, nullptr);
    EXPECT_EQ(points(out).front().x, 100);
    EXPECT_NEAR(SasDoubleArea(SasGeomOf(out)) / 2, 800.0 * 800, 1.0);
    SGU_ExpandGeomNode(&poly(kSquareCcw)->node, 100, ExpandMode_Closed, nullptr, nullptr);
}

// Where two offset pieces cross, the region's corner moves onto their exact crossing: each corner
// of a shrunk star's region lies within a unit of the exact offset (the source outline's distance
// less |d|). A corner left where the union's chords and rounding put it lies farther off.
TEST_F(SguExpandRegion, CrossingCornersOfShrunkStarsLieOnTheExactOffset)
{
    std::mt19937 rng(45);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int32_t kD = 2000;
    double worst = 0;
    int corners = 0;
    for (int i = 0; i < 300; ++i) {
        const int n = 8 + i % 9;
        std::vector<RegionCorner> cs;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * kRegionPi * (k + 0.8 * unit(rng)) / n, r = 5'000 + unit(rng) * 45'000;
            cs.push_back({{int32_t(r * std::cos(a)), int32_t(r * std::sin(a))}});
        }
        cs.push_back(cs.front());
        SGU_Expand x;
        expand(x, poly(cs), kD, ExpandMode_Closed);
        for (int k = 0; k < x.GetPolyCount(0); ++k) {
            ODB_PolyGeomIter it;
            x.GetPolyGeomIter(&it, 0, k);
            for (const SYS_Point& p : points(it.GetParent())) {
                double best = 1e300;
                for (size_t e = 0; e + 1 < cs.size(); ++e) {
                    const double ax = cs[e].p.x, ay = cs[e].p.y, dx = cs[e + 1].p.x - ax, dy = cs[e + 1].p.y - ay;
                    const double t = std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    best = std::min(best, std::hypot(p.x - ax - t * dx, p.y - ay - t * dy));
                }
                worst = std::max(worst, std::fabs(best - kD));
                ++corners;
            }
        }
    }
    EXPECT_LE(worst, 1.0);
    // The count of the regions' corners as the offsetter has made them: a crossing moved onto
    // another line than its pieces' own can land on a neighbour and change it.
    EXPECT_EQ(corners, 5665);
}

} // namespace
