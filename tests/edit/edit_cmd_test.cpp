// The generic edit command driven through the command road as a user drives it: picks, base,
// target, centre and axis points, back and end events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/input/cur_cursor.h"
#include "display/input/sel_current.h"
#include "edit/command/edit_cmd.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/shape/vtx_move.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"

namespace {

class EditCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        EditSession_Register();
        Fixture_Build(&d_);
        w_ = d_.w;
        EditSession_Prepare(w_);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Fixture_Destroy(&d_);
        Sel_ReleasePool();
        Cmd_ResetHandlers();
        Edit_Services().resetAll();
        Msg_CloseCatalog();
    }
    int32_t step() const { return w_->command->step; }
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    void op(int32_t number, int32_t a) { Cmd_RunOp(w_, number, a, 0, 0, 0, 0, nullptr); }
    int selected() { return Sel_Count(Sel_CurrentList(w_)); }
    std::string prompt() { return Edit_SelState(w_)->run.prompt; }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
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
