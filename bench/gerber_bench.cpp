// Import of a generated RS-274-X file of 1,000,000 flashes and 1,000,000 draws (about 50 MB), of a
// generated file of 800 aperture blocks each flashed 50 times, and of a 40 MB panel of copies of a
// real copper layer (bench_process.h), in this process: the
// import's own throughput after start-up, reported as the benchmark's bytes_per_second. Peak
// memory is taken from outside (/usr/bin/time -f %M).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "analysis/ana_ap_geom.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "bench_design.h"
#include "bench_process.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_read_ahead.h"
#include "model/aperture_base.h"
#include "model/machine_format.h"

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

void importFile(benchmark::State& state, const std::string& path, long size)
{
    size_t bytes = benchImportEach(state, path, size);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}

void BM_ImportGerber(benchmark::State& state)
{
    benchSetUp();
    const std::string path = "/tmp/trazel_gerber_bench.gbr";
    importFile(state, path, writeFile(path));
    std::remove(path.c_str());
}

constexpr int kBlocks = 800;
constexpr int kFlashesPerBlock = 50;

// Pads drawn as aperture blocks (AB), each with a region of two squares meeting at a corner (an
// outline touching itself, whose box only a union tells): every other block of straight parts
// alone (two overlapping rectangles), one dark polarity group; the others with a round-ended
// draw beside the rectangle (arcs), every second of those with a clear hole and a dark dot in it
// (three groups). Answers the file's size in bytes.
long writeBlocksFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fputs("G04 aperture blocks for the import benchmark*\n%FSLAX46Y46*%\n%MOMM*%\n"
               "%ADD10C,0.2*%\n%ADD11R,0.5X0.3*%\n%ADD12C,0.1*%\n",
               f);
    for (int b = 0; b < kBlocks; ++b) {
        const int w = 400000 + b * 500;
        std::fprintf(f, "%%ABD%d*%%\nD11*\nX%dY150000D03*\n", 100 + b, w / 2);
        if (b % 2 == 0)
            std::fprintf(f, "X%dY250000D03*\n", w / 2 + 250000);
        else
            std::fprintf(f, "D10*\nX0Y0D02*\nX%dY0D01*\nX%dY300000D01*\n", w, w);
        std::fprintf(f, "G36*\nX0Y400000D02*\nX%dY400000D01*\nX%dY%dD01*\nX%dY%dD01*\nX%dY%dD01*\nX%dY%dD01*\n"
                        "X%dY%dD01*\nX0Y%dD01*\nX0Y400000D01*\nG37*\n",
                     w / 2, w / 2, 400000 + w / 2, w, 400000 + w / 2, w, 400000 + w, w / 2, 400000 + w, w / 2,
                     400000 + w / 2, 400000 + w / 2);
        if (b % 4 == 3)
            std::fprintf(f, "%%LPC*%%\nD12*\nX%dY150000D03*\n%%LPD*%%\nD12*\nX%dY550000D03*\n", w / 4, w / 2);
        std::fputs("%AB*%\n", f);
    }
    for (int b = 0; b < kBlocks; ++b) {
        std::fprintf(f, "D%d*\n", 100 + b);
        for (int k = 0; k < kFlashesPerBlock; ++k)
            std::fprintf(f, "X%dY%dD03*\n", 1000000 + k * 2000000, 1000000 + b * 1000000);
    }
    std::fputs("M02*\n", f);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// The blocks become custom apertures as they close: the import's time is mostly theirs.
void BM_ImportBlocks(benchmark::State& state)
{
    benchSetUp();
    Ana_RegisterApertureGeometry(); // the areas of items, as the program has them from its analysis module
    const std::string path = "/tmp/trazel_gerber_bench_blocks.gbr";
    importFile(state, path, writeBlocksFile(path));
    std::remove(path.c_str());
}

// The custom apertures of the blocks file drawn (their geometry) and then measured (their true
// outlines, with the curves kept), as a clearance check after the import asks for both: each
// iteration empties every custom aperture's caches (not timed), rebuilds it and asks it for its
// geometry, and with argument 1 for its true outline after it, with 2 before it (a measure before
// the first drawing). Counter held_kB: the memory the apertures' caches hold after the iteration.
void BM_CustomGeometries(benchmark::State& state)
{
    benchSetUp();
    Ana_RegisterApertureGeometry();
    const std::string path = "/tmp/trazel_gerber_bench_custom.gbr";
    const long size = writeBlocksFile(path);
    Workspace* w = benchNewDesign();
    if (size <= 0 || Gbr_ImportFile(w, path.c_str(), 0, 0) != 0) {
        state.SkipWithError("the import failed");
        Ws_Destroy(w);
        return;
    }
    std::remove(path.c_str());
    std::vector<Aperture*> custom;
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t i = 0; i <= Dcode_HighestIndex(table); ++i)
        if (Aperture* ap = Dcode_GetAperture(table, i); ap && ap->GetType() == kApTypeCustom)
            custom.push_back(ap);
    const int64_t order = state.range(0);
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Aperture* ap : custom)
            ApBase_ReleaseCaches(ap);
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (Aperture* ap : custom) {
            ApBase_Rebuild(ap);
            if (order == 2)
                benchmark::DoNotOptimize(ap->GetTrueGeometry());
            benchmark::DoNotOptimize(ap->GetGeometry());
            if (order == 1)
                benchmark::DoNotOptimize(ap->GetTrueGeometry());
        }
        state.PauseTiming();
        held = static_cast<double>(mallinfo2().uordblks - before) / 1024.0;
        state.ResumeTiming();
    }
    state.counters["apertures"] = static_cast<double>(custom.size());
    state.counters["held_kB"] = held;
    Ws_Destroy(w);
}

// The processor time of this process so far, over all its threads.
double processSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Eleven by eleven copies of the layer (about 40 MB) written to the path: its size, 0 when it
// could not be written.
long writePanel(const std::string& path)
{
    long size = 0;
    return benchWritePanel(benchPanelSource(), path, 11, 11, kBenchPanelStep, &size) ? size : 0;
}

// Eleven by eleven copies of the layer: about 40 MB.
void BM_ImportPanel(benchmark::State& state)
{
    benchSetUp();
    const std::string path = "/tmp/trazel_gerber_bench_panel.gbr";
    const long size = writePanel(path);
    importFile(state, path, size);
    std::remove(path.c_str());
}

// The records of the panel alone, without building anything: read in this thread (argument 0), or
// ahead on a second thread and taken here (1), or ahead in parts on three threads (2). The
// difference is what the builder's thread is spared of a read, less what taking the records costs
// it; all_threads_ms is the processor time of a read over every thread, the readers' included.
void BM_PanelRecords(benchmark::State& state)
{
    const std::string path = "/tmp/trazel_gerber_bench_records.gbr";
    const long size = writePanel(path);
    size_t records = 0;
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        GbrFile* file = GbrFile_Open(path.c_str());
        if (!file) {
            state.SkipWithError("cannot open the panel");
            break;
        }
        GbrReader reader;
        Gbr_SetParameterMarker(&reader, '%');
        const GbrNumberFormat format{false, 3, 4};
        GbrRecord rec;
        if (state.range(0) == 0) {
            GbrRecordReader rr;
            Gbr_StartRecords(&rr, &reader, file, kPlotRs274X, format);
            while (Gbr_NextRecord(&rr, &rec) != kGbrRecordEnd)
                ++records;
        } else {
            const GbrReadAhead::Split split =
                state.range(0) == 1 ? GbrReadAhead::Split{} : GbrReadAhead::Split{kGbrReadPartBytes, 3};
            GbrReadAhead ahead(file, kPlotRs274X, reader, &reader, split);
            const GbrRecordSource source = ahead.source();
            while (source.next(source.self, format, &rec) != kGbrRecordEnd)
                ++records;
        }
        GbrFile_Close(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    state.counters["all_threads_ms"] = (processSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    std::remove(path.c_str());
}

// The pre-scan of the panel's extents as one source on this thread (argument 0), or in parts on
// the spare cores as a file beyond the range is pre-scanned (1): what such a file costs before it
// is read again, shifted. all_threads_ms is the processor time of a pre-scan over every thread.
void BM_PanelPreScan(benchmark::State& state)
{
    benchSetUp();
    const std::string path = "/tmp/trazel_gerber_bench_prescan.gbr";
    const long size = writePanel(path);
    Workspace* w = benchNewDesign();
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        int32_t offset[2] = {0, 0};
        if (state.range(0) == 1) {
            benchmark::DoNotOptimize(Gbr_PreScan(w, path.c_str(), offset));
            continue;
        }
        GbrFile* file = GbrFile_Open(path.c_str());
        if (!file) {
            state.SkipWithError("cannot open the panel");
            break;
        }
        benchmark::DoNotOptimize(Gbr_PreScanSource(w, file, offset));
        GbrFile_Close(file);
    }
    state.counters["all_threads_ms"] = (processSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    Ws_Destroy(w);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_PanelPreScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PanelRecords)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportGerber)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPanel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportBlocks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CustomGeometries)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
