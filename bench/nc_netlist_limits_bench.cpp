// Inputs that grew quadratically or without bound before, each at three sizes, so the time and
// the memory can be read against the size (near-linear: doubling the input about doubles both):
// - the NC export's redundant-hit check over N drill hits at one place (800,000 took 906 s);
// - the refdes/pin netlist import of N nets, and the coordinate import of N nets on one point,
//   each against a design of 2,000 nets (200,000 nets ran past a minute, 50,000 on one point
//   took 15 s);
// - the SM reader over the 136-byte file of repeats of repeats (4 million hits before): it stops
//   at its bound, so the time and memory follow the bound, not the file.
// The memory figure is the growth of the program's own allocations (Mem_DataTotal) while the
// step runs, and the process's peak resident size after it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_hit_check.h"
#include "nc/files/sm_read.h"
#include "platform/os/os_path.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_records.h"

namespace {

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

struct BenchDesign {
    Workspace* w = nullptr;
    Layer* layer = nullptr;
    NcToolTable* table = nullptr;

    BenchDesign()
    {
        Mem_Init();
        NcData_AddModelServices();
        NcData_RegisterServices();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        layer = Layer_GetOrCreate(w->layers, 0);
        layer->type = 21;
        if (!layer->ncElements)
            layer->ncElements = Node_NewList();
        table = NcTool_CreateTable(w, NcTool_GetTableList(w), 1, kNcTypeEither, "Bench");
        layer->ncTable = table;
    }
    ~BenchDesign() { Ws_Destroy(w); }
};

void BM_RedundantHitCheck(benchmark::State& state)
{
    const int hits = static_cast<int>(state.range(0));
    int64_t deleted = 0, grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDesign d;
        NcTool* t = NcTool_GetOrAddToolBySize(d.table, 254000, kNcTypeDrill);
        NcElement* e = Nc_AppendElement(d.layer, Nc_NewElement(kNcPlatedDrill, t->number, 0));
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, 1270000, 1270000);
        NcHitCheck check;
        check.redundant = check.deleteRedundant = 1;
        const int64_t before = Mem_DataTotal();
        state.ResumeTiming();
        deleted = NcHit_Check(nullptr, d.layer, check).deleted;
        state.PauseTiming();
        grown = Mem_DataTotal() - before;
        state.ResumeTiming();
    }
    state.counters["hits"] = hits;
    state.counters["deleted"] = static_cast<double>(deleted);
    state.counters["alloc_MB"] = megabytes(grown);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RedundantHitCheck)->Arg(200000)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

// N signals of two pins each on parts the design does not hold: every line passes the name
// table and the design's lookups and is reported.
std::string pinFile(int nets)
{
    std::string text = "% COMPONENTS\nRES R1\n% SIGNALS\n";
    for (int i = 0; i < nets; ++i)
        text += "NET" + std::to_string(i) + " U" + std::to_string(i) + "-1,U" + std::to_string(i) + "-2\n";
    return text + "% END\n";
}

// N nets whose one point is the same place.
std::string coordFile(int nets)
{
    std::string text = "% COORDINATES\n";
    for (int i = 0; i < nets; ++i)
        text += "NET" + std::to_string(i) + " (100:100)\n";
    return text + "% END\n";
}

// 2,000 design nets with a node each, the first at the place every net of the coordinate file
// names: each point is looked for among all of them.
void addNets(BenchDesign& d)
{
    const int unit = Units_CurrentUnit(d.w);
    for (int i = 0; i < 2000; ++i) {
        Net* net = Net_Create(d.w, Net_DesignList(d.w), ("D" + std::to_string(i)).c_str());
        const int32_t at = Units_FromUser(100.0 + 50.0 * i, unit);
        Node_AddBare(net->nodes, at, at, d.layer, -1);
    }
}

template <class File, class Build>
void runNetlist(benchmark::State& state, const std::string& text, File parse, Build build)
{
    int64_t grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDesign d;
        addNets(d);
        const auto file = parse(NlLex_Lines(text.data(), text.size()));
        NlImport im;
        const int64_t before = Mem_DataTotal();
        state.ResumeTiming();
        build(d.w, im, file);
        state.PauseTiming();
        grown = Mem_DataTotal() - before;
        NlNames_Clear(&im.names);
        state.ResumeTiming();
    }
    state.counters["nets"] = static_cast<double>(state.range(0));
    state.counters["alloc_MB"] = megabytes(grown);
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_NetlistPinImport(benchmark::State& state)
{
    runNetlist(state, pinFile(static_cast<int>(state.range(0))), NlRec_ParsePins,
               [](Workspace* w, NlImport& im, const NlPinFile& f) { NlBuild_PinFile(w, im, f); });
}
BENCHMARK(BM_NetlistPinImport)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

void BM_NetlistNetsOnOnePoint(benchmark::State& state)
{
    runNetlist(state, coordFile(static_cast<int>(state.range(0))), NlRec_ParseCoords,
               [](Workspace* w, NlImport& im, const NlCoordFile& f) { NlBuild_CoordFile(w, im, f, 0); });
}
BENCHMARK(BM_NetlistNetsOnOnePoint)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

// The 136-byte SM file of repeats of repeats, with the caller's bound at three sizes: the work
// follows the bound.
void BM_SmRepeatsOfRepeats(benchmark::State& state)
{
    std::string text;
    if (!Os_ReadFile(TRAZEL_TEST_DATA_DIR "/nc/sm_repeats_of_repeats.sm", text)) {
        state.SkipWithError("the SM fixture cannot be read");
        return;
    }
    int64_t hits = 0, grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDesign d;
        NcTextSource source(text.data(), text.size());
        NcImportReport report;
        report.repeatLimit = state.range(0);
        const int64_t before = Mem_DataTotal();
        state.ResumeTiming();
        Sm_ImportSource(d.w, d.layer, kNcTypeDrill, d.table, d.layer->ncElements, 1, source, &report);
        state.PauseTiming();
        hits = report.hits;
        grown = Mem_DataTotal() - before;
        state.ResumeTiming();
    }
    state.counters["bound"] = static_cast<double>(state.range(0));
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["alloc_MB"] = megabytes(grown);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SmRepeatsOfRepeats)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

} // namespace
