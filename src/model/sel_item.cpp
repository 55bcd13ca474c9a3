// Selection items and lists with their free list.
#include "model/sel_item.h"

#include "core/mem_alloc.h"
#include "model/model_services.h"

namespace {

// count must equal the length of the chain at first. Each function that pushes, pops or splices
// items updates both together.
struct FreeList {
    SelItem* first;
    int count;
};

// Process-wide: a recycling cache in front of the allocator; items pass between owners of any workspace.
FreeList g_pool = {nullptr, 0};

} // namespace

// The whole record is rewritten, including next and mark, so a recycled item carries nothing over
// from its former use.
SelItem* SelList_NewItem(int32_t kind, void* d0, void* d1, void* d2, void* d3)
{
    SelItem* item = g_pool.first;
    if (item) {
        g_pool.first = item->next;
        --g_pool.count;
    } else {
        item = static_cast<SelItem*>(Mem_Alloc(sizeof(SelItem)));
    }
    *item = SelItem{kind, {d0, d1, d2, d3}, nullptr, 0};
    return item;
}

// Copies the kind and the data pointers, not what they point to. The copy starts unlinked and with
// mark 0, whatever the source had.
SelItem* SelList_CopyItem(const SelItem* item)
{
    return item ? SelList_NewItem(item->kind, item->data[0], item->data[1], item->data[2], item->data[3]) : nullptr;
}

// The item must be out of its list already, because its next field is reused for the free list.
// Releasing the same item twice would make the chain loop.
void SelList_ReleaseItem(SelItem* item)
{
    if (!item)
        return;
    item->next = g_pool.first;
    g_pool.first = item;
    ++g_pool.count;
}

// Data words are compared as addresses, so two items match only when they name the very same
// objects; next and mark play no part.
int SelList_ItemsEqual(const SelItem* a, const SelItem* b)
{
    if (!a || !b || a->kind != b->kind)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (a->data[i] != b->data[i])
            return 0;
    return 1;
}

SelList* SelList_NewList()
{
    auto* list = static_cast<SelList*>(Mem_Alloc(sizeof(SelList)));
    *list = SelList{nullptr, nullptr};
    return list;
}

void SelList_FreeList(SelList* list)
{
    if (!list)
        return;
    SelList_Clear(list);
    Mem_Free(list, sizeof(SelList));
}

void SelList_Append(SelList* list, SelItem* item)
{
    if (!list || !item)
        return;
    item->next = nullptr;
    if (list->last)
        list->last->next = item;
    else
        list->first = item;
    list->last = item;
}

// Searches by address, not by SelList_ItemsEqual, so an equal copy is not removed in its place.
int SelList_Unlink(SelList* list, SelItem* item)
{
    if (!list || !item)
        return 0;
    SelItem* before = nullptr;
    for (SelItem* i = list->first; i; before = i, i = i->next) {
        if (i != item)
            continue;
        if (before)
            before->next = i->next;
        else
            list->first = i->next;
        // When the tail goes, its predecessor becomes the new tail, or null if the list is now
        // empty; SelList_Append relies on this.
        if (list->last == i)
            list->last = before;
        // A loop that unlinks while walking must read next beforehand, since it is gone after
        // this.
        i->next = nullptr;
        return 1;
    }
    return 0;
}

void SelList_Clear(SelList* list)
{
    if (!list || !list->first)
        return;
    int count = 0;
    for (SelItem* i = list->first; i; i = i->next)
        ++count;
    // Splices the chain in one step, which needs last to be the true tail. The walk above serves
    // only the count: clearing 3 items with 5 in the pool leaves 8.
    list->last->next = g_pool.first;
    g_pool.first = list->first;
    g_pool.count += count;
    list->first = list->last = nullptr;
}

int SelList_IsEmpty(const SelList* list) { return !list || !list->first ? 1 : 0; }

int SelList_Count(const SelList* list)
{
    int n = 0;
    for (const SelItem* i = list ? list->first : nullptr; i; i = i->next)
        ++n;
    return n;
}

int SelList_PoolCount() { return g_pool.count; }

void SelList_ReleasePool()
{
    while (g_pool.first) {
        // Read before the free, as the item's memory must not be touched afterwards.
        SelItem* next = g_pool.first->next;
        Mem_Free(g_pool.first, sizeof(SelItem));
        g_pool.first = next;
    }
    g_pool.count = 0;
}

int SelList_ItemExtents(Workspace* w, const SelItem* item, Box* out)
{
    return item && out ? Model_Services().itemExtents(w, item, out) : 0;
}
