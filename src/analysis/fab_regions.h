#pragma once
// The copper regions of a layer and the plane areas of a negative plane layer, as the netlist
// extraction and the net check ask the analysis database for them.
//
// The regions are islands of the analysis database (fab_db.h): every copper shape of a layer
// (lines and arcs with their width, rectangles, circles, polygons with their voids, flashes of
// every aperture at their rotation, the pads of vias and pins) is copied in as a copper object,
// the layer is merged there and grown by one database unit, so that shapes that touch (in one
// point, too) form one region and the smallest gap of the design (one unit) stays open; clear
// items are cut out of the merged copper. A point lies in the smallest island whose outline holds
// it (a point in a void with no island answers the island around the void).
//
// The plane areas of a negative plane are computed in the database too: the plane's drawn data
// (objects and pad flashes) merged and grown by 3 units, inverted within the extents of the plane
// and its drill layers, the plated hits of those layers added back as copper.
//
// Glossary
//   database   FabDb: one per run (Fab_OpenRegionDb / Fab_CloseRegionDb), a user of the analysis
//              database for the run, owning the layers' regions built during it.
//   region     a connected piece of a layer's copper; its record carries the net found for it so
//              far (null at first), which the extraction reads and writes.
//   region map the extraction's view of one layer's regions (Fab_OpenRegionMap); net
//              replacements go through it so that each replacement costs the regions of the net
//              replaced, not every region of the layer.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct FabDb;
struct FabRegionMap;
struct Layer;
struct Net;
struct SList;
struct Workspace;

struct FabRegion {
    Net* net; // the net found for the region so far; null when none
    int32_t id;
};

// A new database for the workspace; null when memory is short.
FabDb* Fab_OpenRegionDb(Workspace* w);
// Frees the database with every region it built; null is ignored.
void Fab_CloseRegionDb(FabDb* db);

// Builds the merged copper regions of the layer; the layer's id in the database (0 upwards) and
// the number of shapes in *count, or -1 when the engine was cancelled or failed.
int32_t Fab_BuildLayerRegions(FabDb* db, Layer* layer, const char* progressText, int32_t* count);
// The same for a layer that is an entry of a composite: the copper the stack images, every
// entry's layer added (dark) or cut away from what lies below it (clear) in the stack's order,
// the layer itself at its own place. The dark entries' records find their regions as the layer's
// do. An empty stack is the layer alone.
struct FabStackEntry {
    Layer* layer;
    int32_t polarity; // 1 dark, -1 clear
};
int32_t Fab_BuildStackRegions(FabDb* db, Layer* layer, const std::vector<FabStackEntry>& stack, int32_t* count);
// Adds discs at the hits of the drill layer's NC data to the layer's regions (before the regions
// are first looked up); 1 when done, 0 for an unknown id or a layer without hits.
int Fab_AddDrillHoles(FabDb* db, int32_t id, const GeomPoint* hits, const int32_t* diameters, int count);
// Adds a slot, the stroke of the width with round ends along the path (arcs by their chords), to the
// layer's regions the same way; 1 when done, 0 for an unknown id or a path of fewer than two points.
int Fab_AddDrillSlot(FabDb* db, int32_t id, const GeomPoint* path, int count, int32_t width);

FabRegionMap* Fab_OpenRegionMap(FabDb* db, int32_t id); // null for an unknown id
void Fab_CloseRegionMap(FabRegionMap* map);
// The region whose copper holds the point (edges included); null when none does.
FabRegion* Fab_RegionAtPoint(FabRegionMap* map, int32_t x, int32_t y);
// The region of the copper shape the record (item, node, via or pin) added to the layer; null
// when it added none.
FabRegion* Fab_GetRegionOfRecord(FabRegionMap* map, const void* record);
// Sets the region's net (through the map, which keeps its index of regions by net).
void Fab_SetRegionNet(FabRegionMap* map, FabRegion* region, Net* net);
// Every region of the map whose net is `from` takes `to`.
void Fab_ReplaceRegionNet(FabRegionMap* map, Net* from, Net* to);
int32_t Fab_RegionCount(const FabRegionMap* map);
FabRegion* Fab_RegionById(FabRegionMap* map, int32_t id); // 0 to count - 1; null otherwise

// The copper areas of a negative plane layer: the extents of the plane and of the two drill
// layers (either may be null: the design's through-hole drill layer and the drill layer of the
// plane's blind and buried set) less everything drawn on the plane (objects, flashes, via and pin
// pads) grown by 3 units, with the drill layers' plated hits (board data) as copper; a new
// counted list of polygon items of polygon type 2 on the layer with their voids, not entered
// anywhere; null when the design has no extents, nothing is left or the meter was cancelled.
SList* Fab_PlaneAreas(FabDb* db, Layer* plane, Layer* thruDrill, Layer* spanDrill, const char* progressText);
