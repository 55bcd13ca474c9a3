// Padstack records, their pads and their equality.
#include "model/padstack.h"

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "model/attr.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/layer.h"

namespace {

PadstackPad* firstPadOn(const Padstack* p, const Layer* layer)
{
    for (PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        if (pad->layer == layer)
            return pad;
    return nullptr;
}

void removePadEntry(Padstack* p, PadstackPad* entry)
{
    PadstackPad* before = nullptr;
    for (PadstackPad* pad = p->firstPad; pad && pad != entry; pad = pad->next)
        before = pad;
    if (before)
        before->next = entry->next;
    else
        p->firstPad = entry->next;
    if (p->lastPad == entry)
        p->lastPad = before;
    Mem_Free(entry, sizeof(PadstackPad));
}

void freePads(Padstack* p)
{
    for (PadstackPad* pad = p->firstPad; pad;) {
        PadstackPad* next = pad->next;
        Mem_Free(pad, sizeof(PadstackPad));
        pad = next;
    }
    p->firstPad = p->lastPad = nullptr;
}

// Every pad entry of a has its aperture on b's same layer (an entry of -1 matches no entry).
bool padsCovered(const Padstack* a, const Padstack* b)
{
    for (const PadstackPad* pad = a->firstPad; pad; pad = pad->next)
        if (Pstk_PadAperture(b, pad->layer) != pad->aperture)
            return false;
    return true;
}

} // namespace

Padstack* Pstk_New()
{
    auto* p = static_cast<Padstack*>(Mem_TryAlloc(sizeof(Padstack)));
    if (p)
        Pstk_Init(p);
    return p;
}

void Pstk_Init(Padstack* p)
{
    if (!p)
        return;
    *p = Padstack{};
    Pstk_InitEmpty(p);
}

void Pstk_InitEmpty(Padstack* p)
{
    if (!p)
        return;
    p->firstPad = p->lastPad = nullptr;
    p->attrs = Attr_NewList();
    Pstk_Clear(p);
}

int Pstk_Clear(Padstack* p)
{
    if (!p)
        return 0;
    p->name[0] = '\0';
    p->tool1 = p->tool2 = 0;
    p->used = p->nonPlated = p->toolFlag = 0;
    p->toolNumber = 0;
    p->layerSpan = kPadstackAllLayers;
    Attr_ClearList(p->attrs);
    freePads(p);
    return 1;
}

void Pstk_Free(Padstack* p)
{
    if (!p)
        return;
    freePads(p);
    Attr_FreeList(p->attrs);
    p->attrs = nullptr;
}

void Pstk_FreeContents(Padstack* p) { Pstk_Free(p); }

void Pstk_Destroy(Padstack* p)
{
    if (!p)
        return;
    Pstk_Free(p);
    Mem_Free(p, sizeof(Padstack));
}

void Pstk_Copy(Padstack* target, const Padstack* source)
{
    if (!target || !source)
        return;
    Pstk_Clear(target);
    for (const PadstackPad* pad = source->firstPad; pad; pad = pad->next)
        Pstk_SetPad(target, pad->layer, Pstk_PadAperture(source, pad->layer));
    Str_CopyN(target->name, source->name, kPadstackNameSize);
    target->tool1 = source->tool1;
    target->tool2 = source->tool2;
    target->layerSpan = source->layerSpan;
    target->used = source->used;
    target->nonPlated = source->nonPlated;
    target->toolNumber = source->toolNumber;
    target->toolFlag = source->toolFlag;
    if (!target->attrs)
        target->attrs = Attr_NewList();
    Attr_CopyList(target->attrs, source->attrs);
}

void Pstk_SetName(Padstack* p, const char* text)
{
    if (p)
        Str_CopyN(p->name, text ? text : "", kPadstackNameSize);
}

const char* Pstk_GetName(const Padstack* p) { return p ? p->name : nullptr; }
int Pstk_IsPlated(const Padstack* p) { return p && p->nonPlated == 0 ? 1 : 0; }
int Pstk_IsNonPlated(const Padstack* p) { return p && p->nonPlated == 1 ? 1 : 0; }

void Pstk_SetPlated(Padstack* p)
{
    if (p)
        p->nonPlated = 0;
}

void Pstk_SetNonPlated(Padstack* p)
{
    if (p)
        p->nonPlated = 1;
}

int32_t Pstk_GetDrill(const Padstack* p) { return p ? (p->tool2 ? p->tool2 : p->tool1) : 0; }

int Pstk_HasPlatedTool(const Padstack* p) { return p && (p->tool1 || p->tool2) && Pstk_IsPlated(p) ? 1 : 0; }

void Pstk_SetToolNumber(Padstack* p, int32_t number)
{
    if (!p || number <= 0)
        return;
    p->toolNumber = number;
    p->toolFlag = 1;
}

void Pstk_ClearToolNumber(Padstack* p)
{
    if (!p)
        return;
    p->toolNumber = 0;
    p->toolFlag = 0;
}

int Pstk_GetToolNumber(const Padstack* p, int32_t* number)
{
    if (number)
        *number = p ? p->toolNumber : 0;
    return p ? p->toolFlag : 0;
}

int32_t Pstk_GetLayerSpan(const Padstack* p) { return p ? p->layerSpan : kPadstackAllLayers; }
int Pstk_IsUsed(const Padstack* p) { return p ? p->used : 0; }

void Pstk_SetUsed(Padstack* p, int value)
{
    if (p)
        p->used = static_cast<uint8_t>(value);
}

int32_t Pstk_PadAperture(const Padstack* p, const Layer* layer)
{
    for (const PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        if (pad->layer == layer && pad->aperture != -1)
            return pad->aperture;
    return -1;
}

int Pstk_SetPad(Padstack* p, Layer* layer, int32_t aperture)
{
    if (!p || !layer)
        return 0;
    if (PadstackPad* entry = firstPadOn(p, layer)) {
        if (aperture == -1)
            removePadEntry(p, entry);
        else
            entry->aperture = aperture;
        return 1;
    }
    if (aperture == -1)
        return 1;
    auto* pad = static_cast<PadstackPad*>(Mem_TryAlloc(sizeof(PadstackPad)));
    if (!pad)
        return 0;
    *pad = PadstackPad{nullptr, layer, aperture};
    if (p->lastPad)
        p->lastPad->next = pad;
    else
        p->firstPad = pad;
    p->lastPad = pad;
    return 1;
}

void Pstk_RemovePad(Padstack* p, const Layer* layer)
{
    if (PadstackPad* entry = firstPadOn(p, layer))
        removePadEntry(p, entry);
}

int Pstk_IsEmpty(const Padstack* p)
{
    for (const PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        if (pad->aperture != -1)
            return 0;
    return 1;
}

int Pstk_HasPadOnAnyLayer(Workspace* w, const Padstack* p)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (Pstk_PadAperture(p, layer) != -1)
            return 1;
    return 0;
}

Box* Pstk_Extents(Box* out, Workspace* w, const Padstack* p, int32_t x, int32_t y)
{
    if (!out)
        return out;
    if (!p) {
        *out = Box{x, y, x, y};
        return out;
    }
    *out = kGeomEmptyBox;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
        if (pad->aperture == -1)
            continue;
        Box box = {x, y, x, y};
        Item_AddApertureExtentsAt(w, pad->aperture, &box);
        Geom_BoxUnion(out, &box);
    }
    return out;
}

int Pstk_EqualPads(const Padstack* a, const Padstack* b)
{
    if (!a || !b || a->layerSpan != b->layerSpan || a->toolFlag != b->toolFlag)
        return 0;
    return padsCovered(a, b) && padsCovered(b, a) ? 1 : 0;
}

int Pstk_Equals(const Padstack* a, const Padstack* b)
{
    if (!a || !b || a->tool1 != b->tool1 || a->tool2 != b->tool2 || a->nonPlated != b->nonPlated)
        return 0;
    return Pstk_EqualPads(a, b);
}
