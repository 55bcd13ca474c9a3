// Chamfer, fillet and rounding of the corners of mill paths.
#include "ncdata/nc_corner.h"

#include <climits>
#include <cmath>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentreSlack = 12700.0;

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
    return t >= kPi;
}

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
        NcPoint* p = Nc_GetPrevPoint(list, v);
        NcPoint* a = arc ? insertArc(w, list, p, first, centre, clockwise)
                         : Nc_InsertPointAfter(w, list, p, kNcPoint, first.x, first.y);
        if (!a || !Nc_InsertPointAfter(w, list, v, kNcPoint, second.x, second.y))
            return 0;
        Nc_DeletePoint(w, elements, list, &v);
    } else {
        NcPoint* last = static_cast<NcPoint*>(list->tail);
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
    path->regenerate = 1;
    return 1;
}

} // namespace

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
    const double t = std::tan(a * kPi / 360.0);
    if (!(t > 1e-9) || a >= 180.0 || length(p, v) == 0 || length(v, n) == 0)
        return -1;
    return static_cast<int64_t>(radius / t);
}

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
    const double det = n1x * -n2y - n1y * -n2x;
    if (std::fabs(det) < 1e-12)
        return false;
    const double dx = double(t2.x) - t1.x, dy = double(t2.y) - t1.y;
    const double s = (dx * -n2y - dy * -n2x) / det;
    const double cx = t1.x + s * n1x, cy = t1.y + s * n1y;
    const double r1 = std::hypot(cx - t1.x, cy - t1.y), r2 = std::hypot(cx - t2.x, cy - t2.y);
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
    if (!list || !corner || corner->kind != kNcPoint || !corner->next)
        return 0;
    NcPoint* p = Nc_GetPrevPoint(list, corner);
    if (!p || !Nc_IsPathStart(p))
        return 0;
    const GeomPoint pp = pos(p), v = pos(corner), n = pos(corner->next);
    const bool turnsLeft = NcCorner_Angle(pp, v, n) > 180.0;
    const int64_t r = NcRound_CompensatedRadius(radius, side, offset, turnsLeft);
    if (r <= 0 || r > INT32_MAX || double(r) >= length(pp, v) || double(r) >= length(v, n))
        return 0;
    const int64_t d = NcCorner_FilletSetBack(pp, v, n, static_cast<int32_t>(r));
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
