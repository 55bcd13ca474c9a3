/*
 * Flattens placed board images, single polygons and panel layers into plain lists, then checks the
 * coordinates, fills and polygon data that come out. Tests adjust the shared board and panel
 * fixture first, make the flattening call, and search the result by position, layer or aperture.
 * Item lists kept in flat_ are freed by the fixture, while pad lists and the vent clearing lists
 * are freed where they are used.
 */
#include "walk_test_fixture.h"

#include <algorithm>

#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "walk/walk_flatten.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_services.h"

namespace {

using Strings = std::vector<std::string>;

std::string point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// Gives the circle centres in list order; the layer is compared by pointer, so circles on other
// layers drop out.
Strings circlesOn(const SList* list, const Layer* layer)
{
    Strings out;
    for (const Item* i = Item_First(list); i; i = i->next)
        if (Item_GetKind(i) == kItemCircle && i->layer == layer)
            out.push_back(point(i->circle.cx, i->circle.cy));
    return out;
}

class FlattenTest : public WalkTest {
protected:
    // The list and the journals go while the workspace still exists, and the base fixture is torn
    // down last. Tests that never set flat_ pass null here.
    void TearDown() override
    {
        Item_FreeList(flat_);
        Undo_ResetJournals(w_);
        WalkTest::TearDown();
    }
    SList* flat_ = nullptr;
};

// The images stand at (1000000, 0) unturned, (3000000, 0) turned by 90 degrees and (1000000,
// 2000000) turned by 180. A board circle at (40000, 0) therefore lands at (1040000, 0), (3000000,
// 40000) and (960000, 2000000).
TEST_F(FlattenTest, BoardCircleBecomesOnePlacedCirclePerImage)
{
    flat_ = Walk_FlattenImages(w_);
    Strings circles = circlesOn(flat_, f_.d.top);
    for (const char* expected : {"1040000,0", "3000000,40000", "960000,2000000", "2500000,500000"})
        EXPECT_NE(std::find(circles.begin(), circles.end(), expected), circles.end()) << expected;
    EXPECT_EQ(circles.size(), 3u * 2 + 1) << "two board circles in three images and the symbol's";
}

// A quarter turn takes (x, y) to (3000000 - y, x), so a board box of x 20000 to 30000 and y 0 to
// 4000 becomes 4000 wide and 10000 high. The line has five vertices because the first corner is
// repeated to close it.
TEST_F(FlattenTest, RectangleInATurnedImageBecomesAClosedLineAroundTheMappedBox)
{
    flat_ = Walk_FlattenImages(w_);
    const Item* found = nullptr;
    for (const Item* i = Item_First(flat_); i && !found; i = i->next)
        if (Item_GetKind(i) == kItemLine && Vtx_ListCount(i->line.vertices) == 5 && i->box.xmin == 2996000)
            found = i;
    ASSERT_NE(found, nullptr);
    std::string points;
    for (const Vertex* v = Vtx_First(found->line.vertices); v; v = Vtx_Next(v))
        points += point(v->x, v->y) + " ";
    EXPECT_EQ(points, "2996000,20000 2996000,30000 3000000,30000 3000000,20000 2996000,20000 ");
}

TEST_F(FlattenTest, PolygonCopyKeepsItsVoidFillsNodesAndFillParameters)
{
    SList* voidOutline = Node_NewList();
    for (GeomPoint p : {GeomPoint{32000, 32000}, GeomPoint{32000, 38000}, GeomPoint{38000, 38000},
                        GeomPoint{38000, 32000}, GeomPoint{32000, 32000}})
        Vtx_Append(voidOutline, p.x, p.y, 0);
    DrawAttr top{f_.d.top, 3, 0, 0};
    Item_AddPolygon(f_.d.filled->poly.voids, voidOutline, &top, 0, kPolyPlain);
    ObjWalk* k = nullptr;
    ObjHit hit{};
    // The walk stops at the filled polygon by comparing the item behind the walker, not the hit's
    // coordinates.
    int r = Walk_ObjFirst(w_, f_.d.top, &k, &hit);
    while (r == kWalkFound && Walk_ObjGetCurrent(k) != f_.d.filled)
        r = Walk_ObjNext(w_, k, &hit);
    ASSERT_EQ(r, kWalkFound);
    // The copy needs both the hit and the walker still standing on the polygon, so the walker is
    // freed only afterwards.
    flat_ = Walk_ObjPolygonToList(w_, &hit, k);
    Walk_ObjFree(k);
    ASSERT_EQ(flat_->count, 1);
    const Item* copy = Item_First(flat_);
    EXPECT_EQ(copy->poly.option, 1);
    EXPECT_EQ(copy->poly.polyType, kPolyFilled);
    ASSERT_EQ(copy->poly.voids->count, 1);
    const Item* hole = Item_First(copy->poly.voids);
    EXPECT_EQ(hole->poly.option, -1);
    EXPECT_EQ(hole->poly.polyType, kPolyPlain);
    EXPECT_EQ(Item_OutlineOrientation(hole->poly.outline), -1) << "voids run the other way round";
    EXPECT_EQ(copy->poly.fills->count, 2);
    EXPECT_EQ(copy->poly.nodes->count, 2);
    ASSERT_NE(copy->poly.params, nullptr);
    EXPECT_EQ(copy->poly.params->word[5], 12);
}

TEST_F(FlattenTest, PolygonWhoseOutlineShrinksToThreeVerticesIsNotCopied)
{
    // The first two of the four vertices coincide. Dropping one leaves a path out to (5000, 95000)
    // and back, which encloses no area.
    SList* outline = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 90000}, GeomPoint{0, 90000}, GeomPoint{5000, 95000}, GeomPoint{0, 90000}})
        Vtx_Append(outline, p.x, p.y, 1);
    DrawAttr top{f_.d.top, 3, 0, 0};
    Item_CreatePolygon(w_, Dsn_Items(w_), outline, &top, 0, kPolyPlain, nullptr, 1);
    ObjWalk* k = nullptr;
    ObjHit hit{};
    int r = Walk_ObjFirst(w_, f_.d.top, &k, &hit);
    // The new polygon's pointer is not kept, so it is recognised by its kind and its top edge at
    // 95000.
    while (r == kWalkFound && !(hit.kind == kItemPolygon && hit.box.ymax == 95000))
        r = Walk_ObjNext(w_, k, &hit);
    ASSERT_EQ(r, kWalkFound);
    flat_ = Walk_ObjPolygonToList(w_, &hit, k);
    Walk_ObjFree(k);
    // A refused polygon still yields a list, just an empty one.
    EXPECT_EQ(flat_->count, 0);
}

TEST_F(FlattenTest, PreparedImagesNeedTheTurnedRectangleAperture)
{
    // In the image turned by 90 degrees the pad at (0, 90000) lands at (3000000 - 90000, 0), which
    // is the one position expected with aperture 14. The unturned and half-turned images must not
    // give that aperture on this layer.
    Node_Create(w_, Node_DesignList(w_), 0, 90000, f_.d.top, 13, nullptr, 1);
    f_.inst->rotation = 0.0;
    // Reset just before the call, so that the count below covers the preparation alone.
    TestAp_ResetCalls();
    Walk_PrepareAllRotatedApertures(w_);
    EXPECT_GT(TestAp_RotatedCalls(), 0);
    SList* pads = Walk_CollectPadsImages(w_);
    Strings turned;
    for (const NetNode* n = Node_First(pads); n; n = n->next)
        if (n->aperture == 14 && n->layer == f_.d.top)
            turned.push_back(point(n->x, n->y));
    EXPECT_EQ(turned, Strings{"2910000,0"}) << "the quarter-turned image asks for the turned copy";
    for (NetNode* n = Node_First(pads); n;) {
        // The successor is read before the node is freed; the list header goes last.
        NetNode* next = n->next;
        Node_Free(n);
        n = next;
    }
    Node_FreeListHeader(pads);
}

// A clear vent's outline line comes out of the panel walk marked clear, its area dark; a dark
// vent's line stays dark.
TEST_F(FlattenTest, OnlyAClearVentsOutlineLineIsMarkedClear)
{
    for (const int32_t polarity : {0, 1}) {
        f_.vent->polarity = polarity;
        // Frees the list of the pass before, null on the first pass; the last one is left to
        // TearDown.
        Item_FreeList(flat_);
        flat_ = Walk_FlattenLayerPanel(w_, f_.d.top);
        int lines = 0, polygons = 0;
        for (const Item* i = Item_First(flat_); i; i = i->next) {
            const bool clear = (i->fill & kFillClear) != 0;
            // The vent's outline is told from the panel's other lines by the y of its first
            // vertex.
            if (Item_GetKind(i) == kItemLine && i->line.vertices && Vtx_First(i->line.vertices)->y == 2990000) {
                ++lines;
                EXPECT_EQ(clear, polarity == 1) << "polarity " << polarity;
            } else if (Item_GetKind(i) == kItemPolygon) {
                ++polygons;
                EXPECT_FALSE(clear) << "the vent's area is dark, polarity " << polarity;
            } else {
                EXPECT_FALSE(clear) << "a panel object of polarity " << polarity;
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(polygons, 1);
    }
}

// The patterns clear vents clear out of their areas: only a clear vent's, on its own layers, while
// its area exists; each item on the layer and marked clear.
TEST_F(FlattenTest, VentClearingHoldsTheClearVentsPatternsMarkedClear)
{
    Pnl_Services().ventExtraItems = [](Workspace*, PanelContext*, VentPattern*) -> SList* {
        SList* extra = Node_NewList();
        // The stub's line has no layer and no clear mark, so both values checked below must come
        // from the flattening call.
        const DrawAttr a{nullptr, 3, kFillFilled, 0};
        Item_AddLine(extra, Vtx_ListFromBox(Box{0, 10, 10, 0}), &a);
        return extra;
    };
    struct Row {
        int32_t polarity;
        bool onTop;
        bool withArea;
        int count;
    };
    // The first row meets all three conditions and gives the one item; every later row breaks a
    // single condition, polarity, layer or area, and must give none.
    for (const Row& r : {Row{1, true, true, 1}, Row{0, true, true, 0}, Row{1, false, true, 0}, Row{1, true, false, 0}}) {
        f_.vent->polarity = r.polarity;
        SList* area = f_.vent->ventItems;
        if (!r.withArea)
            f_.vent->ventItems = nullptr;
        Layer* layer = r.onTop ? f_.d.top : f_.d.bottom;
        SList* clearing = Walk_FlattenLayerVentClearing(w_, layer);
        // Put back before the assertions, because a failing ASSERT leaves the test at once and the
        // vent would stay without its items.
        f_.vent->ventItems = area;
        ASSERT_NE(clearing, nullptr);
        EXPECT_EQ(clearing->count, r.count) << "polarity " << r.polarity << " top " << r.onTop << " area " << r.withArea;
        for (const Item* i = Item_First(clearing); i; i = i->next) {
            EXPECT_EQ(i->layer, layer);
            EXPECT_EQ(i->fill, kFillFilled | kFillClear);
        }
        Item_FreeList(clearing);
    }
}

} // namespace
