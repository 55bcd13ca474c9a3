// The lines a union's piece lies on: the grid of a long outline's lines answers as asking every
// line does (the same line, the same tie-break between equals, exact before raw).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geodra/sgu/sgu_raw_lines.h"

namespace {

using sguexp::Curve;
using sguexp::RawLines;

// A closed staircase outline of n steps round a box, like a zone's outline: short straight pieces
// with now and then an arc, the chain of its straight elements beside it.
struct Outline {
    SasGeom raw;
    std::vector<SGU_Expand::Elem> chain;
};

// With long sides, the steps run along the top of a box whose other three sides are single long
// lines, as a zone's outline along a board's edges: lines wider than the grid's cells.
Outline staircase(int n, int32_t step, std::mt19937& rng, bool arcs, bool longSides)
{
    Outline o;
    std::uniform_int_distribution<int32_t> jitter(-step / 4, step / 4);
    std::vector<SYS_Point> pts;
    for (int i = 0; i < n; ++i) {
        if (longSides) {
            pts.push_back(SYS_Point(i * step, 50 * step + (i % 2 ? step : 0) + jitter(rng)));
            continue;
        }
        const double a = 2 * 3.141592653589793 * i / n;
        const double r = 100.0 * step + (i % 2 ? step : 0);
        pts.push_back(SYS_Point(int32_t(std::lround(r * std::cos(a))) + jitter(rng),
                                int32_t(std::lround(r * std::sin(a))) + jitter(rng)));
    }
    if (longSides) {
        pts.push_back(SYS_Point((n - 1) * step, -50 * step));
        pts.push_back(SYS_Point(0, -50 * step));
    }
    pts.push_back(pts.front());
    for (size_t i = 0; i < pts.size(); ++i) {
        SasCorner c;
        c.p = pts[i];
        if (arcs && i % 7 == 3 && i + 1 < pts.size()) {
            c.arc = true;
            c.centre = SYS_Point((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2);
            c.radius = step;
        }
        o.raw.corners.push_back(c);
        if (i + 1 < pts.size()) {
            SGU_Expand::Elem e;
            e.s = pts[i];
            e.e = pts[i + 1];
            e.r = c.arc ? c.radius : 0;
            o.chain.push_back(e);
        }
    }
    return o;
}

void expectSame(const RawLines& lines, SYS_Point a, SYS_Point b)
{
    Curve grid{}, all{};
    const int g = lines.lineOf(a, b, &grid);
    const int w = lines.lineOfAll(a, b, &all);
    ASSERT_EQ(g, w) << a.x << "," << a.y << " " << b.x << "," << b.y;
    if (g) {
        EXPECT_EQ(grid.ax, all.ax);
        EXPECT_EQ(grid.ay, all.ay);
        EXPECT_EQ(grid.dx, all.dx);
        EXPECT_EQ(grid.dy, all.dy);
    }
}

struct LinesCase {
    int corners;
    int32_t step;
    bool arcs;
    std::vector<int32_t> distances;
    bool longSides = false;
};

class RawLinesGrid : public testing::TestWithParam<LinesCase> {};

TEST_P(RawLinesGrid, AnswersAsEveryLine)
{
    const LinesCase& c = GetParam();
    std::mt19937 rng(uint32_t(c.corners * 31 + c.step));
    const Outline o = staircase(c.corners, c.step, rng, c.arcs, c.longSides);
    const RawLines lines = c.distances.size() == 2 ? RawLines(o.raw, o.chain, {c.distances[0], c.distances[1]})
                                                   : RawLines(o.raw, o.chain, {c.distances[0]});
    std::uniform_int_distribution<int32_t> shift(-3, 3), far(-200 * c.step, 200 * c.step);
    const auto& cs = o.raw.corners;
    int found = 0;
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
        // The outline's own pieces, moved by up to 3 units (in and out of the 2-unit fit), the
        // exact offsets' pieces, and pieces reaching over a part or all of the outline.
        const SYS_Point a = cs[i].p, b = cs[i + 1].p;
        expectSame(lines, a, b);
        expectSame(lines, SYS_Point(a.x + shift(rng), a.y + shift(rng)), SYS_Point(b.x + shift(rng), b.y + shift(rng)));
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l = std::hypot(dx, dy);
        if (l > 0)
            for (int32_t d : c.distances) {
                const SYS_Point oa(int32_t(std::lround(a.x - dy / l * d)), int32_t(std::lround(a.y + dx / l * d)));
                const SYS_Point ob(int32_t(std::lround(b.x - dy / l * d)), int32_t(std::lround(b.y + dx / l * d)));
                Curve any{};
                found += lines.lineOfAll(oa, ob, &any);
                expectSame(lines, oa, ob);
                expectSame(lines, ob, oa);
            }
        if (i % 5 == 0)
            expectSame(lines, a, cs[(i + cs.size() / 3) % (cs.size() - 1)].p);
        // A short piece along a long side, moved off it by up to 3 units.
        if (l > 20.0 * c.step) {
            const SYS_Point m(int32_t((int64_t(a.x) * 2 + b.x) / 3) + shift(rng), int32_t((int64_t(a.y) * 2 + b.y) / 3) + shift(rng));
            const SYS_Point e(int32_t(m.x + dx / l * c.step), int32_t(m.y + dy / l * c.step));
            Curve any{};
            found += lines.lineOfAll(m, e, &any);
            expectSame(lines, m, e);
        }
        expectSame(lines, SYS_Point(far(rng), far(rng)), SYS_Point(far(rng), far(rng)));
    }
    // The pieces the offsets make find their lines: the table reaches the picking, not only misses.
    EXPECT_GT(found, int(cs.size()) / 2);
}

// Few lines (every one asked), the grid's threshold, zones of thousands of pieces, a band's two
// offsets, arcs among the pieces, negative offsets and offsets of a single unit, long sides (lines
// too wide for the grid's cells, asked by every piece).
INSTANTIATE_TEST_SUITE_P(Outlines, RawLinesGrid,
                         testing::Values(LinesCase{10, 1000, false, {50}}, LinesCase{31, 1000, false, {50}},
                                         LinesCase{32, 1000, false, {50}}, LinesCase{33, 1000, true, {-50}},
                                         LinesCase{400, 500, false, {1}}, LinesCase{2000, 300, true, {120}},
                                         LinesCase{2000, 40, false, {-7}}, LinesCase{3000, 2000, true, {900, -900}},
                                         LinesCase{1500, 10, false, {3, -3}}, LinesCase{800, 1000, false, {0}, true},
                                         LinesCase{3000, 300, true, {60, -60}, true}));

} // namespace
