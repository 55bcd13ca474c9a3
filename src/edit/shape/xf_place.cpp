// Placement records of components and symbols, and the extents of components, pins and item lists
// placed with them.
#include "edit/shape/xf_place.h"

#include <initializer_list>

#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "paneldata/pnl_data.h"
#include "walk/ext_design.h"

namespace {

// Part definitions of this type carry NC data whose paths count in the component's extents.
constexpr uint8_t kPartWithNc = 1;

// The four corners of a box placed; the box of the placed corners.
Box placedCorners(const Box& box, const Xf_Placement* placement)
{
    // All four corners are needed because a slanted box can have a different corner at each side:
    // a square from (0,0) to (10,10) turned 45 degrees reaches about x -7 to 7 and y 0 to 14.
    // Starting from the empty box lets the first corner set every side.
    Box out = kGeomEmptyBox;
    for (GeomPoint p : {GeomPoint{box.xmin, box.ymin}, GeomPoint{box.xmin, box.ymax}, GeomPoint{box.xmax, box.ymax},
                        GeomPoint{box.xmax, box.ymin}}) {
        Xf_ApplyPlacement(placement, &p);
        Geom_BoxAddPoint(&out, p);
    }
    return out;
}

// The corners (xmin, ymin) and (xmax, ymax) placed, then normalised.
Box placedDiagonal(const Box& box, const Xf_Placement* placement)
{
    // The result spans just these two points; at multiples of 90 degrees that equals the box of
    // all four corners.
    GeomPoint a{box.xmin, box.ymin};
    GeomPoint b{box.xmax, box.ymax};
    Xf_ApplyPlacement(placement, &a);
    Xf_ApplyPlacement(placement, &b);
    return Geom_MakeBox(a, b);
}

// The first text decides for the whole list: if its string is empty, or there is no text, the
// caller leaves the list out.
bool textShown(const SList* texts)
{
    const Item* first = Item_First(texts);
    return first && Item_TextGetRaw(first)[0] != '\0';
}

// The result is merged only when the list had items, so an empty one leaves the caller's box as it
// was.
void addPlacedList(Workspace* w, const SList* items, const Xf_Placement* placement, Box* box)
{
    Box b;
    if (Xf_ListExtentsPlaced(w, items, placement, &b))
        Geom_BoxUnion(box, &b);
}

void addNodes(Workspace* w, const SList* nodes, const Xf_Placement* placement, Box* box)
{
    for (const NetNode* n = Node_First(nodes); n; n = n->next) {
        GeomPoint at{n->x, n->y};
        Xf_ApplyPlacement(placement, &at);
        // A box of no size at the placed location, which the aperture's extents then grow. The
        // aperture call receives neither the angle nor the mirror of the placement.
        Box b{at.x, at.y, at.x, at.y};
        Item_AddApertureExtentsAt(w, Node_GetAperture(w, n), &b);
        Geom_BoxUnion(box, &b);
    }
}

void addNcPaths(Workspace* w, const PlacedComp* c, const Xf_Placement* placement, Box* box)
{
    PartDef* part = Comp_GetPartDef(c);
    if (!part || part->type != kPartWithNc)
        return;
    Box paths = kGeomEmptyBox;
    // An empty result must stop here: its xmax is below its xmin, and normalising the placed
    // corners would turn it into a real box and spoil the union.
    if (!Ext_OfNcPaths(w, part->ncFirst, 0, &paths) || paths.xmax < paths.xmin)
        return;
    Box placed = placedDiagonal(paths, placement);
    Geom_BoxUnion(box, &placed);
}

} // namespace

// The anchor is the centre of the turn and mirror, so these leave it in place and the offset alone
// moves it. With the component at (100,50) and the anchor at (10,20), the offset is (90,30) and
// the anchor lands on (100,50).
void Xf_ComponentPlacement(const PlacedComp* c, Xf_Placement* placement)
{
    if (!placement)
        return;
    *placement = Xf_Placement{};
    // The record was cleared first, so returning without a definition leaves the identity
    // placement.
    const PartDef* part = Comp_GetPartDef(c);
    if (!part)
        return;
    GeomPoint anchor = Part_GetAnchor(part);
    // Subtracted in 64 bits, since the difference of two int32_t values can need more than 32.
    placement->offsetX = Geom_Narrow(int64_t{c->x} - anchor.x);
    placement->offsetY = Geom_Narrow(int64_t{c->y} - anchor.y);
    placement->centreX = anchor.x;
    placement->centreY = anchor.y;
    placement->angle = c->rotation;
    placement->mirror = c->mirror;
}

// Works like the component version, but the mirror field keeps the 0 from clearing the record.
void Xf_SymbolPlacement(const SymbolInst* inst, Xf_Placement* placement)
{
    if (!placement)
        return;
    *placement = Xf_Placement{};
    if (!inst || !inst->symbol)
        return;
    placement->offsetX = Geom_Narrow(int64_t{inst->x} - inst->symbol->anchorX);
    placement->offsetY = Geom_Narrow(int64_t{inst->y} - inst->symbol->anchorY);
    placement->centreX = inst->symbol->anchorX;
    placement->centreY = inst->symbol->anchorY;
    placement->angle = inst->rotation;
}

void Xf_ApplyPlacement(const Xf_Placement* placement, GeomPoint* point)
{
    if (!placement || !point)
        return;
    XfPoint_TransformPoint(placement->offsetX, placement->offsetY, placement->centreX, placement->centreY,
                      placement->angle, placement->mirror, point);
}

// An instance without a symbol gives the identity placement, so the box is then merely normalised.
void Xf_SymbolBoxToWorld(const SymbolInst* inst, Box* box)
{
    if (!box)
        return;
    Xf_Placement placement;
    Xf_SymbolPlacement(inst, &placement);
    *box = placedDiagonal(*box, &placement);
}

// The result is built in a local box and copied at the end, so the caller's box is untouched
// whenever 0 is returned.
int Xf_PinExtents(Workspace* w, const Pin* pin, int layerCheck, const Xf_Placement* placement, Box* out)
{
    if (!pin || !out)
        return 0;
    GeomPoint at{pin->x, pin->y};
    Xf_ApplyPlacement(placement, &at);
    Box box;
    Geom_BoxAroundPoint(&box, at.x, at.y, kExtPinHalf);
    // Without a placement the pin stays at its own coordinates and counts as not mirrored. The
    // mirror also matters below, where it helps to choose the layer of the pad.
    int32_t mirror = placement ? placement->mirror : 0;
    if (pin->kind == kPinPadstack) {
        // The result of this call is not looked at: a padstack pin returns 1 with at least the
        // square around its location, even when no pad adds to it.
        Ext_OfPadstackPadList(w, at.x, at.y, pin->padstack ? pin->padstack->firstPad : nullptr, layerCheck, mirror,
                              &box);
    } else if (pin->aperture != -1) {
        // An aperture of -1 skips this branch and keeps the square. With layerCheck, finding no
        // layer means no box; without it, a null layer is passed on.
        const Layer* layer = layerCheck ? Pin_LayerForSide(w, mirror, pin) : nullptr;
        if (layerCheck && !layer)
            return 0;
        if (!Ext_OfPinAperture(w, at.x, at.y, layer, pin->aperture, &box))
            return 0;
    }
    *out = box;
    return 1;
}

int Xf_ListExtentsPlaced(Workspace* w, const SList* items, const Xf_Placement* placement, Box* out)
{
    if (!out)
        return 0;
    *out = kGeomEmptyBox;
    if (!Item_First(items))
        return 0;
    Box local;
    // The box is measured in list coordinates and only then placed, so at slanted angles it can be
    // larger than the placed items themselves.
    Item_ListExtents(&local, w, 1, items);
    *out = placedCorners(local, placement);
    return 1;
}

// One placement is worked out and shared by every part of the component, and each part is merged
// into the same box, so a part that contributes nothing has no effect.
Box* Xf_ComponentExtents(Box* out, Workspace* w, const PlacedComp* c)
{
    if (!out)
        return out;
    *out = kGeomEmptyBox;
    if (!c)
        return out;
    Xf_Placement placement;
    Xf_ComponentPlacement(c, &placement);
    const PinList* pins = Comp_GetPins(c);
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next) {
        Box b;
        // Layer check 0: pins count whatever layer their pads are on, so the extents do not depend
        // on layer visibility.
        if (Xf_PinExtents(w, p, 0, &placement, &b))
            Geom_BoxUnion(out, &b);
    }
    addNodes(w, Comp_GetNodes(c), &placement, out);
    addPlacedList(w, Comp_GetItems(c), &placement, out);
    if (textShown(Comp_GetRefdesTexts(c)))
        addPlacedList(w, Comp_GetRefdesTexts(c), &placement, out);
    if (textShown(Comp_GetDevnameTexts(c)))
        addPlacedList(w, Comp_GetDevnameTexts(c), &placement, out);
    addNcPaths(w, c, &placement, out);
    return out;
}
