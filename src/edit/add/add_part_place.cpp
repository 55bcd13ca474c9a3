// Command 203, Add Part: the ghost of the part at the cursor, its drop, drag and commit, turning and
// mirroring it while it is placed, and the end of a placement.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "edit/add/internal/add_part.h"
#include "edit/add/internal/add_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/shape/xf_place.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/xf_point.h"

using namespace add;

namespace {

// Places copies of one part: AddPart_Command sends the events of the command through a step
// machine in which the ghost follows the cursor, lies parked after a drop, or has one of its texts
// dragged. State lives in the AddRun of the workspace and in the view's edit state. Dialogs or an
// operation choose the part, startPart makes a working copy and a ghost, a pick drops the ghost,
// and Back on a parked, dropped ghost commits it as a component. AddPart_End winds up, moving the
// placed components from the working copy to the design part.
constexpr int kMsgPlace = 306;

int& stepOf(Workspace* w) { return w->command->step; }
WsEditState& editOf(Workspace* w) { return w->view->editState; }

// Zeroes angle, mirror, centre and offset but carries over mirrorAxis and the four words. The new
// value is built in full before it is assigned, so reading the old fields in the same statement is
// sound.
void resetEdit(Workspace* w)
{
    WsEditState& e = editOf(w);
    e = WsEditState{0, 0, 0, 0, 0.0, 0, e.mirrorAxis, {e.words[0], e.words[1], e.words[2], e.words[3]}};
}

// A layer paired with itself does not count, and a workspace without layers gives false.
bool pairedLayers(Workspace* w)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->paired && l->paired != l)
            return true;
    return false;
}

void setGhostMirror(Workspace* w)
{
    // Seen from the bottom, a new ghost comes mirrored when the layers pair for the other side.
    if (AddRun* r = runOf(w); r->ghost)
        r->ghost->mirror = w->settings->backSideShown && pairedLayers(w) ? editOf(w).mirrorAxis : 0;
}

// Dereferences the ghost unchecked, so callers make sure there is one.
void placeGhostAt(Workspace* w, GeomPoint p)
{
    AddRun* r = runOf(w);
    r->ghost->x = p.x;
    r->ghost->y = p.y;
}

// Rubber band 17: the ghost (at `from`) drawn where the cursor is.
void follow(Workspace* w, GeomPoint from)
{
    AddRun* r = runOf(w);
    setFirst(w, from);
    if (r->ghost)
        placeGhostAt(w, from);
    // The drag list goes to the cursor before the band starts, since band 17 draws what that list
    // holds.
    Cur_SetDragList(w, r->ghostList);
    rubberBand(w, 17, &from);
}

// The spare is a copy of the ghost as it last lay. drop draws it to deal with the former place, so
// it is renewed after each change that sticks. Without a ghost the spare becomes null.
void renewSpare(Workspace* w)
{
    AddRun* r = runOf(w);
    if (r->spare)
        Comp_Destroy(w, r->spare);
    Undo_PushTag(w, 0);
    r->spare = r->ghost ? Comp_Copy(w, r->ghost) : nullptr;
    Undo_PopTag(w);
}

// The cursor lets go of the drag list first, because it would otherwise keep a pointer to freed
// items. The list is freed before the ghost that its item points to.
void freeGhost(Workspace* w)
{
    AddRun* r = runOf(w);
    Cur_SetDragList(w, nullptr);
    SelList_FreeList(r->ghostList);
    r->ghostList = nullptr;
    Comp_Destroy(w, r->ghost);
    Comp_Destroy(w, r->spare);
    r->ghost = r->spare = nullptr;
}

// Leaves no ghost when there is no working part or Comp_New fails, so callers test r->ghost before
// they use it. Angle and mirror come from the edit state: resetEdit before this call gives an
// unturned ghost.
void makeGhost(Workspace* w, GeomPoint at)
{
    AddRun* r = runOf(w);
    PartDef* part = r->workingPart;
    if (!part)
        return;
    // A ghost still held is freed here, so two can't exist at once and the pointer isn't lost.
    if (r->ghost)
        freeGhost(w);
    const WsEditState& e = editOf(w);
    r->ghost = Comp_New(w, part, at.x, at.y, e.angle, e.mirror, part->pins, part->graphics);
    if (!r->ghost)
        return;
    Undo_PushTag(w, 0);
    Item_CopyList(w, part->devnameTexts, Comp_GetDevnameTexts(r->ghost));
    Item_CopyList(w, part->refdesTexts, Comp_GetRefdesTexts(r->ghost));
    Undo_PopTag(w);
    // The texts copied from the part still read as in its definition; this writes the current
    // designator and device name into them.
    AddPart_SetTexts(r->ghost, r->refdes, r->devname);
    editOf(w).centreX = part->anchorX;
    editOf(w).centreY = part->anchorY;
    r->ghostList = SelList_NewList();
    SelList_Append(r->ghostList, SelList_NewItem(kSelComponent, r->ghost, nullptr, nullptr, nullptr));
    follow(w, at);
}

} // namespace

// Orders names by the first number in each, so "A2" comes before "A10" although '1' sorts before
// '2'. Equal numbers, such as "A1" and "B1", or a name without digits fall through to a plain byte
// comparison.
bool AddPart_PinNameLess(const char* a, const char* b)
{
    const char* da = std::strpbrk(a, "0123456789");
    const char* db = std::strpbrk(b, "0123456789");
    if (da && db) {
        const long long na = std::strtoll(da, nullptr, 10);
        const long long nb = std::strtoll(db, nullptr, 10);
        if (na != nb)
            return na < nb;
    }
    // Stops at the first difference or at the end of a; a name that is the beginning of the other
    // sorts first, as its terminating zero is the smaller byte.
    for (; *a && *a == *b; ++a, ++b) {
    }
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

namespace {

// The working copy's anchor goes to the pin at the anchor, else to the first pin in pin order.
void anchorToPin(Workspace* w, PartDef* part)
{
    AddRun* r = runOf(w);
    // Kept before the anchor moves, as windUp needs the difference between the two anchors to put
    // the components right.
    r->homeAnchor = GeomPoint{part->anchorX, part->anchorY};
    // Half the snap range is the tolerance for a pin to count as lying at the anchor; a range of
    // zero or less asks for an exact match.
    const int32_t tol = Snap_RangeWorld(w) > 0 ? Snap_RangeWorld(w) / 2 : 0;
    for (const Pin* p = part->pins ? part->pins->first : nullptr; p; p = p->next)
        if (Geom_PointsNear(p->x, p->y, part->anchorX, part->anchorY, tol)) {
            Part_SetAnchor(part, p->x, p->y);
            return;
        }
    // A starting value without digits, so the first comparison goes by bytes: "A1" wins because
    // 'A' is below 'x'. A part without pins keeps the point 0,0 as its anchor.
    const char* best = "xxxxxxxxxx";
    GeomPoint at{0, 0};
    for (const Pin* p = part->pins ? part->pins->first : nullptr; p; p = p->next)
        if (AddPart_PinNameLess(p->name, best)) {
            best = p->name;
            at = GeomPoint{p->x, p->y};
        }
    Part_SetAnchor(part, at.x, at.y);
}

// The current part in the design and its working copy: the design's record with another anchor.
// The copy borrows the design part's lists, so it is freed as a record alone.
bool preparePart(Workspace* w)
{
    AddRun* r = runOf(w);
    PartDef* design = r->currentPart ? AddPart_DesignPart(w, r->currentPart->name) : nullptr;
    if (!design)
        return false;
    r->designPart = design;
    r->workingPart = static_cast<PartDef*>(Mem_Alloc(sizeof(PartDef)));
    *r->workingPart = *design;
    // The copy starts with no users of its own and outside the design's part list. The copied next
    // pointer would otherwise still lead into that list.
    r->workingPart->useCount = 0;
    r->workingPart->next = nullptr;
    // Clears old marks, since windUp takes a marked component that uses the working copy as one
    // placed in this run.
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        Comp_Unmark(c);
    anchorToPin(w, r->workingPart);
    return true;
}

// Steps 3 to 6 of beginning a placement: the part, its ghost at the first point, its mirror code.
bool startPart(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!preparePart(w)) {
        w->command->done = 1;
        return false;
    }
    // Read before makeGhost, which sets the first point itself through follow.
    const GeomPoint first = firstPoint(w);
    makeGhost(w, first);
    stepOf(w) = kPartFollows;
    r->dropped = 0;
    r->dropPoint = GeomPoint{};
    renewSpare(w);
    setGhostMirror(w);
    return true;
}

// Ends work on the current part and hands its components to the design part. Both AddPart_End and
// setPart use it, the latter to change parts while the command goes on.
void windUp(Workspace* w)
{
    AddRun* r = runOf(w);
    if (SelList* s = Sel_CurrentList(w))
        Disp_DrawSelList(w, s, 6);
    EditSel_ClearCurrent(w, 1);
    // The ghost refers to the working copy, so it has to go before that record is freed.
    freeGhost(w);
    PartDef* working = r->workingPart;
    if (working) {
        for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
            if (!Comp_IsMarked(c) || c->part != working)
                continue;
            // The component's position is that of the working anchor; this finds where the home
            // anchor lies, so the part does not shift when its definition is exchanged. With home
            // anchor (0,0), working anchor (100,0) and an unturned component at (1000,500), p is
            // (900,500). XfPoint_TransformPoint then turns and mirrors that offset about the
            // component's old position.
            GeomPoint p{c->x + (r->homeAnchor.x - working->anchorX), c->y + (r->homeAnchor.y - working->anchorY)};
            XfPoint_TransformPoint(0, 0, c->x, c->y, c->rotation, c->mirror, &p);
            c->x = p.x;
            c->y = p.y;
            // From here the component no longer depends on the working copy, which is freed below,
            // and the design part counts it as a user.
            c->part = r->designPart;
            ++r->designPart->useCount;
            Comp_Unmark(c);
        }
        Mem_Free(working, sizeof(PartDef));
    }
    r->workingPart = nullptr;
    r->designPart = nullptr;
    resetEdit(w);
}

void showRefdes(Workspace* w) { Edit_Services().showPartRefdes(w, runOf(w)->refdes); }

// Operation 10368: placement begins after the dialogs.
uint8_t beginPlacing(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    // The flag keeps a repeated begin from opening a second non-undoable section; AddPart_End
    // closes just one.
    if (!r->recordingOff) {
        Undo_BeginNonUndoable(w);
        r->recordingOff = 1;
    }
    // Placement runs with object snap on; the former state is noted first so that AddPart_End can
    // switch it off again.
    r->snapWasOn = Snap_IsObjectSnapOn(w);
    if (!r->snapWasOn)
        Snap_Enable(w, 1);
    if (!startPart(w))
        return 0;
    Edit_Services().partPlacementBar(w, 1);
    showRefdes(w);
    return 1;
}

bool placing(Workspace* w) { return w->command && w->command->commandId == kAddCmdPart && runOf(w)->workingPart; }

// Operation 10363: another part is placed from here on.
uint8_t setPart(Workspace* w, const CmdOpCall& call)
{
    if (!call.text)
        return 0;
    // Noted before windUp, which clears workingPart and so would make placing() answer false.
    const bool running = placing(w);
    if (running)
        windUp(w);
    editOf(w).mirrorAxis = 2;
    runOf(w)->libItemKind = 1;
    if (!Cmd_RunOp(w, kOpOpenLibItem, 2, 0, 0, 0, 0, call.text) || !running)
        return 0;
    // The new ghost starts at the cursor, as startPart takes its place from the first point.
    setFirst(w, GeomPoint{w->view->cursorX, w->view->cursorY});
    if (!startPart(w))
        return 0;
    if (!macroPlays(w))
        showPromptText(w, Msg_GetText(kMsgPlace, 17));
    return 1;
}

// Turns what is on the move: during a text drag the angle merely adds up in the edit state and
// textPick applies it, otherwise the ghost itself turns at once.
uint8_t turn(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    if (!placing(w) || !r->ghost)
        return 0;
    Cur_Hide(w);
    const double step = Edit_TurnAngle(w);
    if (stepOf(w) == kPartDragRefdes || stepOf(w) == kPartDragDevname) {
        editOf(w).angle += step;
    } else {
        r->ghost->rotation = XfPoint_NormalizeAngle(r->ghost->rotation + step);
        for (Pin* pin = r->ghost->pins ? r->ghost->pins->first : nullptr; pin; pin = pin->next) {
            // Pins of kind 1 carry an aperture that has a turned counterpart; -1 stands for none
            // and leaves the pin's aperture alone.
            const int32_t turned = pin->kind == 1 ? Xf_RotatedAperture(w, pin->aperture, step, 0) : -1;
            if (turned >= 0)
                pin->aperture = turned;
        }
    }
    Cur_Show(w);
    return 1;
}

uint8_t mirror(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    if (!placing(w) || !r->ghost)
        return 0;
    // Without paired layers there is no other side to go to, so the user must confirm. A playing
    // macro is not stopped by the question.
    if (!pairedLayers(w) && !macroPlays(w) &&
        Ui_AskOkCancel(w, Msg_GetText(kMsgPlace, 14), Msg_GetText(kMsgPlace, 15)) != kUiOk)
        return 0;
    Cur_Hide(w);
    if (stepOf(w) == kPartDragRefdes || stepOf(w) == kPartDragDevname)
        editOf(w).mirror = editOf(w).mirror ? 0 : 1;
    else
        r->ghost->mirror = r->ghost->mirror ? 0 : editOf(w).mirrorAxis;
    Cur_Show(w);
    return 1;
}

// What the pick hits of a parked ghost: 15 or 16 a text (selected), 4 the part (selected), 0.
int hitGhost(Workspace* w, GeomPoint p)
{
    AddRun* r = runOf(w);
    // With object snap off the range is 0 and the pick box shrinks to the point itself.
    const int32_t range = Snap_IsObjectSnapOn(w) && Snap_RangeWorld(w) > 0 ? Snap_RangeWorld(w) : 0;
    // Edges are given in the order left, top, right, bottom: a pick at (100,200) with range 10
    // gives 90, 210, 110, 190.
    const Box pick{p.x - range, p.y + range, p.x + range, p.y - range};
    const struct {
        SList* texts;
        int32_t kind;
    } lists[] = {{Comp_GetRefdesTexts(r->ghost), kSelRefdes}, {Comp_GetDevnameTexts(r->ghost), kSelDevname}};
    // Texts are tried before the part, because a text lying within the part's extents could not be
    // picked otherwise. Designators come before device names.
    for (const auto& l : lists)
        for (Item* t = Item_First(l.texts); t; t = t->next) {
            Box b{};
            if (Comp_RotatedBox(w, r->ghost, t, &b) && Geom_BoxesOverlap(b, pick)) {
                EditSel_SelectItem(w, SelList_NewItem(l.kind, r->ghost, t, nullptr, nullptr));
                Disp_DrawSelList(w, Sel_CurrentList(w), 4);
                return l.kind;
            }
        }
    Box b{};
    if (Xf_ComponentExtents(&b, w, r->ghost) && Geom_BoxesOverlap(b, pick)) {
        EditSel_SelectItem(w, SelList_NewItem(kSelComponent, r->ghost, nullptr, nullptr, nullptr));
        return 4;
    }
    return 0;
}

// Puts the ghost down without creating a component yet. A refused place, through its pins or a
// designator already taken, changes neither position nor step, and the ghost goes on following the
// cursor.
void drop(Workspace* w, GeomPoint p)
{
    AddRun* r = runOf(w);
    const GeomPoint former{r->ghost->x, r->ghost->y};
    // The ghost moves first because the pin check judges it where it stands.
    placeGhostAt(w, p);
    if (!AddPart_CheckPins(w, r->ghost) || AddPart_RefdesTaken(w, r->refdes)) {
        placeGhostAt(w, former);
        return;
    }
    AddPart_SetTexts(r->ghost, r->refdes, r->devname);
    // The first drop selects the ghost. Later ones draw the spare, which still has the former
    // place, before the ghost is drawn at the new one; renewSpare must therefore come after both.
    if (!r->dropped)
        EditSel_SelectItem(w, SelList_NewItem(kSelComponent, r->ghost, nullptr, nullptr, nullptr));
    else if (r->spare)
        Disp_DrawComponentEntry(w, r->spare, 6);
    Disp_DrawComponentEntry(w, r->ghost, 4);
    renewSpare(w);
    r->dropPoint = p;
    r->dropped = 1;
    follow(w, p);
}

// Decides what a pick on the parked ghost takes up: the part follows the cursor again, a text
// starts a drag, and a miss leaves the ghost parked with nothing selected.
void parkedPick(Workspace* w, GeomPoint p)
{
    AddRun* r = runOf(w);
    EditSel_ClearCurrent(w, 1);
    const int hit = hitGhost(w, p);
    if (hit == kSelComponent) {
        if (Snap_IsObjectSnapOn(w) && Sel_CurrentList(w)->last) {
            // The cursor jumps to the item and p is read back from it, so the ghost is carried by
            // the snapped point and not by the raw pick.
            Sel_SnapCursorToItem(w, p.x, p.y, Snap_RangeWorld(w), Sel_CurrentList(w)->last);
            p = GeomPoint{w->view->cursorX, w->view->cursorY};
        }
        follow(w, p);
        stepOf(w) = kPartFollows;
    } else if (hit == kSelRefdes || hit == kSelDevname) {
        // A drag begins with no angle or mirror left over, and with the pick as the centre from
        // which textPick measures.
        resetEdit(w);
        editOf(w).centreX = p.x;
        editOf(w).centreY = p.y;
        setFirst(w, p);
        rubberBand(w, 10, &p);
        stepOf(w) = hit == kSelRefdes ? kPartDragRefdes : kPartDragDevname;
        // Snap is off while a text is dragged; back() restores the state noted here.
        r->snapBeforeDrag = Snap_IsObjectSnapOn(w);
        Snap_Enable(w, 0);
    }
}

// A dragged text of the ghost goes down: turned, mirrored or moved as the edit state says.
void textPick(Workspace* w, GeomPoint p)
{
    WsEditState& e = editOf(w);
    Disp_DrawSelList(w, Sel_CurrentList(w), 6);
    // One pick applies one change, in the order turn, mirror, move. Angles near 0 or 360 count as
    // no turn, so four quarter turns let the text move as usual.
    if (std::fabs(e.angle) > 0.001 && std::fabs(e.angle - 360.0) > 0.001) {
        Xf_EditSelection(w, Edit_CurrentTransform(w), 4, kXfRotate);
    } else if (e.mirror) {
        Xf_EditSelection(w, Edit_CurrentTransform(w), 4, kXfMirror2);
    } else {
        // The move is the way from the last centre: with the centre at (100,100), a pick at
        // (130,90) gives the offset (30,-10).
        e.offsetX = p.x - e.centreX;
        e.offsetY = p.y - e.centreY;
        Xf_EditSelection(w, Edit_CurrentTransform(w), 4, kXfMove);
    }
    // The step stays a text drag, so the next pick works on the same text. Clearing the state and
    // moving the centre to p keeps it from applying this change again.
    e.angle = 0;
    e.mirror = 0;
    e.centreX = p.x;
    e.centreY = p.y;
    e.offsetX = e.offsetY = 0;
    renewSpare(w);
    setFirst(w, p);
    rubberBand(w, 10, &p);
}

// Turns the dropped ghost into a component and makes the next ghost at the same point. If the
// designator has been taken meanwhile, it returns early and the ghost stays parked.
void commit(Workspace* w)
{
    AddRun* r = runOf(w);
    EditSel_ClearCurrent(w, 1);
    setFirst(w, r->dropPoint);
    placeGhostAt(w, r->dropPoint);
    if (AddPart_RefdesTaken(w, r->refdes))
        return;
    Undo_EndStep(w);
    AddPart_CreateComponent(w, r->ghost, r->refdes, r->devname, 0);
    freeGhost(w);
    r->dropped = 0;
    stepOf(w) = kPartFollows;
    // The designator advances before makeGhost, which writes it into the new ghost's texts.
    AddPart_AdvanceRefdes(w, r->refdes, sizeof r->refdes);
    showRefdes(w);
    resetEdit(w);
    makeGhost(w, r->dropPoint);
    renewSpare(w);
    // Cleared after makeGhost, which still takes its place from it.
    r->dropPoint = GeomPoint{};
    if (!Snap_IsObjectSnapOn(w))
        Snap_Enable(w, 1);
    setGhostMirror(w);
}

// Goes one step back: following returns to parked at the last drop, a text drag returns to parked,
// and parked commits. A ghost that was not yet dropped ends the command instead.
void back(Workspace* w)
{
    AddRun* r = runOf(w);
    switch (stepOf(w)) {
    case kPartFollows:
        if (!r->dropped) {
            AddPart_End(w);
            return;
        }
        if (r->ghost)
            placeGhostAt(w, r->dropPoint);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        stepOf(w) = kPartParked;
        return;
    case kPartDragRefdes:
    case kPartDragDevname:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        stepOf(w) = kPartParked;
        Snap_Enable(w, r->snapBeforeDrag);
        return;
    default:
        if (r->dropped)
            commit(w);
        else
            AddPart_End(w);
        return;
    }
}

void point(Workspace* w, GeomPoint p)
{
    if (!runOf(w)->ghost)
        return;
    switch (stepOf(w)) {
    case kPartFollows: drop(w, p); break;
    case kPartParked: parkedPick(w, p); break;
    default: textPick(w, p); break;
    }
}

// A playing macro gets neither the warning nor the dialogs, and the command stays open for it. A
// design without nets brings a warning but does not stop the placement.
void start(Workspace* w, GeomPoint p)
{
    AddRun* r = runOf(w);
    w->command->done = 0;
    setFirst(w, p);
    editOf(w).mirrorAxis = 2;
    if (macroPlays(w))
        return;
    if (!Dsn_Of(w) || !Dsn_Of(w)->nets.head)
        Ui_Warn(w, Msg_GetText(kMsgPlace, 16), Msg_GetText(kMsgPlace, 8));
    r->dropped = 0;
    r->libItemKind = 1;
    if (AddPart_LibraryDialog(w) && AddPart_NamesDialog(w))
        Cmd_RunOp(w, kOpAddPartBegin, 0, 0, 0, 0, 0, nullptr);
    else
        w->command->done = 1;
}

// Message 17 belongs to a ghost not yet dropped, 9 to a parked one ready to commit, and 11 to
// moving it again or dragging a text.
void prompt(Workspace* w)
{
    const AddRun* r = runOf(w);
    int n = 11;
    if (stepOf(w) == kPartParked)
        n = r->dropped ? 9 : 10;
    else if (stepOf(w) == kPartFollows && !r->dropped)
        n = 17;
    showPromptText(w, Msg_GetText(kMsgPlace, n));
}

} // namespace

void AddPart_Command(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    AddRun* r = runOf(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart: start(w, p); break;
    case kCmdEventPoint: point(w, p); break;
    case kCmdEventBack: back(w); break;
    case kCmdEventEnd: AddPart_End(w); break;
    case kCmdEventSuspend:
        // Both points are kept because they are shared workspace state that may change before the
        // resume. A parked ghost has no band, so resuming restores just its points.
        r->kept[0] = firstPoint(w);
        r->kept[1] = secondPoint(w);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        break;
    case kCmdEventResume:
        setFirst(w, r->kept[0]);
        setSecond(w, r->kept[1]);
        if (stepOf(w) == kPartFollows && r->ghost)
            follow(w, r->kept[0]);
        else if (stepOf(w) == kPartDragRefdes || stepOf(w) == kPartDragDevname)
            rubberBand(w, 10, &r->kept[0]);
        break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        prompt(w);
    Cur_Show(w);
}

void AddPart_End(Workspace* w)
{
    if (!w || !w->command)
        return;
    AddRun* r = runOf(w);
    // Must come before windUp, which destroys the ghost.
    if (r->ghost && r->dropped)
        Disp_DrawComponentEntry(w, r->ghost, 6);
    windUp(w);
    r->dropped = 0;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    w->command->done = 1;
    // beginPlacing sets this flag, so the bar, the snap state and the undo tag are undone just
    // when it had set them up.
    if (r->recordingOff) {
        Edit_Services().partPlacementBar(w, 0);
        if (!r->snapWasOn)
            Snap_Enable(w, 0);
        Undo_PopTag(w);
        r->recordingOff = 0;
    } else {
        restoreEditorToolbar(w);
    }
}

// Gives null until the ghost has been dropped. The result still belongs to the placement and dies
// with the next commit or end, so callers must not keep it.
const PlacedComp* AddPart_PutDown(Workspace* w)
{
    if (!w || !w->command)
        return nullptr;
    const AddRun* r = runOf(w);
    return r->dropped ? r->ghost : nullptr;
}

// Releases memory alone: no drawing, no cursor calls and no handing over of components, all of
// which windUp does. Clearing the pointers prevents a second release.
void AddPart_FreePlacement(Workspace* w)
{
    if (!w)
        return;
    AddRun* r = runOf(w);
    SelList_FreeList(r->ghostList);
    Comp_Destroy(w, r->ghost);
    Comp_Destroy(w, r->spare);
    r->ghostList = nullptr;
    r->ghost = r->spare = nullptr;
    if (r->workingPart)
        Mem_Free(r->workingPart, sizeof(PartDef));
    r->workingPart = nullptr;
}

void AddComp_RegisterOps();
void AddPart_RegisterDialogOps();

void AddPart_RegisterOps()
{
    AddComp_RegisterOps();
    AddPart_RegisterDialogOps();
    Cmd_RegisterOp(kOpAddPartBegin, beginPlacing);
    Cmd_RegisterOp(kOpAddPartSetPart, setPart);
    Cmd_RegisterOp(kOpAddPartTurn, turn);
    Cmd_RegisterOp(kOpAddPartMirror, mirror);
}
