// Placed components on a layer: their items through the transform's matrix set to the placement
// (and the drag transform, when one is on), their pins and nodes as flashes, their extents box.
#include <cmath>
#include <initializer_list>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_sel.h"
#include "display/internal/disp_order.h"
#include "picking/pick.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// An affine map x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    double a, b, c, d, e, f;
};

void exactCosSin(double degrees, double* cosine, double* sine)
{
    double turns = degrees / 90.0;
    double nearest = std::round(turns);
    if (std::fabs(turns - nearest) * 90.0 < 0.001) {
        static const double cosines[4] = {1, 0, -1, 0}, sines[4] = {0, 1, 0, -1};
        int q = static_cast<int>(std::fmod(std::fmod(nearest, 4.0) + 4.0, 4.0));
        *cosine = cosines[q];
        *sine = sines[q];
        return;
    }
    *cosine = std::cos(degrees * kGeomDegToRad);
    *sine = std::sin(degrees * kGeomDegToRad);
}

// Mirror (1 negates y, 2 negates x) and rotate about (cx, cy), then move by (dx, dy).
Affine placementMap(double cx, double cy, double angle, int mirror, double dx, double dy)
{
    double cs = 1, sn = 0;
    exactCosSin(angle, &cs, &sn);
    double mx = mirror == 2 ? -1.0 : 1.0, my = mirror == 1 ? -1.0 : 1.0;
    Affine m {cs * mx, -sn * my, 0, sn * mx, cs * my, 0};
    m.c = cx + dx - (m.a * cx + m.b * cy);
    m.f = cy + dy - (m.d * cx + m.e * cy);
    return m;
}

Affine compose(const Affine& outer, const Affine& inner)
{
    return Affine {outer.a * inner.a + outer.b * inner.d, outer.a * inner.b + outer.b * inner.e,
                   outer.a * inner.c + outer.b * inner.f + outer.c, outer.d * inner.a + outer.e * inner.d,
                   outer.d * inner.b + outer.e * inner.e, outer.d * inner.c + outer.e * inner.f + outer.f};
}

bool mirrors(int mirror) { return mirror == 1 || mirror == 2; }

bool skipsItem(const Item* item, const Layer* layer)
{
    if (item->layer != layer)
        return true;
    int kind = Item_GetKind(item);
    if (kind == kItemLine && Layer_GetType(layer) == kLayerTypeNc)
        return true;
    return kind == kItemRect || (kind == kItemPolygon && item->poly.polyType == kPolyType2);
}

void drawPlacedList(DrawCtx* ctx, const SList* items, const Layer* layer, FlashRows* rows)
{
    for (const Item* item = Item_First(items); item && !ctx->breakFlag; item = item->next) {
        if (!skipsItem(item, layer))
            Disp_DrawItem(ctx, item, rows);
    }
}

// A padstack pin while the pass groups padstacks: its pad only where its entry says (every layer
// for pads that differ, else the entry's layer, the second one for a mirrored component) with the
// designator cross there; a pin cross where the padstack has no pad on a drawn layer.
void drawGroupedPin(DrawCtx* ctx, const Pin* pin, int32_t index, const Layer* layer, bool mirrored, GeomPoint at,
                    FlashRows* rows)
{
    const PadEntry* entry = Disp_FindPadEntry(ctx, pin->padstack);
    if (!entry)
        return;
    bool onEntryLayer = layer == (mirrored ? entry->secondLayer : entry->layer);
    if (index < 0) {
        if (entry->kind == kPadPinCross && layer == entry->layer)
            Disp_DrawPinCrossColored(ctx->w, at.x, at.y, ctx);
        return;
    }
    if (entry->kind != kPadPerLayer && !onEntryLayer)
        return;
    if (!Disp_DrawFlashAt(ctx, index, at.x, at.y, rows) || !onEntryLayer)
        return;
    Disp_DragPoint(ctx->xf, &at);
    Disp_DrawPadCross(ctx, entry, at.x, at.y);
}

// The pads of one pin list on the layer (looked up on the paired layer for a mirrored component).
void drawPinPads(DrawCtx* ctx, const PlacedComp* c, const Placement& p, const PinList* pins, Layer* layer,
                 FlashRows* rows)
{
    bool mirrored = !Comp_IsUnmirroredCode(c->mirror);
    for (const Pin* pin = pins ? pins->first : nullptr; pin && !ctx->breakFlag; pin = pin->next) {
        int32_t index = Pin_PadApertureOnLayerMapped(ctx->w, c, pin, layer);
        GeomPoint at {pin->x, pin->y};
        Disp_PlacePoint(&p, &at);
        if (pin->kind == 2 && ctx->pads)
            drawGroupedPin(ctx, pin, index, layer, mirrored, at, rows);
        else if (index >= 0)
            Disp_DrawFlashAt(ctx, index, at.x, at.y, rows);
    }
}

} // namespace

void Disp_BeginPlaced(DrawCtx* ctx, const Placement* p, PlacedView* saved)
{
    int mirror = Comp_IsUnmirroredCode(p->mirror) ? 0 : p->mirror;
    Affine m = placementMap(p->ax, p->ay, p->angle, mirror, p->dx, p->dy);
    bool swap = mirrors(mirror);
    ViewXform* xf = ctx->xf;
    if (xf->dragOn) {
        m = compose(placementMap(xf->dragCx, xf->dragCy, xf->dragAngle, xf->dragMirror, xf->dragDx, xf->dragDy), m);
        swap = swap != mirrors(xf->dragMirror);
    }
    saved->xf = *xf;
    saved->cullOn = ctx->cullOn;
    saved->arcSwap = ctx->arcSwap;
    XfMatrix placed {{{m.a, m.b, m.c}, {m.d, m.e, m.f}, {0, 0, 1}}};
    // Inside a turned panel image the image's matrix stays applied after the placement.
    if (xf->matrixOn)
        XfMatrix_Multiply(&placed, &saved->xf.matrix);
    xf->matrix = placed;
    xf->matrixOn = 1;
    xf->dragOn = 0;
    ctx->cullOn = 0;
    ctx->arcSwap = (swap != (ctx->arcSwap != 0)) ? 1 : 0;
}

void Disp_EndPlaced(DrawCtx* ctx, const PlacedView* saved)
{
    *ctx->xf = saved->xf;
    ctx->cullOn = saved->cullOn;
    ctx->arcSwap = saved->arcSwap;
}

void Disp_DrawComponentOnLayer(DrawCtx* ctx, const PlacedComp* c, const Layer* layer, FlashRows* rows)
{
    if (!c || !layer)
        return;
    Box extents {};
    Comp_Extents(&extents, ctx->w, c);
    if (ctx->cullOn && !Geom_BoxesOverlap(extents, ctx->cull))
        return;
    const Layer* onLayer = Comp_IsUnmirroredCode(c->mirror) ? layer : Layer_GetPairedLayer(ctx->w, const_cast<Layer*>(layer));
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    PlacedView saved {};
    Disp_BeginPlaced(ctx, &p, &saved);
    drawPlacedList(ctx, Comp_GetItems(c), onLayer, rows);
    drawPlacedList(ctx, Comp_GetRefdesTexts(c), onLayer, rows);
    drawPlacedList(ctx, Comp_GetDevnameTexts(c), onLayer, rows);
    Disp_EndPlaced(ctx, &saved);
}

void Disp_DrawComponentFlashes(DrawCtx* ctx, const PlacedComp* c, Layer* layer, FlashRows* rows)
{
    if (!c || !layer)
        return;
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    // The part's mechanical pins are looked up on the same layer as its ordinary pins, as the pad
    // walks of the plots do: a mounting pad shows on the side it is plotted on.
    for (const PinList* pins : {Comp_GetPins(c), Comp_GetMechPins(c)})
        drawPinPads(ctx, c, p, pins, layer, rows);
    Layer* nodeLayer = Comp_IsUnmirroredCode(c->mirror) ? layer : Layer_GetPairedLayer(ctx->w, layer);
    for (const NetNode* n = Node_First(Comp_GetNodes(c)); n && !ctx->breakFlag; n = Node_Next(n)) {
        if (n->layer != nodeLayer)
            continue;
        GeomPoint at {n->x, n->y};
        Disp_PlacePoint(&p, &at);
        Disp_DrawFlashAt(ctx, n->aperture, at.x, at.y, rows);
    }
}

void Disp_DrawComponentBox(DrawCtx* ctx, const PlacedComp* c)
{
    // A component of a shared part has no pins or items of its own: its part's box, placed.
    Box b = Pick_ComponentExtents(ctx->w, c);
    Disp_DrawWorldBoxOutline(ctx, b);
}
