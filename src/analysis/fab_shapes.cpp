// The copper shapes of a layer for the stand-in analysis database.
#include "analysis/internal/fab_shapes.h"

#include <cmath>

#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "platform/kyvexpe/kyvexpe.h"

// An item drawn with its aperture's size (negative width) is drawn with that aperture's pen:
// round ends for a round aperture.
PEGeom Fab_ItemShape(Workspace* w, const Item* item)
{
    if (item->width >= 0)
        return Fab_ItemArea(item);
    Item pen = *item;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    pen.width = ap ? ap->GetMinSize() : 0;
    if (ap && ap->IsRoundShape())
        pen.fill |= kFillRoundEnds;
    return Fab_ItemArea(&pen);
}

namespace {

void forVias(Workspace* w, const std::function<void(const Via*)>& fn)
{
    for (const Via* via = Via_First(Via_DesignList(w)); via; via = via->next)
        fn(via);
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        for (const Via* via = Via_First(net->vias); via; via = via->next)
            fn(via);
}

} // namespace

PEGeom Fab_FlashShape(Workspace* w, int32_t aperture, int32_t x, int32_t y, double extraRotation)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    if (!ap || Ap_IsSharedNull(ap))
        return nullptr;
    // The cached geometry keeps the shape's voids (a thermal's centre, a custom shape's holes),
    // which some shapes' copies leave out; a shape without one has its draw list's area.
    PEGeom cached = ap->GetGeometry();
    PEGeom g = cached ? KyvexPE_Copy(cached) : nullptr;
    if (!g)
        g = Fab_ItemsToGeom(ap->GetDrawList());
    if (!g)
        return nullptr;
    if (std::fabs(std::fmod(extraRotation, 360.0)) > 0.001)
        KyvexPE_Rotate(g, extraRotation);
    KyvexPE_Move(g, x, y);
    return g;
}

GeomPoint Fab_PinLocation(const PlacedComp* comp, const Pin* pin)
{
    GeomPoint p{pin->x, pin->y};
    Xf_ComponentPointToWorld(comp, &p);
    return p;
}

void Fab_CollectShapes(Workspace* w, Layer* layer, const std::function<void(PEGeom, const void*, bool)>& add)
{
    forVias(w, [&](const Via* via) {
        int32_t ap = Pstk_PadAperture(via->padstack, layer);
        if (ap >= 0)
            if (PEGeom g = Fab_FlashShape(w, ap, via->x, via->y, 0))
                add(g, via, false);
    });
    for (PlacedComp* comp = Comp_DesignList(w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next) {
            int32_t ap = Pin_PadApertureOnLayerMapped(w, comp, pin, layer);
            if (ap < 0)
                continue;
            GeomPoint at = Fab_PinLocation(comp, pin);
            if (PEGeom g = Fab_FlashShape(w, ap, at.x, at.y, comp->rotation))
                add(g, pin, false);
        }
    for (NodeRef* ref = Node_RefFirst(layer->nodeRefs); ref; ref = Node_RefNext(ref))
        if (PEGeom g = Fab_FlashShape(w, ref->node->aperture, ref->node->x, ref->node->y, 0))
            add(g, ref->node, false);
    for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
        if (Net_IsPlaneArea(ref->item))
            continue; // the plane's own areas are what is being computed
        else if (PEGeom g = Fab_ItemShape(w, ref->item))
            add(g, ref->item, (ref->item->fill & kFillClear) != 0);
}

int32_t Fab_ApertureMaxSize(Workspace* w, int32_t aperture)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    return ap && !Ap_IsSharedNull(ap) ? ap->GetMaxSize() : 0;
}
