// Teardrops of a route: the pad a segment meets at a via, pin or jumper end, the teardrop asked
// for there built as an outline (closed, grown by half the trace width and put in the net as
// filled copper) or as a fan of draws (LINE and ARC items of the net).
#include <cstring>

#include "analysis/fab_db.h"
#include "analysis/fab_items.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/vtr_import.h"

namespace {

const VtrPadEntry* viaPad(VtrImport* imp, const char* name, int32_t layer)
{
    const VtrViaEntry* via = Vtr_ViaRegFind(&imp->regs, name);
    const int i = via ? Vtr_FindViaPadEntry(imp->w, via->pads, 0, layer, 0) : -1;
    return i >= 0 ? &via->pads[static_cast<size_t>(i)] : nullptr;
}

// The pad at the corner, on corner A's layer, and the placement of a pin's part.
const VtrPadEntry* padAt(VtrImport* imp, const VtrConnection& c, const VtrRoutePoint& corner,
                         const VtrRoutePoint& cornerA, TeardropSetup* at)
{
    const int32_t layer = cornerA.layer;
    // A via or jumper pad has no part: its frame is placed at the pad itself, so that a finger
    // pad's offset and turn count from the via.
    if (corner.kind == 1 || corner.kind == 2)
        at->pin = {corner.x, corner.y};
    if (corner.kind == 1)
        return viaPad(imp, corner.token5.c_str(), layer);
    if (corner.kind == 2) {
        const VtrJumperEntry* j = Vtr_JumperRegFind(&imp->regs, cornerA.jumperName.c_str());
        return j && j->words[0] ? viaPad(imp, j->via1.c_str(), layer) : nullptr;
    }
    const int end = corner.atStartPin ? 0 : corner.atEndPin ? 1 : -1;
    if (end < 0 || !c.comp[end])
        return nullptr;
    const PlacedComp* comp = c.comp[end];
    at->comp = {comp->x, comp->y};
    at->compRotationDegrees = Vtr_PartRegRotation(&imp->regs, c.ref[end].c_str());
    at->mirrored = Comp_GetMirror(comp) != 0;
    if (Pin* pin = Comp_GetPins(comp) ? Cadx_FindPinByName(Comp_GetPins(comp)->first, c.pin[end].c_str()) : nullptr)
        at->pin = {pin->x, pin->y};
    return Vtr_FindPinPadEntry(imp->w, &imp->regs, comp, c.pin[end].c_str(), layer, 0);
}

} // namespace

int Vtr_BuildTeardrop(VtrImport* imp, const VtrConnection& c, const VtrRoutePoint& a, const VtrRoutePoint& b,
                      bool padAtB, const VtrTraceArc* arc, TeardropJob* job, VtrPoint points[5])
{
    const VtrRoutePoint& corner = padAtB ? b : a;
    const VtrTeardropSide& side = padAtB ? b.pad : a.net;
    TeardropSetup at;
    at.padEnd = {corner.x, corner.y};
    at.farEnd = padAtB ? VtrPoint {a.x, a.y} : VtrPoint {b.x, b.y};
    at.traceWidth = a.width;
    if (arc) {
        at.arc = true;
        at.arcCentre = arc->centre;
        at.clockwise = arc->clockwise;
    }
    const VtrPadEntry* pad = padAt(imp, c, corner, a, &at);
    if (!pad)
        return -1;
    VtrTeardropGroup group;
    group.present = side.present;
    group.width = side.width;
    group.length = side.length;
    group.style = side.shapeClass;
    group.fit = side.arc;
    Tdrop_SetupJob(job, at, *pad, group);
    if (group.style == 1)
        return Tdrop_BuildOutline(job, points);
    return Tdrop_BuildDraws(job) > 0 ? job->drawCount : -1;
}

void Vtr_TeardropDrawItems(VtrImport* imp, Net* net, DrawAttr attr, Layer* layer, const TeardropJob& job)
{
    if (!layer || !net)
        return;
    attr.layer = layer;
    attr.aperture = Vtr_RoundAperture(imp, job.traceWidth);
    for (int i = 0; i < job.drawCount && i < kTdropMaxDraws; ++i) {
        const TeardropDraw& d = job.draws[i];
        if (!d.arc) {
            SList* line = Node_NewList();
            Vtx_Append(line, d.start.x, d.start.y, 0);
            Vtx_Append(line, d.end.x, d.end.y, 0);
            Item_CreateLine(imp->w, Net_GetObjects(net), line, &attr, net, 1);
            continue;
        }
        // Every ARC item runs counter-clockwise from its first point.
        const bool forward = d.sweep > 1e-6;
        const VtrPoint first = forward ? d.start : d.end, second = forward ? d.end : d.start;
        Item_CreateArc(imp->w, Net_GetObjects(net), d.centre.x, d.centre.y, Tdrop_Round(d.radius), first.x, first.y,
                       second.x, second.y, &attr, net, 1);
    }
}

void Vtr_TeardropItems(Workspace* w, Net* net, DrawAttr attr, Layer* layer, int32_t width, const VtrPoint points[5])
{
    if (!layer || !net)
        return;
    SList* outline = Node_NewList();
    for (int i = 0; i < 5; ++i)
        Vtx_Append(outline, points[i].x, points[i].y, 0);
    if (PolyEng_GetOrientation(outline) != 1)
        outline = PolyEng_ReverseVertices(outline);
    Fab_OpenAnalysisDb(w);
    SList* grown = Fab_ExpandPolygon(outline, width / 2, 1);
    Fab_CloseAnalysisDb(w);
    Vtx_FreeList(outline, 1);
    if (!grown)
        return;
    for (Item* i = Item_First(grown); i; i = i->next) {
        i->layer = layer;
        i->fill = static_cast<uint8_t>(attr.fill | 1);
        i->aperture = -1;
        i->width = 0;
    }
    Item_SpliceListWithRefsTo(w, grown, net);
    Node_FreeListHeader(grown);
}
