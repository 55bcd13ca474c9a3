// Combine NC Tools from the NC Tool Table dialog, Enter moving the focus in the NC tool dialogs, and
// the compensation dialog committing the focused field before its rows scroll.
#include "nc_tools_fixture.h"

#include <functional>

#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"

namespace {

// Scripts the NC tool dialogs and compares the recorded operations, the design's table and the
// layer with what the user would expect. UiResponder answers are queued before the dialog runs, a
// nested dialog taking its own answer, while runActing acts inside the open dialog to test focus
// and Enter. Row controls are numbered from a base, so 5500 is the size of the first tool and 5501
// that of the second. Combining runs on the design at once, not at the table dialog's OK.
class NcTblCombineTest : public NcToolsTest {
protected:
    // Tools 1, 2 and 3 are 20, 40 and 60 mils (254000 units are 20 mils). Plating 1 is plated only
    // and 2 is unplated only, so tool 3 differs from the other two.
    void SetUp() override
    {
        NcToolsTest::SetUp();
        for (int32_t n = 1; n <= 3; ++n)
            addTool(table_, n, kNcTypeDrill, 254000 * n)->plating = n == 3 ? 2 : 1;
    }
    // Gives type, tool and point count per element, which shows both retargeted and merged
    // elements: plated elements of tool 1 with 2 hits and tool 2 with 1 become the single entry [2
    // T1 3].
    std::string layerDump() const
    {
        std::string out;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            out += "[" + std::to_string(e->type) + " T" + std::to_string(e->tool) + " " +
                   std::to_string(Nc_CountPoints(e)) + "]";
        return out;
    }
};

TEST_F(NcTblCombineTest, CombiningFromTheDialogRunsTheOperationAndTheCopyFollows)
{
    addElement(kNcPlatedDrill, 1, 2);
    addElement(kNcPlatedDrill, 2, 1);
    addElement(kNcUnplatedDrill, 3, 4);
    const int table = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_Press(table, 5015);
    UiResponder_Press(table, 5060);
    const int combine = UiResponder_AnswerDialog("NC_TBL_COMBINE_TOOLS");
    // The list leaves out the kept tool 1, so its entries 0 and 1 are tools 2 and 3. Each selected
    // tool is recorded as its own operation: table, kept tool, absorbed tool.
    UiResponder_Send(combine, 8002, kLbSetSel, 1, 0);
    UiResponder_Send(combine, 8002, kLbSetSel, 1, 1);
    UiResponder_Press(combine, 8003);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"11166 1 1 2 0 0", "11166 1 1 3 0 0"}))
        << "OK afterwards finds nothing left to apply";
    EXPECT_EQ(layerDump(), "[2 T1 3][3 T1 4]");
    ASSERT_EQ(table_->toolCount, 1);
    EXPECT_EQ(table_->first->plating, 0) << "plated only and unplated only give both";
    // Nothing pending means that both scripted dialogs really opened and used up their answers.
    EXPECT_EQ(UiResponder_Pending(), 0);
}

TEST_F(NcTblCombineTest, UnappliedEditsAreAppliedFirstOnlyWhenTheUserSaysSo)
{
    struct Row {
        int answer;
        std::vector<std::string> ops;
    };
    // The rows share one design table, so the No row must come first: it has to leave tool 2 in
    // place for the Yes row to combine.
    const Row rows[] = {
        {kIdNo, {}},
        {kIdYes, {"10724 1 2 254000 0 0", "10733 1 2 254000 0 0", "11166 1 1 2 0 0"}},
    };
    for (const Row& row : rows) {
        RecordedOps().clear();
        const int table = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
        UiResponder_SetText(table, 5501, "20");
        // Losing the focus is what commits the text to the dialog's copy. The 20 mils become
        // 254000, a pending difference from the design's 508000, and that raises the question.
        UiResponder_Send(table, 5501, kWmKillFocus, 0, 0);
        UiResponder_Press(table, 5015);
        // The table dialog ends by Cancel, yet the Yes row keeps its operations because they ran
        // on the design when combining began.
        UiResponder_Press(table, 5061);
        UiResponder_AnswerBox("*", row.answer);
        const int combine = UiResponder_AnswerDialog("NC_TBL_COMBINE_TOOLS");
        UiResponder_Send(combine, 8002, kLbSetSel, 1, 0);
        UiResponder_Press(combine, 8003);
        UiResponder_Press(combine, 8004);
        NcTblDlg_Run(w_, nullptr, 1);
        EXPECT_EQ(RecordedOps(), row.ops) << row.answer;
        // Drops whatever the row left of its script, so that the next row's dialogs cannot pick it
        // up.
        UiResponder_Clear();
    }
    EXPECT_EQ(NcTool_FindTool(table_, 2), nullptr);
}

TEST_F(NcTblCombineTest, ChoosingAnotherKeptToolRefillsTheList)
{
    const int combine = UiResponder_AnswerDialog("NC_TBL_COMBINE_TOOLS");
    UiResponder_Send(combine, 8001, kWmKeyDown, kVkDown, 0); // the user steps to the third tool
    UiResponder_Send(combine, 8001, kWmKeyDown, kVkDown, 0);
    // With tool 3 kept the list holds tools 1 and 2, so entry 1 is tool 2. A list still filled for
    // tool 1 would hold 2 and 3, and the same entry would name tool 3.
    UiResponder_Send(combine, 8002, kLbSetSel, 1, 1);
    UiResponder_Press(combine, 8003);
    UiResponder_Press(combine, 8004);
    // The combine dialog is run directly here, so the test owns the copy and must free it. Both
    // the copy and the design have to lose tool 2.
    NcToolTable* copy = NcTool_CopyTable(table_);
    EXPECT_EQ(NcTblDlg_CombineTools(w_, nullptr, copy), 1);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"11166 1 3 2 0 0"}) << "tool 3 keeps, the list's second is 2";
    EXPECT_EQ(copy->toolCount, 2);
    EXPECT_EQ(NcTool_FindTool(table_, 2), nullptr);
    NcTool_FreeTable(&copy);
}

// One Enter key press and its outcome. A focusAfter of 0 goes with stage 1, the dialog having
// closed on the key, and any other value with stage 2, still open at the key-up.
struct EnterRow {
    int focus;          // the control Enter is typed in
    const char* typed;  // its text then (null: as it is)
    int focusAfter;     // 0: the dialog ended
    int result;         // the dialog's answer after OK
    int32_t value1;     // compensation value 1 afterwards
};

TEST_F(NcTblCombineTest, EnterInTheCompensationDialogMovesToTheNextControl)
{
    const EnterRow rows[] = {
        {1030, "2", 1031, 1, 25400}, // committed on leaving: 2 mils
        {1039, nullptr, 1002, 1, 100}, // the last field wraps round to Clear Table
        {1002, nullptr, 1002, 0, 0},  // on a push button Enter presses it
        {1004, nullptr, 0, 1, 100},   // and on OK presses OK
    };
    for (const EnterRow& row : rows) {
        // Rows overwrite or clear value 1, so each one starts again from 100. That nonzero value
        // is also why OK answers 1 unless Clear Table was pressed.
        table_->comp[1] = 100;
        UiResponder_Press(UiResponder_AnswerDialog("NC_COMP_TBL_DLG"), 1004);
        int result = -1;
        runActing("NC_COMP_TBL_DLG", [&](UiWindow* d) { typeEnterAt(d, row.focus, row.typed); },
                  [&] { result = NcCompTblDlg_Run(w_, nullptr, table_, 0); });
        EXPECT_EQ(inDialog().stage, row.focusAfter ? 2 : 1) << row.focus;
        EXPECT_EQ(inDialog().focusAfter, row.focusAfter) << row.focus;
        EXPECT_EQ(result, row.result) << row.focus;
        EXPECT_EQ(table_->comp[1], row.value1) << row.focus;
        UiResponder_Clear();
    }
}

TEST_F(NcTblCombineTest, EnterInTheToolTableMovesOnAndCommitsTheField)
{
    UiResponder_Press(UiResponder_AnswerDialog("NC_TOOL_TBL_DLG"), 5060);
    // 15 mils are 190500 units. The edit is recorded twice, as the size (10724) and as the display
    // size that follows it (10733).
    runActing("NC_TOOL_TBL_DLG", [](UiWindow* d) { typeEnterAt(d, 5500, "15"); },
              [&] { EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1); });
    EXPECT_EQ(inDialog().focusAfter, 9100) << "from Size to the row's Pl box";
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10724 1 1 190500 0 0", "10733 1 1 190500 0 0"}));
}

TEST_F(NcTblCombineTest, ScrollingCommitsTheFocusedValueFirstAndARefusedOneStays)
{
    struct Row {
        const char* typed;
        const char* firstIndex; // the first row's index after the scroll
        int32_t value1;
        size_t boxes;
    };
    const Row rows[] = {
        {"2", "2", 25400, 0},
        {"-5", "1", 100, 1}, // 762/3, and the rows stay under the typed text
    };
    for (const Row& row : rows) {
        table_->comp[1] = 100;
        UiResponder_Press(UiResponder_AnswerDialog("NC_COMP_TBL_DLG"), 1004);
        std::string shown;
        runActing(
            "NC_COMP_TBL_DLG",
            [&](UiWindow* d) {
                // Sets the text without a focus-loss message, so only the scroll can trigger the
                // commit. Scrolling first would attach the typed text to another index.
                Ui_SetWindowText(Ui_GetDlgItem(d, 1030), row.typed);
                Ui_SetFocus(Ui_GetDlgItem(d, 1030));
                Ui_SendMessage(d, kWmVScroll, Ui_MakeParam(kSbLineDown, 0),
                               reinterpret_cast<UiLParam>(Ui_GetDlgItem(d, 1001)));
                char text[16] = "";
                // Read while the dialog is still open, as its controls are gone once the run
                // returns.
                Ui_GetDlgItemText(d, 1010, text, sizeof text);
                shown = text;
            },
            [&] { NcCompTblDlg_Run(w_, nullptr, table_, 0); });
        EXPECT_EQ(shown, row.firstIndex) << row.typed;
        EXPECT_EQ(table_->comp[1], row.value1) << row.typed;
        EXPECT_EQ(UiResponder_Boxes().size(), row.boxes) << row.typed;
        UiResponder_Clear();
    }
}

TEST_F(NcTblCombineTest, EnterInTheMillTabDialogMovesOnInsteadOfClosing)
{
    int result = 0;
    // No answer is scripted, so if Enter closed the dialog the stage would tell, not the result
    // alone.
    runActing("MILL_TAB_CREATE_DLG", [](UiWindow* d) { typeEnterAt(d, 5002, nullptr); },
              [&] { result = MillTabDlg_Run(w_); });
    EXPECT_EQ(inDialog().stage, 2) << "the dialog was still open at the key-up";
    EXPECT_NE(inDialog().focusAfter, 5002);
    EXPECT_NE(inDialog().focusAfter, 0);
    EXPECT_EQ(result, 5602) << "nothing to apply";
}

// The NC editor's table entries follow every run of the tool table dialog and every deletion.
TEST_F(NcTblCombineTest, TableMenuIsRebuiltAfterTheDialogAndEachDeletion)
{
    // Static so that the lambda can count without a capture, and reset on the next line because a
    // static keeps its value when the test is repeated in one process.
    static int rebuilds;
    rebuilds = 0;
    NcTools_Services().rebuildTableMenu = [](Workspace*) { ++rebuilds; };
    UiResponder_Press(UiResponder_AnswerDialog("NC_TOOL_TBL_DLG"), 5061);
    NcTblDlg_Run(w_, nullptr, 1);
    EXPECT_EQ(rebuilds, 1);
    NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeDrill, "Spare");
    const int answer = UiResponder_AnswerDialog("NC_TBL_DELETE_DLG");
    UiResponder_Press(answer, 1002);
    NcTblDlg_DeleteTables(w_, nullptr);
    // The services are shared by the whole process, so the hook is taken out before the test ends
    // and later tests do not call it.
    NcTools_Services().rebuildTableMenu = nullptr;
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(NcTool_FindTable(NcTool_GetTableList(w_), 2), nullptr);
}

} // namespace
