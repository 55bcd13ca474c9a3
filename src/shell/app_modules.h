#pragma once
// Registers the services and numbered operations of the modules below the shell: the spatial
// index, the panel data, the composite and layer-set operations, the netlist imports, the aperture
// module with its D-code operations, the polygon engine's aperture geometry, and the design file's
// records with its reader as the shell's File Open. Called once by the program's entry before
// App_Main; tests register what they need themselves.
void App_RegisterModuleServices();
