// Layer lookups, the layer-span rule, shown layers, pairs, NC layers and usage.
#include <cstring>

#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

bool copperType(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

bool nodeListTouches(const SList* nodes, const Layer* layer) { return Node_FirstOnLayer(nodes, layer) != nullptr; }

// The items, and the voids, fill lines and fill flashes of polygons: these may lie on another
// layer than their polygon and hold that layer by pointer as well.
bool itemListTouches(const SList* items, const Layer* layer)
{
    if (Item_FindOnLayer(items, layer))
        return true;
    for (const Item* item = Item_First(items); item; item = item->next)
        if ((Item_GetKind(item) & kItemKindMask) == kItemPolygon &&
            (nodeListTouches(item->poly.nodes, layer) || itemListTouches(item->poly.fills, layer) ||
             itemListTouches(item->poly.voids, layer)))
            return true;
    return false;
}

// Whether a pin's pad of any component lies on the layer.
bool pinsTouch(Workspace* w, const PlacedComp* c, const Layer* layer)
{
    const PinList* pins = Comp_GetPins(c);
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (Pin_PadApertureOnLayerMapped(w, c, p, const_cast<Layer*>(layer)) >= 0)
            return true;
    return false;
}

bool viasTouch(const SList* vias, const Layer* layer)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        if (Pstk_PadAperture(v->padstack, layer) >= 0)
            return true;
    return false;
}

// The objects of the design that the pad and object walkers visit, searched directly: design and
// net items, free and net nodes, component items, nodes and pads, and vias with a pad on the
// layer.
bool designTouches(Workspace* w, const Layer* layer)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return false;
    if (itemListTouches(d->items, layer) || nodeListTouches(d->freeNodes, layer) || viasTouch(d->freeVias, layer))
        return true;
    for (const Net* n = d->nets.head; n; n = n->next)
        if (itemListTouches(n->objects, layer) || nodeListTouches(n->nodes, layer) || viasTouch(n->vias, layer))
            return true;
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        if (itemListTouches(Comp_GetItems(c), layer) || nodeListTouches(Comp_GetNodes(c), layer) ||
            pinsTouch(w, c, layer))
            return true;
        // The component's own reference and device name texts, which the design file saves.
        if ((c->refdesTexts && itemListTouches(c->refdesTexts, layer)) ||
            (c->devnameTexts && itemListTouches(c->devnameTexts, layer)))
            return true;
    }
    return false;
}

bool partsUse(const DesignData* d, const Layer* layer)
{
    if (Part_UsesLayer(d->editPart, layer))
        return true;
    for (const PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
        if (Part_UsesLayer(p, layer))
            return true;
    return false;
}

} // namespace

Layer* Layer_FindByName(const LayerList* list, const char* name)
{
    for (Layer* layer = list && name ? list->head : nullptr; layer; layer = layer->next)
        if (std::strcmp(layer->name, name) == 0)
            return layer;
    return nullptr;
}

Layer* Layer_FindByType(const LayerList* list, int32_t type)
{
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type)
            return layer;
    return nullptr;
}

Layer* Layer_FindOfType(const LayerList* list, int32_t type) { return Layer_FindByType(list, type); }
Layer* Layer_FindType0(const LayerList* list) { return Layer_FindByType(list, 0); }
Layer* Layer_FindType3(const LayerList* list) { return Layer_FindByType(list, 3); }
Layer* Layer_FindType6(const LayerList* list) { return Layer_FindByType(list, 6); }

Layer* Layer_FindOrAddType13(Workspace* w, LayerList* list)
{
    if (Layer* found = Layer_FindByType(list, 13))
        return found;
    Layer* layer = list ? Model_Services().findOrAddLayerOfType(w, list, 2, nullptr) : nullptr;
    if (layer)
        layer->type = 13;
    return layer;
}

Layer* Layer_NextOfType(const LayerList* list, int32_t type, int32_t* cursor)
{
    Layer* layer = nullptr;
    if (list && cursor && *cursor >= 0) {
        Layer* at = Layer_Find(list, *cursor);
        layer = at ? at->next : nullptr;
    } else if (list) {
        layer = list->head;
    }
    for (; layer; layer = layer->next) {
        if (layer->type == type) {
            if (cursor)
                *cursor = layer->number;
            return layer;
        }
    }
    if (cursor)
        *cursor = -1;
    return nullptr;
}

Layer* Layer_NextOfTypeAfter(const Layer* layer, int32_t type)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

Layer* Layer_FindTyped(const LayerList* list, int32_t type, int32_t ordinal)
{
    if (type < 0 || type >= kLayerTypeCount || ordinal < 0)
        return nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type && layer->ordinal == ordinal)
            return layer;
    return nullptr;
}

int32_t Layer_MaxOrdinal(const LayerList* list, int32_t type)
{
    int32_t best = -1;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type && layer->ordinal > best)
            best = layer->ordinal;
    return best;
}

Layer* Layer_FindByLabel(const LayerList* list, const char* label)
{
    int32_t number = -1;
    char name[kLayerNameSize];
    Layer_ParseLabel(label, &number, name, sizeof name);
    return Layer_Find(list, number);
}

Layer* Layer_GetByIndex(const LayerList* list, int n)
{
    if (n < 0)
        return nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next, --n)
        if (n == 0)
            return layer;
    return nullptr;
}

int Layer_IndexOf(const LayerList* list, const Layer* layer)
{
    int i = 0;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next, ++i)
        if (l == layer)
            return i;
    return -1;
}

int Layer_Count(const LayerList* list)
{
    int n = 0;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        ++n;
    return n;
}

int32_t Layer_MaxNumber(const LayerList* list)
{
    int32_t best = -1;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->number > best)
            best = l->number;
    return best;
}

int Layer_SpanIncludes(int32_t mode, const Layer* own, int32_t spanType, const Layer* layer)
{
    if (!layer)
        return 0;
    if (layer == own)
        return 1;
    if (layer->type == kLayerTypeNc)
        return 0;
    switch (mode) {
    case 1:
        return 1;
    case 2:
        return copperType(layer->type) ? 1 : 0;
    case 3:
        return layer->type == spanType ? 1 : 0;
    case 4:
        return layer->type == spanType && own && layer->ordinal == own->ordinal ? 1 : 0;
    default:
        return 0;
    }
}

Layer* Layer_FindInSpanFrom(Layer* layer, const LayerSpan* span)
{
    for (; layer && span; layer = layer->next)
        if (Layer_SpanIncludes(span->mode, span->layer, span->type, layer))
            return layer;
    return nullptr;
}

Layer* Layer_FirstInSpan(const LayerList* list, const LayerSpan* span)
{
    return Layer_FindInSpanFrom(list ? list->head : nullptr, span);
}

Layer* Layer_NextInSpan(const Layer* layer, const LayerSpan* span)
{
    return Layer_FindInSpanFrom(layer ? layer->next : nullptr, span);
}

Layer* Layer_NextShown(const Layer* layer)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->state == kLayerShown)
            return l;
    return nullptr;
}

Layer* Layer_FirstShown(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* head = list ? list->head : nullptr;
    return head && head->state == kLayerShown ? head : Layer_NextShown(head);
}

int Layer_IsShownOrDim(const Layer* layer) { return layer && (layer->state == kLayerShown || layer->state == kLayerDim); }

Layer* Layer_NextShownOrDim(const Layer* layer)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (Layer_IsShownOrDim(l))
            return l;
    return nullptr;
}

Layer* Layer_FirstShownOrDim(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* head = list ? list->head : nullptr;
    return Layer_IsShownOrDim(head) ? head : Layer_NextShownOrDim(head);
}

Layer* Layer_GetPairedLayer(const Workspace* w, Layer* layer)
{
    if (!layer)
        return nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l != layer && l->paired == layer)
            return l;
    return layer->paired;
}

int Layer_AnyPaired(const LayerList* list)
{
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->paired && l->paired != l)
            return 1;
    return 0;
}

Layer* Layer_SingleNcLayer(const Workspace* w)
{
    Layer* found = nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

Layer* Layer_SingleDrillLayer(const Workspace* w)
{
    auto& hasDrill = Model_Services().ncLayerHasDrillData;
    Layer* found = nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc || !hasDrill(l))
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

int Layer_AnyNcLayerShown(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->state == kLayerShown && l->type == kLayerTypeNc)
            return 1;
    return 0;
}

int Layer_IsUnused(Workspace* w, const Layer* layer)
{
    if (!layer)
        return 1;
    if (designTouches(w, layer))
        return 0;
    ModelServices& s = Model_Services();
    if (nodeListTouches(s.panelNodes(w), layer))
        return 0;
    if (itemListTouches(s.panelItems(w), layer))
        return 0;
    DesignData* d = Dsn_Of(w);
    if (d && partsUse(d, layer))
        return 0;
    if (s.ncListHasData(layer->ncElements))
        return 0;
    return 1;
}

int Layer_IsUnusedInEditor(Workspace* w, const Layer* layer)
{
    if (!w || w->editorMode != kEditorSymbol)
        return Layer_IsUnused(w, layer);
    DesignData* d = Dsn_Of(w);
    if (!layer || !d)
        return 1;
    if (Sym_UsesLayer(d->editSymbol, layer))
        return 0;
    for (const SymbolDef* s = d->symbolLibs[0] ? d->symbolLibs[0]->first : nullptr; s; s = s->next)
        if (Sym_UsesLayer(s, layer))
            return 0;
    return layer->type == kLayerTypeNc && Model_Services().ncListHasData(layer->ncElements) ? 0 : 1;
}

int Item_ListHasLayer(const SList* items, const Layer* layer)
{
    for (const Item* item = Item_First(items); item; item = item->next)
        if (item->layer == layer)
            return 1;
    return 0;
}

int Item_ListTouchesLayer(const SList* items, const Layer* layer) { return itemListTouches(items, layer) ? 1 : 0; }

int Node_ListTouchesLayer(const SList* nodes, const Layer* layer) { return nodeListTouches(nodes, layer) ? 1 : 0; }
