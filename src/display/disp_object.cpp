// The per-kind drawing bodies of single objects inside an open pass: layer objects and voids,
// placed components and their pins, padstacks, nets, net nodes and vias.
#include <initializer_list>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Draws single objects into a pass that is already open: ctx carries the view, the colours and the
// break flag, rows the flash cache. The usual path is to resolve the layer (its pair for a
// mirrored component), test whether it may be drawn, choose the colour and only then draw. Nets
// fan out into objects, vias, nodes and pins, components into pins, nodes, items and NC data; vias
// and padstack pins meet in one padstack routine. List walks test breakFlag before each element,
// so a long drawing can stop between two of them.
constexpr uint8_t kPartMergedData = 1;
constexpr int32_t kPadCrossMinPixels = 8;

bool dragMode(int mode) { return mode == kModeDrag || mode == kModeDragUnclipped; }

// The mask keeps the index within 0 to 7, one switch per editor mode. Without settings, merged
// data counts as hidden.
bool mergedShown(Workspace* w) { return w->settings && w->settings->viewMergedPcb[w->editorMode & 7]; }

bool padstackMarkers(Workspace* w, const DrawCtx* ctx)
{
    return w->settings && w->settings->viewPadstackMarker[w->editorMode & 7] && ctx->fillMode == 1;
}

// One flash at a world point in the flash colour of the layer.
bool flashOn(Workspace* w, const Layer* layer, int32_t index, int32_t x, int32_t y, DrawCtx* ctx, FlashRows* rows)
{
    // A negative index stands for no flash. The colour is set only after both tests pass, so a
    // skipped flash leaves ctx as it was.
    if (index < 0 || !Disp_LayerFlashesDrawable(ctx, layer))
        return false;
    Disp_UseFlashColor(w, layer, ctx);
    return Disp_DrawFlashAt(ctx, index, x, y, rows) != 0;
}

GeomPoint placedPin(const PlacedComp* c, const Pin* pin)
{
    // Pins are stored in the part's own coordinates; the component's placement turns them into
    // board coordinates. The point returned has not been through Disp_DragPoint, which
    // Disp_DrawPinCrossColored applies itself.
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    GeomPoint at {pin->x, pin->y};
    Disp_PlacePoint(&p, &at);
    return at;
}

void drawCompNodes(Workspace* w, const PlacedComp* c, DrawCtx* ctx, FlashRows* rows)
{
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    for (const NetNode* n = Node_First(Comp_GetNodes(c)); n && !ctx->breakFlag; n = Node_Next(n)) {
        // Mirroring moves a node to the paired layer as well as to another place. If there is no
        // pair, the null layer is stopped by the test in flashOn, except in the custom aperture
        // editor, where every layer passes.
        Layer* onLayer = Comp_IsUnmirroredCode(c->mirror) ? n->layer : Layer_GetPairedLayer(w, n->layer);
        GeomPoint at {n->x, n->y};
        Disp_PlacePoint(&p, &at);
        flashOn(w, onLayer, n->aperture, at.x, at.y, ctx, rows);
    }
}

// The component's items on every drawable layer, each layer in its own draw colour.
void drawCompItems(Workspace* w, const PlacedComp* c, DrawCtx* ctx, FlashRows* rows)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l && !ctx->breakFlag; l = l->next) {
        if (!Disp_LayerDrawsDrawable(ctx, l))
            continue;
        // The colour has to be chosen before the call, because Disp_DrawComponentOnLayer is given
        // the layer but no workspace to take colours from.
        Disp_UseDrawColor(w, l, ctx);
        Disp_DrawComponentOnLayer(ctx, c, l, rows);
    }
}

// The part's NC data on every NC layer: drill types, mill types, then stops and messages.
void drawCompNcData(Workspace* w, const PlacedComp* c, DrawCtx* ctx, FlashRows* rows)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l && !ctx->breakFlag; l = l->next) {
        if (Layer_GetType(l) != kLayerTypeNc)
            continue;
        for (int cls : {kNcClassHits, kNcClassPaths, kNcClassMarks}) {
            // Paths are drawn like lines and take the draw colour; hits and marks take the flash
            // colour. The colour is set anew for each class because the classes alternate between
            // the two.
            if (cls == kNcClassPaths)
                Disp_UseDrawColor(w, l, ctx);
            else
                Disp_UseFlashColor(w, l, ctx);
            Disp_DrawPartNcData(ctx, c, cls, l, rows);
        }
    }
}

} // namespace

void Disp_DrawComponentBoxGrey(DrawCtx* ctx, const PlacedComp* c)
{
    // With fixed colours the pen already selected must stay, so the box is drawn with it and no
    // grey pen is made.
    if (ctx->fixedColors) {
        Disp_DrawComponentBox(ctx, c);
        Disp_FlushBatch(ctx->cache, ctx->target);
        return;
    }
    // Lines still waiting in the batch belong to the pen selected so far. They go out first, or
    // they would turn grey too.
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* grey = Gdi_CreatePen(kGdiPsSolid, 1, ctx->outline);
    GdiPen* old = Disp_SelectPenCached(ctx->cache, ctx->target, grey);
    Disp_DrawComponentBox(ctx, c);
    // The box itself may still be batched, so it is flushed while the grey pen is selected. The
    // old pen goes back before the delete, since GDI does not delete a pen that is selected into a
    // DC.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_SelectPenCached(ctx->cache, ctx->target, old);
    Gdi_DeletePen(grey);
}

int Disp_LayerDrawable(const DrawCtx* ctx, const Layer* layer)
{
    // In the custom aperture editor every layer passes, even a null one. Elsewhere a null layer
    // counts as hidden.
    if (ctx->customApertureEditor)
        return 1;
    return layer && layer->state != kLayerHidden;
}

int Disp_LayerFlashesDrawable(const DrawCtx* ctx, const Layer* layer)
{
    if (!Disp_LayerDrawable(ctx, layer))
        return 0;
    // The layer's flash switch matters only when the pass obeys layer switches. Otherwise a layer
    // that is not hidden is enough, so a layer with flashesShown off still shows its flashes.
    return !ctx->obeyLayerSwitches || ctx->customApertureEditor || (layer && layer->flashesShown);
}

int Disp_LayerDrawsDrawable(const DrawCtx* ctx, const Layer* layer)
{
    if (!Disp_LayerDrawable(ctx, layer))
        return 0;
    return !ctx->obeyLayerSwitches || ctx->customApertureEditor || (layer && layer->drawsShown);
}

void Disp_DrawLayerObject(Workspace* w, const Item* item, DrawCtx* ctx, FlashRows* rows)
{
    // The object is passed twice: once as the source of the attributes and once as the shape to
    // draw.
    Disp_DrawVoid(w, item, item, ctx, rows);
}

// The void (or the object itself) in the colours of the polygon's attribute: its span attribute
// when it has one, the clear colour for clear polarity while filling.
void Disp_DrawVoid(Workspace* w, const Item* polygon, const Item* voidItem, DrawCtx* ctx, FlashRows* rows)
{
    if (!polygon || !voidItem)
        return;
    // Layer, polarity and colour come from the polygon even when a void is drawn, so the void's
    // own attributes play no part.
    DrawAttr attr {};
    Item_GetDrawAttr(polygon, &attr);
    if (!Disp_LayerDrawable(ctx, attr.layer))
        return;
    // Clear polarity shows only while filling. In the other fill modes a clear object gets its
    // layer's draw colour and so stays visible as an outline.
    if ((attr.fill & kFillClear) && ctx->fillMode == 1)
        Disp_UseClearColor(ctx);
    else
        Disp_UseDrawColor(w, attr.layer, ctx);
    Disp_DrawItem(ctx, voidItem, rows);
    // Flushing per object sends its lines out in the colour chosen here, before the next object
    // changes it.
    Disp_FlushBatch(ctx->cache, ctx->target);
}

void Disp_DrawPinCrossColored(Workspace* w, int32_t x, int32_t y, DrawCtx* ctx)
{
    GeomPoint p {x, y};
    Disp_DragPoint(ctx->xf, &p);
    if (ctx->cullOn && !Geom_PointInBox(p.x, p.y, ctx->cull))
        return;
    // The setting is a full width in world units, halved as an integer: 25 gives 12. Without
    // settings it is 0 and the mark shrinks to its centre.
    int32_t half = w->settings ? w->settings->pinDisplaySize / 2 : 0;
    GdiPoint c {};
    Disp_WorldToScreen(p.x, p.y, &c, ctx->xf);
    int32_t h = Disp_ScaleLen(half, ctx->xf->xScale);
    // The calls below draw straight to the target and bypass the batch, so waiting lines are sent
    // first to keep the drawing order and their own pen.
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->flashPen);
    GdiPen* old = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    // The null brush keeps the circle hollow, so the data beneath stays visible.
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    GdiPoint across[2] = {{c.x - h, c.y}, {c.x + h, c.y}}, down[2] = {{c.x, c.y - h}, {c.x, c.y + h}};
    Gdi_Polyline(ctx->target, across, 2);
    Gdi_Polyline(ctx->target, down, 2);
    // GDI leaves out the right and bottom edges of an ellipse's box, hence the added 1. With c.x
    // 100 and h 5 the box runs from 95 to 106 and covers pixels 95 to 105, even on both sides of
    // the centre.
    Gdi_Ellipse(ctx->target, c.x - h, c.y - h, c.x + h + 1, c.y + h + 1);
    Gdi_SelectBrush(ctx->target, oldBrush);
    Disp_SelectPenCached(ctx->cache, ctx->target, old);
    Gdi_DeletePen(pen);
    Disp_CountAndPoll(ctx);
}

void Disp_DrawPadstackAt(Workspace* w, int32_t x, int32_t y, const Padstack* padstack, int mirrored, DrawCtx* ctx,
                         FlashRows* rows)
{
    // Row of the last pad drawn. It stays null for a null padstack or when no pad could be drawn,
    // and the pin cross then marks the place instead.
    const FlashRow* found = nullptr;
    for (const PadstackPad* e = padstack ? padstack->firstPad : nullptr; e && !ctx->breakFlag; e = e->next) {
        Layer* layer = e->layer;
        // A layer without a pair keeps its pads on itself when mirrored.
        if (mirrored && layer && layer->paired)
            layer = layer->paired;
        if (e->aperture < 0 || !Disp_LayerFlashesDrawable(ctx, layer))
            continue;
        Disp_UseFlashColor(w, layer, ctx);
        if (Disp_DrawFlashAt(ctx, e->aperture, x, y, rows))
            found = Disp_FindFlashRow(ctx, rows, e->aperture);
        if (found && dragMode(ctx->mode))
            break; // stacked pads drawn by XOR would cancel each other
    }
    if (!found) {
        Disp_DrawPinCrossColored(w, x, y, ctx);
        return;
    }
    // The marker is sized from the last pad drawn, and both sides need at least 8 pixels. A 20 by
    // 12 bitmap gets arms of 10 and 6; a 20 by 7 one gets no marker.
    if (padstackMarkers(w, ctx) && found->bitmapWidth >= kPadCrossMinPixels && found->bitmapHeight >= kPadCrossMinPixels) {
        GeomPoint p {x, y};
        Disp_DragPoint(ctx->xf, &p);
        Disp_DrawPixelCross(ctx, p.x, p.y, found->bitmapWidth / 2, found->bitmapHeight / 2);
    }
}

void Disp_DrawComponentPin(Workspace* w, const PlacedComp* c, const Pin* pin, DrawCtx* ctx, FlashRows* rows)
{
    if (!c || !pin)
        return;
    GeomPoint at = placedPin(c, pin);
    // Kind 2 pins carry a whole padstack, which picks its layers pad by pad. Other kinds are one
    // flash on the layer of the pin's side.
    if (pin->kind == 2) {
        Disp_DrawPadstackAt(w, at.x, at.y, pin->padstack, !Comp_IsUnmirroredCode(c->mirror), ctx, rows);
        return;
    }
    flashOn(w, Pin_GetLayerForSide(w, c, pin), pin->aperture, at.x, at.y, ctx, rows);
}

void Disp_DrawCompItemOnLayer(Workspace* w, const PlacedComp* c, const Item* item, DrawCtx* ctx, FlashRows* rows)
{
    if (!c || !item)
        return;
    // The item serves only to pick the layer. The call below gets the component and that layer,
    // not the item.
    Layer* shown = Comp_IsUnmirroredCode(c->mirror) ? item->layer : Layer_GetPairedLayer(w, item->layer);
    if (!Disp_LayerDrawsDrawable(ctx, shown))
        return;
    Disp_UseDrawColor(w, shown, ctx);
    Disp_DrawComponentOnLayer(ctx, c, shown, rows);
}

void Disp_DrawComponent(Workspace* w, const PlacedComp* c, DrawCtx* ctx, FlashRows* rows)
{
    if (!c)
        return;
    // A component without a part counts as type 0: it is never hidden as merged data and has no NC
    // data drawn.
    uint8_t type = c->part ? c->part->type : 0;
    if (!Disp_MergedPartHidden(ctx, c)) {
        const PinList* pins = Comp_GetPins(c);
        for (const Pin* pin = pins ? pins->first : nullptr; pin && !ctx->breakFlag; pin = pin->next)
            Disp_DrawComponentPin(w, c, pin, ctx, rows);
        drawCompNodes(w, c, ctx, rows);
        drawCompItems(w, c, ctx, rows);
        if (type != 0)
            drawCompNcData(w, c, ctx, rows);
        return;
    }
    // A hidden merged part is reduced to its shapes on the type 6 layer. The grey box stands in
    // when there is no such layer or nothing was drawn on it.
    if (Layer* shapes = Layer_FindType6(w->layers)) {
        Disp_UseDrawColor(w, shapes, ctx);
        // Zeroed so that the test below speaks of this component alone and not of what the pass
        // drew earlier.
        ctx->drawn = 0;
        Disp_DrawComponentOnLayer(ctx, c, shapes, rows);
        Disp_FlushBatch(ctx->cache, ctx->target);
        if (ctx->drawn)
            return;
    }
    Disp_DrawComponentBoxGrey(ctx, c);
}

int Disp_MergedPartHidden(const DrawCtx* ctx, const PlacedComp* c)
{
    return c && c->part && c->part->type == kPartMergedData && !mergedShown(ctx->w) ? 1 : 0;
}

void Disp_DrawNetNode(Workspace* w, const NetNode* node, DrawCtx* ctx, FlashRows* rows)
{
    // A net's node goes out at its stored position and on its own layer; unlike a component's
    // nodes it has no placement or mirroring to apply.
    if (!node || node->aperture < 0 || !Disp_LayerDrawable(ctx, node->layer))
        return;
    Disp_UseFlashColor(w, node->layer, ctx);
    Disp_DrawFlashAt(ctx, node->aperture, node->x, node->y, rows);
}

void Disp_DrawVia(Workspace* w, const Via* via, DrawCtx* ctx, FlashRows* rows)
{
    if (via)
        Disp_DrawPadstackAt(w, via->x, via->y, via->padstack, 0, ctx, rows);
}

void Disp_DrawNet(Workspace* w, const Net* net, DrawCtx* ctx, FlashRows* rows)
{
    if (!net)
        return;
    for (const Item* i = Item_First(net->objects); i && !ctx->breakFlag; i = i->next)
        Disp_DrawLayerObject(w, i, ctx, rows);
    for (const Via* v = Via_First(net->vias); v && !ctx->breakFlag; v = v->next)
        Disp_DrawVia(w, v, ctx, rows);
    for (const NetNode* n = Node_First(net->nodes); n && !ctx->breakFlag; n = Node_Next(n))
        Disp_DrawNetNode(w, n, ctx, rows);
    // Each element holds a pair: aux is the placed component and data is its pin. Both are needed,
    // since the pin's position is relative to the component; an element lacking either is skipped
    // by Disp_DrawComponentPin.
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e && !ctx->breakFlag; e = e->next)
        Disp_DrawComponentPin(w, static_cast<const PlacedComp*>(e->aux), static_cast<const Pin*>(e->data), ctx, rows);
}

void Disp_DrawDesignPin(Workspace* w, const Pin* pin, DrawCtx* ctx)
{
    if (!pin)
        return;
    // A non-zero side picks the type 3 layer and zero the type 0 layer. If that type is missing,
    // the first layer of the list lends its colour.
    Layer* layer = pin->side ? Layer_FindType3(w->layers) : Layer_FindType0(w->layers);
    if (!layer)
        layer = w->layers ? w->layers->head : nullptr;
    Disp_UseFlashColor(w, layer, ctx);
    if (pin->kind == 2) {
        // The cross applies Disp_DragPoint itself, so it gets the stored position; the square
        // below has to do that step on its own.
        Disp_DrawPinCrossColored(w, pin->x, pin->y, ctx);
        return;
    }
    GeomPoint p {pin->x, pin->y};
    Disp_DragPoint(ctx->xf, &p);
    int32_t h = w->settings ? w->settings->pinDisplaySize / 2 : 0;
    // Four corners plus the first one again, which closes the square. A pin at (100, 50) with h 10
    // gives (90, 40), (90, 60), (110, 60), (110, 40) and back to (90, 40).
    GdiPoint q[5];
    Disp_WorldToScreen(p.x - h, p.y - h, &q[0], ctx->xf);
    Disp_WorldToScreen(p.x - h, p.y + h, &q[1], ctx->xf);
    Disp_WorldToScreen(p.x + h, p.y + h, &q[2], ctx->xf);
    Disp_WorldToScreen(p.x + h, p.y - h, &q[3], ctx->xf);
    q[4] = q[0];
    Disp_BatchPolyline(ctx->cache, ctx->target, q, 5);
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_CountAndPoll(ctx);
}
