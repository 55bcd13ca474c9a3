// Raster bitmaps of the layer compare shown in the view: every run of set pixels of a row drawn as
// the world rectangle its pixels cover, and a region grown or shrunk by a brush stamped along its
// outline before it is shown.
#include "display/disp_raster.h"

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "raster/ras_region.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// The world rectangle of the pixels x0..x1 of a row: their centres grown by half a pixel.
void drawRun(DrawCtx* ctx, const RasterBitmap* b, int32_t row, int32_t x0, int32_t x1)
{
    GeomPoint lo = Ras_PixelToWorld(b, x0, row), hi = Ras_PixelToWorld(b, x1, row);
    int32_t half = b->pixelSize / 2;
    int32_t other = b->pixelSize - half; // the far edge of the last pixel
    Disp_DrawWorldRectPolygon(ctx, Geom_Narrow(int64_t {lo.x} - half), Geom_Narrow(int64_t {lo.y} - half),
                              Geom_Narrow(int64_t {hi.x} + other), Geom_Narrow(int64_t {hi.y} + other));
    Disp_CountAndPoll(ctx);
}

bool rowOutside(const DrawCtx* ctx, const RasterBitmap* b, int32_t row)
{
    if (!ctx->cullOn)
        return false;
    int32_t y = Ras_PixelToWorld(b, 0, row).y;
    return int64_t {y} + b->pixelSize < ctx->cull.ymin || int64_t {y} - b->pixelSize > ctx->cull.ymax;
}

} // namespace

void Disp_DrawRasterRuns(DrawCtx* ctx, const RasterBitmap* b)
{
    if (!ctx || !Ras_IsValid(b))
        return;
    for (int32_t row = 0; row < b->height && !ctx->breakFlag; ++row) {
        if (rowOutside(ctx, b, row))
            continue;
        for (int32_t x = 0; x < b->width; ++x) {
            if (!Ras_GetPixel(b, x, row))
                continue;
            int32_t end = x;
            while (end + 1 < b->width && Ras_GetPixel(b, end + 1, row))
                ++end;
            drawRun(ctx, b, row, x, end);
            x = end;
        }
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
}

int Disp_DrawRasterBitmap(Workspace* w, const RasterBitmap* b, int mode)
{
    if (!w || !Ras_IsValid(b))
        return 0;
    DrawPass pass {};
    if (!Disp_BeginDraw(w, mode, &pass))
        return 0;
    DrawCtx* ctx = pass.ctx;
    Disp_UseDrawColor(w, w->drawAttr ? w->drawAttr->layer : nullptr, ctx);
    // Pixels are areas whatever the view's fill mode: a solid brush of the draw colour.
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->drawPen);
    GdiBrush* brush = Gdi_CreateSolidBrush(ctx->drawBrush);
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, brush);
    Disp_DrawRasterRuns(ctx, b);
    Disp_SelectPenCached(ctx->cache, ctx->target, oldPen);
    Gdi_SelectBrush(ctx->target, oldBrush);
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
    int broken = ctx->breakFlag;
    Disp_EndDraw(w, &pass);
    return broken ? 0 : 1;
}

int Disp_DrawStampedRegion(Workspace* w, const RasterBitmap* source, const ApertureMask* brush, int value, int mode)
{
    if (!w || !Ras_IsValid(source))
        return 0;
    RasterBitmap* target = nullptr;
    if (Ras_NewLike(&target, source) != kRasOk)
        return 0;
    int stamped = Ras_StampBoundary(target, source, brush, value);
    if (stamped)
        Disp_DrawRasterBitmap(w, target, mode);
    Ras_FreeBitmap(&target);
    return stamped;
}
