// The polygon commands' use of the shell's tool bar: Over/Under Size shows its pick switches,
// SMT Only and the filter after an indent, SMT Only switches draw picking off, the window's
// first corner shows the rubber-band box, and the end gives the editor's bar back.
#include "shell/app_area_select.h"

#include "app_toolbar_test_support.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_tools.h"
#include "edit/edit_services.h"
#include "model/layer.h"
#include "platform/ui/headless/ui_responder.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dialogs.h"
#include "picking/filt_area.h"
#include "polygons/log_files.h"
#include "polygons/over_under.h"
#include "shell/app_road.h"
#include "shell/app_toolbar_edit.h"

namespace {

// Runs the commands with the real bar window and reads the result from three places: the bar's
// list of control ids, the controls themselves, and the log of operations that clicks on them ran.
class PolyToolBar : public ToolBarFixture {
protected:
    void SetUp() override
    {
        ToolBarFixture::SetUp();
        // Saved before the registrations below fill the services, so TearDown can put back what
        // was there.
        saved_ = Log_Services().save();
        App_InstallRoad();
        App_RegisterAreaSelect();
        Tb_RegisterPolygonServices();
        OvUn_Register();
        Tb_RegisterEditServices();
        PolyCfg_RegisterOps();
        Add_RegisterCommands();
        AddTools_RegisterCommands();
        w_->drawAttr->layer = Layer_AppendNew(Layer_CurrentList(w_));
        w_->interactive = 0; // as a macro starts it: no dialog
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Edit_Services().resetAll();
        Log_Services().restore(saved_);
        ToolBarFixture::TearDown();
    }
    // Asks the control itself, so the tests see what the bar shows and not what the shell believes
    // it shows.
    int listCount(int id) { return static_cast<int>(Ui_SendDlgItem(bar_, id, kCbGetCount, 0, 0)); }
    int listSelected(int id) { return static_cast<int>(Ui_SendDlgItem(bar_, id, kCbGetCurSel, 0, 0)); }
    bool checked(int id) { return Ui_IsDlgButtonChecked(bar_, id) != 0; }
    SvcTable::Saved saved_;
};

TEST_F(PolyToolBar, OverUnderShowsItsSwitchesAndSmtOnlyTurnsDrawsOff)
{
    // A filter is set first, so that the empty text after the start proves the command cleared it.
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, "12");
    ASSERT_NE(Cmd_Start(w_, 618), 0);
    EXPECT_STREQ(App_DcodeFilterText(w_), "") << "the command starts from every D-code";
    UiRect bar{};
    Ui_GetClientRect(bar_, &bar);
    EXPECT_EQ(Tb_ListId(w_, 0), kTbIndent);
    // The indent is a share of the bar's client width, cut to whole pixels: a bar of 1200 gives
    // 699.96, so 699.
    EXPECT_EQ(Tb_ListWidth(w_, 0), static_cast<int>(0.5833 * bar.right));
    const int ids[] = {1125, 1129, 1126, 1128, 1153};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tb_ListId(w_, i + 1), ids[i]) << i;
    // Id 0 marks the end of the list, so no further control follows the five.
    EXPECT_EQ(Tb_ListId(w_, 6), 0);
    EXPECT_TRUE(checked(1125) && checked(1126)) << "draws and flashes are picked";
    EXPECT_FALSE(checked(1129));
    // Sent as a button click, so the press takes the control's own way to the logged operation.
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1129), kBmClick, 0, 0);
    EXPECT_EQ(ops().back(), "10608 1");
    EXPECT_TRUE(checked(1129));
    EXPECT_FALSE(checked(1125)) << "SMT Only picks no draws";
    // 0x4 is the bit for picking draws; SMT Only clears it along with the switch on the bar.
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
    // Both values start opposite to what is expected, so the checks pass only if starting the
    // command sets them.
    w_->view->optionMasks[0] = 0;
    OvUn_SetSmtOnly(w_, 1);
    ASSERT_NE(Cmd_Start(w_, 618), 0);
    EXPECT_EQ(OvUn_Params(w_)->smtOnly, 0);
    // 0xC is 0x4 | 0x8: the draws bit and the one beside it must both be on.
    EXPECT_EQ(w_->view->optionMasks[0] & 0xC, 0xC);
    EXPECT_FALSE(checked(1129));
    EXPECT_TRUE(checked(1125));
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_NE(w_->command->commandId, 618) << "Back without a corner ends it";
    EXPECT_NE(Tb_ListId(w_, 0), kTbIndent);
}

// The pours show the line angle (drawn border) or the area fill's settings button, then the net
// label and the net list opening with the no-net and new-net entries, the first selected.
TEST_F(PolyToolBar, PourShowsItsModesButtonAndTheNetList)
{
    // One row for each add type, with the control ids in the order the bar lists them.
    const struct {
        const char* mode;
        std::vector<int> ids;
    } rows[] = {
        {"DrawBorder", {kTbSpacer, 1106, kTbSpacer, 1123, 1122}},
        {"SelBorder", {kTbSpacer, 1123, 1122}},
        {"AreaFill", {kTbSpacer, 1196, kTbSpacer, 1123, 1122}},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(PolyCfg_SetAddType(w_, row.mode), 1) << row.mode;
        ASSERT_NE(Cmd_Start(w_, 952), 0) << row.mode;
        for (size_t i = 0; i < row.ids.size(); ++i)
            EXPECT_EQ(Tb_ListId(w_, static_cast<int>(i)), row.ids[i]) << row.mode << " " << i;
        // The entry just past the row must be 0, which catches extra controls left from a longer
        // row.
        EXPECT_EQ(Tb_ListId(w_, static_cast<int>(row.ids.size())), 0) << row.mode;
        // The design has no nets here, so only the two fixed entries are in the list.
        EXPECT_EQ(listCount(1122), 2) << "no net, new net and the design's nets";
        EXPECT_EQ(listSelected(1122), 0);
        Cmd_DeliverEvent(w_, 0, 0, kCmdEventEnd);
        // Looks at the second entry, since the first is the same spacer in all three rows and
        // would tell less.
        EXPECT_NE(Tb_ListId(w_, 1), row.ids[1]) << "the editor's own bar is back";
    }
    // Set before the start, because the list takes its selection from this name when the command
    // builds the bar.
    ASSERT_EQ(AddWire_SetNetText(w_, "GND"), 1);
    ASSERT_NE(Cmd_Start(w_, 952), 0);
    char shown[32] = "";
    Ui_GetDlgItemText(bar_, 1122, shown, sizeof shown);
    EXPECT_STREQ(shown, "GND") << "the net the pour joins";
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventEnd);
}

// "AF Settings" opens Area Fill Settings, whose OK runs the operations of what changed.
TEST_F(PolyToolBar, FillSettingsButtonOpensAreaFillSettings)
{
    ASSERT_EQ(PolyCfg_SetAddType(w_, "AreaFill"), 1);
    // Set to "No" so that Pour in the dialog is a real change; an unchanged setting would run no
    // operation.
    PolyCfg_SetDeleteIslands(w_, "No");
    ASSERT_NE(Cmd_Start(w_, 952), 0);
    const int answer = UiResponder_AnswerDialog("AFSETTINGSDLG");
    UiResponder_Press(answer, kPolyDlgPour);
    UiResponder_Press(answer, kPolyDlgOk);
    // Drops what the setup and the start logged, leaving only the operations of the dialog's OK.
    ops().clear();
    command(1196, kBnClicked);
    EXPECT_EQ(UiResponder_Pending(), 0);
    // Exactly one operation: the clearance, layer and other settings were not touched, so they run
    // nothing.
    EXPECT_EQ(ops(), (TbOps{"10721 0 Yes"}));
    EXPECT_TRUE(PolyCfg_GetDeleteIslands(w_));
    EXPECT_EQ(w_->command->commandId, 952) << "the pour goes on";
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventEnd);
}

} // namespace
