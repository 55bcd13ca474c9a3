// The layers pass: which layers are drawn and in which order (the active layer last, on top;
// composites in their stacking order with clear members in the alternate colours), the dark
// background of a composite, and each layer's flashes, items and NC data in its own colours.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_fixture.h"
#include "display/disp_outlines.h"
#include "display/disp_palette.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "display/internal/disp_order.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/steprpt.h"
#include "model/via.h"
#include "walk/ext_design.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_blit.h"

namespace {

// The result goes into the entry's used field. A layer without data stays in the list, but
// Disp_DrawLayerOrder passes over it.
int layerHasData(Workspace* w, const Layer* layer)
{
    return Layer_IsReferenced(layer) || Nc_ListHasData(layer->ncElements) || !Layer_IsUnused(w, layer);
}

// Puts a layer at the head of the list, so adding A, B, C gives C, B, A. On failed allocation the
// list is unchanged and the result is false.
bool addEntry(Workspace* w, LayerOrderEntry** order, Layer* layer, int ownColors)
{
    auto* e = static_cast<LayerOrderEntry*>(std::calloc(1, sizeof(LayerOrderEntry)));
    if (!e)
        return false;
    *e = LayerOrderEntry {*order, layer, ownColors, layerHasData(w, layer)};
    *order = e;
    return true;
}

void collectComposite(Workspace* w, DrawCtx* ctx, LayerOrderEntry** order)
{
    Composite* c = Cmpst_GetOrCreate(w->design->composites, w->settings->compositeId);
    bool clearTaken = false;
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next) {
        // An entry without a layer, or one that could not be added, is passed over entirely and so
        // cannot become the background either. Clear members get ownColors 0, which selects the
        // alternate colours when they are drawn.
        if (!e->layer || !addEntry(w, order, e->layer, e->polarity == kCmpstClear ? 0 : 1))
            continue;
        // On a dark composite the first usable entry becomes the background layer. Otherwise the
        // first dark entry gives the alternate colours, and clearTaken keeps later ones from
        // replacing them.
        if (c->background == kCmpstDark && !ctx->backgroundLayer) {
            ctx->backgroundLayer = e->layer;
        } else if (e->polarity == kCmpstDark && !clearTaken) {
            ctx->secondPen = ctx->secondBrush = Disp_PaletteColor(w, e->layer->altColour);
            clearTaken = true;
        }
        // True for the entry just made the background. With dark entries A and B on a dark
        // composite, A becomes the background and gives the alternate colours here, and B changes
        // nothing.
        if (ctx->backgroundLayer == e->layer && !clearTaken) {
            ctx->secondPen = ctx->secondBrush = Disp_PaletteColor(w, e->layer->altColour);
            clearTaken = true;
        }
    }
}

LayerOrderEntry* collectLayers(Workspace* w, DrawCtx* ctx)
{
    LayerOrderEntry* order = nullptr;
    // A composite view takes its layers from the composite alone; the active layer and the
    // negative view play no part in it.
    if (w->settings->compositeView && w->design && w->design->composites) {
        collectComposite(w, ctx, &order);
        return order;
    }
    Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
    // The negative view: the current layer fills the view in its draw colour and its data is cut
    // out of it in the alternate colours, under every other layer.
    Layer* negated = Disp_ActiveLayerNegated(w) ? active : nullptr;
    if (negated) {
        ctx->backgroundLayer = negated;
        ctx->secondPen = ctx->secondBrush = Disp_PaletteColor(w, negated->altColour);
        // Added first, so it ends up at the tail of the list and is drawn first, below the others,
        // once the list is reversed.
        addEntry(w, &order, negated, 0);
    }
    for (Layer* l = Layer_FirstShownOrDim(w); l; l = Layer_NextShownOrDim(l)) {
        // The active layer is held back to be added last. With layers 1, 2, 3 shown and 2 active,
        // the list becomes 2, 3, 1, and reversed it draws 1, 3, 2.
        if (l != active && l != negated)
            addEntry(w, &order, l, 1);
    }
    // The active layer did not come through the loop, so its visibility has to be tested here.
    if (active && active != negated && Layer_IsShownOrDim(active))
        addEntry(w, &order, active, 1);
    return order;
}

// Relinks the entries in place, without allocating. The pointer passed in then names the last
// entry, so the caller must go on with the returned one.
LayerOrderEntry* reverseOrder(LayerOrderEntry* order)
{
    LayerOrderEntry* reversed = nullptr;
    while (order) {
        LayerOrderEntry* next = order->next;
        order->next = reversed;
        reversed = order;
        order = next;
    }
    return reversed;
}

void freeOrder(LayerOrderEntry* order) { Disp_FreeChain(order); }

void fillBackground(DrawCtx* ctx)
{
    if (!ctx->backgroundLayer)
        return;
    GdiBrush* brush = Gdi_CreateSolidBrush(Disp_PaletteColor(ctx->w, ctx->backgroundLayer->altColour));
    int rop = Gdi_SetRop2(ctx->target, kGdiR2CopyPen);
    Box s {};
    Disp_BoxToScreen(&ctx->cull, &s, ctx->xf);
    // A filled rectangle leaves out its right and bottom edges, so both are moved one pixel out: a
    // box from 0 to 799 needs a right edge of 800.
    GdiRect r {s.xmin, s.ymin, Disp_AddClip(s.xmax, 1, ctx->xf), Disp_AddClip(s.ymax, 1, ctx->xf)};
    Gdi_FillRect(ctx->target, &r, brush);
    Gdi_SetRop2(ctx->target, rop);
    Gdi_DeleteBrush(brush);
}

// A via by its padstack's pad entry: a shared pad only on the entry's layer, a pin cross there
// for a padstack without pads on the drawn layers; the designator cross after a pad on it.
void drawGroupedVia(DrawCtx* ctx, const Via* v, Layer* layer, FlashRows* rows)
{
    // A padstack without an entry, or with one that says nothing is to be drawn, leaves the via
    // out on this layer.
    const PadEntry* entry = Disp_FindPadEntry(ctx, v->padstack);
    if (!entry || entry->kind == kPadNothing)
        return;
    bool onEntryLayer = layer == entry->layer;
    if (entry->kind == kPadPinCross) {
        // The cross belongs to the entry's layer only, so a via gets it once and not again on each
        // layer drawn.
        if (onEntryLayer)
            Disp_DrawPinCrossColored(ctx->w, v->x, v->y, ctx);
        return;
    }
    int32_t index = Pstk_PadAperture(v->padstack, layer);
    // A shared pad uses the entry's aperture on the entry's layer and index -1 on the others.
    // Other kinds keep the padstack's own aperture for this layer.
    if (entry->kind == kPadShared)
        index = onEntryLayer ? entry->aperture : -1;
    if (!Disp_DrawFlashAt(ctx, index, v->x, v->y, rows) || !onEntryLayer)
        return;
    // Disp_DrawFlashAt was given the via's own coordinates, but the cross is placed at a point
    // already moved by the drag.
    GeomPoint at {v->x, v->y};
    Disp_DragPoint(ctx->xf, &at);
    Disp_DrawPadCross(ctx, entry, at.x, at.y);
}

void drawViaPads(DrawCtx* ctx, const SList* vias, Layer* layer, FlashRows* rows)
{
    for (const Via* v = Via_First(vias); v && !ctx->breakFlag; v = v->next) {
        // With pad entries set up in the context, vias go by their entry; without them each via
        // simply flashes its padstack's aperture for the layer.
        if (ctx->pads)
            drawGroupedVia(ctx, v, layer, rows);
        else
            Disp_DrawFlashAt(ctx, Pstk_PadAperture(v->padstack, layer), v->x, v->y, rows);
    }
}

// A flash of a step-and-repeat image at every further place of the image, besides its own.
void drawFlashCopies(DrawCtx* ctx, const NetNode* node, FlashRows* rows)
{
    for (const StepRptOffset* o = StepRpt_NextOffset(ctx->w, node->image, nullptr, nullptr, nullptr); o && !ctx->breakFlag;
         o = o->next)
        Disp_DrawFlashAt(ctx, node->aperture, Geom_Narrow(int64_t{node->x} + o->dx),
                         Geom_Narrow(int64_t{node->y} + o->dy), rows);
}

// An item of a step-and-repeat image at every further place of the image, besides its own.
void drawItemCopies(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    for (const StepRptOffset* o = StepRpt_NextOffset(ctx->w, item->tag, nullptr, nullptr, nullptr); o && !ctx->breakFlag;
         o = o->next) {
        // The item is not copied: the view is shifted by (dx, dy), with every other placement
        // value zero, and the same item is drawn again.
        const Placement moved {o->dx, o->dy, 0, 0, 0.0, 0};
        PlacedView saved {};
        Disp_BeginPlaced(ctx, &moved, &saved);
        Disp_DrawItem(ctx, item, rows);
        // Ends the shift before the next offset begins, as each offset counts from the item's own
        // place and must not add to the one before.
        Disp_EndPlaced(ctx, &saved);
    }
}

// Draws the layer's own flashes with their image copies, then free vias, vias of the nets and
// component flashes. Every loop tests breakFlag, so a break ends the whole chain.
void drawLayerFlashes(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    // The layer's switch counts only when the context obeys it, and the custom aperture editor
    // draws regardless of it.
    if (ctx->obeyLayerSwitches && !Layer_GetFlashesShown(layer) && !ctx->customApertureEditor)
        return;
    for (const NodeRef* r = Node_RefFirst(layer->nodeRefs); r && !ctx->breakFlag; r = Node_RefNext(r)) {
        Disp_DrawFlashAt(ctx, r->node->aperture, r->node->x, r->node->y, rows);
        if (r->node->image > 0)
            drawFlashCopies(ctx, r->node, rows);
    }
    DesignData* d = w->design;
    if (!d)
        return;
    drawViaPads(ctx, d->freeVias, layer, rows);
    for (const Net* n = d->nets.head; n && !ctx->breakFlag; n = n->next)
        drawViaPads(ctx, n->vias, layer, rows);
    for (const PlacedComp* c = d->comps.head; c && !ctx->breakFlag; c = c->next) {
        if (!Disp_MergedPartHidden(ctx, c))
            Disp_DrawComponentFlashes(ctx, c, layer, rows);
    }
}

// A merged-data part while merged data is hidden shows on the shape layer only: its items there,
// or its grey extents box when none of them drew anything.
void drawMergedOnShapeLayer(DrawCtx* ctx, const PlacedComp* c, const Layer* layer, FlashRows* rows)
{
    // Cleared first, so that a set flag afterwards can only come from this component;
    // Disp_DrawScreenSegment, for one, sets it.
    ctx->drawn = 0;
    Disp_DrawComponentOnLayer(ctx, c, layer, rows);
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (!ctx->drawn)
        Disp_DrawComponentBoxGrey(ctx, c);
}

void drawLayerItems(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    if (ctx->obeyLayerSwitches && !Layer_GetDrawsShown(layer) && !ctx->customApertureEditor)
        return;
    for (const ItemRef* r = Item_FirstRef(layer->itemRefs); r && !ctx->breakFlag; r = r->next) {
        // Polygons of this type are not drawn as items of the layer. The test stands before the
        // copies, so their step-and-repeat images are left out as well.
        if (Item_GetKind(r->item) == kItemPolygon && r->item->poly.polyType == kPolyType2)
            continue;
        Disp_DrawItem(ctx, r->item, rows);
        if (r->item->tag > 0)
            drawItemCopies(ctx, r->item, rows);
    }
    // Without a design the loop has nothing to walk, and only the layer's own items are drawn.
    for (const PlacedComp* c = w->design ? w->design->comps.head : nullptr; c && !ctx->breakFlag; c = c->next) {
        if (!Disp_MergedPartHidden(ctx, c))
            Disp_DrawComponentOnLayer(ctx, c, layer, rows);
        else if (Layer_GetType(layer) == kLayerTypeBorder)
            drawMergedOnShapeLayer(ctx, c, layer, rows);
    }
}

// Draws one half of the layer's NC data. Paths follow the layer's switch for draws, everything
// else the one for flashes, which matches the colours Disp_DrawLayerData selects for each call.
void drawLayerNc(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows, bool paths)
{
    bool shown = paths ? Layer_GetDrawsShown(layer) : Layer_GetFlashesShown(layer);
    if (ctx->obeyLayerSwitches && !shown)
        return;
    for (const NcElement* e = Nc_FirstBoardElement(layer->ncElements); e && !ctx->breakFlag;
         e = Nc_NextBoardElement(e)) {
        bool mill = Disp_NcElementClass(e->type) == kNcClassPaths;
        // An element is drawn when its class matches the pass, so the two calls with true and
        // false together draw it once.
        if (paths == mill)
            Disp_DrawNcElementBody(ctx, layer, e, rows);
    }
    // NC data of placed components appears on layers of the NC type only.
    if (Layer_GetType(layer) != kLayerTypeNc)
        return;
    for (const PlacedComp* c = w->design ? w->design->comps.head : nullptr; c && !ctx->breakFlag; c = c->next) {
        if (paths) {
            Disp_DrawPartNcData(ctx, c, kNcClassPaths, layer, rows);
        } else {
            Disp_DrawPartNcData(ctx, c, kNcClassHits, layer, rows);
            Disp_DrawPartNcData(ctx, c, kNcClassMarks, layer, rows);
        }
    }
}

// A null pen or brush leaves the current one selected.
void selectPair(DrawCtx* ctx, GdiPen* pen, GdiBrush* brush)
{
    if (pen)
        Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    if (brush)
        Gdi_SelectBrush(ctx->target, brush);
}

// Culling is of no use when the whole visible design lies inside the cull box.
void cullOffWhenAllInside(Workspace* w, DrawCtx* ctx)
{
    Box box {};
    // The test of xmin against xmax rejects an empty box, so culling stays as it was when there is
    // nothing to measure.
    if (Ext_OfVisibleDesign(w, &box) && box.xmin <= box.xmax && Geom_BoxInBox(box, ctx->cull) == 1)
        ctx->cullOn = 0;
}

int drawOrder(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order)
{
    return Disp_DrawLayerOrder(w, ctx, rows, order, Disp_LayerDataDrawer, nullptr);
}

} // namespace

// Draws one layer in four steps: flashes, items, NC paths, then the other NC data. The flash
// colours are selected again for the last step.
void Disp_DrawLayerData(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows, const ColorObjects* objects)
{
    GdiPen* previousPen = Gdi_GetCurrentPen(ctx->target);
    GdiBrush* previousBrush = Gdi_GetCurrentBrush(ctx->target);
    selectPair(ctx, objects->flashPen, objects->flashBrush);
    drawLayerFlashes(w, layer, ctx, rows);
    selectPair(ctx, objects->drawPen, objects->drawBrush);
    drawLayerItems(w, layer, ctx, rows);
    drawLayerNc(w, layer, ctx, rows, true);
    selectPair(ctx, objects->flashPen, objects->flashBrush);
    drawLayerNc(w, layer, ctx, rows, false);
    // What is still batched goes out first. The earlier pen and brush are then selected again, so
    // that the caller can delete the layer's colour objects.
    Disp_FlushBatch(ctx->cache, ctx->target);
    selectPair(ctx, previousPen, previousBrush);
}

// Runs the whole pass on a given device context. Returns non-zero when it was broken off, and 0
// when it finished or had nothing to draw.
int Disp_DrawLayersOn(Workspace* w, GdiDC* dc, int noBitmaps, int picture)
{
    if (!w || !dc)
        return 0;
    DrawCtx ctx;
    ViewXform xf;
    GdiCache cache;
    Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 1, w->settings->fillMode);
    // The hairline is a world width of about two pixels, at least 1: a yScale of 0.01 gives 200.
    // The test on yScale also keeps the division away from zero.
    if (picture && xf.yScale > 0.0)
        ctx.hairline = std::max<int32_t>(1, static_cast<int32_t>(std::lround(2.0 / xf.yScale)));
    cullOffWhenAllInside(w, &ctx);
    LayerOrderEntry* order = collectLayers(w, &ctx);
    if (!order) {
        Disp_FreeDrawContext(&ctx);
        return 0;
    }
    // Bitmaps are used only for an unrotated view, and without them offscreen drawing is switched
    // off too.
    ctx.bitmapsOk = Disp_CanUseBitmaps(w, noBitmaps, dc) && xf.rotation == 0;
    if (!ctx.bitmapsOk)
        ctx.offscreenOk = 0;
    FlashRows rows;
    // The pass hands back the list to use from here on, and that same list goes to
    // Disp_EndOrderPass.
    order = Disp_BeginOrderPass(w, &ctx, &rows, order);
    fillBackground(&ctx);
    Disp_DrawComponentBoxes(w, &ctx, 1);
    int broken = drawOrder(w, &ctx, &rows, order);
    // A broken pass skips the second component boxes, centroids and border, but the order pass and
    // the context are still closed below.
    if (!broken) {
        Disp_DrawComponentBoxes(w, &ctx, 2);
        Disp_DrawCentroids(w, &ctx);
        Disp_DrawBorderBody(w, &ctx);
    }
    Disp_EndOrderPass(w, &ctx, &rows, order);
    Disp_FreeDrawContext(&ctx);
    Disp_DrawFixtureOverlays(w, &ctx);
    // A break still pending counts as broken off even when every layer was drawn.
    if (ctx.poll && Disp_BreakPending(w))
        return 1;
    return broken;
}

int Disp_DrawLayersPass(Workspace* w, int noBitmaps)
{
    // Without a workspace or window the context is null, and Disp_DrawLayersOn then returns 0
    // without drawing.
    GdiDC* dc = (w && w->window) ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    return Disp_DrawLayersOn(w, dc, noBitmaps);
}

int Disp_Redraw(Workspace* w, int noBitmaps)
{
    // The panel editor and the panel NC mode have their own redraw. A null workspace goes on to
    // the layers pass, which returns 0 for it.
    if (w && (w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w)))
        return Disp_RedrawView(w, noBitmaps);
    return Disp_DrawLayersPass(w, noBitmaps);
}

// The list comes back with the layer added last at its head and may be null. Whoever takes it
// releases it with Disp_FreeLayerOrder.
LayerOrderEntry* Disp_CollectLayers(Workspace* w, DrawCtx* ctx) { return collectLayers(w, ctx); }
LayerOrderEntry* Disp_ReverseLayerOrder(LayerOrderEntry* order) { return reverseOrder(order); }
void Disp_FreeLayerOrder(LayerOrderEntry* order) { freeOrder(order); }
void Disp_FillBackgroundLayer(DrawCtx* ctx) { fillBackground(ctx); }
void Disp_CullOffWhenAllInside(Workspace* w, DrawCtx* ctx) { cullOffWhenAllInside(w, ctx); }
int Disp_AddLayerEntry(Workspace* w, LayerOrderEntry** order, Layer* layer, int ownColors)
{
    return addEntry(w, order, layer, ownColors) ? 1 : 0;
}

// Gives Disp_DrawLayerData the signature of a layer drawer, so Disp_DrawLayerOrder can call it.
// The extra data pointer is not used.
void Disp_LayerDataDrawer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects,
                          void*)
{
    Disp_DrawLayerData(w, layer, ctx, rows, objects);
}

// Walks the list from its head and calls the drawer for each layer with data. Colour objects live
// for one layer only, so a drawer must not leave them selected or keep them.
int Disp_DrawLayerOrder(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order, DispLayerDrawer draw,
                        void* data)
{
    for (LayerOrderEntry* e = order; e && !ctx->breakFlag; e = e->next) {
        if (!e->used)
            continue;
        ColorObjects objects {};
        if (e->ownColors)
            Disp_UseLayerColors(e->layer, ctx, &objects);
        else
            Disp_UseAltColors(ctx, &objects);
        draw(w, ctx, e->layer, rows, &objects, data);
        Disp_DeleteColorObjects(ctx, &objects);
        // Wide pens are made in the colours of the layer just drawn, so they are dropped before
        // the next one.
        Disp_FreeWidthPens(ctx->cache);
        ctx->lastLayer = e->layer;
    }
    // Non-zero tells the caller that drawing was stopped, even if that happened during the last
    // layer.
    return ctx->breakFlag;
}
