#pragma once
// PNG files of surfaces: rendered views and the golden images of the drawing tests.
//
// A 32-bit surface is written as 8-bit RGB (the alpha byte is not kept), a monochrome one as a
// 1-bit greyscale image (1 white). Reading accepts any PNG (palette, grey, 16-bit, alpha: alpha is
// dropped, not blended) and gives a new 32-bit bitmap that the caller deletes with
// Gdi_DeleteBitmap. A file that cannot be written, or read as a PNG, gives 0 or null and leaves
// no partial bitmap; a partly written file is removed.
#include "platform/gdi/gdi_types.h"

int Gdi_WriteSurfacePng(const GdiSurfaceInfo* surface, const char* path);
int Gdi_WritePng(GdiDC* dc, const char* path);
int Gdi_WriteBitmapPng(GdiBitmap* bitmap, const char* path);
GdiBitmap* Gdi_ReadPng(const char* path);
