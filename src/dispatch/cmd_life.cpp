// The command state machine: starting, delivering events, finishing, the suspended-command slot
// and step undo. States: idle (id <= 0, done 1) -> running (id > 0, done 0) -> finishing (done 1
// after an event) -> idle, or back to the command resumed from the slot.
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_router.h"
#include "dispatch/internal/cmd_finish.h"
#include "dispatch/mac_journal.h"

namespace {

CmdServices& hooks() { return Cmd_Services(); }

// The view block is required as well as the command block because events take their position from
// its cursor.
bool usable(Workspace* w) { return w && w->command && w->view; }

bool suspended(const Workspace* w) { return w && w->command && w->command->suspended.used; }

// The journaled route, which can also finish the command: when the handler leaves done at 1, the
// current id may have changed by the time this returns. Callers have to read the command state
// again afterwards.
int32_t sendAtCursor(Workspace* w, int32_t event)
{
    return Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, event);
}

// Suspend and resume reach the command's interactive handler only.
void deliverDirect(Workspace* w, int32_t event) { Cmd_DispatchInteractive(w, w->view->cursorX, w->view->cursorY, event); }

void resetFindIteration(Workspace* w)
{
    hooks().resetFindIteration(w);
}

void undoMenu(Workspace* w, int redo)
{
    hooks().refreshUndoItem(w, redo);
}

} // namespace

namespace cmd_finish {

void Finish(Workspace* w)
{
    Ui_ArrowCursor();
    hooks().rubberBandOff(w);
    hooks().showPrompt(w, 2);
    WsCommandState* c = w->command;
    // An event delivered while idle also gets here, since done is still 1. It resets the cursor,
    // rubber band and prompt but leaves the last repeatable command alone.
    if (c->commandId <= 0)
        return;
    // Finishing 404, which is transparent, keeps the earlier entry; finishing 201 stores 201;
    // finishing the recent-file command 912 stores 0, so nothing is left to repeat.
    if (!Cmd_IsTransparent(c->commandId))
        c->lastRepeatable = Cmd_IsRepeatable(c->commandId) ? c->commandId : 0;
    Cmd_WithdrawStepUndoRedo(w);
    c->commandId = 0;
    App_SetHelpId(w, 0);
    resetFindIteration(w);
}

// While a command is parked, the one that just ended was an interruption: the parked one returns
// and the idle display of Finish is skipped.
void FinishOrResume(Workspace* w)
{
    if (suspended(w))
        Cmd_Resume(w);
    else
        Finish(w);
}

} // namespace cmd_finish

int32_t Cmd_Start(Workspace* w, int32_t id)
{
    if (!usable(w))
        return 0;
    WsCommandState* c = w->command;
    // A running command that claims Undo and Redo takes them as its own events (from the menu,
    // the tool bar or a macro as from the key).
    if (c->done == 0 && c->commandId > 0) {
        if (id == kCmdUndo && c->stepUndoOffered)
            return sendAtCursor(w, kCmdEventUndo);
        if (id == kCmdRedo && c->stepRedoOffered)
            return sendAtCursor(w, kCmdEventRedo);
    }
    // A used slot means that a transparent command is interrupting another. Its end event may
    // already bring the parked command back through Cmd_DeliverEvent; Cmd_Resume then finds the
    // slot empty and does nothing. Either way the parked command is current again before the next
    // test decides its fate.
    if (c->suspended.used) {
        sendAtCursor(w, kCmdEventEnd);
        Cmd_Resume(w);
    }
    // With 201 running, starting 404 parks it, while starting 202 sends it the end event.
    if (c->done == 0 && c->commandId > 0) {
        if (Cmd_IsTransparent(id)) {
            Cmd_Suspend(w);
        } else {
            sendAtCursor(w, kCmdEventEnd);
            // Set even if the handler did not do so on its end event, so the new command does not
            // start with a done flag of 0 left by the old one.
            c->done = 1;
            Cmd_ResetSelectMode(w);
        }
    }
    // The done flag is left alone: still 1 after a finished command, so a handler that never
    // clears it finishes right after its start event.
    c->commandId = id;
    App_SetHelpId(w, id);
    Cmd_WithdrawStepUndoRedo(w);
    Cmd_ForgetLastKey();
    return sendAtCursor(w, kCmdEventStart);
}

int32_t Cmd_SendEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!usable(w))
        return 0;
    Mac_RecordEvent(w, x, y, event);
    return Cmd_DeliverEvent(w, x, y, event);
}

int32_t Cmd_DeliverEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!usable(w))
        return 0;
    // A result of 0 from the interactive dispatcher means it did not take the event. Only a start
    // event is then offered to the immediate dispatcher, so later events never run a one-shot
    // command again.
    int32_t result = Cmd_DispatchInteractive(w, x, y, event);
    if (!result && event == kCmdEventStart)
        result = Cmd_DispatchImmediate(w, x, y);
    if (w->command->done == 0)
        return result;
    // The result was taken beforehand, so the caller gets the answer of the command that received
    // the event, not of one resumed here.
    cmd_finish::FinishOrResume(w);
    return result;
}

uint8_t Cmd_RunOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  const char* text)
{
    Mac_RecordOp(w, op, a1, a2, a3, a4, a5, text);
    return Cmd_DispatchOp(w, op, a1, a2, a3, a4, a5, text);
}

void Cmd_Suspend(Workspace* w)
{
    // There is one slot, so a second suspend is ignored rather than overwriting the parked
    // command.
    if (!usable(w) || w->command->suspended.used)
        return;
    WsCommandState* c = w->command;
    // The copy is made before the suspend event, so what the handler does to the points or the
    // step counter during that event is not kept.
    c->suspended = WsSuspendedCommand {1, c->commandId, c->done, c->step, {c->point1, c->point2, c->point3}};
    deliverDirect(w, kCmdEventSuspend);
}

void Cmd_Resume(Workspace* w)
{
    if (!usable(w) || !w->command->suspended.used)
        return;
    WsCommandState* c = w->command;
    WsSuspendedCommand saved = c->suspended;
    // Emptied before the resume event goes out, so the handler already sees a free slot and a
    // repeated Cmd_Resume does nothing.
    c->suspended = WsSuspendedCommand {};
    c->commandId = saved.id;
    c->done = saved.done;
    c->step = saved.step;
    c->point1 = saved.points[0];
    c->point2 = saved.points[1];
    c->point3 = saved.points[2];
    App_SetHelpId(w, saved.id);
    // Sent last, once the id, done flag, step counter and points are back, because the handler
    // works from them.
    deliverDirect(w, kCmdEventResume);
    resetFindIteration(w);
}

// Also 0 when the slot is in use but no command was current at the time of parking.
int32_t Cmd_SuspendedId(const Workspace* w) { return suspended(w) ? w->command->suspended.id : 0; }

void Cmd_SuspendCurrent(Workspace* w)
{
    if (!usable(w))
        return;
    // The slot must be free before the next park, so a transparent command is ended first and the
    // one beneath it takes its place.
    if (w->command->suspended.used) {
        sendAtCursor(w, kCmdEventEnd);
        Cmd_Resume(w);
    }
    Cmd_Suspend(w);
    w->command->commandId = 0;
    // With done at 0, an event delivered in the meantime does not count as finishing, so
    // Cmd_DeliverEvent does not resume the parked command too early.
    w->command->done = 0;
}

void Cmd_ResumeSuspended(Workspace* w) { Cmd_Resume(w); }

void Cmd_OfferStepUndo(Workspace* w)
{
    if (!usable(w))
        return;
    w->command->stepUndoOffered = 1;
    hooks().setMenuItemEnabled(w, kCmdUndo, 1);
}

void Cmd_OfferStepRedo(Workspace* w)
{
    if (!usable(w))
        return;
    w->command->stepRedoOffered = 1;
    hooks().setMenuItemEnabled(w, kCmdRedo, 1);
}

void Cmd_WithdrawStepUndo(Workspace* w)
{
    // Without an offer there is nothing to withdraw, so the menu item is not refreshed at each
    // start and finish.
    if (!usable(w) || !w->command->stepUndoOffered)
        return;
    w->command->stepUndoOffered = 0;
    undoMenu(w, 0);
}

void Cmd_WithdrawStepRedo(Workspace* w)
{
    if (!usable(w) || !w->command->stepRedoOffered)
        return;
    w->command->stepRedoOffered = 0;
    undoMenu(w, 1);
}

void Cmd_WithdrawStepUndoRedo(Workspace* w)
{
    Cmd_WithdrawStepUndo(w);
    Cmd_WithdrawStepRedo(w);
}

// Points into the command block itself, so Cmd_Resume replaces the value behind a pointer that a
// caller has kept.
WsXY* Cmd_ThirdPoint(Workspace* w) { return w && w->command ? &w->command->point3 : nullptr; }

void Cmd_ResetRoad() { Cmd_ResetRouter(); }
