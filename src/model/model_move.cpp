// Journalled moves of records between lists and nets (kind 60).
//
// The entry's block holds two places {list, neighbour before, neighbour after, owner}: where the
// record is now and where it was. The exchange takes the record out of the first place, links it
// into the second, gives it that place's owner and swaps the two, so undo and redo are the same
// operation. The record itself always belongs to the design, never to the entry.
#include "model/model_move.h"

#include <utility>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/via.h"

namespace {

// The family is kept in the journal block and selects the casts in the switches below. A new
// family needs a case in takeOut and putIn, and one in setOwner if it carries a net; an unlisted
// value does nothing.
enum MoveFamily : int32_t { kMoveItem, kMoveNode, kMoveVia, kMovePinEntry, kMoveTestPoint, kMoveAttr };

// A null before means the record is first in the list, a null after that it is last. Neighbours
// are plain pointers, so a place can be relinked only while its list stands as it did when the
// place was taken.
struct MovePlace {
    void* list;
    void* before;
    void* after;
    Net* owner;
};

struct MoveSave {
    int32_t family;
    MovePlace current;
    MovePlace other;
};

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

// The entry's own next is left as it was; attrLink overwrites it. In A, B, C, taking out C passes
// before = B and after = null: B's next becomes null and last becomes B. For a sole entry both
// ends become null.
void attrUnlink(AttrList* list, AttrEntry*, AttrEntry* before, AttrEntry* after)
{
    if (before)
        before->next = after;
    else
        list->first = after;
    if (!after)
        list->last = before;
}

void attrLink(AttrList* list, AttrEntry* entry, AttrEntry* before, AttrEntry* after)
{
    if (before)
        before->next = entry;
    else
        list->first = entry;
    entry->next = after;
    if (!after)
        list->last = entry;
}

void setOwner(int32_t family, void* record, Net* owner)
{
    switch (family) {
    case kMoveItem:
        if (ItemRef* entry = Item_GetRefEntry(as<Item>(record)))
            entry->owner = owner;
        break;
    case kMoveNode:
        as<NetNode>(record)->net = owner;
        break;
    case kMoveVia:
        as<Via>(record)->net = owner;
        break;
    case kMovePinEntry:
        // The record is the list node; the net is held by the pin it points to.
        Pin_SetNet(as<Pin>(as<ListNode>(record)->data), owner);
        break;
    default:
        break;
    }
}

void takeOut(int32_t family, void* record, const MovePlace& p)
{
    switch (family) {
    case kMoveItem:
        Item_UnlinkBetween(as<SList>(p.list), as<Item>(record), as<Item>(p.before), as<Item>(p.after));
        break;
    case kMoveNode:
        Node_Unlink(as<SList>(p.list), as<NetNode>(record), as<NetNode>(p.before), as<NetNode>(p.after));
        break;
    case kMoveVia:
        Pstk_UndoUnlinkVia(as<SList>(p.list), as<Via>(record), as<Via>(p.before), as<Via>(p.after));
        break;
    case kMovePinEntry:
        List_UnlinkNodeRaw(as<List>(p.list), as<ListNode>(record), as<ListNode>(p.before), as<ListNode>(p.after));
        break;
    case kMoveTestPoint:
        Tp_Unlink(as<SList>(p.list), as<TestPoint>(record), as<TestPoint>(p.before), as<TestPoint>(p.after));
        break;
    case kMoveAttr:
        attrUnlink(as<AttrList>(p.list), as<AttrEntry>(record), as<AttrEntry>(p.before), as<AttrEntry>(p.after));
        break;
    default:
        break;
    }
}

void putIn(int32_t family, void* record, const MovePlace& p)
{
    switch (family) {
    case kMoveItem:
        Item_Link(as<SList>(p.list), as<Item>(record), as<Item>(p.before), as<Item>(p.after));
        break;
    case kMoveNode:
        Node_Link(as<SList>(p.list), as<NetNode>(record), as<NetNode>(p.before), as<NetNode>(p.after));
        break;
    case kMoveVia:
        Pstk_UndoReinsertVia(as<SList>(p.list), as<Via>(record), as<Via>(p.before), as<Via>(p.after));
        break;
    case kMovePinEntry:
        // The entry's next was last set for the list it left, so it is pointed at the new follower
        // before the list function takes over.
        as<ListNode>(record)->next = as<ListNode>(p.after);
        List_RelinkNode(as<List>(p.list), as<ListNode>(record), as<ListNode>(p.before), as<ListNode>(p.after));
        break;
    case kMoveTestPoint:
        Tp_Link(as<SList>(p.list), as<TestPoint>(record), as<TestPoint>(p.before), as<TestPoint>(p.after));
        break;
    case kMoveAttr:
        attrLink(as<AttrList>(p.list), as<AttrEntry>(record), as<AttrEntry>(p.before), as<AttrEntry>(p.after));
        break;
    default:
        break;
    }
}

// Moves the record from `from` to the end of `to` and journals the move.
void move(Workspace* w, int32_t family, void* record, MovePlace from, MovePlace to)
{
    // The record has one set of links, so it must leave the old list before the new one writes
    // them.
    takeOut(family, record, from);
    putIn(family, record, to);
    setOwner(family, record, to.owner);
    // The record has already moved at this point, so a failed allocation loses only the undo step.
    auto* save = static_cast<MoveSave*>(Mem_TryAlloc(sizeof(MoveSave)));
    if (!save)
        return;
    *save = MoveSave{family, to, from};
    // A zero result means the journal did not take the block, so it is freed here; otherwise it
    // lives until Model_FreeMove.
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindMoved, nullptr, record, save, nullptr))
        Mem_Free(save, sizeof(MoveSave));
}

// These lists are walked from the head to find the neighbour before: in A, B, C the record C gives
// B and the head A gives null. A record that is not in the list gives the last element, so callers
// must pass the list that holds it.
template <class T>
T* predecessorIn(T* head, const T* record)
{
    T* before = nullptr;
    for (T* r = head; r && r != record; r = r->next)
        before = r;
    return before;
}

Net* itemOwner(const Item* item)
{
    ItemRef* entry = Item_GetRefEntry(item);
    return entry ? entry->owner : nullptr;
}

} // namespace

void Item_MoveUndo(Workspace* w, Item* item, SList* from, SList* to, Net* owner)
{
    if (!item || !from || !to)
        return;
    // The old place is read before anything is unlinked. Items carry a previous pointer, so no
    // walk is needed here.
    MovePlace a{from, item->previous, item->next, itemOwner(item)};
    MovePlace b{to, to->tail, nullptr, owner};
    move(w, kMoveItem, item, a, b);
}

void Node_MoveUndo(Workspace* w, NetNode* node, SList* from, SList* to, Net* net)
{
    if (!node || !from || !to)
        return;
    MovePlace a{from, predecessorIn(static_cast<NetNode*>(from->head), node), node->next, node->net};
    MovePlace b{to, to->tail, nullptr, net};
    move(w, kMoveNode, node, a, b);
}

void Via_MoveUndo(Workspace* w, Via* via, SList* from, SList* to, Net* net)
{
    if (!via || !from || !to)
        return;
    MovePlace a{from, predecessorIn(Via_First(from), via), via->next, via->net};
    MovePlace b{to, to->tail, nullptr, net};
    move(w, kMoveVia, via, a, b);
}

void List_MoveEntryUndo(Workspace* w, ListNode* entry, List* from, List* to, Net* net)
{
    if (!entry || !from || !to)
        return;
    MovePlace a{from, predecessorIn(from->head, entry), entry->next, Pin_GetNet(static_cast<Pin*>(entry->data))};
    MovePlace b{to, to->tail, nullptr, net};
    move(w, kMovePinEntry, entry, a, b);
}

void Tp_MoveUndo(Workspace* w, TestPoint* point, SList* from, SList* to)
{
    if (!point || !from || !to)
        return;
    // Neither place has an owner, and setOwner has no case for this family, so the nulls never
    // reach the record.
    MovePlace a{from, predecessorIn(Tp_First(from), point), point->next, nullptr};
    MovePlace b{to, to->tail, nullptr, nullptr};
    move(w, kMoveTestPoint, point, a, b);
}

void Attr_MoveUndo(Workspace* w, AttrEntry* entry, AttrList* from, AttrList* to)
{
    if (!entry || !from || !to)
        return;
    MovePlace a{from, predecessorIn(from->first, entry), entry->next, nullptr};
    MovePlace b{to, to->last, nullptr, nullptr};
    move(w, kMoveAttr, entry, a, b);
}

void Model_ExchangeMove(Workspace*, UndoEntry* entry)
{
    auto* save = static_cast<MoveSave*>(entry->first);
    if (!save)
        return;
    // After a move from L to M, current is M and other is L. Undo takes the record out of M and
    // links it into L; the swap then makes L current, ready for redo.
    takeOut(save->family, entry->object, save->current);
    putIn(save->family, entry->object, save->other);
    setOwner(save->family, entry->object, save->other.owner);
    std::swap(save->current, save->other);
}

// Frees the block only; the record stays in whichever list holds it. The size must match the one
// allocated in move.
void Model_FreeMove(Workspace*, const UndoEntry* entry)
{
    if (entry->first)
        Mem_Free(entry->first, sizeof(MoveSave));
}
