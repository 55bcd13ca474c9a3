// Layer align: the accepting operation and the interactive command that fixes the target and
// picks one reference object on each layer to be moved.
#include "layers/lyr_align.h"

#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "display/disp_rubber.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_msgbox.h"
#include "dialogs/dlg_msgbox.h"

namespace {

constexpr int kMsgAlign = 320;

// The values of SelItem::kind for which Lyr_AlignReferencePoint can give a point.
enum AlignKind : int32_t {
    kKindPin = 3,
    kKindNode = 6,
    kKindNodeAlt = 13,
    kKindVia = 7,
    kKindViaAlt = 14,
    kKindVertex = 9,
    kKindVertexAlt = 30,
    kKindVoidVertex = 32,
    kKindNcPoint = 46,
};

// The run lives in the workspace's selection state and so lasts from one event to the next; null
// when there is no such state.
LyrAlignRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->align : nullptr;
}

// Angle and mirror are cleared so that the move is a plain shift; the other fields of the current
// transform are kept.
void setOffset(Workspace* w, int32_t dx, int32_t dy)
{
    XfTransform t = Edit_CurrentTransform(w);
    t.offsetX = dx;
    t.offsetY = dy;
    t.angle = 0.0;
    t.mirror = 0;
    Edit_SetTransform(w, t);
}

// One layer moved by (dx, dy) inside the running step, its moves bracketed by its edit state.
void moveLayer(Workspace* w, Layer* layer, int32_t dx, int32_t dy)
{
    // Xf_TransformLayer is given no distance, so the current transform has to hold the shift
    // before it is called.
    setOffset(w, dx, dy);
    Undo_RecordEditState(w);
    Xf_TransformLayer(w, layer, kXfMove);
    Undo_RecordEditState(w);
}

// Pick kinds of the target and of the reference objects (picking/pick.h).
void setupFilter(Workspace* w, LyrAlignRun* r, bool target)
{
    PickFilter* f = r->filter;
    if (!f)
        return;
    // Starts again from the layers in view, which opens a layer that an earlier call had closed.
    Filt_LayersFromView(w, f);
    Filt_SetAllKinds(w, f, 0);
    const int targetKinds[] = {12, 32, 15, 18, 19, 23, 33, 13};
    const int referenceKinds[] = {12, 32, 15};
    if (target) {
        for (int k : targetKinds)
            Filt_SetKind(w, f, k, 1);
    } else {
        for (int k : referenceKinds)
            Filt_SetKind(w, f, k, 1);
        // A layer that already has a selected reference is closed to further picks, so a second
        // object cannot be chosen on it.
        for (SelItem* s = Sel_CurrentList(w) ? Sel_CurrentList(w)->first : nullptr; s; s = s->next)
            Filt_SetLayer(f, Sel_ItemObjectLayer(s), 0);
    }
    Filt_SetKinds56And66(w, f, 1);
    Filt_ResetIterator(w, f);
}

// Markers are drawn exclusive-or: drawing one again erases it.
void xorItemMarker(Workspace* w, const SelItem* s)
{
    // An item without a reference point draws nothing, neither now nor when its marker is to be
    // erased.
    GeomPoint p{};
    if (Lyr_AlignReferencePoint(s, &p))
        Disp_XorCross(w, p.x, p.y);
}

void xorTarget(Workspace* w, const LyrAlignRun* r)
{
    // Before a target is set there is no cross on the screen, and drawing here would leave one
    // behind.
    if (r->targetSet)
        Disp_XorCross(w, r->targetX, r->targetY);
}

void xorSelectedMarkers(Workspace* w)
{
    for (SelItem* s = Sel_CurrentList(w) ? Sel_CurrentList(w)->first : nullptr; s; s = s->next)
        xorItemMarker(w, s);
}

// Null when nothing is in range or the item cannot be selected. On success the item has joined the
// current selection.
SelItem* pickAt(Workspace* w, LyrAlignRun* r, int32_t x, int32_t y)
{
    const int32_t range = Snap_RangeWorld(w);
    SelItem* item = Pick_FindAtPoint(w, x, y, range, r->filter);
    if (!item)
        return nullptr;
    Sel_SnapCursorToItem(w, x, y, range, item);
    SelList* sel = Sel_CurrentList(w);
    // An equal item is dropped first so that the selection does not hold it twice. The walk goes
    // on from what EditSel_DropItem returns, not from the dropped item.
    for (SelItem* s = sel ? sel->first : nullptr; s;)
        s = SelList_ItemsEqual(s, item) ? EditSel_DropItem(sel, s) : s->next;
    return EditSel_SelectItem(w, item) ? item : nullptr;
}

// The filter pointer is cleared after the release so that the next start makes a new one.
void endCommand(Workspace* w, LyrAlignRun* r)
{
    r->pending = nullptr;
    EditSel_ClearCurrent(w, 1);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    w->command->done = 1;
    Snap_Enable(w, r->savedSnap);
}

void start(Workspace* w, LyrAlignRun* r)
{
    // Read before snap is switched on; the other way round, endCommand would restore the forced
    // setting instead of the user's.
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    r->phase = 0;
    w->command->done = 0;
    r->targetSet = 0;
    r->applied = 0;
    r->pending = nullptr;
    EditSel_ClearCurrent(w, 1);
    if (!r->filter)
        r->filter = Filt_New(w);
    setupFilter(w, r, true);
}

// The target is the picked object's reference point, or the given point if nothing is hit or the
// object has no such point. The object leaves the selection again, because what stays there later
// gets its layer moved.
void pointInPhase0(Workspace* w, LyrAlignRun* r, int32_t x, int32_t y)
{
    // Erases the old cross while the old coordinates are still stored; after Lyr_AlignSetTarget
    // its place would be lost.
    xorTarget(w, r);
    GeomPoint at{x, y};
    if (SelItem* item = pickAt(w, r, x, y)) {
        if (!Lyr_AlignReferencePoint(item, &at))
            at = GeomPoint{x, y};
        EditSel_DropItem(Sel_CurrentList(w), item);
    }
    Lyr_AlignSetTarget(w, at.x, at.y);
    xorTarget(w, r);
    setupFilter(w, r, true);
}

void pointInPhase1(Workspace* w, LyrAlignRun* r, int32_t x, int32_t y)
{
    // An unconfirmed pick gives way to the new one. Its marker is erased before it is dropped, and
    // the filter is set up after that, so that its layer is open again.
    if (r->pending) {
        xorItemMarker(w, r->pending);
        EditSel_DropItem(Sel_CurrentList(w), r->pending);
        r->pending = nullptr;
        setupFilter(w, r, false);
    }
    r->pending = pickAt(w, r, x, y);
    if (r->pending)
        xorItemMarker(w, r->pending);
}

// The confirmation question: the layers in the order they were confirmed, and the target.
std::string question(Workspace* w, const LyrAlignRun* r)
{
    std::string text = Msg_GetText(kMsgAlign, 1);
    const SelList* sel = Sel_CurrentList(w);
    if (SelList_IsEmpty(sel))
        text += Msg_GetText(kMsgAlign, 8);
    // Layer numbers are shown from 1: layer 0 appears as 1.
    for (const SelItem* s = sel ? sel->first : nullptr; s; s = s->next)
        text += " " + std::to_string(Layer_GetNumber(Sel_ItemObjectLayer(s)) + 1);
    text += Msg_GetText(kMsgAlign, 7);
    return text + Units_FormatPairCurrentFixed(w, r->targetX, r->targetY).text;
}

// Works as the confirming step. In phase 0 it accepts the target and goes on to phase 1, or ends
// the command if there is no target. In phase 1 it first confirms a pending reference; with none
// pending it asks the question and runs the accepting or cancelling operation.
void back(Workspace* w, LyrAlignRun* r)
{
    if (r->phase == 0) {
        if (!r->targetSet) {
            endCommand(w, r);
            return;
        }
        setupFilter(w, r, false);
        r->pending = nullptr;
        r->phase = 1;
        return;
    }
    if (r->pending) {
        // The item stays selected, with its marker; only the pending state goes. The filter set up
        // next therefore closes its layer.
        r->pending = nullptr;
        setupFilter(w, r, false);
        return;
    }
    // Without a user there is no question, and neither operation is started from here.
    if (!w->interactive)
        return;
    const std::string text = question(w, r);
    const int answer = Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsgAlign, 2), kMbOkCancel | kMbIconQuestion);
    Cmd_RunOp(w, answer == kIdOk ? kOpLayerAlignOk : kOpLayerAlignCancel, 0, 0, 0, 0, 0, nullptr);
}

void prompt(Workspace* w, const LyrAlignRun* r)
{
    const std::string text = std::string(Msg_GetText(kMsgAlign, 4)) + Msg_GetText(kMsgAlign, r->phase == 0 ? 5 : 6);
    Edit_Services().showPrompt(w, text.c_str());
}

uint8_t alignOkOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Lyr_AlignAccept(w, 1)); }
uint8_t alignCancelOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Lyr_AlignAccept(w, 0)); }

} // namespace

// On 0 the output is left untouched. Lyr_AlignApply relies on this: it fills in the target
// beforehand, so an item without a point counts as already in place.
int Lyr_AlignReferencePoint(const SelItem* item, GeomPoint* out)
{
    if (!item || !out)
        return 0;
    switch (item->kind) {
    case kKindPin:
    case kKindNode:
    case kKindNodeAlt:
    case kKindVia:
    case kKindViaAlt:
        *out = Sel_ItemPosition(item);
        return 1;
    case kKindVertex:
    case kKindVertexAlt:
    case kKindVoidVertex: {
        const auto* v = static_cast<const Vertex*>(Sel_ItemVertex(item));
        if (!v)
            return 0;
        *out = GeomPoint{v->x, v->y};
        return 1;
    }
    case kKindNcPoint: {
        const auto* p = static_cast<const NcPoint*>(Sel_ItemNcPoint(item));
        if (!p)
            return 0;
        *out = GeomPoint{p->x, p->y};
        return 1;
    }
    default:
        return 0;
    }
}

// Stores the target without drawing; pointInPhase0 erases and redraws the cross around this call.
void Lyr_AlignSetTarget(Workspace* w, int32_t x, int32_t y)
{
    if (LyrAlignRun* r = runOf(w)) {
        r->targetX = x;
        r->targetY = y;
        r->targetSet = 1;
    }
}

// Moves the whole layer of each selected reference so that the reference lands on the target.
// Works in the CAM editor with a selection; otherwise 0, as when every layer is already in place.
int Lyr_AlignApply(Workspace* w)
{
    LyrAlignRun* r = runOf(w);
    SelList* sel = Sel_CurrentList(w);
    if (!r || w->editorMode != kEditorCam || SelList_IsEmpty(sel))
        return 0;
    const GeomPoint target{r->targetX, r->targetY};
    int moved = 0;
    // Closes the running undo step so that the moves do not join what was done before.
    Undo_EndStep(w);
    for (SelItem* s = sel->first; s; s = s->next) {
        GeomPoint p = target;
        Lyr_AlignReferencePoint(s, &p);
        Layer* layer = Sel_ItemObjectLayer(s);
        if (!layer || (p.x == target.x && p.y == target.y))
            continue;
        // Computed in 64 bits, as the difference of two 32-bit coordinates can overflow:
        // 2000000000 less -2000000000 is 4000000000. An ordinary case: target (1000, 500) and
        // reference (400, 700) give a shift of (600, -200).
        const int64_t dx = int64_t{target.x} - p.x;
        const int64_t dy = int64_t{target.y} - p.y;
        moveLayer(w, layer, Geom_Narrow(dx), Geom_Narrow(dy));
        moved = 1;
    }
    // Otherwise the current transform would keep the last layer's shift.
    setOffset(w, 0, 0);
    EditSel_ClearCurrent(w, 1);
    if (moved)
        App_SetModified(w);
    return moved;
}

// Both answers finish by sending the end event. Accepting returns whether a layer moved,
// cancelling returns 1.
int Lyr_AlignAccept(Workspace* w, int apply)
{
    LyrAlignRun* r = runOf(w);
    if (!r)
        return 0;
    int moved = 0;
    if (apply) {
        moved = Lyr_AlignApply(w);
        // Set before the end event, whose handler then leaves the markers alone.
        r->applied = 1;
    }
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    return apply ? moved : 1;
}

// The points and steps of the command arrive here one event at a time, and r->phase tells what a
// point means: the target in phase 0, a reference object in phase 1.
void Lyr_AlignCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    LyrAlignRun* r = runOf(w);
    if (!r || !w->command)
        return;
    switch (event) {
    case kCmdEventStart:
        start(w, r);
        break;
    case kCmdEventPoint:
        if (r->phase == 0)
            pointInPhase0(w, r, x, y);
        else
            pointInPhase1(w, r, x, y);
        break;
    case kCmdEventBack:
        back(w, r);
        break;
    case kCmdEventEnd:
        // Without an applied move, the crosses are still on the screen and are erased by drawing
        // them again. This must come before endCommand, which clears the selection they are drawn
        // from.
        if (!r->applied) {
            xorTarget(w, r);
            xorSelectedMarkers(w);
        }
        r->applied = 0;
        endCommand(w, r);
        break;
    // One action serves both events: on suspend the drawing erases the markers, on resume it
    // brings them back.
    case kCmdEventSuspend:
    case kCmdEventResume:
        xorTarget(w, r);
        if (r->phase == 1)
            xorSelectedMarkers(w);
        break;
    default:
        break;
    }
    // No prompt while suspended or once the command has ended.
    if (event != kCmdEventSuspend && !w->command->done)
        prompt(w, r);
}

// The interactive command gathers the target and the references; the two operations carry out the
// answer, so they can also be run by their ids.
void Lyr_RegisterAlign()
{
    Cmd_RegisterInteractive(kCmdLayerAlign, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Lyr_AlignCommand(w, x, y, event);
    });
    Cmd_RegisterOp(kOpLayerAlignOk, alignOkOp);
    Cmd_RegisterOp(kOpLayerAlignCancel, alignCancelOp);
}
