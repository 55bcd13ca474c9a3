// The shell's record of a workspace: made on first use, freed before the workspace.
#include "shell/internal/app_shell_state.h"

#include "shell/app_main.h"
#include "core/app_workspace.h"

namespace app_shell {

ShellState& Of(Workspace* w)
{
    if (!WsRecordIfMade<ShellState>(w, kWsSlotShell))
        Core_SetRecord(w, kWsSlotShell, new ShellState {}, nullptr);
    return *WsRecordIfMade<ShellState>(w, kWsSlotShell);
}

ShellState* Find(const Workspace* w) { return w ? WsRecordIfMade<ShellState>(w, kWsSlotShell) : nullptr; }

} // namespace app_shell

void App_FreeShellState(Workspace* w)
{
    if (!w)
        return;
    delete WsRecordIfMade<ShellState>(w, kWsSlotShell);
    Core_TakeRecord(w, kWsSlotShell);
}
