// Voids cut into a solid polygon (by picked points or by a circle) and the design's border.
#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_poly.h"
#include "edit/add/internal/add_run.h"
#include "edit/select/edit_select.h"
#include "edit/shape/vtx_void.h"
#include "edit/shape/xf_poly_check.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

// Runs the two commands that cut a void: both first pick a polygon, then gather an outline, by
// clicked points or by a centre and a radius point, and end in voidFromOutline. There tryVoid
// tests the outline on a throwaway copy, and insertVoid puts it into the real polygon only if that
// passed. Between events the state lives in the command's step, in AddRun (filter, vertices, saved
// pen values) and in the current selection, which is what tells the chosen polygon. voidEnd must
// follow voidStart, since it restores the pen values and frees the filter.
constexpr int kMsgAddCommands = 148;

using namespace add;

namespace {

// Steps of the void commands.
constexpr int kVoidChoose = 0;
// The line command moves through 0, 1, 2 and the circle command through 0, 3, 4. The two prompt
// functions further down compare with the bare numbers, so new values must be carried over there.
constexpr int kVoidLineChosen = 1;
constexpr int kVoidLineDrawing = 2;
constexpr int kVoidCircleChosen = 3;
constexpr int kVoidCircleRadius = 4;

int& stepOf(Workspace* w) { return w->command->step; }

// The polygon being voided: the one item of the current selection.
Item* chosenPolygon(Workspace* w)
{
    const SelList* s = Sel_CurrentList(w);
    const SelItem* first = s ? s->first : nullptr;
    Item* item = first ? static_cast<Item*>(Sel_ItemObject(first)) : nullptr;
    // Read afresh from the selection on each call, so clearing the selection is what unchooses the
    // polygon; callers that need the item must take it before clearing.
    return item && Item_GetKind(item) == kItemPolygon ? item : nullptr;
}

void setUpFilter(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!r->filter)
        r->filter = Filt_New(w);
    PickFilter* f = r->filter;
    Filt_SetAllKinds(w, f, 0);
    Filt_LayersFromView(w, f);
    Filt_SetKind(w, f, 11, 1);
    Filt_SetKind(w, f, 35, 1);
    for (int kind : {1, 3, 4, 5, 6, 17})
        Filt_SetKind(w, f, kind, 0);
}

void voidStart(Workspace* w, bool line)
{
    AddRun* r = runOf(w);
    stepOf(w) = kVoidChoose;
    w->command->done = 0;
    warnAtStart(w);
    Add_ShowToolbar(w);
    setUpFilter(w);
    EditSel_ClearCurrent(w, 1);
    if (w->drawAttr) {
        r->savedWidth = w->drawAttr->width;
        r->savedAperture = w->drawAttr->aperture;
        w->drawAttr->width = 0;
        w->drawAttr->aperture = -1;
    }
    freeVertices(w);
    if (line)
        offerPointUndo(w, false);
}

void voidEnd(Workspace* w)
{
    AddRun* r = runOf(w);
    // The highlight is taken off while the selection still names the polygon; after the clearing
    // below it could no longer be found.
    if (Item* polygon = chosenPolygon(w))
        Disp_DrawObject(w, polygon, 0);
    freeVertices(w);
    w->command->done = 1;
    Cur_ResetMode(w);
    if (w->drawAttr) {
        w->drawAttr->width = r->savedWidth;
        w->drawAttr->aperture = r->savedAperture;
    }
    restoreEditorToolbar(w);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    EditSel_ClearCurrent(w, 1);
    offerPointUndo(w, false);
}

// The pick at step 0: a solid polygon is chosen (highlighted); a hatched or D-code filled one is
// refused with a warning; any other object silently.
void choosePolygon(Workspace* w, GeomPoint p, int nextStep)
{
    EditSel_ClearCurrent(w, 1);
    Filt_ResetIterator(w, runOf(w)->filter);
    if (!Edit_PickAtPoint(w, p.x, p.y, runOf(w)->filter, 1))
        return;
    Item* polygon = chosenPolygon(w);
    if (!polygon || polygon->poly.polyType != kPolyPlain) {
        EditSel_ClearCurrent(w, 1);
        if (polygon && !macroPlays(w))
            Ui_Warn(w, Msg_GetText(kMsgAddCommands, 126), Msg_GetText(kMsgAddCommands, 127));
        return;
    }
    Disp_DrawObject(w, polygon, 4);
    Cur_ResetMode(w);
    stepOf(w) = nextStep;
}

void deselect(Workspace* w)
{
    if (Item* polygon = chosenPolygon(w))
        Disp_DrawObject(w, polygon, 0);
    EditSel_ClearCurrent(w, 1);
    stepOf(w) = kVoidChoose;
}

// Tries the outline (taken over) as a new void of a copy of the polygon, unrecorded; reports the
// check's problem. 1 when it may be inserted.
int tryVoid(Workspace* w, Item* polygon, SList* outline)
{
    // Records are held off from here to Undo_PopTag; the function has no early return, so the two
    // calls stay paired.
    Undo_PushTag(w, 0);
    SList scratch{};
    Item* copy = Item_CopyOffset(w, polygon, &scratch, nullptr, 0, 0, 0);
    int result = 1;
    GeomPoint at = Vtx_GetPoint(Vtx_First(outline));
    if (!copy) {
        result = 0;
    } else {
        SList* voids = Item_GetPolyVoids(copy, 0);
        // The test uses up a copy of the ring, so the outline itself stays whole and with the
        // caller, who then inserts or frees it.
        SList* ring = Item_CopyVertices(outline);
        const DrawAttr none{};
        const bool oriented = voids && orientOutline(ring, -1);
        if (!oriented)
            Vtx_FreeList(ring, 1);
        if (!oriented || !Item_AddPolygonNoUndoIfValid(voids, ring, &none, 0)) {
            Xf_ReportPolygonCheck(w, kXfPolygonVoidCrosses, at);
            result = 0;
        } else {
            // The whole copy is checked with the new void in it; a positive result names the
            // problem, reported at the point the check was given.
            const int check = Xf_PolygonCheck(w, copy, &at);
            if (check > 0) {
                Xf_ReportPolygonCheck(w, check, at);
                result = 0;
            }
        }
        Item_FreeAll(&scratch);
    }
    Undo_PopTag(w);
    return result;
}

// Adds the outline (taken over) to the polygon's voids as one journalled insertion, merged with
// the voids it overlaps.
void insertVoid(Workspace* w, Item* polygon, SList* outline)
{
    Disp_DrawObject(w, polygon, 6);
    Undo_EndStep(w);
    SList* voids = Item_GetPolyVoids(polygon, 0);
    DrawAttr attr{};
    Item_GetDrawAttr(polygon, &attr);
    Item* tail = Item_Last(voids);
    orientOutline(outline, -1);
    Undo_PushTag(w, 0);
    Item* hole = Item_AddPolygonNoUndoIfValid(voids, outline, &attr, 0);
    Undo_PopTag(w);
    if (hole) {
        // The insertion was made with recording held off and is entered here by hand, before
        // Edit_MergeVoid changes the voids further, so that undo can take the changes back in
        // reverse order.
        Undo_Record(w, kUndoOpInserted, kUndoKindVoid, voids, hole, tail, nullptr);
        App_SetModified(w);
        Edit_MergeVoid(w, polygon, hole);
    }
    Disp_DrawObject(w, polygon, 4);
}

// The closed outline is tried and, when acceptable, inserted; a refused one is erased and freed.
void voidFromOutline(Workspace* w, SList* outline)
{
    Item* polygon = chosenPolygon(w);
    if (!polygon || !outline) {
        Vtx_FreeList(outline, 1);
        return;
    }
    const GeomPoint first = Vtx_GetPoint(Vtx_First(outline)), last = Vtx_GetPoint(Vtx_Last(outline));
    // An open outline gets its first point again at the end: (0,0), (10,0), (10,10) becomes four
    // points ending at (0,0). One that is already closed stays as it is.
    if (first.x != last.x || first.y != last.y)
        Vtx_Append(outline, first.x, first.y, 0);
    // insertVoid takes the outline over, so it must not be freed on that path; only a refused one
    // is freed here.
    if (tryVoid(w, polygon, outline)) {
        insertVoid(w, polygon, outline);
        return;
    }
    Disp_DrawLineCurrentAttr(w, outline, 6);
    Vtx_FreeList(outline, 1);
}

void lineVoidPoint(Workspace* w, GeomPoint p)
{
    switch (stepOf(w)) {
    case kVoidChoose: choosePolygon(w, p, kVoidLineChosen); break;
    case kVoidLineChosen:
        setFirst(w, p);
        rubberBand(w, 1, &p);
        offerPointUndo(w, true);
        stepOf(w) = kVoidLineDrawing;
        break;
    case kVoidLineDrawing: {
        // The vertex list is made only at the second click and starts with the first point, so a
        // lone first click leaves it null, a case that Undo and Back both test.
        SList* v = ensureVertices(w, firstPoint(w));
        Vtx_Append(v, p.x, p.y, 0);
        setSecond(w, p);
        drawLastEdge(w, 0);
        const GeomPoint first = Vtx_GetPoint(Vtx_First(v));
        rubberBand(w, 11, &p, &first);
        break;
    }
    default: break;
    }
}

void lineVoidBack(Workspace* w)
{
    switch (stepOf(w)) {
    case kVoidLineDrawing: {
        AddRun* r = runOf(w);
        SList* outline = r->vertices;
        // Detached before freeVertices, which would otherwise free the outline that
        // voidFromOutline is about to take over. With a single point clicked there is no outline,
        // and the step just goes back.
        r->vertices = nullptr;
        freeVertices(w);
        if (outline)
            voidFromOutline(w, outline);
        Cur_ResetMode(w);
        offerPointUndo(w, false);
        // The polygon stays chosen, so a further void can be drawn at once; the next Back
        // deselects it and one more ends the command.
        stepOf(w) = kVoidLineChosen;
        break;
    }
    case kVoidLineChosen: deselect(w); break;
    default: voidEnd(w); break;
    }
}

void lineVoidUndo(Workspace* w)
{
    AddRun* r = runOf(w);
    if (stepOf(w) == kVoidLineChosen) {
        freeVertices(w);
        deselect(w);
        return;
    }
    if (stepOf(w) != kVoidLineDrawing)
        return;
    if (!r->vertices) {
        stepOf(w) = kVoidLineChosen;
        Cur_ResetMode(w);
        return;
    }
    drawLastEdge(w, 6);
    Vtx_Remove(r->vertices, Vtx_Last(r->vertices), 0);
    const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices));
    setSecond(w, last);
    // With points A and B, undoing B leaves one vertex: the list is dropped and A becomes the lone
    // first point again. With A, B and C, undoing C keeps A and B, and the band runs from B with A
    // as closing point.
    if (Vtx_ListCount(r->vertices) <= 1) {
        freeVertices(w);
        setFirst(w, last);
        rubberBand(w, 1, &last);
    } else {
        const GeomPoint first = Vtx_GetPoint(Vtx_First(r->vertices));
        rubberBand(w, 11, &last, &first);
    }
}

void voidSuspend(Workspace* w, bool line)
{
    AddRun* r = runOf(w);
    r->kept[0] = firstPoint(w);
    r->kept[1] = secondPoint(w);
    Cur_ResetMode(w);
    if (line)
        offerPointUndo(w, false);
}

void voidResume(Workspace* w, bool line)
{
    AddRun* r = runOf(w);
    setFirst(w, r->kept[0]);
    setSecond(w, r->kept[1]);
    if (line && stepOf(w) == kVoidLineDrawing) {
        if (r->vertices) {
            const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices)), first = Vtx_GetPoint(Vtx_First(r->vertices));
            rubberBand(w, 11, &last, &first);
        } else {
            rubberBand(w, 1, &r->kept[0]);
        }
    } else if (!line && stepOf(w) == kVoidCircleRadius) {
        rubberBand(w, 3, &r->kept[0]);
    }
    // The view's layers may have changed during the suspension, so the filter takes them again.
    if (r->filter)
        Filt_LayersFromView(w, r->filter);
    if (line && stepOf(w) != kVoidChoose)
        offerPointUndo(w, true);
}

void showAlone(Workspace* w, int number)
{
    std::strncpy(runOf(w)->prompt, Msg_GetText(kMsgAddCommands, number), sizeof runOf(w)->prompt - 1);
    showPromptText(w, runOf(w)->prompt);
}

void lineVoidPrompt(Workspace* w) { showAlone(w, stepOf(w) == 0 ? 131 : stepOf(w) == 1 ? 132 : 133); }
void circleVoidPrompt(Workspace* w) { showAlone(w, stepOf(w) == 0 ? 128 : stepOf(w) == 3 ? 129 : 130); }

} // namespace

void Add_PolygonVoidLine(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    // The cursor is hidden while the handlers draw and shown again at the end; the switch has no
    // return, so the pair is completed for every event.
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: voidStart(w, true); break;
    case kCmdEventPoint: lineVoidPoint(w, GeomPoint{x, y}); break;
    case kCmdEventBack: lineVoidBack(w); break;
    case kCmdEventEnd: voidEnd(w); break;
    case kCmdEventUndo: lineVoidUndo(w); break;
    case kCmdEventSuspend: voidSuspend(w, true); break;
    case kCmdEventResume: voidResume(w, true); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        lineVoidPrompt(w);
    Cur_Show(w);
}

namespace {

void circleVoidPoint(Workspace* w, GeomPoint p)
{
    switch (stepOf(w)) {
    case kVoidChoose: choosePolygon(w, p, kVoidCircleChosen); break;
    case kVoidCircleChosen:
        setFirst(w, p);
        rubberBand(w, 3, &p);
        stepOf(w) = kVoidCircleRadius;
        break;
    case kVoidCircleRadius: {
        const GeomPoint c = firstPoint(w);
        if (c.x != p.x || c.y != p.y) {
            SList* outline = Node_NewList();
            // Start and end are the same point p around centre c, which asks for the full circle,
            // cut into chords by the angle setting.
            PolyEng_ArcToChords(p, p, c, w->settings->secondAngle, 0, outline);
            Vtx_Append(outline, p.x, p.y, 0);
            voidFromOutline(w, outline);
            App_SetModified(w);
        }
        Cur_ResetMode(w);
        stepOf(w) = kVoidCircleChosen;
        break;
    }
    default: break;
    }
}

// Each Back undoes one stage, 4 to 3, then 3 to 0, and from 0 it ends the command; a finished void
// also leaves stage 3.
void circleVoidBack(Workspace* w)
{
    switch (stepOf(w)) {
    case kVoidCircleRadius:
        Cur_ResetMode(w);
        stepOf(w) = kVoidCircleChosen;
        break;
    case kVoidCircleChosen: deselect(w); break;
    default: voidEnd(w); break;
    }
}

} // namespace

void Add_PolygonVoidCircle(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: voidStart(w, false); break;
    case kCmdEventPoint: circleVoidPoint(w, GeomPoint{x, y}); break;
    case kCmdEventBack: circleVoidBack(w); break;
    case kCmdEventEnd: voidEnd(w); break;
    // False leaves out the point undo, which this command does not offer; it has no kCmdEventUndo
    // case either.
    case kCmdEventSuspend: voidSuspend(w, false); break;
    case kCmdEventResume: voidResume(w, false); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        circleVoidPrompt(w);
    Cur_Show(w);
}
