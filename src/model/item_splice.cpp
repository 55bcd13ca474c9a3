// Moving items between lists and splicing lists of new items into the design or a net.
#include "journal/undo_journal.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net.h"

void Item_MoveToList(Item* item, SList* from, SList* to)
{
    if (!item || !to)
        return;
    Item_Unlink(from, item, nullptr, nullptr);
    item->previous = item->next = nullptr;
    Item_AppendRaw(to, item);
}

int Item_SpliceList(SList* from, SList* to)
{
    if (!to)
        return 0;
    if (!from || !from->head)
        return to->count;
    Item* first = Item_First(from);
    Item* last = Item_Last(to);
    first->previous = last;
    if (last)
        last->next = first;
    else
        to->head = first;
    to->tail = from->tail;
    to->count += from->count;
    *from = SList{};
    return to->count;
}

int Item_SpliceListUndo(Workspace* w, SList* from, SList* to)
{
    if (!to)
        return 0;
    Item* first = Item_First(from);
    Item_SpliceList(from, to);
    for (Item* item = first; item; item = item->next)
        Undo_Record(w, kUndoOpInserted, kUndoKindItem, to, item, item->previous, nullptr);
    return 0;
}

int Item_SpliceListWithRefs(Workspace* w, SList* from, SList* to)
{
    if (!to)
        return 0;
    for (Item* item = Item_First(from); item; item = item->next)
        item->refLink = Item_EnterRef(w, item, item->layer, nullptr);
    return Item_SpliceListUndo(w, from, to);
}

void Item_InsertListWithRefs(Workspace* w, SList* from, SList* to, Item** after, ItemRef** refAfter)
{
    if (!to || !from)
        return;
    Item* place = after ? *after : nullptr;
    ItemRef* refPlace = refAfter ? *refAfter : nullptr;
    for (Item* item = Item_First(from); item;) {
        Item* following = item->next;
        Item* next = place ? place->next : Item_First(to);
        Item_Link(to, item, place, next);
        Undo_Record(w, kUndoOpInserted, kUndoKindItem, to, item, place, next);
        place = item;
        if (ItemRefList* refs = item->layer ? item->layer->itemRefs : nullptr) {
            item->refLink = Item_InsertRef(w, refs, refPlace ? refPlace : refs->tail, item, nullptr);
            refPlace = item->refLink ? item->refLink->next : refPlace;
        }
        item = following;
    }
    *from = SList{};
    if (after)
        *after = place;
    if (refAfter)
        *refAfter = refPlace;
}

int Item_SpliceListWithRefsTo(Workspace* w, SList* from, Net* net)
{
    if (!net)
        return 0;
    for (Item* item = Item_First(from); item; item = item->next)
        item->refLink = Item_EnterRef(w, item, item->layer, net);
    return Item_SpliceListUndo(w, from, net->objects);
}

int Item_SpliceListAuto(Workspace* w, SList* from, SList* to, const void* enter)
{
    return enter ? Item_SpliceListWithRefs(w, from, to) : Item_SpliceListUndo(w, from, to);
}
