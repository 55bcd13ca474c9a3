// Segregating drill hits: the kinds each selection code moves, the target tool number, a target
// that is not an NC layer, and a mill path whose pilot holes the moved tool drilled.
#include "nc_tools_fixture.h"

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "nctools/nc_segregate.h"

namespace {

class NcSegregateTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 1, kNcTypeDrill, 200000);
        addTool(table_, 2, kNcTypeDrill, 300000);
        target_ = Layer_GetOrCreate(w_->layers, 6);
        target_->type = kLayerTypeNc;
        target_->ncTable = table_;
    }
    // The "type:tool" of every element of the layer, in list order.
    static std::vector<std::string> kinds(const Layer* l)
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            out.push_back(std::to_string(e->type) + ":" + std::to_string(e->tool));
        return out;
    }
    Layer* target_ = nullptr;
};

struct SelectionCase {
    int32_t selection;
    std::vector<std::string> stays, moved;
};

class NcSegregateSelection : public NcSegregateTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(NcSegregateSelection, TheSelectionCodeChoosesTheKindsThatMove)
{
    addElement(kNcPlatedDrill, 1);
    addElement(kNcUnplatedDrill, 1);
    addElement(kNcDrillSlot, 1);
    addElement(kNcPlatedDrill, 2); // another tool stays
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 5, GetParam().selection, nullptr), 1);
    EXPECT_EQ(kinds(layer_), GetParam().stays);
    EXPECT_EQ(kinds(target_), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Codes, NcSegregateSelection,
                         testing::Values(SelectionCase {0, {"2:2"}, {"2:5", "3:5", "6:5"}},
                                         SelectionCase {1, {"3:1", "6:1", "2:2"}, {"2:5"}},
                                         SelectionCase {2, {"2:1", "2:2"}, {"3:5", "6:5"}}));

TEST_F(NcSegregateTest, ATargetThatIsNoNcLayerChangesNothing)
{
    addElement(kNcPlatedDrill, 1);
    target_->type = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 1, 0, nullptr), 0);
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 99, 1, 0, nullptr), 0) << "no such layer";
    EXPECT_EQ(kinds(layer_), (std::vector<std::string> {"2:1"}));
}

// The unplated hits of a mill path's pilot tool move; the path is rebuilt on the source layer.
TEST_F(NcSegregateTest, APilotToolsHitsMoveAndThePathIsRegenerated)
{
    addTool(table_, 3, kNcTypeMill, 1000000);
    addElement(kNcUnplatedDrill, 1, 2);
    NcElement* path = Nc_NewElement(kNcMillPath, 3, 0);
    Nc_AddPoint(path, kNcPlunge, 0, 5000000);
    Nc_AddPoint(path, kNcExtract, 5000000, 5000000);
    path->values.pilot = 1;
    path->values.pilotTool = 1;
    Nc_AppendElement(layer_, path);
    path->regenerate = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 1, 2, nullptr), 1);
    ASSERT_EQ(kinds(target_).size(), 1u);
    EXPECT_EQ(kinds(target_)[0], "3:1");
    EXPECT_EQ(Nc_CountPoints(Nc_FirstElement(target_->ncElements)), 2) << "the two hits moved";
    EXPECT_EQ(path->regenerate, 0) << "the stale path was regenerated";
}

} // namespace

// The Segregate Drills dialog: OK issues the statements a macro replays, Cancel nothing, sizes
// are checked, and a table handling that is not built says so instead of moving.
namespace {

constexpr int kTargetCombo = 1004, kAllPlated = 1601, kAllUnplated = 1602, kSmaller = 1603, kSmallerSize = 1605,
              kOk = 1801, kCancel = 1802;

// The shell's "edit_layer@" as far as the dialog needs it: the numbered layer with its type.
uint8_t EditLayerOp(Workspace* w, const CmdOpCall& c)
{
    Layer_GetOrCreate(w->layers, c.a[0])->type = c.a[3];
    return 1;
}

class NcSegregateDlgTest : public NcSegregateTest {
protected:
    void SetUp() override
    {
        NcSegregateTest::SetUp();
        Cmd_RegisterOp(10024, EditLayerOp);
        addTool(table_, 3, kNcTypeDrill, 5000000); // above 250 mil
        addElement(kNcPlatedDrill, 1);
        addElement(kNcUnplatedDrill, 1);
        addElement(kNcPlatedDrill, 3);
        addElement(kNcDrillSlot, 3);
    }
};

TEST_F(NcSegregateDlgTest, OkMovesTheUnplatedHitsToANewLayerAsAMacroWould)
{
    const int32_t next = Layer_MaxNumber(w_->layers) + 1;
    UiResponder_Press(UiResponder_AnswerDialog("NC_SEG_DRL_DLG"), kOk); // unplated chosen where present
    Cmd_Start(w_, 1279);
    const std::string n = std::to_string(next), colour = std::to_string(next % 14 + 2);
    EXPECT_EQ(RecordedOps(), (std::vector<std::string> {
                                 "10024 " + n + " " + colour + " " + colour + " 21 0 \"Layer_" + std::to_string(next + 1) + "\"",
                                 "11091 " + n + " 1 0 0 0", "10748 " + n + " 1 0 0 0", "11092 3 1 " + n + " 1 2",
                                 "11092 3 3 " + n + " 3 2"}));
    const Layer* made = Layer_Find(w_->layers, next);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(kinds(made), (std::vector<std::string> {"3:1", "6:3"}));
    EXPECT_EQ(kinds(layer_), (std::vector<std::string> {"2:1", "2:3"}));
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(NcSegregateDlgTest, AllPlatedToAnExistingLayerOfTheSameTableMovesPlatedOnly)
{
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Send(answer, kTargetCombo, kCbSetCurSel, 1, 0); // layer 6
    UiResponder_Press(answer, kAllPlated);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w_, 1279);
    EXPECT_EQ(RecordedOps(), (std::vector<std::string> {"10748 6 1 0 0 0", "11092 3 1 6 1 1", "11092 3 3 6 3 1"}))
        << "no new layer, no rank";
    EXPECT_EQ(kinds(layer_), (std::vector<std::string> {"3:1", "6:3"}));
}

TEST_F(NcSegregateDlgTest, TheSourceIsTheFirstLayerWithPlatedAndOtherHits)
{
    Layer* unplatedOnly = Layer_GetOrCreate(w_->layers, 2); // listed before layer 3
    unplatedOnly->type = kLayerTypeNc;
    unplatedOnly->ncTable = table_;
    if (!unplatedOnly->ncElements)
        unplatedOnly->ncElements = Node_NewList();
    NcElement* e = Nc_NewElement(kNcUnplatedDrill, 1, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    Nc_AppendElement(unplatedOnly, e);
    UiResponder_Press(UiResponder_AnswerDialog("NC_SEG_DRL_DLG"), kOk);
    Cmd_Start(w_, 1279);
    ASSERT_FALSE(opsNumbered(11092).empty());
    EXPECT_EQ(opsNumbered(11092)[0].rfind("11092 3 1 ", 0), 0u) << opsNumbered(11092)[0];
}

TEST_F(NcSegregateDlgTest, CancelAndAnEmptyChoiceIssueNothing)
{
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Press(answer, kAllUnplated);
    UiResponder_Press(answer, kCancel);
    Cmd_Start(w_, 1279);
    EXPECT_TRUE(RecordedOps().empty());

    const int none = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_SetCheck(none, 1501, 0); // tool 1's unplated
    UiResponder_SetCheck(none, 1502, 0); // tool 2: none present, stays off
    UiResponder_SetCheck(none, 1503, 0);
    UiResponder_Press(none, kOk);
    Cmd_Start(w_, 1279);
    EXPECT_TRUE(RecordedOps().empty()) << "no row chooses anything";
    EXPECT_EQ(kinds(layer_).size(), 4u);
}

TEST_F(NcSegregateDlgTest, AllSmallerThanTheDefaultChoosesBothKindsOfTheSmallTools)
{
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Send(answer, kTargetCombo, kCbSetCurSel, 1, 0);
    UiResponder_Press(answer, kSmaller);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w_, 1279);
    EXPECT_EQ(opsNumbered(11092), (std::vector<std::string> {"11092 3 1 6 1 0"})) << "tool 3 is 5,000,000";
}

struct SizeCase {
    const char* text;
    const char* warning; // a part of the box's text; null: accepted
};

class NcSegregateSize : public NcSegregateDlgTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(NcSegregateSize, TheSizeMustBeANumberAboveZeroAndInRange)
{
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Send(answer, kTargetCombo, kCbSetCurSel, 1, 0);
    UiResponder_SetText(answer, kSmallerSize, GetParam().text);
    UiResponder_Press(answer, kSmaller);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w_, 1279);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    if (!GetParam().warning) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(opsNumbered(11092), (std::vector<std::string> {"11092 3 1 6 1 0", "11092 3 3 6 3 0"}));
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetParam().warning), std::string::npos) << boxes[0];
    EXPECT_EQ(opsNumbered(11092), (std::vector<std::string> {"11092 3 1 6 1 2", "11092 3 3 6 3 2"}))
        << "a bad size leaves the choice as it was";
}

INSTANTIATE_TEST_SUITE_P(Texts, NcSegregateSize,
                         testing::Values(SizeCase {"abc", "must be a number"}, SizeCase {"", "must be a number"},
                                         SizeCase {"0", "greater than 0"}, SizeCase {"-5", "greater than 0"},
                                         SizeCase {"99999999", "at most"}, SizeCase {"500", nullptr}));

// Merging: a tool equal in all but number and plating is reused; another is copied under the
// number above the table's highest, with an id above the highest when its own is taken.
TEST_F(NcSegregateDlgTest, MergingReusesAnEqualToolAndAppendsTheOthers)
{
    NcToolTable* other = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeDrill, "Other");
    NcTool* same = addTool(other, 7, kNcTypeDrill, 5000000);
    NcTool* next = same->next;
    *same = *NcTool_FindTool(table_, 3); // equal to tool 3 of the source table but for its number
    same->next = next;
    same->number = 7;
    same->plating = 2;
    addTool(other, 4, kNcTypeDrill, 900000)->id = 1; // takes tool 1's id
    target_->ncTable = other;
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Send(answer, kTargetCombo, kCbSetCurSel, 1, 0);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w_, 1279);
    EXPECT_EQ(opsNumbered(11092), (std::vector<std::string> {"11092 3 1 6 8 2", "11092 3 3 6 7 2"}));
    EXPECT_EQ(opsNumbered(10737), (std::vector<std::string> {"10737 2 8 0 0 0"}));
    EXPECT_TRUE(opsNumbered(10748).empty()) << "the target keeps its table";
    const NcTool* copy = NcTool_FindTool(other, 8);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size, 200000);
    EXPECT_EQ(copy->id, 4) << "one above the highest id";
    EXPECT_EQ(NcTool_FindTool(table_, 1)->id, 1) << "the source tool keeps its id";
    EXPECT_EQ(kinds(target_), (std::vector<std::string> {"3:8", "6:7"}));
}

TEST_F(NcSegregateDlgTest, ANewTableGetsCopiesOfTheChosenToolsUnderTheirNumbers)
{
    const int answer = UiResponder_AnswerDialog("NC_SEG_DRL_DLG");
    UiResponder_Press(answer, 1007);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w_, 1279);
    ASSERT_EQ(opsNumbered(10744).size(), 1u);
    const SList* tables = NcTool_GetTableList(w_);
    const auto* made = static_cast<const NcToolTable*>(tables->tail);
    ASSERT_NE(made, table_);
    EXPECT_EQ(made->type, kNcTypeDrill);
    ASSERT_EQ(opsNumbered(10748).size(), 1u);
    const std::string n = std::to_string(Layer_MaxNumber(w_->layers));
    EXPECT_EQ(opsNumbered(10748)[0], "10748 " + n + " " + std::to_string(made->number) + " 0 0 0");
    EXPECT_EQ(made->toolCount, 2);
    ASSERT_NE(NcTool_FindTool(made, 3), nullptr);
    EXPECT_EQ(NcTool_FindTool(made, 3)->size, 5000000);
    EXPECT_EQ(NcTool_FindTool(made, 2), nullptr) << "tool 2 chooses nothing";
    EXPECT_EQ(opsNumbered(11092), (std::vector<std::string> {"11092 3 1 " + n + " 1 2", "11092 3 3 " + n + " 3 2"}));
}

} // namespace
