// Remove Covered Data on a layer of about 100,000 objects: a grid of 224 x 224 round pads of
// 20 mils at a 50-mil pitch joined in rows by 10-mil tracks, every tenth pad doubled and every
// tenth track doubled by a thinner one inside it. Reports the objects, what was removed, the time
// and the peak memory (own main).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"
#include "polygons/covered_data.h"
#include "support/design_fixture.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int kSide = 224;

Item* track(Workspace* w, Layer* layer, int32_t x0, int32_t x1, int32_t y, int32_t ap)
{
    SList* v = Node_NewList();
    Vtx_Append(v, x0, y, 0);
    Vtx_Append(v, x1, y, 0);
    const DrawAttr a{layer, ap, 0, -1};
    return Item_CreateLine(w, Dsn_Items(w), v, &a, nullptr, 1);
}

} // namespace

int main()
{
    Mem_Init();
    Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
    Ap_RegisterModule();
    PolyEng_RegisterApertureServices();
    FixtureDesign f;
    Fixture_Build(&f);
    Workspace* w = f.w;
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    Layer_SetType(layer, 1);
    const int32_t pad = Dcode_Define(Dcode_TableOf(w), 1, 20 * kMil, 0, 0, nullptr, nullptr);
    const int32_t pen = Dcode_Define(Dcode_TableOf(w), 1, 10 * kMil, 0, 0, nullptr, nullptr);
    const int32_t thin = Dcode_Define(Dcode_TableOf(w), 1, 4 * kMil, 0, 0, nullptr, nullptr);
    int objects = 0;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const int32_t x = i * 50 * kMil, y = j * 50 * kMil;
            objects += Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, pad, nullptr, 1) != nullptr;
            if ((i * kSide + j) % 10 == 0)
                objects += Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, pad, nullptr, 1) != nullptr;
            if (i + 1 < kSide) {
                objects += track(w, layer, x, x + 50 * kMil, y, pen) != nullptr;
                if ((i * kSide + j) % 10 == 5)
                    objects += track(w, layer, x + 10 * kMil, x + 40 * kMil, y, thin) != nullptr;
            }
        }
    const Box all{-100 * kMil, (kSide * 50 + 100) * kMil, (kSide * 50 + 100) * kMil, -100 * kMil};
    const auto t0 = std::chrono::steady_clock::now();
    const int removed = Cvd_RemoveCoveredOnLayer(w, layer, all, 1270, 0, 0, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%-32s %d objects, %d removed, %.3f s, %.1f MB peak\n", "Remove Covered Data", objects, removed, s,
                u.ru_maxrss / 1024.0);
    Fixture_Destroy(&f);
    return 0;
}
