/*
 * Checks region fill, region move and the brush operations on bitmaps drawn as text. picture()
 * turns lines into pixels and dump() turns pixels back into lines, so results read like the input.
 * The masked fill is also compared with a plain breadth-first search on random bitmaps, and its
 * queue is driven directly past its first capacity. Bitmaps and brushes belong to the fixture:
 * tests work with raw pointers, and TearDown frees them before comparing the allocation total.
 */
#include "raster/ras_region.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/mem_alloc.h"

namespace {

// Pictures are drawn top row first; '#' is a set pixel. Row 0 of the bitmap is the picture's last line.
class RasRegionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        Ras_FreeApertureMaskList(&masks_);
        for (RasterBitmap*& b : bitmaps_)
            Ras_FreeBitmap(&b);
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    // width and height odd, as every raster bitmap.
    RasterBitmap* make(int32_t width, int32_t height)
    {
        // The extent passed is one less than the pixels wanted: with a pixel size of 1, make(31,
        // 25) passes 30 and 24.
        RasterBitmap* b = nullptr;
        EXPECT_EQ(Ras_NewBitmap(&b, 1, width - 1, height - 1), kRasOk);
        bitmaps_.push_back(b);
        return b;
    }
    RasterBitmap* picture(const std::vector<std::string>& lines)
    {
        RasterBitmap* b = make(int32_t(lines[0].size()), int32_t(lines.size()));
        // Line i goes to row size - 1 - i, so in a picture of 7 lines the first becomes row 6. A
        // character other than '#' gives a clear pixel.
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t x = 0; x < lines[i].size(); ++x)
                Ras_SetPixel(b, int32_t(x), int32_t(lines.size() - 1 - i), lines[i][x] == '#' ? 1 : 0);
        return b;
    }
    static std::vector<std::string> dump(const RasterBitmap* b)
    {
        std::vector<std::string> out;
        for (int32_t y = b->height - 1; y >= 0; --y) {
            std::string line;
            for (int32_t x = 0; x < b->width; ++x)
                line += Ras_GetPixel(b, x, y) ? '#' : '.';
            out.push_back(line);
        }
        return out;
    }
    static int64_t count(const RasterBitmap* b)
    {
        int64_t n = 0;
        for (int32_t y = 0; y < b->height; ++y)
            for (int32_t x = 0; x < b->width; ++x)
                n += Ras_GetPixel(b, x, y);
        return n;
    }
    const ApertureMask* squareBrush(const RasterBitmap* b, int32_t pixels)
    {
        // The brush joins masks_ and lives until TearDown, so tests must not free it. Its size is
        // given in the bitmap's units, hence the factor pixelSize.
        return Ras_MaskForTempPen(&masks_, b, pixels * b->pixelSize, kRasTempSquare);
    }

    std::vector<RasterBitmap*> bitmaps_;
    ApertureMask* masks_ = nullptr;
    int before_ = 0;
};

// A plain 8-connected breadth-first fill, the oracle for the masked fill.
std::vector<std::pair<int32_t, int32_t>> oracleRegion(const RasterBitmap* b, int32_t sx, int32_t sy)
{
    std::vector<char> seen(size_t(b->width) * b->height, 0);
    std::vector<std::pair<int32_t, int32_t>> out;
    std::deque<std::pair<int32_t, int32_t>> q{{sx, sy}};
    // The seed is taken without looking at its pixel, so the caller must have set it.
    seen[size_t(sy) * b->width + sx] = 1;
    while (!q.empty()) {
        // Copied, not referenced: pop_front() destroys the front element.
        auto [x, y] = q.front();
        q.pop_front();
        out.emplace_back(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int32_t nx = x + dx, ny = y + dy;
                // The bounds test comes first because the index into seen is valid only inside the
                // bitmap. Pixels are marked when queued, not when popped, so none enters the
                // result twice and its size is the region's pixel count.
                if (!Ras_InBounds(b, nx, ny) || seen[size_t(ny) * b->width + nx] || !Ras_GetPixel(b, nx, ny))
                    continue;
                seen[size_t(ny) * b->width + nx] = 1;
                q.emplace_back(nx, ny);
            }
    }
    return out;
}

TEST_F(RasRegionTest, SinglePixelIsTakenWithItsOwnBox)
{
    RasterBitmap* b = picture({".....", "..#..", "....."});
    RasPoint lo{}, hi{};
    ASSERT_EQ(Ras_FillRegion(b, 2, 1, &lo, &hi), 1);
    EXPECT_EQ(lo.x, 2);
    EXPECT_EQ(lo.y, 1);
    EXPECT_EQ(hi.x, 2);
    EXPECT_EQ(hi.y, 1);
    EXPECT_EQ(dump(b), (std::vector<std::string>{".....", ".....", "....."}));
}

TEST_F(RasRegionTest, DiagonalChainIsOneRegion)
{
    // The first line is row 4, so the seed (0, 4) is the top left pixel. The pixels touch at
    // corners alone; a 4-connected fill would take one and stop.
    RasterBitmap* b = picture({"#....", ".#...", "..#..", "...#.", "....#"});
    RasPoint lo{}, hi{};
    ASSERT_EQ(Ras_FillRegion(b, 0, 4, &lo, &hi), 1);
    EXPECT_EQ(count(b), 0);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(hi.x, 4);
    EXPECT_EQ(hi.y, 4);
}

// The fixture with a hole: the ring goes, the island inside the hole stays and widens nothing.
TEST_F(RasRegionTest, RingIsTakenAndTheIslandInItsHoleStays)
{
    // The seed (1, 1) is the ring's lower left corner. The island at (4, 3) has clear pixels all
    // round, so no 8-connected step reaches it.
    RasterBitmap* b = picture({
        ".........",
        ".#######.",
        ".#.....#.",
        ".#..#..#.",
        ".#.....#.",
        ".#######.",
        ".........",
    });
    RasPoint lo{}, hi{};
    ASSERT_EQ(Ras_FillRegion(b, 1, 1, &lo, &hi), 1);
    EXPECT_EQ(dump(b), (std::vector<std::string>{
                           ".........",
                           ".........",
                           ".........",
                           "....#....",
                           ".........",
                           ".........",
                           ".........",
                       }));
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(lo.y, 1);
    EXPECT_EQ(hi.x, 7);
    EXPECT_EQ(hi.y, 5);
}

TEST_F(RasRegionTest, ClearSeedIsTakenAndItsSetNeighboursStillGo)
{
    // The seed (2, 2) is clear, yet Ras_FillRegion starts there and answers 1; Ras_MoveRegion
    // refuses such a seed. The box counts the seed too, hence lo is (2, 2) and not (3, 3).
    RasterBitmap* b = picture({".....", "...#.", ".....", "....."," #..."});
    RasPoint lo{}, hi{};
    ASSERT_EQ(Ras_FillRegion(b, 2, 2, &lo, &hi), 1);
    EXPECT_EQ(Ras_GetPixel(b, 3, 3), 0) << "diagonal neighbour of the clear seed";
    EXPECT_EQ(Ras_GetPixel(b, 1, 0), 1) << "not connected to the seed";
    EXPECT_EQ(lo.x, 2);
    EXPECT_EQ(lo.y, 2);
    EXPECT_EQ(hi.x, 3);
    EXPECT_EQ(hi.y, 3);
}

// The neighbour masks leave out directions that others probe; a fault there leaves pixels behind.
TEST_F(RasRegionTest, MaskedFillTakesExactlyTheEightConnectedRegionOnRandomBitmaps)
{
    // A fixed seed repeats the same bitmaps in each run. The C++ standard fixes the numbers of
    // mt19937, but not those of the library's distributions.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        RasterBitmap* b = make(31, 25);
        int density = 35 + round % 4 * 10; // 35 to 65 percent
        for (int32_t y = 0; y < b->height; ++y)
            for (int32_t x = 0; x < b->width; ++x)
                Ras_SetPixel(b, x, y, int(rng() % 100) < density ? 1 : 0);
        int32_t sx = int32_t(rng() % 31), sy = int32_t(rng() % 25);
        Ras_SetPixel(b, sx, sy, 1);
        // Found before the move, which clears these pixels in b. The seed pixel was set above
        // because Ras_MoveRegion refuses a clear one.
        auto expected = oracleRegion(b, sx, sy);
        RasterBitmap* moved = make(31, 25);
        int64_t before = count(b);
        RasPoint lo{}, hi{};
        ASSERT_EQ(Ras_MoveRegion(b, moved, sx, sy, &lo, &hi), 1);
        // Equal counts, together with each expected pixel being set in moved, prove the two sets
        // equal, as the oracle lists no pixel twice.
        ASSERT_EQ(count(moved), int64_t(expected.size())) << "round " << round;
        EXPECT_EQ(count(b), before - int64_t(expected.size()));
        RasPoint elo{sx, sy}, ehi{sx, sy};
        for (auto [x, y] : expected) {
            ASSERT_EQ(Ras_GetPixel(moved, x, y), 1);
            elo = RasPoint{std::min(elo.x, x), std::min(elo.y, y)};
            ehi = RasPoint{std::max(ehi.x, x), std::max(ehi.y, y)};
        }
        EXPECT_EQ(lo.x, elo.x);
        EXPECT_EQ(lo.y, elo.y);
        EXPECT_EQ(hi.x, ehi.x);
        EXPECT_EQ(hi.y, ehi.y);
    }
}

TEST_F(RasRegionTest, MoveRefusesMismatchesAndChangesNothing)
{
    RasterBitmap* a = picture({"##.", "##.", "..."});
    RasterBitmap* same = make(3, 3);
    RasterBitmap* other = make(5, 3);
    RasPoint lo{}, hi{};
    struct Row {
        RasterBitmap* destination;
        int32_t x, y;
        const char* why;
    };
    // Each row breaks one condition: (0, 2) is a set pixel of a, so the first can fail on size
    // alone; (0, 3) is one past the top row 2; (2, 0) is inside but clear. An untouched
    // destination stays empty and can serve again.
    const Row rows[] = {
        {other, 0, 2, "sizes differ"},
        {same, -1, 0, "seed left of the bitmap"},
        {same, 0, 3, "seed above the bitmap"},
        {same, 2, 0, "seed pixel clear"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Ras_MoveRegion(a, r.destination, r.x, r.y, &lo, &hi), 0) << r.why;
        EXPECT_EQ(count(a), 4) << r.why;
        EXPECT_EQ(count(r.destination), 0) << r.why;
    }
    EXPECT_EQ(Ras_FillRegion(a, 3, 0, &lo, &hi), 0) << "seed outside";
    EXPECT_EQ(count(a), 4);
}

TEST_F(RasRegionTest, QueueGrowsInStepsAndKeepsFirstInFirstOut)
{
    RFillQueue q{};
    ASSERT_EQ(RFill_InitQueue(&q), 1);
    EXPECT_EQ(q.capacity, 5000);
    // Wrap the circular array first, so the growth has to unwind it.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(RFill_Push(&q, i, 0, 0), 1);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(RFill_Pop(&q)->x, i);
    // The start has moved on by 3000, so 2000 entries reach the end of the 5000 and the next 3000
    // wrap to its beginning; growing must put the older 2000 first. 12000 entries take two steps
    // of 5000, to 10000 and 15000. uint8_t(i) repeats after 256 and is compared under the same
    // cast.
    for (int i = 0; i < 12000; ++i)
        ASSERT_EQ(RFill_Push(&q, i, -i, uint8_t(i)), 1);
    EXPECT_EQ(q.capacity, 15000);
    for (int i = 0; i < 12000; ++i) {
        const RFillEntry* e = RFill_Pop(&q);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->x, i);
        ASSERT_EQ(e->y, -i);
        ASSERT_EQ(e->mask, uint8_t(i));
    }
    EXPECT_EQ(RFill_Pop(&q), nullptr);
    RFill_FreeQueue(&q);
    EXPECT_EQ(q.capacity, 0);
}

TEST_F(RasRegionTest, FillWithoutMemoryForTheQueueAnswersZeroAndChangesNothing)
{
    RasterBitmap* b = picture({"###", "###", "###"});
    // Armed after picture(), whose own allocations must succeed.
    Mem_FailAllocationAfter(1);
    RasPoint lo{}, hi{};
    EXPECT_EQ(Ras_FillRegion(b, 1, 1, &lo, &hi), 0);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(count(b), 9);
}

TEST_F(RasRegionTest, GrowOnAnEmptySourceAnswersZeroAndCopiesIt)
{
    RasterBitmap* source = make(7, 7);
    // Filled beforehand, so a count of 0 proves that the empty source was copied over it although
    // the answer is 0.
    RasterBitmap* target = picture({"#######", "#######", "#######", "#######", "#######", "#######", "#######"});
    EXPECT_EQ(Ras_GrowByBrush(target, source, squareBrush(source, 3)), 0);
    EXPECT_EQ(count(target), 0);
}

TEST_F(RasRegionTest, GrowAndShrinkStampTheBrushAlongTheOuterBoundary)
{
    RasterBitmap* square = picture({
        ".........",
        ".........",
        ".........",
        "...###...",
        "...###...",
        "...###...",
        ".........",
        ".........",
        ".........",
    });
    RasterBitmap* grown = make(9, 9);
    // The 3 x 3 brush is centred on each boundary pixel and reaches one further: 3 + 1 + 1 = 5
    // pixels a side.
    ASSERT_EQ(Ras_GrowByBrush(grown, square, squareBrush(square, 3)), 1);
    EXPECT_EQ(dump(grown), (std::vector<std::string>{
                               ".........",
                               ".........",
                               "..#####..",
                               "..#####..",
                               "..#####..",
                               "..#####..",
                               "..#####..",
                               ".........",
                               ".........",
                           }));
    // Shrinking does not undo growing: each edge loses two pixels, 5 - 2 * 2 = 1, where Ras_Erode
    // with the same brush takes one.
    RasterBitmap* shrunk = make(9, 9);
    ASSERT_EQ(Ras_ShrinkByBrush(shrunk, grown, squareBrush(grown, 3)), 1);
    // The clearing brush sits on the boundary pixels themselves: they go and one more pixel inward.
    EXPECT_EQ(dump(shrunk), (std::vector<std::string>{
                                ".........",
                                ".........",
                                ".........",
                                ".........",
                                "....#....",
                                ".........",
                                ".........",
                                ".........",
                                ".........",
                            }));
}

// Only the outline of the first region is walked: the edges of a hole are not eroded.
TEST_F(RasRegionTest, ShrinkLeavesTheEdgesOfAHoleAlone)
{
    RasterBitmap* ring = picture({
        "...........",
        ".#########.",
        ".#########.",
        ".#########.",
        ".####.####.",
        ".###...###.",
        ".####.####.",
        ".#########.",
        ".#########.",
        ".#########.",
        "...........",
    });
    RasterBitmap* shrunk = make(11, 11);
    // The outer edge loses two pixels a side, 9 - 2 * 2 = 5, leaving columns and rows 3 to 7. The
    // hole keeps its five clear pixels.
    ASSERT_EQ(Ras_ShrinkByBrush(shrunk, ring, squareBrush(ring, 3)), 1);
    EXPECT_EQ(dump(shrunk), (std::vector<std::string>{
                                "...........",
                                "...........",
                                "...........",
                                "...#####...",
                                "...##.##...",
                                "...#...#...",
                                "...##.##...",
                                "...#####...",
                                "...........",
                                "...........",
                                "...........",
                            }));
}

TEST_F(RasRegionTest, SinglePixelBrushOnASinglePixelEndsAfterOneStamp)
{
    // A dot has no neighbour to walk to, so the boundary walk must end where it starts instead of
    // waiting to come round.
    RasterBitmap* dot = picture({"...", ".#.", "..."});
    RasterBitmap* target = make(3, 3);
    ASSERT_EQ(Ras_ShrinkByBrush(target, dot, squareBrush(dot, 1)), 1);
    EXPECT_EQ(count(target), 0);
}

// Erosion and dilation over every region, holes included: a square brush of 3 takes one pixel
// off each edge or adds one, the hole of a ring widens under erosion and fills under dilation,
// and a second region is treated like the first.
TEST_F(RasRegionTest, ErodeAndDilateTakeEveryRegionAndHole)
{
    RasterBitmap* source = picture({
        "...............",
        ".#######.......",
        ".#######.......",
        ".###.###...###.",
        ".#######...###.",
        ".#######...###.",
        "...............",
    });
    RasterBitmap* eroded = make(15, 7);
    // The first region's inner part is columns 2 to 6 of rows 2 to 4; the hole at (4, 3) widens to
    // columns 3 to 5, which leaves columns 2 and 6. The 3 x 3 block keeps its centre (12, 2).
    ASSERT_EQ(Ras_Erode(eroded, source, squareBrush(source, 3)), 1);
    EXPECT_EQ(dump(eroded), (std::vector<std::string>{
                                "...............",
                                "...............",
                                "..#...#........",
                                "..#...#........",
                                "..#...#.....#..",
                                "...............",
                                "...............",
                            }));
    RasterBitmap* dilated = make(15, 7);
    // Worked out from source again, so the erosion must have left it unchanged. The regions grow
    // to columns 0 to 8 and 10 to 14, and column 9 keeps them apart.
    ASSERT_EQ(Ras_Dilate(dilated, source, squareBrush(source, 3)), 1);
    EXPECT_EQ(dump(dilated), (std::vector<std::string>{
                                 "#########......",
                                 "#########......",
                                 "#########.#####",
                                 "#########.#####",
                                 "#########.#####",
                                 "#########.#####",
                                 "#########.#####",
                             }));
}

// Opening (erosion then dilation) drops what is narrower than the brush and keeps the rest.
TEST_F(RasRegionTest, OpeningDropsPartsNarrowerThanTheBrush)
{
    RasterBitmap* source = picture({
        ".............",
        ".#...........",
        ".#.....####..",
        ".#.....####..",
        ".#.....####..",
        ".#...........",
        ".............",
    });
    RasterBitmap* eroded = make(13, 7);
    RasterBitmap* opened = make(13, 7);
    // The 4 x 3 block erodes to two pixels, (8, 3) and (9, 3), from which the dilation restores
    // columns 7 to 10 of rows 2 to 4, 12 pixels. The bar, one pixel wide, leaves nothing to grow
    // from.
    ASSERT_EQ(Ras_Erode(eroded, source, squareBrush(source, 3)), 1);
    ASSERT_EQ(Ras_Dilate(opened, eroded, squareBrush(source, 3)), 1);
    EXPECT_EQ(count(opened), 12) << "the bar goes, the 4 x 3 block stays whole";
    EXPECT_EQ(Ras_GetPixel(opened, 1, 3), 0);
    RasterBitmap* small = make(5, 5);
    EXPECT_EQ(Ras_Erode(small, source, squareBrush(source, 3)), 0) << "sizes differ";
    EXPECT_EQ(Ras_Dilate(small, source, nullptr), 0);
}

// A region that starts on a byte boundary: the clear byte before it still holds the pixels
// beside it, so the erosion reaches its first column.
TEST_F(RasRegionTest, ErosionReachesARegionThatStartsOnAByte)
{
    RasterBitmap* source = picture({
        ".................",
        "........#####....",
        "........#####....",
        "........#####....",
        "........#####....",
        "........#####....",
        ".................",
    });
    RasterBitmap* eroded = make(17, 7);
    // Column 8 is the first pixel of the second byte. The 5 x 5 block must keep columns 9 to 11 of
    // rows 2 to 4, 3 * 3 = 9 pixels.
    ASSERT_EQ(Ras_Erode(eroded, source, squareBrush(source, 3)), 1);
    EXPECT_EQ(count(eroded), 9);
    EXPECT_EQ(Ras_GetPixel(eroded, 8, 3), 0);
    EXPECT_EQ(Ras_GetPixel(eroded, 9, 3), 1);
    RasterBitmap* mirrored = picture({
        ".................",
        "...#####.........",
        "...#####.........",
        "...#####.........",
        "...#####.........",
        "...#####.........",
        ".................",
    });
    // The target is used again: its earlier 9 pixels lie in columns 9 to 11 and the new ones in 4
    // to 6, so without overwriting the count would be 18. Column 7 is the last pixel of the first
    // byte.
    ASSERT_EQ(Ras_Erode(eroded, mirrored, squareBrush(mirrored, 3)), 1);
    EXPECT_EQ(count(eroded), 9) << "the region ends on a byte boundary";
    EXPECT_EQ(Ras_GetPixel(eroded, 7, 3), 0);
}

} // namespace
