// Save and open of a design with 1,000,000 line items; the byte rate is reported as the
// benchmark's bytes_per_second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/mem_alloc.h"
#include "designfile/dsn_file.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"

namespace {

constexpr int kItems = 1000000;

Workspace* bigDesign()
{
    Mem_Init();
    Dsn_RegisterServices();
    NcData_RegisterServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(0);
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

} // namespace

BENCHMARK(BM_SaveDesign)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenDesign)->Unit(benchmark::kMillisecond)->Iterations(2);
