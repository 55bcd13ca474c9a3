// Selection items: the per-kind accessors, the derived ones, highlighting, snap points and
// extents of the record kinds, and selection groups.
#include "picking/sel_access.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "picking/pick.h"
#include "picking/sel_group.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/marker_point.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "support/panel_fixture.h"

namespace {

// Each test gets a freshly built panel and checks the selection item calls against the records in
// it. Items are made through item(), which notes them in made_, and their data words are raw
// pointers into the panel or to a test's own locals. TearDown therefore goes in a fixed order:
// items first, then the panel they point into, and the item pool last.
class SelAccessTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        PanelFixture_Build(&p_);
        w_ = p_.w;
        d_ = &p_.d;
    }
    void TearDown() override
    {
        for (SelItem* i : made_)
            SelList_ReleaseItem(i);
        PanelFixture_Destroy(&p_);
        SelList_ReleasePool();
    }
    // Words that are not given stay null. The item is released by TearDown through made_, so a
    // test must not release it or hand it to a list that will.
    SelItem* item(int32_t kind, void* d0, void* d1 = nullptr, void* d2 = nullptr, void* d3 = nullptr)
    {
        made_.push_back(SelList_NewItem(kind, d0, d1, d2, d3));
        return made_.back();
    }
    PanelFixture p_;
    // Both pointers are borrowed from p_ and hold only between SetUp and TearDown.
    FixtureDesign* d_ = nullptr;
    Workspace* w_ = nullptr;
    std::vector<SelItem*> made_;
};

TEST_F(SelAccessTest, AccessorsAnswerTheirKindsWordsOnly)
{
    // Only the addresses matter: a, b, c and e stand for data words 0 to 3, so the expected
    // address tells which word an accessor must read for that kind. Sel_ItemLayer, for example,
    // reads word 3 of an object, word 2 of a via and word 0 of an NC point.
    int a = 0, b = 0, c = 0, e = 0;
    struct Row {
        void* (*get)(const SelItem*);
        int32_t kind;
        // Null marks a kind the accessor must refuse.
        void* expected;
    } rows[] = {
        {Sel_ItemComponent, kSelCompNode, &a}, {Sel_ItemComponent, kSelObject, nullptr},
        {Sel_ItemPartDef, kSelPartPin, &a},    {Sel_ItemObject, kSelVoid, &b},
        {Sel_ItemObject, kSelComponent, nullptr}, {Sel_ItemVoid, kSelVoidSegment, &c},
        {Sel_ItemList, kSelPolySegment, &a},   {Sel_ItemList, kSelNcElement, nullptr},
        {Sel_ItemLayer, kSelObject, &e},       {Sel_ItemLayer, kSelVia, &c},
        {Sel_ItemLayer, kSelNcPoint, &a},      {Sel_ItemMarker, kSelMarker, &a},
        {Sel_ItemNode, kSelNet, &c},           {Sel_ItemNode, kSelCompNode, &b},
        {Sel_ItemPin, kSelPin, &b},            {Sel_ItemFixture, kSelToolPin, &b},
        {Sel_ItemFixture, kSelGridPoint, nullptr}, {Sel_ItemTestPoint, kSelTestPoint, &a},
        {Sel_ItemToolPin, kSelProbe, nullptr}, {Sel_ItemFixtureItem, kSelProbe, &a},
        {Sel_ItemGridPoint, kSelGridPoint, &a}, {Sel_ItemVia, kSelNet, &c},
        {Sel_ItemVia, kSelVia, &b},            {Sel_ItemViaList, kSelVia, &a},
        {Sel_ItemVertex, kSelSegment, &c},     {Sel_ItemVertex, kSelVoidVertex, &e},
        {Sel_ItemNcElement, kSelNcPoint, &b},  {Sel_ItemNcPoint, kSelNcPoint, &c},
        {Sel_ItemSymbolInstance, kSelSymbolInst, &b}, {Sel_ItemDrillSeqList, kSelDrillSeq, &a},
        {Sel_ItemDrill, kSelDrill, &b},        {Sel_ItemImageList, kSelImage, &a},
        {Sel_ItemImage, kSelDrill, nullptr},
    };
    // All four words are filled for every row, so reading the wrong word gives another address and
    // skipping the kind check gives a non-null one.
    for (const Row& r : rows)
        EXPECT_EQ(r.get(item(r.kind, &a, &b, &c, &e)), r.expected) << "kind " << r.kind;
    EXPECT_EQ(Sel_ItemObject(nullptr), nullptr);
    // A setter answers 0 for a kind without that word and 1 when it has stored the pointer.
    EXPECT_EQ(Sel_SetItemObject(item(kSelComponent, &a), &b), 0);
    SelItem* node = item(kSelNode, &a);
    EXPECT_EQ(Sel_SetItemNode(node, &b), 1);
    EXPECT_EQ(Sel_ItemNode(node), &b);
}

TEST_F(SelAccessTest, DerivedAccessorsReadTheObjects)
{
    EXPECT_EQ(Sel_ItemNet(item(kSelObject, d_->gnd->objects, d_->gndLine)), d_->gnd);
    EXPECT_EQ(Sel_ItemNet(item(kSelNode, d_->gndNode)), d_->gnd);
    EXPECT_EQ(Sel_ItemNet(item(kSelVia, d_->gnd->vias, d_->gndVia)), d_->gnd);
    EXPECT_EQ(Sel_ItemNet(item(kSelObject, nullptr, d_->line)), nullptr) << "a free object";
    // The item's own layer word is null here, so the layer must come from the object itself. For
    // an NC element the answer is the item's first word.
    EXPECT_EQ(Sel_ItemObjectLayer(item(kSelObject, nullptr, d_->gndLine)), d_->top);
    EXPECT_EQ(Sel_ItemObjectLayer(item(kSelNcElement, d_->nc, p_.boardDrill)), d_->nc);
    GeomPoint via = Sel_ItemPosition(item(kSelVia, d_->gnd->vias, d_->gndVia));
    EXPECT_EQ(via.x, 10000);
    EXPECT_EQ(via.y, -10000);
    Pin* a1 = Comp_GetPins(d_->u2)->first;
    GeomPoint pin = Sel_ItemPosition(item(kSelPin, d_->u2, a1));
    EXPECT_EQ(pin.x, 157000) << "placed through its component";
    // A marker item without a record gives a zero position instead of reading through the null.
    EXPECT_EQ(Sel_ItemPosition(item(kSelMarker, nullptr)).x, 0);
}

// Highlighting the record kinds sets their own bytes; markers keep none and stop a list's walk.
TEST_F(SelAccessTest, HighlightOfRecordKinds)
{
    SymbolDef* sym = w_->design->editSymbol;
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&sym->drillFirst, &sym->drillLast, 0, 0);
    SelItem* e = item(kSelNcElement, d_->nc, p_.boardMill);
    SelItem* dr = item(kSelDrill, &sym->drillFirst, drill);
    SelItem* img = item(kSelImage, &p_.panel->images, p_.images[0]);
    SelItem* inst = item(kSelSymbolInst, &p_.panel->firstSymbol, p_.inst);
    for (SelItem* i : {e, dr, img, inst}) {
        EXPECT_EQ(Sel_HighlightItem(i), 1) << i->kind;
    }
    EXPECT_EQ(p_.boardMill->highlight, 1);
    EXPECT_EQ(Sel_IsItemHighlighted(e), 1);
    EXPECT_EQ(Sel_IsItemHighlighted(dr), 1);
    EXPECT_EQ(p_.images[0]->highlight, 1);
    // A symbol instance keeps its highlight as bit 0x80 of its flags, while the mill element and
    // the image have a field of their own.
    EXPECT_TRUE(p_.inst->flags & 0x80);
    EXPECT_EQ(Sel_UnhighlightItem(dr), 1);
    EXPECT_EQ(Sel_IsItemHighlighted(dr), 0);
    MarkerPoint m{1, 0, 0, 0, 0, nullptr};
    EXPECT_EQ(Sel_HighlightItem(item(kSelMarker, &m)), 0);
}

// A void vertex lights its vertex and the polygon; the void's last vertex lights its first too.
TEST_F(SelAccessTest, VoidVertexHighlight)
{
    Item* v = Item_First(d_->polygon->poly.voids);
    Vertex* last = Vtx_Last(v->poly.outline);
    // The item names only the last vertex, so the mark expected on the first one must come from
    // the highlight call itself.
    SelItem* i = item(kSelVoidVertex, nullptr, d_->polygon, v, last);
    EXPECT_EQ(Sel_HighlightItem(i), 1);
    EXPECT_TRUE(Vtx_First(v->poly.outline)->flag & 0x80);
    EXPECT_TRUE(d_->polygon->kind & kItemMark);
    EXPECT_EQ(Sel_IsItemHighlighted(i), 1);
    EXPECT_EQ(Sel_UnhighlightItem(i), 1);
    // Unhighlighting has to undo every mark, including the one on the first vertex, so the whole
    // outline is walked and not just the item's vertex.
    for (Vertex* x = Vtx_First(v->poly.outline); x; x = Vtx_Next(x))
        EXPECT_FALSE(x->flag & 0x80);
    EXPECT_FALSE(d_->polygon->kind & kItemMark);
}

TEST_F(SelAccessTest, SnapPointsOfRecordKinds)
{
    GeomPoint p{};
    MarkerPoint m{1, 0, 0, 700, 800, nullptr};
    EXPECT_EQ(Sel_NearestPoint(w_, 0, 0, 10, item(kSelMarker, &m), &p), kSelSnapped) << "no range test";
    EXPECT_EQ(p.x, 700);
    SelItem* mill = item(kSelNcElement, d_->nc, p_.boardMill);
    // The query is 50 units off the path, inside the range of 100; the later one at y = 51000 is
    // 1000 off and finds nothing.
    EXPECT_EQ(Sel_NearestPoint(w_, 20000, 50050, 100, mill, &p), kSelSnapped);
    EXPECT_EQ(p.x, 20000);
    EXPECT_EQ(p.y, 50000) << "the nearest point of the path's segment";
    EXPECT_EQ(Sel_NearestPoint(w_, 20000, 51000, 100, mill, &p), kSelNoSnap);
    SymbolDef* sym = w_->design->editSymbol;
    NcDrillSequence* seq = Nc_AddDrillSequence(&sym->drillSeqFirst, &sym->drillSeqLast, 0, 0, 10000, 0);
    // The query lies 5000 from both ends of the sequence, far beyond the range of 10, and still
    // snaps, so the range does not limit this kind either.
    EXPECT_EQ(Sel_NearestPoint(w_, 5000, 0, 10, item(kSelDrillSeq, &sym->drillSeqFirst, seq), &p), kSelSnapped);
    EXPECT_EQ(p.x, 10000) << "a tie goes to the end point";
}

TEST_F(SelAccessTest, ExtentsOfRecordKinds)
{
    Box b{};
    ASSERT_EQ(SelList_ItemExtents(w_, item(kSelNcPoint, d_->nc, p_.boardDrill, Nc_GetElementFirstPoint(p_.boardDrill)), &b),
              0)
        << "without the query registered";
    // The query is registered in services shared beyond this test, which is why it is set back to
    // null at the end.
    Model_Services().itemExtents = [](Workspace* w, const SelItem* i, Box* out) { return Sel_RecordExtents(w, i, out); };
    ASSERT_EQ(SelList_ItemExtents(w_, item(kSelNcPoint, d_->nc, p_.boardDrill, Nc_GetElementFirstPoint(p_.boardDrill)), &b),
              1);
    // The box reaches 12700 to each side of the hit at (10000, 10000), giving xmin -2700 and ymax
    // 22700.
    EXPECT_EQ(b.xmin, 10000 - 12700);
    EXPECT_EQ(b.ymax, 10000 + 12700);
    w_->settings->symDrillDisplaySize = 2000;
    SymbolDef* sym = w_->design->editSymbol;
    NcDrillSequence* seq = Nc_AddDrillSequence(&sym->drillSeqFirst, &sym->drillSeqLast, 0, 0, 10000, 0);
    ASSERT_EQ(SelList_ItemExtents(w_, item(kSelDrillSeq, &sym->drillSeqFirst, seq), &b), 1);
    // Half the display size of 2000 is added around both ends: 0 - 1000 and 10000 + 1000.
    EXPECT_EQ(b.xmin, -1000);
    EXPECT_EQ(b.xmax, 11000);
    EXPECT_EQ(SelList_ItemExtents(w_, item(kSelMarker, nullptr), &b), 0);
    Model_Services().itemExtents = nullptr;
}

// The board drill's plated hits stand at x = 10000, 20000, 30000 (y = 10000).
TEST_F(SelAccessTest, SurfacePadsByPlatedDrillHits)
{
    // A hit answers 2 and a miss 1, so the result cannot be used as a plain truth value. The
    // position must match exactly, as one unit beside the hit already misses.
    EXPECT_EQ(Sel_NodeOnDrillHit(w_, 20000, 10000), 2);
    EXPECT_EQ(Sel_NodeOnDrillHit(w_, 20001, 10000), 1);
    NetNode on{}, off{};
    on.x = 20000;
    on.y = 10000;
    off.x = 25000;
    off.y = 10000;
    EXPECT_EQ(Sel_IsSurfacePad(w_, d_->plane, item(kSelNode, &on)), 0) << "drilled";
    EXPECT_EQ(Sel_IsSurfacePad(w_, d_->plane, item(kSelNode, &off)), 1);
    EXPECT_EQ(Sel_IsSurfacePad(w_, d_->inner, item(kSelNode, &on)), 1) << "a padstack has a pad on the layer";
    Pin* single = d_->r1->pins->first;
    EXPECT_EQ(Sel_IsSurfacePad(w_, d_->top, item(kSelPin, d_->r1, single)), 1);
    // The kind is tested too: a marker item is no surface pad, even though its first word is set.
    EXPECT_EQ(Sel_IsSurfacePad(w_, d_->top, item(kSelMarker, &on)), 0);
}

// This test runs without the fixture, so it sets up memory and releases the item pool itself.
TEST(SelGroupTest, EntriesOwnTheirLists)
{
    Mem_Init();
    SelGroup* g = SelGroup_New();
    ASSERT_NE(g, nullptr);
    SelGroupEntry* a = SelGroup_Add(g, 1);
    SelGroupEntry* b = SelGroup_Add(g, 2);
    SelGroupEntry* c = SelGroup_Add(g, 3);
    EXPECT_EQ(SelGroup_AnyNonEmpty(g), 0);
    // The appended items belong to the entries' lists from here on and go with them, so the test
    // does not release them.
    SelList_Append(b->list, SelList_NewItem(kSelMarker, nullptr, nullptr, nullptr, nullptr));
    SelList_Append(c->list, SelList_NewItem(kSelMarker, nullptr, nullptr, nullptr, nullptr));
    // Entry a still has an empty list, so two of the three entries count.
    EXPECT_EQ(SelGroup_CountNonEmpty(g), 2);
    EXPECT_EQ(SelGroup_FindPrev(g, c), b);
    EXPECT_EQ(SelGroup_FindPrev(g, a), nullptr);
    // Removing returns the entry that followed: null after the tail c, and b after the head a. The
    // removed pointer must not be used again.
    EXPECT_EQ(SelGroup_Remove(g, c), nullptr);
    EXPECT_EQ(g->last, b) << "removing the last entry moves the tail";
    EXPECT_EQ(SelGroup_Remove(g, a), b);
    EXPECT_EQ(g->first, b);
    EXPECT_EQ(b->value, 2);
    // The group still holds b with its item, so it is freed before the pool.
    SelGroup_FreeAll(g);
    SelList_ReleasePool();
}

} // namespace
