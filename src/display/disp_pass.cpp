// Drawing passes: opening and closing in a mode, the drag transform of XOR modes, and the redraw
// of one layer.
#include <algorithm>
#include <new>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_symbol.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"

namespace {

// Drawn with XOR, so it flips bits rather than painting grey: over black 0x000000 it gives
// 0xC0C0C0, over white 0xFFFFFF it gives 0x3F3F3F, and a second identical drawing restores either.
constexpr GdiColor kDragGrey = 0xC0C0C0;

// Null without a workspace or window; Disp_BeginDrawEx then opens nothing and answers 0.
GdiDC* windowDc(Workspace* w) { return (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr; }

GdiColor modeColor(Workspace* w, int mode, bool mono)
{
    if (mode == kModeDrag || mode == kModeDragUnclipped)
        return mono ? kGdiBlack : kDragGrey;
    if (mode == kModeErase)
        return w->window->background;
    // Reached by highlight, grid highlight and unknown modes; the three draw modes never get here,
    // as Disp_BeginDrawEx returns before fixColours.
    return w->window->foreground;
}

// Gives the whole pass one colour and notes in pass->made which objects Disp_EndDraw has to
// delete.
void fixColours(Workspace* w, int mode, DrawPass* pass)
{
    DrawCtx* ctx = pass->ctx;
    // Disp_DrawLayer reads this flag to draw with the pass's own pen and brush instead of the
    // layer's colours.
    ctx->fixedColors = 1;
    ctx->colorLocked = 1;
    GdiColor c = modeColor(w, mode, ctx->mono);
    ctx->flashPen = ctx->flashBrush = ctx->drawPen = ctx->drawBrush = c;
    ctx->clearPen = ctx->clearBrush = c;
    if (mode == kModeDrag || mode == kModeDragUnclipped) {
        Gdi_SetRop2(ctx->target, kGdiR2XorPen);
        Disp_SetDragTransform(w, ctx->xf);
        // Has to come before the fillMode test below: a drag pass thereby takes the stock null
        // brush and made stays 1.
        ctx->fillMode = 0;
    }
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, c);
    pass->previousPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    pass->made = 1;
    if (ctx->fillMode == 1) {
        pass->previousBrush = Gdi_SelectBrush(ctx->target, Gdi_CreateSolidBrush(c));
        // Bit 1 for the pen plus bit 2 for the brush.
        pass->made = 3;
    } else {
        // A stock object is not the pass's to delete, so made keeps only the pen's bit.
        pass->previousBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    }
}

} // namespace

int Disp_CanUseBitmaps(Workspace*, int noBitmaps, GdiDC* dc)
{
    if (noBitmaps || !dc)
        return 0;
    return (Gdi_GetDeviceCaps(dc, kGdiCapRasterCaps) & kGdiRcBitBlt) ? 1 : 0;
}

void Disp_SetDragTransform(Workspace* w, ViewXform* xf)
{
    const WsEditState& s = w->view->editState;
    xf->dragDx = s.offsetX;
    xf->dragDy = s.offsetY;
    xf->dragCx = s.centreX;
    xf->dragCy = s.centreY;
    xf->dragAngle = static_cast<int32_t>(s.angle);
    xf->dragMirror = s.mirror;
    xf->dragOn = 1;
}

// Widens the cull box by where its corners lay before the drag, so objects that the drag brings
// into view are not skipped. The transform must already be set in ctx->xf. With x from 0 to 100
// and an offset of 30, the corners go back to -30 and 70, and the box becomes -30 to 100.
void Disp_GrowCullForDrag(Workspace*, DrawCtx* ctx)
{
    const ViewXform* xf = ctx->xf;
    Box& cull = ctx->cull;
    // Copied first, because the loop changes cull while it runs.
    GeomPoint corners[2] = {{cull.xmin, cull.ymin}, {cull.xmax, cull.ymax}};
    for (GeomPoint& p : corners) {
        // The inverse of the drag transform: back by the offset, rotated back, mirrored back.
        GeomPoint q {Geom_Narrow(int64_t {p.x} - xf->dragDx), Geom_Narrow(int64_t {p.y} - xf->dragDy)};
        XfPoint_TransformPoint(0, 0, xf->dragCx, xf->dragCy, -xf->dragAngle, 0, &q);
        XfPoint_TransformPoint(0, 0, xf->dragCx, xf->dragCy, 0, xf->dragMirror, &q);
        cull.xmin = std::min(cull.xmin, q.x);
        cull.xmax = std::max(cull.xmax, q.x);
        cull.ymin = std::min(cull.ymin, q.y);
        cull.ymax = std::max(cull.ymax, q.y);
    }
    // The screen box is derived again so that it matches the grown world box.
    Box s {};
    Disp_BoxToScreen(&cull, &s, ctx->xf);
    ctx->screenBox = s;
}

int Disp_BeginDraw(Workspace* w, int mode, DrawPass* pass) { return Disp_BeginDrawEx(w, mode, 0, pass); }

int Disp_BeginDrawEx(Workspace* w, int mode, int noBitmaps, DrawPass* pass)
{
    // ctx and rows point into the pass itself, which is why a DrawPass cannot be copied.
    pass->ctx = &pass->passCtx;
    pass->rows = &pass->passRows;
    pass->previousPen = nullptr;
    pass->previousBrush = nullptr;
    pass->made = 0;
    // Cleared before the DC is looked up, so a pass that fails to open has a null target and
    // Disp_EndDraw leaves it alone.
    pass->passCtx = DrawCtx {};
    pass->passRows = FlashRows {};
    GdiDC* dc = windowDc(w);
    if (!dc)
        return 0;
    DrawCtx* ctx = &pass->passCtx;
    ViewXform* xf = &pass->passXf;
    GdiCache* cache = &pass->passCache;
    Disp_InitDrawContext(w, ctx, dc, xf, cache, mode, 0, w->settings->fillMode);
    bool xorMode = mode == kModeDrag || mode == kModeDragUnclipped;
    // Settled before the flash rows are built, since they take it as an argument.
    ctx->bitmapsOk = !xorMode && xf->rotation == 0 && Disp_CanUseBitmaps(w, noBitmaps, dc);
    Disp_BuildFlashRows(w, pass->rows, ctx, ctx->bitmapsOk);
    Disp_GrowPointBuffer(cache, 512);
    if (mode == kModeDraw || mode == kModePreview || mode == kModeDrawDragged) {
        // Stock objects are selected just to obtain the previous pen and brush for Disp_EndDraw;
        // made stays 0, so nothing is deleted.
        pass->previousPen = Disp_SelectPenCached(cache, dc, Gdi_GetStockPen(kGdiNullPen));
        pass->previousBrush = Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiNullBrush));
        if (mode == kModeDrawDragged)
            Disp_SetDragTransform(w, xf);
        return 1;
    }
    fixColours(w, mode, pass);
    return 1;
}

int Disp_EndDraw(Workspace*, DrawPass* pass)
{
    DrawCtx* ctx = pass->ctx;
    if (!ctx || !ctx->target)
        return 0;
    // Selecting the old pen back hands over the pass's pen, which GDI can delete only once it is
    // out of the DC.
    GdiPen* passPen = Disp_SelectPenCached(ctx->cache, ctx->target, pass->previousPen);
    if (pass->made & 1)
        Gdi_DeletePen(passPen);
    GdiBrush* passBrush = Gdi_SelectBrush(ctx->target, pass->previousBrush);
    if (pass->made & 2)
        Gdi_DeleteBrush(passBrush);
    ctx->heldPen = pass->previousPen;
    ctx->heldBrush = pass->previousBrush;
    Disp_FreeFlashRows(ctx->w, pass->rows);
    // Read before the context is freed.
    int rop = ctx->savedRop2;
    Disp_FreeDrawContext(ctx);
    return rop;
}

// The record lives on the heap until Disp_CloseDraw deletes it.
int Disp_OpenDraw(Workspace* w, int mode, DrawPass** out)
{
    *out = new (std::nothrow) DrawPass {};
    if (!*out)
        return 1;
    Disp_BeginDraw(w, mode, *out);
    // Mode 8 is left out on purpose of its name: it draws without culling.
    if (mode == kModeDrag)
        Disp_GrowCullForDrag(w, (*out)->ctx);
    return 0;
}

void Disp_CloseDraw(Workspace* w, DrawPass* pass)
{
    // Accepts the null that a failed Disp_OpenDraw leaves in *out.
    if (!pass)
        return;
    Disp_EndDraw(w, pass);
    delete pass;
}

void Disp_DrawLayer(Workspace* w, Layer* layer, int mode)
{
    if (!w || !layer)
        return;
    int32_t e = w->editorMode;
    bool panel = e == kEditorPanel;
    bool symbol = e == kEditorSymbol;
    if (e != kEditorCam && e != kEditorFlyingProbe && e != kEditorBedOfNails && e != kEditorNc && !panel && !symbol)
        return;
    // Checked before the pass opens, so this return has nothing to close.
    if (symbol && (!w->design || !w->design->editSymbol))
        return;
    DrawPass pass {};
    if (!Disp_BeginDraw(w, mode, &pass))
        return;
    DrawCtx* ctx = pass.ctx;
    ColorObjects objects {};
    if (symbol) {
        Disp_DrawSymbolOnLayer(w, w->design->editSymbol, layer, ctx, pass.rows);
    } else if (panel && !ctx->fixedColors) {
        Disp_DrawPanelLayerPieces(w, ctx, layer, pass.rows);
    } else if (ctx->fixedColors) {
        // These are borrowed from the DC and belong to the pass, so unlike the layer's own objects
        // below they are not deleted here.
        objects = ColorObjects {Gdi_GetCurrentPen(ctx->target), Gdi_GetCurrentBrush(ctx->target),
                                Gdi_GetCurrentPen(ctx->target), Gdi_GetCurrentBrush(ctx->target)};
        if (panel)
            Disp_DrawPanelLayerWith(w, ctx, layer, pass.rows, &objects);
        else
            Disp_DrawLayerData(w, layer, ctx, pass.rows, &objects);
    } else {
        Disp_UseLayerColors(layer, ctx, &objects);
        Disp_DrawLayerData(w, layer, ctx, pass.rows, &objects);
        Disp_DeleteColorObjects(ctx, &objects);
    }
    Disp_EndDraw(w, &pass);
}
