// The panel's context queries.
#include "panel/pnl_query.h"

#include <cstring>
#include <strings.h>

#include "core/pref_settings.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

void PnlOps_SaveBlitSetting(const PanelContext* panel)
{
    if (panel)
        Pref_WriteString("ViewSettings", "BitBlt_StepImages", panel->imagesAsBitmaps ? "Yes" : "No");
}

void PnlOps_LoadBlitSetting(PanelContext* panel)
{
    if (!panel)
        return;
    char value[16] = {};
    // A missing entry gives "No" and goes through the same comparison as a stored value, so both
    // paths end in 0. Text such as "1" or "true" also gives 0; "YES" gives 1.
    Pref_ReadString("ViewSettings", "BitBlt_StepImages", "No", value, sizeof value);
    panel->imagesAsBitmaps = strcasecmp(value, "Yes") == 0 ? 1 : 0;
}

uint8_t PnlOps_GetBlitFlag(const PanelContext* panel) { return panel && panel->imagesAsBitmaps ? 1 : 0; }

PanelContext* PnlOps_SetFlag2(PanelContext* panel, uint8_t value)
{
    // The value is stored as given, not reduced to 0 or 1: a 2 stays 2 here, while
    // PnlOps_GetBlitFlag reports 1 for it and the save writes "Yes".
    if (panel)
        panel->imagesAsBitmaps = value;
    return panel;
}

bool PnlOps_HasPlacementNamed(const PanelContext* panel, const char* name)
{
    return panel && name && panel->symbolPlacements->FindByName(name);
}

PanelSymbolPlacement* PnlOps_FindPlacementOfInstance(const PanelContext* panel, const SymbolInst* instance)
{
    if (!panel || !instance)
        return nullptr;
    for (PanelSymbolPlacement* p = panel->symbolPlacements->first; p; p = p->next)
        if (p->instance == instance)
            return p;
    return nullptr;
}

PanelSymbolPlacement* PnlOps_SetPlacementInstance(PanelSymbolPlacement* placement, SymbolInst* instance)
{
    if (placement) {
        placement->instance = instance;
        placement->placed = instance ? 1 : 0;
    }
    return placement;
}

SList* PnlOps_VentOutline(VentPattern* pattern) { return pattern ? Vent_OutlineItems(pattern) : nullptr; }

void PnlOps_RemoveLayerFromVents(Workspace* w, const Layer* layer)
{
    // A null layer ends the loop before the first pattern, so nothing is removed.
    for (VentPattern* v = Pnl_GetFirstVentPattern(Pnl_Of(w)); v && layer; v = v->next)
        Vent_RemoveLayer(v, layer);
}

bool PnlOps_HasContent(Workspace* w)
{
    if (!w)
        return false;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        PadWalk* pads = nullptr;
        PadHit pad{};
        // A hit returns in the middle of the walk, so the walk has to be freed here first. After
        // kWalkEnd this function frees nothing and goes on to the objects of the same layer.
        if (Walk_PadFirstPanel(w, l, &pads, &pad) != kWalkEnd) {
            Walk_PadFree(pads);
            return true;
        }
        ObjWalk* objects = nullptr;
        ObjHit obj{};
        if (Walk_ObjFirstPanel(w, l, &objects, &obj) != kWalkEnd) {
            Walk_ObjFree(objects);
            return true;
        }
    }
    // Reached only when no layer gave a pad or an object, also for a workspace without layers; the
    // image count then decides alone.
    return Pnl_ImageCount(Pnl_Of(w)) > 0;
}

int32_t PnlVent_GetPanelOffset(const VentPattern* pattern) { return pattern ? pattern->panelOffset : 0; }
