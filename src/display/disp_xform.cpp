// World-to-screen conversion: scaling, quarter-turn rotation, mirroring and clamping into the
// drawing range, and the conversion of vertex lists and placements.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app_workspace.h"
#include "display/disp_view.h"
#include "model/comp.h"
#include "model/geom_intersect.h"
#include "model/part_def.h"
#include "model/vertex.h"

namespace {

// Turns world points and lengths into device pixels, kept inside a symmetric drawing range.
// Disp_ViewXform builds the transform from the editor's view with drag and matrix off; a pass can
// switch them on before converting. Disp_WorldToScreen applies matrix, centre, rotation, scale and
// mirror but not the drag, so Disp_DragPoint has to run first, as it does in the list conversion.
// Rectangles and vertex lists are built on that single-point path, while placements work apart
// from it, in world units.
int32_t rangeOf(const ViewXform* xf) { return xf && xf->smallRange ? kDispRange16 : kDispRange32; }

double roundAway(double product) { return product >= 0.0 ? std::trunc(product + 0.5) : std::trunc(product - 0.5); }

int32_t clampTo(double value, int32_t limit)
{
    // A NaN would fail both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value > limit)
        return limit;
    // The limits are symmetric, so INT32_MIN never comes out and a result can be negated without
    // overflow.
    if (value < -static_cast<double>(limit))
        return -limit;
    return static_cast<int32_t>(value);
}

int32_t normaliseRotation(double degrees)
{
    // Nearest quarter turn, brought into 0 to 270: -90 gives -1, then 3, so 270; 100 gives 1, so
    // 90.
    int32_t quarter = static_cast<int32_t>(std::lround(degrees / 90.0)) % 4;
    return (quarter < 0 ? quarter + 4 : quarter) * 90;
}

bool mirrorsInEditor(int32_t editor) { return editor == 0 || (editor >= 3 && editor <= 6); }

// The point (x, y) outside the square range moved along the line to the origin onto its border.
void clampTowardOrigin(int64_t x, int64_t y, int32_t range, GdiPoint* out)
{
    double limit = range;
    double t = 1.0;
    // The stricter axis sets one common factor, which keeps the direction: (65534, 1000) with
    // range 32767 gives t = 0.5 and the point (32767, 500).
    if (std::llabs(x) > range)
        t = std::fmin(t, limit / static_cast<double>(std::llabs(x)));
    if (std::llabs(y) > range)
        t = std::fmin(t, limit / static_cast<double>(std::llabs(y)));
    out->x = clampTo(std::trunc(static_cast<double>(x) * t), range);
    out->y = clampTo(std::trunc(static_cast<double>(y) * t), range);
}

} // namespace

void Disp_SetCoordRange(ViewXform* xf, int large) { xf->smallRange = large ? 0 : 1; }
int32_t Disp_CoordMin(const ViewXform* xf) { return -rangeOf(xf); }
int32_t Disp_CoordMax(const ViewXform* xf) { return rangeOf(xf); }

int32_t Disp_ScaleLen(int32_t value, double scale) { return clampTo(roundAway(value * scale), kDispRange32); }

int32_t Disp_ScaleLenClip(int32_t value, double scale, const ViewXform* xf)
{
    return clampTo(roundAway(value * scale), rangeOf(xf));
}

int32_t Disp_ScaleLenMin3(int32_t value, double scale, const ViewXform* xf)
{
    double product = value * scale;
    if (product >= 2.0 && product < 2.5)
        return 3;
    return Disp_ScaleLenClip(value, scale, xf);
}

int32_t Disp_AddClip(int32_t a, int32_t b, const ViewXform* xf)
{
    // Added in 64 bits so that the sum cannot wrap before it is clamped; 30000 + 5000 gives 32767
    // in the 16-bit range.
    int64_t sum = static_cast<int64_t>(a) + b;
    int64_t range = rangeOf(xf);
    return static_cast<int32_t>(std::clamp(sum, -range, range));
}

ViewXform* Disp_ViewXform(Workspace* w, ViewXform* out)
{
    *out = ViewXform {};
    out->matrix = XfMatrix_Identity();
    out->yUp = 1;
    // Without a view the scales stay 0, so every point lands on the screen centre, here (0, 0).
    if (!w || !w->view)
        return out;
    int32_t e = w->editorMode;
    const WsView* v = w->view;
    out->xScale = v->worldSize[e].x > 0 ? static_cast<double>(v->screenSize[e].x) / v->worldSize[e].x : 0.0;
    out->yScale = v->worldSize[e].y > 0 ? static_cast<double>(v->screenSize[e].y) / v->worldSize[e].y : 0.0;
    out->viewCx = v->centre[e].x;
    out->viewCy = v->centre[e].y;
    out->screenCx = v->screenCentre[e].x;
    out->screenCy = v->screenCentre[e].y;
    if (w->settings) {
        out->rotation = normaliseRotation(w->settings->viewRotation);
        out->xMirror = (mirrorsInEditor(e) && w->settings->backSideShown) ? 1 : 0;
    }
    return out;
}

void Disp_WorldToScreen(int32_t x, int32_t y, GdiPoint* out, const ViewXform* xf)
{
    GeomPoint p {x, y};
    if (xf->matrixOn)
        XfMatrix_ApplyPoint(&xf->matrix, &p);
    // 64-bit, as the difference of two int32 values can overflow.
    int64_t dx = static_cast<int64_t>(p.x) - xf->viewCx;
    int64_t dy = static_cast<int64_t>(p.y) - xf->viewCy;
    int64_t rx = dx, ry = dy;
    // Turns the offset about the view centre: at 90, (10, 0) becomes (0, 10), so with yUp set what
    // lay to the right appears above. The default case serves 270 and would take any other value
    // as well, so the rotation has to be normalised beforehand.
    switch (xf->rotation) {
    case 0: break;
    case 90: rx = -dy; ry = dx; break;
    case 180: rx = -dx; ry = -dy; break;
    default: rx = dy; ry = -dx; break;
    }
    double sx = roundAway(static_cast<double>(rx) * xf->xScale);
    double sy = roundAway(static_cast<double>(ry) * xf->yScale);
    // Held to 32 bits before the screen centre is added, so the sum fits easily in 64 bits. It can
    // still leave the drawing range, which the test below catches.
    int64_t cx = clampTo(sx, kDispRange32);
    int64_t cy = clampTo(sy, kDispRange32);
    int64_t screenX = xf->xMirror ? xf->screenCx - cx : cx + xf->screenCx;
    int64_t screenY = xf->yUp ? xf->screenCy - cy : cy - xf->screenCy;
    int32_t range = rangeOf(xf);
    if (std::llabs(screenX) <= range && std::llabs(screenY) <= range) {
        out->x = static_cast<int32_t>(screenX);
        out->y = static_cast<int32_t>(screenY);
        return;
    }
    clampTowardOrigin(screenX, screenY, range, out);
}

void Disp_DragPoint(const ViewXform* xf, GeomPoint* point)
{
    if (xf && xf->dragOn)
        XfPoint_TransformPoint(xf->dragDx, xf->dragDy, xf->dragCx, xf->dragCy, xf->dragAngle, xf->dragMirror, point);
}

void Disp_PointToScreen(Workspace* w, int32_t x, int32_t y, int32_t* sx, int32_t* sy)
{
    // A fresh transform has no drag or matrix, so this gives the point's place in the plain view.
    ViewXform xf;
    Disp_ViewXform(w, &xf);
    GdiPoint p;
    Disp_WorldToScreen(x, y, &p, &xf);
    *sx = p.x;
    *sy = p.y;
}

void View_PointToScreen(Workspace* w, int32_t x, int32_t y, int32_t* sx, int32_t* sy)
{
    Disp_PointToScreen(w, x, y, sx, sy);
}

void View_WorldRectToScreen(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* sx1, int32_t* sy1,
                            int32_t* sx2, int32_t* sy2)
{
    int32_t ax, ay, bx, by;
    Disp_PointToScreen(w, x1, y1, &ax, &ay);
    Disp_PointToScreen(w, x2, y2, &bx, &by);
    *sx1 = std::min(ax, bx);
    *sx2 = std::max(ax, bx);
    *sy1 = std::min(ay, by);
    *sy2 = std::max(ay, by);
}

void Disp_RectToScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GdiPoint* p, GdiPoint* q, const ViewXform* xf)
{
    GdiPoint a, b;
    Disp_WorldToScreen(x1, y1, &a, xf);
    Disp_WorldToScreen(x2, y2, &b, xf);
    *p = GdiPoint {std::min(a.x, b.x), std::max(a.y, b.y)};
    *q = GdiPoint {std::max(a.x, b.x), std::min(a.y, b.y)};
}

void Disp_BoxToScreen(const Box* box, Box* out, const ViewXform* xf)
{
    GdiPoint p, q;
    // Screen y grows downwards, so the ymax field of the result receives the lower edge on the
    // screen.
    Disp_RectToScreen(box->xmin, box->ymin, box->xmax, box->ymax, &p, &q, xf);
    *out = Box {p.x, p.y, q.x, q.y};
}

void Disp_ListToScreenPoints(const SList* vertices, int32_t* count, GdiPoint* buffer, int32_t capacity,
                             const ViewXform* xf)
{
    int32_t n = 0;
    for (const Vertex* v = Vtx_First(vertices); v && n < capacity; v = Vtx_Next(v)) {
        GeomPoint p {v->x, v->y};
        Disp_DragPoint(xf, &p);
        GdiPoint s;
        Disp_WorldToScreen(p.x, p.y, &s, xf);
        // The first two points are kept even when equal, so a path shrunk to one pixel still has
        // two points to draw: three vertices on the same pixel give a count of 2.
        if (n >= 2 && s.x == buffer[n - 1].x && s.y == buffer[n - 1].y)
            continue;
        buffer[n++] = s;
    }
    *count = n;
}

int Disp_ListToScreenClipped(const SList* vertices, int32_t width, int32_t* count, GdiPoint* buffer,
                             int32_t capacity, int clip, Box box, const ViewXform* xf)
{
    if (!clip) {
        Disp_ListToScreenPoints(vertices, count, buffer, capacity, xf);
        return 7;
    }
    // Growing by the width keeps a wide line that runs just outside the box but reaches into it. A
    // negative width counts as 0.
    int32_t grow = width > 0 ? width : 0;
    Box grown {box.xmin - grow, box.ymax + grow, box.xmax + grow, box.ymin - grow};
    SList* clipped = Geom_ClipPathToBox(vertices, grown);
    if (!clipped) {
        *count = 0;
        return 8;
    }
    Disp_ListToScreenPoints(clipped, count, buffer, capacity, xf);
    // The clipped list belongs to this call and is freed once its points are converted.
    Vtx_FreeList(clipped, 1);
    return 7;
}

void Disp_ClearPlacement(Placement* p) { *p = Placement {}; }

void Disp_ComponentPlacement(const PlacedComp* c, Placement* out)
{
    Disp_ClearPlacement(out);
    if (!c || !c->part)
        return;
    // The offset carries the anchor onto the component's position: position (1000, 500) and anchor
    // (100, 50) give (900, 450).
    GeomPoint anchor = Part_GetAnchor(c->part);
    *out = Placement {c->x - anchor.x, c->y - anchor.y, anchor.x, anchor.y, c->rotation, c->mirror};
}

void Disp_PlacePoint(const Placement* p, GeomPoint* point)
{
    // Mirror code 3 leaves the points unmirrored (the component only counts as mirrored elsewhere).
    int mirror = Comp_IsUnmirroredCode(p->mirror) ? 0 : p->mirror;
    XfPoint_TransformPoint(p->dx, p->dy, p->ax, p->ay, p->angle, mirror, point);
}
