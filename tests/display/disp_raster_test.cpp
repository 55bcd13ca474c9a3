// Raster bitmaps of the layer compare in the view: set pixels drawn as the world squares they
// cover, and a region grown or shrunk by a brush along its outline before it is shown.
#include "display/disp_raster.h"
#include "display/disp_scene.h"
#include "raster/ras_region.h"

namespace {

constexpr int32_t kRasterPixel = 20000; // two screen pixels

class DispRaster : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        ASSERT_EQ(Ras_NewBitmap(&bitmap, kRasterPixel, 21 * kRasterPixel, 21 * kRasterPixel), kRasOk);
        Ras_CentreAt(bitmap, 0, 0); // column and row 10 lie on the view's centre
    }
    void TearDown() override
    {
        Ras_FreeApertureMaskList(&masks);
        Ras_FreeBitmap(&bitmap);
        DispScene::TearDown();
    }

    // The square of set pixels from column and row c - half to c + half.
    void square(int32_t half) { Ras_FillBox(bitmap, 10 - half, 10 - half, 10 + half, 10 + half, 1); }

    // The drawn pixels along the view's middle row.
    int32_t widthOnMiddleRow()
    {
        int32_t n = 0;
        for (int32_t x = 0; x < kSceneWidth; ++x)
            n += at(x, 75) != kSceneBackground;
        return n;
    }

    RasterBitmap* bitmap = nullptr;
    ApertureMask* masks = nullptr;
};

TEST_F(DispRaster, SetPixelsCoverTheirWorldSquares)
{
    square(2); // columns 8 to 12: world -50,000 to 50,000, screen 95 to 105
    clear();
    EXPECT_EQ(Disp_DrawRasterBitmap(w, bitmap, kModeDraw), 1);
    EXPECT_EQ(at(96, 75), Disp_PaletteColor(w, layer->altColour)) << "the current layer's draw colour";
    EXPECT_EQ(at(103, 70), Disp_PaletteColor(w, layer->altColour));
    EXPECT_EQ(at(93, 75), kSceneBackground);
    EXPECT_EQ(widthOnMiddleRow(), 11) << "screen 95 to 105, both edges of the outline";
}

struct StampCase {
    int32_t half;  // the source square
    int value;     // 1 grow, -1 shrink
    int wider;     // the shown region is wider (1) or narrower (-1) than the source
    const char* what;
};

const StampCase kStamps[] = {
    {2, 1, 1, "grown by a 3-pixel square brush"},
    {4, -1, -1, "shrunk by a 3-pixel square brush"},
};

class DispRasterStamp : public DispRaster, public ::testing::WithParamInterface<StampCase> {};

TEST_P(DispRasterStamp, StampedRegionIsShownAndTheSourceKept)
{
    const StampCase& c = GetParam();
    square(c.half);
    clear();
    Disp_DrawRasterBitmap(w, bitmap, kModeDraw);
    int32_t source = widthOnMiddleRow();
    int64_t sourcePixels = Ras_CountSet(bitmap);
    ApertureMask* brush = Ras_MaskForTempPen(&masks, bitmap, 3 * kRasterPixel, kRasTempSquare);
    ASSERT_NE(brush, nullptr);
    clear();
    EXPECT_EQ(Disp_DrawStampedRegion(w, bitmap, brush, c.value, kModeDraw), 1) << c.what;
    int32_t shown = widthOnMiddleRow();
    EXPECT_GT(shown, 0) << c.what;
    EXPECT_EQ(shown > source ? 1 : (shown < source ? -1 : 0), c.wider) << c.what << ": " << shown << " vs " << source;
    EXPECT_EQ(Ras_CountSet(bitmap), sourcePixels) << c.what << ": the source is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Stamps, DispRasterStamp, ::testing::ValuesIn(kStamps));

TEST_F(DispRaster, EmptySourceShowsNothing)
{
    ApertureMask* brush = Ras_MaskForTempPen(&masks, bitmap, 3 * kRasterPixel, kRasTempSquare);
    clear();
    EXPECT_EQ(Disp_DrawStampedRegion(w, bitmap, brush, 1, kModeHighlight), 0);
    EXPECT_EQ(countColor(kSceneHighlight), 0);
    EXPECT_EQ(Disp_DrawStampedRegion(w, nullptr, brush, 1, kModeHighlight), 0);
}

// Highlighting a region twice in the drag mode leaves the window as it was.
TEST_F(DispRaster, DragOfARegionDrawnTwiceRestoresTheWindow)
{
    square(3);
    render();
    std::vector<uint32_t> before = pixels();
    Disp_DrawRasterBitmap(w, bitmap, kModeDrag);
    EXPECT_NE(pixels(), before);
    Disp_DrawRasterBitmap(w, bitmap, kModeDrag);
    EXPECT_EQ(pixels(), before);
}

} // namespace
