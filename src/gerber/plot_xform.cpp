// The interpreter's transform: origin, mirror, quarter turns, scale, axis exchange and the
// placement of a sub-file. Every step runs on 64-bit values and the result is clamped to the
// coordinate limit, so no file can overflow a sum; a clamped point is reported to the caller.
#include <cmath>

#include "gerber/plot_interp.h"

namespace {

struct Wide {
    int64_t x;
    int64_t y;
};

// Keeps a wide value inside the range a double-to-int conversion and the next sums can take.
int64_t bounded(int64_t v, bool* clamped)
{
    constexpr int64_t kWideLimit = int64_t{1} << 40;
    if (v > kWideLimit || v < -kWideLimit) {
        *clamped = true;
        return v > 0 ? kWideLimit : -kWideLimit;
    }
    return v;
}

int64_t scaled(int64_t v, double scale, bool* clamped)
{
    if (scale == 1.0)
        return v;
    double r = std::trunc(static_cast<double>(v) * scale);
    if (!(std::fabs(r) < 1e12)) { // NaN and huge products alike
        *clamped = true;
        return r > 0 ? int64_t{1} << 40 : -(int64_t{1} << 40);
    }
    return static_cast<int64_t>(r);
}

void mirrorRotateScale(const PlotXform& t, Wide* p, bool* clamped)
{
    if (t.mirror == 1 || t.mirror == 3)
        p->x = -p->x;
    if (t.mirror == 2 || t.mirror == 3)
        p->y = -p->y;
    switch (static_cast<int>(t.rotation)) { // truncation toward zero: 90.7 acts as 90
    case 90: *p = {-p->y, p->x}; break;
    case 180: *p = {-p->x, -p->y}; break;
    case 270: *p = {p->y, -p->x}; break;
    default: break;
    }
    p->x = scaled(p->x, t.xScale, clamped);
    p->y = scaled(p->y, t.yScale, clamped);
}

void applyOrder(const PlotXform& t, int kind, Wide* p, bool* clamped)
{
    if (kind == 2) {
        mirrorRotateScale(t, p, clamped);
        p->x = bounded(p->x + t.originX, clamped);
        p->y = bounded(p->y + t.originY, clamped);
        if (t.axisExchange == 1)
            *p = {p->y, p->x};
        return;
    }
    p->x = bounded(p->x + t.originX, clamped);
    p->y = bounded(p->y + t.originY, clamped);
    mirrorRotateScale(t, p, clamped);
}

void orient(int orientation, Wide* p)
{
    const Wide q = *p;
    switch (orientation) {
    case 1: *p = {-q.y, q.x}; break;
    case 2: *p = {-q.x, -q.y}; break;
    case 3: *p = {q.y, -q.x}; break;
    case 4: *p = {-q.x, q.y}; break;
    case 5: *p = {q.y, q.x}; break;
    case 6: *p = {q.x, -q.y}; break;
    case 7: *p = {-q.y, -q.x}; break;
    default: break;
    }
}

int32_t narrow(int64_t v, bool* clamped)
{
    if (v > kGeomLimit || v < -kGeomLimit) {
        *clamped = true;
        return v > 0 ? kGeomLimit : -kGeomLimit;
    }
    return static_cast<int32_t>(v);
}

// Reflections of one transform: a single-axis mirror, a negative scale and (order 2) the axis
// exchange each reverse the sense of turning; mirror 3 is a half turn and reverses nothing.
int reflections(const PlotXform& t, int kind)
{
    int n = (t.mirror == 1 || t.mirror == 2) ? 1 : 0;
    n += t.xScale < 0 ? 1 : 0;
    n += t.yScale < 0 ? 1 : 0;
    if (kind == 2 && t.axisExchange == 1)
        ++n;
    return n;
}

// Narrows the point to the coordinate limit and stores it whole: its callers load it whole, and a
// load that spans two narrower stores waits until both have reached the cache.
int storeNarrowed(GeomPoint* p, Wide q, bool clamped)
{
    const int32_t x = narrow(q.x, &clamped);
    const int32_t y = narrow(q.y, &clamped);
    Geom_StorePoint(p, x, y);
    return clamped ? kPlotOutOfRange : 0;
}

// Every step of the transform and of the placements in force. Kept out of Plot_TransformPoint so
// that the origin-only points there need no frame of their own.
[[gnu::noinline]] int transformWhole(const PlotState* ps, GeomPoint* p)
{
    bool clamped = false;
    Wide q{p->x, p->y};
    applyOrder(ps->xf, ps->kind, &q, &clamped);
    for (auto at = ps->placements.rbegin(); at != ps->placements.rend(); ++at) {
        orient(at->orientation, &q);
        q.x = bounded(q.x + at->x, &clamped);
        q.y = bounded(q.y + at->y, &clamped);
        applyOrder(at->outer, at->outerKind, &q, &clamped);
    }
    return storeNarrowed(p, q, clamped);
}

// Whether the transform in force moves the points by its origin alone, told once when it changes
// rather than at each point.
void noteOriginOnly(PlotState* ps)
{
    const PlotXform& t = ps->xf;
    ps->originOnly = ps->placements.empty() && t.mirror == 0 && t.rotation == 0.0 && t.xScale == 1.0 &&
                     t.yScale == 1.0 && t.axisExchange == 0;
}

} // namespace

void Plot_ResetMode(PlotState* ps) { ps->mode = kPlotModeNone; }

void Plot_ResetTransform(PlotState* ps)
{
    ps->xf = PlotXform{};
    ps->kind = 0;
    noteOriginOnly(ps);
}

void Plot_SetTransformKind(PlotState* ps, int kind) { ps->kind = (kind == 1 || kind == 2) ? kind : 0; }
int Plot_TransformKind(const PlotState* ps) { return ps->kind; }

void Plot_GetTransform(const PlotState* ps, int32_t origin[2], double* xScale, double* yScale, double* rotation,
                       int* mirror, int* axisExchange)
{
    const PlotXform& t = ps->xf;
    if (origin) {
        origin[0] = t.originX;
        origin[1] = t.originY;
    }
    if (xScale)
        *xScale = t.xScale;
    if (yScale)
        *yScale = t.yScale;
    if (rotation)
        *rotation = t.rotation;
    if (mirror)
        *mirror = t.mirror;
    if (axisExchange)
        *axisExchange = t.axisExchange;
}

void Plot_PushState(PlotState* ps, int orientation, int32_t x, int32_t y)
{
    ps->placements.push_back({orientation, x, y, ps->xf, ps->kind});
    noteOriginOnly(ps);
}

void Plot_PopState(PlotState* ps)
{
    if (ps->placements.empty())
        return;
    ps->xf = ps->placements.back().outer;
    ps->kind = ps->placements.back().outerKind;
    ps->placements.pop_back();
    noteOriginOnly(ps);
}

void Plot_GetOrigin(const PlotState* ps, int32_t* x, int32_t* y)
{
    if (x)
        *x = ps->xf.originX;
    if (y)
        *y = ps->xf.originY;
}

void Plot_SetOrigin(PlotState* ps, int32_t x, int32_t y, int how)
{
    bool clamped = false;
    if (how == 1) {
        ps->xf.originX = x;
        ps->xf.originY = y;
    } else if (how == 2) {
        ps->xf.originX = narrow(int64_t{ps->xf.originX} + x, &clamped);
        ps->xf.originY = narrow(int64_t{ps->xf.originY} + y, &clamped);
    }
}

void Plot_SetScale(PlotState* ps, double xScale, double yScale)
{
    ps->xf.xScale = xScale;
    ps->xf.yScale = yScale;
    noteOriginOnly(ps);
}

void Plot_SetMirror(PlotState* ps, int mirror)
{
    ps->xf.mirror = (mirror >= 1 && mirror <= 3) ? mirror : 0;
    noteOriginOnly(ps);
}

void Plot_SetAxisSelect(PlotState* ps, int axisOfB)
{
    if (axisOfB == 0)
        ps->xf.axisExchange = 1;
    else if (axisOfB == 1)
        ps->xf.axisExchange = 0;
    noteOriginOnly(ps);
}

int Plot_AxesExchanged(const PlotState* ps) { return ps->xf.axisExchange; }

void Plot_SetRotation(PlotState* ps, double degrees)
{
    ps->xf.rotation = degrees;
    noteOriginOnly(ps);
}

int Plot_TransformPoint(const PlotState* ps, GeomPoint* p)
{
    if (!p)
        return 0;
    const PlotXform& t = ps->xf;
    // Most reads move the points by the origin alone: no placement, mirror, turn, scale or axis
    // exchange. The sum of two 32-bit values stays far inside the wide bound, so only the narrowing
    // can clamp.
    if (ps->originOnly)
        return storeNarrowed(p, Wide{int64_t{p->x} + t.originX, int64_t{p->y} + t.originY}, false);
    return transformWhole(ps, p);
}

void Plot_SetCurrentPoint(PlotState* ps, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Plot_TransformPoint(ps, &p);
    ps->current = p;
}

GeomPoint Plot_CurrentPoint(const PlotState* ps) { return ps->current; }
int Plot_Mode(const PlotState* ps) { return ps->mode; }

int Plot_ArcMirrored(const PlotState* ps)
{
    int n = reflections(ps->xf, ps->kind);
    for (const PlotPlacement& at : ps->placements) {
        n += at.orientation >= 4 && at.orientation <= 7 ? 1 : 0;
        n += reflections(at.outer, at.outerKind);
    }
    return n % 2;
}
