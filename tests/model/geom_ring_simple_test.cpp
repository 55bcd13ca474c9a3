// The sweep that decides whether a region's outline is simple must answer exactly as testing every
// pair of edges does, on the degenerate outlines a sweep gets wrong most easily: shared and
// repeated vertices, vertical edges, collinear overlaps, spikes, points lying on other edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/geom_ring_simple.h"

namespace {

using Ring = std::vector<GeomPoint>;

std::string text(const Ring& ring);

// Every pair of edges that are not neighbours around the ring.
bool simpleByPairs(const Ring& p)
{
    const size_t edges = p.size() - 1;
    for (size_t i = 0; i < edges; ++i)
        for (size_t j = i + 2; j < edges; ++j) {
            if (i == 0 && j == edges - 1)
                continue;
            if (Geom_RingSegmentsMeet(p[i], p[i + 1], p[j], p[j + 1]))
                return false;
        }
    return true;
}

Ring closedRing(std::initializer_list<GeomPoint> pts)
{
    Ring r(pts);
    r.push_back(r.front());
    return r;
}

struct RingCase {
    const char* fault;
    Ring ring;
    bool simple;
};

class PlotRingTable : public ::testing::TestWithParam<RingCase> {};

TEST_P(PlotRingTable, AnswersAsEveryPair)
{
    const RingCase& c = GetParam();
    EXPECT_EQ(Geom_RingIsSimple(c.ring), c.simple) << c.fault;
    EXPECT_EQ(Geom_RingIsSimpleBySweep(c.ring), c.simple) << c.fault;
    EXPECT_EQ(simpleByPairs(c.ring), c.simple) << c.fault;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, PlotRingTable,
    ::testing::Values(
        RingCase{"square", closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
        RingCase{"bow tie crossing", closedRing({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), false},
        RingCase{"vertex touching an edge from inside",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}), false},
        RingCase{"vertex visited twice", closedRing({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}), false},
        RingCase{"repeated consecutive vertex", closedRing({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), false},
        RingCase{"spike folded back along its edge", closedRing({{0, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 10}}),
                 false},
        RingCase{"vertical edges sharing a line apart", closedRing({{0, 0}, {0, 4}, {5, 4}, {5, 6}, {0, 6}, {0, 10},
                                                                    {10, 10}, {10, 0}}),
                 true},
        RingCase{"vertical edges overlapping", closedRing({{0, 0}, {0, 6}, {5, 6}, {5, 2}, {0, 2}, {-5, 10}, {-5, -5}}),
                 false},
        RingCase{"zig-zag whose teeth span the width",
                 closedRing({{0, 0}, {100, 1}, {0, 2}, {100, 3}, {0, 4}, {-100, 4}, {-100, 0}}), true},
        RingCase{"triangle with a repeated point", closedRing({{0, 0}, {0, 0}, {10, 10}}), true},
        RingCase{"cut-in run out to a hole and back",
                 closedRing({{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 15}, {15, 15}, {15, 5}, {5, 5}, {5, 15},
                             {10, 15}, {10, 20}, {0, 20}}),
                 false},
        RingCase{"repeated point only where the ring closes", closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
                 false}));

// Small random rings on a 5 x 5 grid: nearly every ring has collinear, touching or repeated
// points, which is where an ordering of the sweep would go wrong.
TEST(PlotRing, RandomDegenerateRingsAnswerAsEveryPair)
{
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> coord(0, 4), length(3, 9);
    int simple = 0;
    for (int round = 0; round < 200000; ++round) {
        Ring ring;
        int n = length(rng);
        for (int k = 0; k < n; ++k)
            ring.push_back({coord(rng), coord(rng)});
        ring.push_back(ring.front());
        bool expected = simpleByPairs(ring);
        simple += expected ? 1 : 0;
        ASSERT_EQ(Geom_RingIsSimple(ring), expected) << "round " << round;
        ASSERT_EQ(Geom_RingIsSimpleBySweep(ring), expected) << "round " << round;
    }
    EXPECT_GT(simple, 1000); // the simple answer is exercised too
}

// Larger rings of points on a wider grid, simple ones made by sorting around a centre.
TEST(PlotRing, RandomStarRingsAnswerAsEveryPair)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-20, 20), length(4, 60);
    for (int round = 0; round < 20000; ++round) {
        Ring ring;
        int n = length(rng);
        for (int k = 0; k < n; ++k)
            ring.push_back({coord(rng), coord(rng)});
        if (round % 2 == 0)
            std::sort(ring.begin(), ring.end(), [](GeomPoint a, GeomPoint b) {
                auto half = [](GeomPoint p) { return p.y < 0 || (p.y == 0 && p.x < 0); };
                if (half(a) != half(b))
                    return half(a) < half(b);
                return int64_t{a.x} * b.y - int64_t{a.y} * b.x > 0;
            });
        ring.push_back(ring.front());
        const bool expected = simpleByPairs(ring);
        ASSERT_EQ(Geom_RingIsSimple(ring), expected) << "round " << round;
        ASSERT_EQ(Geom_RingIsSimpleBySweep(ring), expected) << "round " << round;
    }
}

// Rings of more edges than are tested pair by pair: on a small grid (nearly all meet somewhere,
// often only late in x order), and simple ones sorted round a centre, some with every edge's x
// range overlapping many others (long teeth across the width), where the sweep takes over.
TEST(PlotRing, RandomLargeRingsAnswerAsEveryPair)
{
    std::mt19937 rng(71);
    std::uniform_int_distribution<int> small(0, 7), wide(-2000, 2000), length(17, 200);
    int simple = 0;
    for (int round = 0; round < 3000; ++round) {
        Ring ring;
        const int n = length(rng);
        const int kind = round % 3;
        for (int k = 0; k < n; ++k)
            ring.push_back(kind == 0 ? GeomPoint{small(rng), small(rng)} : GeomPoint{wide(rng), wide(rng)});
        if (kind != 0)
            std::sort(ring.begin(), ring.end(), [](GeomPoint a, GeomPoint b) {
                auto half = [](GeomPoint p) { return p.y < 0 || (p.y == 0 && p.x < 0); };
                if (half(a) != half(b))
                    return half(a) < half(b);
                return int64_t{a.x} * b.y - int64_t{a.y} * b.x > 0;
            });
        if (kind == 2 && round % 2 == 0)
            std::swap(ring[1], ring[static_cast<size_t>(n) / 2]); // mostly crossing now
        ring.push_back(ring.front());
        const bool expected = simpleByPairs(ring);
        simple += expected ? 1 : 0;
        ASSERT_EQ(Geom_RingIsSimple(ring), expected) << "round " << round;
    }
    EXPECT_GT(simple, 300);
    EXPECT_LT(simple, 2700);
}

// A comb of long teeth across the same width: every edge's x range overlaps every other's, more
// pairs than the test in x order takes on, so the sweep answers; one tooth bent down onto the next
// makes it meet.
TEST(PlotRing, TeethAcrossTheWidthAnswerAsEveryPair)
{
    for (bool bent : {false, true}) {
        Ring ring{{-10, 0}};
        for (int t = 0; t < 100; ++t) {
            ring.push_back({0, 10 * t});
            ring.push_back({1000, 10 * t + (bent && t == 60 ? 12 : 2)});
            ring.push_back({1000, 10 * t + 5});
            ring.push_back({0, 10 * t + 7});
        }
        ring.push_back({-10, 1000});
        ring.push_back(ring.front());
        const bool expected = simpleByPairs(ring);
        EXPECT_EQ(expected, !bent);
        EXPECT_EQ(Geom_RingIsSimple(ring), expected) << (bent ? "bent" : "straight");
        EXPECT_EQ(Geom_RingIsSimpleBySweep(ring), expected) << (bent ? "bent" : "straight");
    }
}

// A pour's outline: long edges round the board's box and a comb of short notches along the top,
// most edges in a cell or two of their own. One notch run down to touch the bottom edge (at a
// point of a long edge far from either of its ends, on or between the grid's cell lines as the
// width varies) makes it meet; the same ring without it is simple.
TEST(PlotRing, NotchedFrameAnswersAsEveryPair)
{
    for (int width : {997, 1000, 1024, 3001}) {
        for (int touching : {-1, 0, 7, 33, 60, 99}) {
            Ring ring{{0, 0}, {0, 500}};
            const int notches = 100, pitch = width / notches;
            for (int t = 0; t < notches; ++t) {
                const int depth = t == touching ? 500 : 40;
                ring.push_back({t * pitch + 1, 500});
                ring.push_back({t * pitch + 1, 500 - depth});
                ring.push_back({t * pitch + pitch / 2, 500 - depth});
                ring.push_back({t * pitch + pitch / 2, 500});
            }
            ring.push_back({width, 500});
            ring.push_back({width, 0});
            ring.push_back(ring.front());
            const bool expected = simpleByPairs(ring);
            EXPECT_EQ(expected, touching < 0) << width << " " << touching;
            EXPECT_EQ(Geom_RingIsSimple(ring), expected) << width << " " << touching;
        }
    }
}

// A strip three units high and a thousand long with a toothed top: far more edges across than the
// height has room for cells, so the grid is a single row. One tooth run down onto the bottom edge
// makes it meet.
TEST(PlotRing, ThinToothedStripAnswersAsEveryPair)
{
    for (int touching : {-1, 0, 50, 99}) {
        Ring ring{{0, 0}, {1000, 0}, {1000, 2}};
        for (int t = 99; t >= 0; --t) {
            ring.push_back({10 * t + 5, t == touching ? 0 : 1});
            ring.push_back({10 * t, 2});
        }
        ring.push_back(ring.front());
        const bool expected = simpleByPairs(ring);
        EXPECT_EQ(expected, touching < 0) << touching;
        EXPECT_EQ(Geom_RingIsSimple(ring), expected) << touching;
    }
}

// A pour with a hole reached by a cut-in from its bottom edge (the way in and the way back along
// the same line, as a pour's hole is written without a second contour) and a toothed top that
// makes it large: the cut-in's ends are points run through twice, and the grid must find them
// whether the cut-in lies in a cell or runs across many. Kept a unit apart, the two ways are
// simple.
TEST(PlotRing, CutInToAHoleAnswersAsEveryPair)
{
    for (int gap : {0, 1}) {
        for (int depth : {3, 40, 400, 900}) {
            Ring ring{{0, 0}, {500, 0}, {500, depth}, {450, depth}, {450, depth + 50}, {550, depth + 50},
                      {550, depth}, {500 + gap, depth}, {500 + gap, 0}, {1000, 0}, {1000, 1000}};
            for (int t = 49; t >= 0; --t) {
                ring.push_back({20 * t + 10, 990});
                ring.push_back({20 * t, 1000});
            }
            ring.push_back(ring.front());
            const bool expected = simpleByPairs(ring);
            EXPECT_EQ(expected, gap == 1) << gap << " " << depth;
            EXPECT_EQ(Geom_RingIsSimple(ring), expected) << gap << " " << depth;
            EXPECT_EQ(Geom_RingIsSimpleBySweep(ring), expected) << gap << " " << depth;
        }
    }
}

// The chains' answer against every pair's: 1 or 0 as the pairs answer, or -1 where the row says
// the chains leave the ring to the grid and the sweep (Geom_RingIsSimple still answers as the pairs).
struct ChainCase {
    const char* fault;
    Ring ring;
    int chains;
};

class RingChainTable : public ::testing::TestWithParam<ChainCase> {};

TEST_P(RingChainTable, AnswersAsEveryPair)
{
    const ChainCase& c = GetParam();
    EXPECT_EQ(Geom_RingIsSimpleByChains(c.ring), c.chains) << c.fault;
    const bool closed = c.ring.front().x == c.ring.back().x && c.ring.front().y == c.ring.back().y;
    if (closed) {
        EXPECT_EQ(Geom_RingIsSimple(c.ring), simpleByPairs(c.ring)) << c.fault;
    }
    if (closed && c.chains >= 0) {
        EXPECT_EQ(c.chains == 1, simpleByPairs(c.ring)) << c.fault;
    }
}

constexpr int32_t kFar = 715000000; // the design's range

INSTANTIATE_TEST_SUITE_P(
    Outlines, RingChainTable,
    ::testing::Values(
        ChainCase{"square: two chains from its lowest to its highest corner",
                  closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1},
        ChainCase{"bow tie: the two chains cross", closedRing({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 0},
        ChainCase{"the lowest point's two edges on one line (a spike there)",
                  closedRing({{0, 0}, {10, 0}, {5, 0}, {5, 5}}), 0},
        ChainCase{"the highest point's two edges on one line", closedRing({{0, 0}, {10, 10}, {5, 5}, {0, 10}}), 0},
        ChainCase{"a vertex on the other chain's edge", closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}), 0},
        ChainCase{"a point visited twice inside both chains",
                  closedRing({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}), 0},
        ChainCase{"a point repeated at once: left open", closedRing({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), -1},
        ChainCase{"not closed: left open", Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}, -1},
        ChainCase{"three edges: left open", closedRing({{0, 0}, {10, 0}, {0, 10}}), -1},
        ChainCase{"vertical edges up and down one line apart",
                  closedRing({{0, 0}, {0, 4}, {5, 4}, {5, 6}, {0, 6}, {0, 10}, {10, 10}, {10, 0}}), 1},
        ChainCase{"vertical edges overlapping", closedRing({{0, 0}, {0, 6}, {5, 6}, {5, 2}, {0, 2}, {-5, 10}, {-5, -5}}),
                  0},
        ChainCase{"collinear edges of two chains overlapping",
                  closedRing({{0, 0}, {20, 0}, {20, 10}, {15, 10}, {15, 0}, {5, 0}, {5, 10}, {0, 10}}), 0},
        ChainCase{"collinear edges of two chains end to end",
                  closedRing({{0, 0}, {20, 0}, {20, 10}, {15, 10}, {15, 1}, {5, 1}, {5, 10}, {0, 10}}), 1},
        ChainCase{"a turning point touching another chain's turning point",
                  closedRing({{0, 0}, {10, 5}, {0, 10}, {-10, 10}, {10, 5}, {20, 0}, {20, 20}, {-20, 20}, {-20, 0}}), 0},
        ChainCase{"a chain's end inside another's range only just apart",
                  closedRing({{0, 0}, {10, 5}, {0, 10}, {-10, 10}, {9, 5}, {-10, 1}}), 1},
        ChainCase{"zig-zag whose teeth span the width",
                  closedRing({{0, 0}, {100, 1}, {0, 2}, {100, 3}, {0, 4}, {-100, 4}, {-100, 0}}), 1},
        ChainCase{"a diamond across the design's range", closedRing({{-kFar, 0}, {0, -kFar}, {kFar, 0}, {0, kFar}}), 1},
        ChainCase{"a bow tie across the design's range",
                  closedRing({{-kFar, -kFar}, {kFar, kFar}, {kFar, -kFar}, {-kFar, kFar}}), 0},
        ChainCase{"a unit notch at the far corner of the range",
                  closedRing({{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {kFar - 1, kFar}, {kFar - 1, kFar - 1},
                              {kFar - 2, kFar - 1}, {kFar - 2, kFar}, {-kFar, kFar}}),
                  1},
        ChainCase{"a unit notch run down onto the far edge",
                  closedRing({{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {kFar - 1, kFar}, {kFar - 1, -kFar},
                              {kFar - 2, -kFar + 1}, {kFar - 2, kFar}, {-kFar, kFar}}),
                  0}));

// Small random rings on a 5 x 5 grid, where nearly every ring has collinear, touching or repeated
// points: the chains answer as every pair wherever they answer, and answer most.
TEST(PlotRing, RandomDegenerateRingsByChainsAnswerAsEveryPair)
{
    std::mt19937 rng(20270102);
    std::uniform_int_distribution<int> coord(0, 4), length(4, 12);
    int settled = 0, simple = 0;
    for (int round = 0; round < 200000; ++round) {
        Ring ring;
        const int n = length(rng);
        for (int k = 0; k < n; ++k)
            ring.push_back({coord(rng), coord(rng)});
        ring.push_back(ring.front());
        const bool expected = simpleByPairs(ring);
        const int chains = Geom_RingIsSimpleByChains(ring);
        if (chains >= 0) {
            ASSERT_EQ(chains == 1, expected) << "round " << round << text(ring);
            ++settled;
            simple += chains;
        }
    }
    EXPECT_GT(settled, 120000);
    EXPECT_GT(simple, 1000);
}

// Larger rings, simple ones sorted round a centre and crossing ones with two points swapped:
// the chains answer as the sweep wherever they answer (their boxes stacked round the centre take
// the largest past the budget).
TEST(PlotRing, RandomStarRingsByChainsAnswerAsTheSweep)
{
    std::mt19937 rng(2027);
    std::uniform_int_distribution<int> wide(-3000, 3000), length(5, 400);
    int simple = 0, settled = 0;
    for (int round = 0; round < 4000; ++round) {
        Ring ring;
        const int n = length(rng);
        for (int k = 0; k < n; ++k)
            ring.push_back({wide(rng), wide(rng)});
        std::sort(ring.begin(), ring.end(), [](GeomPoint a, GeomPoint b) {
            auto half = [](GeomPoint p) { return p.y < 0 || (p.y == 0 && p.x < 0); };
            if (half(a) != half(b))
                return half(a) < half(b);
            return int64_t{a.x} * b.y - int64_t{a.y} * b.x > 0;
        });
        ring.erase(std::unique(ring.begin(), ring.end(), [](GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }),
                   ring.end());
        if (ring.size() < 4)
            continue;
        if (round % 2 == 1)
            std::swap(ring[1], ring[ring.size() / 2]);
        ring.push_back(ring.front());
        const bool expected = Geom_RingIsSimpleBySweep(ring);
        simple += expected ? 1 : 0;
        const int chains = Geom_RingIsSimpleByChains(ring);
        settled += chains >= 0 ? 1 : 0;
        if (chains >= 0) {
            ASSERT_EQ(chains == 1, expected) << "round " << round;
        }
        ASSERT_EQ(Geom_RingIsSimple(ring), expected) << "round " << round;
    }
    EXPECT_GT(settled, 800);
    EXPECT_GT(simple, 1000);
    EXPECT_LT(simple, 3000);
}

// Long parallel teeth leaning the same way, each chain's box over some hundred others': more
// walking than the chains' budget, so they leave the ring open and the grid or the sweep answers.
// One tooth's tip bent onto the next tooth makes it meet.
TEST(PlotRing, StackedChainsLeaveTheRingToTheSweep)
{
    for (bool bent : {false, true}) {
        Ring ring;
        for (int t = 0; t < 200; ++t) {
            ring.push_back({0, 2 * t});
            ring.push_back({1000, 2 * t + (bent && t == 120 ? 1002 : 1000)});
            ring.push_back({0, 2 * t + 1});
        }
        ring.push_back({-1, 400});
        ring.push_back({-1, 0});
        ring.push_back(ring.front());
        const bool expected = Geom_RingIsSimpleBySweep(ring);
        EXPECT_EQ(expected, !bent);
        EXPECT_EQ(Geom_RingIsSimpleByChains(ring), -1) << (bent ? "bent" : "straight");
        EXPECT_EQ(Geom_RingIsSimple(ring), expected) << (bent ? "bent" : "straight");
    }
}

} // namespace

namespace {

std::string text(const Ring& ring)
{
    std::string s;
    for (const GeomPoint& p : ring)
        s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    return s;
}

// A ring's folds dropped: the cycle that is left, or nothing dropped. Each row names the fault.
struct FoldCase {
    const char* fault;
    Ring ring;
    bool dropped;
    Ring kept; // closed; empty when nothing of the ring is left
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.fault; }

class RingFoldTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(RingFoldTable, DropsOnlyTheRunsOutAndBack)
{
    const FoldCase& c = GetParam();
    Ring ring{{-1, -1}};
    EXPECT_EQ(Geom_RingDropFolds(c.ring, &ring), c.dropped);
    if (!c.dropped) {
        EXPECT_EQ(text(ring), " -1,-1"); // untouched
        return;
    }
    if (c.kept.empty()) {
        EXPECT_LT(ring.size(), 4u);
        return;
    }
    EXPECT_EQ(text(ring), text(c.kept));
    // The dropping ends: a second pass finds nothing.
    Ring again;
    EXPECT_FALSE(Geom_RingDropFolds(ring, &again));
}

INSTANTIATE_TEST_SUITE_P(
    Spikes, RingFoldTable,
    ::testing::Values(
        FoldCase{"square: nothing to drop", closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), false, {}},
        FoldCase{"notch of width one: an area, kept",
                 closedRing({{0, 0}, {10, 0}, {10, 4}, {9, 4}, {9, 5}, {10, 5}, {10, 10}, {0, 10}}), false, {}},
        FoldCase{"collinear point on an edge: kept", closedRing({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}),
                 false, {}},
        // The pour's stub: in along a slope to the edge, one unit up it, then down the edge.
        FoldCase{"straight on along an edge: not a fold",
                 closedRing({{0, 0}, {10, 0}, {10, 4}, {6, 6}, {10, 8}, {10, 9}, {10, 10}, {0, 10}}), false, {}},
        FoldCase{"one unit past a corner, back down the next edge",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}, {0, 11}, {0, 0}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}})},
        FoldCase{"out and back across the bottom edge (-y)",
                 closedRing({{0, 0}, {5, 0}, {5, -1}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})},
        FoldCase{"out and back across the right edge (+x)",
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {11, 5}, {10, 5}, {10, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})},
        FoldCase{"out and back across the top edge (+y)",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 11}, {5, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}})},
        FoldCase{"out and back across the left edge (-x)",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {-1, 5}, {0, 5}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}})},
        FoldCase{"inwards and back along a slope",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 8}, {0, 5}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}})},
        FoldCase{"run along an edge and back short of its start",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}, {0, 6}, {0, 1}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {0, 1}})},
        FoldCase{"the start point is the stub's tip",
                 closedRing({{5, -1}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}), true,
                 closedRing({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
        FoldCase{"the stub's tip is the start point, its base the last point",
                 closedRing({{11, 5}, {10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}), true,
                 closedRing({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})},
        FoldCase{"the stub just after the start point",
                 closedRing({{10, 5}, {11, 5}, {10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}), true,
                 closedRing({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})},
        FoldCase{"the stub ends on the start point",
                 closedRing({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}, {11, 5}}), true,
                 closedRing({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})},
        FoldCase{"a stub out of a stub: both go",
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {14, 5}, {14, 7}, {14, 5}, {10, 5}, {10, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})},
        FoldCase{"out, part way back, out again, home",
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {14, 5}, {12, 5}, {13, 5}, {10, 5}, {10, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})},
        FoldCase{"three stubs on one ring",
                 closedRing({{0, 0}, {5, 0}, {5, -1}, {5, 0}, {10, 0}, {10, 5}, {11, 5}, {10, 5}, {10, 10}, {0, 10},
                             {0, 11}, {0, 0}}),
                 true, closedRing({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})},
        FoldCase{"a stub that reaches the opposite edge",
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 0}, {5, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}})},
        FoldCase{"a repeated point", closedRing({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), true,
                 closedRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        FoldCase{"all of it out and back", closedRing({{0, 0}, {10, 0}, {20, 0}, {10, 0}}), true, {}},
        FoldCase{"straight out, home across the start", closedRing({{0, 0}, {10, 0}, {20, 0}}), true, {}},
        FoldCase{"coordinates at the ends of the range: no overflow",
                 closedRing({{-700000000, -700000000}, {700000000, -700000000}, {700000000, 700000000},
                             {-700000000, 700000000}, {-700000000, 0}, {700000000, 0}, {-700000000, 0}}),
                 true,
                 closedRing({{-700000000, -700000000}, {700000000, -700000000}, {700000000, 700000000},
                             {-700000000, 700000000}, {-700000000, 0}})}));

// Folds in every one of the eight directions: out of each edge of an octagon at its middle and
// along each edge past its end; whatever is dropped, the octagon is left.
TEST(RingFold, StubsInEveryDirectionLeaveTheOctagon)
{
    const Ring octagon = closedRing({{4, 0}, {8, 0}, {12, 4}, {12, 8}, {8, 12}, {4, 12}, {0, 8}, {0, 4}});
    for (size_t e = 0; e + 1 < octagon.size(); ++e) {
        const GeomPoint a = octagon[e], b = octagon[e + 1];
        const GeomPoint step{(b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y)};
        const GeomPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Ring stubs[] = {
            // across the edge, outwards (the octagon runs anticlockwise: right of it is outside)
            {mid, GeomPoint{mid.x + step.y, mid.y - step.x}, mid},
            // past its end and back
            {GeomPoint{b.x + step.x, b.y + step.y}},
        };
        for (const Ring& stub : stubs) {
            Ring ring(octagon.begin(), octagon.begin() + static_cast<long>(e) + 1);
            ring.insert(ring.end(), stub.begin(), stub.end());
            ring.insert(ring.end(), octagon.begin() + static_cast<long>(e) + 1, octagon.end());
            EXPECT_FALSE(Geom_RingIsSimple(ring)) << "edge " << e;
            ASSERT_TRUE(Geom_RingDropFolds(Ring(ring), &ring)) << "edge " << e;
            Ring expected = octagon;
            if (stub.size() == 3)
                expected.insert(expected.begin() + static_cast<long>(e) + 1, mid);
            EXPECT_EQ(text(ring), text(expected)) << "edge " << e << " stub of " << stub.size();
        }
    }
}

} // namespace
