#pragma once
// Pad snap: flashes (or NC drill hits) of a slave layer that lie near, but not exactly on, a pad
// (or drill hit) of a master layer are moved onto it.
//
// Modes       0 pad to pad, 1 pad to drill (the master is an NC layer), 2 drill to pad (the slave is
//             an NC layer).
// Tolerance   a length in internal units; a slave object moves when its distance d to a master
//             point is 0 < d <= tolerance. Master points are taken in walk order, so an object
//             within reach of two of them moves onto the first and stays there.
// Undo        each run is one undo step.
#include <cstdint>

struct Workspace;

// One run (operation 10635 "edit_padsnap@"): layer numbers as the layer list numbers them. The
// number of objects moved, or 0 when a layer is missing or the master has no points.
int SnapPad_Run(Workspace* w, int32_t master, int32_t slave, int32_t tolerance);
// The saved tolerance ("SnapPadTolerance" of "Preferences", in mils, default 2) read back whole:
// 12.5 stays 12.5. In internal units.
int32_t SnapPad_SavedTolerance(Workspace* w);
// The tolerance of a saved text in mils; 2 mils for a text that is not a length.
int32_t SnapPad_ParseTolerance(const char* text);
// Saves a tolerance (internal units) in mils with trailing zeros trimmed.
void SnapPad_SaveTolerance(Workspace* w, int32_t tolerance);
void SnapPad_RegisterCommands();

struct UiDlgTemplate;
// The Pad Snap dialog (PAD_SNAP_DLG) of a mode: 0 pad to pad, 1 pad to drill, 2 drill to pad. OK
// runs operation 10635 per checked slave layer and saves the tolerance; 1 then, 0 when cancelled
// or when no layer can be the master.
int SnapPad_Dialog(Workspace* w, int mode);
const UiDlgTemplate* SnapPad_Template();
// Commands 345-347 run the dialog of their mode.
void SnapPad_RegisterDialogCommands();
