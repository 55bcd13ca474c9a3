// The generic edit command's handler and its state machine (edit_cmd.h gives the states).
#include "edit/command/edit_cmd.h"

#include <algorithm>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/internal/edit_cmd_run.h"
#include "edit/select/edit_filters.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "edit/shape/vtx_edit.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "model/geom_box.h"
#include "model/sel_item.h"

using namespace edit_cmd;

namespace {

// A single pick whose first new item has this kind sets dragOutline, which makes pointPick start
// an outline drag instead of stopping it.
constexpr int32_t kSelPanelItem = 58;

// Every command the generic handler serves; the road's table passes each one's sub-command.
constexpr int32_t kGenericCommands[] = {220, 221, 222, 226, 302, 303, 304, 305, 306, 307, 308, 309,
                                        1128, 1129, 1130, 1153, 1154, 1155, 1156};

// These sub-commands take a base point and then a target point, so they pass through the base and
// drag states.
bool dragsSelection(int sub) { return sub == kEditSubMove || sub == kEditSubCopy || sub == kEditSubMoveVertex; }
bool isMirror(int sub) { return sub == kEditSubMirrorX || sub == kEditSubMirrorY; }
// For these command ids the target of a drag goes through Cur_ConstrainedPoint, measured from the
// rubber band's anchor.
bool constrainsDrag(int32_t id) { return id == 302 || id == 303 || id == 220 || id == 221; }

// Only these two bits are compared by resume, which uses them to see whether the user switched
// selection modes while the command was suspended.
uint8_t modeBitsOf(const Workspace* w) { return w->view->cursorMode & (kEditModeGroup | kEditModeMultiple); }

GeomPoint cursorPoint(const Workspace* w) { return GeomPoint{w->view->cursorX, w->view->cursorY}; }

// A click's point is where the cursor is; an event replayed from a macro puts the cursor there
// too, so that a snap starts from the same place.
void cursorAt(Workspace* w, int32_t x, int32_t y)
{
    w->view->cursorX = x;
    w->view->cursorY = y;
}

// (x, y), or the cursor where a pick with object snap moved it.
GeomPoint snapped(Workspace* w, PickFilter* filter, int32_t x, int32_t y, bool* found = nullptr)
{
    // With object snap off, found is not written, so a caller that passes it must set it
    // beforehand.
    if (!Snap_IsObjectSnapOn(w))
        return GeomPoint{x, y};
    cursorAt(w, x, y);
    Filt_ResetIterator(w, filter);
    const bool hit = Edit_PickAtPoint(w, x, y, filter, 0) != 0;
    if (found)
        *found = hit;
    return hit ? cursorPoint(w) : GeomPoint{x, y};
}

void rotateSelection(Workspace* w)
{
    // The angle is set only for this one turn and put back to 0, so later drawing with the current
    // transform is not rotated. The offset is zeroed so that the selection turns about its centre
    // without shifting. Each call turns from the present position: with an option of 90, three
    // clicks give 270 degrees.
    setAngle(w, Edit_RotationAngle(w));
    draw(w, kXfDrawErase);
    setOffset(w, 0, 0);
    Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawHighlight, kXfRotate);
    setAngle(w, 0);
    App_SetModified(w);
}

// After a vertex edit merged its object away, or a vertex or segment delete.
void dropSelection(Workspace* w, bool unhighlight)
{
    // The previous selection is forgotten as well, since it may still name the object that has
    // just gone.
    EditSel_ClearCurrent(w, unhighlight ? 1 : 0);
    resetEditFilter(w);
    forgetPrevious(w);
}

void start(Workspace* w, int sub)
{
    EditCmdRun* r = runOf(w);
    w->command->step = kEditStatePick;
    w->command->done = 0;
    // The old selection is drawn normally while the list still holds it; clearing comes after.
    draw(w, kXfDrawNormal);
    EditSel_ClearCurrent(w, 1);
    Edit_SetRubberBand(w, sub);
    EditSel_SetInside(w, 0);
    // Remembers the modes at the start, so that the first resume reacts only to a real change.
    r->modeBits = modeBitsOf(w);
    r->accumulating = 0;
    r->hadSelection = 0;
    Snap_Enable(w, 1);
    r->consumed = 0;
}

// The vertex sub-commands that act on the pick itself; true when the event is done.
bool vertexPick(Workspace* w, int sub, GeomPoint at)
{
    // For adding a vertex the pick only chooses the object, and the next click, in the base state,
    // gives the new vertex. The two deletes act at once and leave the step as it is, so the next
    // click picks again. Any other sub-command returns false and goes on in pointPick.
    switch (sub) {
    case kEditSubAddVertex:
        draw(w, kXfDrawErase);
        setPoint(w, at);
        Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawHighlight, kXfMoveVertex);
        stopOutlineDrag(w);
        w->command->step = kEditStateBase;
        return true;
    case kEditSubDeleteVertex:
    case kEditSubDeleteSegment:
        if (sub == kEditSubDeleteVertex)
            Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawErase, kXfDeleteVertex);
        else
            Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawNormal, kXfDeleteSegment);
        dropSelection(w, false);
        App_SetModified(w);
        return true;
    default: return false;
    }
}

void pointPick(Workspace* w, int sub, int32_t x, int32_t y)
{
    EditCmdRun* r = runOf(w);
    r->consumed = 0;
    // Taken before the pick adds anything: it tells whether this click extends an existing
    // selection or makes one of its own. Later it decides between asking for a base point and
    // dragging at once, and whether a delete is confirmed as a whole.
    r->accumulating = !selectionEmpty(w) || w->command->step == kEditStateMultiple;
    setPoint(w, GeomPoint{x, y});
    r->lastPickX = x;
    r->lastPickY = y;
    SelList* list = selection(w);
    // The old end of the list marks where the new items begin. If the list holds A and B and the
    // pick adds C, tail is B and first becomes C; with an empty list, first is the head.
    SelItem* tail = list->last;
    cursorAt(w, x, y);
    // A miss changes neither the step nor the selection, so the user can simply click again.
    if (!Edit_PickAtPoint(w, x, y, r->editFilter, 1))
        return;
    const GeomPoint at = Snap_IsObjectSnapOn(w) ? cursorPoint(w) : GeomPoint{x, y};
    if (vertexPick(w, sub, at))
        return;
    SelItem* first = tail ? tail->next : list->first; // new items are never marked
    EditSel_DropMarkedCurrent(w);
    if (w->command->step == kEditStatePick && first && first->kind == kSelPanelItem)
        r->dragOutline = 1;
    // Only the newly picked items are drawn highlighted; the older ones already are.
    for (SelItem* i = first; i; i = i->next)
        Disp_DrawSelItem(w, i, kXfDrawHighlight);
    // In the multiple state picking goes on until the user ends it. The selection can also be
    // empty here after the marked items were dropped, and then there is nothing to act on.
    if (w->command->step == kEditStateMultiple || selectionEmpty(w))
        return;
    if (dragsSelection(sub)) {
        setPoint(w, at);
        setCentre(w, at);
        if (sub == kEditSubCopy)
            Cur_SetRubberBand(w, &at, nullptr, 10);
        // A selection built from several picks has no natural handle, so a separate base point is
        // asked for. After a lone pick the picked point itself serves as base, and dragging starts
        // at once.
        if (r->accumulating) {
            w->command->step = kEditStateBase;
            return;
        }
        EditSel_NormalizeForMove(list);
        w->command->step = kEditStateDrag;
        r->dragOutline ? startOutlineDrag(w) : stopOutlineDrag(w);
    } else if (sub == kEditSubRotate) {
        w->command->step = kEditStateBase;
    } else if (sub == kEditSubDelete) {
        deleteSingle(w, sub);
    } else if (isMirror(sub)) {
        w->command->step = kEditStateAxis;
    }
}

void addVertexAt(Workspace* w, GeomPoint p)
{
    draw(w, kXfDrawErase);
    setPoint(w, p);
    setCentre(w, p);
    // The new vertex is first tried on a copy. If that fails, the object is highlighted again
    // unchanged and the step stays at the base state, so another point can be given.
    if (!Edit_VtxTryAddOnCopy(w, p)) {
        draw(w, kXfDrawHighlight);
        return;
    }
    Edit_AddVertexOnSegment(w, selection(w)->first, p);
    // The flag means the edit merged the object away, so nothing is left to drag and the command
    // returns to picking. Otherwise the new vertex goes on following the cursor.
    if (runOf(w)->consumed) {
        draw(w, kXfDrawNormal);
        dropSelection(w, false);
        w->command->step = kEditStatePick;
    } else {
        draw(w, kXfDrawHighlight);
        w->command->step = kEditStateDrag;
    }
    App_SetModified(w);
}

void pointBase(Workspace* w, int sub, int32_t x, int32_t y)
{
    const GeomPoint p = snapped(w, runOf(w)->snapFilter, x, y);
    if (dragsSelection(sub)) {
        EditSel_NormalizeForMove(selection(w));
        sub == kEditSubMoveVertex ? stopOutlineDrag(w) : startOutlineDrag(w);
        setPoint(w, p);
        setCentre(w, p);
        if (sub == kEditSubCopy)
            Cur_SetRubberBand(w, &p, nullptr, 10);
        w->command->step = kEditStateDrag;
    } else if (sub == kEditSubRotate) {
        EditSel_NormalizeForMove(selection(w));
        // The check can drop items from the selection or be refused by the user. On refusal the
        // step stays at the base state and no centre is set.
        if (!Edit_CheckRotate(w))
            return;
        setPoint(w, p);
        setCentre(w, p);
        rotateSelection(w);
        w->command->step = kEditStateRotated;
    } else if (sub == kEditSubAddVertex) {
        addVertexAt(w, p);
    }
}

void restartOutlineDrag(Workspace* w)
{
    // Does nothing unless an outline is being dragged; otherwise the outline is built afresh, to
    // match the state after the edit.
    if (!outlineDragOn(w))
        return;
    stopOutlineDrag(w);
    startOutlineDrag(w);
}

void copyTo(Workspace* w, GeomPoint anchor, GeomPoint target, bool snappedTarget)
{
    const WsEditState& e = w->view->editState;
    // The reference e is to the live edit state, so the offset is copied out first and written
    // back once the copies are made.
    const int32_t dx = e.offsetX, dy = e.offsetY;
    drawVoids(w, kXfDrawErase);
    // This list serves only for drawing the new copies and is freed here. The step is not changed,
    // so every further click places copies again until the user ends the command.
    SelList* copies = SelList_NewList();
    Xf_StepRepeatCopy(w, copies, dx, dy, Edit_CopyCount(w));
    if (transparencyOff(w)) {
        Disp_DrawSelList(w, copies, kXfDrawNormal);
        drawVoids(w, kXfDrawHighlight);
    }
    SelList_FreeList(copies);
    setOffset(w, dx, dy);
    setPoint(w, snappedTarget ? target : anchor);
    restartOutlineDrag(w);
    App_SetModified(w);
}

// The target of a drag: the rubber band's anchor plus the offset that the cursor (snapped to
// another object, constrained like the rubber band) gives. Headless nothing draws the rubber
// band, so the offset is taken from the point itself, as the drawn band would have set it.
void pointTarget(Workspace* w, int sub, int32_t x, int32_t y)
{
    EditCmdRun* r = runOf(w);
    const GeomPoint anchor = Cur_State(w)->anchor;
    GeomPoint p{x, y};
    bool found = false;
    if (Snap_IsObjectSnapOn(w)) {
        // Copy may snap to anything its snap filter accepts. A move leaves the moving selection
        // out, so it cannot snap to itself.
        if (sub == kEditSubCopy)
            p = snapped(w, r->snapFilter, x, y, &found);
        else if ((found = Edit_SnapToOtherObject(w, x, y) != 0))
            p = cursorPoint(w);
        if (found) {
            // The snap moved the cursor, so it is shown once at its new place. Hiding it again
            // restores the hidden state that Edit_GenericCommand keeps while it draws.
            Cur_Show(w);
            Cur_Hide(w);
        }
    }
    // The constraint comes after the snap and so has the last word on the point.
    if (constrainsDrag(w->command->commandId))
        p = Cur_ConstrainedPoint(w, anchor, p);
    // The offset runs from the anchor to the target: anchor x 1000 and target x 1300 give 300. The
    // subtraction is made in 64 bits because two distant 32-bit coordinates can differ by more
    // than 32 bits hold.
    setOffset(w, Geom_Narrow(int64_t(p.x) - anchor.x), Geom_Narrow(int64_t(p.y) - anchor.y));
    if (sub == kEditSubCopy) {
        copyTo(w, anchor, p, found);
        return;
    }
    resetEditFilter(w);
    // The selection is erased at its old place before the move changes it.
    draw(w, kXfDrawErase);
    setPoint(w, p);
    Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawHighlight, kXfMove);
    restartOutlineDrag(w);
    // When the moved object was merged away, picking starts again, in the multiple state if the
    // selection had been built from several picks.
    if (r->consumed) {
        draw(w, kXfDrawNormal);
        dropSelection(w, false);
        w->command->step = r->accumulating ? kEditStateMultiple : kEditStatePick;
    }
    App_SetModified(w);
}

void pointAxis(Workspace* w, int sub, int32_t x, int32_t y)
{
    const GeomPoint p = snapped(w, runOf(w)->snapFilter, x, y);
    draw(w, kXfDrawErase);
    // Mirror follows the axis option; one never chosen is the "Vertical" the tool bar shows, as
    // 0 would give a mirror type that flips nothing.
    int32_t axis = Edit_MirrorAxis(w);
    if (sub == kEditSubMirrorY && axis != 1 && axis != 2)
        axis = 2;
    // The mirror type is the other one of the pair: axis 1 gives 2 and axis 2 gives 1. With Mirror
    // Y and no axis chosen, axis becomes 2, mirror is 1 and the code below is kXfMirror1. In other
    // cases the sub-command itself is the operation code.
    const int32_t mirror = 3 - axis;
    w->view->editState.mirror = mirror;
    setPoint(w, p);
    setCentre(w, p);
    setOffset(w, 0, 0);
    const int code = sub == kEditSubMirrorY && mirror == 1 ? kXfMirror1 : sub;
    Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawHighlight, code);
    // Reset at once, or the highlight drawn below and every later drawing with the current
    // transform would be mirrored again.
    w->view->editState.mirror = 0;
    // The erase left the old place black over whatever lies under it on other layers: the view is
    // painted again and the mirrored selection highlighted on top.
    App_Redraw(w);
    draw(w, kXfDrawHighlight);
    App_SetModified(w);
}

void point(Workspace* w, int sub, int32_t x, int32_t y)
{
    switch (w->command->step) {
    case kEditStatePick:
    case kEditStateMultiple: pointPick(w, sub, x, y); break;
    case kEditStateWindow1:
        setPoint(w, GeomPoint{x, y});
        runOf(w)->lastPickX = x;
        runOf(w)->lastPickY = y;
        w->command->step = kEditStateWindow2;
        break;
    case kEditStateWindow2: {
        const GeomPoint c = currentPoint(w);
        // The corners may come in any order: (500, 100) and then (200, 300) give the window from
        // (200, 100) to (500, 300). Afterwards the step returns to the first corner, so further
        // windows can add to the selection.
        Edit_PickInWindow(w, std::min(c.x, x), std::min(c.y, y), std::max(c.x, x), std::max(c.y, y),
                          runOf(w)->editFilter, 1);
        if (!selectionEmpty(w))
            draw(w, kXfDrawHighlight);
        w->command->step = kEditStateWindow1;
        break;
    }
    case kEditStateBase: pointBase(w, sub, x, y); break;
    case kEditStateDrag: pointTarget(w, sub, x, y); break;
    // The place of the click is not used here; the centre set by the base point stays in force.
    case kEditStateRotated:
        if (Edit_CheckRotate(w))
            rotateSelection(w);
        break;
    case kEditStateAxis: pointAxis(w, sub, x, y); break;
    default: break;
    }
    // The step may have changed above, so the rubber band is set again to suit the new state.
    Edit_SetRubberBand(w, sub);
}

void end(Workspace* w, int sub)
{
    // An added vertex is not moved again here: each target of its drag moved it already, and the
    // edit offset the last target left would carry it past the place the user gave.
    if (transparencyOff(w)) {
        draw(w, kXfDrawErase);
        draw(w, kXfDrawNormal);
    }
    // The selection is remembered while it is still there, before the final clear below.
    rememberAndClear(w, sub);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    clearEditState(w);
    // The number of copies goes back to 1, so that a count chosen for this command does not carry
    // over to the next.
    if (sub == kEditSubMove || sub == kEditSubCopy)
        Cmd_DispatchOp(w, kOpSetCopies, 1, 0, 0, 0, 0, nullptr);
    EditSel_ClearCurrent(w, 1);
    w->command->done = 1;
}

void backWindow(Workspace* w, int sub)
{
    // A back event while waiting for a first corner says that the selection is finished. With
    // nothing selected it ends the command; otherwise it leads on to the base point, the
    // confirmation or the mirror axis.
    if (selectionEmpty(w)) {
        w->command->done = 1;
    } else if (dragsSelection(sub) || sub == kEditSubRotate) {
        w->command->step = kEditStateBase;
    } else if (sub == kEditSubDelete || sub == kEditSubDeleteVertex) {
        if (!macroPlays(w))
            Edit_ConfirmDelete(w, runOf(w)->editFilter, sub);
    } else if (isMirror(sub)) {
        w->command->step = kEditStateAxis;
        EditSel_GroupModeOff(w);
        // The modes were changed by the command and not by the user, so the remembered bits are
        // brought up to date; otherwise the next resume would take this for a switch and change
        // the step.
        runOf(w)->modeBits = modeBitsOf(w);
    }
}

void back(Workspace* w, int sub)
{
    const bool group = (w->view->cursorMode & kEditModeGroup) != 0;
    switch (w->command->step) {
    case kEditStatePick:
        if (selectionEmpty(w))
            w->command->done = 1;
        else if (sub == kEditSubDelete && !macroPlays(w))
            Edit_ConfirmDelete(w, runOf(w)->editFilter, sub);
        break;
    case kEditStateWindow1: backWindow(w, sub); break;
    // Gives up the first corner only; what earlier windows selected stays.
    case kEditStateWindow2: w->command->step = kEditStateWindow1; break;
    case kEditStateBase:
    case kEditStateDrag:
    case kEditStateRotated:
    case kEditStateAxis:
        // From any state after the selection was completed, back lets the selection go, still
        // remembering it, and returns to picking: by window if group mode is on, otherwise by
        // single pick.
        runOf(w)->accumulating = 0;
        if (transparencyOff(w)) {
            draw(w, kXfDrawErase);
            draw(w, kXfDrawNormal);
        }
        rememberAndClear(w, sub);
        w->command->step = group ? kEditStateWindow1 : kEditStatePick;
        break;
    default: break;
    }
    Edit_SetRubberBand(w, sub);
}

void resume(Workspace* w, int sub)
{
    EditCmdRun* r = runOf(w);
    // Bringing back the previous selection also turns on group and multiple, so the comparison
    // below normally finds changed bits and moves to the window state.
    if (w->view->cursorMode & kEditModeAddPrevious) {
        EditSel_RestorePrevious(w, sub != kEditSubCopy && sub != kEditSubDelete);
        EditSel_GroupModeOn(w);
        EditSel_MultipleModeOn(w);
    }
    const uint8_t bits = modeBitsOf(w);
    const bool group = bits & kEditModeGroup, multiple = bits & kEditModeMultiple;
    // The step is reset only when the modes really changed. For example, a Move with objects
    // selected whose modes were both switched off goes to the base state, while Delete and the
    // mirrors go back to picking. Group without multiple leaves the step alone.
    if (bits != r->modeBits) {
        if (!group && !multiple) {
            w->command->step = selectionEmpty(w) || sub == kEditSubDelete || isMirror(sub) ? kEditStatePick
                                                                                            : kEditStateBase;
        } else if (multiple && !group) {
            w->command->step = kEditStateMultiple;
            r->accumulating = 1;
        } else if (multiple && group) {
            w->command->step = kEditStateWindow1;
        }
        r->modeBits = bits;
    }
    // If the selection was lost during the suspension, a base or target point would have nothing
    // to act on, so picking begins again in the way the modes ask for.
    if ((sub == kEditSubMove || sub == kEditSubCopy) && selectionEmpty(w) && r->hadSelection)
        w->command->step = group && multiple ? kEditStateWindow1 : multiple ? kEditStateMultiple : kEditStatePick;
    if (sub == kEditSubAddVertex && selectionEmpty(w))
        w->command->step = kEditStatePick;
    if (sub >= kEditSubMoveVertex || sub < kEditSubMove)
        EditSel_SetInside(w, 0);
    Edit_SetRubberBand(w, sub);
}

void step(Workspace* w, int32_t x, int32_t y, int32_t event, int sub)
{
    switch (event) {
    case kCmdEventStart: start(w, sub); break;
    case kCmdEventPoint: point(w, sub, x, y); break;
    case kCmdEventEnd: end(w, sub); break;
    case kCmdEventBack: back(w, sub); break;
    case kCmdEventSuspend:
        // Kept for resume, which uses it to tell a selection lost meanwhile from one that never
        // existed.
        runOf(w)->hadSelection = !selectionEmpty(w);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        break;
    case kCmdEventResume: resume(w, sub); break;
    default: break;
    }
}

void setUpFilters(Workspace* w, int sub)
{
    EditCmdRun* r = runOf(w);
    // Done at the start and at each resume, since the options the filters are built from may have
    // changed in between.
    Edit_SetupFilters(w, r->editFilter, r->snapFilter, sub);
    Filt_ResetIterator(w, r->editFilter);
}

} // namespace

void Edit_GenericCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int subCommand)
{
    EditSelWsState* s = Edit_SelState(w);
    // These checks come before the cursor is hidden, so every hide is matched by the show at the
    // end.
    if (!s || !w->command || !w->view || !Sel_CurrentList(w))
        return;
    EditCmdRun* r = &s->run;
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        // The snap setting is saved before the options are adapted and before the start event
        // turns snap on; it is handed back when the command is done.
        s->savedSnap = Snap_IsObjectSnapOn(w);
        Edit_AdaptOptionsAtStart(w, subCommand);
        for (PickFilter** f : {&r->editFilter, &r->snapFilter}) {
            // Filters left from an earlier run are freed before new ones are made.
            Filt_Free(w, *f);
            *f = Filt_New(w);
        }
        setUpFilters(w, subCommand);
        Edit_BuildToolBar(w);
    } else if (event == kCmdEventResume) {
        setUpFilters(w, subCommand);
    }
    step(w, x, y, event, subCommand);
    // Done can be set by an end event or by a back event with nothing selected. No prompt is given
    // on suspend, because the command is then no longer the one waiting for input.
    if (w->command->done)
        Edit_ResetOptions(w, &r->editFilter, &r->snapFilter, s->savedSnap);
    else if (event != kCmdEventSuspend)
        Edit_Prompt(w, subCommand);
    Cur_Show(w);
}

int Edit_IsGenericCommand(int32_t id)
{
    return std::find(std::begin(kGenericCommands), std::end(kGenericCommands), id) != std::end(kGenericCommands);
}

int Edit_GenericCommandRuns(Workspace* w)
{
    const EditSelWsState* s = w && w->command ? Edit_SelState(w) : nullptr;
    // The edit filter is made at the start event, so its presence, together with a generic command
    // id, shows that a run is in progress.
    return s && s->run.editFilter && Edit_IsGenericCommand(w->command->commandId) ? 1 : 0;
}

void Edit_RegisterGenericCommand()
{
    for (int32_t id : kGenericCommands)
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route) {
            // The sub-command comes from the route, which is why one handler can serve every id in
            // the table.
            Edit_GenericCommand(w, x, y, event, route.arg1);
        });
    registerDeleteOps();
}
