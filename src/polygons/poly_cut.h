#pragma once
// The clearance pour: the copper inside a border polygon that keeps the gap from every foreign
// object of the target layer (flashes, via and pin pads, lines, arcs, circles, rectangles and
// the outlines of other polygons whose net is not the pour's). The foreign objects near the
// border are grouped into clusters of objects that nearly touch, each cluster grown by the gap
// and merged on its own, and the border minus every cluster becomes the pieces; pieces smaller
// than a square of 2 mils go, and with the delete-islands setting those that nowhere touch the
// border outline.
//
// Glossary
//   gap        the clearance plus half the border width of the fill settings; set before each
//              pour (PolyCut_SetGap) and kept in the workspace's polygon record
//   state      9 when the last pour was cancelled or failed, 0 after a completed one
//   foreign    an object without a net, or of a net other than the pour's
//
// Growing: pads and lines drawn with a square or rectangular aperture keep sharp corners
// (mitred), everything else is grown with round corners.
#include <cstdint>

struct Item;
struct Layer;
struct Net;
struct SelList;
struct SList;
struct Workspace;

constexpr int32_t kPolyCutDone = 0;
constexpr int32_t kPolyCutFailed = 9;

// Clusters join objects closer than the smaller of twice the gap and this (1 unit for gap 0).
constexpr int32_t kPolyCutClusterLimit = 12700;
// Pieces whose net area (millions of square units) is below this are dropped: 2 mils square.
constexpr double kPolyCutSmallestArea = 645.16;

void PolyCut_SetGap(Workspace* w, int32_t gap);
int32_t PolyCut_GetGap(Workspace* w);
int32_t PolyCut_GetState(Workspace* w);

// Runs the pour of the border polygon (its outline; its voids are not poured) on the target
// layer for the net (null: the pour has no net, every object is foreign). Objects named by the
// exclusion list (any data word equal to the object, the node or the via) get no clearance.
// The pieces, polygon items {target layer, aperture -1, fill 1, width 0} with their voids, not
// yet filled, not in the design, are appended to the output list; the state tells whether the
// pour completed. A border lying wholly inside a foreign polygon (and not in one of its voids)
// asks whether to go on; yes cancels.
void PolyCut_Pour(Workspace* w, const Item* border, Layer* target, const Net* net, SList* out,
                  const SelList* exclusions);
void PolyCut_PourSimple(Workspace* w, const Item* border, Layer* target, const Net* net, SList* out);

// The areas the selected objects enclose, as border polygons: every object (layer objects,
// net nodes, vias with their pad on the layer) grown by the distance, cut out of a frame around
// them all, and the pieces that lie inside the objects' common box kept. With the fill-to-border
// setting the pieces are grown again by half the smallest aperture size met. The polygons
// {layer, aperture -1, fill 1, width 0}, not in the design, are appended to the list; 1 for an
// empty selection, else 0.
int PolyCut_BorderFromSelection(Workspace* w, const SelList* selection, Layer* layer, SList* out, int32_t grow);
// The same areas without the fill-to-border growth: the united objects' enclosed areas as they are.
int PolyCut_EnclosedAreas(Workspace* w, const SelList* selection, Layer* layer, SList* out, int32_t grow);

// The innermost polygon of the list whose outline holds the point strictly: 0 and a copy of its
// outline in *outline; 1 when none does.
int PolyCut_InnermostPolygonAt(int32_t x, int32_t y, const SList* items, SList** outline);
