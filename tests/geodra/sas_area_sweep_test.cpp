#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_edges.h"
#include "sas_area_check.h"

namespace {

using sasarea::Edge;

// The height of a non-vertical edge at x as a fraction num / den (den > 0).
struct Height {
    __int128 num, den;
};

Height HeightAt(const Edge& e, int64_t x)
{
    const int64_t dx = int64_t(e.b.x) - e.a.x;
    return {__int128(e.a.y) * dx + __int128(int64_t(e.b.y) - e.a.y) * (x - e.a.x), dx};
}

int CompareHeights(const Height& u, const Height& v)
{
    const __int128 l = u.num * v.den, r = v.num * u.den;
    return l < r ? -1 : (l > r ? 1 : 0);
}

// Rising less steeply: dy1 / dx1 < dy2 / dx2.
bool Flatter(const Edge& f, const Edge& e)
{
    return __int128(int64_t(f.b.y) - f.a.y) * (int64_t(e.b.x) - e.a.x) <
           __int128(int64_t(e.b.y) - e.a.y) * (int64_t(f.b.x) - f.a.x);
}

// Whether f lies under the query of e just right of the query's x (the slow oracle).
bool UnderQuery(const Edge& f, const Edge& e)
{
    const int64_t x = e.a.x;
    if (e.a.x == e.b.x) return CompareHeights(HeightAt(f, x), {__int128(int64_t(e.a.y) + e.b.y), 2}) < 0;
    const int c = CompareHeights(HeightAt(f, x), {__int128(e.a.y), 1});
    return c < 0 || (c == 0 && Flatter(f, e));
}

// Every edge against every other: the highest edge under each query.
std::vector<int32_t> SlowBelow(const sasarea::EdgeList& edges)
{
    std::vector<int32_t> below(edges.size(), -1);
    for (size_t i = 0; i < edges.size(); ++i) {
        const int64_t x = edges[i].a.x;
        for (size_t j = 0; j < edges.size(); ++j) {
            const Edge& f = edges[j];
            if (j == i || f.a.x > x || f.b.x <= x || !UnderQuery(f, edges[i])) continue;
            if (below[i] < 0) {
                below[i] = int32_t(j);
                continue;
            }
            const Edge& g = edges[size_t(below[i])];
            const int c = CompareHeights(HeightAt(g, x), HeightAt(f, x));
            if (c < 0 || (c == 0 && Flatter(g, f))) below[i] = int32_t(j);
        }
    }
    return below;
}

// Edges that meet only in common ends: random polygons' edges cut, duplicates and dead pieces
// left out.
sasarea::EdgeList CleanEdges(std::mt19937& rng, int64_t lo, int64_t hi, int count)
{
    std::uniform_int_distribution<int64_t> at(lo, hi);
    sasarea::EdgeList edges;
    for (int i = 0; i < count; ++i) {
        Edge e;
        e.a = SYS_Point(int32_t(at(rng)), int32_t(at(rng)));
        e.b = rng() % 3 ? SYS_Point(int32_t(at(rng)), int32_t(at(rng))) : SYS_Point(e.a.x, int32_t(at(rng)));
        if (e.a == e.b) continue;
        if (sasarea::PtLess(e.b, e.a)) std::swap(e.a, e.b);
        e.wA = 1;
        edges.push_back(e);
    }
    sasarea::SplitStats stats;
    sasarea::EdgeGroups groups;
    sasarea::SplitEdges(edges, stats, groups);
    edges.erase(std::remove_if(edges.begin(), edges.end(), [](const Edge& e) { return sasarea::Dead(e); }),
                edges.end());
    auto key = [](const Edge& e) { return std::make_tuple(e.a.x, e.a.y, e.b.x, e.b.y); };
    std::sort(edges.begin(), edges.end(), [&](const Edge& u, const Edge& v) { return key(u) < key(v); });
    edges.erase(std::unique(edges.begin(), edges.end(), [&](const Edge& u, const Edge& v) { return key(u) == key(v); }),
                edges.end());
    return edges;
}

// The grid's ray finds the same edge below every edge as the comparison with all of them, on
// sparse and dense sets, with verticals, corners shared by many edges and huge coordinates.
TEST(AreaSweep, RayDownTheGridFindsTheEdgeBelow)
{
    std::mt19937 rng(4402);
    const int64_t kRanges[][2] = {{0, 30}, {-5'000, 5'000}, {INT32_MIN + 1, INT32_MAX}, {1'000'000'000, 1'000'000'400}};
    for (int round = 0; round < 24; ++round) {
        const sasarea::EdgeList edges =
            CleanEdges(rng, kRanges[round % 4][0], kRanges[round % 4][1], round % 2 ? 60 : 250);
        std::vector<int32_t> fast;
        sasarea::FindBelow(edges, fast);
        EXPECT_EQ(fast, SlowBelow(edges)) << "round " << round << ", " << edges.size() << " edges";
    }
}

SasGeom SweepRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    SasGeom g;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        g.corners.push_back({SYS_Point(int32_t(x), int32_t(y)), {}, 0, false});
    return g;
}

SasGeom Reversed(SasGeom g)
{
    std::reverse(g.corners.begin(), g.corners.end());
    return g;
}

struct GridCase {
    const char* name;
    std::vector<SasGeom> shapes; // united
    double area2;
    int outlines, voids;
};

std::vector<SasGeom> SquaresOverABar()
{
    // Small squares far above a long bar: their rays pass many empty rows of cells.
    std::vector<SasGeom> s = {SweepRect(0, 0, 1'000'000, 10)};
    for (int i = 0; i < 200; ++i)
        s.push_back(SweepRect(i * 5'000, 900'000 + i * 400, i * 5'000 + 100, 900'100 + i * 400));
    return s;
}

std::vector<SasGeom> Rings()
{
    std::vector<SasGeom> s;
    for (int k = 0; k < 5; ++k) {
        SasGeom g = SweepRect(-100 + 20 * k, -100 + 20 * k, 100 - 20 * k, 100 - 20 * k);
        s.push_back(k % 2 ? Reversed(g) : g);
    }
    return s;
}

std::vector<SasGeom> Copies(int n, bool reverseHalf)
{
    std::vector<SasGeom> s;
    for (int i = 0; i < n; ++i)
        s.push_back(reverseHalf && i % 2 ? Reversed(SweepRect(3, 3, 70, 50)) : SweepRect(3, 3, 70, 50));
    return s;
}

std::vector<SasGeom> Checkerboard()
{
    // Squares touching at corners only: every corner of the board is shared by four edges.
    std::vector<SasGeom> s;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if ((i + j) % 2 == 0) s.push_back(SweepRect(i * 10, j * 10, i * 10 + 10, j * 10 + 10));
    return s;
}

class AreaGridCases : public ::testing::TestWithParam<GridCase> {};

TEST_P(AreaGridCases, CoverageCrossesCornersExactly)
{
    const GridCase& c = GetParam();
    AreaData area;
    for (const SasGeom& g : c.shapes) area.AddPolygon(g);
    EXPECT_EQ(area.UniteArea(), 1);
    double a2 = 0;
    int outlines = 0, voids = 0;
    for (const SasGeom& g : area.Result()) {
        a2 += SasDoubleArea(g);
        (g.flags & AreaData::kClockwise ? voids : outlines)++;
    }
    EXPECT_DOUBLE_EQ(a2, c.area2);
    EXPECT_EQ(outlines, c.outlines);
    EXPECT_EQ(voids, c.voids);
    EXPECT_EQ(SasCheckResult(area.Result()), "");
}

const double kWide = double(int64_t(INT32_MAX) - 1 - (int64_t(INT32_MIN) + 1));

// clang-format off
const GridCase kGridCases[] = {
    {"SquaresOverABar",   SquaresOverABar(), 2 * (1e7 + 200 * 1e4), 201, 0},
    {"FarApart",          {SweepRect(-2'000'000'000, -2'000'000'000, -1'999'999'990, -1'999'999'990),
                           SweepRect(2'000'000'000, 2'000'000'000, 2'000'000'010, 2'000'000'010)}, 2 * 200, 2, 0},
    {"NestedRings",       Rings(), 2 * (40000 - 25600 + 14400 - 6400 + 1600), 3, 2},
    {"ManyCopies",        Copies(500, false), 2 * 67 * 47, 1, 0},
    {"CopiesCancel",      Copies(500, true), 0, 0, 0},
    {"OddCopiesAlternate",Copies(501, true), 2 * 67 * 47, 1, 0},
    {"Checkerboard",      Checkerboard(), 2 * 72 * 100, 72, 0},
    {"WholeRangeLessHole",{SweepRect(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX - 1),
                           Reversed(SweepRect(-5, -5, 5, 5))}, 2 * (kWide * kWide - 100), 1, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Grid, AreaGridCases, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
