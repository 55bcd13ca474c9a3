// Points of drill and mill circles and slots.
#include "ncdata/nc_circle_points.h"

#include <cmath>

#include "core/app_workspace.h"
#include "model/list.h"
#include "ncdata/nc_data.h"

namespace {

// Turns the stored body of a circle or slot element into drill hits or cutting moves.
// NcEd_RegenerateCircleOrSlot picks a builder by element type; each builder empties the list with
// NcEd_ClearPoints, computes positions in double from `values.body` and appends them through add
// and addArc, which round and limit them. As the clearing comes first, a builder that then fails
// leaves an empty or partly filled list.
constexpr double kPi = 3.14159265358979323846;

// Limits before the cast, because converting a double beyond the 32-bit range is undefined.
int32_t clampUnits(double v)
{
    const double limit = 715000000.0;
    return static_cast<int32_t>(v > limit ? limit : v < -limit ? -limit : v);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t roundUnits(double v) { return clampUnits(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

bool add(NcElement* e, uint8_t kind, double x, double y)
{
    return Nc_AddPoint(e, kind, roundUnits(x), roundUnits(y)) != nullptr;
}

// The arc ends at whichever point is appended next, so the order of calls shapes the path.
bool addArc(NcElement* e, double x, double y, double cx, double cy, int cw)
{
    return Nc_AddArcPoint(e, roundUnits(x), roundUnits(y), roundUnits(cx), roundUnits(cy), cw) != nullptr;
}

// The centre of the circle through three points; false when they lie on a line.
bool circleThrough(double ax, double ay, double bx, double by, double cx, double cy, double* ox, double* oy)
{
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    // `d` is four times the triangle's signed area, so near zero there is no circle to divide for.
    if (std::fabs(d) < 1e-9)
        return false;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    *ox = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    *oy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    return true;
}

// Rotates (px, py) about (mx, my) by the angle in degrees, counter-clockwise.
void rotate(double px, double py, double mx, double my, double degrees, double* x, double* y)
{
    const double a = degrees * kPi / 180.0;
    *x = mx + (px - mx) * std::cos(a) - (py - my) * std::sin(a);
    *y = my + (px - mx) * std::sin(a) + (py - my) * std::cos(a);
}


} // namespace

void NcEd_ClearPoints(NcElement* e)
{
    SList* list = e ? e->points : nullptr;
    if (!list)
        return;
    for (NcPoint* p = static_cast<NcPoint*>(list->head); p;) {
        NcPoint* next = p->next;
        Nc_FreePoint(p);
        p = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
}

// Two holes of radius h, one chord apart, cross at h - 6,350 from the line joining their centres;
// Pythagoras gives half the chord. For a tool of 1,000,000, x is 6,309,677,500 and the result
// 158,866. Tools of 6,350 or less make x zero or negative and take the fallback.
int32_t NcEd_DrillHitSpacing(int32_t toolSize)
{
    const double h = toolSize / 2.0;
    const double x = h * h - (h - 6350.0) * (h - 6350.0);
    return x > 1 ? static_cast<int32_t>(2 * std::sqrt(x)) : 25400;
}

bool NcEd_DrillCircleHits(Workspace*, NcElement* e, int32_t t)
{
    if (!e)
        return false;
    NcEd_ClearPoints(e);
    const int32_t cx = e->values.body[0], cy = e->values.body[1], r = e->values.body[2];
    const int64_t p = int64_t {r} - t / 2;
    if (r == 0 || p <= 0)
        return add(e, kNcPoint, cx, cy); // a circle no larger than the tool is one hit
    const int64_t k = static_cast<int64_t>(2 * kPi * double(p));
    const int64_t s = NcEd_DrillHitSpacing(t);
    const int64_t n = s > 0 ? k / s : 0;
    if (n > 100000)
        return false;
    // Sharing the circumference among n + 1 hits keeps the gap below `s`. With r and t both
    // 1,000,000: p = 500,000, k = 3,141,592, s = 158,866, n = 19, so 20 hits stand 157,079 apart.
    const double step = double(k / (n + 1)) / double(p) * 180.0 / kPi;
    double angle = 0;
    for (int64_t i = 0; i <= n; ++i) {
        double x, y;
        rotate(cx, double(cy) + double(p), cx, cy, angle, &x, &y);
        if (!add(e, kNcPoint, x, y))
            return false;
        angle += step;
    }
    return true;
}

bool NcEd_DrillSlotHits(Workspace*, NcElement* e, int32_t t)
{
    if (!e)
        return false;
    NcEd_ClearPoints(e);
    const double sx = e->values.body[0], sy = e->values.body[1], ex = e->values.body[2], ey = e->values.body[3];
    if (sx == ex && sy == ey)
        return add(e, kNcPoint, sx, sy);
    const int64_t l = static_cast<int64_t>(std::hypot(ex - sx, ey - sy));
    const int64_t s = NcEd_DrillHitSpacing(t);
    // The gap `f` stays below `s`: l = 1,000,000 and s = 158,866 give n = 7 and f = 142,857. What
    // truncation loses falls into the last gap.
    const int64_t n = l / s + 1, f = l / n;
    if (n > 100000)
        return false;
    const double ux = (ex - sx) / double(l), uy = (ey - sy) / double(l);
    for (int64_t i = 0; i < n; ++i)
        if (!add(e, kNcPoint, sx + ux * double(i * f), sy + uy * double(i * f)))
            return false;
    return add(e, kNcPoint, ex, ey);
}

bool NcEd_MillSlotPath(Workspace*, NcElement* e)
{
    if (!e)
        return false;
    NcEd_ClearPoints(e);
    return add(e, kNcPlunge, e->values.body[0], e->values.body[1]) && add(e, kNcExtract, e->values.body[2], e->values.body[3]);
}

bool NcEd_MillCirclePath(Workspace* w, NcElement* e, int32_t t)
{
    if (!e)
        return false;
    NcEd_ClearPoints(e);
    const double cx = e->values.body[0], cy = e->values.body[1], r = e->values.body[2];
    const int cw = e->values.body[4] == 1 ? 1 : 0;
    const double half = t / 2;
    if (e->values.body[3] != 0) {
        const double rc = r + half;
        // At the leftmost point a clockwise cut travels up, the other way down, so the plunge lies
        // half a tool before it on the tangent.
        const double plungeY = cw ? cy - half : cy + half;
        return add(e, kNcPlunge, cx - rc, plungeY) && addArc(e, cx - rc, cy, cx, cy, cw) && add(e, kNcExtract, cx - rc, cy);
    }
    const double rc = r - half;
    const bool formB = w && w->settings && w->settings->machineType[2] == 5;
    if (!formB) {
        if (rc < 1)
            return add(e, kNcPoint, cx, cy);
        // The leads run on a circle of half the radius touching the cut at (tx, ty): the plunge
        // lies an eighth turn before that point, the extract an eighth turn after. Two equal
        // points in between make the middle arc a full turn.
        const double mx = cx, my = cy + rc / 2, tx = cx, ty = cy + rc;
        double inX, inY, outX, outY;
        rotate(tx, ty, mx, my, cw ? 45 : 315, &inX, &inY);
        rotate(tx, ty, mx, my, cw ? 315 : 45, &outX, &outY);
        return add(e, kNcPlunge, inX, inY) && addArc(e, inX, inY, mx, my, cw) && addArc(e, tx, ty, cx, cy, cw) &&
               addArc(e, tx, ty, mx, my, cw) && add(e, kNcExtract, outX, outY);
    }
    if (rc <= 0) {
        add(e, kNcPoint, cx, cy);
        return true;
    }
    const double k = rc - 127000;
    const double inX = cw ? cx - k : cx + k, outX = cw ? cx + k : cx - k;
    const double tx = cx, ty = cy + rc;
    double lx = cx, ly = cy, ox = cx, oy = cy;
    // With rc = 127,000 the entry lies on the line through top and bottom, so no circle exists and
    // the cut's own centre is used.
    if (!circleThrough(inX, cy, tx, ty, cx, cy - rc, &lx, &ly))
        lx = cx, ly = cy;
    if (!circleThrough(tx, ty, outX, cy, 2 * cx - outX, cy, &ox, &oy))
        ox = cx, oy = cy;
    return add(e, kNcPlunge, inX, cy) && addArc(e, inX, cy, lx, ly, cw) && addArc(e, tx, ty, cx, cy, cw) &&
           addArc(e, tx, ty, ox, oy, cw) && add(e, kNcExtract, outX, cy);
}

bool NcEd_RegenerateCircleOrSlot(Workspace* w, NcElement* e, int32_t toolSize)
{
    if (!e)
        return false;
    switch (e->type) {
    case kNcDrillCircle:
        return NcEd_DrillCircleHits(w, e, toolSize);
    case kNcMillCircle:
        return NcEd_MillCirclePath(w, e, toolSize);
    case kNcDrillSlot:
        return NcEd_DrillSlotHits(w, e, toolSize);
    case kNcMillSlot:
        return NcEd_MillSlotPath(w, e);
    default:
        return false;
    }
}
