// The drill sort of 50,000 hits of one tool scattered over a 300 mm board, by each method (0
// closest, 1 scan X, 2 scan Y, scan width 1.27 mm): the time of one sort and the drill path
// length of the input order and of the sorted order (metres; the walk starts at the origin).
// Each method runs with the cheapest-hit search by k-d tree (search 1, the sort's own) beside the
// scan of every remaining hit (search 0, the rule as stated, quadratic); both give the same order.
// The mill sort of 20,000 short routs of one tool over the same board walks their entry points by
// the same two searches (BM_MillSort); it was the scan alone, quadratic in the routs.
// No peer program sorts drill hits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/mem_alloc.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/internal/nc_sort_hits.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_sort.h"
#include "ncdata/nc_tool_table.h"

namespace {

constexpr int kHits = 50000;
constexpr int32_t kBoard = 150000000; // 300 mm in 2 nm units
constexpr double kUnitsPerMetre = 500000000.0;

double pathMetres(const Layer* layer)
{
    double length = 0, x = 0, y = 0;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next) {
            length += std::hypot(p->x - x, p->y - y);
            x = p->x;
            y = p->y;
        }
    return length / kUnitsPerMetre;
}

void fill(Layer* layer)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> coord(0, kBoard);
    NcElement* path = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, 1, 0));
    for (int i = 0; i < kHits; ++i)
        Nc_AddPoint(path, kNcHit, coord(random), coord(random));
}

// A workspace with NC layer 0 of one tool, 1 mm.
Workspace* newWorkspace()
{
    Mem_Init();
    NcData_AddModelServices();
    NcData_RegisterServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    Layer_SetType(layer, kLayerTypeNc);
    layer->ncTable = Nc_NewToolTable(w, 1);
    Nc_AddTool(layer->ncTable, 1, 500000);
    return w;
}

void BM_DrillSort(benchmark::State& state)
{
    Workspace* w = newWorkspace();
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    double input = 0, sorted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Nc_FreeElementList(w, layer, &layer->ncElements);
        fill(layer);
        input = pathMetres(layer);
        state.ResumeTiming();
        const auto search = state.range(1) ? NcHitSearchKind::Tree : NcHitSearchKind::Scan;
        NcEd_SortDrillElementsBy(w, layer, 0, 0, static_cast<int>(state.range(0)), 635000, search);
        state.PauseTiming();
        sorted = pathMetres(layer);
        state.ResumeTiming();
    }
    state.counters["hits"] = kHits;
    state.counters["input_m"] = input;
    state.counters["sorted_m"] = sorted;
    Ws_Destroy(w);
}

constexpr int kRouts = 20000;

void fillRouts(Layer* layer)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int32_t> coord(0, kBoard);
    std::uniform_int_distribution<int32_t> step(-2500000, 2500000); // up to 5 mm away
    for (int i = 0; i < kRouts; ++i) {
        NcElement* rout = Nc_AppendElement(layer, Nc_NewElement(kNcMillPath, 1, 0));
        const int32_t x = coord(random), y = coord(random);
        Nc_AddPoint(rout, kNcPoint, x, y);
        Nc_AddPoint(rout, kNcPoint, x + step(random), y + step(random));
    }
}

void BM_MillSort(benchmark::State& state)
{
    Workspace* w = newWorkspace();
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    for (auto _ : state) {
        state.PauseTiming();
        Nc_FreeElementList(w, layer, &layer->ncElements);
        fillRouts(layer);
        state.ResumeTiming();
        NcEd_SortMillElementsBy(w, layer, 0, 0, state.range(0) ? NcHitSearchKind::Tree : NcHitSearchKind::Scan);
    }
    state.counters["routs"] = kRouts;
    Ws_Destroy(w);
}

} // namespace

BENCHMARK(BM_MillSort)->ArgNames({"search"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_DrillSort)
    ->ArgNames({"method", "search"})
    ->ArgsProduct({{kNcSortClosest, kNcSortScanX, kNcSortScanY}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
