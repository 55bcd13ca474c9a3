#pragma once
// What a layer holds for the photoplot writers. A layer the writer holds flattened lists for
// (the panel's images) is those lists; any other layer is the design's own objects and flashes
// and, as a net extraction moves copper into nets, every net's objects, flashes and vias, the
// free vias too: a via is the flash of its padstack's pad on the layer.
#include "gerber/gbr_export.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"

// Every object of the layer (the caller still checks its layer: a list holds all layers).
template <class Fn>
void Gbr_ForEachLayerItem(const GbrWriter* g, const Layer* layer, Fn fn)
{
    for (const Item* it = Item_First(Gbr_LayerItems(g, layer)); it; it = it->next)
        fn(it);
    if (Gbr_HasFlattenedLists(g, layer))
        return;
    const NetList* nets = Net_DesignList(g->w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        for (const Item* it = Item_First(net->objects); it; it = it->next)
            fn(it);
}

// The via's pad on the layer; -1 for none.
inline int32_t Gbr_ViaAperture(const Via* via, const Layer* layer)
{
    for (const PadstackPad* pad = via->padstack ? via->padstack->firstPad : nullptr; pad; pad = pad->next)
        if (pad->layer == layer)
            return pad->aperture;
    return -1;
}

// Every live flash of the layer as fn(x, y, aperture index, step-and-repeat image).
template <class Fn>
void Gbr_ForEachLayerFlash(const GbrWriter* g, const Layer* layer, Fn fn)
{
    auto nodes = [&](const SList* list) {
        for (const NetNode* n = Node_FirstOnLayer(list, layer); n; n = Node_NextOnLayer(n, layer))
            if (!n->deleted)
                fn(n->x, n->y, n->aperture, int{n->image});
    };
    auto vias = [&](const SList* list) {
        for (const Via* v = Via_First(list); v; v = v->next) {
            const int32_t aperture = Gbr_ViaAperture(v, layer);
            if (aperture >= 0)
                fn(v->x, v->y, aperture, int{v->stepIndex});
        }
    };
    nodes(Gbr_LayerNodes(g, layer));
    if (Gbr_HasFlattenedLists(g, layer))
        return;
    const NetList* nets = Net_DesignList(g->w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        nodes(net->nodes);
    vias(Via_DesignList(g->w));
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        vias(net->vias);
}
