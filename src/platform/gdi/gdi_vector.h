#pragma once
// Vector pages: a page DC that keeps what is drawn on it as figures (ui_pdf.h) instead of pixels,
// for a PDF that prints at any resolution.
//
// Device coordinates are the page's units (the format's resolution: callers draw on a fine grid).
// A figure is what the pixels of the same call would show: the integer point (x, y) is the centre
// of a unit, so it becomes the page point (x + 0.5, y + 0.5), and a box [left, right) x [top,
// bottom) of units covers the page area [left, right] x [top, bottom]. Fills keep the DC's fill
// rule; pens wider than a unit stroke with round ends and joins, a one-unit (cosmetic) pen is a
// hairline, and dashed cosmetic pens are cut into their dashes (counted in dots of 1/300 inch, as
// a printer shows them). A figure's one-unit outline in its brush's own colour is left out: on
// pixels it only completes the edge pixels, on paper it would widen the figure by a hairline.
// Text is its glyphs' outlines; a bit-block transfer is an image. Raster modes that combine with
// what is already there cannot be kept on paper: a mode that paints the pen's colour (or black,
// white, the pen's inverse) paints it, the modes that leave the page alone or invert it draw
// nothing. Hatched brushes fill solid in their colour.
#include <cstdint>

#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_types.h"

struct UiPdfPage;

// A DC over a new empty vector page of the format's size and resolution (the depth is not used);
// null for a format out of range or without memory. Gdi_DeleteDC frees the page.
GdiDC* Gdi_CreateVectorPageDC(const GdiPageFormat* format);
// The page of a vector page DC; null for any other DC.
const UiPdfPage* Gdi_GetVectorPage(GdiDC* dc);
// Draws the page's figures onto a DC of pixels, page units times `scale` (a fine page onto a
// printer's page of pixels). 0 for a bad DC or scale.
int Gdi_PlayVectorPage(const UiPdfPage& page, GdiDC* target, double scale);
