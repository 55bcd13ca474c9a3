// ZedeZivi's preview of a film on the main window: the view goes to the film and the cells are
// drawn over the cleared film; taking the preview away puts the view and the film frame back.
#include <algorithm>
#include <cstdint>

#include "app_test_support.h"
#include "core/ws_blocks.h"
#include "dispatch/app_ui.h"
#include "display/disp_view.h"
#include "gerber/gbr_zedezivi.h"
#include "library/font_load.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"
#include "shell/app_view.h"

namespace {

constexpr int32_t kPreviewFilmX = 4000000;
constexpr int32_t kPreviewFilmY = 2000000;

class FilmPreviewTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        // The window's own drawing context, as start-up gives the workspace one.
        w_->window->deviceContext = Gdi_GetDC(main_);
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ws_RegisterService(kWsServiceFonts, Efn_SlotService());
        Pref_InitStartup(kTestProgram);
        ASSERT_EQ(Efn_LoadDefault(w_), 1);
        layer_ = w_->layers->head;
        ASSERT_NE(layer_, nullptr);
        UiRect client {};
        ASSERT_TRUE(Ui_GetClientRect(main_, &client));
        View_OnResize(w_, client.right - client.left, client.bottom - client.top);
        w_->view->centre[kEditorCam] = WsXY {-700000, 300000};
        w_->view->worldSize[kEditorCam] = WsXY {1200000, 900000};
        oldView_ = view();
        for (int i = 0; i < 4; ++i)
            w_->settings->filmBox[i] = 1000 * (i + 1);
        App_Redraw(w_);

        // Two cells side by side, 1,000,000 square, their labels at the middle of their left sides.
        preview_.filmX = kPreviewFilmX;
        preview_.filmY = kPreviewFilmY;
        preview_.grid = ZzGrid {2, 1};
        preview_.labelHeight = 100000;
        // The design under the first cell, which the preview's cleared film hides.
        SList* v = Node_NewList();
        Vtx_Append(v, 1100000, 1300000, 0);
        Vtx_Append(v, 1500000, 1300000, 0);
        DrawAttr a {layer_, 0, kFillRoundEnds, 60000};
        ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1), nullptr);
        for (int32_t x : {500000, 2500000})
            preview_.cells.push_back(ZzPreviewCell {Layer_GetNumber(layer_), Box {x, 1500000, x + 1000000, 500000},
                                                    GeomPoint {x, 1000000}});
    }

    void TearDown() override
    {
        Gdi_ReleaseDC(main_, static_cast<GdiDC*>(w_->window->deviceContext));
        w_->window->deviceContext = nullptr;
        ShellWindowTest::TearDown();
    }

    ViewRect view()
    {
        ViewRect v {};
        ViewCmd_GetView(w_, &v);
        return v;
    }
    GdiColor pixelAt(int32_t x, int32_t y)
    {
        int32_t sx = 0, sy = 0;
        View_PointToScreen(w_, x, y, &sx, &sy);
        return Gdi_GetPixel(static_cast<GdiDC*>(w_->window->deviceContext), sx, sy);
    }
    // Highlighted pixels in the world box (xmin, ymin)-(xmax, ymax).
    int highlighted(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax)
    {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        View_WorldRectToScreen(w_, xmin, ymax, xmax, ymin, &x1, &y1, &x2, &y2);
        int n = 0;
        for (int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                n += Gdi_GetPixel(static_cast<GdiDC*>(w_->window->deviceContext), x, y) == w_->window->foreground;
        return n;
    }

    Layer* layer_ = nullptr;
    ViewRect oldView_ {};
    ZzPreview preview_;
};

TEST_F(FilmPreviewTest, PreviewShowsTheFilmWithItsCellsAndTheNullPreviewPutsTheViewBack)
{
    App_ShowFilmPreview(w_, &preview_);
    const ViewRect shown = view();
    EXPECT_EQ(shown.centreX, kPreviewFilmX / 2);
    EXPECT_EQ(shown.centreY, kPreviewFilmY / 2);
    EXPECT_GE(shown.width, kPreviewFilmX);
    EXPECT_GE(shown.height, kPreviewFilmY);
    EXPECT_TRUE(shown.width == kPreviewFilmX || shown.height == kPreviewFilmY) << "the film fills the view one way";
    EXPECT_EQ(w_->settings->filmBox[0], 0);
    EXPECT_EQ(w_->settings->filmBox[1], kPreviewFilmY);
    EXPECT_EQ(w_->settings->filmBox[2], kPreviewFilmX);
    EXPECT_EQ(w_->settings->filmBox[3], 0);

    const GdiColor on = w_->window->foreground, off = w_->window->background;
    EXPECT_EQ(pixelAt(0, 1000000), on) << "the film's left side";
    EXPECT_EQ(pixelAt(2000000, kPreviewFilmY), on) << "the film's top";
    EXPECT_EQ(pixelAt(500000, 1200000), on) << "the first cell's left side";
    EXPECT_EQ(pixelAt(3000000, 500000), on) << "the second cell's bottom";
    EXPECT_EQ(pixelAt(1300000, 1300000), off) << "inside the first cell, over the design's line";
    EXPECT_EQ(pixelAt(2000000, 1000000), off) << "between the cells";
    EXPECT_GT(highlighted(520000, 1000000, 900000, 1100000), 0) << "the first cell's label";

    App_ShowFilmPreview(w_, nullptr);
    const ViewRect back = view();
    EXPECT_EQ(back.centreX, oldView_.centreX);
    EXPECT_EQ(back.centreY, oldView_.centreY);
    EXPECT_EQ(back.width, oldView_.width);
    EXPECT_EQ(back.height, oldView_.height);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w_->settings->filmBox[i], 1000 * (i + 1)) << "film frame " << i;
}

// An accepted preview is never taken away: the next run's preview remembers the view it finds (the
// film of the first), and a null preview without one shown changes nothing.
TEST_F(FilmPreviewTest, NextPreviewAfterAnAcceptedOneRemembersTheViewItFinds)
{
    App_ShowFilmPreview(w_, nullptr);
    EXPECT_EQ(view().centreX, oldView_.centreX);
    EXPECT_EQ(w_->settings->filmBox[0], 1000);
    App_ShowFilmPreview(w_, &preview_);
    const ViewRect first = view();
    preview_.filmX = kPreviewFilmX * 2;
    App_ShowFilmPreview(w_, &preview_);
    EXPECT_EQ(view().centreX, kPreviewFilmX);
    App_ShowFilmPreview(w_, nullptr);
    EXPECT_EQ(view().centreX, first.centreX);
    EXPECT_EQ(view().width, first.width);
    EXPECT_EQ(w_->settings->filmBox[2], kPreviewFilmX);
    App_ShowFilmPreview(w_, nullptr);
    EXPECT_EQ(view().centreX, first.centreX) << "nothing left to put back";
}

} // namespace
