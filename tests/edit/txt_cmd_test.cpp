// The text change commands through the command road: a click picks a text; while a macro plays
// the dialog step opens nothing and the recorded restyle applies to the picked text; otherwise the
// missing style dialog reports itself and lets the pick go, and the current style stays the
// user's.
#include <gtest/gtest.h>

#include <string>

#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "display/input/snap_obj.h"
#include "edit/change/txt_change.h"
#include "edit_road_fixture.h"
#include "model/item.h"
#include "platform/os/svc_table.h"

namespace {

class TxtCommandTest : public EditRoadTest {
protected:
    void registerCommands() override { Txt_RegisterChangeCommands(); }
    void prepare() override { Snap_SetPixelRange(w_, 4); }
};

TEST_F(TxtCommandTest, WhileAMacroPlaysThePickStaysForTheRecordedRestyle)
{
    w_->interactive = 0;
    TextStyle style = w_->settings->textStyle;
    Cmd_Start(w_, kTxtCmdStyle);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    ASSERT_EQ(Sel_Count(Sel_CurrentList(w_)), 1) << "the text was picked";
    style.height = 300000;
    w_->settings->textStyle = style;
    Cmd_RunOp(w_, kOpTxtRestyle, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Item_TextGetStyle(d_.text)->height, 300000);
    EXPECT_TRUE(Sel_IsEmpty(Sel_CurrentList(w_)));
}

TEST_F(TxtCommandTest, MissingStyleDialogReportsItselfAndLetsThePickGo)
{
    const int32_t height = w_->settings->textStyle.height;
    Cmd_Start(w_, kTxtCmdStyle);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    EXPECT_TRUE(Svc_StandInReported("the text style dialog is not built: the restyle is cancelled"));
    EXPECT_TRUE(Sel_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->settings->textStyle.height, height) << "the user's style is put back";
}

} // namespace
