// Finding and collecting pads (12 free, 32 of nets), vias (13 the design's, 33 the nets'),
// placed components (22) and nets (31) in the layer editors; free pads (12) also in the pad lists
// of the panel and of the symbol being edited.
//
// State words: pads: container the flash layer, cursor the node-reference entry; vias: container
// the flash layer of the pad found (null for a via without pads), cursor the via's net, object the
// via; components and nets: cursor the component or net.
#include <initializer_list>

#include "core/app_workspace.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"

namespace {

// Pads, vias and components carrying this bit are left out of the collects; the finds do not test
// it.
constexpr uint8_t kMarkBit = 0x80;

// The point rule of window collects: inside with outside 0, outside with outside 1.
bool pointCounts(int32_t x, int32_t y, Box b, int outside) { return Pick_PointCounts(x, y, b, outside) != 0; }

// The kind decides the net test: a free pad must have no net, a net pad must have one.
bool padPasses(const PickFilter* f, const NetNode* n, int kind)
{
    bool netOk = kind == kPickPad ? n->net == nullptr : n->net != nullptr;
    return netOk && Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(n->aperture));
}

// The pad list of the panel (panel context) or of the symbol being edited (symbol editor).
SList* padList(Workspace* w)
{
    if (Pick_IsPanelContext(w))
        return Pnl_GetNodeList(w);
    SymbolDef* symbol = Pick_EditedSymbol(w);
    return symbol ? symbol->pads : nullptr;
}

bool listPadPasses(const PickFilter* f, const NetNode* n, const Layer* layer)
{
    return !n->deleted && n->layer == layer && Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(n->aperture));
}

// For each flash layer the list's pads on it, from the pad after the one found last; no net test.
// State words: container the flash layer, sub the pad.
SelItem* findPadInList(Workspace* w, Box box, PickFilter* f, SList* pads)
{
    PickFindState* s = &f->iteration;
    auto* layer = static_cast<Layer*>(s->container);
    bool resume = s->kind == kPickPad && layer && Filt_HasFlashLayer(f, layer);
    // A resumed search starts at the pad after the saved one. If that was the last pad, n is null
    // and the loop moves on to the next flash layer with the head of the list again.
    NetNode* n = resume && s->sub ? Node_Next(static_cast<NetNode*>(s->sub)) : Node_First(pads);
    if (!resume)
        layer = Filt_FirstFlashLayer(f);
    for (; layer; layer = Filt_NextFlashLayer(f, layer), n = Node_First(pads))
        for (; n; n = Node_Next(n)) {
            if (!listPadPasses(f, n, layer) || !Pick_FlashNear(w, f, n->aperture, n->x, n->y, box))
                continue;
            *s = PickFindState{layer, nullptr, nullptr, n, nullptr, kPickPad};
            if (SelItem* r = SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr))
                return r;
        }
    return nullptr;
}

// Pads are judged by their centre alone, which must lie in the box or, with outside set, out of
// it; the drawn shape matters only in finds.
int collectPadsOfList(Box box, int outside, PickFilter* f, SList* pads, SelList* list)
{
    int count = 0;
    for (Layer* layer = Filt_FirstFlashLayer(f); layer; layer = Filt_NextFlashLayer(f, layer))
        for (NetNode* n = Node_First(pads); n; n = Node_Next(n)) {
            if ((n->flags & kMarkBit) || !listPadPasses(f, n, layer) || !pointCounts(n->x, n->y, box, outside))
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        }
    return count;
}

SelItem* findPad(Workspace* w, Box box, PickFilter* f, int kind)
{
    PickFindState* s = &f->iteration;
    if (!Pick_StateAllows(s, kind)) {
        if (kind == kPickPad)
            Pick_ClearFindState(s);
        return nullptr;
    }
    if (!Pick_IsLayerEditor(w)) {
        // Outside the layer editors only free pads have a list, so a search for net pads ends with
        // null and an unchanged state.
        SList* pads = kind == kPickPad ? padList(w) : nullptr;
        SelItem* r = pads ? findPadInList(w, box, f, pads) : nullptr;
        if (!r && kind == kPickPad)
            Pick_ClearFindState(s);
        return r;
    }
    Layer* layer = static_cast<Layer*>(s->container);
    NodeRef* e = nullptr;
    // Without a usable layer in the state the search begins at the first flash layer. Otherwise it
    // goes on after the saved entry, or at the layer's first entry when no cursor is saved.
    if (s->kind == 0 || !layer || !Filt_HasFlashLayer(f, layer)) {
        layer = Filt_FirstFlashLayer(f);
        e = layer ? Node_RefFirst(layer->nodeRefs) : nullptr;
    } else {
        e = s->cursor ? Node_RefNext(static_cast<NodeRef*>(s->cursor)) : Node_RefFirst(layer->nodeRefs);
    }
    for (; layer; layer = Filt_NextFlashLayer(f, layer), e = layer ? Node_RefFirst(layer->nodeRefs) : nullptr) {
        for (; e; e = Node_RefNext(e)) {
            NetNode* n = e->node;
            if (!padPasses(f, n, kind) || !Pick_FlashNear(w, f, n->aperture, n->x, n->y, box))
                continue;
            *s = PickFindState{layer, e, nullptr, nullptr, nullptr, kind};
            if (SelItem* r = SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr))
                return r;
        }
    }
    Pick_ClearFindState(s);
    return nullptr;
}

int collectPads(Workspace* w, Box box, int outside, PickFilter* f, SelList* list, int kind)
{
    if (!f)
        return 0;
    if (!Pick_IsLayerEditor(w)) {
        SList* pads = kind == kPickPad ? padList(w) : nullptr;
        return pads ? collectPadsOfList(box, outside, f, pads, list) : 0;
    }
    int count = 0;
    for (Layer* layer = Filt_FirstFlashLayer(f); layer; layer = Filt_NextFlashLayer(f, layer))
        for (NodeRef* e = Node_RefFirst(layer->nodeRefs); e; e = Node_RefNext(e)) {
            NetNode* n = e->node;
            if ((n->flags & kMarkBit) || !padPasses(f, n, kind) || !pointCounts(n->x, n->y, box, outside))
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        }
    return count;
}

// The first flash layer from `from` on which the padstack has a pad with an accepted D-code.
Layer* viaPadLayer(const PickFilter* f, const Padstack* p, Layer* from)
{
    // Starting from a null layer gives null, which lets callers pass the layer after the last one.
    // A negative aperture means that the padstack has no pad on that layer.
    for (Layer* l = from; l; l = Filt_NextFlashLayer(f, l)) {
        int32_t ap = Pstk_PadAperture(p, l);
        if (ap >= 0 && Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(ap)))
            return l;
    }
    return nullptr;
}

// Saves both the via and the layer, even when the whole via is returned and the layer is kept out
// of the result. The cursor gets the via's net, which is where Pick_FindNetVia resumes.
SelItem* viaResult(PickFindState* s, SList* list, Via* v, Layer* layer, bool whole, int kind)
{
    *s = PickFindState{layer, v->net, v, nullptr, nullptr, kind};
    return SelList_NewItem(kSelVia, list, v, whole ? nullptr : layer, nullptr);
}

// The via's centre in the box, or a pad of it on a flash layer of the filter under the pick.
bool viaNear(Workspace* w, const PickFilter* f, const Via* v, Box box)
{
    // The centre counts whatever the layers and D-codes are; viaPadLayer decides later whether a
    // via with pads yields a result.
    if (Geom_PointInBox(v->x, v->y, box))
        return true;
    for (Layer* l = Filt_FirstFlashLayer(f); l && !Pstk_IsEmpty(v->padstack); l = Filt_NextFlashLayer(f, l)) {
        const int32_t ap = Pstk_PadAperture(v->padstack, l);
        if (ap >= 0 && Pick_FlashNear(w, f, ap, v->x, v->y, box))
            return true;
    }
    return false;
}

// One via list from the state's position; null when it runs out (state left for the caller).
SelItem* findViaInList(Workspace* w, PickFindState* s, Box box, const PickFilter* f, SList* list, int kind)
{
    // A nonzero entry asks for the via as one object, zero for one result per pad layer. With
    // accepted pads on the first and third flash layers, the first way returns the via once; the
    // second returns it with the first layer and, on the next call, with the third, before the
    // next via has its turn.
    bool whole = f->kinds[kind] != 0;
    Via* v = Via_First(list);
    Layer* from = Filt_FirstFlashLayer(f);
    // The object word is read without a look at the kind, so the caller must have checked the
    // state with Pick_StateAllows beforehand.
    if (Via* last = static_cast<Via*>(s->object)) {
        Layer* next = whole || !s->container ? nullptr : Filt_NextFlashLayer(f, static_cast<Layer*>(s->container));
        // While a flash layer remains after the saved one, the same via is tried again from there;
        // otherwise its successor is next. The shortened start applies to this via only, as the
        // loop resets from for each later one.
        v = next ? last : last->next;
        from = next ? next : Filt_FirstFlashLayer(f);
    }
    for (; v; v = v->next, from = Filt_FirstFlashLayer(f)) {
        if (!viaNear(w, f, v, box))
            continue;
        SelItem* r = nullptr;
        // A via without pads has no layer to report, so it is found only when whole vias are
        // wanted.
        if (Pstk_IsEmpty(v->padstack)) {
            if (whole)
                r = viaResult(s, list, v, nullptr, true, kind);
        } else if (Layer* l = viaPadLayer(f, v->padstack, from)) {
            r = viaResult(s, list, v, l, whole, kind);
        }
        if (r)
            return r;
    }
    return nullptr;
}

int collectViaList(Box box, int outside, const PickFilter* f, SList* vias, SelList* list, int kind)
{
    bool whole = f->kinds[kind] != 0;
    int count = 0;
    for (Via* v = Via_First(vias); v; v = v->next) {
        if ((v->flags & kMarkBit) || !pointCounts(v->x, v->y, box, outside))
            continue;
        if (Pstk_IsEmpty(v->padstack)) {
            // The count rises inside the condition, so a via without pads is counted only when
            // whole vias are wanted.
            if (whole && ++count)
                Sel_AppendOrRelease(list, SelList_NewItem(kSelVia, vias, v, nullptr, nullptr));
            continue;
        }
        // Each round starts at the layer after the one just used, until viaPadLayer finds none. A
        // via with accepted pads on three flash layers adds three results and 3 to the count, or a
        // single one when whole is set.
        for (Layer* l = viaPadLayer(f, v->padstack, Filt_FirstFlashLayer(f)); l;
             l = viaPadLayer(f, v->padstack, Filt_NextFlashLayer(f, l))) {
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelVia, vias, v, whole ? nullptr : l, nullptr));
            if (whole)
                break;
        }
    }
    return count;
}

bool layerShown(const Layer* l) { return l && l->state == kLayerShown; }

bool listOnShownLayer(const SList* items, bool mirrored)
{
    for (const Item* i = Item_First(items); i; i = i->next) {
        // For a mirrored component an item is judged by the layer paired with its own, if there is
        // one.
        const Layer* l = mirrored && i->layer && i->layer->paired ? i->layer->paired : i->layer;
        if (layerShown(l))
            return true;
    }
    return false;
}

// A component is visible when the first layer of type 0, or of type 3 if it is mirrored, is shown.
// Failing that, one item, reference-designator text or device-name text on a shown layer is
// enough.
bool componentVisible(Workspace* w, const PlacedComp* c)
{
    bool mirrored = c->mirror != 0;
    int32_t sideType = mirrored ? 3 : 0;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == sideType) {
            if (layerShown(l))
                return true;
            break;
        }
    return listOnShownLayer(Comp_GetItems(c), mirrored) || listOnShownLayer(c->refdesTexts, mirrored) ||
           listOnShownLayer(c->devnameTexts, mirrored);
}

// Settles a net by the common extents of its objects where that is enough, and tests single
// objects only when the extents lie partly in the box. The hit stays null unless a single object
// decided the matter.
bool netObjectsHit(Workspace* w, const Net* n, Box box, int crossing, int outside, const PickFilter* f, Item** hit)
{
    *hit = nullptr;
    if (!Item_First(n->objects))
        return false;
    Box e{};
    Item_ListExtents(&e, w, 0, n->objects);
    if (!Geom_BoxesOverlap(e, box))
        return outside != 0;
    // With extents from 0 to 10 on both axes, a box from -5 to 20 holds them, so an inside collect
    // accepts the net and an outside one rejects it.
    if (Geom_BoxInBox(e, box) == 1)
        return outside == 0;
    // The extents are not wholly in the box, so not all objects are either, and an inside collect
    // fails without a look at them.
    if (!crossing && !outside)
        return false;
    for (Item* i = Item_First(n->objects); i; i = i->next)
        if (Filt_HasDrawLayer(f, i->layer) && Pick_ItemWindowTest(w, i, box, crossing, outside)) {
            *hit = i;
            return true;
        }
    return false;
}

// The pad, via or pin entry of the net that lies in the box (a pick, w given: whose shape lies
// under the pick), with the selection word 3 it gives.
void* netMemberHit(Workspace* w, const Net* n, Box box, const PickFilter* f)
{
    // Pads come before vias and vias before pins, and the first match is returned. With w given
    // the drawn shape counts; with w null, as in a collect, only the position does.
    for (NetNode* p = static_cast<NetNode*>(n->nodes ? n->nodes->head : nullptr); p; p = p->next)
        if (!p->deleted && Filt_HasFlashLayer(f, p->layer) &&
            (w ? Pick_FlashNear(w, f, p->aperture, p->x, p->y, box) != 0 : Geom_PointInBox(p->x, p->y, box)))
            return p;
    for (Via* v = Via_First(n->vias); v; v = v->next)
        if (w ? viaNear(w, f, v, box) : Geom_PointInBox(v->x, v->y, box))
            return v;
    for (ListNode* e = n->pins ? n->pins->head : nullptr; e; e = e->next) {
        const Pin* pin = static_cast<const Pin*>(e->data);
        const auto* c = static_cast<const PlacedComp*>(e->aux);
        GeomPoint at{pin->x, pin->y};
        // Pin coordinates are relative to the component, so they are turned into world coordinates
        // before the box test. The list entry is returned because it leads to both the pin and its
        // component.
        XfPoint_ComponentPointToWorld(c, &at);
        if (w ? Pick_PinNear(w, f, c, pin, box) != 0 : Geom_BoxHolds(box, at))
            return e;
    }
    return nullptr;
}

// A pick on a net's objects: the window test of crossing, or the drawn width under the pick.
bool netObjectNear(Workspace* w, const Net* n, Box box, const PickFilter* f)
{
    for (Item* i = Item_First(n->objects); i; i = i->next)
        if (Filt_HasDrawLayer(f, i->layer) && (Pick_ItemWindowTest(w, i, box, 1, 0) || Pick_ItemNear(w, f, i, box)))
            return true;
    return false;
}

// The next record of a chain after the cursor (the chain's first when no search of the kind is
// under way) that `hits` accepts, recorded as the kind's cursor; the state is cleared when the
// chain runs out.
template <class T, class Hit>
SelItem* findInChain(PickFindState* s, int kind, T* first, int32_t selKind, Hit hits)
{
    // The saved record is read to get its successor, so it must still exist and still be in the
    // chain when the search goes on.
    T* c = s->kind == kind && s->cursor ? static_cast<T*>(s->cursor)->next : first;
    for (; c; c = c->next) {
        if (!hits(c))
            continue;
        *s = PickFindState{nullptr, c, nullptr, nullptr, nullptr, kind};
        if (SelItem* r = SelList_NewItem(selKind, c, nullptr, nullptr, nullptr))
            return r;
    }
    Pick_ClearFindState(s);
    return nullptr;
}

} // namespace

SelItem* Pick_FindPad(Workspace* w, Box box, PickFilter* f) { return f ? findPad(w, box, f, kPickPad) : nullptr; }
SelItem* Pick_FindNetPad(Workspace* w, Box box, PickFilter* f) { return f ? findPad(w, box, f, kPickNetPad) : nullptr; }

// The crossing argument is unused: a pad is judged by one point, which cannot cross the box.
int Pick_CollectPads(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    return collectPads(w, box, outside, f, list, kPickPad);
}

int Pick_CollectNetPads(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    return collectPads(w, box, outside, f, list, kPickNetPad);
}

SelItem* Pick_FindVia(Workspace* w, Box box, PickFilter* f)
{
    if (!f || !Pick_StateAllows(&f->iteration, kPickVia) || !Pick_IsLayerEditor(w))
        return nullptr;
    SelItem* r = findViaInList(w, &f->iteration, box, f, Via_DesignList(w), kPickVia);
    if (!r)
        Pick_ClearFindState(&f->iteration);
    return r;
}

SelItem* Pick_FindNetVia(Workspace* w, Box box, PickFilter* f)
{
    if (!f || !Pick_StateAllows(&f->iteration, kPickNetVia) || !Pick_IsLayerEditor(w))
        return nullptr;
    PickFindState* s = &f->iteration;
    NetList* nets = Net_DesignList(w);
    // The cursor names the net of the via returned last; the object word then gives the place in
    // that net's list.
    Net* n = s->kind == kPickNetVia && s->cursor ? static_cast<Net*>(s->cursor) : (nets ? nets->head : nullptr);
    for (; n; n = n->next) {
        if (SelItem* r = findViaInList(w, s, box, f, n->vias, kPickNetVia))
            return r;
        // The saved via belongs to the net just finished. Left in place, it would make
        // findViaInList go on from that via instead of from the first via of the next net.
        s->container = nullptr;
        s->object = nullptr;
    }
    Pick_ClearFindState(s);
    return nullptr;
}

int Pick_CollectVias(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    return f && Pick_IsLayerEditor(w) ? collectViaList(box, outside, f, Via_DesignList(w), list, kPickVia) : 0;
}

int Pick_CollectNetVias(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    NetList* nets = f && Pick_IsLayerEditor(w) ? Net_DesignList(w) : nullptr;
    int count = 0;
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        count += collectViaList(box, outside, f, n->vias, list, kPickNetVia);
    return count;
}

SelItem* Pick_FindComponent(Workspace* w, Box box, PickFilter* f)
{
    if (!f || !Pick_StateAllows(&f->iteration, kPickComponent) || !Pick_IsLayerEditor(w))
        return nullptr;
    CompList* comps = Comp_DesignList(w);
    auto hits = [&](PlacedComp* c) {
        return Geom_BoxesOverlap(Pick_ComponentExtents(w, c), box) && componentVisible(w, c);
    };
    return findInChain(&f->iteration, kPickComponent, comps ? comps->head : nullptr, kSelComponent, hits);
}

int Pick_CollectComponents(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    CompList* comps = f && Pick_IsLayerEditor(w) ? Comp_DesignList(w) : nullptr;
    int count = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        if (c->mark & kMarkBit)
            continue;
        Box e = Pick_ComponentExtents(w, c);
        // Crossing takes precedence over outside, and with neither set the component must lie
        // wholly in the box. The crossing case also takes a box drawn inside the component, such
        // as 4 to 6 within extents of 0 to 10.
        bool counts = crossing ? Geom_BoxesCross(e, box) || Geom_BoxInBox(box, e) == 1
                      : outside ? !Geom_BoxesOverlap(e, box)
                                : Geom_BoxInBox(e, box) == 1;
        if (!counts || !componentVisible(w, c))
            continue;
        ++count;
        Sel_AppendOrRelease(list, SelList_NewItem(kSelComponent, c, nullptr, nullptr, nullptr));
    }
    return count;
}

SelItem* Pick_FindNet(Workspace* w, Box box, PickFilter* f)
{
    if (!f)
        return nullptr;
    PickFindState* s = &f->iteration;
    if (!Pick_StateAllows(s, kPickNet) || !Pick_IsLayerEditor(w)) {
        Pick_ClearFindState(s);
        return nullptr;
    }
    NetList* nets = Net_DesignList(w);
    return findInChain(s, kPickNet, nets ? nets->head : nullptr, kSelNet, [&](Net* n) {
        // The objects are tried before the members. A member found here only tells that the net
        // was hit; it is not put into the selection, unlike in Pick_CollectNets.
        return netObjectNear(w, n, box, f) || netMemberHit(w, n, box, f);
    });
}

int Pick_CollectNets(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    NetList* nets = f && Pick_IsLayerEditor(w) ? Net_DesignList(w) : nullptr;
    int count = 0;
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next) {
        Item* object = nullptr;
        void* member = nullptr;
        // The member is looked up only when the objects do not decide, so a net carries at most
        // one of the two words. The null workspace makes netMemberHit judge pads, vias and pins by
        // their positions.
        if (!netObjectsHit(w, n, box, crossing, outside, f, &object) && !(member = netMemberHit(nullptr, n, box, f)))
            continue;
        ++count;
        Sel_AppendOrRelease(list, SelList_NewItem(kSelNet, n, object, member, nullptr));
    }
    return count;
}

// The component's extents; one without pins or items of its own takes its definition's box
// placed at the component (its pin extents would be empty).
Box Pick_ComponentExtents(Workspace* w, const PlacedComp* c)
{
    Box e{};
    bool own = (c->pins && c->pins->first) || Item_First(c->items);
    if (own)
        return *Comp_Extents(&e, w, c);
    GeomPoint a{c->defBox.xmin, c->defBox.ymin}, b{c->defBox.xmax, c->defBox.ymax};
    GeomPoint d{c->defBox.xmin, c->defBox.ymax}, g{c->defBox.xmax, c->defBox.ymin};
    // All four corners are moved because a turned box is no longer spanned by two of them. Turned
    // by 45 degrees about the origin, the corners 0,0 and 10,10 of a square both land on one axis,
    // and a box made from these two alone would have no width.
    for (GeomPoint* p : {&a, &b, &d, &g})
        XfPoint_ComponentPointToWorld(c, p);
    e = Geom_MakeBox(a, b);
    Geom_BoxAddPoint(&e, d);
    Geom_BoxAddPoint(&e, g);
    return e;
}
