// Component outlines under or over the layer data and the centroid markers of the full layers
// pass: the view options choose per side whether outlines lie under (1) or over (2) the data.
#include "display/disp_outlines.h"

#include <algorithm>
#include <cstdint>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_view.h"
#include "picking/pick.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Draws two kinds of component marks over a whole design: extents boxes, one side of the board at
// a time, and centroid markers. Both run their component loop inside withPen, which owns the
// temporary pen and flushes the batch around it, so the loops need not care about pens. The
// switches are read per editor mode, and the walks stop when ctx->breakFlag is set.
int editorOf(const Workspace* w) { return w->editorMode & 7; }

// Runs draw with a one-pixel pen of a colour selected (nothing in the modes that fix the colours:
// their own pen stays), then puts the previous pen back.
template <class F>
void withPen(DrawCtx* ctx, int style, GdiColor color, F draw)
{
    // Lines batched earlier must leave with the pen they were meant for, before another is
    // selected.
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* pen = ctx->fixedColors ? nullptr : Gdi_CreatePen(style, 1, color);
    GdiPen* old = pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
    draw();
    // What draw has batched must go out while the new pen is still selected. Only then is the old
    // pen put back and the new one deleted, as GDI does not delete a selected pen.
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (pen) {
        Disp_SelectPenCached(ctx->cache, ctx->target, old);
        Gdi_DeletePen(pen);
    }
}

} // namespace

void Disp_DrawComponentBoxes(Workspace* w, DrawCtx* ctx, int value)
{
    if (!w || !ctx || !w->settings || !w->design)
        return;
    const int e = editorOf(w);
    // Each side's setting is compared with the value of this call. With top set to 1 and bottom to
    // 2, a call with 1 draws only the top side and a call with 2 only the bottom side.
    const bool top = w->settings->viewPartOutlineTop[e] == value;
    const bool bottom = w->settings->viewPartOutlineBottom[e] == value;
    if (!top && !bottom)
        return;
    // The bottom side's outlines are dashed on a transparent background so the data shows through.
    const int oldBk = Gdi_SetBkMode(ctx->target, kGdiTransparent);
    for (int side = 0; side < 2; ++side) {
        const bool mirroredSide = side == 1;
        if ((mirroredSide && !bottom) || (!mirroredSide && !top))
            continue;
        // Each side gets its own walk over the components, so the pen changes once per side and
        // not once per component.
        withPen(ctx, mirroredSide ? kGdiPsDash : kGdiPsSolid, ctx->outline, [&] {
            for (const PlacedComp* c = w->design->comps.head; c && !ctx->breakFlag; c = c->next) {
                const bool mirrored = !Comp_IsUnmirroredCode(c->mirror);
                if (mirrored != mirroredSide || Disp_MergedPartHidden(ctx, c))
                    continue;
                Disp_DrawComponentBox(ctx, c);
            }
        });
    }
    // The background mode belongs to the DC, so later drawing would inherit the transparent one if
    // it were not put back.
    Gdi_SetBkMode(ctx->target, oldBk);
}

void Disp_DrawCentroids(Workspace* w, DrawCtx* ctx)
{
    if (!w || !ctx || !w->settings || !w->design || !w->settings->viewCentroids[editorOf(w)])
        return;
    const int32_t half = std::max<int32_t>(w->settings->centroidMarkerSize / 2, 0);
    const double scale = ctx->xf ? ctx->xf->xScale : 1.0;
    const int32_t h = Disp_ScaleLenClip(half, scale, ctx->xf);
    // The factor is half the square root of 2, so the circle cuts each arm of the X half way. With
    // half 100 and scale 0.1, h is 10 and r is 7; the circle meets the arm near (5, 5), while the
    // arm ends at (10, 10).
    const int32_t r = Disp_ScaleLenClip(half, scale * 0.7071067811865, ctx->xf);
    const GdiColor color = w->window ? w->window->foreground : kGdiWhite;
    withPen(ctx, kGdiPsSolid, color, [&] {
        GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
        for (const PlacedComp* c = w->design->comps.head; c && !ctx->breakFlag; c = c->next) {
            if (!c->part || c->part->type != 0)
                continue;
            const Box b = Pick_ComponentExtents(w, c);
            // The sum is made in 64 bits: two edges near 2,000,000,000 add up to more than 32 bits
            // hold, while their mean fits again.
            const int32_t cx = static_cast<int32_t>((static_cast<int64_t>(b.xmin) + b.xmax) / 2);
            const int32_t cy = static_cast<int32_t>((static_cast<int64_t>(b.ymin) + b.ymax) / 2);
            // This box is in world units, so it uses half and not the pixel length h. The larger y
            // comes second: centre (500, 300) with half 20 gives 480, 320, 520, 280.
            const Box marker {Disp_AddClip(cx, -half, ctx->xf), Disp_AddClip(cy, half, ctx->xf),
                              Disp_AddClip(cx, half, ctx->xf), Disp_AddClip(cy, -half, ctx->xf)};
            if (ctx->cullOn && !Geom_BoxesOverlap(marker, ctx->cull))
                continue;
            GdiPoint p {};
            Disp_WorldToScreen(cx, cy, &p, ctx->xf);
            Gdi_MoveTo(ctx->target, Disp_AddClip(p.x, -h, ctx->xf), Disp_AddClip(p.y, -h, ctx->xf), nullptr);
            Gdi_LineTo(ctx->target, Disp_AddClip(p.x, h, ctx->xf), Disp_AddClip(p.y, h, ctx->xf));
            Gdi_MoveTo(ctx->target, Disp_AddClip(p.x, -h, ctx->xf), Disp_AddClip(p.y, h, ctx->xf), nullptr);
            Gdi_LineTo(ctx->target, Disp_AddClip(p.x, h, ctx->xf), Disp_AddClip(p.y, -h, ctx->xf));
            Gdi_Ellipse(ctx->target, Disp_AddClip(p.x, -r, ctx->xf), Disp_AddClip(p.y, -r, ctx->xf),
                        Disp_AddClip(p.x, r + 1, ctx->xf), Disp_AddClip(p.y, r + 1, ctx->xf));
        }
        Gdi_SelectBrush(ctx->target, oldBrush);
    });
}
