// Drilled holes from NC drill data or padstacks, and panel vents.
#include <algorithm>

#include "dispatch/cmd_services.h"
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

// Stamps every point of every drilling element that the walk functions give; *found tells whether
// any such element exists. 0, or 2 when memory ran out.
int stampElements(Workspace* w, int value, RasterBitmap* b, ApertureMask** list, FirstElement first,
                  NextElement next, bool* found)
{
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        for (NcElement* e = first(layer->ncElements); e; e = next(e)) {
            if (!Nc_IsDrillType(e->type))
                continue;
            *found = true;
            int32_t size = Nc_GetLayerToolSize(layer, e->tool);
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                GeomPoint at = Nc_GetPointPos(p);
                if (Ras_StampHole(w, at.x, at.y, size, value, b, list) == kRasNoMemory)
                    return kRasNoMemory;
            }
        }
    }
    return kRasOk;
}

int32_t padstackDrill(const PadstackList* table, const Padstack* p)
{
    if (!table || !p)
        return 0;
    const NcTool* t1 = Nc_FindTool(table->drillTable, p->tool1);
    const NcTool* t2 = Nc_FindTool(table->drillTable, p->tool2);
    return std::max(t1 ? t1->size : 0, t2 ? t2->size : 0);
}

int stampPadstacks(Workspace* w, int value, RasterBitmap* b, ApertureMask** list)
{
    const PadstackList* table = Pstk_Table(w);
    PstkWalk* k = nullptr;
    PstkHit hit{};
    int r = Walk_PstkFirst(w, &k, &hit);
    for (; r == kWalkFound; r = Walk_PstkNext(w, k, &hit)) {
        int32_t size = padstackDrill(table, hit.padstack);
        if (size > 0 && Ras_StampHole(w, hit.x, hit.y, size, value, b, list) == kRasNoMemory) {
            Walk_PstkFree(k);
            return kRasNoMemory;
        }
    }
    return r == kWalkNoMemory ? kRasNoMemory : kRasOk;
}

int opposite(int value) { return value == -1 ? 1 : -1; }

} // namespace

int Ras_DrawDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list)
{
    if (!Ras_IsValid(b))
        return kRasOk;
    bool found = false;
    if (stampElements(w, value, b, list, Nc_FirstBoardElement, Nc_NextBoardElement, &found) == kRasNoMemory)
        return kRasNoMemory;
    return found ? kRasOk : stampPadstacks(w, value, b, list);
}

int Ras_DrawPanelDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list)
{
    if (!Ras_IsValid(b))
        return kRasOk;
    bool found = false;
    return stampElements(w, value, b, list, Nc_FirstPanelElement, Nc_NextPanelElement, &found);
}

int Ras_DrawPanelVents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value)
{
    PanelContext* panel = Pnl_Of(w);
    if (!Ras_IsValid(b) || !panel || !layer)
        return 0;
    int result = 0;
    for (VentPattern* v = Pnl_GetFirstVentPattern(panel); v; v = v->next) {
        if (!Vent_HasLayer(v, layer))
            continue;
        for (const Item* it = Item_First(v->ventItems); it; it = it->next)
            Ras_DrawItem(w, it, b, 0, 0, list, value);
        if (!Pnl_VentExtraItemsAvailable()) {
            Svc_StandIn("the second item list of vent patterns (no vent generation yet)");
            result = 1;
            continue;
        }
        SList* extra = Pnl_VentPatternExtraItems(w, panel, v);
        for (const Item* it = Item_First(extra); it; it = it->next)
            Ras_DrawItem(w, it, b, 0, 0, list, opposite(value));
        Item_FreeList(extra);
    }
    return result;
}
