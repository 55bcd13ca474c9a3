// Fonts as the design keeps them: records, glyph pages and strokes, and the metrics measured from
// the glyphs.
#include "model/font_rec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "model/design_data.h"
#include "model/vertex.h"

namespace {

// Manages the design's linked list of fonts and the glyphs each one owns. A font covers a range of
// character codes through a table of page pointers; Font_InitGlyph makes a page when a code on it
// is first needed, and lookups give null until then. Glyphs own their strokes, and strokes own
// their vertex lists. The page count is computed from the font's range, so glyphs have to be freed
// before that range changes. Maximum advance and cap gap are measured from glyphs already present,
// and TrueType fonts can then be scaled up to a common height.
constexpr int kPageBytes = kFontPageSize * static_cast<int>(sizeof(Glyph));

// A range of exactly kFontPageSize codes gives one page, and one code more gives two. The range
// must have passed rangeOk.
int pageCount(const FontRec* font) { return (font->lastChar - font->firstChar) / kFontPageSize + 1; }

void freeStrokes(FontStroke** list)
{
    for (FontStroke* s = *list; s;) {
        FontStroke* next = s->next;
        Font_FreeStroke(s);
        s = next;
    }
    *list = nullptr;
}

void freeGlyph(Glyph* glyph)
{
    freeStrokes(&glyph->strokes);
    freeStrokes(&glyph->fitted);
}

FontStroke* appendStroke(FontStroke** list, SList* vertices, uint8_t flags)
{
    auto* stroke = static_cast<FontStroke*>(Mem_TryAlloc(sizeof(FontStroke)));
    // The stroke owns the vertices from the moment of the call, so they are released on failure
    // too and the caller must not free them again.
    if (!stroke) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    *stroke = FontStroke{vertices, nullptr, flags};
    FontStroke** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = stroke;
    return stroke;
}

void freeGlyphs(FontRec* font)
{
    if (!font->pages)
        return;
    // Taken from the current range, which has to be the one the table was allocated with, as the
    // size passed to Mem_Free depends on it.
    int pages = pageCount(font);
    for (int p = 0; p < pages; ++p) {
        if (!font->pages[p])
            continue;
        for (int i = 0; i < kFontPageSize; ++i)
            freeGlyph(&font->pages[p][i]);
        Mem_Free(font->pages[p], kPageBytes);
    }
    Mem_Free(font->pages, pages * static_cast<int>(sizeof(Glyph*)));
    font->pages = nullptr;
}

bool rangeOk(int32_t firstChar, int32_t lastChar)
{
    // The count is made in 64 bits because the difference of two extreme codes would overflow 32.
    // Both ends are included: 32 to 126 is 95 codes.
    return lastChar >= firstChar && static_cast<int64_t>(lastChar) - firstChar + 1 <= kFontMaxCodes;
}

bool allocPages(FontRec* font)
{
    int bytes = pageCount(font) * static_cast<int>(sizeof(Glyph*));
    font->pages = static_cast<Glyph**>(Mem_TryAlloc(bytes));
    // Null entries mark pages not made yet; lookups and freeing rely on that.
    if (font->pages)
        std::memset(font->pages, 0, static_cast<size_t>(bytes));
    return font->pages != nullptr;
}

// Visits every slot of each page that exists, including slots never initialised, which have
// advance 0 and no strokes.
template <typename Visit> void forEachGlyph(FontRec* font, Visit visit)
{
    if (!font || !font->pages)
        return;
    for (int p = 0; p < pageCount(font); ++p)
        for (int i = 0; font->pages[p] && i < kFontPageSize; ++i)
            visit(&font->pages[p][i]);
}

// value * factor to the nearest integer, halves away from zero, held within 32 bits.
int32_t scaled(int32_t value, double factor)
{
    double r = std::round(static_cast<double>(value) * factor);
    // The limits are tested while the value is still a double, since converting one out of range
    // to an integer is undefined.
    if (r > INT32_MAX)
        return INT32_MAX;
    return r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r);
}

// The first font of the design whose text field equals the text, else the first that equals it
// ignoring case.
template <size_t N> FontRec* findFont(Workspace* w, const char* text, char (FontRec::*field)[N])
{
    DesignData* d = Dsn_Of(w);
    // Two full passes let an exact match later in the list win over an earlier one that differs in
    // case: with "A.SHX" before "a.shx", a search for "a.shx" gives the second.
    for (FontRec* f = d && text ? d->fonts : nullptr; f; f = f->next)
        if (std::strcmp(f->*field, text) == 0)
            return f;
    for (FontRec* f = d && text ? d->fonts : nullptr; f; f = f->next)
        if (strcasecmp(f->*field, text) == 0)
            return f;
    return nullptr;
}

} // namespace

int Font_SetRange(FontRec* font, int32_t firstChar, int32_t lastChar)
{
    if (!font)
        return 0;
    // The old glyphs go even when the new range is refused; the font then keeps its old range but
    // has no page table, so Font_GlyphOf finds nothing.
    freeGlyphs(font);
    if (!rangeOk(firstChar, lastChar))
        return 0;
    font->firstChar = firstChar;
    font->lastChar = lastChar;
    return allocPages(font) ? 1 : 0;
}

FontRec* Font_Add(Workspace* w, const char* fileName, const char* name, int32_t firstChar, int32_t lastChar)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !rangeOk(firstChar, lastChar))
        return nullptr;
    auto* font = static_cast<FontRec*>(Mem_TryAlloc(sizeof(FontRec)));
    if (!font)
        return nullptr;
    std::memset(font, 0, sizeof(FontRec));
    Str_CopyN(font->fileName, fileName ? fileName : "", kFontFileNameSize);
    Str_CopyN(font->name, name ? name : "", kFontNameSize);
    font->firstChar = firstChar;
    font->lastChar = lastChar;
    if (!allocPages(font)) {
        Mem_Free(font, sizeof(FontRec));
        return nullptr;
    }
    // Linked only once its page table exists, so a failure leaves the design's list unchanged. At
    // the tail, a font with an already used name does not hide the earlier one from an exact
    // search.
    FontRec** tail = &d->fonts;
    while (*tail)
        tail = &(*tail)->next;
    *tail = font;
    return font;
}

FontRec* Font_FindByFile(Workspace* w, const char* fileName) { return findFont(w, fileName, &FontRec::fileName); }

FontRec* Font_FindByName(Workspace* w, const char* name) { return findFont(w, name, &FontRec::name); }

Glyph* Font_GlyphOf(FontRec* font, int32_t code)
{
    if (!font || !font->pages || code < font->firstChar || code > font->lastChar)
        return nullptr;
    int32_t index = code - font->firstChar;
    Glyph* page = font->pages[index / kFontPageSize];
    // A result that is not null only means that the page exists; the glyph may be an empty slot
    // that Font_InitGlyph never set.
    return page ? &page[index % kFontPageSize] : nullptr;
}

Glyph* Font_InitGlyph(FontRec* font, int32_t code, int32_t advance)
{
    if (!font || !font->pages || code < font->firstChar || code > font->lastChar)
        return nullptr;
    int32_t index = code - font->firstChar;
    Glyph*& page = font->pages[index / kFontPageSize];
    if (!page) {
        page = static_cast<Glyph*>(Mem_TryAlloc(kPageBytes));
        if (!page)
            return nullptr;
        // Dividing and multiplying rounds the index down to the start of its page, so every slot
        // gets its own code, not just the one asked for.
        int32_t base = font->firstChar + index / kFontPageSize * kFontPageSize;
        for (int i = 0; i < kFontPageSize; ++i)
            page[i] = Glyph{nullptr, base + i, 0, nullptr};
    }
    Glyph* glyph = &page[index % kFontPageSize];
    // Initialising a glyph again discards its strokes, and pointers to them become invalid.
    freeGlyph(glyph);
    glyph->advance = advance;
    return glyph;
}

FontStroke* Font_GlyphAddStroke(Glyph* glyph, SList* vertices, uint8_t flags)
{
    if (!glyph) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    return appendStroke(&glyph->strokes, vertices, flags);
}

FontStroke* Font_GlyphAddFitted(Glyph* glyph, SList* vertices, uint8_t flags)
{
    if (!glyph) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    return appendStroke(&glyph->fitted, vertices, flags);
}

int Font_GlyphHasCurves(const Glyph* glyph)
{
    for (const FontStroke* s = glyph ? glyph->strokes : nullptr; s; s = s->next)
        for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
            if ((v->flag & 0x3F) == kFontVtxControl)
                return 1;
    return 0;
}

// Does not unlink the stroke, so it must already be out of its glyph's list or the whole list must
// be going.
void Font_FreeStroke(FontStroke* stroke)
{
    if (!stroke)
        return;
    Vtx_FreeList(stroke->vertices, 1);
    Mem_Free(stroke, sizeof(FontStroke));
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

FontRec* Font_Unregister(Workspace* w, FontRec* font)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !font)
        return nullptr;
    // Walking the links themselves treats the head like any other font. The font comes back with
    // its glyphs intact and now belongs to the caller, who can pass it to Font_Free.
    for (FontRec** at = &d->fonts; *at; at = &(*at)->next)
        if (*at == font) {
            *at = font->next;
            font->next = nullptr;
            return font;
        }
    return nullptr;
}

void Font_Free(FontRec* font)
{
    if (!font)
        return;
    freeGlyphs(font);
    Mem_Free(font, sizeof(FontRec));
}

void Font_Unload(FontRec* font)
{
    if (!font)
        return;
    // Has to precede the reset of the range, which freeGlyphs uses for the page count. The record
    // stays in the design's list under its names.
    freeGlyphs(font);
    font->firstChar = font->lastChar = 0;
    for (int32_t& m : font->metrics)
        m = 0;
    font->capGap = 0;
    font->maxAdvance = 0;
    font->flags &= static_cast<uint8_t>(~kFontLoaded);
}

void Font_TakeGlyphs(FontRec* font, FontRec* from)
{
    // Taking from itself would free the very pages being taken, so it does nothing.
    if (!font || !from || font == from)
        return;
    freeGlyphs(font);
    font->pages = from->pages;
    font->firstChar = from->firstChar;
    font->lastChar = from->lastChar;
    for (int i = 0; i < 3; ++i)
        font->metrics[i] = from->metrics[i];
    font->capGap = from->capGap;
    font->maxAdvance = from->maxAdvance;
    // The pages now have one owner; without this, freeing the source would free them a second
    // time.
    from->pages = nullptr;
}

int Font_TypeFromExtension(const char* fileName)
{
    // The last dot counts, so "a.shx.ttf" is TrueType, and a name ending in a dot has no kind.
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot)
        return kFontKindNone;
    static const struct {
        const char* extension;
        int kind;
    } kinds[] = {{"EFN", kFontKindEfn}, {"TTF", kFontKindTrueType}, {"SHP", kFontKindShp}, {"SHX", kFontKindShx}};
    for (const auto& k : kinds)
        if (strcasecmp(dot + 1, k.extension) == 0)
            return k.kind;
    return kFontKindNone;
}

void Font_NewSystemFileName(Workspace* w, int kind, char* out, int size)
{
    if (!out || size <= 0)
        return;
    const char* extension = kind == kFontKindTrueType ? "TTF" : kind == kFontKindShp ? "SHP" : kind == kFontKindShx ? "SHX" : "EFN";
    DesignData* d = Dsn_Of(w);
    int n = 0;
    for (FontRec* f = d ? d->fonts : nullptr; f; f = f->next)
        ++n;
    // n + 1 fonts cannot all be taken by n fonts: the search ends within n + 1 tries.
    for (int i = n + 1;; ++i) {
        std::snprintf(out, static_cast<size_t>(size), "_SYS%04d.%s", i, extension);
        if (!Font_FindByFile(w, out))
            return;
    }
}

void Font_ComputeMaxAdvance(FontRec* font)
{
    if (!font)
        return;
    // Starting from 0 keeps the result from going negative, and a font without glyphs gets 0.
    int32_t widest = 0;
    forEachGlyph(font, [&widest](Glyph* g) { widest = g->advance > widest ? g->advance : widest; });
    font->maxAdvance = widest;
}

void Font_MeasureCapHeight(FontRec* font)
{
    if (!font)
        return;
    font->capGap = 0;
    const Glyph* h = Font_GlyphOf(font, 'H');
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (const FontStroke* s = h ? h->strokes : nullptr; s; s = s->next)
        for (Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v)) {
            low = v->y < low ? v->y : low;
            high = v->y > high ? v->y : high;
        }
    // Still crossed when 'H' has no vertices, which leaves the gap at 0.
    if (low > high)
        return;
    // With metrics[1] at 100 and an 'H' reaching from 0 to 70 the gap is 30; an 'H' taller than
    // metrics[1] gives 0.
    int64_t gap = static_cast<int64_t>(font->metrics[1]) - (high - low);
    font->capGap = gap > 0 ? static_cast<int32_t>(gap > INT32_MAX ? INT32_MAX : gap) : 0;
}

void Font_NormalizeTrueType(FontRec* font)
{
    if (!font || Font_TypeFromExtension(font->fileName) != kFontKindTrueType)
        return;
    int64_t cell = static_cast<int64_t>(font->metrics[1]) + font->metrics[2];
    // Fonts are only ever enlarged: a cell already at the normal height or above stays as it is,
    // and an empty one would make the factor meaningless.
    if (cell <= 0 || cell >= kFontNormalHeight)
        return;
    // Fixed before the metrics change, so everything below scales alike. A cell of half the normal
    // height gives 2, turning an advance of 300 into 600.
    const double factor = static_cast<double>(kFontNormalHeight) / static_cast<double>(cell);
    font->metrics[1] = scaled(font->metrics[1], factor);
    font->metrics[2] = scaled(font->metrics[2], factor);
    font->capGap = scaled(font->capGap, factor);
    font->maxAdvance = scaled(font->maxAdvance, factor);
    forEachGlyph(font, [factor](Glyph* g) {
        // Fitted strokes are dropped, not scaled; a glyph has none afterwards until
        // Font_GlyphAddFitted adds them again.
        freeStrokes(&g->fitted);
        g->advance = scaled(g->advance, factor);
        for (FontStroke* s = g->strokes; s; s = s->next)
            for (Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
                Vtx_SetPoint(v, scaled(v->x, factor), scaled(v->y, factor));
    });
}
