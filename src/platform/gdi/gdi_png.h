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

// A monochrome PNG written band by band, for pictures larger than one wants in memory at once:
// Gdi_BeginPngRows starts replacing the file with a picture of width x height pixels,
// Gdi_WritePngRows adds rows from the top ((width + 7) / 8 bytes each, first pixel in the high
// bit, 1 white, `stride` bytes apart), and Gdi_EndPngRows finishes, puts the new file in place and
// frees the writer. A failure (the temporary file, a write, too few or too many rows) makes the
// later calls fail and Gdi_EndPngRows drop the partial picture, leave the previous file as it was
// (no file for a new one) and answer 0; null from Gdi_BeginPngRows when the file cannot be made.
struct GdiPngRows;
GdiPngRows* Gdi_BeginPngRows(const char* path, int32_t width, int32_t height);
int Gdi_WritePngRows(GdiPngRows* png, const uint8_t* rows, int32_t count, int32_t stride);
int Gdi_EndPngRows(GdiPngRows* png);
