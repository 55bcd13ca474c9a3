// The NC data queries. Counts run in 64 bits and saturate; hits are walked in list order.
#include "ncdata/nc_query.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_services.h"

namespace {

// Answers questions about drill and mill data by walking layers, their elements and the points in
// them, without changing any of it. Two walkers, one over placed shared parts and one over the
// layers of a tool table, call a visitor that returns true to stop; counting visitors return false
// to see everything, and searching ones stop at the first match. A search for a numbered hit uses
// up its 1-based index element by element, so it depends on the same order and selection as the
// matching count. Null layers, lists and tables count as empty.
bool isDrill(int32_t type) { return Nc_IsDrillType(type) != 0; }
// These sets overlap on purpose of the queries below: an unplated drill path is both a drill path
// and one of the other drills, while drilled text, slots and circles are only the latter.
bool isMill(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }
bool isDrillPath(int32_t type) { return type == kNcPlatedDrill || type == kNcUnplatedDrill; }
bool isOtherDrill(int32_t type) { return type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot || type == kNcDrillCircle; }

bool passes(int32_t type, int filter)
{
    // Filter 1 admits plated drill paths, 2 the other drill types; every other value, 0 included,
    // admits all types, mill data too.
    return filter == 1 ? type == kNcPlatedDrill : filter == 2 ? isOtherDrill(type) : true;
}

// Only the upper end is clamped, as counts are not negative: 3,000,000,000 becomes 2,147,483,647
// and does not wrap.
int32_t saturated(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); }

const NcPoint* firstPoint(const NcElement* e)
{
    // An element without a point list looks the same as one with an empty list.
    const SList* list = Nc_GetElementPointList(e);
    return list ? static_cast<const NcPoint*>(list->head) : nullptr;
}

int64_t listPoints(const NcElement* e)
{
    int64_t n = 0;
    for (const NcPoint* p = firstPoint(e); p; p = p->next)
        ++n;
    return n;
}

int64_t imageCount(const Workspace* w)
{
    // Anything below 2 counts as a single image, so a design without a panel keeps its hit counts
    // and is not multiplied by 0.
    const int32_t n = w ? Nc_Services().panelImageCount(w) : 0;
    return n < 2 ? 1 : n;
}

bool panelMode(const Workspace* w) { return Nc_IsPanelNcMode(w) != 0; }

const LayerList* layers(Workspace* w) { return w ? Layer_CurrentList(w) : nullptr; }

const PartNcEntry* partEntry(const PartDef* part, const Layer* layer)
{
    // Layers are matched by address, and the first entry for the layer is the one used.
    for (const PartNcEntry* e = part ? part->ncFirst : nullptr; e; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

// Each placed component of a shared part with data for the layer, in the design's order.
template <class Visit>
bool forPlacedParts(Workspace* w, const Layer* layer, Visit visit)
{
    // A part is visited once per placement, so three placements of a part with 10 hits add 30. The
    // result is true only if a visitor stopped the walk.
    const CompList* comps = w ? Comp_DesignList(w) : nullptr;
    for (const PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        if (!c->part || c->part->type != kPartShared)
            continue;
        const PartNcEntry* entry = partEntry(c->part, layer);
        if (entry && visit(entry->elements))
            return true;
    }
    return false;
}

template <class Visit>
bool forTableLayers(Workspace* w, int32_t table, Visit visit)
{
    const LayerList* list = layers(w);
    // Tables are matched by number, not by address, and several layers may share one; the visitor
    // then sees each of them in layer order.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->ncTable && l->ncTable->number == table && visit(l))
            return true;
    return false;
}

int64_t toolHitsIn(const SList* elements, int32_t tool, int panel)
{
    int64_t n = 0;
    // `panel` has three states: negative takes every element, 0 those without the panel flag,
    // other values those with it. Elements that are not drills add 0 through NcEd_HitCount.
    for (const NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if (e->tool == tool && (panel < 0 || (e->panel != 0) == (panel != 0)))
            n += NcEd_HitCount(e);
    return n;
}

int64_t elementHitsIn(Workspace* w, const SList* elements, int32_t tool, int filter, int panel)
{
    int64_t n = 0;
    // Unlike toolHitsIn, the types are chosen by the filter, so mill points can count, and each
    // count is multiplied by the panel images.
    for (const NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if (panel < 0 || (e->panel != 0) == (panel != 0))
            n += NcEd_CountElementHits(w, e, tool, filter);
    return n;
}

// Offers the elements of the tool (of the panel flag, or any with -1) to TakeHitOfElement.
bool takeFrom(const SList* elements, int32_t tool, int panel, int32_t* index, const NcElement** e, const NcPoint** p)
{
    // The tool and panel tests must come first: NcEd_TakeHitOfElement lowers the index, and an
    // element that is not meant to count would shift the result.
    for (const NcElement* x = Nc_FirstElement(elements); x; x = x->next)
        if (x->tool == tool && (panel < 0 || (x->panel != 0) == (panel != 0)) && NcEd_TakeHitOfElement(x, index, e, p))
            return true;
    return false;
}

bool anyElement(const Layer* layer, bool (*test)(const NcElement*))
{
    // The test is a plain function pointer, so the lambdas passed in below must not capture
    // anything.
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (test(e))
            return true;
    return false;
}

bool holdsAny(const NcElement* e) { return firstPoint(e) != nullptr; }

const NcToolTable* tableNumbered(Workspace* w, int32_t number)
{
    const DesignData* d = Dsn_Of(w);
    return d ? NcTool_FindTable(d->ncToolTables, number) : nullptr;
}

int32_t highest(Workspace* w, int32_t number, int32_t wanted, bool used)
{
    const NcToolTable* table = tableNumbered(w, number);
    // Starting from 0 means a tool with an id of 0 or less is never chosen, and 0 is returned when
    // nothing qualifies.
    int32_t best = 0, maxId = 0;
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next) {
        // The usage test walks layers and parts, so it comes last and runs only for tools of a
        // matching type.
        if (!NcEd_ToolTypeMatches(t, wanted) || (used && !NcTool_IsToolUsed(w, table, t->number)))
            continue;
        // Tools are ranked by id but the result is the number: id 3 with number 12 and id 5 with
        // number 7 give 7. On equal ids the earlier tool stays.
        if (t->id > maxId) {
            maxId = t->id;
            best = t->number;
        }
    }
    return best;
}

bool listUses(const SList* elements, int32_t tool)
{
    // Any element type counts as use, but an element without points does not.
    for (const NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if (e->tool == tool && holdsAny(e))
            return true;
    return false;
}

Layer* firstLayerWhere(Workspace* w, bool (*test)(const Layer*))
{
    const LayerList* list = layers(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (test(l))
            return l;
    return nullptr;
}

} // namespace

int32_t NcEd_HitCount(const NcElement* element)
{
    // Mill elements and a null element give 0, which also makes NcEd_TakeHitOfElement pass over
    // them.
    return element && isDrill(element->type) ? saturated(listPoints(element)) : 0;
}

int32_t NcEd_CountToolHits(Workspace* w, const Layer* layer, int32_t tool)
{
    if (!layer)
        return 0;
    // In panel mode only the layer's panel elements count. Otherwise its other elements count
    // together with those of the placed parts, whose panel flag is ignored.
    const bool panel = panelMode(w);
    int64_t n = toolHitsIn(layer->ncElements, tool, panel ? 1 : 0);
    if (!panel)
        forPlacedParts(w, layer, [&](const SList* elements) {
            n += toolHitsIn(elements, tool, -1);
            return false;
        });
    return saturated(n);
}

int32_t NcEd_CountToolHitsInTable(Workspace* w, int32_t table, int32_t tool)
{
    // Each layer's count is already limited to 32 bits; the 64-bit sum keeps several such layers
    // from overflowing before the final limit.
    int64_t n = 0;
    forTableLayers(w, table, [&](Layer* l) {
        n += NcEd_CountToolHits(w, l, tool);
        return false;
    });
    return saturated(n);
}

int32_t NcEd_CountElementHits(Workspace* w, const NcElement* element, int32_t tool, int filter)
{
    // The element's own tool must match, so callers can offer every element of a list without
    // sorting them first.
    if (!element || element->tool != tool || !passes(element->type, filter))
        return 0;
    // Multiplied in 64 bits before it is limited: 40 points on 3 images give 120.
    return saturated(listPoints(element) * imageCount(w));
}

int32_t NcEd_CountPartHits(Workspace* w, const Layer* layer, int32_t tool, int filter)
{
    // Stays 0 for a null layer, which must not reach the walk over the parts.
    int64_t n = 0;
    if (layer)
        forPlacedParts(w, layer, [&](const SList* elements) {
            n += elementHitsIn(w, elements, tool, filter, -1);
            return false;
        });
    return saturated(n);
}

int32_t NcEd_CountLayerHits(Workspace* w, const Layer* layer, int32_t tool, int filter)
{
    if (!layer)
        return 0;
    // The first term is 64 bits wide, so the sum is too and cannot overflow before it is limited.
    return saturated(elementHitsIn(w, layer->ncElements, tool, filter, -1) + NcEd_CountPartHits(w, layer, tool, filter));
}

int32_t NcEd_CountLayerBoardHits(Workspace* w, const Layer* layer, int32_t tool, int filter)
{
    if (!layer)
        return 0;
    // Differs from NcEd_CountLayerHits in the 0 for the panel flag, which leaves out the layer's
    // panel elements; the parts count in full in both.
    return saturated(elementHitsIn(w, layer->ncElements, tool, filter, 0) + NcEd_CountPartHits(w, layer, tool, filter));
}

int32_t NcEd_CountActiveLayerHits(Workspace* w, int32_t tool, int filter)
{
    // Without a workspace or drawing attributes the layer is null and the count 0.
    return NcEd_CountLayerHits(w, w && w->drawAttr ? w->drawAttr->layer : nullptr, tool, filter);
}

int32_t NcEd_CountTableHits(Workspace* w, int32_t table, int32_t tool, int filter)
{
    int64_t n = 0;
    forTableLayers(w, table, [&](Layer* l) {
        n += NcEd_CountLayerHits(w, l, tool, filter);
        return false;
    });
    return saturated(n);
}

bool NcEd_TakeHitOfElement(const NcElement* element, int32_t* index, const NcElement** outElement, const NcPoint** outPoint)
{
    const int32_t n = NcEd_HitCount(element);
    // An element without hits leaves the index alone, so the caller can go on to the next one.
    if (n == 0 || !index)
        return false;
    // The index is 1-based and carries over: with elements of 3 and 4 hits, index 5 becomes 2
    // after the first, and the second yields its second point.
    if (n < *index) {
        *index -= n;
        return false;
    }
    const NcPoint* p = firstPoint(element);
    // Steps forward while the index is above 1, so an index of 0 or less gives the first point.
    // The caller's index is changed even on success.
    for (; p && p->next && *index > 1; p = p->next)
        --*index;
    if (outElement)
        *outElement = element;
    if (outPoint)
        *outPoint = p;
    return true;
}

bool NcEd_FindToolHit(Workspace* w, const Layer* layer, int32_t tool, int32_t index, const NcElement** outElement,
                      const NcPoint** outPoint)
{
    // The results are collected locally, so the outputs are set in one place and are null whenever
    // nothing is found, even for a null layer.
    const NcElement* e = nullptr;
    const NcPoint* p = nullptr;
    bool found = false;
    if (layer) {
        const bool panel = panelMode(w);
        // Uses the same panel choice and the same order, layer first and parts after, as
        // NcEd_CountToolHits. An index from 1 up to that count therefore finds a hit.
        found = takeFrom(layer->ncElements, tool, panel ? 1 : 0, &index, &e, &p);
        // The index goes on with what the layer's own elements have left of it.
        if (!found && !panel)
            found = forPlacedParts(w, layer, [&](const SList* elements) { return takeFrom(elements, tool, -1, &index, &e, &p); });
    }
    if (outElement)
        *outElement = found ? e : nullptr;
    if (outPoint)
        *outPoint = found ? p : nullptr;
    return found;
}

bool NcEd_FindTableToolHit(Workspace* w, int32_t table, int32_t tool, int32_t index, const NcElement** outElement,
                           const NcPoint** outPoint)
{
    // Cleared up front, because the visitor never runs when no layer uses the table.
    if (outElement)
        *outElement = nullptr;
    if (outPoint)
        *outPoint = nullptr;
    return forTableLayers(w, table, [&](Layer* l) {
        const int32_t c = NcEd_CountLayerHits(w, l, tool, 0);
        if (c < index) {
            index -= c;
            return false;
        }
        return NcEd_FindToolHit(w, l, tool, index, outElement, outPoint);
    });
}

int32_t NcEd_FirstNcLayerWith(Workspace* w, int32_t type)
{
    const LayerList* list = layers(w);
    // Looks at the layers' own elements only, not at placed parts, and an element counts even
    // without points.
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (Nc_NextElementOfType(l->ncElements, type))
            return Layer_GetNumber(l);
    return -1;
}

int32_t NcEd_FirstLayerOfTable(Workspace* w, const NcToolTable* table)
{
    const LayerList* list = layers(w);
    // The table is matched by address here. The test of `table` keeps a null from matching the
    // first layer that has no table.
    for (const Layer* l = list && table ? list->head : nullptr; l; l = l->next)
        if (l->ncTable == table)
            return Layer_GetNumber(l);
    return -1;
}

bool NcEd_LayerHasMillData(const Layer* layer)
{
    // The mere presence of an element is enough, whereas the drill tests below also ask for at
    // least one point.
    return anyElement(layer, [](const NcElement* e) { return isMill(e->type); });
}

bool NcEd_LayerHasPlatedHits(const Layer* layer)
{
    return anyElement(layer, [](const NcElement* e) { return e->type == kNcPlatedDrill && holdsAny(e); });
}

bool NcEd_LayerHasOtherDrillHits(const Layer* layer)
{
    return anyElement(layer, [](const NcElement* e) { return isOtherDrill(e->type) && holdsAny(e); });
}

bool NcEd_LayerHasDrillHits(const Layer* layer) { return NcEd_LayerHasPlatedHits(layer) || NcEd_LayerHasOtherDrillHits(layer); }

bool NcEd_LayerHasDrillPaths(const Layer* layer)
{
    // Narrower than NcEd_LayerHasDrillHits: drilled text, slots and circles do not count here.
    return anyElement(layer, [](const NcElement* e) { return isDrillPath(e->type) && holdsAny(e); });
}

bool NcEd_LayerHasCompensatedPath(const Layer* layer)
{
    // The side is looked at on mill paths only, and neither nominal nor compensated points need to
    // exist.
    return anyElement(layer, [](const NcElement* e) { return e->type == kNcMillPath && e->values.compSide != 0; });
}

bool NcEd_ElementHasHitPoint(const NcElement* element)
{
    // Points of other kinds are passed over, so an element made up entirely of linked points gives
    // false although it is not empty.
    for (const NcPoint* p = firstPoint(element); p; p = p->next)
        if (p->kind == kNcHit)
            return true;
    return false;
}

bool NcEd_LayerToolHasPlatedHits(const Layer* layer, int32_t tool)
{
    // Accepts points of every kind; NcEd_LayerToolHasPlainHits is the stricter form that needs a
    // kNcHit point.
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (e->tool == tool && e->type == kNcPlatedDrill && holdsAny(e))
            return true;
    return false;
}

bool NcEd_LayerToolHasPlainHits(const Layer* layer, int32_t tool)
{
    // A plated path that holds nothing but points of other kinds, such as linked ones, does not
    // count.
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (e->tool == tool && e->type == kNcPlatedDrill && NcEd_ElementHasHitPoint(e))
            return true;
    return false;
}

bool NcEd_LayerToolHasUnplatedHits(const Layer* layer, int32_t tool)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next) {
        if (e->tool != tool)
            continue;
        // Unplated drill paths need a kNcHit point, while for drilled text, slots and circles any
        // point will do.
        if (e->type == kNcUnplatedDrill ? NcEd_ElementHasHitPoint(e) : isOtherDrill(e->type) && holdsAny(e))
            return true;
    }
    return false;
}

const NcElement* NcEd_FindDrillPathOfTable(Workspace* w, const NcToolTable* table, int32_t tool, int32_t type)
{
    const LayerList* list = layers(w);
    for (const Layer* l = list && table ? list->head : nullptr; l; l = l->next) {
        // Address comparison again: a layer whose table merely has the same number is skipped.
        if (l->ncTable != table)
            continue;
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            if (e->type == type && e->tool == tool && holdsAny(e))
                return e;
    }
    return nullptr;
}

// Both return the first match in the order of the current layer list, or null when there is none.
Layer* NcEd_FirstMillLayer(Workspace* w) { return firstLayerWhere(w, NcEd_LayerHasMillData); }
Layer* NcEd_FirstDrillLayer(Workspace* w) { return firstLayerWhere(w, NcEd_LayerHasDrillHits); }

bool NcEd_TableHasToolShape6(const NcToolTable* table)
{
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (t->shape == 6)
            return true;
    return false;
}

bool NcEd_AnyTableHasToolShape6(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    // The condition folds a missing design and a missing table list into a null start, so the loop
    // just does not run.
    for (auto* t = static_cast<const NcToolTable*>(d && d->ncToolTables ? d->ncToolTables->head : nullptr); t; t = t->next)
        if (NcEd_TableHasToolShape6(t))
            return true;
    return false;
}

bool NcEd_PartsHaveNcData(Workspace* w, int kind)
{
    const CompList* comps = w ? Comp_DesignList(w) : nullptr;
    for (const PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        // Takes in more than forPlacedParts, which accepts shared parts only: here every part type
        // but 0 is searched.
        if (!c->part || c->part->type == 0)
            continue;
        // Entries for all layers are searched. Kind 3 looks for drill types and kind 2 for mill
        // types; any other kind gives false.
        for (const PartNcEntry* entry = c->part->ncFirst; entry; entry = entry->next)
            for (const NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next)
                if (kind == 3 ? isDrill(e->type) : kind == 2 && isMill(e->type))
                    return true;
    }
    return false;
}

bool NcEd_PartsHaveDrillData(Workspace* w) { return NcEd_PartsHaveNcData(w, 3); }
bool NcEd_PartsHaveMillData(Workspace* w) { return NcEd_PartsHaveNcData(w, 2); }

bool NcEd_ToolTypeMatches(const NcTool* tool, int32_t wanted)
{
    // kNcTypeEither works from both sides: as the wanted type it matches every tool, and a tool of
    // that type matches every wanted one.
    return tool && (wanted == kNcTypeEither || tool->type == kNcTypeEither || tool->type == wanted);
}

const NcTool* NcEd_FirstToolOfType(const NcToolTable* table, int32_t wanted)
{
    // Table order decides, not id or number, unlike the two highest-tool queries.
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (NcEd_ToolTypeMatches(t, wanted))
            return t;
    return nullptr;
}

bool NcTool_IsToolUsed(Workspace* w, const NcToolTable* table, int32_t tool)
{
    if (!table)
        return false;
    // The table is handed on by its number, so layers of any table with that number count. Parts
    // are searched only if the layer's own elements do not use the tool, and the first use ends
    // the walk.
    return forTableLayers(w, table->number, [&](Layer* l) {
        return listUses(l->ncElements, tool) ||
               forPlacedParts(w, l, [&](const SList* elements) { return listUses(elements, tool); });
    });
}

// The wanted type limits both queries; they differ only in whether a tool must have points
// somewhere in the layers of its table or in the parts placed there.
int32_t NcEd_HighestUsedTool(Workspace* w, int32_t table, int32_t wanted) { return highest(w, table, wanted, true); }
int32_t NcEd_HighestDefinedTool(Workspace* w, int32_t table, int32_t wanted) { return highest(w, table, wanted, false); }

bool NcEd_ListHoldsPoint(const SList* list, const NcPoint* point)
{
    // Compares addresses, so a different point at the same position is not a match; a null point
    // gives false.
    for (auto* p = static_cast<const NcPoint*>(list && point ? list->head : nullptr); p; p = p->next)
        if (p == point)
            return true;
    return false;
}

NcElement* NcEd_FindPointListOwner(const Layer* layer, const NcPoint* point)
{
    for (NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e && point; e = e->next) {
        // These two types are never reported as owners, whatever their point lists hold.
        if (e->type == kNcOptionalStop || e->type == kNcOperatorMessage)
            continue;
        if (e->type == kNcMillPath) {
            // Only mill paths are searched in all three lists; for other types the nominal list
            // alone decides.
            for (const SList* list : {e->compPoints, e->points, e->outPoints})
                if (NcEd_ListHoldsPoint(list, point))
                    return e;
        } else if (NcEd_ListHoldsPoint(e->points, point)) {
            return e;
        }
    }
    return nullptr;
}

NcElement* NcEd_FindPointListElement(Workspace* w, const SList* list)
{
    const LayerList* all = layers(w);
    // Searches the elements of the layers themselves, so a list that belongs to a placed part's
    // data gives null, as does a null list.
    for (const Layer* l = all && list ? all->head : nullptr; l; l = l->next)
        if (NcElement* e = Nc_FindListOwner(l->ncElements, list))
            return e;
    return nullptr;
}
