#pragma once
// Vent rendering: the free area of the panel (inside the edge margin, outside the step images and
// the placed symbols, each grown by its margin) as polygons, and the fill parameters that fill it
// with the pattern's dots or hatch lines. "do_panel_rendervents@" (operation 11183) turns every
// dot pattern that leaves out cut dots into panel items on each of its layers: whole dots only.
#include <cstdint>

#include "model/geom_types.h"

struct PanelContext;
struct PolyFillParams;
struct SList;
struct VentPattern;
struct Workspace;

constexpr int32_t kOpRenderVents = 11183;

// The polygon flags of a vent's polygons: every one a vent's, patterned with dots or lines, of a
// clear vent.
constexpr int32_t kVentPolyVent = 1;
constexpr int32_t kVentPolyPatterned = 2;
constexpr int32_t kVentPolyClear = 4;

// The pattern's fill-parameter block (cleared first): solid gives 0, dots and hatch 1 (patterned).
// Each enabled row or line gets its round or square D-code made on first use (kept in the row);
// one that cannot be made is left out.
int PnlVent_FillParams(Workspace* w, VentPattern* pattern, PolyFillParams* out);
// The outline the images keep free: the base outline grown by the pattern's image offset with
// round corners; a copy of the base when the offset is 0 or the growth does not give one piece.
// A new closed vertex list; null for a base of fewer than three vertices.
SList* PnlVent_ImageOutline(const VentPattern* pattern, const SList* base);
// What the vent leaves free, as a new list of merged polygons without voids: each placed
// symbol's box grown by the symbol offset; then, galvanic, the panel box shrunk by the galvanic
// width and the edge offset, else each image's grown outline placed by the image.
SList* PnlOps_VentVoids(Workspace* w, PanelContext* panel, const VentPattern* pattern);
// One pattern's area on one layer as new polygon items (the area less the voids), filled by the
// block with the layer's number; dots the area edge would cut are left out. Null when nothing is
// left.
SList* PnlOps_VentLayerItems(Workspace* w, PanelContext* panel, const VentPattern* pattern, int32_t layerNumber,
                          const Box& area, const PolyFillParams& block);
// Every pattern's area (the panel inside the edge offset, less its voids) as its vent items, which
// the view and the writers place on each of its layers: filled with the pattern, or for a clear
// vent the free area whole (the pattern is cleared out of it by its second list); the patterns'
// old items are dropped first; a dot pattern without partial dots keeps none (it is rendered into
// the panel's items). The polygons carry the vent flags. A hatch vent with its outline on gets
// outline lines along every vent polygon's outline and voids, drawn with the widest hatch line.
// Not journalled. The number of polygons made.
int PnlOps_BuildVentAreas(Workspace* w, PanelContext* panel);
// The second item list of a vent (the panel data's ventExtraItems): what is drawn with the
// opposite value over its vent items. For a clear vent its free area filled with the pattern
// (the pattern's dots and lines, or the area itself when solid); for a dark one nothing. A new
// list the caller frees; not journalled.
SList* PnlOps_VentExtraItems(Workspace* w, PanelContext* panel, VentPattern* pattern);
// What the flattened panel keeps of its clear vents besides their areas: each clear vent's
// pattern on each of its layers as clear items (lines; round dots as discs, others as squares;
// a solid vent's area as a clear polygon), so the design clears what the panel cleared. A new
// list of items not entered in the layers; not journalled.
SList* PnlOps_VentClearingItems(Workspace* w, PanelContext* panel);
// Enters the second item list's generator in the panel data's services table.
void PnlOps_RegisterVentServices();
// The vent areas built anew, then every dot pattern with noPartials set rendered on its layers
// into the panel's items (undo insertions). The number of polygons added to the panel's items.
int PnlOps_RenderVents(Workspace* w, PanelContext* panel);
