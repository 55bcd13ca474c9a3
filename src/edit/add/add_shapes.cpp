// The drawn shapes: Line, Rectangle, Circle (centre-radius, three points) and Arc (centre-angle,
// three points, two points).
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_run.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"

using namespace add;

namespace {

// Turns picks in the drawing into lines, rectangles, circles and arcs. Each command is one entry
// point called once per event; `command->step` tells how many picks are kept, and firstPoint and
// secondPoint give them back on later calls. An entry point hides the cursor through running, acts
// on the event, and ends in leave, which prompts and shows the cursor again. The line command
// collects its own vertex list and attribute snapshot. The other shapes share shapeCommon, and the
// round ones also roundShapeCommand, which takes the maker and the prompt as functions.
constexpr int32_t kRbOff = 0;
constexpr int32_t kRbLine = 1;
constexpr int32_t kRbBox = 2;
constexpr int32_t kRbCircle = 3;
constexpr int32_t kRbDiameter = 4;
constexpr int32_t kRbCircle3 = 5;
constexpr int32_t kRbArcStart = 6;
constexpr int32_t kRbHalfCircle = 7;
constexpr int32_t kRbArc3 = 8;
constexpr int32_t kRbArc2 = 9;
constexpr int32_t kRbRadius = 32;

// Returned by reference so that callers can assign, raise and lower the step in place.
// `w->command` must not be null; running has checked it for the entry points.
int& stepOf(Workspace* w) { return w->command->step; }

// Without a cursor state there is no flag to set, and the call does nothing.
void ghost(Workspace* w, bool on)
{
    if (CursorState* s = Cur_State(w))
        s->flashPreview = on ? 1 : 0;
}

void bandOff(Workspace* w) { rubberBand(w, kRbOff, nullptr); }

// rubberBand takes its anchor by address, so the point is copied to a local first. setFirst has to
// come before this call, or the band hangs on the previous pick.
void band(Workspace* w, int32_t shape)
{
    const GeomPoint a = firstPoint(w);
    rubberBand(w, shape, &a);
}

void band2(Workspace* w, int32_t shape)
{
    const GeomPoint a = firstPoint(w), b = secondPoint(w);
    rubberBand(w, shape, &a, &b);
}

// The end of a shape command: rubber band and ghost off, the editor's tool bar back, done.
void endCommand(Workspace* w)
{
    bandOff(w);
    ghost(w, false);
    restoreEditorToolbar(w);
    w->command->done = 1;
}

// Whether the attribute of a line changed since its snapshot (the editor's adjustment included).
bool attrChanged(Workspace* w, const AddRun* r)
{
    // Read with the same `true` as in takeSnapshot, so that like is compared with like.
    const DrawAttr now = shapeAttr(w, true);
    const DrawAttr& s = r->snapshot;
    if (now.layer != s.layer || now.aperture != s.aperture || now.fill != s.fill || now.width != s.width)
        return true;
    // Outside the symbol editor, or without a symbol attribute, the span snapshot has no say in
    // the result.
    if (!inEditor(w, kEditorSymbol) || !w->symbolDrawAttr)
        return false;
    const LayerSpan& a = *w->symbolDrawAttr;
    const LayerSpan& b = r->spanSnapshot;
    return a.mode != b.mode || a.type != b.type || a.layer != b.layer || a.aperture != b.aperture ||
           a.fill != b.fill || a.width != b.width;
}

// The snapshot is more than a mark to compare against: finishLine gives it to the item it makes.
void takeSnapshot(Workspace* w, bool withSpan)
{
    AddRun* r = runOf(w);
    r->snapshot = shapeAttr(w, true);
    if (withSpan && w->symbolDrawAttr)
        r->spanSnapshot = *w->symbolDrawAttr;
}

// The line so far becomes a LINE item with the snapshot; the vertex list goes to the item.
void finishLine(Workspace* w)
{
    AddRun* r = runOf(w);
    // The list is first made at the second pick, so a line with one point or none leaves no item
    // behind.
    if (!r->vertices)
        return;
    SList* v = r->vertices;
    // The field has to be null before freeVertices runs; otherwise the list would be freed while
    // `v` still points to it.
    r->vertices = nullptr;
    freeVertices(w); // clears the drawn-outline pointer; the list itself went to v
    createLine(w, v, &r->snapshot, &r->spanSnapshot);
}

// Takes back the last pick of a running line. With vertices A, B, C the first undo removes C and
// goes on from B. The second removes B and, as A alone is no line, frees the list but keeps A as
// the start. The third finds no list and returns to step 0.
void lineUndoPoint(Workspace* w)
{
    AddRun* r = runOf(w);
    if (stepOf(w) != 1)
        return;
    if (!r->vertices) {
        stepOf(w) = 0;
        bandOff(w);
        return;
    }
    // Has to run before Vtx_Remove, while the last edge still has both its ends.
    drawLastEdge(w, 6);
    Vtx_Remove(r->vertices, Vtx_Last(r->vertices), 0);
    // Held by value, because the list may be freed before the cursor and the band use the point.
    const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices));
    setFirst(w, last);
    // The single point left is already kept by setFirst; linePoint builds a new list from it at
    // the next pick.
    if (Vtx_ListCount(r->vertices) <= 1)
        freeVertices(w);
    Cur_MoveTo(w, last);
    band(w, kRbLine);
}

void linePoint(Workspace* w, GeomPoint p)
{
    if (stepOf(w) == 0) {
        setFirst(w, p);
        band(w, kRbLine);
        offerPointUndo(w, true);
        stepOf(w) = 1;
        return;
    }
    // Step 0 kept the start as a point only, so the list is begun here with that point as its
    // first vertex.
    SList* v = ensureVertices(w, firstPoint(w));
    const int before = Vtx_ListCount(v);
    Vtx_Append(v, p.x, p.y, 0);
    // The new end becomes the first point: the band hangs on it, and a line begun after finishLine
    // continues from it.
    setFirst(w, p);
    // The count tells whether Vtx_Append really added a vertex; without a new one there is no edge
    // to draw.
    if (Vtx_ListCount(v) > before)
        drawLastEdge(w, compositeMode(w));
    band(w, kRbLine);
}

void lineResume(Workspace* w)
{
    AddRun* r = runOf(w);
    // When the check fails nothing is taken up again: the band, the ghost and the undo offer stay
    // off, and the vertices are left as they are.
    if (!Add_CheckDrawAperture(w, w->drawAttr, kAddShapeLine))
        return;
    if (stepOf(w) == 1)
        band(w, kRbLine);
    ghost(w, true);
    if (attrChanged(w, r)) {
        // Goes before takeSnapshot, because the part drawn so far must get the old attribute.
        finishLine(w); // a new line continues from the last point with the new attribute
        takeSnapshot(w, false);
    }
    // Suspending withdrew the undo offer; it is made again only while a line is under way.
    if (stepOf(w) == 1)
        offerPointUndo(w, true);
}

// The numbers go to promptOf as a list ended by 0. Only the third differs: 109 before the first
// pick, 118 after it.
void linePrompt(Workspace* w)
{
    const int step0[] = {100, 106, 109, 117, 0}, step1[] = {100, 106, 118, 117, 0};
    promptOf(w, stepOf(w) == 0 ? step0 : step1);
}

// On true the cursor is hidden, and the caller must reach leave to bring it back. On false nothing
// was hidden, so the caller returns at once.
bool running(Workspace* w, int32_t event)
{
    if (!w || !w->command || !w->view)
        return false;
    Cur_Hide(w);
    (void)event;
    return true;
}

// Runs after the event has been handled, since the prompt functions read the new step. A command
// that is done or suspended shows no prompt.
void leave(Workspace* w, int32_t event, void (*prompt)(Workspace*))
{
    if (!w->command->done && event != kCmdEventSuspend)
        prompt(w);
    Cur_Show(w);
}

// Start, back at step 0, end, suspend and resume of the single-object shapes.
void shapeStart(Workspace* w)
{
    w->command->done = 0;
    stepOf(w) = 0;
    ghost(w, true);
    // A vertex list still held from a line is dropped rather than carried into the new shape.
    freeVertices(w);
    bandOff(w);
    Add_ShowToolbar(w);
    warnAtStart(w);
}

} // namespace

void Add_Line(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!running(w, event))
        return;
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        // Taken at the start so that lineResume has something to compare with and a line ended by
        // kCmdEventEnd has its attribute.
        takeSnapshot(w, true);
        Add_CheckDrawAperture(w, w->drawAttr, kAddShapeLine);
        stepOf(w) = 0;
        ghost(w, true);
        Add_ShowToolbar(w);
        offerPointUndo(w, false);
        warnAtStart(w);
        break;
    case kCmdEventPoint:
        if (pointAllowed(w))
            linePoint(w, p);
        break;
    case kCmdEventBack:
        // The first back finishes the line and keeps it as an item; the next one, now at step 0,
        // ends the command.
        if (stepOf(w) == 0) {
            endCommand(w);
            break;
        }
        // Back gives the line the attribute in force now, whereas the end event uses the snapshot
        // as it stands.
        runOf(w)->snapshot = shapeAttr(w, true);
        finishLine(w);
        stepOf(w) = 0;
        bandOff(w);
        offerPointUndo(w, false);
        break;
    case kCmdEventEnd:
        finishLine(w);
        endCommand(w);
        offerPointUndo(w, false);
        break;
    // The step, the vertices and the snapshot are kept, for lineResume carries on from them.
    case kCmdEventSuspend:
        offerPointUndo(w, false);
        bandOff(w);
        ghost(w, false);
        break;
    case kCmdEventResume: lineResume(w); break;
    case kCmdEventUndo: lineUndoPoint(w); break;
    default: break;
    }
    leave(w, event, linePrompt);
}

namespace {

// Back, end, suspend and resume of the two- and three-pick shapes; `bands` gives the rubber band
// of steps 1 and 2.
void shapeCommon(Workspace* w, int32_t event, const int32_t bands[3], bool roundCheck, int kind)
{
    switch (event) {
    case kCmdEventBack:
        if (stepOf(w) == 0) {
            endCommand(w);
        } else {
            // Back gives up one pick at a time: from step 2 to 1 the band of the first pick
            // returns, from 1 to 0 no pick is left to hang one on.
            --stepOf(w);
            if (stepOf(w) == 0)
                bandOff(w);
            else
                band(w, bands[stepOf(w)]);
        }
        break;
    case kCmdEventEnd: endCommand(w); break;
    case kCmdEventSuspend:
        bandOff(w);
        ghost(w, false);
        break;
    case kCmdEventResume:
        // The current attribute can be another one after a suspension. If it fails the check for
        // this kind of shape, the command ends instead of going on.
        if (roundCheck ? !Add_CheckRoundAperture(w, w->drawAttr, kind) : !Add_CheckDrawAperture(w, w->drawAttr, kind)) {
            endCommand(w);
            break;
        }
        // Step 2 comes up only with three picks, and its band needs both kept points. Step 0 has
        // no band to restore.
        if (stepOf(w) == 2)
            band2(w, bands[2]);
        else if (stepOf(w) == 1)
            band(w, bands[1]);
        ghost(w, true);
        break;
    default: break;
    }
}

void rectPrompt(Workspace* w)
{
    const int n[] = {101, 106, stepOf(w) == 0 ? 109 : 110, 120, 0};
    promptOf(w, n);
}

void createRectangle(Workspace* w, GeomPoint a, GeomPoint b)
{
    // The custom aperture editor gets its box from Item_CreateLineFromBox; elsewhere the rectangle
    // is an ordinary line with five vertices.
    if (inEditor(w, kEditorCustomAperture)) {
        DrawAttr attr = shapeAttr(w, false);
        int isDesign = 0;
        // Supplies the list and sets isDesign, so it has to come before the item call that needs
        // both.
        SList* list = beginCreate(w, &isDesign);
        finish(w, Item_CreateLineFromBox(w, list, a.x, a.y, b.x, b.y, &attr, nullptr, isDesign));
        return;
    }
    SList* v = Node_NewList();
    // For a = (0,0) and b = (10,5) the corners are (0,0), (10,0), (10,5), (0,5) and (0,0) again;
    // the repeated first corner closes the outline.
    const GeomPoint corners[] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    for (const GeomPoint& c : corners)
        Vtx_Append(v, c.x, c.y, 0);
    const DrawAttr attr = shapeAttr(w, true);
    createLine(w, v, &attr, w->symbolDrawAttr);
}

} // namespace

void Add_Rectangle(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!running(w, event))
        return;
    // Indexed by the step. Step 0 has no band, and with two picks the step does not pass 1.
    static constexpr int32_t kBands[3] = {kRbOff, kRbBox, kRbBox};
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        shapeStart(w);
        Add_CheckDrawAperture(w, w->drawAttr, kAddShapeRect);
        break;
    case kCmdEventPoint:
        if (!pointAllowed(w))
            break;
        if (stepOf(w) == 0) {
            setFirst(w, p);
            band(w, kRbBox);
            stepOf(w) = 1;
        } else {
            // The command is not done after a rectangle: back at step 0, the next pick starts
            // another one.
            createRectangle(w, firstPoint(w), p);
            bandOff(w);
            stepOf(w) = 0;
        }
        break;
    default: shapeCommon(w, event, kBands, false, kAddShapeRect); break;
    }
    leave(w, event, rectPrompt);
}

namespace {

void circlePrompt(Workspace* w)
{
    const int step0[] = {102, 106, 113, 117, 0}, step1[] = {102, 106, 117, 121, 0};
    promptOf(w, stepOf(w) == 0 ? step0 : step1);
}

void threePointPrompt(Workspace* w, int title)
{
    const int pick = stepOf(w) == 0 ? 109 : stepOf(w) == 1 ? 110 : 112;
    const int n[] = {title, 107, 106, pick, 117, 0};
    promptOf(w, n);
}

void circle3Prompt(Workspace* w) { threePointPrompt(w, 102); }
void arc3Prompt(Workspace* w) { threePointPrompt(w, 103); }

bool roundStart(Workspace* w, int kind)
{
    // shapeStart sets `done` to 0, so it has to precede the check; otherwise it would cancel the
    // end set by endCommand.
    shapeStart(w);
    if (Add_CheckRoundAperture(w, w->drawAttr, kind))
        return true;
    endCommand(w);
    return false;
}

// The circle and arc commands take two or three picks: the first and, for three, the second are
// kept and start their rubber bands (bands[1], bands[2]); the last pick makes the shape.
void roundShapeCommand(Workspace* w, GeomPoint p, int32_t event, int kind, const int32_t bands[3], int picks,
                       void (*make)(Workspace*, GeomPoint last), void (*prompt)(Workspace*))
{
    if (!running(w, event))
        return;
    switch (event) {
    case kCmdEventStart: roundStart(w, kind); break;
    case kCmdEventPoint:
        if (!pointAllowed(w))
            break;
        if (stepOf(w) == 0) {
            setFirst(w, p);
            band(w, bands[1]);
            stepOf(w) = 1;
        } else if (stepOf(w) == 1 && picks == 3) {
            // Reached with three picks only; with two, the pick at step 1 goes straight to `make`.
            setSecond(w, p);
            band2(w, bands[2]);
            stepOf(w) = 2;
        } else {
            // A maker may create nothing, as arcFromCentre does for a zero radius. The command
            // returns to step 0 all the same, ready for a new first pick.
            make(w, p);
            bandOff(w);
            stepOf(w) = 0;
        }
        break;
    default: shapeCommon(w, event, bands, true, kind); break;
    }
    leave(w, event, prompt);
}

// For centre (0,0) and pick (3,4) the radius is 5.
void circleFromCentre(Workspace* w, GeomPoint p)
{
    const GeomPoint c = firstPoint(w);
    createCircle(w, c, Geom_Distance(c.x, c.y, p.x, p.y), p);
}

void circleThrough(Workspace* w, GeomPoint p)
{
    GeomPoint c{};
    int32_t r = 0;
    Geom_CircleThrough3Points(firstPoint(w), secondPoint(w), p, &c, &r);
    createCircle(w, c, r, p);
}

} // namespace

void Add_CircleCenterRadius(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static constexpr int32_t kBands[3] = {kRbOff, kRbCircle, kRbCircle};
    roundShapeCommand(w, GeomPoint{x, y}, event, kAddShapeCircle, kBands, 2, circleFromCentre, circlePrompt);
}

void Add_Circle3Points(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static constexpr int32_t kBands[3] = {kRbOff, kRbDiameter, kRbCircle3};
    roundShapeCommand(w, GeomPoint{x, y}, event, kAddShapeCircle, kBands, 3, circleThrough, circle3Prompt);
}

namespace {

// The point at the radius from the centre towards p; p itself when it is the centre.
GeomPoint pointTowards(GeomPoint centre, GeomPoint p, int32_t radius)
{
    const double d = Geom_DistanceF(centre.x, centre.y, p.x, p.y);
    // Guards the division below: a point on the centre gives no direction to scale.
    if (d == 0)
        return p;
    const double f = radius / d;
    // For centre (10,10), p (13,14) and radius 10, d is 5 and f is 2, which gives (16,18). The
    // differences are taken in double, so coordinates far apart do not overflow.
    return GeomPoint{Geom_Narrow(centre.x + llround((p.x - double(centre.x)) * f)),
                     Geom_Narrow(centre.y + llround((p.y - double(centre.y)) * f))};
}

void arcPrompt(Workspace* w)
{
    const int s = stepOf(w);
    const int n[] = {103, 106, s == 0 ? 113 : s == 1 ? 114 : 115, s == 0 ? 117 : 123, 0};
    promptOf(w, n);
}

void arc2Prompt(Workspace* w)
{
    const int n[] = {103, 108, 106, stepOf(w) == 0 ? 116 : 110, 117, 0};
    promptOf(w, n);
}

// The counter-clockwise arc between a and b on the circle through them and t that passes through
// t; in line, the half circle on a and b.
void arcThrough(Workspace* w, GeomPoint a, GeomPoint b, GeomPoint t)
{
    GeomPoint c{};
    int32_t r = 0;
    Geom_CircleThrough3Points(a, b, t, &c, &r);
    // The ends go to createArc in counter-clockwise order, and the side of t decides which comes
    // first. Swapping them selects the other part of the same circle.
    if (Geom_Side(t, a, b) > 0)
        std::swap(a, b);
    createArc(w, c, r, a, b);
}

// The arc from the first pick to b that leaves the first pick along the longer side of their box
// (its centre lies straight across from that pick); a straight line when the ends are level.
void arc2Create(Workspace* w, GeomPoint b)
{
    GeomPoint a = firstPoint(w);
    // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates may
    // not fit into 32 bits.
    const int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
    if (dx == 0 && dy == 0)
        return;
    // With level ends the third point computed below would be in line with both picks and fix no
    // circle.
    if (dx == 0 || dy == 0) {
        SList* v = Node_NewList();
        Vtx_Append(v, a.x, a.y, 0);
        Vtx_Append(v, b.x, b.y, 0);
        DrawAttr attr = shapeAttr(w, true);
        // Two points enclose no area, so the filled flag is cleared, in this copy of the attribute
        // only.
        attr.fill &= ~kFillFilled;
        createLine(w, v, &attr, w->symbolDrawAttr);
        return;
    }
    // The third point is b mirrored across the axis through a, which puts the centre on that axis.
    // For a = (0,0) and b = (4,8), dy is the larger, aux is (4,-8), and the circle has centre
    // (10,0) and radius 10.
    const GeomPoint aux = dy >= dx ? GeomPoint{b.x, Geom_Narrow(2 * int64_t(a.y) - b.y)}
                                   : GeomPoint{Geom_Narrow(2 * int64_t(a.x) - b.x), b.y};
    GeomPoint c{};
    int32_t r = 0;
    Geom_CircleThrough3Points(a, b, aux, &c, &r);
    // In that example the short arc runs counter-clockwise from b to a, so the ends are swapped;
    // unswapped, the arc would go the long way round.
    if (Geom_Side(b, a, c) > 0)
        std::swap(a, b);
    createArc(w, c, r, a, b);
}

void arcFromCentre(Workspace* w, GeomPoint p)
{
    // The second pick fixes both the radius and the start. The third gives only a direction:
    // pointTowards moves it onto the circle.
    const GeomPoint c = firstPoint(w), s = secondPoint(w);
    const int32_t r = Geom_Distance(c.x, c.y, s.x, s.y);
    if (r > 0)
        createArc(w, c, r, s, pointTowards(c, p, r));
}

void arcThroughPicks(Workspace* w, GeomPoint p) { arcThrough(w, firstPoint(w), secondPoint(w), p); }

} // namespace

void Add_ArcCenterAngle(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static constexpr int32_t kBands[3] = {kRbOff, kRbRadius, kRbArcStart};
    roundShapeCommand(w, GeomPoint{x, y}, event, kAddShapeArc, kBands, 3, arcFromCentre, arcPrompt);
}

void Add_Arc3Points(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static constexpr int32_t kBands[3] = {kRbOff, kRbHalfCircle, kRbArc3};
    roundShapeCommand(w, GeomPoint{x, y}, event, kAddShapeArc, kBands, 3, arcThroughPicks, arc3Prompt);
}

void Add_Arc2Points(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    static constexpr int32_t kBands[3] = {kRbOff, kRbArc2, kRbArc2};
    roundShapeCommand(w, GeomPoint{x, y}, event, kAddShapeArc, kBands, 2, arc2Create, arc2Prompt);
}
