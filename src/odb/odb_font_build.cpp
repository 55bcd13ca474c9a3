// The stroke font made from a job's standard font: the font every imported text is drawn in.
#include <algorithm>

#include "model/font_rec.h"
#include "model/list.h"
#include "model/vertex.h"
#include "odb/odb_files.h"
#include "odb/odb_font.h"

namespace {

bool addGlyph(FontRec* font, const OdbFontChar& c, int32_t advance)
{
    Glyph* glyph = Font_InitGlyph(font, c.code, advance);
    if (!glyph)
        return false;
    for (const OdbFontLine& line : c.lines) {
        SList* vertices = Node_NewList();
        Vtx_Append(vertices, Odb_InchToUnits(line.x1), Odb_InchToUnits(line.y1), 0);
        Vtx_Append(vertices, Odb_InchToUnits(line.x2), Odb_InchToUnits(line.y2), 0);
        if (!Font_GlyphAddStroke(glyph, vertices, kStrokeLine))
            return false;
    }
    return true;
}

// The ascent less the height of the capitals' strokes.
int32_t capGapOf(FontRec* font)
{
    int32_t top = 0;
    for (int32_t code = 'A'; code <= 'Z'; ++code) {
        const Glyph* glyph = Font_GlyphOf(font, code);
        for (const FontStroke* s = glyph ? glyph->strokes : nullptr; s; s = s->next) {
            for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
                top = std::max(top, v->y);
        }
    }
    return top > 0 ? std::max(0, font->metrics[1] - top) : 0;
}

} // namespace

FontRec* Odb_BuildStrokeFont(Workspace* w, const OdbFontHeader& header)
{
    if (header.chars.empty())
        return nullptr;
    int32_t first = std::min<int32_t>(header.chars.front().code, 32);
    int32_t last = header.chars.back().code;
    FontRec* font = Font_Add(w, "ODBStandard.efn", "ODB++ standard", first, std::max(first, last));
    if (!font)
        return nullptr;
    font->flags = kFontUsual;
    font->metrics[0] = 32;
    font->metrics[1] = Odb_InchToUnits(0.3);
    font->metrics[2] = Odb_InchToUnits(0.15);
    int32_t advance = Odb_InchToUnits(header.xSize);
    bool ok = true;
    // Characters above the last one's code have no place: the file is taken to be in order.
    for (const OdbFontChar& c : header.chars) {
        if (ok && c.code >= first && c.code <= last)
            ok = addGlyph(font, c, advance);
    }
    if (ok && header.chars.front().code > 32)
        ok = Font_InitGlyph(font, 32, advance) != nullptr;
    if (!ok) {
        Font_Free(Font_Unregister(w, font));
        return nullptr;
    }
    font->maxAdvance = advance;
    font->capGap = capGapOf(font);
    font->flags |= kFontLoaded;
    return font;
}
