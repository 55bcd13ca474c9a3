#pragma once
// The Symbol editor's layer removal: symbol objects on the layer move to a replacement layer.
#include <cstdint>

struct Layer;
struct LayerList;
struct Workspace;

// The layer that takes a removed layer's objects by span mode: 1 the next layer of the list (the
// previous one when there is no next), 2 the first other layer of type 0 to 3 or 14, 3 the first
// other layer of the same type; null for other modes or when no layer fits.
Layer* Lyr_ReplacementLayer(const LayerList* list, const Layer* removed, int32_t mode);

// Every symbol of the symbol libraries and the edited symbol: items and nodes on the layer move to
// the replacement (in list) of their span mode (span kind for nodes) or are deleted.
void Lyr_MoveSymbolObjects(Workspace* w, const LayerList* list, Layer* layer);
// Every symbol of the symbol libraries and the edited symbol: items and nodes on the layer move to
// the replacement of their span mode (span kind for nodes) or are deleted when there is none;
// unless keep is set the layer record goes. Not undoable (the journal is cleared first).
void Lyr_RemoveSymbolLayer(Workspace* w, Layer* layer, int keep);
