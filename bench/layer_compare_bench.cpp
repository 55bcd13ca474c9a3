// Layer compare at 1 mil (pixels of half a mil) of two 10 x 16 inch panel layers: a grid of
// 60 mil pads every 100 mil with 10 mil tracks along every second row, the second layer the same
// with one pad off the tracks moved by 5 mil (two crescents). Prints time, the differences found
// and peak memory; the tiles keep the memory bounded whatever the panel's size. Own main; no peer
// compares layers this way.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "drc/lyr_compare.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kMil = 12700;

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void drawPanel(Workspace* w, Layer* layer, int32_t pad, int32_t pen, bool movedPad)
{
    for (int32_t row = 0; row < 160; ++row) {
        for (int32_t column = 0; column < 100; ++column) {
            const bool moved = movedPad && row == 81 && column == 50;
            Node_Create(w, Node_DesignList(w), column * 100 * kMil + 50 * kMil + (moved ? 5 * kMil : 0),
                        row * 100 * kMil + 50 * kMil, layer, pad, nullptr, 1);
        }
        if (row % 2)
            continue;
        SList* path = Node_NewList();
        Vtx_Append(path, 50 * kMil, row * 100 * kMil + 50 * kMil, 0);
        Vtx_Append(path, 9950 * kMil, row * 100 * kMil + 50 * kMil, 0);
        DrawAttr attr{layer, pen, kFillRoundEnds, 10 * kMil};
        Item_CreateLine(w, Dsn_Items(w), path, &attr, nullptr, 1);
    }
}

} // namespace

int main()
{
    if (Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision) != 0) {
        std::printf("layer compare: no message catalogue in %s\n", TRAZEL_BIN_DIR);
        return 1;
    }
    Mem_Init();
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    w->command->busy = 1; // no result box
    DcodeTable* table = Dcode_TableOf(w);
    const int32_t pen = Dcode_Define(table, 1, 10 * kMil, 0, 0.0, nullptr, nullptr);
    const int32_t pad = Dcode_Define(table, 1, 60 * kMil, 0, 0.0, nullptr, nullptr);
    Layer* first = Layer_GetOrCreate(w->layers, 0);
    Layer* second = Layer_GetOrCreate(w->layers, 1);
    drawPanel(w, first, pad, pen, false);
    drawPanel(w, second, pad, pen, true);
    const long before = peakKb();
    Err_SetPanelKind(w, kErrKindLayerCompare);
    LyrCmp_SetParamsOp(w, first->number, second->number, kMil, 1, 0);
    const auto t = std::chrono::steady_clock::now();
    const int found = LyrCmp_CompareLayerOp(w);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    std::printf("layer compare at 1 mil of two 10 x 16 in layers (16,000 pads, 80 tracks each)\n");
    std::printf("%10s %12s %14s %14s\n", "seconds", "differences", "peak MB", "compare MB");
    std::printf("%10.2f %12d %14.1f %14.1f\n", seconds, found, peakKb() / 1024.0, (peakKb() - before) / 1024.0);
    Ws_Destroy(w);
    return found == 2 ? 0 : 1;
}
