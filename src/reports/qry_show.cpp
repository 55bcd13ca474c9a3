// The query window's contents for each selection kind.
#include "reports/qry_show.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "drc/drc_pads.h"
#include "fixture/bn_drill.h"
#include "fixture/bn_ops.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/fixture_pin.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/tf_fixture.h"
#include "model/tf_sizes.h"
#include "model/units.h"
#include "model/via.h"
#include "ncdata/nc_tool_table.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "polyengine/poly_build.h"
#include "reports/internal/qry_nc.h"
#include "reports/internal/qry_records.h"
#include "reports/qry_window.h"

namespace {

// Fills the query window from the first item of the current selection. Qry_ShowObject hides the
// combo, may replace a picked NC point by its element, and calls Qry_ShowItem, which picks a
// writer by selection kind. Writers chain a line number and return the one after their last line;
// whatever lies below is then cleared, and only after that is the combo filled for padstacks and
// probes. A writer without its record returns kQryFirstLabel, which empties the window and keeps
// the combo away. Showing is not read-only: many writers also change the current layer and D-code.
constexpr int kBox = kQryBoxQuery;
constexpr int32_t kSelPadstack = 22; // a via as the D-code query names it
// 500000 units of 2 nm make 1 mm, and 25.4 times that gives the 12700000 of an inch.
constexpr double kUnitsPerMm = 500000.0; // 2 nm units
constexpr double kUnitsPerInch = 12700000.0;

const char* msg(int n) { return Msg_GetText(kQryMsg, n); }

int kindLine(Workspace* w, int line, int value) { return Qry_SetMsgPair(w, kBox, line, 106, value); }

int pointLine(Workspace* w, int line, int label, int32_t x, int32_t y)
{
    return Qry_AddPointLine(w, kBox, line, msg(label), x, y);
}

int lengthLine(Workspace* w, int line, int label, int32_t length)
{
    return Qry_AddLengthLine(w, kBox, line, msg(label), length);
}

int angleLine(Workspace* w, int line, int label, double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2lf", degrees);
    return Qry_SetMsgLine(w, kBox, line, label, text);
}

void makeCurrent(Workspace* w, Layer* layer, int32_t aperture)
{
    // Without draw attributes nothing is changed, not even the D-code. A null layer or a negative
    // aperture leaves that half of the current state as it is.
    if (!w->drawAttr)
        return;
    if (layer && w->drawAttr->layer != layer)
        w->drawAttr->layer = layer;
    if (aperture >= 0)
        Dcode_SetCurrent(w, aperture);
}

int apertureLines(Workspace* w, int line, Layer* layer, int32_t aperture)
{
    // Writing these lines also makes the layer and aperture current, so a caller that only wants
    // text must not use this function.
    makeCurrent(w, layer, aperture);
    line = Qry_AddLayerLines(w, kBox, line, layer);
    return Qry_AddDcodeLines(w, kBox, line, aperture);
}

Aperture* apertureOf(Workspace* w, int32_t index) { return Dcode_GetAperture(Dcode_TableOf(w), index); }

// The end-point line of a pad of a net: 520/159 when the pad is an end of its net, else 520/160.
int endPointLine(Workspace* w, int line, bool endPoint) { return Qry_SetMsgPair(w, kBox, line, 157, endPoint ? 159 : 160); }

int showPin(Workspace* w, const SelItem* item)
{
    auto* c = static_cast<PlacedComp*>(Sel_ItemComponent(item));
    auto* pin = static_cast<Pin*>(Sel_ItemPin(item));
    if (!c || !pin)
        return kQryFirstLabel;
    const GeomPoint at = Sel_ItemPosition(item);
    int line = kindLine(w, kQryFirstLabel, 32);
    line = pointLine(w, line, 21, at.x, at.y);
    line = Qry_SetMsgLine(w, kBox, line, 74, pin->name);
    // Stays -1 unless the pin has a single pad (kind 1). The makeCurrent at the end depends on
    // that, so a padstack pin leaves the current D-code alone.
    int32_t aperture = -1;
    Layer* padLayer = nullptr;
    if (pin->kind == 1) {
        line = kindLine(w, line, 97);
        aperture = pin->aperture;
        line = Qry_AddDcodeLine(w, kBox, line, aperture);
    } else if (pin->kind == 2 && pin->padstack) {
        line = kindLine(w, line, 101);
        // Padstack indexes start at 0 and are shown from 1.
        line = Qry_AddNumberLine(w, kBox, line, msg(79), pin->padstack->index + 1);
    } else {
        line = kindLine(w, line, 108);
        // An empty line takes the place of the D-code or padstack number, so the lines below keep
        // their positions for each kind of pin.
        line = Qry_SetLine(w, kBox, line, "", "");
    }
    line = Qry_SetMsgLine(w, kBox, line, 36, c->devname ? c->devname : "");
    line = Qry_SetMsgLine(w, kBox, line, 87, c->refdes ? c->refdes : "");
    line = Qry_AddNetLine(w, kBox, line, pin->net ? pin->net->name : nullptr);
    // Whether the pad ends its net can only be asked of a pin with a net. The pad layer is also
    // looked up in here, so a pin without a net sets the D-code but not the layer.
    if (pin->net) {
        SList* items = Net_GetObjects(pin->net);
        if (pin->kind == 1) {
            LayerList* layers = Layer_CurrentList(w);
            // Takes the first layer of type 3 for a pin with a nonzero side, or of type 0 for side
            // 0; the padLayer test ends the search at that first match.
            for (Layer* l = layers ? layers->head : nullptr; l && !padLayer; l = l->next)
                if (l->type == (pin->side ? 3 : 0))
                    padLayer = l;
            line = endPointLine(w, line, Drc_IsEndPointOnLayer(w, items, padLayer, at.x, at.y, aperture) != 0);
        } else if (pin->padstack) {
            // A padstack may have pads on several layers, so the whole stack is tested rather than
            // one aperture on one layer.
            line = endPointLine(w, line, Drc_IsEndPoint(w, items, pin->padstack, at.x, at.y) != 0);
        }
    }
    if (aperture >= 0)
        makeCurrent(w, padLayer, aperture);
    return line;
}

int showComponent(Workspace* w, const SelItem* item)
{
    auto* c = static_cast<PlacedComp*>(Sel_ItemComponent(item));
    if (!c)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, c->part && c->part->type ? 55 : 33);
    line = pointLine(w, line, 21, c->x, c->y);
    line = Qry_SetMsgLine(w, kBox, line, 61, c->part ? c->part->name : "");
    line = Qry_SetMsgLine(w, kBox, line, 36, c->devname ? c->devname : "");
    line = Qry_SetMsgLine(w, kBox, line, 87, c->refdes ? c->refdes : "");
    line = angleLine(w, line, 18, c->rotation);
    return Qry_AddNumberLine(w, kBox, line, msg(59), c->mirror);
}

// Sums over the objects of one net, in 2 nm units and their squares. Doubles are needed: 1 mm² is
// already 2.5e11 square units, far above an int32. Each visible sum is the part of its total that
// lies on layers not hidden.
struct NetSums {
    double length = 0, visibleLength = 0;
    double area = 0, visibleArea = 0;         // layers of types other than 2
    double planeArea = 0, visiblePlaneArea = 0; // layers of type 2
};

NetSums sumNet(const Net* net)
{
    NetSums s;
    for (Item* i = Item_First(Net_GetObjects(net)); i; i = i->next) {
        const bool visible = Layer_GetState(i->layer) != kLayerHidden;
        // The kind is in the low six bits; the higher ones must be masked off or the comparisons
        // below could miss.
        const int kind = i->kind & 0x3F;
        // At most one of the two is set per object: lines and arcs add length, polygons add area,
        // other kinds add nothing. The absolute value is taken because the sign of an outline's
        // area follows its direction, and opposite polygons would otherwise cancel out.
        double length = 0, area = 0;
        if (kind == kItemLine)
            length = Geom_PathLength(i->line.vertices);
        else if (kind == kItemArc)
            length = Geom_ArcLengthF({i->arc.cx, i->arc.cy}, {i->arc.sx, i->arc.sy}, {i->arc.ex, i->arc.ey});
        else if (kind == kItemPolygon)
            area = std::fabs(PolyEng_SignedArea(i->poly.outline));
        s.length += length;
        s.visibleLength += visible ? length : 0;
        // An object without a layer counts as not on a plane. The conditional expressions below
        // choose which sum is added to.
        const bool plane = i->layer && i->layer->type == 2;
        (plane ? s.planeArea : s.area) += area;
        (plane ? s.visiblePlaneArea : s.visibleArea) += visible ? area : 0;
    }
    return s;
}

bool designHasLayerType(Workspace* w, int32_t type)
{
    // Lets showNet tell a net with no plane area from a design with no plane layer.
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (l->type == type)
            return true;
    return false;
}

int countPins(const Net* net)
{
    int n = 0;
    for (ListNode* p = net->pins ? net->pins->head : nullptr; p; p = p->next)
        ++n;
    return n;
}

int areaPart(Workspace* w, int line, int heading, double total, double visible)
{
    line = Qry_AddHeadingLine(w, kBox, line, msg(heading));
    line = Qry_AddArea(w, kBox, line, 149, total);
    return Qry_AddArea(w, kBox, line, 150, visible);
}

int showNet(Workspace* w, const Net* net)
{
    if (!net)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, 63);
    line = Qry_AddNetLine(w, kBox, line, net->name);
    // All sums are taken in one pass before the length and area lines are written.
    const NetSums s = sumNet(net);
    line = Qry_AddNumberLine(w, kBox, line, msg(146), countPins(net));
    const SList* vias = Net_GetVias(net);
    // The via list may be null, which counts as no vias.
    line = Qry_AddNumberLine(w, kBox, line, msg(147), vias ? vias->count : 0);
    line = Qry_AddSeparatorLine(w, kBox, line);
    line = Qry_AddHeadingLine(w, kBox, line, msg(148));
    line = Qry_AddLongLength(w, kBox, line, 149, s.length);
    line = Qry_AddLongLength(w, kBox, line, 150, s.visibleLength);
    line = Qry_AddSeparatorLine(w, kBox, line);
    // 1e-6 square units: any polygon at all, never rounding noise of an empty sum.
    if (s.area > 1e-6)
        line = areaPart(w, line, 145, s.area, s.visibleArea);
    else
        line = Qry_AddHeadingLine(w, kBox, line, msg(151));
    // Three outcomes: plane area found gives its two figures, a design with a type 2 layer but no
    // such area gives text 152, and a design without one gets neither separator nor heading.
    if (s.planeArea > 1e-6) {
        line = Qry_AddSeparatorLine(w, kBox, line);
        line = areaPart(w, line, 153, s.planeArea, s.visiblePlaneArea);
    } else if (designHasLayerType(w, 2)) {
        line = Qry_AddSeparatorLine(w, kBox, line);
        line = Qry_AddHeadingLine(w, kBox, line, msg(152));
    }
    return line;
}

int showNode(Workspace* w, const SelItem* item)
{
    auto* node = static_cast<NetNode*>(Sel_ItemNode(item));
    if (!node)
        return kQryFirstLabel;
    // A node without a net has a title of its own, and further down an empty net line and no
    // end-point line.
    int line = kindLine(w, kQryFirstLabel, node->net ? 71 : 200);
    line = pointLine(w, line, 21, node->x, node->y);
    line = kindLine(w, line, Dcode_IsRectLike(Dcode_TableOf(w), node->aperture) ? 97 : 101);
    line = Qry_AddNetLine(w, kBox, line, node->net ? node->net->name : nullptr);
    if (node->net)
        line = endPointLine(w, line, Drc_IsEndPointOnLayer(w, Net_GetObjects(node->net), node->layer, node->x,
                                                           node->y, node->aperture) != 0);
    // Comes last and makes the node's layer and aperture current.
    return apertureLines(w, line, node->layer, node->aperture);
}

// The pad of the padstack on the layer; -1 when it has none there.
int32_t padOn(const Padstack* p, const Layer* layer)
{
    // A null padstack skips the loop and gives -1, the same answer as a layer without a pad.
    for (PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        if (pad->layer == layer)
            return pad->aperture;
    return -1;
}

void padstackCombo(Workspace* w, const Padstack* p)
{
    LayerList* layers = Layer_CurrentList(w);
    // Walks the design's layers rather than the pads, so the entries come in layer order and
    // layers without a pad are left out.
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        const int32_t aperture = padOn(p, l);
        if (aperture < 0)
            continue;
        char size[64] = "";
        Ap_ShortName(apertureOf(w, aperture), size, sizeof size, Units_CurrentUnit(w), w->settings->precision);
        char text[96];
        // Layer numbers start at 0, so layer 0 reads "L1".
        std::snprintf(text, sizeof text, "L%d: %s", l->number + 1, size);
        Qry_AddComboEntry(w, kBox, text);
    }
}

int showVia(Workspace* w, const SelItem* item, const Padstack** combo)
{
    auto* via = static_cast<Via*>(Sel_ItemVia(item));
    // Both returns for a missing via or padstack leave the caller's combo pointer untouched, so no
    // combo is filled for them.
    if (!via || !via->padstack)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, 72);
    line = Qry_SetMsgLine(w, kBox, line, 61, via->padstack->name);
    line = pointLine(w, line, 21, via->x, via->y);
    line = Qry_AddNumberLine(w, kBox, line, msg(48), via->padstack->index + 1);
    line = Qry_AddNetLine(w, kBox, line, via->net ? via->net->name : nullptr);
    if (via->net)
        line = endPointLine(w, line, Drc_IsEndPoint(w, Net_GetObjects(via->net), via->padstack, via->x, via->y) != 0);
    *combo = via->padstack;
    // Takes the via's pad on the current layer as the current D-code. With no pad there the D-code
    // stays; the layer is not changed in either case.
    const int32_t aperture = padOn(via->padstack, w->drawAttr ? w->drawAttr->layer : nullptr);
    if (aperture >= 0)
        Dcode_SetCurrent(w, aperture);
    return line;
}

// A via picked by the D-code query: its pad on the first shown layer that has one.
int showPadstack(Workspace* w, const SelItem* item)
{
    // The item keeps the via's words (via list, via, layer).
    auto* via = static_cast<Via*>(item->data[1]);
    if (!via || !via->padstack)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, 112);
    // Skips pads that have no layer or aperture, or lie on a hidden layer, and stops after the
    // first that passes. If none does, only the title and position lines appear.
    for (PadstackPad* pad = via->padstack->firstPad; pad; pad = pad->next)
        if (pad->layer && pad->aperture >= 0 && Layer_GetState(pad->layer) != kLayerHidden) {
            line = apertureLines(w, line, pad->layer, pad->aperture);
            break;
        }
    return pointLine(w, line, 21, via->x, via->y);
}

// Lines of a layer object: the aperture lines (or the width of an object drawn without one).
int itemAperture(Workspace* w, int line, Item* i)
{
    // A negative aperture marks an object drawn by width alone.
    if (i->aperture >= 0)
        return apertureLines(w, line, i->layer, i->aperture);
    // The width may be stored negative; its magnitude is shown.
    line = lengthLine(w, line, 113, i->width < 0 ? -i->width : i->width);
    // The -1 makes the layer current but keeps the current D-code.
    makeCurrent(w, i->layer, -1);
    return Qry_AddLayerLines(w, kBox, line, i->layer);
}

int ownerNetLine(Workspace* w, int line, const SelItem* item, const Item* i)
{
    const Net* net = Sel_ItemNet(item);
    // An object without an aperture gets no net line at all, whereas one with an aperture but no
    // net gets an empty one.
    if (i->aperture < 0)
        return line;
    return Qry_AddNetLine(w, kBox, line, net ? net->name : nullptr);
}

int showLine(Workspace* w, const SelItem* item, Item* i)
{
    int line = kindLine(w, kQryFirstLabel, 53);
    line = itemAperture(w, line, i);
    // The end points come from the last pick, not from the item, so another pick made before this
    // call would change what is shown.
    const PickHit hit = Pick_LastHit(w);
    // The pick's points are left out for a component's graphics.
    if (item->kind != kSelCompGraphic) {
        line = pointLine(w, line, 82, hit.x1, hit.y1);
        // When both points are the same, one line is enough.
        if (hit.x1 != hit.x2 || hit.y1 != hit.y2)
            line = pointLine(w, line, 82, hit.x2, hit.y2);
    }
    // This is the length of the object's whole path, however small the piece between the two
    // points above.
    line = Qry_AddLongLength(w, kBox, line, 155, Geom_PathLength(i->line.vertices));
    return ownerNetLine(w, line, item, i);
}

int showCircleOrArc(Workspace* w, const SelItem* item, Item* i)
{
    // Circles and arcs keep their data in different members of the item, so each read below has to
    // go through this flag.
    const bool arc = (i->kind & 0x3F) == kItemArc;
    int line = kindLine(w, kQryFirstLabel, arc ? 20 : 27);
    line = itemAperture(w, line, i);
    const int32_t cx = arc ? i->arc.cx : i->circle.cx;
    const int32_t cy = arc ? i->arc.cy : i->circle.cy;
    line = pointLine(w, line, 26, cx, cy);
    line = lengthLine(w, line, 83, arc ? i->arc.radius : i->circle.radius);
    if (arc) {
        line = pointLine(w, line, 98, i->arc.sx, i->arc.sy);
        line = pointLine(w, line, 42, i->arc.ex, i->arc.ey);
        line = Qry_AddLongLength(w, kBox, line, 156,
                                 Geom_ArcLengthF({cx, cy}, {i->arc.sx, i->arc.sy}, {i->arc.ex, i->arc.ey}));
    }
    // Unlike showLine, an object with no net gets no net line here, not even an empty one.
    return Sel_ItemNet(item) ? ownerNetLine(w, line, item, i) : line;
}

// One less than the stored points, so a list of 5 gives 4; a null or empty list gives 0, never -1.
int countVertices(const SList* list) { return list && list->count > 0 ? list->count - 1 : 0; }

int showPolygon(Workspace* w, const SelItem* item, Item* i)
{
    // A void uses the same writer but gets neither the total count nor the number of voids.
    const bool isVoid = item->kind == kSelVoid;
    int line = kindLine(w, kQryFirstLabel, isVoid ? 76 : 77);
    const int32_t type = i->poly.polyType;
    line = kindLine(w, line, type == kPolyFilled ? 111 : type == kPolyType2 ? 67 : 84);
    const int outline = countVertices(i->poly.outline);
    line = Qry_AddNumberLine(w, kBox, line, msg(137), outline);
    if (!isVoid) {
        // Outline and voids together: an outline of 4 vertices with two voids of 4 each gives 12.
        int total = outline;
        for (Item* v = Item_First(i->poly.voids); v; v = v->next)
            total += countVertices(v->poly.outline);
        line = Qry_AddNumberLine(w, kBox, line, msg(138), total);
        line = Qry_AddNumberLine(w, kBox, line, msg(139), i->poly.voids ? i->poly.voids->count : 0);
    }
    int32_t aperture = -1;
    // A plain polygon has no aperture to show. For other types the first fill line's is used, then
    // that of the first node; if both are missing, -1 makes apertureLines write the layer without
    // D-code lines.
    if (type != kPolyPlain) {
        Item* fill = Item_First(i->poly.fills);
        NetNode* pad = i->poly.nodes ? static_cast<NetNode*>(i->poly.nodes->head) : nullptr;
        aperture = fill ? fill->aperture : pad ? pad->aperture : -1;
    }
    line = apertureLines(w, line, i->layer, aperture);
    const Net* net = Sel_ItemNet(item);
    line = Qry_AddNetLine(w, kBox, line, net ? net->name : nullptr);
    // The area is that of the outline alone.
    return Qry_AddArea(w, kBox, line, 145, std::fabs(PolyEng_SignedArea(i->poly.outline)));
}

int showLayerObject(Workspace* w, const SelItem* item)
{
    auto* i = static_cast<Item*>(Sel_ItemObject(item));
    if (!i)
        return kQryFirstLabel;
    // The low six bits select the writer. A kind without a case returns the first line, so the
    // window is emptied.
    switch (i->kind & 0x3F) {
    case kItemLine:
        return showLine(w, item, i);
    case kItemRect: {
        int line = kindLine(w, kQryFirstLabel, 85);
        line = itemAperture(w, line, i);
        // The rectangle is described by its lowest and highest corners.
        line = pointLine(w, line, 54, i->rect.rect.xmin, i->rect.rect.ymin);
        return pointLine(w, line, 110, i->rect.rect.xmax, i->rect.rect.ymax);
    }
    case kItemCircle:
    case kItemArc:
        return showCircleOrArc(w, item, i);
    case kItemText: {
        int line = kindLine(w, kQryFirstLabel, 100);
        line = itemAperture(w, line, i);
        return pointLine(w, line, 98, i->text.sx, i->text.sy);
    }
    case kItemPolygon:
        return showPolygon(w, item, i);
    default:
        return kQryFirstLabel;
    }
}

int showPartPin(Workspace* w, const SelItem* item)
{
    auto* pin = static_cast<Pin*>(Sel_ItemPin(item));
    if (!pin)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, 45);
    line = pointLine(w, line, 21, pin->x, pin->y);
    line = Qry_SetMsgLine(w, kBox, line, 74, pin->name);
    // Text 108 stands unless a case below matches. A kind 1 pin gives 95 on side 0 and 96 on side
    // 1, while a side above 1 keeps 108.
    int type = 108;
    if (pin->kind == 2)
        type = 101;
    else if (pin->kind == 1 && pin->side <= 1)
        type = pin->side ? 96 : 95;
    return kindLine(w, line, type);
}

// A fixture probe (kind 39) or a stiffener (kind 41): its tip and head, its fixture's side, its
// definition and that definition's shaft.
int showProbe(Workspace* w, const SelItem* item)
{
    auto* pin = static_cast<const TfPin*>(Sel_ItemFixtureItem(item));
    if (!pin)
        return kQryFirstLabel;
    // Probe and stiffener share one record type, so only the selection kind tells them apart. It
    // chooses the title here and the definition list further down.
    const bool stiffener = item->kind == kSelToolPin;
    int line = kindLine(w, kQryFirstLabel, stiffener ? 166 : 142);
    line = pointLine(w, line, 143, pin->x, pin->y);
    line = pointLine(w, line, 144, pin->targetX, pin->targetY);
    if (pin->fixture) {
        const int32_t side = pin->fixture->side;
        // With a fixture the line is written in any case, empty when the side is neither 1 nor 2;
        // without a fixture it is missing altogether.
        line = side == 1 || side == 2 ? Qry_SetMsgPair(w, kBox, line, 127, side == 1 ? 161 : 162)
                                      : Qry_SetMsgLine(w, kBox, line, 127, "");
    }
    line = Qry_AddNumberLine(w, kBox, line, msg(164), pin->pinDefId);
    const DesignData* d = Dsn_Of(w);
    const FixtureConfig* c = d ? d->fixtureConfig : nullptr;
    // The shaft line needs design data, a fixture configuration and a definition with the pin's
    // number; if one of them is missing the line is left out.
    if (const TfPinDef* def = c ? Tf_FindById(stiffener ? c->toolDefs : c->probeDefs, pin->pinDefId) : nullptr)
        line = lengthLine(w, line, 165, def->shaftDia);
    return line;
}

// One entry per hole of the probe: its plate, the fixture's side, the hole and the drill the
// fixture drill table gives it by the configuration's oversize rule.
void probeCombo(Workspace* w, const TfPin* pin)
{
    const DesignData* d = Dsn_Of(w);
    const FixtureConfig* c = d ? d->fixtureConfig : nullptr;
    // Filled for this call only and freed after the loop, so an early return added in between
    // would leak it.
    TfSizeList drills;
    Bn_SizeListFromTools(&drills, NcTool_FindTableByName(NcTool_GetTableList(w), kBnDrillTable));
    // Side 1 gives "T"; any other side, and a pin without a fixture, gives "B".
    const char* side = pin->fixture && pin->fixture->side == 1 ? "T" : "B";
    for (const TfPinHole* h = pin->holes; h; h = h->next) {
        // Without a configuration there are no oversize limits to search by, so the drill is 0 and
        // is shown as "Undefined".
        const int32_t drill =
            c ? Tf_SizeListNearestAbove(&drills, h->diameter, c->minOversize, c->maxOversize) : 0;
        // Both sizes are copied into strings of their own, so they are still valid when the entry
        // is put together.
        const std::string hole = Units_FormatCurrentFixed(w, h->diameter).text;
        const std::string size = drill > 0 ? Units_FormatCurrentFixed(w, drill).text : "Undefined";
        char text[160];
        // A hole in plate 2 of a side 1 fixture with no fitting drill reads "Plate:2T-Hole:", the
        // hole size, then "-Drill:Undefined".
        std::snprintf(text, sizeof text, "Plate:%d%s-Hole:%s-Drill:%s", h->plateId, side, hole.c_str(),
                      size.c_str());
        Qry_AddComboEntry(w, kBox, text);
    }
    Tf_SizeListFree(&drills);
}

// A picked point of an element that is not a path: the selection names the element instead,
// and with object snap on the cursor goes to it.
void pointToElement(Workspace* w, SelList* list)
{
    SelItem* point = list->first;
    // Made before the point is touched, because it takes its layer and element words from it, and
    // because a failure here must leave the selection as it was.
    SelItem* element = SelList_NewItem(kSelNcElement, point->data[0], point->data[1], nullptr, nullptr);
    if (!element)
        return;
    // The order matters: the highlight is removed while the item still exists, and the item is
    // unlinked before it is released, so the list never holds a released one.
    Sel_UnhighlightItem(point);
    SelList_Unlink(list, point);
    SelList_ReleaseItem(point);
    // Goes to the end of the list, so it is the first item, the one Qry_ShowObject shows, when the
    // point was the only one.
    SelList_Append(list, element);
    // The cursor is moved from the command's first point, so a running command is needed as well
    // as the snap setting.
    if (Snap_IsObjectSnapOn(w) && w->command) {
        const int32_t range = Snap_RangeWorld(w);
        Sel_SnapCursorToItem(w, w->command->point1.x, w->command->point1.y, range, element);
    }
}

} // namespace

int Qry_AddLongLength(Workspace* w, int box, int line, int label, double length)
{
    // A display unit of mils is shown as inches here: 25400000 units read as 2 inches, or 50.8 mm
    // in the other units.
    const bool inch = Units_CurrentUnit(w) == kUnitsMil;
    const int decimals = Units_Decimals(w->settings ? w->settings->precision : 1);
    char text[64];
    // Formats the double itself instead of going through the int32 length lines, whose range ends
    // at about 4.29 m; the total length of a net can be longer.
    std::snprintf(text, sizeof text, "%.*f %s", decimals, length / (inch ? kUnitsPerInch : kUnitsPerMm),
                  Units_Name(inch ? kUnitsInch : kUnitsMm));
    return Qry_SetMsgLine(w, box, line, label, text);
}

int Qry_AddArea(Workspace* w, int box, int line, int label, double area)
{
    const bool inch = Units_CurrentUnit(w) == kUnitsMil;
    // The divisor is squared below because the area is in square units: 2.5e11 of them make 1 mm².
    const double per = inch ? kUnitsPerInch : kUnitsPerMm;
    const int decimals = Units_Decimals(w->settings ? w->settings->precision : 1);
    char text[96];
    // Text 240 is a prefix set directly before the unit name, with no space added between them.
    std::snprintf(text, sizeof text, "%.*f %s%s", decimals, area / (per * per), Msg_GetText(kQryMsg, 240),
                  Units_Name(inch ? kUnitsInch : kUnitsMm));
    return Qry_SetMsgLine(w, box, line, label, text);
}

int Qry_AddDcodeLine(Workspace* w, int box, int line, int32_t index)
{
    // A negative index still gets a line, with text 108, so the label is there even without an
    // aperture.
    if (index < 0)
        return Qry_SetMsgPair(w, box, line, 35, 108);
    char text[32];
    // The table index is not the number a user knows, so it is converted first. Catalog text 123
    // is the format and must take exactly one integer.
    std::snprintf(text, sizeof text, msg(123), ApBase_DcodeIndexToNumber(index));
    return Qry_SetMsgLine(w, box, line, 35, text);
}

int Qry_AddDcodeLines(Workspace* w, int box, int line, int32_t index)
{
    // Writes nothing for a negative index, unlike Qry_AddDcodeLine, so callers can pass -1 to
    // leave the whole block out.
    if (index < 0)
        return line;
    line = Qry_AddDcodeLine(w, box, line, index);
    const Aperture* ap = apertureOf(w, index);
    line = Qry_SetMsgLine(w, box, line, 92, Ap_GetTypeText(ap));
    char size[64] = "";
    Ap_ShortName(ap, size, sizeof size, Units_CurrentUnit(w), w->settings ? w->settings->precision : 1);
    line = Qry_SetMsgLine(w, box, line, 94, size);
    // 0.001 degree: a rotation the aperture editor shows as 0.00 is no rotation.
    if (ap && std::fabs(ap->GetRotation()) > 0.001) {
        char text[32];
        // Catalog text 206 is the format and must take one floating-point value.
        std::snprintf(text, sizeof text, msg(206), ap->GetRotation());
        line = Qry_SetMsgLine(w, box, line, 207, text);
    }
    return line;
}

int Qry_AddNetLine(Workspace* w, int box, int line, const char* net)
{
    // A null name gives the label with an empty value, so callers can pass an object without a net
    // directly.
    return Qry_SetMsgLine(w, box, line, 64, net ? net : "");
}

int Qry_ShowItem(Workspace* w, int box, const SelItem* item)
{
    (void)box;
    // Set by the cases below and used only after the switch, since the combo has to wait until the
    // lines are written and the rest is cleared.
    const Padstack* combo = nullptr;
    const TfPin* probe = nullptr;
    int line = kQryFirstLabel;
    // A null item is given kind 0, so it is never read through.
    switch (item ? item->kind : 0) {
    case kSelObject:
    case kSelVoid:
        line = showLayerObject(w, item);
        break;
    case kSelCompGraphic:
        line = showLayerObject(w, item);
        break;
    case kSelPin:
        line = showPin(w, item);
        // Only a padstack pin fills the combo; one with a single pad has nothing to list per
        // layer.
        if (auto* pin = static_cast<Pin*>(Sel_ItemPin(item)); pin && pin->kind == 2)
            combo = pin->padstack;
        break;
    case kSelComponent:
        line = showComponent(w, item);
        break;
    case kSelNet:
        line = showNet(w, Sel_ItemNet(item));
        break;
    case kSelNode:
        line = showNode(w, item);
        break;
    case kSelVia:
        line = showVia(w, item, &combo);
        break;
    // This kind shows the via's pad on the first visible layer and, unlike kSelVia, fills no
    // combo.
    case kSelPadstack:
        line = showPadstack(w, item);
        break;
    case kSelProbe:
    case kSelToolPin:
        line = showProbe(w, item);
        probe = static_cast<const TfPin*>(Sel_ItemFixtureItem(item));
        break;
    case kSelPartPin:
        line = showPartPin(w, item);
        break;
    case kSelMarker:
        line = Qry_ShowMarker(w, item);
        break;
    case kSelTestPoint:
        line = Qry_ShowTestPoint(w, item);
        break;
    case kSelSymbolInst:
        line = Qry_ShowSymbolInst(w, item);
        break;
    case kSelImage:
        line = Qry_ShowStepImage(w, item);
        break;
    case kSelDrillSeq:
        line = Qry_ShowDrillSequence(w, item);
        break;
    case kSelDrill:
        line = Qry_ShowSymbolDrill(w, item);
        break;
    case kSelNcElement:
        line = Qry_ShowNcElement(w, item);
        break;
    case kSelNcPoint:
        line = Qry_ShowNcPoint(w, item);
        break;
    default:
        break;
    }
    // A longer earlier answer would otherwise remain below the new lines. When the writer returned
    // kQryFirstLabel, this clears everything from the first line on.
    Qry_ClearFrom(w, kQryBoxQuery, line);
    // The line test keeps the combo hidden when the writer found nothing to show. Padstack and
    // probe exclude each other, as each case sets at most one of them.
    if (combo && line > kQryFirstLabel) {
        padstackCombo(w, combo);
        Qry_ShowComboBelow(w);
    } else if (probe && probe->holes && line > kQryFirstLabel) {
        probeCombo(w, probe);
        Qry_ShowComboBelow(w);
    }
    return line;
}

void Qry_ShowObject(Workspace* w)
{
    if (!w)
        return;
    // Must come first: Qry_ShowItem shows the combo only for kinds that have entries and does not
    // hide it for the others.
    Qry_HideCombo(w, kQryBoxQuery);
    SelList* list = Sel_CurrentList(w);
    // The swap has to happen before list->first is read for showing, because it releases the
    // point. An empty list is fine here, as the test answers false for a null item.
    if (list && Qry_NcPointShownAsElement(list->first))
        pointToElement(w, list);
    // With no list or an empty one a null item is passed on, which empties the window.
    Qry_ShowItem(w, kQryBoxQuery, list ? list->first : nullptr);
}
