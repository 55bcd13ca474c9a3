// Selection-list operations, highlighting and snap points of selected objects.
#include "picking/sel_list.h"

#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

// Edits selection lists, switches highlighting, and finds the snap point of the object behind an
// item. An item's kind decides which slots of its data array hold the object, so both highlighting
// and snapping switch on the kind before they cast. The highlight is one bit in the object, shared
// by all items that name it, and the snap functions read that bit back to choose between
// kSelSnapped and kSelSnappedLit. Kinds without a case here go on to Sel_SetRecordHighlight and
// Sel_NearestOnRecord.
constexpr uint8_t kMark = 0x80;

void setBit(uint8_t* flags, int on)
{
    if (on)
        *flags = uint8_t(*flags | kMark);
    else
        *flags = uint8_t(*flags & ~kMark);
}

void clearVertexMarks(const SList* vertices)
{
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        v->flag = uint8_t(v->flag & ~kMark);
}

// Null for kinds without a vertex chain, such as circles and texts. The kind is masked before
// comparing because the same byte carries the highlight in bit 7.
const SList* outlineOf(const Item* item)
{
    int k = item->kind & kItemKindMask;
    return k == kItemLine ? item->line.vertices : k == kItemPolygon ? item->poly.outline : nullptr;
}

// Switching off also clears bit 7 of every outline vertex, so that no vertex or segment stays lit
// on an item that is dark. Switching on touches the item's own byte only.
void setItemMark(Item* item, int on)
{
    setBit(&item->kind, on);
    if (!on)
        clearVertexMarks(outlineOf(item));
}

int markedAnswer(bool marked) { return marked ? kSelSnappedLit : kSelSnapped; }

bool vertexLit(const Vertex* v) { return v && (v->flag & kMark); }

// Circle: the point at the radius towards (x, y); the centre itself when they coincide.
GeomPoint circlePointTowards(int32_t cx, int32_t cy, int32_t r, int32_t x, int32_t y)
{
    int32_t d = Geom_Distance(cx, cy, x, y);
    if (d == 0)
        return GeomPoint{x, y};
    GeomPoint p{};
    Geom_PointFromEnd(x, y, cx, cy, d, r, &p);
    return p;
}

// Circles, arcs and texts give a point however far away (x, y) is; lines and polygons answer
// kSelNoSnap when nothing meets the range box.
int nearestOnObject(int32_t x, int32_t y, int32_t range, const Item* item, GeomPoint* out)
{
    bool marked = (item->kind & kMark) != 0;
    switch (item->kind & kItemKindMask) {
    case kItemLine: {
        // The vertex search sees vertex bits only, so a plain snap on a line that is itself
        // highlighted is raised to kSelSnappedLit here. A kSelNoSnap passes through unchanged.
        int r = Sel_NearestOnVertices(x, y, range, item->line.vertices, out);
        return r == kSelSnapped && marked ? kSelSnappedLit : r;
    }
    // A filled circle snaps to its centre, an open one to the point of its ring on the side of (x,
    // y).
    case kItemCircle:
        *out = item->fill ? GeomPoint{item->circle.cx, item->circle.cy}
                          : circlePointTowards(item->circle.cx, item->circle.cy, item->circle.radius, x, y);
        return markedAnswer(marked);
    case kItemArc: {
        Box b{};
        Geom_BoxAroundPoint(&b, x, y, range);
        // The start point wins over the end point when both are in the range box; the point at the
        // radius is used only when neither is.
        const ItemArcTail& a = item->arc;
        *out = Geom_PointInBox(a.sx, a.sy, b)   ? GeomPoint{a.sx, a.sy}
               : Geom_PointInBox(a.ex, a.ey, b) ? GeomPoint{a.ex, a.ey}
                                                : circlePointTowards(a.cx, a.cy, a.radius, x, y);
        return markedAnswer(marked);
    }
    case kItemText:
        *out = GeomPoint{item->text.sx, item->text.sy};
        return kSelSnappedLit;
    case kItemPolygon: {
        int r = Sel_NearestOnVertices(x, y, range, item->poly.outline, out);
        // Voids are tried only after the outline gave nothing, and the first void that answers
        // ends the search.
        for (const Item* v = Item_First(item->poly.voids); r == kSelNoSnap && v; v = v->next)
            r = Sel_NearestOnVertices(x, y, range, v->poly.outline, out);
        return r;
    }
    default:
        return kSelNoSnap;
    }
}

int nearestOnSegment(int32_t x, int32_t y, const Vertex* a, const Vertex* b, GeomPoint* out)
{
    if (!a || !b)
        return kSelNoSnap;
    // No range is tested here: the caller has either found the segment in range already or wants
    // its nearest point at any distance. One lit end is enough for a lit answer.
    Geom_PointSegmentDistance(x, y, a->x, a->y, b->x, b->y, 1, out);
    return markedAnswer(vertexLit(a) || vertexLit(b));
}

// The flag byte whose bit 7 highlights the pin, component, net, pad or via behind an item; null
// for other kinds and for an item without its object.
uint8_t* markByte(const SelItem* item)
{
    void* const* d = item->data;
    switch (item->kind) {
    case 2:
    case kSelPin:
        return d[1] ? &static_cast<Pin*>(d[1])->flags : nullptr;
    case kSelComponent:
        return d[0] ? &static_cast<PlacedComp*>(d[0])->mark : nullptr;
    case kSelNet:
        return d[0] ? &static_cast<Net*>(d[0])->flags : nullptr;
    case kSelNode:
        return d[0] ? &static_cast<NetNode*>(d[0])->flags : nullptr;
    case 35:
        return d[1] ? &static_cast<NetNode*>(d[1])->flags : nullptr;
    case kSelVia:
        return d[1] ? &static_cast<Via*>(d[1])->flags : nullptr;
    default:
        return nullptr;
    }
}

// A void vertex (word 4) or the segment starting at it: its vertices' bit 7 and, when the last
// vertex of the void's outline is lit, its first (the closing vertex); the polygon's mark on,
// every void vertex's bit off when clearing. In the part editors the outline stands for the void.
void setVoidHighlight(const SelItem* item, int on)
{
    void* const* d = item->data;
    auto* polygon = static_cast<Item*>(d[1]);
    auto* voidItem = static_cast<Item*>(d[2]);
    const SList* outline = voidItem ? voidItem->poly.outline : polygon ? outlineOf(polygon) : nullptr;
    auto* v = static_cast<Vertex*>(d[3]);
    Vertex* ends[2] = {v, item->kind == kSelVoidSegment && v ? Vtx_Next(v) : nullptr};
    for (Vertex* e : ends) {
        if (!e)
            continue;
        setBit(&e->flag, on);
        // With an outline v0 to v4 whose v4 closes it, the segment starting at v3 has the ends v3
        // and v4. As v4 is the last vertex, v0 gets the same bit.
        if (e == Vtx_Last(outline))
            if (Vertex* first = Vtx_First(outline))
                setBit(&first->flag, on);
    }
    // Switching on lights the polygon for a void vertex but not for a void segment; switching off
    // clears the polygon's mark for both.
    if (polygon && (on ? item->kind == kSelVoidVertex : true))
        setBit(&polygon->kind, on);
    if (!on)
        clearVertexMarks(outline);
}

} // namespace

// The item is handed over in either case: the list holds it afterwards, or it has been released.
// After a null answer the caller must not use it again.
SelItem* Sel_AppendOrRelease(SelList* list, SelItem* item)
{
    if (!item)
        return nullptr;
    if (!list) {
        SelList_ReleaseItem(item);
        return nullptr;
    }
    SelList_Append(list, item);
    return item;
}

// The item is unlinked but not released, so it now belongs to the caller. Null when the list is
// null or empty.
SelItem* Sel_RemoveFirst(SelList* list)
{
    SelItem* first = list ? list->first : nullptr;
    if (first)
        SelList_Unlink(list, first);
    return first;
}

SelItem* Sel_FindItem(const SelList* list, const SelItem* probe)
{
    for (SelItem* i = list ? list->first : nullptr; i; i = i->next)
        if (SelList_ItemsEqual(i, probe))
            return i;
    return nullptr;
}

int Sel_SetMark(SelItem* item, int value)
{
    if (!item)
        return 0;
    item->mark = value ? 1 : 0;
    return 1;
}

void Sel_MarkItem(SelItem* item) { Sel_SetMark(item, 1); }
void Sel_UnmarkItem(SelItem* item) { Sel_SetMark(item, 0); }

int Sel_DropMarked(SelList* list)
{
    int dropped = 0;
    SelItem* i = list ? list->first : nullptr;
    while (i) {
        SelItem* next = i->next;
        if (i->mark) {
            // The highlight has to go first, while the item still leads to its object. The next
            // pointer was read earlier because unlinking and releasing end the item's use as a
            // link.
            Sel_UnhighlightItem(i);
            SelList_Unlink(list, i);
            SelList_ReleaseItem(i);
            dropped = 1;
        }
        i = next;
    }
    return dropped;
}

// Splices the whole chain in constant time and keeps its order, leaving marks and highlights
// alone. The two lists must be different, since the source's ends are set to null at the end. An
// empty source counts as success.
int Sel_MoveAll(SelList* source, SelList* destination)
{
    if (!destination)
        return 0;
    if (!source || !source->first)
        return 1;
    if (destination->last)
        destination->last->next = source->first;
    else
        destination->first = source->first;
    destination->last = source->last;
    source->first = source->last = nullptr;
    return 1;
}

int Sel_MoveKind(SelList* source, SelList* destination, int32_t kind)
{
    if (!source || !destination)
        return 0;
    int count = 0;
    SelItem* i = source->first;
    while (i) {
        // Read before the move, because appending makes the item the tail of the other list and
        // its next pointer no longer leads through the source.
        SelItem* next = i->next;
        if (i->kind == kind) {
            SelList_Unlink(source, i);
            SelList_Append(destination, i);
            ++count;
        }
        i = next;
    }
    return count;
}

int Sel_SetItemHighlight(SelItem* item, int on)
{
    if (!item)
        return 0;
    void* const* d = item->data;
    // Kinds with a single flag byte are finished here. A null can also mean a known kind whose
    // object is absent; such an item goes on through the switch below.
    if (uint8_t* flags = markByte(item)) {
        setBit(flags, on);
        return 1;
    }
    switch (item->kind) {
    case kSelObject:
    case 15:
    case 16:
    case 17:
        if (Item* i = static_cast<Item*>(d[1]))
            setItemMark(i, on);
        return 1;
    // Nothing is lit for this kind, yet it counts as handled so that highlighting a whole list
    // does not stop at it.
    case 8:
        return 1;
    case kSelVertex:
    case kSelPolyVertex:
        if (Vertex* v = static_cast<Vertex*>(d[2]))
            setBit(&v->flag, on);
        if (Item* i = static_cast<Item*>(d[1])) {
            // In an outline that is not a line, the last vertex closes the shape, so the first one
            // takes the same bit. A line's two ends are separate points and are left independent.
            if ((i->kind & kItemKindMask) != kItemLine && d[2] == Vtx_Last(outlineOf(i)))
                if (Vertex* first = Vtx_First(outlineOf(i)))
                    setBit(&first->flag, on);
            // A picked vertex lights its whole item too. Switching off clears all the item's
            // vertex bits, including those set through other selection items.
            setItemMark(i, on);
        }
        return 1;
    case kSelSegment:
    case kSelPolySegment:
        if (d[2])
            setBit(&static_cast<Vertex*>(d[2])->flag, on);
        if (d[3])
            setBit(&static_cast<Vertex*>(d[3])->flag, on);
        // Switching on lights just the two ends and leaves the item's own mark as it was;
        // switching off clears that mark and every vertex bit of the item.
        if (!on && d[1])
            setItemMark(static_cast<Item*>(d[1]), 0);
        return 1;
    case kSelVoidVertex:
    case kSelVoidSegment:
        setVoidHighlight(item, on);
        return 1;
    default:
        return Sel_SetRecordHighlight(item, on);
    }
}

int Sel_HighlightItem(SelItem* item) { return Sel_SetItemHighlight(item, 1); }
int Sel_UnhighlightItem(SelItem* item) { return Sel_SetItemHighlight(item, 0); }

namespace {
int highlightAll(SelList* list, int on)
{
    if (!list || !list->first)
        return 0;
    // There is no rollback: when an item is not handled, those before it keep their new state and
    // those after it keep their old one.
    for (SelItem* i = list->first; i; i = i->next)
        if (!Sel_SetItemHighlight(i, on))
            return 0;
    return 1;
}
} // namespace

int Sel_HighlightAll(SelList* list) { return highlightAll(list, 1); }
int Sel_UnhighlightAll(SelList* list) { return highlightAll(list, 0); }

// The first vertex or segment in outline order that meets the range box wins, not the nearest.
int Sel_NearestOnVertices(int32_t x, int32_t y, int32_t range, const SList* vertices, GeomPoint* out)
{
    const Vertex* v = Vtx_First(vertices);
    if (!v || !out)
        return kSelNoSnap;
    Box b{};
    Geom_BoxAroundPoint(&b, x, y, range);
    // The first vertex is tested apart because the loop starts at the second; this also lets a
    // chain of one vertex answer.
    if (Geom_PointInBox(v->x, v->y, b)) {
        *out = GeomPoint{v->x, v->y};
        return markedAnswer(vertexLit(v));
    }
    for (const Vertex* n = Vtx_Next(v); n; v = n, n = Vtx_Next(n)) {
        // The vertex is tested before the segment leading to it, so corners win. From (0, 0) to
        // (100, 0) with a box of 93 to 103 by -2 to 8 around (98, 3), the answer is (100, 0), not
        // (98, 0) on the segment.
        if (Geom_PointInBox(n->x, n->y, b)) {
            *out = GeomPoint{n->x, n->y};
            return markedAnswer(vertexLit(n));
        }
        if (Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, b))
            return nearestOnSegment(x, y, v, n, out);
    }
    return kSelNoSnap;
}

// Range matters only for objects, voids and the kinds passed on to Sel_NearestOnRecord. The other
// kinds answer their own point, or the nearest point of their segment, at any distance.
int Sel_NearestPoint(Workspace*, int32_t x, int32_t y, int32_t range, const SelItem* item, GeomPoint* out)
{
    if (!item || !out)
        return kSelNoSnap;
    void* const* d = item->data;
    switch (item->kind) {
    case kSelObject:
        return d[1] ? nearestOnObject(x, y, range, static_cast<const Item*>(d[1]), out) : kSelNoSnap;
    case kSelComponent: {
        const PlacedComp* c = static_cast<const PlacedComp*>(d[0]);
        *out = GeomPoint{c->x, c->y};
        return markedAnswer(c->mark & kMark);
    }
    case kSelPin: {
        const PlacedComp* c = static_cast<const PlacedComp*>(d[0]);
        const Pin* p = static_cast<const Pin*>(d[1]);
        *out = GeomPoint{p->x, p->y};
        // Pin coordinates are relative to the component, so they are mapped before use as a snap
        // point. A lit component makes its pins answer as lit, whatever their own flag.
        XfPoint_ComponentPointToWorld(c, out);
        return markedAnswer((c->mark & kMark) || (p->flags & kMark));
    }
    case kSelNode: {
        const NetNode* n = static_cast<const NetNode*>(d[0]);
        *out = GeomPoint{n->x, n->y};
        return markedAnswer(n->flags & kMark);
    }
    case kSelVia: {
        const Via* v = static_cast<const Via*>(d[1]);
        *out = GeomPoint{v->x, v->y};
        return markedAnswer(v->flags & kMark);
    }
    case kSelVertex:
    case kSelPolyVertex:
    case kSelVoidVertex: {
        const Vertex* v = static_cast<const Vertex*>(item->kind == kSelVoidVertex ? d[3] : d[2]);
        if (!v)
            return kSelNoSnap;
        *out = GeomPoint{v->x, v->y};
        return markedAnswer(vertexLit(v));
    }
    case kSelSegment:
    case kSelPolySegment:
        return nearestOnSegment(x, y, static_cast<const Vertex*>(d[2]), static_cast<const Vertex*>(d[3]), out);
    case kSelVoidSegment: {
        // A void segment stores its starting vertex only; the other end is the next vertex in the
        // outline, and without one there is no snap.
        auto* start = static_cast<const Vertex*>(d[3]);
        return nearestOnSegment(x, y, start, start ? Vtx_Next(start) : nullptr, out);
    }
    case kSelPartPin: {
        const Pin* p = static_cast<const Pin*>(d[1]);
        if (!p)
            return kSelNoSnap;
        *out = GeomPoint{p->x, p->y};
        return markedAnswer(p->flags & kMark);
    }
    case kSelVoid:
        if (!d[2])
            return kSelNoSnap;
        return Sel_NearestOnVertices(x, y, range, static_cast<const Item*>(d[2])->poly.outline, out);
    default:
        return Sel_NearestOnRecord(x, y, range, item, out);
    }
}

void Sel_SnapCursorToItem(Workspace* w, int32_t x, int32_t y, int32_t range, const SelItem* item)
{
    GeomPoint p{};
    int r = Sel_NearestPoint(w, x, y, range, item, &p);
    // Without a snap point p is still zero, so returning here keeps the cursor from jumping to the
    // origin.
    if (r != kSelSnapped && r != kSelSnappedLit)
        return;
    Cur_SetPosition(w, p);
    Cur_ShowPosition(w);
}
