// The layer set-up's layer shown alone while the user sets it up, and the layers shown as they
// were afterwards.
#include <cstdint>
#include <utility>
#include <vector>

#include "aoi/aoi_draw.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "core/app_workspace.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/model_services.h"

namespace {

// Every layer's state by its number, and the layer that was active.
void remember(Workspace* w, AoiShownLayers* s)
{
    s->states.clear();
    for (const Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
        s->states.emplace_back(l->number, Layer_GetState(l));
    // -1 stands for no active layer, and the restore then activates none.
    s->active = w->drawAttr && w->drawAttr->layer ? w->drawAttr->layer->number : -1;
    s->shown = 1;
}

} // namespace

// The first call saves the layer states and later calls only change the view, so going from one
// set-up to the next still lets AoiDlg_RestoreLayers return to the states before the first.
void AoiDlg_ShowSetupLayer(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    const AoiLayerSetup* l = f ? f->ctx.work : nullptr;
    if (!l || !w->settings || !Layer_CurrentList(w))
        return;
    AoiShownLayers& s = f->ctx.shownLayers;
    // Saving again here would record the hiding done by an earlier call as if it were the user's
    // own choice.
    if (!s.shown)
        remember(w, &s);
    if (l->isComposite) {
        w->settings->compositeId = l->compositeId;
        if (!Cmpst_Find(Cmpst_DesignList(w), l->compositeId))
            return;
        w->settings->compositeView = 1;
        Cmpst_ShowLayers(w);
    } else if (Layer* layer = Layer_Find(Layer_CurrentList(w), l->designLayer)) {
        Model_Services().activateLayer(w, layer);
        // Dimmed layers keep their state, and the rest are hidden.
        for (Layer* other = Layer_CurrentList(w)->head; other; other = other->next)
            if (other != layer && Layer_GetState(other) != kLayerDim)
                Layer_SetState(other, kLayerHidden);
        // Set last and without a test, so the chosen layer is shown even if it was dimmed or
        // hidden before.
        Layer_SetState(layer, kLayerShown);
        Model_Services().updateLayerBar(w);
    }
    AoiView_Repaint(w);
}

void AoiDlg_RestoreLayers(Workspace* w)
{
    AoiFlow* f = w ? WsRecordIfMade<AoiFlow>(w, kWsSlotAoiFlow) : nullptr;
    if (!f || !f->ctx.shownLayers.shown || !w->settings)
        return;
    AoiShownLayers& s = f->ctx.shownLayers;
    // Cleared so that the next AoiDlg_ShowSetupLayer saves the states afresh.
    s.shown = 0;
    w->settings->compositeView = 0;
    // Layers are looked up by number rather than kept as pointers, so one that has since gone from
    // the list is skipped.
    for (const auto& [number, state] : s.states)
        if (Layer* layer = Layer_Find(Layer_CurrentList(w), number))
            Layer_SetState(layer, state);
    if (Layer* active = s.active >= 0 ? Layer_Find(Layer_CurrentList(w), s.active) : nullptr)
        Model_Services().activateLayer(w, active);
    s.states.clear();
    Model_Services().updateLayerBar(w);
    AoiView_Repaint(w);
}
