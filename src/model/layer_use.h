#pragma once
// The usage of every layer of a list, found in one walk of the design: each object marks the
// layers it lies on, by the rules of Layer_IsUnused, so that a pass over all the layers (the
// imports' finishing steps, the removal of empty layers) walks the design once and not once a
// layer. The answer holds while the design's objects, the layers' pairs and the list stay as they
// were; a layer that nothing uses may go meanwhile.
#include <cstdint>
#include <vector>

struct Layer;
struct LayerList;
struct Workspace;

struct LayerUse {
    std::vector<const Layer*> layers; // the list's, by address
    std::vector<uint8_t> used;        // beside them: 1 when an object lies on the layer
};

void Layer_FindUses(Workspace* w, const LayerList* list, LayerUse* out);
// As Layer_IsUnused(w, layer), from the walk for a layer of its list (asked anew for another).
int Layer_UseIsUnused(Workspace* w, const LayerUse* use, const Layer* layer);
