// Crossing lists: the points where two outlines meet, with the vertices they lie at.
#include "core/mem_alloc.h"
#include "model/vertex.h"

// Unlike a vertex list, this one is doubly linked and open at both ends: the first record's
// previous and the last record's next are null. The record borrows its two vertices and never
// frees them. Null means a null list or no memory, and the list is then unchanged.
VtxCross* Vtx_CrossAppend(SList* list, int32_t tag, int32_t x, int32_t y, Vertex* vertexA, Vertex* vertexB)
{
    if (!list)
        return nullptr;
    auto* record = static_cast<VtxCross*>(Mem_TryAlloc(sizeof(VtxCross)));
    if (!record)
        return nullptr;
    auto* tail = static_cast<VtxCross*>(list->tail);
    *record = VtxCross{x, y, vertexA, vertexB, tag, nullptr, tail};
    if (tail)
        tail->next = record;
    else
        list->head = record;
    list->tail = record;
    ++list->count;
    return record;
}

// The record must belong to this list, which is not checked. Where a neighbour is missing, the
// header's head or tail is moved instead, so removing the sole record leaves both null.
VtxCross* Vtx_CrossRemove(SList* list, VtxCross* record)
{
    if (!list || !record)
        return nullptr;
    VtxCross* next = record->next;
    if (record->previous)
        record->previous->next = next;
    else
        list->head = next;
    if (next)
        next->previous = record->previous;
    else
        list->tail = record->previous;
    --list->count;
    Mem_Free(record, sizeof(VtxCross));
    return next;
}

void Vtx_CrossFreeList(SList* list)
{
    if (!list)
        return;
    // Each removal advances head, so the loop ends once the last record is gone.
    while (list->head)
        Vtx_CrossRemove(list, static_cast<VtxCross*>(list->head));
    Node_FreeListHeader(list);
}

void Vtx_CrossGet(const VtxCross* record, int32_t* tag, GeomPoint* point, Vertex** vertexA, Vertex** vertexB)
{
    if (!record)
        return;
    if (tag)
        *tag = record->tag;
    if (point)
        *point = GeomPoint{record->x, record->y};
    if (vertexA)
        *vertexA = record->vertexA;
    if (vertexB)
        *vertexB = record->vertexB;
}
