// Reading DXF drawings into the drawing model, and importing them (read and converted into a
// design's layer): a generated file of about 100 MB (lines, circles, arcs and texts on eight
// layers, as CAD plotters write them) and, when DXF_BENCH_FILE names one, a real file (the largest
// KiCad plot of the demo boards, tools/kicad-dxf.py). Beside the real file, ezdxf (Debian's
// python3-ezdxf) reading it. Megabytes a second, objects or items made, and the process's peak
// memory (run each in a fresh process, --benchmark_filter; the generated file is written into
// /tmp and removed at the end).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"
#include "translators/trx_services.h"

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

// A panel of boards drawn with nested blocks, as a CAD program writes a placed design: a pad (a
// circle and a line), a part of eight pads, a module of sixteen parts, a board of sixteen
// modules, each placed turned, and 60 boards side by side: 122,880 pads (the circles flash).
long writeNestedFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    auto insert = [f](const char* name, double x, double y, int turn) {
        std::fprintf(f, "0\nINSERT\n8\nL1\n2\n%s\n10\n%.4f\n20\n%.4f\n50\n%d\n", name, x, y, turn);
    };
    auto block = [f](const char* name) { std::fprintf(f, "0\nBLOCK\n8\n0\n2\n%s\n70\n0\n10\n0\n20\n0\n", name); };
    std::fputs("0\nSECTION\n2\nBLOCKS\n", f);
    block("PAD");
    std::fputs("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0.03\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0.05\n21\n0\n0\nENDBLK\n", f);
    block("PART");
    for (int i = 0; i < 8; ++i)
        insert("PAD", 0.1 * (i % 4), 0.2 * (i / 4), 0);
    std::fputs("0\nENDBLK\n", f);
    block("MODULE");
    for (int i = 0; i < 16; ++i)
        insert("PART", 0.5 * (i % 4), 0.5 * (i / 4), (i % 4) * 90);
    std::fputs("0\nENDBLK\n", f);
    block("BOARD");
    for (int i = 0; i < 16; ++i)
        insert("MODULE", 2.5 * (i % 4), 2.5 * (i / 4), i % 2 ? 0 : 30);
    std::fputs("0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
    for (int i = 0; i < 60; ++i)
        insert("BOARD", 11.0 * (i % 10), 11.0 * (i / 10), 0);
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

using BenchFn = void (*)(benchmark::State&, const std::string&, long);

// The file DXF_BENCH_FILE names; null (the run skipped) when it names none.
const char* givenFile(benchmark::State& state)
{
    const char* path = std::getenv("DXF_BENCH_FILE");
    if (!path || fileSize(path) <= 0) {
        state.SkipWithError("DXF_BENCH_FILE names no file");
        return nullptr;
    }
    return path;
}

// On a file the writer makes (by default the generated file of lines, circles, arcs and texts).
void onGenerated(benchmark::State& state, BenchFn bench, const std::string& path, long (*write)(const std::string&) = writeFile)
{
    const long size = write(path);
    if (size <= 0)
        state.SkipWithError("cannot write the benchmark file");
    else
        bench(state, path, size);
    std::remove(path.c_str());
}

void onGiven(benchmark::State& state, BenchFn bench)
{
    if (const char* path = givenFile(state))
        bench(state, path, fileSize(path));
}

// Read and converted onto one layer of a new design, in inches (as KiCad plots).
void importBench(benchmark::State& state, const std::string& path, long size)
{
    Mem_Init();
    Ap_RegisterModule();
    Trx_RegisterApertureWriters();
    Dcode_RegisterUndoKinds();
    size_t items = 0;
    for (auto _ : state) {
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        Undo_SetTag(w, 0);
        DxfWarnings warnings;
        auto r = Dxf_ReadFile(nullptr, path.c_str(), 1, &warnings);
        if (!r) {
            state.SkipWithError("the file was not read");
            Ws_Destroy(w);
            return;
        }
        r->workspace = w;
        r->importUnit = 2;
        Dxf_ConvertOntoLayer(r.get(), Layer_GetOrCreate(w->layers, 0));
        items = 0;
        for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
            ++items;
        r.reset();
        Ws_Destroy(w);
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["items"] = static_cast<double>(items);
    state.counters["peak_MB"] = peakMegabytes();
}



// The peer: ezdxf reading the given file in a Python process of its own; its time is taken
// around the read alone, its memory is the Python process's peak.
void ezdxfReads(benchmark::State& state, const char* path)
{
    const std::string command = std::string("/usr/bin/python3 -c 'import sys, time, resource, ezdxf\n"
                                            "t = time.perf_counter(); d = ezdxf.readfile(sys.argv[1])\n"
                                            "print(time.perf_counter() - t, len(d.modelspace()), "
                                            "resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024)' '") +
                                path + "' 2>/dev/null";
    double seconds = 0, entities = 0, peak = 0;
    for (auto _ : state) {
        FILE* p = popen(command.c_str(), "r");
        if (!p || std::fscanf(p, "%lf %lf %lf", &seconds, &entities, &peak) != 3) {
            if (p)
                pclose(p);
            state.SkipWithError("ezdxf is not installed for /usr/bin/python3");
            return;
        }
        pclose(p);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(fileSize(path)) * state.iterations());
    state.counters["entities"] = entities;
    state.counters["peak_MB"] = peak;
}

void BM_EzdxfReadsGivenDxf(benchmark::State& state)
{
    if (const char* path = givenFile(state))
        ezdxfReads(state, path);
}
BENCHMARK(BM_EzdxfReadsGivenDxf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();



void BM_ReadGeneratedDxf(benchmark::State& state) { onGenerated(state, readBench, "/tmp/dxf_read_bench.dxf"); }
BENCHMARK(BM_ReadGeneratedDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ReadGivenDxf(benchmark::State& state) { onGiven(state, readBench); }
BENCHMARK(BM_ReadGivenDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ImportGeneratedDxf(benchmark::State& state) { onGenerated(state, importBench, "/tmp/dxf_import_bench.dxf"); }
BENCHMARK(BM_ImportGeneratedDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ImportGivenDxf(benchmark::State& state) { onGiven(state, importBench); }
BENCHMARK(BM_ImportGivenDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
// The nested panel: ezdxf reads it (its blocks stay blocks), we read it and import it, every
// block exploded.
void BM_EzdxfReadsNestedDxf(benchmark::State& state)
{
    const std::string path = "/tmp/dxf_nested_ezdxf_bench.dxf";
    if (writeNestedFile(path) <= 0)
        state.SkipWithError("cannot write the benchmark file");
    else
        ezdxfReads(state, path.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_EzdxfReadsNestedDxf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
void BM_ReadNestedDxf(benchmark::State& state) { onGenerated(state, readBench, "/tmp/dxf_nested_read_bench.dxf", writeNestedFile); }
BENCHMARK(BM_ReadNestedDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ImportNestedDxf(benchmark::State& state)
{
    onGenerated(state, importBench, "/tmp/dxf_nested_import_bench.dxf", writeNestedFile);
}
BENCHMARK(BM_ImportNestedDxf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Blocks whose names clash once cleaned of "$" and "*" (a fuzzed file's thousands): the time
// grows with the count, not with its cube.
void BM_FixClashingBlockNames(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto r = Dxf_NewReader(nullptr, "");
        for (int64_t i = 0; i < state.range(0); ++i)
            Dxf_NewBlock(r.get(), i % 2 ? "A$" : "A*", {}, 0.0, 0, nullptr, {});
        state.ResumeTiming();
        Dxf_FixBlockNames(r.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FixClashingBlockNames)->Unit(benchmark::kMillisecond)->Range(1000, 16000)->Complexity();

} // namespace
