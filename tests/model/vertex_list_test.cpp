// Whole-list vertex operations; the ring invariants are checked on every list they leave.
#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "model/vertex.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

using VertexListTest = JournalTest;

// Counts from 0 and expects i to be within the list, since the walk does not check for its end. A
// negative i gives the first vertex.
Vertex* At(SList* l, int i)
{
    Vertex* v = Vtx_First(l);
    while (i-- > 0)
        v = Vtx_Next(v);
    return v;
}

TEST_F(VertexListTest, ReverseTurnsTheRingAndItsPositions)
{
    SList* l = MakeList({{1, 0}, {2, 0}, {3, 0}});
    Vtx_Reverse(l);
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{3, 0}, {2, 0}, {1, 0}}));
    // Positions belong to the place in the ring, not to the vertex, so reversing has to rewrite
    // them as well as the links: the vertex (3, 0) goes from last to first.
    EXPECT_EQ((std::vector<int>{At(l, 0)->position, At(l, 1)->position, At(l, 2)->position}),
              (std::vector<int>{kVtxFirst, kVtxInner, kVtxLast}));
    // With two vertices there is no inner one, only the two ends to swap.
    SList* two = MakeList({{1, 0}, {2, 0}});
    Vtx_Reverse(two);
    EXPECT_TRUE(VertexRingValid(two));
    EXPECT_EQ(PointsOf(two), (std::vector<Pt>{{2, 0}, {1, 0}}));
    EXPECT_EQ(Vtx_Reverse(nullptr), nullptr);
    // The second argument 1 frees the list header too; with 0 the emptied header stays usable.
    Vtx_FreeList(l, 1);
    Vtx_FreeList(two, 1);
}

TEST_F(VertexListTest, JoinDropsTheSharedPointAndKeepsTheRing)
{
    struct Row {
        std::vector<Pt> a, b, joined;
    };
    // The point where the lists meet is dropped only if place and flag agree: (5, 5) with flag 1
    // stays beside the plain (5, 5). Two lists of one vertex and empty lists on either side are
    // covered as well.
    const Row rows[] = {
        {{{0, 0}, {5, 5}}, {{5, 5}, {9, 9}}, {{0, 0}, {5, 5}, {9, 9}}},
        {{{0, 0}, {5, 5}}, {{5, 5, 1}, {9, 9}}, {{0, 0}, {5, 5}, {5, 5, 1}, {9, 9}}},
        {{}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
        {{{1, 1}}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
        {{{1, 1}}, {{2, 2}}, {{1, 1}, {2, 2}}},
        {{{1, 1}, {2, 2}}, {}, {{1, 1}, {2, 2}}},
        {{}, {{7, 7}}, {{7, 7}}},
    };
    for (const Row& row : rows) {
        SList* a = Node_NewList();
        SList* b = Node_NewList();
        for (const Pt& p : row.a)
            Vtx_Append(a, p.x, p.y, uint8_t(p.flag));
        for (const Pt& p : row.b)
            Vtx_Append(b, p.x, p.y, uint8_t(p.flag));
        EXPECT_EQ(Vtx_Join(a, b), 0);
        EXPECT_TRUE(VertexRingValid(a));
        EXPECT_TRUE(VertexRingValid(b));
        EXPECT_EQ(PointsOf(a), row.joined);
        // The vertices have moved to a, but the empty header of b still belongs to the caller and
        // is freed below.
        EXPECT_EQ(b->count, 0);
        Vtx_FreeList(a, 1);
        Vtx_FreeList(b, 1);
    }
}

TEST_F(VertexListTest, JoinFrontPutsTheSecondListFirst)
{
    SList* a = MakeList({{5, 5}, {9, 9}});
    SList* b = MakeList({{0, 0}, {5, 5}});
    // Here b is used up along with its header, so it must not be touched or freed afterwards. The
    // same holds for c in the next join.
    Vtx_JoinFrontAndFree(a, b);
    EXPECT_TRUE(VertexRingValid(a));
    EXPECT_EQ(PointsOf(a), (std::vector<Pt>{{0, 0}, {5, 5}, {9, 9}}));
    SList* c = MakeList({{20, 20}});
    Vtx_JoinAndFree(a, c);
    EXPECT_TRUE(VertexRingValid(a));
    // (20, 20) differs from the end (9, 9), so nothing is dropped: three and one make four.
    EXPECT_EQ(a->count, 4);
    Vtx_FreeList(a, 1);
}

TEST_F(VertexListTest, SplitsCutTheRingIntoTwoRings)
{
    // CutAfter divides the vertices between the lists. CutAfterCopy repeats the cut vertex at the
    // start of the second list, so both pieces reach the cut.
    enum Kind { CutAfter, CutAfterCopy, CutAt };
    struct Row {
        Kind kind;
        int at;
        std::vector<Pt> kept;
        std::vector<Pt> split; // empty: null result
    };
    const std::vector<Pt> start = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // CutAfter at 2 returns the lone (3, 3) as a list, but CutAt at 2 drops it and answers null.
    // CutAt on the last vertex removes that vertex. CutAfterCopy on either end changes nothing,
    // because one of the pieces would have a single vertex.
    const Row rows[] = {
        {CutAfter, 1, {{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}},
        {CutAfter, 2, {{0, 0}, {1, 1}, {2, 2}}, {{3, 3}}},
        {CutAfter, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}},
        {CutAfterCopy, 1, {{0, 0}, {1, 1}}, {{1, 1}, {2, 2}, {3, 3}}},
        {CutAfterCopy, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}},
        {CutAfterCopy, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}},
        {CutAt, 1, {{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}},
        {CutAt, 2, {{0, 0}, {1, 1}, {2, 2}}, {}},
        {CutAt, 3, {{0, 0}, {1, 1}, {2, 2}}, {}},
    };
    for (const Row& row : rows) {
        // A new list for each row, because the cuts change it.
        SList* l = Node_NewList();
        for (const Pt& p : start)
            Vtx_Append(l, p.x, p.y, 0);
        Vertex* v = At(l, row.at);
        SList* out = row.kind == CutAfter       ? Vtx_SplitAfter(l, v)
                     : row.kind == CutAfterCopy ? Vtx_SplitAfterCopy(l, v)
                                                : Vtx_SplitAt(l, v);
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), row.kept) << "kind " << row.kind << " at " << row.at;
        if (row.split.empty()) {
            // A null result leaves only l to be freed.
            EXPECT_EQ(out, nullptr) << "kind " << row.kind << " at " << row.at;
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_TRUE(VertexRingValid(out));
            EXPECT_EQ(PointsOf(out), row.split);
            Vtx_FreeList(out, 1);
        }
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexListTest, SplitAtTheFirstVertexReturnsTheListItself)
{
    SList* l = MakeList({{0, 0}, {1, 1}, {2, 2}});
    // The first vertex is removed and the shortened list itself is returned. The result is
    // therefore no second list, and freeing both would free the same one twice.
    EXPECT_EQ(Vtx_SplitAt(l, Vtx_First(l)), l);
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{1, 1}, {2, 2}}));
    // From two vertices one is left, which is too few to return, but l stays valid and is still
    // the caller's to free.
    EXPECT_EQ(Vtx_SplitAt(l, Vtx_First(l)), nullptr) << "one vertex left";
    EXPECT_TRUE(VertexRingValid(l));
    Vtx_FreeList(l, 1);
}

TEST_F(VertexListTest, RemoveFlaggedKeepsTheOthersOrFreesTheList)
{
    // Flagged vertices stand at the front, in the middle and at the end, so both ends of the ring
    // have to be moved.
    SList* l = MakeList({{0, 0, 2}, {1, 1}, {2, 2, 2}, {3, 3}, {4, 4, 2}});
    Vtx_RemoveFlagged(&l, 2);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{1, 1}, {3, 3}}));
    // The two vertices left have flag 0, so both go. The function takes the address of l so that
    // it can set the caller's pointer to null when it frees the list.
    Vtx_RemoveFlagged(&l, 0);
    EXPECT_EQ(l, nullptr) << "fewer than two left: the list is freed";
}

TEST_F(VertexListTest, ListFromBoxRunsRoundFromTheLowerLeft)
{
    // Box values come in the order xmin, ymax, xmax, ymin, so this one is 20 wide and 10 high. The
    // fifth vertex repeats the first to close the outline.
    SList* l = Vtx_ListFromBox(Box{0, 10, 20, 0});
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}}));
    Vtx_FreeList(l, 1);
    SList* flat = Vtx_ListFromBox(Box{5, 5, 5, 5});
    EXPECT_EQ(flat->count, 5) << "five vertices even for a point";
    Vtx_FreeList(flat, 1);
}

TEST_F(VertexListTest, CloseRingRecountAndFree)
{
    SList* l = MakeList({{0, 0, 3}, {1, 1}, {2, 2}});
    // Closing adds no vertex: the last one takes the place and flag of the first. (2, 2) is gone,
    // and the recount below still finds 3.
    Vtx_CloseRing(l);
    EXPECT_EQ(PointsOf(l).back(), (Pt{0, 0, 3}));
    // A deliberately wrong count, to show that Vtx_Recount walks the ring instead of trusting the
    // stored number.
    l->count = 99;
    Vtx_Recount(l);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(Vtx_FreeList(l, 0), 1);
    EXPECT_EQ(l->count, 0);
    EXPECT_EQ(l->head, nullptr);
    EXPECT_EQ(Vtx_FreeList(nullptr, 1), 0);
    // Closing an empty list must do nothing, as there is no first vertex to take the values from.
    Vtx_CloseRing(l);
    Node_FreeListHeader(l);
}

// A plain vertex on its predecessor goes (a flagged one stays), a run of repeats to its first, the
// last vertex too; the box, when asked, is of the vertices kept.
TEST_F(VertexListTest, DropRepeatsKeepsOneOfEachRunAndGivesTheBoxOfTheRest)
{
    struct Row {
        const char* name;
        std::vector<Pt> in, want;
        Box box;
    };
    // The boxes are again xmin, ymax, xmax, ymin: (1, 1) and (7, 2) give 1, 2, 7, 1. A single
    // vertex gives a box without extent.
    const Row rows[] = {
        {"nothing repeats", {{0, 0}, {5, -3}, {9, 4}}, {{0, 0}, {5, -3}, {9, 4}}, {0, 4, 9, -3}},
        {"a run of repeats", {{1, 1}, {1, 1}, {1, 1}, {7, 2}}, {{1, 1}, {7, 2}}, {1, 2, 7, 1}},
        {"the last repeats", {{-4, 0}, {3, 8}, {3, 8}}, {{-4, 0}, {3, 8}}, {-4, 8, 3, 0}},
        {"a flagged repeat stays", {{2, 2}, {2, 2, 1}, {6, 0}}, {{2, 2}, {2, 2, 1}, {6, 0}}, {2, 2, 6, 0}},
        {"one vertex", {{3, -7}}, {{3, -7}}, {3, -7, 3, -7}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SList* l = MakeList(r.in);
        // 99 lies outside the coordinates used in the rows, so a side of the box that was not set
        // is noticed.
        Box box{99, 99, 99, 99};
        Vtx_DropRepeats(l, &box);
        EXPECT_EQ(PointsOf(l), r.want);
        EXPECT_EQ(l->count, static_cast<int32_t>(r.want.size()));
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(std::vector<int32_t>({box.xmin, box.ymax, box.xmax, box.ymin}),
                  std::vector<int32_t>({r.box.xmin, r.box.ymax, r.box.xmax, r.box.ymin}));
        Vtx_FreeList(l, 1);
    }
    SList* empty = Node_NewList();
    // An empty list has no extent, so the caller's box must be left alone and not reset.
    Box untouched{1, 2, 3, 4};
    Vtx_DropRepeats(empty, &untouched);
    EXPECT_EQ(untouched.xmin, 1);
    EXPECT_EQ(empty->count, 0);
    Node_FreeListHeader(empty);
}

} // namespace
