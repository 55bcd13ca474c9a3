// Finding and collecting vertices and segments of LINE items (15, 16) and polygon outlines (18,
// 20) on the draw layers. A segment is named by its first vertex and runs to the next; when the
// vertex kind of a pair is on too, a segment whose end lies in the box is reported as that vertex.
//
// State words: container the layer, cursor the item-reference entry, vertex the vertex found,
// sub the segment's second vertex (null for a vertex result); kind the kind finally reported.
#include "app/core/app_workspace.h"
#include "display/input/pick.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/vertex.h"

namespace {

constexpr int kVertex = 15, kSegment = 16, kOutlineVertex = 18, kVoidVertex = 19, kOutlineSegment = 20,
              kVoidSegment = 21;

bool isSegmentKind(int k) { return k == kSegment || k == kOutlineSegment || k == kVoidSegment; }
bool isVoidKind(int k) { return k == kVoidVertex || k == kVoidSegment; }
int vertexKindOf(int k)
{
    return k == kSegment ? kVertex : k == kOutlineSegment ? kOutlineVertex : k == kVoidSegment ? kVoidVertex : k;
}

int32_t selKindOf(int k)
{
    switch (k) {
    case kVertex:
        return kSelVertex;
    case kSegment:
        return kSelSegment;
    case kOutlineVertex:
        return kSelPolyVertex;
    case kVoidVertex:
        return kSelVoidVertex;
    case kVoidSegment:
        return kSelVoidSegment;
    default:
        return kSelPolySegment;
    }
}

// The vertex list the kind searches in the item, or null when the item is not eligible.
const SList* eligibleVertices(Workspace* w, const Item* item, Box box, const PickFilter* f, int kind)
{
    int itemKind = item->kind & kItemKindMask;
    if (!Pick_ObjectLayerDcodeOk(w, f, item))
        return nullptr;
    if (kind == kVertex || kind == kSegment)
        return itemKind == kItemLine && Geom_BoxesOverlap(item->box, box) ? item->line.vertices : nullptr;
    if (itemKind != kItemPolygon || item->poly.polyType != kPolyPlain)
        return nullptr;
    Box e{};
    return Geom_BoxesOverlap(*Item_Extents(&e, w, item), box) ? item->poly.outline : nullptr;
}

// Where a layer-editor walk resumes; false with no draw layer (state cleared). The void kinds
// resume in the recorded void (state word 2), then in the next void of the same polygon.
bool resumePoint(PickFindState* s, const PickFilter* f, Layer** layer, ItemRef** e, Vertex** start, Item** voidItem)
{
    *start = nullptr;
    *voidItem = nullptr;
    *layer = static_cast<Layer*>(s->container);
    if (s->kind == 0 || !*layer || !Filt_HasDrawLayer(f, *layer)) {
        *layer = Filt_FirstDrawLayer(f);
        *e = *layer ? Item_FirstRef((*layer)->itemRefs) : nullptr;
        if (!*layer)
            Pick_ClearFindState(s);
        return *layer != nullptr;
    }
    *e = static_cast<ItemRef*>(s->cursor);
    *start = s->vertex ? Vtx_Next(static_cast<Vertex*>(s->vertex)) : nullptr;
    Item* lastVoid = static_cast<Item*>(s->object);
    if (*start)
        *voidItem = lastVoid;
    else if (lastVoid && lastVoid->next)
        *voidItem = lastVoid->next;
    else if (*e)
        *e = (*e)->next;
    return true;
}

// The first hit in the polygon's voids from `*voidItem` (the first void when null); the start
// vertex applies to that void only. The void holding the hit goes back through `voidItem`.
Vertex* voidHit(Workspace* w, Item* polygon, Item** voidItem, Vertex* start, Box box, const PickFilter* f, int kind)
{
    Box e{};
    if ((polygon->kind & kItemKindMask) != kItemPolygon || polygon->poly.polyType != kPolyPlain ||
        !Geom_BoxesOverlap(*Item_Extents(&e, w, polygon), box))
        return nullptr;
    if (kind == kVoidSegment && !Pick_ObjectLayerDcodeOk(w, f, polygon))
        return nullptr;
    for (Item* v = *voidItem ? *voidItem : Item_First(polygon->poly.voids); v; v = v->next, start = nullptr) {
        const SList* list = kind == kVoidSegment ? v->poly.outline : eligibleVertices(w, v, box, f, kOutlineVertex);
        if (Vertex* hit = list ? Pick_VertexListHit(list, start, box, kind) : nullptr) {
            *voidItem = v;
            return hit;
        }
    }
    return nullptr;
}

SelItem* findOnLayers(Workspace* w, Box box, PickFilter* f, int kind)
{
    PickFindState* s = &f->iteration;
    Layer* layer = nullptr;
    ItemRef* e = nullptr;
    Vertex* start = nullptr;
    Item* v = nullptr;
    if (!resumePoint(s, f, &layer, &e, &start, &v))
        return nullptr;
    bool voids = isVoidKind(kind);
    for (; layer; layer = Filt_NextDrawLayer(f, layer), e = layer ? Item_FirstRef(layer->itemRefs) : nullptr) {
        for (; e; e = e->next, start = nullptr, v = nullptr) {
            Vertex* hit = nullptr;
            if (e->item && voids) {
                hit = voidHit(w, e->item, &v, start, box, f, kind);
            } else if (e->item) {
                const SList* list = eligibleVertices(w, e->item, box, f, kind);
                hit = list ? Pick_VertexListHit(list, start, box, kind) : nullptr;
            }
            if (!hit)
                continue;
            Vertex* next = nullptr;
            int found = Pick_SegmentEndToVertex(f, kind, box, &hit, &next);
            *s = PickFindState{layer, e, v, next, hit, found};
            SelItem* r = voids ? Sel_NewItem(selKindOf(found), Pick_EntryList(w, e), e->item, v, hit)
                               : Sel_NewItem(selKindOf(found), Pick_EntryList(w, e), e->item, hit, next);
            if (r)
                return r;
        }
    }
    Pick_ClearFindState(s);
    return nullptr;
}

SelItem* find(Workspace* w, Box box, PickFilter* f, int kind)
{
    return Pick_FindInLayerEditors(w, box, f, kind, findOnLayers);
}

// Walks the LINE items (or, for kind 18, the polygons touching the window) of the draw layers.
template <class Visit>
void eachCandidate(Workspace* w, Box box, PickFilter* f, bool polygons, Visit visit)
{
    if (!f || !Pick_IsLayerEditor(w))
        return;
    for (Layer* layer = Filt_FirstDrawLayer(f); layer; layer = Filt_NextDrawLayer(f, layer))
        for (ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next) {
            Item* item = e->item;
            if (!item || !Pick_ObjectLayerDcodeOk(w, f, item))
                continue;
            int k = item->kind & kItemKindMask;
            if (polygons ? k == kItemPolygon && Pick_ItemWindowTest(w, item, box, 1, 0) : k == kItemLine)
                visit(Pick_EntryList(w, e), item, polygons ? item->poly.outline : item->line.vertices);
        }
}

int collectVertices(Workspace* w, Box box, PickFilter* f, SelList* list, bool polygons)
{
    int count = 0;
    eachCandidate(w, box, f, polygons, [&](SList* owner, Item* item, const SList* vertices) {
        for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
            if (Geom_PointInBox(v->x, v->y, box)) {
                ++count;
                Sel_AppendOrRelease(list, Sel_NewItem(polygons ? kSelPolyVertex : kSelVertex, owner, item, v, nullptr));
            }
    });
    return count;
}

} // namespace

Vertex* Pick_VertexListHit(const SList* vertices, Vertex* start, Box box, int kind)
{
    bool segments = isSegmentKind(kind);
    if (!segments && kind != kVertex && kind != kOutlineVertex && kind != kVoidVertex)
        return nullptr;
    for (Vertex* v = start ? start : Vtx_First(vertices); v; v = Vtx_Next(v)) {
        Vertex* n = Vtx_Next(v);
        if (segments ? n && Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box) : Geom_PointInBox(v->x, v->y, box))
            return v;
    }
    return nullptr;
}

int Pick_VertexKindsOn(const PickFilter* f)
{
    return (Filt_AcceptsKind(f, kSegment) && Filt_AcceptsKind(f, kVertex)) ||
                   (Filt_AcceptsKind(f, kOutlineSegment) && Filt_AcceptsKind(f, kOutlineVertex)) ||
                   (Filt_AcceptsKind(f, kVoidSegment) && Filt_AcceptsKind(f, kVoidVertex))
               ? 1
               : 0;
}

int Pick_SegmentEndToVertex(const PickFilter* f, int kind, Box box, Vertex** vertex, Vertex** next)
{
    *next = nullptr;
    if (!isSegmentKind(kind) || !*vertex)
        return kind;
    *next = Vtx_Next(*vertex);
    if (!Pick_VertexKindsOn(f))
        return kind;
    if (Geom_PointInBox((*vertex)->x, (*vertex)->y, box)) {
        *next = nullptr;
        return vertexKindOf(kind);
    }
    if (*next && Geom_PointInBox((*next)->x, (*next)->y, box)) {
        *vertex = *next;
        *next = nullptr;
        return vertexKindOf(kind);
    }
    return kind;
}

SelItem* Pick_FindVertex(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kVertex); }
SelItem* Pick_FindSegment(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kSegment); }
SelItem* Pick_FindOutlineVertex(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kOutlineVertex); }
SelItem* Pick_FindOutlineSegment(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kOutlineSegment); }
SelItem* Pick_FindVoidVertex(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kVoidVertex); }
SelItem* Pick_FindVoidSegment(Workspace* w, Box box, PickFilter* f) { return find(w, box, f, kVoidSegment); }

int Pick_CollectVertices(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectVertices(w, box, f, list, false);
}

int Pick_CollectOutlineVertices(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectVertices(w, box, f, list, true);
}

int Pick_CollectSegments(Workspace* w, Box box, int crossing, int, PickFilter* f, SelList* list)
{
    int count = 0;
    eachCandidate(w, box, f, false, [&](SList* owner, Item* item, const SList* vertices) {
        for (Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
            Vertex* n = Vtx_Next(v);
            bool counts = Geom_SegmentInBox(v->x, v->y, n->x, n->y, box) ||
                          (crossing && Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box));
            if (counts && ++count)
                Sel_AppendOrRelease(list, Sel_NewItem(kSelSegment, owner, item, v, n));
        }
    });
    return count;
}

// The vertices of the voids of every polygon touching the window; polygons of type 1 keep no voids.
int Pick_CollectVoidVertices(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    int count = 0;
    eachCandidate(w, box, f, true, [&](SList* owner, Item* polygon, const SList*) {
        if (polygon->poly.polyType == kPolyFilled)
            return;
        for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
            for (Vertex* x = Vtx_First(v->poly.outline); x; x = Vtx_Next(x))
                if (Geom_PointInBox(x->x, x->y, box)) {
                    ++count;
                    Sel_AppendOrRelease(list, Sel_NewItem(kSelVoidVertex, owner, polygon, v, x));
                }
    });
    return count;
}
