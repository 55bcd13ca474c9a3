// Picked objects, layers and composites as polygon-engine geometry.
#include "polyengine/poly_picked.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"

namespace {

// Four line directions, indices 0 to 3, and one bucket for everything else.
constexpr int kBuckets = 5;
constexpr int kOtherDirection = 4;
constexpr int32_t kSelPolySubItem = 34;
// A pin reached through its placed component, as kind 3 holds it (component, pin, layer).
constexpr int32_t kSelPlacedPin = 19;
// The cap codes of the engine's line outline: round ends and joints, or square ends.
constexpr int32_t kCapRound = 4;
constexpr int32_t kCapSquare = 1;
// The fill flashes' size assumed when a patterned fill names no sized D-code.
constexpr int32_t kDefaultFillSize = 3175;
// Arc ends this close in x and y make a full circle.
constexpr int32_t kFullCircleSlack = 10;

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
    if (!among(item->kind, {kSelObject, 12}))
        return kOtherDirection;
    const Item* it = static_cast<const Item*>(Sel_ItemObject(item));
    if (!it || Item_GetKind(it) != kItemLine || Vtx_ListCount(it->line.vertices) != 2)
        return kOtherDirection;
    const Vertex* a = Vtx_First(it->line.vertices);
    const Vertex* b = Vtx_Next(a);
    // The differences are taken in 64 bits because two 32-bit coordinates can lie farther apart
    // than 32 bits hold.
    const int64_t dx = int64_t{b->x} - a->x, dy = int64_t{b->y} - a->y;
    // Tested first, so a line of zero length lands in bucket 0. The sense of a line does not
    // matter: (0, 0) to (10, 10) and its reverse both give 1, while (0, 0) to (10, -10) gives 3.
    if (dy == 0)
        return 0;
    if (dx == dy)
        return 1;
    if (dx == 0)
        return 2;
    return dx == -dy ? 3 : kOtherDirection;
}

// Reports unsupported just when the entry lacks its via or layer. A null flash leaves the error
// alone, and PolyEng_ObjectToGeom then turns it into a failure.
PEGeom viaPad(Workspace* w, const SelItem* item, int* error)
{
    const Via* via = static_cast<const Via*>(Sel_ItemVia(item));
    const Layer* layer = static_cast<const Layer*>(Sel_ItemLayer(item));
    if (!via || !layer) {
        *error = kPolyEngUnsupported;
        return nullptr;
    }
    return PolyEng_FlashAt(w, Pstk_PadAperture(via->padstack, layer), via->x, via->y);
}

PEGeom vertexFlash(Workspace* w, const SelItem* item, int* error)
{
    const Item* it = static_cast<const Item*>(Sel_ItemObject(item));
    const Vertex* v = static_cast<const Vertex*>(Sel_ItemVertex(item));
    // A negative aperture means there is nothing to flash at the vertex.
    if (!it || !v || it->aperture < 0) {
        *error = kPolyEngUnsupported;
        return nullptr;
    }
    return PolyEng_FlashAt(w, it->aperture, v->x, v->y);
}

// The pad flash of a pin: the pad on the entry's layer, or the pin's own aperture without one;
// placed through its component for kinds 3 and 19.
PEGeom pinFlash(Workspace* w, const SelItem* item, int* error)
{
    // Placed kinds keep component, pin and layer in data[0], data[1] and data[2]; a part's own pin
    // has neither component nor layer, so both stay null below.
    const bool placed = item->kind != kSelPartPin;
    const Pin* pin = static_cast<const Pin*>(placed ? item->data[1] : Sel_ItemPin(item));
    // Returning without setting the error makes this a failure, not an unsupported object.
    if (!pin)
        return nullptr;
    const PlacedComp* comp = placed ? static_cast<const PlacedComp*>(item->data[0]) : nullptr;
    Layer* layer = placed ? static_cast<Layer*>(item->data[2]) : nullptr;
    // No layer means the pin's own aperture; with a component the layer is looked up through the
    // mapped call, otherwise directly.
    const int32_t aperture = !layer ? Pin_GetAperture(pin)
                             : comp ? Pin_PadApertureOnLayerMapped(w, comp, pin, layer)
                                    : Pin_PadApertureOnLayer(pin, layer);
    if (aperture < 0) {
        *error = kPolyEngUnsupported;
        return nullptr;
    }
    // The pin's coordinates are relative to its component, so they are moved to world coordinates
    // only when there is one.
    GeomPoint at{pin->x, pin->y};
    if (comp)
        XfPoint_ComponentPointToWorld(comp, &at);
    return PolyEng_FlashAt(w, aperture, at.x, at.y);
}

// The stroke of an object drawn by a width or by a round or square aperture: its width and cap;
// false for any other aperture.
bool strokeOf(Workspace* w, const Item* it, int32_t* width, int32_t* cap)
{
    // A width of 0 or more takes precedence over the aperture, so the aperture is looked at only
    // for negative widths.
    if (it->width >= 0) {
        *width = it->width;
        *cap = kCapRound;
        return true;
    }
    // The outputs are not written when the aperture is missing, null or of another shape, so
    // callers must check the result first.
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), it->aperture);
    if (!ap || ApBase_IsSharedNull(ap) || (ap->GetType() != kApTypeRound && ap->GetType() != kApTypeSquare))
        return false;
    *width = ap->GetSizeX();
    *cap = ap->GetType() == kApTypeRound ? kCapRound : kCapSquare;
    return true;
}

// A segment of an object: the line from its start vertex to its end vertex (the last one without
// an end), thickened by the object's stroke.
PEGeom segmentStroke(Workspace* w, const SelItem* item)
{
    const Item* it = static_cast<const Item*>(Sel_ItemObject(item));
    const Vertex* start = static_cast<const Vertex*>(Sel_ItemVertex(item));
    const Vertex* end = static_cast<const Vertex*>(Sel_ItemEndVertex(item));
    int32_t width = 0, cap = kCapRound;
    if (!it || !start || !strokeOf(w, it, &width, &cap))
        return nullptr;
    PEGeom line = KyvexPE_NewPELine();
    // Without an end vertex, running to the last vertex is already success; with one, the walk
    // must actually meet it. An end that is never met yields no outline.
    bool reached = !end;
    for (const Vertex* v = start; line && v; v = Vtx_Next(v)) {
        if (!KyvexPE_AddVtx(line, v->x, v->y)) {
            reached = false;
            break;
        }
        if (v == end) {
            reached = true;
            break;
        }
    }
    PEGeom outline = line && reached ? KyvexPE_NewPEList() : nullptr;
    // The line is just the centre path. The engine writes the thickened area into the list, which
    // is deleted here if that fails.
    if (outline && !KyvexPE_LineToPoly(outline, line, width, cap)) {
        KyvexPE_DeleteGeom(outline);
        outline = nullptr;
    }
    // Needed on every path, as the outline does not take the centre line over.
    KyvexPE_DeleteGeom(line);
    // The merge consumes the outline list whatever it returns, so nothing is left to delete.
    return outline ? KyvexPE_Merge(outline, 1) : nullptr;
}

PEGeom ncShape(Workspace* w, const SelItem* item)
{
    Layer* layer = static_cast<Layer*>(Sel_ItemLayer(item));
    const NcElement* element = static_cast<const NcElement*>(Sel_ItemNcElement(item));
    if (!element)
        return nullptr;
    // An element entry converts the whole element; the remaining kind converts a single point of
    // it and needs that point to be present.
    if (item->kind == kSelNcElement)
        return NcEd_ElementToPEGeom(w, layer, element);
    const NcPoint* point = static_cast<const NcPoint*>(Sel_ItemNcPoint(item));
    return point ? NcEd_PointToPEFlash(w, layer, element, point) : nullptr;
}

// Chooses the conversion by entry kind. The error is written just for objects that cannot be
// converted; a null result with the error untouched means a conversion was tried and gave nothing.
PEGeom convert(Workspace* w, const SelItem* item, int* error)
{
    const int32_t k = item->kind;
    const Item* object = static_cast<const Item*>(Sel_ItemObject(item));
    if (among(k, {kSelObject, 12, kSelRefdes, kSelDevname, kSelCompGraphic}))
        return object ? ApFab_ItemShape(w, object) : nullptr;
    if (k == kSelPolySubItem) {
        // Built like any other object and then reversed, so it runs opposite to the same object
        // converted under the object kind.
        PEGeom g = object ? ApFab_ItemShape(w, object) : nullptr;
        if (g)
            KyvexPE_Reverse(g);
        return g;
    }
    if (among(k, {kSelNode, 13, kSelCompNode})) {
        const NetNode* n = static_cast<const NetNode*>(Sel_ItemNode(item));
        return n ? PolyEng_FlashAt(w, n->aperture, n->x, n->y) : nullptr;
    }
    if (among(k, {kSelVia, 14, 22}))
        return viaPad(w, item, error);
    if (among(k, {kSelVertex, kSelPolyVertex}))
        return vertexFlash(w, item, error);
    if (among(k, {kSelPartPin, kSelPin, kSelPlacedPin}))
        return pinFlash(w, item, error);
    if (among(k, {kSelSegment, kSelPolySegment}))
        return segmentStroke(w, item);
    if (among(k, {kSelNcElement, kSelNcPoint}))
        return ncShape(w, item);
    *error = kPolyEngUnsupported;
    return nullptr;
}

void deleteAll(std::array<PEGeom, kBuckets>& lists)
{
    // Also used when just some of the lists could be made. Each pointer is cleared after deletion
    // so that it cannot be used again.
    for (PEGeom& l : lists) {
        KyvexPE_DeleteGeom(l);
        l = nullptr;
    }
}

// The largest size of any aperture the layer's objects and flashes use.
int32_t largestAperture(Workspace* w, const Layer* layer)
{
    // Stays 0 for a layer with no objects or flashes, in which case the pick window is not grown
    // at all.
    int32_t size = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer)
            size = std::max(size, ApFab_ApertureMaxSize(w, it->aperture));
    for (const NetNode* n = Node_FirstOnLayer(Node_DesignList(w), layer); n; n = Node_NextOnLayer(n, layer))
        size = std::max(size, ApFab_ApertureMaxSize(w, n->aperture));
    return size;
}

// The union of both, which it takes over.
PEGeom unite(PEGeom a, PEGeom b)
{
    PEGeom list = KyvexPE_NewPEList();
    // Both inputs belong to this function from the start, so they are deleted even when no list
    // can be made; callers must not touch them afterwards.
    if (!list) {
        KyvexPE_DeleteGeom(a);
        KyvexPE_DeleteGeom(b);
        return nullptr;
    }
    KyvexPE_AddGeom(list, a);
    KyvexPE_AddGeom(list, b);
    return KyvexPE_Merge(list, 1);
}

// Half the size of a filled polygon's fill flashes: its pattern's D-code, the default size when
// that has none, nothing for a solid fill.
int32_t halfFillSize(Workspace* w, const Item* polygon)
{
    const PolyFillParams* params = Item_GetPolyParms(polygon);
    if (!params || params->word[kPwPattern] == kPolyPatternSolid)
        return 0;
    const Aperture* row = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(params->word[kPwRowDcode]));
    // The larger of the two sides counts, so that a flash reaching into the box from either
    // direction is found.
    const int32_t size = row ? std::max(row->GetSizeX(), row->GetSizeY()) : 0;
    // Integer division: the default of 3175 gives 1587.
    return (size > 0 ? size : kDefaultFillSize) / 2;
}

// A filled polygon reaching out of the box stands in the selection for its fill lines touching
// the box and its fill flashes inside the box grown by half the fill size.
void prunePolygons(Workspace* w, SelList* picked, const Box& box)
{
    for (SelItem* s = picked->first; s;) {
        // Read before the entry may be unlinked and released. Replacements go to the end of the
        // same list, so the walk can meet them later.
        SelItem* next = s->next;
        Item* it = s->kind == kSelObject ? static_cast<Item*>(Sel_ItemObject(s)) : nullptr;
        // A filled polygon wholly inside the box stays as one entry, since all of its fill belongs
        // to the area.
        if (it && Item_GetKind(it) == kItemPolygon && it->poly.polyType == kPolyFilled && !Geom_BoxContains(box, it->box)) {
            for (Item* f = Item_First(it->poly.fills); f; f = f->next)
                if (Geom_BoxesOverlap(f->box, box))
                    SelList_Append(picked, SelList_NewItem(kSelObject, it->poly.fills, f, nullptr, it->layer));
            // Flashes are tested by their centres, and one centred just outside can still reach in
            // by half its size. The fill lines above have boxes of their own and need no such
            // margin.
            const Box near = Geom_BoxGrown(box, halfFillSize(w, it));
            for (NetNode* n = Node_First(it->poly.nodes); n; n = Node_Next(n))
                if (n->x >= near.xmin && n->x <= near.xmax && n->y >= near.ymin && n->y <= near.ymax)
                    SelList_Append(picked, SelList_NewItem(kSelNode, n, nullptr, it->layer, nullptr));
            // The polygon goes even if no line or flash of it qualified; otherwise its whole shape
            // would be converted. Unlinking comes before release so the list never holds a freed
            // entry.
            SelList_Unlink(picked, s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
}

} // namespace

PEGeom PolyEng_BoxPolygon(const Box& box)
{
    // Clockwise from the upper left. The first corner is not repeated, because closing the polygon
    // supplies the last edge.
    const GeomPoint corners[4] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    PEGeom g = KyvexPE_NewPEPoly();
    for (const GeomPoint& p : corners)
        if (!g || !KyvexPE_AddVtx(g, p.x, p.y)) {
            // Reached with a null geometry too, when the polygon could not be created.
            KyvexPE_DeleteGeom(g);
            return nullptr;
        }
    if (!KyvexPE_ClosePoly(g)) {
        KyvexPE_DeleteGeom(g);
        return nullptr;
    }
    return g;
}

PEGeom PolyEng_PolygonFromPoints(const GeomPoint* points, int count)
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
    // Makes the result run in the engine's direction 1 whichever way round the points were given.
    if (KyvexPE_PolyDirection(g) != 1)
        KyvexPE_Reverse(g);
    return g;
}

PEGeom PolyEng_FlashAt(Workspace* w, int32_t dcode, int32_t x, int32_t y)
{
    // Negative codes stand for no aperture, so callers can pass an item's or node's code unchecked
    // and receive null.
    return dcode < 0 ? nullptr : ApFab_FlashShape(w, dcode, x, y, 0.0);
}

PEGeom PolyEng_ObjectToGeom(Workspace* w, const SelItem* item, int* error)
{
    // Lets the code below write an error unconditionally when the caller passes none.
    int local = kPolyEngConverted;
    int* e = error ? error : &local;
    if (!item)
        return nullptr;
    // Kinds that stand for no area, and those beyond the conversions, say nothing.
    if (among(item->kind, {kSelToolPin, 43, 44}) || item->kind > kSelNcPoint)
        return nullptr;
    *e = kPolyEngConverted;
    PEGeom g = convert(w, item, e);
    // A null result that nobody explained becomes a failure, so the caller can tell it from an
    // unsupported kind.
    if (!g && *e == kPolyEngConverted)
        *e = kPolyEngFailed;
    return g;
}

// Converts each entry and unites them in two stages: lines of the same direction are merged within
// their own bucket first, then those results are merged with everything else. The caller owns the
// geometry returned.
PEGeom PolyEng_SelectionToGeom(Workspace* w, const SelList* selection, int* worst)
{
    int local = kPolyEngConverted;
    int* bad = worst ? worst : &local;
    *bad = kPolyEngConverted;
    std::array<PEGeom, kBuckets> lists{};
    for (PEGeom& l : lists)
        if (!(l = KyvexPE_NewPEList())) {
            deleteAll(lists);
            *bad = kPolyEngFailed;
            return nullptr;
        }
    for (const SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        // Reset for each entry, so kinds that PolyEng_ObjectToGeom passes over silently count as
        // converted and do not raise the worst code.
        int error = kPolyEngConverted;
        PEGeom g = PolyEng_ObjectToGeom(w, s, &error);
        if (g)
            KyvexPE_AddGeom(lists[directionOf(s)], g);
        else
            *bad = std::max(*bad, error);
    }
    // One failure discards the whole result, while unsupported entries are just left out and
    // reported through worst.
    if (*bad == kPolyEngFailed) {
        deleteAll(lists);
        return nullptr;
    }
    // Moved out of the array because this list collects the merged buckets and is finally merged
    // itself.
    PEGeom result = lists[kOtherDirection];
    lists[kOtherDirection] = nullptr;
    for (int b = 0; b < kOtherDirection; ++b) {
        if (KyvexPE_GetListSize(lists[b]) > 0) {
            // The merge takes the list whatever its outcome.
            if (PEGeom merged = KyvexPE_Merge(lists[b], 1))
                KyvexPE_AddGeom(result, merged);
        } else {
            // An empty bucket never reaches a merge that would take it over, so it is deleted
            // here.
            KyvexPE_DeleteGeom(lists[b]);
        }
        lists[b] = nullptr;
    }
    // Null with worst still at converted means that there was nothing to convert, which callers
    // can tell from a failure.
    if (KyvexPE_GetListSize(result) == 0) {
        KyvexPE_DeleteGeom(result);
        return nullptr;
    }
    return KyvexPE_Merge(result, 1);
}

// The defaults are set first and the two further kinds switched on over them. The caller releases
// the filter with Filt_Free and may use it for several layers.
PickFilter* PolyEng_NewAreaFilter(Workspace* w)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetDefaultKinds(w, f);
    Filt_SetKind(w, f, 11, 1);
    Filt_SetKind(w, f, kSelCompNode, 1);
    return f;
}

PEGeom PolyEng_LayerAreaInBox(Workspace* w, Layer* layer, PickFilter* filter, const Box& box, SelList** kept)
{
    if (!w || !layer || !filter)
        return nullptr;
    // Clearing all layers before enabling one makes the result independent of earlier calls with
    // the same filter, which stays changed on return.
    Filt_SetAllLayers(w, filter, 0);
    if (!Filt_SetLayer(filter, layer, 1))
        return nullptr;
    // Something centred outside the box may still reach into it, by no more than the largest
    // aperture in use. The window is widened by that much, and the surplus is cut off by the
    // overlap below.
    const int32_t grow = largestAperture(w, layer);
    const Box window = Geom_BoxGrown(box, grow);
    SelList* picked = Pick_CollectInWindowEx(w, window.xmin, window.ymin, window.xmax, window.ymax, 1, 0, filter);
    // An empty list stands in for no picks, so the remaining steps and the hand-over to kept need
    // no special case.
    if (!picked)
        picked = SelList_NewList();
    // Uses the original box, not the widened window, because the area is finally cut to that box.
    prunePolygons(w, picked, box);
    int worst = kPolyEngConverted;
    PEGeom area = PolyEng_SelectionToGeom(w, picked, &worst);
    PEGeom inside = nullptr;
    // Stricter than PolyEng_SelectionToGeom: even one unsupported object gives null, so a partial
    // area is not returned as if it were complete.
    if (worst == kPolyEngConverted && area) {
        PEGeom clip = PolyEng_BoxPolygon(box);
        // The overlap leaves both operands with the caller, hence the two deletions that follow.
        inside = clip ? KyvexPE_Overlap(area, clip) : nullptr;
        KyvexPE_DeleteGeom(clip);
    }
    KyvexPE_DeleteGeom(area);
    // A null *kept receives the picked list itself and the caller then owns it. An existing list
    // has the entries moved onto its end; without kept they are freed with the list. The early
    // returns above leave kept untouched.
    if (kept && !*kept) {
        *kept = picked;
    } else {
        if (kept)
            while (SelItem* s = picked->first) {
                // An entry must leave one list before joining the other, as its links serve both.
                // The emptied list is then freed without its former entries.
                SelList_Unlink(picked, s);
                SelList_Append(*kept, s);
            }
        SelList_FreeList(picked);
    }
    return inside;
}

PEGeom PolyEng_LayerArea(Workspace* w, Layer* layer, const Box& box)
{
    return PolyEng_LayerAreaKeep(w, layer, box, nullptr);
}

PEGeom PolyEng_LayerAreaKeep(Workspace* w, Layer* layer, const Box& box, SelList** kept)
{
    PickFilter* filter = PolyEng_NewAreaFilter(w);
    if (!filter)
        return nullptr;
    // The filter lives for this one call; a caller reading many layers can keep one and call
    // PolyEng_LayerAreaInBox directly.
    PEGeom area = PolyEng_LayerAreaInBox(w, layer, filter, box, kept);
    Filt_Free(w, filter);
    return area;
}

PEGeom PolyEng_NcPathToLine(const NcPoint* first, const NcPoint* end)
{
    PEGeom line = KyvexPE_NewPELine();
    // Without a first point the line is returned empty, not as a failure, and end is not looked
    // at.
    if (!line || !first)
        return line;
    // Deletes the partly built line, so each failure below returns null without leaking it.
    auto fail = [&]() {
        KyvexPE_DeleteGeom(line);
        return PEGeom{nullptr};
    };
    // Stops before end, or at the end of the chain when end is null. Points of other kinds, such
    // as tabs, add nothing.
    for (const NcPoint* p = first; p && p != end; p = p->next) {
        const GeomPoint at = Nc_GetPointPos(p);
        if (p->kind == kNcPoint || p->kind == kNcExtract || p->kind == kNcPlunge) {
            if (!KyvexPE_AddVtx(line, at.x, at.y))
                return fail();
        } else if (p->kind == kNcArc || p->kind == kNcPlungeArc) {
            // An arc stores its centre but not its end, which is the next point on the path. Tabs
            // in between are skipped, though not past end, which counts even if it is a tab
            // itself.
            const NcPoint* next = p->next;
            while (next && next != end && (next->kind == kNcTab || next->kind == kNcTabCopy))
                next = next->next;
            // An arc with no point after it has no end, so the whole path fails.
            if (!next)
                return fail();
            const GeomPoint to = Nc_GetPointPos(next);
            // Measured from the arc's start to its centre and rounded to the nearest unit.
            const int32_t r = static_cast<int32_t>(std::lround(std::hypot(double(at.x) - p->cx, double(at.y) - p->cy)));
            const int32_t cw = p->clockwise == 1 ? 1 : 0;
            if (std::abs(int64_t{to.x} - at.x) <= kFullCircleSlack && std::abs(int64_t{to.y} - at.y) <= kFullCircleSlack) {
                // A full circle: two halves through the start turned half a turn about the centre.
                const int32_t ox = Geom_Narrow(2 * int64_t{p->cx} - at.x), oy = Geom_Narrow(2 * int64_t{p->cy} - at.y);
                // With the start at (0, 0) and the centre at (100, 0), the halves meet at (200,
                // 0). The second half ends at the next point, not at the start, which takes up a
                // gap of up to 10 units.
                if (!KyvexPE_AddArcToLine(line, p->cx, p->cy, r, at.x, at.y, ox, oy, cw) ||
                    !KyvexPE_AddArcToLine(line, p->cx, p->cy, r, ox, oy, to.x, to.y, cw))
                    return fail();
            } else if (!KyvexPE_AddArcToLine(line, p->cx, p->cy, r, at.x, at.y, to.x, to.y, cw)) {
                return fail();
            }
        }
    }
    // The loop leaves end out, so its position is added here to finish the path.
    if (end) {
        const GeomPoint at = Nc_GetPointPos(end);
        if (!KyvexPE_AddVtx(line, at.x, at.y))
            return fail();
    }
    return line;
}

PEGeom PolyEng_CompositeArea(Workspace* w, const Composite* composite, const Box& box)
{
    if (!composite)
        return nullptr;
    // A dark background starts as the full box; otherwise null stands for an area that is still
    // empty.
    PEGeom result = composite->background == kCmpstDark ? PolyEng_BoxPolygon(box) : nullptr;
    for (const CompositeEntry* e = composite->first; e; e = e->next) {
        const bool dark = e->polarity == kCmpstDark;
        // Clearing an empty area changes nothing, so the layer is not even converted. Entries
        // apply in list order, and a later dark one can cover what an earlier one cleared.
        if (!dark && !result)
            continue;
        PEGeom layerArea = PolyEng_LayerArea(w, e->layer, box);
        // A layer with no area leaves the result unchanged; a null from an unconverted object is
        // treated the same way.
        if (!layerArea)
            continue;
        if (dark && !result) {
            // The first dark layer becomes the result directly, with no union needed, and its
            // ownership passes along.
            result = layerArea;
            continue;
        }
        // The union takes both operands over, but the subtraction does not, so they are deleted
        // only in the clear case. If the subtraction gives null, the next dark entry starts the
        // area afresh.
        PEGeom next = dark ? unite(result, layerArea) : KyvexPE_Subtract(result, layerArea);
        if (!dark) {
            KyvexPE_DeleteGeom(layerArea);
            KyvexPE_DeleteGeom(result);
        }
        result = next;
    }
    return result;
}
