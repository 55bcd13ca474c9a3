// Bit-block transfers with ternary raster operations, and the rectangle fills built on them.
#include "platform/gdi/gdi_blit.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/gdi/internal/gdi_core.h"
#include "platform/gdi/internal/gdi_vector.h"

using namespace gdi_core;
using gdi_raster::IRect;

namespace {

const uint32_t kSupported[] = {kGdiRopSrcCopy,  kGdiRopSrcPaint,  kGdiRopSrcAnd,    kGdiRopSrcInvert,
                               kGdiRopNotSrcCopy, kGdiRopMergeCopy, kGdiRopPatCopy,   kGdiRopPatInvert,
                               kGdiRopDstInvert, kGdiRopBlackness, kGdiRopWhiteness, kGdiRopMaskBrush,
                               kGdiRopMaskXorBrush};

uint32_t truthTable(uint32_t rop) { return (rop >> 16) & 0xFFu; }

// The result of a truth table for every bit of pattern, source and destination (the codes in use
// directly, any other minterm by minterm).
uint32_t evaluate(uint32_t table, uint32_t p, uint32_t s, uint32_t d)
{
    switch (table) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0xE2: return (s & p) | (~s & d);
    case 0x6A: return (s & (p ^ d)) | (~s & d);
    default: break;
    }
    uint32_t result = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if ((table >> i) & 1u)
            result |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
    }
    return result;
}

// A copy of the source pixels a transfer reads, so that a DC can be blitted onto itself.
struct SourceCopy {
    Surface surface;
    std::vector<uint8_t> bytes;
};

bool copySource(const Surface& from, SourceCopy* copy)
{
    try {
        copy->bytes.assign(from.data, from.data + static_cast<size_t>(from.stride) * static_cast<size_t>(from.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    copy->surface = from;
    copy->surface.data = copy->bytes.data();
    return true;
}

struct Transfer {
    Target* target;
    const Surface* source;  // null when the code reads no source
    GdiDC* sourceDC;
    Ink pattern;            // valid when usesPattern
    bool usesPattern;
    uint32_t table;
    int64_t shiftX;         // source x = destination x + shiftX
    int64_t shiftY;
};

// The source value of a destination pixel, converted to the destination's depth.
uint32_t sourceValue(const Transfer& tr, int32_t x, int32_t y)
{
    const Surface& d = tr.target->surface;
    const Surface& s = *tr.source;
    uint32_t v = readValue(s, static_cast<int32_t>(x + tr.shiftX), static_cast<int32_t>(y + tr.shiftY));
    if (s.bitsPerPixel == d.bitsPerPixel)
        return v;
    if (s.bitsPerPixel == 1)
        return valueOf(d, v ? tr.target->dc->bkColor : tr.target->dc->textColor);
    return (v & 0xFFFFFFu) == (Gdi_ColorToPixel(tr.sourceDC->bkColor) & 0xFFFFFFu) ? 1u : 0u;
}

uint32_t patternValue(const Transfer& tr, int32_t x, int32_t y)
{
    const Ink& ink = tr.pattern;
    if (ink.hatch >= 0 && !hatchBit(ink.hatch, x, y))
        return ink.back;
    return ink.fore;
}

// With pattern and source fixed, a raster operation acts on each destination bit alone: it keeps
// it, inverts it or sets it to 0 or 1. So the 32-bit result, colour bits masked and alpha set, is
// (d & keep) ^ flip.
struct BitAction {
    uint32_t keep;
    uint32_t flip;
};

BitAction actionOf(uint32_t table, uint32_t p, uint32_t s)
{
    uint32_t onZero = evaluate(table, p, s, 0);
    uint32_t onOne = evaluate(table, p, s, ~0u);
    return BitAction {(onZero ^ onOne) & 0xFFFFFFu, (onZero & 0xFFFFFFu) | 0xFF000000u};
}

// The transfer onto a 32-bit surface with a solid or no pattern, the common case of flashes and
// fills, read and written straight from the rows: the same values the pixel-by-pixel transfer
// gives. False, with nothing done, for any other case.
bool runRows32(Transfer& tr, const IRect& area)
{
    const Surface& d = tr.target->surface;
    const Surface* s = tr.source;
    if (d.bitsPerPixel != 32 || (tr.usesPattern && tr.pattern.hatch >= 0) ||
        (s && s->bitsPerPixel != 1 && s->bitsPerPixel != 32))
        return false;
    uint32_t p = tr.usesPattern ? tr.pattern.fore : 0;
    // A 1-bit source stands for the DC's text colour (0) or background colour (1).
    BitAction act[2] {actionOf(tr.table, p, 0), actionOf(tr.table, p, 0)};
    if (s && s->bitsPerPixel == 1) {
        act[0] = actionOf(tr.table, p, valueOf(d, tr.target->dc->textColor));
        act[1] = actionOf(tr.table, p, valueOf(d, tr.target->dc->bkColor));
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(d.data + static_cast<size_t>(y) * static_cast<size_t>(d.stride));
        const uint8_t* in = s ? s->data + static_cast<size_t>(y + tr.shiftY) * static_cast<size_t>(s->stride) : nullptr;
        if (!s && act[0].keep == 0) {
            std::fill(out + area.left, out + area.right, act[0].flip);
        } else if (!s) {
            for (int32_t x = area.left; x < area.right; ++x)
                out[x] = (out[x] & act[0].keep) ^ act[0].flip;
        } else if (s->bitsPerPixel == 1) {
            for (int32_t x = area.left; x < area.right; ++x) {
                int64_t xs = x + tr.shiftX;
                const BitAction& a = act[(in[xs >> 3] >> (7 - (xs & 7))) & 1u];
                out[x] = (out[x] & a.keep) ^ a.flip;
            }
        } else {
            const auto* from = reinterpret_cast<const uint32_t*>(in);
            for (int32_t x = area.left; x < area.right; ++x)
                out[x] = (evaluate(tr.table, p, from[x + tr.shiftX], out[x]) & 0xFFFFFFu) | 0xFF000000u;
        }
    }
    markChanged(*tr.target, area);
    return true;
}

void run(Transfer& tr, const IRect& area)
{
    if (runRows32(tr, area))
        return;
    const Surface& d = tr.target->surface;
    uint32_t mask = d.bitsPerPixel == 1 ? 1u : 0xFFFFFFu;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            uint32_t p = tr.usesPattern ? patternValue(tr, x, y) : 0;
            uint32_t s = tr.source ? sourceValue(tr, x, y) : 0;
            uint32_t old = readValue(d, x, y);
            uint32_t value = evaluate(tr.table, p, s, old) & mask;
            writeValue(d, x, y, d.bitsPerPixel == 1 ? value : (value | 0xFF000000u));
        }
    }
    markChanged(*tr.target, area);
}

IRect intersect(const IRect& a, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return IRect {static_cast<int32_t>(std::max<int64_t>(a.left, left)),
                  static_cast<int32_t>(std::max<int64_t>(a.top, top)),
                  static_cast<int32_t>(std::min<int64_t>(a.right, right)),
                  static_cast<int32_t>(std::min<int64_t>(a.bottom, bottom))};
}

int blit(GdiDC* dc, int64_t x, int64_t y, int64_t width, int64_t height, GdiDC* source, int64_t xs, int64_t ys,
         uint32_t rop, const GdiBrush* brush)
{
    Target t;
    if (!Gdi_IsRopSupported(rop) || !beginDraw(dc, &t))
        return 0;
    if (gdi_vector::active(t.dc))
        return gdi_vector::blit(t.dc, x, y, width, height, source, xs, ys, rop, brush);
    Transfer tr {&t, nullptr, nullptr, Ink {}, Gdi_RopUsesPattern(rop), truthTable(rop), xs - x, ys - y};
    if (tr.usesPattern && !brushInk(t, brush ? brush : t.dc->brush, kGdiR2CopyPen, &tr.pattern))
        return 0;
    Surface sourceSurface;
    if (Gdi_RopUsesSource(rop)) {
        tr.sourceDC = live(source, Kind::DC);
        if (!tr.sourceDC)
            return 0;
        if (!surfaceOf(tr.sourceDC, &sourceSurface))
            return 1;
        tr.source = &sourceSurface;
    }
    if (width <= 0 || height <= 0 || !t.surface.data)
        return 1;
    IRect area = intersect(t.clip, x, y, x + width, y + height);
    if (tr.source)
        area = intersect(area, -tr.shiftX, -tr.shiftY, sourceSurface.width - tr.shiftX,
                         sourceSurface.height - tr.shiftY);
    if (gdi_raster::isEmpty(area))
        return 1;
    SourceCopy copy;
    if (tr.source && sourceSurface.data == t.surface.data) {
        if (!copySource(sourceSurface, &copy))
            return 0;
        tr.source = &copy.surface;
    }
    run(tr, area);
    endDraw(t);
    return 1;
}

} // namespace

bool Gdi_IsRopSupported(uint32_t rop)
{
    return std::find(std::begin(kSupported), std::end(kSupported), rop) != std::end(kSupported);
}

bool Gdi_RopUsesSource(uint32_t rop)
{
    uint32_t t = truthTable(rop);
    return ((t >> 2) & 0x33u) != (t & 0x33u);
}

bool Gdi_RopUsesPattern(uint32_t rop)
{
    uint32_t t = truthTable(rop);
    return ((t >> 4) & 0x0Fu) != (t & 0x0Fu);
}

int Gdi_BitBlt(GdiDC* dc, int32_t x, int32_t y, int32_t width, int32_t height, GdiDC* source, int32_t xSource,
               int32_t ySource, uint32_t rop)
{
    return blit(dc, x, y, width, height, source, xSource, ySource, rop, nullptr);
}

int Gdi_PatBlt(GdiDC* dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop)
{
    if (Gdi_RopUsesSource(rop))
        return 0;
    return blit(dc, x, y, width, height, nullptr, 0, 0, rop, nullptr);
}

int Gdi_FillRect(GdiDC* dc, const GdiRect* rect, GdiBrush* brush)
{
    brush = live(brush, Kind::Brush);
    if (!rect || !brush)
        return 0;
    if (brush->brushKind == BrushKind::Null)
        return live(dc, Kind::DC) ? 1 : 0;
    return blit(dc, rect->left, rect->top, int64_t {rect->right} - rect->left, int64_t {rect->bottom} - rect->top,
                nullptr, 0, 0, kGdiRopPatCopy, brush);
}

int Gdi_InvertRect(GdiDC* dc, const GdiRect* rect)
{
    if (!rect)
        return 0;
    return blit(dc, rect->left, rect->top, int64_t {rect->right} - rect->left, int64_t {rect->bottom} - rect->top,
                nullptr, 0, 0, kGdiRopDstInvert, nullptr);
}
