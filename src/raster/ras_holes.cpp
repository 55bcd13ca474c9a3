// Drilled holes from NC drill data or padstacks, and panel vents.
#include <algorithm>

#include "dispatch/cmd_services.h"
#include "raster/ras_centre.h"
#include "raster/ras_draw.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "walk/walk_pad.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_vent_extra.h"

namespace {

using FirstElement = NcElement* (*)(const SList*);
using NextElement = NcElement* (*)(const NcElement*);

// A hole of the diameter at (x, y): 0, or 2 when memory ran out.
using Stamp = int (*)(Workspace* w, int32_t x, int32_t y, int32_t diameter, int value, RasterBitmap* b,
                      ApertureMask** list);

// The centre-free variant of the Stamp callback: it cuts a full round hole with Ras_StampHole and
// passes its code on unchanged, so running out of memory ends the walk in stampElements or
// stampPadstacks.
int stampMask(Workspace* w, int32_t x, int32_t y, int32_t diameter, int value, RasterBitmap* b, ApertureMask** list)
{
    return Ras_StampHole(w, x, y, diameter, value, b, list);
}

// This variant uses neither the workspace nor the mask list and has no failure to report, which is
// why its callers can hand in a null list.
int stampCentres(Workspace*, int32_t x, int32_t y, int32_t diameter, int value, RasterBitmap* b, ApertureMask**)
{
    Ras_CentreHole(b, x, y, diameter, value);
    return kRasOk;
}

// Stamps every point of every drilling element that the walk functions give; *found tells whether
// any such element exists. 0, or 2 when memory ran out.
int stampElements(Workspace* w, int value, RasterBitmap* b, ApertureMask** list, FirstElement first,
                  NextElement next, bool* found, Stamp stamp)
{
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        for (NcElement* e = first(layer->ncElements); e; e = next(e)) {
            // The flag is raised before the size and the points are looked at, so a drilling
            // element without points still counts as drill data and keeps boardHoles from turning
            // to the padstacks.
            if (!Nc_IsDrillType(e->type))
                continue;
            *found = true;
            // The tool belongs to the element, so one lookup in the layer's data serves all its
            // points.
            int32_t size = Nc_GetLayerToolSize(layer, e->tool);
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                GeomPoint at = Nc_GetPointPos(p);
                if (stamp(w, at.x, at.y, size, value, b, list) == kRasNoMemory)
                    return kRasNoMemory;
            }
        }
    }
    return kRasOk;
}

// A padstack may name two tools, and the larger one gives the hole. A tool missing from the drill
// table counts as 0, so sizes 300 and missing give 300, and two missing tools give 0, which
// stampPadstacks takes as no hole.
int32_t padstackDrill(const PadstackList* table, const Padstack* p)
{
    if (!table || !p)
        return 0;
    const NcTool* t1 = Nc_FindTool(table->drillTable, p->tool1);
    const NcTool* t2 = Nc_FindTool(table->drillTable, p->tool2);
    return std::max(t1 ? t1->size : 0, t2 ? t2->size : 0);
}

int stampPadstacks(Workspace* w, int value, RasterBitmap* b, ApertureMask** list, Stamp stamp)
{
    const PadstackList* table = Pstk_Table(w);
    PstkWalk* k = nullptr;
    PstkHit hit{};
    int r = Walk_PstkFirst(w, &k, &hit);
    for (; r == kWalkFound; r = Walk_PstkNext(w, k, &hit)) {
        int32_t size = padstackDrill(table, hit.padstack);
        if (size > 0 && stamp(w, hit.x, hit.y, size, value, b, list) == kRasNoMemory) {
            // The walk is abandoned midway here, so it has to be released before the return.
            Walk_PstkFree(k);
            return kRasNoMemory;
        }
    }
    // The loop ends on any status but kWalkFound, so the last status still has to be told apart:
    // the normal end of the walk is success, kWalkNoMemory is not.
    return r == kWalkNoMemory ? kRasNoMemory : kRasOk;
}

// Maps -1 to 1 and every other value to -1, so 0 gives -1 as well.
int opposite(int value) { return value == -1 ? 1 : -1; }

// Drill data wins over padstacks: the padstack walk runs only when no layer holds a drilling
// element, so a board with both is not drilled twice.
int boardHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list, Stamp stamp)
{
    if (!Ras_IsValid(b))
        return kRasOk;
    bool found = false;
    if (stampElements(w, value, b, list, Nc_FirstBoardElement, Nc_NextBoardElement, &found, stamp) == kRasNoMemory)
        return kRasNoMemory;
    return found ? kRasOk : stampPadstacks(w, value, b, list, stamp);
}

// Panels have no padstack fallback, so the found flag is needed only to satisfy stampElements.
int panelHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list, Stamp stamp)
{
    if (!Ras_IsValid(b))
        return kRasOk;
    bool found = false;
    return stampElements(w, value, b, list, Nc_FirstPanelElement, Nc_NextPanelElement, &found, stamp);
}

// An item drawn at no offset: 0, or 2 when memory ran out.
using DrawItem = int (*)(Workspace* w, const Item* it, RasterBitmap* b, ApertureMask** list, int value);

int drawMasked(Workspace* w, const Item* it, RasterBitmap* b, ApertureMask** list, int value)
{
    Ras_DrawItem(w, it, b, 0, 0, list, value); // its failures are not reported
    return kRasOk;
}

// Returns 0 when done, 1 when the second item list of some pattern could not be had, and
// kRasNoMemory at the first draw that reports it. Code 1 does not stop the loop, so the remaining
// patterns still get their first list drawn.
int vents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value, DrawItem draw)
{
    PanelContext* panel = Pnl_Of(w);
    if (!Ras_IsValid(b) || !panel || !layer)
        return 0;
    int result = 0;
    for (VentPattern* v = Pnl_GetFirstVentPattern(panel); v; v = v->next) {
        if (!Vent_HasLayer(v, layer))
            continue;
        for (const Item* it = Item_First(v->ventItems); it; it = it->next)
            if (draw(w, it, b, list, value) == kRasNoMemory)
                return kRasNoMemory;
        if (!Pnl_VentExtraItemsAvailable()) {
            Svc_StandIn("the second item list of vent patterns (no vent generation yet)");
            result = 1;
            continue;
        }
        // The second list is drawn after the first and with the opposite value, so where they
        // overlap it takes away what the first one set: with value 1 the vents are drawn with 1
        // and these items with -1.
        SList* extra = Pnl_VentPatternExtraItems(w, panel, v);
        int r = kRasOk;
        for (const Item* it = Item_First(extra); it && r == kRasOk; it = it->next)
            r = draw(w, it, b, list, opposite(value));
        // The list is freed before the result is examined, so the early return below does not leak
        // it.
        Item_FreeList(extra);
        if (r == kRasNoMemory)
            return kRasNoMemory;
    }
    return result;
}

} // namespace

int Ras_DrawDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list)
{
    return boardHoles(w, value, b, list, stampMask);
}

int Ras_DrawPanelDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list)
{
    return panelHoles(w, value, b, list, stampMask);
}

int Ras_DrawPanelVents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value)
{
    return vents(w, layer, b, list, value, drawMasked);
}

// The null mask list is allowed here because stampCentres ignores it.
int Ras_CentreDrillHoles(Workspace* w, RasterBitmap* b, int value)
{
    return boardHoles(w, value, b, nullptr, stampCentres);
}

int Ras_CentrePanelDrillHoles(Workspace* w, RasterBitmap* b, int value)
{
    return panelHoles(w, value, b, nullptr, stampCentres);
}

// Ras_CentreItem is used directly as the draw callback, so unlike drawMasked it can end the loop
// with kRasNoMemory.
int Ras_CentrePanelVents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value)
{
    return vents(w, layer, b, list, value, Ras_CentreItem);
}
