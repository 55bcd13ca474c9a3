// Importing ODB++ jobs: the job unpacked and read, then converted into a fresh design (layers,
// features, drill hits, components, the EDA data's packages and nets). The shared jobs beside
// the source tree (../shared/data/odb), or the archive ODB_BENCH_FILE names. Time per import,
// what it made, and the process's peak memory (run each in a fresh process with
// --benchmark_filter).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/msg_catalog.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "odb/odb_import.h"
#include "odb/odb_job.h"

namespace {

// On Linux `ru_maxrss` counts kilobytes, so 524288 becomes 512 MB. It is the process's high-water
// mark and never falls, so a benchmark that follows a larger one in the same process reports at
// least the earlier peak.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// ODB_BENCH_DIR takes precedence over the folder compiled in. A path that `stat` can't reach comes
// back empty, which `importBench` turns into a skipped benchmark.
std::string sharedJob(const char* name)
{
    const char* given = std::getenv("ODB_BENCH_DIR");
    std::string path = std::string(given ? given : TRAZEL_BENCH_ODB_DIR) + "/" + name;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? path : "";
}

void importBench(benchmark::State& state, const std::string& path)
{
    if (path.empty()) {
        state.SkipWithError("the job is not there");
        return;
    }
    // The benchmark library may call this function several times while it settles the iteration
    // count, and each job calls it again, so the catalogue is opened only if it isn't open yet.
    if (!Msg_IsOpen())
        Msg_OpenCatalogFile(TRAZEL_BENCH_CATALOGUE, kMsgMajorRevision, kMsgMinorRevision);
    NcData_RegisterServices();
    NcData_AddModelServices();
    OdbJobOptions options;
    options.programDir = TRAZEL_BENCH_ODB_PROGRAM_DIR;
    // Answers yes to every question, so the run needs nobody at the keyboard.
    options.ask = [](const std::string&, const std::string&) { return true; };
    // Declared outside the loop because the counters read it after the last import.
    OdbImportReport report;
    for (auto _ : state) {
        // The timer isn't paused, so creating and destroying the workspace count towards the time
        // per import.
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        OdbJob job(options);
        // `Read` runs only after `Init` succeeds. The early return has to destroy the workspace
        // itself, while `job` cleans up in its destructor.
        if (!job.Init(path, false) || !job.Read()) {
            state.SkipWithError("the job was not read");
            Ws_Destroy(w);
            return;
        }
        // Only the first step is converted; a job without steps passes an empty name.
        const std::string step = job.Steps().empty() ? "" : job.Steps()[0]->name;
        if (!Odb_ConvertJob(w, job, step, false, &report))
            state.SkipWithError("the job was not converted");
        Ws_Destroy(w);
    }
    state.counters["layers"] = report.layers;
    state.counters["items"] = report.items;
    state.counters["flashes"] = report.nodes;
    state.counters["hits"] = report.hits;
    state.counters["components"] = report.components;
    state.counters["packages"] = report.packages;
    state.counters["nets"] = report.nets;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_ImportFlatHierarchy(benchmark::State& state) { importBench(state, sharedJob("flat_hierarchy-odb.tgz")); }
BENCHMARK(BM_ImportFlatHierarchy)->Unit(benchmark::kMillisecond);
void BM_ImportOdbppSample(benchmark::State& state) { importBench(state, sharedJob("odbpp-sample.zip")); }
BENCHMARK(BM_ImportOdbppSample)->Unit(benchmark::kMillisecond);
void BM_ImportSandboxWifi(benchmark::State& state) { importBench(state, sharedJob("sandbox-odb_wifi.tgz")); }
BENCHMARK(BM_ImportSandboxWifi)->Unit(benchmark::kMillisecond);
void BM_ImportSampleDesign(benchmark::State& state) { importBench(state, sharedJob("sample_design.tgz")); }
BENCHMARK(BM_ImportSampleDesign)->Unit(benchmark::kMillisecond);
void BM_ImportSandboxPc4(benchmark::State& state) { importBench(state, sharedJob("sandbox-odb_pc4.tgz")); }
BENCHMARK(BM_ImportSandboxPc4)->Unit(benchmark::kMillisecond);

} // namespace
