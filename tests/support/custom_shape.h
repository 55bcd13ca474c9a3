#pragma once
// Compares a custom aperture with one made anew from its definition and rotation: the sizes, the
// extents and the outline point by point. Answers what differs, empty when nothing does.
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "model/aperture_base.h"
#include "model/vertex.h"

inline std::string CustomShape_DiffersFromFresh(const Aperture* ap)
{
    Aperture* fresh = Ap_NewOfType(kApTypeCustom);
    fresh->SetCustomDef(ap->GetCustomDef());
    fresh->SetRotation(ap->GetRotation());
    std::string diff;
    if (ap->GetSizeX() != fresh->GetSizeX() || ap->GetSizeY() != fresh->GetSizeY())
        diff += "sizes " + std::to_string(ap->GetSizeX()) + " x " + std::to_string(ap->GetSizeY()) + ", new " +
                std::to_string(fresh->GetSizeX()) + " x " + std::to_string(fresh->GetSizeY()) + "; ";
    const Box a = ap->GetExtents(), b = fresh->GetExtents();
    if (a.xmin != b.xmin || a.xmax != b.xmax || a.ymin != b.ymin || a.ymax != b.ymax)
        diff += "extents; ";
    SList* x = ap->GetOutline();
    SList* y = fresh->GetOutline();
    bool same = Vtx_ListCount(x) == Vtx_ListCount(y);
    for (Vertex *u = Vtx_First(x), *v = Vtx_First(y); same && u && v; u = Vtx_Next(u), v = Vtx_Next(v))
        same = Vtx_GetPoint(u).x == Vtx_GetPoint(v).x && Vtx_GetPoint(u).y == Vtx_GetPoint(v).y;
    if (!same)
        diff += "outline; ";
    Vtx_FreeList(x, 1);
    Vtx_FreeList(y, 1);
    Ap_Delete(fresh);
    return diff;
}
