// The flash cache: rows made and measured per pass on first use, bitmaps rendered once per
// aperture and scale and blitted with the pass's flash raster operation, vectors otherwise.
#include "display/disp_flash.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "display/disp_draw.h"
#include "display/internal/disp_state.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kMargin = 2;
constexpr int32_t kInitialRows = 64;

// The display object kept on an aperture: its mask bitmap and what it was drawn for.
struct FlashBitmap {
    GdiBitmap* bitmap;
    double xScale;
    double yScale;
    int32_t fillMode;
    int32_t xMirror;
    int64_t generation;
};

// The workspace's flash-cache generation: bitmaps of an older one are not used again.
int64_t generationOf(Workspace* w)
{
    const DispWsState* s = Disp_WsState(w);
    return s ? s->flashGeneration : 0;
}

void releaseFlashBitmap(Aperture*, void* object)
{
    auto* record = static_cast<FlashBitmap*>(object);
    Gdi_DeleteBitmap(record->bitmap);
    std::free(record);
}

bool matches(const FlashBitmap* record, const DrawCtx* ctx)
{
    return record->generation == generationOf(ctx->w) && record->xScale == ctx->xf->xScale &&
           record->yScale == ctx->xf->yScale && record->fillMode == ctx->fillMode &&
           record->xMirror == ctx->xf->xMirror;
}

// Renders the aperture white on black into a monochrome bitmap of the row's size: a transform of
// the pass's scales with world (0, 0) at the row's flash pixel.
GdiBitmap* renderBitmap(DrawCtx* ctx, const Aperture* ap, const FlashRow* row)
{
    GdiBitmap* bitmap = ctx->memB ? Gdi_CreateBitmap(row->bitmapWidth, row->bitmapHeight, 1) : nullptr;
    if (!bitmap)
        return nullptr;
    DrawCtx local = *ctx;
    ViewXform xf = *ctx->xf;
    xf.viewCx = xf.viewCy = 0;
    xf.screenCx = row->pixelX;
    xf.screenCy = row->pixelY;
    xf.rotation = 0;
    xf.dragOn = 0;
    xf.matrixOn = 0;
    GdiCache cache {};
    local.xf = &xf;
    local.cache = &cache;
    local.target = ctx->memB;
    local.cullOn = 0;
    local.flashPen = local.flashBrush = local.drawPen = local.drawBrush = kGdiWhite;
    local.clearPen = local.clearBrush = kGdiBlack;
    local.screenBox = Box {0, row->bitmapHeight, row->bitmapWidth, 0};
    GdiBitmap* held = Gdi_SelectBitmap(ctx->memB, bitmap);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite);
    GdiPen* oldPen = Gdi_SelectPen(ctx->memB, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->memB, Gdi_GetStockBrush(kGdiWhiteBrush));
    Disp_DrawApertureShape(&local, 0, 0, ap);
    Disp_FreeBatch(&cache, ctx->memB);
    Gdi_SelectPen(ctx->memB, oldPen);
    Gdi_SelectBrush(ctx->memB, oldBrush);
    Disp_FreeWidthPens(&cache);
    Disp_FreePaletteObjects(&cache);
    Disp_FreePointBuffer(&cache);
    Gdi_DeletePen(pen);
    Gdi_SelectBitmap(ctx->memB, held);
    if (DispWsState* s = Disp_WsState(ctx->w))
        ++s->flashesRendered;
    return bitmap;
}

// The aperture's bitmap at the pass's scale, rendered when it has none or a stale one.
GdiBitmap* bitmapFor(DrawCtx* ctx, Aperture* ap, const FlashRow* row)
{
    auto* record = static_cast<FlashBitmap*>(ap->displayObject);
    if (record && matches(record, ctx))
        return record->bitmap;
    ap->ReleaseDisplayObject();
    record = static_cast<FlashBitmap*>(std::calloc(1, sizeof(FlashBitmap)));
    if (!record)
        return nullptr;
    record->bitmap = renderBitmap(ctx, ap, row);
    if (!record->bitmap) {
        std::free(record);
        return nullptr;
    }
    record->xScale = ctx->xf->xScale;
    record->yScale = ctx->xf->yScale;
    record->fillMode = ctx->fillMode;
    record->xMirror = ctx->xf->xMirror;
    record->generation = generationOf(ctx->w);
    ap->displayObject = record;
    return record->bitmap;
}

// Called for rows still unprepared, which only a pass that allows bitmaps makes.
void prepareRow(DrawCtx* ctx, FlashRow* row)
{
    Aperture* ap = row->aperture;
    if (!ap || ap->GetType() == kApTypeNull) {
        row->state = kFlashSkipped;
        return;
    }
    if (row->state != kFlashUnprepared)
        return;
    bool fits = row->bitmapWidth < ctx->quarterWidth && row->bitmapHeight < ctx->quarterHeight;
    if (!ctx->bitmapsOk || !fits) {
        row->state = kFlashVectors;
        return;
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
    row->bitmap = bitmapFor(ctx, ap, row);
    row->state = row->bitmap ? kFlashBitmap : kFlashVectors;
}

// The row's bitmap as the aperture holds it now. Another pass (on another window, or opened inside
// this one) may have rendered the aperture at its own scale since the row was prepared; this pass
// then renders it again at its own. False when no bitmap can be had: the row goes to vectors.
bool refreshBitmap(DrawCtx* ctx, FlashRow* row)
{
    auto* record = static_cast<FlashBitmap*>(row->aperture->displayObject);
    if (record && record->bitmap == row->bitmap && matches(record, ctx))
        return true;
    Disp_FlushBatch(ctx->cache, ctx->target);
    row->bitmap = bitmapFor(ctx, row->aperture, row);
    if (!row->bitmap)
        row->state = kFlashVectors;
    return row->bitmap != nullptr;
}

// The bitmap is selected into memory DC B for the blit only: it belongs to the aperture, so another
// pass must be able to select it, or replace and delete it, between this pass's flashes.
void blitRow(DrawCtx* ctx, FlashRow* row, GdiPoint at)
{
    GdiBitmap* held = Gdi_SelectBitmap(ctx->memB, row->bitmap);
    if (!held)
        return;
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiBrush* previous = ctx->flashBrushObj ? Gdi_SelectBrush(ctx->target, ctx->flashBrushObj) : nullptr;
    GdiColor bk = Gdi_SetBkColor(ctx->target, kGdiWhite);
    GdiColor text = Gdi_SetTextColor(ctx->target, kGdiBlack);
    Gdi_BitBlt(ctx->target, at.x - row->pixelX, at.y - row->pixelY, row->bitmapWidth, row->bitmapHeight, ctx->memB,
               0, 0, ctx->flashRop);
    Gdi_SetBkColor(ctx->target, bk);
    Gdi_SetTextColor(ctx->target, text);
    if (previous)
        Gdi_SelectBrush(ctx->target, previous);
    Gdi_SelectBitmap(ctx->memB, held);
    ctx->drawn = 1;
}

} // namespace

int64_t Disp_FlashBitmapsRendered(Workspace* w)
{
    const DispWsState* s = Disp_WsState(w);
    return s ? s->flashesRendered : 0;
}

void Disp_ReleaseFlashBitmaps(Workspace* w)
{
    if (DispWsState* s = Disp_WsState(w))
        ++s->flashGeneration;
}

void Disp_RegisterFlashCache() { Model_Services().releaseDisplayObject = releaseFlashBitmap; }

int Disp_BuildFlashRows(Workspace*, FlashRows* rows, DrawCtx*, int bitmapsAllowed)
{
    *rows = FlashRows {};
    rows->end = FlashRow {};
    rows->end.index = -1;
    rows->end.state = kFlashPixel;
    rows->bitmaps = bitmapsAllowed;
    rows->slots = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * kDcodeCapacity));
    if (!rows->slots)
        return 2;
    std::fill(rows->slots, rows->slots + kDcodeCapacity, -1);
    return 0;
}

void Disp_FreeFlashRows(Workspace*, FlashRows* rows)
{
    Disp_FreeNcToolRows(rows);
    std::free(rows->rows);
    std::free(rows->slots);
    *rows = FlashRows {};
}

FlashRow* Disp_FindFlashRow(DrawCtx* ctx, FlashRows* rows, int32_t index)
{
    if (!rows->slots || index < 0 || index >= kDcodeCapacity)
        return &rows->end;
    if (rows->slots[index] >= 0)
        return &rows->rows[rows->slots[index]];
    Aperture* ap = Model_Services().getAperture(ctx->w, index);
    if (!ap)
        return &rows->end;
    if (rows->count == rows->capacity) {
        int32_t capacity = rows->capacity ? rows->capacity * 2 : kInitialRows;
        auto* grown = static_cast<FlashRow*>(std::realloc(rows->rows, sizeof(FlashRow) * static_cast<size_t>(capacity)));
        if (!grown)
            return &rows->end;
        rows->rows = grown;
        rows->capacity = capacity;
    }
    FlashRow* row = &rows->rows[rows->count];
    *row = FlashRow {};
    row->index = index;
    row->state = rows->bitmaps ? kFlashUnprepared : kFlashVectors;
    row->aperture = ap;
    Disp_MeasureFlash(ctx, ap, row);
    rows->slots[index] = rows->count++;
    return row;
}

void Disp_MeasureFlash(DrawCtx* ctx, Aperture* ap, FlashRow* row)
{
    const ViewXform* xf = ctx->xf;
    Box ext = ap->GetExtents();
    if (ext.xmin > ext.xmax)
        ext = Box {0, 0, 0, 0};
    int32_t hw = ap->GetHalfWidth();
    row->apWidth = Geom_Narrow(2 * int64_t {hw});
    row->apWidthPx = Disp_ScaleLenMin3(row->apWidth, xf->yScale, ctx->xf);
    int32_t left = Disp_ScaleLenClip(xf->xMirror ? ext.xmax : -ext.xmin, xf->xScale, ctx->xf);
    int32_t right = Disp_ScaleLenClip(xf->xMirror ? -ext.xmin : ext.xmax, xf->xScale, ctx->xf);
    int32_t top = Disp_ScaleLenClip(ext.ymax, xf->yScale, ctx->xf);
    int32_t bottom = Disp_ScaleLenClip(-ext.ymin, xf->yScale, ctx->xf);
    int32_t pxW = Disp_ScaleLenMin3(Geom_Narrow(int64_t {ext.xmax} - ext.xmin), xf->xScale, ctx->xf);
    int32_t pxH = Disp_ScaleLenMin3(Geom_Narrow(int64_t {ext.ymax} - ext.ymin), xf->yScale, ctx->xf);
    row->pixelX = left + kMargin;
    row->pixelY = top + kMargin;
    row->bitmapWidth = static_cast<int32_t>(std::min<int64_t>(int64_t {left} + right + 1 + 2 * kMargin, kDispRange16));
    row->bitmapHeight = static_cast<int32_t>(std::min<int64_t>(int64_t {top} + bottom + 1 + 2 * kMargin, kDispRange16));
    row->cull = ctx->cull;
    Geom_BoxUnionCoords(
        &row->cull, Disp_AddClip(ctx->cull.xmin, ext.xmin, ctx->xf), Disp_AddClip(ctx->cull.ymax, ext.ymax, ctx->xf),
        Disp_AddClip(ctx->cull.xmax, ext.xmax, ctx->xf), Disp_AddClip(ctx->cull.ymin, ext.ymin, ctx->xf));
    if (ap->GetType() == kApTypeCustom && !ap->GetCustomDef())
        row->state = kFlashSkipped;
    else if (ctx->hairline && ap->GetType() != kApTypeNull &&
             (int64_t {ext.xmax} - ext.xmin < ctx->hairline || int64_t {ext.ymax} - ext.ymin < ctx->hairline))
        row->state = kFlashThin;
    else if (pxW <= 1 && pxH <= 1)
        row->state = kFlashPixel;
}

namespace {

int32_t clampWorld(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A flash lower or narrower than a pixel of the batch picture: its extents box, made two pixels
// of the drawing high or wide about its middle (the drawing is at twice the picture's resolution:
// two of its rows hold one sample), so that it shows as the picture's rasteriser and the screen
// show it, a run of pixels along it, wherever it lies between the samples.
void drawThinFlash(DrawCtx* ctx, int32_t x, int32_t y, const FlashRow* row)
{
    Box ext = row->aperture->GetExtents();
    if (ext.xmin > ext.xmax)
        ext = Box {0, 0, 0, 0};
    const int64_t left = int64_t {x} + ext.xmin, right = int64_t {x} + ext.xmax;
    const int64_t bottom = int64_t {y} + ext.ymin, top = int64_t {y} + ext.ymax;
    GdiPoint low, high, first;
    Disp_WorldToScreen(clampWorld(left), clampWorld(bottom), &low, ctx->xf);
    Disp_WorldToScreen(clampWorld(right), clampWorld(top), &high, ctx->xf);
    // The first of the two drawing pixels: half a drawing pixel (a quarter of a picture pixel)
    // left of and above the middle, rounded, so that the sample they hold is the one nearest to
    // the middle, as the rasteriser takes the centre within half a pixel of it.
    const int64_t quarter = ctx->hairline / 4;
    Disp_WorldToScreen(clampWorld(left + (right - left) / 2 - quarter), clampWorld(bottom + (top - bottom) / 2 + quarter),
                       &first, ctx->xf);
    if (right - left < ctx->hairline)
        low.x = first.x, high.x = first.x + 2;
    if (top - bottom < ctx->hairline)
        high.y = first.y, low.y = first.y + 2;
    const GdiPoint corners[4] {low, {high.x, low.y}, high, {low.x, high.y}};
    Disp_FlushBatch(ctx->cache, ctx->target);
    // Without the pen's outline, which would reach a second sample.
    GdiPen* pen = Gdi_SelectPen(ctx->target, Gdi_GetStockPen(kGdiNullPen));
    Gdi_Polygon(ctx->target, corners, 4);
    Gdi_SelectPen(ctx->target, pen);
    Disp_CountAndPoll(ctx);
    ctx->drawn = 1;
}

} // namespace

void Disp_DrawFlash(DrawCtx* ctx, int32_t x, int32_t y, FlashRow* row)
{
    Disp_CountAndPoll(ctx);
    if (ctx->cullOn && !Geom_PointInBox(x, y, row->cull))
        return;
    GdiPoint at;
    switch (row->state) {
    case kFlashPixel:
        Disp_WorldToScreen(x, y, &at, ctx->xf);
        Gdi_SetPixel(ctx->target, at.x, at.y, ctx->flashBrush);
        ctx->drawn = 1;
        return;
    case kFlashSkipped:
        return;
    case kFlashThin:
        drawThinFlash(ctx, x, y, row);
        return;
    default:
        break;
    }
    if (row->state == kFlashUnprepared) {
        int32_t matrixOn = ctx->xf->matrixOn;
        ctx->xf->matrixOn = 0;
        prepareRow(ctx, row);
        ctx->xf->matrixOn = matrixOn;
    }
    if (row->state == kFlashBitmap && ctx->xf->imageAngle == 0 && refreshBitmap(ctx, row)) {
        Disp_WorldToScreen(x, y, &at, ctx->xf);
        blitRow(ctx, row, at);
    } else if (row->state == kFlashBitmap || row->state == kFlashVectors) {
        Disp_DrawApertureShape(ctx, x, y, row->aperture);
    }
}

int Disp_DrawFlashAt(DrawCtx* ctx, int32_t index, int32_t x, int32_t y, FlashRows* rows)
{
    if (index < 0 || !rows)
        return 0;
    FlashRow* row = Disp_FindFlashRow(ctx, rows, index);
    if (row->index < 0 || row->state == kFlashSkipped)
        return 0;
    GeomPoint p {x, y};
    Disp_DragPoint(ctx->xf, &p);
    Disp_DrawFlash(ctx, p.x, p.y, row);
    return 1;
}

void Disp_DrawApertureShape(DrawCtx* ctx, int32_t x, int32_t y, const Aperture* ap)
{
    if (!ap)
        return;
    GdiBrush* previous = nullptr;
    if (ctx->fillMode != 1)
        previous = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    int32_t pxW = Disp_ScaleLenClip(ap->GetWidth(), ctx->xf->xScale, ctx->xf);
    int32_t pxH = Disp_ScaleLenClip(ap->GetHeight(), ctx->xf->yScale, ctx->xf);
    if (pxW > 3 || pxH > 3)
        Disp_DrawItemListAt(ctx, ap->GetDrawList(), x, y, 1);
    else
        Disp_DrawCircle(ctx, x, y, std::max(ap->GetWidth(), ap->GetHeight()));
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (previous)
        Gdi_SelectBrush(ctx->target, previous);
}
