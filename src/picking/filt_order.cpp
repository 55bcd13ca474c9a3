// The order a pick at a point walks the filter's layers in: what the view shows on top first, in
// the layer view and in the composite view.
#include <climits>

#include "core/app_workspace.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "picking/filt_filter.h"

namespace {

// The active layer 0; then the shown and dimmed layers of the current list from its last (the view
// draws the list in order with the active layer last, so a later layer lies over an earlier one)
// to its first; every other layer (hidden, or outside the list) after them.
int32_t pickRank(const Workspace* w, const Layer* layer)
{
    if (!Layer_IsShownOrDim(layer))
        return INT32_MAX;
    if (w->drawAttr && w->drawAttr->layer == layer)
        return 0;
    const LayerList* list = Layer_CurrentList(w);
    int32_t count = 0, at = -1;
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next, ++count)
        if (l == layer)
            at = count;
    return at < 0 ? INT32_MAX : count - at;
}

// A stable insertion sort of the list's nodes by their keys, smallest first; nodes are relinked,
// none made, so it cannot fail.
template <typename KeyFn>
void sortNodes(FiltLayerList* list, KeyFn key)
{
    FiltLayerNode* sorted = nullptr;
    for (FiltLayerNode* n = list->head; n;) {
        FiltLayerNode* next = n->next;
        const int32_t k = key(n->layer);
        FiltLayerNode** at = &sorted;
        while (*at && key((*at)->layer) <= k)
            at = &(*at)->next;
        n->next = *at;
        *at = n;
        n = next;
    }
    list->head = sorted;
    list->tail = nullptr;
    for (FiltLayerNode* n = sorted; n; n = n->next)
        list->tail = n;
}

// In the composite view the view draws only the current composite's members, in its stacking
// order, whatever the layers' own shown states: the last member stacked 1, the one before it 2,
// and so on (a layer stacked twice by its last place); layers outside it after them.
int32_t compositeRank(const Composite* c, const Layer* layer)
{
    int32_t count = 0, at = -1;
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next, ++count)
        if (e->layer == layer)
            at = count;
    return at < 0 ? INT32_MAX : count - at;
}

bool compositeShown(const Workspace* w)
{
    return w->settings && w->settings->compositeView && w->design && w->design->composites;
}

} // namespace

void Filt_OrderForPick(const Workspace* w, PickFilter* f)
{
    if (!w || !f)
        return;
    if (compositeShown(w)) {
        const Composite* c = Cmpst_Find(w->design->composites, w->settings->compositeId);
        auto rank = [c](const Layer* l) { return compositeRank(c, l); };
        sortNodes(&f->drawLayers, rank);
        sortNodes(&f->flashLayers, rank);
        return;
    }
    auto rank = [w](const Layer* l) { return pickRank(w, l); };
    sortNodes(&f->drawLayers, rank);
    sortNodes(&f->flashLayers, rank);
}

void Filt_OrderByNumber(PickFilter* f)
{
    if (!f)
        return;
    auto number = [](const Layer* l) { return l->number; };
    sortNodes(&f->drawLayers, number);
    sortNodes(&f->flashLayers, number);
}
