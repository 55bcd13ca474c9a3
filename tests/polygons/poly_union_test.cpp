// The own boundary walk: meetings of two outlines, their union and subtraction.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/geom_arc.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_union.h"
#include "support/vertex_ring.h"

namespace {

// Counter-clockwise, as a union wants it.
SList* ccwSquare(int32_t x0, int32_t y0, int32_t side)
{
    return Test_Ring({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}


struct Pair {
    SList* a;
    SList* b;
    SList* records = nullptr;
    ~Pair()
    {
        Vtx_FreeList(a, 1);
        Vtx_FreeList(b, 1);
        if (records)
            Vtx_CrossFreeList(records);
    }
};

struct OverlapRow {
    GeomPoint a1, a2, b1, b2;
    int expected;
    const char* what;
};

class EdgesOverlap : public ::testing::TestWithParam<OverlapRow> {};

TEST_P(EdgesOverlap, Table)
{
    const OverlapRow& r = GetParam();
    EXPECT_EQ(PolyUnion_EdgesOverlap(r.a1, r.a2, r.b1, r.b2), r.expected) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EdgesOverlap,
    ::testing::Values(OverlapRow{{0, 0}, {0, 100}, {1, 50}, {-1, 200}, 1, "vertical, ends within a unit"},
                      OverlapRow{{0, 0}, {0, 100}, {2, 50}, {0, 200}, 0, "vertical, an end 2 units off"},
                      OverlapRow{{0, 0}, {100, 1}, {50, -1}, {300, 1}, 1, "horizontal within a unit"},
                      OverlapRow{{0, 0}, {100, 0}, {50, 2}, {300, 0}, 0, "horizontal, an end 2 units off"},
                      OverlapRow{{0, 0}, {1000, 1000}, {500, 600}, {1500, 1600}, 1, "same slope, 70 apart"},
                      OverlapRow{{0, 0}, {1000, 1000}, {500, 700}, {1500, 1700}, 0, "same slope, 141 apart"},
                      OverlapRow{{0, 0}, {1000, 1000}, {0, 0}, {1000, 1050}, 0, "slope ratio 1.05"},
                      OverlapRow{{0, 0}, {1000, 1000}, {0, 0}, {1000, 1009}, 1, "slope ratio 1.009"},
                      OverlapRow{{0, 0}, {1000, 1000}, {500, 500}, {500, 900}, 0, "slanted against vertical"}));

TEST(RemoveCollinear, MiddlesOfStraightRunsGoAndTheListStaysClosed)
{
    SList* list = Test_Ring({{0, 0}, {500, 0}, {1000, 0}, {1000, 400}, {1000, 1000}, {500, 1000}, {0, 1000}, {0, 0}});
    PolyUnion_RemoveCollinear(list);
    std::vector<GeomPoint> got;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        got.push_back(Vtx_GetPoint(v));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1].x, 1000);
    EXPECT_EQ(got[1].y, 0);
    EXPECT_EQ(got[2].x, 1000);
    EXPECT_EQ(got[2].y, 1000);
    EXPECT_EQ(got[4].x, got[0].x);
    EXPECT_EQ(got[4].y, got[0].y);
    Vtx_FreeList(list, 1);
}

// The clean as a vertex-by-vertex scan: the order the array form has to keep.
void removeCollinearByScan(SList* list)
{
    std::vector<Vertex*> ring;
    for (Vertex* v = Vtx_First(list); v && v != Vtx_Last(list); v = Vtx_Next(v))
        ring.push_back(v);
    for (bool removed = true; removed && ring.size() > 3;) {
        removed = false;
        for (size_t i = 0; i < ring.size() && ring.size() > 3; ++i) {
            const GeomPoint p = Vtx_GetPoint(ring[(i + ring.size() - 1) % ring.size()]);
            const GeomPoint c = Vtx_GetPoint(ring[i]), n = Vtx_GetPoint(ring[(i + 1) % ring.size()]);
            if (Geom_Side(p, c, n) != 0 && !(c.x == p.x && c.y == p.y))
                continue;
            Vtx_Remove(list, ring[i], 0);
            ring.erase(ring.begin() + long(i));
            removed = true;
            --i;
        }
    }
    Vtx_CloseRing(list);
}

// Rings on a coarse grid are full of straight runs, repeated points and back-and-forth spikes,
// where which vertex survives depends on the order of the tests.
TEST(RemoveCollinear, KeepsTheVerticesAScanByVertexKeeps)
{
    std::mt19937 rng(71);
    for (int ring = 0; ring < 400; ++ring) {
        const int n = 4 + int(rng() % 40);
        SList* a = Node_NewList();
        SList* b = Node_NewList();
        GeomPoint first{};
        for (int i = 0; i < n; ++i) {
            const GeomPoint p{int32_t(rng() % 4) * 100, int32_t(rng() % 4) * 100};
            if (i == 0)
                first = p;
            Vtx_Append(a, p.x, p.y, 1);
            Vtx_Append(b, p.x, p.y, 1);
        }
        Vtx_Append(a, first.x, first.y, 1);
        Vtx_Append(b, first.x, first.y, 1);
        PolyUnion_RemoveCollinear(a);
        removeCollinearByScan(b);
        std::vector<GeomPoint> got, want;
        for (const Vertex* v = Vtx_First(a); v; v = Vtx_Next(v))
            got.push_back(Vtx_GetPoint(v));
        for (const Vertex* v = Vtx_First(b); v; v = Vtx_Next(v))
            want.push_back(Vtx_GetPoint(v));
        ASSERT_EQ(got.size(), want.size()) << "ring " << ring;
        EXPECT_EQ(a->count, b->count);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y) << "ring " << ring << " vertex " << i;
        Vtx_FreeList(a, 1);
        Vtx_FreeList(b, 1);
    }
}

// A ring that collapses keeps three vertices and its closing one: the clean never makes less
// than a triangle of what it was given, however degenerate.
TEST(RemoveCollinear, ACollapsingRingStopsAtThreeVertices)
{
    const std::vector<std::vector<GeomPoint>> rings = {
        {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {0, 0}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {100, 100}, {200, 200}, {100, 100}, {300, 300}, {0, 0}},
    };
    for (size_t r = 0; r < rings.size(); ++r) {
        SList* list = Node_NewList();
        for (const GeomPoint& p : rings[r])
            Vtx_Append(list, p.x, p.y, 1);
        PolyUnion_RemoveCollinear(list);
        EXPECT_EQ(list->count, 4) << "ring " << r;
        Vtx_FreeList(list, 1);
    }
}

TEST(PolyUnionCrosses, NeedsTwoMeetingsApart)
{
    Pair overlap{ccwSquare(0, 0, 1000), ccwSquare(500, 500, 1000)};
    EXPECT_EQ(PolyUnion_Crosses(overlap.a, overlap.b), 1);
    Pair corner{ccwSquare(0, 0, 1000), ccwSquare(1000, 1000, 1000)};
    EXPECT_EQ(PolyUnion_Crosses(corner.a, corner.b), 0);
    Pair apart{ccwSquare(0, 0, 1000), ccwSquare(3000, 0, 1000)};
    EXPECT_EQ(PolyUnion_Crosses(apart.a, apart.b), 0);
    Pair inside{ccwSquare(0, 0, 1000), ccwSquare(200, 200, 100)};
    EXPECT_EQ(PolyUnion_Crosses(inside.a, inside.b), 0);
}

TEST(PolyUnionMeetings, CornerOnlyIsOneMeeting)
{
    Pair p{ccwSquare(0, 0, 1000), ccwSquare(1000, 1000, 1000)};
    EXPECT_EQ(PolyUnion_MarkMeetings(p.a, p.b, &p.records), 0);
    EXPECT_EQ(p.records->count, 1);
}

TEST(PolyUnionMeetings, CrossingEdgesGoIntoBothLists)
{
    Pair p{ccwSquare(0, 0, 1000), ccwSquare(500, 500, 1000)};
    ASSERT_EQ(PolyUnion_MarkMeetings(p.a, p.b, &p.records), 1);
    EXPECT_EQ(p.records->count, 2);
    EXPECT_EQ(p.a->count, 7);
    EXPECT_EQ(p.b->count, 7);
}

struct WalkRow {
    SList* (*a)();
    SList* (*b)();
    int subtract;
    int changed;
    double area; // of the result loop; 0 for none
    int extraLoops;
    double extraArea; // the extra loops together
    const char* what;
};

class PolyUnionWalk : public ::testing::TestWithParam<WalkRow> {};


TEST_P(PolyUnionWalk, Table)
{
    const WalkRow& r = GetParam();
    Pair p{r.a(), r.b()};
    PolyUnion_MarkMeetings(p.a, p.b, &p.records);
    SList* loops = Node_NewList();
    int changed = -1;
    SList* out = PolyUnion_Walk(nullptr, p.records, p.a, p.b, r.subtract, nullptr, &changed, 0);
    EXPECT_EQ(changed, r.changed) << r.what;
    if (r.area == 0) {
        EXPECT_EQ(out, nullptr) << r.what;
    } else {
        ASSERT_NE(out, nullptr) << r.what;
        EXPECT_DOUBLE_EQ(std::fabs(PolyEng_SignedArea(out)), r.area) << r.what;
        EXPECT_EQ(PolyEng_GetOrientation(out), -1) << r.what;
    }
    for (const Vertex* v = Vtx_First(p.a); v; v = Vtx_Next(v))
        EXPECT_EQ(v->flag & (kUnionMeeting | kUnionWalked), 0) << r.what;
    Vtx_FreeList(out, 1);
    Item_FreeList(loops);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PolyUnionWalk,
    ::testing::Values(
        WalkRow{[] { return ccwSquare(0, 0, 1000); }, [] { return ccwSquare(1000, 0, 1000); }, 0, 1, 2e6, 0, 0,
                "two squares sharing an edge give one rectangle"},
        WalkRow{[] { return ccwSquare(0, 0, 1000); }, [] { return ccwSquare(500, 500, 1000); }, 0, 1, 1.75e6, 0, 0,
                "overlapping squares"},
        WalkRow{[] { return ccwSquare(0, 0, 1000); }, [] { return ccwSquare(1000, 1000, 1000); }, 0, 0, 1e6, 0, 0,
                "touching at a corner only: A unchanged"},
        WalkRow{[] { return ccwSquare(0, 0, 1000); }, [] { return ccwSquare(5000, 0, 1000); }, 0, 0, 1e6, 0, 0,
                "apart: A unchanged"}));

} // namespace

namespace {

// The outlines meet only where one's vertices lie on the other's: the diagonal of b runs from
// corner to corner of a, every meeting an end point of both edges.
TEST(PolyUnionCrosses, MeetingsAtEndPointsCount)
{
    Pair p{ccwSquare(0, 0, 1000), Test_Ring({{0, 0}, {1000, 1000}, {2000, 0}, {0, 0}})};
    EXPECT_EQ(PolyUnion_Crosses(p.a, p.b), 1);
    EXPECT_EQ(PolyUnion_Crosses(p.b, p.a), 1);
}

struct SelfRow {
    std::vector<GeomPoint> in;
    int found;
    int count;   // vertices afterwards
    int flagged; // vertices with the meeting flag
    const char* what;
};

class InsertSelfCrossings : public ::testing::TestWithParam<SelfRow> {};

TEST_P(InsertSelfCrossings, Table)
{
    const SelfRow& r = GetParam();
    SList* list = Node_NewList();
    for (GeomPoint q : r.in)
        Vtx_Append(list, q.x, q.y, 0);
    EXPECT_EQ(PolyUnion_InsertSelfCrossings(list), r.found) << r.what;
    EXPECT_EQ(list->count, r.count) << r.what;
    int flagged = 0;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        flagged += (v->flag & kUnionMeeting) != 0;
    EXPECT_EQ(flagged, r.flagged) << r.what;
    Vtx_FreeList(list, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InsertSelfCrossings,
    ::testing::Values(SelfRow{{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {0, 0}}, 1, 7, 2,
                              "a bow-tie gets its crossing in both edges"},
                      SelfRow{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0, 5, 0, "a square has none"},
                      SelfRow{{{0, 0}, {1000, 0}, {500, 500}, {1000, 1000}, {0, 1000}, {500, 500}, {0, 0}}, 1, 7, 2,
                              "touching itself at a vertex flags both visits"},
                      SelfRow{{{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 0}, {500, -500}, {0, -500}, {0, 0}},
                              1, 9, 2, "a vertex on another edge goes into it"},
                      SelfRow{{{0, 0}, {1000, 0}, {1500, 0}, {1500, 1000}, {3000, 1000}, {3000, 0}, {500, 0}, {500, -1000},
                               {0, -1000}, {0, 0}},
                              1, 13, 6, "edges along one line take each other's ends, a straight-through vertex too"}));

} // namespace
