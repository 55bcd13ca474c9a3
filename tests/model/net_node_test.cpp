// Net nodes: live iteration over flagged nodes, creation, copying, spans and the purge.
#include "design_test_fixture.h"
#include "journal_fixture.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"

namespace {

class NodeListTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        recordingOff();
        layers_ = Layer_NewList();
        top_ = Layer_GetOrCreate(layers_, 0);
        nc_ = Layer_GetOrCreate(layers_, 1);
        Layer_SetType(nc_, kLayerTypeNc);
        list_ = Node_NewList();
        for (int i = 0; i < 4; ++i)
            nodes_[i] = Node_Create(&ws_, list_, i, 0, top_, i, nullptr, 1);
    }
    void TearDown() override
    {
        while (list_->head)
            Node_Delete(&ws_, list_, static_cast<NetNode*>(list_->head), 1);
        Node_FreeListHeader(list_);
        Layer_FreeAll(&ws_, layers_);
        Layer_FreeListHeader(layers_);
        JournalTest::TearDown();
    }
    LayerList* layers_ = nullptr;
    Layer* top_ = nullptr;
    Layer* nc_ = nullptr;
    SList* list_ = nullptr;
    NetNode* nodes_[4] = {};
};

TEST_F(NodeListTest, ReadersSkipFlaggedNodes)
{
    Node_SetDeleted(nodes_[0], 1);
    Node_SetDeleted(nodes_[1], 1);
    Node_SetDeleted(nodes_[3], 1);
    EXPECT_EQ(Node_First(list_), nodes_[2]);
    EXPECT_EQ(Node_Next(nodes_[2]), nullptr);
    EXPECT_EQ(Node_LastLive(list_), nodes_[2]);
    EXPECT_EQ(Node_RefFirst(top_->nodeRefs)->node, nodes_[2]);
    nodes_[2]->id = 7;
    nodes_[0]->id = 0;
    EXPECT_EQ(Node_FindById(list_, 7), nodes_[2]);
    EXPECT_EQ(Node_FindById(list_, 0), nullptr) << "id 0 is never found";
}

TEST_F(NodeListTest, AppendingAfterFlaggedTailKeepsThemForThePurge)
{
    Node_SetDeleted(nodes_[3], 1);
    NetNode* added = Node_Create(&ws_, list_, 9, 9, top_, 9, nullptr, 0);
    EXPECT_EQ(list_->count, 5);
    EXPECT_EQ(nodes_[3]->next, added) << "the flagged node stays in the chain";
    EXPECT_EQ(list_->tail, added);
    Node_PurgeDeletedInList(&ws_, list_);
    EXPECT_EQ(list_->count, 4);
    EXPECT_EQ(nodes_[2]->next, added);
    EXPECT_EQ(added->nodeRef, nullptr) << "created without entering";
}

// A row links as the same number of single bare nodes link: after a flagged tail (kept for the
// purge) and into an empty list, in order, with the list's count and tail.
TEST_F(NodeListTest, ARowOfBareNodesLinksAsSingleNodesDo)
{
    Node_SetDeleted(nodes_[3], 1);
    SList* empty = Node_NewList();
    for (SList* list : {list_, empty}) {
        const int32_t before = list->count;
        NetNode* tail = static_cast<NetNode*>(list->tail);
        ASSERT_TRUE(Node_AddBareRow(list, -10, 7, 3, 5, top_, 2));
        EXPECT_EQ(list->count, before + 3);
        NetNode* first = tail ? tail->next : static_cast<NetNode*>(list->head);
        ASSERT_NE(first, nullptr);
        int i = 0;
        for (NetNode* n = first; n; n = n->next, ++i) {
            EXPECT_EQ(n->x, -10 + 7 * i);
            EXPECT_EQ(n->y, 5);
            EXPECT_EQ(n->aperture, 2);
            EXPECT_EQ(n->nodeRef, nullptr);
            if (!n->next) {
                EXPECT_EQ(list->tail, n);
            }
        }
        EXPECT_EQ(i, 3);
        EXPECT_TRUE(Node_AddBareRow(list, 0, 1, 0, 0, top_, 0)) << "an empty row adds nothing";
        EXPECT_EQ(list->count, before + 3);
    }
    EXPECT_EQ(nodes_[3]->next->x, -10) << "the flagged node stays in the chain";
    EXPECT_FALSE(Node_AddBareRow(nullptr, 0, 1, 3, 0, top_, 0));
    Node_FreeBareList(empty);
}

TEST_F(NodeListTest, CopyTakesLiveNodesWithTheirSpan)
{
    Node_SetDeleted(nodes_[1], 1);
    nodes_[2]->spanKind = 1;
    nodes_[2]->spanType = 5;
    nodes_[2]->flags = kNodeMark | kNodeTeardrop;
    SList* copy = Node_NewList();
    Node_CopyList(&ws_, copy, list_, 0);
    EXPECT_EQ(copy->count, 3);
    NetNode* c2 = Node_Next(Node_First(copy));
    EXPECT_EQ(c2->spanKind, 1);
    EXPECT_EQ(c2->spanType, 5);
    EXPECT_EQ(c2->flags, 0) << "marks and teardrop bits are not copied";
    Node_FreeList(&ws_, copy, 0);
}

TEST_F(NodeListTest, SpanningNodeLiesOnEveryLayerButNc)
{
    Layer* other = Layer_GetOrCreate(layers_, 2);
    NetNode* n = Node_AddBare(list_, 0, 0, top_, 1);
    EXPECT_EQ(n->spanKind, 0);
    EXPECT_EQ(n->spanType, 31);
    EXPECT_EQ(Node_LiesOnLayer(n, other), 0);
    n->spanKind = 1;
    EXPECT_EQ(Node_LiesOnLayer(n, other), 1);
    EXPECT_EQ(Node_LiesOnLayer(n, nc_), 0);
    Node_DeleteOnLayerInList(&ws_, list_, other);
    EXPECT_EQ(list_->count, 5) << "deleting by layer looks at the own layer only";
}

TEST_F(DesignTest, PurgeDeletesANetLeftEmptyAndGoesOn)
{
    Net* after = f_.flagged->next;
    Node_PurgeDeleted(w_);
    EXPECT_EQ(Net_FindByName(w_, "FLAGGED"), nullptr);
    EXPECT_EQ(after, nullptr) << "FLAGGED is the last net";
    EXPECT_NE(Net_FindByName(w_, "GND"), nullptr);
    EXPECT_EQ(Node_DesignList(w_)->count, 2);
}

} // namespace
