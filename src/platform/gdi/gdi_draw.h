#pragma once
// Drawing on a device context: lines with the selected pen, figures outlined with the pen and
// filled with the brush, all through the DC's raster mode (ROP2).
//
// Conventions (the rasteriser's glossary, internal/gdi_raster.h, has the exact rules):
// - Lines: a one-pixel pen draws one pixel per step along the longer axis and leaves the last
//   point out (the next segment of a path starts there), so a closed path touches each pixel
//   once. A wide pen covers the points within half its width of the path: round ends and round
//   joins; a path of one point (or of equal points) is a dot of the pen's width.
// - Filled figures (Rectangle, Ellipse, RoundRect, polygons) cover the pixels whose centres lie
//   inside, left and top edges included, right and bottom edges excluded: Rectangle(0, 0, 10, 10)
//   is exactly the pixels 0..9 x 0..9. The outline is drawn with the pen; the brush fills what
//   the outline leaves. Within one call every pixel is painted once, so XOR figures undo.
// - Rectangle, Ellipse, RoundRect and Arc take a bounding box whose right and bottom edges lie
//   one beyond the figure; corners given in any order are sorted, an empty box draws nothing.
//   Their one-pixel outline is the edge pixels of the filled figure; a wider pen is centred on
//   the curve through the centres of those pixels.
// - Arc draws counter-clockwise as seen on the screen, from where the ray from the centre
//   through the start point meets the ellipse to where the ray through the end point does; equal
//   directions draw the whole ellipse.
// - Polygons close themselves; the fill mode of the DC (alternate by default) decides holes.
// - Dashed pens dash lines, polygons and rectangles; the outlines of ellipses, rounded rectangles
//   and arcs are drawn solid.
// Results are 1 when the call was valid (whether or not anything was visible), 0 for a bad DC or
// bad arguments (fewer points than a figure needs, a count below 2, out of memory).
#include <cstdint>

#include "platform/gdi/gdi_types.h"

// The current position, the start of Gdi_LineTo. `previous` (may be null) gets the old one.
int Gdi_MoveTo(GdiDC* dc, int32_t x, int32_t y, GdiPoint* previous);
int Gdi_GetCurrentPosition(GdiDC* dc, GdiPoint* position);
// A line from the current position to (x, y), which becomes the current position.
int Gdi_LineTo(GdiDC* dc, int32_t x, int32_t y);

// Open paths with the pen; the current position is neither used nor changed. Each polyline of
// Gdi_PolyPolyline is drawn as its own path; every count must be at least 2.
int Gdi_Polyline(GdiDC* dc, const GdiPoint* points, int32_t count);
int Gdi_PolyPolyline(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t polylines);

// Closed figures: the outline of every ring with the pen, the interior with the brush.
int Gdi_Polygon(GdiDC* dc, const GdiPoint* points, int32_t count);
int Gdi_PolyPolygon(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t rings);
int Gdi_Rectangle(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The rectangle's outline in a solid one-pixel pen of the colour, nothing filled; the DC keeps its
// own pen and brush.
int Gdi_FrameRectangle(GdiDC* dc, GdiColor color, int32_t left, int32_t top, int32_t right, int32_t bottom);
int Gdi_Ellipse(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A rectangle whose corners are quarter ellipses `ellipseWidth` by `ellipseHeight` (each at most
// the rectangle's own size).
int Gdi_RoundRect(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipseWidth,
                  int32_t ellipseHeight);
// An arc of the ellipse in the box, with the pen only.
int Gdi_Arc(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
            int32_t xEnd, int32_t yEnd);

// One pixel, set to the colour as it stands (the raster mode does not apply). Set answers 1, or
// 0 outside the surface and the clip; Get answers kGdiInvalidColor there.
int Gdi_SetPixel(GdiDC* dc, int32_t x, int32_t y, GdiColor color);
GdiColor Gdi_GetPixel(GdiDC* dc, int32_t x, int32_t y);
