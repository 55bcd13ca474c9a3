// The panner: its mapping of the design and the main view into the small window, the frames it
// draws, clicks turned into the main view's new centre, and command 407 opening and closing it.
#include "shell/app_services.h"
#include "shell/app_editors.h"
#include "shell/app_menus.h"
#include "shell/app_panner.h"
#include "shell/app_road.h"
#include "shell/app_view.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_editor_state.h"
#include "app_test_support.h"
#include "display/disp_palette.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_menu.h"
#include "support/test_paths.h"

namespace {

Box g_extents {};
bool g_hasExtents = true;

class PannerTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        App_ShellServices().visibleExtents = [](Workspace*, Box* box) {
            *box = g_extents;
            return g_hasExtents ? 1 : 0;
        };
        g_extents = Box {-4000000, 3000000, 4000000, -3000000};
        g_hasExtents = true;
        w_->editorMode = kEditorCam;
        setView(WsXY {0, 0}, WsXY {2000000, 1500000});
        bitmap_ = Gdi_CreateBitmap(kArea.right, kArea.bottom, 32);
        dc_ = Gdi_CreateMemoryDC(nullptr);
        held_ = Gdi_SelectBitmap(dc_, bitmap_);
    }
    void TearDown() override
    {
        Gdi_SelectBitmap(dc_, held_);
        Gdi_DeleteDC(dc_);
        Gdi_DeleteBitmap(bitmap_);
        App_ShellServices().resetAll();
        ShellWindowTest::TearDown();
    }
    void setView(WsXY centre, WsXY size)
    {
        w_->view->centre[kEditorCam] = centre;
        w_->view->worldSize[kEditorCam] = size;
        w_->view->screenCentre[kEditorCam] = WsXY {400, 300};
        w_->view->screenSize[kEditorCam] = WsXY {800, 600};
    }
    GdiColor at(int32_t x, int32_t y) { return Gdi_GetPixel(dc_, x, y); }

    static constexpr GdiRect kArea {0, 0, 96, 75};
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* held_ = nullptr;
    GdiDC* dc_ = nullptr;
};

// The design (8,000,000 x 6,000,000) holds the view (2,000,000 x 1,500,000): the panner maps the
// design onto the area shrunk by 2 pixels, 92 x 71 pixels centred on (48, 37). The view's box
// lands at x 48 -+ 12 (1,000,000 x 92 / 8,000,000 = 11.5, rounded away), y 37 -+ 9.
TEST_F(PannerTest, PaintMapsTheDesignAndFramesTheView)
{
    Pan_PaintOn(w_, dc_, kArea);
    const PanMapping& m = Pan_LastMapping(w_);
    EXPECT_EQ(m.worldCx, 0);
    EXPECT_EQ(m.worldCy, 0);
    EXPECT_EQ(m.worldWidth, 8000000);
    EXPECT_EQ(m.worldHeight, 6000000);
    EXPECT_EQ(m.screenCx, 48);
    EXPECT_EQ(m.screenCy, 37);
    EXPECT_EQ(m.screenWidth, 92);
    EXPECT_EQ(m.screenHeight, 71);
    EXPECT_EQ(at(36, 37), Disp_PaletteColor(w_, 1)) << "left side of the view's frame";
    EXPECT_EQ(at(48, 28), Disp_PaletteColor(w_, 1)) << "top side of the view's frame";
    EXPECT_EQ(at(48, 37), Disp_PaletteColor(w_, 14)) << "inside the frame: the panner's ground";
    EXPECT_EQ(at(2, 37), Disp_PaletteColor(w_, 4)) << "the design's extents";
    EXPECT_EQ(w_->view->centre[kEditorCam].x, 0) << "the main view's fields are back";
    EXPECT_EQ(w_->view->worldSize[kEditorCam].x, 2000000);
    EXPECT_EQ(w_->view->screenSize[kEditorCam].x, 800);
}

// A view beside the design widens the panner's world so the view's frame stays inside it.
TEST_F(PannerTest, ViewOutsideTheDesignWidensThePannersWorld)
{
    g_extents = Box {0, 1000000, 1000000, 0};
    setView(WsXY {5000000, 500000}, WsXY {2000000, 1000000});
    Pan_PaintOn(w_, dc_, kArea);
    const PanMapping& m = Pan_LastMapping(w_);
    EXPECT_EQ(m.worldWidth, 6000000) << "from the design's left to the view's right";
    EXPECT_EQ(m.worldCx, 3000000);
    EXPECT_EQ(m.worldHeight, 1000000);
    EXPECT_EQ(at(93, 37), Disp_PaletteColor(w_, 1)) << "the view's right side, just inside the area";
}

TEST_F(PannerTest, TinyViewStillShowsATwoPixelFrame)
{
    setView(WsXY {0, 0}, WsXY {10, 10});
    Pan_PaintOn(w_, dc_, kArea);
    // Both corners map to (48, 37); the frame is widened to the right and downwards.
    EXPECT_EQ(at(48, 37), Disp_PaletteColor(w_, 1));
    EXPECT_EQ(at(49, 38), Disp_PaletteColor(w_, 1));
    EXPECT_EQ(at(47, 37), Disp_PaletteColor(w_, 14));
    EXPECT_EQ(at(50, 38), Disp_PaletteColor(w_, 14));
}

TEST_F(PannerTest, WithoutExtentsOnlyTheViewIsFramed)
{
    g_hasExtents = false;
    Pan_PaintOn(w_, dc_, kArea);
    EXPECT_EQ(Pan_LastMapping(w_).worldWidth, 2000000);
    EXPECT_EQ(at(2, 37), Disp_PaletteColor(w_, 1)) << "the view fills the panner";
}

// Clicks go through the mapping of the last paint: 23 pixels right of the centre is
// 23 x 8,000,000 / 92 = 2,000,000 units.
TEST_F(PannerTest, ClickMapsToTheWorldPointOfTheLastPaint)
{
    Pan_PaintOn(w_, dc_, kArea);
    struct Case {
        int32_t px, py, wx, wy;
    };
    const Case cases[] = {{48, 37, 0, 0}, {71, 37, 2000000, 0}, {48, 37 - 71 / 2, 0, 2999999}};
    for (const Case& c : cases) {
        int32_t x = 0, y = 0;
        Pan_ClickToWorld(w_, c.px, c.py, &x, &y);
        EXPECT_NEAR(x, c.wx, 100000) << c.px << ", " << c.py;
        EXPECT_NEAR(y, c.wy, 100000) << c.px << ", " << c.py;
    }
    EXPECT_EQ(w_->view->screenCentre[kEditorCam].x, 400) << "the main view's fields are back";
}

class PannerWindowTest : public PannerTest {
protected:
    void SetUp() override
    {
        PannerTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_InstallRoad();
        Pan_RegisterWindow();
        App_SetEditorMenu(w_, "CAMEdMenu");
    }
    void TearDown() override
    {
        Pan_Close(w_);
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        Cmd_ResetHandlers();
        PannerTest::TearDown();
    }
    bool checked()
    {
        uint32_t state = Ui_GetMenuState(Ui_GetMenu(main_), kCmdViewPanoramic, kMfByCommand);
        return state != kMfNotFound && (state & kMfChecked);
    }
    void command407()
    {
        EXPECT_EQ(Ui_InputMenuCommand(main_, kCmdViewPanoramic), 1);
        pump();
    }
};

TEST_F(PannerWindowTest, Command407TwiceLeavesThePannerClosedAndUnchecked)
{
    command407();
    UiWindow* panner = Pan_Window(w_);
    ASSERT_NE(panner, nullptr);
    EXPECT_EQ(w_->window->pannerWindow, panner);
    EXPECT_TRUE(checked());
    EXPECT_NE(Ui_GetDlgItem(panner, kPanFrameControl), nullptr);
    command407();
    EXPECT_EQ(Pan_Window(w_), nullptr);
    EXPECT_EQ(w_->window->pannerWindow, nullptr);
    EXPECT_FALSE(checked());
}

// A click pans the main view through the Pan command: its centre becomes the clicked point.
TEST_F(PannerWindowTest, ClickInThePannerCentresTheMainView)
{
    command407();
    ASSERT_NE(Pan_Window(w_), nullptr);
    Pan_PaintOn(w_, dc_, kArea);
    int32_t x = 0, y = 0;
    Pan_ClickToWorld(w_, 71, 37, &x, &y);
    Pan_PanTo(w_, x, y);
    pump();
    EXPECT_EQ(w_->view->centre[kEditorCam].x, x);
    EXPECT_EQ(w_->view->centre[kEditorCam].y, y);
}

} // namespace

namespace {

// Leaving an editor hides the open panner; entering the next shows it again.
TEST_F(PannerWindowTest, EditorSwitchHidesAndShowsThePanner)
{
    command407();
    UiWindow* panner = Pan_Window(w_);
    ASSERT_NE(panner, nullptr);
    Ed_ExitCam(w_);
    EXPECT_FALSE(Ui_IsWindowVisible(panner));
    Ed_EnterCam(w_);
    EXPECT_TRUE(Ui_IsWindowVisible(panner));
    EXPECT_EQ(Pan_Window(w_), panner) << "hiding keeps it open";
}

} // namespace

namespace {

// In the CAM editor the panner draws the layers of type 6 through the display engine, in the
// panner's mapping; in other editors only the two frames.
TEST_F(PannerTest, CamEditorDrawsTypeSixLayersOthersOnlyFrames)
{
    Layer* outline = Layer_GetOrCreate(Layer_CurrentList(w_), 0);
    ASSERT_NE(outline, nullptr);
    Layer_SetType(outline, 6);
    Layer_SetAltColor(outline, 2);
    Layer_SetState(outline, 0);
    SList* v = Node_NewList();
    Vtx_Append(v, -3000000, 2000000, 0);
    Vtx_Append(v, 3000000, 2000000, 0); // y 37 - 23.7: row 13 of the panner
    DrawAttr a {outline, 0, kFillRoundEnds | kFillFilled, 100000};
    ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1), nullptr);
    Pan_PaintOn(w_, dc_, kArea);
    EXPECT_EQ(at(48, 13), Disp_PaletteColor(w_, 2)) << "the type-6 layer's track";
    w_->editorMode = kEditorPanel;
    setView(WsXY {0, 0}, WsXY {2000000, 1500000});
    Pan_PaintOn(w_, dc_, kArea);
    EXPECT_EQ(at(48, 13), Disp_PaletteColor(w_, 14)) << "the Panel editor shows only the frames";
    w_->editorMode = kEditorCam;
}

} // namespace
