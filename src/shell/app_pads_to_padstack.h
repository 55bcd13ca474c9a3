#pragma once
// Pads To Padstack: flashes stacked across the pad layers (types 0, 1, 2, 3 and 14), with the
// plated drill hit through them when the design has NC drill data, become one via each: a
// padstack of their per-layer apertures (and the hit's tool) at their averaged place, joined to
// their merged net. One non-undoable change: the journal is cleared first.
//
// Drill source, in this order: the first used technology layer set (type 0), whose members
// alternate pad layers and drill drawing layers (type 18): each drill drawing flash joins the pads
// above and below it and the drill flashes stacked under it; else each used blind-and-buried set
// (type 1), whose NC layer's plated hits join the pads of its members into vias spanning the set
// (a hit with no pad and no via of the set near it gets a drill-only via), after the thru-hole
// drill layer stored with the layer sets has been run against every pad layer; else that stored
// NC layer or, without one, the first NC layer (type 21) whose plated drill paths have hits, with
// every pad layer a member. Without any, the pads-only pass pairs a flash with the flashes of
// later layers. The netlist mode (the extraction's) runs the stored thru-hole drill against every
// pad layer also before a technology set's pass, and shows no message.
// Best candidate on a layer: the flash nearest the window's centre within ±PadToPadTolerance
// (bounds included). A full padstack table makes no via and keeps the flashes.
#include <cstdint>

struct Workspace;

// Settings "PadToPadTolerance" and "DrillTolerance" of section "Preferences" (default 25400,
// raised to 2 and written back when below).
int32_t PadsToPstk_Tolerance(Workspace* w);
// Runs the command; the number of vias made.
int PadsToPstk_Run(Workspace* w);
int PadsToPstk_RunMode(Workspace* w, int netlistMode);
void PadsToPstk_Register(); // command 611 ("util_pads2via@")
