/*
 * Tests the doubly ended list of the model together with the undo journal that records its
 * changes. Values are appended through add, nodes are removed, and data reads the list back while
 * checking its tail. A removed node passes to the journal when recording is on, and is freed at
 * once when it is off. Tests therefore close a step with Undo_EndStep before the change they want
 * to undo, and reset the journals to release the nodes held there.
 */
#include "model/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "journal_fixture.h"
#include "model/net.h"
#include "model/pin.h"

namespace {

class ListTest : public JournalTest {
protected:
    void SetUp() override
    {
        // The base class notes the memory totals before the list exists, so TearDown has to free
        // the list before the base class compares them.
        JournalTest::SetUp();
        list_ = List_Create();
    }
    void TearDown() override
    {
        freeList(list_);
        JournalTest::TearDown();
    }
    static void freeList(List* list)
    {
        if (!list)
            return;
        for (ListNode* n = list->head; n;) {
            // The successor is read first, because the node's memory is gone after List_FreeNode.
            ListNode* next = n->next;
            List_FreeNode(n);
            n = next;
        }
        List_Free(list);
    }
    // The data words of the list in order, with a check that the tail is the last node.
    std::vector<intptr_t> data() const
    {
        std::vector<intptr_t> out;
        for (ListNode* n = list_->head; n; n = n->next) {
            out.push_back(reinterpret_cast<intptr_t>(n->data));
            if (!n->next && list_->tail != n)
                out.push_back(-1);
        }
        if (!list_->head && list_->tail)
            out.push_back(-2);
        return out;
    }
    // The value itself is stored as the data pointer; it is compared but not followed.
    ListNode* add(intptr_t value) { return List_Append(&ws_, list_, nullptr, reinterpret_cast<void*>(value)); }

    List* list_ = nullptr;
};

TEST_F(ListTest, RemovingEachPositionKeepsHeadTailAndLinks)
{
    struct Row {
        int remove;
        std::vector<intptr_t> left;
    };
    const Row rows[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
    for (const Row& row : rows) {
        // The values in braces are evaluated from left to right, so the nodes are sure to stand in
        // the order 1, 2, 3.
        ListNode* nodes[3] = {add(1), add(2), add(3)};
        ListNode* after = List_Remove(&ws_, list_, nodes[row.remove]);
        EXPECT_EQ(after, row.remove < 2 ? nodes[row.remove + 1] : nullptr);
        EXPECT_EQ(data(), row.left) << "removing node " << row.remove;
        EXPECT_EQ(List_GetTail(list_)->next, nullptr);
        freeList(list_);
        list_ = List_Create();
        // Releases the removed node, which freeList could not reach because it was no longer
        // linked.
        Undo_ResetJournals(&ws_);
    }
}

TEST_F(ListTest, RemovingTheOnlyNodeEmptiesTheListAndRecordsNoNeighbours)
{
    // The link operation of the kind sees the neighbours recorded with the removal.
    static const UndoEntry* seen = nullptr;
    // The entry is copied inside the callback, so the checks do not depend on how long the journal
    // keeps it. Both variables are static because the lambda captures nothing.
    static UndoEntry copy = {};
    UndoKindOps ops = *Undo_KindOps(kUndoKindListNode);
    auto realLink = ops.link;
    static void (*link)(Workspace*, const UndoEntry*) = realLink;
    ops.link = [](Workspace* w, const UndoEntry* e) {
        seen = e;
        copy = *e;
        link(w, e);
    };
    // Replaces the operation for this test; the fixture's SetUp clears and registers the kinds
    // anew for the next one.
    Undo_RegisterKind(kUndoKindListNode, ops);

    ListNode* only = add(7);
    // Ends the step of the append, so that the undo below reverts the removal alone.
    Undo_EndStep(&ws_);
    EXPECT_EQ(List_Remove(&ws_, list_, only), nullptr);
    EXPECT_EQ(List_GetHead(list_), nullptr);
    EXPECT_EQ(List_GetTail(list_), nullptr);
    Undo_UndoStep(&ws_);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(copy.first, nullptr);
    EXPECT_EQ(copy.second, nullptr);
    EXPECT_EQ(data(), (std::vector<intptr_t>{7}));
}

TEST_F(ListTest, RemovedNodesAreFreedAtOnceOnlyWithoutAJournal)
{
    const int node = int(sizeof(ListNode));
    Undo_SetTag(&ws_, 0);
    int before = Mem_DataTotal();
    // The node is added and removed within this line, so the total must come back to its starting
    // value.
    List_Remove(&ws_, list_, add(1));
    EXPECT_EQ(Mem_DataTotal(), before) << "without a journal the node goes at once";

    Undo_SetTag(&ws_, 1);
    ListNode* n = add(2);
    // Drops the record of the append, leaving the removal as the one thing the journal holds
    // afterwards.
    Undo_ResetJournals(&ws_);
    before = Mem_DataTotal();
    List_Remove(&ws_, list_, n);
    // If the node had been freed, the total would have fallen by its full size.
    EXPECT_GT(Mem_DataTotal(), before - node) << "the journal holds the removed node";
    Undo_ResetJournals(&ws_);
    EXPECT_EQ(Mem_DataTotal(), before - node) << "and frees it when its step is discarded";
}

TEST_F(ListTest, UndoThenRedoRestoresEveryAppendAndRemoval)
{
    const std::function<void()> ops[] = {
        [this] { add(1); },
        [this] { List_Remove(&ws_, list_, list_->head); },
        [this] { List_Remove(&ws_, list_, list_->tail); },
        [this] { List_Remove(&ws_, list_, list_->head->next); },
        [this] {
            // Three removals in one step: a single undo has to bring all three nodes back.
            while (list_->head)
                List_Remove(&ws_, list_, list_->head);
        },
    };
    for (const auto& op : ops) {
        for (intptr_t v : {10, 20, 30})
            add(v);
        // Node addresses are kept, not just values, because undo must relink the same nodes rather
        // than make new ones.
        std::vector<ListNode*> before;
        for (ListNode* n = list_->head; n; n = n->next)
            before.push_back(n);
        Undo_EndStep(&ws_);
        op();
        std::vector<intptr_t> afterData = data();
        Undo_UndoStep(&ws_);
        std::vector<ListNode*> restored;
        for (ListNode* n = list_->head; n; n = n->next)
            restored.push_back(n);
        EXPECT_EQ(restored, before) << "undo brings back the very nodes in their order";
        EXPECT_EQ(data(), (std::vector<intptr_t>{10, 20, 30}));
        Undo_RedoStep(&ws_);
        EXPECT_EQ(data(), afterData);
        // Resetting comes first, so that the journal frees the nodes it holds and freeList then
        // frees those still linked.
        Undo_ResetJournals(&ws_);
        freeList(list_);
        list_ = List_Create();
    }
}

TEST_F(ListTest, RemovingANodeOfAnotherListChangesNothing)
{
    add(1);
    List* other = List_Create();
    ListNode* foreign = List_Append(&ws_, other, nullptr, nullptr);
    // Null is also the answer after removing the last node, so the refusal shows only in the
    // unchanged lists.
    EXPECT_EQ(List_Remove(&ws_, list_, foreign), nullptr);
    EXPECT_EQ(data(), (std::vector<intptr_t>{1}));
    EXPECT_EQ(other->head, foreign);
    EXPECT_EQ(List_Remove(&ws_, list_, nullptr), nullptr);
    // The append to the other list was recorded too; its record has to go before the node is
    // freed.
    Undo_ResetJournals(&ws_);
    freeList(other);
}

TEST_F(ListTest, NullArgumentsReadAsEmpty)
{
    EXPECT_EQ(List_Count(nullptr), 0);
    EXPECT_EQ(List_GetHead(nullptr), nullptr);
    EXPECT_EQ(List_GetNext(nullptr), nullptr);
    EXPECT_EQ(List_GetData(nullptr), nullptr);
    EXPECT_EQ(List_GetAux(nullptr), nullptr);
    EXPECT_EQ(List_Append(&ws_, nullptr, nullptr, nullptr), nullptr);
    // The auxiliary pointer comes before the data pointer in the arguments.
    ListNode* n = List_Append(&ws_, list_, reinterpret_cast<void*>(5), reinterpret_cast<void*>(6));
    EXPECT_EQ(List_GetAux(n), reinterpret_cast<void*>(5));
    EXPECT_EQ(List_GetData(n), reinterpret_cast<void*>(6));
    EXPECT_EQ(List_Count(list_), 1);
}

TEST_F(ListTest, TryingHeaderReportsShortMemory)
{
    // Makes the next allocation fail and no later one, so the second attempt succeeds.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(List_NewHeadTail(), nullptr);
    List* l = List_NewHeadTail();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->head, nullptr);
    List_Free(l);
    SList* s = Node_NewList();
    EXPECT_EQ(s->head, nullptr);
    EXPECT_EQ(s->count, 0);
    Node_FreeListHeader(s);
}

TEST_F(ListTest, PinLeavesItsNetsPinListWithUndo)
{
    Net net = {};
    net.pins = List_Create();
    Pin a = {}, b = {}, loose = {};
    a.net = b.net = &net;
    List_Append(&ws_, net.pins, nullptr, &a);
    List_Append(&ws_, net.pins, nullptr, &b);
    EXPECT_EQ(Net_FindPinEntry(&net, &b), net.pins->tail);
    EXPECT_EQ(Net_FindPinEntry(&net, &loose), nullptr);
    Undo_EndStep(&ws_);
    Pin_RemoveFromNet(&ws_, &a);
    // A pin without a net is accepted and changes nothing, as the count of 1 below confirms.
    Pin_RemoveFromNet(&ws_, &loose);
    EXPECT_EQ(List_Count(net.pins), 1);
    EXPECT_EQ(net.pins->head->data, &b);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(net.pins->head->data, &a);
    Net_ClearPinEntryNet(net.pins->head);
    EXPECT_EQ(Pin_GetNet(&a), nullptr);
    Net_ClearPinEntryNet(nullptr);
    // Net and pins live on the stack, so no record of them may outlast this test. The removals
    // that follow are recorded again, and the second reset frees their nodes before the header
    // goes.
    Undo_ResetJournals(&ws_);
    while (net.pins->head)
        List_Remove(&ws_, net.pins, net.pins->head);
    Undo_ResetJournals(&ws_);
    List_Free(net.pins);
}

} // namespace
