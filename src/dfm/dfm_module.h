#pragma once
// The fabrication checks of the Analysis menu: Acid Traps, Copper and Mask Slivers, Find Solder
// Bridges, Find Pin Holes and Copper Area. Each command asks through its
// dialog, stores its parameters through a set-parameters operation and runs the check through a
// numbered operation, so that the macro journal records and replays it; the results go to the
// result store and the Error Control Panel, whose Fix runs the repairs of this module.
//
// Dfm_RegisterModule registers the commands, operations, repairs, the copperarea! query and the
// new-design hook at start-up.
void Dfm_RegisterModule();
