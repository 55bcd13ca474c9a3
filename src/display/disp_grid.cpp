// The grid: one dot per grid point over the whole view, drawn in the highlight colour (mode 10)
// or erased in the background colour (mode 6), through a one-pixel-high row mask blitted once
// per grid row when the device takes blits, pixel by pixel otherwise.
//
// The grid origin is (0, 0): the settings block keeps no per-editor grid origin yet.
#include <algorithm>

#include "core/app_workspace.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "picking/cur_cursor.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kMinGridPixels = 7;
constexpr int32_t kUnitMm = 1;

struct GridSpan {
    int64_t x0, y0; // top-left grid point
    int64_t x1, y1; // bottom-right grid point
    int64_t sx, sy;
};

int64_t floorTo(int64_t v, int64_t step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; }

// Steps from a grid line at distance d (>= 0) inside the square to the first one at least one
// step beyond the square's side.
int64_t stepsBeyond(int64_t d, int64_t step) { return (std::max<int64_t>(d, 0) + step - 1) / step + 1; }

GridSpan gridSpan(Workspace* w, int32_t sx, int32_t sy)
{
    int32_t e = w->editorMode;
    WsXY c = w->view->centre[e];
    int64_t h = std::max(w->view->worldSize[e].x, w->view->worldSize[e].y) / 2;
    int64_t snappedX = floorTo(c.x + sx / 2, sx), snappedY = floorTo(c.y + sy / 2, sy);
    GridSpan s {};
    s.sx = sx;
    s.sy = sy;
    s.x0 = snappedX - stepsBeyond(snappedX - (c.x - h), sx) * sx;
    s.x1 = snappedX + stepsBeyond(c.x + h - snappedX, sx) * sx;
    s.y0 = snappedY + stepsBeyond(c.y + h - snappedY, sy) * sy;
    s.y1 = snappedY - stepsBeyond(snappedY - (c.y - h), sy) * sy;
    return s;
}

bool quarterTurn(const ViewXform& xf) { return xf.rotation == 90 || xf.rotation == 270; }

GdiPoint toScreen(int64_t x, int64_t y, const ViewXform& xf)
{
    GdiPoint p;
    Disp_WorldToScreen(Geom_Narrow(x), Geom_Narrow(y), &p, &xf);
    return p;
}

GdiBitmap* makeRowMask(GdiDC* dc, const GridSpan& s, const ViewXform& xf, int32_t width)
{
    if (!(Gdi_GetDeviceCaps(dc, kGdiCapRasterCaps) & kGdiRcBitBlt))
        return nullptr;
    GdiBitmap* mask = Gdi_CreateBitmap(width + 1, 1, 1);
    GdiSurfaceInfo bits {};
    if (!mask || !Gdi_GetBitmapInfo(mask, &bits))
        return mask;
    auto* row = static_cast<uint8_t*>(bits.bits);
    auto setColumn = [&](int32_t x) {
        if (x >= 0 && x <= width)
            row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    };
    if (quarterTurn(xf)) {
        for (int64_t y = s.y1; y <= s.y0; y += s.sy)
            setColumn(toScreen(s.x1, y, xf).x);
    } else {
        for (int64_t x = s.x0; x <= s.x1; x += s.sx)
            setColumn(toScreen(x, s.y0, xf).x);
    }
    return mask;
}

void blitRows(GdiDC* dc, GdiBitmap* mask, GdiColor color, const GridSpan& s, const ViewXform& xf, int32_t width)
{
    GdiDC* mem = Gdi_CreateMemoryDC(dc);
    if (!mem)
        return;
    GdiBitmap* held = Gdi_SelectBitmap(mem, mask);
    GdiBrush* brush = Gdi_CreateSolidBrush(color);
    GdiBrush* old = Gdi_SelectBrush(dc, brush);
    GdiColor bk = Gdi_SetBkColor(dc, kGdiWhite), text = Gdi_SetTextColor(dc, kGdiBlack);
    auto row = [&](int32_t y) { Gdi_BitBlt(dc, 0, y, width, 1, mem, 0, 0, kGdiRopMaskBrush); };
    if (quarterTurn(xf)) {
        for (int64_t x = s.x0; x <= s.x1; x += s.sx)
            row(toScreen(x, s.y0, xf).y);
    } else {
        for (int64_t y = s.y1; y <= s.y0; y += s.sy)
            row(toScreen(s.x1, y, xf).y);
    }
    Gdi_SetBkColor(dc, bk);
    Gdi_SetTextColor(dc, text);
    Gdi_SelectBrush(dc, old);
    Gdi_DeleteBrush(brush);
    Gdi_SelectBitmap(mem, held);
    Gdi_DeleteDC(mem);
}

void plotDots(GdiDC* dc, GdiColor color, const GridSpan& s, const ViewXform& xf)
{
    for (int64_t y = s.y0; y >= s.y1; y -= s.sy) {
        for (int64_t x = s.x0; x <= s.x1; x += s.sx) {
            GdiPoint p = toScreen(x, y, xf);
            Gdi_SetPixel(dc, p.x, p.y, color);
        }
    }
}

} // namespace

void Disp_GetGridSteps(Workspace* w, int32_t* stepX, int32_t* stepY)
{
    int32_t e = w->editorMode;
    int32_t preset = std::clamp(w->settings->gridPreset[e], 0, kWsGridPresetCount - 1);
    const WsGridPreset& g = w->settings->gridPresets[e][preset];
    bool metric = w->settings->unit == kUnitMm;
    *stepX = metric ? g.xMetric : g.xEnglish;
    *stepY = metric ? g.yMetric : g.yEnglish;
}

void Disp_DrawGridOn(Workspace* w, GdiDC* dc, int mode)
{
    int32_t sx = 0, sy = 0;
    Disp_GetGridSteps(w, &sx, &sy);
    if (!dc || sx <= 0 || sy <= 0 || View_WorldToPixels(w, sx) <= kMinGridPixels ||
        View_WorldToPixels(w, sy) <= kMinGridPixels)
        return;
    ViewXform xf;
    Disp_ViewXform(w, &xf);
    GridSpan s = gridSpan(w, sx, sy);
    GdiColor color = mode == kModeErase ? w->window->background : w->window->foreground;
    GdiSurfaceInfo surface {};
    Gdi_GetSurface(dc, &surface);
    // The exclusive-or cursor is taken off the window while the grid goes over it, so that the
    // grid's pixels never end up inverted; a hidden cursor stays hidden.
    CursorState* cursor = dc == w->window->deviceContext ? Cur_State(w) : nullptr;
    bool cursorShown = cursor && cursor->shown == 1;
    if (cursorShown)
        Cur_Hide(w);
    GdiBitmap* mask = makeRowMask(dc, s, xf, surface.width);
    if (mask) {
        blitRows(dc, mask, color, s, xf, surface.width);
        Gdi_DeleteBitmap(mask);
    } else {
        plotDots(dc, color, s, xf);
    }
    if (cursorShown)
        Cur_Show(w);
}

void Disp_DrawGrid(Workspace* w, int mode)
{
    if (w && w->window)
        Disp_DrawGridOn(w, static_cast<GdiDC*>(w->window->deviceContext), mode);
}
