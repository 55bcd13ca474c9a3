// Flashes: pixel, bitmap and vector forms, the clear parts of an aperture, and the flash cache
// keeping one bitmap per aperture and scale.
#include <cstdlib>

#include "display/disp_scene.h"
#include "support/gdi_golden.h"

namespace {

constexpr GdiColor kRed = 0x0000FF;

using DispFlash = DispScene;

// Counts the positions at which two pictures differ. It stops at the end of the shorter one, so it
// means something only for pictures of equal size.
int64_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int64_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

TEST_F(DispFlash, PixelBitmapAndVectorFlashes)
{
    int32_t tiny = addAperture(kApTypeRound, px(0.4), px(0.4));   // under a pixel: one pixel
    int32_t round = addAperture(kApTypeRound, px(9), px(9));      // a bitmap
    int32_t square = addAperture(kApTypeSquare, px(12), px(12));  // a bitmap
    // The view is 200 pixels wide, a quarter is 50, and 70 lies above that.
    int32_t wide = addAperture(kApTypeRound, px(70), px(70));     // wider than a quarter view: vectors
    flash(tiny, px(-80), px(60));
    for (int i = 0; i < 4; ++i) {
        flash(round, px(-80 + 15 * i), px(40));
        flash(square, px(-80 + 18 * i), px(15));
    }
    flash(wide, px(50), px(-25));
    render();
    EXPECT_TRUE(MatchesGolden(dc, "disp_flashes"));
    // The flash at (-80, 60) is pixel (20, 15). It is probed by itself because a single lost pixel
    // is easy to overlook in a large picture.
    EXPECT_EQ(at(100 - 80, 75 - 60), kRed) << "the one-pixel flash";
    EXPECT_EQ(countColor(kRed) > 0, true);
}

TEST_F(DispFlash, BitmapFlashCoincidesWithTheVectorFlash)
{
    int32_t round = addAperture(kApTypeRound, px(9), px(9));
    int32_t square = addAperture(kApTypeSquare, px(12), px(7));
    for (int i = 0; i < 5; ++i) {
        // The extra 3,000 units shift each flash by a further 0.3 pixel, and the squares move by
        // 0.25. The two forms are thus compared at several fractions of a pixel, where rounding
        // could set them apart.
        flash(round, px(-80 + 31 * i) + 3000 * i, px(30));
        flash(square, px(-80 + 29 * i), px(-30) - 2500 * i);
    }
    // 0 allows bitmaps and 1 forbids them, so the same records are drawn in both forms.
    render(0);
    std::vector<uint32_t> blitted = pixels();
    render(1);
    std::vector<uint32_t> vectors = pixels();
    // Within a pixel: at most the rim of each flash may differ.
    EXPECT_LE(differing(blitted, vectors), 10 * 40);
    // Two empty pictures would agree perfectly. The vector picture must therefore hold more red
    // than the tolerance of 400, which is ten flashes with 40 rim pixels each.
    EXPECT_GT(countColor(kRed), 10 * 40);
}

TEST_F(DispFlash, ClearItemsOfAnApertureShowAsHoles)
{
    // The outer radius is 10 pixels and that of the hole 4, so the probe 7 pixels from the centre
    // lies on the ring.
    int32_t ring = addAperture(kApTypeRound, px(20), px(20), px(8));
    flash(ring, 0, 0);
    for (int noBitmaps : {0, 1}) {
        render(noBitmaps);
        EXPECT_EQ(at(100, 75), kSceneBackground) << "the hole, bitmaps forbidden: " << noBitmaps;
        EXPECT_EQ(at(100 + 7, 75), kRed) << "the ring, bitmaps forbidden: " << noBitmaps;
    }
}

TEST_F(DispFlash, CacheRendersABitmapOncePerApertureAndScale)
{
    int32_t round = addAperture(kApTypeRound, px(9), px(9));
    // Steps of 9 pixels from -90 to 81 keep all twenty flashes inside the view.
    for (int i = 0; i < 20; ++i)
        flash(round, px(-90 + 9 * i), 0);
    // The counter is read before the first render, and the checks use the difference from it, so
    // its starting value doesn't matter.
    int64_t first = Disp_FlashBitmapsRendered(w);
    render();
    EXPECT_EQ(Disp_FlashBitmapsRendered(w), first + 1) << "twenty flashes, one bitmap";
    render();
    EXPECT_EQ(Disp_FlashBitmapsRendered(w), first + 1) << "the next pass at the same scale reuses it";
    // Half the world in the same window doubles the scale: the aperture grows from 9 pixels to 18
    // and the cached bitmap no longer fits.
    ASSERT_EQ(View_SetWorldSize(w, kSceneWidth * kUnitsPerPixel / 2, kSceneHeight * kUnitsPerPixel / 2, 0), 1);
    View_SetVisibleBox(w);
    render();
    EXPECT_EQ(Disp_FlashBitmapsRendered(w), first + 2) << "a new scale makes a new bitmap";
}

TEST_F(DispFlash, NullAndUnknownApertureIndexesDrawNothing)
{
    flash(-1, 0, 0);
    flash(4000, px(10), 0); // no aperture at this index
    render();
    EXPECT_EQ(countColor(kRed), 0);
}

TEST_F(DispFlash, TransparentViewXorsOverlappingFlashes)
{
    w->settings->transparentMode = 1;
    int32_t round = addAperture(kApTypeRound, px(20), px(20));
    // The first circle covers columns -10 to 10 about the centre and the second -5 to 15. Column 2
    // lies in both, column -8 in the first only.
    flash(round, 0, 0);
    flash(round, px(5), 0);
    render();
    EXPECT_EQ(at(100 + 2, 75), kSceneBackground) << "red XOR red where both flashes lie";
    EXPECT_EQ(at(100 - 8, 75), kRed);
    w->settings->transparentMode = 0;
    render();
    EXPECT_EQ(at(100 + 2, 75), kRed) << "without the transparent view the later flash paints over";
}

} // namespace
