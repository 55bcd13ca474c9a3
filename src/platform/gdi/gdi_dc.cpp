// Device contexts: memory, device and window DCs, selection of objects, the drawing state and
// the device capabilities.
#include "platform/gdi/gdi_dc.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/gdi/internal/gdi_core.h"
#include "platform/gdi/internal/gdi_font.h"
#include "platform/ui/ui_pdf.h"

using namespace gdi_core;

namespace {

// Creates device contexts, tracks what is selected into them and answers queries about their
// state. Every DC starts in newDC; a memory DC then gets the stock bitmap, while a window DC is a
// device DC whose callbacks reach the window's pixel buffer. Public calls check handles with
// live() and answer 0, null or the invalid colour for a bad one. Each selection is paired, hold
// with letGo, and both Gdi_ReleaseDC and Gdi_EndPaint finish in Gdi_DeleteDC, which gives the
// selections up.
constexpr int32_t kDefaultDpi = 96;

GdiDC* newDC(GdiDC::Target target)
{
    auto* dc = new (std::nothrow) GdiDC;
    if (!dc)
        return nullptr;
    dc->target = target;
    dc->pen = Gdi_GetStockPen(kGdiBlackPen);
    dc->brush = Gdi_GetStockBrush(kGdiWhiteBrush);
    if (!dc->pen || !dc->brush) {
        delete dc;
        return nullptr;
    }
    // The pen and brush are held only after adopt succeeds, so a failure here leaves no hold
    // behind.
    if (!adopt(dc))
        return nullptr;
    hold(dc->pen);
    hold(dc->brush);
    return dc;
}

// The pixels callback of window DCs. The window counts its stride in pixels and a surface in
// bytes, hence the factor 4: 800 pixels become 3,200 bytes.
int windowPixels(void* context, GdiSurfaceInfo* out)
{
    auto* window = static_cast<UiWindow*>(context);
    UiPixels pixels {};
    if (!Ui_GetPixels(window, &pixels))
        return 0;
    *out = GdiSurfaceInfo {pixels.pixels, pixels.width, pixels.height, pixels.stride * 4, 32};
    return 1;
}

void windowChanged(void* context, const GdiRect* rect)
{
    UiRect area {rect->left, rect->top, rect->right, rect->bottom};
    Ui_PresentPixels(static_cast<UiWindow*>(context), &area);
}

// Lets callers give corners in either order: (50, 40, 10, 20) becomes (10, 20, 50, 40).
GdiRect ordered(const GdiRect& r)
{
    return GdiRect {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
}

// 800 pixels at 96 dots per inch are 211.67 mm, rounded to 212. The resolution must not be 0;
// Gdi_CreateDeviceDC replaces values below 1 with the default.
int32_t millimetres(int32_t pixels, int32_t dpi)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(pixels) * 25.4 / static_cast<double>(dpi)));
}

// Swaps a DC's selection of one kind: the new object is held, the old one let go and returned.
template <typename T>
T* swapSelection(T*& slot, T* object)
{
    T* previous = slot;
    // Held before the old one is let go, so that selecting the same object again never leaves it
    // without a hold in between.
    hold(object);
    letGo(previous);
    slot = object;
    return previous;
}

} // namespace

GdiDC* Gdi_CreateMemoryDC(GdiDC* reference)
{
    // Fetched before the DC is made, so a failure leaves nothing to undo.
    GdiBitmap* stockBitmap = gdi_core::stockBitmap();
    if (!stockBitmap)
        return nullptr;
    GdiDC* dc = newDC(GdiDC::Target::Memory);
    if (!dc)
        return nullptr;
    // selectedInto is left alone, because the stock bitmap can sit in many memory DCs at once.
    dc->bitmap = stockBitmap;
    hold(stockBitmap);
    reference = live(reference, Kind::DC);
    if (reference) {
        dc->dpiX = reference->dpiX;
        dc->dpiY = reference->dpiY;
        // Gdi_GetDeviceCaps thus reports the reference's technology: a memory DC made from a
        // printer DC answers as a printer.
        dc->device.technology = reference->device.technology;
    }
    return dc;
}

GdiDC* Gdi_CreateDeviceDC(const GdiDevice* device)
{
    // Only the pixels callback is required. When null is returned, release has not been called and
    // the context is still the caller's to free.
    if (!device || !device->pixels)
        return nullptr;
    GdiDC* dc = newDC(GdiDC::Target::Device);
    if (!dc)
        return nullptr;
    // The structure is copied, so the caller's may be a local, as in Gdi_GetDC; the context it
    // points to must outlive the DC.
    dc->device = *device;
    dc->dpiX = device->dotsPerInchX > 0 ? device->dotsPerInchX : kDefaultDpi;
    dc->dpiY = device->dotsPerInchY > 0 ? device->dotsPerInchY : kDefaultDpi;
    return dc;
}

int Gdi_DeleteDC(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return 0;
    letGo(dc->pen);
    letGo(dc->brush);
    letGo(dc->font);
    if (dc->bitmap) {
        letGo(dc->bitmap);
        // Cleared only when it names this DC. Otherwise the bitmap would keep pointing at a
        // deleted DC, and Gdi_SelectBitmap would refuse it everywhere else.
        if (dc->bitmap->selectedInto == dc)
            dc->bitmap->selectedInto = nullptr;
    }
    if (dc->device.release)
        dc->device.release(dc->device.context);
    // Undoes the adopt of newDC, and must come before the memory is freed.
    retire(dc);
    delete dc;
    return 1;
}

GdiDC* Gdi_GetDC(UiWindow* window)
{
    if (!Ui_IsWindow(window))
        return nullptr;
    // No release callback: the window keeps its pixel buffer when the DC goes.
    GdiDevice device {window, windowPixels, windowChanged, nullptr, kGdiTechRasterDisplay, kDefaultDpi, kDefaultDpi};
    GdiDC* dc = Gdi_CreateDeviceDC(&device);
    // This mark is what Gdi_ReleaseDC and Gdi_EndPaint compare to find out whether a DC belongs to
    // the window.
    if (dc)
        dc->window = window;
    return dc;
}

int Gdi_ReleaseDC(UiWindow* window, GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    // The null test keeps a null window from matching a DC that has none.
    if (!dc || !window || dc->window != window)
        return 0;
    return Gdi_DeleteDC(dc);
}

GdiDC* Gdi_BeginPaint(UiWindow* window, UiPaint* paint)
{
    if (!paint || !Ui_BeginPaint(window, paint))
        return nullptr;
    GdiDC* dc = Gdi_GetDC(window);
    // The paint has already begun, so it is ended here; the caller gets null and has no DC to end
    // it with.
    if (!dc) {
        Ui_EndPaint(window, paint);
        return nullptr;
    }
    dc->painting = true;
    dc->clipped = true;
    dc->clip = GdiRect {paint->rect.left, paint->rect.top, paint->rect.right, paint->rect.bottom};
    return dc;
}

int Gdi_EndPaint(UiWindow* window, const UiPaint* paint, GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    // A DC of another window is left alone, but the paint is ended in any case.
    if (dc && dc->window == window)
        Gdi_DeleteDC(dc);
    return Ui_EndPaint(window, paint);
}

GdiPen* Gdi_SelectPen(GdiDC* dc, GdiPen* pen)
{
    dc = live(dc, Kind::DC);
    pen = live(pen, Kind::Pen);
    // Both handles must be good before anything is swapped, so a failed call keeps the old
    // selection.
    return dc && pen ? swapSelection(dc->pen, pen) : nullptr;
}

GdiBrush* Gdi_SelectBrush(GdiDC* dc, GdiBrush* brush)
{
    dc = live(dc, Kind::DC);
    brush = live(brush, Kind::Brush);
    return dc && brush ? swapSelection(dc->brush, brush) : nullptr;
}

GdiBitmap* Gdi_SelectBitmap(GdiDC* dc, GdiBitmap* bitmap)
{
    dc = live(dc, Kind::DC);
    bitmap = live(bitmap, Kind::Bitmap);
    if (!dc || !bitmap || dc->target != GdiDC::Target::Memory)
        return nullptr;
    // A bitmap already in this DC passes and may be selected again; stock bitmaps are exempt from
    // the one-DC rule.
    if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc)
        return nullptr;
    // The old bitmap is freed for other DCs first. If it is the same bitmap, the mark is set again
    // after the swap.
    if (dc->bitmap && dc->bitmap->selectedInto == dc)
        dc->bitmap->selectedInto = nullptr;
    GdiBitmap* previous = swapSelection(dc->bitmap, bitmap);
    if (!bitmap->stock)
        bitmap->selectedInto = dc;
    return previous;
}

GdiFont* Gdi_SelectFont(GdiDC* dc, GdiFont* font)
{
    dc = live(dc, Kind::DC);
    font = live(font, Kind::Font);
    if (!dc || !font)
        return nullptr;
    // Asked before the swap and through fontOf, because newDC fills no font slot and the raw slot
    // could be null. The result matches what Gdi_GetCurrentFont would have reported.
    GdiFont* previous = fontOf(dc);
    swapSelection(dc->font, font);
    return previous;
}

GdiPen* Gdi_GetCurrentPen(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->pen : nullptr;
}

GdiBrush* Gdi_GetCurrentBrush(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->brush : nullptr;
}

GdiBitmap* Gdi_GetCurrentBitmap(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->bitmap : nullptr;
}

GdiFont* Gdi_GetCurrentFont(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? fontOf(dc) : nullptr;
}

int Gdi_SetRop2(GdiDC* dc, int rop2)
{
    dc = live(dc, Kind::DC);
    // Valid modes run from 1 to 16, so an answer of 0 can only mean failure.
    if (!dc || rop2 < kGdiR2Black || rop2 > kGdiR2White)
        return 0;
    return std::exchange(dc->rop2, rop2);
}

int Gdi_GetRop2(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->rop2 : 0;
}

int Gdi_SetBkMode(GdiDC* dc, int mode)
{
    dc = live(dc, Kind::DC);
    if (!dc || (mode != kGdiTransparent && mode != kGdiOpaque))
        return 0;
    return std::exchange(dc->bkMode, mode);
}

int Gdi_GetBkMode(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->bkMode : 0;
}

GdiColor Gdi_SetBkColor(GdiDC* dc, GdiColor color)
{
    dc = live(dc, Kind::DC);
    // Only the low 24 bits are kept: 0xFF112233 is stored as 0x112233.
    return dc ? std::exchange(dc->bkColor, color & 0xFFFFFFu) : kGdiInvalidColor;
}

GdiColor Gdi_GetBkColor(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->bkColor : kGdiInvalidColor;
}

GdiColor Gdi_SetTextColor(GdiDC* dc, GdiColor color)
{
    dc = live(dc, Kind::DC);
    return dc ? std::exchange(dc->textColor, color & 0xFFFFFFu) : kGdiInvalidColor;
}

GdiColor Gdi_GetTextColor(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->textColor : kGdiInvalidColor;
}

int Gdi_SetPolyFillMode(GdiDC* dc, int mode)
{
    dc = live(dc, Kind::DC);
    if (!dc || (mode != kGdiAlternate && mode != kGdiWinding))
        return 0;
    return std::exchange(dc->polyFillMode, mode);
}

int Gdi_GetPolyFillMode(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->polyFillMode : 0;
}

int Gdi_SetClipRect(GdiDC* dc, const GdiRect* rect)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return 0;
    // Null only drops the flag. A rectangle replaces the earlier clip, even the one from
    // Gdi_BeginPaint, and is not intersected with it.
    dc->clipped = rect != nullptr;
    if (rect)
        dc->clip = ordered(*rect);
    return 1;
}

int Gdi_GetClipBox(GdiDC* dc, GdiRect* rect)
{
    Target target;
    // Uses the same setup as drawing, so the box is the clip that drawing would get. No endDraw
    // follows because no pixel changes.
    if (!rect || !beginDraw(dc, &target))
        return 0;
    *rect = GdiRect {target.clip.left, target.clip.top, target.clip.right, target.clip.bottom};
    return 1;
}

int Gdi_GetDeviceCaps(GdiDC* dc, int index)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return 0;
    Surface s;
    bool any = surfaceOf(dc, &s);
    // Without a surface the depth is given as 32 bits, which also makes the colour count
    // 16,777,216.
    int depth = any ? s.bitsPerPixel : 32;
    if (dc->vector) {
        // A vector page has its size but no pixels.
        s.width = int32_t(dc->vector->width);
        s.height = int32_t(dc->vector->height);
    }
    switch (index) {
    // A technology of 0 means none was given and reads as a raster display.
    case kGdiCapTechnology: return dc->device.technology ? dc->device.technology : kGdiTechRasterDisplay;
    case kGdiCapHorzSize: return millimetres(s.width, dc->dpiX);
    case kGdiCapVertSize: return millimetres(s.height, dc->dpiY);
    case kGdiCapHorzRes: return s.width;
    case kGdiCapVertRes: return s.height;
    case kGdiCapBitsPixel: return depth;
    case kGdiCapPlanes: return 1;
    case kGdiCapNumColors: return depth == 1 ? 2 : 1 << 24;
    case kGdiCapRasterCaps: return kGdiRcBitBlt;
    case kGdiCapLogPixelsX: return dc->dpiX;
    case kGdiCapLogPixelsY: return dc->dpiY;
    default: return 0;
    }
}

int Gdi_GetSurface(GdiDC* dc, GdiSurfaceInfo* info)
{
    dc = live(dc, Kind::DC);
    Surface s;
    if (!dc || !info || !surfaceOf(dc, &s))
        return 0;
    *info = GdiSurfaceInfo {s.data, s.width, s.height, s.stride, s.bitsPerPixel};
    return 1;
}

void Gdi_Shutdown()
{
    gdi_core::shutdownFonts();
    gdi_core::releaseStock();
}
