#pragma once
// Selection items: the records through which the selection module, the pick commands and the
// spatial bucket index name design objects, and the list operations every holder of them uses.
//
// A SelItem names one object by its kind and four data words (for a pin: the component and the
// pin; for a net node: the net and the node; ...); two items are equal when kind and all four words
// are. A SelList is a {first, last} chain linked through the items' next field.
//
// Recycling: released items go to one process-wide free list and are handed out again by
// SelList_NewItem; SelList_ReleasePool gives the free list back to the allocator (shut-down and tests).
// Items come from the design-data allocator, so a held item counts in the data total.
//
// The extents of the object behind an item belong to the selection module above, which fills the
// model's itemExtents service at start-up. Without it no item has extents.
#include <cstdint>

struct Workspace;
struct Box;

enum SelKind : int32_t {
    kSelPin = 3,
    kSelComponent = 4,
    kSelNet = 5,
    kSelNode = 6,
    kSelVia = 7,
};

struct SelItem {
    int32_t kind;
    void* data[4];
    SelItem* next;
    uint8_t mark;
};

struct SelList {
    SelItem* first;
    SelItem* last;
};

// A new item with the kind and words (unused words null), from the free list when it holds one.
SelItem* SelList_NewItem(int32_t kind, void* d0, void* d1, void* d2, void* d3);
SelItem* SelList_CopyItem(const SelItem* item); // null for null
void SelList_ReleaseItem(SelItem* item);        // to the free list; nothing for null
int SelList_ItemsEqual(const SelItem* a, const SelItem* b); // 0 when either is null

SelList* SelList_NewList(); // empty; never null
void SelList_FreeList(SelList* list); // releases the items and frees the header; nothing for null
void SelList_Append(SelList* list, SelItem* item); // nothing for a null list or item
// Unlinks the item without releasing it; 1 when it was in the list.
int SelList_Unlink(SelList* list, SelItem* item);
// Moves the whole chain to the free list and empties the list.
void SelList_Clear(SelList* list);
int SelList_IsEmpty(const SelList* list); // 1 for a null list or no first item
int SelList_Count(const SelList* list);

// Items held by the free list, and its release.
int SelList_PoolCount();
void SelList_ReleasePool();

// The extents of the object behind an item: 1 and the box when the selection module knows it
// (the model's itemExtents service); 0 for a null item or box.
int SelList_ItemExtents(Workspace* w, const SelItem* item, Box* out);
