// The interactive vertex commands of the NC editor: Delete Vtx (1252), Move Vtx (1253), Add Vtx
// (1254) and Delete Seg (1255), and the handler that also serves Plunge/Extract and Add Vtx at
// Intersection (nc_plunge_cmd.cpp). Each event of a command is recorded by the command road, so a
// macro replays the edits; every change is one undo step.
#include <cmath>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_mill_path.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/internal/nc_vertex_mode.h"
#include "nctools/nc_vertex_edit.h"

using namespace ncvtx;

namespace {

constexpr int32_t kDeleteVtx = 1252, kMoveVtx = 1253, kAddVtx = 1254, kDeleteSeg = 1255;
constexpr int32_t kPlungeExtract = 1275, kAddAtIntersection = 1276;

int32_t range(Workspace* w) { return Snap_RangeWorldIfOn(w); }

struct Picked {
    Layer* layer = nullptr;
    NcElement* element = nullptr;
    NcPoint* point = nullptr;
};

Picked take(SelItem* item)
{
    Picked p;
    if (item) {
        p.layer = static_cast<Layer*>(item->data[0]);
        p.element = static_cast<NcElement*>(item->data[1]);
        p.point = static_cast<NcPoint*>(item->data[2]);
        SelList_ReleaseItem(item);
    }
    return p;
}

bool isSlot(const NcElement* e) { return e->type == kNcMillSlot || e->type == kNcDrillSlot; }

// Delete Vtx works on mill paths only.
int millPathPoint(void* object, void*)
{
    const auto* item = static_cast<const SelItem*>(object);
    return static_cast<const NcElement*>(item->data[1])->type == kNcMillPath;
}

// Move Vtx's acceptance rule.
int movable(void* object, void*)
{
    const auto* item = static_cast<const SelItem*>(object);
    const auto* e = static_cast<const NcElement*>(item->data[1]);
    const auto* p = static_cast<const NcPoint*>(item->data[2]);
    if (e->type == kNcMillSlot)
        return 1;
    if (e->type == kNcDrillSlot)
        return p == firstOf(e->points) || p == lastOf(e->points);
    if (e->type != kNcMillPath)
        return 0;
    if (p->kind != kNcArc)
        return p->kind == kNcPoint || p->kind == kNcTab || p->kind == kNcExtract || Nc_IsPlungePoint(p);
    const NcPoint* before = Nc_GetPrevNonTabPoint(e->points, p);
    return !Nc_IsArcPoint(before) || (before->cx == p->cx && before->cy == p->cy && before->clockwise == p->clockwise);
}

// The point of the nominal list of the picked point's kind (any but a TAB for a TAB) nearest the
// click.
NcPoint* heldPointOf(const Picked& p, GeomPoint at)
{
    if (isSlot(p.element))
        return p.point;
    NcPoint* best = nullptr;
    double bestD = 0;
    const bool tab = isTab(p.point);
    for (NcPoint* q = firstOf(p.element->points); q; q = q->next) {
        if (tab ? isTab(q) : q->kind != p.point->kind)
            continue;
        const double d = dist(pos(q), at);
        if (!best || d < bestD)
            best = q, bestD = d;
    }
    return best ? best : p.point;
}

GeomPoint snapped(Workspace* w, GeomPoint at)
{
    GeomPoint s{};
    return Snap_IsObjectSnapOn(w) && Pick_SnapPointInView(w, at.x, at.y, &s) ? s : at;
}

// The position for the held vertex: on the circle of the arc that ends at it, else of the arc it
// starts; otherwise by the view's cursor mode from where it is.
GeomPoint constrain(Workspace* w, const NcVertexHold& h, GeomPoint cursor)
{
    const NcPoint* v = h.point;
    const NcPoint* arc = nullptr;
    if (!isSlot(h.element)) {
        const NcPoint* before = Nc_GetPrevNonTabPoint(h.element->points, v);
        arc = Nc_IsArcPoint(before) ? before : Nc_IsArcPoint(v) && Nc_GetNextNonTabPoint(v) ? v : nullptr;
    }
    if (!arc)
        return NcTools_OrthoConstrain(pos(v), cursor, w->view ? w->view->orthoMode : kCurFree);
    const GeomPoint c{arc->cx, arc->cy};
    const double r = radius(arc), d = dist(c, cursor);
    if (d == 0)
        return pos(v);
    return GeomPoint{narrow(c.x + (cursor.x - double(c.x)) * r / d), narrow(c.y + (cursor.y - double(c.y)) * r / d)};
}

void flag(NcVertexHold& h, int on)
{
    if (h.point)
        h.point->flag = on ? 1 : 0;
}

void release(VertexMode* m)
{
    flag(m->hold, 0);
    m->hold = NcVertexHold{};
}

// Picks at the position until a point of the moved element comes round; nothing is held when the
// candidates come back to the first.
void repick(Workspace* w, VertexMode* m, GeomPoint at)
{
    Filt_ResetIterator(w, m->vertexFilter);
    NcVertexHold& h = m->hold;
    const NcPoint* first = nullptr;
    for (;;) {
        const Picked p = take(Pick_FindAtPoint(w, at.x, at.y, range(w), m->vertexFilter));
        if (!p.point || p.point == first)
            break;
        if (!first)
            first = p.point;
        if (p.element == h.element) {
            h.point = p.point;
            h.picked = at;
            flag(h, 1);
            return;
        }
    }
    h = NcVertexHold{};
}

void rubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    const auto* m = static_cast<const VertexMode*>(data);
    if (!m || !m->hold.held || !m->hold.point)
        return;
    const NcVertexHold& h = m->hold;
    const GeomPoint to = constrain(w, h, GeomPoint{x, y});
    if (isSlot(h.element)) {
        const NcPoint* other = h.point == firstOf(h.element->points) ? lastOf(h.element->points) : firstOf(h.element->points);
        Disp_XorLine(w, other->x, other->y, to.x, to.y);
        return;
    }
    const NcPoint* before = Nc_GetPrevNonTabPoint(h.element->points, h.point);
    const NcPoint* after = Nc_GetNextNonTabPoint(h.point);
    if (before)
        Disp_XorLine(w, before->x, before->y, to.x, to.y);
    if (after)
        Disp_XorLine(w, to.x, to.y, after->x, after->y);
}

void moveHeld(Workspace* w, VertexMode* m, GeomPoint cursor)
{
    NcVertexHold& h = m->hold;
    const GeomPoint at = constrain(w, h, cursor);
    flag(h, 0);
    closeWait(m);
    Undo_EndStep(w);
    draw(w, h.layer, h.element, kModeErase);
    const bool moved = NcTools_MoveVertexTo(w, &h, at);
    openWait(w, m);
    if (!moved)
        return;
    regenerateAndDraw(w, h.layer, h.element);
    if (h.tabsRemoved)
        warn(w, 10, m->command == kMoveVtx ? 5 : 12);
    if (h.held)
        repick(w, m, at);
}

// ---- Delete Vtx ----

void deleteVertexAt(Workspace* w, VertexMode* m, GeomPoint at)
{
    Filt_SetCallback(m->vertexFilter, millPathPoint, nullptr, 1);
    const Picked p = take(Pick_FindAtPoint(w, at.x, at.y, range(w), m->vertexFilter));
    if (!p.point) {
        countMiss(w, m, 4, 2);
        return;
    }
    m->misses = 0;
    if (NcTools_SegmentCount(p.element->points) < 2) {
        warn(w, 3, 2);
        return;
    }
    draw(w, p.layer, p.element, kModeErase);
    Undo_EndStep(w);
    NcTools_RemoveVertex(w, p.layer, p.element, p.point);
    regenerateAndDraw(w, p.layer, p.element);
    refreshFilters(w, m);
}

// ---- Move Vtx ----

void moveVertexAt(Workspace* w, VertexMode* m, GeomPoint cursor)
{
    const GeomPoint at = snapped(w, cursor);
    if (m->hold.held) {
        moveHeld(w, m, at);
        return;
    }
    Filt_SetCallback(m->vertexFilter, movable, nullptr, 1);
    const Picked p = take(Pick_FindAtPoint(w, at.x, at.y, range(w), m->vertexFilter));
    if (!p.point) {
        countMiss(w, m, 7, 5);
        return;
    }
    m->misses = 0;
    m->hold = NcVertexHold{p.layer, p.element, heldPointOf(p, at), at, 1, 0};
    flag(m->hold, 1);
}

// ---- Add Vtx ----

struct Candidate {
    Layer* layer = nullptr;
    NcElement* element = nullptr;
    NcPoint* start = nullptr;
    GeomPoint on{};
    double distance = 0;
    int refusal = 0; // 13 at a segment end, 14 a TAB in the way, 0 usable
};

int refusalOf(Workspace* w, const Candidate& c)
{
    const NcPoint* end = Nc_GetNextNonTabPoint(c.start);
    if (same(c.on, pos(c.start)) || (end && same(c.on, pos(end))))
        return 13;
    for (const NcPoint* t = c.start->next; t && t != end; t = t->next) {
        const MillTab* def = t->kind == kNcTab ? MillTab_Find(MillTab_List(w), t->tab) : nullptr;
        if (def && dist(pos(t), c.on) < def->tabSize / 2.0)
            return 14;
    }
    return 0;
}

// The usable candidate nearest the position; without one, the nearest candidate's refusal.
Candidate bestCandidate(Workspace* w, VertexMode* m, GeomPoint at)
{
    const int32_t r = range(w);
    SelList* found = Pick_CollectInWindow(w, at.x - r, at.y - r, at.x + r, at.y + r, 1, m->pathFilter);
    Candidate best, nearest;
    bool any = false;
    for (SelItem* i = found ? found->first : nullptr; i; i = i->next) {
        Candidate c;
        c.layer = static_cast<Layer*>(i->data[0]);
        c.element = static_cast<NcElement*>(i->data[1]);
        c.start = NcTools_NearestSegment(c.element->points, at, &c.on, &c.distance);
        if (!c.start)
            continue;
        c.refusal = refusalOf(w, c);
        if (!any || c.distance < nearest.distance)
            nearest = c, any = true;
        if (!c.refusal && (!best.element || c.distance < best.distance))
            best = c;
    }
    SelList_FreeList(found);
    return best.element ? best : nearest;
}

void addVertexAt(Workspace* w, VertexMode* m, GeomPoint cursor)
{
    const GeomPoint at = snapped(w, cursor);
    if (m->hold.held) {
        moveHeld(w, m, at);
        return;
    }
    const Candidate c = bestCandidate(w, m, at);
    if (!c.element)
        return;
    if (c.refusal) {
        warn(w, c.refusal, 12);
        return;
    }
    closeWait(m);
    Undo_EndStep(w);
    draw(w, c.layer, c.element, kModeErase);
    NcPoint* n = NcTools_InsertVertex(w, c.layer, c.element, c.start, c.on);
    openWait(w, m);
    regenerateAndDraw(w, c.layer, c.element);
    if (n) {
        m->hold = NcVertexHold{c.layer, c.element, n, c.on, 1, 0};
        flag(m->hold, 1);
    }
}

// ---- Delete Seg ----

void deleteSegmentAt(Workspace* w, VertexMode* m, GeomPoint at)
{
    const Picked p = take(Pick_FindAtPoint(w, at.x, at.y, range(w), m->pathFilter));
    if (!p.element) {
        countMiss(w, m, 28, 16);
        return;
    }
    m->misses = 0;
    if (NcTools_SegmentCount(p.element->points) < 2) {
        warn(w, 17, 16);
        return;
    }
    NcPoint* s = NcTools_NearestSegment(p.element->points, at, nullptr, nullptr);
    Undo_EndStep(w);
    draw(w, p.layer, p.element, kModeErase);
    if (NcTools_DeleteSegment(w, p.layer, p.element, s))
        NcEd_RegenerateStaleInLayer(w, p.layer);
    refreshFilters(w, m);
}

// ---- the handler ----

int titleOf(int32_t id) { return id == kDeleteVtx ? 2 : id == kMoveVtx ? 5 : id == kAddVtx ? 12 : 16; }

void buildToolBar(Workspace* w, int32_t id)
{
    static const EditToolBarEntry kHolding[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0},
                                                {0, 1106, 0}, {1, 10, 0}, {0, 1128, 0}};
    static const EditToolBarEntry kPicking[] = {{1, 10, 0}, {0, 1128, 0}};
    if (id == kMoveVtx || id == kAddVtx)
        Edit_Services().buildToolBar(w, kHolding, int(sizeof kHolding / sizeof kHolding[0]));
    else
        Edit_Services().buildToolBar(w, kPicking, int(sizeof kPicking / sizeof kPicking[0]));
}

void showPrompt(Workspace* w, const VertexMode* m)
{
    switch (m->command) {
    case kDeleteVtx: prompt(w, 1); break;
    case kMoveVtx: prompt(w, m->hold.held ? 9 : 8); break;
    case kAddVtx: prompt(w, m->hold.held ? 18 : 11); break;
    case kDeleteSeg: prompt(w, 15); break;
    default: prompt(w, m->command == kPlungeExtract ? 19 : 20); break;
    }
}

void start(Workspace* w, int32_t id)
{
    VertexMode* m = newMode(w, id);
    if (!m || !startMode(w, m, text(titleOf(id)), true))
        return;
    buildToolBar(w, id);
    w->command->done = 0;
    if (id == kMoveVtx || id == kAddVtx) {
        openWait(w, m);
        Cur_SetCallback(w, rubberBand, m);
    }
}

void point(Workspace* w, VertexMode* m, GeomPoint at)
{
    switch (m->command) {
    case kDeleteVtx: deleteVertexAt(w, m, at); break;
    case kMoveVtx: moveVertexAt(w, m, at); break;
    case kAddVtx: addVertexAt(w, m, at); break;
    default: deleteSegmentAt(w, m, at); break;
    }
}

void vertexCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (!Nc_State(w) || !w->command)
        return;
    Cur_Hide(w);
    VertexMode* m = modeOf(w);
    if (event == kCmdEventStart) {
        if (route.id == kPlungeExtract || route.id == kAddAtIntersection)
            startPlungeCommand(w, route.id);
        else
            start(w, route.id);
        m = modeOf(w);
    } else if (m && (m->command == kPlungeExtract || m->command == kAddAtIntersection)) {
        plungeEvent(w, m, event, GeomPoint{x, y});
        m = modeOf(w);
    } else if (m) {
        switch (event) {
        case kCmdEventPoint: point(w, m, GeomPoint{x, y}); break;
        case kCmdEventBack:
            if (m->hold.held) {
                release(m);
                break;
            }
            [[fallthrough]];
        case kCmdEventEnd:
            release(m);
            closeWait(m);
            endMode(w, m);
            m = nullptr;
            break;
        case kCmdEventSuspend: Cur_SetCallback(w, nullptr, nullptr); break;
        case kCmdEventResume:
            refreshFilters(w, m);
            if (m->command == kMoveVtx || m->command == kAddVtx)
                Cur_SetCallback(w, rubberBand, m);
            break;
        default: break;
        }
    }
    if (m && !w->command->done && event != kCmdEventSuspend)
        showPrompt(w, m);
    Cur_Show(w);
}

} // namespace

void NcTools_RegisterVertexCommands()
{
    for (int32_t id : {kDeleteVtx, kMoveVtx, kAddVtx, kDeleteSeg, kPlungeExtract, kAddAtIntersection})
        Cmd_RegisterInteractive(id, vertexCommand);
}
