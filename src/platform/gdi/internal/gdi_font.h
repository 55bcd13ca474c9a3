#pragma once
// Fonts as the text files share them. The FreeType side of a font (its face and glyph cache)
// stays inside gdi_font.cpp.
//
// Glossary:
//   em        the face's nominal size in pixels (FreeType's pixel size)
//   glyph     a character rendered once at the font's size without smoothing: a 1-bit image
//             placed relative to the pen position on the baseline, and its advance
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/gdi_core.h"

struct GdiFontFace;

struct GdiFont : gdi_core::Object {
    // Null until the face is first needed when the font was made without it (a batch run's stock
    // font, whose metrics are known beforehand): glyphs and outlines open it from file and index.
    GdiFontFace* face = nullptr;
    std::string file;
    int index = 0;
    int32_t em = 0;
    GdiTextMetrics metrics {};
    // Known beforehand with the metrics (a batch run's stock font): the advances of the printable
    // ASCII characters ' ' to '~', in whole pixels; null for a font that asks its face.
    const int8_t* advances = nullptr;
    GdiFont() : Object(gdi_core::Kind::Font) {}
};

namespace gdi_core {

struct Glyph {
    int32_t left = 0;    // image's left edge from the pen position
    int32_t top = 0;     // image's top row above the baseline
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;   // bytes a row, most significant bit first
    int32_t advance = 0; // whole pixels
    std::vector<uint8_t> bits;
};

// The DC's font, or the stock font when it has none selected; null when no font can be had.
GdiFont* fontOf(GdiDC* dc);
// The glyph of a character (the face's missing glyph when it has none); null only when the
// font engine fails.
const Glyph* glyphOf(GdiFont* font, uint32_t character);
// How far a character moves the pen, in whole pixels: from the font's advances where it knows the
// character's, else its glyph's; empty when the font engine fails.
std::optional<int32_t> advanceOf(GdiFont* font, uint32_t character);

} // namespace gdi_core
