// The pad position index: insertion with a tolerance into sorted columns and rows, box queries,
// taking positions out one by one, and the memory given back.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "core/mem_alloc.h"
#include "model/aperture_base.h"
#include "polygons/pad_index.h"

namespace pad_index_test {

class PadIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        round = Dcode_NewAperture(kApTypeRound, 100, 0, 0, nullptr, nullptr);
        square = Dcode_NewAperture(kApTypeRectangle, 80, 40, 0, nullptr, nullptr);
        ASSERT_NE(round, nullptr);
        ASSERT_NE(square, nullptr);
    }
    void TearDown() override
    {
        PadIndex_Free(&groups);
        EXPECT_EQ(groups, nullptr);
        Ap_Delete(round);
        Ap_Delete(square);
    }
    int add(const Aperture* ap, int32_t x, int32_t y, int32_t tolerance = 0)
    {
        return PadIndex_AddTol(nullptr, &groups, ap, x, y, tolerance);
    }
    // The positions of a box query over the group.
    std::vector<std::pair<int32_t, int32_t>> query(const PadIndexGroup* g, Box b) const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (PadIndexColumn* c = PadIndex_FirstColumnFrom(g, b.xmin); c; c = PadIndex_NextColumnUpTo(c, b.xmax))
            for (PadIndexRow* r = PadIndex_FirstRowFrom(c, b.ymin); r; r = PadIndex_NextRowUpTo(r, b.ymax))
                out.emplace_back(c->x, r->y);
        return out;
    }

    Aperture* round = nullptr;
    Aperture* square = nullptr;
    PadIndexGroup* groups = nullptr;
};

TEST_F(PadIndexTest, ASecondPadAtThePlaceOfTheFirstIsRefused)
{
    EXPECT_EQ(add(round, 500, 500), kPadIndexAdded);
    EXPECT_EQ(add(round, 500, 500), kPadIndexThere);
    EXPECT_EQ(add(round, 500, 501), kPadIndexAdded);
    EXPECT_EQ(add(square, 500, 500), kPadIndexAdded) << "another aperture is another group";
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->aperture, square) << "the newest group comes first";
    EXPECT_EQ(groups->halfWidth, 40);
    EXPECT_EQ(groups->halfHeight, 20);
}

// With tolerance 50, (1040, 1030) lies in the column of (1000, 1000) and is already there;
// (1060, 1000) makes a new column.
TEST_F(PadIndexTest, PositionsWithinTheToleranceShareAColumn)
{
    EXPECT_EQ(add(round, 1000, 1000, 50), kPadIndexAdded);
    EXPECT_EQ(add(round, 1040, 1030, 50), kPadIndexThere);
    EXPECT_EQ(add(round, 1040, 1100, 50), kPadIndexAdded);
    EXPECT_EQ(add(round, 1060, 1000, 50), kPadIndexAdded);
    const PadIndexGroup* g = groups;
    ASSERT_NE(g->first, nullptr);
    EXPECT_EQ(g->first->x, 1000);
    ASSERT_NE(g->first->first->next, nullptr);
    EXPECT_EQ(g->first->first->next->y, 1100);
    ASSERT_NE(g->first->next, nullptr);
    EXPECT_EQ(g->first->next->x, 1060);
    EXPECT_EQ(g->last, g->first->next);
}

// A held position within the tolerance is found whatever column holds it: (1040, 2000) lies in
// the reach of the first column, yet its twin is (1080, 2000) of the next one; and a position
// kept in another's column keeps its own x, so (1085, 2000) is 45 from (1040, 2000), not 85 from
// the column's 1000.
TEST_F(PadIndexTest, ADuplicateIsFoundInEveryColumnWithinTheTolerance)
{
    const struct {
        int32_t x, y;
        int answer;
    } rows[] = {
        {1000, 1000, kPadIndexAdded}, {1080, 2000, kPadIndexAdded}, {1040, 2000, kPadIndexThere},
        {1040, 3000, kPadIndexAdded}, {1085, 3000, kPadIndexThere}, {1091, 3000, kPadIndexAdded},
        {960, 4000, kPadIndexAdded},  {1045, 4000, kPadIndexAdded}, {1010, 4050, kPadIndexThere},
    };
    for (const auto& r : rows)
        EXPECT_EQ(add(round, r.x, r.y, 50), r.answer) << r.x << ":" << r.y;
    // Rows of equal y stay in entry order; every position comes out with its own x.
    std::vector<std::pair<int32_t, int32_t>> taken;
    int32_t x = 0, y = 0;
    while (PadIndex_TakeFirst(groups, &x, &y) == kPadIndexFound)
        taken.emplace_back(x, y);
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(taken, (V{{1000, 1000}, {1040, 3000}, {960, 4000}, {1045, 4000}, {1080, 2000}, {1091, 3000}}));
}

// Columns and rows stay sorted whatever the order of insertion; a box query answers the
// positions inside it, edges included, and nothing when it lies beyond the last column.
TEST_F(PadIndexTest, BoxQueriesAnswerTheSortedPositionsInside)
{
    const int32_t points[][2] = {{30, 5}, {10, 20}, {20, 10}, {10, 5}, {30, 30}, {20, 40}, {10, 12}};
    for (const auto& p : points)
        ASSERT_EQ(add(round, p[0], p[1]), kPadIndexAdded);
    const PadIndexGroup* g = groups;
    int32_t lastX = INT32_MIN;
    for (const PadIndexColumn* c = g->first; c; c = c->next) {
        EXPECT_GT(c->x, lastX);
        lastX = c->x;
        int32_t lastY = INT32_MIN;
        for (const PadIndexRow* r = c->first; r; r = r->next) {
            EXPECT_GT(r->y, lastY);
            EXPECT_EQ(r->word, 0);
            lastY = r->y;
        }
    }
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(query(g, Box{10, 20, 20, 10}), (V{{10, 12}, {10, 20}, {20, 10}}));
    EXPECT_EQ(query(g, Box{31, 100, 100, 0}), V{});
    EXPECT_EQ(query(g, Box{0, 100, 100, 35}), (V{{20, 40}}));
    EXPECT_EQ(PadIndex_PadBox(g, 10, 20).xmin, -40);
    EXPECT_EQ(PadIndex_PadBox(g, 10, 20).ymax, 70);
}

// Taking positions: a group whose columns are all empty is freed column by column and the next
// group answers; when nothing is left the answer is 15.
TEST_F(PadIndexTest, TakeFirstSkipsEmptiedColumnsAndMovesOn)
{
    ASSERT_EQ(add(round, 7, 8), kPadIndexAdded);
    ASSERT_EQ(add(square, 1, 2), kPadIndexAdded);
    ASSERT_EQ(add(square, 3, 4), kPadIndexAdded);
    PadIndexGroup* first = groups; // the square's
    for (PadIndexColumn* c = first->first; c; c = c->next)
        while (c->first)
            PadIndex_RemoveRow(c, c->first);
    EXPECT_EQ(first->first->last, nullptr);
    int32_t x = 0, y = 0;
    ASSERT_EQ(PadIndex_TakeFirst(groups, &x, &y), kPadIndexFound);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(first->first, nullptr) << "the emptied columns were freed";
    EXPECT_EQ(PadIndex_TakeFirst(groups, &x, &y), kPadIndexEmpty);
}

// Removing a row keeps the column's first and last right.
TEST_F(PadIndexTest, RemovingARowKeepsTheColumnsEnds)
{
    for (int32_t y : {1, 2, 3})
        ASSERT_EQ(add(round, 0, y), kPadIndexAdded);
    PadIndexColumn* c = groups->first;
    PadIndexRow* middle = c->first->next;
    EXPECT_EQ(PadIndex_RemoveRow(c, middle), c->last);
    EXPECT_EQ(PadIndex_RemoveRow(c, c->last), nullptr);
    EXPECT_EQ(c->last, c->first);
    EXPECT_EQ(c->first->y, 1);
    EXPECT_EQ(add(round, 0, 5), kPadIndexAdded);
    EXPECT_EQ(c->last->y, 5);
}

} // namespace pad_index_test
