#pragma once
// Pads To Padstack: flashes stacked across the pad layers (types 0, 1, 2, 3 and 14), with the
// plated drill hit through them when the design has NC drill data, become one via each: a
// padstack of their per-layer apertures (and the hit's tool) at their averaged place, joined to
// their merged net. One non-undoable change: the journal is cleared first.
//
// Drill source (PadsToPstk_Setup), in this order: the first used technology layer set (type 0),
// whose members alternate pad layers and drill drawing layers (type 18): each drill drawing flash
// joins the pads above and below it and the drill flashes stacked under it; else each used
// blind-and-buried set (type 1), whose NC layer's plated hits join the pads of its members into
// vias spanning the set (a hit with no pad and no via of the set near it gets a drill-only via),
// after the thru-hole drill layer stored with the layer sets has been run against every pad
// layer; else that stored drill layer or, without one, the first NC layer (type 21) whose plated
// drill paths have hits, with every pad layer a member. Without any, the pads-only pass pairs a
// flash with the flashes of later layers. The netlist mode (the extraction's) runs the stored
// thru-hole drill against every pad layer also before a technology set's pass, and shows no
// message.
// The candidates of a layer are its unused flashes within ±PadToPadTolerance of the group's
// place (bounds included); PadsToPstk_ChoosePad picks the one that joins. A full padstack table
// makes no via and keeps the flashes.
//
// Each pass shows a progress meter; Cancel ends the run with result 9. The vias made until then
// stay and their flashes go, so the design is whole either way.
#include <cstdint>

class Aperture;
struct Layer;
struct LayerSet;
struct Workspace;

constexpr int kPadsToPstkCancelled = 9;

// What the set-up found: the first used technology set, whether used blind-and-buried sets come
// before it, and, without a technology set, the drill layer (the design's through-hole drill
// layer, else without blind-and-buried sets the first NC layer with plated hits; none otherwise).
struct PadsToPstkSources {
    LayerSet* stackup = nullptr;
    bool blindSets = false;
    Layer* drills = nullptr;
};
// Turns every layer's output flag on, then walks the used layer sets up to the first technology
// set, turning the output flag of each blind-and-buried set's drill layer off.
PadsToPstkSources PadsToPstk_Setup(Workspace* w);

// Settings "PadToPadTolerance" and "DrillTolerance" of section "Preferences" (default 25400,
// raised to 2 and written back when below).
int32_t PadsToPstk_Tolerance(Workspace* w);
// Runs the command: 0, or kPadsToPstkCancelled when the user cancelled a pass's meter. The number
// of vias made goes to *made when given.
int PadsToPstk_Run(Workspace* w, int* made = nullptr);
// The same in the netlist mode when netlistMode is non-zero (the extraction's entry).
int PadsToPstk_RunMode(Workspace* w, int netlistMode, int* made = nullptr);
// The run in the mode for the services that ask for it: the number of vias made.
int PadsToPstk_ViasMade(Workspace* w, int netlistMode);

// The rank of a base shape when candidates are compared (lower wins): round 1, square 2,
// octagon 3, hexagon 4, thermal 5, rectangle 6, ellipse 7, oblong 8, diamond 9, custom 10,
// donut 11, bullet 12, butterfly 13, triangle 14, target 15, any other (none, moire) 16.
int PadsToPstk_ShapeRank(int baseShape);
// The pad one layer gives a group, from the apertures of its candidate flashes in layer order
// (null entries for flashes without a valid aperture): the index of the chosen one, -1 when the
// layer gives none. Starting from the first, a candidate that is not rectangle-like takes the
// place of a rectangle-like best and a rectangle-like one never replaces a best that is not;
// otherwise a candidate wins by a lower shape rank, else by a larger largest size, except that
// off the inner layers (type 2) a donut never wins by size. Off the inner layers a chosen donut
// whose hole is larger than a positive drill size gives no pad.
int PadsToPstk_ChoosePad(const Aperture* const* candidates, int count, int32_t layerType, int32_t drillSize);
// Command 611 ("util_pads2via@"): removes redundant pads over every D-code (quietly), then runs
// the build with the wait cursor and ends the command.
int32_t Util_PadsToViasCmd(Workspace* w);
void PadsToPstk_Register(); // command 611
