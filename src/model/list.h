#pragma once
// The list shapes that the design model builds on, and their journalled operations.
//
// List: a {head, tail} header over ListNode entries {data, aux, next}; used for a net's pin list
// and other lists of references. SList: the counted {head, tail, count} header of lists whose
// records carry their own links (items, net nodes, vertices, ...); where the links sit is each
// record's own business.
//
// Journal: every change of list membership is handed to Undo_Record (operation 3 insert, 2
// delete; kind; container; record; neighbour before; neighbour after) before it is made. When the
// journal took a removal the removed record stays allocated for it; otherwise the remover frees
// it at once. An appended record is never freed by its appender.
//
// Memory: headers and entries come from the counted design-data allocator (Mem_Alloc, which ends
// the program when memory is exhausted); only List_NewHeadTail can report failure.
#include <cstdint>

struct Workspace;

struct ListNode {
    void* data; // the record the entry stands for (for a net's pin list: the Pin)
    void* aux;  // a second word of the list's user (for a net's pin list: the owning component)
    ListNode* next;
};

struct List {
    ListNode* head;
    ListNode* tail;
};

struct SList {
    void* head;
    void* tail;
    int32_t count;
};

List* List_Create();      // empty, never null
List* List_NewHeadTail(); // empty; null when memory is short
void List_Free(List* list); // frees the header only; null is ignored
int List_Count(const List* list); // 0 for null

ListNode* List_GetHead(const List* list);
ListNode* List_GetTail(const List* list);
ListNode* List_GetNext(const ListNode* node);
void* List_GetData(const ListNode* node);
void* List_GetAux(const ListNode* node);

// Appends {data, aux} at the tail with an undo insert; returns the new node. Null for a null list.
ListNode* List_Append(Workspace* w, List* list, void* aux, void* data);
// Unlinks the node with an undo removal and frees it unless the journal took it; returns the node
// that followed it. A node that is not in the list (or a null one) changes nothing and gives null.
ListNode* List_Remove(Workspace* w, List* list, ListNode* node);
// Journal replay: link the node back between before and after, or take it out between them.
// Neither allocates or frees.
void List_RelinkNode(List* list, ListNode* node, ListNode* before, ListNode* after);
void List_UnlinkNodeRaw(List* list, ListNode* node, ListNode* before, ListNode* after);
void List_FreeNode(ListNode* node);

// Records chained through their own `next` under a head and a tail (of the record's type or
// void*): the journal replay links a record back between its neighbours, or takes it out from
// between them, with these. Neither allocates, frees or counts.
template <class T, class End>
void List_ChainLink(End& head, End& tail, T* record, T* before, T* after)
{
    if (before)
        before->next = record;
    else
        head = record;
    record->next = after;
    if (!after)
        tail = record;
}

template <class T, class End>
void List_ChainUnlink(End& head, End& tail, T* before, T* after)
{
    if (before)
        before->next = after;
    else
        head = after;
    if (!after)
        tail = before;
}

// Whether the record is in the chain from `first`; its predecessor (null for the first) in
// `before`.
template <class T>
bool List_ChainFind(T* first, const T* record, T** before)
{
    *before = nullptr;
    for (T* r = first; r; *before = r, r = r->next)
        if (r == record)
            return true;
    return false;
}

// An empty counted header {0, 0, 0}; never null. Freed with Node_FreeListHeader.
SList* Node_NewList();
void Node_FreeListHeader(SList* list);
