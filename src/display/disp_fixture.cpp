// Fixture figures (plates, probe grids, probes, tool pins, violations), test points and the
// marker symbols of alignment and marker points.
#include <algorithm>

#include "core/app_workspace.h"
#include "display/disp_fixture.h"
#include "display/disp_palette.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/fixture_rec.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "picking/pick.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/test_point.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int kDefaultProbeColor = 6;
constexpr int kDefaultToolColor = 7;
constexpr int kNoFixtureColor = 1;

// A one-pixel pen of a colour, a null brush and a raster operation on the window's DC, and the
// current editor's transform; closing puts everything back.
struct Canvas {
    GdiDC* dc = nullptr;
    ViewXform xf {};
    GdiPen* pen = nullptr;
    GdiPen* oldPen = nullptr;
    GdiBrush* oldBrush = nullptr;
    int oldRop = 0;
};

bool openCanvas(Workspace* w, GdiColor colour, bool xorPen, Canvas* c)
{
    c->dc = (w && w->window && w->view) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!c->dc)
        return false;
    Disp_ViewXform(w, &c->xf);
    c->pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    c->oldPen = Gdi_SelectPen(c->dc, c->pen);
    c->oldBrush = Gdi_SelectBrush(c->dc, Gdi_GetStockBrush(kGdiNullBrush));
    c->oldRop = Gdi_SetRop2(c->dc, xorPen ? kGdiR2XorPen : kGdiR2CopyPen);
    return true;
}

void closeCanvas(Canvas* c)
{
    Gdi_SetRop2(c->dc, c->oldRop);
    Gdi_SelectBrush(c->dc, c->oldBrush);
    Gdi_SelectPen(c->dc, c->oldPen);
    Gdi_DeletePen(c->pen);
}

GdiPoint screen(const Canvas& c, int32_t x, int32_t y)
{
    GdiPoint p {};
    Disp_WorldToScreen(x, y, &p, &c.xf);
    return p;
}

void worldLine(const Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    GdiPoint a = screen(c, x1, y1), b = screen(c, x2, y2);
    Gdi_MoveTo(c.dc, a.x, a.y, nullptr);
    Gdi_LineTo(c.dc, b.x, b.y);
}

const TfView* viewOf(const TfPin* pin) { return (pin && pin->fixture) ? pin->fixture->view : nullptr; }

bool sideShown(Workspace* w, int32_t side)
{
    if (!w->settings || side < kTpSideTop || side > kTpSideNone)
        return false;
    return w->settings->viewTestPoints[w->editorMode & 7][side - 1] != 0;
}

GdiColor markerColor(Workspace* w, int mode, bool* xorPen)
{
    *xorPen = mode == kModeDrag || mode == kModeDragUnclipped;
    if (mode == kModeErase)
        return w->window->background;
    if (mode == kModeHighlight || *xorPen)
        return w->window->foreground;
    return kGdiWhite;
}

// The probe grid's row strip: crosses of the grid colour every spacing on black, 2g' high.
GdiBitmap* gridStrip(GdiDC* target, GdiDC* mem, int32_t width, int32_t arm, int32_t columns, int32_t step,
                     GdiColor colour)
{
    GdiBitmap* strip = Gdi_CreateCompatibleBitmap(target, width, 2 * arm + 1);
    if (!strip)
        return nullptr;
    Gdi_SelectBitmap(mem, strip);
    Gdi_PatBlt(mem, 0, 0, width, 2 * arm + 1, kGdiRopBlackness);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    GdiPen* old = Gdi_SelectPen(mem, pen);
    for (int32_t k = 0; k <= columns; ++k) {
        int32_t c = k * step;
        Gdi_MoveTo(mem, c, arm, nullptr);
        Gdi_LineTo(mem, c + 2 * arm, arm);
        Gdi_MoveTo(mem, c + arm, 2 * arm, nullptr);
        Gdi_LineTo(mem, c + arm, 0);
    }
    Gdi_SelectPen(mem, old);
    Gdi_DeletePen(pen);
    return strip;
}

// One set of grid crosses: each row gets the strip once, at its first point inside the cull box.
void gridRows(Workspace* w, const TfGrid* g, int32_t ox, int32_t oy, int32_t endX, int32_t endY, int32_t arm,
              GdiColor colour, int32_t columnsLess, const DrawCtx* ctx)
{
    int32_t n = -1;
    for (int64_t y = oy; y < endY && n < 0; y += g->sy)
        for (int64_t x = ox; x < endX; x += g->sx)
            if (Geom_PointInBox(int32_t(x), int32_t(y), ctx->cull)) {
                int64_t last = x;
                while (last + g->sx < endX && Geom_PointInBox(int32_t(last + g->sx), int32_t(y), ctx->cull))
                    last += g->sx;
                n = int32_t((last - x) / g->sx);
                break;
            }
    n -= columnsLess;
    if (n < 0)
        return;
    int32_t step = Disp_ScaleLen(g->sx, ctx->xf->xScale);
    int32_t armPx = std::max(1, int32_t(arm * ctx->xf->xScale + 0.5));
    int32_t width = std::min<int64_t>(int64_t(n) * step + 2 * armPx + 1, std::max(1, w->view->screenSize[w->editorMode & 7].x));
    GdiDC* mem = Gdi_CreateMemoryDC(ctx->target);
    GdiBitmap* held = mem ? Gdi_GetCurrentBitmap(mem) : nullptr;
    GdiBitmap* strip = mem ? gridStrip(ctx->target, mem, width, armPx, n, step, colour) : nullptr;
    for (int64_t y = oy; strip && y < endY; y += g->sy) {
        for (int64_t x = ox; x < endX; x += g->sx) {
            if (!Geom_PointInBox(int32_t(x), int32_t(y), ctx->cull))
                continue;
            GdiPoint p {};
            Disp_WorldToScreen(int32_t(x), int32_t(y), &p, ctx->xf);
            Gdi_BitBlt(ctx->target, p.x - armPx, p.y - armPx, width, 2 * armPx + 1, mem, 0, 0, kGdiRopSrcInvert);
            break;
        }
    }
    if (mem) {
        Gdi_SelectBitmap(mem, held);
        Gdi_DeleteDC(mem);
    }
    Gdi_DeleteBitmap(strip);
}

} // namespace

GdiColor Disp_FixtureColor(Workspace* w, int paletteIndex, int mode, int* xorPen)
{
    *xorPen = mode == kModeDrag;
    if (mode == kModeErase)
        return w->window->background;
    if (mode == kModeHighlight || mode == kModeDrag)
        return w->window->foreground;
    return Disp_PaletteColor(w, paletteIndex);
}

void Disp_DrawFixture(Workspace* w, const TestFixture* fixture, DrawCtx* ctx)
{
    const TfView* v = fixture ? fixture->view : nullptr;
    if (!w || !v || !v->showTf)
        return;
    if (v->showPlates)
        Disp_DrawFixturePlates(w, fixture);
    if (v->showGrids)
        for (const TfGrid* g = fixture->grids; g; g = g->next)
            Disp_DrawFixtureGrid(w, g, v->gridSize, v->gridColor, ctx);
    if (v->showPins)
        Disp_DrawFixturePins(w, fixture->probes, v->probeColor, v->showPinCircle, v->showPinLine, ctx);
    if (v->showToolPins)
        Disp_DrawFixturePins(w, fixture->toolPins, v->toolColor, 1, 1, ctx);
    if (v->showViolation)
        Disp_DrawViolations(w, fixture, ctx);
}

void Disp_DrawFixtureOverlays(Workspace* w, DrawCtx* ctx)
{
    if (!w || !w->design)
        return;
    Disp_DrawTestPointsInView(w, w->design->fixtureConfig, ctx);
    if (w->editorMode != kEditorBedOfNails)
        return;
    Disp_DrawFixture(w, w->design->topFixture, ctx);
    Disp_DrawFixture(w, w->design->bottomFixture, ctx);
}

void Disp_DrawFixturePlates(Workspace* w, const TestFixture* fixture)
{
    if (!w || !fixture || !w->drawAttr)
        return;
    DrawAttr attr = *w->drawAttr;
    attr.aperture = -1;
    attr.width = 0;
    for (const TfPlate* p = fixture->plates; p; p = p->next)
        Disp_DrawBox(w, &attr, p->rect.xmin, p->rect.ymin, p->rect.xmax, p->rect.ymax, kModeHighlight);
}

void Disp_DrawFixtureGrid(Workspace* w, const TfGrid* g, int32_t armLength, int colorIndex, DrawCtx* ctx)
{
    if (!w || !g || !ctx || g->pointCount <= 0 || g->sx <= 0 || g->sy <= 0)
        return;
    GdiColor colour = Disp_PaletteColor(w, colorIndex);
    int32_t endX = Geom_Narrow(int64_t {g->x0} + g->width), endY = Geom_Narrow(int64_t {g->y0} + g->height);
    gridRows(w, g, g->x0, g->y0, endX, endY, armLength, colour, 0, ctx);
    if (g->staggered)
        gridRows(w, g, g->x0 + g->sx / 2, g->y0 + g->sy / 2, endX - g->sx / 2, endY - g->sy / 2, armLength, colour, 1,
                 ctx);
}

void Disp_DrawPinLine(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int colorIndex, int mode)
{
    int xorPen = 0;
    Canvas c;
    if (!w || !w->window || !openCanvas(w, Disp_FixtureColor(w, colorIndex, mode, &xorPen), xorPen, &c))
        return;
    worldLine(c, x1, y1, x2, y2);
    closeCanvas(&c);
}

void Disp_DrawPinCircles(Workspace* w, const TfPin* pin, int colorIndex, int mode)
{
    if (!w || !w->window || !pin || !pin->def || !pin->def->circles)
        return;
    int xorPen = 0;
    Canvas c;
    if (!openCanvas(w, Disp_FixtureColor(w, colorIndex, mode, &xorPen), xorPen, &c))
        return;
    if (mode == kModeDrag) {
        worldLine(c, pin->x, pin->y, w->view->cursorX, w->view->cursorY);
    } else {
        for (int32_t i = 0; i < pin->def->circleCount; ++i) {
            const TfCircle& k = pin->def->circles[i];
            GdiPoint p = screen(c, Geom_Narrow(int64_t {pin->x} + k.dx), Geom_Narrow(int64_t {pin->y} + k.dy));
            int32_t r = Disp_ScaleLen(k.diameter / 2, c.xf.xScale);
            Gdi_Ellipse(c.dc, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        }
    }
    closeCanvas(&c);
}

void Disp_DrawFixturePin(Workspace* w, const TfPin* pin, int colorIndex, int circles, int lines)
{
    if (!pin)
        return;
    if (lines)
        Disp_DrawPinLine(w, pin->x, pin->y, pin->targetX, pin->targetY, colorIndex, kModeDraw);
    if (circles)
        Disp_DrawPinCircles(w, pin, colorIndex, kModeDraw);
}

void Disp_DrawFixturePins(Workspace* w, const TfPin* pins, int colorIndex, int circles, int lines, DrawCtx* ctx)
{
    for (const TfPin* p = pins; p; p = p->next) {
        if (ctx && ctx->cullOn && !Geom_BoxesOverlap(p->rect, ctx->cull))
            continue;
        Disp_DrawFixturePin(w, p, colorIndex, circles, lines);
    }
}

void Disp_DrawViolations(Workspace* w, const TestFixture* fixture, DrawCtx* ctx)
{
    if (!w || !fixture || !w->drawAttr)
        return;
    auto holds = [fixture](const TfPin* pin) {
        for (const TfPin* p = fixture->probes; p; p = p->next)
            if (p == pin)
                return true;
        return false;
    };
    DrawAttr attr = *w->drawAttr;
    attr.aperture = -1;
    attr.width = 0;
    for (const TfViolation* v = fixture->violations; v; v = v->next) {
        if ((ctx && ctx->cullOn && !Geom_BoxesOverlap(v->rect, ctx->cull)) || !holds(v->first) || !holds(v->second))
            continue;
        for (const TfPin* p : {v->first, v->second})
            Disp_DrawBox(w, &attr, p->rect.xmin, p->rect.ymin, p->rect.xmax, p->rect.ymax, kModeHighlight);
    }
}

namespace {

// A probe or tool pin in its own fixture's colour (the default without a view, palette index 1
// without a fixture).
void drawOwnPin(Workspace* w, const TfPin* pin, int mode, bool probe)
{
    if (!pin)
        return;
    const TfView* v = viewOf(pin);
    int colour = kNoFixtureColor;
    if (pin->fixture)
        colour = probe ? (v ? v->probeColor : kDefaultProbeColor) : (v ? v->toolColor : kDefaultToolColor);
    Disp_DrawPinLine(w, pin->x, pin->y, pin->targetX, pin->targetY, colour, mode);
    Disp_DrawPinCircles(w, pin, colour, mode);
}

} // namespace

void Disp_DrawProbe(Workspace* w, const TfPin* probe, int mode) { drawOwnPin(w, probe, mode, true); }

void Disp_DrawToolPin(Workspace* w, const TfPin* pin, int mode) { drawOwnPin(w, pin, mode, false); }

int32_t Disp_TestPointHalf(const FixtureConfig* config)
{
    return config ? Geom_Round(config->testPointSize * kTestPointFactor) : 0;
}

void Disp_DrawTestPoint(Workspace* w, const FixtureConfig* config, const TestPoint* point, int mode)
{
    if (!w || !w->window || !config || !point || !sideShown(w, point->side))
        return;
    int xorPen = 0;
    GdiColor colour = Disp_FixtureColor(w, config->sideColor[point->side - 1], mode, &xorPen);
    Canvas c;
    if (!openCanvas(w, colour, xorPen, &c))
        return;
    int64_t d = Disp_TestPointHalf(config), x = point->x, y = point->y;
    auto at = [&](int64_t px, int64_t py) { return screen(c, Geom_Narrow(px), Geom_Narrow(py)); };
    if (point->side == kTpSideNone) {
        worldLine(c, Geom_Narrow(x + d), Geom_Narrow(y - d), Geom_Narrow(x - d), Geom_Narrow(y + d));
        worldLine(c, Geom_Narrow(x - d), Geom_Narrow(y - d), Geom_Narrow(x + d), Geom_Narrow(y + d));
    } else {
        int64_t up = point->side == kTpSideTop ? 2 * d : -2 * d;
        GdiPoint v[3] = {at(x - d, y + up), at(x, y), at(x + d, y + up)};
        Gdi_Polyline(c.dc, v, 3);
    }
    closeCanvas(&c);
}

void Disp_DrawTestPointsInView(Workspace* w, const FixtureConfig* config, const DrawCtx* ctx)
{
    if (!w || !w->design || !config)
        return;
    for (const Net* n = w->design->nets.head; n; n = n->next)
        for (const TestPoint* t = Tp_First(n->testPoints); t; t = t->next)
            if (!ctx || !ctx->cullOn || Geom_PointInBox(t->x, t->y, ctx->cull))
                Disp_DrawTestPoint(w, config, t, kModeDraw);
}

void Disp_DrawTestPoints(Workspace* w, const FixtureConfig* config, int mode)
{
    if (!w || !w->design || !config)
        return;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    Box cull = Disp_CullBox(w, &xf);
    for (const Net* n = w->design->nets.head; n; n = n->next)
        for (const TestPoint* t = Tp_First(n->testPoints); t; t = t->next)
            if (Geom_PointInBox(t->x, t->y, cull))
                Disp_DrawTestPoint(w, config, t, mode);
}

void Disp_DrawMarkerSymbol(Workspace* w, int32_t x, int32_t y, int mode)
{
    if (!w || !w->window)
        return;
    bool xorPen = false;
    GdiColor colour = markerColor(w, mode, &xorPen);
    Canvas c;
    if (!openCanvas(w, colour, xorPen, &c))
        return;
    if (mode == kModeDrag) {
        x = w->view->cursorX;
        y = w->view->cursorY;
    }
    GdiPoint p = screen(c, x, y);
    const int32_t h = kMarkerCrossHalf, r = kMarkerCircleRadius;
    Gdi_MoveTo(c.dc, p.x - h, p.y - h, nullptr);
    Gdi_LineTo(c.dc, p.x + h + 1, p.y + h + 1);
    Gdi_MoveTo(c.dc, p.x - h, p.y + h, nullptr);
    Gdi_LineTo(c.dc, p.x + h + 1, p.y - h - 1);
    Gdi_Ellipse(c.dc, p.x - r, p.y - r, p.x + r, p.y + r);
    closeCanvas(&c);
}

void Disp_DrawEditorMarker(Workspace* w, const MarkerPoint* marker, int mode)
{
    if (!w || !marker)
        return;
    int32_t e = w->editorMode;
    bool shown = false;
    if (marker->kind == 1)
        shown = e == kEditorFlyingProbe;
    else if (marker->kind == 2 || marker->kind == 3)
        shown = (e == kEditorCam || e == kEditorNc || e == kEditorPanel) && Layer_AnyNcLayerShown(w);
    if (shown)
        Disp_DrawMarkerSymbol(w, marker->x, marker->y, mode);
}

void Disp_DrawEditorMarkers(Workspace* w, int mode)
{
    if (!w)
        return;
    for (const MarkerPoint* m = Mark_First(*Pick_MarkerList(w)); m; m = m->next)
        Disp_DrawEditorMarker(w, m, mode);
}

void Disp_XorEditorMarkers(Workspace* w)
{
    if (!w)
        return;
    for (const MarkerPoint* m = Mark_First(*Pick_MarkerList(w)); m; m = m->next)
        Disp_XorMarker(w, m);
}
