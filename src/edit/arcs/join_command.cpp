// The Join Segments command: chains followed from picked segments (or from every segment in a
// window) wait highlighted until Back commits them ("join_ok@", one undo step) or drops them
// ("join_cancel@"); "join_reject@" drops the last chain. Ending the command drops what is pending.
// Steps with group selection: 2 the window's first corner awaited, 3 its second corner.
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/snap_obj.h"
#include "edit/arcs/arcs.h"
#include "edit/arcs/internal/arcs_run.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/sel_item.h"

namespace {

using namespace arcsdetail;

// Turns the events of the running command into calls on the join engine, with the state between
// events kept in ArcsRun. The start event has to come first, because it makes the pending chains
// and the filter that finish later frees. A point is read by the view's mode flags as a window
// corner, a chain to drop or a seed to follow. Committing, cancelling and rejecting are registered
// operations that find the same chains through pendingOf, so the command itself also goes through
// Cmd_RunOp for them.
constexpr int32_t kCmdJoin = 341;
constexpr int32_t kOpJoinOk = 10706;
constexpr int32_t kOpJoinCancel = 10707;
constexpr int32_t kOpJoinReject = 10708;
constexpr int kMsgJoin = 688;


Item* itemOf(const SelItem* s) { return s && s->kind == kSelObject ? static_cast<Item*>(Sel_ItemObject(s)) : nullptr; }

// A chain of pieces of two nets asks whether it joins without a net; Cancel rejects it.
void checkNets(Workspace* w, int mixed)
{
    // Without interaction nothing is asked and the mixed chain stays pending. The reject operation
    // drops the last chain, so this check has to run straight after the pick that built it.
    if (mixed && w->interactive &&
        Ui_AskOkCancel(w, Msg_GetText(kMsgJoin, 6), Msg_GetText(kMsgJoin, 7)) != kUiOk)
        Cmd_RunOp(w, kOpJoinReject, 0, 0, 0, 0, 0, nullptr);
}

void pickChain(Workspace* w, ArcsRun* r, int32_t x, int32_t y)
{
    SelItem* s = Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), r->filter);
    int mixed = 0;
    // 4 means a new chain is pending; 1 covers a seed already in a chain and one that continues at
    // neither end.
    if (Item* seed = itemOf(s); seed && Join_PickChain(r->join, seed, &mixed) == 4)
        checkNets(w, mixed);
    SelList_ReleaseItem(s);
}

void windowChains(Workspace* w, ArcsRun* r, int32_t x, int32_t y)
{
    const uint8_t mode = w->view->cursorMode;
    // The first corner was stored in point1 by the previous point event; x and y are the second.
    SelList* seeds = Pick_CollectInWindowEx(w, w->command->point1.x, w->command->point1.y, x, y,
                                            (mode & kModeCrossing) != 0, (mode & kModeOutside) != 0, r->filter);
    for (SelItem* s = seeds ? seeds->first : nullptr; s; s = s->next) {
        int mixed = 0;
        // A seed already taken by a chain adds nothing: if three segments in the window join up,
        // the first seed takes all three and the other two return 1.
        if (Item* seed = itemOf(s); seed && Join_PickChain(r->join, seed, &mixed) == 4)
            checkNets(w, mixed);
    }
    SelList_FreeList(seeds);
}

// Multiple selection: the pending chain of the object at the point is dropped.
void rejectAt(Workspace* w, ArcsRun* r, int32_t x, int32_t y)
{
    SelItem* s = Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), r->filter);
    // An empty pick passes null, which is in no chain, so a click on nothing gets the same warning
    // as one on an unchained piece.
    const int dropped = Join_RejectItem(r->join, itemOf(s));
    SelList_ReleaseItem(s);
    if (!dropped && w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgJoin, 10), Msg_GetText(kMsgJoin, 4));
}

void finish(Workspace* w, ArcsRun* r)
{
    // Dropping the chains leaves the design as it is, since pieces are deleted only by a commit.
    // The pointer is cleared so that pendingOf cannot hand out the freed object.
    Join_FreePending(r->join);
    r->join = nullptr;
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    // Start and resume switch the object snap on; this puts back the state saved at the start.
    Snap_Enable(w, r->savedSnap);
    // Only these two bits are cleared; the crossing and outside choices stay in the view.
    w->view->cursorMode = uint8_t(w->view->cursorMode & ~(kModeGroup | kModeMultiple));
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

void point(Workspace* w, ArcsRun* r, int32_t x, int32_t y)
{
    WsCommandState& c = *w->command;
    const uint8_t mode = w->view->cursorMode;
    // Group selection is tested first, so it wins when the multiple flag is set too.
    if (mode & kModeGroup) {
        if (c.step == 3) {
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
            windowChains(w, r, x, y);
            // Back to the first corner, so further windows can add to the same pending chains.
            c.step = 2;
        } else {
            const GeomPoint p{x, y};
            c.point1 = WsXY{x, y};
            c.step = 3;
            Cur_SetRubberBand(w, &p, nullptr, 2);
        }
    } else if (mode & kModeMultiple) {
        rejectAt(w, r, x, y);
    } else {
        pickChain(w, r, x, y);
    }
}

void prompt(Workspace* w, ArcsRun* r)
{
    const bool pending = Join_PendingCount(r->join) > 0;
    // Picking shows 8 with chains pending and 5 without. Group selection replaces that by 11 or 12
    // at the first corner, and by 13 at the second whatever is pending.
    int number = pending ? 8 : 5;
    if (r->joinGroupSeen)
        number = w->command->step == 2 ? (pending ? 11 : 12) : 13;
    Edit_Services().showPrompt(w, Msg_GetText(kMsgJoin, number));
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    ArcsRun* r = arcsdetail::runOf(w);
    if (!r || !w->command || !w->view)
        return;
    WsCommandState& c = *w->command;
    const uint8_t group = (w->view->cursorMode & kModeGroup) ? 1 : 0;
    if (event == kCmdEventStart) {
        c.done = 0;
        r->join = Join_NewPending(w);
        r->filter = arcsdetail::newPieceFilter(w, true);
        r->savedSnap = Snap_IsObjectSnapOn(w);
        r->joinGroupSeen = 0;
        c.step = group ? 2 : 0; // a start in window mode begins with the window
    }
    // The mode can change between events, so a flip restarts the steps and removes a half-drawn
    // window: leaving group selection at step 3 gives step 0, and the next point picks a chain.
    // The start event passes here too, having just zeroed the seen flag.
    if (group != r->joinGroupSeen) {
        c.step = group ? 2 : 0;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    }
    r->joinGroupSeen = group;
    switch (event) {
    case kCmdEventStart:
    case kCmdEventResume: Snap_Enable(w, 1); break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack:
        // Back leaves the command only when nothing is pending; otherwise it settles the chains
        // and the command goes on, so leaving takes a second Back.
        if (Join_PendingCount(r->join) == 0) {
            finish(w, r);
        } else if (w->interactive) {
            const bool ok = Ui_AskOkCancel(w, Msg_GetText(kMsgJoin, 3), Msg_GetText(kMsgJoin, 4)) == kUiOk;
            Cmd_RunOp(w, ok ? kOpJoinOk : kOpJoinCancel, 0, 0, 0, 0, 0, nullptr);
        }
        break;
    case kCmdEventEnd: finish(w, r); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    default: break;
    }
    // After finish the chains are freed and the tool bar is restored, so no prompt may follow.
    if (!c.done && event != kCmdEventSuspend)
        prompt(w, r);
}

JoinPending* pendingOf(Workspace* w)
{
    ArcsRun* r = arcsdetail::runOf(w);
    // The operations can be called while another command is active, hence the id check; the
    // callers take null as nothing to do.
    return r && w->command && w->command->commandId == kCmdJoin ? r->join : nullptr;
}

uint8_t joinOk(Workspace* w, const CmdOpCall&)
{
    JoinPending* p = pendingOf(w);
    if (!p)
        return 0;
    Undo_EndStep(w); // the commit is one undo step
    Join_CommitAll(p);
    return 1;
}

uint8_t joinCancel(Workspace* w, const CmdOpCall&)
{
    JoinPending* p = pendingOf(w);
    Join_CancelAll(p);
    return p ? 1 : 0;
}

uint8_t joinReject(Workspace* w, const CmdOpCall&) { return uint8_t(Join_RejectLast(pendingOf(w))); }

} // namespace

void Join_RegisterCommand()
{
    Cmd_RegisterInteractive(kCmdJoin, command);
    Cmd_RegisterOp(kOpJoinOk, joinOk);
    Cmd_RegisterOp(kOpJoinCancel, joinCancel);
    Cmd_RegisterOp(kOpJoinReject, joinReject);
}
