// The Panelization menu's commands: each opens its dialog once and is done.
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "panel/internal/pnl_setup_dlg.h"
#include "panel/internal/pnl_sheet.h"
#include "panel/pnl_dialogs.h"

const UiDlgTemplate* Pnl_CreateTemplate();
const UiDlgTemplate* Pnl_VentTemplate();

namespace {

template <int (*Run)(Workspace*)>
void oneShot(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart || !w || !w->command)
        return;
    w->command->done = 1;
    Run(w);
}

} // namespace

void Pnl_RegisterDialogCommands()
{
    Cmd_RegisterInteractive(1400, oneShot<Pnl_SetupCommand>);
    Cmd_RegisterInteractive(1401, oneShot<Pnl_CreateCommand>);
    Cmd_RegisterInteractive(1402, oneShot<Pnl_VentCommand>);
}

void Pnl_DialogTemplates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(Pnl_SetupTemplate());
    out.push_back(Pnl_CreateTemplate());
    out.push_back(Pnl_VentTemplate());
    out.push_back(Pnl_DeleteImagesTemplate());
    out.push_back(Pnl_NcMapTemplate());
}
