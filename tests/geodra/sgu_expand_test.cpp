#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"
#include "geodra_test_support.h"

namespace {

constexpr double kExpandPi = 3.141592653589793;

struct Corner {
    SYS_Point p;
    int32_t r = 0;
    SYS_Point c = {};
};

class SguExpand : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // Runs the offsetter on a chain given corner by corner (arcs on the corner they start at).
    void run(SGU_Expand& x, const std::vector<Corner>& chain, int32_t d, uint32_t mode)
    {
        x.Initiate(d, SGU_ExpandMode(mode), 0, nullptr, nullptr);
        for (size_t i = 0; i < chain.size(); ++i) {
            if (i > 0 && chain[i - 1].r)
                x.AddArc(chain[i - 1].c, chain[i - 1].r);
            x.AddCorner(chain[i].p);
        }
        x.Finish(0);
    }
    static std::vector<Corner> read(SGU_Expand& x, int side)
    {
        ODB_PolyGeomIter it;
        x.GetPolyGeomIter(&it, side);
        std::vector<Corner> out;
        DBD_GeomHdr* g = it.GetParent();
        if (!g)
            return out;
        for (int32_t i = 0; i < g->GetPointCount(); ++i) {
            Corner c{SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y), 0, {}};
            if (const DBD_GeomArc* a = g->GetArc(i))
                c.r = a->radius, c.c = SYS_Point(a->x, a->y);
            out.push_back(c);
        }
        return out;
    }
    static std::vector<SYS_Point> points(const std::vector<Corner>& cs)
    {
        std::vector<SYS_Point> p;
        for (const Corner& c : cs)
            p.push_back(c.p);
        return p;
    }
    // Signed area of an outline with arcs (shoelace plus circular segments), in square units.
    static double area(const std::vector<Corner>& cs)
    {
        double a = 0;
        for (size_t i = 0; i + 1 < cs.size(); ++i) {
            const SYS_Point p = cs[i].p, q = cs[i + 1].p;
            a += (double(p.x) * q.y - double(q.x) * p.y) / 2;
            if (cs[i].r) {
                const double R = std::fabs(double(cs[i].r));
                const double as = std::atan2(p.y - cs[i].c.y, p.x - cs[i].c.x), ae = std::atan2(q.y - cs[i].c.y, q.x - cs[i].c.x);
                double sw = ae - as;
                if (cs[i].r > 0 && sw <= 0)
                    sw += 2 * kExpandPi;
                if (cs[i].r < 0 && sw >= 0)
                    sw -= 2 * kExpandPi;
                a += R * R * (sw - std::sin(sw)) / 2;
            }
        }
        return a;
    }

    TestDatabase db{3, 3, 1};
};

// The join at a right turn (east, then south) at (0, 0) with d = 100 on side 1 (the outer side).
TEST_F(SguExpand, JoinTable)
{
    const std::vector<Corner> turn = {{{-1000, 0}}, {{0, 0}}, {{0, -1000}}};
    struct Row {
        uint32_t mode;
        std::vector<SYS_Point> join;
        int32_t arc; // radius on the join's first corner
    } rows[] = {
        {ExpandMode_PolyJoins | ExpandMode_NoCap, {{0, 100}, {41, 100}, {100, 41}, {100, 0}}, 0},
        {ExpandMode_Mitre | ExpandMode_NoCap, {{0, 100}, {100, 100}, {100, 0}}, 0},
        {ExpandMode_NoCap, {{0, 100}, {100, 0}}, -100},
    };
    for (const Row& row : rows) {
        SGU_Expand x;
        run(x, turn, 100, row.mode | ExpandMode_NoFinish);
        const std::vector<Corner> out = read(x, 0);
        std::vector<SYS_Point> want = {{-1000, 100}};
        want.insert(want.end(), row.join.begin(), row.join.end());
        want.push_back({100, -1000});
        EXPECT_EQ(points(out), want) << "mode " << row.mode;
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[1].r, row.arc) << "mode " << row.mode;
    }
    // The octagon vertex at 22.5 degrees for d = 100 about the origin.
    SYS_Point pts[12];
    const int n = SGU_Expand::ApproxMitre(1, 0, 0, 1, {0, 100}, {100, 0}, {0, 0}, 100, false, pts);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(pts[2], SYS_Point(100, 41));
}

// The caps of open chains with d = 100: on the horizontal through the end corners, |d| before the
// start and beyond the end in the chain's x direction (a vertical piece by the x direction given);
// round caps are arcs about the corner (radius -d), polyline caps octagon points.
TEST_F(SguExpand, CapTable)
{
    struct Row {
        const char* what;
        std::vector<Corner> chain;
        uint32_t mode;
        int xDirection;
        std::vector<SYS_Point> side1;
        std::vector<int32_t> radii; // of the pieces from each corner
    } rows[] = {
        {"east", {{{0, 0}}, {{10'000, 0}}}, 0, 0, {{-100, 0}, {0, 100}, {10'000, 100}, {10'100, 0}}, {-100, 0, -100, 0}},
        {"east without a start cap", {{{0, 0}}, {{10'000, 0}}}, ExpandMode_NoCap, 0, {{0, 100}, {10'000, 100}, {10'100, 0}},
         {0, -100, 0}},
        {"west", {{{0, 0}}, {{-10'000, 0}}}, 0, 1, {{100, 0}, {0, -100}, {-10'000, -100}, {-10'100, 0}}, {-100, 0, -100, 0}},
        {"east, octagon caps", {{{0, 0}}, {{10'000, 0}}}, ExpandMode_PolyJoins, 0,
         {{-100, 0}, {-100, 41}, {-41, 100}, {0, 100}, {10'000, 100}, {10'041, 100}, {10'100, 41}, {10'100, 0}},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // North with the x direction toward smaller x: the start cap from (100, 0) round the bottom
        // to the left side (one arc: it runs one way in x); the end cap's point is the offset end.
        {"north, toward smaller x", {{{0, 0}}, {{0, 10'000}}}, 0, 1, {{100, 0}, {-100, 0}, {-100, 10'000}}, {-100, 0, 0}},
    };
    for (const Row& row : rows) {
        SGU_Expand x;
        x.Initiate(100, SGU_ExpandMode(row.mode), row.xDirection, nullptr, nullptr);
        for (const Corner& c : row.chain)
            x.AddCorner(c.p);
        x.Finish(0);
        const std::vector<Corner> out = read(x, 0);
        EXPECT_EQ(points(out), row.side1) << row.what;
        std::vector<int32_t> radii;
        for (const Corner& c : out)
            radii.push_back(c.r);
        EXPECT_EQ(radii, row.radii) << row.what;
    }
}

TEST_F(SguExpand, NearlyStraightCornersGetNoJoin)
{
    const SGU_Expand::Elem a{{-10'000, 0}, {0, 0}, {}, 0}, b{{0, 0}, {10'000, 100}, {}, 0};
    EXPECT_EQ(SGU_Expand::IsNeedsReduceAngle(a, b, 100, nullptr), 0);
    EXPECT_NE(SGU_Expand::IsNeedsReduceAngle(a, b, 200'000, nullptr), 0);
    // A right turn: side 1 (left) is outer for a positive distance, inner for a negative one.
    const SGU_Expand::Elem c{{0, 0}, {0, -100}, {}, 0};
    EXPECT_EQ(SGU_Expand::IsNeedsReduceAngle(a, c, 100, nullptr), -1);
    EXPECT_EQ(SGU_Expand::IsNeedsReduceAngle(a, c, -100, nullptr), 1);
    const SGU_Expand::Elem back{{0, 0}, {-5000, 0}, {}, 0};
    EXPECT_EQ(SGU_Expand::IsNeedsReduceAngle(a, back, 100, nullptr), 2);
}

TEST_F(SguExpand, SingleCornerGivesTwoHalfCircles)
{
    SGU_Expand x;
    run(x, {{{500, 700}}}, 100, ExpandMode_TwoSided);
    const auto up = read(x, 0), dn = read(x, 1);
    ASSERT_EQ(up.size(), 2u);
    ASSERT_EQ(dn.size(), 2u);
    EXPECT_EQ(up[0].p, SYS_Point(400, 700));
    EXPECT_EQ(up[1].p, SYS_Point(600, 700));
    EXPECT_EQ(up[0].r, -100); // clockwise from the left point: over the top
    EXPECT_EQ(dn[0].r, 100);
}

TEST_F(SguExpand, TwoSidedLineGetsCapsAndJoinsIntoOneOutline)
{
    SGU_Expand x;
    run(x, {{{0, 0}}, {{10'000, 0}}}, 100, ExpandMode_TwoSided);
    const auto s1 = read(x, 0), s2 = read(x, 1);
    ASSERT_FALSE(s1.empty());
    ASSERT_FALSE(s2.empty());
    for (const auto* s : {&s1, &s2}) {
        EXPECT_EQ(s->front().p, SYS_Point(-100, 0));
        EXPECT_EQ(s->back().p, SYS_Point(10'100, 0));
    }
    EXPECT_EQ(points(s1), (std::vector<SYS_Point>{{-100, 0}, {0, 100}, {10'000, 100}, {10'100, 0}}));
    EXPECT_EQ(points(s2), (std::vector<SYS_Point>{{-100, 0}, {0, -100}, {10'000, -100}, {10'100, 0}}));
    ODB_PolyGeomIter joined;
    x.GetJoinPolyGeomIter(&joined, 0);
    const auto whole = read(x, 1);
    ASSERT_EQ(whole.size(), 7u);
    EXPECT_EQ(whole.front().p, whole.back().p);
    EXPECT_NEAR(area(whole), 10'000.0 * 200 + kExpandPi * 100 * 100, 1.0);
}

// A clockwise square grows under a positive distance with round corners; shrinks with sharp ones.
TEST_F(SguExpand, ClosedSquareGrowsRoundAndShrinksSharp)
{
    const std::vector<Corner> cw = {{{0, 0}}, {{0, 1000}}, {{1000, 1000}}, {{1000, 0}}, {{0, 0}}};
    SGU_Expand grow, shrink;
    run(grow, cw, 100, ExpandMode_Closed);
    run(shrink, cw, -100, ExpandMode_Closed);
    const auto g = read(grow, 0), s = read(shrink, 0);
    int arcs = 0;
    for (const Corner& c : g)
        if (c.r) {
            ++arcs;
            EXPECT_EQ(std::abs(c.r), 100);
        }
    EXPECT_EQ(arcs, 4); // quarter arcs, already monotonic
    EXPECT_NEAR(std::fabs(area(g)), 1000.0 * 1000 + 4 * 1000 * 100 + kExpandPi * 100 * 100, 2.0);
    EXPECT_EQ(points(s), (std::vector<SYS_Point>{{100, 100}, {100, 900}, {900, 900}, {900, 100}, {100, 100}}));
}

TEST_F(SguExpand, CirclesGrowShrinkAndVanish)
{
    DB_Circle* c = DB_Circle::CreateTemp({0, 0}, 1000);
    ODB_PolyGeomIter in;
    in.SetParent(c);
    SGU_Expand x;
    x.ExpandPolyGeom(&in, -1000, SGU_ExpandMode(0), nullptr, nullptr);
    EXPECT_TRUE(read(x, 0).empty());
    x.ExpandPolyGeom(&in, -999, SGU_ExpandMode(0), nullptr, nullptr);
    const auto one = read(x, 0);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0].p, SYS_Point(-1, 0));
    EXPECT_EQ(std::abs(one[0].r), 1);
    c->Delete();
}

// An arc of radius 500 bending toward the offset side by 600: its offset circle would pass through
// the centre, so no arc of radius 500 - 600 is written; the region of the half disc shrunk by 600
// is empty.
TEST_F(SguExpand, ArcSmallerThanTheDistanceCollapses)
{
    // A counter-clockwise half disc of radius 500 on the chord (-500, 0) -> (500, 0).
    const std::vector<Corner> half = {{{-500, 0}}, {{500, 0}, 500, {0, 0}}, {{-500, 0}}};
    SGU_Expand x;
    run(x, half, 600, ExpandMode_Closed);
    bool hasCentreArc = false;
    for (const Corner& c : read(x, 0))
        hasCentreArc |= c.r != 0 && c.c == SYS_Point(0, 0) && std::abs(c.r) == 100;
    EXPECT_FALSE(hasCentreArc);
    DB_PolyBuffer b;
    b.AddPoint({-500, 0});
    b.AddPoint({500, 0});
    b.AddArc({-500, 0}, {0, 0}, 500);
    DB_Poly* poly = DB_Poly::CreateTemp(b);
    ODB_PolyGeomIter in;
    in.SetParent(poly);
    x.ExpandPolyGeom(&in, 600, SGU_ExpandMode(ExpandMode_Closed), nullptr, nullptr);
    EXPECT_EQ(x.GetPolyCount(0), 1);
    EXPECT_TRUE(read(x, 0).empty());
    poly->Delete();
}

} // namespace
