#pragma once
// Fonts for the library's tests: a font record in no list, its canonical dump, and a workspace
// with a design whose fonts the tests register.
#include <cstring>
#include <string>

#include "model/font_rec.h"
#include "model/vertex.h"

// A zeroed font record in no list, its glyphs freed with it.
struct LooseFont {
    FontRec rec;
    LooseFont() { std::memset(&rec, 0, sizeof rec); }
    ~LooseFont() { Font_Unload(&rec); }
    LooseFont(const LooseFont&) = delete;
    LooseFont& operator=(const LooseFont&) = delete;
};

// "ascent A descent D capgap C maxadvance M" and one line per glyph with an advance or strokes:
// "code wADVANCE: x,y x,y | x,y ..." (strokes separated by '|', a kind other than line named).
inline std::string Font_TestDump(FontRec* f)
{
    std::string out = "ascent " + std::to_string(f->metrics[1]) + " descent " + std::to_string(f->metrics[2]) +
                      " capgap " + std::to_string(f->capGap) + " maxadvance " + std::to_string(f->maxAdvance) + "\n";
    for (int32_t code = f->firstChar; f->pages && code <= f->lastChar; ++code) {
        const Glyph* g = Font_GlyphOf(f, code);
        if (!g || (!g->advance && !g->strokes))
            continue;
        out += std::to_string(code) + " w" + std::to_string(g->advance) + ":";
        for (const FontStroke* s = g->strokes; s; s = s->next) {
            out += s == g->strokes ? " " : " | ";
            if (s->flags != kStrokeLine)
                out += "kind" + std::to_string(s->flags) + " ";
            for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
                out += std::to_string(v->x) + "," + std::to_string(v->y) + (Vtx_Next(v) ? " " : "");
        }
        out += "\n";
    }
    return out;
}
