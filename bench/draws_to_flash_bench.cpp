// Automatic draws to flash over a layer of 100,000 draws that paint 20,000 pads (square, rectangle
// and turned rectangle pads each filled with five overlapping strokes of a square pen) on a 100 mil
// grid: the whole run, from the tile walk and the recognition of each pattern to the search of its
// occurrences and the flashes that replace them. The flashes made are counted.
#include <benchmark/benchmark.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "optimize/d2f.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int32_t kGrid = 200; // 200 x 100 pads, five draws each
constexpr int32_t kPitch = 100 * kMil;
constexpr int kStrokes = 5;

Workspace* paintedLayer()
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
    Ws_CreateDesignData(w);
    Model_RegisterUndoKinds();
    w->settings->suppressGraphics = 1;
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    DesignData* d = Dsn_Of(w);
    const int32_t pen = Dcode_Define(Dcode_TableOf(w), kApTypeSquare, 16 * kMil, 0, 0, nullptr, nullptr);
    Undo_PushTag(w, 0);
    const int32_t sizes[3][2] = {{60 * kMil, 60 * kMil}, {70 * kMil, 52 * kMil}, {52 * kMil, 70 * kMil}};
    for (int32_t i = 0; i < kGrid; ++i)
        for (int32_t j = 0; j < kGrid / 2; ++j) {
            const int32_t* s = sizes[(i + j) % 3];
            const int32_t cx = i * kPitch, cy = j * kPitch, half = 8 * kMil;
            const int32_t x0 = cx - s[0] / 2 + half, x1 = cx + s[0] / 2 - half;
            const int32_t y0 = cy - s[1] / 2 + half, y1 = cy + s[1] / 2 - half;
            const DrawAttr attr{layer, pen, 0, -1};
            for (int k = 0; k < kStrokes; ++k) {
                SList* v = Node_NewList();
                const int32_t y = y0 + static_cast<int32_t>(int64_t{y1 - y0} * k / (kStrokes - 1));
                Vtx_Append(v, x0, y, 0);
                Vtx_Append(v, x1, y, 0);
                Item_CreateLine(w, d->items, v, &attr, nullptr, 1);
            }
        }
    Undo_PopTag(w);
    Undo_SetEnabled(w, 1);
    D2fAutoParams& p = D2f_State(w)->autoParams;
    p.maxWidth = p.maxHeight = 200 * kMil;
    p.minWidth = 20 * kMil;
    p.tolerance = 2 * kMil;
    return w;
}

void BM_AutomaticDrawsToFlash(benchmark::State& state)
{
    Mem_Init();
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
    int64_t flashes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Workspace* w = paintedLayer();
        state.ResumeTiming();
        flashes = D2f_AutoRun(w, Box{-715000000, 715000000, 715000000, -715000000});
        state.PauseTiming();
        Ws_Destroy(w);
        state.ResumeTiming();
    }
    state.counters["draws"] = kGrid * (kGrid / 2) * kStrokes;
    state.counters["flashes"] = static_cast<double>(flashes);
}

BENCHMARK(BM_AutomaticDrawsToFlash)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
