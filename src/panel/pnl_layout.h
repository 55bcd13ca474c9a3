#pragma once
// The panel editor's layout: preparing the panel when the editor is entered, the image grid of the
// automatic layout, adding images, placing the symbol placements as symbol instances, and the
// boxes of the placements.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"
#include "paneldata/pnl_settings.h"

struct PanelContext;
struct PanelImage;
struct PanelSymbolPlacement;
struct Workspace;

// When the editor is entered: a panel never set up reads "Defaults.pan"; a panel without images
// of a design with step-and-repeat data takes its images from that data (PnlOps_PanelizeStepRepeat);
// with design data the board anchor is set when missing, the first image made when there is none
// (the board's lower-left extent on the panel origin), every image's box set to the extents, and
// the settings' design and image boxes filled. Nothing for an empty design.
void PnlOps_Prepare(Workspace* w);

// rotation (quarter turns), the image box, copies and the first image's lower-left corner and the
// step: images appended row by row from the bottom, left to right, with the anchor moved to where
// it lands in the turned footprint; every image's box is the image box.
void PnlOps_BuildImageGrid(Workspace* w, PanelContext* panel, int32_t rotation, const Box& imageBox, int32_t nx,
                        int32_t ny, PanelPair start, PanelPair step);
// Where the grid's images go (x, y the anchor, the angle in degrees), in that order.
struct PanelGridPlace {
    int32_t x;
    int32_t y;
    double angle;
};
std::vector<PanelGridPlace> PnlOps_ImageGridPlaces(Workspace* w, int32_t rotation, const Box& imageBox, int32_t nx,
                                                int32_t ny, PanelPair start, PanelPair step);
// The settings' design and image boxes taken from the design (its extents, the image's its border
// or else the extents) as entering the editor takes them; nothing for an empty design.
void PnlOps_MeasureDesign(Workspace* w);
// Whether nx by ny images of the settings' image size, at least the minimum spacing apart, fit the
// panel inside its borders; otherwise (or for fewer than one copy) reports why and gives 0. A
// panel without a size yet passes.
int PnlOps_CopiesFit(const PanelSettings* s, int32_t nx, int32_t ny);
// "do_panel_autocalc@": the design measured; copies given by hand are refused (nothing changes, 0) when they do not fit;
// else the settings recomputed, the images removed (undo) and the grid built.
int PnlOps_Autocalc(Workspace* w);
// A new image (undo insertion): bbox the first image's, else the extents of all design layers.
PanelImage* PnlOps_AddImageOp(Workspace* w, int32_t id, int32_t x, int32_t y, double angle);
// "place_panel_symbols@": every placement not yet placed becomes a symbol instance at its reference
// point on the panel outline (undo insertion); a changed placed one moves its instance.
int PnlOps_PlaceSymbols(Workspace* w);

// The symbol's own box, else the extents of its graphics and pads; zero without a symbol.
Box PnlOps_PlacementSymbolBox(Workspace* w, const PanelSymbolPlacement* placement);
// The symbol box moved by minus the anchor, turned by the angle (above 1e-6 degrees) and moved to
// the reference point: the box of its two corners (xmin, ymin) and (xmax, ymax) mapped, as the
// panel has always measured placed symbols (exact for quarter turns only).
Box PnlOps_PlacementPlacedBox(Workspace* w, const PanelSymbolPlacement* placement, const Box& outline);
