// Rubber segments and boxes of the Add and Edit commands, and the clipping that keeps their
// screen coordinates in range.
#include <algorithm>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Draws rubber segments and boxes by one of two routes chosen by the mode. World coordinates are
// first clipped to the grown visible box. The two drag modes then draw straight on the window's
// device context between Disp_BeginXor and Disp_EndXor, and the other modes open a pass, choose
// colour and pen, draw through the pass's context and close it. A route that opened must be
// closed, because the previous pen and raster operation are put back there.
bool xorMode(int mode) { return mode == kModeDrag || mode == kModeDragUnclipped; }

// Null for a null workspace too, which lets Disp_BeginXor use w once it has a device context.
GdiDC* windowDc(Workspace* w) { return (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr; }

// A negative index never reaches the lookup. Callers must be ready for null and pick a size
// themselves, as segmentOutlined does with 0.
Aperture* apertureOf(Workspace* w, int32_t index)
{
    return index >= 0 ? Model_Services().getAperture(w, index) : nullptr;
}

// Box order is xmin, ymax, xmax, ymin, so the middle two grow by +by and the outer two by -by.
// With by 10, {0, 100, 200, 0} becomes {-10, 110, 210, -10} where Disp_AddClip gives the plain
// sum.
Box grown(Box b, int32_t by, const ViewXform* xf)
{
    return Box {Disp_AddClip(b.xmin, -by, xf), Disp_AddClip(b.ymax, by, xf), Disp_AddClip(b.xmax, by, xf),
                Disp_AddClip(b.ymin, -by, xf)};
}

GdiPoint toScreen(const DrawCtx* ctx, GeomPoint p)
{
    GdiPoint s {};
    Disp_WorldToScreen(p.x, p.y, &s, ctx->xf);
    return s;
}

// A circle of a pixel diameter about a screen point, outline only.
void screenRing(DrawCtx* ctx, GdiPoint c, int32_t diameter)
{
    // GDI leaves out the right and bottom edge of an ellipse's box, hence the + 1 below: diameter
    // 7 gives r 3 and pixels from c - 3 to c + 3, even about the centre.
    int32_t r = diameter / 2;
    GdiBrush* old = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_Ellipse(ctx->target, c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    Gdi_SelectBrush(ctx->target, old);
}

void segmentOutlined(Workspace* w, const DrawAttr* attr, DrawCtx* ctx, GeomPoint a, GeomPoint b)
{
    Disp_UseDrawColor(w, attr->layer, ctx);
    int32_t width = attr->width;
    int endType = 1;
    // A negative width means that the size and the end type come from the aperture. If it is not
    // found, the segment is drawn with width 0 and end type 1.
    if (width < 0) {
        Aperture* ap = apertureOf(w, attr->aperture);
        width = ap ? ap->GetSizeX() : 0;
        endType = ap ? ap->GetType() : 1;
    }
    Disp_DrawSegmentBody(ctx, a, b, width, endType);
    int32_t px = Disp_PixelWidth(ctx, width);
    screenRing(ctx, toScreen(ctx, a), px);
    screenRing(ctx, toScreen(ctx, b), px);
}

void segmentInPass(Workspace* w, const DrawAttr* attr, GeomPoint a, GeomPoint b, int mode)
{
    DrawPass pass {};
    // A pass that did not open must not reach Disp_EndDraw.
    if (!Disp_BeginDraw(w, mode, &pass))
        return;
    DrawCtx* ctx = pass.ctx;
    // Fill mode 2 outlines every segment. Otherwise aperture and round-ended segments become one
    // pen line, and the rest are drawn as a body with end type 1.
    if (ctx->fillMode == 2) {
        segmentOutlined(w, attr, ctx, a, b);
    } else if (attr->width < 0 || (attr->fill & kFillRoundEnds)) {
        Disp_UseDrawColor(w, attr->layer, ctx);
        int32_t px = 1;
        GdiPen* previous = Disp_RubberPen(mode, attr->aperture, attr->fill, attr->width, ctx, pass.rows, &px);
        Disp_ClippedScreenLine(toScreen(ctx, a), toScreen(ctx, b), px, ctx);
        if (previous)
            Disp_SelectPenCached(ctx->cache, ctx->target, previous);
    } else {
        // Only fill mode 1 shows clear segments in the clear colour; in the others they take the
        // layer's draw colour.
        if ((attr->fill & kFillClear) && ctx->fillMode == 1)
            Disp_UseClearColor(ctx);
        else
            Disp_UseDrawColor(w, attr->layer, ctx);
        Disp_DrawSegmentBody(ctx, a, b, attr->width, 1);
    }
    Disp_EndDraw(w, &pass);
}

} // namespace

Box Disp_SquareViewBox(Box box)
{
    // Sums and differences need 64 bits, since two coordinates of 2,000,000,000 add up to more
    // than 32 bits hold. {0, 100, 300, 0} has centre (150, 50) and half side 150, which gives {0,
    // 200, 300, -100}.
    int64_t cx = (int64_t {box.xmin} + box.xmax) / 2, cy = (int64_t {box.ymin} + box.ymax) / 2;
    int64_t half = std::max(int64_t {box.xmax} - box.xmin, int64_t {box.ymax} - box.ymin) / 2;
    return Box {Geom_Narrow(cx - half), Geom_Narrow(cy + half), Geom_Narrow(cx + half), Geom_Narrow(cy - half)};
}

Box Disp_RubberClipBox(Workspace* w, const ViewXform* xf)
{
    Box box = grown(Disp_CullBox(w, xf), kRubberClipMargin, xf);
    // The square has the larger side, so it still covers the box when a quarter turn swaps width
    // and height.
    if (xf->rotation == 90 || xf->rotation == 270)
        box = Disp_SquareViewBox(box);
    return box;
}

GdiPen* Disp_RubberPen(int mode, int32_t aperture, int32_t fill, int32_t width, DrawCtx* ctx, FlashRows* rows,
                       int32_t* pixelWidth)
{
    // Without flash rows, or without a row for the aperture, the width is 1 pixel and so no pen is
    // made below.
    if (width < 0) {
        const FlashRow* row = rows ? Disp_FindFlashRow(ctx, rows, aperture) : nullptr;
        *pixelWidth = row ? row->apWidthPx : 1;
    } else {
        *pixelWidth = Disp_ScaleLenMin3(width, ctx->xf->yScale, ctx->xf);
    }
    // Null tells the caller to draw with the pen already selected and to put nothing back. The
    // pixel width is set by then, because callers still need it for clipping.
    if ((xorMode(mode) && ctx->fillMode != 1) || *pixelWidth < 3)
        return nullptr;
    GdiColor colour = (fill & kFillClear) ? ctx->clearPen : ctx->drawPen;
    GdiPen* pen = Disp_WidthPen(ctx->cache, *pixelWidth, colour);
    return pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
}

void Disp_ClippedScreenLine(GdiPoint p, GdiPoint q, int32_t width, DrawCtx* ctx)
{
    // The shortcut counts only while culling is on; otherwise the line goes through the clip even
    // if it lies inside.
    bool inside = ctx->cullOn && Geom_PointInBox(p.x, p.y, ctx->screenBox) && Geom_PointInBox(q.x, q.y, ctx->screenBox);
    if (!inside) {
        GeomPoint a {}, b {};
        if (!Geom_ClipSegmentToBox(p.x, p.y, q.x, q.y, grown(ctx->screenBox, width, ctx->xf), &a, &b))
            return;
        p = GdiPoint {a.x, a.y};
        q = GdiPoint {b.x, b.y};
    }
    // Lines waiting in the batch go out first, so this direct line does not overtake them.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_MoveTo(ctx->target, p.x, p.y, nullptr);
    Gdi_LineTo(ctx->target, q.x, q.y);
    ctx->drawn = 1;
}

void Disp_DrawRubberSegment(Workspace* w, DrawAttr attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode)
{
    if (!w || (x1 == x2 && y1 == y2))
        return;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    GeomPoint a {}, b {};
    // Clipping happens in world units, before the conversion to pixels, so that distant ends
    // cannot leave the screen range.
    if (!Geom_ClipSegmentToBox(x1, y1, x2, y2, Disp_RubberClipBox(w, &xf), &a, &b))
        return;
    // The attribute plays no part here. To remove the line, the caller must repeat the same ends
    // under an unchanged view, as clip and transform are worked out anew on each call.
    if (xorMode(mode)) {
        Disp_XorLine(w, a.x, a.y, b.x, b.y);
        return;
    }
    segmentInPass(w, &attr, a, b, mode);
}

void Disp_DrawRubberSegmentAttr(Workspace* w, const DrawAttr* attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int mode)
{
    if (attr)
        Disp_DrawRubberSegment(w, *attr, x1, y1, x2, y2, mode);
}

void Disp_DrawRubberSegmentCurrent(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode)
{
    if (!w)
        return;
    // The Symbol editor's own attribute wins when there is one; without it the general attribute
    // is used, and with neither nothing is drawn.
    if (w->editorMode == kEditorSymbol && w->symbolDrawAttr) {
        const LayerSpan& s = *w->symbolDrawAttr;
        Disp_DrawRubberSegment(w, DrawAttr {s.layer, s.aperture, s.fill, s.width}, x1, y1, x2, y2, mode);
    } else if (w->drawAttr) {
        Disp_DrawRubberSegment(w, *w->drawAttr, x1, y1, x2, y2, mode);
    }
}

// Corners may come in any order. They are overwritten only when 1 is returned, and then hold left,
// top, right, bottom: (500, 50) and (100, 300) well inside the view come back as (100, 300) and
// (500, 50).
int Disp_ClipRectToView(Workspace* w, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, Box visible)
{
    if (!w || !x1 || !y1 || !x2 || !y2)
        return 0;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    Box clip = grown(visible, kRubberClipMargin, &xf);
    if (xf.rotation == 90 || xf.rotation == 270)
        clip = Disp_SquareViewBox(clip);
    // What is left of the rectangle's outline clipped to the box spans the overlap of the two:
    // an outline around the box becomes the box's own outline.
    Box r {std::min(*x1, *x2), std::max(*y1, *y2), std::max(*x1, *x2), std::min(*y1, *y2)};
    Geom_BoxIntersect(&r, &clip);
    // Equal bounds pass, so a rectangle reduced to a line or a point still counts as something
    // left.
    if (r.xmin > r.xmax || r.ymin > r.ymax)
        return 0;
    *x1 = r.xmin;
    *y1 = r.ymin;
    *x2 = r.xmax;
    *y2 = r.ymax;
    return 1;
}

void Disp_DrawBox(Workspace* w, const DrawAttr* attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode)
{
    // Only a single point is refused; a box flat along one axis is still drawn.
    if (!w || !attr || (x1 == x2 && y1 == y2))
        return;
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    if (!Disp_ClipRectToView(w, &x1, &y1, &x2, &y2, Disp_CullBox(w, &xf)))
        return;
    if (xorMode(mode)) {
        Disp_XorRect(w, x1, y1, x2, y2);
        return;
    }
    DrawPass pass {};
    if (!Disp_BeginDraw(w, mode, &pass))
        return;
    DrawCtx* ctx = pass.ctx;
    Disp_UseDrawColor(w, attr->layer, ctx);
    int32_t px = 1;
    GdiPen* previous = Disp_RubberPen(mode, attr->aperture, attr->fill, attr->width, ctx, pass.rows, &px);
    GeomPoint corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    // The fifth corner repeats the first, so corner i + 1 closes the outline on the last side.
    for (int i = 0; i < 4; ++i)
        Disp_ClippedScreenLine(toScreen(ctx, corners[i]), toScreen(ctx, corners[i + 1]), px, ctx);
    if (previous)
        Disp_SelectPenCached(ctx->cache, ctx->target, previous);
    Disp_EndDraw(w, &pass);
}

int Disp_BeginXor(Workspace* w, DispXor* x)
{
    *x = DispXor {};
    x->dc = windowDc(w);
    // The structure was zeroed above, so after a failure without a device context Disp_EndXor does
    // nothing.
    if (!x->dc || !w->view)
        return 0;
    Disp_ViewXform(w, &x->xf);
    Disp_ClearGdiCache(&x->cache);
    x->previousPen = Disp_SelectPenCached(&x->cache, x->dc, Gdi_GetStockPen(kGdiWhitePen));
    x->previousRop = Gdi_SetRop2(x->dc, kGdiR2XorPen);
    return 1;
}

void Disp_EndXor(DispXor* x)
{
    if (!x->dc)
        return;
    // The old pen goes back before the cache's pens are freed, since GDI must not delete a pen
    // that is still selected.
    Disp_SelectPenCached(&x->cache, x->dc, x->previousPen);
    Gdi_SetRop2(x->dc, x->previousRop);
    Disp_FreeBatch(&x->cache, x->dc);
    Disp_FreePaletteObjects(&x->cache);
    Disp_FreePointBuffer(&x->cache);
    Disp_FreeWidthPens(&x->cache);
    // Makes a second call harmless.
    x->dc = nullptr;
}

void Disp_XorLine(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    DispXor x {};
    if (!Disp_BeginXor(w, &x))
        return;
    GdiPoint a {}, b {};
    Disp_WorldToScreen(x1, y1, &a, &x.xf);
    Disp_WorldToScreen(x2, y2, &b, &x.xf);
    Gdi_MoveTo(x.dc, a.x, a.y, nullptr);
    // GDI leaves out the last pixel, so ends that fall on the same pixel draw nothing.
    Gdi_LineTo(x.dc, b.x, b.y);
    Disp_EndXor(&x);
}

void Disp_XorRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    DispXor x {};
    if (!Disp_BeginXor(w, &x))
        return;
    GdiPoint a {}, b {};
    // Ordering the corners in world units makes the outline start at the same corner whichever way
    // the box was given, so a repeat covers the same pixels.
    Disp_WorldToScreen(std::min(x1, x2), std::min(y1, y2), &a, &x.xf);
    Disp_WorldToScreen(std::max(x1, x2), std::max(y1, y2), &b, &x.xf);
    // Each line leaves its last pixel out, so every corner is drawn exactly once.
    Gdi_MoveTo(x.dc, a.x, a.y, nullptr);
    // For a = (10, 20) and b = (13, 22) the four lines draw 3 + 2 + 3 + 2 = 10 pixels, the whole
    // outline of a 4 by 3 box. A corner drawn twice would cancel itself under XOR.
    Gdi_LineTo(x.dc, b.x, a.y);
    Gdi_LineTo(x.dc, b.x, b.y);
    Gdi_LineTo(x.dc, a.x, b.y);
    Gdi_LineTo(x.dc, a.x, a.y);
    Disp_EndXor(&x);
}
