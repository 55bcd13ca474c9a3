// Edit operations over a selection on the fixture design: every operation is one undo step, and
// undo and redo bring back the canonical dump byte for byte, turns by angles other than quarter
// turns included; the bulk delete of flashes stays undoable; step-and-repeat copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/ws_blocks.h"
#include "picking/sel_current.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/undo_round_trip.h"

namespace {

// Each test fills a selection list with items, sets or passes a transform and runs an edit
// operation; the design is then compared as a text dump before the edit, after it, after undo and
// after redo. Fixture_Build has to come first, because it resets the journal's kinds and the
// registrations follow it. The selection names objects of the design by pointer, so the list is
// freed before the fixture. The later tests add the apertures module, which gives the workspace a
// D-code table in which turned and mirrored apertures are looked up or made.
class EditListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        design = Dsn_Of(f.w);
        ASSERT_NE(design, nullptr);
        // The fixture starts the journal's kinds afresh: the D-code table's changes, when an
        // earlier test gave the workspace a table, must be journalled too.
        Dcode_RegisterUndoKinds();
        Edit_RegisterUndoKinds();
        sel = SelList_NewList();
    }
    void TearDown() override
    {
        SelList_FreeList(sel);
        Fixture_Destroy(&f);
    }

    // The slots of an item depend on its kind: here they are the owning list, the item, nothing,
    // and the item's layer, while a flash below has its layer in the third slot.
    void selectItem(Item* item) { SelList_Append(sel, SelList_NewItem(1, design->items, item, nullptr, item->layer)); }

    // One of every kind the dispatch moves: the design's items, a free flash, a net flash, a free
    // via, a component and a whole net.
    void selectMixture()
    {
        for (Item* i : {f.line, f.rect, f.circle, f.arc, f.text, f.polygon, f.filled})
            selectItem(i);
        SelList_Append(sel, SelList_NewItem(6, f.freeNode, nullptr, f.freeNode->layer, nullptr));
        SelList_Append(sel, SelList_NewItem(6, f.gndNode, nullptr, f.gndNode->layer, nullptr));
        SelList_Append(sel, SelList_NewItem(7, design->freeVias, f.freeVia, nullptr, nullptr));
        SelList_Append(sel, SelList_NewItem(4, f.r2, nullptr, nullptr, nullptr));
        SelList_Append(sel, SelList_NewItem(5, f.wires, nullptr, nullptr, nullptr));
    }

    FixtureDesign f;
    DesignData* design = nullptr;
    SelList* sel = nullptr;
};

// The style table is left out, so a difference there does not fail a comparison.
std::string designDump(Workspace* w) { return Dump_DesignWithoutStyleTable(w); }

struct Step {
    const char* name;
    int code;
    // The values are offset x and y, centre x and y, angle and mirror type. A row fills those its
    // operation uses and leaves the rest at zero.
    XfTransform transform;
};

// The steps build on one another, and the delete comes last because it takes away the selected
// objects the others work on. The turns by 30 and -45.5 degrees give points that are not whole
// numbers, which a turn back could not restore exactly.
const Step kSteps[] = {
    {"move", kXfMove, {12345, -6789, 0, 0, 0.0, 0}},
    {"rotate 90", kXfRotate, {0, 0, 5000, -7000, 90.0, 0}},
    {"rotate 30", kXfRotate, {0, 0, 123457, 65432, 30.0, 0}},
    {"mirror 1", kXfMirror1, {0, 0, 1000, 2000, 0.0, 1}},
    {"mirror 2", kXfMirror2, {0, 0, -3000, 0, 0.0, 2}},
    {"rotate -45.5", kXfRotate, {0, 0, -11, 17, -45.5, 0}},
    {"copy", kXfCopy, {250000, 0, 0, 0, 0.0, 0}},
    {"delete", kXfDelete, {0, 0, 0, 0, 0.0, 0}},
};

TEST_F(EditListTest, UndoAndRedoOfEveryStepRestoreTheDumpExactly)
{
    selectMixture();
    // dumps[i] is the design after kSteps[i - 1], with the untouched design at 0; eight steps make
    // nine dumps.
    std::vector<std::string> dumps{designDump(f.w)};
    for (const Step& s : kSteps) {
        Edit_SetTransform(f.w, s.transform);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, s.code);
        dumps.push_back(designDump(f.w));
        EXPECT_NE(dumps.back(), dumps[dumps.size() - 2]) << s.name << " changed nothing";
    }
    // Undo of the delete, step 8, must give dumps[7], the design just after the copy. The loop
    // ends at the untouched design, from which the redo loop starts.
    for (size_t i = dumps.size() - 1; i > 0; --i) {
        Undo_UndoStep(f.w);
        std::string now = designDump(f.w);
        EXPECT_EQ(now, dumps[i - 1]) << "undo of " << kSteps[i - 1].name << "\n" << Dump_Diff(dumps[i - 1], now);
    }
    for (size_t i = 1; i < dumps.size(); ++i) {
        Undo_RedoStep(f.w);
        std::string now = designDump(f.w);
        EXPECT_EQ(now, dumps[i]) << "redo of " << kSteps[i - 1].name << "\n" << Dump_Diff(dumps[i], now);
    }
}

// The operation runs under the transform passed, whatever the view's edit state holds, and the
// view's edit state is the user's again afterwards; undo and redo restore every step.
TEST_F(EditListTest, PassedTransformIsTheOperationsAndTheViewKeepsItsOwn)
{
    selectMixture();
    // Its offset, centre and angle match no row of the table, so an operation that used the view's
    // transform in place of the passed one would show.
    const XfTransform decoy{7, 9, 11, 13, 15.0, 0};
    // The coordinates are copied out because the move changes the node in place.
    const GeomPoint node{f.freeNode->x, f.freeNode->y};
    std::vector<std::string> dumps{designDump(f.w)};
    for (const Step& s : kSteps) {
        Edit_SetTransform(f.w, decoy);
        Xf_EditList(f.w, sel, s.transform, kXfDrawNone, s.code);
        // True only for the first step, the move. Under the decoy the node would shift by 7 and 9
        // and not by 12345 and -6789.
        if (dumps.size() == 1) {
            EXPECT_EQ(f.freeNode->x, node.x + 12345) << "moved by the passed offset";
            EXPECT_EQ(f.freeNode->y, node.y - 6789);
        }
        dumps.push_back(designDump(f.w));
        // Read after every operation, since a transform left behind in the view would become the
        // user's next edit.
        const XfTransform view = Edit_CurrentTransform(f.w);
        EXPECT_EQ(view.offsetX, decoy.offsetX) << s.name;
        EXPECT_EQ(view.offsetY, decoy.offsetY) << s.name;
        EXPECT_EQ(view.centreX, decoy.centreX) << s.name;
        EXPECT_EQ(view.centreY, decoy.centreY) << s.name;
        EXPECT_EQ(view.angle, decoy.angle) << s.name;
        EXPECT_EQ(view.mirror, decoy.mirror) << s.name;
    }
    for (size_t i = dumps.size() - 1; i > 0; --i) {
        Undo_UndoStep(f.w);
        EXPECT_EQ(designDump(f.w), dumps[i - 1]) << "undo of " << kSteps[i - 1].name;
    }
    for (size_t i = 1; i < dumps.size(); ++i) {
        Undo_RedoStep(f.w);
        EXPECT_EQ(designDump(f.w), dumps[i]) << "redo of " << kSteps[i - 1].name;
    }
}

// A copy of a filled polygon draws its fill lines as the source draws its own (their aperture and
// width, not the polygon's), on the copy's layer, moved with it.
TEST_F(EditListTest, CopiedFilledPolygonKeepsItsFillLinesAttributes)
{
    selectItem(f.filled);
    Xf_EditList(f.w, sel, {0, 100000, 0, 0, 0.0, 0}, kXfDrawNone, kXfCopy);
    const Item* copy = nullptr;
    // The copy is recognised as a polygon other than the source that has fill lines. The search
    // does not stop at the first match, so the last one in the list counts.
    for (const Item* i = Item_First(design->items); i; i = i->next)
        if (i != f.filled && Item_GetKind(i) == kItemPolygon && i->poly.fills && i->poly.fills->count > 0)
            copy = i;
    ASSERT_NE(copy, nullptr);
    std::string source, copied;
    for (const Item* l = Item_First(f.filled->poly.fills); l; l = l->next)
        source += std::to_string(l->aperture) + "/" + std::to_string(l->width) + ";";
    for (const Item* l = Item_First(copy->poly.fills); l; l = l->next) {
        copied += std::to_string(l->aperture) + "/" + std::to_string(l->width) + ";";
        EXPECT_EQ(l->layer, f.filled->layer);
        EXPECT_GE(Vtx_First(l->line.vertices)->y, 100000) << "moved with the copy";
    }
    // The literal text keeps the next comparison from passing on two empty lists: the source must
    // have two fill lines, both with aperture 4 and width 500.
    EXPECT_EQ(source, "4/500;4/500;");
    EXPECT_EQ(copied, source);
}

TEST_F(EditListTest, EachOperationIsOneUndoStep)
{
    selectMixture();
    int before = Undo_JournalInfo(f.w, kEditorCam).steps;
    Edit_SetMove(f.w, 10, 10);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
    // The mixture holds twelve selection items of several kinds, yet the step count may rise by
    // one only, so that a single undo takes back the whole operation.
    EXPECT_EQ(Undo_JournalInfo(f.w, kEditorCam).steps, before + 1);
}

TEST_F(EditListTest, EmptySelectionOpensNoStep)
{
    // Entries are counted and not steps, so even a lone separator written for an empty selection
    // would show.
    int before = Undo_JournalInfo(f.w, kEditorCam).undoEntries;
    EXPECT_EQ(Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfNothing), 0);
    EXPECT_EQ(Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove), 0);
    EXPECT_EQ(Undo_JournalInfo(f.w, kEditorCam).undoEntries, before);
}

TEST_F(EditListTest, QuarterTurnsAndMirrorsRecordReplaysNotCopies)
{
    // Replays keep the journal small: one entry per object, nothing saved beside it.
    selectItem(f.line);
    Edit_SetRotation(f.w, 0, 0, 90);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    UndoJournalInfo info = Undo_JournalInfo(f.w, kEditorCam);
    // The count is absolute, so it also relies on a journal that is empty after SetUp. A saved
    // copy of the line beside the replay would make it five.
    EXPECT_EQ(info.undoEntries, 4) << "separator, edit state, one replay, edit state";
}

TEST_F(EditListTest, TurnByThirtyDegreesUndoesWithoutDrift)
{
    selectItem(f.line);
    selectItem(f.arc);
    selectItem(f.rect);
    selectItem(f.text);
    // This item names one pin of the component, so the pin turns without the rest of its part.
    SelList_Append(sel, SelList_NewItem(2, f.resistor, f.resistor->pins->first, nullptr, nullptr));
    SelList_Append(sel, SelList_NewItem(7, design->freeVias, f.freeVia, nullptr, nullptr));
    std::string before = designDump(f.w);
    for (int i = 0; i < 5; ++i) {
        Edit_SetRotation(f.w, 777, -333, 30);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    }
    // Five turns add up to 150 degrees with truncation at each one, so the undos must bring back
    // the recorded coordinates and not compute them by turning the other way.
    for (int i = 0; i < 5; ++i)
        Undo_UndoStep(f.w);
    std::string now = designDump(f.w);
    // Comparing inside EXPECT_TRUE makes a failure print just the differences and not two whole
    // dumps.
    EXPECT_TRUE(now == before) << Dump_Diff(before, now);
}

TEST_F(EditListTest, MirrorTwiceRestoresArcEndsAndKeepsPolygonOrientation)
{
    selectItem(f.arc);
    selectItem(f.polygon);
    // Kept by value, because the mirror writes into the arc itself.
    ItemArcTail arc = f.arc->arc;
    int orientation = Item_OutlineOrientation(f.polygon->poly.outline);
    Edit_SetMirror(f.w, 100, 200, 2);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMirror2);
    // A mirror reverses the sense in which a ring runs, so its vertices have to be put in the
    // opposite order for the orientation to stay.
    EXPECT_EQ(Item_OutlineOrientation(f.polygon->poly.outline), orientation);
    // The transform set above is still the view's, so this is the same mirror again, and twice the
    // same mirror is no change.
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMirror2);
    EXPECT_EQ(f.arc->arc.sx, arc.sx);
    EXPECT_EQ(f.arc->arc.sy, arc.sy);
    EXPECT_EQ(f.arc->arc.ex, arc.ex);
    EXPECT_EQ(f.arc->arc.ey, arc.ey);
}

TEST_F(EditListTest, ComponentMirrorType2FlipsCodeAndRotation)
{
    SelList_Append(sel, SelList_NewItem(4, f.u2, nullptr, nullptr, nullptr));
    // Set directly on the component and not through an edit. A mirror turns the angle into 360
    // less itself: 30 becomes 330, and the second mirror brings it back to 30.
    f.u2->rotation = 30;
    Edit_SetMirror(f.w, 0, 0, 2);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMirror2);
    EXPECT_EQ(f.u2->mirror, 2);
    EXPECT_DOUBLE_EQ(f.u2->rotation, 330);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMirror2);
    EXPECT_EQ(f.u2->mirror, 0);
    EXPECT_DOUBLE_EQ(f.u2->rotation, 30);
}

// Flashes of one net, selected.
void addFlashes(FixtureDesign& f, SelList* sel, int count)
{
    for (int i = 0; i < count; ++i) {
        NetNode* n = Node_Create(f.w, f.gnd->nodes, 1000 * i, 5000, f.top, 0, f.gnd, 1);
        SelList_Append(sel, SelList_NewItem(6, n, nullptr, f.top, nullptr));
    }
}

TEST_F(EditListTest, DeletingMoreThan500FlashesStaysFullyUndoable)
{
    // The two counts lie on either side of the limit, so the delete is tried with the last count
    // up to 500 and the first one above it.
    for (int count : {500, 501}) {
        SCOPED_TRACE(count);
        // The items of the round before name flashes that were deleted at its end, so they must go
        // before new ones are added.
        SelList_Clear(sel);
        addFlashes(f, sel, count);
        std::string before = Dump_Design(f.w);
        // Counted after the flashes are added, so the expected rest is what the net had without
        // them.
        int nodes = f.gnd->nodes->count;
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDelete);
        std::string deleted = Dump_Design(f.w);
        EXPECT_EQ(f.gnd->nodes->count, nodes - count);
        Undo_UndoStep(f.w);
        std::string now = Dump_Design(f.w);
        EXPECT_TRUE(now == before) << Dump_Diff(before, now);
        Undo_RedoStep(f.w);
        now = Dump_Design(f.w);
        EXPECT_TRUE(now == deleted) << Dump_Diff(deleted, now);
        Undo_UndoStep(f.w);
        // The last undo has brought the flashes back. The net's whole node list is emptied here,
        // and the journals are reset after it because their entries still refer to the deleted
        // nodes.
        Node_DeleteAll(f.w, f.gnd->nodes, 1);
        Undo_ResetJournals(f.w);
        Undo_PushTag(f.w, 1);
    }
}

TEST_F(EditListTest, StepAndRepeatCopiesAtEachOffsetInOneStep)
{
    selectItem(f.circle);
    int32_t cx = f.circle->circle.cx;
    SelList* copies = SelList_NewList();
    int steps = Undo_JournalInfo(f.w, kEditorCam).steps;
    SelList* saved = f.w->view->selections[kEditorCam];
    // Step and repeat takes its source from the view's selection, so the test's list is lent to
    // the slot and the fixture's own is put back before either is freed.
    f.w->view->selections[kEditorCam] = sel;
    EXPECT_EQ(Xf_StepRepeatCopy(f.w, copies, 100, 0, 3), 1);
    // Without a list to receive the copies the call returns 0. The step count checked below covers
    // both calls, so this one may not add a step.
    EXPECT_EQ(Xf_StepRepeatCopy(f.w, nullptr, 100, 0, 3), 0);
    f.w->view->selections[kEditorCam] = saved;
    ASSERT_EQ(SelList_Count(copies), 3);
    int32_t expected = cx;
    for (SelItem* s = copies->first; s; s = s->next) {
        // The offsets add up from copy to copy: the circles stand at cx + 100, cx + 200 and cx +
        // 300, in the order of the list.
        expected += 100;
        EXPECT_EQ(static_cast<Item*>(s->data[1])->circle.cx, expected);
    }
    EXPECT_EQ(Undo_JournalInfo(f.w, kEditorCam).steps, steps + 1);
    SelList_FreeList(copies);
}

} // namespace

namespace {

TEST_F(EditListTest, LayerTransformMovesItsObjectsAndUndoes)
{
    std::string before = Dump_Design(f.w);
    GeomPoint node{f.freeNode->x, f.freeNode->y};
    // The test frames the step itself, with a separator, the edit state, the change and the edit
    // state again, so that one undo takes back the layer's whole move.
    Undo_EndStep(f.w);
    Edit_SetMove(f.w, 1000, -2000);
    Undo_RecordEditState(f.w);
    Xf_TransformLayer(f.w, f.freeNode->layer, kXfMove);
    Undo_RecordEditState(f.w);
    EXPECT_EQ(f.freeNode->x, node.x + 1000);
    EXPECT_EQ(f.freeNode->y, node.y - 2000);
    Undo_UndoStep(f.w);
    std::string now = Dump_Design(f.w);
    EXPECT_TRUE(now == before) << Dump_Diff(before, now);
}

TEST_F(EditListTest, ShiftDesignMovesWithoutUndoAndResetsTheOffset)
{
    GeomPoint node{f.freeNode->x, f.freeNode->y};
    // This offset must not enter the shift: the node moves by 100 and 200, not by 105 and 205, and
    // the offset reads 0 afterwards.
    Edit_SetMove(f.w, 5, 5);
    EXPECT_EQ(Xf_ShiftDesign(f.w, 100, 200), 1);
    EXPECT_EQ(f.freeNode->x, node.x + 100);
    EXPECT_EQ(f.freeNode->y, node.y + 200);
    EXPECT_EQ(Edit_CurrentTransform(f.w).offsetX, 0);
    // With nothing in the journal the shift cannot be taken back by an undo.
    EXPECT_EQ(Undo_JournalInfo(f.w, kEditorCam).undoEntries, 0);
}

} // namespace

namespace {

// The fixture with the apertures module's services, so that the workspace has a D-code table.
class ApertureEditTest : public EditListTest {
protected:
    void SetUp() override
    {
        // The module is registered before the base SetUp builds the workspace, so that its
        // services are there when the workspace is made.
        Ap_RegisterModule();
        EditListTest::SetUp();
        Dcode_RegisterUndoKinds(); // the fixture starts the journal's kinds afresh
    }
};

// A via turned by an angle that no padstack of the table has takes a new padstack in a free slot;
// undo must empty the slot again, redo fill it.
TEST_F(ApertureEditTest, ViaTurnIntoAFreePadstackSlotIsUndoneWithTheSlot)
{
    ASSERT_EQ(f.freeVia->padstack, f.viaPad);
    DcodeTable* t = Dcode_TableOf(f.w);
    for (int32_t pad : {10, 11}) // the via padstack's pads
        ASSERT_EQ(Dcode_DefineAt(t, pad, 3, 40000 + pad, 20000, 0.0, nullptr, Obj_DesignCapDefs(f.w, 0)), pad);
    Undo_EndStep(f.w);
    SelList_Append(sel, SelList_NewItem(7, design->freeVias, f.freeVia, nullptr, nullptr));
    // Taken after the pads are defined, so undoing the turn must leave those two apertures in the
    // table.
    const std::string before = designDump(f.w);
    Edit_SetRotation(f.w, 0, 0, 30);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    const std::string after = designDump(f.w);
    ASSERT_NE(f.freeVia->padstack, f.viaPad) << "the turned pads make a new padstack";
    // The second round empties a slot that was filled by redo and not by the edit itself.
    for (int round = 0; round < 2; ++round) {
        Undo_UndoStep(f.w);
        std::string now = designDump(f.w);
        EXPECT_EQ(now, before) << Dump_Diff(before, now);
        Undo_RedoStep(f.w);
        now = designDump(f.w);
        EXPECT_EQ(now, after) << Dump_Diff(after, now);
    }
}

// A component of a merged-data part shows its part's pads until it is turned: the turn gives it
// copies of them with the turned aperture, a mirror then mirrors those in place, and undo of each
// takes the pads back to what they were (the apertures were left unturned before).
TEST_F(ApertureEditTest, TurnedMergedPartComponentTakesTurnedCopiesOfItsPartsPads)
{
    DcodeTable* t = Dcode_TableOf(f.w);
    // The component starts with no pads of its own, so the aperture is read from the part.
    // Defining it as 30000 by 10000 makes a quarter turn tell.
    const int32_t rect = Node_First(f.block->pads)->aperture;
    ASSERT_EQ(Dcode_DefineAt(t, rect, 3, 30000, 10000, 0.0, nullptr, Obj_DesignCapDefs(f.w, 0)), rect);
    ASSERT_EQ(Node_First(f.u2->nodes), nullptr) << "the unturned component shows the part's pads";
    SelList_Append(sel, SelList_NewItem(4, f.u2, nullptr, nullptr, nullptr));
    Undo_ExpectRoundTrip(f.w, [&] { return designDump(f.w); }, [&] {
        // The turn is about the component's own position, so the component stays where it is and
        // the change lies in its angle and its pads.
        Edit_SetRotation(f.w, f.u2->x, f.u2->y, 90);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
        ASSERT_EQ(f.u2->nodes->count, 2);
        for (NetNode* n = Node_First(f.u2->nodes); n; n = Node_Next(n)) {
            EXPECT_NE(n->aperture, rect);
            EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(t, n->aperture)), 90.0);
        }
        // The pad's x is relative to the part and reads -3000 even after the turn; the component's
        // rotation carries the place, while the aperture has to be turned separately.
        EXPECT_EQ(Node_First(f.u2->nodes)->x, -3000) << "the pads keep their places in the part";
    });
    Undo_EndStep(f.w);
    Edit_SetRotation(f.w, f.u2->x, f.u2->y, 90);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    // The pointer is kept to show that the mirror works on this very node; equal coordinates alone
    // would not tell it from a fresh copy.
    const NetNode* own = Node_First(f.u2->nodes);
    Undo_ExpectRoundTrip(f.w, [&] { return designDump(f.w); }, [&] {
        Edit_SetMirror(f.w, f.u2->x, f.u2->y, 1);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMirror1);
        EXPECT_EQ(f.u2->nodes->count, 2);
        EXPECT_EQ(Node_First(f.u2->nodes), own) << "the component's own pads are mirrored, not copied again";
    });
}

// The fill flashes of a filled polygon turn their apertures with the polygon, in the same step.
TEST_F(ApertureEditTest, FillFlashesOfATurnedPolygonTakeTheTurnedAperture)
{
    DcodeTable* t = Dcode_TableOf(f.w);
    NetNode* flash = Node_First(f.filled->poly.nodes);
    ASSERT_NE(flash, nullptr);
    const int32_t rect = flash->aperture;
    ASSERT_EQ(Dcode_DefineAt(t, rect, 3, 30000, 10000, 0.0, nullptr, Obj_DesignCapDefs(f.w, 0)), rect);
    Undo_EndStep(f.w);
    selectItem(f.filled);
    const std::string before = designDump(f.w);
    Edit_SetRotation(f.w, 40000, 40000, 90);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    const std::string after = designDump(f.w);
    // Without a new aperture here the undo check below would pass for nothing.
    ASSERT_NE(flash->aperture, rect);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(t, flash->aperture)), 90.0);
    Undo_UndoStep(f.w);
    // The flash is still reached through the old pointer, so the turn and its undo must change the
    // node in place and not replace it.
    EXPECT_EQ(flash->aperture, rect);
    std::string now = designDump(f.w);
    EXPECT_EQ(now, before) << Dump_Diff(before, now);
    Undo_RedoStep(f.w);
    now = designDump(f.w);
    EXPECT_EQ(now, after) << Dump_Diff(after, now);
}

// A mirror in X (x to -x) took a rounded rectangle's upper corner to the lower one, as a mirror
// in Y does.
TEST_F(ApertureEditTest, MirroredRoundedRectangleMovesItsCornerAcrossTheMirrorAxis)
{
    DcodeTable* t = Dcode_TableOf(f.w);
    ASSERT_NE(t, nullptr);
    const int32_t at = ApBase_DcodeNumberToIndex(612);
    // Only the upper left corner rounded.
    Aperture* a = Ap_Make<ApRectRounded>(500000, 300000, 50000, 2);
    ASSERT_TRUE(t->PutAt(at, &a));
    struct Row {
        int32_t mirror;
        uint8_t upperLeft, upperRight, lowerLeft;
    };
    // Each row gives the one corner that is round after the mirror: type 1 takes the upper left
    // corner to the upper right, type 2 to the lower left. The lower right would need both
    // mirrors, so it stays square in both rows.
    for (const Row r : {Row{1, 0, 1, 0}, Row{2, 0, 0, 1}}) {
        SCOPED_TRACE(r.mirror);
        const auto* made = dynamic_cast<const ApRectCornered*>(Dcode_GetAperture(t, Xf_RotatedAperture(f.w, at, 0, r.mirror)));
        // The cast gives null when the mirrored aperture is of another type, and the corners could
        // not be read then.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->upperLeft, r.upperLeft);
        EXPECT_EQ(made->upperRight, r.upperRight);
        EXPECT_EQ(made->lowerLeft, r.lowerLeft);
        EXPECT_EQ(made->lowerRight, 0);
    }
}

TEST_F(ApertureEditTest, QuarterTurnOfARectangleFlashFindsTheTurnedDcodeAndUndoesToTheOldOne)
{
    DcodeTable* t = Dcode_TableOf(f.w);
    ASSERT_NE(t, nullptr);
    int32_t rect = ApBase_DcodeNumberToIndex(611);
    ASSERT_GE(Dcode_DefineAt(t, rect, 3, 500000, 300000, 0.0, nullptr, Obj_DesignCapDefs(f.w, 0)), 0);
    int32_t turned = Xf_RotatedAperture(f.w, rect, 90, 0);
    ASSERT_GE(turned, 0);
    EXPECT_NE(turned, rect);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(t, turned)), 90.0);
    int32_t back = Xf_RotatedAperture(f.w, turned, -90, 0);
    // The apertures are compared by shape and not by index, so the turn back may end in a
    // different entry of the table as long as it is equal.
    EXPECT_TRUE(Ap_Equals(Dcode_GetAperture(t, back), Dcode_GetAperture(t, rect)));
    // A negative index stands for no aperture here and comes back unchanged.
    EXPECT_EQ(Xf_RotatedAperture(f.w, -1, 90, 0), -1);

    f.freeNode->aperture = rect;
    SelList_Append(sel, SelList_NewItem(6, f.freeNode, nullptr, f.freeNode->layer, nullptr));
    std::string before = Dump_Design(f.w);
    Edit_SetRotation(f.w, 0, 0, 90);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
    // The edit arrives at the very index the direct call above gave, so an aperture turned before
    // is found again and not added a second time.
    EXPECT_EQ(f.freeNode->aperture, turned);
    Undo_UndoStep(f.w);
    EXPECT_EQ(f.freeNode->aperture, rect);
    std::string now = Dump_Design(f.w);
    EXPECT_TRUE(now == before) << Dump_Diff(before, now);
}

} // namespace

namespace {

TEST_F(ApertureEditTest, TurnedPadstackTakesTurnedPadsFromTheTable)
{
    DcodeTable* t = Dcode_TableOf(f.w);
    ASSERT_NE(t, nullptr);
    int32_t rect = ApBase_DcodeNumberToIndex(612);
    ASSERT_GE(Dcode_DefineAt(t, rect, 3, 400000, 200000, 0.0, nullptr, Obj_DesignCapDefs(f.w, 0)), 0);
    Pstk_SetPad(f.viaPad, f.top, rect);
    // A turn as small as 0.0005 degrees counts as none: the same padstack comes back and no new
    // one is made.
    EXPECT_EQ(Xf_RotatedPadstack(f.w, f.viaPad, 0.0005), f.viaPad);
    Padstack* turned = Xf_RotatedPadstack(f.w, f.viaPad, 90);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(turned, f.viaPad);
    // The turned padstack keeps its pads on their layers, so the turned rectangle is looked up on
    // the layer where the original was set.
    int32_t pad = Pstk_PadAperture(turned, f.top);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(t, pad)), 90.0);
    EXPECT_EQ(Xf_RotatedPadstack(f.w, f.viaPad, 90), turned) << "the equal padstack is reused";
}

} // namespace
