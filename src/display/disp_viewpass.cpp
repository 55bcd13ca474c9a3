// The view redraw pass of the Panel editor (and of the NC editor on panel data), on the window or,
// with a print job, onto the job's page.
#include <algorithm>

#include "core/app_workspace.h"
#include "display/disp_palette.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_print.h"
#include "display/internal/disp_order.h"
#include "model/layer.h"

namespace {

GdiDC* windowDc(Workspace* w) { return (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr; }

// The order of a print pass: the job's composite, or the job's single layer in palette colours
// 1 (flashes) and 0 (draws), which the pass has set to the job's colours.
LayerOrderEntry* printOrder(Workspace* w, DrawCtx* ctx, const PrintJob* job, int composite)
{
    Disp_SetPaletteColor(w, 0, job->drawColor);
    Disp_SetPaletteColor(w, 1, job->flashColor);
    w->settings->viewDetail[w->editorMode] = 1;
    if (composite) {
        Disp_SetCompositePrintColors(w, job);
        w->settings->compositeView = 1;
        w->settings->compositeId = job->number;
        return Disp_CollectLayers(w, ctx);
    }
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), job->number);
    LayerOrderEntry* order = nullptr;
    if (!layer || !Disp_AddLayerEntry(w, &order, layer, 1))
        return nullptr;
    layer->colour = 1;
    layer->altColour = 0;
    return order;
}

// One layer of the order: the panel's own data and, with the circuit images on and no image
// bitmap, every image's.
void drawPanelLayer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects,
                    void* data)
{
    auto* groups = static_cast<ImageGroup*>(data);
    Disp_DrawPanelLayer(w, ctx, layer, rows, objects);
    if (w->settings->viewDetail[w->editorMode] && !(groups && groups->flag))
        Disp_DrawPanelImagesOfLayer(w, ctx, layer, rows, objects, groups);
}

int drawLayers(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order, ImageGroup* groups)
{
    bool images = w->settings->viewDetail[w->editorMode] != 0;
    Disp_DrawLayerOrder(w, ctx, rows, order, drawPanelLayer, groups);
    Disp_DrawPanelSymbolBoxes(w, ctx);
    if (images && groups && groups->flag && !ctx->breakFlag)
        Disp_DrawPanelImageBitmap(w, ctx, groups, rows, order);
    if (!images)
        Disp_DrawPanelImageOutlines(w, ctx, rows);
    return ctx->breakFlag;
}

} // namespace

int Disp_DrawView(Workspace* w, int noBitmaps, PrintJob* job, int composite)
{
    if (!w || !w->settings)
        return 0;
    GdiDC* dc = job ? job->dc : windowDc(w);
    if (!dc)
        return 0;
    DrawCtx ctx;
    ViewXform xf;
    GdiCache cache;
    if (job)
        Disp_InitPrintContext(w, &ctx, &xf, &cache, job);
    else
        Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 1, w->settings->fillMode);
    Disp_CullOffWhenAllInside(w, &ctx);
    PrintViewState saved;
    bool pushed = job && Disp_PushPrintView(w, &saved);
    LayerOrderEntry* order = job ? printOrder(w, &ctx, job, composite) : Disp_CollectLayers(w, &ctx);
    int broken = 0;
    int32_t largestWidth = 0, largestHeight = 0;
    if (order) {
        ctx.bitmapsOk = !job && Disp_CanUseBitmaps(w, noBitmaps, dc) && xf.rotation == 0;
        if (!ctx.bitmapsOk)
            ctx.offscreenOk = 0;
        FlashRows rows;
        order = Disp_BeginOrderPass(w, &ctx, &rows, order);
        if (!job || composite)
            Disp_FillBackgroundLayer(&ctx);
        ImageGroup* groups = nullptr;
        if (job)
            Disp_CollectPanelImages(w, &largestWidth, &largestHeight, &groups, &ctx);
        else
            Disp_PrepareImageMask(w, &ctx, &groups);
        broken = drawLayers(w, &ctx, &rows, order, groups);
        Disp_FreeImageGroups(groups);
        Disp_EndOrderPass(w, &ctx, &rows, order);
    }
    Disp_FreeDrawContext(&ctx);
    if (order && ctx.poll && Disp_BreakPending(w))
        broken = 1;
    if (pushed)
        Disp_PopPrintView(w, &saved);
    return broken;
}

int Disp_RedrawView(Workspace* w, int noBitmaps) { return Disp_DrawView(w, noBitmaps, nullptr, 0); }
