#pragma once
// Removing a layer and everything that refers to it: flashes, items and their references, pads of
// padstacks (and vias left without pads), the items of placed components and of part
// definitions, panel objects, check results, layer sets, composites and the layer pairs.
//
// Removal is never undoable: the current editor's journal is cleared before anything changes.
// A layer number the current list does not hold changes nothing.
//
// Records this module cannot clear yet keep the layer itself (its contents still go), so that no
// record is left naming a freed layer: a panel vent pattern, border or symbol instance that names
// it. Each such case reports itself as a stand-in. A symbol definition drawn on the layer has its
// objects moved off it as in the Symbol editor (below).
#include <cstdint>

struct Workspace;

constexpr int32_t kOpRemoveLayer = 10084; // "edit_removelyr@" (layer number)

// Removes layer n's data and, unless keep is set, the layer record; progress notices are shown.
// 1 when the layer existed, 0 when it did not. In the Symbol editor the symbols' objects on the
// layer move to a replacement layer by their span mode instead (1 the next layer, 2 the first other
// copper layer, 3 the first other layer of its type; deleted for other modes).
int Lyr_RemoveLayer(Workspace* w, int32_t n, int keep);
// The same without progress notices.
int Lyr_RemoveLayerQuiet(Workspace* w, int32_t n, int keep);

// Registers operation 10084 (start-up).
void Lyr_RegisterRemoveOp();
