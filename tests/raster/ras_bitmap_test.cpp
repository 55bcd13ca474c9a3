#include "raster/ras_bitmap.h"
#include "raster/ras_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"

namespace {

class RasBitmapTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        Ras_FreeBitmap(&b_);
        Ras_FreeBitmap(&c_);
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), before_) << "bitmap memory left allocated or freed with another size";
    }
    RasterBitmap* make(int32_t p, int32_t ww, int32_t wh)
    {
        RasterBitmap* b = nullptr;
        EXPECT_EQ(Ras_NewBitmap(&b, p, ww, wh), kRasOk);
        return b;
    }
    // The set pixels of a row as '#' and '.'.
    static std::string row(const RasterBitmap* b, int32_t y)
    {
        std::string s;
        for (int32_t x = 0; x < b->width; ++x)
            s += Ras_GetPixel(b, x, y) ? '#' : '.';
        return s;
    }

    RasterBitmap* b_ = nullptr;
    RasterBitmap* c_ = nullptr;
    int before_ = 0;
};

struct SizeRow {
    int32_t pixel, worldWidth, worldHeight;
    int32_t width, height, bytesPerRow;
};

TEST_F(RasBitmapTest, SizesRoundUpToOddPixelCounts)
{
    const SizeRow rows[] = {
        {1, 10, 10, 11, 11, 2}, // even counts gain one pixel
        {1, 9, 9, 9, 9, 2},     // odd counts stay
        {100, 150, 1, 3, 1, 1}, // partial pixels round up first
        {3, 0, 0, 1, 1, 1},     // an empty window is one pixel
    };
    for (const SizeRow& r : rows) {
        RasterBitmap* b = make(r.pixel, r.worldWidth, r.worldHeight);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, r.width) << r.worldWidth;
        EXPECT_EQ(b->height, r.height);
        EXPECT_EQ(b->bytesPerRow, r.bytesPerRow);
        EXPECT_EQ(b->worldWidth, r.width * r.pixel);
        EXPECT_EQ(b->halfWidth, (r.width / 2) * r.pixel);
        Ras_FreeBitmap(&b);
        EXPECT_EQ(b, nullptr);
    }
}

TEST_F(RasBitmapTest, OversizeOrInvalidRequestsAllocateNothing)
{
    RasterBitmap* b = reinterpret_cast<RasterBitmap*>(1);
    EXPECT_EQ(Ras_NewBitmap(&b, 1, 2000000000, 2000000000), kRasNoMemory); // would wrap a 32-bit size
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(Ras_NewBitmap(&b, 0, 10, 10), kRasNoMemory);
    EXPECT_EQ(Ras_NewBitmap(&b, 1, 100000, 100000), kRasNoMemory); // 1.25 GB: above the cap
    for (int n = 1; n <= 3; ++n) {
        Mem_FailAllocationAfter(n);
        EXPECT_EQ(Ras_NewBitmap(&b, 1, 100, 100), kRasNoMemory) << "allocation " << n;
        EXPECT_EQ(b, nullptr);
    }
}

TEST_F(RasBitmapTest, CentredBoxAndWorldToPixelRoundHalvesAwayFromZero)
{
    b_ = make(100, 500, 500);
    ASSERT_EQ(b_->width, 5);
    Ras_CentreAt(b_, 0, 0);
    EXPECT_EQ(b_->xmin, -200);
    EXPECT_EQ(b_->xmax, 200);
    EXPECT_EQ(b_->ymin, -200);
    EXPECT_EQ(b_->ymax, 200);
    const int32_t cases[][2] = {{-249, 0}, {-250, -1}, {-150, 1}, {200, 4}, {249, 4}, {250, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(Ras_WorldToPixel(b_, c[0], 0).x, c[1]) << c[0];
    EXPECT_EQ(Ras_PixelToWorld(b_, 1, 4).x, -100);
    EXPECT_EQ(Ras_PixelToWorld(b_, 1, 4).y, 200);
}

TEST_F(RasBitmapTest, SpanFillsTouchOnlyTheirBytesAndBits)
{
    struct Row {
        int32_t x0, x1;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {
        {3, 4, {0x18, 0x00, 0x00}},
        {5, 18, {0x07, 0xFF, 0xE0}},
        {0, 0, {0x80, 0x00, 0x00}},
        {7, 8, {0x01, 0x80, 0x00}},
        {0, 23, {0xFF, 0xFF, 0xFF}},
    };
    for (const Row& r : rows) {
        uint8_t line[3] = {};
        Ras_FillSpan(line, r.x0, r.x1, 1);
        EXPECT_EQ(std::vector<uint8_t>(line, line + 3), r.bytes) << r.x0 << ".." << r.x1;
        Ras_FillSpan(line, r.x0, r.x1, -1);
        EXPECT_EQ(std::vector<uint8_t>(line, line + 3), std::vector<uint8_t>(3, 0)) << "clear " << r.x0;
    }
}

TEST_F(RasBitmapTest, BoxesClampToTheBitmap)
{
    b_ = make(1, 11, 3);
    Ras_FillBox(b_, -5, 0, 0, 0, 1); // clamped right column 0
    EXPECT_EQ(row(b_, 0), "#..........");
    Ras_FillBox(b_, 9, 2, 40, 1, 1); // corners in any order, right side clamped
    EXPECT_EQ(row(b_, 1), ".........##");
    EXPECT_EQ(row(b_, 2), ".........##");
    Ras_FillBox(b_, 20, 0, 30, 2, 1); // wholly outside: nothing
    Ras_SetAll(b_);
    EXPECT_EQ(b_->rows[0][1], 0xE0) << "bits beyond the width stay clear";
}

TEST_F(RasBitmapTest, BooleanOperationsRefuseOtherSizesAndChangeNothing)
{
    b_ = make(1, 9, 9);
    c_ = make(1, 9, 11);
    Ras_SetPixel(b_, 2, 2, 1);
    Ras_SetPixel(c_, 2, 2, 1);
    EXPECT_EQ(Ras_Xor(b_, c_), 1);
    EXPECT_EQ(Ras_And(b_, c_), 1);
    EXPECT_EQ(Ras_Copy(b_, c_), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 2, 2), 1);
    EXPECT_EQ(Ras_GetPixel(c_, 2, 2), 1);
    EXPECT_EQ(Ras_Xor(b_, b_), 0);
    EXPECT_EQ(Ras_GetPixel(b_, 2, 2), 0) << "XOR with itself clears";
}

TEST_F(RasBitmapTest, BlockSearchAndFirstSetPixel)
{
    b_ = make(1, 21, 9);
    RasPoint at{};
    EXPECT_EQ(Ras_FindBlock(b_, 1, 1, &at), 0);
    Ras_FillBox(b_, 10, 3, 12, 4, 1); // a 3 x 2 patch
    EXPECT_EQ(Ras_FindBlock(b_, 1, 1, &at), 1);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 3);
    EXPECT_EQ(Ras_FindBlock(b_, 3, 3, &at), 0);
    Ras_FillBox(b_, 10, 5, 12, 5, 1);
    EXPECT_EQ(Ras_FindBlock(b_, 3, 3, &at), 1);
    EXPECT_EQ(at.x, 10);
    at = RasPoint{0, 0};
    EXPECT_EQ(Ras_FindFirstSet(b_, &at), 1);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 3);
}

TEST_F(RasBitmapTest, TracingAnIsolatedPixelStaysOnIt)
{
    b_ = make(1, 7, 7);
    Ras_SetPixel(b_, 3, 3, 1);
    RasPoint p{};
    int d = 0;
    ASSERT_EQ(Ras_TraceStart(b_, &p, &d), 1);
    EXPECT_EQ(d, 5);
    for (int i = 0; i < 4; ++i) {
        RasPoint q = Ras_TraceStep(b_, &p, &d);
        EXPECT_EQ(q.x, 3);
        EXPECT_EQ(q.y, 3);
    }
}

TEST_F(RasBitmapTest, RunLengthsAlternateFromTheFirstValue)
{
    b_ = make(1, 11, 1);
    Ras_FillSpanClamped(b_, 0, 2, 4, 1);
    int first = -1;
    RasRunPool pool{};
    RasRun* runs = Ras_RowRunsForward(&pool, b_, 0, &first);
    std::vector<int32_t> got;
    for (RasRun* r = runs; r; r = r->next)
        got.push_back(r->length);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(got, (std::vector<int32_t>{2, 3, 6}));
    Ras_ReleaseRuns(&pool, runs);
    runs = Ras_RowRunsBackward(&pool, b_, 0, &first);
    EXPECT_EQ(pool.free, nullptr) << "the three nodes handed back are used again";
    got.clear();
    for (RasRun* r = runs; r; r = r->next)
        got.push_back(r->length);
    EXPECT_EQ(got, (std::vector<int32_t>{6, 3, 2}));
    Ras_ReleaseRuns(&pool, runs);
    Ras_FreeRunPool(&pool);
    runs = Ras_ColumnRunsUp(nullptr, b_, 3, &first);
    EXPECT_EQ(first, 1);
    Ras_ReleaseRuns(nullptr, runs);
}

// The mirror runs about the width: column x lands at width - 1 - x and nothing passes the width.
TEST_F(RasBitmapTest, MirrorReflectsAboutTheWidthNotThePaddedRow)
{
    b_ = make(1, 11, 1);
    Ras_SetPixel(b_, 0, 0, 1);
    Ras_SetPixel(b_, 3, 0, 1);
    ASSERT_EQ(Ras_MirrorCopy(&c_, b_), kRasOk);
    EXPECT_EQ(row(c_, 0), ".......#..#");
    EXPECT_EQ(c_->rows[0][1] & 0x1F, 0) << "no pixel beyond the width";
}

TEST_F(RasBitmapTest, FlipRotateAndPaste)
{
    b_ = make(1, 5, 5);
    Ras_SetPixel(b_, 1, 0, 1);
    ASSERT_EQ(Ras_FlipCopy(&c_, b_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(c_, 1, 4), 1);
    Ras_ClearBitmap(c_);
    EXPECT_EQ(Ras_RotateInto(c_, b_, 90), 0);
    EXPECT_EQ(Ras_GetPixel(c_, 4, 1), 1); // (H - y, x)
    RasterBitmap* big = make(1, 21, 9);
    EXPECT_EQ(Ras_PasteCentred(big, b_), 1);
    EXPECT_EQ(Ras_GetPixel(big, 9, 2), 1); // byte 1, row 2
    EXPECT_EQ(Ras_PasteCentred(b_, big), 0);
    Ras_FreeBitmap(&big);
}

TEST_F(RasBitmapTest, MovingARegionTakesItsEightConnectedPixels)
{
    b_ = make(1, 9, 9);
    c_ = make(1, 9, 9);
    Ras_SetPixel(b_, 2, 2, 1);
    Ras_SetPixel(b_, 3, 3, 1); // diagonal neighbour: same region
    Ras_SetPixel(b_, 6, 6, 1); // another region
    RasPoint lo{}, hi{};
    ASSERT_EQ(Ras_MoveRegion(b_, c_, 2, 2, &lo, &hi), 1);
    EXPECT_EQ(lo.x, 2);
    EXPECT_EQ(hi.y, 3);
    EXPECT_EQ(Ras_GetPixel(b_, 3, 3), 0);
    EXPECT_EQ(Ras_GetPixel(c_, 3, 3), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 6, 6), 1);
    EXPECT_EQ(Ras_MoveRegion(b_, c_, 0, 0, &lo, &hi), 0);
}

TEST_F(RasBitmapTest, CountAndClearEmptiesTheBitmap)
{
    b_ = make(1, 21, 3);
    Ras_FillBox(b_, 0, 0, 20, 2, 1);
    EXPECT_EQ(Ras_CountSet(b_), 63);
    EXPECT_EQ(Ras_CountAndClear(b_), 63);
    EXPECT_EQ(Ras_CountSet(b_), 0);
}

TEST_F(RasBitmapTest, TilesRunLeftToRightThenUp)
{
    b_ = make(10, 100, 100); // 11 x 11 pixels, 110 units
    EXPECT_EQ(Ras_SetOrigin(b_, 0, 0), kRasTilePlaced);
    EXPECT_EQ(Ras_NextTile(b_, 0, 150, 150, 10), kRasTilePlaced);
    EXPECT_EQ(b_->xmin, 100);
    EXPECT_EQ(Ras_NextTile(b_, 0, 150, 150, 10), kRasTilePlaced);
    EXPECT_EQ(b_->xmin, 0);
    EXPECT_EQ(b_->ymin, 100);
    EXPECT_EQ(Ras_NextTile(b_, 0, 150, 150, 10), kRasTilePlaced);
    EXPECT_EQ(Ras_NextTile(b_, 0, 150, 150, 10), kRasTileDone);
}

TEST_F(RasBitmapTest, OutlineBandSurroundsTheContent)
{
    b_ = make(1, 11, 11);
    Ras_FillBox(b_, 4, 4, 6, 6, 1);
    ASSERT_EQ(Ras_OutlineBand(&c_, b_, 1), 1);
    EXPECT_EQ(row(c_, 4), "...#####...");
    EXPECT_EQ(row(c_, 5), "..##...##..");
    EXPECT_EQ(row(c_, 7), "..#######..");
}

} // namespace
