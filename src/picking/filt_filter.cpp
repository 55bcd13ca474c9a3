#include "picking/filt_filter.h"

#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/layer.h"

namespace {

bool isSwitch(int v) { return v == 0 || v == 1; }

void setRange(PickFilter* f, int from, int to, int value)
{
    if (!f || !isSwitch(value))
        return;
    for (int k = from; k <= to; ++k)
        f->kinds[k] = uint8_t(value);
}

// Kinds from to to; switching them on also switches their group kind on.
void setWithGroup(PickFilter* f, int from, int to, int group, int value)
{
    setRange(f, from, to, value);
    if (value == 1)
        setRange(f, group, group, 1);
}

void freeList(FiltLayerList* list)
{
    FiltLayerNode* n = list->head;
    while (n) {
        FiltLayerNode* next = n->next;
        Mem_Free(n, sizeof(FiltLayerNode));
        n = next;
    }
    *list = FiltLayerList{};
}

// Ascending by layer number, no duplicates; 0 when the node could not be allocated.
int addLayer(FiltLayerList* list, Layer* layer)
{
    for (FiltLayerNode* n = list->head; n; n = n->next)
        if (n->layer == layer)
            return 1;
    auto* node = static_cast<FiltLayerNode*>(Mem_TryAlloc(sizeof(FiltLayerNode)));
    if (!node)
        return 0;
    *node = FiltLayerNode{nullptr, layer};
    int32_t number = layer->number;
    if (!list->head || list->tail->layer->number < number) {
        if (list->tail)
            list->tail->next = node;
        else
            list->head = node;
        list->tail = node;
        return 1;
    }
    FiltLayerNode** at = &list->head;
    while ((*at)->layer->number <= number)
        at = &(*at)->next;
    node->next = *at;
    *at = node;
    return 1;
}

void removeLayer(FiltLayerList* list, const Layer* layer)
{
    FiltLayerNode* previous = nullptr;
    for (FiltLayerNode* n = list->head; n; previous = n, n = n->next) {
        if (n->layer != layer)
            continue;
        (previous ? previous->next : list->head) = n->next;
        if (list->tail == n)
            list->tail = previous;
        Mem_Free(n, sizeof(FiltLayerNode));
        return;
    }
}

int setIn(FiltLayerList* list, Layer* layer, int value)
{
    if (!layer || !isSwitch(value))
        return 1;
    if (value)
        return addLayer(list, layer);
    removeLayer(list, layer);
    return 1;
}

const FiltLayerNode* nodeOf(const FiltLayerList& list, const Layer* layer)
{
    for (const FiltLayerNode* n = list.head; n; n = n->next)
        if (n->layer == layer)
            return n;
    return nullptr;
}

} // namespace

PickFilter* Filt_New(Workspace* w)
{
    auto* f = static_cast<PickFilter*>(Mem_TryAlloc(sizeof(PickFilter)));
    if (!f)
        return nullptr;
    std::memset(f, 0, sizeof *f);
    Filt_SetAll(w, f, 1);
    return f;
}

void Filt_Free(Workspace*, PickFilter* f)
{
    if (!f)
        return;
    freeList(&f->drawLayers);
    freeList(&f->flashLayers);
    Mem_Free(f, sizeof(PickFilter));
}

int Filt_Copy(Workspace*, PickFilter* dst, const PickFilter* src)
{
    if (!dst || !src || dst == src)
        return dst && src ? 1 : 0;
    std::memcpy(dst->kinds, src->kinds, sizeof dst->kinds);
    std::memcpy(dst->dcodes, src->dcodes, sizeof dst->dcodes);
    std::memcpy(dst->toolRefs, src->toolRefs, sizeof dst->toolRefs);
    std::memcpy(dst->tabIds, src->tabIds, sizeof dst->tabIds);
    dst->callback = src->callback;
    dst->callbackEnabled = src->callbackEnabled;
    dst->userData = src->userData;
    dst->byShape = src->byShape;
    freeList(&dst->drawLayers);
    freeList(&dst->flashLayers);
    for (const FiltLayerNode* n = src->drawLayers.head; n; n = n->next)
        if (!addLayer(&dst->drawLayers, n->layer))
            return freeList(&dst->drawLayers), 0;
    for (const FiltLayerNode* n = src->flashLayers.head; n; n = n->next)
        if (!addLayer(&dst->flashLayers, n->layer))
            return freeList(&dst->drawLayers), freeList(&dst->flashLayers), 0;
    return 1;
}

void Filt_SetAll(Workspace* w, PickFilter* f, int value)
{
    if (!f || !isSwitch(value))
        return;
    Filt_SetAllDcodes(w, f, value);
    Filt_SetAllToolRefs(w, f, value);
    Filt_SetAllTabIds(w, f, value);
    Filt_SetAllLayers(w, f, value);
    Filt_SetAllKinds(w, f, value);
    f->callbackEnabled = f->callback ? value : 0;
}

void Filt_SetAllDcodes(Workspace*, PickFilter* f, int value)
{
    if (f && isSwitch(value))
        std::memset(f->dcodes, value, sizeof f->dcodes);
}

void Filt_SetAllToolRefs(Workspace*, PickFilter* f, int value)
{
    if (f && isSwitch(value))
        std::memset(f->toolRefs, value, sizeof f->toolRefs);
}

void Filt_SetAllTabIds(Workspace*, PickFilter* f, int value)
{
    if (f && isSwitch(value))
        std::memset(f->tabIds, value, sizeof f->tabIds);
}

void Filt_SetAllKinds(Workspace*, PickFilter* f, int value) { setRange(f, 1, kFiltKindCount - 1, value); }

void Filt_SetDcode(Workspace*, PickFilter* f, int32_t number, int value)
{
    int32_t index = ApBase_DcodeNumberToIndex(number);
    if (f && isSwitch(value) && index >= 0 && index < kFiltDcodeCount)
        f->dcodes[index] = uint8_t(value);
}

void Filt_SetKind(Workspace*, PickFilter* f, int kind, int value)
{
    if (!f || !isSwitch(value) || kind < 1 || kind >= kFiltKindCount)
        return;
    f->kinds[kind] = uint8_t(value);
    if (!value)
        return;
    if (kind == 11 || kind == 29 || kind == 35) {
        setRange(f, 1, 10, 1);
        f->kinds[27] = f->kinds[28] = 1;
    } else if (kind == 45) {
        setRange(f, 46, 55, 1);
    }
}

void Filt_SetDefaultKinds(Workspace* w, PickFilter* f)
{
    Filt_SetAllKinds(w, f, 0);
    for (int k : {12, 14, 24, 32, 34})
        Filt_SetKind(w, f, k, 1);
}

void Filt_SetLayerObjectKinds(Workspace*, PickFilter* f, int value)
{
    setRange(f, 1, 11, value);
    for (int k : {27, 28, 29, 35})
        setRange(f, k, k, value);
}

void Filt_SetPadKinds(Workspace*, PickFilter* f, int value)
{
    for (int k : {12, 13, 14, 23, 24, 25, 26, 32, 33, 34})
        setRange(f, k, k, value);
}

void Filt_SetKinds18To21(Workspace*, PickFilter* f, int value) { setRange(f, 18, 21, value); }

void Filt_SetNcKinds(Workspace*, PickFilter* f, int value) { setRange(f, 45, 55, value); }

void Filt_SetMillKinds(Workspace*, PickFilter* f, int value) { setWithGroup(f, 46, 48, 45, value); }

void Filt_SetDrillKinds(Workspace*, PickFilter* f, int value) { setWithGroup(f, 49, 53, 45, value); }

void Filt_SetKinds56To64(Workspace*, PickFilter* f, int value) { setRange(f, 56, 64, value); }

void Filt_SetKinds56And66(Workspace*, PickFilter* f, int value) { setWithGroup(f, 66, 66, 56, value); }

void Filt_SetKinds56And59(Workspace*, PickFilter* f, int value) { setWithGroup(f, 59, 59, 56, value); }

int Filt_GetKind(Workspace*, const PickFilter* f, int kind)
{
    return f && kind >= 1 && kind < kFiltKindCount ? f->kinds[kind] : 0;
}

void Filt_ResetIterator(Workspace*, PickFilter* f)
{
    if (f)
        f->iteration = PickFindState{};
}

int Filt_SetAllLayers(Workspace* w, PickFilter* f, int value)
{
    if (!f || !isSwitch(value))
        return 1;
    freeList(&f->drawLayers);
    freeList(&f->flashLayers);
    if (!value || !w || !w->layers)
        return 1;
    for (Layer* l = w->layers->head; l; l = l->next)
        if (!addLayer(&f->drawLayers, l) || !addLayer(&f->flashLayers, l))
            return 0;
    return 1;
}

int Filt_SetLayer(PickFilter* f, Layer* layer, int value)
{
    if (!f)
        return 1;
    int a = setIn(&f->drawLayers, layer, value);
    int b = setIn(&f->flashLayers, layer, value);
    return a && b;
}

int Filt_SetDrawLayer(PickFilter* f, Layer* layer, int value) { return f ? setIn(&f->drawLayers, layer, value) : 1; }

int Filt_SetFlashLayer(PickFilter* f, Layer* layer, int value) { return f ? setIn(&f->flashLayers, layer, value) : 1; }

int Filt_LayersFromView(Workspace* w, PickFilter* f)
{
    if (!f)
        return 1;
    freeList(&f->drawLayers);
    freeList(&f->flashLayers);
    int ok = 1;
    for (Layer* l = w && w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->state != kLayerShown)
            continue;
        if (l->flashesShown)
            ok &= addLayer(&f->flashLayers, l);
        if (l->drawsShown)
            ok &= addLayer(&f->drawLayers, l);
    }
    return ok;
}

// The NC bits of the view's text and polygon filter word: drills (0x200) and mills (0x400).
constexpr int32_t kViewNcBits = 0x200 | 0x400;

int Filt_SetNcLayersFromView(Workspace* w, PickFilter* f)
{
    if (!f || !w)
        return 1;
    int on = (w->view && (w->view->optionMasks[0] & kViewNcBits)) ? 1 : 0;
    int ok = 1;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->state == kLayerShown && l->type == kLayerTypeNc)
            ok &= Filt_SetLayer(f, l, on);
    return ok;
}

int Filt_OnlyNcLayers(Workspace* w, PickFilter* f)
{
    if (!f)
        return 0;
    freeList(&f->drawLayers);
    freeList(&f->flashLayers);
    int found = 0;
    for (Layer* l = w && w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->state != kLayerShown || l->type != kLayerTypeNc)
            continue;
        addLayer(&f->drawLayers, l);
        addLayer(&f->flashLayers, l);
        found = 1;
    }
    return found;
}

Layer* Filt_FirstDrawLayer(const PickFilter* f) { return f && f->drawLayers.head ? f->drawLayers.head->layer : nullptr; }

Layer* Filt_NextDrawLayer(const PickFilter* f, const Layer* layer)
{
    const FiltLayerNode* n = f ? nodeOf(f->drawLayers, layer) : nullptr;
    return n && n->next ? n->next->layer : nullptr;
}

int Filt_HasDrawLayer(const PickFilter* f, const Layer* layer) { return f && nodeOf(f->drawLayers, layer) ? 1 : 0; }

Layer* Filt_FirstFlashLayer(const PickFilter* f)
{
    return f && f->flashLayers.head ? f->flashLayers.head->layer : nullptr;
}

Layer* Filt_NextFlashLayer(const PickFilter* f, const Layer* layer)
{
    const FiltLayerNode* n = f ? nodeOf(f->flashLayers, layer) : nullptr;
    return n && n->next ? n->next->layer : nullptr;
}

int Filt_HasFlashLayer(const PickFilter* f, const Layer* layer) { return f && nodeOf(f->flashLayers, layer) ? 1 : 0; }

void Filt_SetCallback(PickFilter* f, FiltCallback callback, void* userData, int enable)
{
    if (!f)
        return;
    f->callback = callback;
    f->userData = userData;
    f->callbackEnabled = callback && enable == 1 ? 1 : 0;
}

void Filt_SetCallbackFunction(PickFilter* f, FiltCallback callback)
{
    if (!f)
        return;
    f->callback = callback;
    if (!callback)
        f->callbackEnabled = 0;
}

void Filt_SetUserData(PickFilter* f, void* userData)
{
    if (f)
        f->userData = userData;
}

void Filt_SetCallbackEnabled(PickFilter* f, int enable)
{
    if (f && isSwitch(enable))
        f->callbackEnabled = f->callback ? enable : 0;
}

FiltCallback Filt_GetCallbackFunction(const PickFilter* f) { return f ? f->callback : nullptr; }
void* Filt_GetUserData(const PickFilter* f) { return f ? f->userData : nullptr; }
int Filt_GetCallbackEnabled(const PickFilter* f) { return f ? f->callbackEnabled : 0; }
