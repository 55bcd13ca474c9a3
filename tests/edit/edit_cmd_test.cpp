// The generic edit command driven through the command road as a user drives it: picks, base,
// target, centre and axis points, back and end events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "edit/command/edit_cmd.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/shape/vtx_move.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "platform/ui/headless/ui_responder.h"
#include "edit_road_fixture.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"
#include "support/vertex_check.h"

namespace {

class EditCommandTest : public EditRoadTest {
protected:
    int32_t step() const { return w_->command->step; }
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    void op(int32_t number, int32_t a) { Cmd_RunOp(w_, number, a, 0, 0, 0, 0, nullptr); }
    int selected() { return SelList_Count(Sel_CurrentList(w_)); }
    std::string prompt() { return Edit_SelState(w_)->run.prompt; }
};

// Each step of the session leaves the dump of its golden file; undoing every step gives back the
// first dump byte for byte, and redoing them all the last one.
TEST_F(EditCommandTest, SessionStepsMatchTheirGoldensAndUndoRedoWalksThemAll)
{
    std::vector<std::string> dumps{EditSession_Dump(w_)};
    const int steps = EditSession_Run(w_, [&](const char*) { dumps.push_back(EditSession_Dump(w_)); });
    ASSERT_EQ(steps + 1, int(dumps.size()));
    for (int i = 1; i < int(dumps.size()); ++i) {
        const std::string golden = EditSession_Golden(i, dumps[i]);
        EXPECT_NE(dumps[i], dumps[i - 1]) << "step " << i << " (" << EditSession_StepName(i) << ") changed nothing";
        EXPECT_TRUE(dumps[i] == golden) << "step " << i << " (" << EditSession_StepName(i) << ")\n"
                                        << Dump_Diff(golden, dumps[i]);
    }
    for (int i = 0; i < steps; ++i)
        Undo_UndoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == dumps.front()) << Dump_Diff(dumps.front(), EditSession_Dump(w_));
    for (int i = 0; i < steps; ++i)
        Undo_RedoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == dumps.back()) << Dump_Diff(dumps.back(), EditSession_Dump(w_));
}

// Back in the second-corner state drops only the first corner: the next point is a first corner
// again and the selection so far stays.
TEST_F(EditCommandTest, BackInSecondCornerDropsOnlyTheFirstCorner)
{
    Cmd_Start(w_, kEditCmdMove);
    Cmd_Start(w_, kEditCmdGroup);
    Cmd_Start(w_, kEditCmdMultiple);
    ASSERT_EQ(step(), kEditStateWindow1);
    point(-1000, -1000);
    ASSERT_EQ(step(), kEditStateWindow2);
    back();
    EXPECT_EQ(step(), kEditStateWindow1);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(w_->command->done, 0) << "the command goes on";
    EXPECT_NE(prompt().find("first corner"), std::string::npos) << prompt();
}

// Two quarter turns in the rotated state turn the selection by 180 degrees about the first centre.
TEST_F(EditCommandTest, RotateTwiceInRotatedStateTurnsHalfAboutTheFirstCentre)
{
    op(kOpSetRotationAngle, 90);
    Cmd_Start(w_, kEditCmdRotate);
    point(43000, 0);
    point(50000, 0);
    ASSERT_EQ(step(), kEditStateRotated);
    point(0, 0);
    end();
    EXPECT_NE(EditSession_Dump(w_).find("c=(60000,0) r=3000"), std::string::npos);
}

// The end of Copy leaves the copy count at 1, whatever it was.
TEST_F(EditCommandTest, EndOfCopyLeavesTheCopyCountAtOne)
{
    op(kOpSetCopies, 4);
    Cmd_Start(w_, kEditCmdCopy);
    ASSERT_EQ(Edit_CopyCount(w_), 4);
    end();
    EXPECT_EQ(Edit_CopyCount(w_), 1);
}

// Delete of a selection picked in multiple mode asks once, with the count; the responder's answer
// (OK by default) deletes both flashes as one undo step.
TEST_F(EditCommandTest, DeleteOfMultiplePicksAsksOnceWithTheCount)
{
    const std::string before = EditSession_Dump(w_);
    Cmd_Start(w_, kEditCmdDelete);
    Cmd_Start(w_, kEditCmdMultiple);
    point(60000, 0);
    point(63000, 0);
    EXPECT_EQ(selected(), 2);
    Cmd_Start(w_, kEditCmdMultiple);
    back();
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Delete the 2 selected objects?"), std::string::npos) << boxes[0];
    EXPECT_EQ(selected(), 0);
    const std::string after = EditSession_Dump(w_);
    EXPECT_EQ(after.find("(60000,0) ap=8"), std::string::npos);
    EXPECT_EQ(after.find("(63000,0) ap=9"), std::string::npos);
    Undo_UndoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == before) << Dump_Diff(before, EditSession_Dump(w_));
}

// A component's reference designator picked on its own turns in the component's coordinates; undo
// brings back its old place and style (it was turned with nothing recorded).
TEST_F(EditCommandTest, TurnedComponentTextComesBackOnUndo)
{
    const std::string before = EditSession_Dump(w_);
    op(kOpSetRotationAngle, 90);
    Cmd_Start(w_, kEditCmdRotate);
    point(100000, 1000);
    point(90000, 0);
    end();
    ASSERT_NE(EditSession_Dump(w_), before) << "the pick takes R1's reference designator";
    Undo_UndoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == before) << Dump_Diff(before, EditSession_Dump(w_));
}

// Picking a component after one of its texts drops the text from the selection (it moves with the
// component), and the dropped text is no longer highlighted once the command ends.
TEST_F(EditCommandTest, TextDroppedForItsComponentLeavesNoHighlight)
{
    op(kOpSetRotationAngle, 90);
    Cmd_Start(w_, kEditCmdRotate);
    Cmd_Start(w_, kEditCmdMultiple);
    point(100000, 1000);
    point(101000, 0);
    Cmd_Start(w_, kEditCmdMultiple);
    point(90000, 0);
    end();
    EXPECT_EQ(EditSession_Dump(w_).find(" marked "), std::string::npos);
}

// The points of the fixture's line (0,0 10000,0 10000,5000) as the dump writes a vertex list.
std::string linePoints(const FixtureDesign& d) { return VertexPointsText(Item_GetVertices(d.line)); }

// Add Vertex: a click on the line's first segment picks it, the next click places a new vertex on
// the segment there, and the new vertex is dragged to the target like a moved vertex. Undo takes
// the design back to where it was, redo to the dragged vertex.
TEST_F(EditCommandTest, AddVertexPlacesAVertexOnThePickedSegmentAndDragsIt)
{
    const std::string before = EditSession_Dump(w_);
    Cmd_Start(w_, kEditCmdAddVertex);
    point(4000, 0);
    ASSERT_EQ(step(), kEditStateBase) << "the segment is picked";
    point(4000, 0);
    EXPECT_EQ(linePoints(d_), "0,0 4000,0 10000,0 10000,5000");
    EXPECT_EQ(step(), kEditStateDrag);
    point(4000, -3000);
    end();
    EXPECT_EQ(linePoints(d_), "0,0 4000,-3000 10000,0 10000,5000");
    const std::string after = EditSession_Dump(w_);
    while (Undo_CanUndo(w_))
        Undo_UndoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == before) << Dump_Diff(before, EditSession_Dump(w_));
    while (Undo_CanRedo(w_))
        Undo_RedoStep(w_);
    EXPECT_TRUE(EditSession_Dump(w_) == after) << Dump_Diff(after, EditSession_Dump(w_));
}

// A click beside every segment picks nothing: no vertex is added and the command keeps waiting.
TEST_F(EditCommandTest, AddVertexAwayFromEverySegmentAddsNothing)
{
    const std::string before = EditSession_Dump(w_);
    Cmd_Start(w_, kEditCmdAddVertex);
    point(200000, 200000);
    EXPECT_EQ(step(), kEditStatePick);
    point(200000, 200000);
    end();
    EXPECT_TRUE(EditSession_Dump(w_) == before) << Dump_Diff(before, EditSession_Dump(w_));
}

// The ghost of what moves: a click that both picks the line and gives the base point drags the
// selection with the rubber band from that point; a selection made first (multiple picks) drags
// its outline box from the base point given after it. The end takes the ghost away.
TEST_F(EditCommandTest, MoveDragsAGhostOfTheSelectionFromTheBasePoint)
{
    Cmd_Start(w_, kEditCmdMove);
    point(5000, 0);
    ASSERT_EQ(step(), kEditStateDrag);
    EXPECT_EQ(w_->view->rubberBand, 10) << "the selection dragged from the base point";
    EXPECT_EQ(Cur_State(w_)->anchor.x, 5000);
    EXPECT_EQ(Cur_State(w_)->anchor.y, 0);
    point(5000, -60000);
    end();
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_EQ(linePoints(d_), "0,-60000 10000,-60000 10000,-55000");

    Cmd_Start(w_, kEditCmdMove);
    Cmd_Start(w_, kEditCmdMultiple);
    point(5000, -60000);
    Cmd_Start(w_, kEditCmdMultiple);
    EXPECT_EQ(Cur_IsDragBox(w_), 0);
    point(20000, -70000);
    ASSERT_EQ(step(), kEditStateDrag);
    ASSERT_EQ(Cur_IsDragBox(w_), 1) << "the selection's outline follows the cursor";
    const Box box = Cur_State(w_)->dragBox;
    EXPECT_LE(box.xmin, 0);
    EXPECT_GE(box.xmax, 10000);
    EXPECT_LE(box.ymin, -60000);
    EXPECT_GE(box.ymax, -55000);
    EXPECT_EQ(Cur_State(w_)->anchor.x, 20000);
    EXPECT_EQ(Cur_State(w_)->anchor.y, -70000);
    point(20000, -72000);
    end();
    EXPECT_EQ(Cur_IsDragBox(w_), 0) << "no ghost once the command is over";
    EXPECT_EQ(linePoints(d_), "0,-62000 10000,-62000 10000,-57000");
}

// Select All over the whole coordinate range inside the generic edit command picks every object
// through the command's own window states, and the command goes on with the selection.
TEST_F(EditCommandTest, SelectAllRangePicksThroughTheCommandsOwnWindow)
{
    Cmd_Start(w_, kEditCmdMove);
    ASSERT_EQ(Edit_GenericCommandRuns(w_), 1);
    const int32_t before = step();
    Edit_SelectAllRange(w_);
    EXPECT_GT(selected(), 10);
    EXPECT_EQ(w_->command->done, 0);
    EXPECT_NE(step(), kEditStateWindow2) << "the window is closed";
    EXPECT_NE(step(), before) << "the command goes on with the selection";
    end();
    EXPECT_EQ(Edit_GenericCommandRuns(w_), 0) << "only from the start to the end of the command";
}

} // namespace
