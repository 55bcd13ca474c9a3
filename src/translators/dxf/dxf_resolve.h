#pragma once
// Completing a read drawing before it is converted: the extents of blocks and of the whole
// drawing, the item total for the conversion's progress, and the scale and offset that bring the
// drawing into the internal coordinate range.
#include <cstdint>

#include "translators/dxf/dxf_model.h"

// Block and drawing boxes from their entities, and the blocks that cannot flash (after the block
// order). The header box ($EXTMIN/$EXTMAX, or the internal
// limits) takes the drawing's place when no entity gave a box, or when it lies inside the
// computed box, or the computed box is at least as wide and as tall.
void Dxf_ComputeExtents(DxfReader* r);
// Blocks count their entities; the reader's item total sums the top-level counts, inserts with
// what their blocks hold. False when the drawing would convert into more than the reader's
// maxExpanded objects and points: blocks inserting blocks grow geometrically (a few kilobytes can ask for
// billions of copies), and such a drawing is refused rather than filling the memory.
bool Dxf_CountEntities(DxfReader* r);
// User scale 1 and no offset, unless the drawing (in internal units) reaches the coordinate limit
// of 715,000,000: then the offset centres it and, when it is wider or taller than the limit, the
// scale halves it into range (the smaller factor of x and y).
void Dxf_ComputeFitScale(DxfReader* r);
// The fit made again when the import unit changed since the last fit (a macro gives the unit
// after the read), as the import dialog fits on every unit change: the offsets and, unless a
// scale statement gave one, the user scale are those of the unit the drawing is read in. A scale
// the settings gave stays, whether given before or after the unit.
void Dxf_RefitForUnit(DxfReader* r);
