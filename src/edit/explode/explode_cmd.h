#pragma once
// The interactive Explode engine and the Explode Part entry.
//
// Events: start (object snap on, selection emptied, a pick filter of the shown layers that admits
// the selector's kind only), point (a pick at the point within the object-snap range; a picked
// object is exploded at once: unless a macro plays, the user confirms and OK runs
// "explode_FillCustPoly@" (10615), which the macro records; Cancel lets the pick go), back
// (explodes what is selected, or ends when nothing is), end (selection emptied, object snap
// restored, the command done). The status line shows the single-selection text and the pick
// prompt 643/<explode prompt code>.
#include <cstdint>

struct Workspace;

constexpr int kExplodeSelectComponents = 2; // pick selector: placed components only
constexpr int32_t kExplodePartPrompt = 14;

void Edit_ExplodeEngine(Workspace* w, int32_t x, int32_t y, int32_t event, int selector);
// Commands 338 and 344: prompt code 14, placed components.
void Edit_ExplodePartCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Explode_RegisterPartCommands();
