// Writers of the *NOTES, *FONTS and *TSTYLE sections.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_write.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/note.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

// Also stands in for a font record whose file name is empty.
constexpr const char* kDefaultStrokeFile = "SIMPLE.EFN";

// A style record's values after its number, as the save writes them; a style without a font (one
// read before the fonts) names the stroke font by its own file name, as the reopen gives it that
// font and its second save names it so (a font read as "Simple.efn" is the stroke font too).
std::string styleFields(const TextStyle* s, const FontRec* strokeFont)
{
    const FontRec* font = s->font ? s->font : strokeFont;
    const char* file = font && font->fileName[0] ? font->fileName : kDefaultStrokeFile;
    const char* format = "%d %d %d %lf %lf %lf %d %d %s";
    // The first call only measures the text and the second fills it, so both argument lists must
    // stay the same and in the order of the format. The extra byte in the second call is the
    // string's own terminator. A failed measurement gives an empty text.
    const int size = std::snprintf(nullptr, 0, format, s->height, s->charSpacing, s->lineSpacing, s->rotation,
                                   s->slant, s->xScale, s->justification, s->flags, file);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::snprintf(text.data(), text.size() + 1, format, s->height, s->charSpacing, s->lineSpacing, s->rotation,
                      s->slant, s->xScale, s->justification, s->flags, file);
    return text;
}

const FontRec* strokeFontOf(const Workspace* w) { return w->settings ? w->settings->strokeFont : nullptr; }

// The bits are tested in a fixed order, so a stroke with several set takes the first match: line,
// polygon, void, then arc. A stroke with none of them is written as a line.
int strokeKeyword(uint8_t flags)
{
    if (flags & kStrokeLine)
        return kKwFontline;
    if (flags & kStrokePolygon)
        return kKwFontpoly;
    if (flags & kStrokeVoid)
        return kKwFontvoid;
    if (flags & kStrokeArc)
        return kKwFontarc;
    return kKwFontline;
}

int writeFont(DsnOut* out, FontRec* font)
{
    if (Dsn_Put(out, "%s %d %d %d %d %d %s %s ", Dsn_Keyword(kKwFontheader2), font->metrics[1], font->metrics[2],
                font->firstChar, font->lastChar, font->metrics[0], (font->flags & kFontSymbol) ? "SYMBOL" : "ASCII",
                font->fileName[0] ? font->fileName : kDefaultStrokeFile) ||
        Dsn_PutQuoted(out, font->name) || Dsn_Put(out, "\n"))
        return 1;
    // The range includes lastChar. A glyph that is missing or has no advance is left out together
    // with its strokes.
    for (int32_t code = font->firstChar; code <= font->lastChar; ++code) {
        const Glyph* g = Font_GlyphOf(font, code);
        if (!g || g->advance == 0)
            continue;
        if (Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwFontchar), code, g->advance))
            return 1;
        // Strokes carry no character code, so they must directly follow the line of their
        // character. Each gives its vertex count before the vertices.
        for (const FontStroke* s = g->strokes; s; s = s->next) {
            if (Dsn_Put(out, "%s %d", Dsn_Keyword(strokeKeyword(s->flags)), Vtx_ListCount(s->vertices)) ||
                Dsn_WriteVertices(s->vertices, 8, 1, out) || Dsn_Put(out, "\n"))
                return 1;
        }
    }
    return 0;
}

// Clears the mark on every font before setting it again, so that a mark from an earlier save
// cannot keep a font nobody uses now. Dsn_NoteUnwrittenStyles has to run first, as styles it noted
// do not count as users.
void markFontsInUse(Workspace* w, DesignData* d, const DsnOut* out)
{
    for (FontRec* f = d->fonts; f; f = f->next)
        f->flags &= static_cast<uint8_t>(~kFontInUse);
    // The current text style is a user of its own, apart from the design's style list.
    if (FontRec* f = w->settings->textStyle.font)
        f->flags |= kFontInUse;
    // The style list is a ring with d->styles as its head, which holds no style to write; the walk
    // ends on coming back to it.
    for (TextStyle* s = d->styles.next; s && s != &d->styles; s = s->next)
        if (s->font && !Dsn_StyleIsUnwritten(out, s))
            s->font->flags |= kFontInUse;
}

using StyleUses = std::unordered_map<const TextStyle*, int32_t>;

// Adds to the counts already in the map, so one map can gather the uses of many lists. Items of
// other kinds and texts without a style are passed over.
void countTextStyles(const SList* items, StyleUses* uses)
{
    for (const Item* item = Item_First(items); item; item = item->next)
        if ((Item_GetKind(item) & kItemKindMask) == kItemText)
            if (const TextStyle* s = Item_TextGetStyle(item))
                ++(*uses)[s];
}

} // namespace

// Puts a backslash before each quote and backslash, so the text 5" comes out as "5\"" and the
// closing quote stays unambiguous. Null gives an empty pair of quotes.
int Dsn_PutQuoted(DsnOut* out, const char* text)
{
    std::string quoted = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\\' || *p == '"')
            quoted += '\\';
        quoted += *p;
    }
    quoted += '"';
    // The text goes in as an argument, not as the format, so a percent sign in it is written as it
    // stands.
    return Dsn_Put(out, "%s", quoted.c_str());
}

int Dsn_WriteNotes(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecNotes)))
        return 1;
    for (const Note* n = Note_First(w); n; n = n->next) {
        if (Dsn_Put(out, "%s ", Dsn_Keyword(kKwNotename)) || Dsn_PutQuoted(out, n->name) || Dsn_Put(out, "\n"))
            return 1;
        // The lines belong to the note whose name was written last; nothing else ties them to it.
        for (const NoteLine* l = n->first; l; l = l->next)
            if (Dsn_Put(out, "%s ", Dsn_Keyword(kKwNoteline)) || Dsn_PutQuoted(out, l->text) || Dsn_Put(out, "\n"))
                return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndNotes));
}

// A font is written only when it is both in use and loaded, so the marks are brought up to date
// first. Without a design the section is written empty.
int Dsn_WriteFonts(Workspace* w, DsnOut* out)
{
    DesignData* d = Dsn_Of(w);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecFonts)))
        return 1;
    if (d) {
        markFontsInUse(w, d, out);
        for (FontRec* f = d->fonts; f; f = f->next)
            if ((f->flags & (kFontInUse | kFontLoaded)) == (kFontInUse | kFontLoaded) && writeFont(out, f))
                return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndFonts));
}

int Dsn_PutTextStyle(DsnOut* out, int keyword, int number, const TextStyle* s, const FontRec* strokeFont)
{
    return Dsn_Put(out, "%s %d %s\n", Dsn_Keyword(keyword), number, styleFields(s, strokeFont).c_str());
}

// Styles that would give the same record share one number, counted from 1 in list order. If A and
// C have equal fields and B differs, A gets 1, B 2 and C 1, and `firsts` receives A and B.
// Unwritten styles get no number.
std::unordered_map<const TextStyle*, int32_t> Dsn_TextStyleNumbers(Workspace* w, const DsnOut* out,
                                                                   std::vector<const TextStyle*>* firsts)
{
    std::unordered_map<const TextStyle*, int32_t> numbers;
    std::unordered_map<std::string, int32_t> byRecord;
    DesignData* d = Dsn_Of(w);
    for (const TextStyle* s = d ? d->styles.next : nullptr; s && s != &d->styles; s = s->next) {
        if (Dsn_StyleIsUnwritten(out, s))
            continue;
        // The size is taken before the insertion, so a new record gets the next number. For a
        // known record emplace changes nothing and `at` points to the earlier entry with its
        // number.
        const auto [at, added] =
            byRecord.emplace(styleFields(s, strokeFontOf(w)), static_cast<int32_t>(byRecord.size()) + 1);
        numbers[s] = at->second;
        if (added && firsts)
            firsts->push_back(s);
    }
    return numbers;
}

int Dsn_WriteTextStyles(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecTstyle)))
        return 1;
    std::vector<const TextStyle*> firsts;
    // Leaves the numbers in the output state, where they stay after this section. `firsts` is
    // filled as numbers are given out, so entry i has the number i + 1.
    out->styleNumbers = Dsn_TextStyleNumbers(w, out, &firsts);
    for (size_t i = 0; i < firsts.size(); ++i)
        if (Dsn_PutTextStyle(out, kKwTextstyle3, static_cast<int>(i) + 1, firsts[i], strokeFontOf(w)))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndTstyle));
}

// Counts each style's uses in the drawings the save leaves out and compares them with its use
// count. A style with 3 uses, all in unplaced symbols, is noted; with only 2 there, something else
// still uses it and it is written.
void Dsn_NoteUnwrittenStyles(Workspace* w, DsnOut* out)
{
    out->unwrittenStyles.clear();
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    // A design's save writes the libraries of index 0 only, and of its symbols those placed.
    StyleUses left;
    for (int index = 0; index < kDsnLibraries; ++index) {
        if (index > 0) {
            for (const PartDef* p = d->partLibs[index] ? d->partLibs[index]->first : nullptr; p; p = p->next)
                for (const SList* list : {p->graphics, p->refdesTexts, p->devnameTexts})
                    countTextStyles(list, &left);
            for (const CapDef* c = d->capLibs[index] ? d->capLibs[index]->first : nullptr; c; c = c->next)
                countTextStyles(c->items, &left);
        }
        // For index 0 only the symbols that are not placed count; in the higher libraries every
        // symbol does, without a search for its placement.
        for (const SymbolDef* s = d->symbolLibs[index] ? d->symbolLibs[index]->first : nullptr; s; s = s->next)
            if (index > 0 || !Dsn_SymbolIsPlaced(w, s->name))
                countTextStyles(s->graphics, &left);
    }
    for (const TextStyle* s = d->styles.next; s && s != &d->styles; s = s->next) {
        auto found = left.find(s);
        // A style that none of the counted lists uses is never noted, even when its use count is
        // 0.
        if (found != left.end() && found->second >= s->useCount)
            out->unwrittenStyles.push_back(s);
    }
}

// Compares by address, not by fields, so an equal style elsewhere in the list does not matter.
// Without an output state every style counts as written.
bool Dsn_StyleIsUnwritten(const DsnOut* out, const TextStyle* style)
{
    if (!out)
        return false;
    for (const TextStyle* s : out->unwrittenStyles)
        if (s == style)
            return true;
    return false;
}
