#pragma once
// The item-reference list of a layer: every item that lies on the layer and the net (or none)
// that owns it.
//
// The list is a {head, tail} header over ItemRef entries opened by a dummy entry, so every real
// entry has a predecessor: head always points to the dummy, tail to the last entry (the dummy
// itself when the list names no item). Back link: an item that has an entry stores in its
// refLink the entry *before* its own (the dummy for the first); its own entry is that link's
// successor. An item without an entry stores null. Removing an entry is constant time through the
// back link.
//
// Changes are journalled as kind 20 (model_undo.h); entries removed while the journal records
// stay allocated for it.
struct Item;
struct Layer;
struct Net;
struct Workspace;

struct ItemRef {
    Item* item;
    Net* owner; // the net whose object list holds the item; null for the design's own item list
    ItemRef* next;
};

struct ItemRefList {
    ItemRef* head; // the dummy entry
    ItemRef* tail;
};

ItemRefList* Item_NewRefList(); // header and dummy; never null
// Frees every entry, the dummy and the header without journalling (a layer being deleted); the
// items keep their back links.
void Item_DeleteRefList(ItemRefList* list);

ItemRef* Item_FirstRef(const ItemRefList* list); // the dummy's successor; null when none
ItemRef* Item_LastRef(const ItemRefList* list);  // the tail unless it is the dummy
ItemRef* Item_GetRefEntry(const Item* item);     // the successor of the item's back link

// Appends {item, owner} after the tail with an undo insert and returns the previous tail, which
// the caller stores as the item's back link. Null for a null list.
ItemRef* Item_AddRef(Workspace* w, ItemRefList* list, Item* item, Net* owner);
// The same after the entry `before` of the list (the dummy, the tail or any between); the entry
// that followed it now follows the new one, and its item's back link says so.
ItemRef* Item_InsertRef(Workspace* w, ItemRefList* list, ItemRef* before, Item* item, Net* owner);
// Item_AddRef on the layer's list; null for a null layer.
ItemRef* Item_EnterRef(Workspace* w, Item* item, Layer* layer, Net* owner);
// Unlinks the entry through its item's back link with an undo removal, frees it unless the
// journal took it, and returns the following entry. A null entry, the dummy, or an entry whose
// item's back link does not lead to it changes nothing and gives null.
ItemRef* Item_RemoveRef(Workspace* w, ItemRefList* list, ItemRef* entry);
void Item_FreeRef(ItemRef* entry);

// Journal replay: link the entry back between before and after (setting the back links of its
// item and of after's item), or take it out between them. Neither allocates or frees.
void Item_RefLink(ItemRefList* list, ItemRef* entry, ItemRef* before, ItemRef* after);
void Item_RefUnlink(ItemRefList* list, ItemRef* entry, ItemRef* before, ItemRef* after);
