// Finding and collecting layer objects (kind 11 free, kind 35 of nets) and polygon voids (17): on
// the draw layers of the filter in the layer editors, in the panel's and the edited symbol's item
// lists layer by layer, in the three lists of the part being edited and in the item list of the
// aperture being edited.
//
// State words: layer editors: container the layer, cursor the item-reference entry, sub the void
// returned last (null after an object); layered lists: container the layer, cursor the list,
// object the item, sub the void; part and aperture editors: cursor the list, object the item.
#include <initializer_list>

#include "core/app_workspace.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/capdef.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"

namespace {

const ItemRefList* refsOf(const Layer* layer) { return layer ? layer->itemRefs : nullptr; }

bool ownerFits(const ItemRef* e, int kind) { return kind == kPickObject ? e->owner == nullptr : e->owner != nullptr; }

// The item holds an aperture index while the filter is asked about a D-code number, so the index
// is converted first.
int dcodeOk(const PickFilter* f, const Item* item)
{
    return Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(item->aperture));
}

// TrueType texts are not told apart from stroked ones yet: every text takes switch 5.
int sortOk(const PickFilter* f, const Item* item) { return Filt_AcceptsItem(f, item, 0); }

// Walks the filter's draw layers and the reference entries of each, going on from the saved
// position. A polygon with a void under the pick takes two calls: the first returns the void and
// keeps it in sub, the second starts at the same entry and returns the polygon with sub null, and
// a third moves on to the next entry.
SelItem* findOnLayers(Workspace* w, Box box, PickFilter* f, int kind)
{
    PickFindState* s = &f->iteration;
    Layer* layer = nullptr;
    ItemRef* e = nullptr;
    // The search starts at the first draw layer when nothing has been found yet or when the saved
    // layer is no longer in the filter; the saved entry is of no use without its layer.
    if (s->kind == 0 || !s->container || !Filt_HasDrawLayer(f, static_cast<Layer*>(s->container))) {
        layer = Filt_FirstDrawLayer(f);
        e = layer ? Item_FirstRef(refsOf(layer)) : nullptr;
    } else {
        layer = static_cast<Layer*>(s->container);
        ItemRef* at = static_cast<ItemRef*>(s->cursor);
        // A set sub means that the entry has given only its void so far, so it is visited again
        // for the polygon; otherwise the search goes on behind it.
        e = s->sub ? at : (at ? at->next : nullptr);
    }
    const void* lastVoid = s->sub;
    for (; layer; layer = Filt_NextDrawLayer(f, layer), e = layer ? Item_FirstRef(refsOf(layer)) : nullptr) {
        for (; e; e = e->next) {
            Item* item = e->item;
            if (!item || !ownerFits(e, kind))
                continue;
            // A call that resumes after a void leaves this test out, otherwise the same void would
            // be found at the same entry without end.
            if (!lastVoid && Filt_GetKind(w, f, kPickVoid)) {
                if (Item* v = Pick_FindVoidHit(w, box, f, item)) {
                    *s = PickFindState{layer, e, nullptr, v, nullptr, kind};
                    if (SelItem* r = SelList_NewItem(kSelVoid, Pick_EntryList(w, e), item, v, nullptr))
                        return r;
                    continue;
                }
            }
            if (Pick_ObjectHit(w, box, f, item)) {
                *s = PickFindState{layer, e, nullptr, nullptr, nullptr, kind};
                if (SelItem* r = SelList_NewItem(kSelObject, Pick_EntryList(w, e), item, nullptr, nullptr))
                    return r;
            }
        }
    }
    Pick_ClearFindState(s);
    return nullptr;
}

// Tests one list item and saves the position only on a hit; a miss leaves the filter's state as it
// was. With voids set, a void under the pick comes before its polygon.
SelItem* voidOrObject(Workspace* w, Box box, PickFilter* f, SList* list, Item* item, bool voids, PickFindState at)
{
    if (voids && Filt_GetKind(w, f, kPickVoid))
        if (Item* v = Pick_FindVoidHit(w, box, f, item)) {
            at.sub = v;
            f->iteration = at;
            return SelList_NewItem(kSelVoid, list, item, v, nullptr);
        }
    if (!Pick_ObjectHit(w, box, f, item))
        return nullptr;
    at.sub = nullptr;
    f->iteration = at;
    return SelList_NewItem(kSelObject, list, item, nullptr, nullptr);
}

// The panel's or symbol's list, for each draw layer the items on it; a resume goes on after the
// item found last, so a polygon whose void was returned is not offered again.
SelItem* findInLayeredList(Workspace* w, Box box, PickFilter* f, SList* list, int kind)
{
    PickFindState* s = &f->iteration;
    auto* layer = static_cast<Layer*>(s->container);
    // The saved item is followed through its next pointer, so it is used only when the kind, the
    // list and the layer all still fit.
    bool resume = s->kind == kind && layer && s->cursor == list && Filt_HasDrawLayer(f, layer);
    Item* i = resume && s->object ? static_cast<Item*>(s->object)->next : Item_First(list);
    bool voids = !(resume && s->sub);
    if (!resume)
        layer = Filt_FirstDrawLayer(f);
    // The list may mix items of several layers, so it is walked from its head for each draw layer
    // and hits come out in layer order. With draw layers A and B and the items 1 on B, 2 on A and
    // 3 on B, the order is 2, 1, 3.
    for (; layer; layer = Filt_NextDrawLayer(f, layer), i = Item_First(list))
        for (; i; i = i->next) {
            if (i->layer != layer)
                continue;
            PickFindState at{layer, list, i, nullptr, nullptr, kind};
            if (SelItem* r = voidOrObject(w, box, f, list, i, voids, at))
                return r;
        }
    return nullptr;
}

// The part's graphic items, then its reference-designator texts, then its device-name texts.
SelItem* findInPartDef(Workspace* w, Box box, PickFilter* f, int kind)
{
    PartDef* part = w->design->editPart;
    SList* lists[3] = {Part_Graphic(part), Part_RefdesItems(part), Part_DevnameItems(part)};
    PickFindState* s = &f->iteration;
    int li = 0;
    Item* i = Item_First(lists[0]);
    // Finds the list that the saved item came from and goes on behind that item, so earlier lists
    // are not offered twice. Without a match li stays 0 and the search begins at the graphic
    // items.
    for (int n = 0; s->kind == kind && s->cursor && n < 3; ++n)
        if (s->cursor == lists[n]) {
            li = n;
            i = s->object ? static_cast<Item*>(s->object)->next : nullptr;
        }
    // The index is tested before the array is read, since li reaches 3 after the last list.
    for (; li < 3; ++li, i = li < 3 ? Item_First(lists[li]) : nullptr)
        for (; i; i = i->next) {
            PickFindState at{nullptr, lists[li], i, nullptr, nullptr, kind};
            if (SelItem* r = voidOrObject(w, box, f, lists[li], i, false, at))
                return r;
        }
    return nullptr;
}

SelItem* findInApertureDef(Workspace* w, Box box, PickFilter* f, SList* list, int kind)
{
    PickFindState* s = &f->iteration;
    bool resume = s->kind == kind && s->cursor == list && s->object;
    for (Item* i = resume ? static_cast<Item*>(s->object)->next : Item_First(list); i; i = i->next)
        if (SelItem* r = voidOrObject(w, box, f, list, i, false, PickFindState{nullptr, list, i, {}, {}, kind}))
            return r;
    return nullptr;
}

SelItem* findInEditors(Workspace* w, Box box, PickFilter* f, int kind)
{
    if (kind != kPickObject || !w || !w->design)
        return nullptr;
    if (SList* layered = Pick_LayeredList(w))
        return findInLayeredList(w, box, f, layered, kind);
    if ((w->editorMode & 7) == kEditorPart && w->design->editPart)
        return findInPartDef(w, box, f, kind);
    // Pick_EditedItemList also answers for the part editor, but a part being edited has been
    // handled just above with all three of its lists, so what is left here is the aperture's list.
    if (SList* cap = Pick_EditedItemList(w))
        return findInApertureDef(w, box, f, cap, kind);
    return nullptr;
}

// Collects the unmarked items of one list that pass the filter and the window test. A null layer
// lifts only the restriction to a single layer; Pick_ObjectLayerDcodeOk still applies the filter's
// draw layers outside the custom aperture editor.
int collectList(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* out, SList* list,
                const Layer* layer)
{
    int count = 0;
    for (Item* i = Item_First(list); i; i = i->next) {
        if ((layer && i->layer != layer) || Item_IsMarked(i) || !sortOk(f, i) || !Pick_ObjectLayerDcodeOk(w, f, i))
            continue;
        if (!Pick_ItemWindowTest(w, i, box, crossing, outside))
            continue;
        ++count;
        Sel_AppendOrRelease(out, SelList_NewItem(kSelObject, list, i, nullptr, nullptr));
    }
    return count;
}

int collectInEditors(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* out)
{
    if (!w || !w->design)
        return 0;
    int count = 0;
    if (SList* layered = Pick_LayeredList(w)) {
        // Each pass takes only the items of its own layer, so the results are grouped by layer and
        // an item is not counted again in another layer's pass.
        for (Layer* l = Filt_FirstDrawLayer(f); l; l = Filt_NextDrawLayer(f, l))
            count += collectList(w, box, crossing, outside, f, out, layered, l);
    } else if ((w->editorMode & 7) == kEditorPart && w->design->editPart) {
        PartDef* part = w->design->editPart;
        for (SList* list : {Part_Graphic(part), Part_RefdesItems(part), Part_DevnameItems(part)})
            count += collectList(w, box, crossing, outside, f, out, list, nullptr);
    } else if (SList* cap = Pick_EditedItemList(w)) {
        count += collectList(w, box, crossing, outside, f, out, cap, nullptr);
    }
    return count;
}

int collectOnLayers(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list, int kind)
{
    int count = 0;
    for (Layer* layer = Filt_FirstDrawLayer(f); layer; layer = Filt_NextDrawLayer(f, layer)) {
        for (ItemRef* e = Item_FirstRef(refsOf(layer)); e; e = e->next) {
            Item* item = e->item;
            if (!item || !ownerFits(e, kind) || Item_IsMarked(item))
                continue;
            if (!sortOk(f, item) || !dcodeOk(f, item) || !Pick_ItemWindowTest(w, item, box, crossing, outside))
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelObject, Pick_EntryList(w, e), item, nullptr, nullptr));
        }
    }
    return count;
}

} // namespace

// Gives the list that holds the entry's item: the owning net's objects, or the design's items when
// there is no owner. The entry must not be null.
SList* Pick_EntryList(Workspace* w, const ItemRef* e) { return e->owner ? e->owner->objects : Dsn_Items(w); }

int Pick_ObjectLayerDcodeOk(Workspace* w, const PickFilter* f, const Item* item)
{
    // Items of a custom aperture are accepted whatever their layer and D-code.
    if (w && (w->editorMode & 7) == kEditorCustomAperture)
        return 1;
    return Filt_HasDrawLayer(f, item->layer) && dcodeOk(f, item) ? 1 : 0;
}

// A pick is a crossing window test with the pick box. Failing that, Pick_ItemNear lets lines, arcs
// and circles count by their drawn width when byShape is set: a box 10 wide and high gives a reach
// of 5, so a line of width 20 without an aperture is hit up to 10 + 5 = 15 from its path.
int Pick_ObjectHit(Workspace* w, Box box, const PickFilter* f, const Item* item)
{
    if (!f || !item)
        return 0;
    if (!sortOk(f, item) || !Pick_ObjectLayerDcodeOk(w, f, item))
        return 0;
    return Pick_ItemWindowTest(w, item, box, 1, 0) || Pick_ItemNear(w, f, item, box) ? 1 : 0;
}

Item* Pick_FindVoidHit(Workspace* w, Box box, const PickFilter* f, const Item* polygon)
{
    if (!polygon || (polygon->kind & kItemKindMask) != kItemPolygon || polygon->poly.polyType == kPolyFilled)
        return nullptr;
    // The polygon itself must be hit first, so the voids of a polygon that the filter rejects by
    // sort, layer or D-code cannot be picked either.
    if (!Pick_ObjectHit(w, box, f, polygon))
        return nullptr;
    for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Pick_VoidTouchesWindow(v, box))
            return v;
    return nullptr;
}

SList* Pick_LayeredList(Workspace* w)
{
    if (Pick_IsPanelContext(w))
        return Pnl_GetItemList(w);
    SymbolDef* symbol = Pick_EditedSymbol(w);
    return symbol ? symbol->graphics : nullptr;
}

SymbolDef* Pick_EditedSymbol(Workspace* w)
{
    return w && w->design && (w->editorMode & 7) == kEditorSymbol ? w->design->editSymbol : nullptr;
}

// For a part only the graphic items are given; its two text lists are reached through
// findInPartDef and collectInEditors.
SList* Pick_EditedItemList(Workspace* w)
{
    if (!w || !w->design)
        return nullptr;
    int m = w->editorMode & 7;
    if (m == kEditorPart)
        return w->design->editPart ? Part_Graphic(w->design->editPart) : nullptr;
    if (m == kEditorCustomAperture)
        return w->design->editCap ? w->design->editCap->items : nullptr;
    return nullptr;
}

SelItem* Pick_FindObject(Workspace* w, Box box, PickFilter* f)
{
    return Pick_FindInContext(w, box, f, kPickObject, findOnLayers, findInEditors);
}
SelItem* Pick_FindNetObject(Workspace* w, Box box, PickFilter* f)
{
    return Pick_FindInContext(w, box, f, kPickNetObject, findOnLayers, nullptr);
}

// Makes no use of the iteration state: the matches are appended in one call and their number is
// returned. Without a filter nothing is collected.
int Pick_CollectObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    if (!f)
        return 0;
    if (Pick_IsLayerEditor(w))
        return collectOnLayers(w, box, crossing, outside, f, list, kPickObject);
    return collectInEditors(w, box, crossing, outside, f, list);
}

int Pick_CollectNetObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    return f && Pick_IsLayerEditor(w) ? collectOnLayers(w, box, crossing, outside, f, list, kPickNetObject) : 0;
}
