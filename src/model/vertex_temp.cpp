// The temporary vertex family: vertices and headers from the temporary heap, which may run short.
#include "core/mem_alloc.h"
#include "model/internal/vertex_ring.h"
#include "model/vertex.h"

// Builds, edits and frees vertex rings on the Mem_AllocFont heap, where an allocation can fail.
// Append and insert link a vertex only once newTempVertex has made it, so a failure returns null
// and leaves the list as it was. Records go back through Mem_FreeFont with the size they were
// allocated with.
Vertex* vtx_detail::newTempVertex(int32_t x, int32_t y, uint8_t flag)
{
    auto* v = static_cast<Vertex*>(Mem_AllocFont(sizeof(Vertex)));
    if (v && !VtxLink::Holds(v)) [[unlikely]] { // a link cannot address it: as if the heap were short
        Mem_FreeFont(v, sizeof(Vertex));
        v = nullptr;
    }
    if (v)
        *v = Vertex{x, y, flag, kVtxOnly, v};
    return v;
}

void Vtx_FreeTemp(Vertex* v)
{
    if (v)
        Mem_FreeFont(v, sizeof(Vertex));
}

SList* Vtx_NewTempList()
{
    auto* list = static_cast<SList*>(Mem_AllocFont(sizeof(SList)));
    if (list)
        *list = SList{};
    return list;
}

Vertex* Vtx_AppendTemp(SList* list, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    Vertex* last = Vtx_Last(list);
    // Only a flag 0 vertex is merged: appending (5, 5, 0) after a last vertex at (5, 5) returns
    // that vertex and adds nothing, so a non-null result need not be a new one.
    if (flag == 0 && last && last->x == x && last->y == y)
        return last;
    Vertex* v = vtx_detail::newTempVertex(x, y, flag);
    if (v)
        Vtx_LinkLast(list, v);
    return v;
}

Vertex* Vtx_InsertAfterTemp(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    if (!v || v == Vtx_Last(list))
        return Vtx_AppendTemp(list, x, y, flag);
    Vertex* fresh = vtx_detail::newTempVertex(x, y, flag);
    if (fresh)
        vtx_detail::linkAfter(list, v, fresh);
    return fresh;
}

Vertex* Vtx_RemoveTemp(SList* list, Vertex* v, int keep)
{
    if (!list || !Vtx_Contains(list, v))
        return nullptr;
    Vertex* next = vtx_detail::unlink(list, v);
    // With keep set, the unlinked vertex stays allocated and belongs to the caller.
    if (!keep)
        Vtx_FreeTemp(v);
    return next;
}

void Vtx_FreeTempList(SList* list)
{
    if (!list)
        return;
    Vertex* last = Vtx_Last(list);
    for (Vertex* v = Vtx_First(list); v;) {
        // The last vertex points back to the first, so the walk ends at last, not at null; next is
        // read before v is freed.
        Vertex* next = v == last ? nullptr : v->next;
        Vtx_FreeTemp(v);
        v = next;
    }
    Mem_FreeFont(list, sizeof(SList));
}
