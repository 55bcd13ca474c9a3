/*
 * Checks RotateGeomList, which turns one geometry or a linked list of them in place by a cosine
 * and a sine and returns how many it turned. The fixture makes a small database the default one,
 * creates polygons and circles in it, and links them by database address. Each result is read back
 * through SasGeomOf as text, so that one comparison covers corners, arc centres and radii.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

class SasGeomList : public ::testing::Test {
protected:
    // Create and Db_ToAddr are given no database here, so the default must be set before a test
    // makes geometry. It is taken back in TearDown, while the member db still exists.
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DB_Poly* poly(std::vector<SYS_Point> c) { return DB_Poly::Create(int32_t(c.size()), 1, c.data(), 0, 0); }
    static void link(std::vector<DBD_GeomHdr*> list)
    {
        // Both directions are linked; the loop stops one short, so the last geometry gets no next
        // from here, and a list of one is left alone.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            list[i]->next = Db_ToAddr(list[i + 1]);
            list[i + 1]->prev = Db_ToAddr(list[i]);
        }
    }
    // "x,y" per corner, "(cx,cy,r)" after a corner with an arc; a circle "O(cx,cy,r)".
    static std::string text(DBD_GeomHdr* h)
    {
        const SasGeom g = SasGeomOf(h);
        if (g.kind == SasGeom::kCircle)
            return "O(" + std::to_string(g.centre.x) + "," + std::to_string(g.centre.y) + "," + std::to_string(g.radius) + ")";
        std::string out;
        for (const SasCorner& c : g.corners) {
            out += std::to_string(c.p.x) + "," + std::to_string(c.p.y) + " ";
            if (c.arc) out += "(" + std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + "," + std::to_string(c.radius) + ") ";
        }
        return out;
    }

    TestDatabase db{3, 3, 1};
};

struct TurnCase {
    const char* name;
    double cos, sin;
    const char* polygon; // the arc polygon turned
    const char* circle;
};

class SasGeomListTurn : public SasGeomList, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SasGeomListTurn, CornersArcCentresAndCircleCentres)
{
    const TurnCase& c = GetParam();
    DB_Poly* p = poly({{100, 0}, {-100, 0}, {-100, -50}});
    p->InsertArc(0, SYS_Point(0, 0), 100);
    DB_Circle* o = DB_Circle::Create(1, SYS_Point(30, -7), 5, 0);
    link({p, o});
    const int turned = RotateGeomList(p, &c.cos, &c.sin, 1);
    EXPECT_EQ(text(p), c.polygon);
    EXPECT_EQ(text(o), c.circle);
    // A cosine of exactly 1 counts as no turn whatever the sine says: the first case passes 0.5
    // and still nothing moves. Otherwise both the polygon and the circle count.
    EXPECT_EQ(turned, c.cos == 1.0 ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SasGeomListTurn,
    ::testing::Values(TurnCase{"cos_one_turns_nothing", 1.0, 0.5, "100,0 (0,0,100) -100,0 -100,-50 ", "O(30,-7,5)"},
                      TurnCase{"quarter_counter_clockwise", 0.0, 1.0, "0,100 (0,0,100) 0,-100 50,-100 ", "O(7,30,5)"},
                      TurnCase{"quarter_clockwise", 0.0, -1.0, "0,-100 (0,0,100) 0,100 -50,100 ", "O(-7,-30,5)"},
                      TurnCase{"half_turn", -1.0, 0.0, "-100,0 (0,0,100) 100,0 100,50 ", "O(-30,7,5)"},
                      // 0.6/0.8: (30,-7) -> (23.6, 19.8); (-100,-50) -> (-20, -110)
                      TurnCase{"rounded", 0.6, 0.8, "60,80 (0,0,100) -60,-80 -20,-110 ", "O(24,20,5)"}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(SasGeomList, RoundingHalfAwayFromZeroAndCornersThatMeetAreJoined)
{
    // Scaled by 0.4: (1,0) lands on (0,0) and goes, the arc leaving it stays with the corner kept;
    // (-5,0) -> -2; (5,0) -> 2; (-1.25 -> -1).
    DB_Poly* p = poly({{0, 0}, {1, 0}, {5, 0}, {-5, 0}, {-3, 1}});
    p->InsertArc(1, SYS_Point(3, 0), 2);
    // These are no sine and cosine of one angle, so corners and arc centres shrink: the centre (3,
    // 0) goes to 1.2 and then 1, while the radius stays 2.
    const double c = 0.4, s = 0.0;
    EXPECT_EQ(RotateGeomList(p, &c, &s, 0), 1);
    EXPECT_EQ(text(p), "0,0 (1,0,2) 2,0 -2,0 -1,0 ");
}

TEST_F(SasGeomList, OneOrTheWholeList)
{
    DB_Poly* a = poly({{1, 0}, {2, 0}});
    DB_Poly* b = poly({{3, 0}, {4, 0}});
    link({a, b});
    const double c = 0.0, s = 1.0;
    EXPECT_EQ(RotateGeomList(a, &c, &s, 0), 1);
    EXPECT_EQ(text(b), "3,0 4,0 ");
    // The first polygon is now turned a second time, (1, 0) to (0, 1) to (-1, 0), and the second
    // for the first time.
    EXPECT_EQ(RotateGeomList(a, &c, &s, 1), 2);
    EXPECT_EQ(text(a), "-1,0 -2,0 ");
    EXPECT_EQ(text(b), "0,3 0,4 ");
    EXPECT_EQ(RotateGeomList(nullptr, &c, &s, 1), 0);
}

TEST_F(SasGeomList, GeometryThatWouldLeaveTheRangeStaysAsItWas)
{
    DB_Poly* far = poly({{1'000'000'000, 1'000'000'000}, {0, 0}});
    DB_Poly* near = poly({{10, 0}, {0, 0}});
    link({far, near});
    const double c = 0.70710678118654752, s = 0.70710678118654752;
    // The geometry left alone is not counted, and it does not stop the walk: the next one turns,
    // 10 * 0.707 giving 7.
    EXPECT_EQ(RotateGeomList(far, &c, &s, 1), 1);
    EXPECT_EQ(text(far), "1000000000,1000000000 0,0 ") << "x + y would be 1.41e9";
    EXPECT_EQ(text(near), "7,7 0,0 ");
}

TEST_F(SasGeomList, ListThatRunsBackIntoItselfEnds)
{
    DB_Poly* a = poly({{1, 0}, {2, 0}});
    DB_Poly* b = poly({{3, 0}, {4, 0}});
    link({a, b});
    b->next = Db_ToAddr(a);
    // A half turn shows a second visit at once, since turning twice would bring back 1,0 and 2,0.
    const double c = -1.0, s = 0.0;
    EXPECT_EQ(RotateGeomList(a, &c, &s, 1), 2);
    EXPECT_EQ(text(a), "-1,0 -2,0 ");
}

} // namespace
