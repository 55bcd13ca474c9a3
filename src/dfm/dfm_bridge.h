#pragma once
// The solder bridge check: a solder-mask layer checked against a copper layer for webs of mask
// narrower than the bridge distance, over the common extents of both layers (and a window), each
// result recorded on the mask layer (kind 2) and, with fixing on, repaired by shaving the mask
// opening (drc/bridge_fix.h).
#include <cstdint>

#include "model/geom_types.h"

struct Workspace;

// One pair over the window (window 1, the command's picked corners) or the whole range: the
// number of errors plus fixed bridges, 0 when nothing was tested. A layer number that names no
// layer is not made: the pair is skipped with a message.
int32_t SolderBridge_RunPair(Workspace* w, int32_t maskNumber, int32_t copperNumber, int window);
