// Import of a generated RS-274-X file of 1,000,000 flashes and 1,000,000 draws (about 50 MB); the
// byte rate is reported as the benchmark's bytes_per_second. Peak memory is taken from outside
// (/usr/bin/time -f %M).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_design.h"
#include "gerber/gbr_import.h"

namespace {

constexpr int kFlashes = 1000000;
constexpr int kDraws = 1000000;
constexpr int kDrawsPerPath = 10;

// Writes the file once; answers its size in bytes.
long writeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fputs("G04 generated for the import benchmark*\n%FSLAX25Y25*%\n%MOIN*%\n"
               "%ADD10C,0.01000*%\n%ADD11R,0.06000X0.04000*%\n%ADD12C,0.00800*%\n",
               f);
    std::fputs("D11*\n", f);
    for (int i = 0; i < kFlashes; ++i)
        std::fprintf(f, "X%07dY%07dD03*\n", 1000000 + (i % 1000) * 500, 1000000 + (i / 1000) * 500);
    std::fputs("D12*\n", f);
    for (int i = 0; i < kDraws; ++i) {
        const int path = i / kDrawsPerPath;
        const int x = 1000000 + (path % 1000) * 400;
        const int y = 2000000 + (path / 1000) * 400;
        if (i % kDrawsPerPath == 0)
            std::fprintf(f, "X%07dY%07dD02*\n", x, y);
        std::fprintf(f, "X%07dY%07dD01*\n", x + (i % kDrawsPerPath + 1) * 30, y + (i % 2) * 30);
    }
    std::fputs("M02*\n", f);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

void BM_ImportGerber(benchmark::State& state)
{
    benchSetUp();
    const std::string path = "/tmp/trazel_gerber_bench.gbr";
    const long size = writeFile(path);
    if (size <= 0) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Workspace* w = benchNewDesign();
        state.ResumeTiming();
        if (Gbr_ImportFile(w, path.c_str(), 0, 0) != 0)
            state.SkipWithError("the import failed");
        bytes += static_cast<size_t>(size);
        state.PauseTiming();
        Ws_Destroy(w);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_ImportGerber)->Unit(benchmark::kMillisecond)->Iterations(1);
