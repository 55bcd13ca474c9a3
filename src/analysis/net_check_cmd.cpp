// The net check's commands and macro operations.
#include "analysis/net_check.h"
#include "analysis/net_dialogs.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "analysis/net_extract.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Puts the net check behind two interactive commands and the macro operations that set its
// switches. The operations store their values in the workspace's NetCheckParams, and
// netCheckCommand reads them at its start event. It then either checks the whole design at once or
// stays open, and each point event checks one net. A command ends when finish sets its done flag;
// picking has to end through endPicking, which also releases the pick and the work marks.
constexpr int kMsgNetCheck = 760;

constexpr int32_t kCmdNetCheck = 1022;
constexpr int32_t kCmdThermalConflicts = 1025;
constexpr int32_t kOpSetMethod = 10193;
constexpr int32_t kOpSetSwitches2 = 10194;
constexpr int32_t kOpSetSwitches3 = 10579;
constexpr int kEventStart = 0;
constexpr int kEventPoint = 1;
constexpr int kEventEnd = 3;
constexpr int kEventBack = 4;

bool macroPlays(const Workspace* w) { return w && w->command && w->command->busy; }

void finish(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
}

// A macro that sets the switches of a design without nets ends its running command.
bool designHasNets(Workspace* w)
{
    if (Net_DesignList(w)->head)
        return true;
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 12), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
    finish(w);
    return false;
}

// Only the value 1 chooses centre line; any other gives true shape.
uint8_t setMethod(Workspace* w, const CmdOpCall& call)
{
    NetCheck_Params(w).centreLine = call.a[0] == 1 ? 1 : 0;
    return 1;
}

uint8_t setSwitches(Workspace* w, const CmdOpCall& call)
{
    if (macroPlays(w) && !designHasNets(w))
        return 0;
    NetCheckParams& p = NetCheck_Params(w);
    p.allNets = call.a[0] != 0;
    p.shorts = call.a[1] != 0;
    // Both switch operations share this handler. The one with two values leaves antennas as it was
    // last set.
    if (call.op == kOpSetSwitches3)
        p.antennas = call.a[2] != 0;
    return 1;
}

// Net Check of a picked net: every point checks the net there; a point on no net, End and Back
// end the command, which lets the pick go and drops the plane areas nobody owns.
void endPicking(Workspace* w)
{
    Model_Services().releasePick(w);
    Plane_DropFreeAreas(w);
    // splitPlanesOf skips planes that carry a work mark, so marks left behind would keep a later
    // pick from splitting them.
    Layer_SetAllWorkMarks(Layer_CurrentList(w), 0);
    finish(w);
}

void pickEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    const NetCheckParams& p = NetCheck_Params(w);
    if (event == kEventPoint) {
        // A result of 0 also covers a report or plane that failed, and ends the command just as a
        // point on no net does.
        if (!NetCheck_PickNet(w, x, y, p.shorts, p.antennas, p.centreLine))
            endPicking(w);
    } else if (event == kEventEnd || event == kEventBack) {
        endPicking(w);
    }
}

void netCheckCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (event != kEventStart) {
        // With all nets chosen the work was done at the start event, so a later event has only to
        // end the command.
        if (NetCheck_Params(w).allNets)
            finish(w);
        else
            pickEvent(w, x, y, event);
        return;
    }
    if (!Net_DesignList(w)->head) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 12), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        finish(w);
        return;
    }
    // A macro gets no dialog and runs with the switches as they are stored.
    if (!macroPlays(w) && !NetCheck_Dialog(w)) {
        finish(w);
        return;
    }
    const NetCheckParams& p = NetCheck_Params(w);
    if (!p.allNets) {
        // Clearing the marks here makes each plane needed by the picked nets split once, at its
        // first use in this command.
        Layer_SetAllWorkMarks(Layer_CurrentList(w), 0);
        w->command->done = 0; // the points pick the nets
        return;
    }
    NetCheck_Run(w, p.shorts, p.antennas, p.centreLine);
    finish(w);
}

void thermalConflictsCommand(Workspace* w, int32_t, int32_t, int32_t, const CmdRoute&)
{
    NetEx_ThermalConflictsCmd(w);
    finish(w);
}

} // namespace

void NetCheck_Register()
{
    Cmd_RegisterOp(kOpSetMethod, setMethod);
    Cmd_RegisterOp(kOpSetSwitches2, setSwitches);
    Cmd_RegisterOp(kOpSetSwitches3, setSwitches);
    Cmd_RegisterInteractive(kCmdNetCheck, netCheckCommand);
    Cmd_RegisterInteractive(kCmdThermalConflicts, thermalConflictsCommand);
}
