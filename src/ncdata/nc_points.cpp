// NC points: insertion and deletion with partners and undo, arc fixing, closure and extents.
#include "ncdata/nc_points.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"

namespace {

// Keeps singly linked lists of NC points in step with the undo journal and with the two-way links
// between a source point and its linked point, and does the geometry of arcs, path closure and
// extents. Insertion links a point and then journals it; deletion unlinks first, offers the point
// to the journal, and frees it along with its partner only when the journal declines it. While the
// journal holds a linked point, that point keeps its own link to the source, and the source
// remembers it as held partner, so either state can be turned back into the other. The geometry
// steps over tabs to find segment ends and computes in doubles.
int64_t distance(GeomPoint a, GeomPoint b)
{
    // Widening before the subtraction keeps the difference of two far-apart 32-bit coordinates
    // from overflowing. The result is cut, not rounded: an offset of (1, 1) gives 1.
    double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

int32_t narrow(double v)
{
    // Rounding comes first and the clamp second, so the cast sees a value within plus or minus
    // kGeomLimit.
    double r = std::llround(v);
    return r > kGeomLimit ? kGeomLimit : r < -kGeomLimit ? -kGeomLimit : static_cast<int32_t>(r);
}

bool isTab(const NcPoint* p) { return p->kind == kNcTab || p->kind == kNcTabCopy; }

bool isLinkedKind(const NcPoint* p) { return p->kind == kNcPairA || p->kind == kNcPairB || p->kind == kNcLinkedCopy; }

// The source's earlier linked point, in the design or held, names it no more.
void dropPartner(NcPoint* source)
{
    // Each old partner is cleared only if it still names this source; one that has since been
    // linked to another point keeps that link.
    for (NcPoint* old : {source->link, source->heldPartner})
        if (old && old->link == source)
            old->link = nullptr;
    source->link = nullptr;
    source->heldPartner = nullptr;
}

void setListPartnersHeld(SList* list, int held)
{
    // A null list simply ends the walk at once, so elements without a compensated or output list
    // need no test in the caller.
    for (NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr; p; p = p->next)
        Nc_SetPartnerHeld(p, held);
}

NcPoint* newPoint(uint8_t kind, int32_t x, int32_t y)
{
    auto* p = static_cast<NcPoint*>(Mem_Alloc(sizeof(NcPoint)));
    *p = NcPoint{nullptr, kind, 0, x, y, 0, 0, nullptr};
    return p;
}

bool holds(const SList* list, const NcPoint* point)
{
    // Compares addresses and never reads through `point`, so it can be asked about a pointer
    // before anything dereferences it.
    for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next)
        if (p == point)
            return true;
    return false;
}

// The partner's drill path among the element list's drill paths.
SList* drillListHolding(const SList* elements, const NcPoint* point)
{
    // Only plated and unplated drill paths are searched; a point in an element of another type
    // yields null.
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if ((e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill) && holds(e->points, point))
            return e->points;
    return nullptr;
}

// A line (b == nullptr direction) or a circle: what the closure meets.
struct Curve {
    // Selects which of the fields below count; curveFrom leaves the unused ones at zero.
    bool circle;
    double ax, ay, bx, by; // line through a and b
    double cx, cy, r;      // circle
};

Curve curveFrom(const NcPoint* start, const NcPoint* end)
{
    // The curve is unbounded: a segment becomes its whole line and an arc its full circle, so an
    // intersection may lie beyond the ends. An arc's radius is taken from the start alone; the end
    // does not enter into it.
    GeomPoint a = Nc_GetPointPos(start), b = Nc_GetPointPos(end);
    if (Nc_IsArcPoint(start)) {
        double r = std::hypot(double(a.x) - start->cx, double(a.y) - start->cy);
        return Curve{true, 0, 0, 0, 0, double(start->cx), double(start->cy), r};
    }
    return Curve{false, double(a.x), double(a.y), double(b.x), double(b.y), 0, 0, 0};
}

// Intersections of two curves (at most two); -1 for coincident lines.
int intersect(const Curve& p, const Curve& q, double out[2][2])
{
    if (!p.circle && !q.circle) {
        double d1x = p.bx - p.ax, d1y = p.by - p.ay, d2x = q.bx - q.ax, d2y = q.by - q.ay;
        // The cross product of the directions, zero when they are parallel. For (0,0)-(10,0) and
        // (5,-5)-(5,5) it is 100, t becomes 0.5 and the lines meet at (5,0).
        double den = d1x * d2y - d1y * d2x;
        if (std::fabs(den) < 1e-9) {
            // Parallel lines coincide when q's first point lies on p. The bound grows with p's
            // length because the cross product does too. A p of zero length also ends up here and
            // yields -1.
            double cross = (q.ax - p.ax) * d1y - (q.ay - p.ay) * d1x;
            return std::fabs(cross) < 1e-6 * (std::fabs(d1x) + std::fabs(d1y) + 1) ? -1 : 0;
        }
        double t = ((q.ax - p.ax) * d2y - (q.ay - p.ay) * d2x) / den;
        out[0][0] = p.ax + t * d1x, out[0][1] = p.ay + t * d1y;
        return 1;
    }
    if (p.circle && q.circle) {
        double dx = q.cx - p.cx, dy = q.cy - p.cy, d = std::hypot(dx, dy);
        // Concentric circles, circles too far apart and one inside the other all give 0. Equal
        // circles are concentric as well, so they give 0 and not the -1 of coincident lines.
        if (d < 1e-9 || d > p.r + q.r || d < std::fabs(p.r - q.r))
            return 0;
        // `a` runs from p's centre towards q's up to the common chord, and `h` is half that chord.
        // Two circles of radius 5 centred at (0,0) and (6,0) give a = 3 and h = 4, hence (3,-4)
        // and (3,4).
        double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d);
        // At a tangency rounding can push the difference slightly below zero; without fmax the
        // root would be NaN.
        double h = std::sqrt(std::fmax(0.0, p.r * p.r - a * a));
        double mx = p.cx + a * dx / d, my = p.cy + a * dy / d;
        out[0][0] = mx + h * dy / d, out[0][1] = my - h * dx / d;
        out[1][0] = mx - h * dy / d, out[1][1] = my + h * dx / d;
        return h < 1e-9 ? 1 : 2;
    }
    // One of each is left here, and the roles are sorted out so that the arguments may come in
    // either order.
    const Curve& line = p.circle ? q : p;
    const Curve& c = p.circle ? p : q;
    double dx = line.bx - line.ax, dy = line.by - line.ay, len = std::hypot(dx, dy);
    if (len < 1e-9)
        return 0;
    double ux = dx / len, uy = dy / len;
    // Projects the centre onto the line; the intersections lie `h` to either side of that foot,
    // the one against the line's direction first.
    double t0 = (c.cx - line.ax) * ux + (c.cy - line.ay) * uy;
    double px = line.ax + t0 * ux, py = line.ay + t0 * uy;
    double dist = std::hypot(c.cx - px, c.cy - py);
    if (dist > c.r)
        return 0;
    double h = std::sqrt(std::fmax(0.0, c.r * c.r - dist * dist));
    out[0][0] = px - h * ux, out[0][1] = py - h * uy;
    out[1][0] = px + h * ux, out[1][1] = py + h * uy;
    return h < 1e-9 ? 1 : 2;
}

bool near(GeomPoint a, GeomPoint b, int32_t t)
{
    // The tolerance applies per axis, so it is a square: with t = 10 an offset of (10,10) is near
    // although it is about 14 away. The 64-bit differences cannot overflow.
    return std::llabs(int64_t{a.x} - b.x) <= t && std::llabs(int64_t{a.y} - b.y) <= t;
}

// Whether a point lies within t of the segment or arc that starts at `start`.
bool onCurve(GeomPoint p, const NcPoint* start, int32_t t)
{
    // A tab between the two ends does not split the segment. The last non-tab point starts no
    // segment, so it gives false.
    const NcPoint* end = Nc_GetNextNonTabPoint(start);
    if (!end)
        return false;
    GeomPoint a = Nc_GetPointPos(start), b = Nc_GetPointPos(end);
    if (Nc_IsArcPoint(start)) {
        GeomPoint s{}, e{}, m{};
        if (!Nc_GetArcGeometry(start, &s, &e, &m))
            return false;
        double r = std::hypot(double(a.x) - m.x, double(a.y) - m.y);
        double d = std::hypot(double(p.x) - m.x, double(p.y) - m.y);
        // The distance from the full circle is tested first; the angles below then only decide
        // whether the point falls in the part the arc covers.
        if (std::fabs(d - r) > t)
            return false;
        // Within the counter-clockwise sweep from s to e, or near an end.
        double as = std::atan2(double(s.y) - m.y, double(s.x) - m.x);
        double ae = std::atan2(double(e.y) - m.y, double(e.x) - m.x);
        double ap = std::atan2(double(p.y) - m.y, double(p.x) - m.x);
        auto sweep = [](double from, double to) {
            double v = to - from;
            // Brings the difference of two atan2 angles to zero or above, so an arc across the
            // half-turn works: from 3.0 to -3.0 gives -6 + 2π, about 0.28.
            while (v < 0)
                v += 2 * M_PI;
            return v;
        };
        // The angle test has no tolerance of its own; the two near() calls admit a point just
        // outside either end.
        return sweep(as, ap) <= sweep(as, ae) || near(p, s, t) || near(p, e, t);
    }
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
    // `u` is the position of the foot along the segment. A segment of zero length uses 0, which
    // avoids the division and measures the distance to its single position.
    double u = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    // Clamping turns the distance to the line into the distance to the segment: on (0,0)-(100,0)
    // the point (130,0) has u = 1.3, is held at 1 and measures 30.
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    return std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y) <= t;
}

} // namespace

int Nc_IsArcPoint(const NcPoint* p) { return p && (p->kind == kNcArc || p->kind == kNcPlungeArc) ? 1 : 0; }
int Nc_IsPlungePoint(const NcPoint* p) { return p && (p->kind == kNcPlunge || p->kind == kNcPlungeArc) ? 1 : 0; }
int Nc_IsPathStart(const NcPoint* p) { return p && (p->kind == kNcPoint || p->kind == kNcPlunge) ? 1 : 0; }

NcPoint* Nc_InsertPointAfter(Workspace* w, SList* list, NcPoint* after, uint8_t kind, int32_t x, int32_t y)
{
    // Membership is checked before anything is allocated or linked, so a predecessor from another
    // list leaves both lists as they were.
    if (!list || (after && !holds(list, after)))
        return nullptr;
    NcPoint* p = newPoint(kind, x, y);
    // The successor is read before linking because the journal entry needs both neighbours as they
    // stood at the insertion.
    NcPoint* next = after ? after->next : static_cast<NcPoint*>(list->head);
    Nc_LinkPointRaw(list, p, after, next);
    Undo_Record(w, kUndoOpInserted, kUndoKindNcPoint, list, p, after, next);
    return p;
}

NcPoint* Nc_AppendLinkedPoint(Workspace* w, SList* list, uint8_t kind, NcPoint* partner)
{
    if (!list || !partner || (kind != kNcPairA && kind != kNcPairB && kind != kNcLinkedCopy))
        return nullptr;
    // The position is copied from the partner at this moment. With a null tail the point goes in
    // at the head.
    NcPoint* p = Nc_InsertPointAfter(w, list, static_cast<NcPoint*>(list->tail), kind, partner->x, partner->y);
    if (!p)
        return nullptr;
    // Has to run before the new links are set: afterwards it would find `p` as the partner's link
    // and clear both sides again.
    dropPartner(partner);
    p->link = partner;
    partner->link = p;
    if (kind == kNcLinkedCopy)
        p->owner = partner->owner;
    return p;
}

void Nc_SetPartnerHeld(NcPoint* point, int held)
{
    // The way back to the source is the point's own link, which stays set while the point is held.
    // If the source was linked anew meanwhile, dropPartner has cleared it and nothing happens
    // here.
    NcPoint* source = point && isLinkedKind(point) ? point->link : nullptr;
    if (!source)
        return;
    // Each direction acts only when the source still names this point in the matching field, so
    // repeating a call with the same `held` changes nothing.
    if (held && source->link == point) {
        source->link = nullptr;
        source->heldPartner = point;
    } else if (!held && source->heldPartner == point) {
        source->heldPartner = nullptr;
        source->link = point;
    }
}

void Nc_SetElementPartnersHeld(NcElement* element, int held)
{
    if (!element)
        return;
    // A mill path can have linked points in any of its three lists, so all three change state
    // together.
    setListPartnersHeld(element->points, held);
    setListPartnersHeld(element->compPoints, held);
    setListPartnersHeld(element->outPoints, held);
}

void Nc_MovePartner(NcPoint* from, NcPoint* to)
{
    // With equal arguments dropPartner below would throw away the very partner that is to be
    // handed over.
    if (!from || !to || from == to)
        return;
    dropPartner(to);
    to->link = from->link;
    to->heldPartner = from->heldPartner;
    for (NcPoint* other : {to->link, to->heldPartner}) {
        // The partner may name `from` either as its link or, when `from` is itself a held linked
        // point, as its held partner. Both back references must follow, or they would go on naming
        // the replaced point.
        if (other && other->link == from)
            other->link = to;
        if (other && other->heldPartner == from)
            other->heldPartner = to;
    }
    from->link = nullptr;
    from->heldPartner = nullptr;
}

int Nc_RecordPointRemoved(Workspace* w, SList* list, NcPoint* point, NcPoint* before, NcPoint* next)
{
    // On refusal the partner fields stay untouched, because the caller still needs them to find
    // what goes with the point.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindNcPoint, list, point, before, next))
        return 0;
    Nc_SetPartnerHeld(point, 1);
    return 1;
}

NcPoint* Nc_GetPrevPoint(const SList* list, const NcPoint* point)
{
    // Walks from the head, so the cost grows with the list. Null also results for a point that is
    // not in the list.
    NcPoint* before = nullptr;
    for (NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr; p; before = p, p = p->next)
        if (p == point)
            return before;
    return nullptr;
}

NcPoint* Nc_GetPrevNonTabPoint(const SList* list, const NcPoint* point)
{
    // If `point` is not in the list the walk runs to the end and the list's last non-tab point is
    // returned; a null `point` gives null.
    NcPoint* found = nullptr;
    for (NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr; p && p != point; p = p->next)
        if (!isTab(p))
            found = p;
    return point ? found : nullptr;
}

NcPoint* Nc_NextPointWrapped(const SList* list, const NcPoint* point)
{
    if (!list || !point)
        return nullptr;
    NcPoint* next = point->next;
    auto* first = static_cast<NcPoint*>(list->head);
    if (next && next == list->tail) {
        GeomPoint at = Nc_GetPointPos(point), start = Nc_GetPointPos(first);
        return point != first && at.x == start.x && at.y == start.y ? first : nullptr;
    }
    return next;
}

NcPoint* Nc_PrevPointWrapped(const SList* list, const NcPoint* point)
{
    if (!list || !point)
        return nullptr;
    auto* first = static_cast<NcPoint*>(list->head);
    if (point != first)
        return Nc_GetPrevPoint(list, point);
    auto* last = static_cast<NcPoint*>(list->tail);
    if (last == first)
        return nullptr;
    // A closed path repeats its first position in its last point, so that repeat is skipped: for A
    // B C A' the point before A is C.
    GeomPoint a = Nc_GetPointPos(last), b = Nc_GetPointPos(first);
    return a.x == b.x && a.y == b.y ? Nc_GetPrevPoint(list, last) : nullptr;
}

NcElement* Nc_FindListOwner(const SList* elements, const SList* points)
{
    // The test of `points` matters: a null would otherwise match the first element that lacks one
    // of its lists.
    for (NcElement* e = Nc_FirstElement(elements); e && points; e = e->next)
        if (e->points == points || e->compPoints == points || e->outPoints == points)
            return e;
    return nullptr;
}

namespace {

// `derived`: the list is made outside the journal (a compensated or output list, generated
// points), so no journal entry can name its points or their partners and the journal stays.
int deletePoint(Workspace* w, SList* elements, SList* list, NcPoint** point, bool derived)
{
    if (!list || !point || !*point || !holds(list, *point))
        return 0;
    NcPoint* p = *point;
    // Both neighbours must be taken before the unlinking, since the journal needs them to restore
    // the place.
    NcPoint* before = Nc_GetPrevPoint(list, p);
    NcPoint* next = p->next;
    Nc_UnlinkPointRaw(list, p, before, next);
    p->next = nullptr;
    p->flag = 0;
    *point = nullptr;
    // A point kept by the journal ends the work here: its partner stays in the drill path and the
    // owner is not flagged.
    if (Nc_RecordPointRemoved(w, list, p, before, next))
        return 1;
    // Freed now: what is linked to it goes with it, without journal entries. Older entries may
    // name a point of a list the journal keeps, so the journal goes with it; a derived list (made
    // outside the journal) is named by none, and the journal stays.
    if (derived)
        Undo_PushTag(w, 0);
    else
        Undo_BeginNonUndoable(w);
    bool source = p->kind == kNcPlunge || p->kind == kNcPlungeArc || p->kind == kNcTabCopy || p->kind == kNcSymbolDrill;
    // The partner goes along only if it names this point back and is found in one of the drill
    // paths; otherwise it stays in its list.
    if (source && p->link && p->link->link == p) {
        NcPoint* partner = p->link;
        if (SList* holder = drillListHolding(elements, partner))
            deletePoint(w, elements, holder, &partner, derived);
    }
    // Closes whichever of the two calls above was made; the deletion of the partner opens and
    // closes its own pair in between.
    Undo_PopTag(w);
    Nc_FreePoint(p);
    // The owner is looked up by the list and not by the point, which is already freed.
    if (NcElement* owner = Nc_FindListOwner(elements, list))
        owner->regenerate = 1;
    return 1;
}

} // namespace

int Nc_DeletePoint(Workspace* w, SList* elements, SList* list, NcPoint** point)
{
    return deletePoint(w, elements, list, point, false);
}

int Nc_DeleteDerivedPoints(Workspace* w, SList* elements, SList* list)
{
    // The head is read afresh each round, because the previous round unlinked the old one.
    while (list && list->head) {
        auto* p = static_cast<NcPoint*>(list->head);
        if (!deletePoint(w, elements, list, &p, true))
            return 0;
    }
    return 1;
}

int Nc_RelinkPoint(SList* list, NcPoint* after, NcPoint* point, NcPoint* oldNext)
{
    if (!list || !point || holds(list, point))
        return -1;
    // `after` is read only once it is known to be in the list. The old place counts as intact when
    // the two neighbours are still adjacent; if C now stands between A and B, a point from between
    // them goes to the tail and 0 is returned.
    const bool inPlace = after ? holds(list, after) && after->next == oldNext : list->head == oldNext;
    if (!inPlace) {
        Nc_LinkPointRaw(list, point, static_cast<NcPoint*>(list->tail), nullptr);
        return 0;
    }
    Nc_LinkPointRaw(list, point, after, oldNext);
    return 1;
}

int Nc_UnlinkInsertedPoint(SList* list, NcPoint*, NcPoint* point)
{
    if (!list || !point || !holds(list, point))
        return 0;
    // The predecessor is looked up anew and the unnamed parameter ignored, since the list may have
    // changed since the insertion. The point is neither freed nor cut off from its partner.
    NcPoint* before = Nc_GetPrevPoint(list, point);
    Nc_UnlinkPointRaw(list, point, before, point->next);
    point->next = nullptr;
    return 1;
}

int Nc_DeleteAllPoints(Workspace* w, SList* elements, SList* list)
{
    // Deleting from the head gives A B C entries without a predecessor. Put back in reverse order,
    // each finds its recorded successor at the head, which is the place test of Nc_RelinkPoint.
    while (list && list->head) {
        auto* p = static_cast<NcPoint*>(list->head);
        if (!Nc_DeletePoint(w, elements, list, &p))
            return 0;
    }
    return 1;
}

void Nc_FixArcAfter(SList* list, NcPoint* point)
{
    // If `point` is a tab, the arc it lies on is the one checked, as the end is searched forward
    // from the arc and not taken from `point`.
    NcPoint* arc = Nc_GetPrevNonTabPoint(list, point);
    NcPoint* end = arc ? Nc_GetNextNonTabPoint(arc) : nullptr;
    // An arc with a linked point at either end is left alone, as moving that point would part it
    // from its partner's position.
    if (!Nc_IsArcPoint(arc) || !end || arc->link || end->link)
        return;
    GeomPoint a{arc->x, arc->y}, b{end->x, end->y}, m{arc->cx, arc->cy};
    int64_t e = distance(a, m), f = distance(b, m);
    // Both distances are whole numbers, so a difference of 1 can come from cutting alone and is
    // accepted.
    int64_t gap = std::llabs(e - f);
    // The radius is kept as the start's distance from the centre: it cannot be off on its own.
    if (gap < 2)
        return;
    double r = double(e);
    // Circles of radius r about both ends: the intersection nearest the centre. Without one the
    // centre stays and the radius becomes the mean of the two distances.
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, d = std::hypot(dx, dy);
    // Equal circles about both ends meet only if the ends are at most 2r apart; d = 0 would divide
    // by zero below.
    if (d > 0 && d <= 2 * r) {
        // The candidates lie `h` from the midpoint on either side of the chord, at right angles to
        // it.
        double h = std::sqrt(std::fmax(0.0, r * r - d * d / 4));
        double mx = a.x + dx / 2, my = a.y + dy / 2;
        double x1 = mx - h * dy / d, y1 = my + h * dx / d, x2 = mx + h * dy / d, y2 = my - h * dx / d;
        bool second = std::hypot(x2 - m.x, y2 - m.y) < std::hypot(x1 - m.x, y1 - m.y);
        double cx = second ? x2 : x1, cy = second ? y2 : y1;
        if (std::hypot(cx - m.x, cy - m.y) < double(gap)) {
            arc->cx = narrow(cx), arc->cy = narrow(cy);
            return;
        }
    } else {
        r = double((e + f) / 2);
    }
    // Both ends onto the circle about the centre, each along its own ray.
    auto onCircle = [&](NcPoint* p) {
        // Scales the offset from the centre to length r. Start (0,0), centre (0,50) and end
        // (60,50) give distances 50 and 60; with r = 50 the start stays and the end goes to
        // (50,50). A point on the centre has no direction and stays.
        double vx = double(p->x) - m.x, vy = double(p->y) - m.y, len = std::hypot(vx, vy);
        if (len > 0)
            p->x = narrow(m.x + vx * r / len), p->y = narrow(m.y + vy * r / len);
    };
    onCircle(arc);
    onCircle(end);
}

int Nc_MillPathClosure(const NcElement* element, int32_t t)
{
    if (!element || element->type != kNcMillPath)
        return 0;
    const SList* list = element->points;
    int count = Nc_CountPoints(element);
    auto* first = static_cast<const NcPoint*>(list->head);
    auto* last = static_cast<const NcPoint*>(list->tail);
    if (count < 3)
        return 0;
    // The non-tab points in order: first, second, ..., second-last, last.
    const NcPoint* second = Nc_GetNextNonTabPoint(first);
    const NcPoint* secondLast = Nc_GetPrevNonTabPoint(list, last);
    if (!second || !secondLast)
        return 0;
    GeomPoint p0 = Nc_GetPointPos(first), pn = Nc_GetPointPos(last);
    int result = 0;
    // With three points only an arc can close the path: a first arc that ends at its own start
    // gives 2, a second arc that does so gives 3, and two straight segments give 0.
    if (count == 3) {
        if (Nc_IsArcPoint(first))
            result = near(p0, Nc_GetPointPos(second), t) ? 2 : 0;
        else if (Nc_IsArcPoint(second))
            result = near(Nc_GetPointPos(second), pn, t) ? 3 : 0;
        else
            return 0;
    } else if (near(p0, pn, t)) {
        // Tested ahead of the others, since an end that lies at the start also puts the start on
        // the last segment.
        result = 1;
    } else if (near(p0, Nc_GetPointPos(secondLast), t) || onCurve(p0, secondLast, t)) {
        result = 2;
    } else if (near(pn, Nc_GetPointPos(second), t) || onCurve(pn, first, t)) {
        result = 3;
    }
    if (!result)
        return 0;
    // The first and the last segment must meet there: near the start for 1 and 2, near the end
    // for 1 and 3.
    Curve a = curveFrom(first, second), b = curveFrom(secondLast, last);
    double x[2][2];
    int n = intersect(a, b, x);
    double at[2];
    // The lines coincide and have no single meeting point, so the start stands in for it.
    if (n == -1) {
        at[0] = p0.x, at[1] = p0.y;
    } else if (n == 0) {
        // Arcs about exactly the same centre have no intersection but can still continue one
        // another; other curves that do not meet leave the path open.
        if (!(a.circle && b.circle && a.cx == b.cx && a.cy == b.cy))
            return 0;
        at[0] = p0.x, at[1] = p0.y;
    } else {
        // Of two intersections the one with the smaller total distance to both path ends is taken;
        // on a tie it is the second.
        auto cost = [&](int i) {
            return std::hypot(x[i][0] - p0.x, x[i][1] - p0.y) + std::hypot(x[i][0] - pn.x, x[i][1] - pn.y);
        };
        int pick = n == 2 && cost(1) <= cost(0) ? 1 : 0;
        at[0] = x[pick][0], at[1] = x[pick][1];
    }
    // The comparison is strict, unlike the one in near(), so a tolerance of 0 gives 0 for every
    // path.
    bool nearStart = std::hypot(at[0] - p0.x, at[1] - p0.y) < t;
    bool nearEnd = std::hypot(at[0] - pn.x, at[1] - pn.y) < t;
    bool meets = result == 1 ? nearStart && nearEnd : result == 2 ? nearStart : nearEnd;
    return meets ? result : 0;
}

Box* Nc_GetPointExtents(Box* out, Workspace* w, const NcPoint* point, const NcElement*, int32_t size)
{
    if (!out)
        return out;
    *out = kGeomEmptyBox;
    if (!point)
        return out;
    // Integer division: a size of 5 gives a half of 2 and thus a square 4 wide.
    int32_t half = size / 2;
    switch (point->kind) {
    case kNcArc:
    case kNcPlungeArc: {
        GeomPoint s{}, e{}, m{};
        if (!Nc_GetArcGeometry(point, &s, &e, &m))
            return out;
        // The radius comes from the start of the computed geometry and is cut to a whole number
        // before the box is grown by half the size.
        int32_t r = static_cast<int32_t>(distance(s, m));
        Geom_ArcBox(out, m.x, m.y, r, s, e);
        return Geom_InflateBox(out, half, half);
    }
    case kNcTab: {
        GeomPoint at = Nc_GetPointPos(point);
        // The box is emptied again on failure, so nothing the call may have written to it remains.
        if (!MillTab_GetExtentAt(MillTab_Find(MillTab_List(w), point->tab), at.x, at.y, size, out))
            *out = kGeomEmptyBox;
        return out;
    }
    default: {
        if (point->kind > kNcLinkedCopy)
            return out;
        // The larger y comes second: size 10 at (100,50) gives 95, 55, 105, 45. Kinds beyond
        // kNcLinkedCopy have left with the empty box.
        GeomPoint at = Nc_GetPointPos(point);
        *out = Box{at.x - half, at.y + half, at.x + half, at.y - half};
        return out;
    }
    }
}
