/*
 * Fills the command registry for the layer features in one call. The groups that have a
 * registration function of their own are run first, then the commands that open with nothing but
 * the workspace are bound here, one handler each.
 */
#include "layers/layers.h"

#include "dispatch/cmd_registry.h"

#include "layers/cmpst_dialog.h"
#include "layers/dev_dialog.h"
#include "layers/lmap.h"
#include "layers/lset_dialog.h"
#include "layers/lyr_nc_layers.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_order.h"
#include "layers/lyr_state.h"
#include "layers/lyr_table.h"

void LyrCmd_RegisterAll()
{
    LyrCmd_RegisterState();
    LyrCmd_RegisterOps();
    LyrOrd_Register();
    LMap_Register();
    LyrCmd_RegisterLayerSets();
    LyrCmd_RegisterComposites();
    // Each lambda adapts a function taking just the workspace to the registry's handler signature;
    // the two integers and the route are dropped.
    Cmd_RegisterImmediate(kCmdLayerReorder,
                          [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return LyrOrd_Command(w); });
    Cmd_RegisterImmediate(kCmdLayerMap, [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return LMap_Command(w); });
    Cmd_RegisterImmediate(kCmdDevices, [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return DevDlg_Command(w); });
    Cmd_RegisterImmediate(kCmdAddNcDataLayers,
                          [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return NcLyr_Command(w); });
    Cmd_RegisterImmediate(kCmdLayerTable,
                          [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return LyrTbl_Command(w); });
}
