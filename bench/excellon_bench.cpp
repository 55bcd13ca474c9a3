// Import of a generated Excellon drill file of 10,000,000 hits (2.4 inch, trailing zeros
// omitted, a 4,000 x 2,500 grid over six tools) into an NC layer: the megabytes read a second and
// the process's peak memory after the imports (run it in a fresh process; the file is written
// once into /tmp and removed at the end).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "nc/files/exc_read.h"

namespace {

constexpr int kColumns = 4000;
constexpr int kRows = 2500; // 10,000,000 hits
constexpr int kTools = 6;

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The file: a header of six tools, then rows of hits 25 mil apart, the tool changing every few
// rows; X is written only where it changes in a row's first hit, as CAD tools write modal files.
long writeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fputs("M48\n;generated drill benchmark\nINCH,LZ\n", f);
    for (int t = 1; t <= kTools; ++t)
        std::fprintf(f, "T%02dC0.%03d\n", t, 10 + t * 2);
    std::fputs("%\nG90\nG05\n", f);
    const int rowsPerTool = (kRows + kTools - 1) / kTools;
    for (int row = 0; row < kRows; ++row) {
        if (row % rowsPerTool == 0)
            std::fprintf(f, "T%02d\n", row / rowsPerTool + 1);
        const int y = 250 + row * 250;
        for (int col = 0; col < kColumns; ++col) {
            const int x = 250 + col * 250;
            if (col == 0)
                std::fprintf(f, "X%06dY%06d\n", x, y);
            else
                std::fprintf(f, "X%06d\n", x);
        }
    }
    std::fputs("M30\n", f);
    std::fclose(f);
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void BM_ImportExcellon(benchmark::State& state)
{
    Mem_Init();
    NcData_AddModelServices();
    NcData_RegisterServices();
    const std::string path = "/tmp/excellon_bench.drl";
    const long size = writeFile(path);
    if (size <= 0) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    int64_t bytes = 0, hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        Layer* layer = Layer_GetOrCreate(w->layers, 0);
        layer->type = 21;
        if (!layer->ncElements)
            layer->ncElements = Node_NewList();
        NcToolTable* table = NcTool_CreateTable(w, NcTool_GetTableList(w), 1, kNcTypeEither, "Bench");
        layer->ncTable = table;
        state.ResumeTiming();
        int32_t code = kExcFormat2;
        NcImportReport report;
        if (Exc_ImportFile(w, layer, kNcTypeDrill, table, layer->ncElements, 1, path.c_str(), &code, &report) != 0)
            state.SkipWithError("the import failed");
        hits = report.hits;
        bytes += size;
        state.PauseTiming();
        state.counters["peak_MB"] = peakMegabytes();
        Ws_Destroy(w);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(bytes);
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["file_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportExcellon)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
