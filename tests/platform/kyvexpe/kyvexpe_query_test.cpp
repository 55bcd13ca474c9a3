/*
 * Asks the engine where points lie, how far apart two shapes are, how they relate and where their
 * outlines meet, and compares the answers with values worked out by hand. Two tables drive
 * parameterised tests, one row per situation, while the remaining tests build their shapes step by
 * step. Sides are -1 inside, 0 on the boundary and 1 outside, and distances to a point carry the
 * same sign. Arcs are measured on the true curve, except for the tiny ones covered by the last
 * test. Each test owns the handles it creates and deletes them, apart from pieces added to another
 * geometry, which go with it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using kpetest::parseList;
using kpetest::parsePolygon;

// A round pad of radius 1000 about the origin (two clockwise half arcs, as flashes are built)
// with a square void of half side 200.
PEGeom padWithVoid()
{
    PEGeom g = KyvexPE_NewPEPoly();
    // The first arc runs from left to right over the top and the second returns underneath, so the
    // outline is back at its start before it is closed.
    KyvexPE_AddArcToLine(g, 0, 0, 1000, -1000, 0, 1000, 0, 1);
    KyvexPE_AddArcToLine(g, 0, 0, 1000, 1000, 0, -1000, 0, 1);
    KyvexPE_ClosePoly(g);
    // The void's ring runs anticlockwise, against the pad's clockwise outline. It belongs to the
    // pad once added, and deleting the pad is the only cleanup the test does.
    KyvexPE_AddVoidLine(g, kpetest::ringGeom(kpetest::parseRing("-200,-200 200,-200 200,200 -200,200"), false));
    return g;
}

// Expected answers for one point against the pad. The void's edge is boundary just like the rim:
// 500,0 is 300 from the void and 500 from the rim, so its row expects -300 and the nearest point
// 200,0.
struct PointRow {
    const char* where;
    int32_t x, y;
    int32_t side;   // -1 inside, 0 on, 1 outside
    double d;       // signed distance
    int32_t nx, ny; // nearest boundary point
};

class PadPoints : public ::testing::TestWithParam<PointRow> {};

TEST_P(PadPoints, SideDistanceAndNearestPoint)
{
    const PointRow& row = GetParam();
    PEGeom g = padWithVoid();
    cs_POINTREC near{};
    // The start value 99 matches no row, so a call that left the distance unset would fail even
    // for points on the boundary, where 0 is expected.
    double d = 99;
    EXPECT_EQ(KyvexPE_DistToPoint(g, row.x, row.y, &near, &d), row.side) << row.where;
    // Half a unit of slack is needed for points that count as on an arc: 707,707 is 999.85 from
    // the centre, not 1000, and its row expects 0.
    EXPECT_NEAR(d, row.d, 0.5) << row.where;
    EXPECT_EQ(near.x, row.nx) << row.where;
    EXPECT_EQ(near.y, row.ny) << row.where;
    // A point on the boundary counts as in the polygon here, so sides -1 and 0 both expect a
    // non-zero answer.
    EXPECT_EQ(KyvexPE_PtInPolys(g, row.x, row.y) != 0, row.side <= 0) << row.where;
    KyvexPE_DeleteGeom(g);
}

// The row at 800,0 lies on the line joining the ends of the two half arcs. That line is no edge:
// the expected distance is the 200 to the rim, not 0.
INSTANTIATE_TEST_SUITE_P(
    SignTable, PadPoints,
    ::testing::Values(PointRow{"in the void", 0, 100, 1, 100, 0, 200},
                      PointRow{"inside, nearer the void than the rim", 500, 0, -1, -300, 200, 0},
                      PointRow{"inside, on the chord of the two half arcs", 800, 0, -1, -200, 1000, 0},
                      PointRow{"inside, below the chord", 0, -700, -1, -300, 0, -1000},
                      PointRow{"on the arc's end", 1000, 0, 0, 0, 1000, 0},
                      PointRow{"on the arc within half a unit", 707, 707, 0, 0, 707, 707},
                      PointRow{"on a void edge", 200, 50, 0, 0, 200, 50},
                      PointRow{"outside beside the arc", 1500, 0, 1, 500, 1000, 0},
                      PointRow{"outside beyond the top", 0, 1300, 1, 300, 0, 1000}));

TEST(KyvexPEQuery, ListFoldDecidesThePointSide)
{
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, parsePolygon("0,0 0,10 10,10 10,0"));
    // This square runs anticlockwise and covers x from 5 to 15, so of the first one only x from 0
    // to 5 is left.
    KyvexPE_AddGeom(list, parsePolygon("5,0 15,0 15,10 5,10")); // reversed: removes its area
    EXPECT_TRUE(KyvexPE_PtInPolys(list, 2, 5));
    EXPECT_FALSE(KyvexPE_PtInPolys(list, 7, 5));
    EXPECT_EQ(KyvexPE_DistToPoint(list, 5, 5, nullptr, nullptr), 0) << "the cut edge is boundary";
    // Members count in list order. This clockwise square comes after the cut and so fills 6 to 8
    // again; placed before it, it would be removed as well.
    KyvexPE_AddGeom(list, parsePolygon("6,4 6,6 8,6 8,4"));
    EXPECT_TRUE(KyvexPE_PtInPolys(list, 7, 5)) << "a later solid member adds its area back";
    KyvexPE_DeleteGeom(list);
}

TEST(KyvexPEQuery, LinesAreBoundaryOnly)
{
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 100, 0);
    double d = 0;
    EXPECT_EQ(KyvexPE_DistToPoint(line, 50, 0, nullptr, &d), 0);
    // A line encloses nothing, so a point off it is outside and its distance is positive.
    EXPECT_EQ(KyvexPE_DistToPoint(line, 50, 30, nullptr, &d), 1);
    EXPECT_DOUBLE_EQ(d, 30);
    // A null geometry has no boundary to be near, and the answer is outside.
    EXPECT_EQ(KyvexPE_DistToPoint(nullptr, 0, 0, nullptr, &d), 1);
    KyvexPE_DeleteGeom(line);
}

struct PairRow {
    const char* what;
    // Vertices as "x,y" pairs; " / " starts a further ring, which in the void row runs
    // anticlockwise and cuts a hole.
    const char* a;
    const char* b;
    // The gap in whole units: 0 when the shapes only touch, -1 when they share area. In the
    // diagonal row the corners 10,10 and 13,14 differ by 3 and 4, which gives 5.
    int32_t distance;
    // Shapes that merely share an edge are apart, and equal shapes are reported as b inside a.
    int32_t relation;
};

class Pairs : public ::testing::TestWithParam<PairRow> {};

TEST_P(Pairs, DistanceAndRelation)
{
    const PairRow& row = GetParam();
    PEGeom a = parseList(row.a);
    PEGeom b = parseList(row.b);
    cs_POINTREC pa, pb;
    EXPECT_EQ(KyvexPE_Distance(a, b, &pa, &pb), row.distance) << row.what;
    EXPECT_EQ(KyvexPE_Relation(a, b), row.relation) << row.what;
    KyvexPE_DeleteGeom(a);
    KyvexPE_DeleteGeom(b);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, Pairs,
    ::testing::Values(PairRow{"apart by 5", "0,0 0,10 10,10 10,0", "15,0 15,10 25,10 25,0", 5, kPERelApart},
                      PairRow{"apart diagonally by 5", "0,0 0,10 10,10 10,0", "13,14 13,20 20,20 20,14", 5,
                              kPERelApart},
                      PairRow{"sharing an edge", "0,0 0,10 10,10 10,0", "10,0 10,10 20,10 20,0", 0, kPERelApart},
                      PairRow{"crossing", "0,0 0,10 10,10 10,0", "5,5 5,15 15,15 15,5", -1, kPERelOverlap},
                      PairRow{"b inside a", "0,0 0,10 10,10 10,0", "2,2 2,4 4,4 4,2", -1, kPERelBInsideA},
                      PairRow{"a inside b", "2,2 2,4 4,4 4,2", "0,0 0,10 10,10 10,0", -1, kPERelAInsideB},
                      PairRow{"equal", "0,0 0,10 10,10 10,0", "0,0 0,10 10,10 10,0", -1, kPERelBInsideA},
                      PairRow{"b inside a touching its edge", "0,0 0,10 10,10 10,0", "0,2 0,4 4,4 4,2", -1,
                              kPERelBInsideA},
                      PairRow{"b in a's void", "0,0 0,10 10,10 10,0 / 2,2 8,2 8,8 2,8", "4,4 4,6 6,6 6,4", 2,
                              kPERelApart}));

TEST(KyvexPEQuery, CirclesMeasureOnTrueArcs)
{
    PEGeom a = KyvexPE_NewPECircle({0, 0}, 100000, 1);
    PEGeom b = KyvexPE_NewPECircle({300000, 0}, 100000, 1);
    cs_POINTREC pa, pb;
    // The centres are 300000 apart and each radius takes 100000, which leaves 100000 between the
    // nearest points at x = 100000 and x = 200000.
    EXPECT_EQ(KyvexPE_Distance(a, b, &pa, &pb), 100000);
    EXPECT_EQ(pa.x, 100000);
    EXPECT_EQ(pb.x, 200000);
    PEGeom inner = KyvexPE_NewPECircle({10000, 0}, 50000, 1);
    EXPECT_EQ(KyvexPE_Relation(a, inner), kPERelBInsideA);
    EXPECT_EQ(KyvexPE_Relation(inner, a), kPERelAInsideB);
    // The outlines never meet, since the inner circle reaches only to x = 60000, but shared area
    // still gives -1 rather than the gap between the rims.
    EXPECT_EQ(KyvexPE_Distance(a, inner, &pa, &pb), -1);
    PEGeom touching = KyvexPE_NewPECircle({200000, 0}, 100000, 1);
    EXPECT_EQ(KyvexPE_Distance(a, touching, &pa, &pb), 0);
    EXPECT_EQ(KyvexPE_Relation(a, touching), kPERelApart);
    EXPECT_EQ(pa.x, 100000);
    PEGeom tiny = KyvexPE_NewPECircle({0, 0}, 700, 1);
    EXPECT_EQ(KyvexPE_Relation(a, tiny), kPERelBInsideA) << "a circle smaller than the chord tolerance";
    PEGeom tangentInside = KyvexPE_NewPECircle({50000, 0}, 50000, 1);
    EXPECT_EQ(KyvexPE_Relation(a, tangentInside), kPERelBInsideA) << "touching the rim from inside";
    for (PEGeom g : {a, b, inner, touching, tiny, tangentInside})
        KyvexPE_DeleteGeom(g);
}

TEST(KyvexPEQuery, IntersectPointsInOrderAlongTheFirst)
{
    PEGeom sq = parsePolygon("0,0 0,10 10,10 10,0");
    PEGeom cut = KyvexPE_NewPELine();
    // The line runs upwards, so it meets the bottom edge at y = 0 before the top edge at y = 10,
    // and the points must come in that order whatever vertex the square starts from.
    KyvexPE_AddVtx(cut, 5, -5);
    KyvexPE_AddVtx(cut, 5, 15);
    PEGeom pts = KyvexPE_GetIntersectPt(cut, sq);
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(pts)), "5,0 5,10");
    EXPECT_EQ(kpetest::vertices(pts)[0].y, 0) << "ordered along the cutting line";
    PEGeom circle = KyvexPE_NewPECircle({0, 0}, 1000, 1);
    // No crossing is answered with null, not with an empty geometry.
    EXPECT_EQ(KyvexPE_GetIntersectPt(circle, cut), nullptr) << "the line lies inside the circle";
    KyvexPE_DeleteGeom(cut);
    cut = KyvexPE_NewPELine();
    KyvexPE_AddVtx(cut, 0, 500);
    KyvexPE_AddVtx(cut, 0, 1500);
    // The circle also crosses the line x = 0 at y = -1000, but the segment covers 500 to 1500, so
    // that point must not be reported.
    PEGeom crossings = KyvexPE_GetIntersectPt(circle, cut);
    ASSERT_EQ(kpetest::vertices(crossings).size(), 1u) << "only the upper crossing lies on the line";
    EXPECT_EQ(kpetest::vertices(crossings)[0].x, 0);
    EXPECT_EQ(kpetest::vertices(crossings)[0].y, 1000);
    for (PEGeom g : {sq, cut, pts, circle, crossings})
        KyvexPE_DeleteGeom(g);
}

} // namespace

// A quarter of a ring with round ends as a union leaves it: between its end caps and its outer
// arc lie arcs of one unit whose end points, rounded to whole units, put their chord's line
// across the disc. Such an arc counts as its chord: a point beside the piece, inside the outer
// arc's disc, is outside, and the piece keeps its distance to its neighbour above it.
TEST(FlatArcs, AOneUnitArcOfTheOutlineCountsAsItsChord)
{
    PEGeom g = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(g, 245345, -65740);
    KyvexPE_AddArcToLine(g, 306681, -82175, 63500, 245345, -65740, 368017, -98610, 1);
    // This arc is one unit long, from x = 368017 to 368018 at the same y. Its chord therefore lies
    // on a horizontal line through the end cap's disc, though the arc itself stays at the rim.
    KyvexPE_AddArcToLine(g, 306681, -82175, 63500, 368017, -98610, 368018, -98610, 0);
    KyvexPE_AddArcToLine(g, 0, 0, 381000, 368018, -98610, 98610, -368018, 1);
    KyvexPE_AddArcToLine(g, 0, 0, 381000, 98610, -368018, 98610, -368017, 0);
    KyvexPE_AddArcToLine(g, 82175, -306681, 63500, 98610, -368017, 65740, -245345, 1);
    KyvexPE_AddVtx(g, 97202, -234665);
    KyvexPE_AddArcToLine(g, 0, 0, 254000, 97202, -234665, 245345, -65740, 0);
    KyvexPE_ClosePoly(g);
    // This is the piece's first vertex mirrored in the x axis: 254000 from the origin, so inside
    // the disc of the outer arc but not in the piece.
    EXPECT_EQ(KyvexPE_PtInPolys(g, 245345, 65740), 0);
    // About 282843 from the origin, between the radii 254000 and 381000 and midway along the
    // quarter, so it lies in the material.
    EXPECT_EQ(KyvexPE_PtInPolys(g, 200000, -200000), 1);
    // The same piece mirrored above the x axis, as its neighbour across a gap.
    PEGeom above = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(above, 245345, 65740);
    // Mirroring reverses the winding, so the direction flags are the opposite of those above. This
    // outline has none of the one-unit arcs.
    KyvexPE_AddArcToLine(above, 306681, 82175, 63500, 245345, 65740, 368017, 98610, 0);
    KyvexPE_AddArcToLine(above, 0, 0, 381000, 368017, 98610, 98610, 368017, 0);
    KyvexPE_AddArcToLine(above, 82175, 306681, 63500, 98610, 368017, 65740, 245345, 0);
    KyvexPE_AddArcToLine(above, 0, 0, 254000, 65740, 245345, 245345, 65740, 1);
    KyvexPE_ClosePoly(above);
    cs_POINTREC a{}, b{};
    // The facing end caps are centred at y = -82175 and 82175 with radius 63500, so each stops
    // 82175 - 63500 = 18675 short of the x axis.
    EXPECT_NEAR(KyvexPE_Distance(g, above, &a, &b), 2 * 18675, 2);
    KyvexPE_DeleteGeom(g);
    KyvexPE_DeleteGeom(above);
}
