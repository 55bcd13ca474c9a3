// Regeneration of a 10,000-element mill layer: the board outlines of a 10 x 10 panel, each board
// an outline with rounded corners and a notch and 99 rounded cut-outs, every path compensated
// (outlines to the outside, cut-outs to the inside) with a 2.4 mm tool; tab-free, with the output
// list built. The peer: Clipper's round offset of the same paths (chorded within 0.05 mil) by the
// same radius, one offset per path. Reported: the time per layer, paths a second and the process's
// peak memory (run each benchmark in a fresh process for its own peak:
// --benchmark_filter=Regenerate or =Clipper).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"

namespace {

constexpr int kBoards = 10;        // per side of the panel
constexpr int kCutouts = 99;       // per board, beside its outline
constexpr int32_t kBoard = 50000000; // 100 mm
constexpr int32_t kPitch = 55000000;
constexpr int32_t kTool = 1200000; // 2.4 mm
constexpr double kPi = 3.141592653589793;

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Corner {
    int32_t x, y;     // where the segment starts
    bool arc = false; // an arc about (cx, cy) to the next corner
    int32_t cx = 0, cy = 0;
    bool cw = false;
};

// A rounded rectangle, clockwise (y up), radius r; with a notch of half width n in its bottom edge
// when n > 0.
std::vector<Corner> roundedRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t n)
{
    std::vector<Corner> c;
    c.push_back({x0, y0 + r});
    c.push_back({x0, y1 - r, true, x0 + r, y1 - r, true});
    c.push_back({x0 + r, y1});
    c.push_back({x1 - r, y1, true, x1 - r, y1 - r, true});
    c.push_back({x1, y1 - r});
    c.push_back({x1, y0 + r, true, x1 - r, y0 + r, true});
    c.push_back({x1 - r, y0});
    if (n > 0) {
        int32_t mx = (x0 + x1) / 2;
        c.push_back({mx + n, y0, true, mx, y0, false}); // a half-round notch into the board
        c.push_back({mx - n, y0});
    }
    c.push_back({x0 + r, y0, true, x0 + r, y0 + r, true});
    c.push_back({x0, y0 + r});
    return c;
}

std::vector<std::vector<Corner>> panelPaths()
{
    std::vector<std::vector<Corner>> paths;
    for (int bx = 0; bx < kBoards; ++bx)
        for (int by = 0; by < kBoards; ++by) {
            int32_t ox = bx * kPitch, oy = by * kPitch;
            paths.push_back(roundedRect(ox, oy, ox + kBoard, oy + kBoard, 2000000, 3000000));
            for (int k = 0; k < kCutouts; ++k) {
                int32_t cx = ox + 3000000 + (k % 11) * 4300000, cy = oy + 3000000 + (k / 11) * 4800000;
                paths.push_back(roundedRect(cx, cy, cx + 3000000, cy + 2500000, 600000, 0));
            }
        }
    return paths;
}

void addPath(NcElement* e, const std::vector<Corner>& c)
{
    for (const Corner& p : c)
        if (p.arc)
            Nc_AddArcPoint(e, p.x, p.y, p.cx, p.cy, p.cw ? 1 : 0);
        else
            Nc_AddPoint(e, kNcPoint, p.x, p.y);
}

void BM_RegenerateMillLayer(benchmark::State& state)
{
    Mem_Init();
    NcData_AddModelServices();
    NcData_RegisterServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Undo_SetTag(w, 0);
    Ws_CreateDesignData(w);
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    layer->type = kLayerTypeNc;
    NcToolTable* table = Nc_NewToolTable(w, 1);
    Nc_AddTool(table, 1, kTool);
    layer->ncTable = table;
    std::vector<std::vector<Corner>> paths = panelPaths();
    for (size_t i = 0; i < paths.size(); ++i) {
        NcElement* e = Nc_AppendElement(layer, Nc_NewElement(kNcMillPath, 1, 0));
        addPath(e, paths[i]);
        e->values.compSide = i % (kCutouts + 1) == 0 ? 1 : 2; // outlines outside, cut-outs inside
    }
    bool ok = true;
    for (auto _ : state)
        ok = NcEd_RegenerateLayer(w, layer) && ok;
    if (!ok)
        state.SkipWithError("a path failed to regenerate");
    state.counters["paths"] = double(paths.size());
    state.counters["paths/s"] = benchmark::Counter(double(paths.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
    Ws_Destroy(w);
}

ClipperLib::Path chorded(const std::vector<Corner>& c)
{
    constexpr double sagitta = 635; // 0.05 mil
    ClipperLib::Path out;
    for (size_t i = 0; i < c.size(); ++i) {
        out.push_back(ClipperLib::IntPoint(c[i].x, c[i].y));
        if (!c[i].arc || i + 1 >= c.size())
            continue;
        double r = std::hypot(c[i].x - double(c[i].cx), c[i].y - double(c[i].cy));
        double a0 = std::atan2(c[i].y - double(c[i].cy), c[i].x - double(c[i].cx));
        double a1 = std::atan2(c[i + 1].y - double(c[i].cy), c[i + 1].x - double(c[i].cx));
        double sw = c[i].cw ? a0 - a1 : a1 - a0;
        while (sw <= 0)
            sw += 2 * kPi;
        int n = std::max(1, int(std::ceil(sw / (2 * std::acos(1 - sagitta / r)))));
        for (int k = 1; k < n; ++k) {
            double a = a0 + (c[i].cw ? -1 : 1) * sw * k / n;
            out.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(c[i].cx + r * std::cos(a))),
                                               ClipperLib::cInt(std::llround(c[i].cy + r * std::sin(a)))));
        }
    }
    out.pop_back(); // closed: the last corner is the first
    return out;
}

void BM_ClipperRoundOffset(benchmark::State& state)
{
    std::vector<std::vector<Corner>> paths = panelPaths();
    std::vector<ClipperLib::Path> polys;
    for (const auto& p : paths)
        polys.push_back(chorded(p));
    size_t results = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < polys.size(); ++i) {
            ClipperLib::ClipperOffset off(2.0, 635);
            off.AddPath(polys[i], ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            off.Execute(out, i % (kCutouts + 1) == 0 ? kTool / 2.0 : -kTool / 2.0);
            results += out.size();
        }
    }
    benchmark::DoNotOptimize(results);
    state.counters["paths"] = double(paths.size());
    state.counters["paths/s"] = benchmark::Counter(double(paths.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_RegenerateMillLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperRoundOffset)->Unit(benchmark::kMillisecond);
