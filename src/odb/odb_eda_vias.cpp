// The via sub-nets of the EDA data as design vias, and the pads of the toeprints' pins: the
// flashes their features made become padstacks and pads, and leave.
#include <cstdlib>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "odb/odb_eda_nets.h"

namespace {

// The limit holds for x and y separately: a pad at x 110 still joins one at x 100, a pad at 111
// does not.
constexpr int32_t kSamePlace = 10; // units: pads this close are one via's

} // namespace

// Collects the pads in a local padstack, then returns the table's equal one or a new entry copied
// from it. Null means neither an equal entry nor a free slot was found, and both callers then keep
// their flashes.
Padstack* Odb_PadstackOf(Workspace* w, const std::vector<NetNode*>& pads, bool paired)
{
    Padstack work{};
    Pstk_InitEmpty(&work);
    for (NetNode* n : pads) {
        Layer* layer = paired && n->layer->paired ? n->layer->paired : n->layer;
        // The first flash on a layer sets its pad; a later one on the same layer changes nothing.
        if (Pstk_PadAperture(&work, layer) < 0)
            Pstk_SetPad(&work, layer, n->aperture);
    }
    work.layerSpan = -1;
    PadstackList* table = Pstk_Table(w);
    Padstack* found = Pstk_FindEqual(table, &work);
    if (!found && (found = Pstk_FindFreeSlot(table))) {
        Pstk_Copy(found, &work);
        Pstk_AutoName(w, found);
        Pstk_SetUsed(found, 1);
    }
    // Only the local copy is freed; the returned padstack is the table's own entry.
    Pstk_Free(&work);
    return found;
}

// The node stays in its list, so pointers held in the made objects stay usable until the caller
// purges. Meanwhile the deleted mark keeps it from being taken by another via or pin or bound to a
// net.
void Odb_DropFlash(Workspace* w, NetNode* n)
{
    if (n->nodeRef && n->layer)
        Node_RefRemove(w, n->layer->nodeRefs, n->nodeRef);
    n->nodeRef = nullptr;
    Node_SetDeleted(n, 1);
}

namespace {

// The flashes of placement k of the features, when all have a pad and stand at the first one's
// place.
bool padsAt(const std::vector<const OdbMadeObjects*>& features, size_t k, std::vector<NetNode*>* pads)
{
    pads->clear();
    for (const OdbMadeObjects* f : features) {
        if (k >= f->nodes.size())
            return false;
        NetNode* n = f->nodes[k];
        // The first pass of the loop has already checked that the first feature has a node k, so
        // reading it here is in range.
        if (n->net || n->deleted || !n->layer || n->aperture < 0 || std::abs(n->x - features.front()->nodes[k]->x) > kSamePlace ||
            std::abs(n->y - features.front()->nodes[k]->y) > kSamePlace)
            return false;
        pads->push_back(n);
    }
    return !pads->empty();
}

} // namespace

// The first feature sets the number of placements: three features with two flashes each can give
// two vias of three pads each.
int Odb_MakeVias(Workspace* w, Net* net, const std::vector<const OdbMadeObjects*>& features)
{
    int made = 0;
    std::vector<NetNode*> pads;
    size_t placements = features.empty() ? 0 : features.front()->nodes.size();
    for (size_t k = 0; k < placements; ++k) {
        if (!padsAt(features, k, &pads))
            continue;
        Padstack* padstack = Odb_PadstackOf(w, pads, false);
        // The flashes are dropped only once the via exists; after a failure they stay free and can
        // still join the net as plain flashes.
        if (!padstack || !Pstk_AddVia(w, net->vias, pads.front()->x, pads.front()->y, padstack, net))
            continue;
        for (NetNode* n : pads)
            Odb_DropFlash(w, n);
        ++made;
    }
    return made;
}

namespace {

bool atPin(const NetNode* n, GeomPoint at)
{
    return !n->deleted && !n->net && n->layer && n->aperture >= 0 && std::abs(n->x - at.x) <= kSamePlace &&
           std::abs(n->y - at.y) <= kSamePlace;
}

bool padLayer(const Layer* layer)
{
    return Net_IsNetLayerType(layer) || Layer_GetType(layer) == kLayerTypePlane;
}

} // namespace

void Odb_GivePinPad(Workspace* w, const PlacedComp* c, Pin* pin, bool surface, const std::vector<const OdbMadeObjects*>& features)
{
    // The pin's place is relative to its component, the flashes stand in board coordinates, so the
    // point is converted before comparing.
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    const Layer* side = Pin_GetLayerForSide(w, c, pin);
    std::vector<NetNode*> pads;
    for (const OdbMadeObjects* f : features) {
        for (NetNode* n : f->nodes) {
            // A feature holds the flashes of all its placements; the distance test picks those of
            // this component.
            if (atPin(n, at) && (surface ? n->layer == side : padLayer(n->layer)))
                pads.push_back(n);
        }
    }
    if (pads.empty())
        return;
    if (surface) {
        // Only the first match is used up; further flashes on that side remain in the design.
        Pin_SetSingleAperture(pin, pads.front()->aperture);
        Odb_DropFlash(w, pads.front());
        return;
    }
    Padstack* padstack = Odb_PadstackOf(w, pads, !Comp_IsUnmirroredCode(c->mirror));
    if (!padstack)
        return;
    Pin_SetPadstack(pin, padstack);
    for (NetNode* n : pads)
        Odb_DropFlash(w, n);
}
