// The script queries of the current aperture's use in the design: how many flashes and draws use
// it ("numflashes!", "numdraws!"), how many use an aperture of its type on the current layer
// ("numdcodetypef!", "numdcodetyped!"), and whether the current layer uses it at all
// ("active_dcode_flashed!", "active_dcode_drawn!").
//
// Flashes are the positions the pad walker returns on a layer (net and free nodes, vias, pins and
// the placed components' nodes; the panel's in the Panel editor); a flash of a node or component
// that carries a step-and-repeat index counts once for its own place and once for every offset of
// that index. Draws are the objects the object walker returns: a line counts its segments
// (vertices - 1), a polygon in the type count its outline segments, every other object once.
// Apertures are compared by D-code table index, types by type code (for custom apertures also by
// their full type name; the custom class answers "Custom" for every one, so any two match).
#include <cstdint>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "shell/app_dcode_queries.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

bool symbolEditor(const Workspace* w) { return w && w->editorMode == kEditorSymbol; }
Layer* currentLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

// The current aperture when it is a real one; null otherwise (its counts are then 0).
const Aperture* currentAperture(Workspace* w)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), Dcode_Current(w));
    return ap && ap->GetType() != kApTypeNull ? ap : nullptr;
}

// What a count looks for: the current aperture's index, or an aperture of its type.
struct Match {
    const DcodeTable* table;
    int32_t index;         // the current index; -1 matches nothing
    const Aperture* shape; // by type when set
    bool matches(int32_t aperture) const
    {
        if (!shape)
            return index >= 0 && aperture == index;
        const Aperture* ap = Dcode_GetAperture(table, aperture);
        if (!ap || ap->GetType() != shape->GetType())
            return false;
        return shape->GetType() != kApTypeCustom ||
               std::strcmp(Ap_GetFullTypeName(ap), Ap_GetFullTypeName(shape)) == 0;
    }
};

Match byIndex(Workspace* w) { return Match {Dcode_TableOf(w), w ? Dcode_Current(w) : -1, nullptr}; }
Match byType(Workspace* w) { return Match {Dcode_TableOf(w), -1, currentAperture(w)}; }

// Places of the current pad: 1 plus the offsets of its step-and-repeat index.
int64_t placesOf(const Workspace* w, const PadWalk* walker)
{
    int index = 0;
    if (const NetNode* node = Walk_PadGetNode(walker))
        index = node->image;
    else if (const PlacedComp* comp = Walk_PadGetComp(walker))
        index = Comp_GetStepRepeat(comp);
    return index > 0 && index < kStepRptIndexes ? 1 + StepRpt_CountOffsets(w, index) : 1;
}

// Flashes of the layer that match; with `any` the walk stops at the first (the answer is then 0
// or 1).
int64_t countFlashes(Workspace* w, Layer* layer, const Match& m, bool any)
{
    if (!m.shape && m.index < 0)
        return 0;
    int64_t count = 0;
    PadWalk* walker = nullptr;
    PadHit hit {};
    for (int r = Walk_PadFirstByMode(w, layer, &walker, &hit); r == kWalkFound; r = Walk_PadNextByMode(w, walker, &hit)) {
        if (!m.matches(hit.aperture))
            continue;
        count += placesOf(w, walker);
        if (any) {
            Walk_PadFree(walker);
            return 1;
        }
    }
    return count;
}

int64_t drawsOf(const ObjHit& hit, bool polygonBySegments)
{
    bool segments = hit.kind == kItemLine || (polygonBySegments && hit.kind == kItemPolygon);
    return segments && hit.vertexCount > 1 ? hit.vertexCount - 1 : 1;
}

int64_t countDraws(Workspace* w, Layer* layer, const Match& m, bool polygonBySegments, bool any)
{
    if (!m.shape && m.index < 0)
        return 0;
    int64_t count = 0;
    ObjWalk* walker = nullptr;
    ObjHit hit {};
    for (int r = Walk_ObjFirstByMode(w, layer, &walker, &hit); r == kWalkFound; r = Walk_ObjNextByMode(w, walker, &hit)) {
        if (!m.matches(hit.aperture))
            continue;
        count += drawsOf(hit, polygonBySegments);
        if (any) {
            Walk_ObjFree(walker);
            return 1;
        }
    }
    return count;
}

void setCount(BasValue* r, int64_t count) { Bas_SetLong(r, static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count)); }

// Over every layer of the current layer list.
void numFlashes(Workspace* w, BasValue* r)
{
    int64_t count = 0;
    const LayerList* list = w && !symbolEditor(w) ? Layer_CurrentList(w) : nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        count += countFlashes(w, layer, byIndex(w), false);
    setCount(r, count);
}

void numDraws(Workspace* w, BasValue* r)
{
    int64_t count = 0;
    const LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        count += countDraws(w, layer, byIndex(w), false, false);
    setCount(r, count);
}

void numTypeFlashes(Workspace* w, BasValue* r)
{
    setCount(r, symbolEditor(w) ? 0 : countFlashes(w, currentLayer(w), byType(w), false));
}

void numTypeDraws(Workspace* w, BasValue* r) { setCount(r, countDraws(w, currentLayer(w), byType(w), true, false)); }

void activeFlashed(Workspace* w, BasValue* r)
{
    setCount(r, symbolEditor(w) ? 0 : countFlashes(w, currentLayer(w), byIndex(w), true));
}

void activeDrawn(Workspace* w, BasValue* r)
{
    setCount(r, symbolEditor(w) ? 0 : countDraws(w, currentLayer(w), byIndex(w), false, true));
}

} // namespace

void App_RegisterDcodeUsageQueries()
{
    Mac_SetQueryHandler("numflashes!", numFlashes);
    Mac_SetQueryHandler("numdraws!", numDraws);
    Mac_SetQueryHandler("numdcodetypef!", numTypeFlashes);
    Mac_SetQueryHandler("numdcodetyped!", numTypeDraws);
    Mac_SetQueryHandler("active_dcode_flashed!", activeFlashed);
    Mac_SetQueryHandler("active_dcode_drawn!", activeDrawn);
}
