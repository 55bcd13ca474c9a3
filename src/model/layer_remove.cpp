// Removing the layers of a design that nothing names: after an open, layers made for records
// that no longer exist would otherwise clutter the layer bar.
#include <unordered_set>

#include "core/app_workspace.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/layer_use.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/part_def.h"

namespace {

bool compositesName(const CompositeList* list, const Layer* layer)
{
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer == layer)
                return true;
    return false;
}

bool layerSetsName(const LayerSetHead& sets, const Layer* layer)
{
    if (sets.thruDrill == layer)
        return true;
    for (const LayerSet* s = sets.first; s; s = s->next) {
        if (s->drillLayer == layer)
            return true;
        for (const LayerSetMember* m = s->first; m; m = m->next)
            if (m->layer == layer)
                return true;
    }
    return false;
}

bool symbolsUse(const DesignData* d, const Layer* layer)
{
    if (Sym_UsesLayer(d->editSymbol, layer))
        return true;
    for (const SymbolLib* lib : d->symbolLibs)
        for (const SymbolDef* s = lib ? lib->first : nullptr; s; s = s->next)
            if (Sym_UsesLayer(s, layer))
                return true;
    return false;
}

bool customDrawingsUse(const DesignData* d, const Layer* layer)
{
    if (d->editCap && Item_ListTouchesLayer(d->editCap->items, layer))
        return true;
    for (const CapDefList* lib : d->capLibs)
        for (const CapDef* c = lib ? lib->first : nullptr; c; c = c->next)
            if (Item_ListTouchesLayer(c->items, layer))
                return true;
    return false;
}

// The layers that another layer names as its pair. A layer that goes is paired with none (see
// removable), so the set stays true while the unused ones go; found once rather than by a walk of
// the list for each layer.
using PairedSet = std::unordered_set<const Layer*>;

PairedSet namedAsPairs(const LayerList* list)
{
    PairedSet named;
    for (const Layer* l = list->head; l; l = l->next)
        if (l->paired && l->paired != l)
            named.insert(l->paired);
    return named;
}

// Paired as Layer_GetPairedLayer answers it: another layer names it, or it names another.
bool paired(const PairedSet& named, const Layer* layer)
{
    return named.count(layer) || (layer->paired && layer->paired != layer);
}

// Records of the design and workspace that hold the layer by pointer besides its objects.
bool namedByRecords(Workspace* w, const Layer* layer)
{
    if (w->drawAttr && w->drawAttr->layer == layer)
        return true;
    if (w->symbolDrawAttr && w->symbolDrawAttr->layer == layer)
        return true;
    if (Pstk_ListUsesLayer(w->padstacksA, layer))
        return true;
    if (DrcData_NamesLayer(w->drcSettings, layer))
        return true;
    const DesignData* d = Dsn_Of(w);
    return d && (compositesName(d->composites, layer) || layerSetsName(d->layerSets, layer) || symbolsUse(d, layer) ||
                 customDrawingsUse(d, layer));
}

// `use` was found before the first layer went: a layer that goes held nothing, and one paired
// with another stays, so what the rest hold and how they pair is as it was.
bool removable(Workspace* w, Layer* layer, LayerUseFn namedAbove, const LayerUse& use, const PairedSet& named)
{
    return !Layer_IsReferenced(layer) && !paired(named, layer) && !namedByRecords(w, layer) &&
           !(namedAbove && namedAbove(w, layer)) && Layer_UseIsUnused(w, &use, layer);
}

} // namespace

int Layer_IsHeld(Workspace* w, const Layer* layer)
{
    if (!w || !layer)
        return 0;
    if (Layer_IsReferenced(layer) || Pstk_ListUsesLayer(w->padstacksA, layer) || DrcData_NamesLayer(w->drcSettings, layer))
        return 1;
    const DesignData* d = Dsn_Of(w);
    if (d && (symbolsUse(d, layer) || customDrawingsUse(d, layer)))
        return 1;
    return Layer_IsUnused(w, layer) ? 0 : 1;
}

int Layer_RemoveUnused(Workspace* w, LayerUseFn namedAbove)
{
    LayerList* list = w ? w->layers : nullptr;
    if (!list || !list->head)
        return 0;
    LayerUse use;
    Layer_FindUses(w, list, &use);
    const PairedSet named = namedAsPairs(list);
    int removed = 0;
    for (Layer* layer = list->head->next; layer;) {
        Layer* next = layer->next;
        if (removable(w, layer, namedAbove, use, named) && Layer_Delete(w, list, layer) != layer)
            ++removed;
        layer = next;
    }
    Layer* first = list->head;
    if (first != list->tail && removable(w, first, namedAbove, use, named) && Layer_Delete(w, list, first) != first)
        ++removed;
    return removed;
}

void Layer_ForgetInRecords(Workspace* w, LayerList* list, Layer* layer)
{
    if (!w || !layer)
        return;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l != layer && l->paired == layer)
            l->paired = l;
    if (w->drawAttr && w->drawAttr->layer == layer)
        w->drawAttr->layer = nullptr;
    if (w->symbolDrawAttr && w->symbolDrawAttr->layer == layer)
        w->symbolDrawAttr->layer = nullptr;
    LSet_ForgetLayer(w, layer);
    DesignData* d = Dsn_Of(w);
    for (Composite* c = d && d->composites ? d->composites->first : nullptr; c; c = c->next)
        Cmpst_RemoveLayer(d->composites, c->number, layer);
    DrcData_ForgetLayerNumber(w->drcSettings, layer->number);
}
