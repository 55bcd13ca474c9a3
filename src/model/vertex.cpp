// Walking, reading and editing vertex lists one vertex at a time.
#include "model/vertex.h"

#include <initializer_list>

#include "core/mem_alloc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/internal/vertex_ring.h"

namespace {

// A null vertex gives false, so the results of Vtx_Prev and Vtx_Next can be passed in unchecked.
// With the tolerance of 1, (11, 9) coincides with (10, 10) but (12, 10) does not.
bool coincide(const Vertex* v, int32_t x, int32_t y) { return v && Geom_PointsNear(v->x, v->y, x, y, 1); }

// The vertex already there stands in for the point being inserted: it keeps its own coordinates
// and only its flag is overwritten, so the result may lie one unit from the point asked for.
Vertex* takeFlag(Vertex* v, uint8_t flag)
{
    v->flag = flag;
    return v;
}

} // namespace

// The new vertex is a valid ring of one, linked to itself, until a link function puts it in a
// list; no list count changes here.
Vertex* vtx_detail::newVertex(int32_t x, int32_t y, uint8_t flag)
{
    static_assert(sizeof(Vertex) == kMemNodeSize);
    auto* v = static_cast<Vertex*>(Mem_AllocNode());
    // Memory that a link cannot address is of no use to a vertex: as if memory had run out.
    if (!VtxLink::Holds(v)) [[unlikely]]
        Mem_OutOfMemory();
    *v = Vertex{x, y, flag, kVtxOnly, v};
    return v;
}

void Vtx_Free(Vertex* v)
{
    if (!v)
        return;
    Mem_FreeNode(v);
}

// The caller guarantees that v is in the list and fresh is in none. Only the end case touches the
// header's tail and the ring link, so it is left to Vtx_LinkLast; elsewhere fresh is always an
// inner vertex and no neighbour changes position.
void vtx_detail::linkAfter(SList* list, Vertex* v, Vertex* fresh)
{
    if (v == Vtx_Last(list)) {
        Vtx_LinkLast(list, fresh);
        return;
    }
    fresh->next = v->next;
    fresh->position = kVtxInner;
    v->next = fresh;
    ++list->count;
}

// Takes v out of the ring without freeing it; v must be in the list, which Vtx_Remove checks
// first. Afterwards v still holds its old link and position, so it must be linked again before
// anything walks from it.
Vertex* vtx_detail::unlink(SList* list, Vertex* v)
{
    // Both neighbours are found before any link changes, because Vtx_Prev goes round the intact
    // ring to find its answer.
    Vertex* next = Vtx_Next(v);
    Vertex* prev = Vtx_Prev(v);
    // Only the mark bit goes; the other bits stay, so 0xC1 becomes 0x41.
    v->flag &= static_cast<uint8_t>(~kVtxMark);
    if (v == Vtx_First(list)) {
        if (next) {
            // With two vertices the survivor is both first and last, so it becomes the only one,
            // and the next line links it to itself.
            next->position = next == Vtx_Last(list) ? kVtxOnly : kVtxFirst;
            Vtx_Last(list)->next = next;
            setFirst(list, next);
        } else {
            setFirst(list, nullptr);
            setLast(list, nullptr);
        }
    } else if (v == Vtx_Last(list)) {
        prev->next = Vtx_First(list);
        prev->position = prev == Vtx_First(list) ? kVtxOnly : kVtxLast;
        setLast(list, prev);
    } else {
        prev->next = next;
    }
    --list->count;
    return next;
}

// Rebuilds the position bytes and the closing link from head and tail alone, so callers may relink
// vertices freely first. The links from head must reach tail, or the walk does not end.
void vtx_detail::setPositions(SList* list)
{
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    if (!first)
        return;
    // The last vertex is left out of the loop and its old link is never followed; that link may
    // still lead to a vertex that was cut off or freed.
    for (Vertex* v = first; v != last; v = v->next)
        v->position = kVtxInner;
    first->position = kVtxFirst;
    last->position = first == last ? kVtxOnly : kVtxLast;
    last->next = first;
}

Vertex* Vtx_Next(const Vertex* v)
{
    return v && v->position != kVtxLast && v->position != kVtxOnly ? v->next : nullptr;
}

// The ring is singly linked, so the predecessor is found by going forward from v until a vertex
// links to it. The cost grows with the length of the list, which matters when this is called
// inside a loop.
Vertex* Vtx_Prev(const Vertex* v)
{
    if (!v || v->position == kVtxFirst || v->position == kVtxOnly)
        return nullptr;
    const Vertex* p = v;
    while (p->next != v)
        p = p->next;
    return const_cast<Vertex*>(p);
}

GeomPoint Vtx_GetPoint(const Vertex* v) { return v ? GeomPoint{v->x, v->y} : GeomPoint{0, 0}; }

void Vtx_GetPointAndFlag(const Vertex* v, GeomPoint* point, uint8_t* flag)
{
    if (point)
        *point = GeomPoint{v->x, v->y};
    if (flag)
        *flag = v->flag;
}

uint8_t Vtx_GetFlag(const Vertex* v) { return v ? v->flag : 0; }

Vertex* Vtx_PrevPointOf(const Vertex* v, GeomPoint* point, uint8_t* flag)
{
    Vertex* p = Vtx_Prev(v);
    if (p)
        Vtx_GetPointAndFlag(p, point, flag);
    return p;
}

Vertex* Vtx_NextPointOf(const Vertex* v, GeomPoint* point, uint8_t* flag)
{
    Vertex* n = Vtx_Next(v);
    if (n)
        Vtx_GetPointAndFlag(n, point, flag);
    return n;
}

int Vtx_ListCount(const SList* list) { return list ? list->count : -1; }

int Vtx_HasTeardrop(const Vertex* v) { return v && (v->flag & kVtxTeardrop) ? 1 : 0; }

int Vtx_Contains(const SList* list, const Vertex* v)
{
    if (!v)
        return 0;
    for (const Vertex* p = Vtx_First(list); p; p = Vtx_Next(p))
        if (p == v)
            return 1;
    return 0;
}

Box* Vtx_ListExtents(Box* out, const SList* list, const Vertex* from)
{
    if (!out)
        return nullptr;
    *out = Box{0, 0, 0, 0};
    if (!list || list->count < 2)
        return out;
    *out = kGeomEmptyBox;
    const Vertex* v = Vtx_First(list);
    // Vertices before the starting one are skipped by address, not by coordinates. If it is never
    // met, v ends null and the empty box stays as it is.
    if (from) {
        while (v && v != from)
            v = Vtx_Next(v);
    }
    for (; v; v = Vtx_Next(v))
        Geom_BoxAddPoint(out, GeomPoint{v->x, v->y});
    return out;
}

Vertex* Vtx_Set(Vertex* v, int32_t x, int32_t y, uint8_t flag)
{
    if (v) {
        v->x = x;
        v->y = y;
        v->flag = flag;
    }
    return v;
}

Vertex* Vtx_SetPoint(Vertex* v, int32_t x, int32_t y)
{
    if (v) {
        v->x = x;
        v->y = y;
    }
    return v;
}

Vertex* Vtx_SetFlag(Vertex* v, uint8_t flag)
{
    if (v)
        v->flag = flag;
    return v;
}

Vertex* Vtx_Offset(Vertex* v, int32_t dx, int32_t dy)
{
    if (v) {
        // The sum is formed in 64 bits, since two 32-bit values can overflow, and only then
        // brought back to 32 bits.
        v->x = Geom_Narrow(int64_t{v->x} + dx);
        v->y = Geom_Narrow(int64_t{v->y} + dy);
    }
    return v;
}

Vertex* Vtx_SetTeardrop(Vertex* v)
{
    if (v)
        v->flag |= kVtxTeardrop;
    return v;
}

Vertex* Vtx_Clone(const Vertex* v) { return v ? vtx_detail::newVertex(v->x, v->y, v->flag) : nullptr; }

Vertex* Vtx_Append(SList* list, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    Vertex* last = Vtx_Last(list);
    // Only an exact repeat is dropped, and only when the new point is plain; a flagged point is
    // always kept because its flag carries information.
    if (flag == 0 && last && last->x == x && last->y == y)
        return last;
    Vertex* v = vtx_detail::newVertex(x, y, flag);
    Vtx_LinkLast(list, v);
    return v;
}

int Vtx_AppendExtend(SList* list, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return -1;
    Vertex* last = Vtx_Last(list);
    // A flagged last vertex is never merged away or moved, here or below, so its flag stays at its
    // place.
    if (last && last->flag == 0 && coincide(last, x, y))
        return -1;
    // Two vertices are needed to give a direction. From (0, 0) and (5, 0), adding (9, 0) moves the
    // last vertex to (9, 0) and the count stays 2.
    if (list->count >= 2 && last->flag == 0) {
        Vertex* prev = Vtx_Prev(last);
        if (Geom_PointOnSegment(last->x, last->y, prev->x, prev->y, x, y) ||
            Geom_PointOnSegment(prev->x, prev->y, last->x, last->y, x, y)) {
            last->x = x;
            last->y = y;
            return 0;
        }
    }
    // An unflagged point equal to a flagged last vertex is not appended either.
    return Vtx_Append(list, x, y, flag) != last ? 1 : -1;
}

void Vtx_LinkLast(SList* list, Vertex* v)
{
    if (!list || !v)
        return;
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    if (!first) {
        v->next = v;
        v->position = kVtxOnly;
        vtx_detail::setFirst(list, v);
    } else {
        // The first vertex's position is set before the last one's is tested. In a list of one
        // they are the same vertex, which thus becomes first and is not turned into an inner one
        // below.
        first->position = kVtxFirst;
        last->next = v;
        if (last->position == kVtxLast)
            last->position = kVtxInner;
        v->next = first;
        v->position = kVtxLast;
    }
    vtx_detail::setLast(list, v);
    ++list->count;
}

Vertex* Vtx_InsertNear(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    if (!v || v == Vtx_Last(list))
        return Vtx_Append(list, x, y, flag);
    // The predecessor is tried first, then v, then the successor, and the first match takes the
    // flag. A missing neighbour is null and never matches.
    for (Vertex* c : {Vtx_Prev(v), v, Vtx_Next(v)})
        if (coincide(c, x, y))
            return takeFlag(c, flag);
    Vertex* fresh = vtx_detail::newVertex(x, y, flag);
    vtx_detail::linkAfter(list, v, fresh);
    return fresh;
}

Vertex* Vtx_InsertBefore(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag)
{
    if (!list)
        return nullptr;
    if (!Vtx_First(list))
        return Vtx_Append(list, x, y, flag);
    if (!v)
        v = Vtx_First(list);
    Vertex* q = Vtx_Prev(v);
    if (q && coincide(q, x, y))
        return takeFlag(q, flag);
    if (q && coincide(v, x, y))
        return takeFlag(v, flag);
    Vertex* fresh = vtx_detail::newVertex(x, y, flag);
    fresh->next = v;
    // The old vertex gives up its place at the front: an only vertex becomes the last, a first one
    // becomes inner. Inner and last vertices keep their position.
    if (v->position == kVtxOnly)
        v->position = kVtxLast;
    else if (v->position == kVtxFirst)
        v->position = kVtxInner;
    if (q) {
        q->next = fresh;
        fresh->position = kVtxInner;
    } else {
        // Without a predecessor the new vertex opens the list, so the last vertex must link to it
        // to keep the ring closed.
        Vtx_Last(list)->next = fresh;
        fresh->position = kVtxFirst;
        vtx_detail::setFirst(list, fresh);
    }
    ++list->count;
    return fresh;
}

Vertex* Vtx_Remove(SList* list, Vertex* v, int keep)
{
    // The membership walk protects the ring and the count from a vertex of another list, at a cost
    // that grows with the list's length.
    if (!list || !Vtx_Contains(list, v))
        return nullptr;
    Vertex* next = vtx_detail::unlink(list, v);
    if (!keep)
        Vtx_Free(v);
    return next;
}

// Compacts the list in place: kept vertices are chained behind tail while the walk runs ahead. One
// pass replaces repeated Vtx_Remove calls, each of which would walk the list again.
int32_t Vtx_RemoveMarkedPlaces(SList* list, const uint8_t* drop, int32_t n)
{
    if (!list || !drop)
        return 0;
    Vertex* first = nullptr;
    Vertex* tail = nullptr;
    int32_t kept = 0, removed = 0, place = 0;
    for (Vertex* v = Vtx_First(list); v; ++place) {
        // The successor is read first, because v may be freed below. The old position bytes still
        // end the walk correctly, as they are not rewritten until it is over.
        Vertex* next = Vtx_Next(v);
        if (place < n && drop[place]) {
            Vtx_Free(v);
            ++removed;
        } else {
            if (tail)
                tail->next = v;
            else
                first = v;
            tail = v;
            ++kept;
        }
        v = next;
    }
    if (removed == 0)
        return 0;
    // When everything was dropped, both ends are null and the count is 0, an empty list that
    // setPositions leaves alone.
    vtx_detail::setFirst(list, first);
    vtx_detail::setLast(list, tail);
    list->count = kept;
    vtx_detail::setPositions(list);
    return removed;
}

bool Vtx_AllInLine(const SList* list)
{
    const Vertex* first = Vtx_First(list);
    const Vertex* other = first;
    // A direction needs two different points, so leading repeats of the first are skipped. For (0,
    // 0), (0, 0), (4, 0), (9, 0) the line runs through (0, 0) and (4, 0), and just (9, 0) is left
    // to test.
    while (other && other->x == first->x && other->y == first->y)
        other = Vtx_Next(other);
    if (!other)
        return true;
    const GeomPoint a{first->x, first->y}, b{other->x, other->y};
    for (const Vertex* v = Vtx_Next(other); v; v = Vtx_Next(v))
        if (Geom_TurnSign(a, b, GeomPoint{v->x, v->y}) != 0)
            return false;
    return true;
}
