// The interpreter's transform: origin, mirror, quarter turns, scale, axis exchange and the
// placement of a sub-file. Every step runs on 64-bit values and the result is clamped to the
// coordinate limit, so no file can overflow a sum; a clamped point is reported to the caller.
#include <cmath>

#include "gerber/internal/plot_state.h"

namespace {

PlotState g_state;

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

} // namespace

PlotState& Plot_State() { return g_state; }

void Plot_ResetMode() { g_state.mode = kPlotModeNone; }

void Plot_ResetTransform()
{
    g_state.xf = PlotXform{};
    g_state.kind = 0;
}

void Plot_SetTransformKind(int kind) { g_state.kind = (kind == 1 || kind == 2) ? kind : 0; }
int Plot_TransformKind() { return g_state.kind; }

void Plot_GetTransform(int32_t origin[2], double* xScale, double* yScale, double* rotation, int* mirror,
                       int* axisExchange)
{
    const PlotXform& t = g_state.xf;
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

void Plot_PushState(int orientation, int32_t x, int32_t y)
{
    g_state.placements.push_back({orientation, x, y, g_state.xf, g_state.kind});
}

void Plot_PopState()
{
    if (g_state.placements.empty())
        return;
    g_state.xf = g_state.placements.back().outer;
    g_state.kind = g_state.placements.back().outerKind;
    g_state.placements.pop_back();
}

void Plot_GetOrigin(int32_t* x, int32_t* y)
{
    if (x)
        *x = g_state.xf.originX;
    if (y)
        *y = g_state.xf.originY;
}

void Plot_SetOrigin(int32_t x, int32_t y, int how)
{
    bool clamped = false;
    if (how == 1) {
        g_state.xf.originX = x;
        g_state.xf.originY = y;
    } else if (how == 2) {
        g_state.xf.originX = narrow(int64_t{g_state.xf.originX} + x, &clamped);
        g_state.xf.originY = narrow(int64_t{g_state.xf.originY} + y, &clamped);
    }
}

void Plot_SetScale(double xScale, double yScale)
{
    g_state.xf.xScale = xScale;
    g_state.xf.yScale = yScale;
}

void Plot_SetMirror(int mirror) { g_state.xf.mirror = (mirror >= 1 && mirror <= 3) ? mirror : 0; }

void Plot_SetAxisSelect(int axisOfB)
{
    if (axisOfB == 0)
        g_state.xf.axisExchange = 1;
    else if (axisOfB == 1)
        g_state.xf.axisExchange = 0;
}

int Plot_AxesExchanged() { return g_state.xf.axisExchange; }

void Plot_SetRotation(double degrees) { g_state.xf.rotation = degrees; }

int Plot_TransformPoint(GeomPoint* p)
{
    if (!p)
        return 0;
    bool clamped = false;
    Wide q{p->x, p->y};
    applyOrder(g_state.xf, g_state.kind, &q, &clamped);
    for (auto at = g_state.placements.rbegin(); at != g_state.placements.rend(); ++at) {
        orient(at->orientation, &q);
        q.x = bounded(q.x + at->x, &clamped);
        q.y = bounded(q.y + at->y, &clamped);
        applyOrder(at->outer, at->outerKind, &q, &clamped);
    }
    p->x = narrow(q.x, &clamped);
    p->y = narrow(q.y, &clamped);
    return clamped ? kPlotOutOfRange : 0;
}

void Plot_SetCurrentPoint(int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Plot_TransformPoint(&p);
    g_state.current = p;
}

GeomPoint Plot_CurrentPoint() { return g_state.current; }
int Plot_Mode() { return g_state.mode; }

int Plot_ArcMirrored()
{
    int n = reflections(g_state.xf, g_state.kind);
    for (const PlotPlacement& at : g_state.placements) {
        n += at.orientation >= 4 && at.orientation <= 7 ? 1 : 0;
        n += reflections(at.outer, at.outerKind);
    }
    return n % 2;
}
