// Exploding a placed component: its pins become vias and flashes, its graphics and texts free
// items of the editor, all placed where the component shows them.
//
// Everything made is remembered until the component is done, so that a record that cannot be made
// (no memory, no padstack slot for the mirrored padstack) takes back what was made before it and
// the design is left as it was.
#include <cmath>
#include <vector>

#include "edit/explode/explode.h"
#include "edit/xform/internal/xf_detail.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_edit.h"

namespace {

struct Made {
    std::vector<std::pair<SList*, Via*>> vias;
    std::vector<std::pair<SList*, NetNode*>> nodes;
    std::vector<std::pair<SList*, Item*>> items;
};

void takeBack(Workspace* w, Made& made)
{
    for (auto& [list, item] : made.items)
        Item_Delete(w, list, item, 1);
    for (auto& [list, node] : made.nodes)
        Node_Delete(w, list, node, 1);
    for (auto& [list, via] : made.vias)
        Pstk_DeleteVia(w, list, via);
}

SList* editorNodes(Workspace* w)
{
    SList* nodes = Node_EditorList(w, nullptr);
    return nodes ? nodes : Node_DesignList(w);
}

SList* editorItems(Workspace* w)
{
    SList* items = Item_EditorItemList(w, nullptr);
    return items ? items : Dsn_Items(w);
}

// A pin of its own padstack becomes a via; a mirrored component's takes the mirrored padstack.
bool pinToVia(Workspace* w, const PlacedComp* c, const Pin* pin, GeomPoint p, Made& made)
{
    Padstack* padstack = pin->padstack;
    if (c->mirror != 0 && padstack)
        padstack = Pstk_FindOrCreateMirrored(w, padstack);
    if (!padstack)
        return false;
    SList* vias = pin->net ? pin->net->vias : Via_DesignList(w);
    Via* via = Pstk_AddVia(w, vias, p.x, p.y, padstack, pin->net);
    if (!via)
        return false;
    via->stepIndex = c->stepRepeat;
    made.vias.emplace_back(vias, via);
    return true;
}

// A single-pad pin becomes a flash on the copper layer of the side the component places it on; a
// pin without a pad there makes nothing.
bool pinToFlash(Workspace* w, const PlacedComp* c, const Pin* pin, GeomPoint p, Made& made)
{
    Layer* layer = Pin_GetLayerForSide(w, c, pin);
    if (!layer || pin->aperture < 0)
        return true;
    SList* nodes = pin->net ? pin->net->nodes : editorNodes(w);
    NetNode* node = Node_Create(w, nodes, p.x, p.y, layer, pin->aperture, pin->net, 1);
    if (!node)
        return false;
    node->image = c->stepRepeat;
    made.nodes.emplace_back(nodes, node);
    return true;
}

bool placePins(Workspace* w, const PlacedComp* c, Made& made)
{
    const PinList* pins = Comp_GetPins(c);
    for (const Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        GeomPoint p{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &p);
        bool ok = pin->kind == kPinPadstack ? pinToVia(w, c, pin, p, made) : pinToFlash(w, c, pin, p, made);
        if (!ok)
            return false;
    }
    return true;
}

// The pad flashes a component of a merged part shows are placed as free flashes of the editor
// (on a mirrored component's paired layer when the layer has one), keeping their image.
bool placeNodes(Workspace* w, const PlacedComp* c, Made& made)
{
    SList* nodes = editorNodes(w);
    for (const NetNode* n = Node_First(Comp_GetNodes(c)); n; n = Node_Next(n)) {
        GeomPoint p{n->x, n->y};
        XfPoint_ComponentPointToWorld(c, &p);
        Layer* layer = n->layer;
        if (c->mirror != 0)
            if (Layer* paired = Layer_GetPairedLayer(w, layer))
                layer = paired;
        NetNode* node = Node_Create(w, nodes, p.x, p.y, layer, n->aperture, nullptr, 1);
        if (!node)
            return false;
        node->image = n->image;
        made.nodes.emplace_back(nodes, node);
    }
    return true;
}

// A rectangle turned by any angle is no longer a rectangle: it becomes the closed line through
// its four placed corners.
Item* placeRect(Workspace* w, const PlacedComp* c, const Item* rect, SList* to)
{
    const Box& r = rect->rect.rect;
    const GeomPoint corners[] = {{r.xmin, r.ymin}, {r.xmin, r.ymax}, {r.xmax, r.ymax}, {r.xmax, r.ymin}, {r.xmin, r.ymin}};
    SList* path = Node_NewList();
    for (GeomPoint p : corners) {
        XfPoint_ComponentPointToWorld(c, &p);
        Vtx_Append(path, p.x, p.y, 0);
    }
    DrawAttr attr;
    Item_GetDrawAttr(rect, &attr);
    return Item_CreateLine(w, to, path, &attr, nullptr, 1);
}

// A placed text turns with the component in whole degrees (both angles truncated) and reads
// mirrored when the placement mirrors.
void turnText(Workspace* w, const PlacedComp* c, Item* text)
{
    TextStyle style = TextStyle_Default();
    if (text->text.style)
        TextStyle_Copy(text->text.style, &style);
    const int turned = static_cast<int>(std::trunc(style.rotation)) + static_cast<int>(std::trunc(c->rotation));
    style.rotation = ((turned % 360) + 360) % 360;
    if (c->mirror == 1 || c->mirror == 2)
        style.flags ^= kTextMirrored;
    TextStyle* interned = TextStyle_Intern(w, &style);
    if (!interned)
        return;
    TextStyle_Release(w, text->text.style);
    text->text.style = interned;
    xf_detail::refreshTextBox(text);
}

bool placeItems(Workspace* w, const PlacedComp* c, const SList* from, SList* to, Made& made)
{
    for (const Item* item = Item_First(from); item; item = item->next) {
        Item* copy = Item_GetKind(item) == kItemRect ? placeRect(w, c, item, to)
                                                     : Item_CopyTransformed(w, item, c, to, nullptr, 0, 0, 1);
        if (!copy)
            return false;
        made.items.emplace_back(to, copy);
        if (Item_GetKind(copy) == kItemText)
            turnText(w, c, copy);
    }
    return true;
}

} // namespace

int Explode_Component(Workspace* w, PlacedComp* c)
{
    if (!w || !c)
        return 0;
    Made made;
    SList* items = editorItems(w);
    const bool merged = Part_Type(Comp_GetPartDef(c)) != 0;
    bool ok = (!merged || placeNodes(w, c, made)) && placePins(w, c, made) && placeItems(w, c, Comp_GetItems(c), items, made) &&
              placeItems(w, c, Comp_GetRefdesTexts(c), items, made) &&
              placeItems(w, c, Comp_GetDevnameTexts(c), items, made);
    if (!ok)
        takeBack(w, made);
    else if (merged)
        Nc_PlacePartNcPaths(w, c);
    return ok ? 1 : 0;
}
