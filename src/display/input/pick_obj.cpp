// Finding and collecting layer objects (kind 11 free, kind 35 of nets) and polygon voids (17) on
// the draw layers of the filter. State words: container the layer, cursor the item-reference
// entry, sub the void returned last (null after an object).
#include "app/core/app_workspace.h"
#include "display/input/pick.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"

namespace {

const ItemRefList* refsOf(const Layer* layer) { return layer ? layer->itemRefs : nullptr; }

// Kind 11 takes the entries without an owning net; every other kind takes the owned ones, so
// callers pass 11 or 35 only.
bool ownerFits(const ItemRef* e, int kind) { return kind == kPickObject ? e->owner == nullptr : e->owner != nullptr; }

int dcodeOk(const PickFilter* f, const Item* item)
{
    // The item stores an aperture table index while the filter compares D-code numbers, so the
    // index is converted first.
    return Filt_AcceptsDcode(f, Dcode_IndexToNumber(item->aperture));
}

// TrueType texts are not told apart from stroked ones yet: every text takes switch 5.
int sortOk(const PickFilter* f, const Item* item) { return Filt_AcceptsItem(f, item, 0); }

// Returns one item per call and leaves its place in the filter's state. It reads f unchecked,
// because Pick_FindInLayerEditors has already refused a null filter and a state held by another
// kind.
SelItem* findOnLayers(Workspace* w, Box box, PickFilter* f, int kind)
{
    PickFindState* s = &f->iteration;
    Layer* layer = nullptr;
    ItemRef* e = nullptr;
    // A fresh state, or a stored layer that the filter no longer draws, starts the walk at the
    // first entry of the first draw layer.
    if (s->kind == 0 || !s->container || !Filt_HasDrawLayer(f, static_cast<Layer*>(s->container))) {
        layer = Filt_FirstDrawLayer(f);
        e = layer ? Item_FirstRef(refsOf(layer)) : nullptr;
    } else {
        layer = static_cast<Layer*>(s->container);
        ItemRef* at = static_cast<ItemRef*>(s->cursor);
        // After a void the same entry is visited again, so the polygon around it can be returned
        // next; after an object the walk moves on. The stored entry is dereferenced here, so it
        // must still exist between two finds.
        e = s->sub ? at : (at ? at->next : nullptr);
    }
    const void* lastVoid = s->sub;
    for (; layer; layer = Filt_NextDrawLayer(f, layer), e = layer ? Item_FirstRef(refsOf(layer)) : nullptr) {
        for (; e; e = e->next) {
            Item* item = e->item;
            if (!item || !ownerFits(e, kind))
                continue;
            if (!lastVoid && Filt_GetKind(w, f, kPickVoid)) {
                if (Item* v = Pick_FindVoidHit(w, box, f, item)) {
                    *s = PickFindState{layer, e, nullptr, v, nullptr, kind};
                    if (SelItem* r = Sel_NewItem(kSelVoid, Pick_EntryList(w, e), item, v, nullptr))
                        return r;
                    continue;
                }
            }
            if (Pick_ObjectHit(w, box, f, item)) {
                *s = PickFindState{layer, e, nullptr, nullptr, nullptr, kind};
                if (SelItem* r = Sel_NewItem(kSelObject, Pick_EntryList(w, e), item, nullptr, nullptr))
                    return r;
            }
        }
    }
    // Running out of layers frees the state, so a further call would begin again from the first
    // layer; callers stop at the null.
    Pick_ClearFindState(s);
    return nullptr;
}

// Collects in one pass without touching the find state. Marked items are skipped here, and voids
// are not collected.
int collectOnLayers(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list, int kind)
{
    int count = 0;
    for (Layer* layer = Filt_FirstDrawLayer(f); layer; layer = Filt_NextDrawLayer(f, layer)) {
        for (ItemRef* e = Item_FirstRef(refsOf(layer)); e; e = e->next) {
            Item* item = e->item;
            if (!item || !ownerFits(e, kind) || Item_IsMarked(item))
                continue;
            // The window test computes extents and geometry, so it comes after the plain filter
            // tests.
            if (!sortOk(f, item) || !dcodeOk(f, item) || !Pick_ItemWindowTest(w, item, box, crossing, outside))
                continue;
            ++count;
            Sel_AppendOrRelease(list, Sel_NewItem(kSelObject, Pick_EntryList(w, e), item, nullptr, nullptr));
        }
    }
    return count;
}

} // namespace

SList* Pick_EntryList(Workspace* w, const ItemRef* e) { return e->owner ? e->owner->objects : Dsn_Items(w); }

int Pick_ObjectLayerDcodeOk(Workspace* w, const PickFilter* f, const Item* item)
{
    // In this editor neither layer nor D-code counts, so Pick_ObjectHit decides by item sort and
    // window alone.
    if (w && (w->editorMode & 7) == kEditorCustomAperture)
        return 1;
    return Filt_HasDrawLayer(f, item->layer) && dcodeOk(f, item) ? 1 : 0;
}

int Pick_ObjectHit(Workspace* w, Box box, const PickFilter* f, const Item* item)
{
    if (!f || !item)
        return 0;
    // Crossing 1 and outside 0: touching the box is enough. The window test comes last, so after a
    // hit Pick_LastHit describes this item.
    return sortOk(f, item) && Pick_ObjectLayerDcodeOk(w, f, item) && Pick_ItemWindowTest(w, item, box, 1, 0) ? 1 : 0;
}

Item* Pick_FindVoidHit(Workspace* w, Box box, const PickFilter* f, const Item* polygon)
{
    if (!polygon || (polygon->kind & kItemKindMask) != kItemPolygon || polygon->poly.polyType == kPolyFilled)
        return nullptr;
    // The polygon itself must pass the sort, layer, D-code and window tests before its voids are
    // looked at.
    if (!Pick_ObjectHit(w, box, f, polygon))
        return nullptr;
    // The first touching void in list order wins, even when several touch the box.
    for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Pick_VoidTouchesWindow(v, box))
            return v;
    return nullptr;
}

SelItem* Pick_FindObject(Workspace* w, Box box, PickFilter* f)
{
    return Pick_FindInLayerEditors(w, box, f, kPickObject, findOnLayers);
}
SelItem* Pick_FindNetObject(Workspace* w, Box box, PickFilter* f)
{
    return Pick_FindInLayerEditors(w, box, f, kPickNetObject, findOnLayers);
}

int Pick_CollectObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    // A null filter or another editor gives 0 and leaves the list as it was.
    return f && Pick_IsLayerEditor(w) ? collectOnLayers(w, box, crossing, outside, f, list, kPickObject) : 0;
}

int Pick_CollectNetObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    return f && Pick_IsLayerEditor(w) ? collectOnLayers(w, box, crossing, outside, f, list, kPickNetObject) : 0;
}
