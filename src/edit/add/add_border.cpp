// Add Border: the design's border outline drawn anew from picked points.
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_run.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/vertex.h"

using namespace add;

namespace {

// Draws a new board border from picked points and hands it to the design when the user finishes
// with Back. Add_Border receives the events and passes them to handlers that share the step (0
// before the first point, 1 after it), the vertex list and the stored point from which the rubber
// band starts. Leaving with End discards the list instead.
int& stepOf(Workspace* w) { return w->command->step; }
void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// The attribute is saved and set to width 0, aperture -1 (at the start and at every resume).
void saveAttr(Workspace* w)
{
    if (!w->drawAttr)
        return;
    runOf(w)->savedAttr = *w->drawAttr;
    w->drawAttr->width = 0;
    w->drawAttr->aperture = -1;
}

// The common exit of End and Back. It frees the list without storing it, so Back has to hand the
// outline over before calling this.
void borderEnd(Workspace* w)
{
    freeVertices(w);
    Disp_DrawBoardBorder(w, 0);
    w->command->done = 1;
    if (w->drawAttr)
        *w->drawAttr = runOf(w)->savedAttr;
    bandOff(w);
    restoreEditorToolbar(w);
    offerPointUndo(w, false);
}

// Back: the outline replaces the design's border when it closes with three points or more.
void borderBack(Workspace* w)
{
    AddRun* r = runOf(w);
    // With fewer than two points there is no list, and the design's border stays as it was.
    if (r->vertices) {
        Disp_DrawBoardBorder(w, 6);
        Dsn_SetBorderOutline(w, r->vertices);
        freeVertices(w);
        Disp_DrawBoardBorder(w, 0);
    }
    borderEnd(w);
}

void borderPoint(Workspace* w, GeomPoint p)
{
    if (stepOf(w) == 0) {
        Disp_DrawBoardBorder(w, 6);
        setFirst(w, p);
        rubberBand(w, 1, &p);
        offerPointUndo(w, true);
        stepOf(w) = 1;
        return;
    }
    // The first pick only stored its point; the second makes the list. Picks A, B, C leave no
    // list, then A-B, then A-B-C.
    SList* v = ensureVertices(w, firstPoint(w));
    Vtx_Append(v, p.x, p.y, 0);
    // The stored point moves on to the newest vertex, where the next edge starts.
    setFirst(w, p);
    drawLastEdge(w, 0);
    rubberBand(w, 1, &p);
}

void borderUndo(Workspace* w)
{
    AddRun* r = runOf(w);
    if (stepOf(w) != 1)
        return;
    if (!r->vertices) {
        stepOf(w) = 0;
        bandOff(w);
        return;
    }
    // The edge is erased while its end vertex is still in the list.
    drawLastEdge(w, 6);
    Vtx_Remove(r->vertices, Vtx_Last(r->vertices), 0);
    const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices));
    setFirst(w, last);
    // A single vertex is no outline: undo on A-B drops the list and keeps A as the stored point,
    // and one more undo returns to step 0.
    if (Vtx_ListCount(r->vertices) <= 1)
        freeVertices(w);
    Cur_MoveTo(w, last);
    rubberBand(w, 1, &last);
}

// While suspended with an outline begun, the design's border is kept aside (a transparent redraw
// would show it over the outline being drawn).
void borderSuspend(Workspace* w)
{
    offerPointUndo(w, false);
    bandOff(w);
    DesignData* d = Dsn_Of(w);
    // A second suspend must not overwrite the kept border with the null left in the design.
    if (stepOf(w) != 0 && d && !runOf(w)->detachedBorder) {
        runOf(w)->detachedBorder = d->border;
        d->border = nullptr;
    }
}

void borderResume(Workspace* w)
{
    AddRun* r = runOf(w);
    saveAttr(w);
    if (stepOf(w) != 0) {
        const GeomPoint first = firstPoint(w);
        rubberBand(w, 1, &first);
        offerPointUndo(w, true);
    }
    DesignData* d = Dsn_Of(w);
    // Put back only where the design has no border, so one set in the meantime is not overwritten.
    if (r->detachedBorder && d && !d->border) {
        d->border = r->detachedBorder;
        r->detachedBorder = nullptr;
    }
}

void borderPrompt(Workspace* w)
{
    const int n[] = {158, 106, stepOf(w) == 0 ? 109 : 118, 117, 0};
    promptOf(w, n);
}

} // namespace

void Add_Border(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        saveAttr(w);
        stepOf(w) = 0;
        w->command->done = 0;
        freeVertices(w);
        offerPointUndo(w, false);
        Add_ShowToolbar(w);
        break;
    case kCmdEventPoint: borderPoint(w, GeomPoint{x, y}); break;
    case kCmdEventBack: borderBack(w); break;
    case kCmdEventEnd: borderEnd(w); break;
    case kCmdEventUndo: borderUndo(w); break;
    case kCmdEventSuspend: borderSuspend(w); break;
    case kCmdEventResume: borderResume(w); break;
    default: break;
    }
    // No prompt once the command has ended or while it is suspended.
    if (!w->command->done && event != kCmdEventSuspend)
        borderPrompt(w);
    Cur_Show(w);
}
