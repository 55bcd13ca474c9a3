// The draw context of a pass: set-up and release, colour selection, counting and the break poll.
#include <algorithm>

#include "core/app_workspace.h"
#include "display/disp_ctx.h"
#include "display/disp_palette.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"

namespace {

// Sets up the state that the primitives of a drawing pass share, switches its colours and takes it
// down again. Disp_InitDrawContext must run first, because it records the target's pen, brush and
// raster mode for Disp_FreeDrawContext to put back. In between, the colour functions change the
// context's colour fields and either select cached pens and brushes or make new ones for the
// caller. Lines may still wait in the cache's batch, so it is flushed before a pen they depend on
// is changed or deleted. Disp_CountAndPoll turns waiting input into breakFlag, which the drawing
// code has to read.
constexpr int32_t kPollEvery = 100;
constexpr int32_t kChordPixels = 8;
constexpr int32_t kMil = 12700;
constexpr GdiColor kOutlineGrey = 0xC0C0C0;

bool transparentView(const Workspace* w) { return w && w->settings && w->settings->transparentMode; }

// On failure *held is left alone; it is already null because the context was zeroed first. On
// success it receives the bitmap the DC came with, which must be selected again before the DC is
// deleted.
GdiDC* makeMemoryDc(GdiDC* reference, GdiBitmap** held)
{
    GdiDC* dc = Gdi_CreateMemoryDC(reference);
    if (!dc)
        return nullptr;
    Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiWhiteBrush));
    Gdi_SelectPen(dc, Gdi_GetStockPen(kGdiWhitePen));
    Gdi_SetPolyFillMode(dc, kGdiAlternate);
    *held = Gdi_GetCurrentBitmap(dc);
    return dc;
}

void selectColourPair(DrawCtx* ctx, GdiPen* pen, GdiBrush* brush)
{
    // Batched polylines have not been drawn yet and would otherwise come out in the new pen.
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (pen)
        Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    // Outside fill mode 1 the target keeps whatever brush it has, so outlines are not filled by a
    // colour change.
    if (brush && ctx->fillMode == 1)
        Gdi_SelectBrush(ctx->target, brush);
}

// Duplicate colours resolve to the lowest index; -1 means the palette lacks the colour.
int paletteIndexOf(Workspace* w, GdiColor color)
{
    for (int i = 0; i < kPalColors; ++i) {
        if (Disp_PaletteColor(w, i) == color)
            return i;
    }
    return -1;
}

// In the custom aperture editor the head of the layer list supplies the colours, whatever layer
// was passed, even null.
const Layer* standInLayer(Workspace* w, const Layer* layer)
{
    if (w && w->editorMode == kEditorCustomAperture && w->layers && w->layers->head)
        return w->layers->head;
    return layer;
}

} // namespace

Box Disp_CullBox(Workspace* w, const ViewXform* xf)
{
    DispViewState* view = Disp_ViewState(w);
    Box box = view ? view->visible : Box {};
    // An inverted box counts as not yet computed and is refreshed. Without a view state the zero
    // box is not inverted, so view is not dereferenced here.
    if (box.xmin > box.xmax && w->view) {
        View_SetVisibleBox(w);
        box = view->visible;
    }
    // A quarter turn swaps width and height, so the box becomes a square on its longer side about
    // the same centre. For x 0..1000 and y 0..600 the centre is (500, 300) and half is 500, giving
    // x 0..1000 and y -200..800. The 64-bit sums keep large coordinates from overflowing.
    if (xf->rotation == 90 || xf->rotation == 270) {
        int64_t cx = (int64_t {box.xmin} + box.xmax) / 2, cy = (int64_t {box.ymin} + box.ymax) / 2;
        int64_t half = std::max(int64_t {box.xmax} - box.xmin, int64_t {box.ymax} - box.ymin) / 2;
        box = Box {Geom_Narrow(cx - half), Geom_Narrow(cy + half), Geom_Narrow(cx + half), Geom_Narrow(cy - half)};
    }
    return box;
}

void Disp_InitDrawContext(Workspace* w, DrawCtx* ctx, GdiDC* dc, ViewXform* xf, GdiCache* cache, int mode,
                          int offscreenAllowed, int fillMode)
{
    *ctx = DrawCtx {};
    ctx->w = w;
    ctx->memA = makeMemoryDc(dc, &ctx->memAOld);
    ctx->memB = makeMemoryDc(dc, &ctx->memBOld);
    ctx->target = dc;
    ctx->heldPen = Gdi_GetCurrentPen(dc);
    ctx->heldBrush = Gdi_GetCurrentBrush(dc);
    // This tests the fill mode in the settings, not the fillMode argument; flashRop below depends
    // on neither.
    bool merge = transparentView(w) && mode == 0 && w->settings->fillMode == 1;
    ctx->savedRop2 = Gdi_SetRop2(dc, merge ? kGdiR2MergePen : kGdiR2CopyPen);
    Gdi_SetPolyFillMode(dc, kGdiAlternate);
    ctx->fillMode = fillMode;
    ctx->xf = xf;
    ctx->cache = cache;
    Disp_ClearGdiCache(cache);
    ctx->flashRop = (transparentView(w) && mode == 0) ? kGdiRopMaskXorBrush : kGdiRopMaskBrush;
    ctx->cullOn = mode != 8;
    ctx->listClip = 1;
    ctx->mono = Gdi_GetDeviceCaps(dc, kGdiCapNumColors) <= 2;
    GdiColor background = (w && w->window) ? w->window->background : kGdiBlack;
    GdiColor foreground = (w && w->window) ? w->window->foreground : kGdiWhite;
    ctx->flashPen = ctx->flashBrush = ctx->drawPen = ctx->drawBrush = foreground;
    ctx->altPen = ctx->altBrush = ctx->secondPen = ctx->secondBrush = background;
    ctx->clearPen = ctx->clearBrush = background;
    ctx->outline = ctx->mono ? kGdiBlack : kOutlineGrey;
    ctx->customApertureEditor = w && w->editorMode == kEditorCustomAperture;
    ctx->ncEditor = w && w->editorMode == kEditorNc;
    ctx->mode = mode;
    ctx->poll = !(w && w->command && w->command->busy);
    ctx->obeyLayerSwitches = 1;
    ctx->bitmapsOk = 1;
    ctx->offscreenOk = offscreenAllowed;
    ctx->trapFallback = 1;
    ctx->largeCoords = 1;
    // The transform has to be built before Disp_CullBox, which reads its rotation.
    Disp_ViewXform(w, xf);
    Disp_SetCoordRange(xf, ctx->largeCoords);
    ctx->cull = Disp_CullBox(w, xf);
    int32_t e = w ? w->editorMode : 0;
    WsXY sc = w ? w->view->screenCentre[e] : WsXY {0, 0}, ss = w ? w->view->screenSize[e] : WsXY {0, 0};
    // Screen y grows downwards, so the bottom is centre plus half. Centre (400, 300) and size 800
    // by 600 give {0, 600, 800, 0}.
    ctx->screenBox = Box {sc.x - ss.x / 2, sc.y + ss.y / 2, sc.x + ss.x / 2, sc.y - ss.y / 2};
    ctx->quarterWidth = ss.x / 4;
    ctx->quarterHeight = ss.y / 4;
    ctx->chordTolerance = w ? std::min(View_PixelsToWorld(w, kChordPixels), kMil) : kMil;
    // Deep zoom can round 8 pixels down to 0 world units; the tolerance must stay positive.
    if (ctx->chordTolerance <= 0)
        ctx->chordTolerance = 1;
}

void Disp_FreeDrawContext(DrawCtx* ctx)
{
    if (ctx->cache) {
        // The batch goes first, while the pens still exist. The held pen and brush then return to
        // the target before the cached ones are freed, since GDI does not delete a selected object
        // properly.
        Disp_FreeBatch(ctx->cache, ctx->target);
        if (ctx->heldPen)
            Gdi_SelectPen(ctx->target, ctx->heldPen);
        if (ctx->heldBrush)
            Gdi_SelectBrush(ctx->target, ctx->heldBrush);
        Disp_FreePointBuffer(ctx->cache);
        Disp_FreeWidthPens(ctx->cache);
        Disp_FreePaletteObjects(ctx->cache);
    }
    Disp_FreeFlashBrush(ctx);
    GdiDC* mems[2] = {ctx->memA, ctx->memB};
    GdiBitmap* held[2] = {ctx->memAOld, ctx->memBOld};
    for (int i = 0; i < 2; ++i) {
        if (mems[i]) {
            Gdi_SelectBitmap(mems[i], held[i]);
            Gdi_DeleteDC(mems[i]);
        }
    }
    ctx->memA = ctx->memB = nullptr;
    // Deleted only after the memory DCs are gone, so that neither can still hold it.
    Gdi_DeleteBitmap(ctx->fillMask);
    ctx->fillMask = nullptr;
    if (ctx->target && ctx->savedRop2)
        Gdi_SetRop2(ctx->target, ctx->savedRop2);
}

void Disp_SelectPaletteIndex(int index, DrawCtx* ctx)
{
    selectColourPair(ctx, Disp_PalettePen(ctx->w, ctx->cache, index), Disp_PaletteBrush(ctx->w, ctx->cache, index));
}

void Disp_UseFlashColor(Workspace* w, const Layer* layer, DrawCtx* ctx)
{
    if (ctx->colorLocked)
        return;
    int index = standInLayer(w, layer) ? standInLayer(w, layer)->colour : 0;
    ctx->flashPen = ctx->flashBrush = Disp_PaletteColor(w, index);
    Disp_SelectPaletteIndex(index, ctx);
}

void Disp_UseDrawColor(Workspace* w, const Layer* layer, DrawCtx* ctx)
{
    if (ctx->colorLocked)
        return;
    int index = standInLayer(w, layer) ? standInLayer(w, layer)->altColour : 0;
    ctx->drawPen = ctx->drawBrush = Disp_PaletteColor(w, index);
    Disp_SelectPaletteIndex(index, ctx);
}

// A palette colour uses the cached palette objects; any other gets the cache's one custom pair,
// remade only when the colour changes. Both pen and brush follow clearPen.
void Disp_UseClearColor(DrawCtx* ctx)
{
    if (ctx->colorLocked)
        return;
    GdiColor color = ctx->clearPen;
    int index = paletteIndexOf(ctx->w, color);
    if (index >= 0) {
        Disp_SelectPaletteIndex(index, ctx);
    } else {
        GdiCache* cache = ctx->cache;
        if (!cache->customPen || cache->customColor != color) {
            Disp_FlushBatch(cache, ctx->target);
            // The old pair may still be selected, so null stock objects replace it before
            // deletion.
            if (cache->customPen && Gdi_GetCurrentPen(ctx->target) == cache->customPen)
                Disp_SelectPenCached(cache, ctx->target, Gdi_GetStockPen(kGdiNullPen));
            if (cache->customBrush && Gdi_GetCurrentBrush(ctx->target) == cache->customBrush)
                Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
            Gdi_DeletePen(cache->customPen);
            Gdi_DeleteBrush(cache->customBrush);
            cache->customPen = Gdi_CreatePen(kGdiPsSolid, 1, color);
            cache->customBrush = Gdi_CreateSolidBrush(color);
            cache->customColor = color;
        }
        selectColourPair(ctx, cache->customPen, cache->customBrush);
    }
    // Code reading the flash or draw colours now sees the clear colour until a layer colour is
    // chosen again.
    ctx->flashPen = ctx->flashBrush = ctx->drawPen = ctx->drawBrush = color;
}

// Does not consult colorLocked and selects nothing: the caller selects the objects and later
// passes them to Disp_DeleteColorObjects.
void Disp_UseLayerColors(const Layer* layer, DrawCtx* ctx, ColorObjects* objects)
{
    GdiColor first = Disp_PaletteColor(ctx->w, layer ? layer->colour : 0);
    GdiColor second = Disp_PaletteColor(ctx->w, layer ? layer->altColour : 0);
    ctx->flashPen = ctx->mono ? kGdiBlack : first;
    ctx->flashBrush = first;
    ctx->drawPen = ctx->mono ? kGdiBlack : second;
    ctx->drawBrush = second;
    Disp_MakeColorObjects(ctx, objects);
}

// Flashes and draws take the alt colours while the clear colours take the second pair, so clear
// objects still stand out.
void Disp_UseAltColors(DrawCtx* ctx, ColorObjects* objects)
{
    ctx->flashPen = ctx->drawPen = ctx->mono ? kGdiWhite : ctx->altPen;
    ctx->flashBrush = ctx->drawBrush = ctx->altBrush;
    ctx->clearPen = ctx->mono ? kGdiBlack : ctx->secondPen;
    ctx->clearBrush = ctx->secondBrush;
    Disp_MakeColorObjects(ctx, objects);
}

// Overwrites the four handles without freeing them, so release an earlier set first.
void Disp_MakeColorObjects(DrawCtx* ctx, ColorObjects* objects)
{
    objects->flashPen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->flashPen);
    objects->flashBrush = Gdi_CreateSolidBrush(ctx->flashBrush);
    objects->drawPen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->drawPen);
    objects->drawBrush = ctx->fillMode == 1 ? Gdi_CreateSolidBrush(ctx->drawBrush) : Gdi_GetStockBrush(kGdiNullBrush);
}

void Disp_DeleteColorObjects(DrawCtx* ctx, ColorObjects* objects)
{
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_DeletePen(objects->flashPen);
    Gdi_DeleteBrush(objects->flashBrush);
    Gdi_DeletePen(objects->drawPen);
    Gdi_DeleteBrush(objects->drawBrush);
    *objects = ColorObjects {};
}

GdiColor Disp_ContrastColor(Workspace* w, const DrawCtx* ctx)
{
    GdiColor pen = ctx->drawPen;
    // A pen in the background colour is returned as is, so marks on an invisible object stay
    // invisible too.
    if (w && w->window && pen == w->window->background)
        return pen;
    uint32_t c[3] = {Gdi_Red(pen), Gdi_Green(pen), Gdi_Blue(pen)};
    uint32_t out[3] = {0, 0, 0};
    // Light colours keep only their weakest channel, at full strength: (200, 150, 180) gives pure
    // green, and ties such as grey give red. Otherwise each channel up to 100 becomes 255 and the
    // rest 0, so pure red gives cyan.
    if (c[0] > 100 && c[1] > 100 && c[2] > 100) {
        int pick = (c[1] < c[0] && c[1] < c[2]) ? 1 : ((c[2] < c[0] && c[2] < c[1]) ? 2 : 0);
        out[pick] = 255;
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = c[i] <= 100 ? 255 : 0;
    }
    return Gdi_Rgb(out[0], out[1], out[2]);
}

void Disp_MakeFlashBrush(GdiColor color, DrawCtx* ctx)
{
    if (ctx->fillMode == 1)
        return;
    Disp_FreeFlashBrush(ctx);
    ctx->flashBrushObj = Gdi_CreateSolidBrush(color);
}

void Disp_FreeFlashBrush(DrawCtx* ctx)
{
    if (!ctx->flashBrushObj)
        return;
    // Deselected first, because GDI will not delete a brush that a DC still holds.
    if (ctx->target && Gdi_GetCurrentBrush(ctx->target) == ctx->flashBrushObj)
        Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_DeleteBrush(ctx->flashBrushObj);
    ctx->flashBrushObj = nullptr;
}

void Disp_CountDrawn(DrawCtx* ctx)
{
    ctx->drawn = 1;
    ++ctx->counted;
}

void Disp_CountAndPoll(DrawCtx* ctx)
{
    Disp_CountDrawn(ctx);
    // The test is strict, so starting from zero the 101st object triggers the poll. With poll off,
    // counted just keeps growing.
    if (ctx->poll && ctx->counted > kPollEvery) {
        ctx->breakFlag = Disp_BreakPending(ctx->w);
        ctx->counted = 0;
    }
}

int Disp_BreakPending(Workspace* w)
{
    UiWindow* window = (w && w->window) ? w->window->mainWindow : nullptr;
    if (!window)
        return 0;
    // Each kind is peeked on its own; one range from key to button messages would also match mouse
    // moves and timers. Messages stay queued, so the input that breaks the drawing is still
    // handled afterwards.
    const uint32_t kinds[] = {kWmLButtonDown, kWmRButtonDown, kWmMButtonDown, kWmKeyDown, kWmSysKeyDown};
    for (uint32_t kind : kinds) {
        UiMsg msg {};
        if (Ui_PeekMessage(&msg, window, kind, kind, kPmNoRemove))
            return 1;
    }
    return 0;
}

int Disp_SuspendDrag(DrawCtx* ctx)
{
    // The flag lives in the transform, not the context, so everything drawing through that
    // transform is affected until Disp_ResumeDrag.
    int dragOn = ctx->xf->dragOn;
    ctx->xf->dragOn = 0;
    return dragOn;
}

void Disp_ResumeDrag(DrawCtx* ctx, int dragOn) { ctx->xf->dragOn = dragOn; }
