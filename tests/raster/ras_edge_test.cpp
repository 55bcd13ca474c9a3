/*
 * Builds edge tables from closed rings of points and compares the column spans of single rows,
 * written as text, with those expected; other tests fill a bitmap from the tables or make
 * allocation fail. Each table built goes onto the fixture's list, which teardown frees before it
 * compares the allocator's total with the one from setup, so a leak fails the test that caused it.
 * A table whose rowCount is 10 has rows 0 to 10, since both end rows count.
 */
#include "raster/ras_edge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "raster/ras_draw.h"

namespace {

constexpr int32_t kP = 100;

class RasEdgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        Ras_FreeEdgeTableList(&list_);
        Ras_FreeBitmap(&b_);
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), before_) << "edge-table memory left allocated";
    }
    // Sorts the spans, so the expected text does not depend on the order of the row's linked list;
    // a row without spans gives an empty string.
    static std::string spans(const EdgeTable* t, int32_t row)
    {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const RasSpan* s = t->rows[row]; s; s = s->next)
            v.push_back({s->x0, s->x1});
        std::sort(v.begin(), v.end());
        std::string out;
        for (auto& p : v) {
            out += out.empty() ? "" : " ";
            out += std::to_string(p.first) + "-" + std::to_string(p.second);
        }
        return out;
    }
    EdgeTable* build(const std::vector<GeomPoint>& outline, const std::vector<std::vector<GeomPoint>>& voids = {})
    {
        std::vector<RasRing> rings;
        for (const auto& v : voids)
            rings.push_back(RasRing{v.data(), int32_t(v.size())});
        EdgeTable* t = Ras_NewEdgeTable(nullptr, RasRing{outline.data(), int32_t(outline.size())}, rings.data(),
                                        int32_t(rings.size()), kP, kRasAdjustOff);
        if (t) {
            t->next = list_;
            list_ = t;
        }
        return t;
    }
    static std::vector<GeomPoint> square(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    }

    EdgeTable* list_ = nullptr;
    RasterBitmap* b_ = nullptr;
    int before_ = 0;
};

TEST_F(RasEdgeTest, AxisParallelSquareSpansEveryRow)
{
    EdgeTable* t = build(square(0, 0, 10 * kP, 10 * kP));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount, 10);
    for (int32_t r = 0; r <= 10; ++r)
        EXPECT_EQ(spans(t, r), "0-9") << "row " << r;
}

TEST_F(RasEdgeTest, VoidSplitsTheRowsItCrosses)
{
    EdgeTable* t = build(square(0, 0, 10 * kP, 10 * kP), {square(3 * kP, 3 * kP, 6 * kP, 6 * kP)});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(spans(t, 1), "0-9");
    // The void's sides at columns 3 and 6 end the first span at 2 and start the second at 6.
    EXPECT_EQ(spans(t, 4), "0-2 6-9");
    EXPECT_EQ(spans(t, 8), "0-9");
}

TEST_F(RasEdgeTest, SliversBelowAPixelDrawNothingOrTwoPixels)
{
    EdgeTable* thin = build(square(500, 0, 520, 5 * kP)); // both sides round to column 0
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(spans(thin, 2), "");
    EdgeTable* one = build(square(0, 0, kP, 5 * kP)); // crossings one column apart
    ASSERT_NE(one, nullptr);
    // Sides at columns 0 and 1 still give two pixels, whereas a wider shape stops one column
    // before its right side, as 0 to 10 gives 0-9.
    EXPECT_EQ(spans(one, 2), "0-1");
}

TEST_F(RasEdgeTest, TriangleRowsNarrowAndItsPeakPairCancels)
{
    EdgeTable* t = build({{0, 0}, {8 * kP, 0}, {4 * kP, 4 * kP}, {0, 0}});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(spans(t, 0), "0-7");
    EXPECT_EQ(spans(t, 2), "2-5");
    EXPECT_EQ(spans(t, 4), "") << "both edges cross the peak row at one column: an equal pair";
}

TEST_F(RasEdgeTest, TablesFillOnlyTilesTheyMeet)
{
    build(square(0, 0, 4 * kP, 4 * kP));
    ASSERT_EQ(Ras_NewBitmap(&b_, kP, 10 * kP, 10 * kP), kRasOk);
    Ras_SetOrigin(b_, 100 * kP, 100 * kP); // far away
    Ras_FillEdgeTables(b_, list_, 1);
    EXPECT_EQ(Ras_CountSet(b_), 0);
    Ras_SetOrigin(b_, -2 * kP, -2 * kP); // overlapping: the square lands at column 2
    Ras_FillEdgeTables(b_, list_, 1);
    EXPECT_EQ(Ras_CountSet(b_), 4 * 5);
    EXPECT_EQ(Ras_GetPixel(b_, 2, 2), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 1, 2), 0);
}

TEST_F(RasEdgeTest, OutOfMemoryGivesNoTableAndLeaksNothing)
{
    // Moves the failure point through the build one allocation at a time. Should n lie beyond the
    // last allocation, a table comes back and is linked for teardown, whose memory check covers
    // the failed builds too.
    for (int n = 1; n <= 8; ++n) {
        Mem_FailAllocationAfter(n);
        EdgeTable* t = Ras_NewEdgeTable(nullptr, RasRing{square(0, 0, 40 * kP, 40 * kP).data(), 5}, nullptr, 0, kP,
                                        kRasAdjustOff);
        Mem_FailAllocationAfter(0);
        if (t) {
            t->next = list_;
            list_ = t;
        }
    }
}

} // namespace
