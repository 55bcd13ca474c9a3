#pragma once
// Flattening the panel: the design becomes what the panel shows. Every object and pad position of
// the board in every step image, with the panel's own items, vents and placed symbols, becomes a
// plain design item or free node; the board's components, nets, vias and items go; the NC data is
// copied into each image; the panel is emptied. The change cannot be undone: every journal is
// cleared first.
//
// Command 388 "explode_flattenpanel@" (Panel editor only) asks first unless a macro plays, then
// flattens the board's step-and-repeat data and the panel, and switches to the CAM editor with
// the whole design in view.
struct PanelContext;
struct Workspace;

constexpr int kCmdFlattenPanel = 388;

// 1 when the panel was flattened; 0 without a design or panel data.
int PnlOps_Flatten(Workspace* w, PanelContext* panel);
void PnlOps_RegisterFlattenCommand();
