// View > With Compensation: mill paths are drawn by their tool-centre (compensated) list while the
// switch is on and by their output list while it is off. The menu's check mark follows the
// workspace switch; neither is journaled nor marks the design modified.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_register.h"

namespace {

constexpr int32_t kCmdViewWithComp = 1216;

int32_t toggleViewWithComp(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w)
        return 0;
    const int on = Ws_NcCompView(w) ? 0 : 1;
    Ws_SetNcCompView(w, on);
    if (NcState* s = Nc_State(w))
        s->viewWithComp = on ? 0 : 1; // the NC state's switch shows the output list
    App_Redraw(w);
    if (w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

void NcTools_RegisterViewWithComp() { Cmd_RegisterImmediate(kCmdViewWithComp, toggleViewWithComp); }
