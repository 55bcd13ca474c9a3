// Full redraws of a 1920 x 1080 view holding one layer of 1,000,000 flashes and 1,000,000 draws:
// the whole design in view, and the same zoomed to a tenth of its width.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/app_workspace.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kGrid = 1000; // 1000 x 1000 flashes and draws
// The grid spans 1000 * 254,000 = 254,000,000 units, well inside int32_t; a kGrid above about
// 8,450 would overflow the coordinates computed in Scene.
constexpr int32_t kPitch = 254000;

class PadAperture : public Aperture {
public:
    int GetType() const override { return kApTypeRound; }
    int GetBaseShape() const override { return kApTypeRound; }
    int32_t GetSizeX() const override { return kPitch / 3; }
    int32_t GetSizeY() const override { return kPitch / 3; }
    // Box runs left, top, right, bottom. The half-size 254,000 / 6 = 42,333 is half of the 84,666
    // given as size and equals the circle's radius below, so the three must change together.
    Box GetExtents() const override { return Box {-kPitch / 6, kPitch / 6, kPitch / 6, -kPitch / 6}; }
    SList* GetDrawList() const override
    {
        // Built on the first request and kept, so later calls return the same list.
        if (!drawList) {
            drawList = Node_NewList();
            DrawAttr filled {nullptr, -1, kFillFilled, 0};
            Item_AddCircle(drawList, 0, 0, kPitch / 6, &filled);
        }
        return drawList;
    }
};

PadAperture* pad()
{
    static PadAperture aperture;
    return &aperture;
}

// Owns the workspace, the bitmap and the memory DC that the redraws paint into; the workspace only
// borrows the DC.
struct Scene {
    Workspace* w = nullptr;
    GdiBitmap* bitmap = nullptr;
    GdiDC* dc = nullptr;

    Scene()
    {
        ModelServices& s = Model_Services();
        s.resetAll();
        // Set after resetAll and before any flash is made: index 0, which every flash below uses,
        // is the only aperture that resolves.
        s.getAperture = [](Workspace*, int32_t index) -> Aperture* { return index == 0 ? pad() : nullptr; };
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
        // Off before the fill, so that two million creations are not journalled.
        Undo_SetEnabled(w, 0);
        bitmap = Gdi_CreateBitmap(kWidth, kHeight, 32);
        dc = Gdi_CreateMemoryDC(nullptr);
        Gdi_SelectBitmap(dc, bitmap);
        w->window->deviceContext = dc;
        w->settings->fillMode = 1;
        Layer* layer = Layer_GetOrCreate(w->layers, 0);
        w->drawAttr->layer = layer;
        DrawAttr line {layer, 0, kFillRoundEnds, kPitch / 10};
        for (int32_t i = 0; i < kGrid; ++i) {
            for (int32_t j = 0; j < kGrid; ++j) {
                int32_t x = i * kPitch, y = j * kPitch;
                Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, 0, nullptr, 1);
                SList* v = Node_NewList();
                // The draw starts 63,500 units right of the pad's centre, outside its radius of
                // 42,333, and rises at 45 degrees.
                Vtx_Append(v, x + kPitch / 4, y, 0);
                Vtx_Append(v, x + kPitch * 3 / 4, y + kPitch / 2, 0);
                Item_CreateLine(w, Dsn_Items(w), v, &line, nullptr, 1);
            }
        }
        // Every editor mode gets the same screen, so the view does not depend on which one is
        // current.
        for (int e = 0; e < kEditorCount; ++e) {
            w->view->screenSize[e] = WsXY {kWidth, kHeight};
            w->view->screenCentre[e] = WsXY {kWidth / 2, kHeight / 2};
        }
    }

    ~Scene()
    {
        // The workspace lets go of the DC before it is deleted, and the bitmap is deselected
        // before either goes, since GDI does not delete a bitmap still selected into a DC.
        w->window->deviceContext = nullptr;
        Gdi_SelectBitmap(dc, nullptr);
        Gdi_DeleteDC(dc);
        Gdi_DeleteBitmap(bitmap);
        Ws_Destroy(w);
        Model_Services().resetAll();
    }

    // Shows a square that starts at the grid's origin corner: 0.1 gives a side of 25,400,000
    // units, or 100 pitches, centred at 12,700,000.
    void view(double fraction)
    {
        double side = double(kGrid) * kPitch * fraction;
        View_SetWorldSize(w, side, side, 0);
        View_SetCentre(w, static_cast<int32_t>(side / 2), static_cast<int32_t>(side / 2));
        View_SetVisibleBox(w);
    }
};

Scene& scene()
{
    // Built on the first call and shared by both runs; BM_FullRedraw calls this ahead of its loop,
    // so the fill is not timed.
    static std::unique_ptr<Scene> s = std::make_unique<Scene>();
    return *s;
}

void BM_FullRedraw(benchmark::State& state)
{
    Scene& s = scene();
    // The argument is a selector and not a divisor: any value but 1 gives the tenth.
    s.view(state.range(0) == 1 ? 1.0 : 0.1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Disp_DrawLayersOn(s.w, s.dc, 0));
    state.SetLabel(state.range(0) == 1 ? "whole design" : "a tenth of the width");
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
