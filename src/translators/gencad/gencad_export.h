#pragma once
// The GenCAD 1.4 export: the design as $HEADER, $BOARD, $PADS, $PADSTACKS, $SHAPES, $COMPONENTS,
// $DEVICES, $SIGNALS, $TRACKS, $LAYERS, $ROUTES and $MECH.
//
// $COMPONENTS and the sections after it name the pads and padstacks they use, which $PADS and
// $PADSTACKS must list before them: they go into two temporary files first and are copied behind
// $SHAPES. The file itself is replaced whole (a temporary file beside it, then a rename), so a
// failed export leaves the old file as it was.
//
// Names: pads "Pad_<n>" (the export model's aperture usage), padstacks "Pstk_<n>" (its pad
// definition), tracks "Track_<D-code index>", planes "Plane_<n>", vias and test pads "Via_<n>",
// artworks "Art<n>"; components made for free vias and pads "VIA<n>" and "PAD<n>".
#include <cstdio>
#include <string>
#include <vector>

struct Layer;
struct Workspace;

// The GenCAD name of each mapped layer, in the order they were mapped.
struct GencadLayerName {
    std::string name;
    const Layer* layer;
};
// TOP and BOTTOM, the inner copper as their own numbered names when all have one, else INNER<n>
// (top's layer set first, then the other used sets, then bottom's, then the rest); documentation
// layers LAYER<n>, silkscreen, solder mask and paste by side.
std::vector<GencadLayerName> Gencad_MapLayers(Workspace* w);

// $MECH: a HOLE record for every drill hit of the board's NC layers but those of the padstack
// drill table (the import drills the padstacks again); none without such hits. GenCAD holes carry no plating, so every
// hole reads back unplated. 0, or 1 after a failed write (reported).
struct LayerList;
struct GencadPadOut;
int Gencad_WriteMech(const LayerList* layers, GencadPadOut* out);

// Writes the design to an open stream: 0, or nonzero after a failure (reported).
int Gencad_WriteDesign(Workspace* w, FILE* file);
