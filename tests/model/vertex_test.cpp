// Vertex-list editing one vertex at a time; the ring invariants are checked after every change.
#include "model/vertex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mem_alloc.h"
#include "journal_fixture.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

using VertexTest = JournalTest;

TEST_F(VertexTest, AppendDropsARepeatedPointOnlyWithoutAFlag)
{
    struct Row {
        int flag;
        int count;
    };
    for (Row row : {Row{0, 1}, Row{1, 2}}) {
        SList* l = Node_NewList();
        // With flag 0 the second call returns the vertex already there and the count stays 1. With
        // flag 1 the same point becomes a second vertex.
        Vertex* first = Vtx_Append(l, 5, 5, uint8_t(row.flag));
        Vertex* second = Vtx_Append(l, 5, 5, uint8_t(row.flag));
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(l->count, row.count) << "flag " << row.flag;
        EXPECT_EQ(second == first, row.count == 1);
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexTest, SingleVertexHasNoNeighboursAndLinksToItself)
{
    SList* l = MakeList({{1, 2}});
    Vertex* v = Vtx_First(l);
    EXPECT_TRUE(VertexRingValid(l));
    // The raw link of a lone vertex leads back to itself, but the readers answer null at the ends.
    // A walk that followed the raw link until null would never stop.
    EXPECT_EQ(Vtx_Next(v), nullptr);
    EXPECT_EQ(Vtx_Prev(v), nullptr);
    EXPECT_EQ(v->position, kVtxOnly);
    EXPECT_EQ(v->next, v);
    Vtx_FreeList(l, 1);
}

TEST_F(VertexTest, AppendExtendKeepsOnlyTheEndsOfStraightRuns)
{
    struct Step {
        Pt p;
        // The result is 1 when a vertex was added, 0 when the last vertex was moved to the new
        // point instead, and -1 when the point was dropped.
        int result;
    };
    // (20, -5): the turn back over the previous vertex also collapses onto the ends. A flagged
    // last vertex is never merged into, and an equal unflagged point after it is not appended.
    const Step steps[] = {{{0, 0}, 1}, {{10, 0}, 1}, {{20, 0}, 0}, {{20, 1}, -1}, {{20, 10}, 1}, {{20, 30}, 0},
                          {{20, -5}, 0}, {{30, -5, 4}, 1}, {{30, -5}, -1}};
    // Traced: (20, 0) moves the last vertex on from x 10, and (20, 1) is too close to it to count.
    // Then (20, 10) is added, and that same vertex moves to y 30 and back to y -5.
    SList* l = Node_NewList();
    for (const Step& s : steps) {
        EXPECT_EQ(Vtx_AppendExtend(l, s.p.x, s.p.y, uint8_t(s.p.flag)), s.result) << s.p;
        EXPECT_TRUE(VertexRingValid(l));
    }
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{0, 0}, {20, 0}, {20, -5}, {30, -5, 4}}));
    Vtx_FreeList(l, 1);
}

TEST_F(VertexTest, InsertNearReusesACoincidingNeighbour)
{
    struct Row {
        // This is the number of steps from the first vertex to the one the point is inserted
        // after, so 2 names the last vertex of the three.
        int at;
        Pt p;
        // A reused neighbour keeps its own coordinates and takes only the new flag: (11, 1) with
        // flag 7 turns (10, 0) into (10, 0, 7). The neighbours on both sides are candidates too,
        // as (1, -1) and (21, 0) show. After the last vertex, the flagged point (21, 0) is added
        // although it lies one unit from (20, 0).
        std::vector<Pt> expected;
    };
    const Row rows[] = {
        {1, {15, 1, 7}, {{0, 0}, {10, 0}, {15, 1, 7}, {20, 0}}},
        {1, {11, 1, 7}, {{0, 0}, {10, 0, 7}, {20, 0}}},
        {1, {1, -1, 7}, {{0, 0, 7}, {10, 0}, {20, 0}}},
        {1, {21, 0, 7}, {{0, 0}, {10, 0}, {20, 0, 7}}},
        {2, {21, 0, 7}, {{0, 0}, {10, 0}, {20, 0}, {21, 0, 7}}},
    };
    for (const Row& row : rows) {
        SList* l = MakeList({{0, 0}, {10, 0}, {20, 0}});
        Vertex* v = Vtx_First(l);
        for (int i = 0; i < row.at; ++i)
            v = Vtx_Next(v);
        Vtx_InsertNear(l, v, row.p.x, row.p.y, uint8_t(row.p.flag));
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), row.expected) << "after vertex " << row.at << " " << row.p;
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexTest, InsertBeforeKeepsTheLastVertexLastAndOpensTheList)
{
    struct Row {
        int at; // -1: null, before the first
        std::vector<Pt> expected;
    };
    const Row rows[] = {
        {2, {{0, 0}, {10, 0}, {50, 50}, {20, 0}}},
        {0, {{50, 50}, {0, 0}, {10, 0}, {20, 0}}},
        {-1, {{50, 50}, {0, 0}, {10, 0}, {20, 0}}},
    };
    for (const Row& row : rows) {
        SList* l = MakeList({{0, 0}, {10, 0}, {20, 0}});
        Vertex* v = nullptr;
        if (row.at >= 0) {
            v = Vtx_First(l);
            for (int i = 0; i < row.at; ++i)
                v = Vtx_Next(v);
        }
        // Place 0 and null must give the same list: in both cases the new vertex takes over as the
        // first. Before place 2 it goes between (10, 0) and (20, 0), and the last vertex stays
        // last.
        Vtx_InsertBefore(l, v, 50, 50, 0);
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), row.expected) << "before vertex " << row.at;
        Vtx_FreeList(l, 1);
    }
    // The lone vertex is both ends of its list. After the insertion it must be only the last one,
    // with the new vertex first.
    SList* one = MakeList({{0, 0}});
    Vtx_InsertBefore(one, Vtx_First(one), 5, 5, 0);
    EXPECT_TRUE(VertexRingValid(one));
    EXPECT_EQ(PointsOf(one), (std::vector<Pt>{{5, 5}, {0, 0}}));
    Vtx_FreeList(one, 1);
    // An empty list has no vertex to name, so null is the place to pass, and the new vertex must
    // form a valid ring by itself.
    SList* empty = Node_NewList();
    Vtx_InsertBefore(empty, nullptr, 1, 1, 0);
    EXPECT_TRUE(VertexRingValid(empty));
    Vtx_FreeList(empty, 1);
}

TEST_F(VertexTest, RemoveAtEachPositionKeepsTheRing)
{
    struct Row {
        std::vector<Pt> start;
        int remove;
        std::vector<Pt> left;
    };
    const Row rows[] = {
        {{{1, 1}, {2, 2}}, 0, {{2, 2}}},
        {{{1, 1}, {2, 2}}, 1, {{1, 1}}},
        {{{1, 1}}, 0, {}},
        {{{1, 1}, {2, 2}, {3, 3}}, 1, {{1, 1}, {3, 3}}},
        {{{1, 1}, {2, 2}, {3, 3}}, 2, {{1, 1}, {2, 2}}},
    };
    for (const Row& row : rows) {
        SList* l = Node_NewList();
        for (const Pt& p : row.start)
            Vtx_Append(l, p.x, p.y, 0);
        Vertex* v = Vtx_First(l);
        for (int i = 0; i < row.remove; ++i)
            v = Vtx_Next(v);
        // The mark is set first so that the check after the removal can tell a cleared bit from
        // one that was never there.
        v->flag = kVtxMark;
        // The neighbour is read while the vertex is still linked. For the last vertex it is null,
        // and Vtx_Remove must then return null as well.
        Vertex* next = Vtx_Next(v);
        EXPECT_EQ(Vtx_Remove(l, v, 1), next);
        EXPECT_EQ(v->flag & kVtxMark, 0) << "removal clears the mark";
        // Vtx_Remove only unlinks: the vertex stays readable, which the mark check relies on, and
        // the caller has to free it.
        Vtx_Free(v);
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), row.left);
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexTest, RemovingMarkedPlacesKeepsTheRestInOrder)
{
    struct Row {
        std::vector<Pt> start;
        // One byte for each place from the first vertex on; a nonzero byte drops the vertex at
        // that place.
        std::vector<uint8_t> drop;
        std::vector<Pt> left;
    };
    const Row rows[] = {
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {1, 0, 0, 0}, {{2, 2}, {3, 3}, {4, 4}}},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 0, 0, 1}, {{1, 1}, {2, 2}, {3, 3}}},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 1, 1, 0}, {{1, 1}, {4, 4}}},
        {{{1, 1}, {2, 2}, {3, 3}}, {1, 1, 0}, {{3, 3}}},
        {{{1, 1}, {2, 2}}, {1, 1}, {}},
        {{{1, 1}, {2, 2}, {3, 3}}, {0, 1}, {{1, 1}, {3, 3}}}, // places past the mask stay
        {{{1, 1}, {2, 2}}, {0, 0}, {{1, 1}, {2, 2}}},
    };
    for (const Row& row : rows) {
        SList* l = Node_NewList();
        for (const Pt& p : row.start)
            Vtx_Append(l, p.x, p.y, 0);
        // The mask's length is passed along because it may be shorter than the list. With {0, 1}
        // on three vertices only the second goes, so the result is 3 - 2 = 1.
        const auto gone = Vtx_RemoveMarkedPlaces(l, row.drop.data(), int32_t(row.drop.size()));
        EXPECT_EQ(gone, int32_t(row.start.size() - row.left.size()));
        EXPECT_EQ(l->count, int32_t(row.left.size()));
        EXPECT_TRUE(VertexRingValid(l));
        EXPECT_EQ(PointsOf(l), row.left);
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexTest, RemovingAVertexOfAnotherListChangesNothing)
{
    SList* a = MakeList({{1, 1}, {2, 2}});
    SList* b = MakeList({{3, 3}, {4, 4}});
    // The vertex belongs to b, so the call on a must refuse it with null. Unlinking it anyway
    // would shorten b's ring while the count was taken from a.
    EXPECT_EQ(Vtx_Remove(a, Vtx_Last(b), 0), nullptr);
    EXPECT_TRUE(VertexRingValid(a));
    EXPECT_TRUE(VertexRingValid(b));
    EXPECT_EQ(b->count, 2);
    EXPECT_EQ(Vtx_Remove(a, nullptr, 0), nullptr);
    Vtx_FreeList(a, 1);
    Vtx_FreeList(b, 1);
}

TEST_F(VertexTest, ReadersAreNullSafe)
{
    EXPECT_EQ(Vtx_Next(nullptr), nullptr);
    EXPECT_EQ(Vtx_Prev(nullptr), nullptr);
    EXPECT_EQ(Vtx_GetFlag(nullptr), 0);
    EXPECT_EQ(Vtx_GetPoint(nullptr).x, 0);
    EXPECT_EQ(Vtx_ListCount(nullptr), -1);
    EXPECT_EQ(Vtx_HasTeardrop(nullptr), 0);
    EXPECT_EQ(Vtx_Set(nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(Vtx_Append(nullptr, 1, 1, 1), nullptr);
    SList* l = MakeList({{1, 2, 3}, {4, 5, 6}});
    GeomPoint p = {};
    uint8_t flag = 0;
    // The neighbour's point and flag come back through the pointers, and the neighbour itself is
    // the return value.
    EXPECT_EQ(Vtx_NextPointOf(Vtx_First(l), &p, &flag), Vtx_Last(l));
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(flag, 6);
    // A value that no vertex here has shows whether the call wrote to the point; a zero could not
    // be told from a cleared output.
    p = GeomPoint{99, 99};
    EXPECT_EQ(Vtx_PrevPointOf(Vtx_First(l), &p, &flag), nullptr);
    EXPECT_EQ(p.x, 99) << "untouched when there is no neighbour";
    Vtx_SetTeardrop(Vtx_First(l));
    EXPECT_EQ(Vtx_HasTeardrop(Vtx_First(l)), 1);
    // The offset is added to both coordinates and the flag is kept: (4, 5) with flag 6 becomes
    // (14, -5) with flag 6.
    Vtx_Offset(Vtx_Last(l), 10, -10);
    EXPECT_EQ(PointsOf(l)[1], (Pt{14, -5, 6}));
    Vtx_FreeList(l, 1);
}

TEST_F(VertexTest, ExtentsOfTheTailFromAVertex)
{
    SList* l = MakeList({{0, 0}, {10, 5}, {-4, 8}, {3, -2}});
    Box b = {};
    // A null start takes in the whole list: x runs from -4 to 10 and y from -2 to 8.
    Vtx_ListExtents(&b, l, nullptr);
    EXPECT_EQ((std::vector<int>{b.xmin, b.ymax, b.xmax, b.ymin}), (std::vector<int>{-4, 8, 10, -2}));
    // Two steps on, only (-4, 8) and (3, -2) are measured, so xmax falls from 10 to 3 while the
    // other sides stay.
    Vtx_ListExtents(&b, l, Vtx_Next(Vtx_Next(Vtx_First(l))));
    EXPECT_EQ((std::vector<int>{b.xmin, b.ymax, b.xmax, b.ymin}), (std::vector<int>{-4, 8, 3, -2}));
    Vertex stranger = {};
    Vtx_ListExtents(&b, l, &stranger);
    EXPECT_EQ(b.xmin, kGeomEmptyBox.xmin) << "a vertex not in the list gives the empty box";
    // A list of one vertex gives a box of zeros, not a box at (5, 5) and not the empty box.
    SList* one = MakeList({{5, 5}});
    Vtx_ListExtents(&b, one, nullptr);
    EXPECT_EQ((std::vector<int>{b.xmin, b.ymax, b.xmax, b.ymin}), (std::vector<int>{0, 0, 0, 0}));
    Vtx_FreeList(one, 1);
    Vtx_FreeList(l, 1);
}

// A list whose vertices all lie on one line encloses nothing; the test is exact at the ends of the
// coordinate range, where the cross products pass 64 bits.
TEST_F(VertexTest, AllInLineIsExactAcrossTheWholeRange)
{
    // The ends are 2^32 - 1 apart, so a product of two such differences comes close to 2^64 and
    // does not fit a signed 64-bit integer.
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    struct Row {
        std::vector<Pt> points;
        bool inLine;
    } rows[] = {
        {{}, true},
        {{{5, 5}, {5, 5}, {5, 5}}, true},
        {{{0, 0}, {10, 10}, {-3, -3}, {0, 0}}, true},
        {{{0, 0}, {10, 0}, {10, 1}}, false},
        {{{kMin, kMin}, {kMax, kMax}, {0, 1}}, false},
        {{{kMin, kMin}, {kMax, kMax}, {-1, -1}}, true},
        {{{kMin, kMin}, {kMax, kMax - 1}, {kMax, kMax}}, false}, // a unit off the line, 2^32 away
        {{{kMin, kMax}, {kMax, kMin}, {kMin + 1, kMax}}, false},
    };
    for (const Row& r : rows) {
        SList* l = MakeList(r.points);
        // In the row with kMax - 1 the two products differ by only 2^32 - 1, although each is near
        // 2^64, so a rounded or wrapped result could hide the bend. Empty lists and lists of equal
        // points count as in line.
        EXPECT_EQ(Vtx_AllInLine(l), r.inLine) << r.points.size() << " points";
        Vtx_FreeList(l, 1);
    }
}

} // namespace

// A link keeps six bytes of the address: every address below 2^48 must come back whole, the
// fields beside it untouched, and the allocators must be able to tell an address it cannot hold.
TEST(VertexLinks, EveryAddressBelowTwoToThe48ComesBackWhole)
{
    // The pool hands out nodes of one fixed size, and a vertex has to fill exactly one of them.
    static_assert(sizeof(Vertex) == kMemNodeSize);
    const uint64_t addresses[] = {0, 1, 0xFFFF'FFFFu, 0x1'0000'0000u, 0x5555'AAAA'5555u, 0x7FFF'FFFF'FFF0u,
                                  0xFFFF'FFFF'FFFFu};
    for (uint64_t a : addresses) {
        // On a 32-bit build the cast would cut these addresses short and compare something else,
        // so they are skipped.
        if (sizeof(uintptr_t) == 4 && a > 0xFFFF'FFFFu)
            continue;
        auto* target = reinterpret_cast<Vertex*>(static_cast<uintptr_t>(a)); // never followed
        // The negative x and the flag with its top bit set would show a link write that spilled
        // into the fields beside it. They are checked after the link has been cleared and set
        // again.
        Vertex v = {-7, 9, 0x81, kVtxInner, target};
        EXPECT_EQ(static_cast<Vertex*>(v.next), target) << std::hex << a;
        v.next = nullptr;
        EXPECT_EQ(static_cast<Vertex*>(v.next), nullptr);
        v.next = target;
        EXPECT_TRUE(v.next == target);
        EXPECT_EQ(v.x, -7);
        EXPECT_EQ(v.y, 9);
        EXPECT_EQ(v.flag, 0x81);
        EXPECT_EQ(v.position, kVtxInner);
        EXPECT_TRUE(VtxLink::Holds(target)) << std::hex << a;
    }
    if constexpr (sizeof(uintptr_t) > 4) {
        // 2^48 is the first address that needs a 49th bit, so it is the smallest one a link has to
        // refuse.
        EXPECT_FALSE(VtxLink::Holds(reinterpret_cast<void*>(uintptr_t{1} << 48)));
        EXPECT_FALSE(VtxLink::Holds(reinterpret_cast<void*>(~uintptr_t{0})));
    }
}

TEST(VertexLinks, ALinkFollowsAsThePointerItHolds)
{
    Vertex a = {1, 2, 0, kVtxFirst, nullptr}, b = {3, 4, 0, kVtxLast, &a};
    // The two vertices point at each other, so this link can only be set once b exists. Two steps
    // from a then lead back to a, whose y is 2.
    a.next = &b;
    EXPECT_EQ(a.next->x, 3);
    EXPECT_EQ(a.next->next->y, 2);
    a.next->next->flag = 5; // writes through the link reach the vertex
    EXPECT_EQ(a.flag, 5);
    const Vertex* walk = &a;
    walk = walk->next;
    EXPECT_EQ(walk, &b);
}

#if defined(TRAZEL_ADDRESS_SANITIZER)
// When true, the test below expects the request to leave nodes behind to have no effect, and it
// skips the check on which node the pool hands out next.
constexpr bool kNodesFromHeap = true;
#else
constexpr bool kNodesFromHeap = false;
#endif

// The ending process's shut-down lets a list go without giving its nodes back: they are counted
// off the data total and never handed out again. Sanitizer builds give each one back all the same.
TEST(VertexListsAtExit, AListLeftToTheExitIsCountedOffWithoutItsNodesComingBack)
{
    for (bool leave : {false, true}) {
        SList* l = Node_NewList();
        // The x value changes with every vertex, so none is dropped as a repeat and the list holds
        // exactly 1000 nodes.
        for (int32_t i = 0; i < 1000; ++i)
            Vtx_Append(l, i, i % 7, 0);
        // The address is kept for comparison only; the node is not read through it after the list
        // has been freed.
        Vertex* lastNode = Vtx_Last(l);
        const int before = Mem_DataTotal();
        Mem_LeaveNodesToExit(leave);
        const bool left = Mem_NodesLeftToExit();
        // With 0 the header survives, so the count and the first vertex can still be read below,
        // and the header is freed separately at the end.
        Vtx_FreeList(l, 0);
        const int after = Mem_DataTotal();
        // The node is asked for while the setting still holds, since this allocation shows whether
        // the freed nodes went back to the pool.
        void* next = Mem_AllocNode();
        // The setting is not tied to a list, so it is switched off before the checks and cannot
        // carry over into later code.
        Mem_LeaveNodesToExit(false);
        EXPECT_EQ(before - after, 1000 * kMemNodeSize) << "leave " << leave;
        EXPECT_EQ(l->count, 0);
        EXPECT_EQ(Vtx_First(l), nullptr);
        EXPECT_EQ(left, leave && !kNodesFromHeap);
        // The pool hands out the node given back last first.
        if (!kNodesFromHeap) {
            // Without leaving, the last vertex's node was given back last and so comes out first.
            // When the nodes are left, the pool must hand out a different one.
            EXPECT_EQ(next == lastNode, !leave) << "leave " << leave;
        }
        Mem_FreeNode(next);
        Node_FreeListHeader(l);
    }
}
