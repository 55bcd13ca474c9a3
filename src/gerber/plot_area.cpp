// Area outlines into polygons. A filled area is what its outline encloses: a simple outline is
// the polygon as it stands; any other (cut-ins run out to holes and back, edges it doubles back
// over, touching or crossing loops) is read by the polygon engine into polygons with voids, or,
// with the polygon engine switched off, split at its cut lines (the holes a cut line reaches
// become the polygon's voids). A void of the last filled area takes the plain method, the
// polygon-engine method (outline cut into simple loops at its self-crossings) or the cut-line
// method (the loops a cut line reaches split off: the area's own holes are islands it leaves
// filled), with the thin 1-mil line standing for a void outline no method can use.
//
// Glossary
//   simple     no two non-adjacent edges of the closed outline meet
//   loop       a closed simple piece of a self-crossing outline; the main loop is what remains
//              after every other loop was split off
//   crossing   a point where two edges cross; it is inserted into both edges so that the loops
//              can be split off at coinciding vertices
#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_items.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/geom_ring_simple.h"
#include "gerber/internal/plot_settle.h"
#include "gerber/internal/plot_state.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_outline.h"

namespace {

// The piece grown and shrunk through the analysis database into clean polygon items, without a
// layer: a new list the caller frees, null when nothing results.
SList* cleanPiece(Workspace* w, const SList* piece)
{
    Fab_OpenAnalysisDb(w);
    SList* items = Fab_CleanPolygon(piece);
    Fab_CloseAnalysisDb(w);
    return items;
}

using Points = std::vector<GeomPoint>;

// The list's points into *out, replacing what it held.
void pointsInto(const SList* list, Points* out)
{
    out->clear();
    out->reserve(static_cast<size_t>(std::max(0, Vtx_ListCount(list))));
    int n = Vtx_ListCount(list);
    Vertex* v = Vtx_First(list);
    for (int i = 0; i < n && v; ++i, v = v->next)
        out->push_back({v->x, v->y});
}

Points pointsOf(const SList* list)
{
    Points out;
    pointsInto(list, &out);
    return out;
}

bool isSimple(const Points& ring, GeomRingScratch* scratch = nullptr)
{
    return ring.size() >= 4 && Geom_RingIsSimple(ring, scratch);
}

SList* listOf(const Points& pts)
{
    SList* list = Node_NewList();
    for (const GeomPoint& p : pts)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

// Calls fn(i, j) for every pair of non-adjacent edges of a closed point ring (last == first) that
// meet, i < j, until fn answers false. Edges are swept in order of their smallest x, so only edges
// whose x ranges overlap are compared (every pair is wanted here, so this runs only on outlines
// already known not to be simple).
template <class Fn>
void forEachMeetingPair(const Points& p, Fn fn)
{
    const size_t edges = p.size() - 1;
    std::vector<size_t> order(edges);
    for (size_t k = 0; k < edges; ++k)
        order[k] = k;
    auto minX = [&](size_t e) { return std::min(p[e].x, p[e + 1].x); };
    auto maxX = [&](size_t e) { return std::max(p[e].x, p[e + 1].x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return minX(a) < minX(b); });
    for (size_t a = 0; a < edges; ++a) {
        const size_t e = order[a];
        for (size_t b = a + 1; b < edges && minX(order[b]) <= maxX(e); ++b) {
            size_t i = std::min(e, order[b]), j = std::max(e, order[b]);
            if (j == i + 1 || (i == 0 && j == edges - 1))
                continue; // neighbours share a vertex
            if (Geom_RingSegmentsMeet(p[i], p[i + 1], p[j], p[j + 1]) && !fn(i, j))
                return;
        }
    }
}

// Inserts every proper crossing of two edges into both edges, in order along each edge.
Points withCrossings(const Points& ring)
{
    const size_t edges = ring.size() - 1;
    std::vector<std::vector<std::pair<double, GeomPoint>>> cuts(edges);
    forEachMeetingPair(ring, [&](size_t i, size_t j) {
        GeomPoint a = ring[i], b = ring[i + 1], c = ring[j], d = ring[j + 1];
        double rx = double(b.x) - a.x, ry = double(b.y) - a.y, sx = double(d.x) - c.x, sy = double(d.y) - c.y;
        double den = rx * sy - ry * sx;
        if (den == 0.0)
            return true; // collinear overlaps stay for the coincidence walk
        double t = ((double(c.x) - a.x) * sy - (double(c.y) - a.y) * sx) / den;
        double u = ((double(c.x) - a.x) * ry - (double(c.y) - a.y) * rx) / den;
        GeomPoint x{static_cast<int32_t>(std::lround(a.x + t * rx)), static_cast<int32_t>(std::lround(a.y + t * ry))};
        cuts[i].push_back({t, x});
        cuts[j].push_back({u, x});
        return true;
    });
    Points out;
    for (size_t i = 0; i < edges; ++i) {
        out.push_back(ring[i]);
        std::sort(cuts[i].begin(), cuts[i].end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& c : cuts[i])
            out.push_back(c.second);
    }
    return out;
}

bool coincide(GeomPoint a, GeomPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Closes a point run as a ring; empty when it has fewer than three points.
Points closed(Points p)
{
    if (p.size() < 3)
        return {};
    if (coincide(p.back(), p.front()))
        p.back() = p.front();
    else
        p.push_back(p.front());
    return p.size() < 4 ? Points{} : p;
}

// Polygons of the design list are entered in their layer's references; a void belongs to its
// polygon alone (a reference to it would outlive the polygon that frees it).
Item* newPolygon(PlotState* ps, Workspace* w, SList* target, SList* outline, int32_t option)
{
    const int enter = target == Dsn_Items(w) ? 1 : 0;
    return Item_CreatePolygon(w, target, outline, ps->attr, option, kPolyPlain, nullptr, enter);
}

// The list an area of the current kind goes into: voids into the last filled area.
SList* areaTarget(PlotState* ps, Workspace* w)
{
    if (ps->areaKind != 1 && ps->lastArea)
        return ps->lastArea->poly.voids;
    return Dsn_Items(w);
}

// A filled area made now becomes the last filled area, whatever areas are still being settled.
void becomeLastArea(PlotState* ps, Item* area)
{
    ps->lastArea = area;
    ps->lastAreaAside = 0;
}

// An outline known to be simple, entered as it stands.
void simpleArea(PlotState* ps, Workspace* w, SList* outline, int32_t tag)
{
    if (ps->areaKind == 1) {
        Item* p = newPolygon(ps, w, Dsn_Items(w), outline, 1);
        if (p) {
            Item_SetTag(p, tag);
            becomeLastArea(ps, p);
        }
        return;
    }
    newPolygon(ps, w, areaTarget(ps, w), outline, ps->areaKind);
}

void plainArea(PlotState* ps, Workspace* w, SList* outline, int32_t tag)
{
    if (Plot_IsSimpleOutline(outline))
        simpleArea(ps, w, outline, tag);
    else
        Plot_ThinLine(ps, w, outline, tag);
}

// A filled area (or a void without a filled area) goes into the design list tagged, the first
// piece becoming the last filled area; a void goes into the last filled area.
void attachPiece(PlotState* ps, Workspace* w, SList* outline, int32_t tag, bool* first)
{
    bool filled = ps->areaKind == 1 || !ps->lastArea;
    SList* target = filled ? Dsn_Items(w) : ps->lastArea->poly.voids;
    Item* p = newPolygon(ps, w, target, outline, filled ? 1 : ps->areaKind);
    if (!p || !filled)
        return;
    Item_SetTag(p, tag);
    if (*first)
        becomeLastArea(ps, p);
    *first = false;
}

void attachCleaned(PlotState* ps, Workspace* w, SList* items, int32_t tag)
{
    for (Item* it = Item_First(items); it; it = it->next)
        Item_SetLayerDeep(it, ps->attr->layer);
    if (ps->areaKind == 1 || !ps->lastArea) {
        Plot_TagItems(items, tag);
        becomeLastArea(ps, Item_First(items));
        Item_SpliceListWithRefs(w, items, Dsn_Items(w));
    } else {
        Item_SpliceListUndo(w, items, ps->lastArea->poly.voids);
    }
}

// The most areas given to the second thread and not yet entered: the interpreter waits for the
// oldest beyond them, which bounds what they hold.
constexpr size_t kAreasAsideMax = 64;
// An area of this many points has the second thread start on it at once.
constexpr int kLargeArea = 512;

// A settled area's polygons into the design, where the area would have gone when it ended: after
// the places it was given. The areas still waiting that were given the same places go after its
// polygons instead, as they would have followed it.
void enterSettled(PlotState* ps, Workspace* w, PlotSettledArea& settled)
{
    Item* after = settled.after;
    ItemRef* refAfter = settled.refAfter;
    SList* pieces = Node_NewList();
    if (ps->settledDeviation == 0)
        ps->settledDeviation = PolyEng_ApertureArcDeviation();
    if (pieces && settled.area &&
        PolyEng_GeomToItemsWithin(settled.area, &settled.attr, 0, ps->settledDeviation, pieces) > 0) {
        for (Item* it = Item_First(pieces); it; it = it->next)
            Item_SetLayerDeep(it, settled.attr.layer);
        Plot_TagItems(pieces, settled.tag);
        if (ps->lastAreaAside == settled.serial)
            ps->lastArea = Item_First(pieces);
        Item_InsertListWithRefs(w, pieces, Dsn_Items(w), &after, &refAfter);
        ps->settler->movePlaces(settled.after, after, settled.refAfter, refAfter);
    }
    if (ps->lastAreaAside == settled.serial)
        ps->lastAreaAside = 0;
    ps->settler->discard(settled.area);
    settled.area = nullptr;
    if (pieces) {
        Item_FreeAll(pieces);
        Node_FreeListHeader(pieces);
    }
}

// Enters the settled areas from the oldest on: those settled already, or, waiting, all.
void enterSettledAreas(PlotState* ps, Workspace* w, bool wait)
{
    PlotSettledArea settled;
    while (ps->settler && ps->settler->takeOldest(wait, &settled))
        enterSettled(ps, w, settled);
}

// The run's settler, made at its first area; false when no thread can be started (the areas are
// then settled here).
bool hasSettler(PlotState* ps)
{
    if (!ps->settler) {
        try {
            ps->settler.reset(new PlotAreaSettler());
        } catch (const std::system_error&) {
            ps->settleAside = false;
        }
    }
    return ps->settler != nullptr;
}

// A filled area whose outline is not simple, given to the second thread with the places it
// goes; it is the last filled area once entered unless another area ends before.
// The points are the outline's, as the simple test took them (the reader's buffer, taken over).
void settleAside(PlotState* ps, Workspace* w, SList* outline, Points points, int32_t tag)
{
    PlotSettledArea area;
    const bool large = Vtx_ListCount(outline) >= kLargeArea;
    area.outline = std::move(points);
    Vtx_FreeList(outline, 1);
    area.attr = *ps->attr;
    area.tag = tag;
    area.after = Item_Last(Dsn_Items(w));
    Layer* layer = ps->attr->layer;
    area.refAfter = layer && layer->itemRefs ? layer->itemRefs->tail : nullptr;
    area.serial = ++ps->areasAside;
    ps->lastAreaAside = area.serial;
    ps->settler->add(std::move(area), large);
    enterSettledAreas(ps, w, false);
    PlotSettledArea oldest;
    while (ps->settler->count() > kAreasAsideMax && ps->settler->takeOldest(true, &oldest))
        enterSettled(ps, w, oldest);
}

// A filled area: the outline as it stands when simple, else the area it encloses (settled on the
// second thread when the reader lets it be). An outline that encloses nothing (all of it run out
// and back) makes nothing.
void filledArea(PlotState* ps, Workspace* w, SList* outline, int32_t tag)
{
    Points& points = ps->areaPoints;
    pointsInto(outline, &points);
    if (isSimple(points, &ps->ringScratch)) {
        simpleArea(ps, w, outline, tag);
        return;
    }
    // A pour that is simple but for spikes run out along an edge and back (CAD tools leave such
    // one-unit stubs where a clearance meets the pour's edge) encloses what it encloses without
    // them: entered as it stands once they are dropped, with no polygon engine.
    Points unfolded;
    if (Geom_RingDropFolds(points, &unfolded) && isSimple(unfolded, &ps->ringScratch)) {
        Vtx_FreeList(outline, 1);
        simpleArea(ps, w, listOf(unfolded), tag);
        return;
    }
    if (ps->settleAside && hasSettler(ps)) {
        settleAside(ps, w, outline, std::move(points), tag);
        return;
    }
    SList* pieces = Node_NewList();
    if (pieces && PolyEng_EnclosedAreaItems(outline, ps->attr, pieces) > 0)
        attachCleaned(ps, w, pieces, tag);
    Vtx_FreeList(outline, 1);
    if (pieces) {
        Item_FreeAll(pieces);
        Node_FreeListHeader(pieces);
    }
}

void engineArea(PlotState* ps, Workspace* w, SList* outline, int32_t tag)
{
    std::vector<SList*> pieces;
    if (!Plot_SplitSelfCrossing(outline, &pieces)) {
        for (SList* loop : pieces)
            Plot_ThinLine(ps, w, loop, tag);
        return;
    }
    bool first = true;
    for (SList* piece : pieces) {
        SList* cleaned = cleanPiece(w, piece);
        if (Item_First(cleaned)) {
            Vtx_FreeList(piece, 1);
            attachCleaned(ps, w, cleaned, tag);
        } else {
            attachPiece(ps, w, piece, tag, &first);
        }
        if (cleaned) {
            Item_FreeAll(cleaned);
            Node_FreeListHeader(cleaned);
        }
    }
}

// The edges of a cut line lie within this many units of each other.
constexpr double kCutlineTolerance = 1.0;

// One polygon of the cut-line removal of a void area: its outline split into simple loops, each a
// void of the last filled area. The piece's own voids are the islands the void area leaves
// filled: they stay in the design list as filled areas.
void cutlineVoidPiece(PlotState* ps, Workspace* w, const Item* piece, int32_t tag)
{
    std::vector<SList*> loops;
    if (!Plot_SplitSelfCrossing(listOf(pointsOf(piece->poly.outline)), &loops)) {
        for (SList* loop : loops)
            Plot_ThinLine(ps, w, loop, tag);
        return;
    }
    for (SList* loop : loops)
        newPolygon(ps, w, ps->lastArea->poly.voids, loop, ps->areaKind);
    for (const Item* v = Item_First(piece->poly.voids); v; v = v->next)
        if (Item* island = newPolygon(ps, w, Dsn_Items(w), listOf(pointsOf(v->poly.outline)), 1))
            Item_SetTag(island, tag);
}

// The catalogue's notice of a void that lies outside the polygon made for it.
constexpr int kAreaModule = 353;
constexpr int kVoidOutside = 2;

// A void of a filled piece: its largest simple loop (the first of equal ones) becomes a void of
// the polygon made for the piece when the piece needed no splitting, else of the first of the
// piece's polygons (the main loop's first) that holds the loop's first point. A void that none
// holds is left out and reported once a piece (*warned).
void cutlineFilledVoid(PlotState* ps, Workspace* w, const Item* v, const std::vector<Item*>& made, bool wasSimple,
                       bool* warned)
{
    std::vector<SList*> loops;
    if (!Plot_SplitSelfCrossing(listOf(pointsOf(v->poly.outline)), &loops)) {
        for (SList* loop : loops)
            Plot_ThinLine(ps, w, loop, Item_GetTag(made.front()));
        return;
    }
    size_t best = 0;
    for (size_t k = 1; k < loops.size(); ++k)
        if (Vtx_ListCount(loops[k]) > Vtx_ListCount(loops[best]))
            best = k;
    const GeomPoint first = Vtx_GetPoint(Vtx_First(loops[best]));
    Item* holder = wasSimple ? made.front() : nullptr;
    for (size_t k = 0; !holder && k < made.size(); ++k)
        if (PolyEng_IsPointInside(first.x, first.y, made[k]->poly.outline))
            holder = made[k];
    if (holder) {
        PolyEng_AddPolygonFromVertices(w, holder->poly.voids, loops[best], ps->attr, -1, 0);
        loops[best] = nullptr;
    } else if (!*warned) {
        *warned = true;
        const int unit = Units_CurrentUnit(w);
        Msg_ReportMessage(kSevWarning, kAreaModule, kVoidOutside,
                          Units_FormatPairTrimmed(first.x, first.y, unit, Units_CurrentPrecision(w)).text,
                          Units_Name(unit));
    }
    for (SList* loop : loops)
        if (loop)
            Vtx_FreeList(loop, 1);
}

// One polygon of the cut-line removal of a filled area: its outline split into simple loops, the
// main loop a filled polygon that becomes the last filled area, each further loop a filled
// polygon of its own; the piece's voids go into the polygons that hold them.
void cutlineFilledPiece(PlotState* ps, Workspace* w, const Item* piece, int32_t tag)
{
    SList* outline = listOf(pointsOf(piece->poly.outline));
    const bool wasSimple = Plot_IsSimpleOutline(outline) != 0;
    std::vector<SList*> loops;
    if (!Plot_SplitSelfCrossing(outline, &loops)) {
        for (SList* loop : loops)
            Plot_ThinLine(ps, w, loop, tag);
        return;
    }
    std::vector<Item*> made;
    for (size_t k = 0; k < loops.size(); ++k) {
        Item* p = newPolygon(ps, w, Dsn_Items(w), loops[k], 1);
        if (!p && k == 0) {
            for (size_t rest = 1; rest < loops.size(); ++rest)
                Vtx_FreeList(loops[rest], 1);
            return;
        }
        if (p)
            made.push_back(Item_SetTag(p, tag));
    }
    becomeLastArea(ps, made.front());
    bool warned = false;
    for (const Item* v = Item_First(piece->poly.voids); v; v = v->next)
        cutlineFilledVoid(ps, w, v, made, wasSimple, &warned);
}

// An area's cut lines removed: the polygons with voids it gives, each entered as a piece of a
// filled area or of a void. They are made without undo in a list of their own, which never
// reaches the design.
void cutlineArea(PlotState* ps, Workspace* w, SList* outline, int32_t tag)
{
    SList* pieces = Node_NewList();
    if (pieces)
        Region_SplitCutLines(nullptr, ps->attr, outline, pieces, kCutlineTolerance, 0);
    Vtx_FreeList(outline, 1);
    if (!pieces)
        return;
    const bool filled = ps->areaKind == 1;
    for (const Item* piece = Item_First(pieces); piece; piece = piece->next) {
        if (filled)
            cutlineFilledPiece(ps, w, piece, tag);
        else
            cutlineVoidPiece(ps, w, piece, tag);
    }
    Item_FreeAll(pieces);
    Node_FreeListHeader(pieces);
}

bool usePolyEngine(PlotState* ps)
{
    if (ps->usePolyEngine < 0)
        ps->usePolyEngine = static_cast<int8_t>(Plot_UsePolyEnginePref());
    return ps->usePolyEngine != 0;
}

bool removeCutlines(PlotState* ps)
{
    if (ps->removeCutlines < 0)
        ps->removeCutlines = static_cast<int8_t>(Plot_RemoveCutlinesPref());
    return ps->removeCutlines != 0;
}

} // namespace

int Plot_IsSimpleOutline(const SList* outline) { return isSimple(pointsOf(outline)) ? 1 : 0; }

int Plot_SplitSelfCrossing(SList* outline, std::vector<SList*>* loops)
{
    Points ring = pointsOf(outline);
    Vtx_FreeList(outline, 1);
    if (ring.size() >= 4 && Geom_RingIsSimple(ring)) {
        loops->push_back(listOf(ring));
        return 1;
    }
    if (ring.size() < 4)
        return 0;
    Points walk = withCrossings(ring); // the closing point is not repeated
    std::vector<Points> split;
    Points rest;
    for (const GeomPoint& p : walk) {
        size_t match = rest.size();
        for (size_t k = 0; k < rest.size(); ++k)
            if (coincide(rest[k], p)) {
                match = k;
                break;
            }
        if (match == rest.size()) {
            rest.push_back(p);
        } else if (match + 2 == rest.size()) {
            rest.pop_back(); // a spike folded back on itself
        } else if (match + 1 < rest.size()) {
            Points loop{p};
            loop.insert(loop.end(), rest.begin() + static_cast<long>(match) + 1, rest.end());
            rest.resize(match + 1);
            Points c = closed(loop);
            if (!c.empty())
                split.push_back(c);
        }
    }
    Points main = closed(rest);
    bool ok = !main.empty();
    if (ok)
        loops->push_back(listOf(main));
    for (auto it = split.rbegin(); it != split.rend(); ++it)
        loops->push_back(listOf(*it));
    return ok ? 1 : 0;
}

void Plot_ThinLine(PlotState* ps, Workspace* w, SList* vertices, int32_t tag)
{
    if (!w || !ps->attr || Vtx_ListCount(vertices) < 2) {
        Vtx_FreeList(vertices, 1);
        return;
    }
    if (ps->thinIndex < 0) {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        Ap_SetSizeX(ap, 12700);
        ps->thinIndex = Dcode_FindOrAddTableIndex(Dcode_TableOf(w), ap);
        Plot_ForgetHeldDcode(ps); // the table took an aperture
        Ap_Delete(ap);
        ps->thinPoint = Vtx_GetPoint(Vtx_First(vertices));
        ps->thinUsed = 1;
    }
    DrawAttr attr = *ps->attr;
    attr.aperture = ps->thinIndex;
    attr.width = -1;
    Item* line = Item_CreateLine(w, Dsn_Items(w), vertices, &attr, nullptr, 1);
    Item_SetTag(line, tag);
}

void Plot_SettleAreas(PlotState* ps, Workspace* w) { enterSettledAreas(ps, w, true); }

void Plot_FlushArea(PlotState* ps, Workspace* w, int32_t tag)
{
    SList* outline = ps->pending;
    ps->pending = nullptr;
    if (!outline)
        return;
    if (!w || !ps->attr || !PolyEng_CloseVertexList(outline) || Vtx_ListCount(outline) < 4) {
        Vtx_FreeList(outline, 1);
        return;
    }
    Plot_NoteCreated(ps, w);
    // A void goes into the last filled area, which may still be being settled.
    if (ps->areaKind != 1 && ps->lastAreaAside)
        Plot_SettleAreas(ps, w);
    // Without the polygon engine a filled area takes the cut-line method when that is on; a
    // filled area is never drawn as a thin outline, so without either it is read as it encloses.
    if (ps->areaKind == 1 && !usePolyEngine(ps) && removeCutlines(ps)) {
        cutlineArea(ps, w, outline, tag);
        return;
    }
    if (ps->areaKind == 1 || !ps->lastArea) {
        filledArea(ps, w, outline, tag);
        return;
    }
    if (usePolyEngine(ps)) {
        engineArea(ps, w, outline, tag);
        return;
    }
    if (removeCutlines(ps)) {
        cutlineArea(ps, w, outline, tag);
        return;
    }
    plainArea(ps, w, outline, tag);
}
