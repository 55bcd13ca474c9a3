// The polygon commands' use of the shell's tool bar: Over/Under Size shows its pick switches,
// SMT Only and the filter after an indent, SMT Only switches draw picking off, the window's
// first corner shows the rubber-band box, and the end gives the editor's bar back.
#include "shell/app_area_select.h"

#include "app_toolbar_test_support.h"
#include "picking/filt_area.h"
#include "polygons/log_files.h"
#include "polygons/over_under.h"
#include "shell/app_road.h"
#include "shell/app_toolbar_edit.h"

namespace {

class PolyToolBar : public ToolBarFixture {
protected:
    void SetUp() override
    {
        ToolBarFixture::SetUp();
        saved_ = Log_Services().save();
        App_InstallRoad();
        App_RegisterAreaSelect();
        Tb_RegisterPolygonServices();
        OvUn_Register();
        w_->interactive = 0; // as a macro starts it: no dialog
    }
    void TearDown() override
    {
        Log_Services().restore(saved_);
        ToolBarFixture::TearDown();
    }
    bool checked(int id) { return Ui_IsDlgButtonChecked(bar_, id) != 0; }
    SvcTable::Saved saved_;
};

TEST_F(PolyToolBar, OverUnderShowsItsSwitchesAndSmtOnlyTurnsDrawsOff)
{
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, "12");
    ASSERT_NE(Cmd_Start(w_, 618), 0);
    EXPECT_STREQ(App_DcodeFilterText(w_), "") << "the command starts from every D-code";
    UiRect bar{};
    Ui_GetClientRect(bar_, &bar);
    EXPECT_EQ(Tb_ListId(w_, 0), kTbIndent);
    EXPECT_EQ(Tb_ListWidth(w_, 0), static_cast<int>(0.5833 * bar.right));
    const int ids[] = {1125, 1129, 1126, 1128, 1153};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tb_ListId(w_, i + 1), ids[i]) << i;
    EXPECT_EQ(Tb_ListId(w_, 6), 0);
    EXPECT_TRUE(checked(1125) && checked(1126)) << "draws and flashes are picked";
    EXPECT_FALSE(checked(1129));
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1129), kBmClick, 0, 0);
    EXPECT_EQ(ops().back(), "10608 1");
    EXPECT_TRUE(checked(1129));
    EXPECT_FALSE(checked(1125)) << "SMT Only picks no draws";
    EXPECT_EQ(w_->view->optionMasks[0] & 0x4, 0);
    EXPECT_EQ(OvUn_Params(w_)->smtOnly, 1);

    Cmd_DeliverEvent(w_, 0, 0, kCmdEventPoint);
    EXPECT_EQ(w_->view->rubberBand, kAreaSelBoxShape) << "a box from the first corner";
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->view->rubberBand, 0) << "Back drops the corner";
    EXPECT_EQ(w_->command->commandId, 618) << "and the command goes on";
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_NE(Tb_ListId(w_, 0), kTbIndent) << "the editor's own bar is back";
}

TEST_F(PolyToolBar, OverUnderStartsWithSmtOnlyOffAndBothSwitchesOn)
{
    w_->view->optionMasks[0] = 0;
    OvUn_SetSmtOnly(w_, 1);
    ASSERT_NE(Cmd_Start(w_, 618), 0);
    EXPECT_EQ(OvUn_Params(w_)->smtOnly, 0);
    EXPECT_EQ(w_->view->optionMasks[0] & 0xC, 0xC);
    EXPECT_FALSE(checked(1129));
    EXPECT_TRUE(checked(1125));
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_NE(w_->command->commandId, 618) << "Back without a corner ends it";
    EXPECT_NE(Tb_ListId(w_, 0), kTbIndent);
}

} // namespace
