// Polygons with voids (filled by one PolyPolygon, or through the off-screen mask when they have
// many rings), polygon outlines, and item lists stamped at an offset (aperture outlines).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kOutlineMargin = 10;
constexpr int32_t kDirectPointLimit = 16383;
constexpr int32_t kDirectRingLimit = 24;
constexpr int32_t kGroupRings = 25;

// Appends a ring's screen points after `at` in the point buffer; the number of points kept, 0
// when the ring is dropped (clipped away, 2 points or fewer, or collapsed onto one pixel row,
// column or cell).
int32_t ringToScreen(DrawCtx* ctx, const SList* ring, int32_t margin, int32_t dx, int32_t dy, int32_t at)
{
    int32_t n = Disp_RingToScreenAt(ctx, ring, margin, dx, dy, at);
    if (n <= 2)
        return 0;
    const GdiPoint* p = ctx->cache->points + at;
    int32_t x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int32_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return (x0 == x1 || y0 == y1 || (x1 - x0 <= 1 && y1 - y0 <= 1)) ? 0 : n;
}

// Outline and voids into the point buffer; the number of rings kept (0: nothing to fill).
int32_t ringsToScreen(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy, std::vector<int32_t>* counts)
{
    int32_t total = ringToScreen(ctx, item->poly.outline, kOutlineMargin, dx, dy, 0);
    if (total == 0)
        return 0;
    counts->push_back(total);
    const SList* voids = Item_GetPolyVoids(item, 0);
    for (const Item* v = Item_First(voids); v && !ctx->breakFlag; v = v->next) {
        Disp_CountAndPoll(ctx);
        int32_t n = ringToScreen(ctx, v->poly.outline, 0, dx, dy, total);
        if (n > 0) {
            counts->push_back(n);
            total += n;
        }
    }
    return static_cast<int32_t>(counts->size());
}

void outlinesAsLines(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy)
{
    const SList* voids = Item_GetPolyVoids(item, 0);
    const Item* ring = item;
    while (ring && !ctx->breakFlag) {
        int32_t n = Disp_ListToScreen(ctx, ring->poly.outline, 0, dx, dy);
        if (n >= 2) {
            Disp_BatchPolyline(ctx->cache, ctx->target, ctx->cache->points, n);
            Disp_CountAndPoll(ctx);
        }
        ring = ring == item ? Item_First(voids) : ring->next;
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
}

bool makeMask(DrawCtx* ctx)
{
    if (ctx->fillMask)
        return true;
    GdiSurfaceInfo surface {};
    if (!ctx->memA || !Gdi_GetSurface(ctx->target, &surface))
        return false;
    ctx->fillMask = Gdi_CreateBitmap(surface.width, surface.height, 1);
    ctx->maskWidth = surface.width;
    ctx->maskHeight = surface.height;
    return ctx->fillMask != nullptr;
}

void fillThroughMask(DrawCtx* ctx, const GdiPoint* points, const int32_t* counts, int32_t rings)
{
    GdiBitmap* held = Gdi_SelectBitmap(ctx->memA, ctx->fillMask);
    if (!held)
        return;
    GdiRect all {0, 0, ctx->maskWidth, ctx->maskHeight};
    Gdi_FillRect(ctx->memA, &all, Gdi_GetStockBrush(kGdiBlackBrush));
    GdiPen* oldPen = Gdi_SelectPen(ctx->memA, Gdi_GetStockPen(kGdiWhitePen));
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->memA, Gdi_GetStockBrush(ctx->fillMode == 1 ? kGdiWhiteBrush : kGdiNullBrush));
    Gdi_Polygon(ctx->memA, points, counts[0]);
    // Voids: a white outline round a black interior, so that the edge pixels of each void stay
    // painted as the direct fill's pen paints them; the two paths give the same pixels.
    Gdi_SelectBrush(ctx->memA, Gdi_GetStockBrush(ctx->fillMode == 1 ? kGdiBlackBrush : kGdiNullBrush));
    int32_t ring = 1, offset = counts[0];
    while (ring < rings && !ctx->breakFlag) {
        int32_t first = ring, points0 = offset, groupPoints = 0;
        while (ring < rings && ring - first < kGroupRings - 1 && groupPoints + counts[ring] < kDirectPointLimit) {
            groupPoints += counts[ring];
            ++ring;
        }
        if (ring == first) { // a single void larger than a group
            groupPoints = counts[ring];
            ++ring;
        }
        Gdi_PolyPolygon(ctx->memA, points + points0, counts + first, ring - first);
        offset += groupPoints;
        Disp_CountAndPoll(ctx);
    }
    Gdi_SelectPen(ctx->memA, oldPen);
    Gdi_SelectBrush(ctx->memA, oldBrush);
    GdiColor bk = Gdi_SetBkColor(ctx->target, kGdiWhite);
    GdiColor text = Gdi_SetTextColor(ctx->target, kGdiBlack);
    Gdi_BitBlt(ctx->target, 0, 0, ctx->maskWidth, ctx->maskHeight, ctx->memA, 0, 0, ctx->flashRop);
    Gdi_SetBkColor(ctx->target, bk);
    Gdi_SetTextColor(ctx->target, text);
    Gdi_SelectBitmap(ctx->memA, held);
}

void fillRings(DrawCtx* ctx, const std::vector<int32_t>& counts)
{
    int32_t total = 0;
    for (int32_t c : counts)
        total += c;
    Disp_FillPolyPolygon(ctx, ctx->cache->points, counts.data(), static_cast<int32_t>(counts.size()), total);
    Disp_CountAndPoll(ctx);
}

} // namespace

void Disp_FillPolyPolygon(DrawCtx* ctx, const GdiPoint* points, const int32_t* counts, int32_t rings, int32_t total)
{
    bool viaMask = ctx->offscreenOk && (total >= kDirectPointLimit || rings > kDirectRingLimit);
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (viaMask && !ctx->breakFlag && makeMask(ctx)) {
        fillThroughMask(ctx, points, counts, rings);
        return;
    }
    // The graphics layer fills any number of rings and points exactly, so when the mask cannot
    // be had the rings are filled directly rather than cut into trapezoids.
    Gdi_PolyPolygon(ctx->target, points, counts, rings);
}

void Disp_DrawPolygon(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    if (Item_GetKind(item) != kItemPolygon)
        return;
    if (item->poly.polyType == kPolyFilled) {
        for (const Item* line = Item_First(item->poly.fills); line && !ctx->breakFlag; line = line->next)
            Disp_DrawLineItem(ctx, line, rows);
        Disp_MakeFlashBrush(ctx->drawBrush, ctx);
        GdiBrush* previous = ctx->flashBrushObj ? Gdi_SelectBrush(ctx->target, ctx->flashBrushObj) : nullptr;
        for (const NetNode* n = Node_First(item->poly.nodes); n && !ctx->breakFlag; n = Node_Next(n))
            Disp_DrawFlashAt(ctx, n->aperture, n->x, n->y, rows);
        if (previous)
            Gdi_SelectBrush(ctx->target, previous);
        Disp_FreeFlashBrush(ctx);
        return;
    }
    if (Vtx_ListCount(item->poly.outline) < 3)
        return;
    if (item->poly.polyType == kPolyType2 || ctx->fillMode != 1) {
        outlinesAsLines(ctx, item, 0, 0);
        return;
    }
    Disp_DrawPolygonItem(ctx, item, 0, 0);
}

void Disp_DrawShapePolygon(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy)
{
    if (Item_GetKind(item) != kItemPolygon || Vtx_ListCount(item->poly.outline) < 3)
        return;
    if (ctx->fillMode != 1) {
        outlinesAsLines(ctx, item, dx, dy);
        return;
    }
    std::vector<int32_t> counts;
    if (ringsToScreen(ctx, item, dx, dy, &counts) > 0 && !ctx->breakFlag)
        fillRings(ctx, counts);
}

void Disp_DrawPolygonItem(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy)
{
    if (Item_GetKind(item) != kItemPolygon || item->poly.polyType == kPolyFilled)
        return;
    if (item->poly.polyType == kPolyType2 || ctx->fillMode != 1) {
        outlinesAsLines(ctx, item, dx, dy);
        return;
    }
    std::vector<int32_t> counts;
    if (ringsToScreen(ctx, item, dx, dy, &counts) > 0 && !ctx->breakFlag)
        fillRings(ctx, counts);
}
