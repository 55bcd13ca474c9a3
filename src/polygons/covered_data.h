#pragma once
// Remove Covered Data: pads lying under other pads (and, on request, under graphics) and graphics
// lying under other graphics (and, on request, under pads) add nothing to a layer's image; they
// are deleted or moved to a new hidden layer. Multi-segment lines are split into their segments
// first, so that an overlapping stroke is reduced as well. A candidate is covered when the
// objects that touch it, united and grown by the tolerance, leave nothing of it; a covered object
// leaves the search at once, so of two equal pads the first tested goes and the second stays.
//
// Glossary
//   window   the layer's extents (whole-layer run) or those clipped to the command's window
//   classes  the graphics are tested smallest first: 50 classes by the larger side of their box
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct Workspace;

struct CvdParams {
    int32_t tolerance = 1270;
    int32_t padsUnderGraphics = 0; // delete pads covered by graphics
    int32_t graphicsUnderPads = 0; // delete graphics covered by pads
    int32_t moveToNewLayer = 0;    // 0 delete
    int32_t entireLayer = 1;
    Box window{};                  // the window of the last two points of the command
};

// The record of the workspace (made on first use); null without a workspace.
CvdParams* Cvd_Params(Workspace* w);

// The per-layer work: split, search, delete (or move), inside the window. The number of objects
// removed, or -1 when the layer failed (no new layer could be made); undoable as one step.
int Cvd_RemoveCoveredOnLayer(Workspace* w, Layer* layer, const Box& window, int32_t tolerance, int padsUnderGraphics,
                             int graphicsUnderPads, int moveToNewLayer);

// The command 608 and the operations 10704 (window) and 10705 (whole layer).
void Cvd_Register();
