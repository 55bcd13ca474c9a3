#pragma once
// The in-process end-to-end sessions register what the program registers before its main loop
// (App_RegisterProgram and the shell's user-interface services), never a subset of their own: a
// command the program forgets to register then fails here as it would for a user. Every services
// table and handler starts empty first and is emptied again by E2e_UnregisterProgram.
#include "dispatch/cmd_registry.h"
#include "platform/os/svc_table.h"
#include "shell/app_modules.h"
#include "shell/app_shell_ui.h"

inline void E2e_RegisterProgram()
{
    Svc_ResetAllTables();
    Cmd_ResetHandlers();
    App_RegisterProgram();
    App_RegisterShellUi();
}

inline void E2e_UnregisterProgram()
{
    Cmd_ResetHandlers();
    Svc_ResetAllTables();
}
