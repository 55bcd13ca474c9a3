// Reading DXF drawings into the drawing model: a generated file of about 100 MB (lines, circles,
// arcs and texts on eight layers, as CAD plotters write them) and, when DXF_BENCH_FILE names one,
// a real file (the largest KiCad plot of the demo boards, tools/kicad-dxf.py). Megabytes read a
// second, objects read, and the process's peak memory (run each in a fresh process; the
// generated file is written once into /tmp and removed at the end).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "translators/dxf/dxf_read.h"

namespace {

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

long fileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

long writeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fputs("0\nSECTION\n2\nENTITIES\n", f);
    for (long i = 0; ftell(f) < 100L * 1000 * 1000; ++i) {
        const double x = static_cast<double>(i % 1000) * 0.1, y = static_cast<double>(i / 1000) * 0.05;
        const int layer = static_cast<int>(i % 8);
        switch (i % 4) {
        case 0: std::fprintf(f, "0\nLINE\n8\nL%d\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", layer, x, y, x + 0.2, y); break;
        case 1: std::fprintf(f, "0\nCIRCLE\n8\nL%d\n10\n%.4f\n20\n%.4f\n40\n0.3\n", layer, x, y); break;
        case 2: std::fprintf(f, "0\nARC\n8\nL%d\n10\n%.4f\n20\n%.4f\n40\n0.3\n50\n10\n51\n200\n", layer, x, y); break;
        default: std::fprintf(f, "0\nTEXT\n8\nL%d\n10\n%.4f\n20\n%.4f\n40\n0.1\n1\nR%ld\n", layer, x, y, i); break;
        }
    }
    std::fputs("0\nENDSEC\n0\nEOF\n", f);
    std::fclose(f);
    return fileSize(path);
}

void readBench(benchmark::State& state, const std::string& path, long size)
{
    size_t objects = 0;
    for (auto _ : state) {
        DxfWarnings warnings;
        auto r = Dxf_ReadFile(nullptr, path.c_str(), 1, &warnings);
        if (!r) {
            state.SkipWithError("the file was not read");
            return;
        }
        objects = r->objects.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_ReadGeneratedDxf(benchmark::State& state)
{
    const std::string path = "/tmp/dxf_read_bench.dxf";
    const long size = writeFile(path);
    if (size <= 0) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    readBench(state, path, size);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadGeneratedDxf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadGivenDxf(benchmark::State& state)
{
    const char* path = std::getenv("DXF_BENCH_FILE");
    if (!path || fileSize(path) <= 0) {
        state.SkipWithError("DXF_BENCH_FILE names no file");
        return;
    }
    readBench(state, path, fileSize(path));
}
BENCHMARK(BM_ReadGivenDxf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
