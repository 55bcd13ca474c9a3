#pragma once
// What the steps of one extraction run share.
struct FabDb;
struct FabRegion;
struct FabRegionMap;
struct Layer;
struct Net;
struct Workspace;

struct ExtractRun {
    Workspace* w;
    FabDb* db;
    int status; // kExtract*
};

// A new automatic net at the end of the design's nets; null (the run's status 1 and its message
// shown) when it cannot be made.
Net* NetEx_NewNet(ExtractRun* run);
// One net of the two (either may be null); the other is merged into it and the region map follows.
Net* NetEx_Unite(ExtractRun* run, FabRegionMap* map, Net* a, Net* b);
// The join rule for the region of an element of net `element`; the net the element belongs in.
Net* NetEx_Join(ExtractRun* run, FabRegionMap* map, FabRegion* region, Net* element);
void NetEx_FreeViasToNets(ExtractRun* run);

// The element steps of one layer.
void NetEx_JoinFlashes(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinObjects(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinVias(ExtractRun* run, FabRegionMap* map, Layer* layer);
void NetEx_JoinPins(ExtractRun* run, FabRegionMap* map, Layer* layer);
