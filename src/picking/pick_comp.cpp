// Finding and collecting the pins of placed components (23), the pins of the part being edited
// (26), the texts and graphics of placed components (27, 28, 29) and their pads (30).
//
// State words: pins: container the layer reported (null for a whole pin or a pin without pads),
// cursor the component, object the pin; part pins: cursor the part, object the pin; component
// items: cursor the component, object the item; component pads: cursor the component, sub the
// pad. Per-layer mode: switch 23 on reports whole pins, off one result per pad layer.
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"

namespace {

constexpr uint8_t kMarkBit = 0x80;

GeomPoint placed(const PlacedComp* c, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    XfPoint_ComponentPointToWorld(c, &p);
    return p;
}

bool mirrored(const PlacedComp* c) { return c->mirror != 0; }

bool dcodeOk(const PickFilter* f, int32_t aperture)
{
    return aperture >= 0 && Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(aperture));
}

Layer* firstLayer(Workspace* w) { return w->layers ? w->layers->head : nullptr; }

Layer* firstOfType(Workspace* w, int32_t type)
{
    for (Layer* l = firstLayer(w); l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

// The layer a pin's pad on `l` is tested on: the paired layer for a mirrored component (null
// when it has none), else the layer itself.
Layer* mappedLayer(const PlacedComp* c, Layer* l) { return mirrored(c) ? l->paired : l; }

// The first layer of the current list from `from` on which a padstack pin has an accepted pad
// whose (mapped) layer is a flash layer.
Layer* padstackPinLayer(const PickFilter* f, const PlacedComp* c, const Pin* pin, Layer* from)
{
    for (Layer* l = from; l; l = l->next) {
        Layer* m = mappedLayer(c, l);
        if (m && Filt_HasFlashLayer(f, m) && dcodeOk(f, Pin_PadApertureOnLayer(pin, l)))
            return l;
    }
    return nullptr;
}

// A single-pad pin passes with an accepted aperture and its side's layer among the flash layers;
// its result layer is the first layer of its side's type.
bool singlePadPasses(Workspace* w, const PickFilter* f, const PlacedComp* c, const Pin* pin, Layer** side)
{
    *side = firstOfType(w, pin->side == 0 ? 0 : 3);
    return dcodeOk(f, pin->aperture) && Filt_HasFlashLayer(f, Pin_GetLayerForSide(w, c, pin));
}

struct PinWalk {
    PlacedComp* comp;
    Pin* pin;
    Layer* from; // layer to continue at for the pin
};

PinWalk pinResume(Workspace* w, PickFindState* s, const PickFilter* f, bool whole)
{
    CompList* comps = Comp_DesignList(w);
    if (s->kind == 0 || !s->cursor) {
        PlacedComp* c = comps ? comps->head : nullptr;
        PinList* pins = c ? Comp_GetPins(c) : nullptr;
        return PinWalk{c, pins ? pins->first : nullptr, firstLayer(w)};
    }
    auto* c = static_cast<PlacedComp*>(s->cursor);
    auto* pin = static_cast<Pin*>(s->object);
    auto* layer = static_cast<Layer*>(s->container);
    if (pin && pin->kind == kPinSinglePad)
        layer = nullptr;
    Layer* next = !whole && layer && Filt_HasFlashLayer(f, layer) ? Filt_NextFlashLayer(f, layer) : nullptr;
    if (next)
        return PinWalk{c, pin, next};
    return PinWalk{c, pin ? pin->next : nullptr, firstLayer(w)};
}

// The pin's result layer from `from` (null for a whole pin or one without pads); false when the
// pin offers no result.
bool pinHit(Workspace* w, const PickFilter* f, const PlacedComp* c, const Pin* pin, Layer* from, bool whole,
            Layer** out)
{
    *out = nullptr;
    if (pin->kind == kPinSinglePad) {
        Layer* side = nullptr;
        if (!singlePadPasses(w, f, c, pin, &side))
            return false;
        *out = whole ? nullptr : side;
        return true;
    }
    if (Pstk_IsEmpty(pin->padstack))
        return true;
    Layer* l = padstackPinLayer(f, c, pin, from);
    *out = whole ? nullptr : l;
    return l != nullptr;
}

SList* itemListOf(const PlacedComp* c, int kind)
{
    if (kind == kPickRefdes)
        return Comp_GetRefdesTexts(c);
    return kind == kPickDevname ? Comp_GetDevnameTexts(c) : Comp_GetItems(c);
}

int32_t selKindOfItem(int kind)
{
    return kind == kPickRefdes ? kSelRefdes : kind == kPickDevname ? kSelDevname : kSelCompGraphic;
}

bool blankText(Workspace* w, const Item* i)
{
    return (i->kind & kItemKindMask) == kItemText && Str_IsBlank(Item_TextGetShown(w, i));
}

bool compItemPasses(Workspace* w, const PickFilter* f, const PlacedComp* c, const Item* i)
{
    const Layer* l = mirrored(c) && i->layer && i->layer->paired ? i->layer->paired : i->layer;
    return !blankText(w, i) && Filt_HasDrawLayer(f, l) && Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(i->aperture));
}

bool placedItemOverlaps(Workspace* w, const PlacedComp* c, const Item* i, Box box)
{
    Box b{};
    return Comp_RotatedBox(w, c, i, &b) && Geom_BoxesOverlap(b, box);
}

bool compOverlaps(Workspace* w, const PlacedComp* c, Box box)
{
    return Geom_BoxesOverlap(Pick_ComponentExtents(w, c), box) != 0;
}

// A pick (w given) takes the pad's shape, a window its centre.
bool padPasses(Workspace* w, const PickFilter* f, const PlacedComp* c, const NetNode* n, Box box)
{
    GeomPoint at = placed(c, n->x, n->y);
    if (n->deleted || !Filt_HasFlashLayer(f, n->layer) || !dcodeOk(f, n->aperture))
        return false;
    return w ? Pick_FlashNear(w, f, n->aperture, at.x, at.y, box) != 0 : Geom_PointInBox(at.x, at.y, box) != 0;
}

SelItem* none(PickFindState* s)
{
    Pick_ClearFindState(s);
    return nullptr;
}

// The components whose extents overlap the box, from the one the search stopped at, and in each
// the records after the one found last (`first` and `next` walk them, `hit` decides). The state
// keeps the record in its object word, or in its sub word when `inSub`.
template <class T, class First, class Next, class Hit>
SelItem* findInComponents(Workspace* w, PickFilter* f, int kind, int32_t selKind, bool inSub, First first, Next next,
                          Hit hit)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s)
        return nullptr;
    if (!Pick_StateAllows(s, kind) || !Pick_IsLayerEditor(w))
        return none(s);
    CompList* comps = Comp_DesignList(w);
    bool resume = s->kind == kind && s->cursor;
    auto* c = resume ? static_cast<PlacedComp*>(s->cursor) : (comps ? comps->head : nullptr);
    auto* last = resume ? static_cast<T*>(inSub ? s->sub : s->object) : nullptr;
    for (; c; c = c->next, last = nullptr)
        for (T* r = last ? next(last) : first(c); r; r = next(r)) {
            if (!hit(c, r))
                continue;
            *s = PickFindState{nullptr, c, inSub ? nullptr : r, inSub ? r : nullptr, nullptr, kind};
            if (SelItem* item = SelList_NewItem(selKind, c, r, nullptr, nullptr))
                return item;
        }
    return none(s);
}

SelItem* findComponentItem(Workspace* w, Box box, PickFilter* f, int kind)
{
    auto first = [&](PlacedComp* c) { return compOverlaps(w, c, box) ? Item_First(itemListOf(c, kind)) : nullptr; };
    auto hit = [&](PlacedComp* c, Item* i) { return compItemPasses(w, f, c, i) && placedItemOverlaps(w, c, i, box); };
    return findInComponents<Item>(w, f, kind, selKindOfItem(kind), false, first, [](Item* i) { return i->next; }, hit);
}

int collectComponentItems(Workspace* w, Box box, PickFilter* f, SelList* list, int kind)
{
    CompList* comps = f && Pick_IsLayerEditor(w) ? Comp_DesignList(w) : nullptr;
    int count = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        if (!compOverlaps(w, c, box))
            continue;
        for (Item* i = Item_First(itemListOf(c, kind)); i; i = i->next) {
            if (Item_IsMarked(i) || !Filt_AcceptsItem(f, i, 0) || !compItemPasses(w, f, c, i) ||
                !placedItemOverlaps(w, c, i, box))
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(selKindOfItem(kind), c, i, nullptr, nullptr));
        }
    }
    return count;
}

int collectPinsOfComponent(Workspace* w, Box box, int outside, const PickFilter* f, bool whole, PlacedComp* c,
                           SelList* list)
{
    int count = 0;
    PinList* pins = Comp_GetPins(c);
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        GeomPoint at = placed(c, pin->x, pin->y);
        if ((pin->flags & kMarkBit) || !Pick_PointCounts(at.x, at.y, box, outside))
            continue;
        Layer* layer = nullptr;
        if (pin->kind == kPinSinglePad || Pstk_IsEmpty(pin->padstack)) {
            if (pin->kind == kPinSinglePad ? !singlePadPasses(w, f, c, pin, &layer) : !whole)
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelPin, c, pin, whole ? nullptr : layer, nullptr));
            continue;
        }
        for (Layer* l = padstackPinLayer(f, c, pin, firstLayer(w)); l; l = padstackPinLayer(f, c, pin, l->next)) {
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelPin, c, pin, whole ? nullptr : mappedLayer(c, l), nullptr));
            if (whole)
                break;
        }
    }
    return count;
}

} // namespace

int Pick_PinNear(Workspace* w, const PickFilter* f, const PlacedComp* c, const Pin* pin, Box box)
{
    if (!w || !c || !pin)
        return 0;
    const GeomPoint at = placed(c, pin->x, pin->y);
    if (Geom_PointInBox(at.x, at.y, box))
        return 1;
    if (pin->kind == kPinSinglePad)
        return Pick_FlashNear(w, f, pin->aperture, at.x, at.y, box);
    if (pin->kind != kPinPadstack || Pstk_IsEmpty(pin->padstack))
        return 0;
    for (Layer* l = firstLayer(w); l; l = l->next) {
        const int32_t ap = Pin_PadApertureOnLayer(pin, l);
        if (ap >= 0 && Pick_FlashNear(w, f, ap, at.x, at.y, box))
            return 1;
    }
    return 0;
}

SelItem* Pick_FindPin(Workspace* w, Box box, PickFilter* f)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s || !Pick_StateAllows(s, kPickPin) || !Pick_IsLayerEditor(w))
        return nullptr;
    bool whole = f->kinds[kPickPin] != 0;
    PinWalk at = pinResume(w, s, f, whole);
    for (PlacedComp* c = at.comp; c; c = c->next) {
        if (c != at.comp) {
            PinList* pins = Comp_GetPins(c);
            at.pin = pins ? pins->first : nullptr;
        }
        // No test of the component's extents: they join the pins' centres, and a pad reaches out.
        for (Pin* pin = at.pin; pin; pin = pin->next, at.from = firstLayer(w)) {
            Layer* layer = nullptr;
            if (!Pick_PinNear(w, f, c, pin, box) || !pinHit(w, f, c, pin, at.from, whole, &layer))
                continue;
            *s = PickFindState{layer, c, pin, nullptr, nullptr, kPickPin};
            if (SelItem* r = SelList_NewItem(kSelPin, c, pin, layer, nullptr))
                return r;
        }
        at.from = firstLayer(w);
    }
    return none(s);
}

int Pick_CollectPins(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    CompList* comps = f && Pick_IsLayerEditor(w) ? Comp_DesignList(w) : nullptr;
    bool whole = f && f->kinds[kPickPin] != 0;
    int count = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next)
        if (compOverlaps(w, c, box) != (outside != 0))
            count += collectPinsOfComponent(w, box, outside, f, whole, c, list);
    return count;
}

SelItem* Pick_FindPartPin(Workspace* w, Box box, PickFilter* f)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s)
        return nullptr;
    PartDef* part = w && w->design && (w->editorMode & 7) == kEditorPart ? w->design->editPart : nullptr;
    if (!Pick_StateAllows(s, kPickPartPin) || !part)
        return none(s);
    PinList* pins = Part_Pins(part);
    auto* last = s->kind == kPickPartPin ? static_cast<Pin*>(s->object) : nullptr;
    for (Pin* pin = last ? last->next : (pins ? pins->first : nullptr); pin; pin = pin->next) {
        if (!Geom_PointInBox(pin->x, pin->y, box))
            continue;
        *s = PickFindState{nullptr, part, pin, nullptr, nullptr, kPickPartPin};
        if (SelItem* r = SelList_NewItem(kSelPartPin, part, pin, nullptr, nullptr))
            return r;
    }
    return none(s);
}

int Pick_CollectPartPins(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    PartDef* part = f && w && w->design && (w->editorMode & 7) == kEditorPart ? w->design->editPart : nullptr;
    PinList* pins = part ? Part_Pins(part) : nullptr;
    int count = 0;
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        if ((pin->flags & kMarkBit) || !Pick_PointCounts(pin->x, pin->y, box, outside))
            continue;
        ++count;
        Sel_AppendOrRelease(list, SelList_NewItem(kSelPartPin, part, pin, nullptr, nullptr));
    }
    return count;
}

SelItem* Pick_FindRefdesText(Workspace* w, Box box, PickFilter* f) { return findComponentItem(w, box, f, kPickRefdes); }
SelItem* Pick_FindDevnameText(Workspace* w, Box box, PickFilter* f)
{
    return findComponentItem(w, box, f, kPickDevname);
}
SelItem* Pick_FindComponentGraphic(Workspace* w, Box box, PickFilter* f)
{
    return findComponentItem(w, box, f, kPickCompGraphic);
}

int Pick_CollectRefdesTexts(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectComponentItems(w, box, f, list, kPickRefdes);
}
int Pick_CollectDevnameTexts(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectComponentItems(w, box, f, list, kPickDevname);
}
int Pick_CollectComponentGraphics(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectComponentItems(w, box, f, list, kPickCompGraphic);
}

SelItem* Pick_FindComponentPad(Workspace* w, Box box, PickFilter* f)
{
    return findInComponents<NetNode>(
        w, f, kPickCompPad, kSelCompNode, true,
        [&](PlacedComp* c) { return Node_First(Comp_GetNodes(c)); }, [](NetNode* n) { return Node_Next(n); },
        [&](PlacedComp* c, NetNode* n) { return padPasses(w, f, c, n, box); });
}

int Pick_CollectComponentPads(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    CompList* comps = f && Pick_IsLayerEditor(w) ? Comp_DesignList(w) : nullptr;
    int count = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        if (!compOverlaps(w, c, box))
            continue;
        for (NetNode* n = Node_First(Comp_GetNodes(c)); n; n = Node_Next(n))
            if (padPasses(nullptr, f, c, n, box) && ++count)
                Sel_AppendOrRelease(list, SelList_NewItem(kSelCompNode, c, n, nullptr, nullptr));
    }
    return count;
}
