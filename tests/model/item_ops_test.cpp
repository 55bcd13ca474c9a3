// Operations on item lists: splicing, copying, rotating, ids, snap points and comparisons.
#include <gtest/gtest.h>

#include "design_test_fixture.h"
#include "journal/undo_journal.h"
#include "journal_fixture.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_item.h"
#include "model/geom_trapezoid.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "vertex_build.h"

namespace {

// Gives each test two empty item lists. Where items move or are copied between them, a_ is the
// source and b_ the target.
class ItemOpsTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        a_ = Node_NewList();
        b_ = Node_NewList();
    }
    void TearDown() override
    {
        // The journals are emptied while the recorded items still exist, and the base class goes
        // last because ws_ is needed until then.
        Undo_ResetJournals(&ws_);
        Item_FreeList(a_);
        Item_FreeList(b_);
        JournalTest::TearDown();
    }
    SList* a_ = nullptr;
    SList* b_ = nullptr;
};

TEST_F(ItemOpsTest, SplicingThreeItemsRecordsTheirPredecessors)
{
    Item* i1 = Item_AddCircle(a_, 0, 0, 1, nullptr);
    Item* i2 = Item_AddCircle(a_, 0, 0, 2, nullptr);
    Item* i3 = Item_AddCircle(a_, 0, 0, 3, nullptr);
    // Closes the step here, so that the undo below takes back the splice alone.
    Undo_EndStep(&ws_);
    Item_SpliceListUndo(&ws_, a_, b_);
    EXPECT_EQ(b_->count, 3);
    EXPECT_EQ(a_->head, nullptr);
    // Four is the whole count, so creating the circles left no entries of its own.
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 4) << "a separator and three inserts";
    Undo_UndoStep(&ws_);
    EXPECT_EQ(b_->count, 0);
    EXPECT_EQ(b_->head, nullptr);
    Undo_RedoStep(&ws_);
    // Redo must bring back the very same item objects, linked in both directions and with the tail
    // set, not equal copies of them.
    EXPECT_EQ(b_->head, i1);
    EXPECT_EQ(i1->next, i2);
    EXPECT_EQ(i3->previous, i2);
    EXPECT_EQ(b_->tail, i3);
}

// A list inserted into the middle, at the head and at the end of another: the items in their
// places in the list and in their layer's references, undone and redone as they were.
TEST_F(ItemOpsTest, InsertingAListInPlaceKeepsTheOrderOfItemsAndReferences)
{
    Layer layer = {};
    layer.itemRefs = Item_NewRefList();
    // Each circle has its own radius, which therefore serves as its name when orders are compared.
    auto radii = [&](const SList* list) {
        std::vector<int32_t> out;
        for (Item* it = Item_First(list); it; it = it->next)
            out.push_back(it->circle.radius);
        return out;
    };
    // Besides listing the radii in reference order, this checks that each item leads back to its
    // own entry, so every call also tests the back links.
    auto refRadii = [&] {
        std::vector<int32_t> out;
        for (ItemRef* e = Item_FirstRef(layer.itemRefs); e; e = e->next) {
            out.push_back(e->item->circle.radius);
            EXPECT_EQ(Item_GetRefEntry(e->item), e) << "back link of the item of radius " << e->item->circle.radius;
        }
        return out;
    };
    struct Row {
        int place; // the item of b_ the list goes after: 0 none (the head), else its radius
        std::vector<int32_t> order;
    };
    // Row 1 traced: b_ holds 1 and 2, the list 11, 12 goes in after item 1, and the order becomes
    // 1, 11, 12, 2. The layer's references must show the same order.
    for (const Row& row : {Row{1, {1, 11, 12, 2}}, Row{0, {11, 12, 1, 2}}, Row{2, {1, 2, 11, 12}}}) {
        for (int32_t r : {1, 2})
            Item_SetLayer(Item_AddCircle(b_, 0, 0, r, nullptr), &layer);
        // Only the items of b_ get references beforehand. Those of a_ have their layer set but no
        // entry, as the insertion is what must create them.
        for (Item* it = Item_First(b_); it; it = it->next)
            it->refLink = Item_EnterRef(&ws_, it, &layer, nullptr);
        for (int32_t r : {11, 12})
            Item_SetLayer(Item_AddCircle(a_, 0, 0, r, nullptr), &layer);
        Item* after = row.place == 0 ? nullptr : (row.place == 1 ? Item_First(b_) : Item_Last(b_));
        // Without a predecessor item the references still need an entry to follow. The list's head
        // serves for that: it is a dummy entry without an item, which Item_FirstRef skips.
        ItemRef* refAfter = after ? Item_GetRefEntry(after) : layer.itemRefs->head;
        Undo_EndStep(&ws_);
        // Both positions are passed by address and moved on to the last inserted item and its
        // entry, hence radius 12 in each row. A caller can go on inserting from there.
        Item_InsertListWithRefs(&ws_, a_, b_, &after, &refAfter);
        EXPECT_EQ(radii(b_), row.order) << "after " << row.place;
        EXPECT_EQ(refRadii(), row.order) << "after " << row.place;
        EXPECT_EQ(after->circle.radius, 12);
        EXPECT_EQ(refAfter->item->circle.radius, 12);
        EXPECT_EQ(a_->head, nullptr);
        Undo_UndoStep(&ws_);
        EXPECT_EQ(radii(b_), (std::vector<int32_t>{1, 2})) << "after " << row.place;
        EXPECT_EQ(refRadii(), (std::vector<int32_t>{1, 2})) << "after " << row.place;
        Undo_RedoStep(&ws_);
        EXPECT_EQ(radii(b_), row.order) << "after " << row.place;
        EXPECT_EQ(refRadii(), row.order) << "after " << row.place;
        // Cleanup between rows has a fixed order: references are removed before the items they
        // point to are freed, and the journals are emptied again because the removals are recorded
        // too. a_ needs no new list, since the insertion emptied it.
        Undo_ResetJournals(&ws_);
        while (ItemRef* e = Item_FirstRef(layer.itemRefs))
            Item_RemoveRef(&ws_, layer.itemRefs, e);
        Undo_ResetJournals(&ws_);
        Item_FreeList(b_);
        b_ = Node_NewList();
    }
    Item_DeleteRefList(layer.itemRefs);
}

TEST_F(ItemOpsTest, SplicingAnEmptyListKeepsBoth)
{
    Item_AddCircle(b_, 0, 0, 1, nullptr);
    Item_AddCircle(b_, 0, 0, 2, nullptr);
    // With nothing to move the call still returns 2, the number of items b_ holds.
    EXPECT_EQ(Item_SpliceList(a_, b_), 2);
    EXPECT_EQ(b_->count, 2);
    EXPECT_EQ(a_->count, 0);
}

TEST_F(ItemOpsTest, CopiesNeverMakeRectanglesAndSkipTextsWhereSaid)
{
    recordingOff();
    DrawAttr attr = {nullptr, 1, 0, 0};
    // A rectangle 1000 long and 200 high is copied as a line of width 200 along its middle, at y
    // 100 from x 0 to x 1000. The line keeps the full length of the rectangle.
    Item_NewRect(a_, 0, 0, 1000, 200, &attr);
    Item_AddText(&ws_, a_, "T", 0, 0, 0, 0, nullptr, &attr);
    Item_CopyList(&ws_, a_, b_);
    ASSERT_EQ(b_->count, 2);
    EXPECT_EQ(Item_GetKind(Item_First(b_)), kItemLine);
    EXPECT_EQ(Item_First(b_)->width, 200);
    // Moving by (10, 20) takes the middle line's ends to (10, 120) and (1010, 120). The plain copy
    // above kept the text, while this one leaves it out. The returned list is new and has to be
    // freed here.
    SList* moved = Item_CopyListMoved(&ws_, a_, 10, 20);
    ASSERT_EQ(moved->count, 1) << "texts are not moved copies";
    EXPECT_EQ(PointsOf(Item_First(moved)->line.vertices), (std::vector<Pt>{{10, 120}, {1010, 120}}));
    Item_FreeList(moved);
}

TEST_F(ItemOpsTest, RotationOfEachKindAndTheBoxesThatFollow)
{
    Item* line = Item_AddLine(a_, MakeList({{0, 0}, {100, 0}}), nullptr);
    Item* rect = Item_NewRect(a_, 0, 0, 10, 10, nullptr);
    Item* circle = Item_AddCircle(a_, 100, 0, 10, nullptr);
    EXPECT_EQ(Item_Rotate(rect, 0, 0, 90.0), 0);
    // A result of 0 does not mean that nothing happened: the line before the rectangle and the
    // circle after it are both turned, as the checks below show.
    EXPECT_EQ(Item_RotateList(a_, 0, 0, 90.0), 0) << "the rectangle could not be rotated";
    EXPECT_EQ(PointsOf(line->line.vertices), (std::vector<Pt>{{0, 0}, {0, 100}}));
    EXPECT_EQ(line->box.ymax, 100);
    EXPECT_EQ(circle->circle.cx, 0);
    // A quarter turn counter-clockwise about the origin takes the centre (100, 0) to (0, 100). The
    // box must be renewed with it: 100 plus the radius 10 gives ymax 110.
    EXPECT_EQ(circle->circle.cy, 100);
    EXPECT_EQ(circle->box.ymax, 110);
    EXPECT_EQ(rect->rect.rect.xmax, 10) << "unchanged";
}

TEST_F(ItemOpsTest, EquivalentListsMatchItemsInAnyOrderButNeverTexts)
{
    Item_AddLine(a_, MakeList({{0, 0}, {10, 0}}), nullptr);
    Item_AddCircle(a_, 5, 5, 3, nullptr);
    Item_AddCircle(b_, 5, 5, 3, nullptr);
    Item_AddLine(b_, MakeList({{0, 0}, {10, 0}}), nullptr);
    // The two lists hold the same line and circle in opposite order.
    EXPECT_EQ(Item_ListsEquivalent(a_, b_), 1);
    Item_AddText(&ws_, a_, "X", 0, 0, 0, 0, nullptr, nullptr);
    Item_AddText(&ws_, b_, "X", 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(Item_ListsEquivalent(a_, b_), 0);
    // Set last, so that creating the items and the earlier comparisons still get their memory. The
    // lists contain texts and would otherwise compare as 0, so the 2 tells a failed comparison
    // from a difference.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Item_ListsEquivalent(a_, b_), 2) << "no memory for the working chain";
}

TEST_F(ItemOpsTest, SnapPointsByKind)
{
    GeomPoint p = {};
    // A circle's snap point lies on its rim, at the centre's x plus the radius: 0 + 500.
    EXPECT_EQ(Item_SnapPoint(Item_AddCircle(a_, 0, 0, 500, nullptr), &p), 1);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 0);
    Item* square = Item_AddPolygon(a_, MakeList({{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}, {0, 0}}),
                                   nullptr, 0, 0);
    // Must stop the test on failure, since p would still hold the circle's point and the inside
    // check would say nothing about the polygon.
    ASSERT_EQ(Item_SnapPoint(square, &p), 1);
    EXPECT_TRUE(Item_PointInPolygonItem(p.x, p.y, square));
    EXPECT_EQ(Item_SnapPoint(Item_NewRect(a_, 0, 0, 5, 5, nullptr), &p), 0);
}

TEST_F(ItemOpsTest, DeletingAnInnerSegmentSplitsTheLine)
{
    recordingOff();
    Item* line = Item_AddLine(a_, MakeList({{0, 0}, {10, 0}, {20, 0}, {30, 10}}), nullptr);
    SList* path = line->line.vertices;
    // A segment is named by the vertex it starts at. The second vertex is (10, 0), so the piece
    // from there to (20, 0) goes, and the rest becomes two items with two vertices each.
    Item* second = Item_LineDeleteSegment(&ws_, a_, line, nullptr, path, Vtx_Next(Vtx_First(path)));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(a_->count, 2);
    EXPECT_EQ(PointsOf(Item_First(a_)->line.vertices), (std::vector<Pt>{{0, 0}, {10, 0}}));
    EXPECT_EQ(PointsOf(second->line.vertices), (std::vector<Pt>{{20, 0}, {30, 10}}));
}

TEST_F(DesignTest, CopyOffsetMovesEveryPartOfAFilledPolygon)
{
    Item* copy = Item_CopyOffset(w_, f_.filled, Dsn_Items(w_), nullptr, 100, 0, 0);
    ASSERT_NE(copy, nullptr);
    // The offset is subtracted: passing 100 for x puts the copy 100 further left. Fills and nodes
    // must follow by the same amount, or the copy's parts would come apart.
    EXPECT_EQ(Vtx_First(copy->poly.outline)->x, Vtx_First(f_.filled->poly.outline)->x - 100);
    const Item* fill = Item_First(copy->poly.fills);
    EXPECT_EQ(Vtx_First(fill->line.vertices)->x, Vtx_First(Item_First(f_.filled->poly.fills)->line.vertices)->x - 100);
    NetNode* flash = Node_First(copy->poly.nodes);
    EXPECT_EQ(flash->x, Node_First(f_.filled->poly.nodes)->x - 100);
    EXPECT_EQ(flash->layer, copy->layer);
    ASSERT_NE(copy->poly.params, nullptr);
    // The parameters have to be a block of the copy's own with equal content; a shared pointer
    // would tie the two polygons together.
    EXPECT_NE(copy->poly.params, f_.filled->poly.params);
    EXPECT_EQ(copy->poly.params->word[21], 60);
    Item* voided = Item_CopyOffset(w_, f_.polygon, Dsn_Items(w_), nullptr, 0, 100, 0);
    EXPECT_EQ(Item_First(voided->poly.voids)->box.ymin, Item_First(f_.polygon->poly.voids)->box.ymin - 100);
}

// A copy of a copper text's stroke (or of a polygon) became a conductor: the copy must stay what
// its source is for, also with another drawing attribute.
TEST_F(DesignTest, ACopyKeepsWhatItsSourceIsFor)
{
    const DrawAttr other{f_.filled->layer, -1, 0, 100};
    // Each source is copied with and without an attribute, and under both functions. Trying both
    // values matters, because a copy that was given a fixed function would still pass one of the
    // two checks.
    for (Item* source : {f_.arc, f_.filled})
        for (const DrawAttr* attr : {static_cast<const DrawAttr*>(nullptr), &other}) {
            source->function = kItemNonConductor;
            const Item* copy = Item_CopyOffset(w_, source, Dsn_Items(w_), attr, 10, 0, 0);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->function, kItemNonConductor);
            source->function = kItemConductor;
            EXPECT_EQ(Item_CopyOffset(w_, source, Dsn_Items(w_), attr, 10, 0, 0)->function, kItemConductor);
        }
}

TEST_F(DesignTest, ComponentCopyMirrorsArcsWithoutTurningThemInsideOut)
{
    // R1 is mirrored about the x axis: a counter-clockwise quarter arc stays a quarter arc.
    Item* copy = Item_CopyTransformed(w_, f_.arc, f_.r1, Dsn_Items(w_), nullptr, 0, 0, 0);
    ASSERT_NE(copy, nullptr);
    // The length is measured from start to end in one turning direction, and mirroring reverses
    // that direction. If the ends kept their roles, the quarter arc would measure as the remaining
    // three quarters, about three times as long.
    double sweepBefore = Geom_ArcLengthF(GeomPoint{f_.arc->arc.cx, f_.arc->arc.cy},
                                         GeomPoint{f_.arc->arc.sx, f_.arc->arc.sy}, GeomPoint{f_.arc->arc.ex, f_.arc->arc.ey});
    double sweepAfter = Geom_ArcLengthF(GeomPoint{copy->arc.cx, copy->arc.cy}, GeomPoint{copy->arc.sx, copy->arc.sy},
                                        GeomPoint{copy->arc.ex, copy->arc.ey});
    EXPECT_NEAR(sweepAfter, sweepBefore, 2.0);
}

TEST_F(DesignTest, MirroredCopyMirrorsAboutTheAxis)
{
    SList* copy = Item_MirroredCopy(w_, f_.gnd->objects, 1);
    ASSERT_EQ(copy->count, 2);
    EXPECT_EQ(Vtx_First(Item_First(copy)->line.vertices)->y, 10000);
    EXPECT_EQ(Item_Last(copy)->box.ymin, 15000);
    // The mirrored copy is a separate list that the test has to delete itself, after the journals
    // have been emptied.
    Undo_ResetJournals(w_);
    Item_DeleteList(w_, copy, 0);
}

TEST_F(DesignTest, IdsCountFromTheDesignCounter)
{
    Item* items[3] = {f_.line, f_.rect, f_.circle};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Item_AssignId(w_, items[i]), i + 1);
    Item_RaiseIdCounter(w_, 10);
    // Raising to a lower number changes nothing: the counter stays at 10, so the next item gets
    // 11.
    Item_RaiseIdCounter(w_, 4);
    EXPECT_EQ(Item_AssignId(w_, f_.arc), 11);
    EXPECT_EQ(Item_FindByIdInDesign(w_, 2), f_.rect);
    EXPECT_EQ(Item_FindByIdInDesign(w_, 0), nullptr);
    // A null item gets 0 and uses up no number, which is why gndLine below becomes 12. Zero is no
    // valid id, and searching for it finds nothing.
    EXPECT_EQ(Item_AssignId(w_, nullptr), 0);
    Item_AssignId(w_, f_.gndLine);
    EXPECT_EQ(Item_FindByIdInDesign(w_, 12), f_.gndLine) << "net objects are searched after the design list";
    EXPECT_EQ(Item_GetOwner(f_.gndLine), f_.gnd);
}

TEST_F(DesignTest, GeometryOfPolygonItems)
{
    // The result is more than yes or no: the polygon's own void gives 2, an item that is not
    // inside gives 0.
    EXPECT_EQ(Geom_PolygonItemInside(f_.polygon, Item_First(f_.polygon->poly.voids)), 2);
    EXPECT_EQ(Geom_PolygonItemInside(f_.polygon, f_.filled), 0);
    SList* traps = Geom_TrapezoidsOfPolygon(f_.polygon);
    ASSERT_NE(traps, nullptr);
    EXPECT_GE(traps->count, 4) << "a square with a hole needs a band below, two beside and one above it";
    Geom_FreeTrapList(traps);
    EXPECT_EQ(Geom_TrapezoidsOfPolygon(f_.filled), nullptr) << "only plain polygons";
    EXPECT_EQ(Item_OutlineOrientation(f_.polygon->poly.outline), 1) << "the fixture's outline runs clockwise";
}

} // namespace
