// The text change commands through the command road: a click picks a text; while a macro plays
// the dialog step opens nothing and the recorded restyle applies to the picked text; otherwise the
// style dialog (answered headless) restyles it or lets the pick go, and the current style stays
// the user's.
#include <gtest/gtest.h>

#include <string>

#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/change/txt_change.h"
#include "dialogs/dlg_template.h"
#include "edit_road_fixture.h"
#include "library/text_dialog.h"
#include "library/text_style_ops.h"
#include "model/units.h"
#include "platform/ui/headless/ui_responder.h"
#include "model/item.h"
#include "platform/os/svc_table.h"

namespace {

class TxtCommandTest : public EditRoadTest {
protected:
    void registerCommands() override
    {
        Library_TextStyleRegisterOps();
        Txt_RegisterChangeCommands();
    }
    void prepare() override { Snap_SetPixelRange(w_, 4); }
};

TEST_F(TxtCommandTest, WhileAMacroPlaysThePickStaysForTheRecordedRestyle)
{
    w_->interactive = 0;
    TextStyle style = w_->settings->textStyle;
    Cmd_Start(w_, kTxtCmdStyle);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w_)), 1) << "the text was picked";
    style.height = 300000;
    w_->settings->textStyle = style;
    Cmd_RunOp(w_, kOpTxtRestyle, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Item_TextGetStyle(d_.text)->height, 300000);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
}

// The style dialog shows the picked text's style; OK restyles the text with what was changed, and
// the user's own style comes back when the command ends.
TEST_F(TxtCommandTest, StyleDialogRestylesThePickedTextOnOk)
{
    const int32_t height = w_->settings->textStyle.height;
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetText(answer, kTextDlgHeight, "30");
    UiResponder_Press(answer, kIdOk);
    Cmd_Start(w_, kTxtCmdStyle);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    EXPECT_EQ(Item_TextGetStyle(d_.text)->height, Units_ParseValueCurrent(w_, "30"));
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->settings->textStyle.height, height) << "the user's style is put back";
}

TEST_F(TxtCommandTest, StyleDialogCancelledLetsThePickGo)
{
    const int32_t before = Item_TextGetStyle(d_.text)->height;
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetText(answer, kTextDlgHeight, "30");
    UiResponder_Press(answer, kIdCancel);
    Cmd_Start(w_, kTxtCmdStyle);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    EXPECT_EQ(Item_TextGetStyle(d_.text)->height, before);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// The text change dialog gives the picked text its new words.
TEST_F(TxtCommandTest, ChangeTextDialogGivesTheTextItsWords)
{
    const int answer = UiResponder_AnswerDialog("TEXT_CHG_DLG");
    UiResponder_SetText(answer, kTextDlgText, "NEW\r\nWORDS");
    UiResponder_Press(answer, kIdOk);
    Cmd_Start(w_, kTxtCmdText);
    Cmd_SendEvent(w_, 5000, 20000, kCmdEventPoint);
    EXPECT_STREQ(Item_TextGetRaw(d_.text), "NEW\rWORDS");
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

} // namespace
