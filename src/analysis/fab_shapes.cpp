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
