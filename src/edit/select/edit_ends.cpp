// Connected line ends: the vertices of a pad's net lines that lie exactly on the pad follow it
// when it moves, so traces stay attached. A component's pads are its pins that carry a net; a
// net node and a via are their own pad.
#include "edit/select/edit_select.h"

#include "picking/pick.h"
#include "picking/sel_list.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

struct EndsSearch {
    SelList* list;
    int select;
};

// One connected end: added (highlighted) or, when deselecting, the list's equal item marked for
// dropping and the vertex's highlight cleared. An item equal to one in the list is never added a
// second time; a vertex highlighted already keeps its highlight.
void takeEnd(const EndsSearch& s, SList* objects, Item* line, Vertex* v)
{
    SelItem* probe = SelList_NewItem(kSelVertex, objects, line, v, nullptr);
    SelItem* existing = Sel_FindItem(s.list, probe);
    if (!s.select) {
        if (existing) {
            Sel_MarkItem(existing);
            v->flag = Edit_ClearHiliteBit(v->flag);
        }
        SelList_ReleaseItem(probe);
        return;
    }
    v->flag = Edit_SetHiliteBit(v->flag);
    if (existing) {
        Sel_UnmarkItem(existing);
        SelList_ReleaseItem(probe);
        return;
    }
    SelList_Append(s.list, probe);
}

// Every unselected line of the net on the layer (null: any layer) with vertices exactly at p.
void endsAt(const EndsSearch& s, Net* net, const Layer* layer, GeomPoint p)
{
    if (!net || !net->objects)
        return;
    for (Item* line = Item_First(net->objects); line; line = line->next) {
        if ((line->kind & kItemKindMask) != kItemLine || (line->kind & kItemMark) || (layer && line->layer != layer))
            continue;
        for (Vertex* v = Vtx_First(line->line.vertices); v; v = Vtx_Next(v))
            if (v->x == p.x && v->y == p.y)
                takeEnd(s, net->objects, line, v);
    }
}

void componentEnds(Workspace* w, const EndsSearch& s, PlacedComp* c)
{
    PinList* pins = c ? Comp_GetPins(c) : nullptr;
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        if (!pin->net)
            continue;
        GeomPoint p{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &p);
        const Layer* layer = Pin_GetKind(pin) == 2 ? nullptr : Pin_GetLayerForSide(w, c, pin);
        endsAt(s, pin->net, layer, p);
    }
}

} // namespace

void EditSel_AddConnectedEnds(Workspace* w, SelList* list, const SelItem* item, int select)
{
    if (!list || !item)
        return;
    EndsSearch s{list, select ? 1 : 0};
    if (item->kind == kSelComponent) {
        componentEnds(w, s, static_cast<PlacedComp*>(item->data[0]));
    } else if (item->kind == kSelNode) {
        auto* node = static_cast<NetNode*>(item->data[0]);
        if (node && node->net)
            endsAt(s, node->net, node->layer, GeomPoint{node->x, node->y});
    } else if (item->kind == kSelVia) {
        auto* via = static_cast<Via*>(item->data[1]);
        if (via && via->net)
            endsAt(s, via->net, nullptr, GeomPoint{via->x, via->y});
    }
}
