// The trim command's handler: its states, the cutter's construction and the picks that trim.
#include "edit/trim/trim.h"

#include <cstdio>
#include <cstdlib>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "edit/trim/internal/trim_context.h"
#include "journal/undo_journal.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"

using namespace trim;

namespace {

// Runs the five trim commands as one state machine driven by events. Trim_Command makes the
// context on a start event and hands later ones to step, which sends points on by the step stored
// in the command block. The construction states build a line, circle or arc in the context;
// cutterReady then moves to the pick states, which put segments into the current selection and
// call Trim_TrimSelected. The command block keeps the last two points, the context everything
// else. The drawing attribute and snap switch are borrowed, so suspend and end give them back and
// resume takes them again.
constexpr int kMsgTrim = 622;

bool macroPlays(const Workspace* w) { return w->interactive == 0; }
int stateOf(const Workspace* w) { return w->command->step; }
GeomPoint currentPoint(const Workspace* w) { return GeomPoint{w->command->point1.x, w->command->point1.y}; }

// Shifts the last point into point2 and makes p the new point1. The rubber band, the
// repeated-point tests and the window's first corner all read point1 through currentPoint.
void setPoint(Workspace* w, GeomPoint p)
{
    w->command->point2 = w->command->point1;
    w->command->point1 = WsXY{p.x, p.y};
}

// The id must lie in 360 to 364, which Trim_Command checks before anything gets here; 361 gives
// index 1 and so text 17.
const char* title(int32_t id)
{
    const int numbers[] = {1, 17, 2, 3, 4};
    return Msg_GetText(kMsgTrim, numbers[id - kTrimCmdLine]);
}

// The state's text of the prompt; 0 when the state has none.
int stateText(int32_t id, int state)
{
    switch (state) {
    case kTrimStateFirst: return id == kTrimCmdLine ? 5 : id == kTrimCmdCircle ? 18 : id == kTrimCmdArc ? 6 : 9;
    case kTrimStateSecond: return id == kTrimCmdLine ? 0 : id == kTrimCmdCircle ? 19 : id == kTrimCmdArc ? 7 : 10;
    case kTrimStateThird: return id == kTrimCmdArc ? 8 : id == kTrimCmdArc3 ? 11 : 0;
    case kTrimStateLine: return 5;
    case kTrimStatePick: return 12;
    case kTrimStateWindow1: return 13;
    default: return 14;
    }
}

void prompt(Workspace* w, int32_t id)
{
    const int n = stateText(id, stateOf(w));
    char text[256];
    std::snprintf(text, sizeof text, "%s:%s", title(id), n ? Msg_GetText(kMsgTrim, n) : "");
    Edit_Services().showPrompt(w, text);
}

void rubberBand(Workspace* w, int32_t id)
{
    // The band starts at the last point entered. A state without a shape passes a null anchor and
    // shape 0, the same call Trim_Command makes to end the band.
    const GeomPoint at = currentPoint(w);
    const TrimContext* c = contextOf(w);
    int32_t shape = 0;
    switch (stateOf(w)) {
    case kTrimStateSecond:
        shape = id == kTrimCmdCircle ? 3 : id == kTrimCmdArc ? 32 : id == kTrimCmdArc3 ? 7 : id == kTrimCmdArc2 ? 9 : 0;
        break;
    case kTrimStateThird:
        shape = id == kTrimCmdArc ? 6 : 8;
        if (c) {
            Cur_SetRubberBand(w, &at, &c->second, shape);
            return;
        }
        break;
    case kTrimStateLine: shape = 1; break;
    case kTrimStateWindow2: shape = 2; break;
    default: break;
    }
    Cur_SetRubberBand(w, shape ? &at : nullptr, nullptr, shape);
}

// Group and multiple selection off, inside selection, and the crossing bit set directly (its menu
// check stays as it was), so that crossing selection stays on after the command.
void resetModes(Workspace* w)
{
    EditSel_GroupModeOff(w);
    EditSel_MultipleModeOff(w);
    EditSel_SetInside(w, 0);
    w->view->cursorMode |= kEditModeCross;
}

void buildToolBar(Workspace* w)
{
    const bool picking = stateOf(w) >= kTrimStatePick;
    const EditToolBarEntry entries[] = {
        picking ? EditToolBarEntry{kEditTbIndent, 0, 0.5} : EditToolBarEntry{kEditTbSpace, 10, 0.0},
        EditToolBarEntry{kEditTbControl, picking ? 1128 : 1106, 0.0}};
    Edit_Services().buildToolBar(w, entries, 2);
}

// The layers of the view; the NC layers only when the edit kind mask lets NC data be edited.
void layersFromView(Workspace* w, PickFilter* f)
{
    Filt_LayersFromView(w, f);
    if (Edit_KindMask(w) & (kEditNcDrill | kEditNcMill))
        Filt_SetNcLayersFromView(w, f);
}

void setUpFilters(Workspace* w, TrimContext* c)
{
    PickFilter* t = c->trimFilter;
    // A D-code text the filter does not accept is emptied in the edit options as well as in the
    // filter, so that the two keep agreeing.
    if (Filt_SetDcodesFromText(w, t, Edit_DcodeText(w)) != 0) {
        Edit_SetDcodeText(w, "");
        Filt_SetDcodesFromText(w, t, "");
    }
    layersFromView(w, t);
    // The order matters: switching all kinds off after kind 16 was switched on would leave nothing
    // to pick.
    Filt_SetAllKinds(w, t, 0);
    Filt_SetKind(w, t, 16, 1);
    PickFilter* s = c->snapFilter;
    layersFromView(w, s);
    Filt_SetAllKinds(w, s, 1);
    const int32_t mask = Edit_KindMask(w);
    // Pairs of pick kind and edit mask bit. The snap filter starts with every kind on and loses
    // those whose bit is clear: a mask without 0x100 switches kind 10 off.
    const int masked[][2] = {{8, 0x040}, {9, 0x080}, {10, 0x100}, {5, 0x001}, {6, 0x002}};
    for (const auto& k : masked)
        if (!(mask & k[1]))
            Filt_SetKind(w, s, k[0], 0);
    for (int k : {31, 15, 16, 18, 20, 19, 21, 29, 27, 28, 30, 24, 25, 36, 37})
        Filt_SetKind(w, s, k, 0);
    Filt_SetKind(w, s, 23, 1);
}

void setState(Workspace* w, TrimContext* c, int n)
{
    // Stored before the branches because buildToolBar reads the step to choose its entries. Some
    // transitions write the step directly instead, and so skip the work done below.
    w->command->step = n;
    if (n == kTrimStateFirst) {
        resetModes(w);
        freeCutter(w, c, true);
        c->misses = 0;
        Filt_ResetIterator(w, c->snapFilter);
        buildToolBar(w);
    } else if (n <= kTrimStateLine) {
        Filt_ResetIterator(w, c->snapFilter);
    } else if (n == kTrimStatePick) {
        Filt_ResetIterator(w, c->trimFilter);
        drawCutter(w, c, 4);
        buildToolBar(w);
    }
}

// Must alternate with restoreAttrAndSnap: a second call without a restore between them would save
// the hairline values as the user's own attribute. The cutter's items are made while these values
// are current.
void saveAndHairline(Workspace* w, TrimContext* c)
{
    c->savedSnap = Snap_IsObjectSnapOn(w);
    c->savedAttr = *w->drawAttr;
    w->drawAttr->aperture = -1;
    w->drawAttr->width = 0;
}

void restoreAttrAndSnap(Workspace* w, TrimContext* c)
{
    *w->drawAttr = c->savedAttr;
    // Needed because cutterReady switches object snap on whatever the user had chosen.
    Snap_Enable(w, c->savedSnap);
}

// (x, y), or where object snap put the cursor on an object of the snap filter.
GeomPoint snapped(Workspace* w, TrimContext* c, int32_t x, int32_t y)
{
    if (!Snap_IsObjectSnapOn(w))
        return GeomPoint{x, y};
    // The pick reports its snap position through the view's cursor, so the cursor is set to the
    // raw point first and read back only after a successful pick.
    w->view->cursorX = x;
    w->view->cursorY = y;
    Filt_ResetIterator(w, c->snapFilter);
    if (!Edit_PickAtPoint(w, x, y, c->snapFilter, 0))
        return GeomPoint{x, y};
    return GeomPoint{w->view->cursorX, w->view->cursorY};
}

void warn(Workspace* w, int32_t id, int number)
{
    if (!macroPlays(w))
        Ui_WarningBox(w, Msg_GetText(kMsgTrim, number), title(id));
}

void countMisses(Workspace* w, TrimContext* c, int32_t id, bool trimmed)
{
    // Two misses followed by a trim start the count again; a third miss in a row warns and also
    // resets it. While a macro plays, the short-circuit keeps misses from being counted at all. A
    // window counts as one pick, however many lines it holds.
    if (trimmed) {
        c->misses = 0;
    } else if (!macroPlays(w) && ++c->misses >= 3) {
        warn(w, id, 15);
        c->misses = 0;
    }
}

void cutterReady(Workspace* w, TrimContext* c)
{
    Snap_Enable(w, 1);
    setState(w, c, kTrimStatePick);
}

// Draws nothing itself: the new arc appears when cutterReady enters the pick state. Swapping start
// and end selects the other part of the same circle, which is how the callers choose a side.
void replaceArc(Workspace* w, TrimContext* c, GeomPoint centre, int32_t r, GeomPoint start, GeomPoint end)
{
    freeCutter(w, c, true);
    c->arc = Item_NewArc(centre.x, centre.y, r, start.x, start.y, end.x, end.y, w->drawAttr);
}

// The arc through the three points, running from the first to the second point through the third.
void arcThrough(Workspace* w, TrimContext* c, GeomPoint p1, GeomPoint p2, GeomPoint p3)
{
    GeomPoint centre = {};
    int32_t r = 0;
    Geom_CircleThrough3Points(p1, p2, p3, &centre, &r);
    // The side of p1-p2 on which p3 lies decides the order of the ends, so that the arc taken is
    // the part of the circle holding p3.
    if (Geom_Side(p3, p1, p2) <= 0)
        replaceArc(w, c, centre, r, p1, p2);
    else
        replaceArc(w, c, centre, r, p2, p1);
}

// The two-point arc: its circle passes through both points and the second point's reflection
// across the horizontal (dy >= dx) or vertical line through the first; with the points on one
// axis-parallel line, the circle on them as diameter.
void arcByTwoPoints(Workspace* w, TrimContext* c, GeomPoint p1, GeomPoint p2)
{
    // Taken in 64 bits because the difference of two 32-bit coordinates can overflow: 2000000000
    // minus -2000000000 is 4000000000.
    const int64_t dx = std::llabs(int64_t{p2.x} - p1.x), dy = std::llabs(int64_t{p2.y} - p1.y);
    GeomPoint centre = {};
    int32_t r = 0;
    // True when exactly one difference is zero. Both being zero does not get here, since
    // secondPoint ignores a point equal to the first.
    if ((dx == 0) != (dy == 0)) {
        Geom_CircleOnDiameter(p1, p2, &centre, &r);
    } else {
        // The reflection puts the centre on the axis through p1. With p1 (0, 0) and p2 (20, 40),
        // dy is the larger, the reflection is (20, -40), and the circle has centre (50, 0) and
        // radius 50. With p2 (40, 20) the reflection is (-40, 20) and the centre (0, 50).
        const GeomPoint mirrored = dy >= dx ? GeomPoint{p2.x, Geom_Narrow(2 * int64_t{p1.y} - p2.y)}
                                            : GeomPoint{Geom_Narrow(2 * int64_t{p1.x} - p2.x), p2.y};
        Geom_CircleThrough3Points(p1, p2, mirrored, &centre, &r);
    }
    if (Geom_Side(p2, p1, centre) <= 0)
        replaceArc(w, c, centre, r, p1, p2);
    else
        replaceArc(w, c, centre, r, p2, p1);
}

void firstPoint(Workspace* w, TrimContext* c, GeomPoint p)
{
    setPoint(w, p);
    if (c->commandId != kTrimCmdLine) {
        c->first = p;
        w->command->step = kTrimStateSecond;
        Filt_ResetIterator(w, c->snapFilter);
        return;
    }
    // The list belongs to the context from here on and is released by freeCutter.
    c->line = Node_NewList();
    Vtx_Append(c->line, p.x, p.y, 0);
    w->command->step = kTrimStateLine;
    Filt_ResetIterator(w, c->snapFilter);
    Cmd_OfferStepUndo(w);
    // Remembers whether the push succeeded, so that a group that was never pushed is not popped
    // later.
    c->tagPushed = Undo_PushTag(w, 1) != 0;
}

void secondPoint(Workspace* w, TrimContext* c, GeomPoint p)
{
    // A repeated point is ignored and the state stays, which keeps a circle from getting radius
    // zero.
    const GeomPoint at = currentPoint(w);
    if (p.x == at.x && p.y == at.y)
        return;
    if (c->commandId == kTrimCmdCircle) {
        freeCutter(w, c, true);
        c->circle = Item_NewCircle(c->first.x, c->first.y, Geom_Distance(c->first.x, c->first.y, p.x, p.y), w->drawAttr);
        cutterReady(w, c);
    } else if (c->commandId == kTrimCmdArc2) {
        arcByTwoPoints(w, c, c->first, p);
        cutterReady(w, c);
    } else {
        c->second = p;
        setPoint(w, p);
        setState(w, c, kTrimStateThird);
    }
}

void thirdPoint(Workspace* w, TrimContext* c, GeomPoint p)
{
    c->third = p;
    if (c->commandId == kTrimCmdArc) {
        // The second point fixes both radius and start; the third gives only a direction. With
        // centre (0, 0), second point (50, 0) and third (0, 80), the arc ends at (0, 50).
        const int32_t r = Geom_Distance(c->first.x, c->first.y, c->second.x, c->second.y);
        GeomPoint end = {};
        Geom_PointTowards(p.x, p.y, c->first.x, c->first.y, r, &end);
        replaceArc(w, c, c->first, r, c->second, end);
    } else {
        arcThrough(w, c, c->first, c->second, p);
    }
    cutterReady(w, c);
}

void lineVertex(Workspace* w, TrimContext* c, GeomPoint p)
{
    // A repeated point would add a segment of no length. The comparison relies on point1 being the
    // line's last vertex, which undoVertex maintains too.
    const GeomPoint at = currentPoint(w);
    if (p.x == at.x && p.y == at.y)
        return;
    setPoint(w, p);
    Vtx_Append(c->line, p.x, p.y, 0);
    drawCutter(w, c, 4);
}

// The cutting line's own undo off, and its undo group popped.
void endLineUndo(Workspace* w, TrimContext* c)
{
    // Has to run on every way out of the line state: finishing, ending, or taking back the last
    // vertex. Clearing the flag keeps the group from being popped twice.
    Cmd_WithdrawStepUndo(w);
    if (c->tagPushed)
        Undo_PopTag(w);
    c->tagPushed = 0;
}

void trimAtPoint(Workspace* w, TrimContext* c, GeomPoint p)
{
    setPoint(w, p);
    const int32_t range = Snap_RangeWorld(w);
    Geom_BoxAroundPoint(&c->pickBox, p.x, p.y, range);
    // A box the cutter runs through could meet the stretches on both sides of a cut, and the pick
    // would not say which one to remove. Such a pick neither counts as a miss nor resets the
    // count.
    if (!Trim_CutterClearOfBox(w, c->pickBox)) {
        warn(w, c->commandId, 16);
        return;
    }
    bool trimmed = false;
    if (SelItem* item = Pick_FindAtPoint(w, p.x, p.y, range, c->trimFilter)) {
        // Trim_TrimSelected takes its line from the first selected item and empties the selection
        // before it returns, so nothing is left over for the next pick.
        SelList_Append(Sel_CurrentList(w), item);
        trimmed = Trim_TrimSelected(w, c->pickBox) != 0;
    }
    Filt_ResetIterator(w, c->trimFilter);
    countMisses(w, c, c->commandId, trimmed);
}

// Every line crossing the window, one line at a time: its segment items go into the selection
// together and the window is the pick box.
void trimInWindow(Workspace* w, TrimContext* c, GeomPoint p)
{
    // The first corner is still in point1, so the box has to be made before setPoint overwrites
    // it.
    c->pickBox = Geom_MakeBox(currentPoint(w), p);
    setPoint(w, p);
    // Set before the tests below, so that a refused window also leaves the command waiting for a
    // new first corner.
    w->command->step = kTrimStateWindow1;
    if (!Trim_CutterClearOfBox(w, c->pickBox)) {
        warn(w, c->commandId, 16);
        return;
    }
    const Box& b = c->pickBox;
    SelList* found = Pick_CollectInWindowEx(w, b.xmin, b.ymin, b.xmax, b.ymax, 1, 0, c->trimFilter);
    SelList* sel = Sel_CurrentList(w);
    int lines = 0;
    while (found && found->first) {
        // All picked segments of one line must go in one call, because a trim deletes the line and
        // items left in the list would refer to its old vertices. The first item always matches
        // itself, so each pass shortens the list and the loop ends. Three segments of one line and
        // one of another take two passes.
        const void* line = found->first->data[1];
        for (SelItem* s = found->first; s;) {
            // Read before the move, which changes the item's link.
            SelItem* next = s->next;
            if (s->data[1] == line) {
                SelList_Unlink(found, s);
                s->next = nullptr;
                SelList_Append(sel, s);
            }
            s = next;
        }
        lines += Trim_TrimSelected(w, c->pickBox);
    }
    SelList_FreeList(found);
    Filt_ResetIterator(w, c->trimFilter);
    countMisses(w, c, c->commandId, lines > 0);
}

void point(Workspace* w, TrimContext* c, int32_t x, int32_t y)
{
    const int state = stateOf(w);
    if (state <= kTrimStateLine) {
        const GeomPoint p = snapped(w, c, x, y);
        if (state == kTrimStateFirst)
            firstPoint(w, c, p);
        else if (state == kTrimStateSecond)
            secondPoint(w, c, p);
        else if (state == kTrimStateThird)
            thirdPoint(w, c, p);
        else
            lineVertex(w, c, p);
        return;
    }
    // Picks and window corners use the raw position, even though cutterReady has switched object
    // snap on.
    const GeomPoint p{x, y};
    if (state == kTrimStatePick) {
        trimAtPoint(w, c, p);
    } else if (state == kTrimStateWindow1) {
        setPoint(w, p);
        w->command->step = kTrimStateWindow2;
    } else {
        trimInWindow(w, c, p);
    }
}

void start(Workspace* w, int32_t id)
{
    w->command->done = 0;
    TrimContext* c = makeContext(w);
    // With done set, Trim_Command removes the rubber band and shows no prompt.
    if (!c) {
        w->command->done = 1;
        return;
    }
    c->commandId = id;
    // Both filters must exist before setState, which resets the snap filter's iterator.
    // Trim_FreeContext releases them.
    c->snapFilter = Filt_New(w);
    c->trimFilter = Filt_New(w);
    setUpFilters(w, c);
    setState(w, c, kTrimStateFirst);
    saveAndHairline(w, c);
    buildToolBar(w);
}

void end(Workspace* w, TrimContext* c)
{
    if (stateOf(w) == kTrimStateLine)
        endLineUndo(w, c);
    resetModes(w);
    // Erased before the attribute is restored, since drawCutter draws a cutting line with the
    // current attribute and must erase it with the one it was drawn in. Trim_FreeContext comes
    // later because it erases nothing and takes the saved values with it.
    freeCutter(w, c, true);
    restoreAttrAndSnap(w, c);
    Edit_Services().restoreToolBar(w);
    Trim_FreeContext(w);
    SelList_ReleasePool();
    w->command->done = 1;
}

// Goes one state back during construction, but finishes a cutting line. From the pick state or the
// first window corner it discards the cutter and starts a new one; only in the first state does it
// end the command.
void back(Workspace* w, TrimContext* c)
{
    switch (stateOf(w)) {
    case kTrimStateFirst: end(w, c); break;
    case kTrimStateSecond: setState(w, c, kTrimStateFirst); break;
    case kTrimStateThird: setState(w, c, kTrimStateSecond); break;
    case kTrimStateLine:
        endLineUndo(w, c);
        cutterReady(w, c);
        break;
    case kTrimStateWindow2: w->command->step = kTrimStateWindow1; break;
    default: setState(w, c, kTrimStateFirst); break;
    }
}

// The cutting line's last vertex taken back; without vertices the command starts over.
void undoVertex(Workspace* w, TrimContext* c)
{
    if (stateOf(w) != kTrimStateLine || !c->line)
        return;
    // Erased while the vertex is still in the list; afterwards the last segment could no longer be
    // drawn over.
    drawCutter(w, c, 6);
    Vtx_Remove(c->line, Vtx_Last(c->line), 0);
    if (const Vertex* last = Vtx_Last(c->line)) {
        // With vertices A, B and C, taking back C makes B the point from which the rubber band and
        // the repeated-point test continue.
        w->command->point1 = WsXY{last->x, last->y};
        drawCutter(w, c, 4);
        return;
    }
    endLineUndo(w, c);
    setState(w, c, kTrimStateFirst);
}

void suspend(Workspace* w, TrimContext* c)
{
    c->groupWasOn = (w->view->cursorMode & kEditModeGroup) != 0;
    // Only the undo group is popped; the offer of step undo stays, and resume pushes the group
    // again. The cleared flag keeps an end during the suspension from popping a group that is not
    // the command's.
    if (stateOf(w) == kTrimStateLine && c->tagPushed) {
        Undo_PopTag(w);
        c->tagPushed = 0;
    }
    restoreAttrAndSnap(w, c);
}

void resume(Workspace* w, TrimContext* c)
{
    // Read before resetModes, which switches group mode off. It chooses between single picks and
    // windows: on, the pick state becomes the first window corner; off, either window state falls
    // back to the pick state.
    const bool group = (w->view->cursorMode & kEditModeGroup) != 0;
    saveAndHairline(w, c);
    resetModes(w);
    const int state = stateOf(w);
    if (state == kTrimStateLine) {
        c->tagPushed = Undo_PushTag(w, 1) != 0;
    } else if (state == kTrimStatePick && group) {
        EditSel_GroupModeOn(w);
        w->command->step = kTrimStateWindow1;
    } else if (state == kTrimStateWindow1 || state == kTrimStateWindow2) {
        if (group)
            EditSel_GroupModeOn(w);
        else
            w->command->step = kTrimStatePick;
    }
    // Repeated because layers, D-code text and edit mask may have changed during the suspension.
    setUpFilters(w, c);
    drawCutter(w, c, 4);
}

void step(Workspace* w, TrimContext* c, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventPoint: point(w, c, x, y); break;
    case kCmdEventEnd: end(w, c); break;
    case kCmdEventBack: back(w, c); break;
    case kCmdEventSuspend: suspend(w, c); break;
    case kCmdEventResume: resume(w, c); break;
    case kCmdEventUndo: undoVertex(w, c); break;
    default: break;
    }
}

} // namespace

void Trim_Command(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t commandId)
{
    if (commandId < kTrimCmdLine || commandId > kTrimCmdArc2 || !w || !w->command || !w->view || !w->drawAttr ||
        !Sel_CurrentList(w))
        return;
    // Paired with Cur_Show at the end; a return between the two would leave the cursor hidden.
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        // A context left from an earlier command is freed first, since makeContext overwrites the
        // pointer without looking at it.
        Trim_FreeContext(w);
        start(w, commandId);
    } else if (TrimContext* c = contextOf(w)) {
        step(w, c, x, y, event);
    }
    // An end event has freed the context by now, so only the command block is consulted here.
    if (w->command->done || event == kCmdEventSuspend) {
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    } else {
        rubberBand(w, commandId);
        prompt(w, commandId);
    }
    Cur_Show(w);
}

void Trim_RegisterCommands()
{
    for (int32_t id = kTrimCmdLine; id <= kTrimCmdArc2; ++id)
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route) {
            Trim_Command(w, x, y, event, route.id);
        });
}
