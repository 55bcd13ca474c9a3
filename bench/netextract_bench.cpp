// Netlist extraction of a four-layer board with about 200,000 copper objects: a grid of cells,
// each a top pad and trace down to a via, a bottom trace up to a bottom pad, and an inner trace
// with its pad; every fourth via has a thermal on the negative plane, the others a clearance.
// The whole run as the program makes it: redundant pads first, padstacks from stacked pads after
// the layers.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "analysis/net_extract.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "polyengine/poly_items.h"
#include "polygons/pad_remove.h"
#include "shell/app_pads_to_padstack.h"

namespace {

constexpr int32_t kMil = 12700;
// 170 x 170 cells of 7 objects: 202,300 objects; NETEXTRACT_SIDE sets another side for a
// smaller run (to see how the time grows).
int side()
{
    const char* text = std::getenv("NETEXTRACT_SIDE");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 170;
}

struct Board {
    Workspace* w;
    int objects;
};

void addLine(Workspace* w, Layer* layer, int32_t pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SList* v = Node_NewList();
    Vtx_Append(v, x1, y1, 0);
    Vtx_Append(v, x2, y2, 0);
    DrawAttr attr{layer, pen, kFillRoundEnds, 8 * kMil};
    Item_CreateLine(w, Dsn_Items(w), v, &attr, nullptr, 1);
}

Board makeBoard()
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    Layer* layers[4];
    for (int i = 0; i < 4; ++i) {
        layers[i] = Layer_GetOrCreate(w->layers, i);
        Layer_SetType(layers[i], i);
    }
    Layer_SetNegative(layers[2], 1);
    DcodeTable* t = Dcode_TableOf(w);
    int32_t pen = Dcode_Define(t, 1, 8 * kMil, 0, 0.0, nullptr, nullptr);
    int32_t pad = Dcode_Define(t, 1, 40 * kMil, 0, 0.0, nullptr, nullptr);
    int32_t thermal = Dcode_Define(t, 5, 50 * kMil, 40 * kMil, 0.0, nullptr, nullptr);
    int32_t clearance = Dcode_Define(t, 1, 50 * kMil, 0, 0.0, nullptr, nullptr);
    Padstack* viaT = Pstk_GetByIndex(w->padstacksA, 1);
    Padstack* viaC = Pstk_GetByIndex(w->padstacksA, 2);
    for (Padstack* p : {viaT, viaC})
        for (int i : {0, 1, 3})
            Pstk_SetPad(p, layers[i], pad);
    Pstk_SetPad(viaT, layers[2], thermal);
    Pstk_SetPad(viaC, layers[2], clearance);
    int objects = 0;
    for (int i = 0; i < side(); ++i)
        for (int j = 0; j < side(); ++j) {
            int32_t x = i * 150 * kMil, y = j * 150 * kMil;
            Node_Create(w, Node_DesignList(w), x, y, layers[0], pad, nullptr, 1);
            addLine(w, layers[0], pen, x, y, x + 60 * kMil, y);
            Pstk_AddVia(w, Via_DesignList(w), x + 60 * kMil, y, (i + j) % 4 == 0 ? viaT : viaC, nullptr);
            addLine(w, layers[3], pen, x + 60 * kMil, y, x + 60 * kMil, y + 60 * kMil);
            Node_Create(w, Node_DesignList(w), x + 60 * kMil, y + 60 * kMil, layers[3], pad, nullptr, 1);
            addLine(w, layers[1], pen, x, y + 100 * kMil, x + 90 * kMil, y + 100 * kMil);
            Node_Create(w, Node_DesignList(w), x + 90 * kMil, y + 100 * kMil, layers[1], pad, nullptr, 1);
            objects += 7;
        }
    return Board{w, objects};
}

void BM_NetExtract200k(benchmark::State& state)
{
    static bool once = [] {
        Mem_Init();
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        PadRem_RegisterServices(); // the redundant pads are looked for first, as in the program
        Model_Services().buildPadstacksFromPads = PadsToPstk_ViasMade; // and stacked pads become vias
        return true;
    }();
    (void)once;
    int nets = 0, objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board board = makeBoard();
        objects = board.objects;
        state.ResumeTiming();
        if (NetEx_Extract(board.w, 0, 0, 0, kExtractExplode, 0) != kExtractDone)
            state.SkipWithError("the extraction failed");
        state.PauseTiming();
        nets = 0;
        for (const Net* n = Net_DesignList(board.w)->head; n; n = n->next)
            ++nets;
        Ws_Destroy(board.w);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["nets"] = nets;
}
BENCHMARK(BM_NetExtract200k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
