#pragma once
// The copper regions of a layer and the plane areas of a negative plane layer, as the netlist
// extraction and the net check ask the analysis database for them.
//
// STAND-IN: the analysis database (its own geometry records, layers and region queries) is not
// built yet. This database answers the same questions on the polygon engine: every copper shape
// of a layer (lines and arcs with their width, rectangles, circles, polygons with their voids,
// flashes of every aperture at their rotation, the pads of vias and pins) becomes one engine
// geometry, clear items cut the solid shapes that precede them on the layer, and two shapes lie
// in one region when their areas overlap or touch (engine distance 0, exact on arcs). A region is
// therefore a connected piece of the layer's copper, also where two shapes meet in one point.
// Opening a database reports the stand-in once.
//
// Glossary
//   database   FabDb: one per run (Fab_OpenRegionDb / Fab_CloseRegionDb), owning the layers'
//              regions built during the run.
//   region     a connected piece of a layer's copper; its record carries the net found for it so
//              far (null at first), which the extraction reads and writes.
//   region map the extraction's view of one layer's regions (Fab_OpenRegionMap); net
//              replacements go through it so that each replacement costs the regions of the net
//              replaced, not every region of the layer.
#include <cstdint>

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
// Adds discs at the hits of the drill layer's NC data to the layer's regions (before the regions
// are first looked up); 1 when done, 0 for an unknown id or a layer without hits.
int Fab_AddDrillHoles(FabDb* db, int32_t id, const GeomPoint* hits, const int32_t* diameters, int count);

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

// The copper areas of a negative plane layer: the design's extents less everything drawn on the
// plane (flashes, lines, via and pin pads); a new counted list of polygon items of polygon type 2
// on the layer (aperture -1, fill 1, width 0) with their voids, not entered anywhere; null when
// the design has no extents or nothing is left.
SList* Fab_PlaneAreas(FabDb* db, Layer* plane, const char* progressText);
