// The tool bar: its control list and layout, the editor sets, refresh requests, the control
// reactions and the selection filter dialog.
#include <cctype>
#include <string>
#include <vector>

#include "shell/app_shell_ui.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "app_toolbar_test_support.h"

namespace {

class ToolBarTest : public ToolBarFixture {
protected:
    UiRect rect(int id)
    {
        UiRect r {};
        Ui_GetCtlRect(bar_, id, &r);
        return r;
    }
};

TEST_F(ToolBarTest, CamEditorSetIsLaidOutAfterTheGridChooser)
{
    EXPECT_EQ(Tb_ListId(w_, 0), kTbSpacer);
    EXPECT_EQ(Tb_ListId(w_, 1), 1105);
    EXPECT_EQ(Tb_ListId(w_, 2), 1104);
    EXPECT_EQ(rect(1105).left, rect(kTbGridChooser).right + 2 + 10);
    EXPECT_EQ(rect(1104).left, rect(1105).right + 2);
    EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1105)));
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1143)));
}

TEST_F(ToolBarTest, ListTakesFiftyEntriesAndRefusesForeignIds)
{
    Tb_Clear(w_);
    EXPECT_EQ(Tb_AddControl(w_, 1099), 0);
    EXPECT_EQ(Tb_AddControl(w_, 1600), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Tb_AddControl(w_, 1104 + i), i);
    EXPECT_EQ(Tb_AddControl(w_, 1160), kTbListSize);
    Tb_Layout(w_);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1160)));
}

TEST_F(ToolBarTest, HalfWidthIndentStartsTheNextControlMidway)
{
    Tb_Clear(w_);
    Tb_AddControl(w_, 1127);
    Tb_AddIndent(w_, 2, 0, 0.5);
    Tb_AddControl(w_, 1128);
    EXPECT_EQ(Tb_AddIndent(w_, 2, 0, 1.0), 0);
    EXPECT_EQ(Tb_AddIndent(w_, 1, 0, 0.0), 0);
    Tb_Layout(w_);
    UiRect client {};
    Ui_GetClientRect(bar_, &client);
    EXPECT_EQ(rect(1128).left, client.right / 2);
}

TEST_F(ToolBarTest, ClearOnAnEmptyListHidesEverythingButTheGridChooser)
{
    Tb_ShowControl(w_, 1190, 1);
    Tb_ResetLists(w_);
    Tb_ShowControl(w_, 1190, 1);
    Tb_Clear(w_);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1190)));
    EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, kTbGridChooser)));
}

TEST_F(ToolBarTest, ThreeRefreshRequestsRefillTheLayerChooserOnce)
{
    int before = Tb_LayerRefillCount(w_);
    Tb_PostRefresh(w_);
    Tb_PostRefresh(w_);
    Tb_PostRefresh(w_);
    EXPECT_EQ(Tb_PendingRefreshes(w_), 3);
    pump();
    EXPECT_EQ(Tb_LayerRefillCount(w_), before + 1);
    EXPECT_EQ(Tb_PendingRefreshes(w_), 0);
}

TEST_F(ToolBarTest, TypedAnglesAndCopiesAreCorrectedBeforeTheirOperations)
{
    struct Row {
        int id;
        const char* typed;
        const char* shown;
        std::string op;
    } rows[] = {
        {1111, "0", "90", "10464 9000"}, {1111, "abc", "90", "10464 9000"}, {1111, "45", "45", "10464 4500"},
        {1112, "0", "1", "10126 1"},     {1112, "3", "3", "10126 3"},
    };
    w_->view->angles[0] = 30.0; // not 90, so that a corrected angle runs its operation
    for (const Row& row : rows) {
        ops().clear();
        Ui_SetDlgItemText(bar_, row.id, row.typed);
        command(row.id, row.id == 1111 ? kCbnKillFocus : kEnKillFocus);
        char shown[32] = {};
        Ui_GetDlgItemText(bar_, row.id, shown, sizeof shown);
        EXPECT_STREQ(shown, row.shown) << row.typed;
        EXPECT_EQ(ops(), std::vector<std::string> {row.op}) << row.typed;
    }
}

TEST_F(ToolBarTest, PinNumberGetsADigitAndAnOverlongOneRunsNothing)
{
    Ui_SetDlgItemText(bar_, 1121, "A");
    command(1121, kEnKillFocus);
    Ui_SetDlgItemText(bar_, 1121, "ABCDEFGH");
    command(1121, kEnKillFocus);
    EXPECT_EQ(ops(), std::vector<std::string> {"10294 0 A0"});
}

TEST_F(ToolBarTest, TextHeightMustBeWholeDigits)
{
    Ui_SetDlgItemText(bar_, 1156, "1.5");
    command(1156, kEnKillFocus);
    EXPECT_TRUE(ops().empty());
    w_->settings->unit = 0;
    Ui_SetDlgItemText(bar_, 1156, "12");
    command(1156, kEnKillFocus);
    ASSERT_EQ(ops().size(), 1u);
    EXPECT_EQ(ops()[0], "10462 " + std::to_string(12 * 12700));
}

TEST_F(ToolBarTest, SelectionChecksPassTheirNewState)
{
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1125), kBmClick, 0, 0);
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1125), kBmClick, 0, 0);
    EXPECT_EQ(ops(), (std::vector<std::string> {"10162 1", "10162 0"}));
}

TEST_F(ToolBarTest, FilterDialogRunsTheTextOperationsThenOnlyChangedBoxesInOrder)
{
    w_->view->optionMasks[0] = 0; // every box opens unchecked
    w_->view->optionMasks[1] = 0;
    int answer = UiResponder_AnswerDialog("SELECTION_FILTER_DLG");
    UiResponder_SetText(answer, 1500, "70, 11:20");
    UiResponder_SetCheck(answer, 1512, 1);
    UiResponder_SetCheck(answer, 1503, 1);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Tb_SelectionFilterDialog(w_), 1);
    EXPECT_EQ(ops(), (std::vector<std::string> {"10165 0 70, 11:20", "10880 0 ", "10881 0 ", "10425 1", "10874 1"}));
    ops().clear();
    answer = UiResponder_AnswerDialog("SELECTION_FILTER_DLG");
    UiResponder_SetCheck(answer, 1501, 1);
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Tb_SelectionFilterDialog(w_), 0);
    EXPECT_TRUE(ops().empty());
}

// At start-up help is on unless the setting holds the "off" word (in any letter case).
TEST_F(ToolBarTest, HelpSettingIsReadAtStartUp)
{
    Path_InitStartup(kTestProgram);
    Tb_LoadHelpSetting(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 1) << "no setting: help on";
    std::string off = Msg_GetText(553, 11);
    for (char& c : off)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    Pref_WriteString("ViewSettings", Msg_GetText(553, 20), off.c_str());
    Tb_LoadHelpSetting(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 0);
}

TEST_F(ToolBarTest, HelpToggleWritesTheSettingAndShowsHelpOnHover)
{
    Path_InitStartup(kTestProgram);
    w_->settings->toolBarHelp = 1;
    Tb_ToggleHelp(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 0);
    EXPECT_EQ(setting("ViewSettings", Msg_GetText(553, 20)), Msg_GetText(553, 11));
    Tb_ToggleHelp(w_);
    EXPECT_EQ(setting("ViewSettings", Msg_GetText(553, 20)), Msg_GetText(553, 12));
    UiWindow* dcode = Ui_GetDlgItem(bar_, 1105);
    Ui_SendMessage(dcode, kWmMouseMove, 0, Ui_MakeParam(5, 5));
    char title[160] = {};
    Ui_GetWindowText(main_, title, sizeof title);
    EXPECT_STREQ(title, "Currently active Dcode. Hot Key = D");
    Ui_SendMessage(dcode, kWmMouseMove, 0, Ui_MakeParam(500, 5));
    Ui_GetWindowText(main_, title, sizeof title);
    EXPECT_STRNE(title, "Currently active Dcode. Hot Key = D");
}

} // namespace
