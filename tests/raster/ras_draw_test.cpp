/*
 * Checks the drawing primitives pixel by pixel on a bitmap of 21 by 21 pixels: square strokes,
 * thin lines, clipping, strokes with a pen mask, and arcs. The origin is set so that pixel (c, r)
 * lies at world (100 c, 100 r), which lets expected pixels be read straight from the coordinates.
 * The fixture records the allocated total before each test and requires the same total after its
 * own cleanup, so a test must free any other bitmap it creates.
 */
#include "raster/ras_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/mem_alloc.h"
#include "model/aperture_base.h"

namespace {

constexpr int32_t kP = 100;

class RasDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        // Taken before the first allocation, so that the bitmap and the masks count towards the
        // balance checked in TearDown.
        before_ = Mem_DataTotal();
        ASSERT_EQ(Ras_NewBitmap(&b_, kP, 20 * kP, 20 * kP), kRasOk); // 21 x 21
        Ras_SetOrigin(b_, 0, 0);                                     // pixel (c, r) at world (100 c, 100 r)
    }
    void TearDown() override
    {
        Ras_FreeApertureMaskList(&masks_);
        Ras_FreeBitmap(&b_);
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    // The rows (lowest, highest) holding any set pixel.
    std::pair<int32_t, int32_t> rowRange() const
    {
        // A blank bitmap gives {-1, -1}. Gaps between the two rows go unnoticed.
        int32_t lo = -1, hi = -1;
        for (int32_t r = 0; r < b_->height; ++r) {
            if (Ras_FirstSetInRow(b_->rows[r], b_->bytesPerRow) < 0)
                continue;
            if (lo < 0)
                lo = r;
            hi = r;
        }
        return {lo, hi};
    }

    RasterBitmap* b_ = nullptr;
    ApertureMask* masks_ = nullptr;
    int before_ = 0;
};

// Square-ended strokes fill rows y - f/2 to y + f/2 + f mod 2: raster compares rely on exactly
// this coverage, so an odd height fills one row more than its pixel count.
TEST_F(RasDrawTest, SquareEndedHorizontalStrokeCoversTheStatedRows)
{
    struct Row {
        int32_t heightPixels;
        int32_t lo, hi;
    };
    // For a height of 3 about row 10 the rows are 10 - 1 = 9 to 10 + 1 + 1 = 12. Heights 2 and 4
    // give 9 to 11 and 8 to 12.
    const Row rows[] = {{3, 9, 12}, {2, 9, 11}, {4, 8, 12}};
    for (const Row& r : rows) {
        Ras_ClearBitmap(b_);
        int32_t h = r.heightPixels * kP;
        Ras_SquareSegment(b_, 2 * kP, 10 * kP, 15 * kP, 10 * kP, h, h, 1);
        EXPECT_EQ(rowRange(), std::make_pair(r.lo, r.hi)) << r.heightPixels << " pixels high";
        EXPECT_EQ(Ras_GetPixel(b_, 2, 10), 1);
        EXPECT_EQ(Ras_GetPixel(b_, 1, 10), 0) << "no stamp beyond the end";
    }
}

TEST_F(RasDrawTest, ThinLinesCoverTheirPixelPath)
{
    struct Row {
        int32_t x0, y0, x1, y1;
        int64_t pixels;
    };
    // Both end pixels count, so rows 0 to 5 make 6 pixels. The shallow line sets one pixel in each
    // of its 9 columns.
    const Row rows[] = {
        {0, 0, 0, 5, 6},         // same column
        {0, 3, 7, 3, 8},         // same row
        {0, 0, 4, 4, 5},         // 45 degrees: one pixel a row
        {0, 0, 8, 2, 9},         // shallow: runs of columns per row
        {-3, 2, 3, 2, 4},        // clipped to the bitmap: columns 0 to 3
    };
    for (const Row& r : rows) {
        Ras_ClearBitmap(b_);
        Ras_DrawThinLine(b_, r.x0 * kP, r.y0 * kP, r.x1 * kP, r.y1 * kP, 1);
        EXPECT_EQ(Ras_CountSet(b_), r.pixels) << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    }
}

TEST_F(RasDrawTest, ClipReportsWhichEndMoved)
{
    Box box{0, 100, 100, 0};
    struct Row {
        int32_t x0, y0, x1, y1;
        int result;
    };
    const Row rows[] = {
        {10, 10, 90, 90, kRasClipUnchanged}, {-50, 50, 50, 50, kRasClipStartMoved},
        {50, 50, 150, 50, kRasClipEndMoved}, {-50, 50, 150, 50, kRasClipBothMoved},
        {200, 200, 300, 300, kRasClipRejected},
    };
    for (const Row& r : rows) {
        // Clipping moves the ends in place, so it works on copies. After a rejection the
        // coordinates are not checked.
        int32_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
        EXPECT_EQ(Ras_ClipSegment(&box, &x0, &y0, &x1, &y1), r.result) << r.x0;
        if (r.result != kRasClipRejected) {
            EXPECT_TRUE(x0 >= 0 && x1 <= 100);
        }
    }
}

TEST_F(RasDrawTest, DiagonalStrokeWithASquareCoversTheSweptBand)
{
    ApertureMask* pen = Ras_MaskForTempPen(&masks_, b_, 3 * kP, kRasTempSquare);
    ASSERT_NE(pen, nullptr);
    // The pen stamped at 71 points along the segment is the band it sweeps.
    RasterBitmap* swept = nullptr;
    ASSERT_EQ(Ras_NewLike(&swept, b_), kRasOk);
    // Steps of 10 units are a tenth of a pixel: 70 of them lead from x 500 to 1200, while y climbs
    // from 500 to 900.
    for (int k = 0; k <= 70; ++k)
        Ras_StampAt(swept, pen, 5 * kP + k * 10, 5 * kP + int32_t(std::lround(k * 4.0 * kP / 70)), 1);
    Ras_ClearBitmap(b_);
    Ras_StrokeMask(b_, pen, 5 * kP, 5 * kP, 12 * kP, 9 * kP, 1, nullptr, nullptr);
    Ras_StampAt(b_, pen, 5 * kP, 5 * kP, 1);
    Ras_StampAt(b_, pen, 12 * kP, 9 * kP, 1);
    // Keeps only those swept pixels that the stroke also set. Pixels the stroke sets beyond the
    // band are not noticed by this check.
    Ras_And(swept, b_);
    RasterBitmap* check = nullptr;
    ASSERT_EQ(Ras_NewLike(&check, b_), kRasOk);
    // The band is stamped again because the And overwrote the first copy; equal counts mean
    // nothing was lost.
    for (int k = 0; k <= 70; ++k)
        Ras_StampAt(check, pen, 5 * kP + k * 10, 5 * kP + int32_t(std::lround(k * 4.0 * kP / 70)), 1);
    EXPECT_EQ(Ras_CountSet(swept), Ras_CountSet(check)) << "part of the swept band is missing";
    Ras_FreeBitmap(&swept);
    Ras_FreeBitmap(&check);
}

TEST_F(RasDrawTest, ArcStampsFollowTheCircle)
{
    ApertureMask* pen = Ras_MaskForTempPen(&masks_, b_, kP, kRasTempRound);
    ASSERT_NE(pen, nullptr);
    GeomPoint c{10 * kP, 10 * kP}, s{15 * kP, 10 * kP};
    // Equal start and end points give the full circle, not an empty arc. The result is 0 for an
    // arc that was drawn.
    EXPECT_EQ(Ras_StrokeArc(b_, pen, 1, s, s, c, 0, 0), 0);
    EXPECT_EQ(Ras_GetPixel(b_, 15, 10), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 5, 10), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 15), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 0);
    Ras_ClearBitmap(b_);
    GeomPoint top{10 * kP, 15 * kP};
    Ras_StrokeArc(b_, pen, 1, s, top, c, 0, 0); // a quarter, counter-clockwise
    // Pixel (14, 13) is 4 across and 3 up from the centre, exactly on the radius of 5. Going the
    // other way round would miss it and set (5, 10).
    EXPECT_EQ(Ras_GetPixel(b_, 14, 13), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 5, 10), 0);
    // This circle spans x 70000 to 90000, far outside the bitmap, and the call answers 1.
    EXPECT_EQ(Ras_StrokeArc(b_, pen, 1, GeomPoint{900 * kP, 0}, GeomPoint{900 * kP, 0}, GeomPoint{800 * kP, 0}, 0, 0), 1);
}

} // namespace
