// Add Drill Slot, Add Mill Slot and Add Drill Text: slots from two clicks under the ortho mode in
// the layer of the first click, the layer checks before the first click, drilled texts through
// their recorded operation, and the check that rewrites a text for the drill font.
#include "nc_mode_fixture.h"

#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "picking/sel_current.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"
#include "nctools/nc_slot_text.h"

namespace {

constexpr int32_t kDrillSlot = 1208;
constexpr int32_t kDrillText = 1209;
constexpr int32_t kMillSlot = 1212;

// The tool size the drilled-text glyphs were last asked to lay out hits for.
int32_t g_textToolSize = 0;

class NcSlotTextTest : public NcModeTest {
protected:
    void SetUp() override
    {
        NcModeTest::SetUp();
        saved_ = Nc_Services().save();
        g_textToolSize = 0;
        Nc_Services().drilledTextHits = [](Workspace*, NcElement* text, int32_t size) {
            g_textToolSize = size;
            Nc_AddPoint(text, kNcPoint, text->values.body[0], text->values.body[1]);
            return true;
        };
        addTool(table_, 2, kNcTypeEither, 254000);
        Nc_State(w_)->currentTool = 2;
        w_->view->orthoMode = 2;
    }
    void TearDown() override
    {
        Nc_Services().restore(saved_);
        NcModeTest::TearDown();
    }
    std::vector<NcElement*> ofType(int32_t type) const
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == type)
                out.push_back(e);
        return out;
    }
    SvcTable::Saved saved_;
};

TEST_F(NcSlotTextTest, TwoClicksMakeOneSlotUnderTheOrthoModeAndTheCommandGoesOn)
{
    struct Row {
        int32_t command, type, ortho;
        int32_t endX, endY;
    } rows[] = {
        {kDrillSlot, kNcDrillSlot, 2, 300000, 120000}, // free
        {kDrillSlot, kNcDrillSlot, 0, 300000, 0},      // orthogonal: more across than up
        {kMillSlot, kNcMillSlot, 1, 220000, 120000},   // 45 degrees
    };
    for (const Row& r : rows) {
        w_->view->orthoMode = r.ortho;
        Cmd_Start(w_, r.command);
        click(100000, 0);
        click(300000, 120000);
        EXPECT_EQ(w_->command->done, 0);
        std::vector<NcElement*> made = ofType(r.type);
        ASSERT_EQ(made.size(), 1u) << r.ortho;
        const int32_t* b = made[0]->values.body;
        EXPECT_EQ(b[0], 100000);
        EXPECT_EQ(b[1], 0);
        EXPECT_EQ(b[2], r.endX) << r.ortho;
        EXPECT_EQ(b[3], r.endY) << r.ortho;
        EXPECT_EQ(made[0]->tool, 2);
        EXPECT_GT(Nc_CountPoints(made[0]), 0) << "the slot's points were generated";
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        Nc_DeleteElement(w_, layer_, layer_->ncElements, &made[0]);
    }
}

TEST_F(NcSlotTextTest, ADrillSlotWhoseClicksCoincideIsOneHit)
{
    Cmd_Start(w_, kDrillSlot);
    click(50000, 50000);
    click(50000, 50000);
    ASSERT_EQ(ofType(kNcDrillSlot).size(), 1u);
    EXPECT_EQ(Nc_CountPoints(ofType(kNcDrillSlot)[0]), 1);
}

TEST_F(NcSlotTextTest, WithoutAToolTheFirstClickWarnsAndPlacesNothing)
{
    NcTool_FindTool(table_, 2)->type = kNcTypeDrill; // no tool the mill slot can take
    Cmd_Start(w_, kMillSlot);
    click(0, 0);
    click(100000, 0);
    EXPECT_TRUE(ofType(kNcMillSlot).empty());
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes()[0].find("No mill tool"), std::string::npos) << UiResponder_Boxes()[0];
}

TEST_F(NcSlotTextTest, BackDropsTheFirstPointThenEndsTheCommand)
{
    Cmd_Start(w_, kDrillSlot);
    click(0, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 0);
    click(10000, 10000);
    click(20000, 10000);
    ASSERT_EQ(ofType(kNcDrillSlot).size(), 1u);
    EXPECT_EQ(ofType(kNcDrillSlot)[0]->values.body[0], 10000) << "the dropped point started nothing";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(NcSlotTextTest, EachSlotIsOneUndoStep)
{
    Cmd_Start(w_, kDrillSlot);
    click(0, 0);
    click(100000, 0);
    click(0, 100000);
    click(100000, 100000);
    ASSERT_EQ(ofType(kNcDrillSlot).size(), 2u);
    Undo_UndoStep(w_);
    ASSERT_EQ(ofType(kNcDrillSlot).size(), 1u);
    EXPECT_EQ(ofType(kNcDrillSlot)[0]->values.body[1], 0) << "the second slot went first";
    Undo_RedoStep(w_);
    EXPECT_EQ(ofType(kNcDrillSlot).size(), 2u);
}

TEST_F(NcSlotTextTest, ATextClickRunsTheRecordedOperationWithTheToolBarText)
{
    Nc_SetDrilledText(Nc_State(w_), "ab,1");
    Nc_State(w_)->textOrientation = 1;
    Cmd_Start(w_, kDrillText);
    RecordedOps().clear();
    click(40000, 60000);
    ASSERT_EQ(opsNumbered(kNcOpAddDrilledText).size(), 1u);
    EXPECT_EQ(opsNumbered(kNcOpAddDrilledText)[0], "10907 40000 60000 3 2 1 \"ab,1\"");
    ASSERT_EQ(ofType(kNcDrilledText).size(), 1u);
    const NcElement* t = ofType(kNcDrilledText)[0];
    EXPECT_STREQ(t->text, "AB 1") << "the narrow font drills a blank for the comma";
    EXPECT_EQ(t->values.body[0], 40000);
    EXPECT_EQ(t->values.body[1], 60000);
    EXPECT_EQ(t->values.body[2], 1);
    EXPECT_EQ(g_textToolSize, 254000);
}

TEST_F(NcSlotTextTest, TheOperationRefusesAMissingLayerAndKeepsTheActiveLayer)
{
    Layer* other = Layer_GetOrCreate(w_->layers, 7);
    w_->drawAttr->layer = other;
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 99, 2, 0, "A"), 0);
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 2, 0, "A"), 1) << "layer 3 is made active while it runs";
    EXPECT_EQ(w_->drawAttr->layer, other);
    EXPECT_EQ(ofType(kNcDrilledText).size(), 1u);
}

// The operation checks the layer it names, not the active one: without a tool it is the drill
// warning of that NC layer, not the active layer's "not an NC layer".
TEST_F(NcSlotTextTest, TheOperationWithoutAToolGivesTheDrillWarningOfTheLayerItNames)
{
    w_->drawAttr->layer = Layer_GetOrCreate(w_->layers, 7);
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 0, 0, "A"), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("No drill tool"), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_TRUE(ofType(kNcDrilledText).empty());
}

TEST_F(NcSlotTextTest, AMissingToolDrillsTheTextAtFiftyMil)
{
    addTool(table_, 4, kNcTypeDrill, 100000);
    ASSERT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 4, 0, "A"), 1);
    ofType(kNcDrilledText)[0]->tool = 9;
    NcEd_RegenerateLayer(w_, layer_);
    EXPECT_EQ(g_textToolSize, 635000);
}

TEST_F(NcSlotTextTest, TextsWithoutDrillableCharactersOrWithBadOnesAsk)
{
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 2, 0, "<<"), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no character"), std::string::npos) << UiResponder_Boxes()[0];
    UiResponder_AnswerBox("Drill Text", kIdCancel);
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 2, 0, "A<B"), 0) << "Cancel adds nothing";
    ASSERT_EQ(UiResponder_Boxes().size(), 2u);
    EXPECT_NE(UiResponder_Boxes()[1].find("'<', "), std::string::npos) << UiResponder_Boxes()[1];
    EXPECT_TRUE(ofType(kNcDrilledText).empty());
    w_->command->busy = 1; // a macro plays: the text goes in as it is, unasked
    EXPECT_EQ(NcTools_AddDrilledText(w_, 0, 0, 3, 2, 0, "A<B"), 1);
    w_->command->busy = 0;
    EXPECT_EQ(UiResponder_Boxes().size(), 2u);
}

TEST_F(NcSlotTextTest, EachModeShowsItsToolBarAndGivesTheEditorsBackAtTheEnd)
{
    expectBars({{kDrillSlot, "s10 1185 1104 s10 1106"},
                {kMillSlot, "s10 1185 1104 s10 1106"},
                {kDrillText, "s10 1185 1104 s10 1187 s10 1188 1189"}});
}

TEST_F(NcSlotTextTest, ASlotWithoutItsToolIsLaidOutForAHundredMil)
{
    addTool(table_, 5, kNcTypeDrill, 1270000);
    auto hits = [this](int32_t tool) {
        NcElement* e = Nc_NewElement(kNcDrillSlot, tool, 0);
        e->values.body[2] = 3000000;
        EXPECT_TRUE(NcTools_RegenerateLayerSlot(w_, layer_, e));
        std::vector<int32_t> xs;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            xs.push_back(p->x);
        Nc_FreeElement(e);
        return xs;
    };
    EXPECT_EQ(hits(9), hits(5)) << "a missing tool drills as the 100 mil one";
    EXPECT_NE(hits(9), hits(2));
}

TEST_F(NcSlotTextTest, ResumedOnAnotherLayerTheTextPreviewTakesThatLayersTool)
{
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeNc;
    other->ncTable = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Big");
    addTool(other->ncTable, 2, kNcTypeEither, 500000);
    Nc_SetDrilledText(Nc_State(w_), "A");
    Cmd_Start(w_, kDrillText);
    EXPECT_EQ(g_textToolSize, 254000);
    Cmd_Suspend(w_);
    w_->drawAttr->layer = other;
    Cmd_Resume(w_);
    EXPECT_EQ(g_textToolSize, 500000);
}

TEST_F(NcSlotTextTest, ResumingASlotTakesTheCurrentToolAndDropsAFirstPointOfAnotherLayer)
{
    addTool(table_, 5, kNcTypeDrill, 300000);
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeNc;
    other->ncTable = table_;
    Cmd_Start(w_, kDrillSlot);
    click(0, 0);
    Cmd_Suspend(w_);
    Nc_State(w_)->currentTool = 5;
    Cmd_Resume(w_);
    click(100000, 0); // the same layer: the slot's end
    ASSERT_EQ(ofType(kNcDrillSlot).size(), 1u);
    EXPECT_EQ(ofType(kNcDrillSlot)[0]->tool, 5) << "the tool chosen meanwhile";
    click(0, 200000);
    Cmd_Suspend(w_);
    w_->drawAttr->layer = other;
    Cmd_Resume(w_);
    click(100000, 200000); // another layer: a first point again
    EXPECT_EQ(ofType(kNcDrillSlot).size(), 1u);
    EXPECT_EQ(Nc_FirstElement(other->ncElements), nullptr);
}

TEST_F(NcSlotTextTest, TheTextModeTakesADrillToolAndTheOrientationOfTheState)
{
    addTool(table_, 6, kNcTypeDrill, 100000);
    NcTool_FindTool(table_, 2)->type = kNcTypeMill;
    Nc_SetDrilledText(Nc_State(w_), "A");
    Cmd_Start(w_, kDrillText);
    click(0, 0);
    Cmd_Suspend(w_);
    Nc_State(w_)->textOrientation = 1;
    Cmd_Resume(w_);
    click(0, 0);
    EXPECT_EQ(opsNumbered(kNcOpAddDrilledText), (std::vector<std::string>{"10907 0 0 3 6 0 \"A\"", "10907 0 0 3 6 1 \"A\""}));
}

struct CheckRow {
    int machine;
    const char* text;
    int result;
    const char* rewritten;
    const char* bad;
};

class NcDrilledTextCheck : public NcSlotTextTest, public ::testing::WithParamInterface<CheckRow> {};

TEST_P(NcDrilledTextCheck, RewritesAndSorts)
{
    const CheckRow& r = GetParam();
    w_->settings->machineType[1] = r.machine;
    std::string text = r.text, bad;
    EXPECT_EQ(NcTools_CheckDrilledText(w_, &text, &bad), r.result);
    EXPECT_EQ(text, r.rewritten);
    EXPECT_EQ(bad, r.bad);
}

INSTANTIATE_TEST_SUITE_P(Rows, NcDrilledTextCheck, ::testing::Values(
    CheckRow{5, "ab,cd",      0, "AB CD",      ""},             // narrow: capitals, comma to blank
    CheckRow{1, "ab,cd",      0, "AB,CD",      ""},             // block: the comma is drilled
    CheckRow{1, "A<B",        2, "A<B",        "'<', "},        // a bad character listed
    CheckRow{5, "A!(",        2, "A!(",        "'!', '(', "},   // block-only characters
    CheckRow{1, "!\"().:=>?", 0, "!\"().:=>?", ""},             // every block-only character
    CheckRow{1, "+-/ 09AZ",   0, "+-/ 09AZ",   ""},             // both fonts' characters
    CheckRow{1, "",           1, "",           ""},             // empty
    CheckRow{1, "**",         1, "**",         "'*', '*', "})); // nothing usable

} // namespace
