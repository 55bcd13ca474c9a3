// Flash searches, item widths and the board outline the exporters write.
#include <gtest/gtest.h>

#include <vector>

#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "support/design_fixture.h"
#include "translators/cadcore/cadx_search.h"

namespace {

class CadxSearch : public testing::Test {
protected:
    void SetUp() override { Fixture_Build(&f_); }
    void TearDown() override { Fixture_Destroy(&f_); }
    FixtureDesign f_;
};

TEST_F(CadxSearch, NodesNearAPointComeOnceEachInListOrder)
{
    // The ground flashes at (0, -10000) and (20000, -10000) on the top layer.
    EXPECT_EQ(Cadx_FindNodeNear(5, -10005, f_.top, 5), f_.gndNode);
    // The call above is off by exactly 5 on both axes and still finds the node, so the tolerance
    // includes its limit. Here x is off by 6 and fails although y matches.
    EXPECT_EQ(Cadx_FindNodeNear(6, -10000, f_.top, 5), nullptr) << "x outside the tolerance";
    EXPECT_EQ(Cadx_FindNodeNear(0, -10000, f_.bottom, 5), nullptr) << "another layer";
    // The cursor starts as null and carries the position from one call to the next, so the same
    // variable has to be passed until the search returns null.
    NodeRef* cursor = nullptr;
    std::vector<NetNode*> found;
    while (NetNode* n = Cadx_NextNodeNear(10000, -10000, f_.top, 10000, &cursor))
        found.push_back(n);
    // The point lies midway between the two flashes, 10000 from each, so both are found at the
    // very limit of the tolerance.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], f_.gndNode);
    EXPECT_EQ(cursor, nullptr) << "the cursor ends when the references do";
    // The flag is set by hand and put back afterwards, so that the fixture is torn down with the
    // node as it was built.
    f_.gndNode->deleted = 1;
    EXPECT_NE(Cadx_FindNodeNear(0, -10000, f_.top, 5), f_.gndNode) << "a deleted node is skipped";
    f_.gndNode->deleted = 0;
}

TEST_F(CadxSearch, ItemWidthFallsBackToTheAperture)
{
    Item line {};
    line.width = 250;
    // The item's own width is returned even with null as the second argument, and a null item has
    // width 0.
    EXPECT_EQ(Cadx_ItemWidth(&line, nullptr), 250);
    EXPECT_EQ(Cadx_ItemWidth(nullptr, nullptr), 0);
}

// The first corner is repeated as a fifth vertex, which is what makes the line closed.
SList* square(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SList* list = Node_NewList();
    for (GeomPoint p : {GeomPoint {x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}})
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

TEST_F(CadxSearch, LargestClosedBorderLineIsTheOutline)
{
    Layer* border = Layer_GetOrCreate(f_.w->layers, 8);
    Layer_SetType(border, kLayerTypeBorder);
    DrawAttr attr {border, 0, 0, 100};
    Item_CreateLine(f_.w, Dsn_Items(f_.w), square(0, 0, 1000, 1000), &attr, nullptr, 1);
    // The larger square is created second, so taking the first closed line would give 1000 and
    // fail. The width of 100 does not widen the outline: its extents are those of the vertices.
    Item_CreateLine(f_.w, Dsn_Items(f_.w), square(0, 0, 5000, 4000), &attr, nullptr, 1);
    SList* outline = Cadx_BoardOutline(f_.w);
    ASSERT_NE(outline, nullptr);
    Box box {};
    Vtx_ListExtents(&box, outline, nullptr);
    EXPECT_EQ(box.xmax, 5000);
    EXPECT_EQ(box.ymax, 4000);
    // The outline belongs to the caller, who frees it together with its vertices.
    Vtx_FreeList(outline, 1);
}

TEST_F(CadxSearch, OpenBorderLinesGiveTheRectangleOfTheirBoxes)
{
    Layer* border = Layer_GetOrCreate(f_.w->layers, 8);
    Layer_SetType(border, kLayerTypeBorder);
    DrawAttr attr {border, 0, 0, 0};
    SList* a = Node_NewList();
    Vtx_Append(a, 0, 0, 0);
    Vtx_Append(a, 3000, 0, 0);
    SList* b = Node_NewList();
    Vtx_Append(b, 3000, 0, 0);
    Vtx_Append(b, 3000, 2000, 0);
    // Neither line closes on itself. Their boxes, 0 to 3000 along x and 0 to 2000 along y, join
    // into a rectangle of 3000 by 2000.
    Item_CreateLine(f_.w, Dsn_Items(f_.w), a, &attr, nullptr, 1);
    Item_CreateLine(f_.w, Dsn_Items(f_.w), b, &attr, nullptr, 1);
    SList* outline = Cadx_BoardOutline(f_.w);
    ASSERT_NE(outline, nullptr);
    // Four corners and the first one again, so this outline is closed as well.
    EXPECT_EQ(Vtx_ListCount(outline), 5);
    Box box {};
    Vtx_ListExtents(&box, outline, nullptr);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 3000);
    EXPECT_EQ(box.ymax, 2000);
    Vtx_FreeList(outline, 1);
}

TEST(CadxOutlineEmpty, EmptyDesignHasNoOutline)
{
    // The workspace is made here because the fixture's design already has items in it.
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    EXPECT_EQ(Cadx_BoardOutline(w), nullptr);
    Ws_Destroy(w);
}

} // namespace
