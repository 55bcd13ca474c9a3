/*
 * Builds small graphs whose nodes and edges stand for caller objects, then checks connectivity,
 * loop search and removal. Adding an edge brings in the nodes at its ends. Traversals leave marks
 * in the graph, so ClearStatus comes between one traversal and the next unrelated one.
 */
#include <gtest/gtest.h>

#include "geodra/sdb/scc_grf.h"

namespace {

// Caller objects are only compared by address.
char A, B, C, D, ab, bc, ca, cd, aa;

TEST(SccGrf, TriangleIsConnectedAndItsClosingEdgeIsFoundFromBothEnds)
{
    SCC_Grf graph(0, 1);
    graph.AddEdge(&ab, &A, &B, 1.0);
    graph.AddEdge(&bc, &B, &C, 1.0);
    graph.AddEdge(&ca, &C, &A, 1.0);
    EXPECT_EQ(graph.GetNodeCount(), 3);
    EXPECT_EQ(graph.IsConnectable(), 1);
    graph.ClearStatus();
    CVC_ArrayPtr loops;
    loops.Init(4);
    // The answer is 0 although loops were found; the result is what stands in the array.
    EXPECT_EQ(graph.FindLoops(loops), 0);
    ASSERT_EQ(loops.GetCount(), 2);
    // ab and ca already reach all three nodes from A, so bc is the edge that closes the loop. It
    // is met from B and from C and so is entered twice.
    EXPECT_EQ(loops.Get(0), &bc);
    EXPECT_EQ(loops.Get(1), &bc);
}

TEST(SccGrf, SeparateEdgesAreNotConnectable)
{
    SCC_Grf graph(4, 4);
    graph.AddEdge(&ab, &A, &B, 1.0);
    graph.AddEdge(&cd, &C, &D, 1.0);
    EXPECT_EQ(graph.IsConnectable(), 0);
    graph.ClearStatus();
    // MarkIsland answers how many nodes it newly covered: A and B here, then none when started
    // from B.
    EXPECT_EQ(graph.MarkIsland(graph.GetGRHNode(&A)), 2);
    EXPECT_EQ(graph.MarkIsland(graph.GetGRHNode(&B)), 0) << "already covered";
    EXPECT_EQ(graph.GetFirstUncoveredNode()->GetNode(), &C);
}

TEST(SccGrf, NodeWithEdgesLeavesOnlyWithThem)
{
    SCC_Grf graph(0, 0);
    graph.AddEdge(&ab, &A, &B, 1.0);
    graph.AddEdge(&bc, &B, &C, 1.0);
    // B still has two edges, so the plain removal refuses. The next call removes B with both
    // edges, which leaves A and C bare, and A can then be removed plainly.
    EXPECT_EQ(graph.ExcludeNode(&B), 0);
    EXPECT_EQ(graph.ExcludeNodeWithEdges(&B), 1);
    EXPECT_EQ(graph.GetEdgeCount(), 0);
    EXPECT_EQ(graph.GetNodeCount(), 2);
    EXPECT_EQ(graph.GetGRHNode(&A)->GetFirst(), nullptr);
    EXPECT_EQ(graph.ExcludeNode(&A), 1);
}

TEST(SccGrf, LoopEdgeStandsOnceInItsNodesList)
{
    SCC_Grf graph(0, 0);
    SCC_GrfEdge* loop = graph.AddEdge(&aa, &A, &A, 2.0);
    SCC_GrfNode* node = graph.GetGRHNode(&A);
    EXPECT_EQ(node->GetAdjacentNumber(), 1);
    SCC_GrfEdge* edge = nullptr;
    SCC_GrfNode* other = nullptr;
    ASSERT_EQ(node->GetNextAdjacent(edge, other), 1);
    EXPECT_EQ(edge, loop);
    EXPECT_EQ(other, node);
    // GetNextAdjacent keeps its place in the node between calls; 0 marks the end of the list.
    EXPECT_EQ(node->GetNextAdjacent(edge, other), 0);
    EXPECT_EQ(graph.IncludeEdge(&aa, &B, &C, 1.0), loop) << "an existing edge is found, nothing added";
    EXPECT_EQ(graph.GetEdgeCount(), 1);
    CVC_ArrayPtr loops;
    loops.Init(4);
    graph.FindLoops(loops);
    EXPECT_EQ(loops.GetCount(), 1) << "a loop edge is found once";
}

} // namespace
