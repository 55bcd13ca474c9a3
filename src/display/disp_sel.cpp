// Drawing of selection lists and selection items, and the single-object entries that open a
// pass of their own.
#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "display/disp_draw.h"
#include "display/disp_fixture.h"
#include "display/disp_flash.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "display/disp_services.h"
#include "display/disp_symbol.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/fixture_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// Turns selection items into drawing calls inside a pass. Disp_DrawSelList applies rules that
// depend on both kind and mode to each item, while Disp_DrawSelItem goes by kind alone; both hand
// the ordinary kinds to Disp_DrawSelItemBody. Fixture figures go to the window without using the
// pass, so batched lines are flushed before they are drawn. What an item's data slots hold depends
// on its kind, so each cast must match the kind just tested.
constexpr int32_t kCmdVertexMove = 220;

// Without settings, graphics count as not suppressed.
bool suppressed(Workspace* w) { return w->settings && w->settings->suppressGraphics; }

bool vertexMoveRunning(Workspace* w) { return w->command && w->command->commandId == kCmdVertexMove; }

// The cast is unchecked: T must be what the item's kind stores in slot i, and a wrong type still
// compiles. The slot may be null, so callers test it or pass it on.
template <typename T>
T* word(const SelItem* item, int i)
{
    return static_cast<T*>(item->data[i]);
}

void useItemColor(Workspace* w, const Item* item, DrawCtx* ctx)
{
    DrawAttr attr {};
    Item_GetDrawAttr(item, &attr);
    Disp_UseDrawColor(w, attr.layer, ctx);
}

// The outline and the voids of a polygon as one-pixel lines.
void polygonOutlineOf(Workspace* w, const Item* polygon, DrawCtx* ctx)
{
    // The poly fields are read only after the kind has been confirmed.
    if (!polygon || Item_GetKind(polygon) != kItemPolygon)
        return;
    useItemColor(w, polygon, ctx);
    auto ring = [ctx](const SList* vertices) {
        // Each ring is converted into the cache's one point buffer, so it must be handed to the
        // batch before the next ring overwrites it. A ring with fewer than two points has no line
        // to show.
        int32_t n = Disp_ListToScreen(ctx, vertices, 0, 0, 0);
        if (n >= 2)
            Disp_BatchPolyline(ctx->cache, ctx->target, ctx->cache->points, n);
    };
    ring(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        ring(v->poly.outline);
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_CountAndPoll(ctx);
}

// The pad of a component pin on the current layer.
void pinPadOnCurrentLayer(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows)
{
    const PlacedComp* c = word<PlacedComp>(item, 0);
    const Pin* pin = word<Pin>(item, 1);
    Layer* layer = w->drawAttr ? w->drawAttr->layer : nullptr;
    if (!c || !pin || !layer || !Disp_LayerFlashesDrawable(ctx, layer))
        return;
    // The aperture is looked up for this component, pin and layer together, so the same pin can
    // show another pad when the current layer changes.
    int32_t index = Pin_PadApertureOnLayerMapped(w, c, pin, layer);
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    GeomPoint at {pin->x, pin->y};
    // A pin is stored relative to its component; the placement turns that into the point on the
    // board where the pad is flashed.
    Disp_PlacePoint(&p, &at);
    Disp_UseFlashColor(w, layer, ctx);
    Disp_DrawFlashAt(ctx, index, at.x, at.y, rows);
}

void vertexBody(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows)
{
    const Item* it = word<Item>(item, 1);
    if (!it)
        return;
    useItemColor(w, it, ctx);
    // Stays null for anything but a polygon, as a line has no outline ring.
    const SList* outline = Item_GetKind(it) == kItemPolygon ? it->poly.outline : nullptr;
    // While vertices are being moved, a selected segment is drawn as a run of vertices, so that
    // the lines joining it to its unmarked neighbours are shown too. Otherwise only segments with
    // both ends marked appear.
    bool asVertex = vertexMoveRunning(w);
    switch (item->kind) {
    case kSelVertex:
        Disp_DrawMarkedLineRuns(ctx, it, rows);
        break;
    case kSelSegment:
        asVertex ? Disp_DrawMarkedLineRuns(ctx, it, rows) : Disp_DrawMarkedLineSegments(ctx, it, rows);
        break;
    case kSelPolyVertex:
        Disp_DrawMarkedPolygonRuns(ctx, it, outline, rows);
        break;
    case kSelPolySegment:
        asVertex ? Disp_DrawMarkedPolygonRuns(ctx, it, outline, rows)
                 : Disp_DrawMarkedPolygonSegments(ctx, it, outline, rows);
        break;
    case kSelVoidVertex:
    case kSelVoidSegment: {
        const Item* v = word<Item>(item, 2);
        // With no void in slot 2, the polygon's own outline serves as the ring.
        const SList* ring = v ? v->poly.outline : outline;
        if (item->kind == kSelVoidVertex || asVertex)
            Disp_DrawMarkedPolygonRuns(ctx, it, ring, rows);
        else
            Disp_DrawMarkedPolygonSegments(ctx, it, ring, rows);
        break;
    }
    default:
        break;
    }
}

// Markers, test points, probes and tool pins: drawn on the window by the fixture drawing, which
// needs no pass. False for any other kind.
bool drawnAsFixtureFigure(Workspace* w, const SelItem* item, int mode)
{
    // True means that the kind is dealt with here, whatever the called function drew, so the
    // caller must not try the body as well.
    switch (item->kind) {
    case 36:
        Disp_DrawEditorMarker(w, word<MarkerPoint>(item, 0), mode);
        return true;
    case 37:
        Disp_DrawTestPoint(w, w->design ? w->design->fixtureConfig : nullptr, word<TestPoint>(item, 0), mode);
        return true;
    case 39:
        Disp_DrawProbe(w, word<TfPin>(item, 0), mode);
        return true;
    case 41:
        Disp_DrawToolPin(w, word<TfPin>(item, 0), mode);
        return true;
    default:
        return false;
    }
}

// The kinds that Disp_DrawSelList and Disp_DrawSelItem draw themselves, not the body.
bool drawnOutsideBody(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows, int mode)
{
    // Fixture figures bypass the batch, so lines collected for earlier items must reach the device
    // first to keep the drawing order.
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (drawnAsFixtureFigure(w, item, mode))
        return true;
    switch (item->kind) {
    case 45:
        // A missing layer or element draws nothing but still answers true, because the body has no
        // case for this kind.
        if (const Layer* layer = word<Layer>(item, 0))
            if (const NcElement* e = word<NcElement>(item, 1)) {
                // Paths in the layer's draw colour, hits and marks in its flash colour.
                if (Disp_NcElementClass(e->type) == kNcClassPaths)
                    Disp_UseDrawColor(w, layer, ctx);
                else
                    Disp_UseFlashColor(w, layer, ctx);
                Disp_DrawNcElementBody(ctx, layer, e, rows);
            }
        return true;
    case 46:
        Disp_DrawNcPoint(ctx, word<Layer>(item, 0), word<NcElement>(item, 1), word<NcPoint>(item, 2), rows);
        return true;
    case 58:
        Disp_DrawPanelImage(w, word<PanelImage>(item, 1), ctx, rows, mode);
        return true;
    default:
        return false;
    }
}

void netTestPoints(Workspace* w, const Net* net, int mode)
{
    const FixtureConfig* config = w->design ? w->design->fixtureConfig : nullptr;
    // A null net gives an empty loop, and without a design the points are drawn with a null
    // configuration.
    for (const TestPoint* t = net ? Tp_First(net->testPoints) : nullptr; t; t = t->next)
        Disp_DrawTestPoint(w, config, t, mode);
}

// One item of a list, by the list's rules for the mode.
void listItem(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows, int mode)
{
    int32_t k = item->kind;
    const Item* it = word<Item>(item, 1);
    if (k == kSelNet) {
        Disp_DrawSelItemBody(w, item, ctx, rows);
        Disp_FlushBatch(ctx->cache, ctx->target);
        netTestPoints(w, word<Net>(item, 0), mode);
    } else if (k == kSelVertex || k == kSelSegment) {
        // Draw mode shows the whole object again, while the other modes touch only the parts next
        // to marked vertices.
        mode == kModeDraw ? Disp_DrawLayerObject(w, it, ctx, rows) : Disp_DrawSelItemBody(w, item, ctx, rows);
    } else if (k >= kSelPolyVertex && k <= kSelVoidSegment) {
        // Drawing and erasing take the whole polygon, highlighting takes one-pixel outlines
        // including the voids, and the remaining modes, dragging among them, take only the marked
        // runs or segments.
        if (mode == kModeDraw || mode == kModeErase)
            Disp_DrawLayerObject(w, it, ctx, rows);
        else if (mode == kModeHighlight)
            polygonOutlineOf(w, it, ctx);
        else
            Disp_DrawSelItemBody(w, item, ctx, rows);
    } else if (k == kSelVoid) {
        // These tests are not exclusive in effect: draw gives the polygon, highlight its outlines,
        // and erase the polygon followed by the void itself. In a drag none of them holds, so a
        // void in a list draws nothing.
        if (mode == kModeDraw || mode == kModeErase)
            Disp_DrawLayerObject(w, it, ctx, rows);
        if (mode == kModeHighlight)
            polygonOutlineOf(w, it, ctx);
        if (mode == kModeErase)
            Disp_DrawSelItemBody(w, item, ctx, rows);
    } else if (!drawnOutsideBody(w, item, ctx, rows, mode)) {
        // Reached only when no special rule and no outside drawer took the item, which keeps it
        // from being drawn twice. Under XOR a second drawing would remove the first.
        Disp_DrawSelItemBody(w, item, ctx, rows);
    }
}

// The running command's line with the current drawing attribute, while it has one.
void runningLineBody(Workspace* w, DrawCtx* ctx, FlashRows* rows)
{
    const SList* line = Disp_Services().runningLine(w);
    // Both the line and a current attribute are needed, since the line's vertices are drawn with
    // that attribute's width and layer.
    if (!line || !w->drawAttr)
        return;
    Disp_UseDrawColor(w, w->drawAttr->layer, ctx);
    Disp_DrawLineString(ctx, w->drawAttr, line, rows, 0);
}

} // namespace

void Disp_DrawSelItemBody(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows)
{
    // The flash rows are not tested here but passed on as they are.
    if (!w || !item || !ctx)
        return;
    switch (item->kind) {
    case kSelObject:
        Disp_DrawLayerObject(w, word<Item>(item, 1), ctx, rows);
        break;
    case 2:
        Disp_DrawDesignPin(w, word<Pin>(item, 1), ctx);
        break;
    case kSelPin:
        Disp_DrawComponentPin(w, word<PlacedComp>(item, 0), word<Pin>(item, 1), ctx, rows);
        break;
    case kSelComponent:
        Disp_DrawComponent(w, word<PlacedComp>(item, 0), ctx, rows);
        break;
    case kSelNet:
        Disp_DrawNet(w, word<Net>(item, 0), ctx, rows);
        break;
    case kSelNode:
        Disp_DrawNetNode(w, word<NetNode>(item, 0), ctx, rows);
        break;
    case kSelVia:
    // Kind 22 keeps its via in slot 1 as well, so both kinds share one drawer.
    case 22:
        Disp_DrawVia(w, word<Via>(item, 1), ctx, rows);
        break;
    case 8:
        runningLineBody(w, ctx, rows);
        break;
    case kSelVertex:
    case kSelSegment:
    case kSelPolyVertex:
    case kSelPolySegment:
    case kSelVoidVertex:
    case kSelVoidSegment:
        vertexBody(w, item, ctx, rows);
        break;
    case kSelVoid:
        Disp_DrawVoid(w, word<Item>(item, 1), word<Item>(item, 2), ctx, rows);
        break;
    case 15:
    // These three kinds hold the component in slot 0 and one of its items in slot 1; the component
    // is needed to place the item.
    case 16:
    case 17:
        Disp_DrawCompItemOnLayer(w, word<PlacedComp>(item, 0), word<Item>(item, 1), ctx, rows);
        break;
    case 19:
        pinPadOnCurrentLayer(w, item, ctx, rows);
        break;
    case 50:
        Disp_DrawSymbolInstance(w, word<SymbolInst>(item, 1), ctx, rows);
        break;
    case 51:
        Disp_UseDrillLayerColor(w, ctx);
        Disp_DrawDrillLink(w, word<NcDrillSequence>(item, 1), nullptr, ctx);
        break;
    case 52:
        Disp_UseDrillLayerColor(w, ctx);
        Disp_DrawDrillDot(w, word<NcSymbolDrill>(item, 1), nullptr, ctx);
        break;
    default:
        break;
    }
    // Runs for unknown kinds too, so no line of this item is still waiting when the caller changes
    // colour or draws directly on the window.
    Disp_FlushBatch(ctx->cache, ctx->target);
}

int Disp_DrawSelList(Workspace* w, const SelList* list, int mode)
{
    if (!w || !list)
        return 0;
    // Tested before the pass opens, so suppressed graphics cost no set-up and leave the window
    // untouched.
    if (suppressed(w))
        return 0;
    DrawPass pass {};
    if (!Disp_BeginDraw(w, mode, &pass))
        return 0;
    // Dragged items appear away from their stored position, so the cull box must grow before the
    // first item is drawn; otherwise an item outside the view that is dragged into it would be
    // left out. The unclipped drag mode does not take this step.
    if (mode == kModeDrag)
        Disp_GrowCullForDrag(w, pass.ctx);
    // A raised break flag ends the list between two items, and the pass is still closed below.
    for (const SelItem* i = list->first; i && !pass.ctx->breakFlag; i = i->next)
        listItem(w, i, pass.ctx, pass.rows, mode);
    return Disp_EndDraw(w, &pass);
}

int Disp_DrawSelItem(Workspace* w, const SelItem* item, int mode)
{
    if (!w || !item)
        return 0;
    // Fixture figures are finished before a pass is opened and answer 1 rather than a pass's
    // result. The same test inside drawnOutsideBody therefore finds nothing on this path; it
    // serves the lists.
    if (drawnAsFixtureFigure(w, item, mode))
        return 1;
    DrawPass pass {};
    if (!Disp_BeginDraw(w, mode, &pass))
        return 0;
    // Unlike in a list, the mode does not change which parts are drawn: a selected vertex in draw
    // mode gives its marked runs here, but the whole object in Disp_DrawSelList.
    if (!drawnOutsideBody(w, item, pass.ctx, pass.rows, mode))
        Disp_DrawSelItemBody(w, item, pass.ctx, pass.rows);
    return Disp_EndDraw(w, &pass);
}
