// Pins and pin lists: creation and deletion with undo, pads per layer, sides and ids.
#include "model/pin.h"

#include <cstdio>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/padstack.h"

namespace {

// Builds, edits and tears down singly linked pin lists, passing insertions and removals to the
// undo journal. Creation fills a pin, appends it and records it; deletion walks from the head to
// find the predecessor, takes the pin out of its net, unlinks it, then leaves it to the journal or
// frees it. Linking and unlinking keep first, last and count in step. The rest reads or sets
// single pins, resolves pads and sides to layers, and hands out ids from a counter in the design
// data.
bool findBefore(const PinList* list, const Pin* pin, Pin** before)
{
    *before = nullptr;
    for (Pin* p = list ? list->first : nullptr; p; p = p->next) {
        if (p == pin)
            return true;
        *before = p;
    }
    return false;
}

} // namespace

PinList* Pin_NewList()
{
    auto* list = static_cast<PinList*>(Mem_Alloc(sizeof(PinList)));
    *list = PinList{};
    return list;
}

// Frees the header alone, so the pins must be gone first, for instance through Pin_DeleteAll;
// otherwise nothing leads to them any more.
void Pin_FreeListHeader(PinList* list)
{
    if (list)
        Mem_Free(list, sizeof(PinList));
}

// The new pin has id 0 and no net; Pin_AssignId and Pin_SetNet supply those later.
Pin* Pin_Create(Workspace* w, PinList* list, Padstack* padstack, int32_t x, int32_t y, int kind, int32_t aperture,
                int side, const char* name)
{
    if (!list)
        return nullptr;
    auto* pin = static_cast<Pin*>(Mem_Alloc(sizeof(Pin)));
    *pin = Pin{};
    pin->x = x;
    pin->y = y;
    pin->kind = static_cast<uint8_t>(kind);
    pin->padstack = padstack;
    pin->aperture = aperture;
    pin->side = static_cast<uint8_t>(side);
    pin->padstackIndex = padstack ? padstack->index : 0;
    // The pin is not linked yet, so its own empty name plays no part in the search: beside pins 1,
    // 2 and 4 it becomes "3".
    if (name)
        Str_CopyN(pin->name, name, kPinNameSize);
    else
        std::snprintf(pin->name, sizeof pin->name, "%d", Pin_LowestFreeNumber(list));
    Pin* before = list->last;
    Pin_Link(list, pin, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindPin, list, pin, before, nullptr);
    return pin;
}

// Null means that the last pin went, or that the pin was not in the list and nothing changed.
Pin* Pin_Delete(Workspace* w, PinList* list, Pin* pin)
{
    Pin* before = nullptr;
    if (!pin || !findBefore(list, pin, &before))
        return nullptr;
    // Done while the pin still exists, so that its net keeps no entry for a pin freed below.
    Pin_RemoveFromNet(w, pin);
    Pin_Unmark(pin);
    Pin* after = pin->next;
    Pin_Unlink(list, pin, before, after);
    // A recorded pin must stay allocated, since undo links the same object back; it is freed here
    // only when no record was made.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindPin, list, pin, before, after))
        Pin_Free(pin);
    return after;
}

void Pin_DeleteAll(Workspace* w, PinList* list)
{
    while (list && list->first)
        Pin_Delete(w, list, list->first);
}

void Pin_Free(Pin* pin)
{
    if (pin)
        Mem_Free(pin, sizeof(Pin));
}

// The two neighbours must be adjacent in the list; a null predecessor makes the pin the head, a
// null successor makes it the tail.
void Pin_Link(PinList* list, Pin* pin, Pin* predecessor, Pin* successor)
{
    if (!list || !pin)
        return;
    if (predecessor)
        predecessor->next = pin;
    else
        list->first = pin;
    pin->next = successor;
    if (!successor)
        list->last = pin;
    ++list->count;
}

// The caller supplies the true neighbours, as nothing is searched here. The pin's own next pointer
// is left as it was.
void Pin_Unlink(PinList* list, Pin* pin, Pin* predecessor, Pin* successor)
{
    if (!list || !pin)
        return;
    if (predecessor)
        predecessor->next = successor;
    else
        list->first = successor;
    if (!successor)
        list->last = predecessor;
    --list->count;
}

void Pin_GetPlacement(const Pin* pin, Padstack** padstack, GeomPoint* point)
{
    if (!pin || !padstack || !point)
        return;
    *padstack = pin->padstack;
    *point = GeomPoint{pin->x, pin->y};
}

int Pin_GetKind(const Pin* pin) { return pin ? pin->kind : 0; }
int Pin_GetSide(const Pin* pin) { return pin ? pin->side : 0; }
int32_t Pin_GetAperture(const Pin* pin) { return pin ? pin->aperture : -1; }
Net* Pin_GetNet(const Pin* pin) { return pin ? pin->net : nullptr; }

void Pin_SetNet(Pin* pin, Net* net)
{
    if (pin)
        pin->net = net;
}

void Pin_SetPosition(Pin* pin, int32_t x, int32_t y)
{
    if (!pin)
        return;
    pin->x = x;
    pin->y = y;
}

void Pin_SetSide(Pin* pin, int side)
{
    if (pin)
        pin->side = static_cast<uint8_t>(side);
}

void Pin_SetSingleAperture(Pin* pin, int32_t aperture)
{
    if (!pin)
        return;
    // Tested before kind is overwritten: a former padstack pin starts on side 0, while a pin that
    // was already a single pad keeps its side.
    if (pin->kind == kPinPadstack)
        pin->side = 0;
    pin->kind = kPinSinglePad;
    pin->aperture = aperture;
    pin->padstack = nullptr;
}

void Pin_SetPadstack(Pin* pin, Padstack* padstack)
{
    if (!pin)
        return;
    pin->kind = kPinPadstack;
    pin->padstack = padstack;
    pin->aperture = -1;
    pin->side = 0;
}

void Pin_SetName(Pin* pin, const char* text)
{
    if (pin && text)
        Str_CopyN(pin->name, text, kPinNameSize);
}

const char* Pin_GetName(const Pin* pin) { return pin ? pin->name : ""; }

int Pin_IsMarked(const Pin* pin) { return pin && (pin->flags & kPinMark) ? 1 : 0; }

void Pin_SetMark(Pin* pin)
{
    if (pin)
        pin->flags |= kPinMark;
}

void Pin_Unmark(Pin* pin)
{
    if (pin)
        pin->flags &= static_cast<uint8_t>(~kPinMark);
}

// The result is -1 where the pin has no pad. A single pad with side 1 and aperture 12 gives 12 on
// a bottom layer and -1 on every other type.
int32_t Pin_PadApertureOnLayer(const Pin* pin, const Layer* layer)
{
    if (!pin || !layer)
        return -1;
    if (pin->kind == kPinSinglePad) {
        bool onSide = pin->side == 0 ? layer->type == kLayerTypeTop : layer->type == kLayerTypeBottom;
        return onSide ? pin->aperture : -1;
    }
    return pin->padstack ? Pstk_PadAperture(pin->padstack, layer) : -1;
}

int32_t Pin_PadApertureOnLayerMapped(Workspace* w, const PlacedComp* comp, const Pin* pin, Layer* layer)
{
    if (!layer)
        return -1;
    // Pins are stored unmirrored, so for a mirrored component the layer is swapped for its pair
    // instead of changing the pin.
    if (Comp_GetMirror(comp) != 0)
        layer = Layer_GetPairedLayer(w, layer);
    return Pin_PadApertureOnLayer(pin, layer);
}

Layer* Pin_LayerForSide(Workspace* w, int32_t mirror, const Pin* pin)
{
    LayerList* list = Layer_CurrentList(w);
    // Mirroring flips the side: side 0 unmirrored and side 1 mirrored both give top, the two mixed
    // cases give bottom.
    bool top = (Pin_GetSide(pin) == 0) == (mirror == 0);
    return top ? Layer_FindType0(list) : Layer_FindType3(list);
}

Layer* Pin_GetLayerForSide(Workspace* w, const PlacedComp* comp, const Pin* pin)
{
    return Pin_LayerForSide(w, Comp_GetMirror(comp), pin);
}

// Only ever raises the counter, so later ids stay above those noted: at 5, noting 9 makes the next
// id 10, while noting 3 changes nothing.
void Pin_NoteId(Workspace* w, int32_t id)
{
    if (DesignData* d = Dsn_Of(w); d && d->pinIds < id)
        d->pinIds = id;
}

void Pin_ResetIdCounter(Workspace* w)
{
    if (DesignData* d = Dsn_Of(w))
        d->pinIds = 0;
}

int32_t Pin_AssignId(Workspace* w, Pin* pin)
{
    DesignData* d = Dsn_Of(w);
    if (!pin || !d)
        return 0;
    pin->id = ++d->pinIds;
    return pin->id;
}

Pin* Pin_FindInListById(const PinList* list, int32_t id)
{
    // Unnumbered pins all carry 0, so a search for 0 would otherwise return an arbitrary one of
    // them.
    if (id == 0)
        return nullptr;
    for (Pin* p = list ? list->first : nullptr; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

// Searches the pins of placed components only, not those of part definitions.
Pin* Pin_FindById(Workspace* w, int32_t id)
{
    DesignData* d = Dsn_Of(w);
    if (id == 0 || !d)
        return nullptr;
    for (PlacedComp* c = d->comps.head; c; c = c->next)
        if (Pin* found = Pin_FindInListById(Comp_GetPins(c), id))
            return found;
    return nullptr;
}

// Counts from 0; an index at or past the end gives null.
Pin* Pin_GetByIndex(const PinList* list, int n)
{
    if (n < 0)
        return nullptr;
    for (Pin* p = list ? list->first : nullptr; p; p = p->next, --n)
        if (n == 0)
            return p;
    return nullptr;
}

void Pin_RemoveFromNet(Workspace* w, Pin* pin)
{
    Net* net = Pin_GetNet(pin);
    if (!net)
        return;
    if (ListNode* entry = Net_FindPinEntry(net, pin))
        List_Remove(w, net->pins, entry);
}
