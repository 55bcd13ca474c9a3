// An aperture stamped at one point outside the layer passes (net nodes, a D-code's preview): the
// simple unrotated shapes straight onto the window, every other shape through a pass of its own.
#include <algorithm>
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_entries.h"
#include "display/disp_flash.h"
#include "display/disp_palette.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Null when there is no workspace or no window, so a caller has one result to test before drawing.
GdiDC* windowDc(Workspace* w) { return (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr; }

// Reads `w` unchecked, so the caller tests it first. A workspace without a settings block counts
// as not suppressed.
bool suppressed(Workspace* w) { return w->settings && w->settings->suppressGraphics; }

// A negative index stands for no aperture and gives null without a lookup; drawAperture then draws
// nothing.
Aperture* apertureOf(Workspace* w, int32_t index)
{
    if (index < 0)
        return nullptr;
    return Model_Services().getAperture(w, index);
}

// The two modes drawn as an exclusive-or outline. kModeDrawDragged is left out: it uses the drag
// transform too, but is drawn filled in the layer's colour.
bool dragMode(int mode) { return mode == kModeDrag || mode == kModeDragUnclipped; }

// Round, Square, Rectangle and Oblong turned by no more than a thousandth of a degree.
bool simpleUnrotated(const Aperture* ap)
{
    int type = ap->GetType();
    if (type != kApTypeRound && type != kApTypeSquare && type != kApTypeRectangle && type != kApTypeOblong)
        return false;
    // std::remainder folds the angle into -180 to 180, so a turn just short of a full circle also
    // counts as none: 359.9995 becomes -0.0005, and 720 becomes 0. A turn of 90 or 180 stays
    // outside the tolerance and takes the pass.
    double turn = std::fabs(std::remainder(ap->GetRotation(), 360.0));
    return turn <= kApAngleTolerance;
}

// The simple shape about the point in the DC's current pen and brush.
void simpleShape(GdiDC* dc, const Aperture* ap, int32_t x, int32_t y, const ViewXform* xf)
{
    int32_t sx = ap->GetSizeX();
    // Round and square shapes are sized by X alone; their Y size is not read.
    int32_t sy = ap->GetType() == kApTypeRectangle || ap->GetType() == kApTypeOblong ? ap->GetSizeY() : sx;
    GdiPoint p {}, q {};
    // The sums are made in 64 bits because a point near the end of the int32_t range plus half a
    // size would overflow. The halves are whole numbers: a size of 5 reaches 2 units to either
    // side.
    Disp_RectToScreen(Geom_Narrow(int64_t {x} - sx / 2), Geom_Narrow(int64_t {y} - sy / 2),
                      Geom_Narrow(int64_t {x} + sx / 2), Geom_Narrow(int64_t {y} + sy / 2), &p, &q, xf);
    // p is the lower-left corner on screen (larger y), q the upper-right.
    int32_t left = p.x, top = q.y, right = Disp_AddClip(q.x, 1, xf), bottom = Disp_AddClip(p.y, 1, xf);
    // GDI leaves out the right and bottom edges of these shapes, which is why both were moved out
    // by one pixel above.
    switch (ap->GetType()) {
    case kApTypeRound:
        Gdi_Ellipse(dc, left, top, right, bottom);
        break;
    case kApTypeOblong: {
        // Too thin for rounded ends, so a line stands in for the shape. Its end takes the added
        // pixel back: left 10 and right 12 give a line from 10 to 11.
        if (right - left <= 2 || bottom - top <= 2) {
            GdiPoint line[2] = {{left, top}, {right - 1, bottom - 1}};
            Gdi_Polyline(dc, line, 2);
            break;
        }
        // The corner ellipse is as wide as the shorter side, which makes the ends half circles: a
        // 100 by 40 oblong gets corners of 40, scaled to the screen.
        int32_t corner = Disp_ScaleLenClip(std::min(sx, sy), xf->xScale, xf);
        Gdi_RoundRect(dc, left, top, right, bottom, corner, corner);
        break;
    }
    default:
        Gdi_Rectangle(dc, left, top, right, bottom);
        break;
    }
}

// A simple shape straight onto the window in the mode's colour: drag modes a white outline by
// exclusive-or, 4 the highlight colour, 6 the background, others the layer's flash colour.
void drawSimple(Workspace* w, GdiDC* dc, const Aperture* ap, int32_t x, int32_t y, const Layer* layer, int mode)
{
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    // The drag transform must be in `xf` before Disp_DragPoint and simpleShape use it.
    if (mode == kModeDrawDragged || dragMode(mode))
        Disp_SetDragTransform(w, &xf);
    GeomPoint at {x, y};
    Disp_DragPoint(&xf, &at);
    bool outline = dragMode(mode);
    GdiColor color = outline                  ? kGdiWhite
                     : mode == kModeHighlight ? w->window->foreground
                     : mode == kModeErase     ? w->window->background
                                              : Disp_PaletteColor(w, layer ? layer->colour : 0);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, color);
    // An outline gets no brush of its own; the stock null brush is selected instead, so the inside
    // of the shape stays untouched.
    GdiBrush* brush = outline ? nullptr : Gdi_CreateSolidBrush(color);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, brush ? brush : Gdi_GetStockBrush(kGdiNullBrush));
    // With exclusive-or, drawing the same shape again at the same place restores the pixels.
    // Transparent mode applies it to the filled shapes as well.
    bool xorPen = outline || (w->settings && w->settings->transparentMode);
    int rop = Gdi_SetRop2(dc, xorPen ? kGdiR2XorPen : kGdiR2CopyPen);
    simpleShape(dc, ap, at.x, at.y, &xf);
    // The DC gets its old state back before the deletes, since GDI objects must not be deleted
    // while selected.
    Gdi_SetRop2(dc, rop);
    Gdi_SelectPen(dc, oldPen);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
}

// `forceFill` reaches only the shapes that go through a pass; the simple ones are filled in every
// mode except the two drag modes.
void drawAperture(Workspace* w, int32_t x, int32_t y, int32_t index, const Layer* layer, int mode, bool forceFill)
{
    Aperture* ap = w ? apertureOf(w, index) : nullptr;
    GdiDC* dc = windowDc(w);
    if (!ap || !dc)
        return;
    if (simpleUnrotated(ap)) {
        drawSimple(w, dc, ap, x, y, layer, mode);
        return;
    }
    Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) {
        if (forceFill)
            ctx->fillMode = 1;
        Disp_UseFlashColor(w, layer, ctx);
        GeomPoint at {x, y};
        Disp_DragPoint(ctx->xf, &at);
        Disp_DrawApertureShape(ctx, at.x, at.y, ap);
    });
}

} // namespace

void Disp_DrawApertureAt(Workspace* w, int32_t x, int32_t y, int32_t index, const Layer* layer, int mode)
{
    drawAperture(w, x, y, index, layer, mode, false);
}

// Fills the shape whatever fill mode the pass was set up with.
void Disp_HighlightApertureAt(Workspace* w, int32_t x, int32_t y, int32_t index, const Layer* layer)
{
    drawAperture(w, x, y, index, layer, kModeHighlight, true);
}

void Disp_DrawNode(Workspace* w, const NetNode* node, int mode)
{
    if (node)
        Disp_DrawApertureAt(w, node->x, node->y, node->aperture, node->layer, mode);
}

int Disp_DrawArcWithAttr(Workspace* w, const ArcPoints* arc, const DrawAttr* attr, int mode)
{
    if (!arc || !attr)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        Disp_UseDrawColor(w, attr->layer, ctx);
        int32_t width = attr->width;
        // A negative width means the aperture decides: a width of -1 with a row `apWidth` of 250
        // draws at 250. A row with a negative index gives 0. A width of 0 is kept as it is.
        if (width < 0) {
            FlashRow* row = Disp_FindFlashRow(ctx, rows, attr->aperture);
            width = row->index < 0 ? 0 : row->apWidth;
        }
        // The arc is const, so copies of its three points are moved; the radius is passed on
        // unchanged.
        GeomPoint c {arc->cx, arc->cy}, s {arc->sx, arc->sy}, e {arc->ex, arc->ey};
        Disp_DragPoint(ctx->xf, &c);
        Disp_DragPoint(ctx->xf, &s);
        Disp_DragPoint(ctx->xf, &e);
        Disp_DrawArc(ctx, width, c.x, c.y, arc->radius, s.x, s.y, e.x, e.y);
    });
}

int Disp_DrawVertexListWithAttr(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode)
{
    if (!vertices || !attr)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        Disp_UseDrawColor(w, attr->layer, ctx);
        Disp_DrawLineString(ctx, attr, vertices, rows, 0);
    });
}

// Returns 0 without drawing for an item that is not a line; the kind is tested before `item->line`
// is read.
int Disp_DrawVertexNeighbourhood(Workspace* w, const Item* item, const Vertex* vertex, int mode)
{
    if (!item || !vertex || Item_GetKind(item) != kItemLine)
        return 0;
    // The vertex with its neighbours on either side, as one run of the item's attribute.
    const Vertex* previous = nullptr;
    // Stops with `previous` on the vertex before the wanted one, or null when that is the first.
    // `vertex` must belong to this item's list, otherwise the walk ends on the last vertex.
    for (const Vertex* v = Vtx_First(item->line.vertices); v && v != vertex; v = Vtx_Next(v))
        previous = v;
    SList* run = Vtx_NewTempList();
    if (!run)
        return 0;
    // In a line A, B, C, D the vertex C gives the run B, C, D. At an end the missing neighbour is
    // null and skipped, so A gives A, B.
    const Vertex* neighbourhood[3] = {previous, vertex, Vtx_Next(vertex)};
    for (const Vertex* v : neighbourhood) {
        if (v)
            Vtx_AppendTemp(run, v->x, v->y, 1);
    }
    DrawAttr attr {};
    Item_GetDrawAttr(item, &attr);
    int result = Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        Disp_UseDrawColor(w, attr.layer, ctx);
        Disp_DrawLineString(ctx, &attr, run, rows, 0);
    });
    // The run is a temporary list owned here, and the drawing callback uses it by reference, so it
    // is freed only after the pass has returned.
    Vtx_FreeTempList(run);
    return result;
}

int Disp_DrawMarkedRuns(Workspace* w, const Item* item, int mode)
{
    if (!item)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        DrawAttr attr {};
        Item_GetDrawAttr(item, &attr);
        Disp_UseDrawColor(w, attr.layer, ctx);
        Disp_DrawMarkedLineRuns(ctx, item, rows);
    });
}

int Disp_DrawDesignPinEntry(Workspace* w, const Pin* pin, int mode)
{
    if (!pin)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) { Disp_DrawDesignPin(w, pin, ctx); });
}

// `w` is tested before suppressed() reads through it. The mode is needed twice, by the pass and by
// the panel image drawn inside it.
int Disp_DrawPanelItem(Workspace* w, const PanelImage* image, int mode)
{
    if (!w || !image || suppressed(w))
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawPanelImage(w, image, ctx, rows, mode); });
}
