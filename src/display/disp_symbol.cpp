// Placed symbols and the symbol being edited: items and flashes layer by layer, drills and drill
// sequences as dots, NC data, and the symbol's box.
#include "display/disp_symbol.h"

#include <cmath>
#include <cstdlib>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/internal/disp_order.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Word indexes in a link: the first end's block is words 0 to 5, the second end's 6 to 11, and the
// count follows both.
constexpr int kLinkCountWord = 12;
constexpr int kLinkSecondBlock = 6;

// A workspace without settings counts as not suppressed.
bool suppressed(Workspace* w) { return w->settings && w->settings->suppressGraphics; }

// A symbol point in the world: placed by the instance when there is one, then dragged.
GeomPoint placed(const SymbolInst* inst, GeomPoint p, const DrawCtx* ctx)
{
    // The instance's placement comes first because the drag works on world points; a null instance
    // leaves the point where it lies in the symbol.
    if (inst)
        PnlData_SymbolPointToWorld(inst, &p);
    Disp_DragPoint(ctx->xf, &p);
    return p;
}

// A filled circle of the pixel radius about the world point, in the current pen and brush.
void dotAt(DrawCtx* ctx, GeomPoint at, int32_t radius)
{
    GdiPoint c {};
    Disp_WorldToScreen(at.x, at.y, &c, ctx->xf);
    Disp_FlushBatch(ctx->cache, ctx->target);
    // Radius 0 still gives a box one pixel wide and high.
    Gdi_Ellipse(ctx->target, c.x - radius, c.y - radius, c.x + radius + 1, c.y + radius + 1);
    Disp_CountAndPoll(ctx);
}

// Selects a one-pixel pen and a brush (null unless `filled`) of the colours; undone by restore().
struct PenAndBrush {
    // The pen and the brush are made by select() and deleted by restore(), so every select() needs
    // exactly one restore().
    GdiPen* pen;
    GdiBrush* brush;
    // What was selected before; put back by restore() but not deleted.
    GdiPen* oldPen;
    GdiBrush* oldBrush;
};

// Takes its colours by value, so the pass's colours must be set for the layer before the call;
// changing them later does not alter the selected pen. The flush first sends waiting lines out in
// the old pen.
PenAndBrush select(DrawCtx* ctx, GdiColor penColor, GdiColor brushColor, bool filled)
{
    Disp_FlushBatch(ctx->cache, ctx->target);
    PenAndBrush s {Gdi_CreatePen(kGdiPsSolid, 1, penColor), filled ? Gdi_CreateSolidBrush(brushColor) : nullptr,
                   nullptr, nullptr};
    s.oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, s.pen);
    // Without a brush of its own the stock null brush is selected, so that closed shapes stay
    // hollow instead of taking the caller's brush.
    s.oldBrush = Gdi_SelectBrush(ctx->target, s.brush ? s.brush : Gdi_GetStockBrush(kGdiNullBrush));
    return s;
}

// The order matters: waiting lines go out in this pen, then the old objects return, and only then
// are the new ones deleted, since GDI objects must not be deleted while selected.
void restore(DrawCtx* ctx, const PenAndBrush& s)
{
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_SelectPenCached(ctx->cache, ctx->target, s.oldPen);
    Gdi_SelectBrush(ctx->target, s.oldBrush);
    Gdi_DeletePen(s.pen);
    Gdi_DeleteBrush(s.brush);
}

// Runs `body` with the pass's transform set to the instance's placement. A rotated placement
// marks the transform turned, so that flashes go as turned vectors, not as cached bitmaps.
template <typename Body>
void throughPlacement(DrawCtx* ctx, const SymbolInst* inst, Body body)
{
    Placement p {};
    Disp_SymbolPlacement(inst, &p);
    PlacedView saved {};
    Disp_BeginPlaced(ctx, &p, &saved);
    // The remainder treats whole turns as none: 360 gives 0, and 359.5 gives 0.5.
    double turn = std::fabs(std::remainder(p.angle, 360.0));
    // The angle is kept as a whole number, where 0 means not turned. A turn of 0.4 degrees would
    // be cut to 0, so 1 is stored to mark it as turned. An angle the view already has is left
    // alone.
    if (turn > kImageAngleTolerance && ctx->xf->imageAngle == 0)
        ctx->xf->imageAngle = static_cast<int32_t>(p.angle) ? static_cast<int32_t>(p.angle) : 1;
    body();
    Disp_EndPlaced(ctx, &saved);
}

// Items first, then flashes over them. Each half sets its colour before select(), which reads it
// from the pass. Flashes are filled in every mode, items only in fill mode 1.
void drawSymbolLayer(Workspace* w, const SymbolInst* inst, const Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    Disp_UseDrawColor(w, layer, ctx);
    PenAndBrush draws = select(ctx, ctx->drawPen, ctx->drawBrush, ctx->fillMode == 1);
    Disp_DrawSymbolItems(w, inst, layer, ctx, rows);
    restore(ctx, draws);
    Disp_UseFlashColor(w, layer, ctx);
    PenAndBrush flashes = select(ctx, ctx->flashPen, ctx->flashBrush, true);
    Disp_DrawSymbolNodes(w, inst, layer, ctx, rows);
    restore(ctx, flashes);
}

void drawNcEntry(Workspace* w, const Layer* layer, const SList* elements, DrawCtx* ctx, FlashRows* rows)
{
    for (const NcElement* e = Nc_FirstElement(elements); e && !ctx->breakFlag; e = e->next) {
        // The colour is chosen again for each element, because paths and other kinds can alternate
        // within one entry.
        if (Disp_NcElementClass(e->type) == kNcClassPaths)
            Disp_UseDrawColor(w, layer, ctx);
        else
            Disp_UseFlashColor(w, layer, ctx);
        Disp_DrawNcElementBody(ctx, layer, e, rows);
    }
}

// The instance's NC data layer by layer in the order of the view.
void drawSymbolNcData(Workspace* w, const SymbolInst* inst, const LayerOrderEntry* order, DrawCtx* ctx,
                      FlashRows* rows)
{
    // The view's layers drive the outer loop, so entries are drawn in that order and not in the
    // instance's; an entry whose layer is not in the order is not drawn.
    for (const LayerOrderEntry* o = order; o && !ctx->breakFlag; o = o->next) {
        for (const PartNcEntry* e = inst->ncFirst; e && !ctx->breakFlag; e = e->next) {
            if (e->layer == o->layer)
                drawNcEntry(w, o->layer, e->elements, ctx, rows);
        }
    }
}

Layer* firstLayer(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    return list ? list->head : nullptr;
}

// The symbol layers (the workspace's alternate list), the current layer last.
template <typename Each>
void forSymbolLayers(Workspace* w, DrawCtx* ctx, Each each)
{
    // The current layer is held back from the loop and drawn last, so it lies on top. It does not
    // go through the hidden test the others do.
    Layer* current = w->drawAttr ? w->drawAttr->layer : nullptr;
    for (Layer* l = w->altLayers ? w->altLayers->head : nullptr; l && !ctx->breakFlag; l = l->next) {
        if (l != current && l->state != kLayerHidden)
            each(l);
    }
    if (current && !ctx->breakFlag)
        each(current);
}

// A drill or drill-sequence entry: in mode 0 the drill colour first; the pen and brush of the
// flash colours around the drawing.
template <typename Draw>
void drillEntry(Workspace* w, int mode, Draw draw)
{
    Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) {
        // Has to come before select(), which takes the flash colours from the pass.
        if (mode == kModeDraw)
            Disp_UseDrillLayerColor(w, ctx);
        PenAndBrush s = select(ctx, ctx->flashPen, ctx->flashBrush, ctx->fillMode == 1);
        draw(ctx);
        restore(ctx, s);
    });
}

} // namespace

// Layers are matched by pointer. The break flag is read before each item, so an interrupted pass
// stops between items.
void Disp_DrawItemsOnLayer(DrawCtx* ctx, const SList* items, const Layer* layer, FlashRows* rows)
{
    for (const Item* i = Item_First(items); i && !ctx->breakFlag; i = i->next) {
        if (i->layer == layer)
            Disp_DrawItem(ctx, i, rows);
    }
}

void Disp_DrawNodesOnLayer(DrawCtx* ctx, const SList* nodes, const Layer* layer, FlashRows* rows)
{
    for (const NetNode* n = Node_First(nodes); n && !ctx->breakFlag; n = Node_Next(n)) {
        // Deleted nodes stay in the list and are passed over here.
        if (!Node_IsDeleted(n) && n->layer == layer)
            Disp_DrawFlashAt(ctx, n->aperture, n->x, n->y, rows);
    }
}

// The shift carries the anchor onto the instance's position: an instance at (5000, 3000) with its
// anchor at (200, 100) shifts by (4800, 2900). The subtraction is done in 64 bits and narrowed
// afterwards. With no instance or symbol the placement stays cleared.
void Disp_SymbolPlacement(const SymbolInst* inst, Placement* out)
{
    Disp_ClearPlacement(out);
    if (!inst || !inst->symbol)
        return;
    const SymbolDef* s = inst->symbol;
    *out = Placement {Geom_Narrow(int64_t {inst->x} - s->anchorX), Geom_Narrow(int64_t {inst->y} - s->anchorY),
                      s->anchorX, s->anchorY, inst->rotation, 0};
}

// Opens and closes the placement itself, as Disp_DrawSymbolNodes does, so the two can be called
// one by one with a change of colours between them.
void Disp_DrawSymbolItems(Workspace*, const SymbolInst* inst, const Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    if (!inst || !inst->symbol)
        return;
    throughPlacement(ctx, inst, [&] { Disp_DrawItemsOnLayer(ctx, inst->symbol->graphics, layer, rows); });
}

void Disp_DrawSymbolNodes(Workspace*, const SymbolInst* inst, const Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    if (!inst || !inst->symbol)
        return;
    throughPlacement(ctx, inst, [&] { Disp_DrawNodesOnLayer(ctx, inst->symbol->pads, layer, rows); });
}

// A block of kind 3 with size 800 gives 400; any other kind, or a null block, gives half the
// display size from the settings, or 0 when there are none. Odd sizes round down.
int32_t Disp_SymDrillRadius(Workspace* w, const int32_t* block)
{
    if (block && block[0] == kSymDrillOwnSize)
        return block[1] / 2;
    return w && w->settings ? w->settings->symDrillDisplaySize / 2 : 0;
}

int32_t Disp_SymDrillRadiusPx(Workspace* w, const int32_t* block, const DrawCtx* ctx)
{
    // The horizontal scale serves for both directions, as the dot is a true circle on the screen.
    return Disp_ScaleLen(Disp_SymDrillRadius(w, block), ctx->xf->xScale);
}

void Disp_DrawDrillDot(Workspace* w, const NcSymbolDrill* drill, const SymbolInst* inst, DrawCtx* ctx)
{
    if (drill)
        dotAt(ctx, placed(inst, GeomPoint {drill->x, drill->y}, ctx), Disp_SymDrillRadiusPx(w, drill->words, ctx));
}

// Draws both ends, then the dots between them, then the joining line. The ends may differ in size;
// the dots between take the second end's radius.
void Disp_DrawDrillLink(Workspace* w, const NcDrillSequence* link, const SymbolInst* inst, DrawCtx* ctx)
{
    if (!link)
        return;
    const int32_t* second = link->words + kLinkSecondBlock;
    GeomPoint a = placed(inst, GeomPoint {link->x1, link->y1}, ctx);
    GeomPoint b = placed(inst, GeomPoint {link->x2, link->y2}, ctx);
    int32_t secondPx = Disp_SymDrillRadiusPx(w, second, ctx);
    dotAt(ctx, a, Disp_SymDrillRadiusPx(w, link->words, ctx));
    dotAt(ctx, b, secondPx);
    int64_t n = link->words[kLinkCountWord];
    if (n <= 0) {
        // No count given: as many drills as fit side by side between the two ends.
        int64_t across = 2 * (int64_t {Disp_SymDrillRadius(w, link->words)} + Disp_SymDrillRadius(w, second));
        double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        // Two ends of radius 0 leave nothing to divide by; the count stays 0 and no dots go
        // between.
        n = across > 0 ? static_cast<int64_t>(length / static_cast<double>(across)) : 0;
    }
    // The count works as a number of intervals: 4 between x = 0 and x = 1000 puts dots at 250, 500
    // and 750 beside the two ends, and 1 adds none.
    for (int64_t i = 1; i < n && !ctx->breakFlag; ++i) {
        // a and b are already placed and dragged, so the points between them must not go through
        // placed() again.
        GeomPoint p {Geom_Narrow(a.x + (int64_t {b.x} - a.x) * i / n), Geom_Narrow(a.y + (int64_t {b.y} - a.y) * i / n)};
        dotAt(ctx, p, secondPx);
    }
    GdiPoint line[2];
    Disp_WorldToScreen(a.x, a.y, &line[0], ctx->xf);
    Disp_WorldToScreen(b.x, b.y, &line[1], ctx->xf);
    Disp_BatchPolyline(ctx->cache, ctx->target, line, 2);
    // Sent out at once so that the line is drawn in the caller's pen, before that pen is put back.
    Disp_FlushBatch(ctx->cache, ctx->target);
}

void Disp_DrawSymbolDrills(Workspace* w, const SymbolDef* symbol, const SymbolInst* inst, DrawCtx* ctx)
{
    if (!symbol)
        return;
    // Single drills come first, so the sequences lie over them where they meet.
    for (auto* d = static_cast<const NcSymbolDrill*>(symbol->drillFirst); d && !ctx->breakFlag; d = d->next)
        Disp_DrawDrillDot(w, d, inst, ctx);
    for (auto* s = static_cast<const NcDrillSequence*>(symbol->drillSeqFirst); s && !ctx->breakFlag; s = s->next)
        Disp_DrawDrillLink(w, s, inst, ctx);
}

Box Disp_SymbolBoxAt(const SymbolInst* inst, const ViewXform* xf)
{
    if (!inst || !inst->symbol)
        return Box {0, 0, 0, 0};
    Box b = Sym_GetBox(inst->symbol);
    GeomPoint p {b.xmin, b.ymin}, q {b.xmax, b.ymax};
    PnlData_SymbolPointToWorld(inst, &p);
    PnlData_SymbolPointToWorld(inst, &q);
    Disp_DragPoint(xf, &p);
    Disp_DragPoint(xf, &q);
    // A rotation can swap the corners, so they are ordered again: if (0, 0) stays and (300, 100)
    // goes to (-100, 300), x runs from -100 to 0 and y from 0 to 300. The larger y is the second
    // value and the smaller one the last.
    return Box {std::min(p.x, q.x), std::max(p.y, q.y), std::max(p.x, q.x), std::min(p.y, q.y)};
}

void Disp_DrawSymbolBox(Workspace*, const SymbolInst* inst, DrawCtx* ctx)
{
    if (!inst || !inst->symbol)
        return;
    // The brush colour 0 is not used, because nothing is filled.
    PenAndBrush s = select(ctx, ctx->fixedColors ? ctx->drawPen : ctx->outline, 0, false);
    Disp_DrawWorldBoxOutline(ctx, Disp_SymbolBoxAt(inst, ctx->xf));
    restore(ctx, s);
}

void Disp_UseDrillLayerColor(Workspace* w, DrawCtx* ctx)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* layer = list ? Layer_FindByType(list, kLayerTypeNc) : nullptr;
    if (!layer && w->drawAttr)
        layer = w->drawAttr->layer;
    Disp_UseFlashColor(w, layer ? layer : firstLayer(w), ctx);
}

// A break ends the loops early but still reaches the clean-up: the layer order is freed, and
// lastLayer is put back for the caller.
void Disp_DrawSymbolInstance(Workspace* w, const SymbolInst* inst, DrawCtx* ctx, FlashRows* rows)
{
    if (!w || !inst || !inst->symbol)
        return;
    Disp_FlushBatch(ctx->cache, ctx->target);
    Layer* lastLayer = ctx->lastLayer;
    // This list is owned here. The NC data uses it again below, so it is freed only after that.
    LayerOrderEntry* order = Disp_ReverseLayerOrder(Disp_CollectLayers(w, ctx));
    for (const LayerOrderEntry* o = order; o && !ctx->breakFlag; o = o->next)
        drawSymbolLayer(w, inst, o->layer, ctx, rows);
    // This is the colour the drills take through select() below; NC data sets its own for each
    // element.
    Disp_UseFlashColor(w, firstLayer(w), ctx);
    if (inst->ncFirst) {
        drawSymbolNcData(w, inst, order, ctx, rows);
    } else {
        PenAndBrush s = select(ctx, ctx->flashPen, ctx->flashBrush, ctx->fillMode == 1);
        Disp_DrawSymbolDrills(w, inst->symbol, inst, ctx);
        restore(ctx, s);
    }
    Disp_FreeLayerOrder(order);
    ctx->lastLayer = lastLayer;
    Disp_DrawSymbolBox(w, inst, ctx);
}

// Draws the symbol where it was defined, with no instance to place it. Here the flashes come
// before the items, the reverse of a placed symbol.
void Disp_DrawSymbolOnLayer(Workspace* w, const SymbolDef* symbol, const Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    if (!w || !symbol || !layer)
        return;
    Disp_UseFlashColor(w, layer, ctx);
    if (Layer_GetType(layer) == kLayerTypeNc) {
        PenAndBrush s = select(ctx, ctx->flashPen, ctx->flashBrush, ctx->fillMode == 1);
        Disp_DrawSymbolDrills(w, symbol, nullptr, ctx);
        restore(ctx, s);
        return;
    }
    Disp_DrawNodesOnLayer(ctx, symbol->pads, layer, rows);
    // The waiting flashes go out before the draw colour replaces the flash colour.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_UseDrawColor(w, layer, ctx);
    Disp_DrawItemsOnLayer(ctx, symbol->graphics, layer, rows);
    Disp_FlushBatch(ctx->cache, ctx->target);
}

int Disp_DrawSymbolDef(Workspace* w, const SymbolDef* symbol, int mode, int noBitmaps)
{
    if (!w || !symbol)
        return 0;
    DrawPass pass {};
    // A pass that did not open has nothing to close, so there is no Disp_EndDraw on this way out.
    if (!Disp_BeginDrawEx(w, mode, noBitmaps, &pass))
        return 0;
    DrawCtx* ctx = pass.ctx;
    if (mode == kModePreview)
        ctx->obeyLayerSwitches = 0;
    Box b = Sym_GetBox(symbol);
    PenAndBrush grey = select(ctx, ctx->fixedColors ? ctx->drawPen : ctx->outline, 0, false);
    // The box goes first, so that the layers are drawn over it.
    Disp_DrawWorldBoxOutline(ctx, b);
    restore(ctx, grey);
    forSymbolLayers(w, ctx, [&](Layer* l) { Disp_DrawSymbolOnLayer(w, symbol, l, ctx, pass.rows); });
    // Read before Disp_EndDraw, because the context belongs to the pass.
    int broken = ctx->breakFlag;
    Disp_EndDraw(w, &pass);
    return broken;
}

int Disp_DrawSymbolEditorData(Workspace* w)
{
    // A design without an edited symbol also answers 0, through the null test in
    // Disp_DrawSymbolDef.
    return w && w->design ? Disp_DrawSymbolDef(w, w->design->editSymbol, kModeDraw, 0) : 0;
}

int Disp_DrawSymbolEditorEntry(Workspace* w, const SymbolInst* inst, int mode)
{
    // The suppress setting is tested before a pass is opened, so a suppressed call leaves the
    // target untouched.
    if (!w || !inst || suppressed(w))
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawSymbolInstance(w, inst, ctx, rows); });
}

// The 1 means that there was a drill to draw; it does not tell whether the pass opened or was
// interrupted.
int Disp_DrawDrillDotEntry(Workspace* w, const NcSymbolDrill* drill, int mode)
{
    if (!drill)
        return 0;
    drillEntry(w, mode, [&](DrawCtx* ctx) { Disp_DrawDrillDot(w, drill, nullptr, ctx); });
    return 1;
}

int Disp_DrawDrillLinkEntry(Workspace* w, const NcDrillSequence* link, int mode)
{
    if (!link)
        return 0;
    // The null instance leaves both ends at their own coordinates, moved only by the drag.
    drillEntry(w, mode, [&](DrawCtx* ctx) { Disp_DrawDrillLink(w, link, nullptr, ctx); });
    return 1;
}
