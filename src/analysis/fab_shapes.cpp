// The copper shapes of a layer, as engine geometries and as copper objects of the analysis database.
#include "analysis/internal/fab_shapes.h"

#include <cmath>

#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_items.h"
#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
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

// Walks the design's own via list first and then the via list of each net, so vias with and
// without a net are both reached. The next pointer is read after fn returns, so fn must not free
// or unlink the via it is given.
void forVias(Workspace* w, const std::function<void(const Via*)>& fn)
{
    for (const Via* via = Via_First(Via_DesignList(w)); via; via = via->next)
        fn(via);
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        for (const Via* via = Via_First(net->vias); via; via = via->next)
            fn(via);
}

} // namespace

namespace {

// The copper records of the layer in the order the regions take them: via pads, pin pads (with
// the component's rotation), the layer's flashes, then its items without the plane's own areas.
void forCopperRecords(Workspace* w, Layer* layer,
                      const std::function<void(const void*, int32_t, GeomPoint, double)>& flash,
                      const std::function<void(const Item*)>& item)
{
    // A negative aperture means the via has no pad on this layer and is skipped; aperture 0 is a
    // valid index and is flashed.
    forVias(w, [&](const Via* via) {
        int32_t ap = Pstk_PadAperture(via->padstack, layer);
        if (ap >= 0)
            flash(via, ap, GeomPoint{via->x, via->y}, 0.0);
    });
    // A component may have no pin list at all, hence the null test before its first pin is taken.
    for (PlacedComp* comp = Comp_DesignList(w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next) {
            int32_t ap = Pin_PadApertureOnLayerMapped(w, comp, pin, layer);
            if (ap >= 0)
                flash(pin, ap, Comp_PinLocation(comp, pin), comp->rotation);
        }
    for (NodeRef* ref = Node_RefFirst(layer->nodeRefs); ref; ref = Node_RefNext(ref))
        flash(ref->node, ref->node->aperture, GeomPoint{ref->node->x, ref->node->y}, 0.0);
    for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
        if (!Net_IsPlaneArea(ref->item)) // the plane's own areas are what is being computed
            item(ref->item);
}

} // namespace

// Shapes arrive in the order of forCopperRecords. A record for which the engine makes no geometry
// is left out silently, so add never receives null.
void Fab_CollectShapes(Workspace* w, Layer* layer, const std::function<void(PEGeom, const void*, bool)>& add)
{
    forCopperRecords(
        w, layer,
        [&](const void* record, int32_t ap, GeomPoint at, double rotation) {
            if (PEGeom g = ApFab_FlashShape(w, ap, at.x, at.y, rotation))
                add(g, record, false);
        },
        [&](const Item* item) {
            // fill is a set of bits, so only the kFillClear bit decides the flag. Clear shapes
            // come in the same sequence as the others and the caller has to tell them apart.
            if (PEGeom g = ApFab_ItemShape(w, item))
                add(g, item, (item->fill & kFillClear) != 0);
        });
}

// Calls to added and clear alternate as the items come. A clear area can therefore arrive before
// later copper is written, and a caller that wants it cut from all the copper must hold it until
// this function returns.
void Fab_CollectCopper(Workspace* w, Layer* layer, const std::function<void(const void*, GeomPoint)>& added,
                       const std::function<void(DBD_GeomHdr*)>& clear)
{
    const DcodeTable* table = Dcode_TableOf(w);
    const int32_t db = Fab_LayerNumber(layer);
    forCopperRecords(
        w, layer,
        [&](const void* record, int32_t ap, GeomPoint at, double rotation) {
            // The flash is written before added runs, so the callback can rely on that order.
            Fab_AddFlashTurned(db, ap, at.x, at.y, rotation, table, 1);
            added(record, at);
        },
        [&](const Item* item) {
            // The early return keeps a clear item from being written as copper and from reaching
            // added.
            if (item->fill & kFillClear) {
                if (DBD_GeomHdr* g = Fab_ItemGeomSized(w, item))
                    clear(g);
                return;
            }
            Fab_AddItem(w, item, nullptr, table, 0, 1);
            GeomPoint at{};
            if (!Item_SnapPoint(item, &at))
                at = GeomPoint{item->box.xmin, item->box.ymin};
            added(item, at);
        });
}
