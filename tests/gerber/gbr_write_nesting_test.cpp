// The nesting of an exported layer's polygons: every box's parent through the grid is the first
// later box (in area order) that overlaps it, as a scan of every later box finds it, for boxes side
// by side, boxes in clusters, pours over everything, touching edges and boxes turned inside out.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "gerber/internal/gbr_write_nesting.h"

namespace {

std::vector<int> parentsByScan(const std::vector<Box>& boxes)
{
    std::vector<int> out(boxes.size(), -1);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && out[i] < 0; ++j)
            if (boxes[i].xmin <= boxes[j].xmax && boxes[j].xmin <= boxes[i].xmax && boxes[i].ymin <= boxes[j].ymax &&
                boxes[j].ymin <= boxes[i].ymax)
                out[i] = static_cast<int>(j);
    return out;
}

std::vector<Box> byArea(std::vector<Box> boxes)
{
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return (double(a.ymax) - a.ymin) * (double(a.xmax) - a.xmin) <
               (double(b.ymax) - b.ymin) * (double(b.xmax) - b.xmin);
    });
    return boxes;
}

struct NestCase {
    const char* name;
    int count;
    int32_t spread;  // the boxes' corners lie within this of the origin
    int32_t maxSide; // and their sides are up to this long
    int pours;       // boxes over the whole spread
};

class GbrNestParents : public testing::TestWithParam<NestCase> {};

TEST_P(GbrNestParents, EqualTheScanOfEveryLaterBox)
{
    const NestCase& c = GetParam();
    std::mt19937 random(1234);
    std::uniform_int_distribution<int32_t> at(-c.spread, c.spread), side(0, c.maxSide);
    std::vector<Box> boxes;
    for (int i = 0; i < c.count; ++i) {
        const int32_t x = at(random), y = at(random);
        boxes.push_back({x, y + side(random), x + side(random), y});
    }
    for (int i = 0; i < c.pours; ++i)
        boxes.push_back({-c.spread - 10, c.spread + 10 + i, c.spread + 10, -c.spread - 10});
    boxes = byArea(boxes);
    EXPECT_EQ(Gbr_NestParents(boxes), parentsByScan(boxes));
}

INSTANTIATE_TEST_SUITE_P(Layers, GbrNestParents,
                         testing::Values(
                             //       name              count spread     maxSide  pours
                             NestCase{"SideBySide",      3000, 50000000, 200000,  0},
                             NestCase{"Clustered",       3000, 100000,   60000,   0},
                             NestCase{"UnderPours",      2000, 5000000,  300000,  3},
                             NestCase{"PointBoxes",      1000, 1000,     0,       0},
                             NestCase{"AtTheRangeEdges", 500,  715000000, 1000000, 1}),
                         [](const testing::TestParamInfo<NestCase>& info) { return info.param.name; });

TEST(GbrNestParentsEdges, TouchingEdgesOverlapAndAnInvertedBoxIsComparedBoxByBox)
{
    // Two boxes sharing an edge, a larger one apart, and a box turned inside out.
    const std::vector<Box> touching{{0, 10, 10, 0}, {10, 20, 30, 0}, {100, 200, 200, 100}};
    EXPECT_EQ(Gbr_NestParents(touching), (std::vector<int>{1, -1, -1}));
    const std::vector<Box> inverted{{5, 0, 0, 5}, {0, 10, 10, 0}, {0, 100, 100, 0}};
    EXPECT_EQ(Gbr_NestParents(inverted), parentsByScan(inverted));
    EXPECT_TRUE(Gbr_NestParents({}).empty());
}

} // namespace
