// Macro outlines cut into pieces of few vertices: the pieces tile the outline exactly (every point
// inside it lies in exactly one piece, the areas add up to the unit), keep its own vertices, and an
// outline that crosses itself or is small enough stays whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gerber/internal/gbr_outline_split.h"

namespace {

using Ring = std::vector<GeomPoint>;

int64_t twiceArea(const Ring& r)
{
    int64_t a = 0;
    for (size_t k = 0, m = r.size() - 1; k < r.size(); m = k++)
        a += int64_t {r[m].x} * r[k].y - int64_t {r[k].x} * r[m].y;
    return a;
}

bool inside(const Ring& r, double x, double y)
{
    bool in = false;
    for (size_t k = 0, m = r.size() - 1; k < r.size(); m = k++)
        if ((r[m].y > y) != (r[k].y > y) && x < r[m].x + (y - r[m].y) * (r[k].x - r[m].x) / double(r[k].y - r[m].y))
            in = !in;
    return in;
}

Ring circle(int n, int32_t radius)
{
    Ring r;
    for (int k = 0; k < n; ++k)
        r.push_back({static_cast<int32_t>(std::lround(radius * std::cos(2 * M_PI * k / n))),
                     static_cast<int32_t>(std::lround(radius * std::sin(2 * M_PI * k / n)))});
    return r;
}

// A comb: teeth of width 10 and gaps of 10 along a spine, 4 vertices a tooth.
Ring comb(int teeth)
{
    Ring r {{0, 0}, {20 * teeth, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        r.push_back({20 * t + 20, 100});
        r.push_back({20 * t + 10, 100});
        r.push_back({20 * t + 10, 20});
        r.push_back({20 * t, 20});
    }
    return r;
}

// A ring whose edges go round twice about a centre that is no vertex: it crosses itself.
Ring star(int n)
{
    Ring r;
    for (int k = 0; k < n; ++k)
        r.push_back(circle(n, 1000000)[7 * k % n]);
    return r;
}

struct SplitCase {
    const char* name;
    Ring ring;
    size_t pieces; // 0: any number, more than one
    size_t limit = kGbrOutlinePieceVertices;
};

class OutlineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(OutlineSplit, PiecesTileTheOutlineExactly)
{
    const SplitCase& c = GetParam();
    const std::vector<Ring> pieces = Gbr_SplitOutline(c.ring, c.limit);
    if (c.pieces == 1) {
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].size(), c.ring.size());
        return;
    }
    ASSERT_GT(pieces.size(), 1u);
    if (c.pieces) {
        EXPECT_EQ(pieces.size(), c.pieces);
    }
    std::set<std::pair<int32_t, int32_t>> own;
    for (const GeomPoint& p : c.ring)
        own.insert({p.x, p.y});
    int64_t sum = 0;
    for (const Ring& p : pieces) {
        EXPECT_LE(p.size(), c.limit);
        EXPECT_GE(p.size(), 3u);
        for (const GeomPoint& v : p)
            EXPECT_TRUE(own.count({v.x, v.y})) << "a point of no vertex of the outline";
        sum += std::llabs(twiceArea(p));
    }
    EXPECT_EQ(sum, std::llabs(twiceArea(c.ring))) << "the pieces' areas add up to the outline's";
    // Points of a grid (off every edge): inside the outline, in exactly one piece; outside, in none.
    int32_t xmin = INT32_MAX, xmax = INT32_MIN, ymin = INT32_MAX, ymax = INT32_MIN;
    for (const GeomPoint& p : c.ring)
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) {
            const double x = xmin + (xmax - xmin) * (i + 0.37) / 60, y = ymin + (ymax - ymin) * (j + 0.61) / 60;
            int in = 0;
            for (const Ring& p : pieces)
                in += inside(p, x, y) ? 1 : 0;
            ASSERT_EQ(in, inside(c.ring, x, y) ? 1 : 0) << x << "," << y;
        }
}

// A circle with two neighbouring points swapped: its edges cross in one place, and diagonals
// elsewhere would still cut it.
Ring twisted(int n)
{
    Ring r = circle(n, 1000000);
    std::swap(r[10], r[11]);
    return r;
}

std::vector<SplitCase> cases()
{
    Ring spiral; // a thin hook: most of its diagonals run outside it
    for (int k = 0; k <= 60; ++k)
        spiral.push_back({k * 1000, static_cast<int32_t>(std::lround(200000 * std::sin(k * 0.1)))});
    for (int k = 60; k >= 0; --k)
        spiral.push_back({k * 1000, static_cast<int32_t>(std::lround(200000 * std::sin(k * 0.1))) + 3000});
    return {
        {"CircleOf158", circle(158, 1270000), 0},
        {"CircleAtTheLimit", circle(48, 1270000), 1},
        {"CircleJustAboveTheLimit", circle(49, 1270000), 2},
        {"CombOf40Teeth", comb(40), 0},
        {"HookOf122", spiral, 0},
        {"StarThatCrossesItself", star(60), 1},
        {"CircleWithATwist", twisted(60), 1},
        {"SmallTriangle", Ring {{0, 0}, {10, 0}, {0, 10}}, 1},
        // A notch from the right whose corners lie on the square's diagonal: the diagonal meets the
        // outline only at those corners, its middle inside, but it runs through the notch (with pieces
        // of 8 it is the first cut tried).
        {"NotchWithCornersOnADiagonal",
         Ring {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {10, 40}, {40, 40}, {100, 60}, {100, 100}, {0, 100}}, 0, 8},
    };
}

INSTANTIATE_TEST_SUITE_P(Rings, OutlineSplit, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A ring that passes a point twice: two squares touching at a corner are two lobes; a square
// with a square hole joined to its edge at one point is a lobe and a hole. A spike (there and
// back along one edge) has no area and is left out.
TEST(OutlineLoops, PinchedRingIsCutIntoLobesAndHoles)
{
    const Ring lobes {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}};
    const std::vector<GbrOutlineLoop> a = Gbr_OutlineLoops(lobes);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(a[0].lobe && a[1].lobe);
    EXPECT_EQ(std::llabs(twiceArea(a[0].ring)) + std::llabs(twiceArea(a[1].ring)), std::llabs(twiceArea(lobes)));

    // Counter-clockwise outside, the hole clockwise from the bottom edge's middle point.
    const Ring keyhole {{0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}};
    EXPECT_EQ(Gbr_OutlineLoops(keyhole).size(), 1u) << "a point twice in a row is no loop";
    const Ring holed {{0, 0}, {10, 0}, {8, 4}, {12, 4}, {10, 0}, {20, 0}, {20, 20}, {0, 20}};
    const std::vector<GbrOutlineLoop> b = Gbr_OutlineLoops(holed);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].lobe + b[1].lobe, 1) << "one lobe, one hole";
    const Ring spike {{0, 0}, {10, 0}, {15, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<GbrOutlineLoop> c = Gbr_OutlineLoops(spike);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].ring.size(), 4u);
    EXPECT_TRUE(c[0].lobe);
}

} // namespace
