// Fonts as the design keeps them: records, glyphs and strokes.
#include "model/font_rec.h"

#include <cstring>
#include <strings.h>

#include "app/core/mem_alloc.h"
#include "app/core/str_text.h"
#include "model/design_data.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kMaxGlyphs = 65536;

int glyphCount(const FontRec* font) { return font->lastChar - font->firstChar + 1; }

void freeGlyph(Glyph* glyph)
{
    for (FontStroke* s = glyph->strokes; s;) {
        FontStroke* next = s->next;
        Vtx_FreeList(s->vertices, 1);
        Mem_Free(s, sizeof(FontStroke));
        s = next;
    }
    glyph->strokes = nullptr;
}

void freeGlyphs(FontRec* font)
{
    if (!font->glyphs)
        return;
    int count = glyphCount(font);
    for (int i = 0; i < count; ++i)
        freeGlyph(&font->glyphs[i]);
    Mem_Free(font->glyphs, count * static_cast<int>(sizeof(Glyph)));
    font->glyphs = nullptr;
}

bool rangeOk(int32_t firstChar, int32_t lastChar)
{
    return lastChar >= firstChar && static_cast<int64_t>(lastChar) - firstChar + 1 <= kMaxGlyphs;
}

void allocGlyphs(FontRec* font)
{
    int count = glyphCount(font);
    font->glyphs = static_cast<Glyph*>(Mem_Alloc(count * static_cast<int>(sizeof(Glyph))));
    std::memset(font->glyphs, 0, sizeof(Glyph) * count);
    for (int i = 0; i < count; ++i)
        font->glyphs[i].code = font->firstChar + i;
}

} // namespace

int Font_SetRange(FontRec* font, int32_t firstChar, int32_t lastChar)
{
    if (!font || !rangeOk(firstChar, lastChar))
        return 0;
    freeGlyphs(font);
    font->firstChar = firstChar;
    font->lastChar = lastChar;
    allocGlyphs(font);
    return 1;
}

FontRec* Font_Add(Workspace* w, const char* fileName, const char* name, int32_t firstChar, int32_t lastChar)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !rangeOk(firstChar, lastChar))
        return nullptr;
    auto* font = static_cast<FontRec*>(Mem_Alloc(sizeof(FontRec)));
    std::memset(font, 0, sizeof(FontRec));
    Str_CopyN(font->fileName, fileName ? fileName : "", kFontFileNameSize);
    Str_CopyN(font->name, name ? name : "", kFontNameSize);
    font->firstChar = firstChar;
    font->lastChar = lastChar;
    allocGlyphs(font);
    FontRec** tail = &d->fonts;
    while (*tail)
        tail = &(*tail)->next;
    *tail = font;
    return font;
}

FontRec* Font_FindByFile(Workspace* w, const char* fileName)
{
    DesignData* d = Dsn_Of(w);
    for (FontRec* f = d ? d->fonts : nullptr; f; f = f->next)
        if (fileName && strcasecmp(f->fileName, fileName) == 0)
            return f;
    return nullptr;
}

Glyph* Font_GlyphOf(FontRec* font, int32_t code)
{
    if (!font || !font->glyphs || code < font->firstChar || code > font->lastChar)
        return nullptr;
    return &font->glyphs[code - font->firstChar];
}

FontStroke* Font_GlyphAddStroke(Glyph* glyph, SList* vertices, uint8_t flags)
{
    if (!glyph) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    auto* stroke = static_cast<FontStroke*>(Mem_Alloc(sizeof(FontStroke)));
    *stroke = FontStroke{vertices, nullptr, flags};
    FontStroke** tail = &glyph->strokes;
    while (*tail)
        tail = &(*tail)->next;
    *tail = stroke;
    return stroke;
}

void Font_FreeAll(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    for (FontRec* f = d->fonts; f;) {
        FontRec* next = f->next;
        freeGlyphs(f);
        Mem_Free(f, sizeof(FontRec));
        f = next;
    }
    d->fonts = nullptr;
}
