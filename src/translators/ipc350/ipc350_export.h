#pragma once
// The IPC-D-350 export: the design written as comment and parameter records, the aperture
// definitions, the net-name cross-reference, the features of every layer and the composites.
// The file is written whole beside the target and replaces it only when complete.
#include <cstdint>
#include <cstdio>

struct Workspace;

// Writes the design to an open stream; 0 when written, 1 on a write error.
int Ipc350_WriteFile(Workspace* w, FILE* f);
// Operation 10051 ("exportipcfile@"): 1 when the file was written.
int Ipc350_OpExport(Workspace* w, const char* path);
// Operation 10176 ("set_ipc_cr@"): records end with a line break (1) or are padded to 80 columns.
void Ipc350_SetCr(Workspace* w, int32_t value);
// Command 141 (File > Export > IPC-D350).
int32_t Ipc350_CmdExport(Workspace* w);
// The commands and operations of the import and the export; called at start-up.
void Ipc350_RegisterCommands();
