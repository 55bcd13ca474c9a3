#pragma once
// The shell's side of the aperture table files and of Draw To Custom: the file types and
// selection services they use, and the interactive command 609 ("begin_draw2custom@").
#include <cstdint>

struct Workspace;

// Command 609: windows pick objects of the current layer into the selection; Back builds a custom
// aperture of them (size question, dialog, operations 10709 and 10900), or ends the command when
// nothing is selected.
void App_CapBuildCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
// Registers command 609 and the services above.
void App_RegisterApertureFiles();
