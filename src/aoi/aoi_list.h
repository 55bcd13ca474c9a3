#pragma once
// Counted lists of the AOI job: a header {head, tail, count} over nodes {next, data}. Every
// collection of the job (layer set-ups, shapes, frames, zones, images, learn parameters, texts,
// table entries) is one of these, typed by its record so that no caller reads a record by word
// index. The list owns its nodes; the clear and delete operations own the records too (they free
// them with delete), the detach and unlink operations leave them to the caller.
//
// Invariants: count equals the number of nodes reachable from head; the tail's next is null; head
// and tail are both null exactly when count is 0.
#include <cstdint>
#include <new>

template <class T>
struct AoiNode {
    AoiNode* next = nullptr;
    T* data = nullptr;
};

template <class T>
struct AoiList {
    AoiNode<T>* head = nullptr;
    AoiNode<T>* tail = nullptr;
    int32_t count = 0;
};

// A node holding the record; null (and nothing taken) when memory runs out.
template <class T>
AoiNode<T>* AoiList_NewNode(T* data)
{
    AoiNode<T>* node = new (std::nothrow) AoiNode<T>;
    if (node)
        node->data = data;
    return node;
}

// Links the node after the tail; the new count, or 0 and nothing done for a null list or node.
template <class T>
int32_t AoiList_Append(AoiList<T>* list, AoiNode<T>* node)
{
    if (!list || !node)
        return 0;
    node->next = nullptr;
    if (list->tail)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
    return ++list->count;
}

// Appends the record in a node of its own; false (the record kept by the caller) without memory.
template <class T>
bool AoiList_Push(AoiList<T>* list, T* data)
{
    AoiNode<T>* node = data ? AoiList_NewNode(data) : nullptr;
    if (!list || !node) {
        delete node;
        return false;
    }
    AoiList_Append(list, node);
    return true;
}

// Unlinks the node; 1, or 0 and nothing changed when it is not in the list.
template <class T>
int AoiList_Remove(AoiList<T>* list, AoiNode<T>* node)
{
    if (!list || !node || !list->head)
        return 0;
    if (list->head == node) {
        list->head = node->next;
        if (!list->head)
            list->tail = nullptr;
    } else {
        AoiNode<T>* before = list->head;
        while (before->next && before->next != node)
            before = before->next;
        if (before->next != node)
            return 0;
        before->next = node->next;
        if (!before->next)
            list->tail = before;
    }
    list->count--;
    node->next = nullptr;
    return 1;
}

// Unlinks and frees the node and its record; 0 when the node was not in the list.
template <class T>
int AoiList_DeleteNode(AoiList<T>* list, AoiNode<T>* node)
{
    if (!AoiList_Remove(list, node))
        return 0;
    delete node->data;
    delete node;
    return 1;
}

// The node unlinked (its record kept), or null when it was not in the list.
template <class T>
AoiNode<T>* AoiList_Unlink(AoiList<T>* list, AoiNode<T>* node)
{
    return AoiList_Remove(list, node) ? node : nullptr;
}

template <class T>
AoiNode<T>* AoiList_PopTail(AoiList<T>* list)
{
    return list ? AoiList_Unlink(list, list->tail) : nullptr;
}

// Moves the tail node of one list to the end of another (an undo and redo stack move).
template <class T>
void AoiList_MoveTail(AoiList<T>* from, AoiList<T>* to)
{
    if (!to)
        return;
    AoiList_Append(to, AoiList_PopTail(from));
}

// Frees every node and its record.
template <class T>
void AoiList_Clear(AoiList<T>* list)
{
    if (!list)
        return;
    for (AoiNode<T>* n = list->head; n;) {
        AoiNode<T>* next = n->next;
        delete n->data;
        delete n;
        n = next;
    }
    *list = AoiList<T>{};
}

// Frees every node but not the records.
template <class T>
void AoiList_Detach(AoiList<T>* list)
{
    if (!list)
        return;
    for (AoiNode<T>* n = list->head; n;) {
        AoiNode<T>* next = n->next;
        delete n;
        n = next;
    }
    *list = AoiList<T>{};
}

// Moves every node of src to the end of dst; src is left empty.
template <class T>
void AoiList_Concat(AoiList<T>* dst, AoiList<T>* src)
{
    if (!dst || !src || src->count == 0)
        return;
    if (dst->count == 0) {
        *dst = *src;
    } else {
        dst->tail->next = src->head;
        dst->tail = src->tail;
        dst->count += src->count;
    }
    *src = AoiList<T>{};
}

// Appends to dst a deep copy of every record of src, in order (copy(T*) returns a new record or
// null); false when memory ran out, with the copies made so far kept in dst.
template <class T, class Copy>
bool AoiList_CopyInto(AoiList<T>* dst, const AoiList<T>* src, Copy copy)
{
    if (!dst || !src)
        return true;
    for (const AoiNode<T>* n = src->head; n; n = n->next) {
        T* record = copy(*n->data);
        if (!record || !AoiList_Push(dst, record)) {
            delete record;
            return false;
        }
    }
    return true;
}

// The n-th record counting from 1; null when the list is shorter.
template <class T>
T* AoiList_At(const AoiList<T>* list, int32_t n)
{
    if (!list || n < 1)
        return nullptr;
    AoiNode<T>* node = list->head;
    for (int32_t i = 1; node && i < n; i++)
        node = node->next;
    return node ? node->data : nullptr;
}
