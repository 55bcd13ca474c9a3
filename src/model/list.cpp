/*
 * Keeps singly linked lists of data and aux pointers under a head and tail header, and hands each
 * append and removal to the undo journal. List_Append and List_Remove change the chain first and
 * then call Undo_Record with the neighbours. List_RelinkNode and List_UnlinkNodeRaw take those
 * neighbours as arguments and so need no search and record nothing. The entries' data and aux are
 * never freed here, only nodes and headers.
 */
#include "model/list.h"

#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "journal/undo_journal.h"
#include "model/internal/chain_link.h"
#include "model/model_undo.h"

List* List_Create()
{
    auto* list = static_cast<List*>(Mem_Alloc(sizeof(List)));
    *list = List{};
    return list;
}

List* List_NewHeadTail()
{
    auto* list = static_cast<List*>(Mem_TryAlloc(sizeof(List)));
    if (list)
        *list = List{};
    return list;
}

void List_Free(List* list)
{
    if (list)
        Mem_Free(list, sizeof(List));
}

int List_Count(const List* list)
{
    int count = 0;
    for (const ListNode* node = list ? list->head : nullptr; node; node = node->next)
        ++count;
    return count;
}

ListNode* List_GetHead(const List* list) { return list ? list->head : nullptr; }
ListNode* List_GetTail(const List* list) { return list ? list->tail : nullptr; }
ListNode* List_GetNext(const ListNode* node) { return node ? node->next : nullptr; }
void* List_GetData(const ListNode* node) { return node ? node->data : nullptr; }
void* List_GetAux(const ListNode* node) { return node ? node->aux : nullptr; }

ListNode* List_Append(Workspace* w, List* list, void* aux, void* data)
{
    if (!list)
        return nullptr;
    auto* node = Rec_New<ListNode>();
    *node = ListNode{data, aux, nullptr};
    ListNode* before = list->tail;
    if (before)
        before->next = node;
    else
        list->head = node;
    list->tail = node;
    Undo_Record(w, kUndoOpInserted, kUndoKindListNode, list, node, before, nullptr);
    return node;
}

ListNode* List_Remove(Workspace* w, List* list, ListNode* node)
{
    if (!list || !node)
        return nullptr;
    ListNode* before = nullptr;
    // A node has no back link, so its predecessor is found by walking from the head; for the head
    // itself before stays null. This walk is also the membership test.
    if (list->head != node) {
        before = list->head;
        while (before && before->next != node)
            before = before->next;
        if (!before)
            return nullptr; // not in the list
    }
    // Read before the journal call, since the node may be freed there and the caller still gets
    // its successor.
    ListNode* after = node->next;
    List_UnlinkNodeRaw(list, node, before, after);
    // A nonzero answer means the journal now holds the node, so freeing it here would leave the
    // journal with a dangling pointer.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindListNode, list, node, before, after))
        List_FreeNode(node);
    return after;
}

void List_RelinkNode(List* list, ListNode* node, ListNode* before, ListNode* after)
{
    if (!list || !node)
        return;
    if (before)
        before->next = node;
    else
        list->head = node;
    if (after)
        node->next = after;
    else
        list->tail = node;
}

void List_UnlinkNodeRaw(List* list, ListNode* node, ListNode* before, ListNode* after)
{
    if (!list || !node)
        return;
    // Works from the neighbours alone; node serves only for the null test above.
    Chain_UnlinkBetween(list, before, after);
}

void List_FreeNode(ListNode* node)
{
    if (node)
        Rec_Free(node);
}

SList* Node_NewList()
{
    auto* list = Rec_New<SList>();
    *list = SList{};
    return list;
}

void Node_FreeListHeader(SList* list)
{
    if (list)
        Rec_Free(list);
}
