// Segments To Arcs over 1,000,000 segments: the arc search alone over 25,000 polylines of 40
// segments (a lead, a quarter arc of 18 segments, a lead, a quarter arc of 19 the other way, a
// lead), and the whole conversion of the same data drawn as 1,000,000 loose two-point lines (joined
// into the 25,000 polylines, fitted and rebuilt as lines and arcs, with the undo journal on).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "edit/arcs/arc_fit.h"
#include "edit/arcs/arcs.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/workspace.h"

namespace {

constexpr int kPolylines = 25000;
// Counts only towards the items processed; the shape itself is fixed in polyline(), whose 1 + 18 +
// 1 + 19 + 1 segments must add up to this number.
constexpr int kSegments = 40;
// A polyline spans 3,800,000 by 3,400,000 units, so at this pitch neighbours keep a gap of at
// least 1,200,000 and cannot touch or be joined to each other.
constexpr int32_t kPitch = 5000000;
constexpr double kRadius = 1500000;

// Appends n points at equal angle steps in degrees, ending exactly at `to`. The start point is
// left out (k begins at 1), so the caller must already have pushed it or the first chord is wrong.
// With `to` below `from` the arc runs clockwise.
void arcInto(std::vector<ArcPoint>& p, double cx, double cy, double from, double to, int n)
{
    for (int k = 1; k <= n; ++k) {
        const double a = (from + (to - from) * k / n) * M_PI / 180;
        p.push_back(ArcPoint{int32_t(std::lround(cx + kRadius * std::cos(a))), int32_t(std::lround(cy + kRadius * std::sin(a))), 0});
    }
}

// One polyline of 40 segments placed at the origin (ox, oy).
std::vector<ArcPoint> polyline(int32_t ox, int32_t oy)
{
    std::vector<ArcPoint> p{{ox, oy, 0}, {ox + 400000, oy, 0}};
    arcInto(p, ox + 400000, oy + kRadius, 270, 360, 18);
    // A copy, not a reference: the push_back calls that follow may reallocate p.
    const ArcPoint e = p.back();
    p.push_back(ArcPoint{e.x, e.y + 400000, 0});
    arcInto(p, e.x + kRadius, e.y + 400000, 180, 90, 19);
    const ArcPoint f = p.back();
    p.push_back(ArcPoint{f.x + 400000, f.y, 0});
    return p;
}

std::vector<std::vector<ArcPoint>> allPolylines()
{
    std::vector<std::vector<ArcPoint>> all;
    all.reserve(kPolylines);
    // Rows of 160 keep the coordinates within int32_t: the last column starts at 159 * 5,000,000 =
    // 795,000,000 and the last row at 156 * 5,000,000 = 780,000,000.
    for (int i = 0; i < kPolylines; ++i)
        all.push_back(polyline((i % 160) * kPitch, (i / 160) * kPitch));
    return all;
}

void BM_FitRuns(benchmark::State& state)
{
    const std::vector<std::vector<ArcPoint>> all = allPolylines();
    int64_t segments = 0;
    std::vector<ArcPoint> buffer;
    for (auto _ : state) {
        int arcs = 0;
        for (const auto& p : all) {
            // The search takes a mutable pointer, so each pass works on a fresh copy. The copy is
            // timed, but the buffer's capacity is reused.
            buffer = p;
            arcs += Arcs_FindRuns(buffer.data(), int(buffer.size()), 0, 3000);
            segments += int64_t(p.size()) - 1;
        }
        benchmark::DoNotOptimize(arcs);
    }
    state.counters["segments"] = double(segments) / double(state.iterations());
    state.SetItemsProcessed(segments);
}
BENCHMARK(BM_FitRuns)->Unit(benchmark::kMillisecond);

void BM_SegmentsToArcs(benchmark::State& state)
{
    const std::vector<std::vector<ArcPoint>> all = allPolylines();
    for (auto _ : state) {
        state.PauseTiming();
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
        Model_RegisterUndoKinds();
        w->settings->suppressGraphics = 1;
        w->drawAsYouGo = 0;
        Layer* layer = Layer_GetOrCreate(w->layers, 0);
        DrawAttr attr{layer, 10, 0, 10000};
        SelList* selection = SelList_NewList();
        Undo_PushTag(w, 0);
        for (const auto& p : all)
            for (size_t k = 0; k + 1 < p.size(); ++k) {
                SList* v = Node_NewList();
                Vtx_Append(v, p[k].x, p[k].y, 0);
                Vtx_Append(v, p[k + 1].x, p[k + 1].y, 0);
                Item* it = Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
                SelList_Append(selection, SelList_NewItem(1, Dsn_Of(w)->items, it, nullptr, layer));
            }
        Undo_PopTag(w);
        // Switched on only after the million lines exist, so the setup is done before the timed
        // join and conversion.
        Undo_SetEnabled(w, 1);
        state.ResumeTiming();
        Undo_EndStep(w);
        Join_SelectionToLines(w, selection, 1, kArcsJoinTolerance);
        Arcs_ConvertList(w, selection, 0, 1, 3000);
        state.PauseTiming();
        state.counters["items after"] = double(Dsn_Of(w)->items->count);
        SelList_FreeList(selection);
        Ws_Destroy(w);
        // The benchmark loop stops the timer itself when it ends, so it must be running again
        // here.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPolylines * kSegments);
}
BENCHMARK(BM_SegmentsToArcs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
