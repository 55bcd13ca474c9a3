// The Panelization menu's commands: each opens its dialog once and is done.
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "panel/internal/pnl_setup_dlg.h"
#include "panel/internal/pnl_sheet.h"
#include "panel/pnl_dialogs.h"

// One handler template, instantiated once per dialog, serves the three command numbers and acts on
// the start event alone. The template list also takes in the delete-images and NC-map dialogs,
// which get no command here.
const UiDlgTemplate* PnlOps_CreateTemplate();
const UiDlgTemplate* PnlOps_VentTemplate();

namespace {

template <int (*Run)(Workspace*)>
void oneShot(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart || !w || !w->command)
        return;
    // Marked done before the dialog opens; w->command is not read again once Run returns, and
    // Run's result is dropped.
    w->command->done = 1;
    Run(w);
}

} // namespace

void PnlOps_RegisterDialogCommands()
{
    Cmd_RegisterInteractive(1400, oneShot<PnlOps_SetupCommand>);
    Cmd_RegisterInteractive(1401, oneShot<PnlOps_CreateCommand>);
    Cmd_RegisterInteractive(1402, oneShot<PnlOps_VentCommand>);
}

void PnlOps_DialogTemplates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(PnlOps_SetupTemplate());
    out.push_back(PnlOps_CreateTemplate());
    out.push_back(PnlOps_VentTemplate());
    out.push_back(PnlOps_DeleteImagesTemplate());
    out.push_back(PnlOps_NcMapTemplate());
}
