// The candidate index against a brute-force search: the same pairs, each met once, for boards of
// small objects, of mixed sizes and with board-sized objects among them.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "drc/drc_index.h"
#include "model/geom_box.h"
#include "model/sel_item.h"

namespace {

struct IndexCase {
    const char* name;
    int count;
    int32_t maxSize; // object sizes from 1 to this
    int bigOnes;     // objects as large as the board
};

class DrcIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(DrcIndexTest, SelfPairsAreTheBruteForcePairsEachOnce)
{
    const IndexCase& c = GetParam();
    // A fixed seed gives the same boards on each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift drops the low bits, which repeat quickly in a
    // generator of this kind. The result runs from 0 to range - 1.
    uint32_t seed = 12345;
    auto next = [&](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    std::vector<Box> boxes;
    for (int i = 0; i < c.count; ++i) {
        const int32_t x = next(100000) - 50000, y = next(100000) - 50000;
        // The added 1 keeps a width or height from being 0.
        const int32_t w = 1 + next(c.maxSize), h = 1 + next(c.maxSize);
        boxes.push_back(Box{x, y + h, x + w, y});
    }
    // Puts the large boxes at positions 0, 7 and 14, among the small ones, so they take part both
    // as the searching object and as the one found. Taking i off the right edge makes them differ.
    for (int i = 0; i < c.bigOnes; ++i)
        boxes.insert(boxes.begin() + i * 7, Box{-60000, 60000, 60000 - i, -60000});
    DrcIndex index;
    // Adding in the order of boxes keeps index i equal to boxes[i], which the comparison with the
    // brute-force pairs relies on.
    for (const Box& b : boxes) {
        DrcShape s;
        s.box = b;
        index.add(SelList_NewItem(1, nullptr, nullptr, nullptr, nullptr), s, b);
    }
    index.build();
    std::set<std::pair<size_t, size_t>> found;
    int meetings = 0;
    // Passing i limits the search to indexes above i, so a pair is met from its lower member only
    // and an object never meets itself. The set would swallow a repeat, hence the separate count
    // of meetings.
    for (size_t i = 0; i < index.size(); ++i)
        index.search(index.shape(i).box, static_cast<int64_t>(i), [&](size_t j) {
            ++meetings;
            found.insert({i, j});
            return true;
        });
    std::set<std::pair<size_t, size_t>> expected;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (Geom_BoxesOverlap(boxes[i], boxes[j]))
                expected.insert({i, j});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(meetings, static_cast<int>(found.size())) << "each pair is met once";
}

// "one" and "empty" build an index in which no pair is possible; both expect an empty set.
INSTANTIATE_TEST_SUITE_P(Boards, DrcIndexTest,
                         testing::Values(IndexCase{"small", 2000, 2000, 0}, IndexCase{"mixed", 1500, 30000, 0},
                                         IndexCase{"planes", 1000, 3000, 3}, IndexCase{"one", 1, 10, 0},
                                         IndexCase{"empty", 0, 10, 0}),
                         [](const testing::TestParamInfo<IndexCase>& i) { return std::string(i.param.name); });

TEST(DrcIndexStop, ASearchStopsWhenTheVisitorSaysSo)
{
    DrcIndex index;
    for (int i = 0; i < 3; ++i) {
        DrcShape s;
        s.box = Box{0, 10, 10, 0};
        index.add(SelList_NewItem(1, nullptr, nullptr, nullptr, nullptr), s, s.box);
    }
    index.build();
    int met = 0;
    // The visitor returns true at the first object and false at the second, so the third is never
    // met and search returns false. With -1 no index is left out.
    EXPECT_FALSE(index.search(Box{0, 10, 10, 0}, -1, [&](size_t) { return ++met < 2; }));
    EXPECT_EQ(met, 2);
    met = 0;
    // Nothing overlaps this box. A search that was not stopped returns true, even if it met
    // nothing.
    EXPECT_TRUE(index.search(Box{20, 30, 30, 20}, -1, [&](size_t) { return ++met, true; }));
    EXPECT_EQ(met, 0);
}

} // namespace
