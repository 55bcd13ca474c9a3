#pragma once
// What the picking modes share inside the module.
#include <cstdint>

#include "aoi/aoi_setup.h"

struct AoiFlow;
struct Workspace;

// The set-up the modes read and write back: the layer set-up dialog's work copy.
AoiLayerSetup* AoiPick_Target(AoiCtx* ctx);
// A task-modal box without owner: catalogue 630 text, caption (0 none).
void AoiPick_Box(int text, int caption);
void AoiPick_Renumber(AoiList<AoiShape>* list);
// A rectangle of two points on the command's pick state: true with the box at the second point.
bool AoiPick_Rectangle(Workspace* w, int32_t x, int32_t y, Box* out);
// Leaving a mode: the tool bar rebuilt, the removed lists and stacks emptied; with back, the flow
// reopens "Define job" with the layer set-up first.
void AoiPick_Leave(Workspace* w, AoiFlow* f, bool back);
bool AoiPick_Agreed(Workspace* w);
// The target's shapes replaced by copies of the working shapes.
bool AoiPick_WriteBack(AoiCtx* ctx);
