// The registry of live handles, pens, brushes, bitmaps and the stock objects.
#include <algorithm>
#include <new>
#include <unordered_set>

#include "platform/gdi/internal/gdi_core.h"

namespace gdi_core {

namespace {

// Keeps the set of live object addresses and creates, shares and deletes the pens, brushes and
// bitmaps enrolled in it. A create call checks its arguments, builds the object and passes it
// through adopt; a later call looks the handle up in the set before reading through it. The
// selections count, moved by hold and letGo, keeps an object from being deleted while it is in
// use. Stock objects are made on first request, stay in shared slots, and go only through
// releaseStock.
constexpr int32_t kMaxPenWidth = 1 << 20;  // wider than any surface; keeps the arithmetic bounded
// At 32 bits a pixel the two limits interact: 16384 by 16384 is exactly 1 GiB and passes, while
// 32768 by 32768 would take 4 GiB and is refused although each side is in range.
constexpr int32_t kMaxBitmapSide = 32768;
constexpr int64_t kMaxBitmapBytes = int64_t {1} << 30;

std::unordered_set<const void*>& registry()
{
    // Process-wide: the live GDI objects of the program, so a stale handle is refused.
    static std::unordered_set<const void*> live;
    return live;
}

// A null slot means not made yet, or released; the getters fill it on demand. The pen and brush
// slots are indexed directly by the stock constants.
struct Stock {
    GdiPen* pens[3] = {};
    GdiBrush* brushes[4] = {};
    GdiBitmap* bitmap = nullptr;
};

Stock& stock()
{
    // Process-wide: the GDI stock objects are shared by every device context.
    static Stock s;
    return s;
}

// Marks the object only after adopt has returned it; a null result leaves the slot empty, so the
// next request tries again.
template <typename T>
T* makeStock(T* object)
{
    object = adopt(object);
    if (object)
        object->stock = true;
    return object;
}

GdiPen* newPen(int style, int32_t width, GdiColor color)
{
    auto* pen = new (std::nothrow) GdiPen;
    if (!pen)
        return nullptr;
    pen->style = style;
    // A width of zero or less becomes 1, so a pen always has a visible thickness unless its style
    // is the null one.
    pen->width = std::clamp(width, 1, kMaxPenWidth);
    pen->color = color & 0xFFFFFFu;
    return pen;
}

GdiBrush* newBrush(BrushKind kind, int hatch, GdiColor color)
{
    auto* brush = new (std::nothrow) GdiBrush;
    if (!brush)
        return nullptr;
    brush->brushKind = kind;
    brush->hatch = hatch;
    brush->color = color & 0xFFFFFFu;
    return brush;
}

// Deletes an object of this file's kinds unless it is stock or selected somewhere.
template <typename T>
int deleteObject(T* object, Kind kind)
{
    // The handle is looked up before any field is read, so a null, stale or wrong-kind handle
    // gives 0.
    object = live(object, kind);
    if (!object)
        return 0;
    // Deleting a stock object reports success but leaves it in place, since other users share it.
    if (object->stock)
        return 1;
    if (object->selections > 0)
        return 0;
    // The address must leave the registry before the memory is freed, or the set would go on
    // calling a dead handle live.
    retire(object);
    delete object;
    return 1;
}

// Clears the slot through the reference, so a later request makes a new object. One that is still
// selected stays live and keeps its slot.
template <typename T>
void freeStock(T*& object)
{
    if (object && object->selections == 0) {
        retire(object);
        delete object;
        object = nullptr;
    }
}

} // namespace

bool enroll(Object* object)
{
    // Inserting may allocate. Out of memory becomes false here, which tells the caller that the
    // object did not become live.
    try {
        registry().insert(object);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
void retire(Object* object) { registry().erase(object); }

bool isLive(const void* object, Kind kind)
{
    // Only the address is compared at this point; the kind is read afterwards, once the object is
    // known to exist.
    if (!object || !registry().count(object))
        return false;
    return static_cast<const Object*>(object)->kind == kind;
}

void hold(Object* object)
{
    if (object)
        ++object->selections;
}

void letGo(Object* object)
{
    // The count never goes below zero, so an unmatched release cannot make it negative.
    if (object && object->selections > 0)
        --object->selections;
}

GdiBitmap* stockBitmap()
{
    Stock& s = stock();
    if (!s.bitmap) {
        GdiBitmap* bitmap = Gdi_CreateBitmap(1, 1, 1);
        if (bitmap)
            bitmap->stock = true;
        s.bitmap = bitmap;
    }
    return s.bitmap;
}

void releaseStock()
{
    Stock& s = stock();
    for (GdiPen*& pen : s.pens)
        freeStock(pen);
    for (GdiBrush*& brush : s.brushes)
        freeStock(brush);
    freeStock(s.bitmap);
}

} // namespace gdi_core

using namespace gdi_core;

GdiPen* Gdi_CreatePen(int style, int32_t width, GdiColor color)
{
    if (style < kGdiPsSolid || style > kGdiPsNull)
        return nullptr;
    return adopt(newPen(style, width, color));
}

GdiBrush* Gdi_CreateSolidBrush(GdiColor color)
{
    return adopt(newBrush(BrushKind::Solid, 0, color));
}

GdiBrush* Gdi_CreateHatchBrush(int hatch, GdiColor color)
{
    if (hatch < kGdiHsHorizontal || hatch > kGdiHsDiagCross)
        return nullptr;
    return adopt(newBrush(BrushKind::Hatch, hatch, color));
}

GdiBitmap* Gdi_CreateBitmap(int32_t width, int32_t height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    // Monochrome rows are padded to whole 32-bit words: a width of 33 gives (33 + 31) / 32 * 4 = 8
    // bytes.
    int32_t stride = bitsPerPixel == 32 ? width * 4 : (width + 31) / 32 * 4;
    // The product is taken in 64 bits because the largest sides at 32 bits a pixel give 2^32
    // bytes, too many for int32_t.
    int64_t bytes = int64_t {stride} * height;
    if (bytes > kMaxBitmapBytes)
        return nullptr;
    auto* bitmap = new (std::nothrow) GdiBitmap;
    if (!bitmap)
        return nullptr;
    bitmap->data = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]();
    if (!bitmap->data) {
        delete bitmap;
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = stride;
    bitmap->bitsPerPixel = bitsPerPixel;
    // The zeroed buffer is already black at 1 bit a pixel; at 32 bits the top byte must also be
    // set to 0xFF. One fill covers all rows because the stride is exactly width * 4.
    if (bitsPerPixel == 32) {
        auto* pixels = reinterpret_cast<uint32_t*>(bitmap->data);
        std::fill(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    }
    return adopt(bitmap);
}

GdiBitmap* Gdi_CreateCompatibleBitmap(GdiDC* dc, int32_t width, int32_t height)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return nullptr;
    Surface surface;
    // The new bitmap takes the depth of what the DC draws on now; a DC without a usable surface
    // gets 32 bits.
    int depth = surfaceOf(dc, &surface) ? surface.bitsPerPixel : 32;
    return Gdi_CreateBitmap(width, height, depth);
}

int Gdi_DeletePen(GdiPen* pen) { return deleteObject(pen, Kind::Pen); }
int Gdi_DeleteBrush(GdiBrush* brush) { return deleteObject(brush, Kind::Brush); }
int Gdi_DeleteBitmap(GdiBitmap* bitmap) { return deleteObject(bitmap, Kind::Bitmap); }

GdiPen* Gdi_GetStockPen(int which)
{
    if (which < kGdiWhitePen || which > kGdiNullPen)
        return nullptr;
    // The constant is the index into the slots and into the style and colour tables below, so the
    // order of all of them must agree.
    GdiPen*& slot = stock().pens[which];
    if (!slot) {
        static const int styles[] = {kGdiPsSolid, kGdiPsSolid, kGdiPsNull};
        static const GdiColor colors[] = {kGdiWhite, kGdiBlack, kGdiBlack};
        slot = makeStock(newPen(styles[which], 1, colors[which]));
    }
    return slot;
}

GdiBrush* Gdi_GetStockBrush(int which)
{
    if (which < kGdiWhiteBrush || which > kGdiGrayBrush)
        return nullptr;
    GdiBrush*& slot = stock().brushes[which];
    if (!slot) {
        static const GdiColor colors[] = {kGdiWhite, kGdiBlack, kGdiBlack, Gdi_Rgb(128, 128, 128)};
        // The null brush also has a colour entry, but only to keep the table aligned; brushInk
        // refuses the brush by its kind.
        BrushKind kind = which == kGdiNullBrush ? BrushKind::Null : BrushKind::Solid;
        slot = makeStock(newBrush(kind, 0, colors[which]));
    }
    return slot;
}

int Gdi_GetBitmapInfo(GdiBitmap* bitmap, GdiSurfaceInfo* info)
{
    bitmap = live(bitmap, Kind::Bitmap);
    if (!bitmap || !info)
        return 0;
    *info = GdiSurfaceInfo {bitmap->data, bitmap->width, bitmap->height, bitmap->stride, bitmap->bitsPerPixel};
    return 1;
}
