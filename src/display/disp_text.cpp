// Text items and the two NC markers that write device text: the optional stop ("STOP" in an
// octagon) and the operator message (its text in a box), both sized on screen in the target DC's
// font, with their world sizes for the NC code's extents.
#include "display/disp_text.h"

#include <cstring>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_rubber.h"
#include "library/text_layout.h"
#include "model/item.h"
#include "model/geom_box.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"

namespace {

// Draws text items as font strokes and two NC markers as device shapes. A text item is laid out
// into temporary stroke items, which go through the ordinary item drawing and are then freed. Each
// marker moves its point through the drag transform, tests it against the cull box, measures its
// text on the target DC, and draws between selecting its own pen and brush and putting the old
// ones back. Text sizes become world lengths at the current editor's scale.
constexpr char kStopText[] = "STOP";
constexpr int32_t kStopPadPixels = 4;
constexpr int32_t kMessagePadPixels = 4;

GdiDC* windowDc(Workspace* w) { return (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr; }

// Tests the marker's point alone, not its extent. Modes outside the plain ones are tested even
// with culling off.
bool markerVisible(const DrawCtx* ctx, GeomPoint at)
{
    if (Disp_IsPlainMode(ctx->mode) && !ctx->cullOn)
        return true;
    return Geom_PointInBox(at.x, at.y, ctx->cull);
}

// The marker's pen and brush, made for it and deleted after it: black in mode 6, a white pen in
// mode 0 with the mode-0 brush, white otherwise.
struct MarkerColours {
    GdiPen* pen;
    GdiBrush* brush;
    GdiPen* oldPen;
    GdiBrush* oldBrush;
};

// The batch is flushed before the pen and brush change, so that draws still waiting do not come
// out in the marker's colours. The pen goes through the cache, which has to know what is selected.
// Each call needs one restoreMarkerColours to free both objects.
MarkerColours selectMarkerColours(DrawCtx* ctx, GdiColor modeZeroBrush)
{
    bool erase = ctx->mode == 6;
    GdiColor brush = erase ? kGdiBlack : (ctx->mode == 0 ? modeZeroBrush : kGdiWhite);
    MarkerColours m {Gdi_CreatePen(kGdiPsSolid, 1, erase ? kGdiBlack : kGdiWhite), Gdi_CreateSolidBrush(brush), nullptr,
                     nullptr};
    Disp_FlushBatch(ctx->cache, ctx->target);
    m.oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, m.pen);
    m.oldBrush = Gdi_SelectBrush(ctx->target, m.brush);
    return m;
}

void restoreMarkerColours(DrawCtx* ctx, const MarkerColours& m)
{
    // The old objects go back first, because GDI should not be asked to delete a pen or brush that
    // is still selected in a DC.
    Disp_SelectPenCached(ctx->cache, ctx->target, m.oldPen);
    Gdi_SelectBrush(ctx->target, m.oldBrush);
    Gdi_DeletePen(m.pen);
    Gdi_DeleteBrush(m.brush);
}

// Needs a non-null text, as its length is taken here; the DC's own text colours are put back
// afterwards.
void textOut(GdiDC* dc, int32_t x, int32_t y, const char* text, GdiColor fore, GdiColor back)
{
    GdiColor tc = Gdi_SetTextColor(dc, fore), bc = Gdi_SetBkColor(dc, back);
    Gdi_TextOut(dc, x, y, text, std::strlen(text));
    Gdi_SetTextColor(dc, tc);
    Gdi_SetBkColor(dc, bc);
}

} // namespace

int Disp_IsPlainMode(int mode) { return mode == 0 || mode == 2 || mode == 4 || mode == 6 || mode == 8; }

int Disp_DrawTextItem(Workspace* w, const Item* item, FlashRows* rows, DrawCtx* ctx)
{
    DrawAttr attr {};
    Item_GetDrawAttr(item, &attr);
    SList* strokes = TextLayout_ItemToStrokes(w, &attr, item, nullptr, nullptr, kTextAdvance);
    int drawn = 0;
    for (const Item* stroke = Item_First(strokes); stroke; stroke = stroke->next)
        drawn |= Disp_DrawItem(ctx, stroke, rows);
    TextLayout_FreeStrokes(w, strokes);
    return drawn ? 1 : 0;
}

int Disp_DrawPlacedText(Workspace* w, const Item* item, const Placement*, FlashRows* rows, DrawCtx* ctx)
{
    return Disp_DrawTextItem(w, item, rows, ctx);
}

int32_t Disp_TextExtentWorld(Workspace* w, GdiDC* dc, const char* text, int32_t* pixelHeight)
{
    GdiSize size {};
    if (dc && text)
        Gdi_GetTextExtent(dc, text, std::strlen(text), &size);
    if (pixelHeight)
        *pixelHeight = size.cy;
    // The width is converted with the vertical scale of the view, and is 0 while the screen height
    // is 0.
    return View_PixelsToWorld(w, size.cx);
}

int32_t Disp_TextSizeWorld(Workspace* w, const char* text, int32_t* pixelHeight)
{
    return Disp_TextExtentWorld(w, windowDc(w), text, pixelHeight);
}

int32_t Disp_StopTextSize(Workspace* w, int32_t* pixelHeight) { return Disp_TextSizeWorld(w, kStopText, pixelHeight); }

void Disp_DrawNcStop(Workspace* w, int32_t x, int32_t y, DrawCtx* ctx)
{
    GeomPoint at {x, y};
    Disp_DragPoint(ctx->xf, &at);
    if (!markerVisible(ctx, at))
        return;
    int32_t textHeight = 0;
    int32_t width = Disp_TextExtentWorld(w, ctx->target, kStopText, &textHeight);
    // The padding is 4 pixels in all, 2 on either side, which matches the 2 pixels added to the
    // text's x below.
    width = Geom_Narrow(int64_t {width} + View_PixelsToWorld(w, kStopPadPixels));
    GeomPoint corners[9];
    Disp_OctagonPoints(width, at.x, at.y, corners);
    GdiPoint screen[8];
    for (int i = 0; i < 8; ++i)
        Disp_WorldToScreen(corners[i].x, corners[i].y, &screen[i], ctx->xf);
    MarkerColours m = selectMarkerColours(ctx, Gdi_Rgb(255, 0, 0));
    Gdi_Polygon(ctx->target, screen, 8);
    if (ctx->mode == 0) {
        // The left flat runs from corner 5 (lower) to corner 4 (upper).
        GdiPoint lower {}, upper {};
        Disp_WorldToScreen(corners[5].x, corners[5].y, &lower, ctx->xf);
        Disp_WorldToScreen(corners[4].x, corners[4].y, &upper, ctx->xf);
        // A rotated view can put corner 5 above corner 4, hence the absolute length and the
        // smaller y. With ys of 120 and 100 and a text 12 high, the text starts at 100 + (20 - 12)
        // / 2 = 104.
        int32_t flat = lower.y > upper.y ? lower.y - upper.y : upper.y - lower.y;
        int32_t top = lower.y < upper.y ? lower.y : upper.y;
        textOut(ctx->target, upper.x + 2, top + (flat - textHeight) / 2, kStopText, kGdiWhite, Gdi_Rgb(255, 0, 0));
    }
    restoreMarkerColours(ctx, m);
    Disp_CountAndPoll(ctx);
}

void Disp_DrawNcMessage(Workspace* w, int32_t x, int32_t y, const char* text, DrawCtx* ctx)
{
    GeomPoint at {x, y};
    Disp_DragPoint(ctx->xf, &at);
    if (!markerVisible(ctx, at))
        return;
    int32_t h = 0;
    int32_t wPx = View_WorldToPixels(w, Disp_TextExtentWorld(w, ctx->target, text ? text : "", &h));
    GdiPoint c {};
    Disp_WorldToScreen(at.x, at.y, &c, ctx->xf);
    // With the centre at (200, 100) and a text of 50 by 16 pixels, the box runs from (171, 88) to
    // (229, 112).
    int32_t left = c.x - wPx / 2 - kMessagePadPixels, right = c.x + wPx / 2 + kMessagePadPixels;
    int32_t top = c.y - h / 2 - kMessagePadPixels, bottom = c.y + h / 2 + kMessagePadPixels;
    // The fifth point repeats the first for the polyline, which does not close itself; the polygon
    // does and takes four.
    GdiPoint box[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    MarkerColours m = selectMarkerColours(ctx, kGdiWhite);
    if (ctx->mode == 0) {
        Gdi_Polyline(ctx->target, box, 5);
        textOut(ctx->target, c.x - wPx / 2, c.y - h / 2, text ? text : "", kGdiWhite, kGdiBlack);
    } else {
        Gdi_Polygon(ctx->target, box, 4);
    }
    restoreMarkerColours(ctx, m);
    Disp_CountAndPoll(ctx);
}
