#pragma once
// The centroid layer (operation 10623 "create_centroid_layer@"): a new layer with a 60 mil target
// flash at the centre of every placed component, for assembly and inspection machines.
#include <cstdint>

struct Layer;
struct Workspace;

constexpr int32_t kCentroidTargetSize = 762000; // 60 mil

// Appends the layer (type 4, catalogue name 704/1, shown), puts the target into the D-code table
// (an equal one is reused) and flashes it at each component's centre in the current editor's node
// list; with stepRepeat set, once more at every offset of the component's step-and-repeat index
// in the design's node list. Components are visited once each (their marks are cleared before
// and after). Unless a command is busy, the view is repainted and the result shown. The new
// layer, or null when no layer or no target could be made (nothing is changed then).
Layer* Ap_CreateCentroidLayer(Workspace* w, int stepRepeat);
void Ap_RegisterCentroidOp();
