// Working copies of NC point lists and the plane geometry of their segments.
#include "ncdata/internal/nc_mpath.h"

#include <algorithm>

#include "journal/undo_journal.h"
#include "model/list.h"
#include "ncdata/nc_points.h"

namespace ncpath {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double angleOf(DP c, DP p) { return std::atan2(p.y - c.y, p.x - c.x); }

DP onCircle(DP c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

bool keptKind(uint8_t k) { return k <= kNcPlungeArc || k == kNcTabCopy || k == kNcSymbolDrill; }

} // namespace

MPath fromList(const SList* list)
{
    MPath out;
    for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next) {
        // Skipped kinds leave no gap, so an index into the result need not be the point's position
        // in the list.
        if (!keptKind(p->kind))
            continue;
        MPt q;
        q.kind = p->kind;
        q.x = p->x, q.y = p->y, q.cx = p->cx, q.cy = p->cy, q.cw = p->clockwise, q.tab = p->tab;
        out.push_back(q);
    }
    return out;
}

// On a failed insert the result is shorter than the path, and the points made so far stay in the
// list.
std::vector<NcPoint*> appendTo(Workspace* w, SList* list, const MPath& path)
{
    std::vector<NcPoint*> made;
    if (!list)
        return made;
    Undo_PushTag(w, 0);
    for (const MPt& q : path) {
        NcPoint* p = Nc_InsertPointAfter(w, list, static_cast<NcPoint*>(list->tail), q.kind, q.x, q.y);
        // Leaves the loop rather than the function, so that the pushed undo tag is still popped.
        if (!p)
            break;
        p->cx = q.cx, p->cy = q.cy, p->clockwise = q.cw, p->tab = q.tab;
        made.push_back(p);
    }
    Undo_PopTag(w);
    return made;
}

namespace {

// Shared by both clear functions. A null list returns before the push, which keeps push and pop
// paired.
void clearBy(Workspace* w, SList* elements, SList* list, int (*remove)(Workspace*, SList*, SList*))
{
    if (!list)
        return;
    Undo_PushTag(w, 0);
    remove(w, elements, list);
    Undo_PopTag(w);
}

} // namespace

void clearList(Workspace* w, SList* elements, SList* list) { clearBy(w, elements, list, Nc_DeleteAllPoints); }

void clearDerived(Workspace* w, SList* elements, SList* list) { clearBy(w, elements, list, Nc_DeleteDerivedPoints); }

// Index -1 is allowed and starts the search at the first point, as firstNonTab does; lastNonTab
// likewise starts prevNonTab one past the end.
int nextNonTab(const MPath& p, int i)
{
    for (int j = i + 1; j < int(p.size()); ++j)
        if (!isTab(p[j].kind))
            return j;
    return -1;
}

int prevNonTab(const MPath& p, int i)
{
    for (int j = i - 1; j >= 0; --j)
        if (!isTab(p[j].kind))
            return j;
    return -1;
}

int firstNonTab(const MPath& p) { return nextNonTab(p, -1); }
int lastNonTab(const MPath& p) { return prevNonTab(p, int(p.size())); }

// A segment is named by its starting point and runs to the next non-tab point, passing over tabs
// between. The last non-tab point therefore starts none. Any index may be asked, since the range
// is tested first.
bool startsSegment(const MPath& p, int i)
{
    return i >= 0 && i < int(p.size()) && !isTab(p[i].kind) && nextNonTab(p, i) >= 0;
}

// The angle from a to b about c in the given direction, above 0 and up to a full turn. From 0 to
// 90 degrees it is a quarter turn counterclockwise and three quarters clockwise.
double sweep(DP a, DP b, DP c, bool cw)
{
    double s = angleOf(c, b) - angleOf(c, a);
    if (cw)
        s = -s;
    // A zero angle becomes a full turn, so an arc that ends where it starts counts as a whole
    // circle, not as nothing.
    while (s <= 1e-12)
        s += kTwoPi;
    while (s > kTwoPi + 1e-12)
        s -= kTwoPi;
    return s;
}

double segLength(const MPath& p, int i)
{
    int j = nextNonTab(p, i);
    if (j < 0 || isTab(p[i].kind))
        return 0;
    if (!isArc(p[i].kind))
        return dist(dp(p[i]), dp(p[j]));
    double r = radius(p[i]);
    return r * sweep(dp(p[i]), dp(p[j]), centre(p[i]), p[i].cw);
}

// The distance s is not limited to the segment: a larger one runs on along the line or around the
// circle. With fromEnd it is measured back from the end point.
DP pointAlong(const MPath& p, int i, double s, bool fromEnd)
{
    int j = nextNonTab(p, i);
    if (j < 0)
        return dp(p[i]);
    DP a = dp(p[i]), b = dp(p[j]);
    if (!isArc(p[i].kind)) {
        double l = dist(a, b);
        if (l <= 0)
            return a;
        double t = (fromEnd ? l - s : s) / l;
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    DP c = centre(p[i]);
    double r = radius(p[i]);
    if (r <= 1e-6)
        return a;
    // Arc distances become angles by dividing by the radius, which is why a radius near zero
    // returned the start above.
    double sw = sweep(a, b, c, p[i].cw), t = (fromEnd ? sw * r - s : s) / r;
    return onCircle(c, r, angleOf(c, a) + (p[i].cw ? -t : t));
}

DP segMid(const MPath& p, int i) { return pointAlong(p, i, segLength(p, i) / 2, false); }

DP tangentAt(const MPath& p, int i, bool atEnd)
{
    int j = nextNonTab(p, i);
    if (j < 0)
        return {1, 0};
    DP a = dp(p[i]), b = dp(p[j]);
    if (!isArc(p[i].kind)) {
        double l = dist(a, b);
        // A line has the same direction at both ends, so atEnd matters only for arcs. A zero
        // length falls back to (1, 0), so the result is still a unit vector.
        return l > 0 ? DP{(b.x - a.x) / l, (b.y - a.y) / l} : DP{1, 0};
    }
    DP c = centre(p[i]), q = atEnd ? b : a;
    double l = dist(c, q);
    DP u = l > 0 ? DP{(q.x - c.x) / l, (q.y - c.y) / l} : DP{1, 0};
    // The unit radius turned by a quarter: at a point right of the centre this gives (0, 1)
    // counterclockwise and (0, -1) clockwise.
    return p[i].cw ? DP{u.y, -u.x} : DP{-u.y, u.x};
}

bool circleThrough(DP a, DP b, DP c, DP* o)
{
    // Zero when the three points are in line or two coincide, as no single circle fits then; o is
    // left untouched. For (0,0), (2,0) and (0,2), d is 8 and the centre is (1,1).
    double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-9)
        return false;
    double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    o->x = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    o->y = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    return true;
}

void refitArc(MPath& p, int i, DP mid)
{
    int j = nextNonTab(p, i);
    if (j < 0 || !isArc(p[i].kind))
        return;
    DP a = dp(p[i]), b = dp(p[j]), o;
    // The end points never move. When no circle fits, or its centre is out of range as with a
    // nearly straight triple, the arc keeps its old centre and direction.
    if (!circleThrough(a, mid, b, &o) || !inRange(o))
        return;
    p[i].cx = rnd(o.x), p[i].cy = rnd(o.y);
    // Clockwise when the way from the start through the middle to the end turns right.
    p[i].cw = cross(a, mid, b) < 0 ? 1 : 0;
}

// The unbounded line or full circle that a segment lies on. A straight last point gives a line of
// no length, which carrierCrossings reports as not crossing another line.
Carrier carrierOf(const MPath& p, int i)
{
    Carrier c;
    int j = nextNonTab(p, i);
    if (isArc(p[i].kind)) {
        c.circle = true;
        c.c = centre(p[i]);
        c.r = radius(p[i]);
    } else {
        c.a = dp(p[i]);
        c.b = j >= 0 ? dp(p[j]) : c.a;
    }
    return c;
}

int carrierCrossings(const Carrier& u, const Carrier& v, DP out[2])
{
    if (!u.circle && !v.circle) {
        double dx = u.b.x - u.a.x, dy = u.b.y - u.a.y, ex = v.b.x - v.a.x, ey = v.b.y - v.a.y;
        double den = dx * ey - dy * ex;
        // The limit grows with the squared lengths, so the test for parallel lines does not depend
        // on scale. Lines lying on each other also count as not crossing.
        if (std::fabs(den) <= 1e-12 * (dx * dx + dy * dy + ex * ex + ey * ey) || den == 0)
            return 0;
        // Position along u, not limited to its ends. For u from (0,0) to (10,0) and v from (4,-5)
        // to (4,5), t is 0.4 and the crossing is (4,0).
        double t = ((v.a.x - u.a.x) * ey - (v.a.y - u.a.y) * ex) / den;
        out[0] = {u.a.x + t * dx, u.a.y + t * dy};
        return 1;
    }
    if (u.circle && v.circle) {
        // The circles cross on their radical line: a line through two of its points.
        double dx = v.c.x - u.c.x, dy = v.c.y - u.c.y, d2 = dx * dx + dy * dy;
        // Circles with the same centre have no radical line, and d2 divides below.
        if (d2 <= 0)
            return 0;
        double k = (u.r * u.r - v.r * v.r + d2) / (2 * d2);
        Carrier radical;
        radical.a = {u.c.x + dx * k, u.c.y + dy * k};
        radical.b = {radical.a.x - dy, radical.a.y + dx};
        return carrierCrossings(radical, u, out);
    }
    const Carrier& line = u.circle ? v : u;
    const Carrier& circle = u.circle ? u : v;
    double xy[4];
    const int n = KyvexPE_LineCircleCrossings(line.a.x, line.a.y, line.b.x, line.b.y, circle.c.x, circle.c.y, circle.r, xy);
    if (!n)
        return 0;
    out[0] = {xy[0], xy[1]};
    out[1] = {xy[2], xy[3]};
    return n;
}

bool onArcSweep(const MPath& p, int i, DP q)
{
    int j = nextNonTab(p, i);
    if (j < 0)
        return false;
    DP a = dp(p[i]), b = dp(p[j]), c = centre(p[i]);
    double total = sweep(a, b, c, p[i].cw);
    // Tested before the angle, because a point at the start or just behind it would sweep almost a
    // full turn and be refused. Only the angle is checked afterwards, so q has to lie on the
    // circle already.
    if (dist(q, a) < 0.5 || dist(q, b) < 0.5)
        return true;
    return sweep(a, q, c, p[i].cw) <= total + 1e-9;
}

namespace {

bool withinSeg(const MPath& p, int i, DP q)
{
    if (isArc(p[i].kind))
        return onArcSweep(p, i, q);
    int j = nextNonTab(p, i);
    DP a = dp(p[i]), b = dp(p[j]);
    double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    if (l2 <= 0)
        return dist(a, q) < 0.5;
    double t = ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / l2;
    // Half a unit expressed as a share of the length: on a segment of length 100, t may run from
    // -0.005 to 1.005. The distance sideways is not tested.
    double slack = 0.5 / std::sqrt(l2);
    return t >= -slack && t <= 1 + slack;
}

} // namespace

// Both i and j must start a segment, as withinSeg reads the next non-tab point without testing for
// one. Straight neighbours that meet at an angle report their shared point as a crossing.
int segmentCrossings(const MPath& p, int i, int j, DP out[2])
{
    DP pts[2];
    int n = carrierCrossings(carrierOf(p, i), carrierOf(p, j), pts), k = 0;
    for (int m = 0; m < n; ++m)
        if (withinSeg(p, i, pts[m]) && withinSeg(p, j, pts[m]))
            out[k++] = pts[m];
    return k;
}

double distToSeg(const MPath& p, int i, DP q, DP* nearest)
{
    int j = nextNonTab(p, i);
    DP a = dp(p[i]), b = j >= 0 ? dp(p[j]) : a, best = a;
    if (isArc(p[i].kind) && j >= 0) {
        DP c = centre(p[i]);
        double r = radius(p[i]), l = dist(c, q);
        // The point is projected outward from the centre onto the circle. If that spot is outside
        // the arc's sweep, or q is the centre itself, the nearer end point is used.
        DP onC = l > 0 ? DP{c.x + (q.x - c.x) / l * r, c.y + (q.y - c.y) / l * r} : a;
        if (l > 0 && onArcSweep(p, i, onC))
            best = onC;
        else
            best = dist(a, q) <= dist(b, q) ? a : b;
    } else {
        double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        double t = l2 > 0 ? ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / l2 : 0;
        // Holds the foot of the perpendicular between the ends: for (0,0) to (10,0) and q (15,5),
        // t drops from 1.5 to 1 and the nearest point is (10,0). Without a next point, the
        // distance is to the point itself.
        t = std::clamp(t, 0.0, 1.0);
        best = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    if (nearest)
        *nearest = best;
    return dist(best, q);
}

} // namespace ncpath
