// Entries for NC data, shape layers, item lists at an offset, component items, outlines of
// quadrilaterals and the part being edited: each opens a pass in the mode, draws and closes it.
#include <initializer_list>

#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "library/text_layout.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_draw.h"

namespace {

bool suppressed(Workspace* w) { return w->settings && w->settings->suppressGraphics; }

// Paths take the layer's draw colour, hits and marks its flash colour.
void ncElement(Workspace* w, const Layer* layer, const NcElement* e, DrawCtx* ctx, FlashRows* rows)
{
    if (Disp_NcElementClass(e->type) == kNcClassPaths)
        Disp_UseDrawColor(w, layer, ctx);
    else
        Disp_UseFlashColor(w, layer, ctx);
    Disp_DrawNcElementBody(ctx, layer, e, rows);
}

// The elements of the layer that the view shows: the panel's in the Panel editor, else the board's.
template <typename Each>
void forShownElements(Workspace* w, const Layer* layer, DrawCtx* ctx, Each each)
{
    bool panel = w->editorMode == kEditorPanel;
    const NcElement* e = panel ? Nc_FirstPanelElement(layer->ncElements) : Nc_FirstBoardElement(layer->ncElements);
    while (e && !ctx->breakFlag) {
        each(e);
        e = panel ? Nc_NextPanelElement(e) : Nc_NextBoardElement(e);
    }
}

} // namespace

int Disp_DrawNcElement(Workspace* w, const Layer* layer, const NcElement* element, int mode)
{
    if (!w || !layer || !element || suppressed(w))
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { ncElement(w, layer, element, ctx, rows); });
}

int Disp_DrawNcLayer(Workspace* w, const Layer* layer, int mode)
{
    if (!w || !layer || suppressed(w) || !Nc_ListHasData(layer->ncElements))
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        forShownElements(w, layer, ctx, [&](const NcElement* e) { ncElement(w, layer, e, ctx, rows); });
    });
}

void Disp_DrawNcLayers(Workspace* w, int mode)
{
    for (Layer* l = w ? Layer_FirstShownOrDim(w) : nullptr; l; l = Layer_NextShownOrDim(l))
        if (Layer_GetType(l) == kLayerTypeNc)
            Disp_DrawNcLayer(w, l, mode);
}

int Disp_DrawNcTool(Workspace* w, const NcToolTable* table, int32_t tool, int mode)
{
    if (!w || !table)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        for (Layer* l = Layer_FirstShownOrDim(w); l && !ctx->breakFlag; l = Layer_NextShownOrDim(l)) {
            if (l->ncTable != table)
                continue;
            forShownElements(w, l, ctx, [&](const NcElement* e) {
                if (e->tool == tool)
                    ncElement(w, l, e, ctx, rows);
            });
        }
    });
}

void Disp_DrawShapeLayers(Workspace* w, int mode)
{
    for (Layer* l = w && w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (Layer_GetType(l) == 6)
            Disp_DrawLayer(w, l, mode);
}

int Disp_DrawItemListAtEntry(Workspace* w, const SList* items, int32_t x, int32_t y, const Layer* layer, int mode)
{
    if (!items)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) {
        Disp_UseDrawColor(w, layer, ctx);
        Disp_DrawItemListAt(ctx, items, x, y, 0);
    });
}

int Disp_DrawCompItemEntry(Workspace* w, const PlacedComp* c, const Item* item, int mode)
{
    if (!c || !item)
        return 0;
    return Disp_InPass(w, mode,
                       [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawCompItemOnLayer(w, c, item, ctx, rows); });
}

int Disp_DrawQuadEntry(Workspace* w, const GeomPoint corners[4])
{
    if (!corners)
        return 0;
    return Disp_InPass(w, kModeDraw, [&](DrawCtx* ctx, FlashRows*) {
        GdiPoint q[5];
        for (int i = 0; i < 4; ++i)
            Disp_WorldToScreen(corners[i].x, corners[i].y, &q[i], ctx->xf);
        q[4] = q[0];
        GdiPen* grey = Gdi_CreatePen(kGdiPsSolid, 1, ctx->outline);
        GdiPen* old = Disp_SelectPenCached(ctx->cache, ctx->target, grey);
        Disp_BatchPolyline(ctx->cache, ctx->target, q, 5);
        Disp_FlushBatch(ctx->cache, ctx->target);
        Disp_SelectPenCached(ctx->cache, ctx->target, old);
        Gdi_DeletePen(grey);
    });
}

int Disp_DrawReferenceMark(Workspace* w, GeomPoint at, int mode)
{
    constexpr int32_t kArm = 8;    // pixels from the point to the end of each arm of the cross
    constexpr int32_t kSquare = 4; // half side of the square round the point
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) {
        GdiPoint p {};
        Disp_WorldToScreen(at.x, at.y, &p, ctx->xf);
        GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->drawPen);
        GdiPen* old = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
        const GdiPoint across[2] = {{p.x - kArm, p.y}, {p.x + kArm + 1, p.y}};
        const GdiPoint down[2] = {{p.x, p.y - kArm}, {p.x, p.y + kArm + 1}};
        const GdiPoint square[5] = {{p.x - kSquare, p.y - kSquare}, {p.x + kSquare, p.y - kSquare},
                                    {p.x + kSquare, p.y + kSquare}, {p.x - kSquare, p.y + kSquare},
                                    {p.x - kSquare, p.y - kSquare}};
        Disp_BatchPolyline(ctx->cache, ctx->target, across, 2);
        Disp_BatchPolyline(ctx->cache, ctx->target, down, 2);
        Disp_BatchPolyline(ctx->cache, ctx->target, square, 5);
        Disp_FlushBatch(ctx->cache, ctx->target);
        Disp_SelectPenCached(ctx->cache, ctx->target, old);
        Gdi_DeletePen(pen);
    });
}

namespace {

// Each pin's name as text with the current drawing attribute and text style at the pin.
void drawPinNames(Workspace* w, const PartDef* part, int mode)
{
    if (!w->drawAttr || !w->settings || !part->pins || !part->pins->first)
        return;
    Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        for (const Pin* pin = part->pins->first; pin && !ctx->breakFlag; pin = pin->next) {
            if (!pin->name[0])
                continue;
            SList* strokes = TextLayout_ToStrokes(w, w->drawAttr, pin->name, &w->settings->textStyle, pin->x, pin->y,
                                            pin->x, pin->y, nullptr, nullptr, kTextAdvance);
            for (const Item* i = Item_First(strokes); i && !ctx->breakFlag; i = i->next)
                Disp_DrawLayerObject(w, i, ctx, rows);
            TextLayout_FreeStrokes(w, strokes);
        }
    });
}

} // namespace

int Disp_DrawPartDef(Workspace* w, const PartDef* part, int mode)
{
    if (!part)
        return 0;
    int result = Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        if (mode == kModePreview)
            ctx->obeyLayerSwitches = 0;
        for (const Pin* pin = part->pins ? part->pins->first : nullptr; pin && !ctx->breakFlag; pin = pin->next)
            Disp_DrawDesignPin(w, pin, ctx);
        for (const NetNode* n = Node_First(part->pads); n && !ctx->breakFlag; n = Node_Next(n))
            Disp_DrawNetNode(w, n, ctx, rows);
        for (const SList* list : {part->graphics, part->refdesTexts, part->devnameTexts})
            for (const Item* i = Item_First(list); i && !ctx->breakFlag; i = i->next)
                Disp_DrawLayerObject(w, i, ctx, rows);
    });
    bool names = mode != 13 && mode != kModePreview && !(mode >= 18 && mode <= 19) && !(mode >= 22 && mode <= 24);
    if (names)
        drawPinNames(w, part, mode == kModeErase ? kModeErase : kModeGridHighlight);
    return result;
}

int Disp_DrawPartEditor(Workspace* w)
{
    return w && w->design ? Disp_DrawPartDef(w, w->design->editPart, kModeDraw) : 0;
}
