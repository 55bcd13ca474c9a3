// Whole-list operations on vertex lists: freeing, reversing, splitting, joining and filtering.
#include "core/mem_alloc.h"
#include "model/geom_box.h"
#include "model/internal/vertex_ring.h"
#include "model/vertex.h"

namespace {

// Ends the list at v, handing back the vertices after it (first, last, count) as a detached ring.
SList detachAfter(SList* list, Vertex* v)
{
    // The vertex v must be in the list and not its last, or first would be the list's own head.
    // Both ends of the remainder are read before setLast, which overwrites the old tail.
    SList rest = {};
    Vertex* first = v->next;
    Vertex* last = Vtx_Last(list);
    rest.head = first;
    rest.tail = last;
    vtx_detail::setLast(list, v);
    // Repairing the positions also links v back to the first vertex, closing the shortened ring;
    // the second call does the same for the remainder.
    vtx_detail::setPositions(list);
    Vtx_Recount(list);
    vtx_detail::setPositions(&rest);
    Vtx_Recount(&rest);
    return rest;
}

// Copies only the header fields, so the new list takes over the vertices and the header passed in
// must not be used to free them.
SList* newHeaderWith(const SList& content)
{
    SList* list = Node_NewList();
    *list = content;
    return list;
}

} // namespace

int Vtx_FreeList(SList* list, int freeHeader)
{
    if (!list)
        return 0;
    if (Mem_NodesLeftToExit()) {
        // The process ends: the nodes are not worth a walk that only gives them back.
        Mem_ForgetNodes(list->count);
    } else {
        Vertex* last = Vtx_Last(list);
        for (Vertex* v = Vtx_First(list); v;) {
            // The end is recognised by address, since the last vertex links back to the first,
            // which has been freed by then.
            Vertex* next = v == last ? nullptr : v->next;
            Vtx_Free(v);
            v = next;
        }
    }
    *list = SList{};
    if (freeHeader)
        Node_FreeListHeader(list);
    return 1;
}

SList* Vtx_Reverse(SList* list)
{
    if (!list || list->count < 2)
        return list;
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    // Starting with the last vertex makes the old first link to it, which closes the reversed
    // ring. A, B, C becomes A to C, B to A, C to B, read from C as C, B, A.
    Vertex* before = last;
    Vertex* v = first;
    // The walk is bounded by the count, which must therefore be right; the position bytes are not
    // consulted. Inner vertices stay inner, so only the two ends need new positions.
    for (int n = list->count; n > 0; --n) {
        Vertex* next = v->next;
        v->next = before;
        before = v;
        v = next;
    }
    first->position = kVtxLast;
    last->position = kVtxFirst;
    vtx_detail::setFirst(list, last);
    vtx_detail::setLast(list, first);
    return list;
}

void Vtx_Recount(SList* list)
{
    if (!list)
        return;
    int count = 0;
    // The walk stops at the tail pointer and not at a position byte, so it also works while
    // positions are out of date.
    for (Vertex* v = Vtx_First(list); v; v = v == Vtx_Last(list) ? nullptr : v->next)
        ++count;
    list->count = count;
}

void Vtx_CloseRing(SList* list)
{
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    if (first && last)
        Vtx_Set(last, first->x, first->y, first->flag);
}

SList* Vtx_SplitAfter(SList* list, Vertex* v)
{
    if (!list || !v || v == Vtx_Last(list) || !Vtx_Contains(list, v))
        return nullptr;
    return newHeaderWith(detachAfter(list, v));
}

// Splitting A, B, C, D at B leaves A, B and gives a copy of B followed by C, D, so both parts
// share that point.
SList* Vtx_SplitAfterCopy(SList* list, Vertex* v)
{
    if (!list || !v || v == Vtx_First(list) || v == Vtx_Last(list) || !Vtx_Contains(list, v))
        return nullptr;
    SList rest = detachAfter(list, v);
    SList* result = Node_NewList();
    Vtx_LinkLast(result, Vtx_Clone(v));
    // The join empties the local header, leaving its vertices owned by the result alone. If the
    // vertex after v has the same point and flag, the copy is dropped and that vertex opens the
    // result instead.
    Vtx_Join(result, &rest);
    return result;
}

SList* Vtx_SplitAt(SList* list, Vertex* v)
{
    if (!list || !Vtx_Contains(list, v))
        return nullptr;
    if (v == Vtx_First(list)) {
        Vtx_Remove(list, v, 0);
        // A single remaining vertex stays in the list, which the caller still owns; null only says
        // that too little is left.
        return list->count >= 2 ? list : nullptr;
    }
    if (v == Vtx_Last(list)) {
        Vtx_Remove(list, v, 0);
        return nullptr;
    }
    SList* rest = Vtx_SplitAfter(list, v);
    // One vertex makes no path: cutting A, B, C at B leaves only C behind it, so C is freed with
    // its header.
    if (rest && rest->count < 2) {
        Vtx_FreeList(rest, 1);
        return nullptr;
    }
    return rest;
}

int Vtx_Join(SList* first, SList* second)
{
    if (!first || !second)
        return 0;
    // The ends and the count are saved before the second header is cleared, so from then on no two
    // headers claim the same vertices.
    Vertex* head2 = Vtx_First(second);
    Vertex* tail2 = Vtx_Last(second);
    int added = second->count;
    *second = SList{};
    if (!head2)
        return 0;
    Vertex* last = Vtx_Last(first);
    if (last && last->x == head2->x && last->y == head2->y && last->flag == head2->flag)
        Vtx_Remove(first, last, 0);
    // The last vertex is read again because the removal may have replaced it, or emptied the list
    // if it was the only one.
    last = Vtx_Last(first);
    if (last) {
        last->next = head2;
        last->position = last->position == kVtxOnly ? kVtxFirst : kVtxInner;
        head2->position = kVtxInner;
    } else {
        // The second's first vertex opens the list: it is the first, not an inner vertex.
        vtx_detail::setFirst(first, head2);
        head2->position = kVtxFirst;
    }
    // The ring is closed after the head is settled, since an empty first list has only just
    // received it. The tail's position is written last, so it also corrects a second list of one
    // vertex, whose head was set above.
    tail2->next = Vtx_First(first);
    vtx_detail::setLast(first, tail2);
    first->count += added;
    tail2->position = first->count == 1 ? kVtxOnly : kVtxLast;
    return 0;
}

int Vtx_JoinAndFree(SList* first, SList* second)
{
    Vtx_Join(first, second);
    Node_FreeListHeader(second);
    return 0;
}

int Vtx_JoinFrontAndFree(SList* first, SList* second)
{
    if (!first || !second)
        return 0;
    // Joining in the opposite order puts the second's vertices in front, and the equal vertex
    // dropped at the seam is then the second's last. The combined header is copied back so the
    // caller's first stays valid.
    Vtx_Join(second, first);
    *first = *second;
    Node_FreeListHeader(second);
    return 0;
}

// Each repeat is unlinked with its predecessor at hand: the ring is singly linked, and finding it
// afresh for each repeat would make a long run of repeats quadratic.
void Vtx_DropRepeats(SList* list, Box* box)
{
    Vertex* prev = Vtx_First(list);
    if (!prev)
        return;
    // The box is grown in the same walk: a new outline is walked once, not once more for its box.
    Box kept = kGeomEmptyBox;
    Geom_BoxAddPoint(&kept, GeomPoint{prev->x, prev->y});
    for (Vertex* v = Vtx_Next(prev); v;) {
        // Comparison is with the last vertex kept, so a run of plain repeats shrinks to its first
        // one. The list's first vertex is never removed.
        if (v->flag != 0 || v->x != prev->x || v->y != prev->y) {
            Geom_BoxAddPoint(&kept, GeomPoint{v->x, v->y});
            prev = v;
            v = Vtx_Next(v);
            continue;
        }
        Vertex* next = Vtx_Next(v);
        if (next) {
            prev->next = next;
        } else {
            // When the last vertex goes, its predecessor takes over the closing link and the end
            // position; an inner removal leaves the positions alone.
            prev->next = Vtx_First(list);
            prev->position = prev == Vtx_First(list) ? kVtxOnly : kVtxLast;
            vtx_detail::setLast(list, prev);
        }
        --list->count;
        Vtx_Free(v);
        v = next;
    }
    if (box)
        *box = kept;
}

void Vtx_RemoveFlagged(SList** list, uint8_t flagValue)
{
    if (!list || !*list)
        return;
    SList* l = *list;
    SList kept = {};
    Vertex* v = Vtx_First(l);
    // The count bounds the walk because the last vertex links to the first, which may already be
    // freed.
    for (int n = l->count; v && n > 0; --n) {
        Vertex* next = v->next;
        if (v->flag == flagValue) {
            Vtx_Free(v);
        } else {
            if (kept.tail)
                static_cast<Vertex*>(kept.tail)->next = v;
            else
                kept.head = v;
            kept.tail = v;
            ++kept.count;
        }
        v = next;
    }
    *l = kept;
    vtx_detail::setPositions(l);
    // This applies even when nothing matched: a list that came in with one vertex is freed too.
    if (l->count < 2) {
        Vtx_FreeList(l, 1);
        *list = nullptr;
    }
}

SList* Vtx_ListFromBox(Box box)
{
    SList* list = Node_NewList();
    // The first corner is repeated to close the outline. Vertices are linked directly, without the
    // repeat check of Vtx_Append, so a box of zero width or height still gives five.
    const GeomPoint corners[] = {
        {box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    for (GeomPoint p : corners)
        Vtx_LinkLast(list, vtx_detail::newVertex(p.x, p.y, 0));
    return list;
}
