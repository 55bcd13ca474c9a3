#pragma once
// Page devices: a device DC over a page of its own, for drawing meant for a printer or a plotter.
//
// A page has its size in device pixels, its resolution (dots per inch, each axis its own) and its
// depth (1 bit for a black-and-white device, 32 for colour); it starts white, as paper does. The
// DC reports the page through Gdi_GetDeviceCaps (technology, resolution, size in pixels and in
// millimetres, colours) like any device DC, and its pixels through Gdi_GetSurface; the module
// that prints reads the page from there and turns it into output. The page is freed with the DC
// (Gdi_DeleteDC).
#include <cstdint>

#include "platform/gdi/gdi_types.h"

struct GdiPageFormat {
    int32_t width;  // pixels
    int32_t height; // pixels
    int32_t dotsPerInchX;
    int32_t dotsPerInchY;
    int bitsPerPixel;   // 1 or 32
    int technology;     // kGdiTechRasterPrinter or kGdiTechPlotter (0: printer)
};

// A DC over a new white page; null for a size, depth or resolution out of range (as for
// Gdi_CreateBitmap; resolutions 1 to 100,000) or without memory.
GdiDC* Gdi_CreatePageDC(const GdiPageFormat* format);
// The page of a page DC (the DC keeps it; 0 for any other DC).
int Gdi_GetPage(GdiDC* dc, GdiBitmap** page);
