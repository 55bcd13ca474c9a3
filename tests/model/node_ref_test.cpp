#include "model/node_ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "journal_fixture.h"
#include "model/layer.h"
#include "model/net_node.h"

namespace {

class NodeRefTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        for (Layer& l : layers_)
            l.nodeRefs = Node_RefNewList();
    }
    void TearDown() override
    {
        Undo_ResetJournals(&ws_);
        for (Layer& l : layers_)
            Node_RefDeleteList(l.nodeRefs);
        JournalTest::TearDown();
    }
    void add(int i, int layer = 0)
    {
        nodes_[i].layer = &layers_[layer];
        nodes_[i].nodeRef = Node_RefAdd(&ws_, &nodes_[i], &layers_[layer]);
    }
    std::vector<NodeRef*> entries(int layer = 0) const
    {
        std::vector<NodeRef*> out;
        const NodeRefList* l = layers_[layer].nodeRefs;
        for (NodeRef* e = l->head; e; e = e->next)
            out.push_back(e);
        if (!out.empty() && l->tail != out.back())
            out.push_back(nullptr);
        return out;
    }
    NodeRefList* list(int layer = 0) { return layers_[layer].nodeRefs; }

    Layer layers_[2] = {};
    NetNode nodes_[5] = {};
};

TEST_F(NodeRefTest, FirstSkipsNodesFlaggedDeleted)
{
    for (int i = 0; i < 4; ++i)
        add(i);
    nodes_[0].deleted = 1;
    nodes_[1].deleted = 1;
    EXPECT_EQ(Node_RefFirst(list()), nodes_[2].nodeRef);
    EXPECT_EQ(Node_RefNext(nodes_[2].nodeRef), nodes_[3].nodeRef);
    nodes_[3].deleted = 1;
    EXPECT_EQ(Node_RefNext(nodes_[2].nodeRef), nullptr);
    EXPECT_EQ(Node_RefFirst(nullptr), nullptr);
    EXPECT_EQ(Node_RefNext(nullptr), nullptr);
}

TEST_F(NodeRefTest, LastFallsBackToTheLastLiveEntryWhenTheTailNamesNoNode)
{
    add(0);
    add(1);
    EXPECT_EQ(Node_RefLast(list()), nodes_[1].nodeRef);
    nodes_[1].nodeRef->node = nullptr;
    EXPECT_EQ(Node_RefLast(list()), nodes_[0].nodeRef);
    EXPECT_EQ(Node_RefLast(nullptr), nullptr);
}

TEST_F(NodeRefTest, UndoThenRedoRestoresEveryListOperation)
{
    const std::function<void()> ops[] = {
        [this] { add(4); },
        [this] { Node_RefRemove(&ws_, list(), list()->head); },
        [this] { Node_RefRemove(&ws_, list(), list()->tail); },
        [this] { Node_RefRemove(&ws_, list(), nodes_[1].nodeRef); },
        [this] {
            nodes_[0].deleted = nodes_[2].deleted = nodes_[3].deleted = 1;
            Node_RefPurgeDeleted(&ws_, list());
        },
        [this] { Node_RefFreeList(&ws_, list()); },
        [this] { Node_RefMoveLayer(&ws_, nodes_[1].nodeRef, &layers_[0], &layers_[1]); },
    };
    int row = 0;
    for (const auto& op : ops) {
        for (int i = 0; i < 4; ++i)
            add(i);
        std::vector<NodeRef*> before = entries();
        Undo_EndStep(&ws_);
        op();
        std::vector<NodeRef*> after0 = entries(0), after1 = entries(1);
        Undo_UndoStep(&ws_);
        EXPECT_EQ(entries(0), before) << "row " << row;
        EXPECT_EQ(entries(1), std::vector<NodeRef*>{}) << "row " << row;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nodes_[i].nodeRef, before[i]) << "row " << row << ": node " << i << " has its entry back";
        Undo_RedoStep(&ws_);
        EXPECT_EQ(entries(0), after0) << "row " << row;
        EXPECT_EQ(entries(1), after1) << "row " << row;
        Undo_ResetJournals(&ws_);
        for (Layer& l : layers_) {
            Node_RefDeleteList(l.nodeRefs);
            l.nodeRefs = Node_RefNewList();
        }
        for (NetNode& n : nodes_)
            n = NetNode{};
        ++row;
    }
}

TEST_F(NodeRefTest, PurgeKeepsLiveEntriesInOrderAndFixesTheTail)
{
    for (int i = 0; i < 4; ++i)
        add(i);
    nodes_[0].deleted = 1;
    nodes_[3].deleted = 1;
    Node_RefPurgeDeleted(&ws_, list());
    EXPECT_EQ(entries(), (std::vector<NodeRef*>{nodes_[1].nodeRef, nodes_[2].nodeRef}));
}

TEST_F(NodeRefTest, FreeListHandsBackOnlyWhatTheJournalHolds)
{
    add(0);
    add(1);
    EXPECT_EQ(Node_RefFreeList(&ws_, list()), nodes_[1].nodeRef);
    EXPECT_EQ(list()->head, nullptr);
    EXPECT_EQ(list()->tail, nullptr);
    recordingOff();
    add(2);
    EXPECT_EQ(Node_RefFreeList(&ws_, list()), nullptr) << "a freed entry is never handed back";
}

TEST_F(NodeRefTest, MoveLayerSetsTheNodesEntryAndLayer)
{
    add(0);
    add(1);
    NodeRef* old = nodes_[0].nodeRef;
    EXPECT_EQ(Node_RefMoveLayer(&ws_, old, &layers_[0], &layers_[1]), 1);
    EXPECT_EQ(nodes_[0].layer, &layers_[1]);
    EXPECT_EQ(entries(1), std::vector<NodeRef*>{nodes_[0].nodeRef});
    EXPECT_EQ(entries(0), std::vector<NodeRef*>{nodes_[1].nodeRef});
    EXPECT_EQ(Node_RefMoveLayer(&ws_, nodes_[1].nodeRef, &layers_[0], &layers_[0]), 1) << "same layer: nothing";
    EXPECT_EQ(entries(0), std::vector<NodeRef*>{nodes_[1].nodeRef});
    EXPECT_EQ(Node_RefMoveLayer(&ws_, nodes_[1].nodeRef, &layers_[1], &layers_[0]), 1) << "not on the old layer";
    EXPECT_EQ(nodes_[1].layer, &layers_[0]);
}

TEST_F(NodeRefTest, RemovingAnEntryOfAnotherListChangesNothing)
{
    add(0);
    add(1, 1);
    EXPECT_EQ(Node_RefRemove(&ws_, list(0), nodes_[1].nodeRef), nullptr);
    EXPECT_EQ(entries(1), std::vector<NodeRef*>{nodes_[1].nodeRef});
    EXPECT_EQ(Node_RefRemove(&ws_, list(0), nullptr), nullptr);
    EXPECT_EQ(Node_RefAppend(&ws_, nullptr, &nodes_[2]), nullptr);
    EXPECT_EQ(Node_RefAdd(&ws_, &nodes_[2], nullptr), nullptr);
}

} // namespace
