// Drawing passes own their context: passes on two windows may interleave, a pass may open another
// inside it, and nested suspensions of the drag transform give it back.
#include "display/disp_draw.h"
#include "display/disp_scene.h"
#include "model/item.h"

namespace {

class DispPassTest : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        panBitmap = Gdi_CreateBitmap(kSceneWidth, kSceneHeight, 32);
        panDc = Gdi_CreateMemoryDC(nullptr);
        panHeld = Gdi_SelectBitmap(panDc, panBitmap);
        line({{px(-90), px(-60)}, {px(90), px(60)}}, px(5));
        flash(addAperture(kApTypeRound, px(9), px(9)), px(20), px(-20));
    }

    void TearDown() override
    {
        Gdi_SelectBitmap(panDc, panHeld);
        Gdi_DeleteDC(panDc);
        Gdi_DeleteBitmap(panBitmap);
        DispScene::TearDown();
    }

    // The main view on the scene's DC, or the panner's view (pannerZoom times the world) on its own
    // DC, as the panner installs its view around its pass.
    void mainView()
    {
        w->window->deviceContext = dc;
        setView(kSceneWidth * kUnitsPerPixel, kSceneHeight * kUnitsPerPixel);
    }
    void pannerView()
    {
        w->window->deviceContext = panDc;
        setView(pannerZoom * kSceneWidth * kUnitsPerPixel, pannerZoom * kSceneHeight * kUnitsPerPixel);
    }

    void clearBoth()
    {
        GdiBrush* brush = Gdi_CreateSolidBrush(kSceneBackground);
        GdiRect all {0, 0, kSceneWidth, kSceneHeight};
        Gdi_FillRect(dc, &all, brush);
        Gdi_FillRect(panDc, &all, brush);
        Gdi_DeleteBrush(brush);
    }

    void drawLayerIn(DrawPass* pass, Layer* l)
    {
        ColorObjects objects {};
        Disp_UseLayerColors(l, pass->ctx, &objects);
        Disp_DrawLayerData(w, l, pass->ctx, pass->rows, &objects);
        Disp_DeleteColorObjects(pass->ctx, &objects);
    }

    GdiBitmap* panBitmap = nullptr;
    GdiBitmap* panHeld = nullptr;
    GdiDC* panDc = nullptr;
    int32_t pannerZoom = 4;
};

// A pass shared program-wide sent the main view's drawing to the panner's DC at the panner's scale.
// Each view's flashes also come from the aperture's one cached bitmap: a pass that kept it selected
// between flashes hid it from the other pass at the same scale (no flash drawn) and kept it from
// being replaced at another scale (the old bitmap leaked).
TEST_F(DispPassTest, InterleavedPassesOnTwoWindowsDrawAsEachAlone)
{
    for (int32_t zoom : {1, 4}) {
        pannerZoom = zoom;
        clearBoth();
        {
            mainView();
            DrawPass alone {};
            ASSERT_EQ(Disp_BeginDraw(w, kModeDraw, &alone), 1);
            drawLayerIn(&alone, layer);
            Disp_EndDraw(w, &alone);
        }
        {
            pannerView();
            DrawPass alone {};
            ASSERT_EQ(Disp_BeginDraw(w, kModeHighlight, &alone), 1);
            drawLayerIn(&alone, layer);
            Disp_EndDraw(w, &alone);
        }
        std::vector<uint32_t> mainAlone = pixelsOf(dc), pannerAlone = pixelsOf(panDc);

        clearBoth();
        DrawPass main {};
        DrawPass panner {};
        mainView();
        ASSERT_EQ(Disp_BeginDraw(w, kModeDraw, &main), 1);
        pannerView();
        ASSERT_EQ(Disp_BeginDraw(w, kModeHighlight, &panner), 1);
        drawLayerIn(&panner, layer);
        mainView();
        drawLayerIn(&main, layer);
        pannerView();
        drawLayerIn(&panner, layer);
        Disp_EndDraw(w, &panner);
        mainView();
        Disp_EndDraw(w, &main);
        EXPECT_EQ(pixelsOf(dc), mainAlone) << "panner zoom " << zoom;
        EXPECT_EQ(pixelsOf(panDc), pannerAlone) << "panner zoom " << zoom;
    }
}

TEST_F(DispPassTest, PassOpenedInsideAPassLeavesTheOuterPassIntact)
{
    Layer* other = Layer_GetOrCreate(w->layers, 1);
    Layer_SetColor(other, 4);
    Layer_SetAltColor(other, 6);
    line({{px(-90), px(40)}, {px(90), px(40)}}, px(3), kFillRoundEnds, other);
    clear();
    Disp_DrawLayer(w, other, kModeHighlight);
    {
        DrawPass alone {};
        ASSERT_EQ(Disp_BeginDraw(w, kModeDraw, &alone), 1);
        drawLayerIn(&alone, layer);
        Disp_EndDraw(w, &alone);
    }
    std::vector<uint32_t> sequential = pixels();

    clear();
    DrawPass outer {};
    ASSERT_EQ(Disp_BeginDraw(w, kModeDraw, &outer), 1);
    Disp_DrawLayer(w, other, kModeHighlight);
    drawLayerIn(&outer, layer);
    Disp_EndDraw(w, &outer);
    EXPECT_EQ(pixels(), sequential);
}

// A flash's item list suspends the drag transform (its point is dragged already) and a circle wider
// than the view suspends it again: one shared save slot gave back "off" to the list, and the rest of
// the dragged pass was drawn undragged.
TEST_F(DispPassTest, ViewWideCircleInAnItemListKeepsTheDragTransformOn)
{
    w->view->editState.offsetX = px(20);
    SList items {};
    DrawAttr filled {nullptr, -1, kFillFilled, 0};
    Item_AddCircle(&items, 0, 0, px(150), &filled);
    DrawPass pass {};
    ASSERT_EQ(Disp_BeginDraw(w, kModeDrawDragged, &pass), 1);
    ASSERT_EQ(pass.ctx->xf->dragOn, 1);
    Disp_DrawItemListAt(pass.ctx, &items, 0, 0, 1);
    EXPECT_EQ(pass.ctx->xf->dragOn, 1);
    Disp_EndDraw(w, &pass);
    Item_FreeAll(&items);
}

} // namespace
