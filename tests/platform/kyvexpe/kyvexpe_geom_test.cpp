/*
 * Checks the geometry engine behind the KyvexPE_ calls on shapes whose answers can be worked out
 * by hand, from building and reading to voids, edits and pen-drawn shapes. A test builds a
 * geometry through the handle calls, reads it back with the kpetest helpers (segments, vertices,
 * ring text) and compares the result with literal numbers. Handles are plain pointers, so the
 * tests free them by hand. A list owns its members: deleting the list ends the handles taken from
 * it, and those must not be deleted again. Where a call takes over its argument, the live geometry
 * count is compared before and after to show that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using kpetest::parsePolygon;
using kpetest::segments;

// One arc to append: cw is 1 for clockwise and 0 for counter-clockwise, and (ex, ey) is its end.
// The test fixes the centre at (1000, 0), the radius at 1000 and the start at (0, 0), so a new
// row's end has to lie on that circle, as (1000, 1000) does straight above the centre.
struct ArcRow {
    int32_t cw;
    int32_t ex, ey;
};

class ArcToLine : public ::testing::TestWithParam<ArcRow> {};

// An arc appended to a chain reads back with its own centre, radius, ends and direction.
TEST_P(ArcToLine, ReadsBackExactly)
{
    const ArcRow& row = GetParam();
    PEGeom g = KyvexPE_NewPEPoly();
    // This vertex lies off the arc's start, so the arc call has to bring in the joining line
    // itself: (0, -500) to (0, 0) reads back as segment 0, the arc as segment 1.
    ASSERT_TRUE(KyvexPE_AddVtx(g, 0, -500));
    ASSERT_TRUE(KyvexPE_AddArcToLine(g, 1000, 0, 1000, 0, 0, row.ex, row.ey, row.cw));
    ASSERT_TRUE(KyvexPE_ClosePoly(g));
    auto segs = segments(g);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].kind, 1);
    EXPECT_EQ(segs[1].kind, 2);
    EXPECT_EQ(segs[1].s.x, 0);
    EXPECT_EQ(segs[1].s.y, 0);
    EXPECT_EQ(segs[1].e.x, row.ex);
    EXPECT_EQ(segs[1].e.y, row.ey);
    EXPECT_EQ(segs[1].c.x, 1000);
    EXPECT_EQ(segs[1].c.y, 0);
    EXPECT_EQ(segs[1].r, 1000);
    EXPECT_EQ(segs[1].cw, row.cw);
    EXPECT_EQ(segs[2].kind, 1) << "the closing segment runs straight back to the first vertex";
    EXPECT_EQ(segs[2].e.y, -500);
    KyvexPE_DeleteGeom(g);
}

// The two half arcs share both ends, so only the stored direction tells them apart. The quarter
// arcs run from the left of the circle to its top when clockwise and to its bottom when
// counter-clockwise.
INSTANTIATE_TEST_SUITE_P(BothDirections, ArcToLine,
                         ::testing::Values(ArcRow{1, 2000, 0}, ArcRow{0, 2000, 0}, ArcRow{1, 1000, 1000},
                                           ArcRow{0, 1000, -1000}));

TEST(KyvexPEBuild, FullCircleGoesInAsTwoHalvesThroughTheOppositePoint)
{
    PEGeom g = KyvexPE_NewPEPoly();
    // Equal start and end mean a whole circle, not an empty arc. The added vertex mirrors the
    // start through the centre: 2 * 100 - 50 = 150 at the same height of 200.
    ASSERT_TRUE(KyvexPE_AddArcToLine(g, 100, 200, 50, 50, 200, 50, 200, 1));
    ASSERT_TRUE(KyvexPE_ClosePoly(g));
    auto v = kpetest::vertices(g);
    // Two vertices, not three: the second half ends on (50, 200) again, and the closed chain does
    // not hold that point twice.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].x, 150);
    EXPECT_EQ(v[1].y, 200);
    auto segs = segments(g);
    ASSERT_EQ(segs.size(), 2u);
    for (const auto& s : segs) {
        EXPECT_EQ(s.kind, 2);
        EXPECT_EQ(s.cw, 1);
        EXPECT_EQ(s.r, 50);
    }
    EXPECT_EQ(KyvexPE_PolyDirection(g), 1) << "a clockwise circle is solid";
    KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEBuild, ThreePointArcFindsCentreAndDirection)
{
    // flip doubles as the expected direction: swapping the ends keeps the circle and the middle
    // point but runs the same arc the other way, so cw goes from 0 to 1.
    for (int32_t flip : {0, 1}) {
        cs_POINTREC a{1000, 0}, m{0, 1000}, b{-1000, 0};
        if (flip)
            std::swap(a, b);
        PEGeom g = KyvexPE_NewPELine();
        ASSERT_TRUE(KyvexPE_AddArc3PToLine(g, a, m, b));
        auto segs = segments(g);
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].c.x, 0);
        EXPECT_EQ(segs[0].c.y, 0);
        EXPECT_EQ(segs[0].r, 1000);
        EXPECT_EQ(segs[0].cw, flip) << "through the top from the right runs counter-clockwise";
        KyvexPE_DeleteGeom(g);
    }
}

TEST(KyvexPERead, KindSpecificGetters)
{
    PEGeom list = KyvexPE_NewPEList();
    // The arguments are centre, radius, start, end and pen width: a quarter from (100, 0) to (0,
    // 100), with no direction given because such an arc runs counter-clockwise.
    ASSERT_TRUE(KyvexPE_AddArc(list, 0, 0, 100, 100, 0, 0, 100, 20));
    ASSERT_TRUE(KyvexPE_AddRect(list, 0, 0, 100, 50, 0, 0, 1, 1));
    PEGeom arc = KyvexPE_FirstGeom(list);
    PEGeom rect = KyvexPE_NextGeom(arc);
    cs_POINTREC c, s, e, corners[4];
    int32_t r = 0;
    ASSERT_EQ(KyvexPE_GetGeomType(arc), kPEArc);
    ASSERT_TRUE(KyvexPE_GetArc(arc, &c, &r, &s, &e));
    EXPECT_EQ(r, 100);
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(e.y, 100);
    ASSERT_EQ(KyvexPE_GetGeomType(rect), kPERect);
    ASSERT_TRUE(KyvexPE_GetRect(rect, corners));
    EXPECT_EQ(kpetest::ringText({corners[0], corners[1], corners[2], corners[3]}), "0,0 0,50 100,50 100,0");
    EXPECT_TRUE(KyvexPE_RectIsAxisAligned(rect));
    EXPECT_FALSE(KyvexPE_GetCircle(rect, &c, &r));
    KyvexPE_Rotate(rect, 30);
    EXPECT_FALSE(KyvexPE_RectIsAxisAligned(rect));
    // 30 and 60 degrees add up to a quarter turn, so the rectangle must count as axis-aligned
    // again in spite of the slanted position in between.
    KyvexPE_Rotate(rect, 60);
    EXPECT_TRUE(KyvexPE_RectIsAxisAligned(rect));
    // Frees arc and rect as well, since both are the list's members.
    KyvexPE_DeleteGeom(list);
}

TEST(KyvexPERead, BoundsFollowTrueArcsAndStrokeWidth)
{
    PEGeom g = KyvexPE_NewPELine();
    KyvexPE_AddArcToLine(g, 0, 0, 100, -100, 0, 100, 0, 1); // over the top
    cs_POINTREC lo, hi;
    ASSERT_TRUE(KyvexPE_GetBounds(g, &lo, &hi));
    EXPECT_EQ(lo.x, -100);
    // The chain has no width, so its box stops at the height of its ends. Its top of 100 comes
    // from the arc alone, as both ends lie at height 0.
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(hi.x, 100);
    EXPECT_EQ(hi.y, 100);
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddArc(list, 0, 0, 100, 100, 0, -100, 0, 20); // counter-clockwise, over the top
    ASSERT_TRUE(KyvexPE_GetBounds(list, &lo, &hi));
    // Half the width of 20 is added on every side: the ends at height 0 reach down to -10, and the
    // top at 100 reaches up to 110.
    EXPECT_EQ(lo.y, -10);
    EXPECT_EQ(hi.y, 110);
    EXPECT_EQ(hi.x, 110);
    // Two empty cases in one: the first member of a null list is asked for, and the bounds call
    // must answer false for what comes back.
    EXPECT_FALSE(KyvexPE_GetBounds(KyvexPE_FirstGeom(nullptr), &lo, &hi));
    KyvexPE_DeleteGeom(g);
    KyvexPE_DeleteGeom(list);
}

TEST(KyvexPERead, ReverseTurnsDirectionAndKeepsArcs)
{
    PEGeom g = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(g, 0, 0);
    KyvexPE_AddArcToLine(g, 500, 0, 500, 0, 0, 1000, 0, 1);
    KyvexPE_ClosePoly(g);
    EXPECT_EQ(KyvexPE_PolyDirection(g), 1);
    // The clockwise half over the top followed by the straight way back becomes the straight line
    // first, (0, 0) to (1000, 0), then the same half circle run counter-clockwise to (0, 0). The
    // arc has to move to the other segment and turn its flag, or it would bulge to the wrong side.
    ASSERT_TRUE(KyvexPE_Reverse(g));
    EXPECT_EQ(KyvexPE_PolyDirection(g), -1);
    auto segs = segments(g);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].kind, 1);
    EXPECT_EQ(segs[1].kind, 2);
    EXPECT_EQ(segs[1].s.x, 1000);
    EXPECT_EQ(segs[1].e.x, 0);
    EXPECT_EQ(segs[1].cw, 0);
    EXPECT_EQ(kpetest::vertices(g)[0].x, 0) << "a closed chain keeps its first vertex";
    KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEList, OwnershipMovesWithAddAndRemove)
{
    // Taken at the start and compared as a difference, so geometries alive before this test do not
    // matter.
    int64_t before = KyvexPE_LiveGeomCount();
    PEGeom a = KyvexPE_NewPEList();
    PEGeom b = KyvexPE_NewPEList();
    PEGeom p = parsePolygon("0,0 0,1 1,1");
    ASSERT_TRUE(KyvexPE_AddGeom(a, p));
    EXPECT_FALSE(KyvexPE_AddGeom(b, p)) << "a member belongs to one list";
    EXPECT_FALSE(KyvexPE_AddGeom(p, a)) << "only lists hold members";
    ASSERT_TRUE(KyvexPE_AddGeom(b, a));
    EXPECT_FALSE(KyvexPE_AddGeom(a, b)) << "a list cannot hold what holds it";
    EXPECT_FALSE(KyvexPE_Remove(b, p)) << "p is a's member, not b's";
    // Removing hands p back to the caller: it stays alive with no next neighbour, and can be added
    // again below.
    ASSERT_TRUE(KyvexPE_Remove(a, p));
    EXPECT_EQ(KyvexPE_GetListSize(a), 0);
    EXPECT_EQ(KyvexPE_NextGeom(p), nullptr);
    // p goes back into a so that deleting a has a member to free. Without this the final count
    // would be one too high, as p is not deleted on its own.
    KyvexPE_AddGeom(a, p);
    KyvexPE_DeleteGeom(a); // unlinked from b first
    EXPECT_EQ(KyvexPE_GetListSize(b), 0);
    KyvexPE_DeleteGeom(b);
    EXPECT_EQ(KyvexPE_LiveGeomCount(), before);
}

TEST(KyvexPEList, ScansFlattenNestedListsAndSegmentsFollowMembers)
{
    PEGeom inner = kpetest::parseList("0,0 0,1 1,1 ; 5,5 5,6 6,6");
    PEGeom outer = KyvexPE_NewPEList();
    KyvexPE_AddGeom(outer, parsePolygon("9,9 9,10 10,10"));
    KyvexPE_AddGeom(outer, inner);
    // The scan goes down into nested lists and hands out their polygons, not the lists themselves:
    // one from outer and two from inner. The list size counts direct members only, hence 2 below,
    // and the segments are 3 triangles of 3 edges.
    PEListScan scan = KyvexPE_StartListScan(outer);
    int members = 0;
    while (PEGeom m = KyvexPE_NextListMember(scan)) {
        EXPECT_EQ(KyvexPE_GetGeomType(m), kPEPolygon);
        ++members;
    }
    KyvexPE_CloseListScan(scan);
    EXPECT_EQ(members, 3);
    EXPECT_EQ(KyvexPE_GetListSize(outer), 2);
    EXPECT_EQ(KyvexPE_LastGeom(outer), inner);
    EXPECT_EQ(segments(outer).size(), 9u);
    KyvexPE_DeleteGeom(outer);
}

TEST(KyvexPEVoids, VoidsBelongToTheirPolygon)
{
    int64_t before = KyvexPE_LiveGeomCount();
    PEGeom p = parsePolygon("0,0 0,100 100,100 100,0");
    EXPECT_FALSE(KyvexPE_HasVoids(p));
    EXPECT_EQ(KyvexPE_VoidList(p), nullptr);
    // The ring stays an open line here. The void call takes it over, so it is not deleted below.
    PEGeom hole = kpetest::ringGeom(kpetest::parseRing("10,10 20,10 20,20 10,20"), false);
    ASSERT_TRUE(KyvexPE_AddVoidLine(p, hole));
    ASSERT_TRUE(KyvexPE_AddVoidCircle(p, 60, 60, 10));
    PEGeom more = kpetest::parseList("30,70 30,80 40,80");
    // The polygons of the list become voids of p and the list itself is used up, which the live
    // count at the end confirms. One line, one circle and one triangle make three voids.
    ASSERT_TRUE(KyvexPE_AddVoids(p, more));
    EXPECT_TRUE(KyvexPE_HasVoids(p));
    EXPECT_EQ(KyvexPE_GetListSize(KyvexPE_VoidList(p)), 3);
    int count = 0;
    for (PEGeom v = KyvexPE_FirstVoid(p); v; v = KyvexPE_NextVoid(v))
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(KyvexPE_PolyDirection(KyvexPE_NextVoid(KyvexPE_FirstVoid(p))), -1) << "a circular void runs against";
    // Despite its name the call leaves p as it was and returns a new polygon without the voids,
    // which the caller has to delete.
    PEGeom plain = KyvexPE_DeleteVoids(p);
    EXPECT_FALSE(KyvexPE_HasVoids(plain));
    EXPECT_TRUE(KyvexPE_HasVoids(p));
    // The outline of p is straight, so its curve can only come from the circular void. The copy
    // without voids therefore has none.
    EXPECT_TRUE(KyvexPE_HasCurve(p));
    EXPECT_FALSE(KyvexPE_HasCurve(plain));
    KyvexPE_DeleteGeom(plain);
    KyvexPE_DeleteGeom(p);
    EXPECT_EQ(KyvexPE_LiveGeomCount(), before);
}

TEST(KyvexPEBuild, RoomMadeAheadChangesNoVertex)
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 5, 5);
    ASSERT_TRUE(KyvexPE_ReserveVtx(line, 1000));
    for (int32_t k = 0; k < 3; ++k)
        KyvexPE_AddVtx(line, 10 * k, 7);
    // One vertex from before the call and three after it. Reserving makes room only, so the 1000
    // must not show up in the count.
    EXPECT_EQ(kpetest::vertices(line).size(), 4u);
    EXPECT_FALSE(KyvexPE_ReserveVtx(line, -1)) << "a negative count is refused";
    EXPECT_FALSE(KyvexPE_ReserveVtx(nullptr, 10));
    PEGeom circle = KyvexPE_NewPECircle({0, 0}, 10, 1);
    EXPECT_FALSE(KyvexPE_ReserveVtx(circle, 10)) << "a circle has no vertices to make room for";
    KyvexPE_DeleteGeom(circle);
    KyvexPE_DeleteGeom(line);
}

TEST(KyvexPEBuild, JoinTakesOverOrCopies)
{
    int64_t before = KyvexPE_LiveGeomCount();
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 10, 0);
    PEGeom more = KyvexPE_NewPELine();
    KyvexPE_AddVtx(more, 10, 0);
    KyvexPE_AddVtx(more, 10, 10);
    // With 0 as the last argument the source is copied and stays the caller's, so it can be joined
    // once more. With 1 it is taken over and must not be used or deleted afterwards.
    ASSERT_TRUE(KyvexPE_Join(line, more, 0));
    EXPECT_EQ(kpetest::vertices(line).size(), 3u) << "the shared point is not repeated";
    ASSERT_TRUE(KyvexPE_Join(line, more, 1));
    PEGeom list = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_Join(list, line, 1));
    // Joining a chain to a list with takeover makes that very handle a member, not a copy, so
    // deleting the list frees line too.
    EXPECT_EQ(KyvexPE_FirstGeom(list), line);
    EXPECT_FALSE(KyvexPE_Join(line, list, 1)) << "a list holding the target is refused and left alone";
    KyvexPE_DeleteGeom(list);
    EXPECT_EQ(KyvexPE_LiveGeomCount(), before);
}

TEST(KyvexPEEdit, QuarterTurnsAreExactOthersRound)
{
    PEGeom g = parsePolygon("100,0 100,50 200,50");
    KyvexPE_Rotate(g, 90);
    // A positive angle turns counter-clockwise: (100, 0) goes to (0, 100) and (100, 50) to (-50,
    // 100). The text begins at -50,100 although the first vertex is 0,100, so it shows the ring
    // and not where the chain starts.
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(g)), "-50,100 -50,200 0,100");
    KyvexPE_Rotate(g, -90);
    KyvexPE_Rotate(g, 45);
    // The turn back by -90 restored (100, 0) exactly, and 45 degrees then gives 70.71 for both
    // coordinates, rounded to 71.
    EXPECT_EQ(kpetest::vertices(g)[0].x, 71);
    EXPECT_EQ(kpetest::vertices(g)[0].y, 71);
    KyvexPE_Move(g, -71, -71);
    EXPECT_EQ(kpetest::vertices(g)[0].x, 0);
    KyvexPE_DeleteGeom(g);
}

// A point turns as a vertex of a geometry turns, whatever the angle: quarter turns, odd ones,
// far angles and points at the range's edge; no number leaves the point alone.
TEST(KyvexPEEdit, APointTurnsAsTheGeometryTurnsItsVertices)
{
    const double angles[] = {0.0, 90.0, -270.0, 30.0, 45.0, 0.0005, 89.9995, 1e-9, std::ldexp(360.0, 80) + 90.0,
                             -1234.5678};
    // At 45 degrees the corner (2147483647, -2147483647) turns to an x of about 3.04e9, beyond 32
    // bits. The test does not say what value results, only that both calls give the same one.
    const cs_POINTREC points[] = {{100, 0}, {-7, 3}, {2147483647, -2147483647}, {715000000, 1}, {0, 0}};
    for (double angle : angles)
        for (const cs_POINTREC& p : points) {
            PEGeom g = KyvexPE_NewPEPoly();
            KyvexPE_AddVtx(g, p.x, p.y);
            KyvexPE_Rotate(g, angle);
            int32_t x = p.x;
            int32_t y = p.y;
            EXPECT_EQ(KyvexPE_RotatePoint(angle, &x, &y), 1);
            EXPECT_EQ(kpetest::vertices(g)[0].x, x) << angle << " " << p.x << "," << p.y;
            EXPECT_EQ(kpetest::vertices(g)[0].y, y) << angle << " " << p.x << "," << p.y;
            KyvexPE_DeleteGeom(g);
        }
    int32_t x = 5;
    int32_t y = 6;
    // A refused turn must leave both coordinates untouched, because the point is changed in place.
    EXPECT_EQ(KyvexPE_RotatePoint(std::nan(""), &x, &y), 0);
    EXPECT_TRUE(x == 5 && y == 6);
    EXPECT_EQ(KyvexPE_RotatePoint(90.0, nullptr, &y), 0);
}

// Angles far outside a circle (a damaged file's) turn by what is left of whole turns: 360 x 2^80
// degrees is a whole number of turns; the turn count of 3.7e29 used to overflow. No number turns
// nothing.
TEST(KyvexPEEdit, HugeAnglesTurnByTheirRestAndNoNumberIsRefused)
{
    PEGeom g = parsePolygon("100,0 100,50 200,50");
    const std::string start = kpetest::ringText(kpetest::vertices(g));
    EXPECT_EQ(KyvexPE_Rotate(g, std::ldexp(360.0, 80)), 1);
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(g)), start);
    // Only acceptance is checked here: this angle is not a chosen number of whole turns, so no
    // position is expected.
    EXPECT_EQ(KyvexPE_Rotate(g, 3.7037e29), 1);
    EXPECT_EQ(KyvexPE_Rotate(g, std::nan("")), 0);
    EXPECT_EQ(KyvexPE_Rotate(g, HUGE_VAL), 0);
    KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEEdit, SectorizedCircleStaysWithinTheDeviation)
{
    PEGeom c = KyvexPE_NewPECircle({0, 0}, 100000, 1);
    PEGeom s = KyvexPE_Sectorize(c, 635);
    ASSERT_EQ(KyvexPE_GetGeomType(s), kPEPolygon);
    EXPECT_FALSE(KyvexPE_HasCurve(s));
    auto v = kpetest::vertices(s);
    ASSERT_GT(v.size(), 16u);
    for (size_t i = 0; i < v.size(); ++i) {
        const cs_POINTREC& a = v[i];
        // The index wraps round, so the chord that closes the ring is measured too.
        const cs_POINTREC& b = v[(i + 1) % v.size()];
        EXPECT_NEAR(std::hypot(a.x, a.y), 100000, 1.0);
        double mid = std::hypot((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        // The middle of a chord is its deepest point below the circle. The limit is one unit above
        // the 635 asked for, since the vertices are rounded to whole units.
        EXPECT_LE(100000 - mid, 636.0) << "sagitta of chord " << i;
    }
    EXPECT_EQ(KyvexPE_PolyDirection(s), 1);
    KyvexPE_DeleteGeom(c);
    KyvexPE_DeleteGeom(s);
}

// The chord count it gives is the one the circle's halves are cut into, at any deviation; one
// below a unit takes the engine's own.
TEST(KyvexPEEdit, ArcChordCountIsThatOfASectorizedCircle)
{
    const struct {
        int32_t r, deviation;
    } rows[] = {{3175000, 635}, {1587500, 635}, {1000003, 635}, {600, 635}, {5000, 1}, {5000, 0}, {12345678, 40}};
    for (const auto& row : rows) {
        PEGeom c = KyvexPE_NewPECircle({0, 0}, row.r, 1);
        PEGeom s = KyvexPE_Sectorize(c, row.deviation);
        // The angle is half a circle. A circle is cut as two halves, so a count of n for one half
        // means 2 * n vertices in the closed polygon.
        const int32_t n = KyvexPE_ArcChordCount(row.r, 3.141592653589793, row.deviation);
        EXPECT_EQ(kpetest::vertices(s).size(), size_t(2 * n)) << row.r << " at " << row.deviation;
        KyvexPE_DeleteGeom(c);
        KyvexPE_DeleteGeom(s);
    }
    // A finer deviation has to give more chords, which a count that ignored the deviation would
    // fail.
    EXPECT_GT(KyvexPE_ArcChordCount(5000, 3.141592653589793, 1), KyvexPE_ArcChordCount(5000, 3.141592653589793, 2));
}

// One pen and what it must draw: square is 1 for square outside corners and 0 for round ones,
// solid is 1 for filled and 0 for a frame, and w is the pen width. The rest is expected: the type,
// whether there are voids, and the number of arcs.
struct ShapeRow {
    const char* what;
    int32_t square, solid, w;
    int32_t type;
    bool voids;
    int arcs;
};

class RectShapes : public ::testing::TestWithParam<ShapeRow> {};

// A rectangle drawn with a pen: square or round outside corners, filled or a frame.
TEST_P(RectShapes, KindFollowsCornersAndFill)
{
    const ShapeRow& row = GetParam();
    PEGeom list = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_AddRect(list, 0, 0, 1000, 600, row.w, row.w, row.square, row.solid)) << row.what;
    PEGeom g = KyvexPE_FirstGeom(list);
    EXPECT_EQ(KyvexPE_GetGeomType(g), row.type) << row.what;
    EXPECT_EQ(KyvexPE_HasVoids(g) != 0, row.voids) << row.what;
    int arcs = 0;
    for (const auto& s : segments(g))
        arcs += s.kind == 2;
    EXPECT_EQ(arcs, row.arcs) << row.what;
    EXPECT_EQ(KyvexPE_PolyDirection(g), 1) << row.what;
    cs_POINTREC lo, hi;
    KyvexPE_GetBounds(g, &lo, &hi);
    // The pen is centred on the rectangle's edge, so half its width lies outside: a width of 700
    // gives -350 on the left and 950 at the top.
    EXPECT_EQ(lo.x, -row.w / 2);
    EXPECT_EQ(hi.y, 600 + row.w / 2);
    KyvexPE_DeleteGeom(list);
}

// Round corners give one arc each, hence 4. In the last row the opening would be 600 - 700 = -100
// high, so no void is left and the frame comes out as a plain rectangle.
INSTANTIATE_TEST_SUITE_P(Pens, RectShapes,
                         ::testing::Values(ShapeRow{"solid square pen", 1, 1, 100, kPERect, false, 0},
                                           ShapeRow{"frame of a square pen", 1, 0, 100, kPEPolygon, true, 0},
                                           ShapeRow{"solid round pen", 0, 1, 100, kPEPolygon, false, 4},
                                           ShapeRow{"frame of a round pen", 0, 0, 100, kPEPolygon, true, 4},
                                           ShapeRow{"pen wider than the box closes the frame", 1, 0, 700, kPERect,
                                                    false, 0}));

TEST(KyvexPEShapes, CirclesDrawnWithAWidth)
{
    PEGeom list = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_AddCircle(list, 0, 0, 100, 20, 1));
    ASSERT_TRUE(KyvexPE_AddCircle(list, 0, 0, 100, 20, 0));
    ASSERT_TRUE(KyvexPE_AddCircle(list, 0, 0, 100, 0, 0)) << "a hairline ring has no area and adds nothing";
    ASSERT_TRUE(KyvexPE_AddCircle(list, 0, 0, 5, 20, 0)) << "a ring whose void closes is a disc";
    // Four calls succeed but three members result, because the hairline ring reports success
    // without adding anything.
    ASSERT_EQ(KyvexPE_GetListSize(list), 3);
    cs_POINTREC c;
    int32_t r;
    PEGeom disc = KyvexPE_FirstGeom(list);
    ASSERT_TRUE(KyvexPE_GetCircle(disc, &c, &r));
    // The width straddles the radius: 100 + 20 / 2 = 110. The ring's void is 100 - 10 = 90, and
    // for the last circle 5 - 10 is negative, which leaves a disc of 5 + 10 = 15.
    EXPECT_EQ(r, 110);
    PEGeom ring = KyvexPE_NextGeom(disc);
    EXPECT_EQ(KyvexPE_GetGeomType(ring), kPEPolygon);
    EXPECT_TRUE(KyvexPE_HasVoids(ring));
    EXPECT_NEAR(kpetest::area2(ring) / 2, M_PI * (110.0 * 110 - 90.0 * 90), 1e-6);
    ASSERT_TRUE(KyvexPE_GetCircle(KyvexPE_LastGeom(list), &c, &r));
    EXPECT_EQ(r, 15);
    KyvexPE_DeleteGeom(list);
}

TEST(KyvexPEShapes, RoundEndedLineOutlineMergesToItsArea)
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 10000, 0);
    KyvexPE_AddVtx(line, 10000, 10000);
    PEGeom list = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_LineToPoly(list, line, 1000, 4));
    EXPECT_EQ(KyvexPE_GetListSize(list), 2);
    // The merge takes over the list, so only its result is deleted at the end. The same holds for
    // swept below.
    PEGeom merged = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(merged), 1);
    // Two bands, two end caps, and a quarter disc filling the outer corner.
    double expected = 2 * 10000.0 * 1000 + M_PI * 500.0 * 500 / 2 * 2 + M_PI * 500.0 * 500 / 4 - 500.0 * 500;
    EXPECT_NEAR(kpetest::area2(merged) / 2, expected + 500.0 * 500, 1000.0 * 635);
    PEGeom panels = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_AddLineAsPanels(panels, line, 1000));
    EXPECT_EQ(KyvexPE_GetGeomType(KyvexPE_FirstGeom(panels)), kPERect);
    PEGeom swept = KyvexPE_NewPEList();
    ASSERT_TRUE(KyvexPE_AddLineWithRect(swept, line, 1000, 400));
    PEGeom sweptArea = KyvexPE_Merge(swept, 1);
    // A 1000 by 400 rectangle is swept along both legs: the level leg covers 11000 by 400, the
    // upright one 10400 by 1000, and the 1000 by 400 they share at the corner is counted once.
    EXPECT_NEAR(kpetest::area2(sweptArea) / 2, 11000.0 * 400 + 10400.0 * 1000 - 1000.0 * 400, 1.0);
    for (PEGeom g : {line, merged, panels, sweptArea})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPERead, ExtremePointIsTheFarthestOnTrueArcs)
{
    PEGeom c = KyvexPE_NewPECircle({1000, 0}, 500, 1);
    cs_POINTREC p = KyvexPE_ExtremePt(c, 0, 0);
    EXPECT_EQ(p.x, 1500);
    EXPECT_EQ(p.y, 0);
    p = KyvexPE_ExtremePt(nullptr, 0, 0);
    EXPECT_EQ(p.x, 0);
    KyvexPE_DeleteGeom(c);
}

TEST(KyvexPERead, VertexWalk)
{
    PEGeom g = parsePolygon("1,2 3,4 5,6");
    PEVertex v = KyvexPE_FirstVtx(g);
    cs_POINTREC pt;
    ASSERT_TRUE(KyvexPE_GetVtxLoc(v, &pt));
    EXPECT_EQ(pt.x, 1);
    EXPECT_EQ(KyvexPE_PEVertex2Pt(KyvexPE_NextVtx(v)).y, 4);
    EXPECT_EQ(KyvexPE_PEVertex2Pt(KyvexPE_LastVtx(g)).x, 5);
    // The walk does not wrap round, even though the polygon is closed.
    EXPECT_EQ(KyvexPE_NextVtx(KyvexPE_LastVtx(g)), nullptr);
    EXPECT_EQ(KyvexPE_FirstVtx(nullptr), nullptr);
    KyvexPE_DeleteGeom(g);
}

// The walk ends at the chain's last vertex after every change that adds, drops or reorders
// vertices; a stale end mark would stop it early or run it past the chain.
TEST(KyvexPERead, VertexWalkEndsAtLastVertexAfterEachChange)
{
    auto walked = [](PEGeom g) {
        int count = 0;
        PEVertex last = nullptr;
        // The limit of 100 keeps a walk that misses its end from running on. It lies far above the
        // largest expected count of 8, so such a walk fails the comparison.
        for (PEVertex v = KyvexPE_FirstVtx(g); v && count < 100; v = KyvexPE_NextVtx(v), ++count)
            last = v;
        return std::make_pair(count, last == KyvexPE_LastVtx(g));
    };
    // One change to a polygon of four vertices and the number a walk must then count. The function
    // takes nothing but the geometry, so a lambda used here cannot capture.
    struct Change {
        const char* fault;
        void (*apply)(PEGeom);
        int count;
    };
    // The arc starts away from the last vertex and so adds two, its start and its end. Joining a
    // triangle gives 8, one more than the 4 + 3 vertices of the two chains.
    const Change kChanges[] = {
        {"a vertex added", [](PEGeom g) { KyvexPE_AddVtx(g, 0, 9); }, 5},
        {"closing drops a last vertex equal to the first", [](PEGeom g) { KyvexPE_AddVtx(g, 1, 2); KyvexPE_ClosePoly(g); }, 4},
        {"reversed", [](PEGeom g) { KyvexPE_Reverse(g); }, 4},
        {"an arc appended", [](PEGeom g) { KyvexPE_AddArcToLine(g, 20, 10, 5, 15, 10, 25, 10, 1); }, 6},
        {"a chain joined on", [](PEGeom g) { KyvexPE_Join(g, parsePolygon("7,0 8,1 9,0"), 1); }, 8},
    };
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.fault);
        PEGeom g = parsePolygon("1,2 3,4 5,6 7,2");
        change.apply(g);
        EXPECT_EQ(walked(g), std::make_pair(change.count, true));
        // The copy needs its own end mark: its walk must stop at the copy's last vertex, with the
        // same count as the original.
        PEGeom copy = KyvexPE_Copy(g);
        EXPECT_EQ(walked(copy), std::make_pair(change.count, true));
        KyvexPE_DeleteGeom(copy);
        KyvexPE_DeleteGeom(g);
    }
}

} // namespace
