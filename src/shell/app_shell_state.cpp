// The shell's record of a workspace: made on first use, freed before the workspace.
#include "shell/internal/app_shell_state.h"

#include "shell/app_main.h"
#include "core/app_workspace.h"

namespace app_shell {

ShellState& Of(Workspace* w)
{
    if (!w->shell)
        w->shell = new ShellState {};
    return *w->shell;
}

ShellState* Find(const Workspace* w) { return w ? w->shell : nullptr; }

} // namespace app_shell

void App_FreeShellState(Workspace* w)
{
    if (!w)
        return;
    delete w->shell;
    w->shell = nullptr;
}
