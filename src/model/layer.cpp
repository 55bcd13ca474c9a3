// Layer records and layer lists: creation in number order, lookup by number, deletion, copies.
#include "model/layer.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/cmpst.h"
#include "model/item_ref.h"
#include "model/model_services.h"
#include "model/node_ref.h"

namespace {

// Colours 2 to 15 repeat every 14 layers: the bright colours (even entries of the default
// palette) first, then their dark twins, so that neighbouring layers (the two copper sides of a
// board) never get two shades of one colour.
constexpr int32_t kLayerColours[] = {2, 4, 6, 8, 10, 12, 14, 3, 5, 7, 9, 11, 13, 15};
constexpr int32_t kLayerColourCycle = sizeof kLayerColours / sizeof kLayerColours[0];
constexpr int kMsgModuleLayers = 903;
constexpr int kMsgLayerInUse = 1;

void linkBetween(LayerList* list, Layer* after, Layer* layer)
{
    Layer* next = after ? after->next : list->head;
    layer->previous = after;
    layer->next = next;
    if (after)
        after->next = layer;
    else
        list->head = layer;
    if (next)
        next->previous = layer;
    else
        list->tail = layer;
}

Layer* makeNumbered(LayerList* list, Layer* after, int32_t number)
{
    Layer* layer = Layer_New();
    if (!layer)
        return nullptr;
    Layer_SetNumberQuiet(layer, number);
    layer->state = kLayerShown;
    layer->type = kLayerTypeNew;
    Layer_SetDefaultName(layer);
    layer->colour = layer->altColour = Layer_DefaultColour(number);
    linkBetween(list, after, layer);
    return layer;
}

void freeLayer(Workspace* w, Layer* layer)
{
    Item_DeleteRefList(layer->itemRefs);
    Node_RefDeleteList(layer->nodeRefs);
    Model_Services().ncFreeElementList(w, layer, &layer->ncElements);
    // What the NC data left of the list (the header) is freed here.
    if (layer->ncElements)
        Node_FreeListHeader(layer->ncElements);
    Mem_Free(layer, sizeof(Layer));
}

void requestLayerBar(Workspace* w)
{
    Model_Services().updateLayerBar(w);
}

} // namespace

int32_t Layer_DefaultColour(int32_t number)
{
    int32_t k = number % kLayerColourCycle;
    return kLayerColours[k < 0 ? k + kLayerColourCycle : k];
}

LayerList* Layer_NewList()
{
    auto* list = static_cast<LayerList*>(Mem_Alloc(sizeof(LayerList)));
    *list = LayerList{};
    return list;
}

LayerList* Layer_CurrentList(const Workspace* w) { return w ? w->layers : nullptr; }

Layer* Layer_New()
{
    auto* layer = static_cast<Layer*>(Mem_TryAlloc(sizeof(Layer)));
    if (!layer)
        return nullptr;
    *layer = Layer{};
    layer->flashesShown = 1;
    layer->drawsShown = 1;
    layer->itemRefs = Item_NewRefList();
    layer->nodeRefs = Node_RefNewList();
    layer->ncElements = Node_NewList();
    layer->paired = layer;
    return layer;
}

Layer* Layer_Append(LayerList* list)
{
    if (!list)
        return nullptr;
    Layer* layer = Layer_New();
    if (layer)
        linkBetween(list, list->tail, layer);
    return layer;
}

Layer* Layer_InsertAfter(LayerList* list, Layer* after, Layer* layer)
{
    if (!list || !layer)
        return layer;
    linkBetween(list, after, layer);
    return layer;
}

Layer* Layer_Unlink(LayerList* list, Layer* layer)
{
    if (!list || !layer)
        return nullptr;
    Layer* next = layer->next;
    if (layer->previous)
        layer->previous->next = next;
    else
        list->head = next;
    if (next)
        next->previous = layer->previous;
    else
        list->tail = layer->previous;
    layer->previous = layer->next = nullptr;
    return next;
}

Layer* Layer_GetOrCreate(LayerList* list, int32_t number)
{
    if (!list || number < 0)
        return nullptr;
    if (list->tail && number == list->tail->number)
        return list->tail;
    if (list->tail && number > list->tail->number)
        return makeNumbered(list, list->tail, number);
    Layer* below = nullptr;
    for (Layer* layer = list->head; layer; layer = layer->next) {
        if (layer->number == number)
            return layer;
        if (layer->number > number)
            break;
        below = layer;
    }
    return makeNumbered(list, below, number);
}

Layer* Layer_Find(const LayerList* list, int32_t number)
{
    if (!list || number < 0 || !list->tail || number > list->tail->number)
        return nullptr;
    if (number == list->tail->number)
        return list->tail;
    for (Layer* layer = list->head; layer; layer = layer->next)
        if (layer->number == number)
            return layer;
    return nullptr;
}

Layer* Layer_GetOrActive(Workspace* w, Layer** out, int32_t number)
{
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), number);
    if (!layer && w && w->drawAttr)
        layer = w->drawAttr->layer;
    if (out)
        *out = layer;
    return layer;
}

void Layer_SpanSetLayerByNumber(Workspace* w, LayerSpan* span, int32_t number)
{
    if (!span)
        return;
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), number);
    span->layer = layer;
    if (layer)
        span->type = layer->type;
}

Layer* Layer_AppendNew(LayerList* list)
{
    // A design may already hold the highest number: there is none above it.
    const int32_t highest = Layer_MaxNumber(list);
    return highest < INT32_MAX ? Layer_GetOrCreate(list, highest + 1) : nullptr;
}

Layer* Layer_GetOrCreateTyped(LayerList* list, int32_t type, int32_t ordinal)
{
    if (Layer* found = Layer_FindTyped(list, type, ordinal))
        return found;
    if (!Layer_IsType(type) || ordinal < 0)
        return nullptr;
    Layer* layer = Layer_AppendNew(list);
    if (layer) {
        layer->type = type;
        layer->ordinal = ordinal;
        Layer_AutoName(layer);
    }
    return layer;
}

int Layer_IsReferenced(const Layer* layer)
{
    if (!layer)
        return 0;
    return Item_FirstRef(layer->itemRefs) || (layer->nodeRefs && layer->nodeRefs->head) ? 1 : 0;
}

Layer* Layer_Delete(Workspace* w, LayerList* list, Layer* layer)
{
    if (!list || !layer)
        return nullptr;
    if (Layer_IsReferenced(layer)) {
        Msg_ReportMessage(kSevWarning, kMsgModuleLayers, kMsgLayerInUse, layer->number + 1, layer->name);
        return layer;
    }
    Model_Services().layerDeleted(w, layer);
    // No composite of the design may go on naming the freed layer.
    if (CompositeList* composites = Cmpst_DesignList(w))
        for (Composite* c = composites->first; c; c = c->next)
            Cmpst_RemoveLayer(composites, c->number, layer);
    Layer* next = Layer_Unlink(list, layer);
    freeLayer(w, layer);
    requestLayerBar(w);
    return next;
}

int Layer_DeleteAll(Workspace* w, LayerList* list)
{
    if (!list)
        return 1;
    while (Layer* head = list->head) {
        if (Layer_Delete(w, list, head) == head)
            return 0;
    }
    return 1;
}

void Layer_FreeAll(Workspace* w, LayerList* list)
{
    while (Layer* head = list ? list->head : nullptr) {
        Model_Services().layerDeleted(w, head);
        Layer_Unlink(list, head);
        freeLayer(w, head);
    }
}

void Layer_FreeListHeader(LayerList* list)
{
    if (list)
        Mem_Free(list, sizeof(LayerList));
}

LayerList* Layer_CopyList(const LayerList* list)
{
    auto* copy = static_cast<LayerList*>(Mem_TryAlloc(sizeof(LayerList)));
    if (!copy)
        return nullptr;
    *copy = LayerList{};
    for (const Layer* layer = list ? list->head : nullptr; layer; layer = layer->next) {
        Layer* made = Layer_Append(copy);
        if (!made)
            break;
        made->number = layer->number;
        Layer_CopyAttributes(made, layer);
    }
    return copy;
}

void Layer_CopyAttributes(Layer* destination, const Layer* source)
{
    if (!destination || !source)
        return;
    for (int i = 0; i < kLayerNameSize; ++i)
        destination->name[i] = source->name[i];
    for (int i = 0; i < kLayerFileNameSize; ++i)
        destination->fileName[i] = source->fileName[i];
    destination->type = source->type;
    destination->state = source->state;
    destination->flashesShown = source->flashesShown;
    destination->drawsShown = source->drawsShown;
    destination->colour = source->colour;
    destination->altColour = source->altColour;
    destination->paired = source->paired;
    destination->mirrored = source->mirrored;
    destination->negative = source->negative;
    destination->selected = source->selected;
    destination->output = source->output;
    destination->ncKind = source->ncKind;
    destination->ordinal = source->ordinal;
    destination->ncTable = source->ncTable;
}

void Layer_MergeAttributes(LayerList* destination, const LayerList* source, int create)
{
    for (const Layer* layer = source ? source->head : nullptr; layer; layer = layer->next) {
        Layer* target = Layer_Find(destination, layer->number);
        if (!target && create)
            target = Layer_GetOrCreate(destination, layer->number);
        Layer_CopyAttributes(target, layer);
    }
}
