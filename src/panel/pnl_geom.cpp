// Picked objects, layers and composites as polygon-engine geometry.
#include "panel/pnl_geom.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "apertures/ap_fab.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/via.h"
#include "picking/pick.h"
#include "picking/sel_access.h"

namespace {

// Turns picked board objects into polygon-engine shapes and combines them into areas. A single
// object is dispatched on its selection kind; a selection runs each entry through that dispatch,
// sorts the shapes into lists by line direction, merges each list and then merges the results. The
// layer area builds a temporary selection from the design and reuses that path before cutting it
// to the box, and the composite area stacks such layer areas by polarity. Geometry has one owner
// at a time: lists and merges take over what they are given, while overlap and subtract leave
// their operands to be deleted here.
constexpr int kBuckets = 5;
// Serves both as the index of the catch-all bucket and as the end of the loop over the four line
// buckets, so it has to stay the last index below kBuckets.
constexpr int kOtherDirection = 4;
constexpr int32_t kSelPolySubItem = 34;

bool among(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The bucket of a two-point LINE behind an object entry; 4 for anything else.
int directionOf(const SelItem* item)
{
    // Only layer objects can be lines with a direction; a flash or a via pad goes to the catch-all
    // bucket.
    if (!among(item->kind, {kSelObject, 12}))
        return kOtherDirection;
    const Item* it = static_cast<const Item*>(Sel_ItemObject(item));
    if (!it || Item_GetKind(it) != kItemLine || Vtx_ListCount(it->line.vertices) != 2)
        return kOtherDirection;
    const Vertex* a = Vtx_First(it->line.vertices);
    const Vertex* b = Vtx_Next(a);
    // The differences are taken in 64 bits because two int32 coordinates far apart would overflow
    // a 32-bit subtraction.
    const int64_t dx = int64_t{b->x} - a->x, dy = int64_t{b->y} - a->y;
    // The order of the tests decides ties: a zero-length line has dx and dy both 0 and lands in
    // bucket 0. Steps of (5, 5) give 1, (0, 5) give 2, (5, -5) give 3 and (3, 1) give 4.
    if (dy == 0)
        return 0;
    if (dx == dy)
        return 1;
    if (dx == 0)
        return 2;
    return dx == -dy ? 3 : kOtherDirection;
}

PEGeom viaPad(Workspace* w, const SelItem* item, int* error)
{
    const Via* via = static_cast<const Via*>(Sel_ItemVia(item));
    const Layer* layer = static_cast<const Layer*>(Sel_ItemLayer(item));
    if (!via || !layer) {
        *error = kPeGeomUnsupported;
        return nullptr;
    }
    // The aperture comes from the padstack for the entry's layer, so the same via can give
    // different shapes on different layers.
    return PeGeom_FlashAt(w, Pstk_PadAperture(via->padstack, layer), via->x, via->y);
}

PEGeom vertexFlash(Workspace* w, const SelItem* item, int* error)
{
    const Item* it = static_cast<const Item*>(Sel_ItemObject(item));
    const Vertex* v = static_cast<const Vertex*>(Sel_ItemVertex(item));
    // A missing aperture is reported as unsupported here, because a bare null from PeGeom_FlashAt
    // would be turned into a failure by Pnl_ObjectToPeGeom and would void a whole selection.
    if (!it || !v || it->aperture < 0) {
        *error = kPeGeomUnsupported;
        return nullptr;
    }
    return PeGeom_FlashAt(w, it->aperture, v->x, v->y);
}

// Null without *error set means that the kind is known but no shape came back; Pnl_ObjectToPeGeom
// turns that into kPeGeomFailed. Branches that cannot handle the object set kPeGeomUnsupported
// themselves.
PEGeom convert(Workspace* w, const SelItem* item, int* error)
{
    const int32_t k = item->kind;
    const Item* object = static_cast<const Item*>(Sel_ItemObject(item));
    if (among(k, {kSelObject, 12, kSelRefdes, kSelDevname, kSelCompGraphic}))
        return object ? Fab_ItemShape(w, object) : nullptr;
    if (k == kSelPolySubItem) {
        PEGeom g = object ? Fab_ItemShape(w, object) : nullptr;
        // The reversal works on the new shape in place, so the pointer returned is still the one
        // Fab_ItemShape gave.
        if (g)
            KyvexPE_Reverse(g);
        return g;
    }
    if (among(k, {kSelNode, 13, kSelCompNode})) {
        const NetNode* n = static_cast<const NetNode*>(Sel_ItemNode(item));
        return n ? PeGeom_FlashAt(w, n->aperture, n->x, n->y) : nullptr;
    }
    if (among(k, {kSelVia, 14, 22}))
        return viaPad(w, item, error);
    if (among(k, {kSelVertex, kSelPolyVertex}))
        return vertexFlash(w, item, error);
    *error = kPeGeomUnsupported;
    return nullptr;
}

void deleteAll(std::array<PEGeom, kBuckets>& lists)
{
    // The entries are nulled as well, so that no pointer to deleted geometry stays in the array.
    for (PEGeom& l : lists) {
        KyvexPE_DeleteGeom(l);
        l = nullptr;
    }
}

// The largest size of any aperture the layer's objects and flashes use.
int32_t largestAperture(Workspace* w, const Layer* layer)
{
    int32_t size = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer)
            size = std::max(size, Fab_ApertureMaxSize(w, it->aperture));
    // Deleted flashes are measured too, since only the later pick filters them out; that can only
    // widen the search window.
    for (const NetNode* n = Node_FirstOnLayer(Node_DesignList(w), layer); n; n = Node_NextOnLayer(n, layer))
        size = std::max(size, Fab_ApertureMaxSize(w, n->aperture));
    return size;
}

// The union of both, which it takes over.
PEGeom unite(PEGeom a, PEGeom b)
{
    PEGeom list = KyvexPE_NewPEList();
    // Both inputs are deleted even when no list can be made, so the caller must not touch a or b
    // after the call, whatever comes back.
    if (!list) {
        KyvexPE_DeleteGeom(a);
        KyvexPE_DeleteGeom(b);
        return nullptr;
    }
    KyvexPE_AddGeom(list, a);
    KyvexPE_AddGeom(list, b);
    return KyvexPE_Merge(list, 1);
}

bool touches(const Box& a, const Box& b)
{
    // The comparisons are inclusive, so boxes that share just an edge or a corner count as
    // touching.
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

} // namespace

PEGeom PeGeom_BoxPolygon(const Box& box)
{
    const GeomPoint corners[4] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    PEGeom g = KyvexPE_NewPEPoly();
    // The null test inside the loop also catches a polygon that could not be created, because the
    // loop runs at least once.
    for (const GeomPoint& p : corners)
        if (!g || !KyvexPE_AddVtx(g, p.x, p.y)) {
            KyvexPE_DeleteGeom(g);
            return nullptr;
        }
    if (!KyvexPE_ClosePoly(g)) {
        KyvexPE_DeleteGeom(g);
        return nullptr;
    }
    return g;
}

PEGeom PeGeom_PolygonFromPoints(const GeomPoint* points, int count)
{
    if (!points || count < 3)
        return nullptr;
    PEGeom g = KyvexPE_NewPEPoly();
    for (int i = 0; i < count; ++i)
        if (!g || !KyvexPE_AddVtx(g, points[i].x, points[i].y)) {
            KyvexPE_DeleteGeom(g);
            return nullptr;
        }
    if (!KyvexPE_ClosePoly(g)) {
        KyvexPE_DeleteGeom(g);
        return nullptr;
    }
    // Orientation is asked for only after closing, and the order of the given points does not
    // matter to the caller.
    if (KyvexPE_PolyDirection(g) != 1)
        KyvexPE_Reverse(g);
    return g;
}

PEGeom PeGeom_FlashAt(Workspace* w, int32_t dcode, int32_t x, int32_t y)
{
    return dcode < 0 ? nullptr : Fab_FlashShape(w, dcode, x, y, 0.0);
}

PEGeom Pnl_ObjectToPeGeom(Workspace* w, const SelItem* item, int* error)
{
    int local = kPeGeomConverted;
    // With a null error pointer the outcome is kept in a local, so the code below can write
    // through e without testing it.
    int* e = error ? error : &local;
    if (!item)
        return nullptr;
    // Kinds that stand for no area, and those beyond the conversions, say nothing.
    if (among(item->kind, {kSelToolPin, 43, 44}) || item->kind > kSelNcPoint)
        return nullptr;
    *e = kPeGeomConverted;
    PEGeom g = convert(w, item, e);
    // convert reports only unsupported objects, so a null with the code still at converted must be
    // a failure.
    if (!g && *e == kPeGeomConverted)
        *e = kPeGeomFailed;
    return g;
}

PEGeom PeGeom_SelectionToGeom(Workspace* w, const SelList* selection, int* worst)
{
    int local = kPeGeomConverted;
    int* bad = worst ? worst : &local;
    *bad = kPeGeomConverted;
    // The array starts as all nulls, so when a later list cannot be made deleteAll finds nulls and
    // not garbage in the remaining slots.
    std::array<PEGeom, kBuckets> lists{};
    for (PEGeom& l : lists)
        if (!(l = KyvexPE_NewPEList())) {
            deleteAll(lists);
            *bad = kPeGeomFailed;
            return nullptr;
        }
    for (const SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        // Reset for each entry, because Pnl_ObjectToPeGeom leaves it untouched for the kinds it
        // ignores and an earlier error would otherwise be counted again.
        int error = kPeGeomConverted;
        PEGeom g = Pnl_ObjectToPeGeom(w, s, &error);
        if (g)
            KyvexPE_AddGeom(lists[directionOf(s)], g);
        else
            *bad = std::max(*bad, error);
    }
    // Unsupported entries are merely left out and reported through worst, but one failed entry
    // discards everything, as the merged area would silently lack a shape.
    if (*bad == kPeGeomFailed) {
        deleteAll(lists);
        return nullptr;
    }
    // The catch-all list becomes the final list. Its slot is cleared because result owns it from
    // here, and the merged line buckets are added to it.
    PEGeom result = lists[kOtherDirection];
    lists[kOtherDirection] = nullptr;
    for (int b = 0; b < kOtherDirection; ++b) {
        if (KyvexPE_GetListSize(lists[b]) > 0) {
            // The merge takes the list whatever its outcome.
            if (PEGeom merged = KyvexPE_Merge(lists[b], 1))
                KyvexPE_AddGeom(result, merged);
        } else {
            KyvexPE_DeleteGeom(lists[b]);
        }
        lists[b] = nullptr;
    }
    // Nothing converted gives null, which callers have to tell from a failure by looking at worst.
    if (KyvexPE_GetListSize(result) == 0) {
        KyvexPE_DeleteGeom(result);
        return nullptr;
    }
    return KyvexPE_Merge(result, 1);
}

PEGeom PeGeom_LayerArea(Workspace* w, Layer* layer, const Box& box)
{
    if (!w || !layer)
        return nullptr;
    const int32_t grow = largestAperture(w, layer);
    // Flashes are tested by their centre alone, so copper reaching into the box from outside would
    // be missed without the margin. With a largest aperture of 10, a flash centred 4 units left of
    // the box is still picked.
    const Box window{box.xmin - grow, box.ymax + grow, box.xmax + grow, box.ymin - grow};
    SelList picked{nullptr, nullptr};
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer && touches(it->box, window))
            Sel_Append(&picked, Sel_NewItem(kSelObject, Dsn_Items(w), it, nullptr, layer));
    for (NetNode* n = Node_FirstOnLayer(Node_DesignList(w), layer); n; n = Node_NextOnLayer(n, layer))
        if (!Node_IsDeleted(n) && n->x >= window.xmin && n->x <= window.xmax && n->y >= window.ymin &&
            n->y <= window.ymax)
            Sel_Append(&picked, Sel_NewItem(kSelNode, n, nullptr, layer, nullptr));
    int worst = kPeGeomConverted;
    PEGeom area = PeGeom_SelectionToGeom(w, &picked, &worst);
    Sel_Clear(&picked);
    // Stricter than the selection merge: an unsupported object also voids the layer, since its
    // area would be incomplete.
    if (worst != kPeGeomConverted || !area) {
        KyvexPE_DeleteGeom(area);
        return nullptr;
    }
    PEGeom clip = PeGeom_BoxPolygon(box);
    // The overlap is a new geometry, so both the clip polygon and the full area are deleted
    // afterwards.
    PEGeom inside = clip ? KyvexPE_Overlap(area, clip) : nullptr;
    KyvexPE_DeleteGeom(clip);
    KyvexPE_DeleteGeom(area);
    return inside;
}

PEGeom PeGeom_CompositeArea(Workspace* w, const Composite* composite, const Box& box)
{
    if (!composite)
        return nullptr;
    PEGeom result = composite->background == kCmpstDark ? PeGeom_BoxPolygon(box) : nullptr;
    // The list order matters, because each entry acts on what has been built so far: dark A, clear
    // B, dark C gives A minus B, plus C, so C also covers what B took away.
    for (const CompositeEntry* e = composite->first; e; e = e->next) {
        const bool dark = e->polarity == kCmpstDark;
        // With nothing dark yet a clear entry has nothing to remove, and skipping it saves
        // building the layer's area.
        if (!dark && !result)
            continue;
        PEGeom layerArea = PeGeom_LayerArea(w, e->layer, box);
        if (!layerArea)
            continue;
        if (dark && !result) {
            // The first dark area is adopted as the result and must not be deleted here.
            result = layerArea;
            continue;
        }
        PEGeom next = dark ? unite(result, layerArea) : KyvexPE_Subtract(result, layerArea);
        // unite has already consumed both operands, whereas the subtraction has not, so only the
        // clear case deletes them.
        if (!dark) {
            KyvexPE_DeleteGeom(layerArea);
            KyvexPE_DeleteGeom(result);
        }
        result = next;
    }
    return result;
}
