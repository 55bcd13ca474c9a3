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

// What the nets hold beyond the design's own lists: every net's objects (the caller still checks
// their layer), and every net's flashes on the layer with the pads of the free and the nets' vias
// as fn(x, y, aperture index, step-and-repeat image).
template <class Fn>
void Gbr_ForEachNetItem(Workspace* w, Fn fn)
{
    const NetList* nets = Net_DesignList(w);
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

template <class Fn>
void Gbr_ForEachNodeOnLayer(const SList* list, const Layer* layer, Fn fn)
{
    for (const NetNode* n = Node_FirstOnLayer(list, layer); n; n = Node_NextOnLayer(n, layer))
        if (!n->deleted)
            fn(n->x, n->y, n->aperture, int{n->image});
}

template <class Fn>
void Gbr_ForEachNetFlash(Workspace* w, const Layer* layer, Fn fn)
{
    auto vias = [&](const SList* list) {
        for (const Via* v = Via_First(list); v; v = v->next) {
            const int32_t aperture = Gbr_ViaAperture(v, layer);
            if (aperture >= 0)
                fn(v->x, v->y, aperture, int{v->stepIndex});
        }
    };
    const NetList* nets = Net_DesignList(w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        Gbr_ForEachNodeOnLayer(net->nodes, layer, fn);
    vias(Via_DesignList(w));
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        vias(net->vias);
}

// Every object of the layer's lists for the writer (the caller still checks its layer: a list
// holds all layers).
template <class Fn>
void Gbr_ForEachLayerItem(const GbrWriter* g, const Layer* layer, Fn fn)
{
    for (const Item* it = Item_First(Gbr_LayerItems(g, layer)); it; it = it->next)
        fn(it);
    if (!Gbr_HasFlattenedLists(g, layer))
        Gbr_ForEachNetItem(g->w, fn);
}

// Every live flash of the layer for the writer, as fn(x, y, aperture index, image).
template <class Fn>
void Gbr_ForEachLayerFlash(const GbrWriter* g, const Layer* layer, Fn fn)
{
    Gbr_ForEachNodeOnLayer(Gbr_LayerNodes(g, layer), layer, fn);
    if (!Gbr_HasFlattenedLists(g, layer))
        Gbr_ForEachNetFlash(g->w, layer, fn);
}
