// Add Polygon (Part, Symbol and Custom Aperture editors) and the macro-driven filled ellipse.
#include <cmath>
#include <cstdlib>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_poly.h"
#include "edit/add/internal/add_run.h"
#include "edit/shape/xf_poly_check.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

using namespace add;

namespace add {

// Turns clicked points, or a stored ellipse size, into filled polygon items. Add_Polygon
// dispatches the command's events: outlinePoint gathers vertices in the run state, and
// finishPolygon takes them over, closes them, has them oriented and checked, and creates the item.
// The ellipse needs two calls in order: Add_SetFilledEllipseSize stores the size, then a point
// event of Add_FilledEllipse places it. The command's step tells whether a first point is held.
// The pour commands share outlinePoint and outlineRubberBand. An outline whose orientation reads 0
// is refused here and left unchanged.
int orientOutline(SList* outline, int orientation)
{
    const int now = Item_OutlineOrientation(outline);
    if (now == 0)
        return 0;
    if (now != orientation)
        Vtx_Reverse(outline);
    return 1;
}

// The outline checked as a polygon of its own, outside the design and unrecorded: a crossing
// outline is reported (149/4 with the crossing point) and refused.
int outlineAcceptable(Workspace* w, const SList* outline)
{
    SList scratch{};
    const DrawAttr none{};
    Undo_PushTag(w, 0);
    // The trial gets a copy of the vertices, so the outline stays the caller's whatever the
    // result. When no trial item can be built, the answer is 0 without a report.
    Item* trial = Item_AddPolygonNoUndoIfValid(&scratch, Item_CopyVertices(outline), &none, 0);
    int ok = 0;
    if (trial) {
        GeomPoint at{};
        const int check = Xf_PolygonCheck(w, trial, &at);
        ok = check <= 0;
        if (!ok)
            Xf_ReportPolygonCheck(w, check, at);
        Item_FreeAll(&scratch);
    }
    Undo_PopTag(w);
    return ok;
}

// Takes over the outline: a refused one is freed here, so the caller must not touch it after the
// call, even when null comes back.
Item* addPolygon(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int orientation, int enter)
{
    if (!orientOutline(outline, orientation) || !outlineAcceptable(w, outline)) {
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    // Works on a copy, so the caller's attributes keep their width and aperture; other fill bits
    // are kept beside the filled one.
    DrawAttr a = *attr;
    a.fill |= kFillFilled;
    a.width = 0;
    a.aperture = -1;
    return Item_CreatePolygon(w, list, outline, &a, 0, kPolyPlain, nullptr, enter);
}

// Points of an ellipse centred on the origin, with the first point not repeated at the end. Width
// 1000, height 600 and step 90 give (500,0), (0,300), (-500,0), (0,-300). A negative step runs
// round the other way.
SList* ellipsePoints(int32_t width, int32_t height, int32_t step)
{
    if (width == 0 || height == 0 || step == 0)
        return nullptr;
    // Rounds up so that a step which does not divide 360 still covers the full turn: step 50 gives
    // 8 points, the last at 350 degrees, leaving a shorter closing edge.
    const int n = int(std::ceil(360.0 / std::abs(step)));
    const double a = width / 2.0, b = height / 2.0;
    SList* v = Node_NewList();
    for (int i = 0; i < n; ++i) {
        const double t = i * double(step) * M_PI / 180.0;
        Vtx_AppendExtend(v, int32_t(std::trunc(a * std::cos(t))), int32_t(std::trunc(b * std::sin(t))), 0);
    }
    return v;
}

// Returns 1 for the first point, which is only remembered, and 0 for later ones; the pour uses
// this to offer point undo once an outline has begun.
int outlinePoint(Workspace* w, GeomPoint p)
{
    if (w->command->step == 0) {
        setFirst(w, p);
        rubberBand(w, 1, &p);
        w->command->step = 1;
        return 1;
    }
    SList* v = ensureVertices(w, firstPoint(w));
    if (Vtx_AppendExtend(v, p.x, p.y, 0) >= 0)
        drawLastEdge(w, compositeMode(w));
    const GeomPoint last = Vtx_GetPoint(Vtx_Last(v)), first = Vtx_GetPoint(Vtx_First(v));
    rubberBand(w, 11, &last, &first);
    return 0;
}

// Rebuilds the rubber band after a suspend: from the last and first vertices when there are two or
// more, otherwise from the remembered first point.
void outlineRubberBand(Workspace* w)
{
    AddRun* r = runOf(w);
    if (Vtx_ListCount(r->vertices) >= 2) {
        const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices)), first = Vtx_GetPoint(Vtx_First(r->vertices));
        rubberBand(w, 11, &last, &first);
    } else if (w->command->step == 1) {
        const GeomPoint first = firstPoint(w);
        rubberBand(w, 1, &first);
    }
}

} // namespace add

namespace {

int& stepOf(Workspace* w) { return w->command->step; }

// The width that new items take in the current editor, or null when that editor has no attributes;
// callers must test it.
int32_t* widthSlot(Workspace* w)
{
    if (inEditor(w, kEditorSymbol))
        return w->symbolDrawAttr ? &w->symbolDrawAttr->width : nullptr;
    return w->drawAttr ? &w->drawAttr->width : nullptr;
}

void finishPolygon(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!r->vertices)
        return;
    SList* outline = r->vertices;
    // Detached before freeVertices runs, so that the clean-up of the run state does not reach the
    // outline still in use.
    r->vertices = nullptr;
    freeVertices(w);
    if (!PolyEng_CloseVertexList(outline)) {
        Vtx_FreeList(outline, 1);
        return;
    }
    int isDesign = 0;
    SList* list = beginCreate(w, &isDesign);
    Item* item = nullptr;
    if (inEditor(w, kEditorSymbol) && w->symbolDrawAttr) {
        // This branch does not go through addPolygon, so it repeats the orientation and crossing
        // checks and frees a refused outline itself.
        if (orientOutline(outline, 1) && outlineAcceptable(w, outline)) {
            LayerSpan span = *w->symbolDrawAttr;
            span.fill = 1;
            span.width = 0;
            item = Item_CreatePolygonSpan(w, list, outline, 0, kPolyPlain, &span);
        } else {
            Vtx_FreeList(outline, 1);
        }
    } else {
        const DrawAttr attr = w->drawAttr ? *w->drawAttr : DrawAttr{};
        item = addPolygon(w, list, outline, &attr, 1, isDesign);
    }
    finish(w, item);
}

void polygonEnd(Workspace* w)
{
    // An outline still being drawn is completed, not dropped, when the command ends.
    finishPolygon(w);
    w->command->done = 1;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    restoreEditorToolbar(w);
    if (int32_t* width = widthSlot(w))
        *width = runOf(w)->savedWidth;
}

void polygonResume(Workspace* w)
{
    outlineRubberBand(w);
    if (!inEditor(w, kEditorSymbol))
        if (int32_t* width = widthSlot(w))
            *width = 0;
}

void polygonPrompt(Workspace* w)
{
    const int n[] = {104, 106, stepOf(w) == 0 ? 109 : 118, 117, 0};
    promptOf(w, n);
}

} // namespace

void Add_Polygon(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        if (int32_t* width = widthSlot(w)) {
            // Kept for polygonEnd, which writes it back; in between, the width is held at 0.
            runOf(w)->savedWidth = *width;
            *width = 0;
        }
        stepOf(w) = 0;
        freeVertices(w);
        Add_ShowToolbar(w);
        break;
    case kCmdEventPoint: outlinePoint(w, GeomPoint{x, y}); break;
    case kCmdEventEnd: polygonEnd(w); break;
    case kCmdEventBack:
        // Back with no outline begun ends the command; otherwise it completes the polygon and
        // returns to step 0, ready for another.
        if (stepOf(w) == 0) {
            polygonEnd(w);
            break;
        }
        finishPolygon(w);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        stepOf(w) = 0;
        break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: polygonResume(w); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        polygonPrompt(w);
    Cur_Show(w);
}

int Add_SetFilledEllipseSize(Workspace* w, int32_t width, int32_t height, int32_t step)
{
    AddRun* r = runOf(w);
    if (!r)
        return 0;
    // Steps from 1 to 90 degrees in either direction are accepted, so an ellipse has at least 4
    // points.
    const bool valid = width > 0 && height > 0 && ((step >= 1 && step <= 90) || (step >= -90 && step <= -1));
    // Invalid input clears the earlier size too, and ellipseAt then takes the zero width as
    // nothing to place.
    r->ellipseWidth = valid ? width : 0;
    r->ellipseHeight = valid ? height : 0;
    r->ellipseStep = valid ? step : 0;
    return valid ? 1 : 0;
}

namespace {

void ellipseAt(Workspace* w, GeomPoint p)
{
    const AddRun* r = runOf(w);
    if (!r->ellipseWidth)
        return;
    SList* outline = ellipsePoints(r->ellipseWidth, r->ellipseHeight, r->ellipseStep);
    if (!outline || !PolyEng_CloseVertexList(outline)) {
        Vtx_FreeList(outline, 1);
        return;
    }
    // The points were built round the origin, so this shift puts the centre on the click.
    Item_MoveVertices(outline, p.x, p.y);
    int isDesign = 0;
    SList* list = beginCreate(w, &isDesign);
    Item* item = nullptr;
    if (inEditor(w, kEditorSymbol) && w->symbolDrawAttr) {
        LayerSpan span = *w->symbolDrawAttr;
        span.fill = 1;
        span.width = 0;
        item = Item_CreatePolygonSpan(w, list, outline, 0, kPolyPlain, &span);
    } else {
        const DrawAttr attr{w->drawAttr ? w->drawAttr->layer : nullptr, 0, kFillFilled, 0};
        // Item_CreatePolygon is skipped for an outline without orientation, which therefore has to
        // be freed here.
        if (orientOutline(outline, 1))
            item = Item_CreatePolygon(w, list, outline, &attr, 0, kPolyPlain, nullptr, isDesign);
        else
            Vtx_FreeList(outline, 1);
    }
    finish(w, item);
}

} // namespace

void Add_FilledEllipse(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command)
        return;
    switch (event) {
    case kCmdEventStart: w->command->done = 0; break;
    case kCmdEventEnd: w->command->done = 1; break;
    case kCmdEventPoint: ellipseAt(w, GeomPoint{x, y}); break;
    default: break;
    }
}
