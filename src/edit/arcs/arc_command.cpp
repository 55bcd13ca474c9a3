// The Segments To Arcs command: a line picked alone is converted at once; lines collected with
// windows are converted when Back confirms. Steps: 0 single pick, 1 a selection collected, 2 the
// window's first corner awaited, 3 its second corner.
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/arcs/arcs.h"
#include "edit/arcs/internal/arcs_run.h"
#include "edit/edit_services.h"
#include "model/layer.h"
#include "model/sel_item.h"

namespace {

using namespace arcsdetail;

constexpr int32_t kCmdSegmentsToArcs = 379;
constexpr int32_t kOpConvert = 10299;
constexpr int kMsgCommand = 727;


bool groupMode(const Workspace* w) { return (w->view->cursorMode & kModeGroup) != 0; }

// Goes through the operation with the type set on the toolbar. The operation empties the selection
// itself, so callers need not do so.
void convert(Workspace* w) { Cmd_RunOp(w, kOpConvert, Arcs_ConvType(w), 0, 0, 0, 0, nullptr); }

void dropSelection(Workspace* w) { Sel_EmptyCurrent(w); }

// Puts back the snap and cursor mode stored by the start event, so it relies on that event having
// come first. Both the end event and Back in steps 0 and 2 lead here.
void finish(Workspace* w, ArcsRun* r)
{
    w->command->done = 1;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Snap_Enable(w, r->savedSnap);
    w->view->cursorMode = r->savedMode;
    Filt_Free(w, r->filter);
    // Arcs_FreeRun frees the filter held here as well, so the pointer must not outlive the object.
    r->filter = nullptr;
    dropSelection(w);
    Edit_Services().restoreToolBar(w);
}

// Advances the step machine by one click. Outside interactive mode a single pick changes the
// selection but starts no conversion.
void point(Workspace* w, ArcsRun* r, int32_t x, int32_t y)
{
    WsCommandState& c = *w->command;
    const GeomPoint p{x, y};
    if (c.step == 0) {
        c.point1 = WsXY{x, y};
        if (Pick_ToggleAtPoint(w, x, y, Snap_RangeWorldIfOn(w), 0, 1, r->filter, Sel_CurrentList(w)) > 0 &&
            w->interactive)
            convert(w); // a single pick converts at once
    } else if (c.step == 1 || c.step == 2) {
        // Step 1 comes here too, so a further window adds to what is already collected.
        c.point1 = WsXY{x, y};
        c.step = 3;
        Cur_SetRubberBand(w, &p, nullptr, 2);
    } else if (c.step == 3) {
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        const uint8_t mode = w->view->cursorMode;
        const int added = Pick_AddInWindowEx(w, c.point1.x, c.point1.y, x, y, (mode & kModeCrossing) != 0,
                                             (mode & kModeOutside) != 0, r->filter, Sel_CurrentList(w));
        // An empty window does not lose earlier picks: with three lines collected and none added
        // the step is 1, and Back still offers to convert. Only an empty selection leads to step
        // 2.
        c.step = added > 0 || !SelList_IsEmpty(Sel_CurrentList(w)) ? 1 : 2;
    }
}

// Goes back one stage: a collected selection is converted or dropped, a half-drawn window is
// abandoned, and in steps 0 and 2 the command ends.
void back(Workspace* w, ArcsRun* r)
{
    WsCommandState& c = *w->command;
    if (c.step == 1) {
        if (w->interactive) {
            if (Ui_AskOkCancel(w, Msg_GetText(kMsgCommand, 2), Msg_GetText(kMsgCommand, 1)) == kUiOk)
                convert(w);
            else
                dropSelection(w);
        }
        c.step = 2;
    } else if (c.step == 3) {
        c.step = 2;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    } else {
        finish(w, r);
    }
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    ArcsRun* r = arcsdetail::runOf(w);
    if (!r || !w->command || !w->view)
        return;
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        r->savedSnap = Snap_IsObjectSnapOn(w);
        r->savedMode = w->view->cursorMode;
        c.done = 0;
        c.step = groupMode(w) ? 2 : 0;
        Arcs_ShowToolbar(w);
        r->filter = arcsdetail::newPieceFilter(w, false);
        // Without a filter nothing can be picked, so the command is marked done and the snap and
        // prompt below are skipped.
        if (!r->filter)
            c.done = 1;
        break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack: back(w, r); break;
    case kCmdEventEnd: finish(w, r); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume:
        Arcs_ShowToolbar(w);
        // The group mode may have changed while the command was suspended, so the step is matched
        // to it again. Step 1 is left alone, which keeps a collected selection waiting for Back.
        if (c.step == 0 && groupMode(w))
            c.step = 2;
        else if (c.step >= 2 && !groupMode(w))
            c.step = 0;
        break;
    default: break;
    }
    if (c.done || event == kCmdEventSuspend)
        return;
    // Object snap is on in steps 0 and 1 and off while window corners are placed.
    Snap_Enable(w, c.step < 2 ? 1 : 0);
    // Indexed by step, so step 2 shows text 4; the mask keeps the index inside the four entries.
    static const int kPrompts[4] = {3, 6, 4, 5};
    Edit_Services().showPrompt(w, Msg_GetText(kMsgCommand, kPrompts[c.step & 3]));
}

} // namespace

void Arcs_RegisterCommand()
{
    Cmd_RegisterInteractive(kCmdSegmentsToArcs, command);
}
