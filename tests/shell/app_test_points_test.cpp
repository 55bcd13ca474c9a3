// The test point commands as a user reaches them in the program: each item of the Flying Probe
// and Bed of Nails menus is enabled once its pop-up opens and, chosen, runs its command; Add Test
// Points shows its Filter button, which opens the selection filter dialog, and keeps its
// information box (the query box) with the added test point and what was done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "fixture/tp_check.h"
#include "fixture/tp_rules.h"
#include "model/fixture_rec.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/test_point.h"
#include "model/workspace.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "reports/qry_window.h"
#include "shell/app_menus.h"
#include "shell/app_modules.h"
#include "shell/app_road.h"
#include "shell/app_shell_ui.h"
#include "shell/app_toolbar.h"

namespace app_test_points {

constexpr int kDlgFilterOk = 124;
constexpr int kDlgFilterCancel = 125;

class TestPointMenus : public ShellWindowTest {
protected:
    // The program's registrations first, so that the workspace gets every module's records.
    void SetUp() override
    {
        Svc_ResetAllTables();
        Cmd_ResetHandlers();
        App_RegisterProgram();
        App_RegisterShellUi();
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_InstallRoad();
        Tb_Toggle(w_, 0);
    }
    void TearDown() override
    {
        if (w_->command && w_->command->commandId)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
        Svc_ResetAllTables();
        Ws_ClearRegistry(); // the workspace records the program registered
    }
    void editor(int mode)
    {
        w_->editorMode = mode;
        App_SetEditorMenu(w_, App_EditorMenuName(mode));
    }
    // The item's state once the pop-ups down to it have opened in the current editor's menu.
    uint32_t stateOf(int32_t id)
    {
        UiMenu* bar = Ui_GetMenu(main_);
        openPopupsTo(bar, id);
        return Ui_GetMenuState(bar, static_cast<uint32_t>(id), kMfByCommand);
    }
    bool openPopupsTo(UiMenu* menu, int32_t id)
    {
        for (int position = 0; position < Ui_GetMenuItemCount(menu); ++position) {
            UiMenu* popup = Ui_GetSubMenu(menu, position);
            if (popup && Menu_HasCommand(popup, id)) {
                Menu_UpdatePopup(w_, popup);
                openPopupsTo(popup, id);
                return true;
            }
        }
        return false;
    }
    // Chooses the item as a click on it would, after its pop-up opened.
    int choose(int32_t id)
    {
        stateOf(id);
        const int chosen = Ui_InputMenuCommand(main_, id);
        pump();
        return chosen;
    }
    Net* netWithTestPoint()
    {
        Net* n = Net_Create(w_, Net_DesignList(w_), "N1");
        Tp_Add(w_, n->testPoints, 1000, 2000);
        return n;
    }
    static bool enabled(uint32_t state) { return state != kMfNotFound && !(state & kMfGrayed); }
};

struct MenuRow {
    int editor;
    int32_t id;
    const char* item;
};

const MenuRow kMenuRows[] = {
    {kEditorFlyingProbe, 1157, "File > New"},
    {kEditorFlyingProbe, 1158, "File > Create Test Points..."},
    {kEditorFlyingProbe, 1152, "Edit > Delete All > Test Points"},
    {kEditorFlyingProbe, 1169, "Add > Test Points"},
    {kEditorBedOfNails, 1152, "Edit > Delete All > Test Points"},
    {kEditorBedOfNails, 1110, "Edit > Reverse Test Points Staggering"},
    {kEditorBedOfNails, 1100, "Add > Fixture Probes > On Top Fixture"},
    {kEditorBedOfNails, 1101, "Add > Fixture Probes > On Bottom Fixture"},
    {kEditorBedOfNails, 1102, "Add > Stiffener > On Top Fixture"},
    {kEditorBedOfNails, 1103, "Add > Stiffener > On Bottom Fixture"},
};

TEST_F(TestPointMenus, EveryItemIsEnabledWithAndWithoutTestPoints)
{
    for (bool withPoints : {false, true}) {
        if (withPoints)
            netWithTestPoint();
        for (const MenuRow& r : kMenuRows) {
            editor(r.editor);
            EXPECT_TRUE(Cmd_CommandImplemented(r.id)) << r.item;
            EXPECT_TRUE(enabled(stateOf(r.id))) << r.item << (withPoints ? " with" : " without") << " test points";
        }
    }
}

// Info Status checks its test-point box when a net of the design has test points.
TEST_F(TestPointMenus, InfoStatusKnowsWhetherTheDesignHasTestPoints)
{
    EXPECT_EQ(App_ShellServices().hasTestPoints(w_), 0);
    netWithTestPoint();
    EXPECT_EQ(App_ShellServices().hasTestPoints(w_), 1);
}

TEST_F(TestPointMenus, ChosenItemsRunTheirCommands)
{
    editor(kEditorFlyingProbe);
    ASSERT_EQ(choose(1169), 1);
    EXPECT_EQ(w_->command->commandId, 1169) << "Add > Test Points";
    EXPECT_EQ(Tpf_InRun(w_), 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);

    const int look = UiResponder_AnswerDialog("FILTER_DIALOG");
    bool filterShown = false;
    UiResponder_Look(look, [&] { filterShown = true; });
    UiResponder_Press(look, kDlgFilterCancel);
    ASSERT_EQ(choose(1158), 1);
    EXPECT_TRUE(filterShown) << "Create Test Points without test points asks for the filter";

    Net* n = netWithTestPoint();
    UiResponder_AnswerBox("Delete All Test Points", kIdCancel);
    choose(1152);
    UiResponder_AnswerBox("New", kIdCancel);
    choose(1157);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "[Delete All Test Points] Delete every test point of the design?");
    EXPECT_EQ(boxes[1].rfind("[New] ", 0), 0u) << boxes[1];
    EXPECT_EQ(Tp_CountOfNet(n), 1) << "both were cancelled";
    UiResponder_AnswerBox("Delete All Test Points", kIdOk);
    choose(1152);
    EXPECT_EQ(Tp_CountOfNet(n), 0);

    editor(kEditorBedOfNails);
    ASSERT_EQ(choose(1110), 1);
    EXPECT_EQ(w_->command->commandId, 1110) << "Edit > Reverse Test Points Staggering";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // A fixture without plates takes neither probes nor stiffeners: each command ends at its start.
    for (int32_t id : {1100, 1101, 1102, 1103}) {
        ASSERT_EQ(choose(id), 1) << id;
        EXPECT_EQ(w_->command->commandId, 0) << id << " ended";
    }
}

// The Filter button suspends the command around the dialog; its OK marks the filter changed, so
// that the command, resumed, starts its creation run again with the new filter.
TEST_F(TestPointMenus, FilterButtonOfAddTestPointsOpensTheSelectionFilter)
{
    editor(kEditorFlyingProbe);
    ASSERT_EQ(choose(1169), 1);
    UiWindow* filter = Ui_GetDlgItem(Tb_Window(w_), 1159);
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(Ui_IsWindowVisible(filter)) << "the tool bar shows Filter";
    // Cancel changes nothing: the design stays unmodified.
    App_ClearModified(w_, kEditorFlyingProbe);
    const int cancel = UiResponder_AnswerDialog("FILTER_DIALOG");
    UiResponder_Press(cancel, kDlgFilterCancel);
    Ui_SendMessage(Tb_Window(w_), kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1159, kBnClicked)),
                   reinterpret_cast<UiLParam>(filter));
    pump();
    EXPECT_EQ(UiResponder_Pending(), 0) << "the dialog opened";
    EXPECT_EQ(App_IsModified(w_, kEditorFlyingProbe), 0) << "Cancel marked the design modified";
    EXPECT_EQ(Dsn_Of(w_)->fixtureConfig->filterChanged, 0);
    const int answer = UiResponder_AnswerDialog("FILTER_DIALOG");
    int32_t runningAtDialog = -1;
    UiResponder_Look(answer, [&] { runningAtDialog = w_->command->commandId; });
    UiResponder_Press(answer, kDlgFilterOk);
    Ui_SendMessage(Tb_Window(w_), kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1159, kBnClicked)),
                   reinterpret_cast<UiLParam>(filter));
    pump();
    EXPECT_NE(runningAtDialog, -1) << "the filter dialog opened";
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Dsn_Of(w_)->fixtureConfig->filterChanged, 1) << "OK applied the filter";
    EXPECT_EQ(App_IsModified(w_, kEditorFlyingProbe), 1);
    EXPECT_EQ(w_->command->commandId, 1169) << "the command goes on";
    EXPECT_EQ(Tpf_InRun(w_), 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(Tb_Window(w_), 1159))) << "the editor's own bar is back";
}

// The query box, titled for test points, opens with the command; what it shows after a pick is the
// selected test point and then that it was added; it closes with the command.
TEST_F(TestPointMenus, AddTestPointsKeepsItsInformationBox)
{
    w_->interactive = 1;
    editor(kEditorFlyingProbe);
    Net* n = netWithTestPoint();
    ASSERT_EQ(choose(1169), 1);
    EXPECT_NE(Qry_Window(w_, kQryBoxQuery), nullptr);
    EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->title, "Test Point Information");
    SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kSelTestPoint, Tp_First(n->testPoints), n, nullptr, nullptr));
    Tp_Services().showInfo(w_, "Test point added.");
    const std::vector<std::string> lines = Qry_VisibleLines(w_, kQryBoxQuery);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "Test point added.");
    bool net = false;
    for (const std::string& line : lines)
        net = net || line.find("N1") != std::string::npos;
    EXPECT_TRUE(net) << "the test point's net is shown";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Qry_Window(w_, kQryBoxQuery), nullptr);
    EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->title, "");
}

} // namespace app_test_points
