#pragma once
// The printing module's registration: the plot operations and the File > Print commands.
struct Workspace;

void Prt_RegisterOps();
void Prt_RegisterCommands();
// Both, done once by the shell at start-up.
void Prt_RegisterModule();
