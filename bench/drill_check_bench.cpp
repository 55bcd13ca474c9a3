// Check Drill on 100,000 hits: a board's worth of 0.8 mm plated holes on a 2.54 mm grid under a
// 1.2 mm unplated hole every 50th place, with a duplicate hit planted every 1,000th place and an
// overlapping hit every 1,000th, checked with every test and the 10 mil clearance (delete options
// off, so every run sees the same hits). The series 25,000 to 400,000 hits shows the check's
// growth: the hits are sorted into a grid of the largest size plus the clearance, so each hit meets
// only its neighbours and the time grows with the hit count, not with its square.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_hit_check.h"

namespace {

constexpr int32_t kPitch = 1270000; // 2.54 mm
constexpr int32_t kHole = 400000;   // 0.8 mm
constexpr int32_t kLarge = 600000;  // 1.2 mm
constexpr int32_t kClearance = 127000;

struct Board {
    Workspace* w;
    Layer* layer;
    int64_t hits = 0;
};

Board makeBoard(int64_t count)
{
    Mem_Init();
    NcData_AddModelServices();
    NcData_RegisterServices();
    Board b {Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff), nullptr};
    Undo_SetTag(b.w, 0);
    Ws_CreateDesignData(b.w);
    b.layer = Layer_GetOrCreate(b.w->layers, 0);
    b.layer->type = kLayerTypeNc;
    NcToolTable* table = Nc_NewToolTable(b.w, 1);
    Nc_AddTool(table, 1, kHole);
    Nc_AddTool(table, 2, kLarge);
    b.layer->ncTable = table;
    NcElement* plated = Nc_AppendElement(b.layer, Nc_NewElement(kNcPlatedDrill, 1, 0));
    NcElement* unplated = Nc_AppendElement(b.layer, Nc_NewElement(kNcUnplatedDrill, 2, 0));
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(double(count))));
    for (int64_t i = 0; b.hits < count; ++i) {
        const int32_t x = static_cast<int32_t>((i % side) * kPitch), y = static_cast<int32_t>((i / side) * kPitch);
        Nc_AddPoint(i % 50 == 25 ? unplated : plated, kNcHit, x, y);
        ++b.hits;
        if (i % 1000 == 500 && b.hits < count) {
            Nc_AddPoint(plated, kNcHit, x, y); // a duplicate
            ++b.hits;
        }
        if (i % 1000 == 700 && b.hits < count) {
            Nc_AddPoint(plated, kNcHit, x + kHole / 2, y); // overlapping
            ++b.hits;
        }
    }
    return b;
}

void BM_CheckDrill(benchmark::State& state)
{
    Board b = makeBoard(state.range(0));
    NcHitCheck check;
    check.overlapped = check.coincident = check.redundant = 1;
    check.clearance = kClearance;
    size_t errors = 0;
    for (auto _ : state)
        errors = NcHit_Check(nullptr, b.layer, check).errors.size();
    state.counters["hits"] = double(b.hits);
    state.counters["errors"] = double(errors);
    state.counters["hits/s"] =
        benchmark::Counter(double(b.hits) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
    Ws_Destroy(b.w);
}

} // namespace

BENCHMARK(BM_CheckDrill)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDrill)->RangeMultiplier(2)->Range(25000, 400000)->Complexity()->Unit(benchmark::kMillisecond);
