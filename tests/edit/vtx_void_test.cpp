// The void editor: a whole selected void moved, turned, mirrored, copied and deleted, each undone
// and redone to the same design; a void moved or copied onto another void merged with it; a void
// that would leave the outline refused with the design and the journal as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/select/edit_sel_state.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/vtx_move.h"
#include "edit/shape/vtx_void.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/undo_round_trip.h"
#include "support/vertex_check.h"
#include "vtx_fixture.h"

namespace {

// The points of every void of the polygon, one void a line.
std::string voidRings(const Item* polygon)
{
    std::string out;
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        out += VertexPointsText(v->poly.outline) + "\n";
    return out;
}

SList* voidSquare(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SList* list = Node_NewList();
    for (GeomPoint p : {GeomPoint{x1, y1}, GeomPoint{x1, y2}, GeomPoint{x2, y2}, GeomPoint{x2, y1}, GeomPoint{x1, y1}})
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

class VoidEditTest : public VertexEditFixture {
protected:
    // A second void of the polygon, right of the fixture's (5000,35000)-(10000,40000).
    Item* addSecondVoid(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        DrawAttr attr;
        Item_GetDrawAttr(voidItem, &attr);
        return Item_AddPolygonNoUndoIfValid(f.polygon->poly.voids, voidSquare(x1, y1, x2, y2), &attr, 0);
    }
    void selectVoid(Item* v) { SelList_Append(sel, SelList_NewItem(kSelVoid, items, f.polygon, v, nullptr)); }
};

struct VoidCase {
    const char* name;
    int code;
    // 0 move by (1000, 2000); 1 turn by the angle about (7500, 37500); 2 mirror type 2 about
    // x = 6000; 3 move by (6000, 0)
    int transform;
    double angle;
    const char* expected; // every void's points
};

class VoidEditCases : public VoidEditTest, public ::testing::WithParamInterface<VoidCase> {};

TEST_P(VoidEditCases, EditsTheWholeVoidAndUndoRestoresItExactly)
{
    const VoidCase& c = GetParam();
    selectVoid(voidItem);
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        if (c.transform == 0 || c.transform == 3)
            Edit_SetMove(f.w, c.transform == 0 ? 1000 : 6000, c.transform == 0 ? 2000 : 0);
        else if (c.transform == 1)
            Edit_SetRotation(f.w, 7500, 37500, c.angle);
        else
            Edit_SetMirror(f.w, 6000, 37500, 2);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, c.code);
        EXPECT_EQ(voidRings(f.polygon), c.expected);
        for (const Item* v = Item_First(f.polygon->poly.voids); v; v = v->next)
            EXPECT_TRUE(VertexRingValid(v->poly.outline));
    });
}

const VoidCase kVoidCases[] = {
    {"Move", kXfMove, 0, 0, "6000,37000 6000,42000 11000,42000 11000,37000 6000,37000\n"},
    {"QuarterTurn", kXfRotate, 1, 90, "10000,35000 5000,35000 5000,40000 10000,40000 10000,35000\n"},
    // 30.9 degrees turns by 30: the truncated points must come back exactly on undo.
    {"TurnByThirtyPointNine", kXfRotate, 1, 30.9, "6585,34085 4085,38415 8415,40915 10915,36585 6585,34085\n"},
    // Mirrored about x = 6000; the ring keeps its sense, so it starts at the old last corner.
    {"Mirror", kXfMirror2, 2, 0, "7000,35000 2000,35000 2000,40000 7000,40000 7000,35000\n"},
    {"Copy", kXfCopy, 3, 0,
     "5000,35000 5000,40000 10000,40000 10000,35000 5000,35000\n"
     "11000,35000 11000,40000 16000,40000 16000,35000 11000,35000\n"},
    // A copy over its source is merged with it into one void of the same sense.
    {"CopyOverTheSourceMerges", kXfCopy, 0, 0,
     "10000,35000 5000,35000 5000,40000 6000,40000 6000,42000 11000,42000 11000,37000 10000,37000 10000,35000\n"},
    {"Delete", kXfDelete, 0, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, VoidEditCases, ::testing::ValuesIn(kVoidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoidEditTest, AVoidThatWouldLeaveTheOutlineIsRefusedAndNothingIsJournalled)
{
    selectVoid(voidItem);
    const std::string before = Dump_Design(f.w);
    const int entries = Undo_JournalInfo(f.w, 0).undoEntries;
    Edit_SetMove(f.w, 12000, 0);
    Undo_EndStep(f.w);
    Xf_EditListQuiet(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
    EXPECT_EQ(Dump_Design(f.w), before);
    EXPECT_EQ(Undo_JournalInfo(f.w, 0).undoEntries, entries + 1) << "only the step's separator";
    EXPECT_FALSE(UiResponder_Boxes().empty()) << "the void outside the outline is reported";
}

TEST_F(VoidEditTest, AVoidMovedOntoAnotherIsMergedWithItAndUndoBringsBothBack)
{
    addSecondVoid(12000, 35000, 16000, 40000);
    selectVoid(voidItem);
    Edit_SelState(f.w)->run.consumed = 0;
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        Edit_SetMove(f.w, 4000, 1000);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
        // (9000,36000)-(14000,41000) united with (12000,35000)-(16000,40000).
        ASSERT_EQ(f.polygon->poly.voids->count, 1);
        const Item* merged = Item_First(f.polygon->poly.voids);
        EXPECT_TRUE(VertexRingValid(merged->poly.outline));
        Box box{};
        Item_GetBox(&box, merged);
        EXPECT_EQ(box.xmin, 9000);
        EXPECT_EQ(box.xmax, 16000);
        EXPECT_EQ(box.ymin, 35000);
        EXPECT_EQ(box.ymax, 41000);
        EXPECT_EQ(Vtx_ListCount(merged->poly.outline), 9) << "eight corners and the closing vertex";
    });
    EXPECT_EQ(Edit_SelState(f.w)->run.consumed, 1) << "the command learns that its void is gone";
}

TEST_F(VoidEditTest, AVoidVertexMovedIntoAnotherVoidMergesTheVoids)
{
    addSecondVoid(12000, 35000, 16000, 40000);
    // The corner (10000, 40000) moved to (13000, 39000) lies inside the second void.
    VertexAt(voidItem->poly.outline, 2)->flag |= kVtxMark;
    SelList_Append(sel, SelList_NewItem(kSelVoidVertex, items, f.polygon, voidItem, VertexAt(voidItem->poly.outline, 2)));
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        Edit_SetMove(f.w, 3000, -1000);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
        ASSERT_EQ(f.polygon->poly.voids->count, 1);
        Box box{};
        Item_GetBox(&box, Item_First(f.polygon->poly.voids));
        EXPECT_EQ(box.xmin, 5000);
        EXPECT_EQ(box.xmax, 16000);
    });
}

TEST_F(VoidEditTest, VoidsThatStayApartAreNotMerged)
{
    Item* second = addSecondVoid(12000, 35000, 16000, 40000);
    EXPECT_EQ(Edit_MergeVoid(f.w, f.polygon, voidItem), 0);
    EXPECT_EQ(f.polygon->poly.voids->count, 2);
    EXPECT_EQ(Item_Last(f.polygon->poly.voids), second);
}

TEST_F(VoidEditTest, AStepAndRepeatCopyOfAVoidGivesEachCopyItsItem)
{
    SelList** slot = &f.w->view->selections[f.w->editorMode & 7];
    SelList* saved = *slot;
    *slot = sel;
    selectVoid(voidItem);
    SelList* copies = SelList_NewList();
    Edit_SetMove(f.w, 0, 0);
    ASSERT_EQ(Xf_StepRepeatCopy(f.w, copies, 0, 6000, 2), 1);
    EXPECT_EQ(SelList_Count(copies), 1) << "the second copy reaches past the outline and is refused";
    EXPECT_EQ(voidRings(f.polygon), "5000,35000 5000,40000 10000,40000 10000,35000 5000,35000\n"
                                    "5000,41000 5000,46000 10000,46000 10000,41000 5000,41000\n");
    SelList_FreeList(copies);
    *slot = saved;
}

} // namespace
