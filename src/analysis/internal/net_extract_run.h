#pragma once
// What the steps of one extraction run share.
#include <vector>

#include "analysis/fab_regions.h"

struct FabDb;
struct FabRegion;
struct FabRegionMap;
struct Layer;
struct Net;
struct Workspace;

struct ExtractDrills;
struct ExtractPending;
struct PlacedComp;

struct ExtractRun {
    Workspace* w;
    FabDb* db;
    int status;               // kExtract*
    ExtractPending* pending;  // one layer's free elements waiting for their region's net; null
                              // outside a layer
    ExtractDrills* drills = nullptr; // the run's drill-hit caches; null: holes join nothing
};

// A free element of a layer (no net yet): a flash, an object (with its item list) or a pin (with
// its component).
struct ExtractElement {
    int kind; // kExtractElement*
    void* record;
    void* owner;
};
constexpr int kExtractElementFlash = 1;
constexpr int kExtractElementObject = 2;
constexpr int kExtractElementPin = 3;

// A new automatic net at the end of the design's nets; null (the run's status 1 and its message
// shown) when it cannot be made.
Net* NetEx_NewNet(ExtractRun* run);
// One net of the two (either may be null); the other is merged into it and the region map follows.
Net* NetEx_Unite(ExtractRun* run, FabRegionMap* map, Net* a, Net* b);
// The join rule for the region of an element of net `element`: a free element (element null) in a
// region without net waits in the run's pending set until the region gets a net (from a netted
// element, or a new one when the layer ends) and then moves into it; one with a net joins it.
void NetEx_Join(ExtractRun* run, FabRegionMap* map, FabRegion* region, Net* element, const ExtractElement& free);
// Moves the free element into the net.
void NetEx_Adopt(ExtractRun* run, const ExtractElement& free, Net* net);
void NetEx_FreeViasToNets(ExtractRun* run);

// The element steps of one layer.
void NetEx_JoinFlashes(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinObjects(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinVias(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinPins(ExtractRun* run, FabRegionMap* map, Layer* layer);

// The drill-hit caches (net_extract_drill.cpp), made the first time a layer needs a drill layer's
// hits and freed at the end of the layers.
ExtractDrills* NetEx_NewDrills();
void NetEx_FreeDrills(ExtractDrills* drills);
// Marks the caches whose holes pass the layer (the thru-hole drill layer's, and the drill layer of
// every blind-and-buried set the layer belongs to) and adds their holes to the layer's regions
// (before the region map opens).
void NetEx_AddLayerDrills(ExtractRun* run, int32_t regionsId, Layer* layer);
// The marked caches' hits against the region map: withNet 1 joins every hit that has a net with
// its region; withNet 0 gives every hit without one the net its region has (after the layer's
// regions have their nets).
void NetEx_JoinDrillHits(ExtractRun* run, FabRegionMap* map, int withNet);
// Every hit of net `gone` takes `keep` (the two nets are being merged).
void NetEx_ReplaceDrillNet(ExtractDrills* drills, Net* gone, Net* keep);

// Layers of types 0, 1, 3 and 14 carry copper.
bool NetEx_LiesOnCopper(const Layer* layer);
// The stack of the composite whose first copper entry the layer is (every entry with a layer, in
// order, with its polarity); empty when the layer stands alone.
std::vector<FabStackEntry> NetEx_StackOf(Workspace* w, Layer* layer);
// Whether the layer is an entry of a composite whose copper another layer stands for.
bool NetEx_InOtherStack(Workspace* w, const Layer* layer);
