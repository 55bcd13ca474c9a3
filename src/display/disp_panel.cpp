// The Panel editor's layers: the board once per step image, the panel's own items, nodes, symbol
// instances and NC data, and the grey outlines of images and symbols.
#include "display/disp_panel.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_pass.h"
#include "display/disp_symbol.h"
#include "platform/gdi/gdi_draw.h"
#include "display/internal/disp_order.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_vent_extra.h"

namespace {

constexpr GdiColor kPanelGrey = 0x808080;

// Selects a pen and brush for what follows; a null one leaves the current selection. Lines still
// waiting in the batch are drawn first, otherwise they would come out in the new pen.
void selectPair(DrawCtx* ctx, GdiPen* pen, GdiBrush* brush)
{
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (pen)
        Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    if (brush)
        Gdi_SelectBrush(ctx->target, brush);
}

// The clear vent's pattern over its area, in the pass's clear pen and brush.
void drawCleared(Workspace* w, DrawCtx* ctx, PanelContext* panel, VentPattern* v, FlashRows* rows)
{
    // The list is built for this call and belongs to it; it is freed at the end of the function.
    SList* extra = Pnl_VentPatternExtraItems(w, panel, v);
    if (!extra)
        return;
    // The pattern's lines and dots take their pens and brushes from the pass's colours.
    const GdiColor saved[4] = {ctx->drawPen, ctx->drawBrush, ctx->flashPen, ctx->flashBrush};
    ctx->drawPen = ctx->flashPen = ctx->clearPen;
    ctx->drawBrush = ctx->flashBrush = ctx->clearBrush;
    // The pens kept by width were made in the previous colours. Dropping them here makes wide
    // lines take the clear colour, and dropping them again below keeps clear-coloured pens out of
    // later drawing.
    Disp_FreeWidthPens(ctx->cache);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->clearPen);
    GdiBrush* brush = Gdi_CreateSolidBrush(ctx->clearBrush);
    GdiPen* previousPen = Gdi_GetCurrentPen(ctx->target);
    GdiBrush* previousBrush = Gdi_GetCurrentBrush(ctx->target);
    selectPair(ctx, pen, brush);
    for (const Item* item = Item_First(extra); item && !ctx->breakFlag; item = item->next)
        Disp_DrawItem(ctx, item, rows);
    // The earlier objects go back in before the deletes, because GDI objects must not be deleted
    // while selected. The flush inside selectPair also draws any batched lines while their pen
    // still exists.
    selectPair(ctx, previousPen, previousBrush);
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
    Disp_FreeWidthPens(ctx->cache);
    ctx->drawPen = saved[0], ctx->drawBrush = saved[1], ctx->flashPen = saved[2], ctx->flashBrush = saved[3];
    Item_FreeList(extra);
}

// The vents on the layer, in the pass's draw pen and brush: each pattern's vent items (its free
// area, the images and symbols already left out), then its second list in the clear colours: the
// pattern cleared out of a clear vent's area (a dark vent has none), then its outline lines.
void drawVents(Workspace* w, DrawCtx* ctx, const Layer* layer, FlashRows* rows)
{
    // Culling is off for the whole vent walk and restored afterwards, so the items that follow on
    // the layer are culled as before.
    int32_t savedCull = ctx->cullOn;
    ctx->cullOn = 0;
    PanelContext* panel = Pnl_Of(w);
    for (VentPattern* v = Pnl_GetFirstVentPattern(panel); v && !ctx->breakFlag; v = v->next) {
        if (!Vent_HasLayer(v, layer))
            continue;
        for (const Item* item = Item_First(v->ventItems); item && !ctx->breakFlag; item = item->next)
            Disp_DrawItem(ctx, item, rows);
        // The clearing runs between the fill and the outline, so it cannot wipe out outline lines.
        // A clear vent without fill items has nothing to clear and skips it.
        if (Vent_IsClear(v) && Item_First(v->ventItems))
            drawCleared(w, ctx, panel, v, rows);
        for (const Item* item = Item_First(v->outlineItems); item && !ctx->breakFlag; item = item->next)
            Disp_DrawItem(ctx, item, rows);
    }
    ctx->cullOn = savedCull;
}

// The placement's transform: shifted by the offset, or through the image's matrix when turned.
void placeTransform(Workspace* w, const ImagePlacement* p, const ViewXform& pass, ViewXform* out)
{
    *out = pass;
    // A placement without an image counts as unturned and is simply shifted.
    double angle = p->image ? p->image->angle : 0.0;
    // The absolute value makes negative turns count too: 0.0005 degrees is shifted, -90 goes
    // through the matrix. In the matrix case dx and dy are not used.
    if (std::fabs(angle) > kImageAngleTolerance) {
        out->matrixOn = 1;
        out->matrix = Pnl_ImageMatrix(w, p->image);
        // The fraction is cut off here: 45.7 becomes 45. The matrix is obtained from the image
        // itself, not from this value.
        out->imageAngle = static_cast<int32_t>(angle);
    } else {
        // Moving the view one way moves the board the other: with dx = 1000, a view position of
        // 5000 becomes 4000, and the board appears 1000 units further along x. The subtraction is
        // done in 64 bits, so it cannot overflow before being narrowed.
        out->viewCx = Geom_Narrow(int64_t {out->viewCx} - p->dx);
        out->viewCy = Geom_Narrow(int64_t {out->viewCy} - p->dy);
    }
}

} // namespace

ImageGroup* Disp_NewImageGroup()
{
    auto* g = static_cast<ImageGroup*>(std::calloc(1, sizeof(ImageGroup)));
    if (g)
        g->box = kGeomEmptyBox;
    return g;
}

// The largest width and height are taken before the cull test, so they include images that get no
// placement. A result of 1 may still come with an empty placement list, when all images lie
// outside the cull box.
int Disp_CollectPanelImages(Workspace* w, int32_t* largestWidth, int32_t* largestHeight, ImageGroup** groups,
                            const DrawCtx* ctx)
{
    *largestWidth = *largestHeight = 0;
    const PanelImage* first = Pnl_GetFirstImage(Pnl_Of(w));
    ImageGroup* g = first ? Disp_NewImageGroup() : nullptr;
    if (!g)
        return 0;
    // The group is linked in before its placements are made. If memory runs out halfway, the
    // function returns 0 with a partly filled group in *groups, so the caller must free the groups
    // whatever the result.
    g->box = first->box;
    g->next = *groups;
    *groups = g;
    for (const PanelImage* i = first; i; i = i->next) {
        *largestWidth = std::max<int32_t>(*largestWidth, Geom_Narrow(int64_t {i->box.xmax} - i->box.xmin));
        *largestHeight = std::max<int32_t>(*largestHeight, Geom_Narrow(int64_t {i->box.ymax} - i->box.ymin));
        // What the image covers: its placed border and, once it has them, the placed extents it
        // stands for (the border alone is a point for a design without one).
        const bool extents = i->bbox.xmax > i->bbox.xmin || i->bbox.ymax > i->bbox.ymin;
        if (ctx->cullOn && !Geom_BoxesOverlap(i->box, ctx->cull) &&
            !(extents && Geom_BoxesOverlap(i->panelBox, ctx->cull)))
            continue;
        // Zeroed memory leaves the next pointer null, so the placement can be appended at the tail
        // and the images are drawn in panel order.
        auto* p = static_cast<ImagePlacement*>(std::calloc(1, sizeof(ImagePlacement)));
        if (!p)
            return 0;
        const GeomPoint shift = Pnl_ImageLocRelative(w, i);
        p->dx = shift.x;
        p->dy = shift.y;
        p->image = i;
        (g->last ? g->last->next : g->first) = p;
        g->last = p;
    }
    return 1;
}

ImagePlacement* Disp_FindImageGroup(int32_t key, ImageGroup* groups)
{
    // One group a pass: key 0 is the only one there is.
    return (key == 0 && groups) ? groups->first : nullptr;
}

void Disp_FreeImageGroups(ImageGroup* groups)
{
    while (groups) {
        ImageGroup* next = groups->next;
        for (ImagePlacement* p = groups->first; p;) {
            ImagePlacement* n = p->next;
            std::free(p);
            p = n;
        }
        // The memory DC gets back the bitmap it held before, so the group's own bitmap is no
        // longer selected when it is deleted.
        if (groups->image.dc) {
            Gdi_SelectBitmap(groups->image.dc, groups->image.held);
            Gdi_DeleteDC(groups->image.dc);
        }
        Gdi_DeleteBitmap(groups->image.bitmap);
        std::free(groups);
        groups = next;
    }
}

void Disp_DrawPanelImagesOfLayer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows,
                                 const ColorObjects* objects, ImageGroup* groups)
{
    int32_t savedCull = ctx->cullOn;
    ViewXform* savedXf = ctx->xf;
    ViewXform local {};
    // The cull box is in panel coordinates, while the board's data is tested at its unmoved
    // position. With a shift of 5000 and a view of 5000 to 6000, an item at 100 shows at 5100 but
    // would be culled.
    ctx->cullOn = 0;
    ctx->xf = &local;
    for (const ImagePlacement* p = Disp_FindImageGroup(0, groups); p && !ctx->breakFlag; p = p->next) {
        // Each placement starts again from the saved transform, so the shifts do not add up from
        // image to image.
        placeTransform(w, p, *savedXf, &local);
        Disp_DrawLayerData(w, layer, ctx, rows, objects);
    }
    // The context points at a local transform during the loop; it must be pointed back before this
    // function returns.
    ctx->xf = savedXf;
    ctx->cullOn = savedCull;
}

void Disp_DrawPanelNcLayer(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows)
{
    ColorObjects objects {};
    Disp_UseLayerColors(layer, ctx, &objects);
    GdiPen* previousPen = Gdi_GetCurrentPen(ctx->target);
    GdiBrush* previousBrush = Gdi_GetCurrentBrush(ctx->target);
    // Without obeyLayerSwitches both kinds are drawn whatever the layer's switches say.
    bool draws = !ctx->obeyLayerSwitches || Layer_GetDrawsShown(layer);
    bool flashes = !ctx->obeyLayerSwitches || Layer_GetFlashesShown(layer);
    for (const NcElement* e = Nc_FirstPanelElement(layer->ncElements); e && !ctx->breakFlag;
         e = Nc_NextPanelElement(e)) {
        // Elements fall into two groups: paths follow the draws switch and use the draw pen and
        // brush, everything else follows the flashes switch and uses the flash pair.
        bool path = Disp_NcElementClass(e->type) == kNcClassPaths;
        if (path ? !draws : !flashes)
            continue;
        if (path)
            selectPair(ctx, objects.drawPen, objects.drawBrush);
        else
            selectPair(ctx, objects.flashPen, objects.flashBrush);
        Disp_DrawNcElementBody(ctx, layer, e, rows);
    }
    // The layer's objects must be deselected before they are deleted.
    selectPair(ctx, previousPen, previousBrush);
    Disp_DeleteColorObjects(ctx, &objects);
    (void)w;
}

void Disp_DrawPanelLayer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects)
{
    if (!Pnl_Of(w) || !layer)
        return;
    // An NC layer does not use the caller's objects: Disp_DrawPanelNcLayer makes and deletes its
    // own from the layer's colours, so `objects` matters for the other layer types alone.
    if (Layer_GetType(layer) == kLayerTypeNc) {
        Disp_DrawPanelNcLayer(w, layer, ctx, rows);
        return;
    }
    GdiPen* previousPen = Gdi_GetCurrentPen(ctx->target);
    GdiBrush* previousBrush = Gdi_GetCurrentBrush(ctx->target);
    selectPair(ctx, objects->drawPen, objects->drawBrush);
    drawVents(w, ctx, layer, rows);
    Disp_DrawItemsOnLayer(ctx, Pnl_GetItemList(w), layer, rows);
    for (const SymbolInst* s = Pnl_GetFirstSymbolInst(Pnl_Of(w)); s && !ctx->breakFlag; s = s->next)
        Disp_DrawSymbolItems(w, s, layer, ctx, rows);
    // The symbol instances are walked twice, once for items and once for nodes, so the pen and
    // brush change once per layer instead of once per symbol, and nodes land on top of items.
    selectPair(ctx, objects->flashPen, objects->flashBrush);
    Disp_DrawNodesOnLayer(ctx, Pnl_GetNodeList(w), layer, rows);
    for (const SymbolInst* s = Pnl_GetFirstSymbolInst(Pnl_Of(w)); s && !ctx->breakFlag; s = s->next)
        Disp_DrawSymbolNodes(w, s, layer, ctx, rows);
    selectPair(ctx, previousPen, previousBrush);
}

namespace {

// The image's outline placed on the panel: the board's border, or the extents the image stands
// for when the board has none (its placed border box is then a point).
void drawImageOutline(Workspace* w, DrawCtx* ctx, const PanelImage* image)
{
    // The outline list belongs to this function. There is no early return, so it is freed even
    // when nothing is drawn.
    SList* outline = Pnl_ImageOutline(w, image, 1);
    const int32_t n = Vtx_ListCount(outline);
    Box box = kGeomEmptyBox;
    // Fewer than three corners enclose no area; such an outline is neither measured nor drawn.
    if (n >= 3)
        Vtx_ListExtents(&box, outline, nullptr);
    if (n >= 3 && !(ctx->cullOn && !Geom_BoxesOverlap(box, ctx->cull))) {
        std::vector<GdiPoint> points;
        points.reserve(static_cast<size_t>(n));
        for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
            GdiPoint q;
            Disp_WorldToScreen(v->x, v->y, &q, ctx->xf);
            points.push_back(q);
        }
        // The polygon goes straight to the device, so lines batched earlier are drawn first to
        // stay beneath it.
        Disp_FlushBatch(ctx->cache, ctx->target);
        Gdi_Polygon(ctx->target, points.data(), static_cast<int>(points.size()));
        Disp_CountAndPoll(ctx);
    }
    Vtx_FreeList(outline, 1);
}

// Image outlines, filled with a solid brush of the pen's colour (the pen black on a two-colour
// device); `image` null: every image of the panel.
void drawImageOutlines(Workspace* w, DrawCtx* ctx, const PanelImage* image, GdiColor color)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->mono && !ctx->fixedColors ? kGdiBlack : color);
    GdiBrush* brush = Gdi_CreateSolidBrush(color);
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* previousPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    GdiBrush* previousBrush = Gdi_SelectBrush(ctx->target, brush);
    // With an image given, the step expression yields null after the first turn, so the loop body
    // runs once; with null it follows the panel's list.
    for (const PanelImage* i = image ? image : Pnl_GetFirstImage(Pnl_Of(w)); i && !ctx->breakFlag;
         i = image ? nullptr : i->next)
        drawImageOutline(w, ctx, i);
    // Pending output is finished while the local pen is still selected, before that pen is
    // replaced and deleted.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_SelectPenCached(ctx->cache, ctx->target, previousPen);
    Gdi_SelectBrush(ctx->target, previousBrush);
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
}

// The used layers of the order in the mode's colours, when the mode fixes them.
void drawLayersInModeColours(Workspace* w, DrawCtx* ctx, const LayerOrderEntry* order, FlashRows* rows)
{
    // The pen and brush already selected serve as both the draw and the flash pair, so lines and
    // flashes alike take the mode's colour. They are borrowed from the caller and not deleted
    // here.
    ColorObjects held {Gdi_GetCurrentPen(ctx->target), Gdi_GetCurrentBrush(ctx->target),
                       Gdi_GetCurrentPen(ctx->target), Gdi_GetCurrentBrush(ctx->target)};
    for (const LayerOrderEntry* e = order; e && !ctx->breakFlag; e = e->next) {
        if (!e->used)
            continue;
        Disp_DrawLayerData(w, e->layer, ctx, rows, &held);
        Disp_FreeWidthPens(ctx->cache);
    }
}

} // namespace

void Disp_DrawPanelImageOutlines(Workspace* w, DrawCtx* ctx, FlashRows*)
{
    drawImageOutlines(w, ctx, nullptr, kPanelGrey);
}

void Disp_DrawPanelImage(Workspace* w, const PanelImage* image, DrawCtx* ctx, FlashRows* rows, int mode)
{
    const PanelImage* first = Pnl_GetFirstImage(Pnl_Of(w));
    if (!w || !image || !first || !ctx)
        return;
    // With the circuit images off for this editor mode, the outline stands in for the board and no
    // layer is collected.
    if (!w->settings->viewDetail[w->editorMode]) {
        // These four modes take the context's draw pen colour; any other mode gives grey.
        bool modeColour = mode == kModeDrag || mode == kModeHighlight || mode == kModeErase || mode == kModeDragUnclipped;
        drawImageOutlines(w, ctx, image, modeColour ? ctx->drawPen : kPanelGrey);
        return;
    }
    // The board drawn where the image puts it: moved by the image, or through its matrix when
    // turned, as in the view.
    const GeomPoint shift = Pnl_ImageLocRelative(w, image);
    // A placement on the stack, in no group, lets a single image use the same transform as the
    // images of a full pass.
    ImagePlacement p {nullptr, shift.x, shift.y, image};
    LayerOrderEntry* order = Disp_ReverseLayerOrder(Disp_CollectLayers(w, ctx));
    ViewXform* savedXf = ctx->xf;
    int32_t savedCull = ctx->cullOn;
    ViewXform local {};
    placeTransform(w, &p, *savedXf, &local);
    ctx->xf = &local;
    ctx->cullOn = 0;
    // Fixed colours mean the mode decides the look, so each layer is drawn in the objects selected
    // now. Otherwise the layer order drawer runs with the layers' own colours.
    if (ctx->fixedColors) {
        drawLayersInModeColours(w, ctx, order, rows);
    } else {
        Layer* lastLayer = ctx->lastLayer;
        Disp_DrawLayerOrder(w, ctx, rows, order, Disp_LayerDataDrawer, nullptr);
        // The nested run over the layers may move the context's last layer; the caller's value is
        // put back so that its own pass is not disturbed.
        ctx->lastLayer = lastLayer;
    }
    ctx->xf = savedXf;
    ctx->cullOn = savedCull;
    Disp_FreeLayerOrder(order);
}

void Disp_DrawPanelSymbolBoxes(Workspace* w, DrawCtx* ctx)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->mono ? kGdiBlack : kPanelGrey);
    GdiPen* previousPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    // The null brush keeps the boxes hollow. It is a stock object, so it is not deleted at the
    // end, unlike the pen.
    GdiBrush* previousBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    for (const SymbolInst* s = Pnl_GetFirstSymbolInst(Pnl_Of(w)); s && !ctx->breakFlag; s = s->next) {
        Disp_DrawWorldBoxOutline(ctx, Disp_SymbolBoxAt(s, ctx->xf));
    }
    // The outlines are batched, so they must reach the device before their pen is swapped out and
    // deleted.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_SelectPenCached(ctx->cache, ctx->target, previousPen);
    Gdi_SelectBrush(ctx->target, previousBrush);
    Gdi_DeletePen(pen);
}

// The panel's own data is drawn first and the board images over it.
void Disp_DrawPanelLayerWith(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects)
{
    Disp_DrawPanelLayer(w, ctx, layer, rows, objects);
    ImageGroup* groups = nullptr;
    int32_t largestWidth = 0, largestHeight = 0;
    if (w->settings->viewDetail[w->editorMode] &&
        Disp_CollectPanelImages(w, &largestWidth, &largestHeight, &groups, ctx))
        Disp_DrawPanelImagesOfLayer(w, ctx, layer, rows, objects, groups);
    // Runs on all paths: the list is null when the images are off, and may hold a partial group
    // when collecting failed.
    Disp_FreeImageGroups(groups);
    Disp_FreeWidthPens(ctx->cache);
}

// Makes the layer's own objects for one drawing and deletes them afterwards, for callers that have
// none selected.
void Disp_DrawPanelLayerPieces(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows)
{
    ColorObjects objects {};
    Disp_UseLayerColors(layer, ctx, &objects);
    Disp_DrawPanelLayerWith(w, ctx, layer, rows, &objects);
    Disp_DeleteColorObjects(ctx, &objects);
}

// The outline is batched, so the caller must flush before changing or deleting its pen.
void Disp_DrawWorldBoxOutline(DrawCtx* ctx, const Box& b)
{
    // A box with xmin above xmax is empty and draws nothing; a box of zero width still passes.
    if (b.xmin > b.xmax || (ctx->cullOn && !Geom_BoxesOverlap(b, ctx->cull)))
        return;
    // All four corners are transformed separately, so a transform that turns the box gives a
    // turned outline rather than an upright one. The fifth point repeats the first, because a
    // polyline does not close itself.
    GdiPoint q[5];
    Disp_WorldToScreen(b.xmin, b.ymin, &q[0], ctx->xf);
    Disp_WorldToScreen(b.xmin, b.ymax, &q[1], ctx->xf);
    Disp_WorldToScreen(b.xmax, b.ymax, &q[2], ctx->xf);
    Disp_WorldToScreen(b.xmax, b.ymin, &q[3], ctx->xf);
    q[4] = q[0];
    Disp_BatchPolyline(ctx->cache, ctx->target, q, 5);
    Disp_CountAndPoll(ctx);
}
