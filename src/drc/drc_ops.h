#pragma once
// The numbered operations that change DRC passes (11116 to 11174: drc_Set_*@, drc_Add_*@,
// drc_Delete_*@, drc_SetCurrentPass@, drc_LoadPass@, drc_SavePass@) and "delete_error_list@".
// Each finds its pass by id or name in the workspace's pass list and changes one field; an id
// that names no pass does nothing and answers 0. They do not fit the pass to the layers and do not
// mark the design modified (the setup dialog does both after issuing them).
#include <cstdint>

struct Workspace;

// Registers every operation's handler with the dispatcher.
void DrcOps_Register();

// drc_LoadPass@: reads a rules file as a pass; a pass named like it (letters of any case) takes
// its rules in place, keeping its id; else the pass is appended. The pass becomes current.
// 1 read, 0 when the file cannot be opened or read.
int DrcOps_LoadPass(Workspace* w, const char* path);
