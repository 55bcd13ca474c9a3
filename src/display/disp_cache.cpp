// The pass's GDI cache: point buffer, the one-pixel polyline batch, palette objects, width pens.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "display/disp_ctx.h"
#include "display/disp_palette.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Keeps drawing resources between uses: a growable point buffer, polylines queued for a single
// Gdi_PolyPolyline call, and pens and brushes made on first request. Queued lines carry no pen of
// their own and take the one selected when the batch goes out, so Disp_SelectPenCached flushes
// before it changes the pen. lastPen records the current selection to skip repeated selects. When
// memory runs out, callers get 0 or null, or their lines are drawn unbatched.
template <typename T>
T* allocArray(int32_t n)
{
    return static_cast<T*>(std::calloc(static_cast<size_t>(n), sizeof(T)));
}

// Called before a cached pen is deleted. Without it, a later pen that happened to get the same
// pointer value would match lastPen, and Disp_SelectPenCached would skip selecting it.
void deselectIfCurrent(GdiCache* cache, GdiPen* pen)
{
    if (cache->lastPen == pen)
        cache->lastPen = nullptr;
}

} // namespace

// Overwrites the fields without freeing what they point to, so anything the cache still owns must
// be released beforehand or it leaks.
void Disp_ClearGdiCache(GdiCache* cache) { *cache = GdiCache {}; }

// The old contents are lost when the buffer is replaced; Disp_GrowPointBuffer is the variant that
// keeps them.
int Disp_EnsurePointBuffer(GdiCache* cache, int32_t points)
{
    if (points <= cache->capacity && cache->points)
        return 1;
    std::free(cache->points);
    cache->points = points > 0 ? allocArray<GdiPoint>(points) : nullptr;
    // Capacity follows the pointer, so a failed allocation leaves 0 and the next call tries again.
    cache->capacity = cache->points ? points : 0;
    return cache->points ? 1 : 0;
}

int Disp_GrowPointBuffer(GdiCache* cache, int32_t points)
{
    constexpr int32_t kMinPoints = 512;
    if (points <= cache->capacity && cache->points)
        return 1;
    // Doubling keeps a run of small requests from reallocating every time: at capacity 512 a
    // request for 600 gives 1024, while one for 2000 gives 2000.
    int32_t wanted = std::max({points, kMinPoints, cache->capacity * 2});
    // On failure realloc leaves the old block valid, so the result goes to a separate pointer and
    // the cache keeps its points and capacity.
    auto* grown = static_cast<GdiPoint*>(std::realloc(cache->points, sizeof(GdiPoint) * static_cast<size_t>(wanted)));
    if (!grown)
        return 0;
    cache->points = grown;
    cache->capacity = wanted;
    return 1;
}

void Disp_FreePointBuffer(GdiCache* cache)
{
    std::free(cache->points);
    cache->points = nullptr;
    cache->capacity = 0;
}

GdiPen* Disp_SelectPenCached(GdiCache* cache, GdiDC* dc, GdiPen* pen)
{
    // Returns the pen itself, so a caller that later restores the returned pen ends up with the
    // same selection. A null pen does not take this shortcut.
    if (pen == cache->lastPen && cache->lastPen)
        return pen;
    Disp_FlushBatch(cache, dc);
    GdiPen* previous = Gdi_SelectPen(dc, pen);
    cache->lastPen = pen;
    return previous;
}

void Disp_FlushBatch(GdiCache* cache, GdiDC* dc)
{
    if (cache->batchLines > 0)
        Disp_DrawBatch(cache, dc);
}

void Disp_DrawBatch(GdiCache* cache, GdiDC* dc)
{
    if (cache->batchLines > 0)
        Gdi_PolyPolyline(dc, cache->batch, cache->batchCounts, cache->batchLines);
    cache->batchLines = 0;
    cache->batchPoints = 0;
}

void Disp_BatchPolyline(GdiCache* cache, GdiDC* dc, const GdiPoint* points, int32_t n)
{
    // Polylines handed to Gdi_PolyPolyline need at least two points.
    if (n < 2)
        return;
    if (!cache->batch && !cache->batchUnavailable) {
        cache->batch = allocArray<GdiPoint>(kBatchPoints);
        cache->batchCounts = allocArray<int32_t>(kBatchLines);
        // The two arrays are useful only as a pair, so one failure drops both. The flag then keeps
        // later polylines from retrying the allocation.
        if (!cache->batch || !cache->batchCounts) {
            std::free(cache->batch);
            std::free(cache->batchCounts);
            cache->batch = nullptr;
            cache->batchCounts = nullptr;
            cache->batchUnavailable = 1;
        }
    }
    if (!cache->batch || n > kBatchPoints) {
        Gdi_Polyline(dc, points, n);
        return;
    }
    // Here n is at most kBatchPoints, so the copy below fits once the batch has been emptied.
    if (cache->batchLines >= kBatchLines || cache->batchPoints + n > kBatchPoints - 1)
        Disp_DrawBatch(cache, dc);
    std::memcpy(cache->batch + cache->batchPoints, points, sizeof(GdiPoint) * static_cast<size_t>(n));
    cache->batchCounts[cache->batchLines++] = n;
    cache->batchPoints += n;
}

// Needs a usable device context, since queued lines are still drawn. Clearing lastPen makes the
// next Disp_SelectPenCached go through to GDI.
void Disp_FreeBatch(GdiCache* cache, GdiDC* dc)
{
    Disp_FlushBatch(cache, dc);
    std::free(cache->batch);
    std::free(cache->batchCounts);
    cache->batch = nullptr;
    cache->batchCounts = nullptr;
    cache->lastPen = nullptr;
}

GdiPen* Disp_PalettePen(Workspace* w, GdiCache* cache, int index)
{
    if (index < 0 || index >= kPalColors)
        index = 0;
    if (!cache->palettePens)
        cache->palettePens = allocArray<GdiPen*>(kPalColors);
    if (!cache->palettePens)
        return nullptr;
    // Slots start out null from calloc. The colour is read when the pen is made, so a later
    // palette change takes effect after Disp_FreePaletteObjects.
    if (!cache->palettePens[index])
        cache->palettePens[index] = Gdi_CreatePen(kGdiPsSolid, 1, Disp_PaletteColor(w, index));
    return cache->palettePens[index];
}

GdiBrush* Disp_PaletteBrush(Workspace* w, GdiCache* cache, int index)
{
    if (index < 0 || index >= kPalColors)
        index = 0;
    if (!cache->paletteBrushes)
        cache->paletteBrushes = allocArray<GdiBrush*>(kPalColors);
    if (!cache->paletteBrushes)
        return nullptr;
    if (!cache->paletteBrushes[index])
        cache->paletteBrushes[index] = Gdi_CreateSolidBrush(Disp_PaletteColor(w, index));
    return cache->paletteBrushes[index];
}

// The cache owns the returned pen. Once the list is full, a request for a new width and colour may
// delete a pen returned earlier, so callers should ask again rather than keep it.
GdiPen* Disp_WidthPen(GdiCache* cache, int32_t width, GdiColor color)
{
    for (WidthPen* node = cache->widthPens; node; node = node->next) {
        if (node->width == width && node->color == color)
            return node->pen;
    }
    if (cache->widthPenCount < kWidthPenLimit) {
        auto* node = static_cast<WidthPen*>(std::calloc(1, sizeof(WidthPen)));
        if (!node)
            return nullptr;
        *node = WidthPen {cache->widthPens, color, width, Gdi_CreatePen(kGdiPsSolid, width, color)};
        cache->widthPens = node;
        ++cache->widthPenCount;
        return node->pen;
    }
    // With the list full, the head node is reused in place, so the count and links stay unchanged.
    WidthPen* head = cache->widthPens;
    deselectIfCurrent(cache, head->pen);
    Gdi_DeletePen(head->pen);
    head->pen = Gdi_CreatePen(kGdiPsSolid, width, color);
    head->width = width;
    head->color = color;
    return head->pen;
}

void Disp_FreeWidthPens(GdiCache* cache)
{
    while (cache->widthPens) {
        WidthPen* next = cache->widthPens->next;
        deselectIfCurrent(cache, cache->widthPens->pen);
        Gdi_DeletePen(cache->widthPens->pen);
        std::free(cache->widthPens);
        cache->widthPens = next;
    }
    cache->widthPenCount = 0;
}

void Disp_FreePaletteObjects(GdiCache* cache)
{
    for (int i = 0; cache->palettePens && i < kPalColors; ++i) {
        deselectIfCurrent(cache, cache->palettePens[i]);
        Gdi_DeletePen(cache->palettePens[i]);
    }
    for (int i = 0; cache->paletteBrushes && i < kPalColors; ++i)
        Gdi_DeleteBrush(cache->paletteBrushes[i]);
    std::free(cache->palettePens);
    std::free(cache->paletteBrushes);
    cache->palettePens = nullptr;
    cache->paletteBrushes = nullptr;
    deselectIfCurrent(cache, cache->customPen);
    Gdi_DeletePen(cache->customPen);
    Gdi_DeleteBrush(cache->customBrush);
    cache->customPen = nullptr;
    cache->customBrush = nullptr;
}
