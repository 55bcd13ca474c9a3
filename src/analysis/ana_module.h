#pragma once
// The fabrication analysis module: netlist extraction and the stand-in analysis database it
// reads copper regions from. Ana_RegisterModule registers the module's operations at start-up.
void Ana_RegisterModule();
