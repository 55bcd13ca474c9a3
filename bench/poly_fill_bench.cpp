// Hatch fill of a drilled plane: a 10 x 10 inch polygon with 10,000 round voids (100 x 100 holes of
// 40 mils, each a 16-gon), hatched in three rows (0, 45 and 90 degrees) at a 20-mil pitch, as
// the pour of a ground plane does it. Reports the fill lines made and the peak resident memory.
// Beside it, the peer: the same scan lines clipped to the same plane by Clipper's open-path
// intersection (even-odd over the outline and the voids).
#include <benchmark/benchmark.h>
#include <clipper.hpp>
#include <sys/resource.h>

#include <cmath>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polygons/poly_fill.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int32_t kSide = 10000 * kMil;

SList* squareRing(int32_t side)
{
    SList* r = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{side, 0}, GeomPoint{side, side}, GeomPoint{0, side}, GeomPoint{0, 0}})
        Vtx_Append(r, p.x, p.y, 0);
    return r;
}

SList* holeRing(int32_t cx, int32_t cy, int32_t r)
{
    SList* ring = Node_NewList();
    for (int k = 0; k <= 16; ++k) {
        const double a = (k % 16) * M_PI / 8;
        Vtx_Append(ring, cx + static_cast<int32_t>(std::lround(r * std::cos(a))),
                   cy + static_cast<int32_t>(std::lround(r * std::sin(a))), 0);
    }
    return ring;
}

// Vector hatching in three rows (0, 45 and 90 degrees) at a 20-mil pitch, without a border.
PolyFillParams hatchBlock()
{
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
    block.word[kPwBorderDcode] = 0;
    for (int row = 0; row < 3; ++row)
        block.word[kPwRowStep + row] = 20 * kMil;
    return block;
}

void BM_HatchDrilledPlane(benchmark::State& state)
{
    const DrawAttr attr{nullptr, -1, 1, 0};
    const PolyFillParams block = hatchBlock();
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SList* list = Node_NewList();
        Item* plane = Item_AddPolygon(list, squareRing(kSide), &attr, 1, kPolyPlain);
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; ++j)
                Item_AddPolygon(plane->poly.voids, holeRing((i * 100 + 50) * kMil, (j * 100 + 50) * kMil, 20 * kMil),
                                &attr, -1, kPolyPlain);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PolyFill_ApplyForImport(nullptr, list, block));
        state.PauseTiming();
        lines = plane->poly.fills->count;
        Item_FreeList(list);
        state.ResumeTiming();
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["fill_lines"] = static_cast<double>(lines);
    state.counters["peak_rss_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_HatchDrilledPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

// A comb of 400 teeth, 10 inches wide and high, hatched in the same three rows at a 20-mil pitch:
// most lines cross most of its 1,600 edges (the 0-degree row all of them), the sweep's own work
// at every line.
void BM_HatchComb(benchmark::State& state)
{
    const DrawAttr attr{nullptr, -1, 1, 0};
    const PolyFillParams block = hatchBlock();
    constexpr int kTeeth = 400;
    constexpr int32_t kPitch = kSide / kTeeth;
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SList* list = Node_NewList();
        SList* outline = Node_NewList();
        Vtx_Append(outline, 0, 0, 0);
        for (int t = 0; t < kTeeth; ++t) {
            Vtx_Append(outline, t * kPitch, kSide, 0);
            Vtx_Append(outline, t * kPitch + kPitch / 2, kSide, 0);
            Vtx_Append(outline, t * kPitch + kPitch / 2, kSide / 10, 0);
            Vtx_Append(outline, (t + 1) * kPitch, kSide / 10, 0);
        }
        Vtx_Append(outline, kSide, 0, 0);
        Vtx_Append(outline, 0, 0, 0);
        Item* comb = Item_AddPolygon(list, outline, &attr, 1, kPolyPlain);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PolyFill_ApplyForImport(nullptr, list, block));
        state.PauseTiming();
        lines = comb->poly.fills->count;
        Item_FreeList(list);
        state.ResumeTiming();
    }
    state.counters["fill_lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_HatchComb)->Unit(benchmark::kMillisecond)->Iterations(3);

ClipperLib::Path pathOf(const SList* list)
{
    ClipperLib::Path p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(ClipperLib::IntPoint(v->x, v->y));
    return p;
}

void BM_ClipperHatchDrilledPlane(benchmark::State& state)
{
    SList* outline = squareRing(kSide);
    ClipperLib::Paths region{pathOf(outline)};
    Vtx_FreeList(outline, 1);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            SList* hole = holeRing((i * 100 + 50) * kMil, (j * 100 + 50) * kMil, 20 * kMil);
            region.push_back(pathOf(hole));
            Vtx_FreeList(hole, 1);
        }
    const Box box{-2, kSide + 2, kSide + 2, -2};
    ClipperLib::Paths scans;
    for (int32_t angle : {0, 45, 90}) {
        std::vector<PolyFillSpan> lines;
        PolyFill_HatchLines(box, angle, 20 * kMil, false, 0, 0, &lines);
        for (const PolyFillSpan& l : lines)
            scans.push_back({ClipperLib::IntPoint(l.a.x, l.a.y), ClipperLib::IntPoint(l.b.x, l.b.y)});
    }
    size_t pieces = 0;
    for (auto _ : state) {
        ClipperLib::Clipper c;
        c.AddPaths(scans, ClipperLib::ptSubject, false);
        c.AddPaths(region, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ClipperLib::Paths kept;
        ClipperLib::OpenPathsFromPolyTree(tree, kept);
        pieces = kept.size();
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["fill_lines"] = static_cast<double>(pieces);
    state.counters["peak_rss_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_ClipperHatchDrilledPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
