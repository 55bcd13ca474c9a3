#pragma once
// The IPC-D-350 import: a file of 80-column records read into a fresh design. The open design
// waits aside while the file is read, so a file that fails its check or a bad record leaves it
// exactly as it was (the message names the file and the record's line).
#include <cstdint>
#include <cstdio>

struct Workspace;

// 1 when the file may be imported; otherwise a warning box says why and the answer is 0.
int Ipc350_CheckFile(Workspace* w, const char* path);
// Operation 10029 ("importipcfile@"): 1 when the file replaced the design, 0 when the design is
// the one that was open.
int Ipc350_OpImport(Workspace* w, const char* path);
// Reads the file into the (fresh) design of the workspace; 0 when read to its end, 1 when it
// cannot be opened or a record stopped the read (reported).
int Ipc350_ReadFile(Workspace* w, const char* path);
// Command 122 (File > Import > IPC-D350).
int32_t Ipc350_CmdImport(Workspace* w);
