#pragma once
// Pads To Padstack: flashes stacked across the pad layers (types 0, 1, 2, 3 and 14), with the
// plated drill hit through them when the design has NC drill data, become one via each: a
// padstack of their per-layer apertures (and the hit's tool) at their averaged place, joined to
// their merged net. One non-undoable change: the journal is cleared first.
//
// Drill source: the first NC layer (type 21) whose plated drill paths have hits; every pad layer
// is a member. Without one, the pads-only pass pairs a flash with the flashes of later layers.
// Best candidate on a layer: the flash nearest the window's centre within ±PadToPadTolerance
// (bounds included). A full padstack table makes no via and keeps the flashes.
#include <cstdint>

struct Workspace;

// Settings "PadToPadTolerance" and "DrillTolerance" of section "Preferences" (default 25400,
// raised to 2 and written back when below).
int32_t PadsToPstk_Tolerance(Workspace* w);
// Runs the command; the number of vias made.
int PadsToPstk_Run(Workspace* w);
void PadsToPstk_Register(); // command 611 ("util_pads2via@")
