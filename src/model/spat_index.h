#pragma once
// The spatial bucket index: two independent indexes (0 and 1) that each cover one bounding box
// with cells on four fixed levels (the whole box, 2 x 2, 4 x 4 and 8 x 8). Callers file selection
// items under the boxes of their objects and ask for the candidates that may lie in a search box;
// candidates come level by level from the finest to the root cell, and within a level row by row
// from the bottom-left cell. The index gives candidates only: callers test each one themselves.
//
// Glossary. Bounds: the index's box, held by its level-0 (root) cell. Cell of a point at level L:
// the point clamped into the bounds, then column (x - xmin) / ((xmax - xmin) >> L) and row
// likewise, each capped at 2^L - 1. A level whose cell would be less than one unit wide or high
// has no cells of its own: points fall into the root cell there (so tiny bounds never divide by
// zero). Cell of a box: the root when the box covers the bounds; none when it misses them;
// otherwise the finest level whose cell holds all four corners, else the root.
//
// Ownership: the cells keep the items filed in them until Spat_SetBounds or Spat_Clear moves
// them to the selection items' free list. Each workspace has an index of its own
// (Workspace::spatialIndex): Spat_Init makes its level blocks (from the program-table allocator)
// and Spat_Term frees them; while they are missing (or for a null workspace) every operation does
// nothing and finds nothing.
#include <cstdint>

#include "model/sel_item.h"
#include "model/geom_types.h"

struct Workspace;

constexpr int kSpatIndexes = 2;
constexpr int kSpatLevels = 4;

struct SpatialCell {
    SelList objects;
    uint8_t index;
    uint8_t level;
    uint8_t column; // from the bounds' left side
    uint8_t row;    // from the bounds' bottom
    Box box;        // read on the root cell only: the index's bounds
};

int Spat_Init(Workspace* w); // 1 when the workspace's level blocks exist afterwards
void Spat_Term(Workspace* w);
int Spat_IsAvailable(const Workspace* w);

void Spat_SetBounds(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
void Spat_Clear(Workspace* w, int index);
// Files the item (the index keeps it) in the cell chosen for the box; 0 when the box misses the
// bounds or the index is unavailable (the caller keeps the item then).
int Spat_Insert(Workspace* w, int index, SelItem* item, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
// Files a copy of the item under the extents of its object; 0 when there are no extents.
int Spat_InsertObject(Workspace* w, int index, const SelItem* item);
// Unlinks the first filed item equal to the given one from the cell chosen for its object's
// extents and returns it (not released); null when there is none.
SelItem* Spat_RemoveObject(Workspace* w, int index, const SelItem* item);

// Candidate search; the cursor carries the cell between the calls.
SelItem* Spat_FirstInBox(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin,
                         SpatialCell** cursor);
SelItem* Spat_NextInBox(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin,
                        const SelItem* previous, SpatialCell** cursor);

// The cell at a level, column and row (tests and diagnostics); null out of range or unavailable.
SpatialCell* Spat_Cell(Workspace* w, int index, int level, int column, int row);

// The workspace service of the index (slot kWsServiceSpatialIndex): construction makes the level
// blocks, the design reset empties both indexes, destruction frees the blocks.
void Spat_RegisterService();
