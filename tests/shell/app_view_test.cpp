/*
 * Drives the view commands through the command dispatcher on a headless window and checks the
 * view, settings and command state they leave behind. One fixture swaps the journal and the
 * graphics-off indicator for recorders kept in file-level variables, so a test can count
 * operations and indicator changes. The other loads a fixture design, because fitting the view
 * needs layers with real extents. A test starts a command by number, feeds it point, back or end
 * events, then reads the workspace. Commands that stay current must be ended before the next
 * start.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "shell/app_services.h"
#include "shell/app_view.h"
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/mac_journal.h"
#include "app_test_support.h"
#include "model/layer.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "walk/ext_design.h"

namespace {

constexpr int32_t kCmdViewAllForTest = 405;

TEST(ViewRotation, AnglesSnapToTheNearestQuarterWithBoundariesGoingDown)
{
    // An angle exactly halfway between two quarters takes the lower one: 45 gives 0 and 46 gives
    // 90. Negative angles are wrapped first, so -46 counts as 314 and gives 270, while 316 rounds
    // up to 360 and is stored as 0.
    const struct {
        int32_t given;
        int32_t stored;
    } rows[] = {{-90, 270}, {405, 0}, {136, 180}, {316, 0}, {360, 0}, {45, 0}, {46, 90}, {135, 90},
                {225, 180}, {315, 270}, {-1, 0}, {-360, 0}, {361, 0}, {720, 0}, {0, 0}, {-46, 270}};
    for (const auto& row : rows)
        EXPECT_EQ(ViewCmd_NormaliseRotation(row.given), row.stored) << row.given;
}

// The recorders are free functions with no fixture pointer, so what they collect lives at file
// level and SetUp has to clear it for each test.
std::vector<int32_t> g_ops;
void recordOp(Workspace*, int32_t op, int32_t, int32_t, int32_t, int32_t, int32_t, const char*) { g_ops.push_back(op); }
int g_indicatorShown = 0;
// Keeps a balance rather than a flag: showing twice without hiding would leave 2, which a flag
// could not reveal.
void indicator(Workspace*, int shown) { g_indicatorShown += shown ? 1 : -1; }

class ViewTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        ViewCmd_RegisterCommands();
        g_ops.clear();
        g_indicatorShown = 0;
        MacJournal journal {};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        App_ShellServices().showGraphicsOffIndicator = indicator;
    }
    // The hooks are taken out before the base class tears the window down, so neither teardown nor
    // a later test reports into these recorders.
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        App_ShellServices().resetAll();
        ShellWindowTest::TearDown();
    }
    // Coordinates are in world units, which is why the tests can compare them directly with the
    // view's centre.
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
};

TEST_F(ViewTest, RotatingToTheAngleAlreadySetJournalsNothing)
{
    Cmd_Start(w_, 431);
    EXPECT_EQ(w_->settings->viewRotation, 90);
    EXPECT_EQ(g_ops, (std::vector<int32_t> {10487}));
    Cmd_Start(w_, 431);
    // The second start finds 90 already stored, so the list still holds the single entry from the
    // first.
    EXPECT_EQ(g_ops.size(), 1u);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(ViewTest, BackSideRunsAsAnOperationThatFlipsTheSwitch)
{
    Cmd_Start(w_, 418);
    EXPECT_EQ(w_->settings->backSideShown, 1);
    Cmd_Start(w_, 418);
    EXPECT_EQ(w_->settings->backSideShown, 0);
    // Unlike the rotation, each start changes the setting, so both are journaled, with the same
    // operation number for on and off.
    EXPECT_EQ(g_ops, (std::vector<int32_t> {10480, 10480}));
}

TEST_F(ViewTest, GraphicsOffTwiceShowsTheIndicatorOnceAndTheToggleTakesItDown)
{
    // The operation sets an explicit state, so repeating it must not show the indicator again;
    // command 416 then toggles from that state.
    Cmd_RunOp(w_, 10350, 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, 10350, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(g_indicatorShown, 1);
    Cmd_Start(w_, 416);
    EXPECT_EQ(w_->settings->suppressGraphics, 0);
    EXPECT_EQ(g_indicatorShown, 0);
}

TEST_F(ViewTest, ZoomWindowDrawnEitherWayGivesTheSameView)
{
    // The view takes the window's shape: one side is the rectangle's, the other at least its.
    App_Redraw(w_);
    std::vector<WsXY> sizes;
    // Both rows span the same 400000 by 200000 rectangle around (300000, 200000), with the
    // opposite corner given first.
    const struct {
        WsXY first, second;
    } rows[] = {{{100000, 100000}, {500000, 300000}}, {{500000, 300000}, {100000, 100000}}};
    for (const auto& row : rows) {
        Cmd_Start(w_, 404);
        point(row.first.x, row.first.y);
        point(row.second.x, row.second.y);
        EXPECT_EQ(w_->view->centre[kEditorCam].x, 300000);
        EXPECT_EQ(w_->view->centre[kEditorCam].y, 200000);
        const WsXY size = w_->view->worldSize[kEditorCam];
        EXPECT_GE(size.x, 400000);
        EXPECT_GE(size.y, 200000);
        // Only the side that limits the fit matches exactly; in a square window the result would
        // be 400000 by 400000.
        EXPECT_TRUE(size.x == 400000 || size.y == 200000);
        sizes.push_back(size);
        EXPECT_EQ(w_->command->commandId, 404); // stays for the next window
        EXPECT_EQ(w_->command->step, 0);
        // The command is still current after a zoom, so it is ended here and the next row begins
        // with a fresh start.
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    }
    EXPECT_EQ(sizes[0].x, sizes[1].x);
    EXPECT_EQ(sizes[0].y, sizes[1].y);
}

TEST_F(ViewTest, ZoomWindowOnOneHorizontalLineChangesNothingAndWaitsForANewCorner)
{
    // Arbitrary small values that no zoom to the points below would produce, so any change to the
    // view shows up.
    w_->view->centre[kEditorCam] = WsXY {7, 8};
    w_->view->worldSize[kEditorCam] = WsXY {70, 80};
    Cmd_Start(w_, 404);
    point(1000, 1000);
    // Both corners have y 1000, so the rectangle is 4000 wide and has no height to fit. The
    // command drops the first corner and returns to step 0, where Back ends it.
    point(5000, 1000);
    EXPECT_EQ(w_->view->centre[kEditorCam].x, 7);
    EXPECT_EQ(w_->view->worldSize[kEditorCam].y, 80);
    EXPECT_EQ(w_->command->step, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(ViewTest, ZoomWindowRestoresObjectSnapAndCursorModeWhenItEnds)
{
    // Both start values differ from what the command sets, 0 and 0x80, so the final checks prove a
    // restore and not a leftover.
    w_->settings->objectSnap[kEditorCam] = 1;
    w_->view->cursorMode = 1;
    Cmd_Start(w_, 404);
    EXPECT_EQ(w_->settings->objectSnap[kEditorCam], 0);
    EXPECT_EQ(w_->view->cursorMode, 0x80);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->settings->objectSnap[kEditorCam], 1);
    EXPECT_EQ(w_->view->cursorMode, 1);
}

TEST_F(ViewTest, PreviousWithoutHistoryWarnsAndEndsAtOnce)
{
    // The count is compared before and after because the warning box is answered by default, which
    // raises it by one.
    int before = UiResponder_DefaultCount();
    Cmd_Start(w_, 414);
    EXPECT_EQ(UiResponder_DefaultCount(), before + 1);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(ViewTest, ZoomInHalvesTheWorldAndCentresOnThePoint)
{
    w_->view->screenSize[kEditorCam] = WsXY {1000, 800};
    // The odd width pins the rounding: 1000001 halves to 500000, the fraction being dropped.
    w_->view->worldSize[kEditorCam] = WsXY {1000001, 800000};
    Cmd_Start(w_, 401);
    point(30000, 40000);
    EXPECT_EQ(w_->view->worldSize[kEditorCam].x, 500000);
    EXPECT_EQ(w_->view->centre[kEditorCam].y, 40000);
    EXPECT_EQ(w_->command->commandId, 401);
}

} // namespace

namespace {

// The fixture design in the shell's main window with the view commands registered.
class ViewAllTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        main_ = App_TestFixtureWindow(&d_);
        ASSERT_NE(main_, nullptr);
        // The workspace is only read after the fixture window call, which fills the design.
        w_ = d_.w;
        ViewCmd_RegisterCommands();
    }
    void TearDown() override
    {
        // The window goes first, then the shell state of the workspace, and last the design that
        // the workspace came from.
        Ui_DestroyWindow(main_);
        App_FreeShellState(w_);
        Fixture_Destroy(&d_);
        AppTest::TearDown();
    }
    // Sets the state of every layer, hidden ones included, so a row does not depend on what the
    // previous row showed.
    void showOnly(const std::vector<Layer*>& shown)
    {
        for (Layer* layer = w_->layers->head; layer; layer = layer->next)
            Layer_SetState(layer, std::find(shown.begin(), shown.end(), layer) != shown.end() ? kLayerShown : kLayerHidden);
    }

    UiWindow* main_ = nullptr;
    FixtureDesign d_ {};
    Workspace* w_ = nullptr;
};

// View > All (Home) did nothing, and the first import stayed on the origin: it fits the extents
// of the shown layers, with a small margin along the side that limits the fit.
TEST_F(ViewAllTest, AllFitsTheExtentsOfTheShownLayers)
{
    const std::vector<std::vector<Layer*>> rows = {{d_.top, d_.inner, d_.plane, d_.bottom, d_.silk}, {d_.top}, {d_.inner}};
    std::vector<WsXY> sizes;
    for (const auto& shown : rows) {
        showOnly(shown);
        // The box grows over each shown layer and ends as their union; the check below makes sure
        // it has a width before the fit is judged.
        Box box = kGeomEmptyBox;
        for (Layer* layer : shown)
            Ext_OfLayer(w_, layer, &box, nullptr);
        ASSERT_LT(box.xmin, box.xmax);
        // Puts the view back on the origin so that each row has to move it by itself.
        w_->view->centre[kEditorCam] = WsXY {0, 0};
        Cmd_Start(w_, kCmdViewAllForTest);
        const WsXY c = w_->view->centre[kEditorCam], s = w_->view->worldSize[kEditorCam];
        // Widened to 64 bits before subtracting, since the distance between two far apart 32-bit
        // coordinates can exceed the 32-bit range.
        const int64_t width = int64_t(box.xmax) - box.xmin, height = int64_t(box.ymax) - box.ymin;
        EXPECT_LE(c.x - s.x / 2, box.xmin);
        EXPECT_GE(c.x + s.x / 2, box.xmax);
        EXPECT_LE(c.y - s.y / 2, box.ymin);
        EXPECT_GE(c.y + s.y / 2, box.ymax);
        // One side within 6 percent plus 2 units for rounding is enough, as the other side follows
        // the window's shape. A width of 100000 allows a view up to 106002 wide.
        EXPECT_TRUE(s.x <= width * 1.06 + 2 || s.y <= height * 1.06 + 2) << "the view is wider than the fit";
        sizes.push_back(s);
    }
    EXPECT_LT(sizes[1].x, sizes[0].x) << "hidden layers count towards the fit";
    EXPECT_LT(sizes[2].x, sizes[0].x) << "hidden layers count towards the fit";
}

} // namespace
