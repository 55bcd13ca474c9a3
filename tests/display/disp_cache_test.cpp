// The pass's GDI cache and colour rules: the polyline batch, width-pen recycling, palette and
// custom pens, contrast colours and the small geometric helpers of the primitives.
#include <cmath>
#include <vector>

#include "display/disp_draw.h"
#include "display/disp_scene.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Each test starts with a pass context already opened on the scene's device context, so the cache,
// pens and batch under test are those of a live draw pass.
class DispCache : public DispScene {
protected:
    void SetUp() override
    {
        // The scene comes first because the context is built from its w and dc; TearDown goes the
        // other way round and frees the context while the scene still exists.
        DispScene::SetUp();
        Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 1, 1);
    }
    void TearDown() override
    {
        Disp_FreeDrawContext(&ctx);
        DispScene::TearDown();
    }
    DrawCtx ctx {};
    ViewXform xf {};
    GdiCache cache {};
};

TEST_F(DispCache, SelectingTheSamePenTwiceKeepsTheBatch)
{
    GdiPen* pen = Disp_PalettePen(w, &cache, 2);
    Disp_SelectPenCached(&cache, dc, pen);
    GdiPoint line[2] = {{10, 10}, {50, 10}};
    Disp_BatchPolyline(&cache, dc, line, 2);
    // Reselecting the current pen must leave the queued line pending, which is why the pixel at
    // (20, 10), in the middle of that line, is still background afterwards.
    Disp_SelectPenCached(&cache, dc, pen);
    EXPECT_EQ(cache.batchLines, 1) << "the same pen: nothing flushed";
    EXPECT_EQ(at(20, 10), kSceneBackground);
    Disp_SelectPenCached(&cache, dc, Disp_PalettePen(w, &cache, 4));
    EXPECT_EQ(cache.batchLines, 0);
    EXPECT_EQ(at(20, 10), 0x00FF00u) << "a new pen draws the batch first, in the old pen";
}

TEST_F(DispCache, BatchFlushesAtTwentyPolylinesAndLongPolylinesGoStraightOut)
{
    Disp_SelectPenCached(&cache, dc, Disp_PalettePen(w, &cache, 2));
    GdiPoint line[2] = {{0, 0}, {5, 0}};
    for (int i = 0; i < 20; ++i)
        Disp_BatchPolyline(&cache, dc, line, 2);
    // A full batch is not flushed when it reaches twenty; the flush waits for the next polyline,
    // which is then counted as the first of a new batch.
    EXPECT_EQ(cache.batchLines, 20);
    Disp_BatchPolyline(&cache, dc, line, 2);
    EXPECT_EQ(cache.batchLines, 1) << "the twenty-first polyline starts a new batch";
    // One point more than a batch can hold. The x values alternate between 0 and 1, and the two
    // points still counted at the end belong to the short line queued before.
    std::vector<GdiPoint> longLine(kBatchPoints + 1);
    for (size_t i = 0; i < longLine.size(); ++i)
        longLine[i] = GdiPoint {static_cast<int32_t>(i % 2), 50};
    Disp_BatchPolyline(&cache, dc, longLine.data(), static_cast<int32_t>(longLine.size()));
    EXPECT_EQ(cache.batchLines, 1) << "16,001 points are drawn directly, not batched";
    EXPECT_EQ(cache.batchPoints, 2);
}

TEST_F(DispCache, SixthWidthRecyclesTheNewestWidthPen)
{
    GdiPen* pens[5];
    for (int i = 0; i < 5; ++i)
        pens[i] = Disp_WidthPen(&cache, 3 + i, 0x00FF00);
    EXPECT_EQ(Disp_WidthPen(&cache, 4, 0x00FF00), pens[1]) << "an existing width and colour is reused";
    EXPECT_EQ(cache.widthPenCount, 5);
    // Widths 3 to 7 have filled all five slots, so width 20 takes over the pen of width 7.
    Disp_WidthPen(&cache, 20, 0x00FF00);
    EXPECT_EQ(cache.widthPenCount, 5);
    EXPECT_EQ(cache.widthPens->width, 20) << "the head, the pen made last, is rebuilt";
    // The loop stops at width 6, because asking for width 7 again would recycle a pen once more.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Disp_WidthPen(&cache, 3 + i, 0x00FF00), pens[i]) << "the four older pens stay";
}

TEST_F(DispCache, ClearColourOutsideThePaletteUsesOneCustomPen)
{
    ctx.clearPen = 0x123456;
    Disp_UseClearColor(&ctx);
    GdiPen* custom = cache.customPen;
    ASSERT_NE(custom, nullptr);
    Disp_UseClearColor(&ctx);
    EXPECT_EQ(cache.customPen, custom) << "made once per pass";
    EXPECT_EQ(ctx.drawPen, 0x123456u);
    ctx.clearPen = Disp_PaletteColor(w, 5);
    Disp_UseClearColor(&ctx);
    EXPECT_EQ(Gdi_GetCurrentPen(dc), Disp_PalettePen(w, &cache, 5)) << "a palette colour takes the palette pen";
}

TEST_F(DispCache, ContrastColourStandsOutFromTheDrawColour)
{
    // In the first three rows a channel of 180 or more turns to 0 and one of 150 or less to 255:
    // (200, 150, 180) gives (0, 255, 0). By that pattern the grey (192, 192, 192) would give
    // black, but red is expected, and the background colour is returned unchanged.
    struct Row {
        GdiColor draw;
        GdiColor contrast;
    } rows[] = {
        {Gdi_Rgb(255, 0, 0), Gdi_Rgb(0, 255, 255)},
        {Gdi_Rgb(200, 150, 180), Gdi_Rgb(0, 255, 0)},
        {Gdi_Rgb(200, 200, 150), Gdi_Rgb(0, 0, 255)},
        {Gdi_Rgb(192, 192, 192), Gdi_Rgb(255, 0, 0)},
        {kSceneBackground, kSceneBackground},
    };
    for (const Row& r : rows) {
        ctx.drawPen = r.draw;
        EXPECT_EQ(Disp_ContrastColor(w, &ctx), r.contrast) << std::hex << r.draw;
    }
}

TEST_F(DispCache, MonochromeDevicesDrawPensBlack)
{
    // One bit per pixel is what makes this device monochrome; the test opens its own context on it
    // because the fixture's is bound to the scene's.
    GdiBitmap* mono = Gdi_CreateBitmap(16, 16, 1);
    GdiDC* monoDc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* old = Gdi_SelectBitmap(monoDc, mono);
    DrawCtx m {};
    ViewXform mx {};
    GdiCache mc {};
    Disp_InitDrawContext(w, &m, monoDc, &mx, &mc, kModeDraw, 1, 1);
    ColorObjects objects {};
    Disp_UseLayerColors(layer, &m, &objects);
    EXPECT_EQ(m.drawPen, kGdiBlack);
    EXPECT_EQ(m.drawBrush, Disp_PaletteColor(w, layer->altColour)) << "brushes keep their colour";
    EXPECT_EQ(m.outline, kGdiBlack);
    Disp_DeleteColorObjects(&m, &objects);
    Disp_FreeDrawContext(&m);
    Gdi_SelectBitmap(monoDc, old);
    Gdi_DeleteDC(monoDc);
    Gdi_DeleteBitmap(mono);
}

TEST_F(DispCache, QuarterTurnViewCullsAgainstASquareBox)
{
    // The rotation is set before a second context is opened, since the fixture's own was
    // initialised without it.
    w->settings->viewRotation = 90;
    DrawCtx r {};
    ViewXform rx {};
    GdiCache rc {};
    Disp_InitDrawContext(w, &r, dc, &rx, &rc, kModeDraw, 1, 1);
    // The sides are widened to 64 bits before subtracting, so extreme cull coordinates cannot
    // overflow.
    EXPECT_EQ(int64_t {r.cull.xmax} - r.cull.xmin, int64_t {r.cull.ymax} - r.cull.ymin);
    EXPECT_EQ(int64_t {r.cull.xmax} - r.cull.xmin, kSceneWidth * kUnitsPerPixel) << "the longer side is kept";
    Disp_FreeDrawContext(&r);
}

TEST(DispGeometry, SplitWidthSpansTheWholeWidth)
{
    // From width 3 up, the two parts and the centre pixel add up to the width: 10 is 5 + 1 + 4.
    // Width 2 gives 1 and 1, the same as width 3.
    struct Row {
        int32_t width, first, second;
    } rows[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 2}, {10, 5, 4}};
    for (const Row& r : rows) {
        // No row expects -1, so a result left unwritten would fail.
        int32_t a = -1, b = -1;
        Disp_SplitWidth(r.width, &a, &b);
        EXPECT_EQ(a, r.first) << r.width;
        EXPECT_EQ(b, r.second) << r.width;
    }
}

TEST(DispGeometry, EvenOutSquareMakesEqualSpans)
{
    struct Row {
        int32_t l, t, r, b;
    } rows[] = {{0, 0, 10, 10}, {0, 0, 11, 10}, {0, 0, 12, 10}, {0, 0, 10, 13}, {5, 5, 9, 12}};
    for (const Row& row : rows) {
        // The corners are adjusted in place, so copies keep the row intact for the failure
        // message. Only equal spans are required, not a particular size.
        int32_t l = row.l, t = row.t, r = row.r, b = row.b;
        Disp_EvenOutSquare(&l, &t, &r, &b);
        EXPECT_EQ(r - l, b - t) << row.l << " " << row.t << " " << row.r << " " << row.b;
    }
}

TEST(DispGeometry, ChordSectorKeepsChordsWithinTheTolerance)
{
    EXPECT_DOUBLE_EQ(Disp_ChordSectorAngle(10, 8), 0.01) << "radius below twice the tolerance";
    double a = Disp_ChordSectorAngle(1000000, 12700);
    // The sagitta, the largest gap between chord and arc, is r(1 - cos(a/2)), with the angle in
    // degrees. Here 1 - cos(a/2) must be 0.0127, so a is about 18.3 degrees.
    double sagitta = 1000000 * (1 - std::cos(a / 2 * kGeomDegToRad));
    EXPECT_NEAR(sagitta, 12700, 1.0);
}

} // namespace
