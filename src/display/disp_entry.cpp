// Single-object entries: each opens a pass in the mode, draws one object (or list) with its body
// and closes the pass. Also the flashes of one D-code and the board border.
#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/pick.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kDcodeRange = 715000000;
// The pick kinds a D-code search leaves off: vertices, segments, voids, component items, nets,
// markers, test points, fixture items and the panel's kinds.
constexpr int kDcodeOffKinds[] = {7, 15, 16, 17, 18, 19, 20, 21, 22, 31, 36, 37, 41, 42, 43, 44, 67, 68, 69, 70};

bool suppressed(Workspace* w) { return w->settings && w->settings->suppressGraphics; }

PickFilter* dcodeFilter(Workspace* w, int32_t index)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAllKinds(w, f, 1);
    for (int k : kDcodeOffKinds)
        Filt_SetKind(w, f, k, 0);
    Filt_SetAllDcodes(w, f, 0);
    if (index >= 0 && index < kFiltDcodeCount)
        f->dcodes[index] = 1;
    Filt_LayersFromView(w, f);
    return f;
}

} // namespace

int Disp_DrawObject(Workspace* w, const Item* item, int mode)
{
    if (!item)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawLayerObject(w, item, ctx, rows); });
}

int Disp_DrawObjectPlain(Workspace* w, const Item* item, int mode)
{
    if (!item)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        ctx->customApertureEditor = 0;
        Disp_DrawLayerObject(w, item, ctx, rows);
    });
}

int Disp_DrawObjectList(Workspace* w, const SList* items, int mode)
{
    if (!items)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        for (const Item* i = Item_First(items); i && !ctx->breakFlag; i = i->next)
            Disp_DrawLayerObject(w, i, ctx, rows);
    });
}

int Disp_DrawLineWithAttr(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode)
{
    if (!vertices || !attr)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        Disp_UseDrawColor(w, attr->layer, ctx);
        Disp_DrawLineString(ctx, attr, vertices, rows, 0);
    });
}

int Disp_DrawLineCurrentAttr(Workspace* w, const SList* vertices, int mode)
{
    return w ? Disp_DrawLineWithAttr(w, vertices, w->drawAttr, mode) : 0;
}

int Disp_DrawViaEntry(Workspace* w, const Via* via, int mode)
{
    if (!via)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawVia(w, via, ctx, rows); });
}

int Disp_DrawNetEntry(Workspace* w, const Net* net, int mode)
{
    if (!net)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawNet(w, net, ctx, rows); });
}

int Disp_DrawComponentEntry(Workspace* w, const PlacedComp* c, int mode)
{
    if (!c)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        if (mode == kModeDragUnclipped)
            ctx->poll = 0; // a drag image that stops half-way could not be removed again
        Disp_DrawComponent(w, c, ctx, rows);
    });
}

int Disp_DrawComponentPinEntry(Workspace* w, const PlacedComp* c, const Pin* pin, int mode)
{
    if (!c || !pin)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawComponentPin(w, c, pin, ctx, rows); });
}

int Disp_DrawPadstackEntry(Workspace* w, int32_t x, int32_t y, const Padstack* padstack, int mirrored, int mode)
{
    return Disp_InPass(w, mode,
                  [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawPadstackAt(w, x, y, padstack, mirrored, ctx, rows); });
}

int Disp_DrawDcodeFlashes(Workspace* w, int32_t index, int mode)
{
    if (!w || suppressed(w))
        return 0;
    PickFilter* f = dcodeFilter(w, index);
    if (!f)
        return 0;
    int result = Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        SelItem* first = Pick_FindAtPoint(w, 0, 0, kDcodeRange, f);
        if (!first)
            return;
        Disp_DrawSelItemBody(w, first, ctx, rows);
        // The finder cycles through every match; an item equal to the first ends the round.
        while (!ctx->breakFlag) {
            SelItem* next = Pick_FindAtPoint(w, 0, 0, kDcodeRange, f);
            if (!next)
                break;
            bool again = SelList_ItemsEqual(next, first);
            if (!again)
                Disp_DrawSelItemBody(w, next, ctx, rows);
            SelList_ReleaseItem(next);
            if (again)
                break;
        }
        SelList_ReleaseItem(first);
    });
    Filt_Free(w, f);
    return result;
}

void Disp_DrawBorderBody(Workspace* w, DrawCtx* ctx)
{
    const SList* border = w && w->design ? w->design->border : nullptr;
    if (!border || !ctx)
        return;
    DrawAttr attr = w->drawAttr ? *w->drawAttr : DrawAttr {};
    attr.aperture = -1;
    attr.width = 0;
    GdiPen* grey = nullptr;
    GdiPen* old = nullptr;
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (!ctx->fixedColors) {
        grey = Gdi_CreatePen(kGdiPsSolid, 1, ctx->outline);
        old = Disp_SelectPenCached(ctx->cache, ctx->target, grey);
    }
    int32_t fillMode = ctx->fillMode;
    ctx->fillMode = 0;
    Disp_DrawLineString(ctx, &attr, border, nullptr, 0);
    Disp_FlushBatch(ctx->cache, ctx->target);
    ctx->fillMode = fillMode;
    if (grey) {
        Disp_SelectPenCached(ctx->cache, ctx->target, old);
        Gdi_DeletePen(grey);
    }
}

int Disp_DrawBoardBorder(Workspace* w, int mode)
{
    if (!w || suppressed(w) || !w->design || !w->design->border)
        return 0;
    return Disp_InPass(w, mode, [&](DrawCtx* ctx, FlashRows*) { Disp_DrawBorderBody(w, ctx); });
}

int Disp_CompositeMode(Workspace* w, const DrawAttr* attr)
{
    if (!w || !attr || !w->settings || !w->settings->compositeView || !w->design)
        return 0;
    const Composite* c = Cmpst_Find(w->design->composites, w->settings->compositeId);
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next) {
        if (e->layer == attr->layer && e->polarity == kCmpstClear)
            return kModeErase;
    }
    return 0;
}
