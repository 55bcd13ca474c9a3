/*
 * Drives the Unit command through its dialog with prepared button presses and checks which
 * statements it runs and what it leaves in the workspace settings. A journal hook turns each
 * operation into a line such as "setunit@ 1", so the tests compare both content and order. The
 * presses must be queued before the command starts, because the dialog takes its answers while the
 * command runs. The last test also follows the unit into the status bar.
 */
#include <string>
#include <vector>

#include "shell/app_status.h"
#include "shell/app_units.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/units.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "dispatch/mac_tokens.h"
#include "app_test_support.h"
#include "support/test_paths.h"

namespace {

// At file level because the journal hook is a plain function; SetUp empties it for each test.
std::vector<std::string> g_lines;
void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    g_lines.push_back(std::string(Mac_TokenName(Mac_TokenOfOp(op))) + " " + std::to_string(a1));
}

class UnitsTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        UnitsDlg_RegisterCommand();
        g_lines.clear();
        MacJournal journal {};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        // The common starting point: unit 0 is mils, with a resolution of 10. The tests use unit 1
        // for metric and 2 for inches.
        w_->settings->unit = 0;
        w_->settings->precision = 10;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        ShellWindowTest::TearDown();
    }
    // Answers the dialog by pressing the buttons in order, then runs the Unit command.
    void run(std::initializer_list<int> presses)
    {
        int answer = UiResponder_AnswerDialog("UNIT_DLG");
        for (int id : presses)
            UiResponder_Press(answer, id);
        Cmd_Start(w_, 853);
    }
};

TEST_F(UnitsTest, MetricFromMilsMovesTheResolutionToHundredthsAndRunsBothStatements)
{
    // 2202 chooses metric and 2208 accepts. The resolution was not picked by hand, yet it goes
    // from 10 to 100 with the unit, so its own statement follows.
    run({2202, 2208});
    EXPECT_EQ(g_lines, (std::vector<std::string> {"setunit@ 1", "update_dcodebar@ 0", "update_buttonbars@ 0",
                                                   "setresolution@ 100", "update_dcodebar@ 0"}));
    EXPECT_EQ(w_->settings->unit, 1);
    EXPECT_EQ(w_->settings->precision, 100);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(UnitsTest, OnlyTheResolutionChangedRunsItsStatementAlone)
{
    // The unit is still 0, so no setunit@ line may appear.
    run({2206, 2208});
    EXPECT_EQ(g_lines, (std::vector<std::string> {"setresolution@ 1000", "update_dcodebar@ 0"}));
    EXPECT_EQ(w_->settings->unit, 0);
}

TEST_F(UnitsTest, InchesOpenWithNoUnitCheckedAndOkSetsMils)
{
    w_->settings->unit = 2;
    // OK is pressed without choosing a unit, and the statement still runs with 0, turning inches
    // into mils.
    run({2208});
    EXPECT_EQ(g_lines.front(), "setunit@ 0");
    EXPECT_EQ(w_->settings->unit, 0);
}

TEST_F(UnitsTest, CancelChangesNothing)
{
    run({2202, 2209});
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(w_->settings->unit, 0);
}


// The dialog named the English unit mils while the status bar and the coordinates say inch, and
// switching to millimetres stopped on three "not implemented" warnings (the bars' refresh
// operations had no handler) and left the status bar's unit at inch.
TEST_F(UnitsTest, MetricWarnsOfNothingAndTheStatusBarSaysMillimetres)
{
    Sb_Toggle(w_, 0);
    ASSERT_NE(Sb_Window(w_), nullptr);
    char unit[32] = {};
    Ui_GetDlgItemText(Sb_Window(w_), kSbUnitText, unit, sizeof unit);
    EXPECT_STREQ(unit, Units_Name(kUnitsInch));
    const UiDlgTemplate* dialog = UnitsDlg_Template();
    EXPECT_NE(std::string(dialog->items[1].text).find(unit), std::string::npos) << dialog->items[1].text;

    // Drops earlier answers and boxes, so that the check below sees only what this run raised.
    UiResponder_Clear();
    run({2202, 2208});
    // front() is evaluated only when the check fails, that is, when there is at least one box.
    EXPECT_TRUE(UiResponder_Boxes().empty()) << UiResponder_Boxes().front();
    Ui_GetDlgItemText(Sb_Window(w_), kSbUnitText, unit, sizeof unit);
    EXPECT_STREQ(unit, Units_Name(kUnitsMm));
    Sb_Toggle(w_, 0);
}

} // namespace
