#pragma once
// Edit operations over a selection: one function takes a selection list and an operation code
// (XfCode, xf_transform.h), opens one undo step for the whole operation, records the edit state on
// both sides of it, dispatches each selected item by its selection kind to the per-kind
// transforms, keeps a cancellable progress meter running for long selections and redraws the
// selection in the drawing mode asked for.
//
// Drawing modes: 0 draw, 2 XOR, 4 highlight, 6 erase, 15 nothing is drawn.
#include <cstdint>

#include "edit/xform/xf_transform.h"

struct Workspace;
struct SelList;

constexpr int kXfDrawNormal = 0;
constexpr int kXfDrawXor = 2;
constexpr int kXfDrawHighlight = 4;
constexpr int kXfDrawErase = 6;
constexpr int kXfDrawNone = 15;

// Above this many selected flashes a delete purges them in one pass.
constexpr int kXfBulkDeleteFlashes = 500;

// The transform `t` is the operation's (offset, centre, angle, mirror; the edit commands pass the
// edit state they built, Edit_CurrentTransform): it is in force while the operation runs and is
// what its undo step records; the view's edit state is as it was afterwards.
//
// The operation over the workspace's current selection.
int Xf_EditSelection(Workspace* w, const XfTransform& t, int drawMode, int code);
// The operation over a list; 0 always (an empty list does nothing).
int Xf_EditList(Workspace* w, SelList* list, const XfTransform& t, int drawMode, int code);
// The same dispatch without undo step, edit-state records, progress meter, NC warnings or layer
// moves, for callers that bracket undo themselves.
int Xf_EditListQuiet(Workspace* w, SelList* list, const XfTransform& t, int drawMode, int code);
int Xf_EditSelectionQuiet(Workspace* w, const XfTransform& t, int drawMode, int code);
// Count transformed copies of the current selection at offsets (i dx, i dy), i = 1..count, in one
// undo step; each copy is appended to newList as a selection item. 1 done, 0 for a null list, an
// empty selection or a count below 1.
int Xf_StepRepeatCopy(Workspace* w, SelList* newList, int32_t dx, int32_t dy, int32_t count);

struct Layer;
// Move to layer (code 13, the first target) or Copy to layer (code 14, onto each target in turn)
// of the current selection as one undo step, whatever the number of targets; the edit target
// layer is as it was afterwards. 0 for an empty selection or no target, else 1.
int Edit_SelectionToLayers(Workspace* w, int code, Layer* const* targets, int count);

// The progress meter of one operation: step 0 starts, 1 advances (0 when the user cancelled),
// 2 ends.
int Xf_Progress(Workspace* w, const SelList* list, int step);
