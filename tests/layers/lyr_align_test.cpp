// Layer align driven through the road: the target fixed by a click, one pad picked and confirmed on
// the top and on the bottom layer, the question answered OK. Both layers move by their own offsets
// as one undo step (golden difference, undo and redo), and the recorded events and operation
// replay on a fresh design. Cancelling moves nothing; an earlier step's journal entries still undo
// after the align; the reference point of each selection kind.
#include "lyr_ops_fixture.h"

#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"
#include "support/undo_round_trip.h"

namespace {

class LyrAlignTest : public LayerOpsTest {
protected:
    void event(int32_t x, int32_t y, int32_t e) { Cmd_SendEvent(w_, x, y, e); }
    // Target (10000, 10000); the free top flash at (60000, 0) and SIG's bottom flash at
    // (30000, -20000) as the reference objects.
    void align(int answer)
    {
        UiResponder_AnswerBox("Layer Align", answer);
        Cmd_Start(w_, kCmdLayerAlign);
        event(10000, 10000, kCmdEventPoint);
        event(0, 0, kCmdEventBack);
        event(60000, 0, kCmdEventPoint);
        event(0, 0, kCmdEventBack);
        event(30000, -20000, kCmdEventPoint);
        event(0, 0, kCmdEventBack);
        event(0, 0, kCmdEventBack);
    }
};

TEST_F(LyrAlignTest, TwoLayersAlignedByTwoPickedPadsMoveAsOneUndoStep)
{
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        align(kIdOk);
        after = dump();
    });
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find(" 1 4"), std::string::npos) << UiResponder_Boxes()[0];
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden("lyr_align_two_pads", diff)) << diff;
}

TEST_F(LyrAlignTest, AlignReplaysFromItsRecordedEventsAndOperation)
{
    align(kIdOk);
    const std::string aligned = dump();
    EXPECT_EQ(replayOnFreshDesign(), aligned);
}

TEST_F(LyrAlignTest, CancelledAlignMovesNothing)
{
    const std::string before = dump();
    align(kIdCancel);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(LyrAlignTest, AnEarlierStepStillUndoesAfterTheAlign)
{
    const std::string start = dump();
    SelList_Append(Sel_CurrentList(w_), SelList_NewItem(1, Dsn_Items(w_), d_.line, nullptr, d_.top));
    Edit_SetMove(w_, 0, 3000);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfMove);
    EditSel_ClearCurrent(w_, 1);
    align(kIdOk);
    Undo_UndoStep(w_);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(), start);
}

TEST_F(LayerOpsTest, ReferencePointsFollowTheSelectionKind)
{
    NetNode* flash = d_.freeNode;
    Vertex* corner = Vtx_First(d_.line->line.vertices)->next;
    SelItem* node = SelList_NewItem(kSelNode, flash, nullptr, flash->layer, nullptr);
    SelItem* vertex = SelList_NewItem(9, Dsn_Items(w_), d_.line, corner, nullptr);
    SelItem* object = SelList_NewItem(1, Dsn_Items(w_), d_.line, nullptr, d_.top);
    GeomPoint p{};
    EXPECT_EQ(Lyr_AlignReferencePoint(node, &p), 1);
    EXPECT_EQ(p.x, 60000);
    EXPECT_EQ(Lyr_AlignReferencePoint(vertex, &p), 1);
    EXPECT_EQ(p.x, 10000);
    EXPECT_EQ(Lyr_AlignReferencePoint(object, &p), 0) << "a whole object has no reference point";
    for (SelItem* s : {node, vertex, object})
        SelList_ReleaseItem(s);
}

} // namespace
