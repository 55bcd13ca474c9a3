// The drill counts and drill hits of the query built-ins, counted from the NC records: every point
// of an element is a hit. Counts take the hits of a tool on a layer's board elements and in the NC
// data of the placed components' parts (once per placed component of a shared part), times the
// panel's step images (at least one). Hit queries find hit number N (the query context's hit,
// 1-based) without the image factor, in element order and then in the parts' NC data.
//
// Plain forms ask the current layer with the NC editor's current tool; "dbq_" forms every layer
// of the current list whose tool table is the query table, with the query tool.
#include <algorithm>
#include <cstdint>

#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/units.h"
#include "nc/data/nc_data.h"
#include "nc/data/nc_tool_table.h"
#include "panel/data/pnl_data.h"
#include "script/internal/mac_query_rows.h"

namespace {

// Which elements a count takes: any, plated drill paths, or the unplated kinds.
enum class Usage { Any, Plated, Unplated };

// Which elements a hit query walks: board ones (and the parts' data), or panel ones only (NC
// editing of a panel).
enum class Side { Board, Panel };

struct HitFound {
    const NcElement* element = nullptr;
    const NcPoint* point = nullptr;
    const Layer* layer = nullptr;
};

bool takes(const NcElement* e, int32_t tool, Usage usage)
{
    if (e->tool != tool)
        return false;
    switch (usage) {
    case Usage::Plated:
        return e->type == kNcPlatedDrill;
    case Usage::Unplated:
        return e->type == kNcUnplatedDrill || e->type == kNcDrilledText || e->type == kNcDrillSlot ||
               e->type == kNcDrillCircle;
    default:
        return true;
    }
}

const NcElement* firstOf(const SList* list) { return list ? static_cast<const NcElement*>(list->head) : nullptr; }
const NcPoint* pointsOf(const NcElement* e) { return e->points ? static_cast<const NcPoint*>(e->points->head) : nullptr; }

int64_t pointCount(const NcElement* e)
{
    int64_t n = 0;
    for (const NcPoint* p = pointsOf(e); p; p = p->next)
        ++n;
    return n;
}

int64_t hitsIn(const SList* elements, int32_t tool, Usage usage, int panel)
{
    int64_t n = 0;
    for (const NcElement* e = firstOf(elements); e; e = e->next) {
        if ((panel < 0 || (e->panel != 0) == (panel != 0)) && takes(e, tool, usage))
            n += pointCount(e);
    }
    return n;
}

// The placed shared parts' NC data on the layer: each entry with the number of placed components.
template <class Visit>
void forPartEntries(Workspace* w, const Layer* layer, Visit visit)
{
    const DesignData* d = Dsn_Of(w);
    const PartLib* lib = d ? d->partLibs[0] : nullptr;
    for (const PartDef* part = lib ? lib->first : nullptr; part; part = part->next) {
        if (part->type != kPartShared || part->useCount <= 0)
            continue;
        for (const PartNcEntry* entry = part->ncFirst; entry; entry = entry->next) {
            if (entry->layer == layer)
                visit(entry->elements, part->useCount);
        }
    }
}

int64_t partHits(Workspace* w, const Layer* layer, int32_t tool, Usage usage)
{
    int64_t n = 0;
    forPartEntries(w, layer, [&](const SList* elements, int32_t uses) { n += hitsIn(elements, tool, usage, 0) * uses; });
    return n;
}

int32_t saturated(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); }

int64_t imageFactor(Workspace* w)
{
    const PanelContext* panel = w ? Pnl_Of(w) : nullptr;
    return panel && panel->images.count > 1 ? panel->images.count : 1;
}

// The count of a layer: its board elements and the parts' data, times the images.
int64_t layerCount(Workspace* w, const Layer* layer, int32_t tool, Usage usage)
{
    if (!layer)
        return 0;
    return (hitsIn(layer->ncElements, tool, usage, 0) + partHits(w, layer, tool, usage)) * imageFactor(w);
}

Side sideOf(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s && s->enteredFromPanel ? Side::Panel : Side::Board;
}

// The hits of a layer as the hit queries count them: no image factor, the panel filter.
int64_t layerHits(Workspace* w, const Layer* layer, int32_t tool)
{
    if (!layer)
        return 0;
    if (sideOf(w) == Side::Panel)
        return hitsIn(layer->ncElements, tool, Usage::Any, 1);
    return hitsIn(layer->ncElements, tool, Usage::Any, 0) + partHits(w, layer, tool, Usage::Any);
}

// Hit number n (1-based) of the tool on the layer; *n is lowered by the hits passed.
bool findOnLayer(Workspace* w, const Layer* layer, int32_t tool, int64_t* n, HitFound* found)
{
    auto search = [&](const SList* elements, int panel) {
        for (const NcElement* e = firstOf(elements); e; e = e->next) {
            if ((e->panel != 0) != (panel != 0) || !takes(e, tool, Usage::Any))
                continue;
            for (const NcPoint* p = pointsOf(e); p; p = p->next) {
                if (--*n == 0) {
                    *found = HitFound {e, p, layer};
                    return true;
                }
            }
        }
        return false;
    };
    if (!layer)
        return false;
    if (sideOf(w) == Side::Panel)
        return search(layer->ncElements, 1);
    if (search(layer->ncElements, 0))
        return true;
    bool hit = false;
    forPartEntries(w, layer, [&](const SList* elements, int32_t uses) {
        for (int32_t i = 0; i < uses && !hit; ++i)
            hit = search(elements, 0);
    });
    return hit;
}

Layer* currentLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

int32_t editorTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTool : 0;
}

// The layers of the current list whose tool table has the query table's number.
template <class Visit>
void forQueryLayers(Workspace* w, Visit visit)
{
    const LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next) {
        if (layer->ncTable && layer->ncTable->number == Mac_QueryTable(w) && !visit(layer))
            return;
    }
}

int64_t queryCount(Workspace* w, Usage usage)
{
    int64_t n = 0;
    forQueryLayers(w, [&](Layer* layer) {
        n += layerCount(w, layer, Mac_QueryTool(w), usage);
        return true;
    });
    return n;
}

HitFound plainHit(Workspace* w)
{
    HitFound found;
    int64_t n = Mac_QueryHit(w);
    if (n >= 1)
        findOnLayer(w, currentLayer(w), editorTool(w), &n, &found);
    return found;
}

// Over the query layers in order; each earlier layer's drill count is taken off N first.
HitFound queryHit(Workspace* w)
{
    HitFound found;
    int64_t n = Mac_QueryHit(w);
    forQueryLayers(w, [&](Layer* layer) {
        if (n < 1)
            return false;
        int64_t left = n;
        if (findOnLayer(w, layer, Mac_QueryTool(w), &left, &found))
            return false;
        n -= layerCount(w, layer, Mac_QueryTool(w), Usage::Any);
        return true;
    });
    return found;
}

// The kind of a hit: in a drill path by its point kind, else by the element's type.
int32_t hitType(const HitFound& h)
{
    if (!h.element)
        return -1;
    switch (h.element->type) {
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        return h.point->kind == kNcHit ? 0 : h.point->kind == kNcPairB ? 4 : h.point->kind == kNcPairA ? 5
               : h.point->kind == kNcLinkedCopy                          ? 6
                                                                         : -1;
    case kNcDrilledText:
        return 3;
    case kNcDrillSlot:
        return 1;
    case kNcDrillCircle:
        return 2;
    default:
        return -1;
    }
}

void setCoord(Workspace* w, BasValue* r, const HitFound& h, bool y)
{
    if (!h.point) {
        Bas_SetDouble(r, 0.0);
        return;
    }
    GeomPoint at = Nc_GetPointPos(h.point);
    Bas_SetDouble(r, Units_ToUserCurrent(w, y ? at.y : at.x));
}

void qLyrCount(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(layerCount(w, currentLayer(w), editorTool(w), Usage::Any))); }
void qLyrPlated(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(layerCount(w, currentLayer(w), editorTool(w), Usage::Plated))); }
void qLyrUnplated(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, saturated(layerCount(w, currentLayer(w), editorTool(w), Usage::Unplated)));
}
void qCount(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(queryCount(w, Usage::Any))); }
void qCountPlated(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(queryCount(w, Usage::Plated))); }
void qCountUnplated(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(queryCount(w, Usage::Unplated))); }

void qHitCount(Workspace* w, BasValue* r) { Bas_SetLong(r, saturated(layerHits(w, currentLayer(w), editorTool(w)))); }
void qDbqHitCount(Workspace* w, BasValue* r)
{
    int64_t n = 0;
    forQueryLayers(w, [&](Layer* layer) {
        n += layerHits(w, layer, Mac_QueryTool(w));
        return true;
    });
    Bas_SetLong(r, saturated(n));
}

void qHitValid(Workspace* w, BasValue* r) { Bas_SetLong(r, plainHit(w).point ? 1 : 0); }
void qDbqHitValid(Workspace* w, BasValue* r) { Bas_SetLong(r, queryHit(w).point ? 1 : 0); }
void qHitX(Workspace* w, BasValue* r) { setCoord(w, r, plainHit(w), false); }
void qHitY(Workspace* w, BasValue* r) { setCoord(w, r, plainHit(w), true); }
void qDbqHitX(Workspace* w, BasValue* r) { setCoord(w, r, queryHit(w), false); }
void qDbqHitY(Workspace* w, BasValue* r) { setCoord(w, r, queryHit(w), true); }
void qHitPlated(Workspace* w, BasValue* r)
{
    HitFound h = plainHit(w);
    Bas_SetLong(r, h.element && h.element->type == kNcPlatedDrill ? 1 : 0);
}
void qDbqHitPlated(Workspace* w, BasValue* r)
{
    HitFound h = queryHit(w);
    Bas_SetLong(r, h.element && h.element->type == kNcPlatedDrill ? 1 : 0);
}
void qHitType(Workspace* w, BasValue* r) { Bas_SetLong(r, hitType(plainHit(w))); }
void qDbqHitType(Workspace* w, BasValue* r) { Bas_SetLong(r, hitType(queryHit(w))); }
void qDbqHitLayer(Workspace* w, BasValue* r)
{
    HitFound h = queryHit(w);
    Bas_SetLong(r, h.layer ? Layer_GetNumber(h.layer) : -1);
}

} // namespace

const MacQueryBuiltIn kMacHitQueries[] = {
    {"lyrdrillcount!", qLyrCount},
    {"lyrdrillcount_plated!", qLyrPlated},
    {"lyrdrillcount_unplated!", qLyrUnplated},
    {"drillcount!", qCount},
    {"dbq_drillcount!", qCount},
    {"dbq_drillcount_plated!", qCountPlated},
    {"dbq_drillcount_unplated!", qCountUnplated},
    {"drillhitcount!", qHitCount},
    {"dbq_drillhitcount!", qDbqHitCount},
    {"drillhitvalid!", qHitValid},
    {"dbq_drillhitvalid!", qDbqHitValid},
    {"drillhitx!", qHitX},
    {"drillhity!", qHitY},
    {"dbq_drillhitx!", qDbqHitX},
    {"dbq_drillhity!", qDbqHitY},
    {"drillhitplated!", qHitPlated},
    {"dbq_drillhitplated!", qDbqHitPlated},
    {"drillhittype!", qHitType},
    {"dbq_drillhittype!", qDbqHitType},
    {"dbq_drillhitlayer!", qDbqHitLayer},
};
const int kMacHitQueryCount = sizeof kMacHitQueries / sizeof kMacHitQueries[0];
