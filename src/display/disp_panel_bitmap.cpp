// The board's image rendered once into an off-screen bitmap and copied to every step image of the
// panel, instead of drawing the board's data once per image.
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/internal/disp_order.h"
#include "model/geom_box.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kBitmapMargin = 3;

bool negativeOrComposite(Workspace* w) { return w->settings->compositeView || Disp_ActiveLayerNegated(w); }

// The screen point of the first image's top-left box corner (top-right in an x-mirrored view),
// moved by a placement's offset.
GdiPoint cornerAt(const ImageGroup* g, const ViewXform* xf, int32_t dx, int32_t dy)
{
    int32_t x = xf->xMirror ? g->box.xmax : g->box.xmin;
    GdiPoint p {};
    Disp_WorldToScreen(Geom_Narrow(int64_t {x} + dx), Geom_Narrow(int64_t {g->box.ymax} + dy), &p, xf);
    return p;
}

} // namespace

int Disp_PrepareImageMask(Workspace* w, DrawCtx* ctx, ImageGroup** groups)
{
    int32_t largestWidth = 0, largestHeight = 0;
    if (!Disp_CollectPanelImages(w, &largestWidth, &largestHeight, groups, ctx))
        return 0;
    PanelContext* panel = Pnl_Of(w);
    ImageGroup* g = *groups;
    // The negative and composite views keep drawing layer by layer: their colours would not
    // survive a monochrome image (a colour below mid-grey stamps nothing).
    if (!g || !Pnl_CanBlitImages(panel) || !ctx->bitmapsOk || !w->settings->viewDetail[w->editorMode] ||
        largestWidth < 1 || largestHeight < 1 || ctx->xf->rotation != 0 ||
        negativeOrComposite(w))
        return 0;
    int64_t width = int64_t {Disp_ScaleLen(largestWidth, ctx->xf->xScale)} + kBitmapMargin;
    int64_t height = int64_t {Disp_ScaleLen(largestHeight, ctx->xf->yScale)} + kBitmapMargin;
    int32_t screenWidth = ctx->quarterWidth * 4, screenHeight = ctx->quarterHeight * 4;
    if (width >= screenWidth || height >= screenHeight)
        return 0;
    ImageBitmap& b = g->image;
    b.dc = Gdi_CreateMemoryDC(ctx->target);
    b.bitmap = b.dc ? Gdi_CreateCompatibleBitmap(ctx->target, static_cast<int32_t>(width), static_cast<int32_t>(height))
                    : nullptr;
    if (!b.bitmap) {
        Gdi_DeleteDC(b.dc);
        b = ImageBitmap {};
        return 0;
    }
    b.held = Gdi_SelectBitmap(b.dc, b.bitmap);
    b.width = static_cast<int32_t>(width);
    b.height = static_cast<int32_t>(height);
    Gdi_SetPolyFillMode(b.dc, kGdiAlternate);
    g->flag = 1;
    return 1;
}

void Disp_DrawPanelImageBitmap(Workspace* w, DrawCtx* ctx, ImageGroup* groups, FlashRows* rows,
                               LayerOrderEntry* order)
{
    ImageGroup* g = groups;
    const PanelImage* first = Pnl_GetFirstImage(Pnl_Of(w));
    if (!g || !g->flag || !g->image.dc || !first)
        return;
    // The first image as the view shows it (through its matrix when turned), moved so that its
    // box's corner lands one pixel inside the bitmap.
    ViewXform* passXf = ctx->xf;
    ViewXform local = *passXf;
    const GeomPoint firstShift = Pnl_ImageLocRelative(w, first);
    if (std::fabs(first->angle) > kImageAngleTolerance) {
        local.matrixOn = 1;
        local.matrix = Pnl_ImageMatrix(w, first);
        local.imageAngle = static_cast<int32_t>(first->angle) ? static_cast<int32_t>(first->angle) : 1;
    } else {
        local.viewCx = Geom_Narrow(int64_t {local.viewCx} - firstShift.x);
        local.viewCy = Geom_Narrow(int64_t {local.viewCy} - firstShift.y);
    }
    GdiPoint corner = cornerAt(g, passXf, 0, 0);
    local.screenCx = Geom_Narrow(int64_t {local.screenCx} - corner.x + 1);
    local.screenCy = Geom_Narrow(int64_t {local.screenCy} - corner.y + 1);
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiDC* target = ctx->target;
    Box screenBox = ctx->screenBox;
    int32_t cull = ctx->cullOn;
    Gdi_PatBlt(g->image.dc, 0, 0, g->image.width, g->image.height, kGdiRopBlackness);
    ctx->target = g->image.dc;
    ctx->cache->lastPen = nullptr;
    ctx->xf = &local;
    ctx->cullOn = 0;
    ctx->screenBox = Box {0, g->image.height, g->image.width, 0};
    Disp_DrawLayerOrder(w, ctx, rows, order, Disp_LayerDataDrawer, nullptr);
    Disp_FlushBatch(ctx->cache, ctx->target);
    ctx->target = target;
    ctx->cache->lastPen = nullptr;
    ctx->xf = passXf;
    ctx->cullOn = cull;
    ctx->screenBox = screenBox;
    for (const ImagePlacement* p = Disp_FindImageGroup(0, groups); p; p = p->next) {
        // The first image's box moved on by how much farther this image moves the board.
        GdiPoint at = cornerAt(g, passXf, Geom_Narrow(int64_t {p->dx} - firstShift.x),
                               Geom_Narrow(int64_t {p->dy} - firstShift.y));
        Gdi_BitBlt(target, at.x - 1, at.y - 1, g->image.width,
                   g->image.height, g->image.dc, 0, 0, kGdiRopSrcPaint);
    }
}
