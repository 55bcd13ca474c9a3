// Move and rotation of a selection of 1,000,000 flashes and 1,000,000 two-point draws, and the
// undo of each, through the selection operation; the counters give the journal's bytes per
// selected object (the design-data total before and after the step).
#include <benchmark/benchmark.h>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/workspace.h"

namespace {

constexpr int32_t kGrid = 1000; // 1000 x 1000 flashes and as many draws
// The largest flash coordinate is 999 * 254000 = 253,746,000, well inside int32_t, and kPitch * 3
// / 4 multiplies first to 762,000 and gives exactly 190,500.
constexpr int32_t kPitch = 254000;
constexpr int kObjects = 2 * kGrid * kGrid;

// One design and one selection shared by every benchmark here. The selection refers to the objects
// themselves, so each step has to be undone before the next one starts from the same geometry.
struct Scene {
    Workspace* w = nullptr;
    SelList* selection = nullptr;

    Scene()
    {
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
        Model_RegisterUndoKinds();
        Edit_RegisterUndoKinds();
        w->settings->suppressGraphics = 1;
        Layer* layer = Layer_GetOrCreate(w->layers, 0);
        DesignData* d = Dsn_Of(w);
        DrawAttr line{layer, -1, 0, kPitch / 10};
        selection = SelList_NewList();
        // The build runs under tag 0, popped before undo is enabled; the measured edits push tag 1
        // instead.
        Undo_PushTag(w, 0);
        for (int32_t i = 0; i < kGrid; ++i) {
            for (int32_t j = 0; j < kGrid; ++j) {
                int32_t x = i * kPitch, y = j * kPitch;
                NetNode* n = Node_Create(w, d->freeNodes, x, y, layer, -1, nullptr, 1);
                SelList_Append(selection, SelList_NewItem(6, n, nullptr, layer, nullptr));
                SList* v = Node_NewList();
                // A diagonal draw beside each flash: at i = 0, j = 0 it runs from (63500, 0) to
                // (190500, 127000).
                Vtx_Append(v, x + kPitch / 4, y, 0);
                Vtx_Append(v, x + kPitch * 3 / 4, y + kPitch / 2, 0);
                Item* item = Item_AddLine(d->items, v, &line);
                SelList_Append(selection, SelList_NewItem(1, d->items, item, nullptr, layer));
            }
        }
        Undo_PopTag(w);
        Undo_SetEnabled(w, 1);
    }
};

Scene& scene()
{
    // Built on the first call and then reused. Callers fetch it ahead of their timing loop, so the
    // two million objects are not part of any figure.
    static Scene s;
    return s;
}

void runStep(benchmark::State& state, const XfTransform& t, int code)
{
    Scene& s = scene();
    double journalBytes = 0;
    for (auto _ : state) {
        Undo_ResetJournals(s.w);
        Undo_PushTag(s.w, 1);
        // Read after the journals are reset, so the difference below covers this step alone and
        // not the one before it.
        int before = Mem_DataTotal();
        Xf_EditList(s.w, s.selection, t, kXfDrawNone, code);
        // Overwritten on each pass: the counter reports the last iteration. The cast precedes the
        // division, which keeps fractions of a byte.
        journalBytes = static_cast<double>(Mem_DataTotal() - before) / kObjects;
        // The undo only restores the scene for the next pass, so it stays off the clock.
        state.PauseTiming();
        Undo_UndoStep(s.w);
        Undo_PopTag(s.w);
        state.ResumeTiming();
    }
    state.counters["journal_bytes_per_object"] = journalBytes;
}

void runUndo(benchmark::State& state, const XfTransform& t, int code)
{
    Scene& s = scene();
    for (auto _ : state) {
        // The reverse of runStep: the edit is untimed preparation and only Undo_UndoStep is
        // measured.
        state.PauseTiming();
        Undo_ResetJournals(s.w);
        Undo_PushTag(s.w, 1);
        Xf_EditList(s.w, s.selection, t, kXfDrawNone, code);
        state.ResumeTiming();
        Undo_UndoStep(s.w);
        state.PauseTiming();
        Undo_PopTag(s.w);
        state.ResumeTiming();
    }
}

const XfTransform kMove{12345, -6789, 0, 0, 0.0, 0};
// 127000000 is 500 * kPitch, about the middle of the grid, so turned objects stay near their old
// coordinate range.
const XfTransform kTurn90{0, 0, 127000000, 127000000, 90.0, 0};
const XfTransform kTurn30{0, 0, 127000000, 127000000, 30.0, 0};

void BM_Move(benchmark::State& state) { runStep(state, kMove, kXfMove); }
void BM_UndoMove(benchmark::State& state) { runUndo(state, kMove, kXfMove); }
void BM_Rotate90(benchmark::State& state) { runStep(state, kTurn90, kXfRotate); }
void BM_UndoRotate90(benchmark::State& state) { runUndo(state, kTurn90, kXfRotate); }
void BM_Rotate30(benchmark::State& state) { runStep(state, kTurn30, kXfRotate); }
void BM_UndoRotate30(benchmark::State& state) { runUndo(state, kTurn30, kXfRotate); }

BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoRotate90)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoRotate30)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
