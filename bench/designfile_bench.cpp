// Save and open of a design with 1,000,000 line items; the byte rate is reported as the
// benchmark's bytes_per_second. The in-memory pair writes into and reads from a string; the file
// pair saves to and opens a file, each measurement in a fresh process, and reports MB/s, the
// file's size and the process's peak memory over the design's own in-memory size
// (peak_over_design). The open reads the file a window at a time, so its peak stays near the
// design's size whatever the file's. Beside the clock's time each file measurement reports the
// process's own processor time in it (cpu_ms, of it sys_ms in the kernel) and the kernel's stalls
// to compact memory for huge pages meanwhile, machine-wide (compact_stalls): on a busy machine the
// clock also counts other processes on the core, reads of evicted pages and those stalls, and
// these say which of them a slow run met. A virtual machine whose kernel sets up its memory only
// when it is first used after boot (deferred page initialisation) spends about a millisecond a
// megabyte of it in the kernel the first time: an open that meets such memory shows it as sys_ms
// of 20 ms and more, where memory used before gives 2 to 8.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kItems = 1000000;

Workspace* emptyDesign()
{
    Mem_Init();
    Dsn_RegisterServices();
    NcData_RegisterServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    return w;
}

Workspace* bigDesign()
{
    Workspace* w = emptyDesign();
    DrawAttr attr{Layer_GetOrCreate(w->layers, 0), 10, 0, 2540};
    SList* items = Dsn_Items(w);
    for (int i = 0; i < kItems; ++i) {
        SList* v = Node_NewList();
        Vtx_Append(v, i * 10, 0, 0);
        Vtx_Append(v, i * 10 + 5000, 2000, 0);
        Item_AddLine(items, v, &attr);
    }
    return w;
}

void BM_SaveDesign(benchmark::State& state)
{
    Workspace* w = bigDesign();
    size_t bytes = 0;
    for (auto _ : state) {
        DsnOut out;
        Dsn_Write(w, &out, "big.cam");
        bytes += out.text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    Ws_Destroy(w);
}

// The settings, layer and record heads a save writes through Dsn_Put: keywords, texts and
// integers, formatted by hand (printf's format machinery was a sixth of a small save).
void BM_PutRecords(benchmark::State& state)
{
    constexpr int kRecords = 100000;
    size_t bytes = 0;
    for (auto _ : state) {
        DsnOut out;
        for (int i = 0; i < kRecords; ++i)
            Dsn_Put(&out, "%s %d %d %s\n", "GRID2", i, -i, "TOP_LAYER");
        bytes += out.text.size();
        benchmark::DoNotOptimize(out.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

void BM_OpenDesign(benchmark::State& state)
{
    Workspace* w = bigDesign();
    DsnOut out;
    Dsn_Write(w, &out, "big.cam");
    size_t bytes = 0;
    for (auto _ : state) {
        Dsn_ReadBuffer(w, out.text.data(), out.text.size(), "big.cam", 1);
        bytes += out.text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    Ws_Destroy(w);
}

// The lexer alone over the line records of the big design's file: each record's keyword, then its
// numbers read at once as the item reader reads them. The open's share that is the reading of the
// bytes, apart from the making of the items.
void BM_LexLineRecords(benchmark::State& state)
{
    std::string text;
    text.reserve(static_cast<size_t>(kItems) * 32);
    for (int i = 0; i < kItems; ++i)
        text += "LINE 2 " + std::to_string(i * 10) + " 0 " + std::to_string(i * 10 + 5000) + " 2000 0\n";
    size_t bytes = 0;
    for (auto _ : state) {
        DsnLexer lex(text.data(), text.size());
        int64_t sum = 0;
        int32_t values[18];
        for (std::string_view t = lex.next(); !t.empty(); t = lex.next()) {
            const int n = lex.peekPairRecord(values, 18);
            for (int k = 0; k < n; ++k)
                sum += values[k];
            lex.takeInts(n);
        }
        benchmark::DoNotOptimize(sum);
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Resident memory of this process now, in bytes.
double residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double peakBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

struct FileFigures {
    double seconds = 0, bytes = 0, peak = 0, design = 0; // peak and design above the base
    double cpu = 0, sys = 0, stalls = 0; // processor seconds, of them in the kernel; compaction stalls
};

// The process's processor time so far, user and kernel, of all its threads (ended ones too).
void processorSeconds(double* user, double* sys)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    *user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    *sys = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

// The kernel's count of direct compactions (allocations that waited for memory to be moved to make
// a huge page), machine-wide; 0 where the kernel does not say.
double compactStalls()
{
    double stalls = 0;
    if (FILE* f = std::fopen("/proc/vmstat", "r")) {
        char name[64];
        unsigned long long value = 0;
        while (std::fscanf(f, "%63s %llu", name, &value) == 2)
            if (std::strcmp(name, "compact_stall") == 0) {
                stalls = static_cast<double>(value);
                break;
            }
        std::fclose(f);
    }
    return stalls;
}

// Times `work` by the clock and by the process's processor time.
template <typename Work>
int timed(FileFigures* f, Work work)
{
    double user0 = 0, sys0 = 0, user1 = 0, sys1 = 0;
    const double stalls0 = compactStalls();
    processorSeconds(&user0, &sys0);
    auto start = std::chrono::steady_clock::now();
    int result = work();
    auto end = std::chrono::steady_clock::now();
    processorSeconds(&user1, &sys1);
    f->seconds = std::chrono::duration<double>(end - start).count();
    f->cpu = (user1 - user0) + (sys1 - sys0);
    f->sys = sys1 - sys0;
    f->stalls = compactStalls() - stalls0;
    return result;
}

// The file the measurements save and open, in a folder of its own that the benchmark removes
// when it ends (the measuring children end with _exit and leave it).
struct BenchFolder {
    std::string folder, file;
    BenchFolder()
    {
        char pattern[] = "/tmp/trazel-dsnbench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            folder = made;
            file = folder + "/big.cam";
        }
    }
    ~BenchFolder()
    {
        if (folder.empty())
            return;
        std::remove(file.c_str());
        rmdir(folder.c_str());
    }
};

const std::string& benchFile()
{
    static const BenchFolder bench;
    return bench.file;
}

// Runs the measurement in a fresh process, so that its peak is its own.
FileFigures inChild(FileFigures (*measure)())
{
    benchFile(); // named here, so that every child uses the same file
    int fds[2];
    FileFigures figures;
    if (pipe(fds) != 0)
        return figures;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        FileFigures f = measure();
        ssize_t n = write(fds[1], &f, sizeof f);
        _exit(n == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    if (pid > 0 && read(fds[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        figures = FileFigures {};
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return figures;
}

FileFigures measureSave()
{
    double base = residentBytes();
    Workspace* w = bigDesign();
    double design = residentBytes() - base;
    FileFigures f;
    int saved = timed(&f, [w] { return Dsn_SaveFile(w, benchFile().c_str()); });
    f.peak = peakBytes() - base;
    f.design = design;
    if (FILE* file = saved ? std::fopen(benchFile().c_str(), "rb") : nullptr) {
        std::fseek(file, 0, SEEK_END);
        f.bytes = static_cast<double>(std::ftell(file));
        std::fclose(file);
    }
    return f;
}

FileFigures measureOpen()
{
    double base = residentBytes();
    Workspace* w = emptyDesign();
    FileFigures f;
    int opened = timed(&f, [w] { return Dsn_OpenFile(w, benchFile().c_str()); });
    f.peak = peakBytes() - base;
    f.design = residentBytes() - base;
    if (opened)
        f.bytes = static_cast<double>(Path_FileSize(benchFile().c_str()));
    return f;
}

void reportFile(benchmark::State& state, FileFigures (*measure)())
{
    FileFigures total;
    for (auto _ : state) {
        FileFigures f = inChild(measure);
        if (f.bytes <= 0) {
            state.SkipWithError("the design file could not be written or read");
            return;
        }
        state.SetIterationTime(f.seconds);
        total.bytes += f.bytes;
        total.peak = f.peak > total.peak ? f.peak : total.peak;
        total.design = f.design;
        total.cpu += f.cpu;
        total.sys += f.sys;
        total.stalls += f.stalls;
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(total.bytes));
    state.counters["file_MB"] = total.bytes / runs / 1e6;
    state.counters["cpu_ms"] = total.cpu / runs * 1e3;
    state.counters["sys_ms"] = total.sys / runs * 1e3;
    state.counters["compact_stalls"] = total.stalls / runs;
    state.counters["peak_MB"] = total.peak / 1e6;
    state.counters["design_MB"] = total.design / 1e6;
    state.counters["peak_over_design"] = total.design > 0 ? total.peak / total.design : 0;
}

void BM_SaveDesignFile(benchmark::State& state) { reportFile(state, measureSave); }

void BM_OpenDesignFile(benchmark::State& state)
{
    if (inChild(measureSave).bytes <= 0) {
        state.SkipWithError("the design file could not be written");
        return;
    }
    reportFile(state, measureOpen);
}

} // namespace

BENCHMARK(BM_SaveDesignFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesignFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// The in-memory pair is timed by the clock, as the file pair is: an open's rate by the time of its
// own thread alone would leave out what its helper threads do.
BENCHMARK(BM_SaveDesign)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenDesign)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LexLineRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutRecords)->Unit(benchmark::kMillisecond);
