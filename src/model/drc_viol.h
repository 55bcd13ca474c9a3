#pragma once
// The DRC violation list: each violation holds copies of the objects it is about (items and nodes
// of the rule set's object lists, drill marks), so that editing the design never leaves one
// pointing at a changed or freed object. Creating, deleting (one, all, or those a new check of a
// window would find again), the box of a violation, and what happens when a net or a layer goes.
//
// Check types are the check values 1 << bit of model/drc_pass.h; type 0 marks a violation about
// to be deleted.
#include <cstdint>

#include "model/drc_data.h"
#include "model/geom_types.h"

struct Workspace;
struct Layer;

// Appends a violation; its sides' objects are taken over (they must be in the object lists).
DrcViolation* DrcViol_Create(Workspace* w, int32_t type, int32_t passId, int32_t rule, int32_t measured, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, const DrcErrObject& side1,
                             const DrcErrObject& side2);
// Deletes the violation at the index with its sides' copies; nothing for an index out of range.
void DrcViol_Delete(Workspace* w, size_t index);
// Frees a side's copy (item or node from its list; a drill mark stays in the mark list, which is
// emptied with the violations) and clears the side.
void DrcViol_FreeSideObject(Workspace* w, DrcErrObject* side);
// 0 when there is none; else deletes every violation (not recorded for undo) and answers 1.
int DrcViol_DeleteAll(Workspace* w);
// Before a check searches a window: the violations of that check type that it would find again
// (same layers, in the window) are deleted; nothing when the run deletes all violations at its
// start. Always 0.
int DrcViol_DeleteInArea(Workspace* w, int32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t layer1, int32_t layer2);
// 0 and the box of the violation's objects; 1 when the check type has no box or a needed side
// has none.
int DrcViol_Extents(Workspace* w, const DrcViolation& v, Box* out);
// A net was deleted: the sides on it (by exact name) name the deleted net's placeholder instead.
void DrcViol_OnNetDeleted(Workspace* w, const char* netName);
// The marker type filter (0 all types).
int32_t DrcData_GetMarkerType(Workspace* w);
void DrcData_SetMarkerType(Workspace* w, int32_t type);
