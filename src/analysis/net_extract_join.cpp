// The element steps of one layer of the extraction: flashes, objects, vias and pins each join
// the region that holds their contact point (or, when no copper holds that point, the region of
// their own shape).
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/internal/net_extract_run.h"
#include "analysis/net_extract.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_move.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

// The record pointer is the key of the second lookup, so callers pass the node, item, via or pin
// itself, not its net.
FabRegion* regionAt(FabRegionMap* map, int32_t x, int32_t y, const void* record)
{
    FabRegion* r = Fab_RegionAtPoint(map, x, y);
    return r ? r : Fab_GetRegionOfRecord(map, record);
}

bool isCopperObject(const Item* item)
{
    int kind = Item_GetKind(item);
    return kind == kItemLine || kind == kItemRect || kind == kItemCircle || kind == kItemArc || kind == kItemPolygon;
}

} // namespace

void NetEx_JoinFlashes(ExtractRun* run, FabRegionMap* map, Layer* layer)
{
    // Gathered before the first join, so the walk along the layer's references does not depend on
    // what a join does to the lists.
    std::vector<NetNode*> flashes;
    for (NodeRef* ref = Node_RefFirst(layer->nodeRefs); ref; ref = Node_RefNext(ref))
        flashes.push_back(ref->node);
    DcodeTable* table = Dcode_TableOf(run->w);
    for (NetNode* node : flashes) {
        // The lookup uses the aperture's contact point, which need not be the flash's own
        // position.
        GeomPoint contact = Dcode_ContactPoint(table, node->aperture, node->x, node->y);
        int isDesign = 0;
        // A flash may have no net yet; this names it and the list it then lies in, so that a join
        // can move it into a net.
        ExtractElement free{kExtractElementFlash, node, Node_EditorList(run->w, &isDesign)};
        NetEx_Join(run, map, regionAt(map, contact.x, contact.y, node), node->net, free);
        // A join reports failure only through the run's status. Stopping here leaves the joins
        // already made in place.
        if (run->status != kExtractDone)
            return;
    }
}

void NetEx_JoinObjects(ExtractRun* run, FabRegionMap* map, Layer* layer)
{
    std::vector<Item*> objects;
    // Objects with the clear bit in their fill take no part, as they remove copper instead of
    // adding it.
    for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
        if (isCopperObject(ref->item) && !(ref->item->fill & kFillClear))
            objects.push_back(ref->item);
    for (Item* item : objects) {
        ItemRef* entry = Item_GetRefEntry(item);
        GeomPoint at{};
        // Without a snap point, only the lookup by record is used; the zeroed point would
        // otherwise pick whatever copper lies at the origin.
        FabRegion* region = Item_SnapPoint(item, &at) ? regionAt(map, at.x, at.y, item)
                                                      : Fab_GetRegionOfRecord(map, item);
        // The entry supplies both the owner net and the list, so an object without one cannot be
        // joined.
        if (!entry)
            continue;
        ExtractElement free{kExtractElementObject, item, Item_OwnerItemList(run->w, entry)};
        NetEx_Join(run, map, region, entry->owner, free);
        if (run->status != kExtractDone)
            return;
    }
}

void NetEx_JoinVias(ExtractRun* run, FabRegionMap* map, Layer* layer)
{
    std::vector<Via*> vias;
    // Vias are reached through their nets, and joins can unite nets, so the walk ends before the
    // first join.
    for (Net* net = Net_DesignList(run->w)->head; net; net = net->next)
        for (Via* via = Via_First(net->vias); via; via = via->next)
            if (Pstk_PadAperture(via->padstack, layer) >= 0)
                vias.push_back(via);
    for (Via* via : vias) {
        // The net is read at this moment, not stored while gathering, because an earlier join may
        // have changed it. A via found through a net is never free, hence the empty element.
        NetEx_Join(run, map, regionAt(map, via->x, via->y, via), via->net, ExtractElement{});
        if (run->status != kExtractDone)
            return;
    }
}

void NetEx_JoinPins(ExtractRun* run, FabRegionMap* map, Layer* layer)
{
    for (PlacedComp* comp = Comp_DesignList(run->w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next) {
            // Aperture 0 counts as a pad; only a negative result means that the pin has none here.
            if (Pin_PadApertureOnLayerMapped(run->w, comp, pin, layer) < 0)
                continue;
            GeomPoint at = Comp_PinLocation(comp, pin);
            // The component goes along with the pin because a net's pin list records the two
            // together.
            NetEx_Join(run, map, regionAt(map, at.x, at.y, pin), pin->net,
                       ExtractElement{kExtractElementPin, pin, comp});
            if (run->status != kExtractDone)
                return;
        }
}
