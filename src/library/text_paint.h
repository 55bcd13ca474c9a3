#pragma once
// Text geometry painted into a device context: the items TextLayout_ToStrokes makes (lines with the
// width of their attribute, filled outlines with their voids, arcs) fitted into a pixel frame.
// The font selection's preview and the pictures of text in tests use it; the display draws design
// items its own way.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/gdi/gdi_types.h"

struct GdiDC;
struct SList;

// Paints the items so that the world box fills the frame (left, top, width, height pixels) with
// one scale for x and y, centred, y growing upwards; lines at least one pixel wide.
void Library_TextPaintItems(GdiDC* dc, const SList* items, Box world, int32_t left, int32_t top, int32_t width,
                     int32_t height, GdiColor color);
