// The Panel editor's view: the board once per step image, shifted or turned, images outside the
// view left out, and grey outlines when the circuit images are off.
#include "disp_scene.h"
#include "display/disp_panel.h"
#include "model/comp.h"
#include "model/part_def.h"
#include "model/geom_box.h"
#include "paneldata/pnl_data.h"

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
    EXPECT_EQ(at(115, 75), Disp_PaletteColor(w, 2)) << "the layer's draw colour";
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

// A placed component inside a turned image turns with the image: its track, which runs up from
// the board's origin, runs left from the turned image's location.
TEST_F(PanelView, ComponentInsideATurnedImageIsDrawnTurned)
{
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "UP");
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 100000, 0, 0);
    SList* items = Node_NewList();
    DrawAttr a {layer, -1, kFillRoundEnds | kFillFilled, 20000};
    Item_AddLine(items, v, &a);
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, 0, 0, 90.0, 0, nullptr, items);
    Item_FreeList(items);
    ASSERT_NE(c, nullptr);
    Pnl_AddImage(panel, 0, 0, 0.0);
    Pnl_AddImage(panel, 0, -300000, 90.0);
    Pnl_RefreshImages(panel);
    clear();
    Disp_Redraw(w, 1);
    EXPECT_TRUE(drawn(100, 70)) << "first image: the component's track runs up";
    EXPECT_TRUE(drawn(95, 105)) << "turned image: the track runs left from (100, 105)";
}

// Images repeated as one bitmap show exactly what drawing the board once per image shows, for
// square and for turned images alike (the bitmap holds the board's border box, so here the border
// holds the track's round ends too).
TEST_F(PanelView, ImageBitmapShowsWhatDrawingEveryImageShows)
{
    Vtx_FreeList(Dsn_Of(w)->border, 1);
    Dsn_Of(w)->border = Vtx_ListFromBox(Box {-20000, 20000, 320000, -20000});
    for (double angle : {0.0, 90.0}) {
        Pnl_Clear(w);
        Pnl_AddImage(panel, 0, 0, angle);
        Pnl_AddImage(panel, -800000, 300000, angle);
        Pnl_AddImage(panel, 500000, -500000, angle);
        Pnl_RefreshImages(panel);
        panel->imagesAsBitmaps = 0;
        clear();
        Disp_Redraw(w, 0);
        std::vector<uint32_t> direct = pixels();
        EXPECT_TRUE(drawn(angle == 0.0 ? 35 : 20, angle == 0.0 ? 45 : 40)) << angle << ": the second image";
        panel->imagesAsBitmaps = 1;
        clear();
        Disp_Redraw(w, 0);
        EXPECT_EQ(pixels(), direct) << "angle " << angle;
    }
}

// The first image moves the board as every other one does: an image list whose first image lies
// away from the design's anchor draws no board where the design itself lies, directly or as one
// repeated bitmap.
TEST_F(PanelView, TheFirstImageMovesTheBoardToo)
{
    Vtx_FreeList(Dsn_Of(w)->border, 1);
    Dsn_Of(w)->border = Vtx_ListFromBox(Box {-20000, 20000, 320000, -20000});
    Pnl_AddImage(panel, 200000, -100000, 0.0);  // the board 20 pixels right, 10 down
    Pnl_AddImage(panel, -600000, 200000, 0.0);  // and 60 left, 20 up
    Pnl_RefreshImages(panel);
    panel->imagesAsBitmaps = 0;
    clear();
    Disp_Redraw(w, 0);
    std::vector<uint32_t> direct = pixels();
    EXPECT_TRUE(drawn(135, 85)) << "the first image";
    EXPECT_FALSE(drawn(105, 75)) << "the design where it lies";
    EXPECT_TRUE(drawn(55, 55)) << "the second image";
    panel->imagesAsBitmaps = 1;
    clear();
    Disp_Redraw(w, 0);
    EXPECT_EQ(pixels(), direct);
}

// A design without a border: what an image covers is the extents it stands for placed, so an
// image whose location lies outside the view while its board shows keeps its placement.
TEST_F(PanelView, AnImageWhoseBoardShowsIsKeptWhereverItsLocation)
{
    Vtx_FreeList(Dsn_Of(w)->border, 1);
    Dsn_Of(w)->border = nullptr;
    Dsn_Of(w)->originX = 12000000; // the anchor far to the right of the board and the view
    PanelImage* image = Pnl_AddImage(panel, 12000000, 0, 0.0);
    Pnl_AddImage(panel, 20000000, 0, 0.0); // without extents: only its location counts
    Pnl_RefreshImages(panel);
    Pnl_ImageSetBBox(w, image, Box {0, 20000, 300000, -20000});
    image->box = Box {12000000, 0, 12000000, 0}; // the border box of no border: the location
    DrawCtx ctx;
    ViewXform xf;
    GdiCache cache;
    Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 0, 1);
    ASSERT_EQ(ctx.cullOn, 1);
    ASSERT_FALSE(Geom_PointInBox(12000000, 0, ctx.cull));
    ImageGroup* groups = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Disp_CollectPanelImages(w, &width, &height, &groups, &ctx), 1);
    ImagePlacement* kept = Disp_FindImageGroup(0, groups);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->image, image);
    EXPECT_EQ(kept->dx, 0) << "the image's location less the anchor";
    EXPECT_EQ(kept->next, nullptr);
    Disp_FreeImageGroups(groups);
    Disp_FreeDrawContext(&ctx);
}

struct MaskCase {
    double secondAngle;
    int32_t worldWidth; // of the view
    int prepared;
    const char* what;
};

const MaskCase kMasks[] = {
    {0.0, 2000000, 1, "square images that fit the window"},
    {90.0, 2000000, 0, "images turned differently: drawn one by one"},
    {0.0, 200000, 0, "an image wider than the window is never a bitmap"},
};

TEST_F(PanelView, ImageBitmapIsMadeOnlyWhenOneRenderingFitsEveryImage)
{
    for (const MaskCase& c : kMasks) {
        Pnl_Clear(w);
        Pnl_AddImage(panel, 0, 0, 0.0);
        Pnl_AddImage(panel, -800000, 300000, c.secondAngle);
        Pnl_RefreshImages(panel);
        panel->imagesAsBitmaps = 1;
        setView(c.worldWidth, c.worldWidth * kSceneHeight / kSceneWidth);
        DrawCtx ctx;
        ViewXform xf;
        GdiCache cache;
        Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 1, 1);
        ctx.bitmapsOk = 1;
        ImageGroup* groups = nullptr;
        EXPECT_EQ(Disp_PrepareImageMask(w, &ctx, &groups), c.prepared) << c.what;
        EXPECT_EQ(groups && groups->flag, c.prepared != 0) << c.what;
        Disp_FreeImageGroups(groups);
        Disp_FreeDrawContext(&ctx);
    }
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
