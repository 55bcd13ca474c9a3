// The clearance test of single new objects against their layer's neighbours.
#include "drc/drc_violates.h"

#include <algorithm>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/drc_pass.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "picking/meas_clear.h"

namespace {

// One side of a measure: its descriptor, whether it is a flash, its net and its reach (the box
// its drawn outline can cover).
struct Side {
    MeasDesc desc{};
    bool flash = false;
    const Net* net = nullptr;
    Box reach{};
    bool usable = false;
};

// A positive width wins over the aperture. The halving rounds down, so 1 is added to keep the
// reach from falling short: width 5 gives 3. Without a width or a known aperture the result is 0.
int32_t halfSizeOf(Workspace* w, int32_t aperture, int32_t width)
{
    if (width > 0)
        return width / 2 + 1;
    const Aperture* ap = aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), aperture) : nullptr;
    return ap ? ap->GetMaxSize() / 2 + 1 : 0;
}

Side itemSide(Workspace* w, const Item* item, const Net* net)
{
    Side s;
    s.net = net;
    s.usable = Meas_DescribeItem(w, item, &s.desc) != 0;
    s.reach = Geom_BoxGrown(item->box, halfSizeOf(w, item->aperture, item->width));
    return s;
}

Side nodeSide(Workspace* w, const NetNode* node)
{
    Side s;
    s.flash = true;
    s.net = node->net;
    s.desc = Meas_ApertureFlashDesc(w, GeomPoint{node->x, node->y}, node->aperture);
    s.usable = s.desc.cls != kMeasNone;
    // A flash starts from a box of no size at its centre, and the width of 0 makes halfSizeOf go
    // by the aperture.
    s.reach = Geom_BoxGrown(Box{node->x, node->y, node->x, node->y}, halfSizeOf(w, node->aperture, 0));
    return s;
}

int violates(Workspace* w, const Side& fresh, Layer* layer, const void* self, const std::vector<const void*>& own)
{
    // The new object may already be in the layer's lists, so it is skipped by address; the net
    // test could not exclude it when it has no net.
    auto owned = [&](const void* o) { return o == self || std::find(own.begin(), own.end(), o) != own.end(); };
    if (!w || !layer || !fresh.usable)
        return 0;
    const int32_t trackTrack = DrcData_DefaultTrackToTrack(w), trackPad = DrcData_DefaultTrackToPad(w), padPad = DrcData_DefaultPadToPad(w);
    const int32_t widest = std::max({trackTrack, trackPad, padPad});
    // Which rule applies is known only once the other side's kind is, so the coarse box test grows
    // by the widest of the three. A smaller margin could drop a pair that still breaks its rule.
    const Box around = Geom_BoxGrown(fresh.reach, widest);
    auto breaks = [&](const Side& other) {
        if (!other.usable || !Geom_BoxesOverlap(around, other.reach))
            return false;
        // Two objects without a net do not count as one conductor; they are measured like
        // strangers.
        if (fresh.net && other.net == fresh.net)
            return false;
        GeomPoint a{}, b{};
        MeasDesc mine = fresh.desc, theirs = other.desc;
        const int32_t gap = Meas_Clearance(&mine, &theirs, &a, &b);
        if (gap >= kMeasFar)
            return false;
        // A gap equal to the rule passes: with a rule of 100, a gap of 99 breaks it and 100 does
        // not.
        const int32_t rule = fresh.flash && other.flash ? padPad : fresh.flash || other.flash ? trackPad : trackTrack;
        return gap < rule;
    };
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        if (r->item && !owned(r->item) && breaks(itemSide(w, r->item, r->owner)))
            return 1;
    for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
        if (r->node && !owned(r->node) && !Node_IsDeleted(r->node) && breaks(nodeSide(w, r->node)))
            return 1;
    return 0;
}

// The net whose object list holds the item, from the layer's reference list.
const Net* ownerOf(const Item* item, const Layer* layer)
{
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        if (r->item == item)
            return r->owner;
    return nullptr;
}

} // namespace

int Drc_ItemViolates(Workspace* w, const Item* item, Layer* layer, const Net* net, const std::vector<const void*>& own)
{
    if (!item || !layer)
        return 0;
    // A net given by the caller goes before the one found in the reference list. If neither
    // exists, only the addresses in own mark the item's conductor.
    return violates(w, itemSide(w, item, net ? net : ownerOf(item, layer)), layer, item, own);
}

int Drc_NodeViolates(Workspace* w, const NetNode* node, Layer* layer, const Net* net, const std::vector<const void*>& own)
{
    if (!node || !layer)
        return 0;
    Side s = nodeSide(w, node);
    if (net)
        s.net = net;
    return violates(w, s, layer, node, own);
}
