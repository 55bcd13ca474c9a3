// The element enumerators of the netlist export: which nodes, vias and pins of a net (and which
// unconnected pins and free flashes) are written, by side, D-code filter and end points.
#include "drc/drc_pads.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/netlist/netlist.h"

namespace {

// An end of the net: the pad joins fewer than two pieces of the net's copper, a flash or
// single-pad pin on its layer, a via or padstack pin over the layers its pads reach.
bool isEndPoint(Workspace* w, const Net* net, const Layer* layer, GeomPoint p, int32_t aperture,
                const Padstack* padstack)
{
    const SList* conductors = net ? net->objects : nullptr;
    if (padstack)
        return Drc_IsEndPoint(w, conductors, padstack, p.x, p.y) != 0;
    return Drc_IsEndPointOnLayer(w, conductors, layer, p.x, p.y, aperture) != 0;
}

bool nodePasses(Workspace* w, const Net* net, const NetNode* n, int endsOnly, int side, const char* filter)
{
    if (n->deleted || !Nl_LayerOnSide(n->layer, side) || !Nl_DcodePasses(w, filter, n->aperture))
        return false;
    return !endsOnly || isEndPoint(w, net, n->layer, GeomPoint{n->x, n->y}, n->aperture, nullptr);
}

bool viaPasses(Workspace* w, const Net* net, const Via* v, int endsOnly, int side, const char* filter, bool buried)
{
    if (!Nl_PadstackPasses(w, filter, v->padstack) ||
        !Nl_SidePasses(Nl_PadstackAccessCode(w, v->padstack), side, buried))
        return false;
    return !endsOnly || isEndPoint(w, net, nullptr, GeomPoint{v->x, v->y}, -1, v->padstack);
}

// The D-code and side tests of a pin; its pad layer goes to *layer for a single-pad pin.
bool pinSelected(Workspace* w, const PlacedComp* c, const Pin* pin, int side, const char* filter, Layer** layer)
{
    *layer = nullptr;
    if (pin->kind == kPinSinglePad) {
        *layer = Pin_GetLayerForSide(w, c, pin);
        if (!*layer || !Nl_DcodePasses(w, filter, pin->aperture))
            return false;
    } else if (!Nl_PadstackPasses(w, filter, pin->padstack)) {
        return false;
    }
    return Nl_SidePasses(Nl_PinAccessCode(w, c, pin), side, true);
}

bool entryPasses(Workspace* w, const Net* net, const ListNode* e, int endsOnly, int side, const char* filter)
{
    auto* c = static_cast<const PlacedComp*>(e->aux);
    auto* pin = static_cast<const Pin*>(e->data);
    Layer* layer = nullptr;
    if (!pin || !pinSelected(w, c, pin, side, filter, &layer))
        return false;
    if (!endsOnly)
        return true;
    bool single = pin->kind == kPinSinglePad;
    return isEndPoint(w, net, layer, Nl_PinLocation(c, pin), single ? pin->aperture : -1,
                      single ? nullptr : pin->padstack);
}

NetNode* nodesFrom(Workspace* w, Net* net, NetNode* n, int endsOnly, int side, const char* filter)
{
    while (n && !nodePasses(w, net, n, endsOnly, side, filter))
        n = n->next;
    return n;
}

Via* viasFrom(Workspace* w, Net* net, Via* v, int endsOnly, int side, const char* filter, bool buried = false)
{
    while (v && !viaPasses(w, net, v, endsOnly, side, filter, buried))
        v = v->next;
    return v;
}

ListNode* entriesFrom(Workspace* w, Net* net, ListNode* e, int endsOnly, int side, const char* filter)
{
    while (e && !entryPasses(w, net, e, endsOnly, side, filter))
        e = List_GetNext(e);
    return e;
}

// The unconnected pin from `pin` on (of component c), moving on through the components.
Pin* partPinsFrom(Workspace* w, PlacedComp* c, Pin* pin, int side, const char* filter, PlacedComp** comp)
{
    for (; c; c = c->next, pin = c && Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr) {
        for (; pin; pin = pin->next) {
            Layer* layer = nullptr;
            if (!pin->net && pinSelected(w, c, pin, side, filter, &layer)) {
                *comp = c;
                return pin;
            }
        }
    }
    *comp = nullptr;
    return nullptr;
}

NetNode* freeNodesFrom(Workspace* w, NetNode* n, int side, const char* filter)
{
    while (n && (n->deleted || !Nl_LayerOnSide(n->layer, side) || !Nl_DcodePasses(w, filter, n->aperture)))
        n = n->next;
    return n;
}

} // namespace

NetNode* Nl_ExportFirstNetNode(Workspace* w, Net* net, int endsOnly, int side, const char* filter)
{
    return net ? nodesFrom(w, net, Node_First(net->nodes), endsOnly, side, filter) : nullptr;
}

NetNode* Nl_ExportNextNetNode(Workspace* w, Net* net, NetNode* node, int endsOnly, int side, const char* filter)
{
    return node ? nodesFrom(w, net, node->next, endsOnly, side, filter) : nullptr;
}

Via* Nl_ExportFirstVia(Workspace* w, Net* net, int endsOnly, int side, const char* filter)
{
    return net ? viasFrom(w, net, Via_First(net->vias), endsOnly, side, filter) : nullptr;
}

Via* Nl_ExportNextVia(Workspace* w, Net* net, Via* via, int endsOnly, int side, const char* filter)
{
    return via ? viasFrom(w, net, via->next, endsOnly, side, filter) : nullptr;
}

Via* Nl_ExportFirstViaBuried(Workspace* w, Net* net, int endsOnly, int side, const char* filter)
{
    return net ? viasFrom(w, net, Via_First(net->vias), endsOnly, side, filter, true) : nullptr;
}

Via* Nl_ExportNextViaBuried(Workspace* w, Net* net, Via* via, int endsOnly, int side, const char* filter)
{
    return via ? viasFrom(w, net, via->next, endsOnly, side, filter, true) : nullptr;
}

ListNode* Nl_ExportFirstPin(Workspace* w, Net* net, int endsOnly, int side, const char* filter)
{
    return net ? entriesFrom(w, net, List_GetHead(net->pins), endsOnly, side, filter) : nullptr;
}

ListNode* Nl_ExportNextPin(Workspace* w, Net* net, ListNode* entry, int endsOnly, int side, const char* filter)
{
    return entry ? entriesFrom(w, net, List_GetNext(entry), endsOnly, side, filter) : nullptr;
}

Pin* Nl_ExportFirstPartPin(Workspace* w, int side, const char* filter, PlacedComp** comp)
{
    CompList* comps = Comp_DesignList(w);
    PlacedComp* c = comps ? comps->head : nullptr;
    PlacedComp* ignored = nullptr;
    return partPinsFrom(w, c, c && Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr, side, filter,
                        comp ? comp : &ignored);
}

Pin* Nl_ExportNextPartPin(Workspace* w, Pin* pin, int side, const char* filter, PlacedComp** comp)
{
    if (!pin || !comp || !*comp)
        return nullptr;
    return partPinsFrom(w, *comp, pin->next, side, filter, comp);
}

NetNode* Nl_ExportFirstFreeNode(Workspace* w, int side, const char* filter)
{
    return freeNodesFrom(w, Node_First(Node_EditorList(w, nullptr)), side, filter);
}

NetNode* Nl_ExportNextNode(Workspace* w, NetNode* node, int side, const char* filter)
{
    return node ? freeNodesFrom(w, node->next, side, filter) : nullptr;
}
