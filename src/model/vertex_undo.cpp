// Vertex edits inside items with their journal entries, and the journal's replay of them.
#include <initializer_list>

#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/internal/vertex_ring.h"
#include "model/item.h"
#include "model/model_undo.h"
#include "model/vertex.h"

namespace {

// The journal kind of a vertex of the item: a line's path, a polygon's outline, or the outline of
// a void (a polygon with a parent). 0 for any other item: its vertices are not journalled.
int vertexKind(const Item* item, const Item* parent)
{
    if (!item)
        return 0;
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        return kUndoKindLineVertex;
    case kItemPolygon:
        return parent ? kUndoKindVoidVertex : kUndoKindPolygonVertex;
    default:
        return 0;
    }
}

// Null coincides with nothing, so missing neighbours can be passed in unchecked.
bool coincide(const Vertex* v, int32_t x, int32_t y) { return v && Geom_PointsNear(v->x, v->y, x, y, 1); }

} // namespace

Vertex* Vtx_PlaceNear(Workspace* w, SList*, Item* item, Item* parent, SList* list, Vertex* v, int32_t x,
                      int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    // A hit on the list's last vertex returns it with its flag untouched; the hits below overwrite
    // the flag.
    if (v && v == Vtx_Last(list) && coincide(v, x, y))
        return v;
    if (v) {
        for (Vertex* c : {Vtx_Prev(v), v, Vtx_Next(v)}) {
            if (coincide(c, x, y)) {
                c->flag = flag;
                return c;
            }
        }
    }
    Vertex* fresh = Vtx_InsertNear(list, v, x, y, flag);
    // Recorded after the insertion, because the predecessor is read from the new vertex's links.
    // Kind 0 skips the journal.
    if (int kind = vertexKind(item, parent))
        Undo_Record(w, kUndoOpInserted, kind, list, fresh, Vtx_Prev(fresh), item);
    return fresh;
}

Vertex* Vtx_DeleteFromItem(Workspace* w, SList*, Item* item, Item* parent, SList* list, Vertex* v)
{
    if (!list || !Vtx_Contains(list, v))
        return nullptr;
    // Read while v is still linked; the journal entry names the predecessor v had.
    Vertex* prev = Vtx_Prev(v);
    Vertex* next = vtx_detail::unlink(list, v);
    int kind = vertexKind(item, parent);
    // When the record is accepted, the journal keeps v; with kind 0 or a refused record nobody
    // else holds it, so it is freed here.
    if (!kind || !Undo_Record(w, kUndoOpRemoved, kind, list, v, prev, item))
        Vtx_Free(v);
    return next;
}

// Null before makes v the first vertex and null after makes it the last; the neighbours are taken
// as given, not searched for.
void Vtx_Relink(SList* list, Vertex* v, Vertex* before, Vertex* after)
{
    if (!list || !v)
        return;
    if (!Vtx_First(list)) {
        Vtx_LinkLast(list, v);
        return;
    }
    if (before) {
        before->next = v;
        // Adding B after a lone A turns A from only to first; the second half below then marks B
        // last and points it back to A.
        if (before->position == kVtxOnly)
            before->position = kVtxFirst;
        else if (before->position == kVtxLast)
            before->position = kVtxInner;
    } else {
        Vertex* oldFirst = Vtx_First(list);
        oldFirst->position = oldFirst->position == kVtxOnly ? kVtxLast : kVtxInner;
        // The last vertex must point at the new first one, or the ring would still close on the
        // old first.
        Vtx_Last(list)->next = v;
        vtx_detail::setFirst(list, v);
    }
    if (after) {
        v->next = after;
        v->position = before ? kVtxInner : kVtxFirst;
    } else {
        v->next = Vtx_First(list);
        v->position = kVtxLast;
        vtx_detail::setLast(list, v);
    }
    ++list->count;
}

// Works on the neighbours and the header alone: v keeps its own next and position, and it is not
// freed.
void Vtx_Unlink(SList* list, Vertex* v, Vertex* before, Vertex* after)
{
    if (!list || !v)
        return;
    // No neighbours means v was the sole vertex. Resetting the header also clears the count, so
    // the decrement at the end is skipped.
    if (!before && !after) {
        *list = SList{};
        return;
    }
    if (!before) {
        // With A and B, removing A leaves B as the only vertex, pointing at itself.
        after->position = after == Vtx_Last(list) ? kVtxOnly : kVtxFirst;
        // The ring closes over the removed first vertex.
        Vtx_Last(list)->next = after;
        vtx_detail::setFirst(list, after);
    } else if (after) {
        // Removing an inner vertex changes no other vertex's position, so only the link moves.
        before->next = after;
    } else {
        before->next = Vtx_First(list);
        before->position = before == Vtx_First(list) ? kVtxOnly : kVtxLast;
        vtx_detail::setLast(list, before);
    }
    --list->count;
}
