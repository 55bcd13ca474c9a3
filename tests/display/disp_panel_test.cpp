// The Panel editor's view: the board once per step image, shifted or turned, images outside the
// view left out, and grey outlines when the circuit images are off.
#include "disp_scene.h"
#include "display/disp_panel.h"
#include "panel/data/pnl_data.h"

namespace {

// The board is one track from (0, 0) to (300000, 0), 4 pixels wide; the scene maps world (x, y)
// to pixel (100 + x / 10000, 75 - y / 10000).
class PanelView : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        w->editorMode = kEditorPanel;
        w->settings->viewDetail[kEditorPanel] = 1;
        Dsn_Of(w)->border = Vtx_ListFromBox(Box {0, 20000, 300000, -20000});
        line({{0, 0}, {300000, 0}}, 40000, kFillRoundEnds | kFillFilled);
        panel = Pnl_Create(w);
    }
    void TearDown() override
    {
        Pnl_Destroy(w);
        DispScene::TearDown();
    }

    void addImages()
    {
        Pnl_AddImage(panel, 0, 0, 0.0);              // the board where it lies
        Pnl_AddImage(panel, -800000, 300000, 0.0);   // shifted: (20, 45) to (50, 45)
        Pnl_AddImage(panel, 0, -300000, 90.0);       // turned: (100, 105) up to (100, 75)
        Pnl_AddImage(panel, 500000, -500000, 0.0005); // a hair off square: shifted, (150, 125) to (180, 125)
        Pnl_AddImage(panel, 5000000, 0, 0.0);        // far outside the view
        Pnl_RefreshImages(panel);
    }

    bool drawn(int32_t x, int32_t y) { return at(x, y) != kSceneBackground; }

    PanelContext* panel = nullptr;
};

struct Spot {
    int32_t x, y;
    bool drawn;
    const char* what;
};

const Spot kImageSpots[] = {
    {115, 75, true, "first image, in place"},
    {35, 45, true, "shifted image"},
    {35, 40, false, "above the shifted track"},
    {100, 90, true, "turned image runs downwards from its location"},
    {115, 105, false, "turned image is not drawn shifted"},
    {165, 125, true, "image turned by 0.0005 degree, drawn shifted"},
    {165, 120, false, "above it"},
    {60, 75, false, "nothing between the images"},
};

TEST_F(PanelView, RedrawDrawsEveryImageAtItsOffsetOrTurn)
{
    addImages();
    clear();
    EXPECT_EQ(Disp_Redraw(w, 1), 0);
    for (const Spot& s : kImageSpots)
        EXPECT_EQ(drawn(s.x, s.y), s.drawn) << s.what << " at (" << s.x << ", " << s.y << ")";
    EXPECT_EQ(at(115, 75), Disp_PaletteColor(2)) << "the layer's draw colour";
}

TEST_F(PanelView, OneLayerRedrawDrawsItInEveryImage)
{
    addImages();
    clear();
    Disp_DrawLayer(w, layer, kModeDraw);
    for (const Spot& s : kImageSpots)
        EXPECT_EQ(drawn(s.x, s.y), s.drawn) << s.what << " at (" << s.x << ", " << s.y << ")";
}

// With culling on, an image whose placed box misses the view gets no placement.
TEST_F(PanelView, ImagesOutsideTheViewGetNoPlacement)
{
    addImages();
    DrawCtx ctx;
    ViewXform xf;
    GdiCache cache;
    Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 0, 1);
    ASSERT_EQ(ctx.cullOn, 1);
    ImageGroup* groups = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Disp_CollectPanelImages(w, &width, &height, &groups, &ctx), 1);
    int count = 0;
    for (ImagePlacement* p = Disp_FindImageGroup(0, groups); p; p = p->next)
        ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(width, 300000) << "the widest image box";
    EXPECT_EQ(height, 300000) << "the turned image is as high as the board is wide";
    ImagePlacement* second = groups->first->next;
    EXPECT_EQ(second->dx, -800000);
    EXPECT_EQ(second->dy, 300000);
    EXPECT_EQ(Disp_FindImageGroup(1, groups), nullptr);
    Disp_FreeImageGroups(groups);

    ctx.cullOn = 0;
    groups = nullptr;
    ASSERT_EQ(Disp_CollectPanelImages(w, &width, &height, &groups, &ctx), 1);
    count = 0;
    for (ImagePlacement* p = Disp_FindImageGroup(0, groups); p; p = p->next)
        ++count;
    EXPECT_EQ(count, 5) << "without culling every image";
    Disp_FreeImageGroups(groups);
    Disp_FreeDrawContext(&ctx);
}

// Circuit images off: each image shows as its grey box, the board's track is not drawn.
TEST_F(PanelView, WithoutCircuitImagesOnlyGreyOutlinesShow)
{
    addImages();
    w->settings->viewDetail[kEditorPanel] = 0;
    clear();
    Disp_Redraw(w, 1);
    EXPECT_EQ(at(35, 45), 0x808080u) << "the shifted image's box";
    EXPECT_EQ(at(35, 43), 0x808080u) << "the box is 4 pixels high";
    EXPECT_EQ(at(35, 40), kSceneBackground);
}

TEST_F(PanelView, PanelItemsAndNodesOnTheLayerAreDrawnOnce)
{
    DrawAttr a {layer, 0, kFillRoundEnds | kFillFilled, 20000};
    SList* v = Node_NewList();
    Vtx_Append(v, -900000, -600000, 0);
    Vtx_Append(v, -700000, -600000, 0);
    Item_AddLine(Pnl_GetItemList(w), v, &a);
    clear();
    Disp_Redraw(w, 1);
    EXPECT_TRUE(drawn(20, 135)) << "panel item at (-800000, -600000)";
    EXPECT_FALSE(drawn(115, 75)) << "no image: the board itself is not shown";
}

} // namespace

namespace {

// A vent pattern's items show on the layers it names, wherever the view's cull box lies.
TEST_F(PanelView, VentItemsShowOnTheirLayersOnly)
{
    Layer* other = Layer_GetOrCreate(w->layers, 1);
    VentPattern* vent = Pnl_AddVentPattern(panel);
    Vent_AddLayer(vent, layer);
    ASSERT_NE(Pnl_VentItems(panel, vent), nullptr);
    DrawAttr a {layer, 0, kFillRoundEnds | kFillFilled, 100000};
    SList* v = Node_NewList();
    Vtx_Append(v, -500000, 500000, 0);
    Vtx_Append(v, -400000, 500000, 0);
    Item_AddLine(Pnl_VentItems(panel, vent), v, &a);
    clear();
    Disp_Redraw(w, 1);
    EXPECT_TRUE(drawn(55, 25)) << "vent track from (-500000, 500000)";
    clear();
    Disp_DrawLayer(w, other, kModeDraw);
    EXPECT_FALSE(drawn(55, 25)) << "not on a layer the pattern does not name";
}

} // namespace

namespace {

// Erasing a layer in the Panel editor (mode 6) takes it off every image, not off the board's
// own place only.
TEST_F(PanelView, EraseModeRemovesTheLayerFromEveryImage)
{
    addImages();
    clear(0x123456);
    Disp_DrawLayer(w, layer, kModeDraw);
    ASSERT_NE(at(35, 45), 0x123456u);
    Disp_DrawLayer(w, layer, kModeErase);
    EXPECT_EQ(at(35, 45), kSceneBackground) << "shifted image erased";
    EXPECT_EQ(at(100, 90), kSceneBackground) << "turned image erased";
}

} // namespace
