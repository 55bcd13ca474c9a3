// The temporary vertex family and crossing lists.
#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "model/vertex.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

using VertexTempTest = JournalTest;

TEST_F(VertexTempTest, TemporaryListsCountInTheTemporaryTotalOnly)
{
    int data = Mem_DataTotal();
    const int64_t font = Mem_FontTotal();
    SList* l = Vtx_NewTempList();
    ASSERT_NE(l, nullptr);
    // Both equal points must stay: the temporary append makes a vertex each time, where Vtx_Append
    // would hand back the existing one for an unflagged repeat.
    Vtx_AppendTemp(l, 0, 0, 0);
    Vtx_AppendTemp(l, 0, 0, 0);
    Vtx_AppendTemp(l, 10, 0, 0);
    // The new vertex goes between the two equal ones, so mid is place 1. The insertion after the
    // last vertex must in turn make its vertex the new end of the list.
    Vertex* mid = Vtx_InsertAfterTemp(l, Vtx_First(l), 0, 0, 0);
    Vtx_InsertAfterTemp(l, Vtx_Last(l), 20, 0, 0);
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(PointsOf(l), (std::vector<Pt>{{0, 0}, {0, 0}, {10, 0}, {20, 0}})) << "no coincidence checks";
    EXPECT_EQ(Mem_DataTotal(), data);
    EXPECT_GT(Mem_FontTotal(), font);
    // Removal returns the vertex that followed the removed one. Here that is the second (0, 0),
    // which becomes the first vertex's neighbour again.
    Vertex* after = Vtx_RemoveTemp(l, mid, 0);
    EXPECT_EQ(after, Vtx_Next(Vtx_First(l)));
    EXPECT_TRUE(VertexRingValid(l));
    Vtx_FreeTempList(l);
    EXPECT_EQ(Mem_FontTotal(), font);
}

TEST_F(VertexTempTest, ShortTemporaryHeapLinksNothing)
{
    SList* l = Vtx_NewTempList();
    Vtx_AppendTemp(l, 1, 1, 0);
    // The failure is armed directly before each call that has to fail, so the list and its single
    // vertex already exist and can be checked for damage afterwards.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Vtx_AppendTemp(l, 2, 2, 0), nullptr);
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Vtx_InsertAfterTemp(l, Vtx_First(l), 2, 2, 0), nullptr);
    EXPECT_EQ(l->count, 1);
    EXPECT_TRUE(VertexRingValid(l));
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Vtx_NewTempList(), nullptr);
    Vtx_FreeTempList(l);
    Vtx_FreeTempList(nullptr);
}

TEST_F(VertexTempTest, CrossingListAppendsRemovesAndFrees)
{
    SList* list = Node_NewList();
    // The crossings only point at these two vertices. They live on the stack, so neither removing
    // a crossing nor freeing the list may release them.
    Vertex a = {}, b = {};
    VtxCross* first = Vtx_CrossAppend(list, 7, 1, 2, &a, &b);
    VtxCross* second = Vtx_CrossAppend(list, 8, 3, 4, &b, &a);
    Vtx_CrossAppend(list, 9, 5, 6, nullptr, nullptr);
    int32_t tag = 0;
    GeomPoint p = {};
    Vertex* va = nullptr;
    Vertex* vb = nullptr;
    Vtx_CrossGet(second, &tag, &p, &va, &vb);
    EXPECT_EQ(tag, 8);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(va, &b);
    EXPECT_EQ(vb, &a);
    // Taking out the middle crossing returns the one after it, which is the tail here. Both links
    // around the gap must then join the first crossing to the tail.
    EXPECT_EQ(Vtx_CrossRemove(list, second), list->tail);
    EXPECT_EQ(first->next, list->tail);
    EXPECT_EQ(static_cast<VtxCross*>(list->tail)->previous, first);
    EXPECT_EQ(list->count, 2);
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Vtx_CrossAppend(list, 1, 1, 1, nullptr, nullptr), nullptr);
    Vtx_CrossFreeList(list);
}

} // namespace
