#pragma once
// The macro operations that set up the layer maps of the next merge: read the file's layers, send
// each file layer to a design layer, a new layer or a layer that goes again, or drop the maps.

// Registers the operations with the dispatcher.
void LayerMaps_Register();
