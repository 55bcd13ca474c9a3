// Text on a DC: extents, alignment, the opaque cell and the glyph images.
#include "platform/gdi/gdi_text.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi/internal/gdi_font.h"
#include "platform/gdi/internal/gdi_vector.h"

using namespace gdi_core;
using gdi_raster::IRect;
using gdi_raster::SpanList;

namespace {

// Turns a byte string into characters, walks a pen over them with the DC's font, and either
// reports the width or draws the text. Measuring and drawing share one pen walk, so the width that
// alignment and the opaque cell use agrees with where the glyphs land. Drawing measures first,
// derives the left edge and the cell top, then branches: a vector page receives characters with
// their positions, a pixel surface receives spans read from glyph bitmaps. On pixels the cell is
// painted before the ink, so the text stays on top.
constexpr int kTabColumns = 8;

// Decodes one character at `at`: a valid UTF-8 sequence, else the byte itself (Latin-1).
uint32_t nextCharacter(const unsigned char* text, size_t length, size_t* at)
{
    unsigned char lead = text[*at];
    int extra = 0;
    uint32_t code = lead;
    // C0 and C1 could only start overlong forms and F5 upwards lies beyond 0x10FFFF, so these
    // leads keep extra at 0 and come back as single bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07u;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC. A
    // sequence cut off by the end of the text, or by a byte outside 80..BF, sets extra to -1.
    for (int i = 1; i <= extra; ++i) {
        size_t next = *at + static_cast<size_t>(i);
        if (next >= length || (text[next] & 0xC0u) != 0x80u) {
            extra = -1;
            break;
        }
        code = (code << 6) | (text[next] & 0x3Fu);
    }
    // Well-formed bits can still be invalid: E0 80 80 is an overlong 0, and ED A0 80 gives the
    // surrogate 0xD800.
    bool bad = extra < 0 || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
               (code >= 0xD800 && code <= 0xDFFF);
    // Only the lead byte is consumed, so the bytes after it are decoded afresh: E9 followed by 't'
    // gives U+00E9 and then 't'. Advancing by at least one also guarantees that the loop in decode
    // ends.
    if (extra <= 0 || bad) {
        ++*at;
        return lead;
    }
    *at += static_cast<size_t>(extra) + 1;
    return code;
}

std::vector<uint32_t> decode(const char* text, size_t length)
{
    std::vector<uint32_t> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t at = 0; at < length;)
        out.push_back(nextCharacter(bytes, length, &at));
    return out;
}

// Walks a run of characters from the pen at 0: advance(character, pen) moves the pen on by what it
// answers (nothing when the font has no glyph for it); with tabs, each tab moves to the next stop
// from the start. The run's width.
template <class Advance>
int64_t walkPen(GdiFont* font, const std::vector<uint32_t>& chars, bool tabs, Advance&& advance)
{
    // The lower bound of 1 keeps the tab division below valid for a font whose average width is 0.
    const int64_t tabWidth = std::max<int64_t>(1, int64_t {font->metrics.aveCharWidth} * kTabColumns);
    int64_t pen = 0;
    for (uint32_t c : chars) {
        if (tabs && c == '\t') {
            // A tab always moves on, even from a stop: with a tab width of 48, a pen at 50 goes to
            // 96 and a pen at 48 also goes to 96.
            pen = (pen / tabWidth + 1) * tabWidth;
            continue;
        }
        pen += advance(c, pen).value_or(0);
    }
    return pen;
}

// Measuring needs only the advances, which a batch run's stock font knows without its face.
int64_t widthOf(GdiFont* font, const std::vector<uint32_t>& chars, bool tabs)
{
    return walkPen(font, chars, tabs, [&](uint32_t c, int64_t) { return advanceOf(font, c); });
}

// put(character, glyph, pen) for each glyph the font has.
template <class Put>
int64_t putGlyphs(GdiFont* font, const std::vector<uint32_t>& chars, bool tabs, Put&& put)
{
    return walkPen(font, chars, tabs, [&](uint32_t c, int64_t pen) -> std::optional<int32_t> {
        const Glyph* g = glyphOf(font, c);
        if (!g)
            return std::nullopt;
        // The glyph gets the pen position before its own advance is added.
        put(c, *g, pen);
        return g->advance;
    });
}

int extent(GdiDC* dc, const char* text, size_t length, GdiSize* size, bool tabs)
{
    return guarded(0, [&] {
        dc = live(dc, Kind::DC);
        GdiFont* font = dc ? fontOf(dc) : nullptr;
        // Null text is accepted only with length 0; it then measures as width 0 with the normal
        // cell height.
        if (!font || !size || (!text && length > 0))
            return 0;
        int64_t width = text ? widthOf(font, decode(text, length), tabs) : 0;
        *size = GdiSize {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), font->metrics.height};
        return 1;
    });
}

void addGlyph(const Glyph& g, int64_t penX, int64_t baseline, const IRect& clip, SpanList& out)
{
    for (int32_t r = 0; r < g.rows; ++r) {
        const uint8_t* row = g.bits.data() + static_cast<size_t>(r) * static_cast<size_t>(g.pitch);
        // g.top counts upwards from the baseline while y grows downwards, hence the subtraction.
        int64_t y = baseline - g.top + r;
        int32_t start = -1;
        // The loop runs one column past the glyph so that a run touching the right edge is closed
        // too; the width test comes first, so that extra column reads no bits. The row 00111011
        // gives the spans [2, 5) and [6, 8).
        for (int32_t c = 0; c <= g.width; ++c) {
            bool set = c < g.width && ((row[c / 8] >> (7 - c % 8)) & 1u);
            if (set && start < 0)
                start = c;
            if (!set && start >= 0) {
                gdi_raster::addSpan(out, y, penX + g.left + start, penX + g.left + c, clip);
                start = -1;
            }
        }
    }
}

int drawText(GdiDC* dc, int32_t x, int32_t y, const char* text, size_t length, bool tabs)
{
    return guarded(0, [&] {
        Target t;
        if ((!text && length > 0) || !beginDraw(dc, &t))
            return 0;
        GdiFont* font = fontOf(t.dc);
        if (!font)
            return 0;
        std::vector<uint32_t> chars = text ? decode(text, length) : std::vector<uint32_t> {};
        int64_t width = widthOf(font, chars, tabs);
        const GdiTextMetrics& m = font->metrics;
        int align = t.dc->textAlign;
        // Center (6) contains the bit of right (2), and baseline (24) that of bottom (8), so the
        // wider masks are compared whole and tested first. With x = 100 and width 51, center
        // starts at 75 and right at 49.
        int64_t left = (align & kGdiTaCenter) == kGdiTaCenter ? x - width / 2 : (align & kGdiTaRight) ? x - width : x;
        int64_t top = (align & kGdiTaBaseline) == kGdiTaBaseline ? y - m.ascent
                      : (align & kGdiTaBottom)                    ? y - m.height
                                                                  : y;
        // Each glyph at its pen position from the text's left edge.
        auto eachGlyph = [&](auto&& put) {
            putGlyphs(font, chars, tabs, [&](uint32_t c, const Glyph& g, int64_t pen) { put(c, g, left + pen); });
        };
        if (gdi_vector::active(t.dc)) {
            if (t.dc->bkMode == kGdiOpaque)
                gdi_vector::textCell(t.dc, left, top, left + width, top + m.height, t.dc->bkColor);
            eachGlyph([&](uint32_t c, const Glyph&, int64_t penX) {
                gdi_vector::glyph(t.dc, font, c, penX, top + m.ascent, t.dc->textColor);
            });
            return 1;
        }
        if (t.dc->bkMode == kGdiOpaque) {
            SpanList cell;
            // Rows are limited to the clip before the loop, so a tall cell costs only its visible
            // rows.
            int64_t end = std::min<int64_t>(top + m.height, t.clip.bottom);
            for (int64_t row = std::max<int64_t>(top, t.clip.top); row < end; ++row)
                gdi_raster::addSpan(cell, row, left, left + width, t.clip);
            paint(t, cell, solidInk(t, t.dc->bkColor, kGdiR2CopyPen));
        }
        SpanList ink;
        eachGlyph([&](uint32_t, const Glyph& g, int64_t penX) { addGlyph(g, penX, top + m.ascent, t.clip, ink); });
        // Spans arrive glyph by glyph, so the same rows recur out of order; the list is normalized
        // once, after the last glyph.
        gdi_raster::normalize(ink);
        paint(t, ink, solidInk(t, t.dc->textColor, kGdiR2CopyPen));
        endDraw(t);
        return 1;
    });
}

} // namespace

int Gdi_SetTextAlign(GdiDC* dc, int align)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return -1;
    // The value is stored unchecked; drawText interprets its bits at the time of drawing.
    return std::exchange(dc->textAlign, align);
}

int Gdi_GetTextAlign(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    return dc ? dc->textAlign : -1;
}

int Gdi_GetTextMetrics(GdiDC* dc, GdiTextMetrics* metrics)
{
    dc = live(dc, Kind::DC);
    GdiFont* font = dc ? fontOf(dc) : nullptr;
    if (!font || !metrics)
        return 0;
    *metrics = font->metrics;
    return 1;
}

int Gdi_GetTextExtent(GdiDC* dc, const char* text, size_t length, GdiSize* size)
{
    return extent(dc, text, length, size, false);
}

int Gdi_GetTabbedTextExtent(GdiDC* dc, const char* text, size_t length, GdiSize* size)
{
    return extent(dc, text, length, size, true);
}

int Gdi_TextOut(GdiDC* dc, int32_t x, int32_t y, const char* text, size_t length)
{
    return drawText(dc, x, y, text, length, false);
}

int Gdi_TabbedTextOut(GdiDC* dc, int32_t x, int32_t y, const char* text, size_t length)
{
    return drawText(dc, x, y, text, length, true);
}
