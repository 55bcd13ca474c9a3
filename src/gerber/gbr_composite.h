#pragma once
// The end-of-read tidying of a layer polarity composite (see gbr_polarity.cpp for how a read
// builds one). Composite numbers are the design's; -1 means none and does nothing.
#include <cstdint>

struct Layer;
struct Workspace;

// Moves every item and flash node of one layer onto another, journalled like any layer change;
// true when anything moved.
bool Gbr_MoveLayerContents(Workspace* w, Layer* from, Layer* to);
// Takes the layer out of the composite (the remaining entries renumbered from 0) and deletes it
// when nothing names it any more; true when it was deleted. The keep layer (the layer the read
// started on, which its caller still holds) leaves the composite but is never deleted.
bool Gbr_RemoveCompositeLayer(Workspace* w, Layer* layer, int32_t composite, const Layer* keep);
// Every entry whose layer received nothing leaves the composite, and its layer the design.
void Gbr_DropUnusedCompositeLayers(Workspace* w, int32_t composite, const Layer* keep);
// While the entry after the first has the first's polarity, its contents go to the first layer
// and it is removed; only the leading run is merged.
void Gbr_MergeLeadingEntries(Workspace* w, int32_t composite, const Layer* keep);
// [Photoplotter] ConsolidateCompositePolygons: true unless "No" (any letter case).
bool Gbr_ConsolidatePref();
// Every polygon of the clear layer (in order, up to its first item that is not a polygon) that
// lies inside exactly one polygon of the dark layer becomes a void of it and leaves the clear
// layer; true when any did.
bool Gbr_ClearIntoVoids(Workspace* w, Layer* dark, Layer* clear);
// When the preference allows: for each used dark layer of the composite in layer order, its
// followers of the same name (letter case ignored) are folded into it: dark ones merged, clear
// ones turned into voids and removed once empty. A clear layer left unfolded stops the merging of
// later dark layers.
void Gbr_ConsolidateComposite(Workspace* w, int32_t composite, const Layer* keep);
// The end of a read that made its composite: unused layers dropped, then consolidation, then the
// leading entries merged.
void Gbr_TidyComposite(Workspace* w, int32_t composite, const Layer* keep);
