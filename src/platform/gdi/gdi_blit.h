#pragma once
// Bit-block transfers: a rectangle of a source DC combined with the destination and the
// destination's brush through a ternary raster operation.
//
// Ternary raster operation: a code whose bits 16..23 are the truth table of the result for each
// combination of pattern P (the destination DC's brush), source S and destination D: bit
// (P << 2 | S << 1 | D) of that byte is the result bit, applied to every bit of the pixels. Only
// the codes below are taken; any other code is refused (the call answers 0 and changes nothing).
// A code that reads the pattern needs a solid or hatched brush in the destination DC.
//
// Depth conversions when source and destination differ:
// - monochrome to colour: source bits 1 take the destination DC's background colour and bits 0
//   its text colour (white and black by default), so a mask blitted with kGdiRopMaskBrush paints
//   the brush where the mask is white and leaves the destination where it is black;
// - colour to monochrome: source pixels equal to the source DC's background colour become 1
//   (white), all others 0.
// A hatched pattern takes the destination DC's background colour between its lines.
#include <cstdint>

#include "platform/gdi/gdi_types.h"

constexpr uint32_t kGdiRopSrcCopy = 0xCC0020;     // S
constexpr uint32_t kGdiRopSrcPaint = 0xEE0086;    // S OR D
constexpr uint32_t kGdiRopSrcAnd = 0x8800C6;      // S AND D
constexpr uint32_t kGdiRopSrcInvert = 0x660046;   // S XOR D
constexpr uint32_t kGdiRopNotSrcCopy = 0x330008;  // NOT S
constexpr uint32_t kGdiRopMergeCopy = 0xC000CA;   // P AND S
constexpr uint32_t kGdiRopPatCopy = 0xF00021;     // P
constexpr uint32_t kGdiRopPatInvert = 0x5A0049;   // P XOR D
constexpr uint32_t kGdiRopDstInvert = 0x550009;   // NOT D
constexpr uint32_t kGdiRopBlackness = 0x000042;   // 0
constexpr uint32_t kGdiRopWhiteness = 0xFF0062;   // 1
constexpr uint32_t kGdiRopMaskBrush = 0xE20746;   // S ? P : D   (the brush where the mask is set)
constexpr uint32_t kGdiRopMaskXorBrush = 0x6A01E9; // S ? P XOR D : D (brush XOR destination there)

// Whether a code is one of the above, and whether it reads the source or the pattern.
bool Gdi_IsRopSupported(uint32_t rop);
bool Gdi_RopUsesSource(uint32_t rop);
bool Gdi_RopUsesPattern(uint32_t rop);

// Combines width x height pixels of `source` at (xSource, ySource) into `dc` at (x, y). The
// source may be null for a code that does not read it, and may be the destination itself
// (overlapping areas are read before they are written). Pixels whose source lies outside the
// source surface are left alone; so is everything outside the destination's surface and clip.
int Gdi_BitBlt(GdiDC* dc, int32_t x, int32_t y, int32_t width, int32_t height, GdiDC* source, int32_t xSource,
               int32_t ySource, uint32_t rop);
// A transfer without a source (kGdiRopPatCopy, kGdiRopPatInvert, kGdiRopDstInvert, kGdiRopBlackness,
// kGdiRopWhiteness).
int Gdi_PatBlt(GdiDC* dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);
// The rectangle filled with the brush (copied, whatever the raster mode), and inverted.
int Gdi_FillRect(GdiDC* dc, const GdiRect* rect, GdiBrush* brush);
int Gdi_InvertRect(GdiDC* dc, const GdiRect* rect);
