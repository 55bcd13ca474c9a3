// Inputs that used to grow quadratically or without bound in the geometry layers: the simple-outline
// check of a region on a zig-zag of many vertices, the union of many coincident circles, and a
// moire primitive of a thousand thin rings. Each row builds its input outside the timing; the
// import rows read a generated RS-274-X file end to end.
//
// The zig-zag: its teeth run between x = 0 and x = 1 inch, each tooth 10 units (20 nm) high, and
// the region closes along a straight back at x = -1 inch; every tooth spans the whole width, so a
// search that compares edges whose x ranges overlap compares every pair.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_design.h"
#include "gerber/gbr_import.h"
#include "gerber/plot_interp.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

constexpr int32_t kInch = 12700000;
constexpr int32_t kTooth = 10;

SList* zigzag(int64_t vertices)
{
    SList* ring = Node_NewList();
    const int64_t teeth = (vertices - 3) / 2;
    for (int64_t k = 0; k < teeth; ++k) {
        Vtx_Append(ring, 0, int32_t(2 * k * kTooth), 0);
        Vtx_Append(ring, kInch, int32_t((2 * k + 1) * kTooth), 0);
    }
    const int32_t top = int32_t(2 * teeth * kTooth);
    Vtx_Append(ring, 0, top, 0);
    Vtx_Append(ring, -kInch, top, 0);
    Vtx_Append(ring, -kInch, 0, 0);
    Vtx_Append(ring, 0, 0, 0);
    return ring;
}

void BM_RegionSimpleCheck(benchmark::State& state)
{
    SList* ring = zigzag(state.range(0));
    int simple = 0;
    for (auto _ : state)
        simple = Plot_IsSimpleOutline(ring);
    state.counters["simple"] = simple;
    Vtx_FreeList(ring, 1);
}

// Imports the file once per iteration; the file's size goes into the counters.
void importRows(benchmark::State& state, const std::string& path, long size)
{
    benchSetUp();
    benchImportEach(state, path, size);
    state.counters["file_kB"] = double(size) / 1e3;
    std::remove(path.c_str());
}

// Ends the file (with M02 unless bare); its size, or 0 when it could not be opened.
long closeFile(FILE* f, bool bare = false)
{
    if (!f)
        return 0;
    if (!bare)
        std::fputs("M02*\n", f);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// One region of the zig-zag in 2.5 inch coordinates (1 inch = 100,000), teeth 2 units high.
void BM_ImportZigzagRegion(benchmark::State& state)
{
    const std::string path = "/tmp/trazel_bench_zigzag.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    const int64_t teeth = (state.range(0) - 3) / 2;
    if (f) {
        std::fputs("%FSLAX25Y25*%\n%MOIN*%\nG36*\nX0Y0D02*\n", f);
        for (int64_t k = 0; k < teeth; ++k)
            std::fprintf(f, "X0Y%lldD01*\nX100000Y%lldD01*\n", (long long)(4 * k), (long long)(4 * k + 2));
        std::fprintf(f, "X0Y%lldD01*\nX-100000D01*\nY0D01*\nX0D01*\nG37*\n", (long long)(4 * teeth));
    }
    importRows(state, path, closeFile(f));
}

void BM_MergeCoincidentCircles(benchmark::State& state)
{
    int32_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PEGeom list = KyvexPE_NewPEList();
        for (int64_t i = 0; i < state.range(0); ++i)
            KyvexPE_AddGeom(list, KyvexPE_NewPECircle({0, 0}, 635000, 1));
        state.ResumeTiming();
        PEGeom merged = KyvexPE_Merge(list, 1);
        pieces = KyvexPE_GetListSize(merged);
        KyvexPE_DeleteGeom(merged);
    }
    state.counters["pieces"] = pieces;
}

// An aperture macro of that many circles, all at its origin, flashed once.
void BM_ImportCoincidentMacro(benchmark::State& state)
{
    const std::string path = "/tmp/trazel_bench_coincident.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fputs("%FSLAX25Y25*%\n%MOIN*%\n%AMCIRCLES*\n", f);
        for (int64_t i = 0; i < state.range(0); ++i)
            std::fputs("1,1,0.05,0,0*\n", f);
        std::fputs("%\n%ADD10CIRCLES*%\nD10*\nX0Y0D03*\n", f);
    }
    importRows(state, path, closeFile(f));
}

// 48 bytes: a moire of up to 999 rings 1/100 mil thick with gaps as thin, and no flash.
void BM_ImportMoireMacro(benchmark::State& state)
{
    const std::string path = "/tmp/trazel_bench_moire.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f)
        std::fputs("%AMM*6,0,0,1,0.00001,0.00001,999,0,0*%\n%ADD10M*%", f);
    importRows(state, path, closeFile(f, true));
}

} // namespace

BENCHMARK(BM_RegionSimpleCheck)->Arg(50000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportZigzagRegion)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergeCoincidentCircles)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCoincidentMacro)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportMoireMacro)->Unit(benchmark::kMillisecond)->Iterations(1);
