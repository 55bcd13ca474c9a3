#pragma once
// Layer align: whole layers shifted so that a reference point picked on each coincides with one
// target point. The target and the picked reference objects (the items of the current selection,
// at most one per layer) are the running command's (EditSelWsState::align).
//
// The accepting operation moves each picked layer as one undo step: every layer's moves are
// journalled with the edit state of that layer's offset on both sides, so undo and redo move each
// layer back and forth by its own offset.
#include <cstdint>

#include "model/geom_types.h"

struct SelItem;
struct Workspace;

constexpr int32_t kCmdLayerAlign = 324;     // "layer_align@"
constexpr int32_t kOpLayerAlignOk = 10083;  // "layer_alignok@"
constexpr int32_t kOpLayerAlignCancel = 10284; // "layer_aligncancel@"

// The reference point of a selection item by its kind: a pin's position (3), a net node's (6,
// 13), a via's location (7, 14), a vertex's point (9, 30), a void vertex's point (32), an NC
// point's position (46). 1 and the point, 0 for any other kind.
int Lyr_AlignReferencePoint(const SelItem* item, GeomPoint* out);
// Sets the target point of the running align.
void Lyr_AlignSetTarget(Workspace* w, int32_t x, int32_t y);
// Moves the layer of each selected item by the target minus its reference point (the target
// itself when it has none), as one undo step, then empties the selection and marks the design
// modified. Only in the CAM editor; 1 when some layer moved.
int Lyr_AlignApply(Workspace* w);
// Operations 10083 (apply 1) and 10284 (0): with apply the layers move; then the running command
// is sent its end event.
int Lyr_AlignAccept(Workspace* w, int apply);

// The interactive handler of command 324.
void Lyr_AlignCommand(Workspace* w, int32_t x, int32_t y, int32_t event);

// Registers the command and its two operations (start-up).
void Lyr_RegisterAlign();
