// The NC Tool Table dialog's commit (one recorded operation per difference), its validation, the
// dialog headless, and the NC Compensation Table dialog.
#include "nc_tools_fixture.h"

#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_messages.h"

namespace {

// Checks how edits in the NC tool dialogs turn into recorded operations, what validation refuses
// or asks, and what Cancel leaves behind. Some tests edit a copy of the design's table and pass it
// to the commit, validation or sort functions; others script whole dialogs, queueing the answers
// before the run. Row controls count up from a base, so 5500 is the first tool's size and 5501 the
// second's. A typed text needs a focus-loss message to be committed, and a refused OK keeps the
// dialog open, so such scripts go on to press Cancel.
class NcTblDlgTest : public NcToolsTest {
protected:
    // Gives table 1 the tools 1 to 3 at 20, 40 and 60 mils, already in ascending order of size as
    // well as of number.
    void SetUp() override
    {
        NcToolsTest::SetUp();
        for (int32_t n = 1; n <= 3; ++n)
            addTool(table_, n, kNcTypeDrill, 254000 * n);
    }

    // Remembers the copy so that TearDown can free it. There is room for one pointer, so call this
    // once in a test and use copy_ after that.
    NcToolTable* copy() { return copy_ = NcTool_CopyTable(table_); }
    // Tests that only script dialogs arrive here with copy_ still null.
    void TearDown() override
    {
        NcTool_FreeTable(&copy_);
        NcToolsTest::TearDown();
    }

    NcToolTable* copy_ = nullptr;
};

TEST_F(NcTblDlgTest, ApplySendsOneOperationPerDifference)
{
    // The edits go straight into the copy, without the dialog. That is why the new size of tool 2
    // is recorded without the display-size operation that a typed size brings along.
    NcToolTable* c = copy();
    NcTool_FindTool(c, 2)->size = 300000;
    NcTool* gone = NcTool_FindTool(c, 3);
    // The tool is deleted through a pointer to the local variable, so gone must not be used as a
    // tool afterwards.
    NcTool_DeleteTool(c, &gone);
    NcTool* added = NcTool_GetOrAddToolByNumber(c, 4);
    added->id = 9;
    c->comp[5] = 1000;
    NcTool_SetTableName(c, "Renamed");

    EXPECT_EQ(NcTblDlg_Apply(w_, c, NcTblOrder {0, 1}), 1);
    const std::vector<std::string>& ops = RecordedOps();
    // Guards the four indexed checks below. A new tool may record further values, so its id and
    // the compensation value are looked up by operation number and not by position.
    ASSERT_GE(ops.size(), 5u);
    EXPECT_EQ(ops[0], "10747 1 0 0 0 0 \"Renamed\"");
    EXPECT_EQ(ops[1], "10738 1 3 0 0 0");
    EXPECT_EQ(ops[2], "10724 1 2 300000 0 0") << "the size alone for the changed tool";
    EXPECT_EQ(ops[3], "10737 1 4 0 0 0");
    EXPECT_EQ(opsNumbered(10722), std::vector<std::string>{"10722 1 4 9 0 0"});
    EXPECT_EQ(opsNumbered(10753), std::vector<std::string>{"10753 1 5 1000 0 0"});
    EXPECT_TRUE(opsNumbered(11110).empty()) << "the design's table is in tool-number order";
}

TEST_F(NcTblDlgTest, ApplyWithoutDifferenceSendsNothingAndSortsWhenTheOrderDiffers)
{
    EXPECT_EQ(NcTblDlg_Apply(w_, copy(), NcTblOrder {0, 1}), 0);
    EXPECT_TRUE(RecordedOps().empty());
    // The chain runs upward by size, so asking for key 1 descending is a difference by itself, and
    // the sort is the one operation recorded.
    EXPECT_EQ(NcTblDlg_Apply(w_, copy_, NcTblOrder {1, 0}), 1);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"11110 1 1 0 0 0"}) << "by size, descending (flag 0)";
}

TEST_F(NcTblDlgTest, ValidationLetsADrillAndAMillShareAnIdButNotEither)
{
    NcToolTable* c = copy();
    NcTool_FindTool(c, 1)->id = 5;
    NcTool_FindTool(c, 2)->id = 5;
    // Ids clash only between tools that can do the same work. A drill and a mill can both be 5,
    // but as soon as tool 2 may do either it overlaps the drill, tool 1.
    NcTool_FindTool(c, 2)->type = kNcTypeMill;
    int32_t first = 0;
    EXPECT_EQ(NcTblDlg_Validate(w_, c, &first), "");
    NcTool_FindTool(c, 2)->type = kNcTypeEither;
    const std::string errors = NcTblDlg_Validate(w_, c, &first);
    // The message lists tool numbers, here 1 and 2, and not the shared id 5; first receives the
    // number of the first tool at fault.
    EXPECT_NE(errors.find(" 1, 2"), std::string::npos) << errors;
    EXPECT_EQ(first, 1);
    NcTool_FindTool(c, 3)->inFeed = -1;
    EXPECT_NE(NcTblDlg_Validate(w_, c, &first).find("negative values: 3"), std::string::npos);
}

TEST_F(NcTblDlgTest, SortToolsIsStableAndFindOrderNamesIt)
{
    NcToolTable* c = copy();
    NcTool_FindTool(c, 1)->size = 254000;
    NcTool_FindTool(c, 2)->size = 100000;
    NcTool_FindTool(c, 3)->size = 254000;
    // Tools 1 and 3 tie at 254000 and keep their chain order behind tool 2 with 100000, giving 2,
    // 1, 3.
    NcTblDlg_SortTools(c, NcTblOrder {1, 1});
    std::vector<int32_t> numbers;
    for (const NcTool* t = c->first; t; t = t->next)
        numbers.push_back(t->number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 1, 3}));
    // The sort relinks the chain, so the table's last pointer has to be updated along with the
    // next pointers.
    EXPECT_EQ(c->last->number, 3);
    const NcTblOrder found = NcTblDlg_FindOrder(c);
    EXPECT_EQ(found.key, 1);
    EXPECT_EQ(found.ascending, 1);
}

TEST_F(NcTblDlgTest, DialogToolNumberZeroDeletesTheToolAndOkRecordsIt)
{
    const int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    // Tool number 0 in the second row means delete that tool. The deletion is recorded before the
    // size change, although both wait for OK.
    UiResponder_SetText(answer, 5201, "0");
    UiResponder_Send(answer, 5201, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, 5500, "15");
    UiResponder_Send(answer, 5500, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 5060);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10738 1 2 0 0 0", "10724 1 1 190500 0 0",
                                                       "10733 1 1 190500 0 0"}))
        << "15 mils, the display size following the size; the Qt run of this edit records the same";

    // The recorded operations ran on the design: its table is what the dialog showed.
    ASSERT_TRUE(Cmd_OpImplemented(10738) && Cmd_OpImplemented(10724));
    EXPECT_EQ(NcTool_FindTool(table_, 2), nullptr);
    ASSERT_NE(NcTool_FindTool(table_, 1), nullptr);
    EXPECT_EQ(NcTool_FindTool(table_, 1)->size, 190500);
}

TEST_F(NcTblDlgTest, RatesAreShownInTheDialogUnitAndStoredTruncated)
{
    // Sizes use 500000 units per millimetre and rates the same per second. 25 inches a minute are
    // 10.58333 mm a second, or 5291666.67 units, and the fraction is cut off; shown with three
    // decimals it still reads 25.000.
    EXPECT_EQ(NcTblDlg_FeedFromDisplay(25, 0, 5), 5291666) << "25 inches per minute";
    char shown[32];
    std::snprintf(shown, sizeof shown, "%1.3f", NcTblDlg_FeedToDisplay(5291666, 0, 5));
    EXPECT_STREQ(shown, "25.000");
    EXPECT_EQ(NcTblDlg_FeedFromDisplay(2, 1, 5), 1000000) << "2 mm per second";
    EXPECT_EQ(NcTblDlg_FeedFromDisplay(0.06, 1, 6), 500000) << "0.06 metres per minute";
    // Negative and overflowing input both give -1, the value that validation then reports as
    // negative.
    EXPECT_EQ(NcTblDlg_FeedFromDisplay(-1, 0, 5), -1);
    EXPECT_EQ(NcTblDlg_FeedFromDisplay(1e9, 0, 5), -1) << "past 32 bits";

    // Through the dialog's Extended page the rate is recorded as it is stored.
    const int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_Press(answer, 5010);
    UiResponder_SetText(answer, 5600, "25");
    UiResponder_Send(answer, 5600, kWmKillFocus, 0, 0);
    // Text that is not a number is stored as a negative value, so the message names tool 2 even
    // though no minus sign was typed.
    UiResponder_SetText(answer, 5801, "x");
    UiResponder_Send(answer, 5801, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 5060);
    UiResponder_Press(answer, 5061);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 0) << "the bad RPM keeps the dialog open";
    // One bad field holds back the whole commit: the valid feed of tool 1 is not recorded either.
    EXPECT_TRUE(RecordedOps().empty());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("negative values: 2"), std::string::npos) << UiResponder_Boxes()[0];

    const int again = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_Press(again, 5010);
    UiResponder_SetText(again, 5600, "25");
    UiResponder_Send(again, 5600, kWmKillFocus, 0, 0);
    UiResponder_Press(again, 5060);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10725 1 1 5291666 0 0"});
}

TEST_F(NcTblDlgTest, DialogForANewTableCancelledLeavesNoTable)
{
    // Run is called with table number 0, so the new-table form comes first and the tool table
    // dialog follows on the table it made. The scripts are queued in that order.
    int answer = UiResponder_AnswerDialog("NC_NEW_TOOL_TBL_DLG");
    UiResponder_SetText(answer, 4000, "Fresh");
    UiResponder_Press(answer, 4040);
    answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_Press(answer, 5061);
    // The table already exists when the second dialog opens, so Cancel has to remove it again and
    // not merely skip the commit.
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 0), 0);
    EXPECT_EQ(NcTool_FindTableByName(NcTool_GetTableList(w_), "Fresh"), nullptr);
    EXPECT_NE(NcTool_FindTable(NcTool_GetTableList(w_), 1), nullptr);
}

TEST_F(NcTblDlgTest, NewTableFormRefusesAnEmptyName)
{
    const int answer = UiResponder_AnswerDialog("NC_NEW_TOOL_TBL_DLG");
    // A name of blanks counts as empty. The form stays open after the message, which lets the same
    // script go on and press the button a second time.
    UiResponder_SetText(answer, 4000, "  ");
    UiResponder_Press(answer, 4040);
    UiResponder_SetText(answer, 4000, "Mills");
    UiResponder_SetCheck(answer, 4012, 0);
    // The type is chosen with separate check boxes: 4012 is cleared and 4011 set, which makes a
    // mill table.
    UiResponder_SetCheck(answer, 4011, 1);
    UiResponder_Press(answer, 4040);
    const int32_t number = NcTblDlg_NewTable(w_, nullptr);
    EXPECT_EQ(number, 2);
    const NcToolTable* t = NcTool_FindTable(NcTool_GetTableList(w_), number);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "Mills");
    EXPECT_EQ(t->type, kNcTypeMill);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("name"), std::string::npos);
}

TEST_F(NcTblDlgTest, CompensationOkAfterClearEndsWithoutCompensation)
{
    table_->comp[3] = 5000;
    int answer = UiResponder_AnswerDialog("NC_COMP_TBL_DLG");
    UiResponder_Press(answer, 1002);
    UiResponder_Press(answer, 1004);
    // The answer tells whether any compensation is left, so OK on a cleared table gives 0.
    EXPECT_EQ(NcCompTblDlg_Run(w_, nullptr, table_, 0), 0);
    EXPECT_EQ(table_->comp[3], 0);

    answer = UiResponder_AnswerDialog("NC_COMP_TBL_DLG");
    // Fills the values from the tool diameters, indexed by tool id: id 2 gives comp[2] = 508000,
    // while index 4 has no tool and stays 0.
    UiResponder_Press(answer, 1003);
    UiResponder_Press(answer, 1004);
    EXPECT_EQ(NcCompTblDlg_Run(w_, nullptr, table_, 0), 1);
    EXPECT_EQ(table_->comp[2], 508000) << "tool id 2's diameter";
    EXPECT_EQ(table_->comp[4], 0);
}

TEST_F(NcTblDlgTest, CompensationCancelKeepsValuesAndNegativeIsRefused)
{
    UiResponder_Press(UiResponder_AnswerDialog("NC_COMP_TBL_DLG"), 1005);
    EXPECT_EQ(NcCompTblDlg_Run(w_, nullptr, table_, 0), 0);
    table_->comp[7] = 100;
    const int answer = UiResponder_AnswerDialog("NC_COMP_TBL_DLG");
    UiResponder_SetText(answer, 1030, "-5");
    UiResponder_Send(answer, 1030, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 1005);
    // Cancel answers 1 here because comp[7] is nonzero, where the first run with an empty table
    // answered 0. The result does not tell OK from Cancel.
    EXPECT_EQ(NcCompTblDlg_Run(w_, nullptr, table_, 0), 1);
    EXPECT_EQ(table_->comp[1], 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("negative"), std::string::npos);
}

TEST_F(NcTblDlgTest, CompensationAsksWhenAToolIdHasNoIndex)
{
    // Compensation values are indexed by tool id from 1 to 99, so a tool with id 0 has no place in
    // the table and the user is asked before going on.
    NcTool_FindTool(table_, 1)->id = 0;
    UiResponder_AnswerBox("*", kIdCancel);
    EXPECT_EQ(NcCompTblDlg_Run(w_, nullptr, table_, 0), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("outside 1 to 99"), std::string::npos);
}

} // namespace

namespace {

TEST_F(NcTblDlgTest, DeleteTableListsOnlyUnusedTablesAndRecordsTheDeletion)
{
    NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeDrill, "Spare");
    const int answer = UiResponder_AnswerDialog("NC_TBL_DELETE_DLG");
    // Table 2 is the one entry in the list, so the deletion lands on it without any selection
    // being made first.
    UiResponder_Press(answer, 1002);
    NcTblDlg_DeleteTables(w_, nullptr);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10745 2 0 0 0 0"}) << "table 1 is the NC layer's";
}

TEST_F(NcTblDlgTest, DeleteUnusedToolsKeepsTheToolsTheLayerCuts)
{
    // One element using tool 2 is enough to keep that tool; tools 1 and 3 are on no element and
    // go.
    addElement(kNcPlatedDrill, 2);
    NcToolTable* c = copy();
    const int answer = UiResponder_AnswerDialog("NC_TOOL_DELETE_DLG");
    UiResponder_Press(answer, 1003);
    UiResponder_Press(answer, 1004);
    NcTblDlg_DeleteTools(w_, nullptr, c);
    ASSERT_NE(c->first, nullptr);
    EXPECT_EQ(c->first->number, 2);
    EXPECT_EQ(c->first->next, nullptr);
    EXPECT_NE(NcTool_FindTool(table_, 1), nullptr) << "the design's table is untouched";
}

TEST_F(NcTblDlgTest, DrillSortRecordsTheOptionsForTheChosenLayer)
{
    // Needs no script for the sort dialog: without drill data the run ends after its message and
    // still answers 1.
    EXPECT_EQ(DrillSortDlg_Run(w_), 1) << "no layer holds drill data: told and done";
    EXPECT_TRUE(RecordedOps().empty());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);

    addElement(kNcPlatedDrill, 1);
    const int answer = UiResponder_AnswerDialog("DRILL_SORT_DLG");
    UiResponder_Press(answer, 1002);
    UiResponder_SetText(answer, 1005, "77");
    UiResponder_SetCheck(answer, 10000, 1);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(DrillSortDlg_Run(w_), 1);
    const std::string width = std::to_string(77 * 12700);
    // Radio 1002 is recorded as scheme 2 and 77 mils as 977900 units. The dialog records the
    // switch and the settings but no 10092; the sort itself belongs to the command that opens the
    // dialog.
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10146 1 0 0 0 0", "10093 2 0 " + width + " 3 0"}));
    EXPECT_EQ(DrillSortDlg_Options(w_).scheme, 2);
    EXPECT_EQ(DrillSortDlg_Options(w_).width, 77 * 12700);
    EXPECT_EQ(DrillSortDlg_Options(w_).firstLast, 1);

    // Cancel keeps what OK left, whatever was changed in the dialog.
    const int cancelled = UiResponder_AnswerDialog("DRILL_SORT_DLG");
    // All three options are changed before Cancel, so a value written through early would show up
    // in the checks below.
    UiResponder_Press(cancelled, 1000);
    UiResponder_SetText(cancelled, 1005, "5");
    UiResponder_SetCheck(cancelled, 10000, 0);
    UiResponder_Press(cancelled, 1999);
    EXPECT_EQ(DrillSortDlg_Run(w_), 0);
    EXPECT_EQ(DrillSortDlg_Options(w_).scheme, 2);
    EXPECT_EQ(DrillSortDlg_Options(w_).width, 77 * 12700);
    EXPECT_EQ(DrillSortDlg_Options(w_).firstLast, 1);
}

} // namespace

namespace {

TEST_F(NcTblDlgTest, ALinkToTheToolItselfIsQuestionedBeforeTheCommit)
{
    int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    // The first row's link field gets the number of its own tool, so tool 1 would link to itself.
    UiResponder_SetText(answer, 6100, "1");
    UiResponder_Send(answer, 6100, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 5060);
    UiResponder_Press(answer, 5061);
    // No returns to the open dialog, which is why this script has a Cancel after OK and the Yes
    // script below does not.
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 0);
    EXPECT_TRUE(RecordedOps().empty());

    answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_SetText(answer, 6100, "1");
    UiResponder_Send(answer, 6100, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 5060);
    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10730 1 1 1 0 0"});
}

} // namespace

namespace {

TEST_F(NcTblDlgTest, AToolOfAnEitherTableThatDrillsHitsKeepsItsDrillCapability)
{
    NcTool_FindTool(table_, 1)->type = kNcTypeEither;
    // Four drill hits depend on tool 1, so clearing its drill box below has no effect and nothing
    // is recorded for it.
    addElement(kNcPlatedDrill, 1, 4);
    const int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_SetCheck(answer, 5300, 0);
    UiResponder_SetCheck(answer, 5401, 1);
    UiResponder_Press(answer, 5060);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10723 1 2 1 0 0"}) << "tool 2 may mill too; tool 1 stays";
}

TEST_F(NcTblDlgTest, NameAndTypeFormRenamesTheTableAndGivesItsTypeToTheTools)
{
    table_->first->type = kNcTypeEither;
    int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    // Opens the name and type form from inside the table dialog. The form takes the answer queued
    // after this one, and the OK scripted next is pressed once the form has closed.
    UiResponder_Press(answer, 5030);
    UiResponder_Press(answer, 5060);
    answer = UiResponder_AnswerDialog("NC_NEW_TOOL_TBL_DLG");
    UiResponder_SetText(answer, 4000, "Drills");
    UiResponder_SetCheck(answer, 4012, 0);
    UiResponder_SetCheck(answer, 4010, 1);
    UiResponder_Press(answer, 4040);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 1);
    // Table type, then name, then tools. Tools 2 and 3 were drills already, so only tool 1, made
    // an either tool above, gets a type operation.
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10746 1 3 0 0 0", "10747 1 0 0 0 0 \"Drills\"",
                                                       "10723 1 1 3 0 0"}));
}

} // namespace

namespace {

TEST_F(NcTblDlgTest, PlatingThatNoLongerMatchesTheHitsIsQuestioned)
{
    // The hits are unplated, so making tool 1 plated only contradicts the layer, and that raises
    // the question at OK.
    addElement(kNcUnplatedDrill, 1, 2);
    const int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
    UiResponder_SetCheck(answer, 9200, 0); // Upl cleared: plated only
    UiResponder_Press(answer, 5060);
    UiResponder_Press(answer, 5061);
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(NcTblDlg_Run(w_, nullptr, 1), 0);
    EXPECT_TRUE(RecordedOps().empty());
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes()[0].find("plating"), std::string::npos) << UiResponder_Boxes()[0];
}

// Tables > Fixture Drills opens the dialog on the fixture's drill table, made (and recorded) the
// first time and found by its name after that.
TEST_F(NcTblDlgTest, FixtureDrillsOpensTheDialogOnTheFixtureTableMadeOnce)
{
    const char* name = "Test Fixture Drill Tools";
    // The first pass creates the table and the second has to find it by name. Both expect number
    // 2, since a second creation would take the next number.
    for (int run = 0; run < 2; ++run) {
        UiResponder_AnswerBox("*", kIdNo); // keep the table while it has no tools
        const int answer = UiResponder_AnswerDialog("NC_TOOL_TBL_DLG");
        UiResponder_Press(answer, 5062); // Apply names the table it works on
        UiResponder_Press(answer, 5061);
        Cmd_Start(w_, 1120);
        const NcToolTable* made = NcTool_FindTableByName(NcTool_GetTableList(w_), name);
        ASSERT_NE(made, nullptr) << run;
        EXPECT_EQ(made->number, 2);
        EXPECT_EQ(made->type, kNcTypeEither);
        EXPECT_EQ(NcTool_MaxTableNumber(NcTool_GetTableList(w_)), 2) << "one table, however often";
        ASSERT_FALSE(UiResponder_Boxes().empty());
        // The last box comes from Apply and quotes the table's name, which shows that the dialog
        // opened on the fixture table and not on table 1.
        EXPECT_NE(UiResponder_Boxes().back().find(std::string("changes to table ") + name), std::string::npos)
            << UiResponder_Boxes().back();
    }
    // Checked after both passes: the naming operation was recorded once, so the second pass
    // created nothing.
    EXPECT_EQ(opsNumbered(10747), std::vector<std::string>{std::string("10747 2 0 0 0 0 \"") + name + "\""});
}

} // namespace
