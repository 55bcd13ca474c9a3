// Marks, tags, ids, owners, snap points and comparisons of items and item lists.
#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/net_node.h"

namespace {

// The snap probe of a polygon starts this far across its longest (or first long enough) edge and
// gives up within this distance of the edge's midpoint.
constexpr int32_t kSnapEdgeLength = 25400;
constexpr int32_t kSnapProbe = 12700;
constexpr int32_t kSnapGiveUp = 10;

bool nearPoint(GeomPoint a, GeomPoint b) { return Geom_PointsNear(a.x, a.y, b.x, b.y, kSnapGiveUp); }

// Looks for a point inside the polygon, close to the middle of one edge. The output is written
// only on success; 0 means there was no edge or no probe landed inside.
int polygonSnap(const Item* item, GeomPoint* out)
{
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    Item_FindEdgeAtLeast(item->poly.outline, kSnapEdgeLength, &a, &b);
    if (!a || !b)
        return 0;
    GeomPoint m;
    Geom_Midpoint(a->x, a->y, b->x, b->y, &m);
    GeomPoint beyond;
    Geom_ExtendSegment(a->x, a->y, m.x, m.y, kSnapProbe, &beyond);
    // The interior lies to the right of the edges of a clockwise outline and to the left
    // otherwise, so the turn swings the probe to the inner side. An outline without orientation is
    // treated as counter-clockwise.
    double turn = Item_OutlineOrientation(item->poly.outline) == 1 ? -90.0 : 90.0;
    GeomPoint probe = Geom_RotatePointAbout(m.x, m.y, beyond.x, beyond.y, turn);
    while (!nearPoint(probe, m)) {
        if (Item_PointInPolygonItem(probe.x, probe.y, item)) {
            *out = probe;
            return 1;
        }
        // Halves the distance to the midpoint, so narrow polygons and voids near the edge get
        // closer tries: 12700, 6350, 3175 and so on down to 12, and the next step, 6, ends the
        // loop. The sum is 64-bit because two int32 coordinates can overflow.
        probe = GeomPoint{static_cast<int32_t>((int64_t{probe.x} + m.x) / 2),
                          static_cast<int32_t>((int64_t{probe.y} + m.y) / 2)};
    }
    return 0;
}

// Reads b by the kind of a, so both must be of the same kind; partners checks that first.
// Comparison is exact, without tolerance, and a text never equals anything.
bool geometryEqual(const Item* a, const Item* b)
{
    switch (Item_GetKind(a)) {
    case kItemLine:
    case kItemPolygon:
        return Vtx_ListsEqual(Item_GetVertices(a), Item_GetVertices(b)) != 0;
    case kItemRect: {
        const Box& r = a->rect.rect;
        const Box& s = b->rect.rect;
        return r.xmin == s.xmin && r.ymax == s.ymax && r.xmax == s.xmax && r.ymin == s.ymin;
    }
    case kItemCircle:
        return a->circle.cx == b->circle.cx && a->circle.cy == b->circle.cy && a->circle.radius == b->circle.radius;
    case kItemArc: {
        const ItemArcTail& p = a->arc;
        const ItemArcTail& q = b->arc;
        return p.cx == q.cx && p.cy == q.cy && p.sx == q.sx && p.sy == q.sy && p.ex == q.ex && p.ey == q.ey &&
               p.radius == q.radius;
    }
    default:
        return false;
    }
}

// The order of the tests matters: kinds are compared before geometryEqual reads kind-specific
// fields. Since texts have no partner, Item_ListsEquivalent can't return 1 for lists that hold
// one.
bool partners(const Item* a, const Item* b)
{
    return Item_GetKind(a) == Item_GetKind(b) && Item_GetKind(a) != kItemText && Item_DrawAttrLooksEqual(a, b) &&
           geometryEqual(a, b);
}

// One entry for each item of the second list. The taken flag lives here so that matching leaves
// the items themselves, marks included, unchanged.
struct Candidate {
    const Item* item;
    int taken;
    Candidate* next;
};

void freeCandidates(Candidate* c)
{
    while (c) {
        Candidate* next = c->next;
        Mem_Free(c, sizeof(Candidate));
        c = next;
    }
}

} // namespace

int Item_IsMarked(const Item* item) { return item && (item->kind & kItemMark) ? 1 : 0; }

// The mark is a bit inside the kind byte, so a kind must be read through Item_GetKind rather than
// compared raw.
void Item_Mark(Item* item)
{
    if (item)
        item->kind |= kItemMark;
}

void Item_Unmark(Item* item)
{
    if (item)
        item->kind &= static_cast<uint8_t>(~kItemMark);
}

// Only the low eight bits come back although Item_SetTag stores the whole value: a tag set to 300
// reads as 44.
int Item_GetTag(const Item* item) { return item ? item->tag & 0xff : 0; }

Item* Item_SetTag(Item* item, int32_t value)
{
    if (item)
        item->tag = value;
    return item;
}

// Never lowers the counter. Item_AssignId increments before use, so after raising it to 40 the
// next id is 41, and after a reset it is 1.
void Item_RaiseIdCounter(Workspace* w, int32_t n)
{
    if (DesignData* d = Dsn_Of(w); d && d->itemIds < n)
        d->itemIds = n;
}

void Item_ResetIdCounter(Workspace* w)
{
    if (DesignData* d = Dsn_Of(w))
        d->itemIds = 0;
}

int32_t Item_AssignId(Workspace* w, Item* item)
{
    DesignData* d = Dsn_Of(w);
    if (!item || !d)
        return 0;
    item->id = ++d->itemIds;
    return item->id;
}

// Zero stands for an item without an id, so it is refused rather than matched to the first such
// item. Only the list's own items are searched, not the parts of polygons.
Item* Item_FindById(const SList* list, int32_t id)
{
    if (id == 0)
        return nullptr;
    for (Item* item = Item_First(list); item; item = item->next)
        if (item->id == id)
            return item;
    return nullptr;
}

// The design's own items are searched first, then the objects of each net in order.
Item* Item_FindByIdInDesign(Workspace* w, int32_t id)
{
    DesignData* d = Dsn_Of(w);
    if (id == 0 || !d)
        return nullptr;
    if (Item* found = Item_FindById(d->items, id))
        return found;
    for (Net* n = d->nets.head; n; n = n->next)
        if (Item* found = Item_FindById(n->objects, id))
            return found;
    return nullptr;
}

// Ownership is held by the reference entry, not the item, so an item without an entry gives null
// just as an unowned one does.
Net* Item_GetOwner(const Item* item)
{
    ItemRef* entry = Item_GetRefEntry(item);
    return entry ? entry->owner : nullptr;
}

int Item_LineHasTeardrop(const SList* vertices) { return Vtx_HasTeardrop(Vtx_First(vertices)); }

int Item_ListHasClear(const SList* list)
{
    for (const Item* item = Item_First(list); item; item = item->next)
        if (item->fill & kFillClear)
            return 1;
    return 0;
}

// Recurses through Item_SetLayerDeepList, since fills and voids may be polygons with parts of
// their own. Nothing is journalled and the layers' reference lists stay as they are;
// Item_RefMoveLayer is the form that handles both.
void Item_SetLayerDeep(Item* item, Layer* layer)
{
    if (!item)
        return;
    item->layer = layer;
    if (Item_GetKind(item) != kItemPolygon)
        return;
    Item_SetLayerDeepList(item->poly.fills, layer);
    Item_SetLayerDeepList(item->poly.voids, layer);
    Node_SetLayerList(item->poly.nodes, layer);
}

void Item_SetLayerDeepList(SList* list, Layer* layer)
{
    for (Item* item = Item_First(list); item; item = item->next)
        Item_SetLayerDeep(item, layer);
}

// A line gives its first vertex, an arc its start and a circle its rightmost point: centre x 100
// with radius 50 gives x 150. Rectangles and texts give 0 and leave the output untouched.
int Item_SnapPoint(const Item* item, GeomPoint* out)
{
    if (!out)
        return 0;
    switch (Item_GetKind(item)) {
    case kItemLine: {
        Vertex* first = Vtx_First(item->line.vertices);
        if (!first)
            return 0;
        *out = Vtx_GetPoint(first);
        return 1;
    }
    case kItemCircle:
        *out = GeomPoint{Geom_Narrow(int64_t{item->circle.cx} + item->circle.radius), item->circle.cy};
        return 1;
    case kItemArc:
        *out = GeomPoint{item->arc.sx, item->arc.sy};
        return 1;
    case kItemPolygon:
        return polygonSnap(item, out);
    default:
        return 0;
    }
}

void Item_FindEdgeAtLeast(const SList* outline, int32_t length, Vertex** a, Vertex** b)
{
    *a = *b = nullptr;
    // Starting below zero lets even an edge of length 0 be chosen, so both ends stay null only
    // when there are fewer than two vertices.
    int32_t best = -1;
    for (Vertex* v = Vtx_First(outline); v && Vtx_Next(v); v = Vtx_Next(v)) {
        Vertex* n = Vtx_Next(v);
        int32_t d = Geom_Distance(v->x, v->y, n->x, n->y);
        if (d >= length) {
            *a = v;
            *b = n;
            return;
        }
        // Strictly greater keeps the first of equally long edges. With lengths 10, 30, 30 and a
        // wanted length of 100, the second edge is returned.
        if (d > best) {
            best = d;
            *a = v;
            *b = n;
        }
    }
}

// Compares points in order and ignores the vertex flags. The same square listed from another
// corner counts as different.
int Vtx_ListsEqual(const SList* a, const SList* b)
{
    const Vertex* u = Vtx_First(a);
    const Vertex* v = Vtx_First(b);
    for (; u && v; u = Vtx_Next(u), v = Vtx_Next(v))
        if (u->x != v->x || u->y != v->y)
            return 0;
    // Both walks must end together, or one list is merely the beginning of the other.
    return !u && !v ? 1 : 0;
}

// Order does not matter but multiplicity does: for lists L, L and L, M the second L finds its
// partner already taken and the result is 0. A null list counts as empty.
int Item_ListsEquivalent(const SList* a, const SList* b)
{
    if ((a ? a->count : 0) != (b ? b->count : 0))
        return 0;
    Candidate* chain = nullptr;
    Candidate** tail = &chain;
    for (const Item* item = Item_First(b); item; item = item->next) {
        auto* c = static_cast<Candidate*>(Mem_TryAlloc(sizeof(Candidate)));
        if (!c) {
            freeCandidates(chain);
            return 2;
        }
        *c = Candidate{item, 0, nullptr};
        *tail = c;
        tail = &c->next;
    }
    int result = 1;
    for (const Item* item = Item_First(a); item && result; item = item->next) {
        Candidate* c = chain;
        while (c && (c->taken || !partners(item, c->item)))
            c = c->next;
        if (c)
            c->taken = 1;
        else
            result = 0;
    }
    freeCandidates(chain);
    return result;
}

// The caller keeps its vertices; the design gets a closed copy. If fewer than three points remain
// after copying, the old border stays.
void Dsn_SetBorderOutline(Workspace* w, const SList* vertices)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !vertices)
        return;
    SList* copy = Item_CopyVertices(vertices);
    if (!Item_CloseVertexList(copy)) {
        Vtx_FreeList(copy, 1);
        return;
    }
    // The old border is freed only now, after the copy has been made and closed, so passing the
    // current border itself works too.
    Vtx_FreeList(d->border, 1);
    d->border = copy;
    Model_Services().panelRefreshImages(w);
    App_SetModified(w);
}
