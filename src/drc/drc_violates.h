#pragma once
// Whether a new object keeps the first rule set's clearances to its neighbours on its layer: a
// track (any layer object) to another track the track-to-track clearance, a track to a flash the
// track-to-pad clearance, a flash to a flash the pad-to-pad clearance. Objects of the new
// object's net are its own conductor, and so are the objects the caller names as its own (the
// items and flashes it joins; for an object of no net the only way to tell its conductor). 1 on
// a violation, 0 otherwise.
struct Item;
struct Layer;
struct Net;
struct NetNode;
struct Workspace;

#include <vector>

int Drc_ItemViolates(Workspace* w, const Item* item, Layer* layer, const Net* net, const std::vector<const void*>& own = {});
int Drc_NodeViolates(Workspace* w, const NetNode* node, Layer* layer, const Net* net, const std::vector<const void*>& own = {});
