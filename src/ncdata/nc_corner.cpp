// Chamfer, fillet and rounding of the corners of mill paths.
#include "ncdata/nc_corner.h"

#include <climits>
#include <cmath>
#include <initializer_list>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"

namespace {

// Replaces a corner of a mill path by two points, joined by a straight cut or by an arc.
// NcCorner_Chamfer and NcCorner_Fillet edit an existing path: NcCorner_Neighbours qualifies the
// corner, NcCorner_Along sets the new points back from it, and replaceCorner changes the list.
// NcRound_Corner works on a bare point list, derives the set-back from the radius itself and hands
// corners that touch an arc to roundSegmentArc. Geometry is computed in double and checked before
// the list is touched, so a corner refused for its geometry leaves the list unchanged.
constexpr double kPi = 3.14159265358979323846;
constexpr double kCentreSlack = 12700.0;

// Widening to double before subtracting matters, as the difference of two 32-bit coordinates may
// not fit 32 bits. The result is in radians from -pi to pi.
double direction(GeomPoint from, GeomPoint to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

double length(GeomPoint a, GeomPoint b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

bool samePos(const NcPoint* a, const NcPoint* b) { return a && b && a->x == b->x && a->y == b->y; }

GeomPoint pos(const NcPoint* p) { return GeomPoint{p->x, p->y}; }

// Whether the counter-clockwise angle at the centre from a to b is 180 degrees or more.
bool majorTurn(GeomPoint c, GeomPoint a, GeomPoint b)
{
    double t = direction(c, b) - direction(c, a);
    while (t < 0)
        t += 2 * kPi;
    // The fillets pass this as the clockwise flag, which makes the arc take the short way: 270
    // degrees counter-clockwise from a to b becomes 90 degrees clockwise.
    return t >= kPi;
}

// The arc runs from this point to the next one in the list, so the caller must see that its end
// point follows directly.
NcPoint* insertArc(Workspace* w, SList* list, NcPoint* after, GeomPoint at, GeomPoint centre, bool clockwise)
{
    NcPoint* a = Nc_InsertPointAfter(w, list, after, kNcArc, at.x, at.y);
    if (a) {
        a->cx = centre.x;
        a->cy = centre.y;
        a->clockwise = clockwise ? 1 : 0;
    }
    return a;
}

// Replaces the corner by the new points: `first` (an ARC with the centre when `arc`) and the POINT
// `second`. A closing corner ends the path at `second` with an EXTRACT and starts it there with a
// PLUNGE.
int replaceCorner(Workspace* w, SList* elements, NcElement* path, NcPoint* v, GeomPoint first, GeomPoint second,
                  bool arc, GeomPoint centre, bool clockwise, bool closing)
{
    SList* list = path->points;
    if (!closing) {
        // Both new points go in around `v` while it is still linked and can serve as an anchor;
        // deleting it last leaves P, first, second, N.
        NcPoint* p = Nc_GetPrevPoint(list, v);
        NcPoint* a = arc ? insertArc(w, list, p, first, centre, clockwise)
                         : Nc_InsertPointAfter(w, list, p, kNcPoint, first.x, first.y);
        if (!a || !Nc_InsertPointAfter(w, list, v, kNcPoint, second.x, second.y))
            return 0;
        Nc_DeletePoint(w, elements, list, &v);
    } else {
        NcPoint* last = static_cast<NcPoint*>(list->tail);
        // The point before the last is looked up before the last is deleted, since it becomes the
        // anchor for the new end. A path PLUNGE V, Q, R, EXTRACT V becomes PLUNGE B, Q, R, A,
        // EXTRACT B, where A is `first` and B is `second`; as an arc, A runs to the EXTRACT.
        NcPoint* before = Nc_GetPrevPoint(list, last);
        Nc_DeletePoint(w, elements, list, &last);
        NcPoint* a = arc ? insertArc(w, list, before, first, centre, clockwise)
                         : Nc_InsertPointAfter(w, list, before, kNcPoint, first.x, first.y);
        if (!a || !Nc_InsertPointAfter(w, list, a, kNcExtract, second.x, second.y))
            return 0;
        NcPoint* head = static_cast<NcPoint*>(list->head);
        Nc_DeletePoint(w, elements, list, &head);
        if (!Nc_InsertPointAfter(w, list, nullptr, kNcPlunge, second.x, second.y))
            return 0;
    }
    // The compensated and output lists are derived from the points just changed, so they have to
    // be rebuilt.
    path->regenerate = 1;
    return 1;
}


struct Vec {
    double x, y;
};

// The fillet of a straight segment and an arc: the centre on the segment's line moved by r to
// the inside that lies on one of the two circles concentric with the arc at its radius +- r,
// within the arc's span; of each circle's crossings on the span the one nearest to `near`, of
// the two the nearer. False when none.
bool segmentArcCentre(Vec q, Vec u, bool left, double r, Vec c0, double radius, GeomPoint from, GeomPoint to,
                      bool clockwise, Vec near, Vec* centre)
{
    // `n` is the unit normal on the inside of the turn and `o` a point of the shifted line. `u`
    // must have length 1, for this shift and for the quadratic below.
    const Vec n = left ? Vec{-u.y, u.x} : Vec{u.y, -u.x};
    const Vec o{q.x + n.x * r, q.y + n.y * r};
    const double spanStart = std::atan2(from.y - c0.y, from.x - c0.x);
    const double spanEnd = std::atan2(to.y - c0.y, to.x - c0.x);
    auto within = [&](Vec p) {
        // The counter-clockwise sweep from the start to the point, against the arc's own.
        auto sweep = [](double a, double b) {
            double t = b - a;
            while (t < 0)
                t += 2 * kPi;
            return t;
        };
        const double a = std::atan2(p.y - c0.y, p.x - c0.x);
        // A clockwise arc is measured backwards, counter-clockwise from the point to the start.
        // For one from 90 to 0 degrees the span is 90: a point at 45 sweeps 45 and is inside, one
        // at 180 sweeps 270 and is outside. The slack admits the end points.
        return clockwise ? sweep(a, spanStart) <= sweep(spanEnd, spanStart) + 1e-9
                         : sweep(spanStart, a) <= sweep(spanStart, spanEnd) + 1e-9;
    };
    bool found = false;
    double best = 0;
    // A circle of radius r touches the arc from outside when its centre is radius + r from the
    // arc's centre, and from inside at radius - r.
    for (const double rho : {radius + r, radius - r}) {
        const double bx = o.x - c0.x, by = o.y - c0.y;
        // Putting o + t * u into the circle's equation gives t * t + 2 * b * t + c = 0; a negative
        // `disc` means the line misses the circle.
        const double b = u.x * bx + u.y * by, c = bx * bx + by * by - rho * rho, disc = b * b - c;
        if (rho <= 0 || disc < 0)
            continue;
        bool one = false;
        Vec pick{};
        double pickDistance = 0;
        for (const double t : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) {
            const Vec p{o.x + u.x * t, o.y + u.y * t};
            const double d = std::hypot(p.x - near.x, p.y - near.y);
            if (within(p) && (!one || d < pickDistance)) {
                pick = p;
                pickDistance = d;
                one = true;
            }
        }
        if (one && (!found || pickDistance < best)) {
            *centre = pick;
            best = pickDistance;
            found = true;
        }
    }
    return found;
}

GeomPoint rounded(Vec p) { return GeomPoint{static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))}; }

// The arc's forward tangent at a point of its circle.
Vec tangentAt(Vec c0, GeomPoint at, bool clockwise)
{
    // The radius vector turned by a quarter: at the top of a clockwise circle it gives (1, 0). The
    // point must not be the centre, which the caller checks first.
    const double dx = at.x - c0.x, dy = at.y - c0.y, l = std::hypot(dx, dy);
    return clockwise ? Vec{dy / l, -dx / l} : Vec{-dy / l, dx / l};
}

// A segment meeting an arc at v: straight into the arc (`intoArc`, the arc starting at v and
// running to `arcEnd`) or out of it (the arc from `arcStart` ending at v). 0 when not possible.
int roundSegmentArc(Workspace* w, SList* list, NcPoint* arcPoint, NcPoint* v, GeomPoint straightEnd, bool intoArc,
                    GeomPoint arcOther, int32_t radius, int32_t side, int32_t offset)
{
    const Vec c0{double(arcPoint->cx), double(arcPoint->cy)};
    const bool cw = arcPoint->clockwise != 0;
    const GeomPoint vp = pos(v);
    const double arcRadius = std::hypot(vp.x - c0.x, vp.y - c0.y);
    const double seg = length(straightEnd, vp);
    if (arcRadius <= 0 || seg <= 0)
        return 0;
    Vec t = tangentAt(c0, vp, cw);
    if (!intoArc)
        t = Vec{-t.x, -t.y};
    // A point far out on the tangent stands for the arc, so that the corner can be measured like
    // one of two straight segments. When leaving an arc the tangent was reversed above, as the tip
    // must then lie on the way back.
    const GeomPoint tip{static_cast<int32_t>(std::lround(vp.x + t.x * 1e6)), static_cast<int32_t>(std::lround(vp.y + t.y * 1e6))};
    // The angle at v from the way back to the way on.
    const double test = intoArc ? NcCorner_Angle(straightEnd, vp, tip) : NcCorner_Angle(tip, vp, straightEnd);
    if (std::fabs(test - 180.0) <= 1e-6)
        return 0;
    const bool turnsLeft = test > 180.0;
    const int64_t r = NcRound_CompensatedRadius(radius, side, offset, turnsLeft);
    if (r <= 0 || double(r) >= seg || double(r) >= arcRadius)
        return 0;
    // The segment's travel direction and a point of it.
    const Vec from = intoArc ? Vec{double(straightEnd.x), double(straightEnd.y)} : Vec{double(vp.x), double(vp.y)};
    const Vec u = intoArc ? Vec{(vp.x - from.x) / seg, (vp.y - from.y) / seg}
                          : Vec{(straightEnd.x - from.x) / seg, (straightEnd.y - from.y) / seg};
    Vec c{};
    // The span is given in travel order, since `within` reads it together with the arc's
    // direction.
    const GeomPoint spanFrom = intoArc ? vp : arcOther, spanTo = intoArc ? arcOther : vp;
    if (!segmentArcCentre(from, u, turnsLeft, double(r), c0, arcRadius, spanFrom, spanTo, cw,
                          Vec{double(straightEnd.x), double(straightEnd.y)}, &c))
        return 0;
    // The fillet touches the segment at the foot of the perpendicular from its centre.
    const double along = (c.x - from.x) * u.x + (c.y - from.y) * u.y;
    const GeomPoint onSegment = rounded(Vec{from.x + u.x * along, from.y + u.y * along});
    const double dc = std::hypot(c.x - c0.x, c.y - c0.y);
    if (dc <= 0)
        return 0;
    // Touching circles meet on the line through their centres, so the fillet's centre is scaled
    // out to the arc's radius: with c0 at (0, 0), radius 100 and c at (48, 64), dc is 80 and the
    // point is (60, 80).
    const GeomPoint onArc = rounded(Vec{c0.x + (c.x - c0.x) * arcRadius / dc, c0.y + (c.y - c0.y) * arcRadius / dc});
    const GeomPoint centre = rounded(c);
    NcPoint* before = Nc_GetPrevPoint(list, v);
    if (intoArc) {
        NcPoint* f = insertArc(w, list, before, onSegment, centre, !turnsLeft);
        // The rest of the old arc restarts here with its own centre and direction. They are copied
        // before the deletion below, because `arcPoint` is `v` itself in this case.
        if (!f || !insertArc(w, list, f, onArc, GeomPoint{arcPoint->cx, arcPoint->cy}, cw))
            return 0;
    } else {
        // The old arc needs no new point: its ARC point stays and now ends where the fillet
        // begins.
        NcPoint* f = insertArc(w, list, before, onArc, centre, !turnsLeft);
        if (!f || !Nc_InsertPointAfter(w, list, f, kNcPoint, onSegment.x, onSegment.y))
            return 0;
    }
    return Nc_DeletePoint(w, nullptr, list, &v);
}

} // namespace

// Above 180 the path turns left, below 180 right. Coming from (-1, 0) through (0, 0) to (0, 1),
// the directions from v are 180 and 90 degrees, so the difference of -90 becomes 270: a left turn.
double NcCorner_Angle(GeomPoint p, GeomPoint v, GeomPoint n)
{
    double a = (direction(v, n) - direction(v, p)) * 180.0 / kPi;
    while (a < 0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

double NcCorner_FoldedAngle(GeomPoint p, GeomPoint v, GeomPoint n)
{
    const double a = NcCorner_Angle(p, v, n);
    return a > 180.0 ? 360.0 - a : a;
}

int64_t NcCorner_FilletSetBack(GeomPoint p, GeomPoint v, GeomPoint n, int32_t radius)
{
    const double a = NcCorner_FoldedAngle(p, v, n);
    // Half the angle in radians. At a 60 degree corner the tangent of 30 degrees is 0.577, so a
    // radius of 100,000 needs a set-back of 173,205.
    const double t = std::tan(a * kPi / 360.0);
    if (!(t > 1e-9) || a >= 180.0 || length(p, v) == 0 || length(v, n) == 0)
        return -1;
    return static_cast<int64_t>(radius / t);
}

// `d` is not limited to the distance, so a larger value lands beyond `to`; checking that is up to
// the caller. From (0, 0) towards (30, 40) with d = 10 the factor is 0.2 and the result (6, 8).
GeomPoint NcCorner_Along(GeomPoint from, GeomPoint to, int64_t d)
{
    const double l = length(from, to);
    if (l == 0)
        return from;
    const double f = double(d) / l;
    return GeomPoint{static_cast<int32_t>(std::lround(from.x + (double(to.x) - from.x) * f)),
                     static_cast<int32_t>(std::lround(from.y + (double(to.y) - from.y) * f))};
}

bool NcCorner_FilletCentre(GeomPoint p, GeomPoint v, GeomPoint n, GeomPoint t1, GeomPoint t2, int32_t radius,
                           GeomPoint* centre)
{
    // Normal of PV through t1 and of VN through t2: t1 + s * n1 = t2 + u * n2.
    const double a1 = direction(p, v), a2 = direction(v, n);
    const double n1x = -std::sin(a1), n1y = std::cos(a1), n2x = -std::sin(a2), n2y = std::cos(a2);
    // The determinant is the sine of the turn up to its sign, so it vanishes when the segments are
    // parallel and their normals never cross.
    const double det = n1x * -n2y - n1y * -n2x;
    if (std::fabs(det) < 1e-12)
        return false;
    const double dx = double(t2.x) - t1.x, dy = double(t2.y) - t1.y;
    const double s = (dx * -n2y - dy * -n2x) / det;
    const double cx = t1.x + s * n1x, cy = t1.y + s * n1y;
    const double r1 = std::hypot(cx - t1.x, cy - t1.y), r2 = std::hypot(cx - t2.x, cy - t2.y);
    // Allows for rounded tangent points and a set-back that does not quite fit the radius. At a
    // right angle with radius 100,000, a set-back of 110,000 puts the centre 110,000 from both
    // points and passes; 113,000 is refused.
    if (std::fabs(r1 - radius) >= kCentreSlack || std::fabs(r2 - radius) >= kCentreSlack)
        return false;
    if (centre)
        *centre = GeomPoint{static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy))};
    return true;
}

bool NcCorner_Neighbours(const NcElement* path, const NcPoint* v, const NcPoint** p, const NcPoint** n, bool* closing)
{
    if (!path || !v || path->type != kNcMillPath || !path->points)
        return false;
    const SList* list = path->points;
    const auto* last = static_cast<const NcPoint*>(list->tail);
    // The match with the last point is exact, and `v != last` keeps a path of a single point from
    // counting as closed.
    const bool close = v->kind == kNcPlunge && v == list->head && v != last && samePos(v, last);
    if (v->kind != kNcPoint && !close)
        return false;
    const NcPoint* before = close ? Nc_GetPrevPoint(list, last) : Nc_GetPrevPoint(list, v);
    if (!before || !v->next || Nc_IsArcPoint(before))
        return false;
    if (p)
        *p = before;
    if (n)
        *n = v->next;
    if (closing)
        *closing = close;
    return true;
}

int NcCorner_Chamfer(Workspace* w, SList* elements, NcElement* path, NcPoint* v, int64_t d)
{
    const NcPoint *p = nullptr, *n = nullptr;
    bool closing = false;
    if (d <= 0 || !NcCorner_Neighbours(path, v, &p, &n, &closing))
        return 0;
    // Both positions are computed as values here, because replaceCorner deletes `v`.
    const GeomPoint a = NcCorner_Along(pos(v), pos(p), d), b = NcCorner_Along(pos(v), pos(n), d);
    return replaceCorner(w, elements, path, v, a, b, false, GeomPoint{}, false, closing);
}

int NcCorner_Fillet(Workspace* w, SList* elements, NcElement* path, NcPoint* v, int64_t d, int32_t radius)
{
    const NcPoint *p = nullptr, *n = nullptr;
    bool closing = false;
    if (d <= 0 || radius <= 0 || !NcCorner_Neighbours(path, v, &p, &n, &closing))
        return 0;
    const GeomPoint t1 = NcCorner_Along(pos(v), pos(p), d), t2 = NcCorner_Along(pos(v), pos(n), d);
    GeomPoint c{};
    if (!NcCorner_FilletCentre(pos(p), pos(v), pos(n), t1, t2, radius, &c))
        return 0;
    return replaceCorner(w, elements, path, v, t1, t2, true, c, majorTurn(c, t1, t2), closing);
}

// A path running `offset` to one side of the nominal one has a smaller radius when turning to that
// side and a larger one when turning away. With radius 100, offset 30 and side 1, a left turn gets
// 130 and a right turn 70. The result can be zero or negative, which the rounding functions
// refuse.
int64_t NcRound_CompensatedRadius(int32_t radius, int32_t side, int32_t offset, bool turnsLeft)
{
    if (side == 1)
        return turnsLeft ? int64_t{radius} + offset : int64_t{radius} - offset;
    if (side == 2)
        return turnsLeft ? int64_t{radius} - offset : int64_t{radius} + offset;
    return radius;
}

int NcRound_Corner(Workspace* w, SList* list, NcPoint* corner, int32_t radius, int32_t side, int32_t offset)
{
    if (!list || !corner || !corner->next)
        return 0;
    NcPoint* p = Nc_GetPrevPoint(list, corner);
    if (!p)
        return 0;
    // An ARC point holds the arc that leaves it: here the corner itself starts the arc, while in
    // the next case the point before it does and the corner ends it.
    if (Nc_IsPathStart(p) && corner->kind == kNcArc)
        return roundSegmentArc(w, list, corner, corner, pos(p), true, pos(corner->next), radius, side, offset);
    if (!Nc_IsPathStart(p) && Nc_IsArcPoint(p) && corner->kind == kNcPoint)
        return roundSegmentArc(w, list, p, corner, pos(corner->next), false, pos(p), radius, side, offset);
    if (corner->kind != kNcPoint || !Nc_IsPathStart(p))
        return 0;
    const GeomPoint pp = pos(p), v = pos(corner), n = pos(corner->next);
    const bool turnsLeft = NcCorner_Angle(pp, v, n) > 180.0;
    const int64_t r = NcRound_CompensatedRadius(radius, side, offset, turnsLeft);
    if (r <= 0 || r > INT32_MAX || double(r) >= length(pp, v) || double(r) >= length(v, n))
        return 0;
    const int64_t d = NcCorner_FilletSetBack(pp, v, n, static_cast<int32_t>(r));
    // The radius test above is not enough: in corners sharper than 90 degrees the set-back exceeds
    // the radius, and a tangent point could fall beyond the segment's end.
    if (d <= 0 || double(d) >= length(pp, v) || double(d) >= length(v, n))
        return 0;
    const GeomPoint t1 = NcCorner_Along(v, pp, d), t2 = NcCorner_Along(v, n, d);
    GeomPoint c{};
    if (!NcCorner_FilletCentre(pp, v, n, t1, t2, static_cast<int32_t>(r), &c))
        return 0;
    NcPoint* a = insertArc(w, list, p, t1, c, majorTurn(c, t1, t2));
    if (!a || !Nc_InsertPointAfter(w, list, corner, kNcPoint, t2.x, t2.y))
        return 0;
    return Nc_DeletePoint(w, nullptr, list, &corner);
}
