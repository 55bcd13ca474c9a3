#pragma once
// The fabrication analysis module: netlist extraction over the analysis database's copper
// regions, and the geometry of the aperture shapes. Ana_RegisterModule registers the module's
// operations and its services at start-up.
void Ana_RegisterModule();
