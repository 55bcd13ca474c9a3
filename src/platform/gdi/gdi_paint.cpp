// The drawing target of a call and the painting of span lists: colour values, inks, raster
// modes (ROP2) and hatches, on 32-bit and monochrome surfaces.
#include <algorithm>

#include "platform/gdi/internal/gdi_core.h"

namespace gdi_core {

namespace {

using gdi_raster::IRect;
using gdi_raster::Span;
using gdi_raster::SpanList;

// Works out what a DC draws on and puts lists of spans into it. A drawing call runs beginDraw for
// the surface and clip, solidInk or brushInk for the colours, paint for the pixels and endDraw to
// tell the device. The Target carries the state between these steps, and its dirty rectangle grows
// with each paint. Colours are turned into the surface's own values first, 0 or 1 on monochrome
// and a whole pixel otherwise, so the raster modes work on plain bits.
IRect intersect(const IRect& a, const IRect& b)
{
    return IRect {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// The stride counts bytes, so the row offset is added before the cast to pixels.
uint32_t* row32(const Surface& s, int32_t y)
{
    return reinterpret_cast<uint32_t*>(s.data + static_cast<size_t>(y) * static_cast<size_t>(s.stride));
}

void paintRow32(const Surface& s, const Span& span, const Ink& ink)
{
    uint32_t* row = row32(s, span.y);
    // A plain copy need not read the old pixels. The ink goes in unmasked, so ink.fore must
    // already be a complete pixel with its top byte.
    if (ink.hatch < 0 && ink.rop2 == kGdiR2CopyPen) {
        std::fill(row + span.x0, row + span.x1, ink.fore);
        return;
    }
    for (int32_t x = span.x0; x < span.x1; ++x) {
        uint32_t pen = ink.fore;
        // Between the hatch lines a transparent background leaves the pixel alone; an opaque one
        // sends the background colour through the same raster mode.
        if (ink.hatch >= 0 && !hatchBit(ink.hatch, x, span.y)) {
            if (!ink.opaque)
                continue;
            pen = ink.back;
        }
        // The raster mode also changes the top byte: XOR of two opaque pixels would leave it 0. It
        // is therefore put back to 0xFF every time.
        row[x] = 0xFF000000u | (applyRop2(ink.rop2, pen, row[x]) & 0xFFFFFFu);
    }
}

void paintRow1(const Surface& s, const Span& span, const Ink& ink)
{
    for (int32_t x = span.x0; x < span.x1; ++x) {
        uint32_t pen = ink.fore;
        if (ink.hatch >= 0 && !hatchBit(ink.hatch, x, span.y)) {
            if (!ink.opaque)
                continue;
            pen = ink.back;
        }
        // Inverting modes set all 32 bits, so only the lowest is kept: ~1 is 0xFFFFFFFE and gives
        // 0, ~0 gives 1.
        writeValue(s, x, span.y, applyRop2(ink.rop2, pen, readValue(s, x, span.y)) & 1u);
    }
}

} // namespace

// False means there is nothing to draw on, and the surface is then left empty. A device is asked
// for its pixels on every call, so a changed size or buffer is picked up.
bool surfaceOf(GdiDC* dc, Surface* surface)
{
    *surface = Surface {};
    if (dc->target == GdiDC::Target::Memory) {
        GdiBitmap* b = dc->bitmap;
        if (!b || !b->data)
            return false;
        *surface = Surface {b->data, b->width, b->height, b->stride, b->bitsPerPixel};
        return true;
    }
    GdiSurfaceInfo info {};
    if (!dc->device.pixels || !dc->device.pixels(dc->device.context, &info) || !info.bits || info.width <= 0 ||
        info.height <= 0)
        return false;
    // A device is 32 bits a pixel, or 1 for a black-and-white page.
    bool mono = info.bitsPerPixel == 1;
    // The stride must hold a full row: 10 pixels need at least 2 bytes at 1 bit and 40 bytes at 32
    // bits.
    if ((!mono && info.bitsPerPixel != 32) || info.stride < (mono ? (info.width + 7) / 8 : info.width * 4))
        return false;
    *surface = Surface {static_cast<uint8_t*>(info.bits), info.width, info.height, info.stride, info.bitsPerPixel};
    return true;
}

bool beginDraw(GdiDC* dc, Target* target)
{
    *target = Target {};
    dc = live(dc, Kind::DC);
    if (!dc)
        return false;
    target->dc = dc;
    if (!surfaceOf(dc, &target->surface))
        return true; // nothing to draw on: a valid call that changes nothing
    target->clip = IRect {0, 0, target->surface.width, target->surface.height};
    if (dc->clipped)
        target->clip = intersect(target->clip, IRect {dc->clip.left, dc->clip.top, dc->clip.right, dc->clip.bottom});
    // Rectangles that do not meet give crossed edges, such as left 20 and right 10; these become
    // one plain empty rectangle.
    if (gdi_raster::isEmpty(target->clip))
        target->clip = IRect {0, 0, 0, 0};
    return true;
}

void endDraw(Target& target)
{
    GdiDC* dc = target.dc;
    // Only a device DC that was really drawn on, is not inside a paint and has a callback reports
    // its dirty area.
    if (!target.changed || !dc || dc->target != GdiDC::Target::Device || dc->painting || !dc->device.changed)
        return;
    GdiRect rect {target.dirty.left, target.dirty.top, target.dirty.right, target.dirty.bottom};
    dc->device.changed(dc->device.context, &rect);
}

uint32_t valueOf(const Surface& surface, GdiColor color)
{
    if (surface.bitsPerPixel == 1)
        return Gdi_Red(color) + Gdi_Green(color) + Gdi_Blue(color) >= 383 ? 1u : 0u;
    return Gdi_ColorToPixel(color);
}

GdiColor colorOfValue(const Surface& surface, uint32_t value)
{
    if (surface.bitsPerPixel == 1)
        return value ? kGdiWhite : kGdiBlack;
    return Gdi_PixelToColor(value);
}

Ink solidInk(const Target& target, GdiColor color, int rop2)
{
    Ink ink;
    ink.fore = valueOf(target.surface, color);
    ink.rop2 = rop2;
    return ink;
}

// False means there is nothing to fill with. A hatch takes its background from the DC, so the
// target must come from a beginDraw that succeeded.
bool brushInk(const Target& target, const GdiBrush* brush, int rop2, Ink* ink)
{
    if (!brush || brush->brushKind == BrushKind::Null)
        return false;
    *ink = solidInk(target, brush->color, rop2);
    if (brush->brushKind == BrushKind::Hatch) {
        ink->hatch = brush->hatch;
        ink->back = valueOf(target.surface, target.dc->bkColor);
        ink->opaque = target.dc->bkMode == kGdiOpaque;
    }
    return true;
}

// The pattern repeats every 8 pixels and is tied to surface coordinates, not to the shape, so
// neighbouring fills join without a seam. The mask also works below zero: x - y = -8 still gives
// 0.
bool hatchBit(int hatch, int32_t x, int32_t y)
{
    bool horizontal = (y & 7) == 0;
    bool vertical = (x & 7) == 0;
    bool forward = ((x - y) & 7) == 0;
    bool backward = ((x + y) & 7) == 0;
    switch (hatch) {
    case kGdiHsHorizontal: return horizontal;
    case kGdiHsVertical: return vertical;
    case kGdiHsFDiagonal: return forward;
    case kGdiHsBDiagonal: return backward;
    case kGdiHsCross: return horizontal || vertical;
    default: return forward || backward;
    }
}

// Works on all 32 bits whatever the depth, so callers mask the result. An unknown mode acts as a
// plain copy.
uint32_t applyRop2(int rop2, uint32_t pen, uint32_t pixel)
{
    switch (rop2) {
    case kGdiR2Black: return 0;
    case kGdiR2NotMergePen: return ~(pen | pixel);
    case kGdiR2MaskNotPen: return ~pen & pixel;
    case kGdiR2NotCopyPen: return ~pen;
    case kGdiR2MaskPenNot: return pen & ~pixel;
    case kGdiR2Not: return ~pixel;
    case kGdiR2XorPen: return pen ^ pixel;
    case kGdiR2NotMaskPen: return ~(pen & pixel);
    case kGdiR2MaskPen: return pen & pixel;
    case kGdiR2NotXorPen: return ~(pen ^ pixel);
    case kGdiR2Nop: return pixel;
    case kGdiR2MergeNotPen: return ~pen | pixel;
    case kGdiR2MergePenNot: return pen | ~pixel;
    case kGdiR2MergePen: return pen | pixel;
    case kGdiR2White: return ~0u;
    default: return pen;
    }
}

uint32_t readValue(const Surface& s, int32_t x, int32_t y)
{
    if (s.bitsPerPixel == 1) {
        uint8_t byte = s.data[static_cast<size_t>(y) * static_cast<size_t>(s.stride) + static_cast<size_t>(x / 8)];
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5. There is
        // no bounds check here or in writeValue.
        return (byte >> (7 - x % 8)) & 1u;
    }
    return row32(s, y)[x];
}

void writeValue(const Surface& s, int32_t x, int32_t y, uint32_t value)
{
    if (s.bitsPerPixel == 1) {
        uint8_t& byte = s.data[static_cast<size_t>(y) * static_cast<size_t>(s.stride) + static_cast<size_t>(x / 8)];
        auto mask = static_cast<uint8_t>(0x80u >> (x % 8));
        byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
        return;
    }
    row32(s, y)[x] = value;
}

void markChanged(Target& target, const IRect& rect)
{
    if (gdi_raster::isEmpty(rect))
        return;
    // The first rectangle is taken as it is; merging it with the initial one could stretch the
    // dirty area.
    if (!target.changed) {
        target.dirty = rect;
        target.changed = true;
        return;
    }
    target.dirty = IRect {std::min(target.dirty.left, rect.left), std::min(target.dirty.top, rect.top),
                          std::max(target.dirty.right, rect.right), std::max(target.dirty.bottom, rect.bottom)};
}

void paint(Target& target, const SpanList& spans, const Ink& ink)
{
    const Surface& s = target.surface;
    if (!s.data || spans.empty())
        return;
    for (const Span& span : spans) {
        // Producers stay inside the clip; this guard keeps a faulty span off foreign memory.
        if (span.y < 0 || span.y >= s.height || span.x0 < 0 || span.x1 > s.width || span.x0 >= span.x1)
            continue;
        if (s.bitsPerPixel == 1)
            paintRow1(s, span, ink);
        else
            paintRow32(s, span, ink);
    }
    // The dirty area is the box around the whole list, so it can include pixels that no span
    // touched.
    markChanged(target, gdi_raster::boundsOf(spans));
}

} // namespace gdi_core
