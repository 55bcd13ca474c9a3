// The Point-Point and Object-Object commands of Info > Measure.
#include "picking/meas_cmd.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/inp_services.h"
#include "picking/internal/inp_state.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "model/aperture_base.h"

namespace {

// Runs the two interactive measuring commands as small state machines over a step counter and two
// points in the command block. Each event enters through `runEvent`, which calls the handler from
// that command's table and then picks the prompt from the step the handler left behind.
// Point-Point draws its figure in exclusive-or mode, so the stored points and step must always
// match what is on screen. Object-Object keeps its picked items in the current editor's selection
// list, with the run state holding plain pointers into that list. Both commands finish by setting
// `done`, which stops further prompts.
constexpr int kModeNormal = 0;
constexpr int kModeHighlight = 4;
constexpr int kModeXor = 8;
constexpr int32_t kCustomApertureEditor = 2;

// The run's state in the workspace's input record.
MeasState& runOf(Workspace* w) { return Inp_State(w)->measure; }

void showPrompt(Workspace* w, int number)
{
    const char* text = Msg_GetText(kMeasMsgModule, number);
    Inp_Services().measShowStatusText(w, text);
}

// Drawing the same mark again removes it, so a caller erases with exactly the coordinates it drew
// with.
void drawMark(Workspace* w, GeomPoint p)
{
    Inp_Services().measDrawPointMark(w, p, kModeXor);
}

void drawLine(Workspace* w, GeomPoint a, GeomPoint b)
{
    Inp_Services().measDrawLine(w, a, b, kModeXor);
}

void drawSelection(Workspace* w, SelList* list, int mode)
{
    Inp_Services().measDrawSelection(w, list, mode);
}

void toolBar(Workspace* w, int measuring)
{
    Inp_Services().measRebuildToolBar(w, measuring);
}

GeomPoint pointOf(const WsXY& p) { return GeomPoint{p.x, p.y}; }
WsXY xyOf(GeomPoint p) { return WsXY{p.x, p.y}; }
GeomPoint first(Workspace* w) { return pointOf(w->command->point1); }
GeomPoint second(Workspace* w) { return pointOf(w->command->point2); }

void rubberOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// The anchor is passed for both ends, so the line starts with zero length.
void measureLineFrom(Workspace* w, GeomPoint anchor) { Cur_SetRubberBand(w, &anchor, &anchor, kMeasLineShape); }

// The exclusive-or figure shown at a step: the first mark from step 1, the line and the second
// mark at step 2. Drawn twice it is gone.
void drawFigure(Workspace* w, int32_t step)
{
    if (step >= 1)
        drawMark(w, first(w));
    if (step >= 2) {
        drawLine(w, first(w), second(w));
        drawMark(w, second(w));
    }
}

void writePoints(Workspace* w) { Meas_ShowPoints(w, first(w), second(w), runOf(w).labelsOnly); }

void writeMeasuredPoints(Workspace* w) { Meas_ShowMeasuredPoints(w, first(w), second(w)); }

void finishPoints(Workspace* w)
{
    w->command->done = 1;
    toolBar(w, 0);
    Meas_CloseInfoBox(w);
}

// Moves step 0 to 1 to 2 and then stays at 2, where each further point replaces only the second
// one and the first stays as the anchor.
void pointAt(Workspace* w, GeomPoint p)
{
    WsCommandState* c = w->command;
    if (c->step == 0) {
        runOf(w).labelsOnly = 0;
        // Both points get the first pick, so the read-out at step 1 is computed from two equal
        // points instead of a stale second one.
        c->point1 = c->point2 = xyOf(p);
        drawMark(w, p);
        measureLineFrom(w, p);
        c->step = 1;
    } else if (c->step == 1) {
        c->point2 = xyOf(p);
        Cur_SetRubberBand(w, nullptr, &p, 0);
        drawLine(w, first(w), p);
        drawMark(w, p);
        c->step = 2;
    } else {
        // The old figure has to be erased before `point2` changes; afterwards its coordinates are
        // lost and the old line would stay on screen.
        drawFigure(w, 2);
        c->point2 = xyOf(p);
        drawFigure(w, 2);
    }
    if (c->step == 2)
        writeMeasuredPoints(w);
    else
        writePoints(w);
}

// Undoes one step: 2 goes back to 1 with the first mark kept and the line following the cursor
// again, 1 goes back to 0 with nothing drawn, and at 0 the command ends.
void backPoints(Workspace* w)
{
    WsCommandState* c = w->command;
    runOf(w).labelsOnly = 1;
    if (c->step == 0) {
        finishPoints(w);
        return;
    }
    if (c->step == 1) {
        rubberOff(w);
        drawMark(w, first(w));
        c->step = 0;
    } else {
        drawLine(w, first(w), second(w));
        drawMark(w, second(w));
        measureLineFrom(w, first(w));
        c->step = 1;
    }
    Meas_ClearLines(w, 0);
    Meas_ShowPoints(w, first(w), first(w), 1);
}

// Object-Object: the selection of the current editor.
SelList* selection(Workspace* w) { return w->view ? w->view->selections[w->editorMode & 7] : nullptr; }

// Redraws the items in normal mode while the list still holds them, then empties it. `first` and
// `second` point at items of this list, so they are reset here too and must not outlive it.
void dropSelection(Workspace* w)
{
    SelList* list = selection(w);
    if (list && !SelList_IsEmpty(list)) {
        drawSelection(w, list, kModeNormal);
        Sel_UnhighlightAll(list);
        SelList_Clear(list);
    }
    runOf(w).first = runOf(w).second = nullptr;
}

void setupFilter(Workspace* w)
{
    PickFilter* filter = runOf(w).filter;
    if (!filter)
        return;
    Meas_SetupFilter(w, filter);
    Filt_ResetIterator(w, filter);
}

// Forgets Object-Object's run: its picked items and filter (freed).
void forgetObjects(Workspace* w)
{
    MeasState& run = runOf(w);
    Filt_Free(w, run.filter);
    run.filter = nullptr;
    run.first = run.second = nullptr;
    run.savedSnap = 0;
}

void finishObjects(Workspace* w)
{
    dropSelection(w);
    rubberOff(w);
    w->command->done = 1;
    Meas_CloseInfoBox(w);
    // The saved snap switch must be restored before `forgetObjects`, which sets it to 0.
    Snap_Enable(w, runOf(w).savedSnap);
    forgetObjects(w);
}

int apertureType(const MeasDesc& d)
{
    if (d.cls == kMeasNone)
        return 0;
    return d.aperture ? d.aperture->GetType() : kApTypeRound;
}

// Picks into the current selection; the item (now the selection's) or null.
SelItem* pickInto(Workspace* w, GeomPoint p)
{
    SelList* list = selection(w);
    SelItem* item = Pick_FindAtPoint(w, p.x, p.y, Snap_RangeWorld(w), runOf(w).filter);
    if (!item || !list) {
        SelList_ReleaseItem(item);
        return nullptr;
    }
    // An object already in the list yields the list's own item and the new one is released. This
    // is what lets `secondPick` recognise a repeated object by comparing pointers.
    if (SelItem* same = Sel_FindItem(list, item)) {
        SelList_ReleaseItem(item);
        return same;
    }
    SelList_Append(list, item);
    Sel_HighlightItem(item);
    drawSelection(w, list, kModeHighlight);
    return item;
}

void measurePicked(Workspace* w)
{
    MeasDesc a{}, b{};
    // The single `&` makes both descriptions run even when the first fails, because the message
    // below needs the aperture type of each side.
    int usable = Meas_Describe(w, runOf(w).first, &a) & Meas_Describe(w, runOf(w).second, &b);
    GeomPoint p1{}, p2{};
    int32_t c = usable ? Meas_Clearance(&a, &b, &p1, &p2) : kMeasFar;
    if (c < kMeasFar) {
        Meas_ShowClearance(w, c, p1, p2);
        return;
    }
    Meas_ShowNotMeasurable(w, apertureType(a), apertureType(b), 0);
    rubberOff(w);
    // Back at step 1, the next point counts as another second pick against the same first object.
    // `run.second` stays set until then, and `secondPick` removes it from the selection.
    w->command->step = 1;
}

// Replaces the second object while the first stays selected. The previous second item is redrawn,
// unhighlighted and unlinked before the new pick, so the list never gathers more than the two
// measured objects.
void secondPick(Workspace* w, GeomPoint p)
{
    SelList* list = selection(w);
    MeasState& run = runOf(w);
    w->command->point2 = xyOf(p);
    if (run.second) {
        drawSelection(w, list, kModeNormal);
        Sel_UnhighlightItem(run.second);
        // Released only if it was really unlinked from this list, since the list is what holds the
        // item.
        if (SelList_Unlink(list, run.second))
            SelList_ReleaseItem(run.second);
        run.second = nullptr;
    }
    SelItem* item = pickInto(w, p);
    if (!item) {
        Meas_ClearLines(w, 0);
        rubberOff(w);
        w->command->step = 1;
        return;
    }
    if (item == run.first) {
        // The same object twice: nothing to measure; the next point measures from it again.
        Meas_ClearLines(w, 0);
        rubberOff(w);
        return;
    }
    run.second = item;
    measurePicked(w);
}

void objectPoint(Workspace* w, GeomPoint p)
{
    WsCommandState* c = w->command;
    // Counts 0 to 1 to 2 and holds at 2, so after a measurement further points keep choosing a new
    // second object.
    c->step = c->step < 2 ? c->step + 1 : 2;
    if (c->step == 2) {
        secondPick(w, p);
        return;
    }
    c->point1 = xyOf(p);
    dropSelection(w);
    runOf(w).first = pickInto(w, p);
    // A miss leaves the command waiting for a first object, so step 1 always means that `first` is
    // set.
    if (!runOf(w).first)
        c->step = 0;
}

// Unlike Point-Point, going back from step 1 or 2 drops both objects at once and returns to step
// 0.
void objectBack(Workspace* w)
{
    if (w->command->step == 0) {
        finishObjects(w);
        return;
    }
    dropSelection(w);
    rubberOff(w);
    w->command->step = 0;
    Meas_ClearLines(w, 0);
}

void startPoints(Workspace* w)
{
    // A box that is already open keeps its lines; only a newly opened one is filled with bare
    // labels.
    if (!Meas_InfoBox(w)->open) {
        Meas_OpenInfoBox(w, 2);
        runOf(w).labelsOnly = 1;
        Meas_ShowPoints(w, GeomPoint{}, GeomPoint{}, 1);
    }
    toolBar(w, 1);
}

// The second drawing in exclusive-or mode erases the figure. Step and points are left alone, so
// `resumePoints` can draw the same figure again.
void suspendPoints(Workspace* w)
{
    drawFigure(w, w->command->step);
    rubberOff(w);
}

void endPoints(Workspace* w)
{
    suspendPoints(w);
    finishPoints(w);
}

void resumePoints(Workspace* w)
{
    drawFigure(w, w->command->step);
    if (w->command->step == 1)
        measureLineFrom(w, first(w));
}

void startObjects(Workspace* w)
{
    // Must come first: it frees a filter left from an earlier run and clears `savedSnap`, which is
    // filled just below.
    forgetObjects(w);
    MeasState& run = runOf(w);
    run.savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    run.filter = Filt_New(w);
    setupFilter(w);
}

// The frame both commands share: the cursor hidden around the event, the step cleared at the
// start, and the prompt of the step after it (none once done).
struct EventHandlers {
    void (*start)(Workspace* w);
    void (*point)(Workspace* w, GeomPoint p);
    void (*back)(Workspace* w);
    void (*end)(Workspace* w);
    void (*suspend)(Workspace* w); // null: nothing
    void (*resume)(Workspace* w);  // null: nothing
    int promptBefore;              // catalogue numbers: before the first point, after it
    int promptAfter;
    bool promptOnSuspend;
};

// The step is read again after the handler has run, so the prompt fits the new state. For example,
// a first point that hits nothing leaves step 0 and shows `promptBefore` again.
void runEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const EventHandlers& h)
{
    if (!w || !w->command)
        return;
    WsCommandState* c = w->command;
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        c->step = 0;
        c->done = 0;
        h.start(w);
    } else if (event == kCmdEventPoint) {
        h.point(w, GeomPoint{x, y});
    } else if (event == kCmdEventBack) {
        h.back(w);
    } else if (event == kCmdEventEnd) {
        h.end(w);
    } else if (event == kCmdEventSuspend && h.suspend) {
        h.suspend(w);
    } else if (event == kCmdEventResume && h.resume) {
        h.resume(w);
    }
    if (!c->done && (event != kCmdEventSuspend || h.promptOnSuspend))
        showPrompt(w, c->step >= 1 ? h.promptAfter : h.promptBefore);
    Cur_Show(w);
}

} // namespace

void Meas_FollowCursor(Workspace* w, GeomPoint anchor, GeomPoint p)
{
    if (w)
        Meas_ShowPoints(w, anchor, p, runOf(w).labelsOnly);
}

// In the custom-aperture editor only the listed kinds are switched off and the rest of the filter
// stays as it was. Elsewhere every kind is switched on first and the exceptions then taken out, so
// that order matters.
void Meas_SetupFilter(Workspace* w, PickFilter* f)
{
    if (!f)
        return;
    if (w && w->editorMode == kCustomApertureEditor) {
        Filt_SetKind(w, f, 15, 0);
        Filt_SetKind(w, f, 16, 0);
        Filt_SetKinds18To21(w, f, 0);
        return;
    }
    Filt_LayersFromView(w, f);
    Filt_SetAllKinds(w, f, 1);
    static const int kOff[] = {31, 15, 16, 18, 19, 20, 21, 22, 23, 13, 33, 49, 50, 57, 58, 59, 60, 61, 63};
    for (int kind : kOff)
        Filt_SetKind(w, f, kind, 0);
}

void Meas_PointCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static const EventHandlers kPoints{startPoints,   pointAt,      backPoints, endPoints,
                                       suspendPoints, resumePoints, 3,          4,
                                       false};
    runEvent(w, x, y, event, kPoints);
}

void Meas_ObjectCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    // Suspending does nothing here, so the picked objects stay selected; resuming sets the filter
    // up anew from the layers of the view at that moment.
    static const EventHandlers kObjects{startObjects, objectPoint, objectBack, finishObjects, nullptr, setupFilter,
                                        5,            6,           true};
    runEvent(w, x, y, event, kObjects);
}

void Meas_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdMeasurePoints,
                            [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
                                Meas_PointCommand(w, x, y, event);
                            });
    Cmd_RegisterInteractive(kCmdMeasureObjects,
                            [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
                                Meas_ObjectCommand(w, x, y, event);
                            });
}
