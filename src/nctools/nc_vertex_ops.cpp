// The vertex changes of mill paths: segment geometry, removing a first, last or middle vertex,
// splitting a segment and deleting a segment. Every change is journalled point by point.
#include <algorithm>
#include <cmath>

#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/nc_vertex_edit.h"

namespace ncvtx {

// Covers both TAB kinds and gives false for null.
bool isTab(const NcPoint* p) { return p && (p->kind == kNcTab || p->kind == kNcTabCopy); }
// Exact comparison, with no tolerance.
bool same(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }
double dist(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
NcPoint* firstOf(const SList* l) { return l ? static_cast<NcPoint*>(l->head) : nullptr; }
NcPoint* lastOf(const SList* l) { return l ? static_cast<NcPoint*>(l->tail) : nullptr; }

NcPoint* firstNonTab(const SList* l)
{
    NcPoint* p = firstOf(l);
    while (p && isTab(p))
        p = p->next;
    return p;
}

NcPoint* lastNonTab(const SList* l)
{
    NcPoint* found = nullptr;
    for (NcPoint* p = firstOf(l); p; p = p->next)
        if (!isTab(p))
            found = p;
    return found;
}

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and holds values beyond the 32-bit range at
// its limits.
int32_t narrow(double v)
{
    const double r = std::round(v);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}

// Angle in radians from `from` to `to` around c in the given direction, at least 0 and below a
// full turn. From (1,0) to (0,1) around the origin it is a quarter turn counterclockwise;
// clockwise the difference is negative and becomes three quarters.
double turn(GeomPoint c, GeomPoint from, GeomPoint to, int clockwise)
{
    const double a0 = std::atan2(double(from.y) - c.y, double(from.x) - c.x);
    const double a1 = std::atan2(double(to.y) - c.y, double(to.x) - c.x);
    double t = clockwise ? a0 - a1 : a1 - a0;
    while (t < 0)
        t += 2 * M_PI;
    while (t >= 2 * M_PI)
        t -= 2 * M_PI;
    return t;
}

double radius(const NcPoint* a) { return std::hypot(double(a->x) - a->cx, double(a->y) - a->cy); }

double arcSweep(const NcPoint* a)
{
    const NcPoint* b = Nc_GetNextNonTabPoint(a);
    if (!b)
        return 0;
    const double t = turn(GeomPoint{a->cx, a->cy}, pos(a), pos(b), a->clockwise);
    // Start and end in the same direction mean a full circle, not an empty arc.
    return t == 0 ? 2 * M_PI : t;
}

// Measures how far along the segment a position lies: an angle for arcs, a distance for lines.
// Values compare only within one segment.
double param(const NcPoint* a, GeomPoint at)
{
    if (Nc_IsArcPoint(a))
        return turn(GeomPoint{a->cx, a->cy}, pos(a), at, a->clockwise);
    return dist(pos(a), at);
}

// The reverse of param for arcs, up to rounding: `angle` counts from the arc's start in its own
// direction.
GeomPoint onArcAt(const NcPoint* a, double angle)
{
    const double r = radius(a);
    const double a0 = std::atan2(double(a->y) - a->cy, double(a->x) - a->cx);
    const double t = a->clockwise ? a0 - angle : a0 + angle;
    return GeomPoint{narrow(a->cx + r * std::cos(t)), narrow(a->cy + r * std::sin(t))};
}

void markChanged(Workspace* w, NcElement* e)
{
    if (e)
        e->regenerate = 1;
    App_SetModified(w);
}

// Nc_DeletePoint gets the address of the local parameter, so the caller's own pointer is not
// updated and must not be used afterwards.
void removePoint(Workspace* w, Layer* layer, SList* list, NcPoint* p)
{
    Nc_DeletePoint(w, layer ? layer->ncElements : nullptr, list, &p);
}

// Without `like` the centre is the point itself, the direction 0 and the TAB reference 0.
NcPoint* insertPoint(Workspace* w, SList* list, NcPoint* after, uint8_t kind, GeomPoint at, const NcPoint* like)
{
    NcPoint* n = Nc_InsertPointAfter(w, list, after, kind, at.x, at.y);
    if (!n)
        return nullptr;
    n->cx = like ? like->cx : at.x;
    n->cy = like ? like->cy : at.y;
    n->clockwise = like ? like->clockwise : 0;
    n->tab = like ? like->tab : 0;
    return n;
}

// Changes a point's kind by deleting and reinserting it, so callers must go on with the returned
// pointer. The copy is taken first because p does not survive.
NcPoint* replacePoint(Workspace* w, Layer* layer, SList* list, NcPoint* p, uint8_t kind)
{
    const NcPoint like = *p;
    NcPoint* before = Nc_GetPrevPoint(list, p);
    removePoint(w, layer, list, p);
    return insertPoint(w, list, before, kind, pos(&like), &like);
}

// For a p that ends an arc: both arc ends are recorded in the journal before Nc_FixArcAfter
// adjusts the geometry. Nothing happens when the segment before p is straight.
void fixArcBefore(Workspace* w, SList* list, NcPoint* p)
{
    NcPoint* arc = Nc_GetPrevNonTabPoint(list, p);
    if (!Nc_IsArcPoint(arc))
        return;
    NcData_RecordNcPointPos(w, arc);
    if (NcPoint* end = Nc_GetNextNonTabPoint(arc))
        NcData_RecordNcPointPos(w, end);
    Nc_FixArcAfter(list, p);
}

NcPoint* splitSegment(Workspace* w, SList* list, NcPoint* start, GeomPoint at)
{
    const NcPoint* end = Nc_GetNextNonTabPoint(start);
    if (!end)
        return nullptr;
    const double t = param(start, at);
    NcPoint* after = start;
    // Finds the last point between the ends that lies before the split, so TABs stay in order on
    // their side. Splitting a line at 40 with TABs at 20, 40 and 70 puts the vertex after the one
    // at 20.
    for (NcPoint* p = start->next; p && p != end; p = p->next)
        if (param(start, pos(p)) < t)
            after = p;
    const bool arc = Nc_IsArcPoint(start) != 0;
    // Both halves of a split arc share the start's centre and direction; a split line gets a plain
    // point.
    NcPoint* n = insertPoint(w, list, after, arc ? kNcArc : kNcPoint, at, arc ? start : nullptr);
    if (n)
        fixArcBefore(w, list, n);
    return n;
}

} // namespace ncvtx

using namespace ncvtx;

namespace {

// Points strictly between two points of the list, deleted in list order.
void removeBetween(Workspace* w, Layer* layer, SList* list, NcPoint* from, const NcPoint* to)
{
    // A null `from` begins at the head and a null `to` runs to the end of the list.
    NcPoint* p = from ? from->next : firstOf(list);
    while (p && p != to) {
        NcPoint* next = p->next;
        removePoint(w, layer, list, p);
        p = next;
    }
}

NcElement* ownerOf(Layer* layer, const SList* list)
{
    return layer ? Nc_FindListOwner(layer->ncElements, list) : nullptr;
}

} // namespace

// One less than the number of non-TAB points: three give 2, while one or none gives 0.
int NcTools_SegmentCount(const SList* list)
{
    int n = 0;
    for (const NcPoint* p = firstOf(list); p; p = p->next)
        n += isTab(p) ? 0 : 1;
    return n > 0 ? n - 1 : 0;
}

// Returns the distance and writes the closest position. The last vertex starts no segment, so its
// own position is used.
double NcTools_NearestOnSegment(const NcPoint* a, GeomPoint at, GeomPoint* nearest)
{
    const NcPoint* b = Nc_GetNextNonTabPoint(a);
    if (!b) {
        *nearest = pos(a);
        return dist(pos(a), at);
    }
    if (Nc_IsArcPoint(a)) {
        const GeomPoint c{a->cx, a->cy};
        const double r = radius(a), d = dist(c, at);
        // Within the sweep the position is projected along the radius. For a quarter arc from
        // (100,0) to (0,100) around the origin, (30,40) has d = 50 and maps to (60,80), 50 away.
        // The test d > 0 keeps the centre itself out of the division.
        if (d > 0 && turn(c, pos(a), at, a->clockwise) <= arcSweep(a)) {
            *nearest = GeomPoint{narrow(c.x + (at.x - double(c.x)) * r / d), narrow(c.y + (at.y - double(c.y)) * r / d)};
            return std::fabs(d - r);
        }
        // Beyond the sweep or at the centre the nearer end counts, the start on a tie.
        const double da = dist(pos(a), at), db = dist(pos(b), at);
        *nearest = da <= db ? pos(a) : pos(b);
        return std::min(da, db);
    }
    const double vx = double(b->x) - a->x, vy = double(b->y) - a->y, l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? ((double(at.x) - a->x) * vx + (double(at.y) - a->y) * vy) / l2 : 0.0;
    // Holds the foot of the perpendicular on the segment: from (0,0) to (100,0), the position
    // (130,40) gives 1.3, held to 1, and a distance of 50. A segment of no length uses its start.
    t = std::clamp(t, 0.0, 1.0);
    *nearest = GeomPoint{narrow(a->x + t * vx), narrow(a->y + t * vy)};
    return dist(*nearest, at);
}

// On equal distances the earlier segment wins. Without any segment the result is null, the
// distance 0 and `nearest` is left unwritten.
NcPoint* NcTools_NearestSegment(const SList* list, GeomPoint at, GeomPoint* nearest, double* distance)
{
    NcPoint* best = nullptr;
    double bestD = 0;
    for (NcPoint* a = firstNonTab(list); a && Nc_GetNextNonTabPoint(a); a = Nc_GetNextNonTabPoint(a)) {
        GeomPoint on{};
        const double d = NcTools_NearestOnSegment(a, at, &on);
        if (!best || d < bestD) {
            best = a, bestD = d;
            if (nearest)
                *nearest = on;
        }
    }
    if (distance)
        *distance = bestD;
    return best;
}

int NcTools_RemoveFirstVertex(Workspace* w, Layer* layer, SList* list)
{
    // At least one segment has to remain, so a path with a single one is refused.
    if (NcTools_SegmentCount(list) < 2)
        return 0;
    NcPoint* first = firstNonTab(list);
    NcPoint* n = Nc_GetNextNonTabPoint(first);
    // Takes the first vertex and every TAB before the second, which then becomes the plunge and
    // keeps its arc data if it starts an arc.
    removeBetween(w, layer, list, nullptr, n);
    NcPoint* start = replacePoint(w, layer, list, n, Nc_IsArcPoint(n) ? kNcPlungeArc : kNcPlunge);
    // TABs lying right on the new plunge are removed as well.
    while (start && start->next && isTab(start->next) && same(pos(start->next), pos(start)))
        removePoint(w, layer, list, start->next);
    markChanged(w, ownerOf(layer, list));
    return 1;
}

int NcTools_RemoveLastVertex(Workspace* w, Layer* layer, SList* list)
{
    if (NcTools_SegmentCount(list) < 2)
        return 0;
    NcPoint* s = Nc_GetPrevNonTabPoint(list, lastNonTab(list));
    removeBetween(w, layer, list, s, nullptr);
    // The segment that started here is gone, so the vertex becomes the extract even if it was an
    // arc start.
    replacePoint(w, layer, list, s, kNcExtract);
    markChanged(w, ownerOf(layer, list));
    return 1;
}

int NcTools_RemoveMiddleVertex(Workspace* w, Layer* layer, SList* list, NcPoint* v)
{
    if (NcTools_SegmentCount(list) < 2 || !v)
        return 0;
    NcPoint* a = Nc_GetPrevNonTabPoint(list, v);
    NcPoint* b = Nc_GetNextNonTabPoint(v);
    if (!a || !b)
        return 0;
    // The TABs of both neighbouring segments go with the vertex.
    removeBetween(w, layer, list, a, b);
    // The old arc cannot reach the new end, so its start becomes a straight segment's start, or is
    // dropped when the point before it already lies there.
    if (Nc_IsArcPoint(a)) {
        const NcPoint* before = Nc_GetPrevPoint(list, a);
        if (before && same(pos(before), pos(a)))
            removePoint(w, layer, list, a);
        else
            // A path keeps its plunge: an arc that opened the path becomes a plain plunge.
            replacePoint(w, layer, list, a, a == firstOf(list) ? kNcPlunge : kNcPoint);
    }
    markChanged(w, ownerOf(layer, list));
    return 1;
}

// Picks the removal by the vertex's place in the path; TABs are no vertices and give 0, as does a
// path too short to lose one.
int NcTools_RemoveVertex(Workspace* w, Layer* layer, NcElement* e, NcPoint* v)
{
    SList* list = e ? e->points : nullptr;
    if (!list || !v || isTab(v))
        return 0;
    if (v == firstNonTab(list))
        return NcTools_RemoveFirstVertex(w, layer, list);
    if (v == lastNonTab(list))
        return NcTools_RemoveLastVertex(w, layer, list);
    return NcTools_RemoveMiddleVertex(w, layer, list, v);
}

NcPoint* NcTools_InsertVertex(Workspace* w, Layer*, NcElement* e, NcPoint* start, GeomPoint at)
{
    if (!e || !start)
        return nullptr;
    NcPoint* n = splitSegment(w, e->points, start, at);
    if (n)
        markChanged(w, e);
    return n;
}

namespace {

// The points of a copy that is in no list yet, taken out without the journal.
void dropHead(SList* list)
{
    NcPoint* p = firstOf(list);
    if (!p)
        return;
    // Head, tail and count are kept in step by hand, since no list function is involved.
    list->head = p->next;
    if (list->tail == p)
        list->tail = nullptr;
    --list->count;
    Nc_FreePoint(p);
}

// The copy starts at the first point lying at `at`, and that start is then removed as a first
// vertex, so that it plunges at the deleted segment's end.
void startCopyAt(NcElement* copy, GeomPoint at)
{
    SList* l = copy->points;
    while (firstOf(l) && !same(pos(firstOf(l)), at))
        dropHead(l);
    if (NcTools_SegmentCount(l) < 1)
        return;
    NcPoint* n = Nc_GetNextNonTabPoint(firstOf(l));
    // Drops the start vertex and its segment's TABs, leaving the next vertex at the head.
    while (firstOf(l) != n)
        dropHead(l);
    // The kind can be set in place because the copy is not in the layer yet.
    n->kind = Nc_IsArcPoint(n) ? kNcPlungeArc : kNcPlunge;
    while (n->next && isTab(n->next) && same(pos(n->next), pos(n))) {
        NcPoint* t = n->next;
        n->next = t->next;
        if (l->tail == t)
            l->tail = n;
        --l->count;
        Nc_FreePoint(t);
    }
}

} // namespace

// Deleting an end segment equals removing the end vertex. A middle one splits the path: for A B C
// D E without segment B to C, the copy keeps C D E with C as plunge, and the original keeps A B
// with B as extract.
bool NcTools_DeleteSegment(Workspace* w, Layer* layer, NcElement* e, NcPoint* s)
{
    SList* list = e ? e->points : nullptr;
    if (!list || !s || NcTools_SegmentCount(list) < 2)
        return false;
    if (s == firstNonTab(list))
        return NcTools_RemoveFirstVertex(w, layer, list) != 0;
    NcPoint* end = Nc_GetNextNonTabPoint(s);
    if (end == lastNonTab(list))
        return NcTools_RemoveLastVertex(w, layer, list) != 0;
    NcElement* copy = Nc_CopyElement(w, e, NcCopyTransform{});
    // Nothing has been changed yet, so a failed copy leaves the path whole.
    if (!copy)
        return false;
    startCopyAt(copy, pos(s));
    copy->regenerate = 1;
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    Nc_InsertElementSorted(w, layer->ncElements, copy);
    // The original is cut only now, because the copy needed the points behind the gap.
    removeBetween(w, layer, list, s, nullptr);
    replacePoint(w, layer, list, s, kNcExtract);
    markChanged(w, e);
    return true;
}
