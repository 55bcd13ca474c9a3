// The counted lists of the AOI job.
#include <gtest/gtest.h>

#include "aoi/aoi_job.h"
#include "aoi/aoi_list.h"

namespace {

// Builds short lists of texts, applies list operations to them and checks the links and the count
// afterwards. Lists clears both members when a test ends, also when an ASSERT leaves it early, so
// what is still linked needs no cleanup in the test itself. fill appends in the given order, and
// expectSound walks from head and compares what it finds with tail and count. A node taken out of
// a list is beyond the destructor's reach and is freed by the test.
struct Lists {
    AoiList<AoiText> a, b;
    ~Lists()
    {
        AoiList_Clear(&a);
        AoiList_Clear(&b);
    }
};

void fill(AoiList<AoiText>* list, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        ASSERT_TRUE(AoiList_Push(list, AoiText_New(t)));
}

// The invariants: count equals the nodes reachable, the tail's next is null, head and tail null
// exactly when empty.
void expectSound(const AoiList<AoiText>& l)
{
    int32_t n = 0;
    const AoiNode<AoiText>* last = nullptr;
    // last trails p by one node and ends as the final node reached. For an empty list it stays
    // null, which must then match tail.
    for (const AoiNode<AoiText>* p = l.head; p; p = p->next, n++)
        last = p;
    EXPECT_EQ(n, l.count);
    EXPECT_EQ(last, l.tail);
    EXPECT_EQ(l.head == nullptr, l.count == 0);
}

TEST(AoiList, RemovingTheOnlyNodeLeavesTheListEmpty)
{
    Lists l;
    fill(&l.a, {"one"});
    AoiNode<AoiText>* n = l.a.head;
    ASSERT_EQ(AoiList_DeleteNode(&l.a, n), 1);
    EXPECT_EQ(l.a.head, nullptr);
    EXPECT_EQ(l.a.tail, nullptr);
    EXPECT_EQ(l.a.count, 0);
}

TEST(AoiList, RemovingTheTailMakesItsPredecessorTheTail)
{
    Lists l;
    fill(&l.a, {"one", "two", "three"});
    AoiNode<AoiText>* tail = AoiList_PopTail(&l.a);
    ASSERT_NE(tail, nullptr);
    EXPECT_STREQ(tail->data->text, "three");
    EXPECT_STREQ(l.a.tail->data->text, "two");
    EXPECT_EQ(l.a.tail->next, nullptr);
    expectSound(l.a);
    // The popped node is in neither list now, so ~Lists will not find it. Its data goes first
    // because it is reached through the node.
    delete tail->data;
    delete tail;
}

TEST(AoiList, RemovingANodeOfAnotherListChangesNeither)
{
    Lists l;
    fill(&l.a, {"one", "two"});
    fill(&l.b, {"three"});
    EXPECT_EQ(AoiList_Remove(&l.a, l.b.head), 0);
    EXPECT_EQ(l.a.count, 2);
    EXPECT_EQ(l.b.count, 1);
    expectSound(l.a);
    expectSound(l.b);
}

TEST(AoiList, RemovingTheMiddleRelinksAroundIt)
{
    Lists l;
    fill(&l.a, {"one", "two", "three"});
    ASSERT_EQ(AoiList_DeleteNode(&l.a, l.a.head->next), 1);
    EXPECT_STREQ(l.a.head->next->data->text, "three");
    expectSound(l.a);
}

TEST(AoiList, ConcatIntoAnEmptyListTakesTheSourceCount)
{
    Lists l;
    fill(&l.b, {"one", "two"});
    AoiList_Concat(&l.a, &l.b);
    EXPECT_EQ(l.a.count, 2);
    EXPECT_EQ(l.b.count, 0);
    expectSound(l.a);
    fill(&l.b, {"three"});
    // This time the target has a tail to link behind: 2 nodes and 1 more give 3.
    AoiList_Concat(&l.a, &l.b);
    EXPECT_EQ(l.a.count, 3);
    EXPECT_STREQ(l.a.tail->data->text, "three");
    expectSound(l.a);
    AoiList_Concat(&l.a, &l.b); // from an empty source: nothing changes
    EXPECT_EQ(l.a.count, 3);
    expectSound(l.a);
}

TEST(AoiList, MoveTailIsAnUndoStackMove)
{
    Lists l;
    fill(&l.a, {"one", "two"});
    AoiList_MoveTail(&l.a, &l.b);
    EXPECT_EQ(l.a.count, 1);
    EXPECT_STREQ(l.b.head->data->text, "two");
    AoiList_MoveTail(&l.b, &l.a);
    EXPECT_STREQ(l.a.tail->data->text, "two");
    expectSound(l.a);
    expectSound(l.b);
}

TEST(AoiList, CopyIntoKeepsTheDestinationsNodesAndCopiesDeep)
{
    Lists l;
    fill(&l.a, {"keep"});
    fill(&l.b, {"one", "two"});
    ASSERT_TRUE(AoiList_CopyInto(&l.a, &l.b, [](const AoiText& t) { return AoiText_New(t.text); }));
    ASSERT_EQ(l.a.count, 3);
    EXPECT_NE(l.a.tail->data, l.b.tail->data);
    // Positions count from 1: "keep" is 1, "one" is 2 and "two" is 3, so 4 and 0 lie outside and
    // give null.
    EXPECT_STREQ(AoiList_At(&l.a, 2)->text, "one");
    EXPECT_EQ(AoiList_At(&l.a, 4), nullptr);
    EXPECT_EQ(AoiList_At(&l.a, 0), nullptr);
}

TEST(AoiList, NullListsAndNodesAreRefused)
{
    Lists l;
    EXPECT_EQ(AoiList_Append<AoiText>(nullptr, nullptr), 0);
    EXPECT_EQ(AoiList_Append<AoiText>(&l.a, nullptr), 0);
    EXPECT_EQ(AoiList_PopTail(&l.a), nullptr);
    EXPECT_EQ(AoiList_Remove<AoiText>(nullptr, l.a.head), 0);
}

} // namespace
