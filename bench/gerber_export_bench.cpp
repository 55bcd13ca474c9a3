// Export of one layer of 1,000,000 flashes and 1,000,000 draws as RS-274-X: the megabytes written
// a second and the process's peak memory before and after the exports (run it in a fresh process;
// take the medians of --benchmark_repetitions).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "bench_design.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kGrid = 1000; // 1000 x 1000 flashes and draws
constexpr int32_t kPitch = 254000;

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Two round apertures, D10 for the flashes and D11 for the draws, defined by a small import.
bool defineApertures(Workspace* w, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0300*%\n%ADD11C,0.0100*%\nM02*\n", f);
    std::fclose(f);
    return Gbr_ImportFile(w, path.c_str(), 0, 0) == 0;
}

Workspace* buildDesign()
{
    benchSetUp();
    Gbr_RegisterApertureWriters();
    Workspace* w = benchNewDesign();
    Undo_SetEnabled(w, 0);
    Fmt_SetUnits(w, kMachinePhotoplotter, 0);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
    if (!defineApertures(w, "/tmp/gerber_export_bench_apertures.gbr"))
        return nullptr;
    Layer* layer = w->drawAttr->layer;
    const DrawAttr line {layer, ApBase_DcodeNumberToIndex(11), kFillRoundEnds, -1};
    const int32_t flash = ApBase_DcodeNumberToIndex(10);
    for (int32_t i = 0; i < kGrid; ++i) {
        for (int32_t j = 0; j < kGrid; ++j) {
            const int32_t x = i * kPitch, y = j * kPitch;
            Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, flash, nullptr, 1);
            SList* v = Node_NewList();
            Vtx_Append(v, x + kPitch / 4, y, 0);
            Vtx_Append(v, x + kPitch * 3 / 4, y + kPitch / 2, 0);
            Item_CreateLine(w, Dsn_Items(w), v, &line, nullptr, 1);
        }
    }
    return w;
}

void BM_ExportLayer(benchmark::State& state)
{
    static Workspace* w = buildDesign();
    if (!w) {
        state.SkipWithError("the apertures could not be defined");
        return;
    }
    const double builtPeak = peakMegabytes();
    const std::string path = "/tmp/gerber_export_bench.gbr";
    int64_t bytes = 0;
    for (auto _ : state) {
        if (Gbr_ExportFile(w, path.c_str(), 0, -1) != 0)
            state.SkipWithError("the export failed");
        struct stat st {};
        if (stat(path.c_str(), &st) == 0)
            bytes += st.st_size;
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(bytes);
    state.counters["peak_MB_design"] = builtPeak;
    state.counters["peak_MB_export"] = peakMegabytes();
}
BENCHMARK(BM_ExportLayer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
