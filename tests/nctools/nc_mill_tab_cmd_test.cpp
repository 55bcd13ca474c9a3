// Mill tabs on mill paths: where a click places a tab and why a place is refused, Add Mill Tab,
// Move Tab and Delete Tab from their events, and the change of the selected tabs' definition.
#include "nc_mode_fixture.h"

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/command/edit_cmd.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_mill_tab.h"
#include "nctools/nc_mill_tab_cmd.h"

namespace {

constexpr int32_t kAddTab = 1213;
constexpr int32_t kDeleteTab = 1201;
constexpr int32_t kMoveTab = 1251;

struct TabPt {
    uint8_t kind;
    int32_t x, y;
};

class NcMillTabTest : public NcModeTest {
protected:
    void SetUp() override
    {
        NcModeTest::SetUp();
        addTool(table_, 2, kNcTypeMill, 254000); // half 127,000: a tab of 100,000 needs 177,000 each way
        Nc_State(w_)->currentTool = 2;
        tab_ = MillTab_AddNumbered(w_, MillTab_List(w_));
        tab_->style = kMillTabBreak;
        tab_->tabSize = 100000;
        tab_->toolSize = 254000;
        other_ = MillTab_AddNumbered(w_, MillTab_List(w_));
        other_->style = kMillTabBreak;
        other_->tabSize = 60000;
        other_->toolSize = 254000;
        layer_->state = kLayerShown;
        w_->view->optionMasks[0] |= 0x200 | 0x400; // the view shows NC data
        w_->view->orthoMode = 2;
    }
    NcElement* path(const std::vector<TabPt>& pts)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        for (const TabPt& p : pts) {
            NcPoint* n = Nc_AddPoint(e, p.kind, p.x, p.y);
            if (p.kind == kNcTab)
                n->tab = tab_->number;
        }
        Nc_AppendElement(layer_, e);
        return e;
    }
    // An open path along x to 2,000,000, then up.
    NcElement* open() { return path({{kNcPlunge, 0, 0}, {kNcPoint, 2000000, 0}, {kNcExtract, 2000000, 1000000}}); }
    NcElement* square()
    {
        return path({{kNcPlunge, 0, 0}, {kNcPoint, 1000000, 0}, {kNcPoint, 1000000, 1000000}, {kNcPoint, 0, 1000000},
                     {kNcExtract, 0, 0}});
    }
    static std::vector<GeomPoint> tabs(const NcElement* e)
    {
        std::vector<GeomPoint> out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            if (p->kind == kNcTab)
                out.push_back(GeomPoint{p->x, p->y});
        return out;
    }
    static int indexOf(const NcElement* e, const NcPoint* q)
    {
        int i = 0;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next, ++i)
            if (p == q)
                return i;
        return -1;
    }
    MillTab* tab_ = nullptr;
    MillTab* other_ = nullptr;
};

struct PlaceRow {
    const char* what;
    std::vector<TabPt> points;
    int32_t x, y;
    int code;
    int insertion;    // index of the point the tab follows
    GeomPoint at;
};

class NcPlaceTab : public NcMillTabTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(NcPlaceTab, FindsThePlaceOrTheReason)
{
    const PlaceRow& r = GetParam();
    NcElement* e = path(r.points);
    NcPoint* insertion = nullptr;
    GeomPoint at{};
    EXPECT_EQ(NcTools_PlaceTab(w_, layer_, e, tab_, r.x, r.y, &insertion, &at), r.code) << r.what;
    if (r.code != kTabPlaced)
        return;
    EXPECT_EQ(indexOf(e, insertion), r.insertion) << r.what;
    EXPECT_EQ(at.x, r.at.x) << r.what;
    EXPECT_EQ(at.y, r.at.y) << r.what;
}

const std::vector<TabPt> kOpen = {{kNcPlunge, 0, 0}, {kNcPoint, 2000000, 0}, {kNcExtract, 2000000, 1000000}};
const std::vector<TabPt> kSquare = {{kNcPlunge, 0, 0},       {kNcPoint, 1000000, 0}, {kNcPoint, 1000000, 1000000},
                                {kNcPoint, 0, 1000000}, {kNcExtract, 0, 0}};
const std::vector<TabPt> kTabbed = {{kNcPlunge, 0, 0}, {kNcTab, 500000, 0}, {kNcPoint, 2000000, 0},
                                {kNcExtract, 2000000, 1000000}};
const std::vector<TabPt> kShortLeg = {{kNcPlunge, 0, 0}, {kNcPoint, 1000000, 0}, {kNcPoint, 1000000, 150000},
                                  {kNcExtract, 1000000, 1000000}};

INSTANTIATE_TEST_SUITE_P(Rows, NcPlaceTab, ::testing::Values(
    PlaceRow{"on a line: its foot",                 kOpen,     800000, 20000,   kTabPlaced,       0, {800000, 0}},
    PlaceRow{"start of an open path",               kOpen,     0, 5000,         kTabAtStart,      0, {}},
    PlaceRow{"a box reaching the open start",       kOpen,     150000, 0,       kTabAtStart,      0, {}},
    PlaceRow{"near a corner: onto the vertex",      kOpen,     1900000, 0,      kTabPlaced,       1, {2000000, 0}},
    PlaceRow{"the end of an open path",             kOpen,     2000000, 1000000, kTabAtEnd,       0, {}},
    PlaceRow{"closed start: accepted at the plunge", kSquare,  0, 0,            kTabPlaced,       0, {0, 0}},
    PlaceRow{"a box over the next vertex",          kShortLeg, 950000, 0,       kTabCoversVertex, 0, {}},
    PlaceRow{"an overlap with a tab",               kTabbed,   700000, 0,       kTabOverlaps,     0, {}},
    PlaceRow{"after the tab before it",             kTabbed,   1000000, 0,      kTabPlaced,       1, {1000000, 0}}));

TEST_F(NcMillTabTest, AFlaggedTabIsLeftOutOfTheOverlapTest)
{
    NcElement* e = path(kTabbed);
    NcPoint* insertion = nullptr;
    GeomPoint at{};
    static_cast<NcPoint*>(e->points->head)->next->flag = 1;
    EXPECT_EQ(NcTools_PlaceTab(w_, layer_, e, tab_, 700000, 0, &insertion, &at), kTabPlaced);
    EXPECT_EQ(indexOf(e, insertion), 1) << "it still goes after the tab before it";
}

TEST_F(NcMillTabTest, AddMillTabPlacesTheCurrentDefinitionAndUndoTakesItBack)
{
    NcElement* e = open();
    Nc_State(w_)->currentTab = other_->number;
    Cmd_Start(w_, kAddTab);
    click(800000, 0);
    ASSERT_EQ(tabs(e).size(), 1u);
    EXPECT_EQ(tabs(e)[0].x, 800000);
    EXPECT_EQ(static_cast<NcPoint*>(e->points->head)->next->tab, other_->number);
    click(0, 0); // the open start: refused with its message
    EXPECT_EQ(tabs(e).size(), 1u);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes().back().find("start of an open path"), std::string::npos) << UiResponder_Boxes().back();
    Undo_UndoStep(w_);
    EXPECT_TRUE(tabs(e).empty());
    Undo_RedoStep(w_);
    EXPECT_EQ(tabs(e).size(), 1u);
}

TEST_F(NcMillTabTest, AddMillTabWithoutDefinitionsWarnsAndEnds)
{
    MillTab_ClearList(MillTab_List(w_));
    Cmd_Start(w_, kAddTab);
    EXPECT_EQ(w_->command->done, 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no mill tab definitions"), std::string::npos) << UiResponder_Boxes()[0];
}

TEST_F(NcMillTabTest, AFirstDefinitionBecomesCurrentWhenTheCurrentOneIsGone)
{
    Nc_State(w_)->currentTab = 42;
    Cmd_Start(w_, kAddTab);
    EXPECT_EQ(Nc_State(w_)->currentTab, tab_->number);
}

TEST_F(NcMillTabTest, MoveTabTakesATabToAnotherPlaceOfItsPathAndAgain)
{
    NcElement* e = path(kTabbed);
    Cmd_Start(w_, kMoveTab);
    click(500000, 0);  // the tab
    click(600000, 0);  // overlapping only its old self: accepted
    ASSERT_EQ(tabs(e).size(), 1u);
    EXPECT_EQ(tabs(e)[0].x, 600000);
    click(1200000, 0); // still picked: moved again
    ASSERT_EQ(tabs(e).size(), 1u);
    EXPECT_EQ(tabs(e)[0].x, 1200000);
    Undo_UndoStep(w_);
    ASSERT_EQ(tabs(e).size(), 1u);
    EXPECT_EQ(tabs(e)[0].x, 600000) << "each move is one step";
}

TEST_F(NcMillTabTest, MoveTabToAnotherPath)
{
    NcElement* from = path(kTabbed);
    NcElement* to = path({{kNcPlunge, 0, 3000000}, {kNcPoint, 2000000, 3000000}, {kNcExtract, 2000000, 4000000}});
    Cmd_Start(w_, kMoveTab);
    click(500000, 0);
    click(1000000, 3000000);
    EXPECT_TRUE(tabs(from).empty());
    ASSERT_EQ(tabs(to).size(), 1u);
    EXPECT_EQ(tabs(to)[0].x, 1000000);
}

TEST_F(NcMillTabTest, EveryThirdMissInARowWarns)
{
    path(kTabbed);
    Cmd_Start(w_, kMoveTab);
    click(900000, 900000);
    click(900000, 900000);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    click(900000, 900000);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("No tab"), std::string::npos) << UiResponder_Boxes()[0];
    click(900000, 900000);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "the count started again";
}

TEST_F(NcMillTabTest, DeleteTabDeletesThePickedTabAndRegeneratesAtTheEnd)
{
    Edit_RegisterSelStateService();
    Edit_RegisterGenericCommand();
    NcElement* e = path(kTabbed);
    Cmd_Start(w_, kDeleteTab);
    click(1500000, 0); // the path, not a tab: nothing
    EXPECT_EQ(tabs(e).size(), 1u);
    click(500000, 0); // a single pick is deleted at once
    EXPECT_TRUE(tabs(e).empty());
    EXPECT_EQ(e->regenerate, 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(e->regenerate, 0) << "the stale path was regenerated at the end";
    Undo_UndoStep(w_);
    EXPECT_EQ(tabs(e).size(), 1u);
}

TEST_F(NcMillTabTest, EachModeShowsItsToolBarAndGivesTheEditorsBackAtTheEnd)
{
    Edit_RegisterSelStateService();
    expectBars({{kAddTab, "s10 1192 1104"}, {kMoveTab, "i0.58333 1128"}, {kDeleteTab, "i0.58333 1127 1128 1153"}});
}

struct PerforationRow {
    int32_t tableType;
    int answer;
    const char* asked;
    int32_t toolType; // of the tool added; 0: none, and the tab is not placed
};

class NcPerforatedTab : public NcMillTabTest, public ::testing::WithParamInterface<PerforationRow> {};

TEST_P(NcPerforatedTab, AsksForThePerforationToolByTheTablesType)
{
    const PerforationRow& r = GetParam();
    table_->type = r.tableType;
    tab_->style = kMillTabPerforated;
    tab_->perfSize = 50000;
    NcElement* e = open();
    Cmd_Start(w_, kAddTab);
    UiResponder_AnswerBox("*", r.answer);
    click(800000, 0);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes()[0].find(r.asked), std::string::npos) << UiResponder_Boxes()[0];
    const NcTool* made = NcTool_FindToolBySize(table_, 50000, r.toolType ? r.toolType : kNcTypeDrill);
    EXPECT_EQ(made != nullptr, r.toolType != 0);
    EXPECT_EQ(tabs(e).size(), r.toolType ? 1u : 0u);
    if (!r.toolType) {
        ASSERT_EQ(UiResponder_Boxes().size(), 2u);
        EXPECT_NE(UiResponder_Boxes()[1].find("without a tool for its perforations"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, NcPerforatedTab, ::testing::Values(
    PerforationRow{kNcTypeMill,   kIdYes, "mill tool table", kNcTypeMill},
    PerforationRow{kNcTypeEither, kIdYes, "no such drill",   kNcTypeDrill},
    PerforationRow{kNcTypeEither, kIdNo,  "no such drill",   0}));

TEST_F(NcMillTabTest, ChangeMillTabChangesEverySelectedTabOfAPath)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcTab, 500000, 0}, {kNcTab, 1500000, 0}, {kNcPoint, 2000000, 0},
                         {kNcExtract, 2000000, 1000000}});
    NcPoint* first = static_cast<NcPoint*>(e->points->head)->next;
    for (NcPoint* p : {first, first->next})
        SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kSelNcPoint, layer_, e, p, nullptr));
    EXPECT_EQ(NcTools_ChangeMillTab(w_, 77), 0) << "no such definition";
    EXPECT_EQ(NcTools_ChangeMillTab(w_, other_->number), 1);
    EXPECT_EQ(first->tab, other_->number);
    EXPECT_EQ(first->next->tab, other_->number);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Undo_UndoStep(w_);
    EXPECT_EQ(first->tab, tab_->number);
    EXPECT_EQ(first->next->tab, tab_->number);
}

} // namespace
