// Drawing a layer or a composite onto a page device: the page placement, the zoom factor, the
// job's colours, clear composite members, and a golden page.
#include <string>

#include "disp_scene.h"
#include "display/disp_print.h"
#include "model/cmpst.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_page.h"
#include "support/gdi_golden.h"
#include "support/test_paths.h"

namespace {

constexpr GdiColor kFlashInk = Gdi_Rgb(255, 0, 0);
constexpr GdiColor kDrawInk = Gdi_Rgb(0, 0, 255);
constexpr int32_t kPageW = 80;
constexpr int32_t kPageH = 60;

class PrintPage : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        GdiPageFormat format {kPageW, kPageH, 100, 100, 32, kGdiTechRasterPrinter};
        page = Gdi_CreatePageDC(&format);
        ASSERT_NE(page, nullptr);
        job = PrintJob {};
        job.dc = page;
        job.number = 0;
        job.scale = 1.0 / kUnitsPerPixel; // one device pixel per 10,000 units before the zoom
        job.zoom = 1.0;
        job.pageWidth = kPageW;
        job.pageHeight = kPageH;
        job.worldBox = Box {0, 600000, 800000, 0};
        job.drawColor = kDrawInk;
        job.flashColor = kFlashInk;
        job.fillMode = 1;
    }
    void TearDown() override
    {
        Pnl_Destroy(w);
        Gdi_DeleteDC(page);
        DispScene::TearDown();
    }

    GdiColor pagePixel(int32_t x, int32_t y)
    {
        GdiSurfaceInfo s {};
        Gdi_GetSurface(page, &s);
        uint32_t rgb = surfaceRgb(s, x, y);
        return Gdi_Rgb(rgb >> 16, rgb >> 8, rgb);
    }

    // The golden of tests/data/display/; TRAZEL_UPDATE_GOLDENS=1 writes it from the page.
    ::testing::AssertionResult matchesDisplayGolden(const std::string& name)
    {
        std::string path = Test_DataPath("") + "/display/" + name + ".png";
        if (updatingGoldens()) {
            return Gdi_WritePng(page, path.c_str()) ? ::testing::AssertionSuccess()
                                                    : ::testing::AssertionFailure() << "cannot write " << path;
        }
        GdiBitmap* golden = Gdi_ReadPng(path.c_str());
        GdiSurfaceInfo expected {}, actual {};
        if (!golden || !Gdi_GetBitmapInfo(golden, &expected) || !Gdi_GetSurface(page, &actual)) {
            Gdi_DeleteBitmap(golden);
            return ::testing::AssertionFailure() << "cannot read golden " << path;
        }
        PixelDiff diff = comparePixels(expected, actual);
        Gdi_DeleteBitmap(golden);
        if (diff.sizeDiffers)
            return ::testing::AssertionFailure() << name << ": sizes differ";
        if (diff.count)
            return ::testing::AssertionFailure() << name << ": " << diff.count << " pixels differ, first at (" << diff.x
                                                 << ", " << diff.y << ")";
        return ::testing::AssertionSuccess();
    }

    GdiDC* page = nullptr;
    PrintJob job {};
};

// Zoom 0.5: 20,000 units a pixel. The world box's top-left corner (0, 600000) lands on the page
// origin, so x = (wx - 0) / 20000 and y = (600000 - wy) / 20000:
//   track (100000, 100000) - (700000, 100000), 60,000 wide: y 25, x 5 to 35, 3 pixels thick;
//   square flash of 200,000 at (400000, 400000): 10 pixels centred on (20, 10);
//   round flash of 100,000 at (1200000, -200000), outside the world box but on the page: (60, 40).
TEST_F(PrintPage, LayerAtHalfZoomMatchesItsGoldenPage)
{
    line({{100000, 100000}, {700000, 100000}}, 60000);
    flash(addAperture(kApTypeSquare, 200000, 200000), 400000, 400000);
    flash(addAperture(kApTypeRound, 100000, 100000), 1200000, -200000);
    job.zoom = 0.5;
    ASSERT_EQ(Disp_PrintLayer(w, &job), 1);

    EXPECT_EQ(pagePixel(20, 25), kDrawInk) << "track centre";
    EXPECT_EQ(pagePixel(20, 24), kDrawInk) << "track is 3 pixels thick";
    EXPECT_EQ(pagePixel(20, 26), kDrawInk);
    EXPECT_EQ(pagePixel(20, 23), kGdiWhite);
    EXPECT_EQ(pagePixel(20, 27), kGdiWhite);
    EXPECT_EQ(pagePixel(5, 25), kDrawInk) << "track start";
    EXPECT_EQ(pagePixel(35, 25), kDrawInk) << "track end";
    EXPECT_EQ(pagePixel(39, 25), kGdiWhite);
    EXPECT_NE(pagePixel(20, 10), kGdiWhite) << "square flash centre";
    EXPECT_NE(pagePixel(16, 6), kGdiWhite);
    EXPECT_NE(pagePixel(24, 14), kGdiWhite);
    EXPECT_EQ(pagePixel(13, 10), kGdiWhite) << "left of the square";
    EXPECT_EQ(pagePixel(27, 10), kGdiWhite) << "right of the square";
    EXPECT_NE(pagePixel(60, 40), kGdiWhite) << "round flash beyond the world box";
    EXPECT_EQ(pagePixel(0, 59), kGdiWhite) << "paper stays white";
    EXPECT_TRUE(matchesDisplayGolden("print_layer_zoom_half"));
}

TEST_F(PrintPage, HalfZoomHalvesTheScaleAndDoublesTheBoxShown)
{
    const double zooms[] = {1.0, 0.5, 0.25};
    for (double zoom : zooms) {
        job.zoom = zoom;
        DrawCtx ctx;
        ViewXform xf;
        GdiCache cache;
        Disp_InitPrintContext(w, &ctx, &xf, &cache, &job);
        EXPECT_DOUBLE_EQ(xf.xScale, job.scale * zoom);
        int64_t width = int64_t {ctx.cull.xmax} - ctx.cull.xmin;
        int64_t height = int64_t {ctx.cull.ymax} - ctx.cull.ymin;
        EXPECT_EQ(width, static_cast<int64_t>(800000 / zoom)) << "page width in world units / zoom";
        EXPECT_EQ(height, static_cast<int64_t>(600000 / zoom));
        EXPECT_EQ((int64_t {ctx.cull.xmin} + ctx.cull.xmax) / 2, 400000) << "centred on the job's box";
        EXPECT_EQ(ctx.cullOn, 0);
        GdiPoint corner {};
        Disp_WorldToScreen(0, 600000, &corner, &xf);
        EXPECT_EQ(corner.x, 0) << "box corner at the page origin";
        EXPECT_EQ(corner.y, 0);
        Disp_FreeDrawContext(&ctx);
    }
}

// Page offsets are world units scaled by the job's scale without the zoom; the flips and turns
// still put the box's smallest screen corner there.
TEST_F(PrintPage, PageOffsetsPlaceTheBoxCornerForEveryOrientation)
{
    struct Case {
        int32_t keepY, rotate, mirror;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    job.zoom = 0.5;
    job.pageOffsetX = 100000; // 10 pixels
    job.pageOffsetY = 50000;  // 5 pixels
    for (const Case& c : cases) {
        job.keepY = c.keepY;
        job.rotate = c.rotate;
        job.mirror = c.mirror;
        ViewXform xf {};
        xf.xScale = xf.yScale = job.scale * job.zoom;
        xf.yUp = !c.keepY;
        xf.rotation = c.rotate ? 270 : 0;
        xf.xMirror = c.mirror;
        Disp_PrintXformOffsets(&xf, &job);
        GdiPoint a {}, b {};
        Disp_WorldToScreen(0, 0, &a, &xf);
        Disp_WorldToScreen(800000, 600000, &b, &xf);
        EXPECT_EQ(std::min(a.x, b.x), 10) << c.keepY << c.rotate << c.mirror;
        EXPECT_EQ(std::min(a.y, b.y), 5) << c.keepY << c.rotate << c.mirror;
    }
}

// A clear member prints in the background colour over the dark member below it; the layers'
// own colours play no part.
TEST_F(PrintPage, ClearCompositeMemberErasesWhatTheDarkOneDrew)
{
    Layer* second = Layer_GetOrCreate(w->layers, 1);
    line({{100000, 300000}, {700000, 300000}}, 200000);              // dark: y 5 to 15 at zoom 1
    line({{350000, 300000}, {450000, 300000}}, 100000, kFillRoundEnds, second); // clear: x 35 to 45, y 25 to 35
    Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
    ASSERT_GE(Cmpst_AppendEntry(c, layer, kCmpstDark, 0), 0);
    ASSERT_GE(Cmpst_AppendEntry(c, second, kCmpstClear, 0), 0);
    c->background = kCmpstClear;
    ASSERT_EQ(Disp_PrintComposite(w, &job), 1);
    EXPECT_EQ(pagePixel(40, 30), kGdiWhite) << "erased by the clear member";
    EXPECT_EQ(pagePixel(20, 30), kDrawInk) << "dark member in the job's draw colour";
    job.number = 7;
    EXPECT_EQ(Disp_PrintComposite(w, &job), 0) << "no such composite";
}

TEST_F(PrintPage, DarkCompositeBackgroundFillsTheWorldBox)
{
    Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
    ASSERT_GE(Cmpst_AppendEntry(c, layer, kCmpstDark, 0), 0);
    c->background = kCmpstDark;
    ASSERT_EQ(Disp_PrintComposite(w, &job), 1);
    EXPECT_EQ(pagePixel(0, 0), kDrawInk);
    EXPECT_EQ(pagePixel(79, 59), kDrawInk) << "the box is the page at zoom 1";
}

// Printing in the Panel editor changes palette entries 0 and 1 and the layer's colours for the
// pass; the screen's are back afterwards.
TEST_F(PrintPage, PanelPrintPutsThePaletteAndLayerColoursBack)
{
    w->editorMode = kEditorPanel;
    line({{100000, 300000}, {700000, 300000}}, 100000);
    // One step image where the board lies: the Panel editor shows the board only through images.
    Pnl_AddImage(Pnl_Create(w), 0, 0, 0.0);
    uint32_t before0 = Disp_PaletteColor(w, 0), before1 = Disp_PaletteColor(w, 1);
    int32_t colour = layer->colour, alt = layer->altColour;
    ASSERT_EQ(Disp_PrintLayer(w, &job), 1);
    EXPECT_EQ(Disp_PaletteColor(w, 0), before0);
    EXPECT_EQ(Disp_PaletteColor(w, 1), before1);
    EXPECT_EQ(layer->colour, colour);
    EXPECT_EQ(layer->altColour, alt);
    EXPECT_EQ(pagePixel(40, 30), kDrawInk) << "drawn in the job's draw colour";
}

TEST_F(PrintPage, BadJobsDrawNothing)
{
    PrintJob none = job;
    none.dc = nullptr;
    EXPECT_EQ(Disp_PrintLayer(w, &none), 0);
    none = job;
    none.scale = 0;
    EXPECT_EQ(Disp_PrintLayer(w, &none), 0);
    EXPECT_EQ(Disp_PrintLayer(w, nullptr), 0);
    EXPECT_EQ(Disp_PrintComposite(nullptr, &job), 0);
}

} // namespace
