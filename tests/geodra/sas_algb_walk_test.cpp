// Area pieces and their walks: the corner walk both ways with its arcs, the vertex types a piece's
// marks give, the point neighbours, and the ring walks of a region.
#include <gtest/gtest.h>

#include "geodra/sas/sas_algb.h"

namespace {

// A piece (0,0) -> (100,0) -> arc about (150,0) radius 50 counter-clockwise -> (200,0).
AlgbPoly ArcPiece()
{
    AlgbPoly p;
    p.geom.corners = {SasCorner{{0, 0}, {}, 0, false}, SasCorner{{100, 0}, {150, 0}, 50, true},
                      SasCorner{{200, 0}, {}, 0, false}};
    return p;
}

TEST(AlgbPieces, ANewPieceHasOnlyFlag40)
{
    AlgbPoly p;
    EXPECT_EQ(p.flags, 0x40u);
    EXPECT_EQ(p.IsGeomCent(), 0);
    EXPECT_EQ(p.GetFirstPoint(), nullptr);
    p.flags |= AlgbPoly::kCentreMark;
    EXPECT_EQ(p.IsGeomCent(), 1);
}

TEST(AlgbPieces, TheWalkGoesForwardsForZeroAndBackwardsForNegative)
{
    AlgbPoly p = ArcPiece();
    AlgbPolyIter it;
    EXPECT_EQ(it.SetAlgbPoly(nullptr, 0), 0);
    ASSERT_EQ(it.SetAlgbPoly(&p, 0), 1);
    EXPECT_EQ(it.GetDir(), 1);
    EXPECT_EQ(it.Current()->p, SYS_Point(0, 0));
    EXPECT_EQ(it.GetNext()->p, SYS_Point(100, 0));
    SYS_Point c;
    int32_t r = 0;
    ASSERT_EQ(it.GetArc(&c, &r), 1);
    EXPECT_EQ(c, SYS_Point(150, 0));
    EXPECT_EQ(r, 50);
    EXPECT_EQ(it.GetNext()->p, SYS_Point(200, 0));
    EXPECT_EQ(it.GetArc(&c, &r), 0) << "no step after the last corner";
    EXPECT_EQ(it.GetNext(), nullptr);

    ASSERT_EQ(it.SetAlgbPoly(&p, -3), 1);
    EXPECT_EQ(it.GetDir(), -1);
    EXPECT_EQ(it.Current()->p, SYS_Point(200, 0));
    // Backwards the first step is the arc of the corner before: its radius negated.
    ASSERT_EQ(it.GetArc(&c, &r), 1);
    EXPECT_EQ(r, -50);
    EXPECT_EQ(it.GetNext()->p, SYS_Point(100, 0));
    EXPECT_EQ(it.GetArc(&c, &r), 0) << "the step to the first corner is straight";
    EXPECT_EQ(it.GetNext()->p, SYS_Point(0, 0));
    EXPECT_EQ(it.GetNext(), nullptr);
    EXPECT_EQ(it.GetFirst()->p, SYS_Point(200, 0));
    EXPECT_EQ(it.GetLast()->p, SYS_Point(0, 0));
    EXPECT_EQ(it.GetPrev()->p, SYS_Point(100, 0));
}

struct TypeRow {
    uint32_t flags;
    bool left;     // the vertex is the piece's left one
    uint32_t type; // of AreaVertex::SetPoly
    uint32_t bound; // AlgbPolyIter::GetBoundType walking away from that side
};

class AlgbVertexTypes : public ::testing::TestWithParam<TypeRow> {};

TEST_P(AlgbVertexTypes, ThePiecesMarksOnTheVertexsSideGiveItsType)
{
    AlgbPoly p = ArcPiece();
    p.flags = GetParam().flags;
    AreaVertex v, other;
    (GetParam().left ? p.left : p.right).vertex = &v;
    (GetParam().left ? p.right : p.left).vertex = &other;
    v.SetPoly(&p);
    EXPECT_EQ(v.GetVertexType(), GetParam().type);
    EXPECT_EQ(v.GetPoly(), &p);
    AlgbPolyIter it;
    p.InitIter(&v, it);
    EXPECT_EQ(it.GetDir(), GetParam().left ? 1 : -1);
    EXPECT_EQ(it.GetBoundType(), GetParam().bound);
    EXPECT_EQ(p.GetFrontVtx(&v), &other);
    EXPECT_EQ(p.GetVertexId(&v), GetParam().left ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AlgbVertexTypes,
                         ::testing::Values(TypeRow{0x40, true, 1, 0},                     // no marks
                                           TypeRow{0x8000000, true, 8, 0x8000000},        // second operand only
                                           TypeRow{0x1000000, true, 1, 0},                // output side, the other side
                                           TypeRow{0x2000000, true, 1, 0x2000000},        // output side
                                           TypeRow{0x1000000, false, 1, 0x1000000},
                                           TypeRow{0x400000, true, 2, 0x400000},          // first operand
                                           TypeRow{0x200000, false, 2, 0x200000},
                                           TypeRow{0x20000000, true, 4, 0x20000000},      // special
                                           TypeRow{0x4000000, false, 8, 0x4000000}));

TEST(AlgbPieces, PointNeighboursGiveTheRegionBetween)
{
    AlgbPoly dn, up;
    AreaVertex a, b, c;
    dn.left.vertex = &a, dn.right.vertex = &b;
    up.right.vertex = &c;
    PntNeighbours n;
    EXPECT_EQ(n.GetVtx(), nullptr);
    n.dn = &dn, n.up = &up;
    EXPECT_EQ(n.IsBoundPnt(), 0);
    EXPECT_EQ(n.GetVtx(), &a);
    EXPECT_EQ(n.GetDnVtx(), &a);
    n.up = &dn;
    EXPECT_EQ(n.IsBoundPnt(), 1);
    EXPECT_EQ(n.GetDnVtx(), &b);
    n.dn = nullptr, n.up = &up;
    EXPECT_EQ(n.GetVtx(), &c);
    EXPECT_EQ(n.GetDnVtx(), &c);
}

// Three pieces around one region: the ring walk gives the first piece, two more, then null.
TEST(AlgbPieces, TheRingWalkEndsWhereItStarted)
{
    AlgbPoly p[3];
    AreaVertex v;
    for (int k = 0; k < 3; ++k) {
        p[k].geom.corners = {SasCorner{{k * 10, 0}, {}, 0, false}, SasCorner{{k * 10 + 10, 0}, {}, 0, false}};
        p[k].left.vertex = &v;
        p[k].left.next = &p[(k + 1) % 3].left;
    }
    v.poly = &p[0];
    AreaVertexIter it;
    ASSERT_EQ(it.SetVertex(&v), 1);
    EXPECT_EQ(it.GetFirstPoly(), &p[0]);
    EXPECT_EQ(it.GetNextLeft(), &p[1]);
    EXPECT_EQ(it.GetNextLeft(), &p[2]);
    EXPECT_EQ(it.GetNextLeft(), nullptr);
    EXPECT_EQ(it.GetNumPoly(), 3);
    EXPECT_EQ(p[0].NextLeft(&v), &p[1]);
    int side = 0;
    EXPECT_EQ(p[2].NextLeft(&side), &p[0]);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(p[0].PrevRight(&v), nullptr) << "no ring on the other side";
    EXPECT_EQ(it.SetVertex(nullptr), 0);
}

// A ring of one piece with an arc: the box holds the arc's bulge, and a point in the bulge lies
// inside; a region without an outline has no ring to walk.
TEST(AlgbPieces, ArcsBulgeTheBoxAndTheOutline)
{
    AlgbPoly p, top;
    p.geom.corners = {SasCorner{{0, 100}, {}, 0, false}, SasCorner{{100, 100}, {150, 100}, 50, true},
                      SasCorner{{200, 100}, {}, 0, false}};
    top.geom.corners = {SasCorner{{0, 100}, {}, 0, false}, SasCorner{{0, 110}, {}, 0, false},
                        SasCorner{{200, 110}, {}, 0, false}, SasCorner{{200, 100}, {}, 0, false}};
    AreaVertex v;
    p.left.vertex = top.right.vertex = &v;
    p.left.next = &top.right;
    top.right.next = &p.left;
    v.poly = &p;
    AreaVertexIter it;
    it.SetVertex(&v);
    SYS_Box box;
    it.GetBox(&box);
    EXPECT_EQ(box, SYS_Box(0, 50, 200, 110));
    EXPECT_EQ(it.PointIsInOutline({150, 60}, 0), 1);
    EXPECT_EQ(it.PointIsInOutline({150, 40}, 0), 0);
    EXPECT_EQ(it.PointIsInOutline({140, 60}, 0), 1);
    EXPECT_EQ(it.PointIsInOutline({120, 60}, 0), 2) << "on the arc";
    AreaVertex outer;
    ASSERT_EQ(it.SetVertex(&outer), 1);
    EXPECT_EQ(it.GetFirstPoly(), nullptr);
    EXPECT_EQ(it.GetNumPoly(), 0);
    EXPECT_EQ(it.PointIsInArea({5, 5}, 0), 1) << "the unbounded region";
}

TEST(AlgbPieces, TheIslandListReversesInPlace)
{
    AreaVertex v;
    AlgbIsland e[3];
    for (AlgbIsland& x : e) v.InsertIsland(&x);
    EXPECT_EQ(v.GetIsland(), &e[2]);
    v.InvertIslandList();
    EXPECT_EQ(v.GetIsland(), &e[0]);
    EXPECT_EQ(e[0].next, &e[1]);
    EXPECT_EQ(e[1].next, &e[2]);
    EXPECT_EQ(e[2].next, nullptr);
}

} // namespace
