// Debug drawing goes to the default database's drawing area in exclusive-or mode: the recorder
// below keeps what is on the area the way such drawing does, so a figure drawn twice is gone.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_debugdraw.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_draw.h"
#include "sdb_xor_recorder.h"

namespace {

// Each test draws through the D_ functions, which find their target through the default database
// rather than an argument, then reads what is left from the recorder. SetUp() hangs the recorder
// on the database and makes that database the default; TearDown() checks after each test that no
// drawing was unbracketed and no bracket is still open. It then clears the default, so that the
// global pointer does not outlive the fixture's own db.
class SdbDebugDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.area = &area;
        SDB::SetDefaultDB(&db);
    }
    void TearDown() override
    {
        EXPECT_FALSE(area.unbracketed);
        EXPECT_EQ(area.open, 0);
        SDB::SetDefaultDB(nullptr);
    }
    // Makes a temporary polygon with the corners in the given order. The fixture keeps no record
    // of it, so TearDown() does not delete it.
    DB_Poly* poly(std::vector<SYS_Point> pts)
    {
        DB_Poly* p = DB_Poly::CreateTemp(0, int32_t(pts.size()));
        p->SetTemp(int32_t(pts.size()), pts.data());
        return p;
    }
    DrawDatabase db;
    XorRecorder area;
};

TEST_F(SdbDebugDraw, SameSegmentDrawnTwiceLeavesTheAreaAsItWas)
{
    D_Seg(0, 0, 100, 50);
    EXPECT_EQ(area.Shown(), "seg (0,0)(100,50)\n");
    // The recorder must treat both directions as one figure, otherwise this would add a second
    // segment instead of removing the first.
    D_Seg(SYS_Point(100, 50), SYS_Point(0, 0)); // back the other way
    EXPECT_EQ(area.Shown(), "");
    D_Box(0, 0, 10, 20);
    EXPECT_EQ(area.shown.size(), 4u);
    D_Box(SYS_Point(0, 0), 10, 20); // the corner and size form: the same four sides
    EXPECT_EQ(area.Shown(), "");
    // Centre and half side: (5,5) with 5 spans (0,0) to (10,10), the same corners as a and b
    // below.
    D_Box(SYS_Point(5, 5), 5);
    const SYS_Point a(0, 0), b(10, 10);
    D_Box(&a, &b); // the square about (5, 5) again
    EXPECT_EQ(area.Shown(), "");
}

TEST_F(SdbDebugDraw, NegativeRadiusArcIsThePositiveArcWithEndsExchanged)
{
    // Given from (10,0) to (0,10) with radius -10, the arc is recorded from (0,10) to (10,0) with
    // radius 10.
    D_Arc(10, 0, 0, 10, 0, 0, -10);
    const std::string negative = area.Shown();
    EXPECT_EQ(negative, "arc (0,10)(10,0) c(0,0) r10\n");
    D_Arc(SYS_Point(0, 10), SYS_Point(10, 0), SYS_Point(0, 0), 10);
    EXPECT_EQ(area.Shown(), ""); // the same arc cancelled it
    // The box (-10,-10)(10,10) gives centre (0,0) and radius 10; the last four numbers are the
    // start and end points.
    D_Arc(-10, -10, 10, 10, 0, 10, 10, 0); // the circle's box form
    EXPECT_EQ(area.Shown(), negative);
}

TEST_F(SdbDebugDraw, PointOfAnIndexBeyondTheCornersIsTheLastCorner)
{
    DB_Poly* p = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}});
    struct Row {
        int index;
        const char* shown;
    };
    // Five corners make 0 to 4 the valid indexes. 5, 99 and also -1 fall to corner 4, not to
    // corner 0.
    for (const Row& row : {Row{0, "cross (0,0)\n"}, Row{4, "cross (5,5)\n"}, Row{5, "cross (5,5)\n"},
                           Row{99, "cross (5,5)\n"}, Row{-1, "cross (5,5)\n"}, Row{2, "cross (10,10)\n"}}) {
        SCOPED_TRACE(row.index);
        D_Point(p, row.index);
        EXPECT_EQ(area.Shown(), row.shown);
        // Drawn again to clear the area; a cross left here would be cancelled by the next row that
        // lands on the same corner.
        D_Point(p, row.index);
    }
    D_Point(static_cast<const DBD_GeomHdr*>(nullptr), 0);
    // Six rows drawn twice make 12, so the null polygon added nothing.
    EXPECT_EQ(area.primitives, 12);
    p->Delete();
}

TEST_F(SdbDebugDraw, PointFormsRoundHalfAwayFromZero)
{
    D_Point(2.5, -2.5);
    D_Curs(SYS_Point(7, 8));
    D_Point(static_cast<const SYS_Point*>(nullptr));
    EXPECT_EQ(area.Shown(), "cross (3,-3)\ncross (7,8)\n");
}

TEST_F(SdbDebugDraw, PolygonFollowsItsArcRecordsAndIsNotClosedByTheDrawing)
{
    DB_Poly* p = poly({{0, 0}, {10, 0}, {10, 10}});
    ODB_PolyGeomIter it;
    it.SetParent(p);
    it.GetFirst();
    // Moves to the second corner, (10,0), so the arc record replaces the side from there to
    // (10,10).
    it.GetNext();
    it.CreateArc(SYS_Point(10, 5), -5); // clockwise: drawn from the next corner back to this one
    D_Poly(static_cast<const DBD_GeomHdr*>(p));
    // The side from (10,10) back to (0,0) is absent because the drawing stops at the last corner.
    EXPECT_EQ(area.Shown(), "arc (10,10)(10,0) c(10,5) r5\nseg (0,0)(10,0)\n");
    D_Poly(it); // from the second corner on: the arc alone cancels
    EXPECT_EQ(area.Shown(), "seg (0,0)(10,0)\n");
    p->Delete();
}

TEST_F(SdbDebugDraw, ScanDrawsEveryListedGeometryAndCountsThem)
{
    SAS_Scan scan;
    EXPECT_EQ(D_Poly(static_cast<const SAS_Scan*>(nullptr), 3), 0);
    DB_Poly* a = poly({{0, 0}, {10, 0}});
    DB_Poly* b = poly({{0, 5}, {10, 5}});
    DB_Poly* c = poly({{0, 9}, {10, 9}});
    // The scan's list is chained through next, which holds database addresses rather than
    // pointers.
    a->next = Db_ToAddr(b);
    b->next = Db_ToAddr(c);
    scan.geomList = a;
    EXPECT_EQ(D_Poly(&scan, 3), 3);
    // The second argument is the colour, and the return value is the number of polygons drawn.
    EXPECT_EQ(area.colour, 3);
    EXPECT_EQ(area.shown.size(), 3u);
    // Detach the list before its polygons are deleted, so that the scan is not left pointing at
    // them.
    scan.geomList = nullptr;
    for (DB_Poly* g : {a, b, c}) {
        g->next = 0;
        g->Delete();
    }
}

TEST_F(SdbDebugDraw, GroupDrawsEveryMemberAndEverySubGroup)
{
    DB_GeomGroup* top = DB_GeomGroup::CreateTemp(0, 2);
    DB_GeomGroup* sub = DB_GeomGroup::CreateTemp(0, 2);
    DB_Poly* a = poly({{0, 0}, {10, 0}});
    DB_Poly* b = poly({{0, 5}, {10, 5}});
    DB_Poly* c = poly({{0, 9}, {10, 9}});
    // An item refers to a geometry by the address of its node member, not of the polygon itself.
    sub->AddItm({Db_ToAddr(&c->node), 0, 0});
    top->AddItm({Db_ToAddr(&a->node), 0, 0});
    // One item can carry both a geometry and a sub-group, and both are drawn: b directly, c
    // through sub.
    top->AddItm({Db_ToAddr(&b->node), Db_ToAddr(sub), 0});
    D_Group(*top);
    EXPECT_EQ(area.Shown(), "seg (0,0)(10,0)\nseg (0,5)(10,5)\nseg (0,9)(10,9)\n");
    D_Group(*sub);
    // Drawing sub alone cancels c and leaves a and b.
    EXPECT_EQ(area.shown.size(), 2u);
    top->Delete();
    DB_GeomGroup* empty = DB_GeomGroup::CreateTemp(0, 2);
    const int before = area.primitives;
    D_Group(*empty);
    // The count of primitives is compared because the area still shows a and b.
    EXPECT_EQ(area.primitives, before);
    empty->Delete();
}

TEST_F(SdbDebugDraw, SweepArcPieceDrawsItsArc)
{
    SAS_Seg piece;
    piece.kind = GeomSeg::kArc;
    piece.x1 = 10, piece.y1 = 0, piece.x2 = 0, piece.y2 = 10;
    // Centre and radius are rounded half away from zero: 0.4 gives 0, -0.5 gives -1 and 9.5 gives
    // 10.
    piece.u = 0.4, piece.v = -0.5, piece.w = 9.5;
    D_Seg(piece);
    EXPECT_EQ(area.Shown(), "arc (10,0)(0,10) c(0,-1) r10\n");
    piece.kind = GeomSeg::kLine;
    D_Seg(piece);
    // With the kind changed, the same end points give a straight segment and u, v and w play no
    // part.
    EXPECT_EQ(area.shown.count("seg (0,10)(10,0)"), 1u);
}

TEST_F(SdbDebugDraw, WithoutADrawingAreaNothingIsDrawn)
{
    db.area = nullptr;
    DB_Poly* p = poly({{0, 0}, {10, 0}});
    D_Color(2);
    D_Point(1, 2);
    D_Seg(0, 0, 1, 1);
    D_X(5);
    D_Y(5);
    D_Arc(1, 0, 0, 1, 0, 0, 1);
    D_Cir(0, 0, 4);
    D_Box(0, 0, 4, 4);
    D_Poly(static_cast<const DBD_GeomHdr*>(p));
    D_Point(p, 0);
    // The second case: no default database at all, rather than one without an area.
    SDB::SetDefaultDB(nullptr);
    D_Seg(0, 0, 1, 1);
    EXPECT_EQ(area.primitives, 0);
    // The colour is still -1, so D_Color(2) did not reach the recorder either.
    EXPECT_EQ(area.colour, -1);
    SDB::SetDefaultDB(&db);
    p->Delete();
}

TEST_F(SdbDebugDraw, CircleAndFullRangeLines)
{
    // The sign of the radius is dropped: 3 about (5,5) gives the box (2,2)(8,8).
    D_Cir(SYS_Point(5, 5), -3);
    D_X(7);
    // The line through x = 7 runs 1066800000 each way; its full length, 2133600000, still fits a
    // signed 32-bit integer.
    EXPECT_EQ(area.Shown(), "oval (2,2)(8,8)\nseg (7,-1066800000)(7,1066800000)\n");
}

} // namespace
