// The drill counts and drill hits of the query built-ins, answered by the NC data's queries
// (ncdata/nc_query.h). Plain forms ask the active layer with the NC editor's current tool;
// "dbq_" forms the query table and tool. Hit queries find the query hit number's hit.
#include <cstdint>

#include "core/app_workspace.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "script/internal/mac_query_rows.h"

namespace {

// Answers the drill count and drill hit queries by asking the NC data anew on each call, with
// nothing kept between calls. The two finders, plainHit and queryHit, each return an element and a
// point that stay null when no hit was found. The templates below take a finder as a parameter, so
// the plain and the "dbq_" names share one body and differ only in where layer, table and tool
// come from. Both finders take the hit number from the query context, so a script sets it before
// it reads a hit.
struct HitFound {
    const NcElement* element = nullptr;
    const NcPoint* point = nullptr;
};

Layer* activeLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

// Without NC state the tool number is 0, and the queries are still asked with it.
int32_t editorTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTool : 0;
}

HitFound plainHit(Workspace* w)
{
    HitFound h;
    // Layer and tool are the editor's, but the hit number is the one set in the query context, as
    // in queryHit.
    NcEd_FindToolHit(w, activeLayer(w), editorTool(w), Mac_QueryHit(w), &h.element, &h.point);
    return h;
}

HitFound queryHit(Workspace* w)
{
    HitFound h;
    NcEd_FindTableToolHit(w, Mac_QueryTable(w), Mac_QueryTool(w), Mac_QueryHit(w), &h.element, &h.point);
    return h;
}

// The class of a hit: in a drill path by its point kind, else by the element's type.
int32_t hitType(const HitFound& h)
{
    // Missing hits answer -1 because 0 is already the class of an ordinary hit.
    if (!h.element || !h.point)
        return -1;
    switch (h.element->type) {
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        // Plated and unplated drills share these classes; a script tells them apart with the
        // plated queries.
        switch (h.point->kind) {
        case kNcHit:
            return 0;
        case kNcPairA:
            return 5; // pilot link
        case kNcPairB:
            return 4; // perforation link
        case kNcLinkedCopy:
            return 6;
        default:
            return -1;
        }
    case kNcDrillSlot:
        return 1;
    case kNcDrillCircle:
        return 2;
    case kNcDrilledText:
        return 3;
    default:
        return -1;
    }
}

// A missing hit reads as 0.0, just like a hit lying at coordinate 0, so a script has to ask
// drillhitvalid! or dbq_drillhitvalid! to tell the two apart.
void setCoord(Workspace* w, BasValue* r, const HitFound& h, bool y)
{
    const GeomPoint at = h.point ? Nc_GetPointPos(h.point) : GeomPoint {0, 0};
    Bas_SetDouble(r, h.point ? Units_ToUserCurrent(w, y ? at.y : at.x) : 0.0);
}

// The filter is a template parameter because a MacQueryFn has no room for an extra argument; each
// value gives a function of its own. As the names in the table show, 0 counts all hits, 1 the
// plated and 2 the unplated ones.
template <int Filter>
void qLyrCount(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_CountActiveLayerHits(w, editorTool(w), Filter)); }

template <int Filter>
void qTableCount(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_CountTableHits(w, Mac_QueryTable(w), Mac_QueryTool(w), Filter)); }

void qHitCount(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_CountToolHits(w, activeLayer(w), editorTool(w))); }
void qDbqHitCount(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_CountToolHitsInTable(w, Mac_QueryTable(w), Mac_QueryTool(w))); }

using HitFn = HitFound (*)(Workspace*);

template <HitFn Find>
void qValid(Workspace* w, BasValue* r) { Bas_SetLong(r, Find(w).point ? 1 : 0); }
template <HitFn Find, bool Y>
void qCoord(Workspace* w, BasValue* r) { setCoord(w, r, Find(w), Y); }
template <HitFn Find>
void qPlated(Workspace* w, BasValue* r)
{
    const HitFound h = Find(w);
    // A 0 does not prove an unplated drill: a slot, a circle, drilled text and a missing hit
    // answer 0 too.
    Bas_SetLong(r, h.element && h.element->type == kNcPlatedDrill ? 1 : 0);
}
template <HitFn Find>
void qType(Workspace* w, BasValue* r) { Bas_SetLong(r, hitType(Find(w))); }

void qDbqHitLayer(Workspace* w, BasValue* r)
{
    const HitFound h = queryHit(w);
    // queryHit searches by table and tool without naming a layer, so the layer has to be looked up
    // from the element it found.
    const Layer* layer = h.element ? Nc_FindElementLayer(w, h.element) : nullptr;
    Bas_SetLong(r, layer ? Layer_GetNumber(layer) : -1);
}

} // namespace

// The name drillcount! has the same handler as dbq_drillcount!, so it follows the query table and
// tool, not the active layer.
const MacQueryBuiltIn kMacHitQueries[] = {
    {"lyrdrillcount!", qLyrCount<0>},
    {"lyrdrillcount_plated!", qLyrCount<1>},
    {"lyrdrillcount_unplated!", qLyrCount<2>},
    {"drillcount!", qTableCount<0>},
    {"dbq_drillcount!", qTableCount<0>},
    {"dbq_drillcount_plated!", qTableCount<1>},
    {"dbq_drillcount_unplated!", qTableCount<2>},
    {"drillhitcount!", qHitCount},
    {"dbq_drillhitcount!", qDbqHitCount},
    {"drillhitvalid!", qValid<plainHit>},
    {"dbq_drillhitvalid!", qValid<queryHit>},
    {"drillhitx!", qCoord<plainHit, false>},
    {"drillhity!", qCoord<plainHit, true>},
    {"dbq_drillhitx!", qCoord<queryHit, false>},
    {"dbq_drillhity!", qCoord<queryHit, true>},
    {"drillhitplated!", qPlated<plainHit>},
    {"dbq_drillhitplated!", qPlated<queryHit>},
    {"drillhittype!", qType<plainHit>},
    {"dbq_drillhittype!", qType<queryHit>},
    {"dbq_drillhitlayer!", qDbqHitLayer},
};
// Taken from the array itself, so the loop in handlers() that enters these rows picks up an added
// one without further change.
const int kMacHitQueryCount = sizeof kMacHitQueries / sizeof kMacHitQueries[0];
