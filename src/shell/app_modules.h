#pragma once
// Registers the services and numbered operations of the modules below the shell: the spatial
// index, the panel data, the composite and layer-set operations, the netlist imports, the aperture
// module with its D-code operations, the polygon engine's aperture geometry, and the design file's
// records with its reader as the shell's File Open. Called once by the program's entry before
// App_Main; tests register what they need themselves.
void App_RegisterModuleServices();

// Everything the program registers before App_Main: the modules' services above, the command
// road and the macro player. App_Main adds the shell's own user-interface services
// (App_RegisterShellUi). After both, no required service of a built module is left unfilled
// (Svc_Unregistered is empty): the wiring test checks it.
void App_RegisterProgram();
