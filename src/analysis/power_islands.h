#pragma once
// The copper islands of a plane layer, rebuilt from its polygons through the analysis database.
struct Layer;
struct Workspace;

// Merges the layer's dark polygons into copper islands, net by net (the polygons no net owns as
// one more group): every island of a net's polygons is a plain polygon of that net, with its
// voids, entered on the layer in place of those polygons (with undo). Polygons of two nets stay
// apart, as the copper of two nets they are. 1 done (also for a layer without polygons); 0 when the
// database could not be had or its islands could not be read back, the polygons then as they were.
int NetEx_RebuildPowerIslands(Workspace* w, Layer* layer);
