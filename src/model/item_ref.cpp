#include "model/item_ref.h"

#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_undo.h"

namespace {

ItemRef* newEntry(Item* item, Net* owner)
{
    auto* entry = Rec_New<ItemRef>();
    *entry = ItemRef{item, owner, nullptr};
    return entry;
}

void setBackLink(ItemRef* entry, ItemRef* link)
{
    if (entry && entry->item)
        entry->item->refLink = link;
}

} // namespace

ItemRefList* Item_NewRefList()
{
    auto* list = static_cast<ItemRefList*>(Mem_Alloc(sizeof(ItemRefList)));
    ItemRef* dummy = newEntry(nullptr, nullptr);
    *list = ItemRefList{dummy, dummy};
    return list;
}

void Item_DeleteRefList(ItemRefList* list)
{
    if (!list)
        return;
    for (ItemRef* entry = list->head; entry;) {
        ItemRef* next = entry->next;
        Item_FreeRef(entry);
        entry = next;
    }
    Mem_Free(list, sizeof(ItemRefList));
}

ItemRef* Item_FirstRef(const ItemRefList* list) { return list && list->head ? list->head->next : nullptr; }

ItemRef* Item_LastRef(const ItemRefList* list)
{
    return list && list->tail != list->head ? list->tail : nullptr;
}

ItemRef* Item_GetRefEntry(const Item* item) { return item && item->refLink ? item->refLink->next : nullptr; }

ItemRef* Item_AddRef(Workspace* w, ItemRefList* list, Item* item, Net* owner)
{
    return list ? Item_InsertRef(w, list, list->tail, item, owner) : nullptr;
}

ItemRef* Item_InsertRef(Workspace* w, ItemRefList* list, ItemRef* before, Item* item, Net* owner)
{
    if (!list || !before)
        return nullptr;
    ItemRef* entry = newEntry(item, owner);
    ItemRef* after = before->next;
    entry->next = after;
    before->next = entry;
    if (after)
        setBackLink(after, entry);
    else
        list->tail = entry;
    if (w && Undo_CurrentTag(w)) // nothing journalled (an open, or no workspace): no call
        Undo_Record(w, kUndoOpInserted, kUndoKindItemRef, list, entry, before, after);
    return before;
}

ItemRef* Item_EnterRef(Workspace* w, Item* item, Layer* layer, Net* owner)
{
    return layer ? Item_AddRef(w, layer->itemRefs, item, owner) : nullptr;
}

ItemRef* Item_RemoveRef(Workspace* w, ItemRefList* list, ItemRef* entry)
{
    if (!list || !entry || !entry->item)
        return nullptr;
    ItemRef* before = entry->item->refLink;
    ItemRef* after = entry->next;
    if (!before || before->next != entry || (!after && list->tail != entry))
        return nullptr; // not in this list: nothing to remove
    Item_RefUnlink(list, entry, before, after);
    if (!Undo_CurrentTag(w) || !Undo_Record(w, kUndoOpRemoved, kUndoKindItemRef, list, entry, before, after))
        Item_FreeRef(entry);
    return after;
}

void Item_FreeRef(ItemRef* entry)
{
    if (entry)
        Rec_Free(entry);
}

void Item_RefLink(ItemRefList* list, ItemRef* entry, ItemRef* before, ItemRef* after)
{
    if (!list || !entry || !before)
        return;
    before->next = entry;
    setBackLink(entry, before);
    if (after)
        setBackLink(after, entry);
    else
        list->tail = entry;
}

void Item_RefUnlink(ItemRefList* list, ItemRef* entry, ItemRef* before, ItemRef* after)
{
    if (!list || !entry || !before)
        return;
    before->next = after;
    if (after)
        setBackLink(after, before);
    else
        list->tail = before;
}
