// The NC editor's utility commands: Add Drill Hit, Find Tool and Find Tabs, the mill annotation
// switch, Add Optional Stop and Add Operator Message, and the machine moves of a tool.
#include "nc_mode_fixture.h"

#include "core/ws_settings.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_state.h"
#include "nctools/nc_tools_services.h"
#include "nctools/nc_util.h"

namespace {

// Checks the drill-hit, search, insertion and machine-move code in two ways: by calling the
// NcTools_ functions directly, and by starting a command and sending it clicks and events. Results
// are read back from the element list of layer_, the current selection list, the responder's
// message boxes and the mode bar text. Nc_State carries the current tool, tab and tool filter
// between a test and the command, so a test sets them before the start, or between suspend and
// resume. Elements are appended in call order, and the insertion and machine-move tests depend on
// that order.
class NcUtilTest : public NcModeTest {
protected:
    void SetUp() override
    {
        // The base has to run first: table_ and layer_, used on the following lines, are made
        // there.
        NcModeTest::SetUp();
        // The two sizes return in later expectations. Half of 254000 is the 127000 of the rubber
        // band radius, and 254000 is also the margin in the expected box of the Find Tool test.
        addTool(table_, 2, kNcTypeDrill, 254000);
        addTool(table_, 3, kNcTypeMill, 508000);
        Nc_State(w_)->currentTool = 2;
        layer_->state = kLayerShown;
        w_->view->optionMasks[0] |= 0x200 | 0x400; // the view shows NC data
        // The lambda captures nothing, so it can reach the box only through the static fitted(),
        // not through a member of the test object.
        NcTools_Services().fitView = [](Workspace*, const Box& box) {
            fitted() = box;
            return 0;
        };
        // The box is static and keeps the last value of an earlier test; emptying it here makes a
        // later reading belong to this test.
        fitted() = kGeomEmptyBox;
    }
    void TearDown() override
    {
        // The services table outlives the test object, so the hook is taken out here; otherwise
        // later tests would go on writing into fitted().
        NcTools_Services().fitView = nullptr;
        NcModeTest::TearDown();
    }
    static Box& fitted()
    {
        static Box b;
        return b;
    }
    // Returns the elements in list order as pointers into the live list, not copies. Take a new
    // snapshot after an undo, redo or insertion, since the old vector doesn't follow the list.
    std::vector<const NcElement*> elements() const
    {
        std::vector<const NcElement*> out;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            out.push_back(e);
        return out;
    }
    // Appends one element with the given points. A mill path made here gets plain points without
    // plunge or extract, so tests that need those kinds add the points themselves.
    NcElement* at(int32_t type, int32_t tool, std::initializer_list<GeomPoint> pts, int panel = 0)
    {
        NcElement* e = Nc_NewElement(type, tool, panel);
        for (GeomPoint p : pts)
            Nc_AddPoint(e, type == kNcMillPath ? kNcPoint : kNcHit, p.x, p.y);
        Nc_AppendElement(layer_, e);
        return e;
    }
    // Stops and messages carry their position in body[0] and body[1] instead of in a point list,
    // and they belong to tool 0.
    NcElement* mark(int32_t type, int32_t x, int32_t y)
    {
        NcElement* e = Nc_NewElement(type, 0, 0);
        e->values.body[0] = x, e->values.body[1] = y;
        Nc_AppendElement(layer_, e);
        return e;
    }
    int selected() { return SelList_Count(Sel_CurrentList(w_)); }
};

// ---- Add Drill Hit ----

TEST_F(NcUtilTest, EachPointAddsOneHitAsItsOwnUndoStep)
{
    Cmd_Start(w_, 1206);
    EXPECT_EQ(ModeBar(), "s10 1185 1104 s10 1204 1205");
    click(1000, 2000);
    click(3000, 4000);
    // Both hits share one path because the second click finds the path that the first one made for
    // tool 2.
    ASSERT_EQ(elements().size(), 1u);
    const NcElement* path = elements()[0];
    EXPECT_EQ(path->type, kNcPlatedDrill);
    EXPECT_EQ(path->tool, 2);
    ASSERT_EQ(Nc_CountPoints(path), 2);
    EXPECT_EQ(Nc_GetElementFirstPoint(path)->next->x, 3000);
    Undo_UndoStep(w_);
    EXPECT_EQ(Nc_CountPoints(path), 1) << "one hit per undo step";
    Undo_UndoStep(w_);
    EXPECT_TRUE(elements().empty()) << "the drill path made for the first hit goes with it";
    // After the redo the path is looked up in the list again instead of through the old pointer,
    // because the undo had taken that element out of the list.
    Undo_RedoStep(w_);
    ASSERT_EQ(elements().size(), 1u);
    EXPECT_EQ(Nc_CountPoints(elements()[0]), 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(ModeBar(), "s10 1185 1104 s10 1204 1205 back");
}

TEST_F(NcUtilTest, UnplatedSettingUsesTheUnplatedPathBesideAPlatedOne)
{
    // The plated path has the same tool 2, so a search by tool number alone would return it. Its
    // hit count must stay 1, which shows that the drill type is matched as well.
    NcElement* plated = at(kNcPlatedDrill, 2, {{0, 0}});
    Nc_State(w_)->plated = 0;
    NcElement* made = NcTools_AddDrillHitAt(w_, 500, 500, 2, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, plated);
    EXPECT_EQ(made->type, kNcUnplatedDrill);
    EXPECT_EQ(Nc_CountPoints(plated), 1);
    EXPECT_EQ(NcTools_AddDrillHitAt(w_, 600, 500, 2, 0), made) << "found again, not made twice";
}

TEST_F(NcUtilTest, WithoutATableOrAToolNothingIsAddedAndTheWarningSaysWhy)
{
    // The first row has a usable tool number but no table, the second has the table but tool 0.
    // The second message shows the layer as L4 although the fixture made it with number 3: the
    // shown number is one higher.
    struct Row {
        bool table;
        int32_t tool;
        const char* says;
    } rows[] = {{false, 2, "no tool table"}, {true, 0, "table 1: Tools is current for layer L4:"}};
    for (const Row& r : rows) {
        // Clearing the boxes for each row lets the count of 1 below apply to that row alone.
        UiResponder_Clear();
        layer_->ncTable = r.table ? table_ : nullptr;
        EXPECT_EQ(NcTools_AddDrillHitAt(w_, 0, 0, r.tool, 0), nullptr);
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << r.says;
        EXPECT_NE(UiResponder_Boxes()[0].find(r.says), std::string::npos) << UiResponder_Boxes()[0];
    }
    layer_->ncTable = table_;
    EXPECT_TRUE(elements().empty());
}

TEST_F(NcUtilTest, RubberBandRadiusIsHalfTheToolElseTwentyFiveMil)
{
    // Tool 2 measures 254000, so the radius is 254000 / 2 = 127000. Tool 4 below has size 0, which
    // would give a radius of 0, and the fixed 635000 takes its place.
    EXPECT_EQ(NcTools_DrillHitRadius(w_), 127000);
    addTool(table_, 4, kNcTypeDrill, 0);
    Nc_State(w_)->currentTool = 4;
    EXPECT_EQ(NcTools_DrillHitRadius(w_), 635000);
}

// ---- Mill annotation ----

TEST_F(NcUtilTest, MillAnnotationEachUseInvertsTheSwitchUnjournaled)
{
    // The switch is set to 0 first so that the expected values don't depend on its default. Two
    // starts then give 1 and 0 again.
    Ws_SetNcMillAnnotate(w_, 0);
    Cmd_Start(w_, 1217);
    EXPECT_EQ(Ws_NcMillAnnotate(w_), 1);
    Cmd_Start(w_, 1217);
    EXPECT_EQ(Ws_NcMillAnnotate(w_), 0);
    EXPECT_TRUE(RecordedOps().empty());
}

// ---- Find ----

TEST_F(NcUtilTest, FindToolSelectsThePilotDrillsAndThePlungesOfAMillPathPilotedByIt)
{
    // The count of 3 is this drill path plus the two plunges at x = 0 and x = 200000. The plain
    // and extract points of the mill path add nothing.
    NcElement* pilots = at(kNcUnplatedDrill, 2, {{0, 0}});
    NcElement* mill = Nc_NewElement(kNcMillPath, 3, 0);
    Nc_AddPoint(mill, kNcPlunge, 0, 0);
    Nc_AddPoint(mill, kNcPoint, 100000, 0);
    Nc_AddPoint(mill, kNcExtract, 100000, 100000);
    Nc_AddPoint(mill, kNcPlunge, 200000, 0);
    Nc_AddPoint(mill, kNcExtract, 300000, 0);
    mill->values.pilot = 1;
    mill->values.pilotTool = 2;
    Nc_AppendElement(layer_, mill);
    EXPECT_EQ(NcTools_FindTool(w_, 2), 3);
    // The selection follows the element order: the drill path is the first item, and the plunges
    // come after it as single point items.
    const SelItem* first = Sel_CurrentList(w_)->first;
    EXPECT_EQ(first->data[1], pilots);
    EXPECT_EQ(first->next->kind, kSelNcPoint);
    EXPECT_EQ(fitted().xmax, 200000 + 254000) << "the view fitted over the last plunge";
    // pilotTool stays 2 here, so the flag alone decides whether the plunges count. The search for
    // tool 3 below finds the mill path once, as a whole, by its own tool.
    mill->values.pilot = 0;
    EXPECT_EQ(NcTools_FindTool(w_, 2), 1) << "without the pilot flag only the drill path";
    EXPECT_EQ(NcTools_FindTool(w_, 3), 1);
}

TEST_F(NcUtilTest, FindToolPassesOverShownLayersOfAnotherTable)
{
    // This layer is shown and its path has tool number 2 too, but the number refers to another
    // table. Once the layer gets table_ the same path is found, so tables are compared and not
    // just numbers.
    Layer* other = Layer_GetOrCreate(w_->layers, 5);
    other->type = kLayerTypeNc;
    other->state = kLayerShown;
    other->ncTable = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Other");
    NcElement* e = Nc_NewElement(kNcPlatedDrill, 2, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    Nc_AppendElement(other, e);
    at(kNcPlatedDrill, 2, {{5, 5}});
    EXPECT_EQ(NcTools_FindTool(w_, 2), 1);
    EXPECT_LE(fitted().xmin, 5) << "the view fitted over the drill path";
    EXPECT_GE(fitted().xmax, 5);
    other->ncTable = table_;
    EXPECT_EQ(NcTools_FindTool(w_, 2), 2);
    // The two searches found 1 and 2 items; without emptying the selection in between, the count
    // here would be 3.
    EXPECT_EQ(selected(), 2) << "each search starts from an empty selection";
}

TEST_F(NcUtilTest, FindToolWarnsByWhatTheActiveLayerLacks)
{
    // case_ picks the table of the active layer: 0 is table_, which has tool 2 but no element
    // using it, 1 is a table without tools, and 2 is no table.
    struct Row {
        int case_;
        const char* says;
    } rows[] = {{0, "uses tool 2:T2:"}, {1, "holds no tool"}, {2, "has no tool table"}};
    NcToolTable* empty = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 7, kNcTypeEither, "Empty");
    for (const Row& r : rows) {
        UiResponder_Clear();
        layer_->ncTable = r.case_ == 0 ? table_ : r.case_ == 1 ? empty : nullptr;
        EXPECT_EQ(NcTools_FindTool(w_, 2), 0);
        ASSERT_EQ(UiResponder_Boxes().size(), 1u);
        EXPECT_NE(UiResponder_Boxes()[0].find(r.says), std::string::npos) << UiResponder_Boxes()[0];
    }
    layer_->ncTable = table_;
}

TEST_F(NcUtilTest, FindToolSearchesAgainWhenTheToolChangedWhileSuspended)
{
    // The single element uses tool 3 while the current tool is 2, so the start finds nothing and
    // shows a box. The box count then tells whether a resume searched again.
    at(kNcPlatedDrill, 3, {{0, 0}});
    UiResponder_Clear();
    Cmd_Start(w_, 1225);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "nothing of tool 2";
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "unchanged: no new search";
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Nc_State(w_)->currentTool = 3;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_EQ(selected(), 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(selected(), 0) << "the end empties the selection";
}

TEST_F(NcUtilTest, FindTabsSelectsTheTabPointsOfTheNumber)
{
    MillTab* one = MillTab_AddNumbered(w_, MillTab_List(w_));
    MillTab* two = MillTab_AddNumbered(w_, MillTab_List(w_));
    NcElement* mill = at(kNcMillPath, 3, {{0, 0}, {100000, 0}});
    // The tabs get the numbers one, two, one, hence the counts 2 and 1 below. Number 99 belongs to
    // neither of them and gives 0 with a box.
    for (int32_t tab : {one->number, two->number, one->number})
        Nc_AddPoint(mill, kNcTab, 50000, 0)->tab = tab;
    EXPECT_EQ(NcTools_FindTabs(w_, one->number), 2);
    EXPECT_EQ(NcTools_FindTabs(w_, two->number), 1);
    UiResponder_Clear();
    EXPECT_EQ(NcTools_FindTabs(w_, 99), 0);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    Nc_State(w_)->currentTab = two->number;
    // Static, because the capture-free lambda on the next line can't write to a local variable.
    static std::string prompt;
    Edit_Services().showPrompt = [](Workspace*, const char* text) { prompt = text; };
    Cmd_Start(w_, 1224);
    EXPECT_EQ(ModeBar(), "s10 1192 1104");
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(prompt.rfind("Find Tabs:", 0), 0u) << prompt;
    // The filter is moved away from 1 on purpose; otherwise the check after the end event would
    // pass even if the command left it alone.
    Nc_State(w_)->toolFilter = 3;
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Nc_State(w_)->toolFilter, 1) << "the tool bar lists every tool again";
    EXPECT_EQ(selected(), 0);
    Cmd_Start(w_, 1225);
    EXPECT_EQ(prompt.rfind("Find Tool:", 0), 0u) << prompt;
    Edit_Services().showPrompt = nullptr;
}

// ---- Optional stops and operator messages ----

TEST_F(NcUtilTest, AStopGoesRightAfterThePickedElementWithItsOrderKey)
{
    NcElement* a = at(kNcPlatedDrill, 2, {{0, 0}});
    a->values.step = 4;
    NcElement* b = at(kNcPlatedDrill, 3, {{900000, 0}});
    // The first click picks element a and the second places the stop. It takes step 4 from a and
    // lands between a and b, not at the end of the list.
    Cmd_Start(w_, 1214);
    click(0, 0);
    EXPECT_NE(Cur_State(w_)->callback, nullptr) << "the stop follows the cursor once an element is picked";
    click(300000, 300000);
    EXPECT_EQ(Cur_State(w_)->callback, nullptr);
    const std::vector<const NcElement*> list = elements();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1]->type, kNcOptionalStop);
    EXPECT_EQ(list[1]->values.step, 4);
    EXPECT_EQ(list[1]->tool, 0);
    EXPECT_EQ(list[1]->values.body[0], 300000);
    EXPECT_EQ(list[2], b);
    Undo_UndoStep(w_);
    EXPECT_EQ(elements().size(), 2u);
}

TEST_F(NcUtilTest, AMessageBeforeTheFirstElementBecomesTheFirst)
{
    NcElement* a = at(kNcPlatedDrill, 2, {{0, 0}});
    Nc_SetElementText(a, nullptr);
    NcState* s = Nc_State(w_);
    // The second row works on the list the first one left. The first message goes ahead of a and
    // gets index 0; the second goes after a, giving message, a, message, so its index is 2.
    struct Row {
        int before;
        size_t index;
    } rows[] = {{1, 0}, {0, 2}};
    for (const Row& r : rows) {
        s->messagePosition = r.before;
        // The eight bytes hold CHECK with its terminator. The text is freed before the element is
        // checked, so the element must have its own copy, and the pointer is then nulled to leave
        // no freed text in the state.
        s->messageText = static_cast<char*>(Mem_Alloc(8));
        std::snprintf(s->messageText, 8, "CHECK");
        NcElement* m = NcTools_InsertOperatorMessage(w_, layer_, a, 10, 20);
        Mem_Free(s->messageText, 8);
        s->messageText = nullptr;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(elements()[r.index], m) << r.before;
        EXPECT_STREQ(m->text, "CHECK");
    }
}

TEST_F(NcUtilTest, AMessageWithoutTextWarnsAndKeepsThePick)
{
    NcElement* a = at(kNcPlatedDrill, 2, {{0, 0}});
    Cmd_Start(w_, 1215);
    EXPECT_EQ(ModeBar(), "s10 1185 1104 s10 1200 1201 s10 1202 1203");
    click(0, 0);
    click(50000, 0);
    EXPECT_EQ(elements().size(), 1u);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no text"), std::string::npos);
    EXPECT_EQ(a->highlight, 1) << "still picked";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(a->highlight, 0);
    EXPECT_EQ(w_->command->done, 0) << "Back dropped the pick";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(NcUtilTest, ThreeMissesWarnOnceAndTheCountStartsAgain)
{
    at(kNcPlatedDrill, 2, {{0, 0}});
    Cmd_Start(w_, 1214);
    // i / 3 gives 0 boxes after misses 1 and 2, 1 after misses 3 to 5 and 2 after the sixth.
    for (int i = 1; i <= 6; ++i) {
        click(5000000, 5000000);
        EXPECT_EQ(UiResponder_Boxes().size(), size_t(i / 3)) << "after miss " << i;
    }
    click(5000000, 5000000);
    click(5000000, 5000000);
    click(0, 0); // a pick resets the count
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    // Two misses came before the pick. Had the pick kept the count, this miss would be the third
    // and would bring a third box.
    click(5000000, 5000000);
    EXPECT_EQ(UiResponder_Boxes().size(), 2u);
}

// ---- Machine moves ----

std::string describe(const std::vector<NcMovePiece>& pieces)
{
    std::string out;
    for (const NcMovePiece& p : pieces) {
        // p.kind is the index into these four letters, so they must stay in the order of the kinds
        // 0 to 3.
        static const char* kinds[] = {"L", "A", "S", "E"};
        out += std::string(kinds[p.kind]) + "(" + std::to_string(p.a.x) + "," + std::to_string(p.a.y) + ">" +
               std::to_string(p.b.x) + "," + std::to_string(p.b.y) + ") ";
    }
    return out;
}

TEST_F(NcUtilTest, DrillMovesRunFromStartParkThroughEveryHitToEndPark)
{
    // Park 0 is where the drill moves start and park 1 where they end. The mill chain further down
    // still starts and ends at (0,0), so these two calls leave the mill parks alone.
    NcEd_SetParkPosition(w_, 0, -100, 0);
    NcEd_SetParkPosition(w_, 1, -200, 0);
    at(kNcPlatedDrill, 2, {{0, 0}, {10, 0}});
    // This stop lies between the drill path and the mill path of tool 2 and so belongs to both
    // chains. The one at (88,88) follows the mill path and appears in the mill chain alone.
    mark(kNcOptionalStop, 20, 20);
    at(kNcMillPath, 2, {{77, 77}});    // a mill element of the tool is no drill move; it ends the run
    mark(kNcOptionalStop, 88, 88);
    at(kNcPlatedDrill, 3, {{99, 99}});
    mark(kNcOperatorMessage, 30, 30);  // after another tool: not of the chain
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 3, 2)),
              "S(-100,0>-100,0) L(-100,0>0,0) A(-100,0>0,0) L(0,0>10,0) A(0,0>10,0) L(10,0>20,20) A(10,0>20,20) "
              "L(20,20>-200,0) A(20,20>-200,0) E(-200,0>-200,0) ");
    EXPECT_TRUE(NcTools_MachineMoves(w_, layer_, 3, 0).empty()) << "nothing without a tool";
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 2, 2)),
              "S(0,0>0,0) L(0,0>20,20) A(0,0>20,20) L(20,20>77,77) A(20,20>77,77) L(77,77>88,88) A(77,77>88,88) "
              "L(88,88>0,0) A(88,88>0,0) ")
        << "the mill chain from the mill park: the stop before the path and the one after it";
}

// Without a chain of the tool nothing is drawn: no park marker, no move between unequal parks,
// no end marker; elements of another tool or kind make no chain.
TEST_F(NcUtilTest, AnEmptyChainDrawsNoParkMarkerAndNoMoves)
{
    EXPECT_TRUE(NcTools_MachineMoves(w_, layer_, 3, 2).empty()) << "equal park positions";
    NcEd_SetParkPosition(w_, 0, -100, 0);
    NcEd_SetParkPosition(w_, 1, -200, 0);
    at(kNcPlatedDrill, 3, {{5, 5}});
    at(kNcMillPath, 2, {{6, 6}});
    EXPECT_TRUE(NcTools_MachineMoves(w_, layer_, 3, 2).empty()) << "unequal park positions";
    at(kNcPlatedDrill, 2, {{7, 7}});
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 3, 2)),
              "S(-100,0>-100,0) L(-100,0>7,7) A(-100,0>7,7) L(7,7>-200,0) A(7,7>-200,0) E(-200,0>-200,0) ")
        << "a chain brings the markers back";
}

// A mark placed ahead of the first element of the tool is visited before it: the moves run from
// the park to (5,5), then to (7,7) and home. With equal parks there is no E piece.
TEST_F(NcUtilTest, MarksDirectlyBeforeTheFirstElementStartTheChain)
{
    mark(kNcOptionalStop, 5, 5);
    at(kNcPlatedDrill, 2, {{7, 7}});
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 3, 2)),
              "S(0,0>0,0) L(0,0>5,5) A(0,0>5,5) L(5,5>7,7) A(5,5>7,7) L(7,7>0,0) A(7,7>0,0) ");
}

TEST_F(NcUtilTest, NoLineHomeWhenTheParksAgreeAndTheMachineEndsAtTheChainsFirstPoint)
{
    // The chain has the single point (7,7), which is also both parks, so the machine is already
    // home. Moving the end park to (8,8) brings back the line home and the E piece.
    at(kNcPlatedDrill, 2, {{7, 7}});
    NcEd_SetParkPosition(w_, 0, 7, 7);
    NcEd_SetParkPosition(w_, 1, 7, 7);
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 3, 2)), "S(7,7>7,7) L(7,7>7,7) A(7,7>7,7) ");
    NcEd_SetParkPosition(w_, 1, 8, 8);
    EXPECT_EQ(describe(NcTools_MachineMoves(w_, layer_, 3, 2)),
              "S(7,7>7,7) L(7,7>7,7) A(7,7>7,7) L(7,7>8,8) A(7,7>8,8) E(8,8>8,8) ");
}

TEST_F(NcUtilTest, TheMovesCommandPicksAnotherToolAndDrawsItsMoves)
{
    static std::string prompt;
    Edit_Services().showPrompt = [](Workspace*, const char* text) { prompt = text; };
    at(kNcPlatedDrill, 2, {{0, 0}});
    at(kNcPlatedDrill, 3, {{500000, 0}});
    // No element uses tool 4, so the command starts without moves and waits. The click on a hit of
    // tool 3 then makes that tool current.
    Nc_State(w_)->currentTool = 4;
    Cmd_Start(w_, 1257);
    EXPECT_EQ(w_->command->done, 0);
    EXPECT_EQ(Nc_State(w_)->toolFilter, 3) << "the tool bar lists drill tools";
    EXPECT_NE(prompt.find("Drill Machine Moves: the current tool has no moves"), std::string::npos) << prompt;
    click(500000, 0);
    EXPECT_EQ(Nc_State(w_)->currentTool, 3);
    EXPECT_NE(prompt.find("the moves of the current tool are shown"), std::string::npos) << prompt;
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(ModeBar(), " back");
    EXPECT_EQ(Nc_State(w_)->toolFilter, 1);
    Edit_Services().showPrompt = nullptr;
}

TEST_F(NcUtilTest, AMessageCanBePickedAndAnotherActiveLayerDropsThePick)
{
    NcElement* message = mark(kNcOperatorMessage, 0, 0);
    Nc_SetElementText(message, "X");
    Cmd_Start(w_, 1214);
    click(0, 0);
    EXPECT_EQ(message->highlight, 1) << "operator messages are picked too";
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Layer* other = Layer_GetOrCreate(w_->layers, 6);
    other->type = kLayerTypeNc;
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_EQ(message->highlight, 0) << "the pick was dropped";
    w_->drawAttr->layer = layer_;
    // Had the pick survived the layer change, this click would place a stop and the count would be
    // 2. Without a pick it is a first click on empty space.
    click(100000, 100000);
    EXPECT_EQ(elements().size(), 1u) << "no pick: the click was a miss";
}

TEST_F(NcUtilTest, TheMessageCommandGivesTheToolBarBackWithEveryTool)
{
    Cmd_Start(w_, 1215);
    Nc_State(w_)->toolFilter = 3;
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Nc_State(w_)->toolFilter, 1);
    EXPECT_EQ(ModeBar(), "s10 1185 1104 s10 1200 1201 s10 1202 1203 back");
}

} // namespace
