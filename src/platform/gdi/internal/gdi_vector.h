#pragma once
// The drawing calls' side of vector pages (gdi_vector.h): each call that finds a vector page in
// its DC hands its figure here instead of painting pixels. Results as the calls answer them.
#include <cstdint>

#include "platform/gdi/internal/gdi_core.h"

namespace gdi_vector {

inline bool active(const GdiDC* dc) { return dc && dc->vector; }

int polylines(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t lines);
int polygons(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t rings);
int region(GdiDC* dc, const gdi_raster::Region& region);
int arc(GdiDC* dc, const gdi_raster::Region& ellipse, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
int pixel(GdiDC* dc, int32_t x, int32_t y, GdiColor color);
int blit(GdiDC* dc, int64_t x, int64_t y, int64_t width, int64_t height, GdiDC* source, int64_t xs, int64_t ys,
         uint32_t rop, const GdiBrush* brush);
// Text: the cell behind it (opaque background) and one glyph at the pen position on the baseline.
void textCell(GdiDC* dc, int64_t left, int64_t top, int64_t right, int64_t bottom, GdiColor color);
void glyph(GdiDC* dc, GdiFont* font, uint32_t character, int64_t penX, int64_t baseline, GdiColor color);

} // namespace gdi_vector
