// Add Mill Path (command 1210): the user draws a mill path point by point, with lines and arcs,
// continues or re-opens an existing path at a vertex, and Back finishes it. The path being drawn
// is in no layer's list and its point edits are not journaled; finishing it deletes the taken
// source paths and inserts the new path as one undo step. Every event of the command is recorded
// by the command road, so a macro replays the drawing.
//
// The drawing state lives with the NC state of the workspace while the command runs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_state.h"
#include "nctools/nc_vertex_edit.h"
#include "nctools/internal/nc_mill_path.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"

namespace {

// Turns the command's events into a growing NcElement held by MillPathCmd, with its stage deciding
// what a click does: beginPath, addNextPoint or completeArc. A point describes the piece that
// starts at it, so an arc's centre and direction sit on its start point, and the path's last point
// already carries the shape of the piece to come. constrainNext works out where that piece ends
// and may write the centre into the last point. Edits are bracketed by erasePreview and preview.
// Source paths taken over are copied and merely erased on screen; finishPath replaces them in the
// layer, while endCommand and undo show them again.
constexpr int32_t kCmdAddMillPath = 1210;
constexpr int kMsgMill = 773;

// Ties a source to the place in the drawing where its copy begins, so that undoLastPoint can tell
// when it has worked back to the junction and show the source again.
struct Taken {
    NcElement* source; // still in its layer until the path is finished
    NcPoint* first;    // the first point of the path that came from it
};

// Where the drawing of a path stands.
enum class MillStage {
    kFirstPoint,   // waiting for the first point
    kAddingPoints, // adding points
    kArcThrough,   // an arc waits for its through-point
};

struct MillPathCmd {
    MillStage state = MillStage::kFirstPoint;
    // Owned by this record until finishPath takes it over and sets it to null; a pointer left here
    // would be freed again when the record goes.
    NcElement* path = nullptr;
    std::vector<Taken> taken;
    // A layer number and not a pointer: pathLayer looks the layer up at each use. It is -1 when no
    // layer was active.
    int32_t startLayer = -1;
    // The fixed ends of an arc in stage kArcThrough; the next click supplies the third point of
    // the circle.
    GeomPoint arcStart{}, arcEnd{};
    NcPoint* arcPoint = nullptr; // the point an arc toward a joined path starts at, while it waits
    // Noted at suspend and compared at resume, to see whether the user changed the tool or the
    // line and arc mode in between.
    int32_t savedTool = 0, savedArcMode = 0;
    int32_t savedSnap = 0;
    bool paused = false; // journaling paused while the path is drawn
};

// The drawing state lives in the NC tools' slot while the command runs (kept over a reset of
// the NC state), and the workspace frees it with its path when it goes first.
constexpr WsSlot kWsSlotMillPath{"Add Mill Path"};

MillPathCmd* cmdOf(Workspace* w) { return Nc_State(w) ? WsRecordIfMade<MillPathCmd>(w, kWsSlotMillPath) : nullptr; }

bool arcMode(Workspace* w) { return Nc_State(w)->segmentType != 0; }
bool tangential(Workspace* w) { return Nc_State(w)->tangentialArc != 0; }
int32_t orthoMode(Workspace* w) { return w->view ? w->view->orthoMode : kCurFree; }
bool busy(Workspace* w) { return w->command && w->command->busy; }

const char* text(int module, int number) { return Msg_GetText(module, number); }
bool ask(Workspace* w, int number) { return Ui_AskYesNo(w, text(kMsgMill, number), text(kMsgMill, 1)) == 10; }
void warn(Workspace* w, int number) { Ui_WarningBox(w, text(kMsgMill, number), text(kMsgMill, 1)); }

// Tabs stand in the same point list as the vertices, between the ends of the segment they belong
// to, so walks over the geometry have to skip them.
bool isTab(const NcPoint* p) { return p->kind == kNcTab || p->kind == kNcTabCopy; }
bool samePos(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }
GeomPoint pos(const NcPoint* p) { return GeomPoint{p->x, p->y}; }

NcPoint* firstOf(const NcElement* e) { return e && e->points ? static_cast<NcPoint*>(e->points->head) : nullptr; }
NcPoint* lastOf(const NcElement* e) { return e && e->points ? static_cast<NcPoint*>(e->points->tail) : nullptr; }
int countOf(const NcElement* e) { return e && e->points ? e->points->count : 0; }

Layer* pathLayer(Workspace* w, const MillPathCmd* c) { return Layer_Find(w->layers, c->startLayer); }

int32_t activeLayerNumber(Workspace* w)
{
    const Layer* l = NcTools_ActiveLayer(w);
    return l ? l->number : -1;
}

// ---- points ----

NcPoint* appendPoint(NcElement* e, uint8_t kind, GeomPoint p)
{
    // The centre is put on the point itself, an arc of radius 0. Later code reads that as "no arc
    // worked out yet": tangentJoinArc then makes a straight piece and rubberBand draws a plain
    // line.
    NcPoint* n = Nc_AddPoint(e, kind, p.x, p.y);
    if (n) {
        n->cx = p.x;
        n->cy = p.y;
        n->clockwise = 0;
    }
    return n;
}

// The last point by the arc mode: an arc placeholder (centre at the point, radius 0) or an
// ordinary point; the only point is the path's start.
void shapeLast(Workspace* w, NcElement* e)
{
    NcPoint* last = lastOf(e);
    if (!last)
        return;
    const bool only = last == firstOf(e);
    if (arcMode(w)) {
        // A point that is already an arc keeps its centre and direction; one turned from a line
        // into an arc must lose any old centre, or it would pass for a finished arc.
        if (last->kind != kNcArc && last->kind != kNcPlungeArc) {
            last->cx = last->x;
            last->cy = last->y;
            last->clockwise = 0;
        }
        last->kind = only ? kNcPlungeArc : kNcArc;
    } else {
        last->kind = only ? kNcPlunge : kNcPoint;
    }
}

void appendByMode(Workspace* w, NcElement* e, GeomPoint p)
{
    if (appendPoint(e, kNcPoint, p))
        shapeLast(w, e);
}

// Removes the last point and the tabs before it back to the previous point that is not a tab.
void dropLast(NcElement* e)
{
    SList* l = e->points;
    // The list is singly linked, so the previous point is looked up and cut loose before the tail
    // is freed. Removing the only point leaves head and tail null.
    auto removeTail = [l]() {
        NcPoint* last = static_cast<NcPoint*>(l->tail);
        NcPoint* prev = Nc_GetPrevPoint(l, last);
        if (prev)
            prev->next = nullptr;
        else
            l->head = nullptr;
        l->tail = prev;
        --l->count;
        Nc_FreePoint(last);
    };
    if (!l || !l->tail)
        return;
    removeTail();
    // These tabs lay on the segment that ended at the dropped point and would be left without one.
    // With A, tab, tab, B the call removes three points and leaves A.
    while (l->tail && isTab(static_cast<NcPoint*>(l->tail)))
        removeTail();
}

// ---- drawing ----

void draw(Workspace* w, const NcElement* e, int mode)
{
    if (const Layer* l = pathLayer(w, cmdOf(w)))
        Disp_DrawNcElement(w, l, e, mode);
}

// The path regenerated as it would end here (its last point an extract) and drawn highlighted.
void preview(Workspace* w, MillPathCmd* c)
{
    NcPoint* last = lastOf(c->path);
    if (!last)
        return;
    // The kind is changed for the drawing alone and put back below, because constrainNext reads it
    // to choose between a line and an arc. A single point keeps its plunge kind.
    const uint8_t kind = last->kind;
    if (last != firstOf(c->path))
        last->kind = kNcExtract;
    NcEd_RegenerateElement(w, pathLayer(w, c), c->path);
    draw(w, c->path, kModeHighlight);
    last->kind = kind;
}

// Has to run before the points or the tool change: it erases by drawing the element as it stands,
// so after an edit the old picture would stay on the screen.
void erasePreview(Workspace* w, MillPathCmd* c)
{
    if (c->path)
        draw(w, c->path, kModeErase);
}

// The layer is searched for each source, since the command's own layer may have changed by now; a
// source found in no layer is skipped.
void drawTakenNormally(Workspace* w, MillPathCmd* c)
{
    for (const Taken& t : c->taken)
        if (const Layer* l = Nc_FindElementLayer(w, t.source))
            Disp_DrawNcElement(w, l, t.source, kModeDraw);
}

// ---- constraints ----

} // namespace

// Moves p to an allowed direction from q. With q (0,0) and p (30,20), kCurOrtho keeps the longer
// axis and gives (30,0), a tie going to the horizontal. kCur45 rounds the angle 33.7 degrees to 45
// and projects p on that ray: the length is 50/√2 = 35.36 and the result (25,25). Any other mode
// returns p unchanged. The differences are taken in 64 bits because two far coordinates can
// overflow 32.
GeomPoint NcTools_OrthoConstrain(GeomPoint q, GeomPoint p, int32_t mode)
{
    const int64_t dx = int64_t(p.x) - q.x, dy = int64_t(p.y) - q.y;
    if (mode == kCurOrtho)
        return std::llabs(dx) >= std::llabs(dy) ? GeomPoint{p.x, q.y} : GeomPoint{q.x, p.y};
    if (mode == kCur45) {
        const double a = std::atan2(double(dy), double(dx));
        const double snapped = std::round(a / (M_PI / 4)) * (M_PI / 4);
        const double ux = std::cos(snapped), uy = std::sin(snapped);
        const double len = dx * ux + dy * uy;
        return GeomPoint{int32_t(std::llround(q.x + len * ux)), int32_t(std::llround(q.y + len * uy))};
    }
    return p;
}

// The direction of travel at the point, as long as the radius. An arc whose centre still lies on
// the point therefore gives a zero vector, which the callers test for before dividing.
GeomPoint NcTools_ArcTangentAt(const NcPoint* arc, GeomPoint at)
{
    // The centre turned about the point by a quarter (back for clockwise arcs), toward the point.
    const GeomPoint r = Geom_RotatePointAbout(at.x, at.y, arc->cx, arc->cy, arc->clockwise ? -90.0 : 90.0);
    return GeomPoint{at.x - r.x, at.y - r.y};
}

// Works out the arc that leaves Q in the direction of the piece P to Q and ends at the cursor. It
// stores centre and direction in q and returns the end point. Example: P (-10,0), Q (0,0) and
// cursor (8,4) give d = (10,0), centre (0,10), radius 10, counter-clockwise.
GeomPoint NcTools_TangentArcEnd(NcPoint* q, const NcPoint* p, GeomPoint cursor, int32_t mode)
{
    const GeomPoint qp = pos(q);
    GeomPoint d{};
    if (Nc_IsArcPoint(p))
        d = NcTools_ArcTangentAt(p, qp);
    else
        d = GeomPoint{qp.x - p->x, qp.y - p->y};
    // P and Q at one place give no direction. Returning Q's own position leaves its centre
    // untouched.
    if (d.x == 0 && d.y == 0)
        return qp;
    if (samePos(cursor, qp))
        return cursor;
    // The centre: on the normal through Q and on the perpendicular bisector of Q and the cursor.
    const double nx = -double(d.y), ny = double(d.x);
    const double vx = double(cursor.x) - qp.x, vy = double(cursor.y) - qp.y;
    const double nv = nx * vx + ny * vy;
    // The cursor lies on the tangent line itself, where the circle would have an infinite radius
    // and the division below would fail. The centre in q stays as it was, so a placeholder is
    // later treated as a straight piece.
    if (nv == 0.0)
        return cursor;
    // Centre = Q + t·n must be as far from Q as from the cursor, which gives t (n·v) = |v|²/2. In
    // the example n = (0,10) and v = (8,4), so t = 80 / 2 / 40 = 1.
    const double t = (vx * vx + vy * vy) / 2.0 / nv;
    const double cx = qp.x + t * nx, cy = qp.y + t * ny;
    const double r = std::hypot(cursor.x - cx, cursor.y - cy);
    q->cx = int32_t(std::llround(cx));
    q->cy = int32_t(std::llround(cy));
    q->clockwise = (double(d.x) * vy - double(d.y) * vx) < 0 ? 1 : 0;
    if (mode == kCurFree)
        return cursor;
    // In the constrained modes the circle stays as found and just the end moves, to the nearest
    // quadrant point, or also a diagonal point with kCur45. For centre (0,10), radius 10 and
    // cursor (8,4), ortho gives (10,10); with diag = 7 the 45-degree mode gives (7,3).
    const int32_t ri = int32_t(std::llround(r));
    const int32_t diag = int32_t(r / std::sqrt(2.0));
    const GeomPoint c{q->cx, q->cy};
    std::vector<GeomPoint> candidates = {{c.x - ri, c.y}, {c.x + ri, c.y}, {c.x, c.y - ri}, {c.x, c.y + ri}};
    if (mode == kCur45)
        for (GeomPoint g : {GeomPoint{c.x + diag, c.y + diag}, GeomPoint{c.x + diag, c.y - diag},
                            GeomPoint{c.x - diag, c.y + diag}, GeomPoint{c.x - diag, c.y - diag}})
            candidates.push_back(g);
    GeomPoint best = candidates[0];
    double bestD = std::hypot(double(best.x) - cursor.x, double(best.y) - cursor.y);
    for (size_t i = 1; i < candidates.size(); ++i) {
        const double dd = std::hypot(double(candidates[i].x) - cursor.x, double(candidates[i].y) - cursor.y);
        // The strict comparison lets the earlier candidate win a tie, so quadrant points go before
        // diagonal ones.
        if (dd < bestD)
            best = candidates[i], bestD = dd;
    }
    return best;
}

GeomPoint NcTools_QuarterArcEnd(NcPoint* q, GeomPoint cursor, int32_t mode, bool* through)
{
    const GeomPoint qp = pos(q);
    *through = false;
    // The midpoint centre is provisional: with through set, the caller waits for one more click
    // and completeArc replaces it.
    if (mode == kCurFree) {
        q->cx = int32_t((int64_t(qp.x) + cursor.x) / 2);
        q->cy = int32_t((int64_t(qp.y) + cursor.y) / 2);
        q->clockwise = 0;
        *through = true;
        return cursor;
    }
    // The arc is a quarter circle of radius e from Q to the opposite corner of a square, leaving Q
    // along the longer axis. With Q (0,0) and cursor (30,10), e is 30, the corner (30,30), the
    // centre (0,30) and the fourth corner (30,0). The cross product is +900, so the arc runs
    // counter-clockwise.
    const int64_t dx = int64_t(cursor.x) - qp.x, dy = int64_t(cursor.y) - qp.y;
    const int64_t e = std::max(std::llabs(dx), std::llabs(dy));
    // A difference of zero counts as negative, so a cursor straight above Q at (0,10) gives the
    // corner (-10,10).
    const int sx = dx <= 0 ? -1 : 1, sy = dy <= 0 ? -1 : 1;
    const GeomPoint corner{int32_t(qp.x + sx * e), int32_t(qp.y + sy * e)};
    GeomPoint centre{}, other{};
    if (std::llabs(dx) > std::llabs(dy)) {
        centre = GeomPoint{qp.x, int32_t(qp.y + sy * e)};
        other = GeomPoint{int32_t(qp.x + sx * e), qp.y};
    } else {
        centre = GeomPoint{int32_t(qp.x + sx * e), qp.y};
        other = GeomPoint{qp.x, int32_t(qp.y + sy * e)};
    }
    const double cross = double(qp.x - centre.x) * double(corner.y - centre.y) -
                         double(qp.y - centre.y) * double(corner.x - centre.x);
    q->cx = centre.x;
    q->cy = centre.y;
    q->clockwise = cross < 0 ? 1 : 0;
    // With the cursor on Q the square has no size, and span below would be a zero divisor.
    if (mode != kCur45 || e == 0)
        return corner;
    // The 45-degree point: from the square's fourth corner toward the centre, to the radius.
    const double span = std::hypot(double(other.x) - centre.x, double(other.y) - centre.y);
    // The share of the diagonal that lies outside the circle. In the example span is 42.43 and k =
    // 12.43 / 42.43 = 0.293, which gives the point (21,9). It is about 9 from the cursor against
    // 20 for the corner, so the arc ends there.
    const double k = (span - double(e)) / span;
    const GeomPoint mid{int32_t(std::llround(other.x + (centre.x - other.x) * k)),
                        int32_t(std::llround(other.y + (centre.y - other.y) * k))};
    const double toCorner = std::hypot(double(corner.x) - cursor.x, double(corner.y) - cursor.y);
    const double toMid = std::hypot(double(mid.x) - cursor.x, double(mid.y) - cursor.y);
    return toCorner < toMid ? corner : mid;
}

// Projects the cursor on the tangent at q, with s counted in lengths of d. For q (10,0), tangent
// (0,10) and cursor (14,25), s is 2.5 and the line ends at (10,25). A zero tangent or a cursor
// behind q returns q itself.
GeomPoint NcTools_LineAlongArcTangent(const NcPoint* p, GeomPoint q, GeomPoint cursor)
{
    const GeomPoint d = NcTools_ArcTangentAt(p, q);
    const double len2 = double(d.x) * d.x + double(d.y) * d.y;
    if (len2 == 0.0)
        return q;
    const double s = ((double(cursor.x) - q.x) * d.x + (double(cursor.y) - q.y) * d.y) / len2;
    if (s < 0.0)
        return q; // a line would run back into the arc
    return GeomPoint{int32_t(std::llround(q.x + s * d.x)), int32_t(std::llround(q.y + s * d.y))};
}

namespace {

// The next point from the cursor; `through` when an arc wants its through-point.
GeomPoint constrainNext(Workspace* w, MillPathCmd* c, GeomPoint cursor, bool* through)
{
    *through = false;
    NcPoint* q = lastOf(c->path);
    if (!q)
        return cursor;
    const NcPoint* p = Nc_GetPrevNonTabPoint(c->path->points, q);
    const int32_t mode = orthoMode(w);
    // The kind of the last point decides: an arc point starts an arc, tangent to the piece before
    // it where Tangential is on and that piece has a length, else a quarter or three-point arc.
    // Both write centre and direction into q, so a caller that just wants the position must save
    // and restore the point, as rubberBand does.
    if (Nc_IsArcPoint(q)) {
        if (tangential(w) && p && !samePos(pos(p), pos(q)))
            return NcTools_TangentArcEnd(q, p, cursor, mode);
        return NcTools_QuarterArcEnd(q, cursor, mode, through);
    }
    // A line after an arc follows the arc's tangent here, and the ortho mode has no say.
    if (p && Nc_IsArcPoint(p) && tangential(w))
        return NcTools_LineAlongArcTangent(p, pos(q), cursor);
    return NcTools_OrthoConstrain(pos(q), cursor, mode);
}

// ---- hit test ----

struct Hit {
    NcElement* path = nullptr;
    NcPoint* vertex = nullptr;  // a vertex hit
    NcPoint* segment = nullptr; // the start of a segment hit
    GeomPoint nearest{};
};

bool inSquare(GeomPoint p, GeomPoint c, int32_t h)
{
    return std::llabs(int64_t(p.x) - c.x) <= h && std::llabs(int64_t(p.y) - c.y) <= h;
}

GeomPoint nearestOnPiece(const NcPoint* a, const NcPoint* b, GeomPoint click)
{
    // The click is moved along its radius onto the circle: with centre (0,0), radius 10 and click
    // (12,16), d is 20 and the point (6,8). If that point is outside the arc's sweep, the nearer
    // end is taken. A click exactly on the centre has no direction and uses the circle's rightmost
    // point.
    if (Nc_IsArcPoint(a)) {
        const double r = std::hypot(double(a->x) - a->cx, double(a->y) - a->cy);
        const double d = std::hypot(double(click.x) - a->cx, double(click.y) - a->cy);
        GeomPoint on{a->cx + int32_t(r), a->cy};
        if (d > 0)
            on = GeomPoint{int32_t(std::llround(a->cx + (click.x - a->cx) * r / d)),
                           int32_t(std::llround(a->cy + (click.y - a->cy) * r / d))};
        GeomPoint s{}, e{}, m{};
        if (Nc_GetArcGeometry(a, &s, &e, &m) && Geom_PointOnArc(on, m, s, e))
            return on;
        const double ds = std::hypot(double(a->x) - click.x, double(a->y) - click.y);
        const double de = std::hypot(double(b->x) - click.x, double(b->y) - click.y);
        return ds <= de ? pos(a) : pos(b);
    }
    const double vx = double(b->x) - a->x, vy = double(b->y) - a->y;
    const double l2 = vx * vx + vy * vy;
    // A segment of no length gives t = 0 and so its start; the clamp below keeps a click beyond
    // either end on the segment.
    double t = l2 > 0 ? ((double(click.x) - a->x) * vx + (double(click.y) - a->y) * vy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return GeomPoint{int32_t(std::llround(a->x + t * vx)), int32_t(std::llround(a->y + t * vy))};
}

bool isTaken(const MillPathCmd* c, const NcElement* e)
{
    for (const Taken& t : c->taken)
        if (t.source == e)
            return true;
    return false;
}

Hit findHit(Workspace* w, MillPathCmd* c, Layer* layer, GeomPoint click)
{
    // The first match in list order wins, not the nearest one. For each piece both ends are tried
    // before the piece itself, so a click near a vertex reports the vertex even though the segment
    // would match as well.
    Hit hit;
    const int32_t h = Snap_RangeWorldIfOn(w);
    const int panel = Nc_IsPanelNcMode(w) ? 1 : 0;
    for (NcElement* e = layer ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next) {
        // Panel paths and layer paths do not mix, and a source already taken must not be hit
        // again: it is still in the layer although its points are part of the drawing.
        if (e->type != kNcMillPath || (e->panel != 0) != (panel != 0) || isTaken(c, e))
            continue;
        NcPoint* a = firstOf(e);
        while (a && isTab(a))
            a = a->next;
        for (; a; a = Nc_GetNextNonTabPoint(a)) {
            NcPoint* b = Nc_GetNextNonTabPoint(a);
            if (inSquare(pos(a), click, h)) {
                hit.path = e, hit.vertex = a;
                return hit;
            }
            if (!b)
                break;
            if (inSquare(pos(b), click, h)) {
                hit.path = e, hit.vertex = b;
                return hit;
            }
            const GeomPoint near = nearestOnPiece(a, b, click);
            if (inSquare(near, click, h)) {
                hit.path = e, hit.segment = a, hit.nearest = near;
                return hit;
            }
        }
    }
    return hit;
}

// ---- copies of taken paths ----

NcElement* copyOf(Workspace* w, const NcElement* e)
{
    // The copy belongs to the caller until takeCopy or appendJoined takes it; on every other way
    // out it has to be freed.
    NcElement* copy = Nc_CopyElement(w, e, NcCopyTransform{});
    if (copy)
        copy->values.step = 0;
    return copy;
}

// Closed means two different points at one place, the first and the last. A path of a single point
// is therefore not closed.
bool isClosed(const NcElement* e)
{
    const NcPoint* f = firstOf(e);
    const NcPoint* l = lastOf(e);
    return f && l && f != l && samePos(pos(f), pos(l));
}

// The list run backwards: each arc now starts at its old end and turns the other way.
void reverse(NcElement* e)
{
    // Needs at least one point that is not a tab, since the ends of starts are used unchecked.
    // Tabs are relinked with the others and keep their own data.
    SList* l = e->points;
    std::vector<NcPoint*> pts;
    for (NcPoint* p = firstOf(e); p; p = p->next)
        pts.push_back(p);
    if (pts.size() < 2)
        return;
    // Arc data moves from each piece's start to its end.
    std::vector<NcPoint*> starts;
    for (NcPoint* p : pts)
        if (!isTab(p))
            starts.push_back(p);
    struct Arc {
        bool arc;
        int32_t cx, cy;
        uint8_t cw;
    };
    std::vector<Arc> arcs(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        arcs[i] = Arc{Nc_IsArcPoint(starts[i]) != 0, starts[i]->cx, starts[i]->cy, starts[i]->clockwise};
    // The piece from point i-1 to point i now starts at point i, so the arc data moves on by one
    // and the direction flips. An arc A to B followed by a line B to C becomes a line from C and
    // an arc from B; A, now the last point, starts nothing.
    for (size_t i = 0; i < starts.size(); ++i) {
        NcPoint* p = starts[i];
        const Arc& a = i > 0 ? arcs[i - 1] : Arc{false, 0, 0, 0};
        p->kind = a.arc ? kNcArc : kNcPoint;
        if (a.arc) {
            p->cx = a.cx;
            p->cy = a.cy;
            p->clockwise = a.cw ? 0 : 1;
        }
    }
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i]->next = i > 0 ? pts[i - 1] : nullptr;
    l->head = pts.back();
    l->tail = pts.front();
    // The old last point becomes the plunge and the old first one the extract. The plunge keeps
    // its arc form if the first piece is now an arc.
    NcPoint* first = starts.back();
    first->kind = first->kind == kNcArc ? kNcPlungeArc : kNcPlunge;
    starts.front()->kind = kNcExtract;
}

} // namespace

// Turns the ring so that it starts and ends at v. A B C D A opened at C becomes C D A B C: the
// piece into the old last point now runs into the old first one, which lies at the same place. The
// path must be closed, and v must not be the last point, which starts no piece; callers pass the
// first point instead.
void NcTools_ReopenLoopAt(NcElement* e, NcPoint* v)
{
    SList* l = e->points;
    NcPoint* first = firstOf(e);
    NcPoint* last = lastOf(e);
    if (!v || !first || !last || first == last)
        return;
    std::vector<NcPoint*> order;
    for (NcPoint* p = v->next; p && p != last; p = p->next)
        order.push_back(p);
    std::vector<NcPoint*> head;
    if (v != first) {
        head.push_back(first);
        for (NcPoint* p = first->next; p && p != v; p = p->next)
            head.push_back(p);
    }
    const bool vArc = Nc_IsArcPoint(v);
    // Two new points replace v, one to start the first piece with v's arc data and one to end the
    // path. Where Nc_AddPoint links them does not matter, because the whole list is linked anew
    // below.
    NcPoint* start = static_cast<NcPoint*>(Nc_AddPoint(e, vArc ? kNcPlungeArc : kNcPlunge, v->x, v->y));
    NcPoint* end = static_cast<NcPoint*>(Nc_AddPoint(e, kNcExtract, v->x, v->y));
    if (!start || !end)
        return;
    start->cx = v->cx;
    start->cy = v->cy;
    start->clockwise = v->clockwise;
    // The old first point is now in the middle of the path, so it must lose its plunge kind.
    if (!head.empty())
        head.front()->kind = Nc_IsArcPoint(head.front()) ? kNcArc : kNcPoint;
    std::vector<NcPoint*> all{start};
    all.insert(all.end(), order.begin(), order.end());
    all.insert(all.end(), head.begin(), head.end());
    all.push_back(end);
    // The old last point and v itself go; v was the first when v == first.
    Nc_FreePoint(last);
    if (v != last)
        Nc_FreePoint(v);
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->next = i + 1 < all.size() ? all[i + 1] : nullptr;
    l->head = all.front();
    l->tail = all.back();
    l->count = int32_t(all.size());
}

namespace {

// The tool rule: the path's tool, the current one, or neither.
bool resolveTool(Workspace* w, MillPathCmd* c, NcElement* copy)
{
    NcState* s = Nc_State(w);
    // A drawing has a single tool. If the copy has another one, the user makes either the path's
    // tool current or gives the copy the current tool; the source itself is not changed. On false
    // the copy still belongs to the caller.
    if (copy->tool == s->currentTool)
        return true;
    // No question is put while the command is busy; a path with another tool is then simply
    // refused.
    if (busy(w))
        return false;
    switch (Ui_AskThreeButtons(w, text(kMsgMill, 1), text(kMsgMill, 10), "Path Tool", "Cur Tool", "Cancel")) {
    case 1: Nc_SetCurrentTool(w, s, copy->tool); return true;
    case 2:
        copy->tool = s->currentTool;
        (void)c;
        return true;
    default: return false;
    }
}

// Takes the copy of a hit path for drawing on; false (the copy freed) when the tool rule refuses.
bool takeCopy(Workspace* w, MillPathCmd* c, NcElement* source, NcElement* copy)
{
    // Recorded before the tool is settled, so that a refusal can redraw the source, highlighted
    // until then, through drawTakenNormally. Clearing the whole list is right here because a path
    // is just being begun and nothing else has been taken.
    c->taken.push_back(Taken{source, firstOf(copy)});
    if (!resolveTool(w, c, copy)) {
        Nc_FreeElement(copy);
        drawTakenNormally(w, c);
        c->taken.clear();
        return false;
    }
    draw(w, source, kModeErase);
    c->path = copy;
    shapeLast(w, copy);
    preview(w, c);
    return true;
}

// The copy's point at the same place in its list as `point` in the source's.
NcPoint* counterpart(const NcElement* source, const NcPoint* point, NcElement* copy)
{
    // Counts along both lists in step, so it must be called while the copy still has the source's
    // order, before reverse, an insertion or NcTools_ReopenLoopAt.
    NcPoint* q = firstOf(copy);
    for (const NcPoint* p = firstOf(source); p && q && p != point; p = p->next)
        q = q->next;
    return q;
}

bool continueAtVertex(Workspace* w, MillPathCmd* c, const Hit& hit)
{
    // Drawing goes on at the tail of the list, so each case brings the hit vertex there. An open
    // path hit at its end is copied as it is, one hit at its start is reversed, and a closed one
    // is opened at the vertex. An inner vertex of an open path is refused. When there is no copy
    // the highlight is taken back.
    NcElement* e = hit.path;
    draw(w, e, kModeHighlight);
    NcElement* copy = nullptr;
    if (hit.vertex->kind == kNcExtract && !isClosed(e)) {
        if (ask(w, 6))
            copy = copyOf(w, e);
    } else if (Nc_IsPlungePoint(hit.vertex) && !isClosed(e)) {
        if (ask(w, 7) && (copy = copyOf(w, e))) {
            reverse(copy);
            const Layer* layer = pathLayer(w, c);
            NcEd_CleanPath(w, pathLayer(w, c), copy->points,
                           NcEd_GetElementCompRadius(layer ? layer->ncTable : nullptr, copy));
        }
    } else if (isClosed(e)) {
        if (ask(w, 9) && (copy = copyOf(w, e))) {
            NcPoint* v = counterpart(e, hit.vertex, copy);
            // First and last point of a loop share a place, and a hit on the last one must be
            // opened at the first, which holds the data of the piece that follows.
            if (v == lastOf(copy))
                v = firstOf(copy);
            NcTools_ReopenLoopAt(copy, v);
        }
    } else {
        warn(w, 8);
    }
    if (!copy) {
        Disp_DrawNcElement(w, pathLayer(w, c), e, kModeDraw);
        return false;
    }
    return takeCopy(w, c, e, copy);
}

// A vertex at the segment's nearest point of the copy (an arc point on an arc), and the copy
// re-opened there; false when the point cannot be made.
bool insertAndReopen(NcElement* source, const Hit& hit, NcElement* copy)
{
    NcPoint* a = counterpart(source, hit.segment, copy);
    NcPoint* n = a ? static_cast<NcPoint*>(Mem_Alloc(sizeof(NcPoint))) : nullptr;
    if (!n)
        return false;
    *n = NcPoint{};
    n->x = hit.nearest.x;
    n->y = hit.nearest.y;
    // The new vertex takes over a's kind, centre and direction, because both halves of a split arc
    // lie on the same circle. NcTools_ReopenLoopAt then replaces it by the new start and end, so
    // the pointer is dead after that call.
    n->kind = Nc_IsArcPoint(a) ? kNcArc : kNcPoint;
    n->cx = a->cx;
    n->cy = a->cy;
    n->clockwise = a->clockwise;
    n->next = a->next;
    a->next = n;
    if (copy->points->tail == a)
        copy->points->tail = n;
    ++copy->points->count;
    NcTools_ReopenLoopAt(copy, n);
    return true;
}

bool insertVertexInLoop(Workspace* w, MillPathCmd* c, const Hit& hit)
{
    NcElement* e = hit.path;
    if (!isClosed(e)) {
        warn(w, 8);
        return false;
    }
    if (!ask(w, 11))
        return false;
    NcElement* copy = copyOf(w, e);
    if (!copy)
        return false;
    if (!insertAndReopen(e, hit, copy)) {
        Nc_FreeElement(copy);
        return false;
    }
    return takeCopy(w, c, e, copy);
}

void cleanForRadius(Workspace* w, MillPathCmd* c, NcElement* copy)
{
    Layer* layer = pathLayer(w, c);
    NcEd_CleanPath(w, layer, copy->points, NcEd_GetElementCompRadius(layer ? layer->ncTable : nullptr, copy));
}

// The copy of a path hit while drawing, made ready to join: its start as it is, its end reversed,
// a closed path re-opened at the vertex or at a new vertex on the segment; null when the user
// declines or the place cannot join.
NcElement* joinCopy(Workspace* w, MillPathCmd* c, const Hit& hit)
{
    // appendJoined links the copy's first point behind the path's last, so each case has to leave
    // the junction at the head of the copy. That is why a path hit at its end is reversed here,
    // the opposite of continueAtVertex.
    NcElement* e = hit.path;
    NcElement* copy = nullptr;
    if (hit.vertex) {
        if (isClosed(e)) {
            if (ask(w, 14) && (copy = copyOf(w, e))) {
                NcPoint* v = counterpart(e, hit.vertex, copy);
                NcTools_ReopenLoopAt(copy, v == lastOf(copy) ? firstOf(copy) : v);
            }
        } else if (Nc_IsPlungePoint(hit.vertex)) {
            if (ask(w, 12))
                copy = copyOf(w, e);
        } else if (hit.vertex->kind == kNcExtract) {
            if (ask(w, 13) && (copy = copyOf(w, e))) {
                reverse(copy);
                cleanForRadius(w, c, copy);
            }
        } else {
            warn(w, 15);
        }
    } else if (hit.segment) {
        if (!isClosed(e))
            warn(w, 15);
        else if (ask(w, 17) && (copy = copyOf(w, e)) && !insertAndReopen(e, hit, copy)) {
            Nc_FreeElement(copy);
            copy = nullptr;
        }
    }
    return copy;
}

// The junction arc from the path's last point to the copy's first point, tangent to the path
// there, or to the copy's first segment when the path gives no direction; a straight junction
// when neither does.
void tangentJoinArc(NcElement* path, NcPoint* last, const NcElement* copy)
{
    const NcPoint* f = firstOf(copy);
    const NcPoint* p = Nc_GetPrevNonTabPoint(path->points, last);
    // Centre on the point stands for a straight junction. If no tangent arc can be worked out
    // below, it stays so, and the test at the end picks a line kind.
    last->cx = last->x;
    last->cy = last->y;
    if (p && !samePos(pos(p), pos(last))) {
        NcTools_TangentArcEnd(last, p, pos(f), kCurFree);
    } else if (const NcPoint* fn = Nc_GetNextNonTabPoint(f)) {
        NcPoint at = *f;
        at.kind = kNcArc;
        at.cx = f->x;
        at.cy = f->y;
        NcPoint behind{};
        behind.kind = kNcPoint;
        // With no direction from the path, the arc is solved from its far end. The made-up point
        // mirrors the copy's second vertex through its first, so the tangent there runs along the
        // first segment. For f (0,0), fn (10,0) and last (-10,-10) the centre is (0,-10). The
        // direction solved for is that of the arc leaving f, so clockwise is worked out
        // separately; here it is 1.
        behind.x = f->x - (fn->x - f->x);
        behind.y = f->y - (fn->y - f->y);
        NcTools_TangentArcEnd(&at, &behind, pos(last), kCurFree);
        last->cx = at.cx;
        last->cy = at.cy;
        // Counter-clockwise when the arc's own tangent at the copy's start runs along its first segment.
        const double tx = -(double(f->y) - at.cy), ty = double(f->x) - at.cx;
        last->clockwise = tx * (double(fn->x) - f->x) + ty * (double(fn->y) - f->y) > 0 ? 0 : 1;
    }
    const bool straight = last->cx == last->x && last->cy == last->y;
    const bool only = last == firstOf(path);
    last->kind = straight ? (only ? kNcPlunge : kNcPoint) : (only ? kNcPlungeArc : kNcArc);
}

// Moves the copy's points onto the end of the path; with arc mode and Tangential off the
// junction arc waits for its through-point (state 2).
void appendJoined(Workspace* w, MillPathCmd* c, NcElement* source, NcElement* copy)
{
    NcElement* path = c->path;
    // A path without compensation adopts the side and index of the one it joins; a path that has
    // its own keeps them.
    if (path->values.compSide == 0) {
        path->values.compSide = copy->values.compSide;
        path->values.compIndex = copy->values.compIndex;
    }
    NcPoint* last = lastOf(path);
    NcPoint* first = firstOf(copy);
    bool pending = false;
    if (!arcMode(w)) {
        last->kind = last == firstOf(path) ? kNcPlunge : kNcPoint;
    } else if (tangential(w)) {
        tangentJoinArc(path, last, copy);
    } else {
        // The junction point is in the middle of the path but has no shape yet. completeArc finds
        // it through arcPoint and makes it an arc, while undoLastPoint makes it straight.
        last->kind = kNcExtract;
        c->arcStart = pos(last);
        c->arcEnd = pos(first);
        c->arcPoint = last;
        pending = true;
    }
    first->kind = Nc_IsArcPoint(first) ? kNcArc : kNcPoint;
    last->next = first;
    path->points->tail = copy->points->tail;
    path->points->count += copy->points->count;
    // The points now belong to the path. The copy's list is emptied first, or freeing the copy
    // would free them as well.
    copy->points->head = copy->points->tail = nullptr;
    copy->points->count = 0;
    Nc_FreeElement(copy);
    shapeLast(w, path);
    c->taken.push_back(Taken{source, first});
    draw(w, source, kModeErase);
    if (pending)
        c->state = MillStage::kArcThrough;
}

// A click during drawing on another path joins it (true), when the user agrees and the tool
// rule accepts.
bool tryJoin(Workspace* w, MillPathCmd* c, GeomPoint at)
{
    // False sends addNextPoint on to place an ordinary point, so a click on a path whose joining
    // was declined still adds a point there.
    const Hit hit = findHit(w, c, pathLayer(w, c), at);
    if (!hit.path)
        return false;
    draw(w, hit.path, kModeHighlight);
    NcElement* copy = joinCopy(w, c, hit);
    if (!copy || !resolveTool(w, c, copy)) {
        if (copy)
            Nc_FreeElement(copy);
        draw(w, hit.path, kModeDraw);
        return false;
    }
    appendJoined(w, c, hit.path, copy);
    return true;
}

void releaseUndoClaim(Workspace* w) { Cmd_WithdrawStepUndo(w); }

void endPause(Workspace* w, MillPathCmd* c)
{
    // The flag pairs the pop with the one push in beginPath, so this can be called on any way out,
    // also twice.
    if (c->paused) {
        Undo_PopTag(w);
        c->paused = false;
    }
}

// ---- stages ----

bool beginPath(Workspace* w, MillPathCmd* c, GeomPoint at, bool hitTest)
{
    if (!NcTools_ActiveLayer(w))
        return false;
    // The layer comes from the current tool and may differ from the active one; startLayer then
    // follows it. The caller moves the stage on when this returns true.
    Layer* layer = NcTools_MillTargetLayer(w, Nc_State(w)->currentTool);
    if (!layer)
        return false;
    c->startLayer = layer->number;
    // The undo claim and the pushed tag open together. Each way a drawing can end, finished,
    // undone to nothing or abandoned, has to withdraw the one and pop the other.
    Cmd_OfferStepUndo(w);
    Undo_PushTag(w, 0);
    c->paused = true;
    // A hit that is declined or refused does not end the call: a new path is started at the click
    // instead.
    if (hitTest) {
        const Hit hit = findHit(w, c, layer, at);
        if (hit.vertex && continueAtVertex(w, c, hit))
            return true;
        if (hit.segment && insertVertexInLoop(w, c, hit))
            return true;
    }
    NcElement* e = Nc_NewElement(kNcMillPath, Nc_State(w)->currentTool, Nc_IsPanelNcMode(w));
    if (!e) {
        releaseUndoClaim(w);
        endPause(w, c);
        return false;
    }
    c->path = e;
    appendByMode(w, e, at);
    preview(w, c);
    return true;
}

void finishPath(Workspace* w, MillPathCmd* c)
{
    NcElement* e = c->path;
    // From here e is owned by this function alone: it is either inserted into the layer or freed.
    c->path = nullptr;
    if (!e) {
        endPause(w, c);
        releaseUndoClaim(w);
        return;
    }
    Layer* layer = pathLayer(w, c);
    if (layer && NcTools_IsValidMillPath(e)) {
        Disp_DrawNcElement(w, layer, e, kModeErase);
        // shapeLast left this point with the kind of a piece still to be drawn; a finished path
        // has to end in an extract.
        lastOf(e)->kind = kNcExtract;
        // The pause must be over before the sources are deleted and the path inserted, or those
        // changes would be made under the pausing tag. Ending the step before them keeps them
        // apart from what came earlier.
        endPause(w, c);
        Undo_EndStep(w);
        for (Taken& t : c->taken) {
            if (Layer* from = Nc_FindElementLayer(w, t.source)) {
                NcElement* gone = t.source;
                Nc_DeleteElement(w, from, from->ncElements, &gone);
            }
        }
        if (!layer->ncElements)
            layer->ncElements = Node_NewList();
        Nc_InsertElementSorted(w, layer->ncElements, e);
        NcEd_RegenerateLayerMillPath(w, layer, e);
        Disp_DrawNcElement(w, layer, e, kModeDraw);
        App_SetModified(w);
    } else {
        // Too short to be a path: nothing in the layer has been changed, so it is enough to drop
        // the drawing and show the sources again.
        Nc_FreeElement(e);
        drawTakenNormally(w, c);
        endPause(w, c);
    }
    c->taken.clear();
    releaseUndoClaim(w);
}

void addNextPoint(Workspace* w, MillPathCmd* c, GeomPoint cursor)
{
    erasePreview(w, c);
    // While there is one point its kind is set again, so that the mode in force at the second
    // click decides whether the path starts with a line or an arc.
    if (countOf(c->path) == 1)
        shapeLast(w, c->path);
    if (tryJoin(w, c, cursor)) {
        preview(w, c);
        return;
    }
    bool through = false;
    const GeomPoint p = constrainNext(w, c, cursor, &through);
    // The end is remembered but not yet added; completeArc appends it once the through-point has
    // fixed the circle. Otherwise the last point already holds its centre and the new end can
    // follow at once.
    if (through) {
        c->arcStart = pos(lastOf(c->path));
        c->arcEnd = p;
        c->state = MillStage::kArcThrough;
    } else {
        appendByMode(w, c->path, p);
    }
    preview(w, c);
}

void completeArc(Workspace* w, MillPathCmd* c, GeomPoint t)
{
    erasePreview(w, c);
    // Toward a joined path the arc starts at the point the join left waiting; else at the end.
    NcPoint* s = c->arcPoint ? c->arcPoint : lastOf(c->path);
    const bool joined = c->arcPoint != nullptr;
    c->arcPoint = nullptr;
    // The arc is fitted only if its start point is still where it was when the arc was begun; if
    // not, the click just leaves the stage.
    if (s && samePos(pos(s), c->arcStart)) {
        GeomPoint centre{};
        int32_t radius = 0;
        Geom_CircleThrough3Points(c->arcStart, t, c->arcEnd, &centre, &radius);
        if (!Nc_IsArcPoint(s))
            s->kind = s == firstOf(c->path) ? kNcPlungeArc : kNcArc;
        s->cx = centre.x;
        s->cy = centre.y;
        // The sign of the turn from start through t to the end gives the direction. Start (0,0), t
        // (5,5) and end (10,0) give 5·(-5) - 5·5 = -50, so clockwise.
        const double cross = (double(t.x) - c->arcStart.x) * (double(c->arcEnd.y) - t.y) -
                             (double(t.y) - c->arcStart.y) * (double(c->arcEnd.x) - t.x);
        s->clockwise = cross < 0 ? 1 : 0;
        // Toward a joined path the end is already there as the copy's first point; appending it
        // would double it.
        if (!joined)
            appendByMode(w, c->path, c->arcEnd);
    }
    c->state = MillStage::kAddingPoints;
    preview(w, c);
}

void undoLastPoint(Workspace* w, MillPathCmd* c)
{
    // Undo while an arc waits drops just the arc. No point is removed, and a path already joined
    // stays joined.
    if (c->state == MillStage::kArcThrough) {
        c->arcEnd = c->arcStart;
        if (c->arcPoint) {
            // The junction toward a joined path becomes straight.
            c->arcPoint->kind = c->arcPoint == firstOf(c->path) ? kNcPlunge : kNcPoint;
            c->arcPoint = nullptr;
        }
        c->state = MillStage::kAddingPoints;
        return;
    }
    if (c->state != MillStage::kAddingPoints || !c->path)
        return;
    erasePreview(w, c);
    // The last point left of a joined copy is about to go, so its source is shown again and no
    // longer deleted at the finish. This must be tested before dropLast frees the point it
    // compares.
    if (!c->taken.empty() && lastOf(c->path) == c->taken.back().first) {
        if (const Layer* l = Nc_FindElementLayer(w, c->taken.back().source))
            Disp_DrawNcElement(w, l, c->taken.back().source, kModeDraw);
        c->taken.pop_back();
    }
    dropLast(c->path);
    if (countOf(c->path) > 0) {
        shapeLast(w, c->path);
        preview(w, c);
        return;
    }
    // Nothing is left of the drawing: the undo claim and the pause end here, and the next click
    // opens them afresh through beginPath.
    Nc_FreeElement(c->path);
    c->path = nullptr;
    drawTakenNormally(w, c);
    c->taken.clear();
    releaseUndoClaim(w);
    endPause(w, c);
    c->state = MillStage::kFirstPoint;
}

void resume(Workspace* w, MillPathCmd* c)
{
    NcState* s = Nc_State(w);
    if (activeLayerNumber(w) == c->startLayer) {
        for (const Taken& t : c->taken)
            draw(w, t.source, kModeErase);
    } else if (c->state != MillStage::kFirstPoint) {
        // The path goes on from the same point on the new layer.
        const NcPoint* last = lastOf(c->path);
        // The position is read before finishPath, which gives the path away or frees it. The same
        // holds for the New Path choice below.
        const GeomPoint at = last ? pos(last) : GeomPoint{};
        const bool had = last != nullptr;
        finishPath(w, c);
        c->state = MillStage::kFirstPoint;
        c->startLayer = activeLayerNumber(w);
        if (had && beginPath(w, c, at, true))
            c->state = MillStage::kAddingPoints;
    } else {
        c->startLayer = activeLayerNumber(w);
    }
    if (c->path && s->currentTool != c->savedTool) {
        // A drawing too short to stand as a path takes the new tool without a question, since
        // there is nothing worth finishing with the old one.
        if (!NcTools_IsValidMillPath(c->path)) {
            c->path->tool = s->currentTool;
        } else {
            switch (Ui_AskThreeButtons(w, text(kMsgMill, 1), text(kMsgMill, 5), "Change Tool", "New Path",
                                       "Cancel")) {
            case 1:
                erasePreview(w, c);
                c->path->tool = s->currentTool;
                break;
            case 2: {
                const GeomPoint at = pos(lastOf(c->path));
                finishPath(w, c);
                c->state = MillStage::kFirstPoint;
                if (beginPath(w, c, at, false))
                    c->state = MillStage::kAddingPoints;
                break;
            }
            // Any other answer keeps the drawing as it is by making its own tool current again.
            default: Nc_SetCurrentTool(w, s, c->path->tool); break;
            }
        }
    }
    // The last point is made again so that it carries the shape of the new mode with a fresh
    // placeholder centre. An arc still waiting for its through-point is given up: its end is added
    // as an ordinary next point by the new mode.
    if (c->path && (s->segmentType != 0) != (c->savedArcMode != 0)) {
        erasePreview(w, c);
        const GeomPoint at = pos(lastOf(c->path));
        dropLast(c->path);
        appendByMode(w, c->path, at);
        if (c->state == MillStage::kArcThrough) {
            appendByMode(w, c->path, c->arcEnd);
            c->state = MillStage::kAddingPoints;
        }
    }
    if (c->path)
        preview(w, c);
}

void rubberBand(Workspace* w, void*, int32_t x, int32_t y);

// The callback keeps the bare pointer c, so it has to be cleared before the record is deleted, as
// endCommand does.
void setRubber(Workspace* w, MillPathCmd* c) { Cur_SetCallback(w, rubberBand, c); }

void rubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    MillPathCmd* c = static_cast<MillPathCmd*>(data);
    if (!c)
        return;
    const Layer* layer = NcTools_ActiveLayer(w);
    // Half the tool size, to show the cutter's outline at the end point. Without an active layer
    // it is 0 and no circle is drawn.
    const int32_t r = layer ? Nc_GetLayerToolSize(layer, Nc_State(w)->currentTool) / 2 : 0;
    const GeomPoint cursor{x, y};
    auto circle = [w](GeomPoint at, int32_t radius) {
        if (radius <= 0)
            return;
        GeomPoint prev{at.x + radius, at.y};
        for (int i = 1; i <= 32; ++i) {
            const double a = i * M_PI / 16;
            const GeomPoint p{int32_t(std::llround(at.x + radius * std::cos(a))),
                              int32_t(std::llround(at.y + radius * std::sin(a)))};
            Disp_XorLine(w, prev.x, prev.y, p.x, p.y);
            prev = p;
        }
    };
    if (c->state == MillStage::kArcThrough) {
        GeomPoint centre{};
        int32_t radius = 0;
        Geom_CircleThrough3Points(c->arcStart, cursor, c->arcEnd, &centre, &radius);
        Disp_XorLine(w, c->arcStart.x, c->arcStart.y, x, y);
        Disp_XorLine(w, x, y, c->arcEnd.x, c->arcEnd.y);
        return;
    }
    if (c->state == MillStage::kAddingPoints && c->path) {
        NcPoint* q = lastOf(c->path);
        // The constraint on a copy of the last point, so the rubber band changes nothing.
        NcPoint saved = *q;
        bool through = false;
        const GeomPoint p = constrainNext(w, c, cursor, &through);
        // An arc is drawn when its circle is known. One that still needs its through-point, or
        // whose centre lies on its start, is shown as a straight line.
        if (Nc_IsArcPoint(q) && !through && !(q->cx == q->x && q->cy == q->y)) {
            const double rr = std::hypot(double(q->x) - q->cx, double(q->y) - q->cy);
            double a0 = std::atan2(double(q->y) - q->cy, double(q->x) - q->cx);
            double a1 = std::atan2(double(p.y) - q->cy, double(p.x) - q->cx);
            double sweep = a1 - a0;
            // atan2 gives a difference of either sign, so whole turns are added until the sign
            // fits the direction. From 0 to 90 degrees a clockwise arc sweeps -270, a
            // counter-clockwise one 90.
            if (q->clockwise) {
                while (sweep > 0)
                    sweep -= 2 * M_PI;
            } else {
                while (sweep < 0)
                    sweep += 2 * M_PI;
            }
            GeomPoint prev = pos(q);
            for (int i = 1; i <= 24; ++i) {
                const double a = a0 + sweep * i / 24;
                const GeomPoint s{int32_t(std::llround(q->cx + rr * std::cos(a))),
                                  int32_t(std::llround(q->cy + rr * std::sin(a)))};
                Disp_XorLine(w, prev.x, prev.y, s.x, s.y);
                prev = s;
            }
        } else {
            Disp_XorLine(w, q->x, q->y, p.x, p.y);
        }
        *q = saved;
        circle(p, r);
        return;
    }
    circle(cursor, r);
}

void buildToolBar(Workspace* w)
{
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0}, {0, 1106, 0},
                                            {1, 10, 0}, {0, 1197, 0}, {0, 1198, 0}, {0, 1199, 0}};
    Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
}

void endCommand(Workspace* w, MillPathCmd* c)
{
    NcState* s = Nc_State(w);
    releaseUndoClaim(w);
    endPause(w, c);
    Snap_SetObjectSnap(w, c->savedSnap);
    // A path still here was not finished: it is dropped without touching the layer, and the
    // sources it had taken are drawn again below.
    if (c->path) {
        erasePreview(w, c);
        Nc_FreeElement(c->path);
        c->path = nullptr;
    }
    drawTakenNormally(w, c);
    c->taken.clear();
    NcTools_LeaveNominalView(w);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Cur_SetCallback(w, nullptr, nullptr);
    Nc_EnsureToolSuits(w, s, 1);
    Edit_Services().restoreToolBar(w);
    App_Redraw(w);
    // The record is taken out of the slot before it is deleted, so that the slot's release
    // function does not free it a second time. The caller must not use c afterwards.
    Core_TakeRecord(w, kWsSlotMillPath);
    delete c;
    w->command->done = 1;
}

void millPathCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    NcState* s = Nc_State(w);
    if (!s || !w->command)
        return;
    // The cursor is hidden for the whole event; each return below this line has to show it again.
    Cur_Hide(w);
    MillPathCmd* c = cmdOf(w);
    if (event == kCmdEventStart) {
        // A start while one runs replaces its drawing: the slot gives the old one back with its
        // unfinished path.
        c = new MillPathCmd;
        Core_SetRecord(w, kWsSlotMillPath, c, [](void* running) {
            MillPathCmd* cmd = static_cast<MillPathCmd*>(running);
            Nc_FreeElement(cmd->path);
            delete cmd;
        });
        w->command->done = 0;
        NcTools_EnterNominalView(w, Msg_GetText(kMsgMill, 1));
        c->savedSnap = Snap_IsObjectSnapOn(w);
        Snap_SetObjectSnap(w, 1);
        c->startLayer = activeLayerNumber(w);
        buildToolBar(w);
        Nc_EnsureToolSuits(w, s, 2);
        setRubber(w, c);
    } else if (!c) {
        Cur_Show(w);
        return;
    } else {
        const GeomPoint at{x, y};
        switch (event) {
        case kCmdEventPoint:
            if (c->state == MillStage::kFirstPoint) {
                if (beginPath(w, c, at, true))
                    c->state = MillStage::kAddingPoints;
            } else if (c->state == MillStage::kAddingPoints) {
                addNextPoint(w, c, at);
            } else {
                completeArc(w, c, at);
            }
            setRubber(w, c);
            break;
        case kCmdEventBack:
            // Back works in steps: during drawing it finishes the path and the command stays ready
            // for another, and a further Back at the first-point stage ends the command. While an
            // arc waits for its through-point Back gives only a message.
            if (c->state == MillStage::kAddingPoints) {
                finishPath(w, c);
                c->state = MillStage::kFirstPoint;
            } else if (c->state == MillStage::kArcThrough) {
                warn(w, 16);
            } else {
                endCommand(w, c);
                c = nullptr;
            }
            break;
        case kCmdEventEnd:
            endCommand(w, c);
            c = nullptr;
            break;
        case kCmdEventSuspend:
            c->savedTool = s->currentTool;
            c->savedArcMode = s->segmentType;
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
            break;
        case kCmdEventResume:
            resume(w, c);
            setRubber(w, c);
            break;
        case kCmdEventUndo: undoLastPoint(w, c); break;
        default: break;
        }
    }
    // After an end c is null and there is no stage to read. The message number follows the stage:
    // 2 for the first point, 3 while adding points, 4 for the through-point.
    if (c && !w->command->done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, text(kMsgMill, c->state == MillStage::kFirstPoint ? 2 : c->state == MillStage::kAddingPoints ? 3 : 4));
    Cur_Show(w);
}

} // namespace

bool NcTools_IsValidMillPath(const NcElement* e)
{
    const int n = countOf(e);
    // The count includes tabs. More than two points pass without a look at their places; exactly
    // two must form an arc or lie apart, so a double click on one spot makes no path.
    if (n > 2)
        return true;
    if (n != 2)
        return false;
    const NcPoint* f = firstOf(e);
    return Nc_IsArcPoint(f) || !samePos(pos(f), pos(f->next));
}

void NcTools_RegisterMillPathCommand() { Cmd_RegisterInteractive(kCmdAddMillPath, millPathCommand); }
