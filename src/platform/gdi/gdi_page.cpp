// Page devices: a device DC whose surface is a bitmap the DC owns.
#include "platform/gdi/gdi_page.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/internal/gdi_core.h"

namespace {

// Builds a page device by making a bitmap and handing it to a device DC as its context, with
// callbacks that expose its pixels and delete it on release. The DC is painted white before it is
// returned. Gdi_GetPage later recognises such a DC by its release callback.
constexpr int32_t kMaxDpi = 100000;

int pagePixels(void* context, GdiSurfaceInfo* out) { return Gdi_GetBitmapInfo(static_cast<GdiBitmap*>(context), out); }

void releasePage(void* context) { Gdi_DeleteBitmap(static_cast<GdiBitmap*>(context)); }

// Width and height are not checked here, because Gdi_CreateBitmap refuses bad ones. A technology
// of 0 passes and becomes the raster printer when the device is filled in.
bool validFormat(const GdiPageFormat* s)
{
    if (!s || (s->bitsPerPixel != 1 && s->bitsPerPixel != 32))
        return false;
    if (s->dotsPerInchX < 1 || s->dotsPerInchX > kMaxDpi || s->dotsPerInchY < 1 || s->dotsPerInchY > kMaxDpi)
        return false;
    return s->technology == 0 || s->technology == kGdiTechRasterPrinter || s->technology == kGdiTechPlotter;
}

} // namespace

GdiDC* Gdi_CreatePageDC(const GdiPageFormat* format)
{
    if (!validFormat(format))
        return nullptr;
    GdiBitmap* page = Gdi_CreateBitmap(format->width, format->height, format->bitsPerPixel);
    if (!page)
        return nullptr;
    GdiDevice device {page,
                      pagePixels,
                      nullptr,
                      releasePage,
                      format->technology ? format->technology : kGdiTechRasterPrinter,
                      format->dotsPerInchX,
                      format->dotsPerInchY};
    GdiDC* dc = Gdi_CreateDeviceDC(&device);
    if (!dc) {
        // No DC has taken the page over, so it is freed here.
        Gdi_DeleteBitmap(page);
        return nullptr;
    }
    // Paper is white; a new bitmap is black.
    Gdi_PatBlt(dc, 0, 0, format->width, format->height, kGdiRopWhiteness);
    return dc;
}

int Gdi_GetPage(GdiDC* dc, GdiBitmap** page)
{
    dc = gdi_core::live(dc, gdi_core::Kind::DC);
    // A context is known to be a GdiBitmap only when the release callback is this file's own;
    // without this test the cast below could misread another device's context.
    if (!dc || !page || dc->device.release != releasePage)
        return 0;
    *page = static_cast<GdiBitmap*>(dc->device.context);
    return 1;
}
