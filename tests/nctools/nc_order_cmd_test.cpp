// Drill Order, Drill First/Last and Sort Drill Hits with picked first and last hits, driven by
// events: the held pick and the move it makes, a pick of another tool refused with its warning,
// Back dropping the held pick before it ends the command, the warnings of a layer without the
// data, and the dialog path of Sort Drill Hits recording the sort between the picked hits.
#include "nc_tools_fixture.h"

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_order_state.h"

namespace {

constexpr int32_t kDrillOrder = 1233, kDrillFirstLast = 1264, kMillFirstLast = 1280, kSortDrill = 1231;
constexpr int kFirstLastBox = 10000, kClosestRadio = 1002, kSortOkButton = 1998;

class NcOrderCommandTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 1, kNcTypeDrill, 10000);
        addTool(table_, 2, kNcTypeDrill, 20000);
        NcElement* one = addElement(kNcPlatedDrill, 1, 0);
        for (int32_t x : {100000, 200000, 300000, 400000})
            Nc_AddPoint(one, kNcHit, x, 0);
        Nc_AddPoint(addElement(kNcPlatedDrill, 2, 0), kNcHit, 500000, 0);
    }
    void TearDown() override
    {
        freeSelections();
        NcToolsTest::TearDown();
    }
    std::string order() const
    {
        std::string out;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next) {
            out += out.empty() ? "" : " ";
            out += std::to_string(e->tool) + ":";
            for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                out += std::to_string(p->x / 100000) + (p->next ? "," : "");
        }
        return out;
    }
    void click(int32_t x) { Cmd_SendEvent(w_, x, 0, kCmdEventPoint); }
};

TEST_F(NcOrderCommandTest, DrillOrderMovesTheHeldHitBeforeTheSecondPick)
{
    Nc_SetMessagePosition(w_, Nc_State(w_), 1);
    Cmd_Start(w_, kDrillOrder);
    ASSERT_EQ(w_->command->done, 0);
    click(400000);
    EXPECT_EQ(Nc_State(w_)->currentTool, 1) << "the first pick's tool becomes current";
    click(400000);
    EXPECT_EQ(order(), "1:1,2,3,4 2:5") << "the held hit is passed over: nothing else there";
    click(500000);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u) << "another tool is refused";
    EXPECT_NE(UiResponder_Boxes()[0].find("tool 2; tool 1"), std::string::npos) << UiResponder_Boxes()[0];
    click(100000);
    EXPECT_EQ(order(), "1:4,1,2,3 2:5");
    Nc_SetMessagePosition(w_, Nc_State(w_), 0);
    click(400000);
    click(300000);
    EXPECT_EQ(order(), "1:1,2,3,4 2:5") << "after";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

// The order commands show the current tool's machine moves while they run: the first pick's tool
// once it becomes current, again after each move, and none once the command ends.
TEST_F(NcOrderCommandTest, DrillOrderShowsTheCurrentToolsMachineMoves)
{
    Cmd_Start(w_, kDrillOrder);
    const NcOrderState* s = NcTools_OrderState(w_);
    ASSERT_NE(s, nullptr);
    click(400000);
    EXPECT_TRUE(s->movesShown);
    EXPECT_EQ(s->movesTool, 1);
    EXPECT_EQ(s->movesLayer, layer_);
    click(100000);
    EXPECT_TRUE(s->movesShown) << "drawn again in the new order";
    EXPECT_EQ(s->movesTool, 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(NcTools_OrderState(w_), nullptr) << "the command's state goes with it, the moves erased first";
}

// The held hit alone in its drill path: the path goes with the move (freed, with the journal off),
// and the hit is drawn where it now lies.
TEST_F(NcOrderCommandTest, AHitLeavingItsPathEmptyIsDrawnInItsNewElement)
{
    Nc_AddPoint(addElement(kNcUnplatedDrill, 1, 0), kNcHit, 600000, 0);
    Nc_SetMessagePosition(w_, Nc_State(w_), 1);
    Cmd_Start(w_, kDrillOrder);
    click(600000);
    click(200000);
    EXPECT_EQ(order(), "1:1 1:6 1:2,3,4 2:5");
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// The tool bar each command shows (its controls in order, spacers as 0), and the object snap
// switch given back at the end.
std::vector<int32_t>& shownBar()
{
    static std::vector<int32_t> ids;
    return ids;
}

TEST_F(NcOrderCommandTest, EachCommandShowsItsSwitchesAndGivesBackObjectSnap)
{
    Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* entries, int count) {
        shownBar().clear();
        for (int i = 0; i < count; ++i)
            shownBar().push_back(entries[i].kind == 0 ? entries[i].id : 0);
    };
    Nc_SetCurrentTool(w_, Nc_State(w_), 1);
    const struct {
        int32_t command;
        std::vector<int32_t> bar;
    } rows[] = {{kDrillOrder, {0, 1185, 1104, 0, 1200, 1201}}, {kDrillFirstLast, {0, 1185, 1104, 0, 1206, 1207}}};
    for (const auto& r : rows) {
        Snap_SetObjectSnap(w_, 0);
        shownBar().clear();
        Cmd_Start(w_, r.command);
        EXPECT_EQ(shownBar(), r.bar) << r.command;
        EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1) << "object snap on while it runs";
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(Snap_IsObjectSnapOn(w_), 0) << "and given back";
    }
    Edit_Services().buildToolBar.reset();
}

// Resume after the active layer changed: another NC layer is followed (the held pick dropped),
// any other layer is warned about and the command keeps its own.
TEST_F(NcOrderCommandTest, ResumeFollowsAnotherNcLayerAndWarnsOfAnyOther)
{
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeNc;
    other->ncTable = table_;
    NcElement* path = Nc_AppendElement(other, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(path, kNcHit, 100000, 0);
    Nc_AddPoint(path, kNcHit, 900000, 0);
    Nc_SetMessagePosition(w_, Nc_State(w_), 1);
    Cmd_Start(w_, kDrillOrder);
    click(100000);
    const NcPoint* held = static_cast<const NcPoint*>(Nc_FirstElement(layer_->ncElements)->points->head);
    ASSERT_EQ(held->flag, 1);
    w_->drawAttr->layer = Layer_GetOrCreate(w_->layers, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("not an NC layer"), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_EQ(held->flag, 1) << "the pick stays with the command's layer";
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_EQ(held->flag, 0) << "dropped on following another NC layer";
    click(900000);
    click(100000);
    EXPECT_EQ(static_cast<const NcPoint*>(path->points->head)->x, 900000) << "the new layer's hits are picked";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    Nc_FreeElementList(w_, other, &other->ncElements);
    other->ncTable = nullptr;
}

TEST_F(NcOrderCommandTest, BackDropsTheHeldPickThenEnds)
{
    Cmd_Start(w_, kDrillOrder);
    click(200000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 0) << "the pick dropped";
    click(200000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
    for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
            EXPECT_EQ(p->flag, 0) << "nothing left highlighted";
}

TEST_F(NcOrderCommandTest, DrillFirstLastTakesHitsOfTheCurrentTool)
{
    Nc_SetCurrentTool(w_, Nc_State(w_), 1);
    Nc_SetFirstOrLast(w_, Nc_State(w_), 1);
    Cmd_Start(w_, kDrillFirstLast);
    click(300000);
    EXPECT_EQ(order(), "1:3,1,2,4 2:5");
    Nc_SetFirstOrLast(w_, Nc_State(w_), 0);
    click(100000);
    EXPECT_EQ(order(), "1:3,2,4,1 2:5");
    click(500000);
    EXPECT_EQ(order(), "1:3,2,4,1 2:5") << "tool 2 is not the current tool";
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1) << "Back ends it";
}

TEST_F(NcOrderCommandTest, LayersWithoutTheDataWarnAndEnd)
{
    Cmd_Start(w_, kMillFirstLast);
    EXPECT_EQ(w_->command->done, 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no NC mill data"), std::string::npos) << UiResponder_Boxes()[0];
    w_->drawAttr->layer = Layer_GetOrCreate(w_->layers, 0);
    Cmd_Start(w_, kDrillOrder);
    EXPECT_EQ(w_->command->done, 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 2u);
    EXPECT_NE(UiResponder_Boxes()[1].find("not an NC layer"), std::string::npos) << UiResponder_Boxes()[1];
}

TEST_F(NcOrderCommandTest, SortDrillHitsSortsBetweenThePickedHits)
{
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("DRILL_SORT_DLG");
    UiResponder_Press(answer, kClosestRadio);
    UiResponder_SetCheck(answer, kFirstLastBox, 1);
    UiResponder_Press(answer, kSortOkButton);
    Cmd_Start(w_, kSortDrill);
    ASSERT_EQ(w_->command->done, 0) << "waiting for the first hit";
    click(300000);
    click(500000);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "the second hit must be of the first's tool";
    click(200000);
    EXPECT_EQ(opsNumbered(10092), (std::vector<std::string> {"10092 300000 0 200000 0 0"}));
    EXPECT_EQ(order(), "1:3,1,4,2 2:5") << "first 3, last 2, the walk from the origin between";
    EXPECT_EQ(w_->command->done, 0) << "waiting for the next pair";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    // The workspace keeps the dialog's choices; clearing the box again on OK clears them.
    const int reset = UiResponder_AnswerDialog("DRILL_SORT_DLG");
    UiResponder_SetCheck(reset, kFirstLastBox, 0);
    UiResponder_Press(reset, kSortOkButton);
    Cmd_Start(w_, kSortDrill);
    EXPECT_EQ(DrillSortDlg_Options(w_).firstLast, 0);
}

} // namespace
