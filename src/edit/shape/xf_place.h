#pragma once
// Placing part- and symbol-coordinate geometry in the world, and the extents of components, pins,
// nets, selections, the editor's data and layer lists.
//
// Placement record: the arguments of the point transform kept together (offset, centre, angle in
// degrees counter-clockwise, mirror type 1 negating y or 2 negating x about the centre). A placed
// component's anchor lands on its position and part geometry is mirrored and rotated about the
// anchor; a placed symbol likewise, never mirrored. A null component or symbol, or one without a
// definition, gives the cleared record (identity).
//
// Boxes are {xmin, ymax, xmax, ymin}; extents start from the empty box (kGeomEmptyBox), so an
// operation that found nothing leaves a box whose xmax is below its xmin.
#include <cstdint>

#include "model/geom_types.h"

struct Composite;
struct Net;
struct Pin;
struct PlacedComp;
struct SList;
struct SymbolInst;
struct Workspace;

struct Xf_Placement {
    int32_t offsetX;
    int32_t offsetY;
    int32_t centreX;
    int32_t centreY;
    double angle;
    int32_t mirror;
};

void Xf_ComponentPlacement(const PlacedComp* c, Xf_Placement* placement);
void Xf_SymbolPlacement(const SymbolInst* inst, Xf_Placement* placement);
// Transforms the point in place; a null placement leaves it where it is.
void Xf_ApplyPlacement(const Xf_Placement* placement, GeomPoint* point);
// Both corners placed, then normalised.
void Xf_SymbolBoxToWorld(const SymbolInst* inst, Box* box);

// World extents of a placed component: its pins, its pads, its graphic items, its shown texts and
// (for a part with NC data) its NC paths. The empty box for a component with nothing.
Box* Xf_ComponentExtents(Box* out, Workspace* w, const PlacedComp* c);
// World extents of one pin placed with the arguments: the 30-mil square around its location,
// grown by its own padstack's pads, or replaced by its pad aperture's extents. With layerCheck,
// pads on hidden layers are left out and a single pad on a hidden layer gives no box. 1 when a
// box was written.
int Xf_PinExtents(Workspace* w, const Pin* pin, int layerCheck, const Xf_Placement* placement, Box* out);
// The extents of the item list (widths or apertures counted) in list coordinates, their four
// corners placed; 1, or 0 for an empty list (box empty).
int Xf_ListExtentsPlaced(Workspace* w, const SList* items, const Xf_Placement* placement, Box* out);
// Extents of every item of the current selection by its kind (the empty box without any).
void Xf_SelectionExtents(Workspace* w, Box* out);
// Extents of a net's objects, nodes, vias and pins (pins placed with their component).
void Xf_NetExtents(Workspace* w, const Net* net, Box* out);
// The current editor's data; 0 (and the empty box) in the symbol editor and when nothing is there.
int Xf_EditorExtents(Workspace* w, Box* out);
// The layer list's extents in the CAM, flying-probe, bed-of-nails and NC editors, the panel's in
// the panel editor; 0 and the empty box in other editors. The box is also copied into `values`
// (xmin, ymax, xmax, ymin) when given.
int Xf_LayerListExtents(Workspace* w, const Composite* layers, Box* out, double* values);
