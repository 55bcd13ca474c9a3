/*
 * Exercises the per-workspace NC state and the dispatched operations that change it, the tool
 * tables and the drill paths on layers. The fixture points three display services at recorders
 * that append short texts to g_shown, so a test can compare what was shown and in which order.
 * Tests call a function directly or send an operation number through the dispatcher, then check
 * the answer, the stored field and, where display matters, the recorded texts. The base fixture
 * has to be set up first, because the hooks and the tool table are added on top of its workspace.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_tool_table.h"

namespace {

// What the tool bar and the highlight were asked to show, in order.
std::vector<std::string> g_shown;

// The hooks live in the shared services object, not in the fixture, so each test installs them and
// takes them out again; left in place they would go on recording for later tests.
class NcStateTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        // The vector outlives a test, and texts left by an earlier one would break the exact
        // comparisons.
        g_shown.clear();
        Nc_Services().showToolBarSetting = [](Workspace*, int32_t op, int32_t v) {
            g_shown.push_back("bar " + std::to_string(op) + "=" + std::to_string(v));
        };
        Nc_Services().refillToolList = [](Workspace*, int32_t t) { g_shown.push_back("list " + std::to_string(t)); };
        Nc_Services().drawToolHighlight = [](Workspace*, int m) { g_shown.push_back("draw " + std::to_string(m)); };
        // The table starts without tools and is not made current here; tests that depend on
        // currentTool call Nc_SetCurrentTable themselves.
        table_ = NcTool_AddTable(w_, NcTool_GetTableList(w_), 1);
    }
    void TearDown() override
    {
        // Unhooked before the base teardown, so that nothing it does is recorded.
        Nc_Services().showToolBarSetting = nullptr;
        Nc_Services().refillToolList = nullptr;
        Nc_Services().drawToolHighlight = nullptr;
        NcDesignTest::TearDown();
    }
    // A number already in the table gets its type and size changed instead of a second tool. New
    // tools keep the order of the calls, not of their numbers, and the tests on the first tool
    // depend on that.
    NcTool* tool(int32_t number, int32_t type, int32_t size)
    {
        NcTool* t = NcTool_GetOrAddToolByNumber(table_, number);
        NcTool_SetType(t, type);
        NcTool_SetSize(t, size);
        return t;
    }
    // Sends one operation and returns its answer. For the operations on a tool, a is the table
    // number, b the tool number and c the new value: op(10724, table_->number, 3, 1200) sets the
    // size of tool 3 to 1200.
    uint8_t op(int32_t n, int32_t a = 0, int32_t b = 0, int32_t c = 0, const char* text = nullptr)
    {
        return Cmd_DispatchOp(w_, n, a, b, c, 0, 0, text);
    }
    NcState* s() { return Nc_State(w_); }
    NcToolTable* table_ = nullptr;
};

TEST_F(NcStateTest, ResetValuesAndFreedTexts)
{
    EXPECT_EQ(Nc_GetPlated(s()), 1);
    EXPECT_EQ(Nc_GetPlated(nullptr), 1);
    EXPECT_EQ(s()->circleType, 0);
    // Blanks at both ends are trimmed before the text is compared and stored, so the later "LOT 7"
    // counts as the same text and answers 0.
    EXPECT_EQ(Nc_SetDrilledText(s(), "  LOT 7 "), 1);
    EXPECT_STREQ(s()->drilledText, "LOT 7");
    EXPECT_EQ(Nc_SetDrilledText(s(), "LOT 7"), 0) << "unchanged";
    EXPECT_EQ(Nc_SetMessageText(s(), "CHANGE BIT"), 1);
    EXPECT_EQ(Nc_SetMessageText(s(), "  "), 1);
    EXPECT_EQ(s()->messageText, nullptr) << "a blank text clears the field";
    // Moved off its reset value first, so that the last check proves that freeing also resets the
    // plain fields. The state itself stays usable afterwards.
    s()->plated = 0;
    Nc_FreeState(s()); // the texts go back (the fixture checks the memory)
    EXPECT_EQ(s()->drilledText, nullptr);
    EXPECT_EQ(s()->plated, 1);
}

// Each tool-bar operation changes its field once and shows the value; a repeat changes nothing.
TEST_F(NcStateTest, ToolBarOperationsStoreAndShowOnChangeOnly)
{
    // The member pointer lets one loop check fields of the same type. Each value has to differ
    // from what the field holds after set-up, or the first dispatch would answer 0.
    struct Case {
        int32_t op;
        int32_t NcState::*field;
        int32_t value;
    } cases[] = {
        {10795, &NcState::segmentType, 1},    {10796, &NcState::tangentialArc, 1}, {10909, &NcState::circleType, 2},
        {10908, &NcState::circleDirection, 2}, {10823, &NcState::plated, 0},      {10957, &NcState::textOrientation, 1},
        {10821, &NcState::messagePosition, 1}, {10893, &NcState::firstOrLast, 1}, {10889, &NcState::currentTab, 3},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        EXPECT_EQ(op(c.op, c.value), 1) << c.op;
        EXPECT_EQ(s()->*c.field, c.value) << c.op;
        EXPECT_EQ(g_shown, std::vector<std::string>{"bar " + std::to_string(c.op) + "=" + std::to_string(c.value)});
        g_shown.clear();
        EXPECT_EQ(op(c.op, c.value), 0) << c.op << " unchanged";
        EXPECT_TRUE(g_shown.empty()) << c.op;
    }
    // The two text operations read the text argument and ignore the integers' place for a value;
    // only their stored result is checked here.
    EXPECT_EQ(op(10956, 0, 0, 0, "A1"), 1);
    EXPECT_STREQ(s()->drilledText, "A1");
    EXPECT_EQ(op(10820, 0, 0, 0, "STOP"), 1);
    EXPECT_STREQ(s()->messageText, "STOP");
}

// The first tool is the first in table order: 5 was added before 2, so 5 becomes current although
// 2 is the lower number.
TEST_F(NcStateTest, CurrentTableTakesItsFirstToolAndAnEmptyTableNone)
{
    tool(5, 3, 1000);
    tool(2, 3, 2000);
    Nc_SetCurrentTable(w_, s(), table_);
    EXPECT_EQ(s()->currentTool, 5);
    // The tool list is refilled between two highlight draws, and the comparison fixes that order.
    EXPECT_EQ(g_shown, (std::vector<std::string>{"draw 0", "list 5", "draw 4"}));
    g_shown.clear();
    Nc_SetCurrentTable(w_, s(), table_);
    EXPECT_TRUE(g_shown.empty()) << "unchanged";
    NcToolTable* empty = NcTool_AddTable(w_, NcTool_GetTableList(w_), 3);
    Nc_SetCurrentTable(w_, s(), empty);
    EXPECT_EQ(s()->currentTool, 0);
    // The number is stored although the current table is empty and so has no tool 2.
    EXPECT_EQ(op(10888, 2), 1);
    EXPECT_EQ(s()->currentTool, 2);
}

// A current tool that suits the wanted type is kept; otherwise the table is searched from its
// head.
TEST_F(NcStateTest, EnsureToolSuitsPicksTheFirstSuitingTool)
{
    tool(1, 2, 500);  // Mill
    tool(4, 3, 1000); // Drill
    tool(2, 1, 1500); // Either
    Nc_SetCurrentTable(w_, s(), table_);
    ASSERT_EQ(s()->currentTool, 1);
    // Tool 1 only mills, so the search passes it and takes tool 4, which stands before the either
    // tool 2.
    EXPECT_EQ(Nc_EnsureToolSuits(w_, s(), 3), 4);
    EXPECT_EQ(s()->toolFilter, 3);
    EXPECT_EQ(Nc_EnsureToolSuits(w_, s(), 1), 4) << "anything suits type 1";
    // Tool 4 only drills, so the search starts again at the head and finds tool 1 before tool 2.
    EXPECT_EQ(Nc_EnsureToolSuits(w_, s(), 2), 1) << "the first tool in table order that suits milling";
    EXPECT_EQ(Nc_EnsureToolSuits(w_, nullptr, 2), 0);
    s()->currentTool = 77;
    EXPECT_EQ(Nc_EnsureToolSuits(w_, s(), 3), 77) << "a missing current tool is left alone";
}

TEST_F(NcStateTest, ToolTableOperationsMarkModifiedOnlyOnChange)
{
    tool(3, 3, 1000);
    // Cleared after the set-up, so that the flag shows what the operations below do.
    App_ClearModified(w_, w_->editorMode);
    EXPECT_EQ(op(10724, table_->number, 3, 1000), 0) << "same size";
    EXPECT_FALSE(App_IsModified(w_, w_->editorMode));
    EXPECT_EQ(op(10724, table_->number, 3, 1200), 1);
    EXPECT_EQ(NcTool_FindTool(table_, 3)->size, 1200);
    EXPECT_TRUE(App_IsModified(w_, w_->editorMode));
    // An unknown table or tool also answers 0, so the answer alone does not tell it from an
    // unchanged value.
    EXPECT_EQ(op(10724, 99, 3, 5), 0) << "no table 99";
    EXPECT_EQ(op(10724, table_->number, 9, 5), 0) << "no tool 9";
    EXPECT_EQ(op(10722, table_->number, 3, 42), 1);
    EXPECT_EQ(NcTool_FindTool(table_, 3)->id, 42);
    EXPECT_EQ(op(10737, table_->number, 8), 1);
    EXPECT_NE(NcTool_FindTool(table_, 8), nullptr);
    EXPECT_EQ(op(10738, table_->number, 8), 1);
    EXPECT_EQ(NcTool_FindTool(table_, 8), nullptr);
    EXPECT_EQ(op(10737, table_->number, 101), 0) << "past 100";
    EXPECT_EQ(op(10747, table_->number, 0, 0, "Board drills"), 1);
    EXPECT_STREQ(table_->name, "Board drills");
    // The second argument is a compensation index, not a tool number: the table holds only tool 3
    // here, yet index 4 takes the value.
    EXPECT_EQ(op(10753, table_->number, 4, 2500), 1);
    EXPECT_EQ(NcTool_CompValue(table_, 4), 2500);
    EXPECT_EQ(op(10754, table_->number, 1), 1);
    EXPECT_EQ(table_->useComp, 1);
    EXPECT_EQ(op(10746, table_->number, 3), 1);
    EXPECT_EQ(table_->type, 3);
    EXPECT_EQ(op(10731, table_->number, 3, 5), 0) << "the export order's result is always 0";
    EXPECT_EQ(NcTool_FindTool(table_, 3)->exportOrder, 5);
    // Takes a size instead of a table number; the tool lands in a table found by its fixed name,
    // whose number is then read back to delete it.
    EXPECT_EQ(op(10679, 3000), 1);
    NcToolTable* fixture = NcTool_FindTableByName(NcTool_GetTableList(w_), "Test Fixture Drill Tools");
    ASSERT_NE(fixture, nullptr);
    EXPECT_NE(NcTool_FindToolBySize(fixture, 3000, 3), nullptr);
    EXPECT_EQ(op(10745, fixture->number), 1);
    EXPECT_EQ(NcTool_FindTableByName(NcTool_GetTableList(w_), "Test Fixture Drill Tools"), nullptr);
}

// The operations that answer whether a value changed are registered as such, so that a batch run
// does not take an unchanged value for a failure; adding and deleting tools and tables answer
// their success.
TEST_F(NcStateTest, FieldOperationsAnswerWhetherTheyChangedSomething)
{
    // The loop variable hides the fixture's op(), so nothing is dispatched here; only the
    // registration is read.
    for (int32_t op : {10722, 10723, 10724, 10725, 10726, 10727, 10728, 10729, 10730, 10731, 10732, 10733, 10734,
                       10735, 10736, 11109, 10746, 10747, 10753, 10754, 10956, 10820, 10888, 10795, 10889})
        EXPECT_EQ(Cmd_OpAnswerIsOutcome(op), 0) << op;
    for (int32_t op : {10737, 10738, 10744, 10745})
        EXPECT_EQ(Cmd_OpAnswerIsOutcome(op), 1) << op;
}

// Plating a tool turns its unplated drill paths with hits on the table's layers into plated ones.
TEST_F(NcStateTest, PlatingChangesTheToolsDrillPaths)
{
    tool(3, 3, 1000);
    Layer* layer = Layer_GetOrCreate(w_->layers, 3);
    ASSERT_NE(layer, nullptr);
    layer->type = 21;
    // Elements carry only a tool number, so the layer's link to the table is what ties them to
    // this table's tool 3.
    Layer_SetNcToolTable(w_, layer, table_);
    NcElement* withHits = Nc_AppendElement(layer, Nc_NewElement(kNcUnplatedDrill, 3, 0));
    Nc_AddPoint(withHits, kNcHit, 10, 10);
    NcElement* empty = Nc_AppendElement(layer, Nc_NewElement(kNcUnplatedDrill, 3, 0));
    NcElement* other = Nc_AppendElement(layer, Nc_NewElement(kNcUnplatedDrill, 4, 0));
    Nc_AddPoint(other, kNcHit, 10, 10);
    EXPECT_EQ(op(11109, table_->number, 3, 1), 1);
    EXPECT_EQ(withHits->type, kNcPlatedDrill);
    EXPECT_EQ(empty->type, kNcUnplatedDrill) << "no hits";
    EXPECT_EQ(other->type, kNcUnplatedDrill) << "another tool";
    EXPECT_EQ(op(11109, table_->number, 3, 1), 0) << "unchanged";
    // The value 2 turns the path back, so the change of type works in both directions.
    EXPECT_EQ(op(11109, table_->number, 3, 2), 1);
    EXPECT_EQ(withHits->type, kNcUnplatedDrill);
}

} // namespace
