// Moving the plunge point of a closed mill path: its closure kind, the nearest point of the path
// and the rotation of its nominal list to start and end there.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/nc_vertex_edit.h"

using namespace ncvtx;

namespace {

// On the segment from `a`: within 1 unit of a line, on the arc (within 1 unit of its circle and
// inside its sweep).
bool onSegment(const NcPoint* a, GeomPoint p)
{
    const NcPoint* b = Nc_GetNextNonTabPoint(a);
    if (!b)
        return false;
    if (!Nc_IsArcPoint(a))
        return Geom_PointOnSegment(p.x, p.y, a->x, a->y, b->x, b->y) != 0;
    const GeomPoint c{a->cx, a->cy};
    return std::fabs(dist(c, p) - radius(a)) <= 1 && turn(c, pos(a), p, a->clockwise) <= arcSweep(a);
}

int kindClass(uint8_t kind)
{
    switch (kind) {
    case kNcExtract:
    case kNcPlunge: return kNcPoint;
    case kNcPlungeArc: return kNcArc;
    default: return kind;
    }
}

// Appends a copy of the point by the rules of a rotated path: skipped where the path's last point
// stands at its place with the same kind class; its kind by where it lands.
void appendCopy(Workspace* w, SList* list, const NcPoint& p)
{
    const NcPoint* last = lastOf(list);
    if (last && same(pos(last), pos(&p)) && kindClass(last->kind) == kindClass(p.kind))
        return;
    uint8_t kind = p.kind;
    if (!last)
        kind = Nc_IsArcPoint(&p) ? uint8_t{kNcPlungeArc}
               : (p.kind == kNcPoint || p.kind == kNcExtract) ? uint8_t{kNcPlunge}
               : p.kind;
    else if (kind == kNcExtract || kind == kNcPlunge)
        kind = kNcPoint;
    else if (kind == kNcPlungeArc)
        kind = kNcArc;
    insertPoint(w, list, lastOf(list), kind, pos(&p), &p);
}

// The point `length` along the arc that starts at `arc` from `from` (counter-clockwise for a
// counter-clockwise arc).
GeomPoint alongArc(const NcPoint& arc, GeomPoint from, double length)
{
    const double r = std::hypot(double(from.x) - arc.cx, double(from.y) - arc.cy);
    if (r == 0)
        return from;
    const double a0 = std::atan2(double(from.y) - arc.cy, double(from.x) - arc.cx);
    const double t = arc.clockwise ? a0 - length / r : a0 + length / r;
    return GeomPoint{narrow(arc.cx + r * std::cos(t)), narrow(arc.cy + r * std::sin(t))};
}

GeomPoint alongLine(GeomPoint from, GeomPoint to, double length)
{
    const double l = dist(from, to);
    if (l == 0)
        return from;
    return GeomPoint{narrow(from.x + (to.x - double(from.x)) * length / l), narrow(from.y + (to.y - double(from.y)) * length / l)};
}

// A copied list as a vector (arc data and tabs kept, links dropped), and the index of a point.
std::vector<NcPoint> copyOf(const SList* list)
{
    std::vector<NcPoint> out;
    for (const NcPoint* p = firstOf(list); p; p = p->next) {
        NcPoint c = *p;
        c.next = nullptr;
        c.link = nullptr;
        c.heldPartner = nullptr;
        c.flag = 0;
        out.push_back(c);
    }
    return out;
}

size_t nextNonTab(const std::vector<NcPoint>& v, size_t i)
{
    for (++i; i < v.size(); ++i)
        if (!isTab(&v[i]))
            return i;
    return v.size();
}

// The start kind of a segment's copy with the following point linked in, so that the segment
// geometry helpers work on a vector entry.
struct SegView {
    NcPoint a, b;
    SegView(const NcPoint& start, const NcPoint& end) : a(start), b(end)
    {
        b.kind = kNcPoint;
        b.next = nullptr;
        a.next = &b;
    }
};

// The old first and last segment form one line or one circle at the joint.
bool joinIsSmooth(const std::vector<NcPoint>& v)
{
    const size_t n = v.size();
    size_t lastStart = n;
    for (size_t i = 0; i + 1 < n; ++i)
        if (!isTab(&v[i]) && nextNonTab(v, i) == n - 1)
            lastStart = i;
    const size_t firstEnd = nextNonTab(v, 0);
    if (lastStart >= n || firstEnd >= n)
        return false;
    const NcPoint& f = v[0];
    const NcPoint& l = v[lastStart];
    if (Nc_IsArcPoint(&f) || Nc_IsArcPoint(&l))
        return Nc_IsArcPoint(&f) && Nc_IsArcPoint(&l) && f.cx == l.cx && f.cy == l.cy && f.clockwise == l.clockwise;
    // The first point lies on the line from the last segment's start to the first segment's end.
    const GeomPoint a = pos(&l), b = pos(&v[firstEnd]), p = pos(&f);
    return Geom_PointOnSegment(p.x, p.y, a.x, a.y, b.x, b.y) != 0;
}

} // namespace

int NcTools_ClosureKind(Workspace*, const SList* list)
{
    const NcPoint* f = firstOf(list);
    const NcPoint* l = lastOf(list);
    if (!f || !l || f == l)
        return 0;
    const NcPoint* first = firstNonTab(list);
    if (NcTools_SegmentCount(list) == 1 && !Nc_IsArcPoint(first))
        return 0;
    if (same(pos(f), pos(l)))
        return 1;
    const bool lastOnFirst = onSegment(first, pos(l));
    const bool firstOnLast = onSegment(Nc_GetPrevNonTabPoint(list, lastNonTab(list)), pos(f));
    return lastOnFirst && firstOnLast ? 4 : lastOnFirst ? 2 : firstOnLast ? 3 : 0;
}

NcPoint* NcTools_NearestPathPoint(Workspace* w, const Layer* layer, const NcElement* e, GeomPoint at, GeomPoint* nearest)
{
    const SList* list = e ? e->points : nullptr;
    const int32_t tool = layer ? Nc_GetLayerToolSize(layer, e->tool) : 0;
    NcPoint* best = nullptr;
    double bestD = 0;
    NcPoint* segment = nullptr;
    for (NcPoint* p = firstOf(list); p; p = p->next) {
        if (!isTab(p))
            segment = Nc_GetNextNonTabPoint(p) ? p : Nc_GetPrevNonTabPoint(list, p);
        if (!segment)
            continue;
        if (same(pos(p), at)) {
            *nearest = at;
            return segment;
        }
        if (p->kind == kNcTab) {
            Box box{};
            if (MillTab_GetExtentAt(MillTab_Find(MillTab_List(w), p->tab), p->x, p->y, tool, &box) &&
                Geom_PointInBox(at.x, at.y, box)) {
                *nearest = pos(p);
                return segment;
            }
            continue;
        }
        if (!Nc_GetNextNonTabPoint(p))
            continue;
        GeomPoint on{};
        const double d = NcTools_NearestOnSegment(p, at, &on);
        if (!best || d <= bestD)
            best = p, bestD = d, *nearest = on;
    }
    return best;
}

bool NcTools_MoveStart(Workspace* w, Layer* layer, NcElement* e, NcPoint* s, int32_t x, int32_t y, int kind)
{
    SList* list = e ? e->points : nullptr;
    const GeomPoint X{x, y};
    if (!list || !s || kind == 0 || (s == firstOf(list) && same(pos(s), X)))
        return false;
    std::vector<NcPoint> copy = copyOf(list);
    size_t si = 0;
    for (const NcPoint* p = firstOf(list); p && p != s; p = p->next)
        ++si;
    while (si > 0 && isTab(&copy[si]))
        --si;
    const size_t send = nextNonTab(copy, si);
    if (send >= copy.size())
        return false;
    // The new start after the last point of the segment lying before X.
    const SegView seg(copy[si], copy[send]);
    const double t = param(&seg.a, X);
    size_t after = si;
    for (size_t i = si + 1; i < send; ++i)
        if (param(&seg.a, pos(&copy[i])) < t)
            after = i;
    const bool smooth = kind == 1 && joinIsSmooth(copy);
    NcPoint start = copy[si];
    start.x = X.x, start.y = X.y, start.tab = 0;
    start.kind = Nc_IsArcPoint(&copy[si]) ? kNcPlungeArc : kNcPlunge;
    copy.insert(copy.begin() + long(after + 1), start);
    const size_t ns = after + 1;
    const GeomPoint oldFirst = pos(&copy[0]), oldLast = pos(&copy.back());
    Undo_EndStep(w);
    Nc_DeleteAllPoints(w, layer ? layer->ncElements : nullptr, list);
    for (size_t i = ns; i + 1 < copy.size(); ++i)
        appendCopy(w, list, copy[i]);
    size_t from = 0;
    if (smooth)
        from = 1;
    if (kind == 2) {
        NcPoint joint = copy[0];
        joint.x = oldLast.x, joint.y = oldLast.y, joint.tab = 0;
        joint.kind = Nc_IsArcPoint(&copy[0]) ? kNcArc : kNcPoint;
        appendCopy(w, list, joint);
    }
    if (kind == 2 || kind == 4)
        from = 1;
    for (size_t i = from; i < ns; ++i)
        appendCopy(w, list, copy[i]);
    GeomPoint endAt = X;
    const size_t newEnd = nextNonTab(copy, ns);
    if (kind == 4 && newEnd < copy.size()) {
        const SegView first(copy[ns], copy[newEnd]);
        const double firstLength = Nc_IsArcPoint(&first.a) ? radius(&first.a) * arcSweep(&first.a) : dist(X, pos(&copy[newEnd]));
        const double g = std::min(dist(oldFirst, oldLast), firstLength);
        if (g != 0) {
            const GeomPoint E = Nc_IsArcPoint(&first.a) ? alongArc(first.a, X, g) : alongLine(X, pos(&copy[newEnd]), g);
            const NcPoint* lastStart = lastNonTab(list);
            GeomPoint Z = E;
            if (lastStart && Nc_IsArcPoint(lastStart))
                Z = alongArc(*lastStart, X, g);
            else if (lastStart)
                Z = alongLine(pos(lastStart), X, dist(pos(lastStart), X) + g);
            if (!same(Z, E)) {
                NcPoint back = Nc_IsArcPoint(&first.a) ? first.a : copy[ns];
                back.x = X.x, back.y = X.y, back.tab = 0;
                back.kind = Nc_IsArcPoint(&first.a) ? kNcArc : kNcPoint;
                appendCopy(w, list, back);
            }
            endAt = E;
        }
    }
    // A straight point left at the end position would be a segment of no length.
    if (NcPoint* tail = lastOf(list); tail && tail != firstOf(list) && same(pos(tail), endAt) && !Nc_IsArcPoint(tail))
        removePoint(w, layer, list, tail);
    insertPoint(w, list, lastOf(list), kNcExtract, endAt, nullptr);
    NcEd_CleanPath(w, layer, list, NcEd_GetElementCompRadius(layer ? layer->ncTable : nullptr, e));
    markChanged(w, e);
    return true;
}
