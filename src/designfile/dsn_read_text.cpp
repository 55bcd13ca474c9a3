// Reading notes, fonts and text styles, and the text-style list of a read.
#include <string>
#include <utility>
#include <vector>
#include <strings.h>

#include "app/core/str_text.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/note.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

constexpr const char* kDefaultStrokeFile = "SIMPLE.EFN";

struct FontReadState {
    FontRec* font = nullptr;
    Glyph* glyph = nullptr;
};

bool readFontHeader(DsnLoad* L, FontReadState* f, bool second)
{
    int32_t v[5] = {};
    // FONTHEADER2: second metric, third metric, first code, last code, first metric; the older
    // FONTHEADER has no third metric.
    int32_t* order[] = {&v[1], &v[2], &v[3], &v[4], &v[0]};
    int32_t* oldOrder[] = {&v[1], &v[3], &v[4], &v[0]};
    for (int i = 0; i < (second ? 5 : 4); ++i)
        if (!L->lex->readInt(second ? order[i] : oldOrder[i]))
            return false;
    std::string_view kind = L->lex->next();
    std::string file(L->lex->next());
    std::string name;
    if (file.empty() || !L->lex->readQuoted(&name, kDsnQuoteNote))
        return L->lex->failed() ? false : L->lex->fail(kDsnLexTruncated);
    // A font of that file already registered (a style may have named it first) is cleared and
    // reused.
    FontRec* font = Font_FindByFile(L->w, file.c_str());
    if (font ? !Font_SetRange(font, v[3], v[4]) : !(font = Font_Add(L->w, file.c_str(), name.c_str(), v[3], v[4])))
        return L->lex->fail(kDsnLexRange);
    Str_CopyN(font->name, name.c_str(), kFontNameSize);
    font->metrics[0] = v[0];
    font->metrics[1] = v[1];
    font->metrics[2] = v[2];
    font->flags = static_cast<uint8_t>(kFontLoaded | (strcasecmp(std::string(kind).c_str(), "SYMBOL") == 0 ? kFontSymbol : 0));
    f->font = font;
    f->glyph = nullptr;
    return true;
}

bool readStroke(DsnLoad* L, FontReadState* f, uint8_t flags)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return false;
    if (!f->glyph || count < 0)
        return L->lex->fail(kDsnLexMalformed);
    SList* list = Node_NewList();
    for (int32_t i = 0; i < count; ++i) {
        int32_t v[3];
        if (!L->lex->readInts(v, 3)) {
            Vtx_FreeList(list, 1);
            return false;
        }
        Vtx_Append(list, v[0], v[1], static_cast<uint8_t>(v[2]));
    }
    Font_GlyphAddStroke(f->glyph, list, flags);
    return true;
}

bool readFontRecord(DsnLoad* L, FontReadState* f, std::string_view t)
{
    if (Dsn_Is(t, kKwFontheader2) || Dsn_Is(t, kKwFontheader))
        return readFontHeader(L, f, Dsn_Is(t, kKwFontheader2));
    if (Dsn_Is(t, kKwFontchar)) {
        int32_t v[2];
        if (!L->lex->readInts(v, 2))
            return false;
        f->glyph = Font_GlyphOf(f->font, v[0]);
        if (!f->glyph)
            return L->lex->fail(kDsnLexRange);
        f->glyph->advance = v[1];
        return true;
    }
    const int strokes[] = {kKwFontline, kKwFontpoly, kKwFontvoid, kKwFontarc};
    for (int i = 0; i < 4; ++i)
        if (Dsn_Is(t, strokes[i]))
            return readStroke(L, f, static_cast<uint8_t>(1 << i));
    return true;
}

} // namespace

bool Dsn_ReadNotes(DsnLoad* L)
{
    Note* note = nullptr;
    std::string text;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndNotes))
            return true;
        if (Dsn_Is(t, kKwNotename)) {
            if (!L->lex->readQuoted(&text, kDsnQuoteNote))
                return false;
            note = Note_Begin(L->w, text.c_str());
        } else if (Dsn_Is(t, kKwNoteline)) {
            if (!L->lex->readQuoted(&text, kDsnQuoteNote))
                return false;
            if (!note)
                return L->lex->fail(kDsnLexMalformed);
            Note_AddLine(note, text.c_str());
        }
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool Dsn_ReadFonts(DsnLoad* L)
{
    FontReadState f;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndFonts))
            return true;
        if (!readFontRecord(L, &f, t))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

FontRec* Dsn_FontOfFile(DsnLoad* L, std::string_view file)
{
    std::string name(file);
    if (name.empty() || strcasecmp(name.c_str(), kDefaultStrokeFile) == 0)
        return L->w->settings->strokeFont;
    if (FontRec* font = Font_FindByFile(L->w, name.c_str()))
        return font;
    // STAND-IN: fonts load from their files in the font module; until then a font the file names
    // but does not carry is registered without glyphs, so the style keeps its font's name.
    return Font_Add(L->w, name.c_str(), "", 0, 0);
}

// TEXTSTYLE3: number, height, spacings, angle, slant, x scale, justification, flags, font file.
bool readStyle3(DsnLoad* L, int32_t* number, TextStyle* s)
{
    int32_t v[3], j[2];
    double d[3];
    if (!L->lex->readInt(number) || !L->lex->readInts(v, 3) || !L->lex->readDouble(&d[0]) ||
        !L->lex->readDouble(&d[1]) || !L->lex->readDouble(&d[2]) || !L->lex->readInts(j, 2))
        return false;
    std::string_view file = L->lex->next();
    if (file.empty())
        return L->lex->fail(kDsnLexTruncated);
    *s = TextStyle_Default();
    s->height = v[0];
    s->charSpacing = v[1];
    s->lineSpacing = v[2];
    s->rotation = d[0];
    s->slant = d[1];
    s->xScale = d[2];
    s->justification = static_cast<uint16_t>(j[0]);
    s->flags = static_cast<uint8_t>(j[1]);
    s->font = Dsn_FontOfFile(L, file);
    return true;
}

bool Dsn_ReadTextStyleSetting(DsnLoad* L, int form)
{
    int32_t number = 0;
    if (form == 3)
        return readStyle3(L, &number, &L->textStyle);
    // The older forms: justification, height, spacings, visible, angle, mirror, fit (form 2 with a
    // leading unused value and a font file).
    int32_t v[5], m[2];
    double angle = 0;
    if ((form == 2 && !L->lex->readInt(&number)) || !L->lex->readInts(v, 5) || !L->lex->readDouble(&angle) ||
        !L->lex->readInts(m, 2))
        return false;
    std::string_view file = form == 2 ? L->lex->next() : std::string_view{};
    TextStyle s = TextStyle_Default();
    s.justification = static_cast<uint16_t>(v[0] | (m[1] ? kTextJustFit : 0));
    s.height = v[1];
    s.charSpacing = v[2];
    s.lineSpacing = v[3];
    s.flags = static_cast<uint8_t>((m[0] ? kTextMirrored : 0) | (v[4] ? 0x04 : 0));
    s.rotation = angle;
    s.font = Dsn_FontOfFile(L, file);
    L->textStyle = s;
    return true;
}

bool Dsn_ReadTextStyles(DsnLoad* L)
{
    std::vector<std::pair<int32_t, TextStyle>> read;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndTstyle)) {
            // Interning puts a style at the head of the design's list: going backwards keeps the
            // file's order, and with it the numbers the next save gives.
            for (auto it = read.rbegin(); it != read.rend(); ++it)
                if (TextStyle* interned = TextStyle_Intern(L->w, &it->second))
                    L->styles.push_back(DsnTextStyleEntry{it->first, interned});
            return true;
        }
        if (!Dsn_Is(t, kKwTextstyle3))
            continue;
        int32_t number = 0;
        TextStyle s{};
        if (!readStyle3(L, &number, &s))
            return false;
        read.emplace_back(number, s);
    }
    return L->lex->fail(kDsnLexTruncated);
}

TextStyle* Dsn_TextStyleById(DsnLoad* L, int32_t number)
{
    // Entries were added from the last record of the file to the first: the first match is the
    // file's last style of that number.
    for (const DsnTextStyleEntry& e : L->styles)
        if (e.number == number)
            return e.style;
    return nullptr;
}

void Dsn_FreeTextStyleList(DsnLoad* L)
{
    for (const DsnTextStyleEntry& e : L->styles)
        TextStyle_Release(L->w, e.style);
    L->styles.clear();
}
