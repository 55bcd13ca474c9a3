// Item list membership with undo, and freeing of items by kind.
#include <cstring>

#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "journal/undo_journal.h"
#include "model/poly_params.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

// Frees the header along with the nodes. Each next pointer is read before Node_Free, because the
// node can't be read afterwards.
void freeNodeChain(SList* nodes)
{
    if (!nodes)
        return;
    for (NetNode* n = static_cast<NetNode*>(nodes->head); n;) {
        NetNode* next = n->next;
        Node_Free(n);
        n = next;
    }
    Node_FreeListHeader(nodes);
}

// Fills and voids are item lists themselves, so this recurses through Item_FreeList and Item_Free
// until nested polygons are gone too. The polygon's own record must outlive the call, since the
// part pointers are read from it; Item_Free releases it last.
void freePolygonParts(Item* item)
{
    ItemPolygonTail& p = item->poly;
    PolyParams_FreeFillParams(p.params);
    Item_FreeList(p.fills);
    freeNodeChain(p.nodes);
    Item_FreeList(p.voids);
    Vtx_FreeList(p.outline, 1);
}

} // namespace

// Returns the item that was last before the append, which Item_AppendUndo records as the
// neighbour. Null is returned for a null argument and also when the list was empty, so it does not
// by itself mean failure.
Item* Item_AppendRaw(SList* list, Item* item)
{
    if (!list || !item)
        return nullptr;
    Item* last = Item_Last(list);
    item->next = nullptr;
    item->previous = last;
    if (last)
        last->next = item;
    else
        list->head = item;
    list->tail = item;
    ++list->count;
    return last;
}

Item* Item_Append(SList* list, Item* item) { return Item_AppendRaw(list, item); }

Item* Item_AppendUndo(Workspace* w, SList* list, Item* item)
{
    if (!list || !item)
        return nullptr;
    Item* last = Item_AppendRaw(list, item);
    // An open appends every item of the file with nothing journalled: it skips the call, and
    // one that passes no workspace skips the journal's look-up too.
    if (w && Undo_CurrentTag(w))
        Undo_Record(w, kUndoOpInserted, kUndoKindItem, list, item, last, nullptr);
    return last;
}

// The neighbours are taken from the item's own links, so the item must really be in this list.
// They are handed out even when the list is null. The item keeps its old links; only the
// neighbours, the list's ends and its count change.
void Item_Unlink(SList* list, Item* item, Item** previous, Item** next)
{
    Item* before = item ? item->previous : nullptr;
    Item* after = item ? item->next : nullptr;
    if (previous)
        *previous = before;
    if (next)
        *next = after;
    if (!list || !item)
        return;
    Item_UnlinkBetween(list, item, before, after);
}

// Returns the item that followed, so a caller's loop can go on after the deletion.
Item* Item_Delete(Workspace* w, SList* list, Item* item, int dropReference)
{
    if (!item)
        return nullptr;
    Item* before = nullptr;
    Item* after = nullptr;
    Item_Unlink(list, item, &before, &after);
    item->kind &= static_cast<uint8_t>(~kItemMark);
    // This has to come before the record is made or the item destroyed, because the entry is found
    // through the item. A caller that unlinks the entry itself passes 0, as
    // Item_DeleteLayerItemsIf does.
    if (dropReference && item->layer && item->refLink)
        Item_RemoveRef(w, item->layer->itemRefs, Item_GetRefEntry(item));
    // A recorded item stays allocated, with its two old neighbours noted so that undo can put it
    // back in place. When nothing was recorded, nobody else takes the item over and it is
    // destroyed here.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindItem, list, item, before, after))
        Item_Destroy(w, item);
    return after;
}

// Frees at once and bypasses the journal. The item's layer reference is not touched, so an item
// that has one needs it removed separately.
Item* Item_RemoveNoUndo(SList* list, Item* item)
{
    if (!item)
        return nullptr;
    Item* after = nullptr;
    Item_Unlink(list, item, nullptr, &after);
    item->kind &= static_cast<uint8_t>(~kItemMark);
    Item_Free(item);
    return after;
}

void Item_Free(Item* item)
{
    if (!item)
        return;
    switch (Item_GetKind(item)) {
    case kItemLine:
        Vtx_FreeList(item->line.vertices, 1);
        break;
    case kItemText:
        if (item->text.string)
            Mem_Free(item->text.string, static_cast<int>(std::strlen(item->text.string) + 1));
        // Every free of a text gives its style use back, so no style stays counted for a text
        // that is gone.
        TextStyle_Release(nullptr, item->text.style);
        break;
    case kItemPolygon:
        freePolygonParts(item);
        break;
    case kItemRect:
    case kItemCircle:
    case kItemArc:
        break;
    // An unknown kind is left wholly alone: neither its tail nor its record size would be known.
    default:
        return;
    }
    Mem_FreeRecord(item, Item_RecordSize(item->kind));
}

void Item_Destroy(Workspace*, Item* item) { Item_Free(item); }

// Outline, voids and fill parameters stay. The fill list is emptied but keeps its header, whereas
// the node list is replaced by a new one, so a pointer to the old node list must not be kept
// across this call.
void Item_ClearPolyFill(Item* item)
{
    if (!item || (Item_GetKind(item) & kItemKindMask) != kItemPolygon)
        return;
    ItemPolygonTail& p = item->poly;
    Item_FreeAll(p.fills);
    freeNodeChain(p.nodes);
    p.nodes = Node_NewList();
}

void Item_FreeAll(SList* list)
{
    while (list && list->head)
        Item_RemoveNoUndo(list, Item_First(list));
}

void Item_FreeList(SList* list)
{
    if (!list)
        return;
    Item_FreeAll(list);
    Node_FreeListHeader(list);
}

namespace {

// Item_Delete for every item when nothing is journalled (each would be destroyed at once): the
// list is emptied in one step rather than unlinked an item at a time.
void destroyAllUnrecorded(Workspace* w, SList* list, int dropReference)
{
    // The chain is detached first and then walked by its own links, so the list is already empty
    // and consistent while the items are being destroyed.
    Item* item = Item_First(list);
    list->head = list->tail = nullptr;
    list->count = 0;
    while (item) {
        Item* after = item->next;
        item->previous = item->next = nullptr;
        item->kind &= static_cast<uint8_t>(~kItemMark);
        if (dropReference && item->layer && item->refLink)
            Item_RemoveRef(w, item->layer->itemRefs, Item_GetRefEntry(item));
        Item_Destroy(w, item);
        item = after;
    }
}

} // namespace

void Item_DeleteAll(Workspace* w, SList* list, int dropReference)
{
    // With no current undo tag nothing would be recorded, so the faster path gives the same
    // result. Otherwise the items go from the front one by one, each with its own journal entry.
    if (list && !Undo_CurrentTag(w)) {
        destroyAllUnrecorded(w, list, dropReference);
        return;
    }
    while (list && list->head)
        Item_Delete(w, list, Item_First(list), dropReference);
}

void Item_DeleteList(Workspace* w, SList* list, int dropReference)
{
    if (!list)
        return;
    Item_DeleteAll(w, list, dropReference);
    Node_FreeListHeader(list);
}

// The counterpart of Item_UnlinkBetween: given the same two neighbours it restores the position.
// Linking B between A and C sets A's next and C's previous to B; a null neighbour makes B the head
// or the tail instead.
void Item_Link(SList* list, Item* item, Item* previous, Item* next)
{
    if (!list || !item)
        return;
    item->previous = previous;
    item->next = next;
    if (previous)
        previous->next = item;
    else
        list->head = item;
    if (next)
        next->previous = item;
    else
        list->tail = item;
    ++list->count;
}

// The neighbours are trusted as given and must be the item's current ones, or the items between
// them would drop out of the chain while the count falls by just one.
void Item_UnlinkBetween(SList* list, Item* item, Item* previous, Item* next)
{
    if (!list || !item)
        return;
    if (previous)
        previous->next = next;
    else
        list->head = next;
    if (next)
        next->previous = previous;
    else
        list->tail = previous;
    --list->count;
}
