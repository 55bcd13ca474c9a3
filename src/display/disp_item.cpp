// Item dispatch by kind, item lists stamped at an offset (aperture outlines), and the items of
// placed components, drawn through the transform's matrix set to the component's placement.
#include <algorithm>
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_text.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// The outline of a round-ended wide segment on screen: the two side lines and a half circle at
// each end; at most 2 pixels wide, a plain line.
void segmentOutline(DrawCtx* ctx, GdiPoint a, GdiPoint b, int32_t width)
{
    if (width <= 2) {
        GdiPoint line[2] = {a, b};
        Disp_BatchPolyline(ctx->cache, ctx->target, line, 2);
        return;
    }
    if (a.x == b.x || a.y == b.y)
        width |= 1;
    // Example with a (0,0), b (30,40) and width 10: r is 5 and len 50, so the offset across is ox
    // = -40*5/50 = -4 and oy = 30*5/50 = 3. The side lines run (-4,3) to (26,43) and (4,-3) to
    // (34,37).
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::sqrt(dx * dx + dy * dy);
    int32_t r = width / 2;
    // A segment of no length has no direction to divide by. It becomes one circle: an arc whose
    // start and end points coincide is drawn as a full ellipse. The + 1 is there because the
    // bounding box of an arc leaves out its right and bottom edges.
    if (len == 0.0) {
        Gdi_Arc(ctx->target, a.x - r, a.y - r, a.x + r + 1, a.y + r + 1, a.x + r, a.y, a.x + r, a.y);
        return;
    }
    int32_t ox = Geom_Round(-dy * r / len), oy = Geom_Round(dx * r / len);
    GdiPoint side1[2] = {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}};
    GdiPoint side2[2] = {{a.x - ox, a.y - oy}, {b.x - ox, b.y - oy}};
    Disp_BatchPolyline(ctx->cache, ctx->target, side1, 2);
    Disp_BatchPolyline(ctx->cache, ctx->target, side2, 2);
    // The side lines may still wait in the batch, while the arcs go straight to the target, so the
    // batch is emptied first to keep the drawing order.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Arc(ctx->target, b.x - r, b.y - r, b.x + r + 1, b.y + r + 1, side2[1].x, side2[1].y, side1[1].x, side1[1].y);
    Gdi_Arc(ctx->target, a.x - r, a.y - r, a.x + r + 1, a.y + r + 1, side1[0].x, side1[0].y, side2[0].x, side2[0].y);
}

// Draws one line string moved by (x, y). The form follows the round-ends flag first, then the fill
// mode: filled bodies, one stroke with a wide pen, outlines, or the bare centre line.
void lineAt(DrawCtx* ctx, const Item* item, int32_t x, int32_t y, int flashForm, bool clear)
{
    // The count is -1 when culling finds that nothing of the path reaches the box, and the test
    // below catches that too. Two equal vertices still give two points, so a dot is not lost here.
    int32_t n = Disp_ListToScreen(ctx, item->line.vertices, item->width, x, y);
    if (n < 2)
        return;
    int32_t px = Disp_PixelWidth(ctx, item->width);
    // Read after the conversion, because Disp_ListToScreen may have to grow this buffer.
    const GdiPoint* p = ctx->cache->points;
    if (!(item->fill & kFillRoundEnds)) {
        // Without round ends each segment is a separate filled body. The end type 1 is not the
        // square one, so a 45-degree segment 10 pixels wide gets an offset across of 7 in x and in
        // y, not 14.
        for (int32_t i = 0; i + 1 < n; ++i)
            Disp_DrawScreenSegment(ctx, p[i], p[i + 1], px, 1);
    } else if (ctx->fillMode == 1) {
        // The whole string is one stroke, so the pen itself forms the joints and ends. If no pen
        // can be had, the string is still drawn with the pen selected at the time.
        GdiPen* pen = Disp_WidthPen(ctx->cache, px, clear ? ctx->clearPen : ctx->flashPen);
        GdiPen* previous = pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
        Disp_BatchPolyline(ctx->cache, ctx->target, p, n);
        if (previous)
            Disp_SelectPenCached(ctx->cache, ctx->target, previous);
    } else if (ctx->fillMode == 2 || flashForm) {
        // Reached in mode 2, or in mode 0 when the caller asks for the flash form. Mode 0 without
        // flashForm falls through to the centre line.
        for (int32_t i = 0; i + 1 < n; ++i)
            segmentOutline(ctx, p[i], p[i + 1], px);
    } else {
        Disp_BatchPolyline(ctx->cache, ctx->target, p, n);
    }
    Disp_CountAndPoll(ctx);
}

// Draws one item of a stamped list by its kind. Kinds without a case here, text among them, draw
// nothing.
void itemAt(DrawCtx* ctx, const Item* item, int32_t x, int32_t y, int flashForm, bool clear)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        lineAt(ctx, item, x, y, flashForm, clear);
        break;
    case kItemRect:
        // The sums are made in 64 bits because a coordinate and an offset can together pass the
        // int32_t range, as 2000000000 + 500000000 does, and signed overflow is undefined.
        Disp_DrawWorldRectPolygon(ctx, Geom_Narrow(int64_t {item->rect.rect.xmin} + x),
                                  Geom_Narrow(int64_t {item->rect.rect.ymin} + y),
                                  Geom_Narrow(int64_t {item->rect.rect.xmax} + x),
                                  Geom_Narrow(int64_t {item->rect.rect.ymax} + y));
        break;
    case kItemCircle: {
        int32_t cx = Geom_Narrow(int64_t {item->circle.cx} + x), cy = Geom_Narrow(int64_t {item->circle.cy} + y);
        if (!ctx->cullOn || Geom_BoxTouchesDisc(ctx->cull, cx, cy, item->circle.radius)) {
            // Disp_DrawCircle takes a diameter, so the radius is doubled, again in 64 bits.
            Disp_DrawCircle(ctx, cx, cy, Geom_Narrow(2 * int64_t {item->circle.radius}));
            Disp_CountAndPoll(ctx);
        }
        break;
    }
    case kItemArc: {
        GdiColor saved = ctx->drawPen;
        // The arc gets the flash or clear colour through drawPen for this one call. The old value
        // must come back, or later draws would use the wrong colour.
        ctx->drawPen = clear ? ctx->clearPen : ctx->flashPen;
        const ItemArcTail& a = item->arc;
        Disp_DrawArc(ctx, item->width, a.cx + x, a.cy + y, a.radius, a.sx + x, a.sy + y, a.ex + x, a.ey + y);
        ctx->drawPen = saved;
        break;
    }
    case kItemPolygon:
        // A shape with holes (a hole aperture, a macro's clear parts) comes as a polygon with
        // voids of the third type: its voids are holes, not a plane's outline.
        if (item->poly.polyType == kPolyType2)
            Disp_DrawShapePolygon(ctx, item, x, y);
        else
            Disp_DrawPolygonItem(ctx, item, x, y);
        break;
    default:
        break;
    }
}

} // namespace

void Disp_DrawItemListAt(DrawCtx* ctx, const SList* items, int32_t x, int32_t y, int flashForm)
{
    // Disp_ListToScreen passes every vertex through Disp_DragPoint, so with a drag active the
    // stamp would be moved by the drag on top of (x, y).
    int dragOn = Disp_SuspendDrag(ctx);
    for (const Item* item = Item_First(items); item && !ctx->breakFlag; item = item->next) {
        // A negative width means that the width comes from an aperture, as Disp_DrawItem resolves
        // it. No aperture is looked up here, so such items are left out.
        if (item->width < 0)
            continue;
        // Clear items get their own colours only in fill mode 1. In the other modes they are drawn
        // with the same pens as the rest.
        bool clear = (item->fill & kFillClear) && ctx->fillMode == 1;
        GdiPen* pen = nullptr;
        GdiBrush* brush = nullptr;
        GdiPen* oldPen = nullptr;
        GdiBrush* oldBrush = nullptr;
        if (clear) {
            pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->clearPen);
            brush = Gdi_CreateSolidBrush(ctx->clearBrush);
            oldPen = pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
            oldBrush = brush ? Gdi_SelectBrush(ctx->target, brush) : nullptr;
        }
        itemAt(ctx, item, x, y, flashForm, clear);
        if (clear) {
            // The old pen and brush go back before the new ones are deleted, since a GDI object
            // must not be deleted while it is selected.
            if (oldPen)
                Disp_SelectPenCached(ctx->cache, ctx->target, oldPen);
            if (oldBrush)
                Gdi_SelectBrush(ctx->target, oldBrush);
            Gdi_DeletePen(pen);
            Gdi_DeleteBrush(brush);
        }
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_ResumeDrag(ctx, dragOn);
}

// Draws one item at its own coordinates, moved by any drag. Returns 0 when it is culled or of an
// unknown kind; arcs and texts return the result of their own drawing call, other kinds 1.
int Disp_DrawItem(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    Box box {};
    Item_Extents(&box, ctx->w, item);
    if (ctx->cullOn && ctx->listClip && !Geom_BoxesOverlap(box, ctx->cull))
        return 0;
    int32_t cullOn = ctx->cullOn;
    // An item wholly inside the cull box needs no further tests or path clamping, so culling is
    // off while it is drawn. The switch has no early return, so the old value is always restored
    // below.
    if (cullOn && Geom_BoxInBox(box, ctx->cull) == 1)
        ctx->cullOn = 0;
    int result = 1;
    Aperture* ap = nullptr;
    // Only an item of negative width refers to an aperture. Otherwise ap stays null, and the cases
    // below must test it before use.
    if (item->width < 0)
        ap = Model_Services().getAperture(ctx->w, item->aperture);
    int type = ap ? ap->GetType() : kEndTypePlain;
    GeomPoint a {}, b {}, c {};
    switch (Item_GetKind(item)) {
    case kItemLine:
        // Square and rectangular apertures leave a trace with square corners. A square one uses
        // its x size for both sides. In mode 0 only the ordinary line is drawn.
        if ((type == kApTypeSquare || type == kApTypeRectangle) && ctx->fillMode != 0)
            Disp_DrawRectLine(ctx, ap->GetSizeX(), type == kApTypeSquare ? ap->GetSizeX() : ap->GetSizeY(), item, rows);
        else
            Disp_DrawLineItem(ctx, item, rows);
        break;
    case kItemRect:
        a = GeomPoint {item->rect.rect.xmin, item->rect.rect.ymin};
        b = GeomPoint {item->rect.rect.xmax, item->rect.rect.ymax};
        Disp_DragPoint(ctx->xf, &a);
        Disp_DragPoint(ctx->xf, &b);
        Disp_DrawWorldRectPolygon(ctx, a.x, a.y, b.x, b.y);
        break;
    case kItemCircle: {
        c = GeomPoint {item->circle.cx, item->circle.cy};
        Disp_DragPoint(ctx->xf, &c);
        DrawAttr attr {};
        Item_GetDrawAttr(item, &attr);
        // A negative width becomes the aperture's minimum size, or 0 when the aperture is not
        // found.
        int32_t width = item->width < 0 ? (ap ? ap->GetMinSize() : 0) : item->width;
        Disp_DrawCircleItem(ctx, &attr, c.x, c.y, item->circle.radius, width);
        break;
    }
    case kItemArc: {
        const ItemArcTail& t = item->arc;
        c = GeomPoint {t.cx, t.cy};
        a = GeomPoint {t.sx, t.sy};
        b = GeomPoint {t.ex, t.ey};
        Disp_DragPoint(ctx->xf, &c);
        Disp_DragPoint(ctx->xf, &a);
        Disp_DragPoint(ctx->xf, &b);
        // A mirror turns the direction of an arc round, which swapping its ends makes good. Two
        // reversals cancel: a mirrored drag with arcSwap 0 swaps, and the same drag with arcSwap 1
        // does not.
        bool dragMirrors = ctx->xf->dragOn && (ctx->xf->dragMirror == 1 || ctx->xf->dragMirror == 2);
        if (dragMirrors != (ctx->arcSwap != 0))
            std::swap(a, b);
        int32_t width = item->width < 0 ? (ap ? ap->GetMinSize() : 0) : item->width;
        result = Disp_DrawArc(ctx, width, c.x, c.y, t.radius, a.x, a.y, b.x, b.y);
        break;
    }
    case kItemText:
        result = Disp_DrawTextItem(ctx->w, item, rows, ctx);
        break;
    case kItemPolygon:
        Disp_DrawPolygon(ctx, item, rows);
        break;
    default:
        result = 0;
        break;
    }
    ctx->cullOn = cullOn;
    return result;
}
