// Line strings of LINE items and NC paths, and lines drawn with square or rectangular apertures.
#include <algorithm>

#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Strokes a vertex list in up to two passes: a screen polyline from the cached points, then, where
// that did not finish the line, joints or flashes and segment bodies from the world points. The
// width is resolved first, because a negative one means that the aperture's row supplies size and
// end shape. The second pass runs on vertices that are already dragged, with the context's drag
// suspended, so the transform is not applied twice. Rectangular apertures take another path: one
// outline polygon per segment, or the ordinary line when the aperture is too small on screen.
struct LineWidth {
    int32_t world;
    int32_t pixels;
    int endType;
    int round;
    FlashRow* row; // the aperture's row for aperture widths
};

// A negative width without a row yields world width 0, one pixel and round ends, so later steps
// still get usable values. A row that has no aperture object counts as round too.
LineWidth widthOf(DrawCtx* ctx, const DrawAttr* attr, FlashRows* rows)
{
    LineWidth lw {attr->width, 0, kEndTypePlain, (attr->fill & kFillRoundEnds) ? 1 : 0, nullptr};
    if (attr->width < 0) {
        lw.row = rows ? Disp_FindFlashRow(ctx, rows, attr->aperture) : nullptr;
        lw.world = lw.row ? lw.row->apWidth : 0;
        lw.pixels = lw.row ? lw.row->apWidthPx : 1;
        lw.endType = (lw.row && lw.row->aperture) ? lw.row->aperture->GetType() : kApTypeRound;
        lw.round = lw.endType == kApTypeRound;
    } else {
        lw.pixels = Disp_PixelWidth(ctx, attr->width);
    }
    return lw;
}

// The bodies of a string that the screen polyline did not finish: flashes and bodies of the
// aperture, or round joints and plain bodies.
void drawBodies(DrawCtx* ctx, const SList* vertices, const LineWidth& lw)
{
    if (lw.row) {
        // Such a row draws nothing at all, neither flashes nor bodies.
        if (lw.row->state == kFlashSkipped || lw.row->index < 0)
            return;
        Disp_MakeFlashBrush(ctx->drawBrush, ctx);
        GdiBrush* previous = ctx->flashBrushObj ? Gdi_SelectBrush(ctx->target, ctx->flashBrushObj) : nullptr;
        for (const Vertex* v = Vtx_First(vertices); v && !ctx->breakFlag; v = Vtx_Next(v))
            Disp_DrawFlash(ctx, v->x, v->y, lw.row);
        for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v))
            Disp_DrawSegmentBody(ctx, Vtx_GetPoint(v), Vtx_GetPoint(Vtx_Next(v)), lw.world, lw.endType);
        if (previous)
            Gdi_SelectBrush(ctx->target, previous);
        // Freed only after the previous brush is selected again, since GDI does not delete a brush
        // that is still selected.
        Disp_FreeFlashBrush(ctx);
        return;
    }
    int32_t half = lw.world / 2;
    Box saved = ctx->cull;
    // A vertex outside the view can still have a stroke that reaches into it, so the cull box
    // grows by half the width (200 gives 100) and is put back after the loop.
    Geom_InflateBox(&ctx->cull, half, half);
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        if (lw.round && lw.world != 0)
            Disp_DrawRoundJoint(ctx, v->x, v->y, lw.world);
        if (Vtx_Next(v))
            Disp_DrawSegmentBody(ctx, Vtx_GetPoint(v), Vtx_GetPoint(Vtx_Next(v)), lw.world, kEndTypePlain);
    }
    ctx->cull = saved;
}

// Null means that the caller draws the list as it is; otherwise the caller owns the copy and must
// free it.
SList* draggedCopy(DrawCtx* ctx, const SList* vertices)
{
    if (!ctx->xf->dragOn)
        return nullptr;
    SList* copy = Vtx_NewTempList();
    for (const Vertex* v = Vtx_First(vertices); copy && v; v = Vtx_Next(v)) {
        GeomPoint p = Vtx_GetPoint(v);
        Disp_DragPoint(ctx->xf, &p);
        if (!Vtx_AppendTemp(copy, p.x, p.y, 1)) {
            Vtx_FreeTempList(copy);
            return nullptr;
        }
    }
    return copy;
}

} // namespace

void Disp_DrawLineString(DrawCtx* ctx, const DrawAttr* attr, const SList* vertices, FlashRows* rows, int arrows)
{
    if (Vtx_ListCount(vertices) < 2 || ctx->breakFlag)
        return;
    LineWidth lw = widthOf(ctx, attr, rows);
    // A hairline of 0 switches this off. The replacement has no row, so a narrow aperture line
    // loses its flashes and is drawn round: with hairline 30, a width of 12 becomes 30.
    if (ctx->hairline && lw.world < ctx->hairline) // narrower than a picture pixel: one pixel
        lw = LineWidth {ctx->hairline, Disp_PixelWidth(ctx, ctx->hairline), kEndTypePlain, 1, nullptr};
    int32_t n = Disp_ListToScreen(ctx, vertices, lw.world, 0, 0);
    if (n < 0)
        return;
    int complete = 0;
    bool wideSkipped = ctx->fillMode == 2;
    if (!wideSkipped && n >= 2)
        complete = Disp_DrawScreenPolyline(ctx, ctx->cache->points, n, lw.pixels, lw.round || ctx->fillMode == 0);
    if (arrows && n >= 2)
        Disp_DrawDirectionArrows(ctx, ctx->cache->points, n, lw.pixels);
    // For these lines the polyline is the whole result, whatever it returned. Fill mode 2 skipped
    // the polyline, so complete is still 0 and the bodies draw everything.
    bool plainSquareFilled = !lw.row && !lw.round && ctx->fillMode == 1;
    if (complete || plainSquareFilled || ctx->fillMode == 0)
        return;
    // Bodies are drawn on the world points; the drag transform is applied to them once here.
    SList* dragged = draggedCopy(ctx, vertices);
    int dragOn = Disp_SuspendDrag(ctx);
    drawBodies(ctx, dragged ? dragged : vertices, lw);
    Disp_ResumeDrag(ctx, dragOn);
    if (dragged)
        Vtx_FreeTempList(dragged);
}

void Disp_DrawLineItem(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    DrawAttr attr {};
    Item_GetDrawAttr(item, &attr);
    Disp_DrawLineString(ctx, &attr, Item_GetVertices(item), rows, 0);
}

void Disp_DrawRectLine(DrawCtx* ctx, int32_t apWidth, int32_t apHeight, const Item* item, FlashRows* rows)
{
    const SList* vertices = Item_GetVertices(item);
    // Only the negative result matters here; the points are converted again by whichever path
    // follows.
    if (Disp_ListToScreen(ctx, vertices, std::max(apWidth, apHeight), 0, 0) < 0)
        return;
    int32_t pxW = Disp_ScaleLenMin3(apWidth, ctx->xf->xScale, ctx->xf),
            pxH = Disp_ScaleLenMin3(apHeight, ctx->xf->yScale, ctx->xf);
    // Both sides must shrink to a pixel: an aperture of 1 by 5 pixels still gets its outline.
    if (pxW <= 1 && pxH <= 1) {
        Disp_DrawLineItem(ctx, item, rows);
        return;
    }
    for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v) && !ctx->breakFlag; v = Vtx_Next(v)) {
        GeomPoint a = Vtx_GetPoint(v), b = Vtx_GetPoint(Vtx_Next(v));
        Disp_DragPoint(ctx->xf, &a);
        Disp_DragPoint(ctx->xf, &b);
        SList* outline = Geom_RectDrawOutline(a.x, a.y, b.x, b.y, apWidth, apHeight);
        if (!outline)
            continue;
        // The end points were dragged before the outline was built, so the conversion must not
        // drag it again.
        int dragOn = Disp_SuspendDrag(ctx);
        int32_t n = Disp_RingToScreenAt(ctx, outline, 0, 0, 0, 0);
        Disp_ResumeDrag(ctx, dragOn);
        if (n >= 3) {
            // Lines still waiting in the batch go out first, which keeps the painting order.
            Disp_FlushBatch(ctx->cache, ctx->target);
            Gdi_Polygon(ctx->target, ctx->cache->points, n);
            Disp_CountAndPoll(ctx);
        }
        Vtx_FreeList(outline, 1);
    }
}
