#pragma once
// Remove Isolated Pads: the selected flashes that touch nothing on their layer go.
//
// Run      on every shown layer but those of types 2, 11, 12, 18 and 21 (the top and bottom
//          layers only when the user agrees, unless a macro plays), the selected flashes that
//          touch no other selected flash and no line, circle, arc or polygon of their layer
//          (clearance 0 or less) are deleted with undo; the selection is emptied.
// Command  "util_padremoval@" (643): the redundant-pad run (tolerance 0, every D-code, quiet),
//          then the area selection of pads by windows; accepting it (Back with a selection)
//          runs "padremoval@" (10170) and ends the command.
struct Workspace;

// The number of flashes deleted.
int PadIso_RemoveIsolated(Workspace* w);

// Registers the command and the operation (start-up).
void PadIso_RegisterCommands();
