// The AOI job export's commands and operations on the command road.
#include "aoi/aoi_batch.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_netdlg.h"
#include "aoi/aoi_pick.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"

namespace {

// Ties command and operation numbers to the AOI job export. Aoi_RegisterCommands enters the
// set-up, network, log and resend commands, and Aoi_RegisterOps the operations of the tool bars
// and the batch run. The handlers keep no state of their own: they reach it through the workspace
// passed to them and hand the work to AoiFlow, AoiPick and AoiNet functions. An operation's
// integer arguments arrive in c.a, and its result is one byte.
constexpr int32_t kCmdNewJob = 670, kCmdOldJob = 680, kCmdNetwork = 681, kCmdJobLog = 682, kCmdResend = 683;
constexpr int32_t kOpBatch = 10481, kOpAction = 10552, kOpSrRotate = 10549, kOpSrMatrix = 10550, kOpSrEraseAll = 10551, kOpSrUndo = 10557,
                  kOpShowSr = 10553, kOpSrSwitch = 10554, kOpNoPatternAutomation = 10556, kOpMeshZones = 10558,
                  kOpEraseZones = 10559;

// The new job and old job commands share this handler; route.arg1 goes on to AoiFlow_SetupLoop.
void setupLoop(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    AoiFlow_SetupLoop(w, x, y, event, route.arg1);
}

} // namespace

void Aoi_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdNewJob, setupLoop);
    Cmd_RegisterInteractive(kCmdOldJob, setupLoop);
    Cmd_RegisterInteractive(kCmdNetwork, [](Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&) {
        // The dialog runs to its end within the start event, so the other events of this
        // interactive command are ignored.
        if (event == kCmdEventStart)
            AoiNet_SetupCommand(w);
    });
    Cmd_RegisterImmediate(kCmdJobLog, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
        AoiFlow_ShowLog(w);
        return int32_t {1};
    });
    Cmd_RegisterImmediate(kCmdResend, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
        AoiFlow_Resend(w);
        return int32_t {1};
    });
}

void Aoi_RegisterOps()
{
    Cmd_RegisterOp(kOpBatch, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        // A call without text hands over an empty string, not a null pointer.
        return static_cast<uint8_t>(AoiFlow_Batch(w, c.a[0] != 0, c.a[1], c.text ? c.text : ""));
    });
    Cmd_RegisterOp(kOpAction, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        // The step-and-repeat modes have their own tool bar: the edit actions are not theirs.
        if (AoiFlow_Mode(w) != 4 && AoiFlow_Mode(w) != 5)
            AoiFlow_SetAction(w, c.a[0]);
        return 1;
    });
    // The step-and-repeat modes' tool bar: each acts only while its mode runs.
    Cmd_RegisterOp(kOpSrRotate, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        AoiPick_SrRotateLast(w);
        return 1;
    });
    Cmd_RegisterOp(kOpSrMatrix, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        AoiPick_SrMatrix(w);
        return 1;
    });
    Cmd_RegisterOp(kOpSrEraseAll, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        AoiPick_SrEraseAll(w);
        return 1;
    });
    Cmd_RegisterOp(kOpSrUndo, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        AoiPick_SrUndo(w);
        return 1;
    });
    // "Show SR" and the "Step&Repeat" switch of the zone modes.
    Cmd_RegisterOp(kOpShowSr, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        AoiPick_ShowSr(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterOp(kOpSrSwitch, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        AoiPick_SetSrSwitch(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterOp(kOpMeshZones, [](Workspace* w, const CmdOpCall&) -> uint8_t { return AoiFlow_MeshZones(w) ? 1 : 0; });
    // Only in the active step-and-repeat zone mode: its "Erase All".
    Cmd_RegisterOp(kOpEraseZones, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        // The tests run left to right: outside the interactive state or mode 6, AoiFlow_EraseZones
        // is not called and the zones stay.
        return AoiFlow_State(w) == kAoiStateInteractive && AoiFlow_Mode(w) == 6 && AoiFlow_EraseZones(w) ? 1 : 0;
    });
    Cmd_RegisterOp(kOpNoPatternAutomation, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        // Without a flow for this workspace nothing is stored and the result is 0. A non-zero
        // argument is stored as 1.
        AoiFlow* f = AoiFlow_Of(w);
        if (f)
            f->ctx.visits.noPatternAutomation = c.a[0] != 0 ? 1 : 0;
        return f ? 1 : 0;
    });
}
