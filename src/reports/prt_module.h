#pragma once
// The printing module's registration: the plot operations, the File > Print commands and the
// reports of Info > Report.
struct Workspace;

void Prt_RegisterOps();
void Prt_RegisterCommands();
// All of them, done once by the shell at start-up.
void Prt_RegisterModule();
