#pragma once
// Copying a DRC violation's objects back onto a layer of the design ("Make Layer"): the copies the
// violation keeps become design objects on the target layer, with undo.
#include <cstdint>

struct DrcViolation;
struct Layer;
struct Workspace;

// Both sides for the two-object check types and the outline, side 1 for the one-object types,
// nothing for any other type. An item side becomes a copy of the item on the layer in the
// design's item list; a flash side a flash with its aperture and without net in the current
// editor's node list; a drill mark a flash at the mark whose aperture is a round D-code of the
// mark's width already in the table, none (-1) when there is none. Answers how many objects were
// made.
int DrcMake_ViolationToLayer(Workspace* w, const DrcViolation& v, Layer* layer);
