#pragma once
// The apply operations of the Change commands over the current selection: a padstack, a D-code or
// a span kind given to every selected object that can take it, and the cancel operations that
// only let the selection go.
//
// Each apply opens its own undo step (all objects change in one step), records every change
// before it makes it, draws the selection erased before and normal after, empties the selection
// with unhighlighting and marks the editor's design modified.
//
// Padstack variant: when one pad of a padstack changes, the padstack equal to the changed one is
// found in the table, or the first free slot takes it (named from its pads). With no free slot
// the user chooses: Abort (the walk stops there; what changed before stays, in the same step),
// Retry (unused padstacks are purged and a slot searched once more) or Ignore (the padstack
// stays, and every later padstack step of the same operation is skipped).
#include <cstdint>

struct Layer;
struct Padstack;
struct Workspace;

constexpr int32_t kOpChgPadstack = 10076;
constexpr int32_t kOpChgDcode = 10077;
constexpr int32_t kOpChgSpan = 11114;
constexpr int32_t kOpChgProbeDef = 10640;
constexpr int32_t kOpChgStiffenerDef = 10642;

// The padstack equal to `padstack` with its pad on `layer` set to `aperture` (see above); null
// when the user aborted or no slot could be found. *ignore is set when the user chose Ignore, and
// `padstack` itself is returned then.
Padstack* Chg_PadstackVariant(Workspace* w, Padstack* padstack, Layer* layer, int32_t aperture, int* ignore);

// 10076: padstack number n (1-based). An unknown number changes nothing and keeps the selection.
int Chg_SetPadstackOp(Workspace* w, int32_t number);
// 10077: D-code number. A non-round aperture leaves arcs and circles as they are and warns once
// (no warning while a macro plays).
int Chg_SetDcodeOp(Workspace* w, int32_t number);
// 11114: the span kind of the selected layer objects and flashes.
int Chg_SetSpanOp(Workspace* w, int32_t kind);
// 10640 (probe definitions, stiffeners 0) and 10642 (stiffener definitions, 1): every selected
// fixture probe or stiffener takes the definition of the number, recorded for undo, its holes
// rebuilt and its fixture marked for drilling again; 0 (nothing changed) when the design's
// fixture configuration has no definition of that number.
int Chg_SetFixtureDefOp(Workspace* w, int stiffeners, int32_t number);
// The cancel operations: the selection drawn unhighlighted and emptied.
int Chg_ClearSelectionOp(Workspace* w);

// Registers the apply and cancel operations (start-up).
void Chg_RegisterApplyOps();
