/*
 * Drives a workspace through editor switches by command number and checks what each switch saves,
 * restores or resets: layer states, menu, title, view, draw attributes and display settings. The
 * tests go through start(), which runs a command and then the message loop, and afterwards read
 * the shared workspace w_. In the commands used here, 600 returns to CAM, 601 opens Part, 602
 * Custom Aperture, 603 Fixture, 604 Bed of Nails, 605 NC and 607 Panel. Expectations build on the
 * editor left by the previous step, so the order of the switches matters.
 */
#include <string>

#include "shell/app_editors.h"
#include "shell/app_services.h"
#include "shell/app_menus.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "app_test_support.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_menu.h"
#include "support/test_paths.h"

namespace {

class EditorSwitchTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ed_RegisterCommands();
        for (int32_t n = 0; n < 4; ++n)
            Layer_GetOrCreate(w_->layers, n);
        App_SetEditorMenu(w_, "CAMEdMenu");
    }
    void TearDown() override
    {
        // Needs w_, so the menus go before the base class takes its fixture down.
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        ShellWindowTest::TearDown();
    }
    // Gives one digit per layer from the head of the list, so "0120" means that the third layer
    // has state 2.
    std::string states()
    {
        std::string text;
        for (Layer* layer = w_->layers->head; layer; layer = layer->next)
            text += std::to_string(Layer_GetState(layer));
        return text;
    }
    // Takes digits in the order states() writes them and stops at the shorter of text and list;
    // layers beyond the text keep their state.
    void setStates(const char* text)
    {
        Layer* layer = w_->layers->head;
        for (const char* c = text; *c && layer; ++c, layer = layer->next)
            Layer_SetState(layer, *c - '0');
    }
    void start(int32_t id)
    {
        Cmd_Start(w_, id);
        pump();
    }
};

TEST_F(EditorSwitchTest, CamToPartToCamRestoresTheCamLayerStates)
{
    setStates("0120");
    start(601);
    EXPECT_EQ(w_->editorMode, kEditorPart);
    EXPECT_EQ(states(), "0000"); // the Part editor shows every layer
    setStates("1111");
    start(600);
    EXPECT_EQ(w_->editorMode, kEditorCam);
    EXPECT_EQ(states(), "0120");
    // Coming back uses up the CAM list, while the four states saved on leaving Part wait for the
    // next entry.
    EXPECT_EQ(Ed_SavedLayerCount(w_, kEdListCam), 0);
    EXPECT_EQ(Ed_SavedLayerCount(w_, kEdListPart), 4);
    start(601);
    EXPECT_EQ(states(), "1111"); // the Part editor's own states come back on the next entry
}

TEST_F(EditorSwitchTest, EachSwitchSetsItsEditorsMenuTitleAndPreviousEditor)
{
    start(605);
    EXPECT_EQ(w_->editorMode, kEditorNc);
    EXPECT_EQ(Ui_GetMenu(main_), App_MenuOfEditor(w_, kEditorNc));
    EXPECT_EQ(w_->settings->prevEditor, kEditorCam);
    char caption[128];
    Ui_GetWindowText(main_, caption, sizeof caption);
    // A match at position 0 means the caption starts with the editor's name; what follows is left
    // open.
    EXPECT_EQ(std::string(caption).rfind("NC Editor ", 0), 0u) << caption;
    EXPECT_EQ(w_->command->commandId, 0); // done: the command finished
    start(607);
    EXPECT_EQ(w_->editorMode, kEditorPanel);
    EXPECT_EQ(Ui_GetMenu(main_), App_MenuOfEditor(w_, kEditorPanel));
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(EditorSwitchTest, BedOfNailsTakesOverTheCamViewAndCamKeepsItsZoomOnReturn)
{
    w_->view->centre[kEditorCam] = WsXY {1000, 2000};
    w_->view->worldSize[kEditorCam] = WsXY {50000, 40000};
    start(604);
    EXPECT_EQ(w_->view->centre[kEditorBedOfNails].x, 1000);
    EXPECT_EQ(w_->view->worldSize[kEditorBedOfNails].y, 40000);
    // The view travels both ways: the width of 25000 set here replaces CAM's earlier 50000 on
    // return.
    w_->view->worldSize[kEditorBedOfNails] = WsXY {25000, 20000};
    start(600);
    EXPECT_EQ(w_->view->worldSize[kEditorCam].x, 25000);
}

TEST_F(EditorSwitchTest, CustomApertureEditorDrawsTenDisplayUnitsWide)
{
    const struct {
        int32_t unit;
        int32_t width;
    } rows[] = {{0, 10 * 12700}, {1, 10 * 500000}};
    for (const auto& row : rows) {
        w_->settings->unit = row.unit;
        start(602);
        EXPECT_EQ(w_->drawAttr->width, row.width) << row.unit;
        EXPECT_EQ(w_->drawAttr->fill, 0x81);
        // Back to CAM, so that the next row enters the editor afresh under its own unit.
        start(600);
    }
}

TEST_F(EditorSwitchTest, CamSwitchesComeBackAfterAnotherEditor)
{
    w_->settings->backSideShown = 1;
    w_->settings->transparentMode = 1;
    start(601);
    EXPECT_EQ(w_->settings->backSideShown, 0);
    EXPECT_EQ(w_->settings->transparentMode, 0);
    start(600);
    EXPECT_EQ(w_->settings->backSideShown, 1);
    EXPECT_EQ(w_->settings->transparentMode, 1);
}

int refuse(Workspace*, int) { return 0; }

TEST_F(EditorSwitchTest, FixtureSwitchWhosePreparationFailsLeavesEverything)
{
    SvcTable::Saved saved = App_ShellServices().save();
    App_ShellServices().prepareFixture = refuse;
    start(603);
    // Restored before the checks, so the refusing hook cannot reach later tests whatever they
    // find.
    App_ShellServices().restore(saved);
    EXPECT_EQ(w_->editorMode, kEditorCam);
    EXPECT_EQ(Ui_GetMenu(main_), App_MenuOfEditor(w_, kEditorCam));
    EXPECT_EQ(w_->command->commandId, 0);
}

// The NC editor remembers whether it was entered from the Panel editor, and so works on the
// panel's NC data only then.
class EditorSwitchNcTest : public EditorSwitchTest {
protected:
    void SetUp() override
    {
        NcData_RegisterServices(); // before the workspace: it gets its NC state
        EditorSwitchTest::SetUp();
    }
};

TEST_F(EditorSwitchNcTest, NcEditorKnowsWhetherThePanelEditorOpenedIt)
{
    ASSERT_NE(Nc_State(w_), nullptr);
    App_ShellServices().setNcEnteredFromPanel = Nc_SetEnteredFromPanel;
    // The second 605 follows 607 and gives 1; the last follows 600 and gives 0 again, so the mark
    // does not outlive a return to CAM.
    struct Step {
        int32_t command;
        int panelMode;
    } steps[] = {{605, 0}, {607, 0}, {605, 1}, {600, 0}, {605, 0}};
    for (const Step& step : steps) {
        start(step.command);
        EXPECT_EQ(Nc_IsPanelNcMode(w_), step.panelMode) << step.command;
    }
    App_ShellServices().setNcEnteredFromPanel = nullptr;
}

} // namespace
