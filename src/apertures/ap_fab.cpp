// The item conversions through the apertures' services table, and the copper shapes of a design
// (see ap_fab.h).
#include "apertures/ap_fab.h"

#include <cmath>

#include "apertures/ap_services.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "platform/kyvexpe/kyvexpe.h"

PEGeom ApFab_ItemArea(const Item* item) { return item ? Ap_Services().itemArea(item) : nullptr; }

PEGeom ApFab_ItemsToGeom(const SList* items) { return Ap_Services().itemsToArea(items); }

SList* ApFab_GeomToItems(PEGeom g, int32_t deviation)
{
    return g ? Ap_Services().areaToItems(g, deviation > 0 ? deviation : ApFab_ArcDeviation()) : nullptr;
}

PEGeom ApFab_ExpandGeom(PEGeom g, int32_t distance) { return g ? Ap_Services().growArea(g, distance) : nullptr; }

int ApFab_RotateGeom(PEGeom g, double angle) { return g ? Ap_Services().rotateArea(g, angle) : 0; }

// The geometry that crosses the boundary is the engine's, whoever made it.
void ApFab_DeleteGeom(PEGeom g)
{
    if (g)
        KyvexPE_DeleteGeom(g);
}

int32_t ApFab_ArcDeviation() { return Ap_Services().arcDeviation(); }

// An item drawn with its aperture's size (negative width) is drawn with that aperture's pen:
// round ends for a round aperture.
PEGeom ApFab_ItemShape(Workspace* w, const Item* item)
{
    if (item->width >= 0)
        return ApFab_ItemArea(item);
    Item pen;
    Item_CopyRecord(&pen, item);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    pen.width = ap ? ap->GetMinSize() : 0;
    if (ap && ap->IsRoundShape())
        pen.fill |= kFillRoundEnds;
    return ApFab_ItemArea(&pen);
}

PEGeom ApFab_FlashShape(Workspace* w, int32_t aperture, int32_t x, int32_t y, double extraRotation)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    if (!ap || ApBase_IsSharedNull(ap))
        return nullptr;
    // The cached geometry keeps the shape's voids (a thermal's centre, a custom shape's holes),
    // which some shapes' copies leave out; a shape without one has its draw list's area.
    PEGeom cached = ap->GetGeometry();
    PEGeom g = cached ? KyvexPE_Copy(cached) : nullptr;
    if (!g)
        g = ApFab_ItemsToGeom(ap->GetDrawList());
    if (!g)
        return nullptr;
    if (std::fabs(std::fmod(extraRotation, 360.0)) > 0.001)
        KyvexPE_Rotate(g, extraRotation);
    KyvexPE_Move(g, x, y);
    return g;
}

int32_t ApFab_ApertureMaxSize(Workspace* w, int32_t aperture)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    return ap && !ApBase_IsSharedNull(ap) ? ap->GetMaxSize() : 0;
}
