// Items and their layers: moving an item to another layer, deleting everything a layer names,
// the owner's item list, and deleting one segment of a line.
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/net_node.h"

namespace {

void drawPath(Workspace* w, const SList* path, const DrawAttr* attr)
{
    Model_Services().drawVertexList(w, path, attr, 0);
}

// A copy that keeps every vertex, repeated points included, so positions match the original's.
SList* exactCopy(const SList* list)
{
    SList* copy = Node_NewList();
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        Vtx_LinkLast(copy, Vtx_Clone(v));
    return copy;
}

Vertex* matching(const SList* copy, const SList* list, const Vertex* v)
{
    const Vertex* o = Vtx_First(list);
    Vertex* c = Vtx_First(copy);
    for (; o && c; o = Vtx_Next(o), c = Vtx_Next(c))
        if (o == v)
            return c;
    return nullptr;
}

Item* lineFromPart(Workspace* w, SList* items, SList* part, const DrawAttr* attr, Net* owner, int enter)
{
    if (!part)
        return nullptr;
    if (part->count < 2) {
        Vtx_FreeList(part, 1);
        return nullptr;
    }
    Item* line = Item_CreateLine(w, items, part, attr, owner, enter);
    drawPath(w, part, attr);
    return line;
}

// A polygon's voids, fills and fill flashes lie on its layer and move with it, each journalled as
// the polygon is, so that undo puts them back together. Left behind, they would hold the old
// layer, which the design file does not keep for them (its reopen puts them on their polygon's).
void moveParts(Workspace* w, Item* item, Layer* layer)
{
    if (Item_GetKind(item) != kItemPolygon)
        return;
    for (SList* parts : {item->poly.voids, item->poly.fills})
        for (Item* part = Item_First(parts); part; part = part->next) {
            ModelUndo_RecordItemSpan(w, part);
            part->layer = layer;
            moveParts(w, part, layer);
        }
    for (NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n)) {
        ModelUndo_RecordNodeSpan(w, n);
        n->layer = layer;
    }
}

} // namespace

SList* Item_OwnerItemList(Workspace* w, const ItemRef* entry)
{
    if (entry && entry->owner)
        return entry->owner->objects;
    return Dsn_Items(w);
}

int Item_RefMoveLayer(Workspace* w, ItemRef* entry, Layer* oldLayer, Layer* newLayer)
{
    if (oldLayer == newLayer || !entry || !entry->item || !oldLayer || !newLayer)
        return 1;
    Item* item = entry->item;
    Net* owner = entry->owner;
    // The layer field and the reset span are journalled with the reference entries, so undo puts
    // the item back on its old layer as well as into its old layer's list.
    ModelUndo_RecordItemSpan(w, item);
    Item_SetLayer(item, newLayer);
    moveParts(w, item, newLayer);
    Item_RemoveRef(w, oldLayer->itemRefs, entry);
    item->refLink = Item_EnterRef(w, item, newLayer, owner);
    return 1;
}

// The entries are taken from the front one by one, so each is recorded between the dummy and the
// entry after it: undo links them back in reverse and redo takes them out again in order.
void Item_DeleteLayerItems(Workspace* w, ItemRefList* list)
{
    Item_DeleteLayerItemsIf(w, list, [](const Item*) { return true; });
}

void Item_DeleteLayerItemsIf(Workspace* w, ItemRefList* list, const std::function<bool(const Item*)>& doomed)
{
    if (!list || !list->head)
        return;
    ItemRef* before = list->head;
    for (ItemRef* entry = Item_FirstRef(list); entry;) {
        ItemRef* next = entry->next;
        if (!doomed(entry->item)) {
            before = entry;
            entry = next;
            continue;
        }
        Item_Delete(w, Item_OwnerItemList(w, entry), entry->item, 0);
        Item_RefUnlink(list, entry, before, next);
        if (!Undo_Record(w, kUndoOpRemoved, kUndoKindItemRef, list, entry, before, next))
            Item_FreeRef(entry);
        entry = next;
    }
}

Item* Item_LineDeleteSegment(Workspace* w, SList* items, Item* item, Item* parent, SList* list, Vertex* v)
{
    if (Item_GetKind(item) != kItemLine || !list)
        return nullptr;
    if (list->count == 2) {
        Item_Delete(w, items, item, 1);
        return nullptr;
    }
    SList* copy = exactCopy(list);
    Vertex* vc = matching(copy, list, v);
    if (!vc) {
        Vtx_FreeList(copy, 1);
        return nullptr;
    }
    DrawAttr attr;
    Item_GetDrawAttr(item, &attr);
    if (v == Vtx_First(list) || v == Vtx_Last(list)) {
        Vtx_DeleteFromItem(w, items, item, parent, list, v);
        Item_SetVertices(item, list);
        drawPath(w, list, &attr);
        Vtx_FreeList(copy, 1);
        return nullptr;
    }
    Net* owner = Item_GetOwner(item);
    int enter = w && w->editorMode == kEditorCam ? 1 : 0;
    Item_Delete(w, items, item, 1);
    SList* second = Vtx_SplitAt(copy, vc);
    lineFromPart(w, items, copy, &attr, owner, enter);
    return lineFromPart(w, items, second, &attr, owner, enter);
}
