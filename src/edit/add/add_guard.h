#pragma once
// The guards by which the Add commands refuse to draw on an unsuitable current layer: no design
// data on an NC layer, no points on a layer shown dimmed. Warnings are catalogue messages 642/1
// to 642/3, reported with severity WARNING.
#include <cstdint>

struct Workspace;

constexpr int kAddWarnNoData = 0;  // at the start of an Add command: 642/1
constexpr int kAddWarnNoPoint = 1; // at a point of an Add command: 642/2

// Shows 642/1 for code 0 and 642/2 for code 1; other codes show nothing.
void Add_WarnLayer(int32_t code);
// 1 after showing 642/3 when the current layer is shown dimmed (display state 2): the command
// ignores the point; else 0.
int Add_CheckLayerState(Workspace* w);
// 0 when the current drawing layer of the CAM, flying-probe, bed-of-nails, NC or panel editor is an
// NC layer, and in the Symbol editor when the layer of the current span record is one; 1
// otherwise, also without a current layer.
int Add_LayerAcceptsData(Workspace* w);
