// Polygon fill lines: the pieces of hatch lines inside a contour and outside its holes, checked
// against brute-force point sampling, and the scan line's treatment of vertices and edges lying
// on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "polygons/poly_fill.h"
#include "model/poly_params.h"

namespace {

using Rings = std::vector<PolyFillRing>;

// Even-odd point in rings (exact on integers; points on an edge are reported by onBoundary).
bool inside(const Rings& rings, double x, double y)
{
    bool in = false;
    for (const PolyFillRing& r : rings) {
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
            const double xi = r[i].x, yi = r[i].y, xj = r[j].x, yj = r[j].y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
    }
    return in;
}

double segmentDistance(double px, double py, GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

double boundaryDistance(const Rings& rings, double x, double y)
{
    double best = 1e300;
    for (const PolyFillRing& r : rings)
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            best = std::min(best, segmentDistance(x, y, r[j], r[i]));
    return best;
}

Box boxOf(const Rings& rings)
{
    Box b{.xmin = INT32_MAX, .ymax = INT32_MIN, .xmax = INT32_MIN, .ymin = INT32_MAX};
    for (const PolyFillRing& r : rings)
        for (GeomPoint p : r) {
            b.xmin = std::min(b.xmin, p.x);
            b.ymin = std::min(b.ymin, p.y);
            b.xmax = std::max(b.xmax, p.x);
            b.ymax = std::max(b.ymax, p.y);
        }
    return {.xmin = b.xmin - 2, .ymax = b.ymax + 2, .xmax = b.xmax + 2, .ymin = b.ymin - 2};
}

struct HatchCase {
    const char* name;
    Rings rings;
    int32_t angle;
    int32_t step;
};

void PrintTo(const HatchCase& c, std::ostream* os) { *os << c.name << " at " << c.angle; }

const PolyFillRing kSquare{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}};
// An L-shaped (concave) outline and a comb with deep notches.
const PolyFillRing kEll{{0, 0}, {120000, 0}, {120000, 40000}, {40000, 40000}, {40000, 120000}, {0, 120000}};
const PolyFillRing kComb{{0, 0},         {150000, 0},      {150000, 90000}, {120000, 90000}, {120000, 20000},
                         {90000, 20000}, {90000, 90000},   {60000, 90000},  {60000, 20000},  {30000, 20000},
                         {30000, 90000}, {0, 90000}};
const PolyFillRing kHole1{{20000, 20000}, {20000, 45000}, {45000, 45000}, {45000, 20000}};
const PolyFillRing kHole2{{55000, 55000}, {80000, 60000}, {60000, 80000}};
// A slanted outline whose vertices fall on hatch lines of 0 and 45 degrees.
const PolyFillRing kDiamond{{50000, 0}, {100000, 50000}, {50000, 100000}, {0, 50000}};

std::vector<HatchCase> cases()
{
    std::vector<HatchCase> out;
    const struct {
        const char* name;
        Rings rings;
    } shapes[] = {
        {"square", {kSquare}},
        {"ell", {kEll}},
        {"comb", {kComb}},
        {"square with holes", {kSquare, kHole1, kHole2}},
        {"diamond", {kDiamond}},
    };
    for (const auto& s : shapes)
        for (int32_t angle : {0, 45, 90, 135, 30, 60})
            out.push_back({s.name, s.rings, angle, 5000});
    out.push_back({"square on its edges", {kSquare}, 0, 10000}); // lines along bottom and top edges
    return out;
}

class HatchSampling : public ::testing::TestWithParam<HatchCase> {};

TEST_P(HatchSampling, PiecesLieInsideAndCoverTheInterior)
{
    const HatchCase& c = GetParam();
    const Box box = boxOf(c.rings);
    std::vector<PolyFillSpan> lines, spans, all;
    ASSERT_EQ(PolyFill_HatchLines(box, c.angle, c.step, false, 0, 0, &lines), kPolyFillDone);
    ASSERT_FALSE(lines.empty());
    for (const PolyFillSpan& line : lines) {
        PolyFill_ScanSpans(c.rings, line.a, line.b, &spans);
        all.insert(all.end(), spans.begin(), spans.end());
    }
    ASSERT_FALSE(all.empty());
    // Every point of every piece is inside the contour and outside its holes (or on an edge,
    // within the unit a crossing point is rounded to).
    for (const PolyFillSpan& s : all) {
        for (int k = 0; k <= 40; ++k) {
            const double x = s.a.x + (double(s.b.x) - s.a.x) * k / 40, y = s.a.y + (double(s.b.y) - s.a.y) * k / 40;
            EXPECT_TRUE(inside(c.rings, x, y) || boundaryDistance(c.rings, x, y) <= 1.0)
                << "piece " << s.a.x << "," << s.a.y << " - " << s.b.x << "," << s.b.y << " at " << k;
        }
    }
    // Every sample at least half a pitch inside lies within half a pitch of some piece; the pitch
    // across the lines is the step along y (flat lines) or x (steep ones) projected.
    const double a = c.angle * M_PI / 180, flat = c.angle < 46 || c.angle > 134;
    const double pitch = c.step * (flat ? std::fabs(std::cos(a)) : std::fabs(std::sin(a)));
    int samples = 0;
    for (int32_t y = box.ymin; y <= box.ymax; y += 1733)
        for (int32_t x = box.xmin; x <= box.xmax; x += 1733) {
            if (!inside(c.rings, x, y) || boundaryDistance(c.rings, x, y) < pitch / 2)
                continue;
            ++samples;
            double best = 1e300;
            for (const PolyFillSpan& s : all)
                best = std::min(best, segmentDistance(x, y, s.a, s.b));
            EXPECT_LE(best, pitch / 2 + 1.0) << "sample " << x << "," << y;
        }
    EXPECT_GT(samples, 50);
}

INSTANTIATE_TEST_SUITE_P(Contours, HatchSampling, ::testing::ValuesIn(cases()));

// The scan line's vertex and edge rules, on a horizontal line at y.
struct ScanCase {
    const char* name;
    Rings rings;
    int32_t y;
    std::vector<std::pair<int32_t, int32_t>> spans; // x ranges
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanRules : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanRules, Spans)
{
    const ScanCase& c = GetParam();
    std::vector<PolyFillSpan> spans;
    PolyFill_ScanSpans(c.rings, {-1000, c.y}, {1000, c.y}, &spans);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const PolyFillSpan& s : spans) {
        EXPECT_EQ(s.a.y, c.y);
        EXPECT_EQ(s.b.y, c.y);
        got.push_back({s.a.x, s.b.x});
    }
    EXPECT_EQ(got, c.spans);
}

const PolyFillRing kRect{{0, 0}, {100, 0}, {100, 50}, {0, 50}};
// Turns back at (50, 80) (both neighbours below) and passes through (100, 40).
const PolyFillRing kPeak{{0, 0}, {100, 0}, {100, 40}, {120, 60}, {50, 80}, {0, 60}};
// A step: the edge (40, 30)-(60, 30) has the outline below on one side and above on the other.
const PolyFillRing kStep{{0, 0}, {100, 0}, {100, 50}, {60, 50}, {60, 30}, {40, 30}, {40, 10}, {0, 10}};

INSTANTIATE_TEST_SUITE_P(
    Vertices, ScanRules,
    ::testing::Values(ScanCase{"through the middle", {kRect}, 25, {{0, 100}}},
                      ScanCase{"along the bottom edge", {kRect}, 0, {{0, 100}}},
                      ScanCase{"along the top edge", {kRect}, 50, {{0, 100}}},
                      ScanCase{"outside", {kRect}, 51, {}},
                      ScanCase{"touching a peak", {kPeak}, 80, {}},
                      ScanCase{"through a vertex that continues", {kPeak}, 40, {{0, 100}}},
                      ScanCase{"a stepping edge", {kStep}, 30, {{60, 100}}},
                      ScanCase{"a hole", {kRect, {{20, 10}, {40, 10}, {40, 40}, {20, 40}}}, 25, {{0, 20}, {40, 100}}},
                      ScanCase{"a crossing rounded to the unit", {{{0, 0}, {4, 0}, {0, 3}}}, 1, {{0, 3}}}));

// The ring scaled and with every edge cut into `parts` collinear pieces, begun at its vertex
// `first`, and closed by a repeat of its first vertex when `closed`: the same outline with many
// vertices, long runs of them on a scan line turning back or stepping through.
PolyFillRing subdivided(const PolyFillRing& ring, int32_t scale, int32_t parts, size_t first, bool closed)
{
    PolyFillRing out;
    for (size_t k = 0; k < ring.size(); ++k) {
        const GeomPoint a = ring[(first + k) % ring.size()], b = ring[(first + k + 1) % ring.size()];
        for (int32_t t = 0; t < parts; ++t)
            out.push_back({a.x * scale + (b.x - a.x) * scale / parts * t, a.y * scale + (b.y - a.y) * scale / parts * t});
    }
    if (closed)
        out.push_back(out.front());
    return out;
}

std::vector<std::array<int32_t, 4>> spansOf(const Rings& rings, GeomPoint p0, GeomPoint p1)
{
    std::vector<PolyFillSpan> spans;
    PolyFill_ScanSpans(rings, p0, p1, &spans);
    std::vector<std::array<int32_t, 4>> out;
    for (const PolyFillSpan& s : spans)
        out.push_back({s.a.x, s.a.y, s.b.x, s.b.y});
    return out;
}

TEST(ScanRules, ManyVerticesCrossAsTheirOutlineDoes)
{
    constexpr int32_t kScale = 40;
    const Rings shapes[] = {{kRect}, {kPeak}, {kStep}, {kRect, {{20, 10}, {40, 10}, {40, 40}, {20, 40}}}};
    int compared = 0, crossed = 0;
    for (const Rings& shape : shapes) {
        Rings scaled;
        for (const PolyFillRing& r : shape)
            scaled.push_back(subdivided(r, kScale, 1, 0, false));
        for (int32_t parts : {8, 20, 40})
            for (size_t first : {size_t{0}, size_t{1}, size_t{3}})
                for (bool closed : {false, true}) {
                    Rings many;
                    for (const PolyFillRing& r : shape)
                        many.push_back(subdivided(r, kScale, parts, first % r.size(), closed));
                    ASSERT_GE(many[0].size(), 32u);
                    for (int32_t v = -1; v <= 2 * 120 + 1; ++v) {
                        const int32_t at = v * kScale / 2;
                        const GeomPoint lines[][2] = {{{-100000, at}, {100000, at}},
                                                      {{at, -100000}, {at, 100000}},
                                                      {{at, 0}, {at + 5000, 5000}},
                                                      {{at + 5000, 0}, {at, 5000}}};
                        for (const auto& line : lines) {
                            const auto want = spansOf(scaled, line[0], line[1]);
                            ASSERT_EQ(spansOf(many, line[0], line[1]), want)
                                << "parts " << parts << " first " << first << " closed " << closed << " at " << at;
                            ++compared;
                            crossed += !want.empty();
                        }
                    }
                }
    }
    EXPECT_GT(crossed, compared / 4); // most lines meet the shapes
}

// A row of hatch lines swept from edge to edge gives each line the spans the line alone gives:
// rows at every kind of angle over outlines with holes, vertices and edges on the lines (the
// shapes on a grid of the pitch), many vertices along an edge, rings begun at another vertex and
// closed by a repeat.
TEST(HatchRows, SweptRowsGiveEachLineItsOwnSpans)
{
    const PolyFillRing star{{0, 0}, {300, 100}, {600, 0}, {500, 300}, {600, 600}, {300, 500}, {0, 600}, {100, 300}};
    const PolyFillRing comb{{0, 0}, {700, 0}, {700, 400}, {600, 400}, {600, 100}, {500, 100}, {500, 400},
                            {300, 400}, {300, 100}, {200, 100}, {200, 400}, {0, 400}};
    // A plane of voids, nine in a row: a line meets some of them, with more crossings than a few.
    Rings plane{{{0, 0}, {1000, 0}, {1000, 400}, {0, 400}}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 9; ++column) {
            const int32_t x = 50 + column * 100 + row * 20, y = 50 + row * 120;
            plane.push_back({{x, y}, {x + 60, y}, {x + 60, y + 60 + column * 5}, {x, y + 60}});
        }
    const Rings shapes[] = {{kRect}, {kPeak}, {kStep}, {kRect, {{20, 10}, {40, 10}, {40, 40}, {20, 40}}}, {star},
                            {comb, {{350, 200}, {450, 200}, {450, 300}, {350, 300}}}, plane};
    int swept = 0, lines = 0, spans = 0;
    for (const Rings& shape : shapes)
        for (int32_t scale : {1, 7})
            for (int32_t parts : {1, 5})
                for (bool closed : {false, true}) {
                    Rings rings;
                    for (const PolyFillRing& r : shape)
                        rings.push_back(subdivided(r, scale * parts, parts, parts == 1 ? 0 : 2 % r.size(), closed));
                    const Box box = boxOf(rings);
                    for (int32_t angle : {0, 90, 45, 135, 30, 60, 10, 170, 100, 80})
                        for (int32_t step : {scale * parts, 10 * scale * parts + 3})
                            for (bool origin : {false, true}) {
                                std::vector<PolyFillSpan> row;
                                if (PolyFill_HatchLines(box, angle, step, origin, 7, 3, &row) != kPolyFillDone)
                                    continue;
                                std::vector<std::vector<PolyFillSpan>> got;
                                swept += PolyFill_RowSpans(rings, row, &got);
                                ASSERT_EQ(got.size(), row.size());
                                for (size_t k = 0; k < row.size(); ++k) {
                                    const auto want = spansOf(rings, row[k].a, row[k].b);
                                    std::vector<std::array<int32_t, 4>> have;
                                    for (const PolyFillSpan& s : got[k])
                                        have.push_back({s.a.x, s.a.y, s.b.x, s.b.y});
                                    ASSERT_EQ(have, want) << "angle " << angle << " step " << step << " line " << k;
                                    ++lines;
                                    spans += static_cast<int>(want.size());
                                }
                            }
                }
    EXPECT_GT(swept, 1000); // most rows are swept; the rest go line by line
    EXPECT_GT(spans, lines / 2);
}

// A self-crossing ring under diagonal lines at a pitch of one unit: crossings of distinct rounded
// points lie at the same place along a line, so the order of the whole ring's walk decides the
// spans, and the swept chains give it where they pass the walk's start.
TEST(HatchRows, SweptCrossingsAtOnePlaceKeepTheWalksOrder)
{
    const PolyFillRing ring{{22, 1},  {26, 13}, {23, 6},  {37, 21}, {15, 40}, {23, 19}, {31, 39}, {21, 2},
                            {8, 15},  {40, 5},  {39, 4},  {25, 33}, {11, 20}, {5, 28},  {5, 2},   {40, 39},
                            {28, 33}, {6, 15},  {1, 37},  {1, 29},  {19, 3},  {3, 31},  {19, 2},  {35, 21},
                            {11, 22}, {21, 14}, {33, 7},  {11, 32}, {29, 22}};
    const Rings rings{ring};
    for (int32_t angle : {45, 135}) {
        std::vector<PolyFillSpan> row;
        ASSERT_EQ(PolyFill_HatchLines(boxOf(rings), angle, 1, false, 0, 0, &row), kPolyFillDone);
        std::vector<std::vector<PolyFillSpan>> got;
        EXPECT_TRUE(PolyFill_RowSpans(rings, row, &got)) << angle << ": swept";
        ASSERT_EQ(got.size(), row.size());
        for (size_t k = 0; k < row.size(); ++k) {
            std::vector<std::array<int32_t, 4>> have;
            for (const PolyFillSpan& s : got[k])
                have.push_back({s.a.x, s.a.y, s.b.x, s.b.y});
            EXPECT_EQ(have, spansOf(rings, row[k].a, row[k].b)) << "angle " << angle << " line " << k;
        }
    }
}

TEST(HatchRows, RowsOutsideTheRulesGoLineByLine)
{
    std::vector<std::vector<PolyFillSpan>> got;
    // The ends of the lines differ in x and y; a vertex beyond the lines' ends; a line moving back.
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{-10, 10}, {110, 10}}, {{-11, 20}, {110, 20}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{10, 10}, {110, 10}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{-10, 20}, {110, 20}}, {{-10, 10}, {110, 10}}}, &got));
    // The same for steep lines: the ends' y differ (at the start, at the end), a vertex beyond
    // them, a line moving back (at the start, at the end); and a steep row that keeps the rules.
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{10, -10}, {10, 60}}, {{20, -11}, {20, 60}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{10, -10}, {10, 60}}, {{20, -10}, {20, 61}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{10, 10}, {10, 60}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{20, -10}, {20, 60}}, {{10, -10}, {30, 60}}}, &got));
    EXPECT_FALSE(PolyFill_RowSpans({kRect}, {{{20, -10}, {20, 60}}, {{30, -10}, {10, 60}}}, &got));
    EXPECT_TRUE(PolyFill_RowSpans({kRect}, {{{20, -10}, {20, 60}}, {{30, -10}, {40, 60}}}, &got));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[0].size(), 1u);
    EXPECT_EQ(got[0][0].a.y, 0);
    EXPECT_EQ(got[0][0].b.y, 50);
    // Lines far enough apart for a side of a line of their length over their spread to overflow
    // 64 bits go line by line; a row of the coordinate range's half across is swept.
    EXPECT_FALSE(PolyFill_RowSpans({kRect},
                                   {{{-2000000000, -2000000000}, {2000000000, -2000000000}},
                                    {{-2000000000, 0}, {2000000000, 0}},
                                    {{-2000000000, 2000000000}, {2000000000, 2000000000}}},
                                   &got));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].size() + got[1].size() + got[2].size(), 1u);
    EXPECT_TRUE(PolyFill_RowSpans({{{0, 0}, {700000000, 0}, {0, 700000000}}},
                                  {{{-715000000, 10}, {715000000, 10}}, {{-715000000, 700000000}, {715000000, 700000000}}},
                                  &got));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[0].size(), 1u);
    EXPECT_EQ(got[0][0].b.x, 699999990);
    EXPECT_TRUE(got[1].empty()); // touches the top vertex
    EXPECT_TRUE(PolyFill_RowSpans({kRect}, {{{-10, 10}, {110, 10}}, {{-10, 50}, {110, 50}}}, &got));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[1].size(), 1u);
    EXPECT_EQ(got[1][0].a.x, 0); // along the top edge
    EXPECT_EQ(got[1][0].b.x, 100);
}

TEST(HatchLines, AnglesAreBroughtIntoAHalfTurn)
{
    const Box box{.xmin = 0, .ymax = 1000, .xmax = 1000, .ymin = 0};
    std::vector<PolyFillSpan> a, b;
    ASSERT_EQ(PolyFill_HatchLines(box, -30, 100, false, 0, 0, &a), 0);
    ASSERT_EQ(PolyFill_HatchLines(box, 150, 100, false, 0, 0, &b), 0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].a.x, b[i].a.x);
        EXPECT_EQ(a[i].b.y, b[i].b.y);
    }
    ASSERT_EQ(PolyFill_HatchLines(box, 360, 100, false, 0, 0, &a), 0);
    for (const PolyFillSpan& l : a)
        EXPECT_EQ(l.a.y, l.b.y) << "360 draws flat";
}

TEST(HatchLines, FlatLinesStepAlongYAndCoverTheBox)
{
    std::vector<PolyFillSpan> lines;
    ASSERT_EQ(PolyFill_HatchLines({.xmin = 0, .ymax = 500, .xmax = 1000, .ymin = 0}, 0, 100, false, 0, 0, &lines), 0);
    ASSERT_EQ(lines.size(), 5u); // y = 0, 100, ..., 400; the next would reach the top
    EXPECT_EQ(lines[4].a.y, 400);
    ASSERT_EQ(PolyFill_HatchLines({.xmin = 0, .ymax = 500, .xmax = 1000, .ymin = 0}, 90, 100, false, 0, 0, &lines), 0);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].a.x, 0);
    EXPECT_EQ(lines[0].b.x, 0);
}

TEST(HatchLines, AHopelessPitchIsRefused)
{
    std::vector<PolyFillSpan> lines;
    EXPECT_EQ(PolyFill_HatchLines({.xmin = 0, .ymax = 700000000, .xmax = 700000000, .ymin = 0}, 0, 1, false, 0, 0, &lines), kPolyFillTooMany);
    EXPECT_TRUE(lines.empty());
}

TEST(FillBlock, StoredParametersLeaveOutTheDerivedWord)
{
    EXPECT_EQ(PolyParams_StoredWord(2), 2);
    EXPECT_EQ(PolyParams_StoredWord(3), 4);
    EXPECT_EQ(PolyParams_StoredWord(kPolyFillParamCount - 1), 21);
}

} // namespace
