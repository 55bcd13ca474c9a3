#pragma once
// Data optimization: the removal of duplicate flashes, the part of redundant-pad removal that the
// netlist extraction runs before it joins flashes into nets (the model's removeDuplicateFlashes
// service). A flash is a duplicate of an earlier one in its layer's node-reference order when it
// has the same aperture index and lies within the tolerance of it on both axes (bounds included).
// Duplicates are deleted from their net's node list or the design's free-node list, with undo.
#include <cstdint>

struct Workspace;

// Every layer of the current layer list; tolerance in internal units (below 0 taken as 0).
// Unless quiet, a box tells how many were deleted. The number deleted.
int PadRem_RemoveDuplicateFlashes(Workspace* w, int32_t tolerance, int quiet);
// Fills the model's removeDuplicateFlashes service (start-up).
void PadRem_RegisterServices();
