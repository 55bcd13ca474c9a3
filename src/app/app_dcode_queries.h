#pragma once
// Registers the script queries of the current aperture and the D-code table with the script.
void App_RegisterDcodeQueries();
// The same for the shell's own state: "product!", "version!", "coordx!", "coordy!",
// "activepadstack!".
void App_RegisterStateQueries();
