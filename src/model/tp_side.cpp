// The side of the board from which a pad can be probed.
#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/via.h"

// Works out a probing side from the layer a pad lies on, or from the layers a padstack spans.
// Nodes and single-pad pins are reduced to one layer and judged by its type; padstack pins count
// as through, and vias are judged by whether their layer set holds the top and bottom layers.
int32_t Tp_SideOfLayer(const Layer* layer)
{
    if (!layer)
        return kTpSideUntestable;
    switch (Layer_GetType(layer)) {
    case kLayerTypeTop:
        return kTpSideTop;
    case kLayerTypeBottom:
        return kTpSideBottom;
    default:
        return kTpSideUntestable;
    }
}

int32_t Tp_SideOfNode(const NetNode* node) { return Tp_SideOfLayer(node ? node->layer : nullptr); }

int32_t Tp_SideOfPin(Workspace* w, const PlacedComp* comp, const Pin* pin)
{
    if (!pin)
        return kTpSideUntestable;
    if (pin->kind == kPinPadstack)
        return kTpSideThrough;
    if (pin->kind != kPinSinglePad)
        return kTpSideUntestable;
    return Tp_SideOfLayer(Pin_GetLayerForSide(w, comp, pin));
}

namespace {

// A null layer, as when no layer of the wanted type was found, counts as not held.
bool setHolds(const LayerSet* set, const Layer* layer)
{
    return layer && LSet_FindMember(set, Layer_GetNumber(layer)) != nullptr;
}

} // namespace

int32_t Tp_SideOfVia(Workspace* w, const Via* via)
{
    const Padstack* p = via ? via->padstack : nullptr;
    DesignData* d = Dsn_Of(w);
    // Without a via, padstack, span number, design or matching set there is nothing to narrow the
    // span, so the via counts as through.
    const LayerSet* set = p && p->layerSpan >= 0 && d ? LSet_Find(&d->layerSets, p->layerSpan) : nullptr;
    if (!set)
        return kTpSideThrough;
    const bool top = setHolds(set, Layer_FindOfType(Layer_CurrentList(w), kLayerTypeTop));
    const bool bottom = setHolds(set, Layer_FindOfType(Layer_CurrentList(w), kLayerTypeBottom));
    // A set with the top layer but not the bottom gives the top side; one with neither, as for a
    // buried via, is untestable.
    return top && bottom ? kTpSideThrough : top ? kTpSideTop : bottom ? kTpSideBottom : kTpSideUntestable;
}
