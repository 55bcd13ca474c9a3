#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_edges.h"
#include "sas_area_check.h"

namespace {

using sasarea::Edge;

SasGeom SplitPoly(const std::vector<SYS_Point>& pts, SYS_Point shift = {})
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back({SYS_Point(p.x + shift.x, p.y + shift.y), {}, 0, false});
    return g;
}

enum SplitOp { kSplitUnite, kSplitCross, kSplitSubtr, kSplitXor };

std::vector<SasGeom> SplitRun(SplitOp op, const std::vector<SasGeom>& a, const std::vector<SasGeom>& b, int* ok)
{
    AreaData area;
    for (const SasGeom& g : a) area.AddPolygon(g);
    area.SetInput(1);
    for (const SasGeom& g : b) area.AddPolygon(g);
    *ok = op == kSplitUnite ? area.UniteArea()
          : op == kSplitCross ? area.CrossArea()
          : op == kSplitSubtr ? area.SubtrArea()
                              : area.CalculateAreas();
    return area.TakeResult();
}

// A result as text with every corner moved back by the shift.
std::string SplitText(const std::vector<SasGeom>& polys, SYS_Point shift)
{
    std::string s;
    for (const SasGeom& g : polys) {
        s += std::to_string(g.flags) + ":";
        for (const SasCorner& c : g.corners)
            s += " " + std::to_string(c.p.x - shift.x) + "," + std::to_string(c.p.y - shift.y);
        s += "\n";
    }
    return s;
}

// Crossings at half units must round the same way wherever the shapes lie: rounded away from
// zero, a crossing at -92.5 left its own snapping pixel, the edges went on crossing and the
// diamonds' intersection came out empty with the contours left open.
struct ShiftCase {
    const char* name;
    SYS_Point shift;
};

class AreaShifted : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(AreaShifted, HalfUnitCrossingsRoundAlikeEverywhere)
{
    const SYS_Point d = GetParam().shift;
    const std::vector<SYS_Point> a = {{0, 5}, {5, 0}, {10, 5}, {5, 10}}, b = {{5, 5}, {10, 0}, {15, 5}, {10, 10}};
    for (SplitOp op : {kSplitUnite, kSplitCross, kSplitSubtr, kSplitXor}) {
        int ok0 = 0, ok1 = 0;
        const std::vector<SasGeom> here = SplitRun(op, {SplitPoly(a)}, {SplitPoly(b)}, &ok0);
        const std::vector<SasGeom> there = SplitRun(op, {SplitPoly(a, d)}, {SplitPoly(b, d)}, &ok1);
        EXPECT_EQ(ok0, 1);
        EXPECT_EQ(ok1, 1) << "op " << op;
        EXPECT_EQ(SplitText(there, d), SplitText(here, {})) << "op " << op;
        EXPECT_EQ(SasCheckResult(there), "") << "op " << op;
    }
}

// clang-format off
const ShiftCase kShifts[] = {
    {"Left",          {-100, 0}},
    {"Down",          {0, -100}},
    {"OddBoth",       {-101, -101}},
    {"FarNegative",   {-1'000'000, -3}},
    {"NearTheLimit",  {-2'147'483'000, -2'147'483'000}},
    {"FarPositive",   {2'147'483'000, 1'000'001}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Shifts, AreaShifted, ::testing::ValuesIn(kShifts),
                         [](const auto& info) { return std::string(info.param.name); });

// Random edge soups of every kind the cutting meets (general polygons crossing themselves,
// 45-degree shapes on a small lattice full of touches and overlaps, huge coordinates): after the
// cut an exact pass over the pieces finds nothing left to cut, and every edge's pieces lie in its
// group.
TEST(AreaSplit, SnapRoundedPiecesNeverCrossAgain)
{
    std::mt19937 rng(4401);
    const int64_t kRanges[][2] = {{-20, 20}, {0, 100'000}, {-1'000'000'000, 1'000'000'000},
                                  {INT32_MIN + 10, INT32_MAX - 10}, {-1'000'000'040, -1'000'000'000}};
    for (int round = 0; round < 60; ++round) {
        std::uniform_int_distribution<int64_t> at(kRanges[round % 5][0], kRanges[round % 5][1]);
        sasarea::EdgeList edges;
        for (int i = 0; i < 300; ++i) {
            Edge e;
            e.a = SYS_Point(int32_t(at(rng)), int32_t(at(rng)));
            e.b = round % 4 == 3 ? SYS_Point(e.a.x + int32_t(rng() % 7) * 2 - 6, e.a.y + 6)
                                 : SYS_Point(int32_t(at(rng)), int32_t(at(rng)));
            if (e.a == e.b) continue;
            if (sasarea::PtLess(e.b, e.a)) std::swap(e.a, e.b);
            (i % 2 ? e.wA : e.wB) = rng() % 2 ? 1 : -1;
            edges.push_back(e);
        }
        const size_t inputs = edges.size();
        const sasarea::EdgeList before = edges;
        sasarea::SplitStats stats;
        sasarea::EdgeGroups groups;
        sasarea::SplitEdges(edges, stats, groups, true);
        EXPECT_EQ(stats.unresolved, 0) << "round " << round;
        ASSERT_EQ(groups.start.size(), inputs + 1);
        ASSERT_EQ(groups.start.back(), edges.size());
        for (size_t g = 0; g < inputs; ++g)
            for (uint32_t k = groups.start[g]; k < groups.start[g + 1]; ++k) {
                const Edge& p = edges[k];
                ASSERT_FALSE(sasarea::PtLess(p.b, p.a));
                if (sasarea::Dead(p)) continue;
                // A piece stays in the box of the edge it was cut from.
                bool found = false;
                for (const Edge& e : before) {
                    const int32_t x0 = e.a.x, x1 = e.b.x, y0 = std::min(e.a.y, e.b.y), y1 = std::max(e.a.y, e.b.y);
                    found |= p.a.x >= x0 && p.b.x <= x1 && std::min(p.a.y, p.b.y) >= y0 &&
                             std::max(p.a.y, p.b.y) <= y1 &&
                             std::abs(p.wA) + std::abs(p.wB) == std::abs(e.wA) + std::abs(e.wB);
                }
                EXPECT_TRUE(found) << "round " << round << " piece " << k;
            }
    }
}

// Vertical and horizontal edges among short slanted ones on a small lattice: crossings of the
// slanted edges round onto pixels an axis edge passes through, even at its very ends' x, and
// cut it there.
TEST(AreaSplit, AxisEdgesAreCutAtTheHotPixelsOnThem)
{
    std::mt19937 rng(4417);
    for (int round = 0; round < 40; ++round) {
        std::uniform_int_distribution<int32_t> at(-12, 12), len(1, 24);
        sasarea::EdgeList edges;
        for (int i = 0; i < 120; ++i) {
            Edge e;
            e.a = SYS_Point(at(rng), at(rng));
            const int kind = i % 3;
            e.b = kind == 0 ? SYS_Point(e.a.x, e.a.y + len(rng)) : kind == 1 ? SYS_Point(e.a.x + len(rng), e.a.y)
                                                                          : SYS_Point(at(rng), at(rng));
            if (e.a == e.b) continue;
            if (sasarea::PtLess(e.b, e.a)) std::swap(e.a, e.b);
            (i % 2 ? e.wA : e.wB) = 1;
            edges.push_back(e);
        }
        sasarea::SplitStats stats;
        sasarea::EdgeGroups groups;
        sasarea::SplitEdges(edges, stats, groups, true);
        EXPECT_EQ(stats.unresolved, 0) << "round " << round;
    }
}

// The cut on several threads is the cut on one, piece for piece and group for group, and still
// leaves nothing crossing.
TEST(AreaSplit, SeveralThreadsCutAsOneDoes)
{
    std::mt19937_64 rng(20261230);
    std::uniform_int_distribution<int32_t> at(0, 20000), len(-400, 400);
    sasarea::EdgeList input;
    for (int i = 0; i < 6000; ++i) {
        Edge e;
        e.a = SYS_Point(at(rng), at(rng));
        // Some edges on a coarse grid, so that touches and overlaps come with the crossings.
        if (i % 3 == 0) e.a = SYS_Point(e.a.x / 100 * 100, e.a.y / 100 * 100);
        e.b = SYS_Point(e.a.x + (i % 3 == 0 ? len(rng) / 100 * 100 : len(rng)), e.a.y + (i % 5 == 0 ? 0 : len(rng)));
        if (e.a == e.b) continue;
        if (sasarea::PtLess(e.b, e.a)) std::swap(e.a, e.b);
        (i % 2 ? e.wA : e.wB) = 1;
        input.push_back(e);
    }
    sasarea::EdgeList one = input, four = input;
    sasarea::SplitStats s1, s4;
    sasarea::EdgeGroups g1, g4;
    sasarea::SplitEdges(one, s1, g1, false, 1);
    sasarea::SplitEdges(four, s4, g4, true, 4);
    EXPECT_GT(s1.crossings, 1000);
    EXPECT_EQ(s4.crossings, s1.crossings);
    EXPECT_EQ(s4.unresolved, 0);
    ASSERT_EQ(four.size(), one.size());
    EXPECT_TRUE(std::equal(g1.start.begin(), g1.start.end(), g4.start.begin(), g4.start.end()));
    size_t differ = 0;
    for (size_t i = 0; i < one.size(); ++i)
        differ += one[i].a != four[i].a || one[i].b != four[i].b || one[i].wA != four[i].wA || one[i].wB != four[i].wB;
    EXPECT_EQ(differ, 0u);
}

// The grid's lists made band by band on several threads are the lists of the plain walk over every
// edge and every cell it meets: each cell's edges ascending, dead edges left out, and with the
// edges sorted by cell each edge's own cell left out. Cells small against the edges, so that
// edges reach over several bands of tile rows.
TEST(AreaSplit, GridListsOnSeveralThreadsAreThoseOfOneWalk)
{
    std::mt19937_64 rng(71);
    std::uniform_int_distribution<int32_t> at(-300000, 300000), len(-9000, 9000);
    sasarea::EdgeList edges;
    for (int i = 0; i < 20000; ++i) {
        Edge e;
        e.a = SYS_Point(at(rng), at(rng));
        e.b = i % 97 == 0 ? e.a : SYS_Point(e.a.x + len(rng), e.a.y + (i % 7 == 0 ? 0 : len(rng)));
        if (sasarea::PtLess(e.b, e.a)) std::swap(e.a, e.b);
        edges.push_back(e);
    }
    for (const bool sorted : {false, true}) {
        for (const int32_t grow : {0, 3}) {
            sasarea::CellGrid grid;
            grid.Frame(edges, 0.1, 4.0);
            ASSERT_GT(grid.tilesY, 8);
            sasarea::EdgeList work = edges;
            if (sorted) sasarea::SortByCell(grid, work, grow);
            std::vector<std::vector<int32_t>> plain(grid.Cells());
            for (size_t i = 0; i < work.size(); ++i) {
                if (sasarea::Dead(work[i])) continue;
                int64_t cx0, cy0, cx1, cy1;
                grid.Range(work[i], grow, cx0, cy0, cx1, cy1);
                for (int64_t cy = cy0; cy <= cy1; ++cy)
                    for (int64_t cx = cx0; cx <= cx1; ++cx)
                        if (!sorted || cx != cx0 || cy != cy0) plain[grid.Index(cx, cy)].push_back(int32_t(i));
            }
            for (const unsigned threads : {1u, 5u}) {
                grid.Fill(work, grow, threads);
                ASSERT_EQ(grid.first.size(), grid.Cells() + 1);
                size_t differ = 0, listed = 0;
                for (size_t c = 0; c < grid.Cells(); ++c) {
                    const std::vector<int32_t> got(grid.items.begin() + grid.first[c], grid.items.begin() + grid.first[c + 1]);
                    differ += got != plain[c];
                    listed += got.size();
                }
                EXPECT_EQ(differ, 0u) << "sorted " << sorted << ", grow " << grow << ", threads " << threads;
                EXPECT_EQ(listed, grid.items.size());
                EXPECT_GT(listed, work.size());
            }
        }
    }
}

// The cells follow an average edge's extent, or with the items the edges were made from that of an
// item (the edges' extents summed), but never more than twice an edge's.
TEST(AreaSplit, CellsFollowTheItemsTheEdgesCameFrom)
{
    sasarea::EdgeList edges;
    for (int i = 0; i < 100; ++i) {
        Edge e;
        e.a = SYS_Point(2000 * i, 0), e.b = SYS_Point(2000 * i + 1000, 0);
        edges.push_back(e);
    }
    struct Row {
        size_t items;
        int64_t size;
    };
    for (const Row& row : {Row{0, 1000}, Row{100, 1000}, Row{80, 1250}, Row{50, 2000}, Row{20, 2000}}) {
        sasarea::CellGrid grid;
        grid.Frame(edges, 1.0, 4.0, row.items);
        EXPECT_EQ(grid.size, row.size) << row.items << " items";
    }
}

// A big array's block goes back whole when it is freed, in small pages and in huge pages alike:
// twenty arrays of each size made and freed leave the process's address space as it was.
TEST(AreaSplit, BigArraysGiveTheirBlocksBackWhole)
{
    auto mappedBytes = [] {
        std::FILE* f = std::fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        if (f && std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        if (f) std::fclose(f);
        return double(pages) * double(sysconf(_SC_PAGESIZE));
    };
    for (const size_t bytes : {size_t(9u << 20) + 12345, size_t(70u << 20) + 12345}) {
        const double before = mappedBytes();
        for (int round = 0; round < 20; ++round) {
            sasarea::Big<uint8_t> block(bytes);
            block.front() = 1, block.back() = 2;
            EXPECT_EQ(block.front() + block.back(), 3);
        }
        EXPECT_LT(mappedBytes() - before, 16.0 * 1048576.0) << bytes << " bytes";
    }
}

// The pieces of one cut edge keep its steps and join up end to end along it.
TEST(AreaSplit, PiecesOfAnEdgeJoinEndToEnd)
{
    sasarea::EdgeList edges(3);
    edges[0].a = {0, 0}, edges[0].b = {100, 1}, edges[0].wA = 1;
    edges[1].a = {50, -50}, edges[1].b = {51, 50}, edges[1].wB = -1;
    edges[2].a = {20, -7}, edges[2].b = {21, 9}, edges[2].wA = 1;
    sasarea::SplitStats stats;
    sasarea::EdgeGroups groups;
    sasarea::SplitEdges(edges, stats, groups, true);
    EXPECT_EQ(stats.crossings, 2);
    EXPECT_EQ(stats.unresolved, 0);
    size_t pieces = 0;
    for (size_t g = 0; g + 1 < groups.start.size(); ++g) {
        sasarea::EdgeList live;
        for (uint32_t k = groups.start[g]; k < groups.start[g + 1]; ++k)
            if (!sasarea::Dead(edges[k])) live.push_back(edges[k]);
        pieces += live.size();
        for (size_t i = 0; i + 1 < live.size(); ++i) {
            EXPECT_EQ(live[i].b, live[i + 1].a) << "group " << g;
            EXPECT_EQ(live[i].wA, live[i + 1].wA);
            EXPECT_EQ(live[i].wB, live[i + 1].wB);
        }
    }
    EXPECT_EQ(pieces, 7u);
}

// Chord corners are rounded as std::lround rounds: halves away from zero on both sides, the
// doubles just short of a half down, whole numbers and the ends of the coordinate range kept.
TEST(AreaSplit, ChordCornersRoundAsLround)
{
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            1e9 + 0.5, -1e9 - 0.5, 1e9 + 0.4999999, -1e9 - 0.4999999, 2147483647.0, -2147483648.0,
                            2147483646.5, -2147483647.5, 123456.75, -123456.25, 7.0, -7.0};
    for (const double x : cases) EXPECT_EQ(sasarea::RoundHalfAway(x), std::lround(x)) << x;
}

} // namespace
