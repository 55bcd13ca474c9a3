// The via sub-nets of the EDA data as design vias: the pads their features made, one via per
// placement of the step, with the padstack of those pads.
#include <cstdlib>

#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/via.h"
#include "odb/odb_eda_nets.h"

namespace {

constexpr int32_t kSamePlace = 10; // units: pads this close are one via's

// A padstack of the table equal to the pads, added once.
Padstack* padstackOf(Workspace* w, const std::vector<NetNode*>& pads)
{
    Padstack work{};
    Pstk_InitEmpty(&work);
    for (NetNode* n : pads) {
        if (Pstk_PadAperture(&work, n->layer) < 0)
            Pstk_SetPad(&work, n->layer, n->aperture);
    }
    work.layerSpan = -1;
    PadstackList* table = Pstk_Table(w);
    Padstack* found = Pstk_FindEqual(table, &work);
    if (!found && (found = Pstk_FindFreeSlot(table))) {
        Pstk_Copy(found, &work);
        Pstk_AutoName(w, found);
        Pstk_SetUsed(found, 1);
    }
    Pstk_Free(&work);
    return found;
}

// The flashes of placement k of the features, when all have a pad and stand at the first one's
// place.
bool padsAt(const std::vector<const OdbMadeObjects*>& features, size_t k, std::vector<NetNode*>* pads)
{
    pads->clear();
    for (const OdbMadeObjects* f : features) {
        if (k >= f->nodes.size())
            return false;
        NetNode* n = f->nodes[k];
        if (n->net || n->deleted || !n->layer || n->aperture < 0 || std::abs(n->x - features.front()->nodes[k]->x) > kSamePlace ||
            std::abs(n->y - features.front()->nodes[k]->y) > kSamePlace)
            return false;
        pads->push_back(n);
    }
    return !pads->empty();
}

} // namespace

int Odb_MakeVias(Workspace* w, Net* net, const std::vector<const OdbMadeObjects*>& features)
{
    int made = 0;
    std::vector<NetNode*> pads;
    size_t placements = features.empty() ? 0 : features.front()->nodes.size();
    for (size_t k = 0; k < placements; ++k) {
        if (!padsAt(features, k, &pads))
            continue;
        Padstack* padstack = padstackOf(w, pads);
        if (!padstack || !Pstk_AddVia(w, net->vias, pads.front()->x, pads.front()->y, padstack, net))
            continue;
        for (NetNode* n : pads) {
            if (n->nodeRef)
                Node_RefRemove(w, n->layer->nodeRefs, n->nodeRef);
            n->nodeRef = nullptr;
            Node_SetDeleted(n, 1);
        }
        ++made;
    }
    return made;
}
