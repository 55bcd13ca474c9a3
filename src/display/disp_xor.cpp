// The exclusive-or figures (crosses, arrows, octagons, marker crosses), inverted and hatched
// screen rectangles, and the clearing of the whole view.
#include <algorithm>
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "model/geom_box.h"
#include "model/marker_point.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kCrossHalf = 8;
constexpr double kOctagonCut = 0.29289321881346064; // 1 - 1/sqrt(2): the corner cut of a regular octagon

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Gdi_MoveTo(dc, x0, y0, nullptr);
    Gdi_LineTo(dc, x1, y1);
}

// The client area of the current editor's view, edges included.
Box screenArea(Workspace* w)
{
    int32_t e = w->editorMode & 7;
    WsXY c = w->view->screenCentre[e], s = w->view->screenSize[e];
    return Box {c.x - s.x / 2, c.y + s.y / 2, c.x + s.x / 2, c.y - s.y / 2};
}

// Styles 0 to 4 pass unchanged; any other number, negative ones included, becomes the diagonal
// cross.
int hatchStyle(int hatch) { return (hatch >= 0 && hatch <= 4) ? hatch : kGdiHsDiagCross; }

} // namespace

int Disp_RectToScreenMin3(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GdiRect* out)
{
    // Only a rectangle collapsed to a point is refused here; one without width or without height
    // goes on and is thickened below. On every 0 return *out keeps its old contents.
    if (!w || !out || (x1 == x2 && y1 == y2))
        return 0;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    if (!Disp_ClipRectToView(w, &x1, &y1, &x2, &y2, Disp_CullBox(w, &xf)))
        return 0;
    GdiPoint a {}, b {};
    Disp_WorldToScreen(x1, y1, &a, &xf);
    Disp_WorldToScreen(x2, y2, &b, &xf);
    // The transform may turn an axis round, so the corners are sorted again in screen space; the
    // tests below rely on right >= left and bottom >= top.
    GdiRect r {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // With both edges counted, a difference of 2 is three pixels. A vertical line at x = 100
    // becomes 99 to 101, and 100 to 101 becomes 99 to 102.
    if (r.right - r.left < 2) {
        r.left = Disp_AddClip(r.left, -1, &xf);
        r.right = Disp_AddClip(r.right, 1, &xf);
    }
    if (r.bottom - r.top < 2) {
        r.top = Disp_AddClip(r.top, -1, &xf);
        r.bottom = Disp_AddClip(r.bottom, 1, &xf);
    }
    *out = r;
    return 1;
}

int Disp_InvertRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    GdiRect r {};
    GdiDC* dc = (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!dc || !Disp_RectToScreenMin3(w, x1, y1, x2, y2, &r))
        return 0;
    // Inverting undoes itself: the same call under the same view puts the pixels back.
    Gdi_InvertRect(dc, &r);
    return 1;
}

int Disp_HatchRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode, int hatch)
{
    GdiRect r {};
    GdiDC* dc = (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!dc || !Disp_RectToScreenMin3(w, x1, y1, x2, y2, &r))
        return 0;
    GdiColor colour = mode == kModeErase ? w->window->background : w->window->foreground;
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    GdiBrush* brush = Gdi_CreateHatchBrush(hatchStyle(hatch), colour);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, brush);
    // Only kModeDragUnclipped mixes by exclusive-or, so there a second identical call removes the
    // hatch. The other modes overwrite, and kModeErase does so in the background colour.
    int oldRop = Gdi_SetRop2(dc, mode == kModeDragUnclipped ? kGdiR2XorPen : kGdiR2CopyPen);
    int oldBk = Gdi_SetBkMode(dc, kGdiTransparent);
    // A GDI rectangle leaves out its right and bottom edges, hence one pixel more on each.
    Gdi_Rectangle(dc, r.left, r.top, Disp_AddClip(r.right, 1, nullptr), Disp_AddClip(r.bottom, 1, nullptr));
    Gdi_SetBkMode(dc, oldBk);
    Gdi_SetRop2(dc, oldRop);
    // The old objects go back before the deletes, because GDI does not delete a pen or brush still
    // selected into a context.
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeleteBrush(brush);
    Gdi_DeletePen(pen);
    return 1;
}

void Disp_XorCross(Workspace* w, int32_t x, int32_t y)
{
    DispXor xo {};
    if (!Disp_BeginXor(w, &xo))
        return;
    GdiPoint p {};
    Disp_WorldToScreen(x, y, &p, &xo.xf);
    // The arms are added after the transform, in pixels, so the cross keeps its size at every
    // zoom.
    line(xo.dc, p.x + kCrossHalf, p.y - kCrossHalf, p.x - kCrossHalf, p.y + kCrossHalf);
    line(xo.dc, p.x - kCrossHalf, p.y - kCrossHalf, p.x + kCrossHalf, p.y + kCrossHalf);
    Disp_EndXor(&xo);
}

void Disp_DrawArrowHead(GdiDC* dc, GdiPoint tip, GdiPoint from, int32_t size)
{
    double dx = double(tip.x) - from.x, dy = double(tip.y) - from.y, len = std::hypot(dx, dy);
    // Two points on the same pixel give no direction, and the division below would be by zero.
    if (len == 0.0)
        return;
    double ux = dx / len, uy = dy / len;
    // Steps from the tip along the shaft direction (ux, uy) and across it at a right angle. With
    // from (0, 0), tip (100, 0) and size 10 the barbs fall at (90, -5) and (90, 5).
    auto at = [&](double along, double across) {
        return GdiPoint {Disp_AddClip(tip.x, Geom_Round(along * ux - across * uy), nullptr),
                         Disp_AddClip(tip.y, Geom_Round(along * uy + across * ux), nullptr)};
    };
    GdiPoint head[3] = {at(-size, -size / 2.0), tip, at(-size, size / 2.0)};
    Gdi_Polyline(dc, head, 3);
}

void Disp_XorArrow(Workspace* w, int32_t tipX, int32_t tipY, int32_t fromX, int32_t fromY, int32_t size)
{
    DispXor xo {};
    if (!Disp_BeginXor(w, &xo))
        return;
    GdiPoint tip {}, from {};
    Disp_WorldToScreen(tipX, tipY, &tip, &xo.xf);
    Disp_WorldToScreen(fromX, fromY, &from, &xo.xf);
    Box area = screenArea(w);
    // Only the tip is tested; the other point just gives the direction and may lie outside.
    if (tip.x >= area.xmin && tip.x <= area.xmax && tip.y >= area.ymin && tip.y <= area.ymax)
        Disp_DrawArrowHead(xo.dc, tip, from, size);
    Disp_EndXor(&xo);
}

void Disp_OctagonPoints(int32_t width, int32_t x, int32_t y, GeomPoint out[9])
{
    int64_t h = width / 2;
    // h is half the width and k half a side, so the corners are (±h, ±k) and (±k, ±h). Width 100
    // gives h = 50, a cut of 29 and k = 21.
    int64_t k = h - static_cast<int64_t>(std::trunc(width * kOctagonCut));
    const int64_t offsets[8][2] = {{h, -k}, {h, k}, {k, h}, {-k, h}, {-h, k}, {-h, -k}, {-k, -h}, {k, -h}};
    for (int i = 0; i < 8; ++i)
        out[i] = GeomPoint {Geom_Narrow(x + offsets[i][0]), Geom_Narrow(y + offsets[i][1])};
    out[8] = out[0];
}

void Disp_XorOctagon(Workspace* w, int32_t width, int32_t x, int32_t y)
{
    DispXor xo {};
    if (!Disp_BeginXor(w, &xo))
        return;
    GeomPoint corners[9];
    Disp_OctagonPoints(width, x, y, corners);
    GdiPoint screen[9];
    for (int i = 0; i < 9; ++i)
        Disp_WorldToScreen(corners[i].x, corners[i].y, &screen[i], &xo.xf);
    Gdi_Polyline(xo.dc, screen, 9);
    Disp_EndXor(&xo);
}

void Disp_ClearView(Workspace* w)
{
    GdiDC* dc = (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!dc || !w->view)
        return;
    View_SetVisibleBox(w);
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    Box visible = Disp_CullBox(w, &xf);
    Box s {};
    Disp_BoxToScreen(&visible, &s, &xf);
    GdiBrush* brush = Gdi_CreateSolidBrush(w->window->background);
    int rop = Gdi_SetRop2(dc, kGdiR2CopyPen);
    // The fill stops short of the right and bottom edges, so both move out by one to cover the
    // last column and row.
    GdiRect r {s.xmin, s.ymin, Disp_AddClip(s.xmax, 1, &xf), Disp_AddClip(s.ymax, 1, &xf)};
    Gdi_FillRect(dc, &r, brush);
    Gdi_SetRop2(dc, rop);
    Gdi_DeleteBrush(brush);
}

void Disp_XorMarker(Workspace* w, const MarkerPoint* marker)
{
    GdiDC* dc = (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!dc || !marker || !w->view)
        return;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    GdiPoint p {};
    Disp_WorldToScreen(marker->x, marker->y, &p, &xf);
    int32_t h = Disp_ScaleLen(kMarkerSize / 2, xf.xScale);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, w->window->foreground);
    GdiPen* old = Gdi_SelectPen(dc, pen);
    int rop = Gdi_SetRop2(dc, kGdiR2XorPen);
    // LineTo does not draw its end point, so the ends go one pixel further. With h = 4 the line
    // aims at p.x - 5 and its last pixel is p.x - 4, giving arms of equal length.
    line(dc, p.x + h, p.y - h, p.x - h - 1, p.y + h + 1);
    line(dc, p.x + h, p.y + h, p.x - h - 1, p.y - h - 1);
    Gdi_SetRop2(dc, rop);
    Gdi_SelectPen(dc, old);
    Gdi_DeletePen(pen);
}
