// Finding and collecting vertices and segments of LINE items (15, 16), polygon outlines (18, 20)
// and polygon voids (19, 21): on the draw layers in the layer editors, layer by layer in the
// panel's and the edited symbol's item lists, and in the item list of the part or aperture being
// edited (there without a void step: the void kinds search outlines). A segment is named by its
// first vertex and runs to the next; when the vertex kind of a pair is on too, a segment whose end
// lies in the box is reported as that vertex.
//
// State words: container the layer; cursor the item-reference entry (layer editors) or the list
// walked; object the void (layer editors) or the item (lists); vertex the vertex found; sub the
// segment's second vertex, or in the layered lists the void; kind the kind finally reported.
#include "core/app_workspace.h"
#include "picking/pick.h"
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
            SelItem* r = voids ? SelList_NewItem(selKindOf(found), Pick_EntryList(w, e), e->item, v, hit)
                               : SelList_NewItem(selKindOf(found), Pick_EntryList(w, e), e->item, hit, next);
            if (r)
                return r;
        }
    }
    Pick_ClearFindState(s);
    return nullptr;
}

// The hit of one item of a list: its own vertex list, or for the void kinds in a layered list
// its voids (the void going back through `voidItem`).
Vertex* listItemHit(Workspace* w, Item* item, Vertex* start, Box box, const PickFilter* f, int kind, bool voids,
                    Item** voidItem)
{
    *voidItem = nullptr;
    if (voids)
        return voidHit(w, item, voidItem, nullptr, box, f, kind);
    // Without a void step the void kinds search polygon outlines.
    const SList* list = eligibleVertices(w, item, box, f, isVoidKind(kind) ? kOutlineVertex : kind);
    return list ? Pick_VertexListHit(list, start, box, kind) : nullptr;
}

SelItem* listResult(PickFindState* s, const PickFilter* f, Box box, int kind, PickFindState at, Item* voidItem,
                    Vertex* hit)
{
    Vertex* next = nullptr;
    int found = Pick_SegmentEndToVertex(f, kind, box, &hit, &next);
    at.vertex = hit;
    at.kind = found;
    *s = at;
    SList* list = static_cast<SList*>(at.cursor);
    Item* item = static_cast<Item*>(at.object);
    if (isVoidKind(found))
        return SelList_NewItem(selKindOf(found), list, item, voidItem, hit);
    return SelList_NewItem(selKindOf(found), list, item, hit, next);
}

// The panel's or symbol's list, for each draw layer the items on it; a resume goes on with the
// item after the one found last.
SelItem* findInLayeredList(Workspace* w, Box box, PickFilter* f, SList* list, int kind)
{
    PickFindState* s = &f->iteration;
    auto* layer = static_cast<Layer*>(s->container);
    bool resume = s->kind != 0 && layer && s->cursor == list && Filt_HasDrawLayer(f, layer);
    Item* i = resume && s->object ? static_cast<Item*>(s->object)->next : Item_First(list);
    if (!resume)
        layer = Filt_FirstDrawLayer(f);
    bool voids = isVoidKind(kind);
    for (; layer; layer = Filt_NextDrawLayer(f, layer), i = Item_First(list))
        for (; i; i = i->next) {
            Item* v = nullptr;
            Vertex* hit = i->layer == layer ? listItemHit(w, i, nullptr, box, f, kind, voids, &v) : nullptr;
            if (!hit)
                continue;
            PickFindState at{layer, list, i, voids ? v : nullptr, nullptr, 0};
            if (SelItem* r = listResult(s, f, box, kind, at, v, hit))
                return r;
        }
    return nullptr;
}

// The part's graphic items or the aperture's items; a resume goes on in the item found last.
SelItem* findInList(Workspace* w, Box box, PickFilter* f, SList* list, int kind)
{
    PickFindState* s = &f->iteration;
    bool resume = s->kind != 0 && s->cursor == list && s->object;
    Item* i = resume ? static_cast<Item*>(s->object) : Item_First(list);
    Vertex* start = resume && s->vertex ? Vtx_Next(static_cast<Vertex*>(s->vertex)) : nullptr;
    if (resume && !start)
        i = i->next;
    for (; i; i = i->next, start = nullptr) {
        Item* v = nullptr;
        Vertex* hit = listItemHit(w, i, start, box, f, kind, false, &v);
        if (!hit)
            continue;
        if (SelItem* r = listResult(s, f, box, kind, PickFindState{nullptr, list, i, {}, {}, 0}, nullptr, hit))
            return r;
    }
    return nullptr;
}

SelItem* findInEditors(Workspace* w, Box box, PickFilter* f, int kind)
{
    if (SList* layered = Pick_LayeredList(w))
        return findInLayeredList(w, box, f, layered, kind);
    if (SList* list = Pick_EditedItemList(w))
        return findInList(w, box, f, list, kind);
    return nullptr;
}

SelItem* find(Workspace* w, Box box, PickFilter* f, int kind)
{
    return Pick_FindInContext(w, box, f, kind, findOnLayers, findInEditors);
}

// The candidates of a vertex collect in the current context: LINE items, or for kinds 18 and 19
// in the layer editors and the panel the polygons touching the window. The part and
// custom-aperture editors offer LINE items to every kind; the symbol editor to kind 15 only.
template <class Visit>
void eachCandidate(Workspace* w, Box box, PickFilter* f, int kind, Visit visit)
{
    if (!f)
        return;
    bool polygons = kind == kOutlineVertex || kind == kVoidVertex;
    auto offer = [&](SList* list, Item* item, bool poly) {
        if (!item || !Pick_ObjectLayerDcodeOk(w, f, item))
            return;
        int k = item->kind & kItemKindMask;
        if (poly ? k == kItemPolygon && Pick_ItemWindowTest(w, item, box, 1, 0) : k == kItemLine)
            visit(list, item, poly);
    };
    if (Pick_IsLayerEditor(w)) {
        for (Layer* layer = Filt_FirstDrawLayer(f); layer; layer = Filt_NextDrawLayer(f, layer))
            for (ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next)
                offer(Pick_EntryList(w, e), e->item, polygons);
    } else if (SList* layered = Pick_LayeredList(w)) {
        if (!Pick_IsPanelContext(w) && kind != kVertex)
            return;
        for (Layer* layer = Filt_FirstDrawLayer(f); layer; layer = Filt_NextDrawLayer(f, layer))
            for (Item* i = Item_First(layered); i; i = i->next)
                if (i->layer == layer)
                    offer(layered, i, polygons);
    } else if (SList* list = Pick_EditedItemList(w)) {
        for (Item* i = Item_First(list); i; i = i->next)
            offer(list, i, false);
    }
}

int collectVertices(Workspace* w, Box box, PickFilter* f, SelList* list, int kind)
{
    int count = 0;
    eachCandidate(w, box, f, kind, [&](SList* owner, Item* item, bool poly) {
        for (Vertex* v = Vtx_First(poly ? item->poly.outline : item->line.vertices); v; v = Vtx_Next(v))
            if (Geom_PointInBox(v->x, v->y, box)) {
                ++count;
                Sel_AppendOrRelease(list, SelList_NewItem(poly ? kSelPolyVertex : kSelVertex, owner, item, v, nullptr));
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
    return collectVertices(w, box, f, list, kVertex);
}

int Pick_CollectOutlineVertices(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    return collectVertices(w, box, f, list, kOutlineVertex);
}

int Pick_CollectSegments(Workspace* w, Box box, int crossing, int, PickFilter* f, SelList* list)
{
    int count = 0;
    eachCandidate(w, box, f, kSegment, [&](SList* owner, Item* item, bool) {
        for (Vertex* v = Vtx_First(item->line.vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
            Vertex* n = Vtx_Next(v);
            bool counts = Geom_SegmentInBox(v->x, v->y, n->x, n->y, box) ||
                          (crossing && Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box));
            if (counts && ++count)
                Sel_AppendOrRelease(list, SelList_NewItem(kSelSegment, owner, item, v, n));
        }
    });
    return count;
}

// The vertices of the voids of every polygon touching the window; polygons of type 1 keep no
// voids. In the part and custom-aperture editors the LINE vertices, as kind 15 gathers them.
int Pick_CollectVoidVertices(Workspace* w, Box box, int, int, PickFilter* f, SelList* list)
{
    if (Pick_EditedItemList(w) && !Pick_IsLayerEditor(w))
        return collectVertices(w, box, f, list, kVertex);
    int count = 0;
    eachCandidate(w, box, f, kVoidVertex, [&](SList* owner, Item* polygon, bool) {
        if (polygon->poly.polyType == kPolyFilled)
            return;
        for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
            for (Vertex* x = Vtx_First(v->poly.outline); x; x = Vtx_Next(x))
                if (Geom_PointInBox(x->x, x->y, box)) {
                    ++count;
                    Sel_AppendOrRelease(list, SelList_NewItem(kSelVoidVertex, owner, polygon, v, x));
                }
    });
    return count;
}
