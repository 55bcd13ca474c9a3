// The step-and-repeat image order: the eight patterns over a 2 x 2 panel, images less than a mil
// apart in one column, and patterns outside the eight keeping the list order.
#include <gtest/gtest.h>

#include <string>

#include "ncdata/nc_sr_order.h"

namespace {

constexpr int32_t kSrMil = 12700;

// The images of a 2 x 2 panel as imageNames in list order: bottom left, top right, top left, bottom
// right; the order as a text of imageNames.
std::string order(int32_t pattern)
{
    static const char* imageNames[] = {"BL", "TR", "TL", "BR"};
    const std::vector<SrImageNode> nodes = {
        {imageNames[0], 0, 0}, {imageNames[1], 1000 * kSrMil, 800 * kSrMil}, {imageNames[2], 0, 800 * kSrMil}, {imageNames[3], 1000 * kSrMil, 0}};
    std::string out;
    for (const SrImageNode& n : NcEd_OrderSrNodes(nodes, pattern))
        out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(n.image);
    return out;
}

TEST(NcSrOrder, EachPatternRunsThePanelAsItsPictureShows)
{
    struct Case {
        int32_t pattern;
        const char* want;
    };
    // The pictures of the dialog, top row over bottom row: pattern 0 is "1 3" over "2 4".
    const Case cases[] = {
        {0, "TL BL TR BR"}, {1, "BL TL BR TR"}, {2, "TR BR TL BL"}, {3, "BR TR BL TL"},
        {4, "TL TR BL BR"}, {5, "TR TL BR BL"}, {6, "BL BR TL TR"}, {7, "BR BL TR TL"},
        {8, "BL TR TL BR"}, {-1, "BL TR TL BR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.pattern), c.want) << "pattern " << c.pattern;
}

// A 3 x 2 panel listed out of order; each image named by its column and row.
std::string order3x2(int32_t pattern)
{
    static const char* names[] = {"x1y0", "x2y1", "x0y0", "x1y1", "x2y0", "x0y1"};
    std::vector<SrImageNode> nodes;
    for (const char* n : names)
        nodes.push_back({n, (n[1] - '0') * 2000 * kSrMil, (n[3] - '0') * 1500 * kSrMil});
    std::string out;
    for (const SrImageNode& n : NcEd_OrderSrNodes(nodes, pattern))
        out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(n.image);
    return out;
}

TEST(NcSrOrder, EachPatternRunsAThreeByTwoPanelInItsSequence)
{
    const char* want[] = {
        "x0y1 x0y0 x1y1 x1y0 x2y1 x2y0", // columns left to right, each from the top
        "x0y0 x0y1 x1y0 x1y1 x2y0 x2y1", // each from the bottom
        "x2y1 x2y0 x1y1 x1y0 x0y1 x0y0", // columns right to left
        "x2y0 x2y1 x1y0 x1y1 x0y0 x0y1",
        "x0y1 x1y1 x2y1 x0y0 x1y0 x2y0", // rows from the top, each left to right
        "x2y1 x1y1 x0y1 x2y0 x1y0 x0y0",
        "x0y0 x1y0 x2y0 x0y1 x1y1 x2y1", // rows from the bottom
        "x2y0 x1y0 x0y0 x2y1 x1y1 x0y1",
    };
    for (int32_t p = 0; p < 8; ++p)
        EXPECT_EQ(order3x2(p), want[p]) << "pattern " << p;
}

TEST(NcSrOrder, ImagesLessThanAMilApartShareAColumn)
{
    EXPECT_TRUE(NcEd_SameBand(0, 10000));
    EXPECT_FALSE(NcEd_SameBand(0, kSrMil));
    EXPECT_TRUE(NcEd_SameBand(-2147483647 - 1, -2147483647 - 1 + 12699));
    EXPECT_FALSE(NcEd_SameBand(-2147483647 - 1, 2147483647));
    static const char* imageNames[] = {"upper", "lower"};
    const std::vector<SrImageNode> nodes = {{imageNames[0], 10000, 500 * kSrMil}, {imageNames[1], 0, 0}};
    const std::vector<SrImageNode> got = NcEd_OrderSrNodes(nodes, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_STREQ(static_cast<const char*>(got[0].image), "lower") << "one column, ordered by y";
}

} // namespace
