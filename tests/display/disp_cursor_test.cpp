// The cursor's image drawn through the engine: every rubber-band shape drawn twice by
// exclusive-or leaves the window as it was, and the flash preview is the engine's own flash.
#include "display/disp_cursor.h"

#include "apertures/ap_services.h"

#include "dispatch/cmd_services.h"
#include "display/disp_scene.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/pick.h"
#include "model/padstack.h"
#include "support/simple_font.h"

namespace {

class DispCursor : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        Svc_ForgetReports();
        Disp_RegisterCursorEngine();
        Cur_SetTargetDC(w, dc);
        list = SelList_NewList();
        w->settings->textStyle.height = px(20);
        w->settings->textStyle.xScale = 1.0;
    }
    void TearDown() override
    {
        Inp_Services().resetAll();
        SelList_Clear(list);
        SelList_FreeList(list);
        Svc_ForgetReports();
        DispScene::TearDown();
    }
    void cursorAt(int32_t x, int32_t y)
    {
        w->view->cursorX = x;
        w->view->cursorY = y;
        Cur_State(w)->screenX = kSceneWidth / 2 + x / kUnitsPerPixel;
        Cur_State(w)->screenY = kSceneHeight / 2 - y / kUnitsPerPixel;
    }
    // A scene with something on it, so that the image is drawn over copper as well as background.
    void background(int32_t round)
    {
        line({{px(-80), px(-10)}, {px(80), px(10)}}, px(5));
        flash(round, px(20), px(-20));
        render();
    }
    // Non-background pixels in the square of `half` pixels around a pixel.
    int64_t ink(int32_t x, int32_t y, int32_t half)
    {
        int64_t n = 0;
        for (int32_t j = y - half; j <= y + half; ++j)
            for (int32_t i = x - half; i <= x + half; ++i)
                n += at(i, j) != kSceneBackground;
        return n;
    }
    SelList* list = nullptr;
};

struct ShapeCase {
    int32_t shape;
    const char* what;
};

const ShapeCase kShapes[] = {
    {1, "line"},       {2, "box"},          {3, "circle about the anchor"}, {4, "circle on a diameter"},
    {5, "circle through three points"},     {6, "arc by centre and angle"}, {7, "half circle"},
    {8, "arc through the cursor"},          {9, "arc by two points"},        {10, "dragged selection"},
    {11, "polygon edge"},                   {14, "padstack"},               {15, "horizontal line"},
    {16, "vertical line"},                  {17, "dragged list"},           {19, "padstack"},
    {20, "target mark"},                    {32, "arc centre and circle"},  {33, "X mark"},
    {34, "text marker"},                    {37, "fixed line"},             {38, "text-height bars"},
    {41, "moving box"},
};

TEST_F(DispCursor, EveryShapeDrawnTwiceRestoresTheWindow)
{
    int32_t round = addAperture(kApTypeRound, px(10), px(10));
    background(round);
    Item* wire = line({{px(-70), px(-50)}, {px(-40), px(-40)}}, px(3)); // dragged into view
    SelList_Append(list, SelList_NewItem(kSelObject, Dsn_Items(w), wire, nullptr, nullptr));
    w->view->selections[kEditorCam] = list; // shape 10 drags the current selection
    Padstack* p = w->padstacksA->first;
    Pstk_SetPad(p, layer, round);
    Cur_SetPlacement(w, p);
    Cur_SetDragList(w, list);
    Cur_SetTextTwoPoint(w, 1);
    render();
    for (const ShapeCase& c : kShapes) {
        GeomPoint anchor{px(-40), px(-25)}, second{px(30), px(-35)};
        Cur_SetRubberBand(w, &anchor, &second, c.shape);
        Cur_SetTargetPoint(w, 0, GeomPoint{px(5), px(5)});
        cursorAt(px(25), px(35));
        w->view->editState = WsEditState{};
        std::vector<uint32_t> before = pixels();
        int32_t shape = w->view->rubberBand;
        w->view->rubberBand = 0;
        Cur_DrawXor(w);
        std::vector<uint32_t> glyphOnly = pixels();
        Cur_DrawXor(w);
        w->view->rubberBand = shape;
        Cur_DrawXor(w);
        EXPECT_NE(pixels(), glyphOnly) << c.what << " (" << c.shape << "): the rubber band shows";
        Cur_DrawXor(w);
        EXPECT_EQ(pixels(), before) << c.what << " (" << c.shape << "): the second drawing removes it";
    }
    EXPECT_TRUE(Inp_Services().cursorArc.provided()) << "the arcs came from the engine";
    w->view->selections[kEditorCam] = nullptr;
}

// The preview's pixels are exactly the engine's flash of the current aperture in mode 8, over the
// glyph that the image also draws.
TEST_F(DispCursor, FlashPreviewIsTheEnginesFlash)
{
    int32_t round = addAperture(kApTypeRound, px(12), px(12));
    w->drawAttr->aperture = round;
    cursorAt(px(10), px(-5));
    clear();
    Cur_DrawXor(w); // the glyph alone
    DrawPass pass{};
    ASSERT_TRUE(Disp_BeginDraw(w, kModeDragUnclipped, &pass));
    Disp_DrawFlashAt(pass.ctx, round, px(10), px(-5), pass.rows);
    Disp_FlushBatch(pass.ctx->cache, pass.ctx->target);
    Disp_EndDraw(w, &pass);
    std::vector<uint32_t> expected = pixels();
    clear();
    Cur_DrawXor(w);
    ASSERT_NE(pixels(), expected) << "the flash shows beside the glyph";

    Cur_State(w)->flashPreview = 1;
    clear();
    Cur_DrawXor(w);
    EXPECT_EQ(pixels(), expected);
    Cur_DrawXor(w);
    clear();
    std::vector<uint32_t> blank = pixels();
    Cur_DrawXor(w);
    Cur_DrawXor(w);
    EXPECT_EQ(pixels(), blank) << "preview and glyph taken off again";
}

TEST_F(DispCursor, FlashPreviewFollowsTheCursorNotADrag)
{
    int32_t round = addAperture(kApTypeRound, px(12), px(12));
    w->drawAttr->aperture = round;
    Cur_State(w)->flashPreview = 1;
    Cur_State(w)->glyph = 0;
    cursorAt(px(-50), 0);
    w->view->editState.offsetX = px(60); // left over from a drag: the preview ignores it
    clear();
    Cur_DrawXor(w);
    EXPECT_GT(ink(50, 75, 8), 0) << "at the cursor";
    EXPECT_EQ(ink(110, 75, 8), 0) << "not at the drag offset";
    EXPECT_EQ(w->view->editState.offsetX, px(60)) << "the edit transform is put back";
}

TEST_F(DispCursor, NoPreviewInTheCustomApertureEditor)
{
    int32_t round = addAperture(kApTypeRound, px(12), px(12));
    w->drawAttr->aperture = round;
    w->editorMode = kEditorCustomAperture;
    Cur_State(w)->flashPreview = 1;
    Cur_State(w)->glyph = 0;
    cursorAt(0, 0);
    clear();
    std::vector<uint32_t> blank = pixels();
    Cur_DrawXor(w);
    EXPECT_EQ(pixels(), blank);
}

// The label is drawn at the cursor in the default stroke font, 20 pixels high, to its right.
TEST_F(DispCursor, LabelIsDrawnInTheDefaultStrokeFont)
{
    w->settings->strokeFont = Test_LoadSimpleFont(w);
    ASSERT_NE(w->settings->strokeFont, nullptr);
    Cur_SetLabel(w, "A1");
    Cur_SetRubberBand(w, nullptr, nullptr, 40);
    cursorAt(0, 0);
    clear();
    Cur_DrawXor(w);
    EXPECT_GT(ink(kSceneWidth / 2 + 10, kSceneHeight / 2 - 8, 8), 0) << "the label right of and above the cursor";
    EXPECT_EQ(ink(kSceneWidth / 2 - 30, kSceneHeight / 2 + 30, 8), 0) << "nothing below left";
    EXPECT_FALSE(Svc_StandInReported("texts at the cursor (need the stroke fonts of the font subsystem)"));
}

// A new current D-code takes the shown preview with it (the D-code change asks whether it is on,
// erases it, changes the aperture and draws it again): the old aperture's flash goes and the new
// one's comes, as if the cursor had been drawn with it from the start.
TEST_F(DispCursor, ChangingTheDcodeMovesThePreviewToTheNewAperture)
{
    const int32_t small = addAperture(kApTypeRound, px(6), px(6));
    const int32_t large = addAperture(kApTypeRound, px(30), px(30));
    Cur_State(w)->glyph = 0;
    cursorAt(0, 0);
    ApServices& ap = Ap_Services();
    for (const int preview : {1, 0}) {
        Cur_State(w)->flashPreview = preview;
        w->drawAttr->aperture = large;
        clear();
        Cur_DrawXor(w);
        const std::vector<uint32_t> expected = pixels();
        w->drawAttr->aperture = small;
        clear();
        Cur_DrawXor(w);
        Cur_State(w)->shown = Cur_State(w)->enabled = 1;
        Cur_State(w)->repainted = 0;
        EXPECT_EQ(ap.flashPreviewOn(w), preview);
        ap.drawFlashPreview(w, 1);
        w->drawAttr->aperture = large;
        ap.drawFlashPreview(w, 0);
        EXPECT_EQ(pixels(), expected) << preview;
    }
    Cur_State(w)->flashPreview = 1;
    Cur_State(w)->shown = 0;
    clear();
    const std::vector<uint32_t> blank = pixels();
    ap.drawFlashPreview(w, 0);
    EXPECT_EQ(pixels(), blank) << "a hidden cursor has no preview to move";
}

} // namespace
