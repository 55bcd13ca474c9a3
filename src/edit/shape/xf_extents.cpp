// Extents of selections, nets, the editor's data and layer lists.
#include "core/app_workspace.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/shape/xf_place.h"
#include "model/comp.h"
#include "model/fixture_rec.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "walk/ext_design.h"

namespace {

// A minimum and a maximum point, widened box by box.
struct MinMax {
    // The limits start inverted, so the first box added replaces both points. With nothing added,
    // min stays above max, and that is how an empty result shows.
    GeomPoint min{kGeomLimit, kGeomLimit};
    GeomPoint max{-kGeomLimit, -kGeomLimit};
    void add(const Box& box) { Ext_AddToMinMax(&min, &max, &box); }
    // A point goes in as a box of no size, so it can widen the limits without adding any margin of
    // its own.
    void add(GeomPoint p) { add(Box{p.x, p.y, p.x, p.y}); }
    void addSquare(GeomPoint p, int32_t half)
    {
        Box b;
        add(*Geom_BoxAroundPoint(&b, p.x, p.y, half));
    }
    // Box fields run xmin, ymax, xmax, ymin, so the corners are mixed here: points (0,0) and
    // (10,5) give {0, 5, 10, 0}.
    Box box() const { return Box{min.x, max.y, max.x, min.y}; }
};

void addNode(Workspace* w, const NetNode* node, MinMax* m)
{
    Box b = kGeomEmptyBox;
    if (Ext_OfNode(w, node, &b))
        m->add(b);
}

// A via's pads on shown layers at its location; a via without any counts as a point.
void addVia(Workspace* w, const Via* via, MinMax* m)
{
    // A via without a padstack passes a null pad list and is meant to end in the point fallback
    // below, so its location still counts.
    Box b = kGeomEmptyBox;
    const PadstackPad* pads = via->padstack ? via->padstack->firstPad : nullptr;
    if (Ext_OfPadstackPadList(w, via->x, via->y, pads, 1, 0, &b))
        m->add(b);
    else
        m->add(GeomPoint{via->x, via->y});
}

// A component's pin with layer checks, its box in part coordinates placed corner by corner.
void addComponentPin(Workspace* w, const PlacedComp* c, const Pin* pin, MinMax* m)
{
    if (!c || !pin)
        return;
    GeomPoint lo{kGeomLimit, kGeomLimit};
    GeomPoint hi{-kGeomLimit, -kGeomLimit};
    // The pin's box is gathered in part coordinates first; only then are its two corners placed
    // through the component.
    Ext_OfPin(w, pin, 1, c->mirror, &lo, &hi);
    XfPoint_ComponentPointToWorld(c, &lo);
    XfPoint_ComponentPointToWorld(c, &hi);
    // Placing can swap the corners, for example when the component is mirrored, so lo and hi can
    // no longer be written straight into a Box as the part pin case does.
    m->add(Geom_MakeBox(lo, hi));
}

// Widens m by the net's items, nodes, vias and pins in turn; a null net leaves m as it was.
void addNet(Workspace* w, const Net* net, MinMax* m)
{
    if (!net)
        return;
    // An item's copper reaches past its stored box by its width (or aperture): the adjacency of
    // nets, which starts from these extents, missed a pad 24 mil beside a track's edge at 25 mil.
    for (const Item* it = Item_First(net->objects); it; it = it->next) {
        Box b;
        m->add(*Item_Extents(&b, w, it));
    }
    for (const NetNode* n = Node_First(net->nodes); n; n = n->next)
        addNode(w, n, m);
    for (const Via* v = Via_First(net->vias); v; v = v->next)
        addVia(w, v, m);
    // The pin list is generic: aux holds the placed component and data the pin. An entry lacking
    // either is skipped by addComponentPin.
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e; e = e->next)
        addComponentPin(w, static_cast<const PlacedComp*>(e->aux), static_cast<const Pin*>(e->data), m);
}

void addComponent(Workspace* w, const PlacedComp* c, MinMax* m)
{
    Box b;
    Xf_ComponentExtents(&b, w, c);
    // A box with xmax below xmin counts as empty and is left out; one of zero width, such as xmin
    // = xmax = 5, is still added.
    if (b.xmax >= b.xmin)
        m->add(b);
}

// Handles the kinds addSelected passes on by default. The data word holding the record depends on
// the kind (0, 1 or 2), and a null word or an unlisted kind adds nothing.
void addRecord(Workspace* w, const SelItem* s, MinMax* m)
{
    void* const* d = s->data;
    switch (s->kind) {
    case kSelMarker:
        if (auto* marker = static_cast<const MarkerPoint*>(d[0]))
            m->add(GeomPoint{marker->x, marker->y});
        break;
    case kSelTestPoint:
        if (auto* point = static_cast<const TestPoint*>(d[0]))
            m->add(GeomPoint{point->x, point->y});
        break;
    case kSelNcPoint:
        if (d[2])
            m->add(Nc_GetPointPos(static_cast<const NcPoint*>(d[2])));
        break;
    case kSelProbe:
    case kSelToolPin:
        if (d[0])
            m->add(static_cast<const TfPin*>(d[0])->rect);
        break;
    case kSelNcElement: {
        Box b;
        if (Sel_RecordExtents(w, s, &b))
            m->add(b);
        break;
    }
    case kSelSymbolInst: {
        auto* inst = static_cast<const SymbolInst*>(d[1]);
        if (!inst)
            break;
        // The box is a local copy in symbol coordinates, so placing it through the instance leaves
        // the symbol's own box unchanged.
        Box b = Sym_GetBox(inst->symbol);
        Xf_SymbolBoxToWorld(inst, &b);
        m->add(b);
        break;
    }
    case kSelDrillSeq:
    case kSelDrill:
        // Drill records have only a position here, so a square of fixed half size around it gives
        // them an extent, unlike markers and test points, which count as bare points.
        if (d[1])
            m->addSquare(Rec_GetXY(d[1]), kExtMarkerHalf);
        break;
    case kSelImage:
        if (d[1])
            m->add(static_cast<const PanelImage*>(d[1])->box);
        break;
    default:
        break;
    }
}

void addSelected(Workspace* w, const SelItem* s, MinMax* m)
{
    void* const* d = s->data;
    switch (s->kind) {
    case kSelObject:
        // This is the stored box, without the width that addNet counts through Item_Extents, so an
        // item and its net can give different extents.
        if (d[1])
            m->add(static_cast<const Item*>(d[1])->box);
        break;
    case kSelPartPin: {
        if (!d[1])
            break;
        GeomPoint lo{kGeomLimit, kGeomLimit};
        GeomPoint hi{-kGeomLimit, -kGeomLimit};
        // No component is involved here, so the mirror argument is 0 and the box stays in part
        // coordinates.
        Ext_OfPin(w, static_cast<const Pin*>(d[1]), 1, 0, &lo, &hi);
        m->add(Box{lo.x, hi.y, hi.x, lo.y});
        break;
    }
    case kSelPin:
        addComponentPin(w, static_cast<const PlacedComp*>(d[0]), static_cast<const Pin*>(d[1]), m);
        break;
    case kSelComponent:
    case kSelRefdes:
    case kSelDevname:
    case kSelCompGraphic:
        // A selected text or graphic of a component counts as the whole component. Several parts
        // of one component add the same box again, which changes nothing.
        addComponent(w, static_cast<const PlacedComp*>(d[0]), m);
        break;
    case kSelNet:
        addNet(w, static_cast<const Net*>(d[0]), m);
        break;
    case kSelNode:
        addNode(w, static_cast<const NetNode*>(d[0]), m);
        break;
    case kSelVia:
        if (d[1])
            addVia(w, static_cast<const Via*>(d[1]), m);
        break;
    case kSelVoid:
        if (d[2])
            m->add(static_cast<const Item*>(d[2])->box);
        break;
    default:
        addRecord(w, s, m);
        break;
    }
}

} // namespace

void Xf_SelectionExtents(Workspace* w, Box* out)
{
    if (!out)
        return;
    MinMax m;
    const SelList* selection = Sel_CurrentList(w);
    // With no selection, or one that adds nothing, the result is the inverted start box, so xmax <
    // xmin tells a caller it is empty.
    for (const SelItem* s = selection ? selection->first : nullptr; s; s = s->next)
        addSelected(w, s, &m);
    *out = m.box();
}

void Xf_NetExtents(Workspace* w, const Net* net, Box* out)
{
    if (!out)
        return;
    MinMax m;
    addNet(w, net, &m);
    *out = m.box();
}

int Xf_EditorExtents(Workspace* w, Box* out) { return Ext_OfDesign(w, out); }

int Xf_LayerListExtents(Workspace* w, const Composite* layers, Box* out, double* values)
{
    if (!out)
        return 0;
    *out = kGeomEmptyBox;
    int result = 0;
    // A null workspace gets mode -1 instead of being read, so no layer walk is chosen and the
    // result stays 0 with an empty box.
    int mode = w ? w->editorMode : -1;
    if (mode == kEditorPanel)
        result = Ext_OfCompositePanelLayers(w, layers, out);
    else if (mode == kEditorCam || mode == kEditorFlyingProbe || mode == kEditorBedOfNails || mode == kEditorNc)
        result = Ext_OfLayerList(w, layers, out);
    if (values) {
        // The four values follow the Box field order and are written even when the result is 0, so
        // the array needs room for four doubles and the result must be tested separately.
        values[0] = out->xmin;
        values[1] = out->ymax;
        values[2] = out->xmax;
        values[3] = out->ymin;
    }
    return result;
}
