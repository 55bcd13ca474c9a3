#pragma once
// Registers the script queries of the current aperture and the D-code table with the script.
void App_RegisterDcodeQueries();
// The same for the shell's own state: "product!", "version!", "coordx!", "coordy!",
// "mouseposx!", "mouseposy!", "activepadstack!", "padstacksizex!", "padstacksizey!",
// "drilltool!".
void App_RegisterStateQueries();
// The current aperture's use in the design: "numflashes!", "numdraws!", "numdcodetypef!",
// "numdcodetyped!", "active_dcode_flashed!", "active_dcode_drawn!".
void App_RegisterDcodeUsageQueries();
