// Reading notes, fonts and text styles, the text-style list of a read, and the stroke aperture
// that stroke texts take.
#include <string>
#include <utility>
#include <vector>
#include <strings.h>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "library/font_load.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/net.h"
#include "model/note.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "core/ws_blocks.h"

namespace {

constexpr const char* kDefaultStrokeFile = "SIMPLE.EFN";
// What the old stroke-text conversion adds to the vertices of an old-header font.
constexpr int32_t kOldStrokeTextRaise = 6;
// The metrics a stroke font of an old header without a descent takes.
constexpr int32_t kStrokeAscent = 24;
constexpr int32_t kStrokeDescent = 8;
constexpr uint16_t kJustOldBottom = 0x10;
constexpr uint16_t kJustOldBaseline = 0x20;
constexpr uint8_t kTextVisible = 0x04;

struct FontReadState {
    FontRec* font = nullptr;
    Glyph* glyph = nullptr;
    int64_t raise = 0; // added to every y of the font's strokes (old headers only)
};

// The header's values in record order of FONTHEADER2: second metric, third metric, first code,
// last code, first metric; the older FONTHEADER has no third metric (0).
bool readHeaderValues(DsnLoad* L, bool second, int32_t v[5])
{
    int32_t* order[] = {&v[1], &v[2], &v[3], &v[4], &v[0]};
    int32_t* oldOrder[] = {&v[1], &v[3], &v[4], &v[0]};
    for (int i = 0; i < (second ? 5 : 4); ++i)
        if (!L->lex->readInt(second ? order[i] : oldOrder[i]))
            return false;
    return true;
}

// A merge keeps what a design font had before the file defines it again (once a font): its
// glyphs move aside, and the header's range starts the font afresh.
void setAside(DsnLoad* L, FontRec* font)
{
    if (!L->fontsAside)
        return;
    for (const DsnFontAside& a : *L->fontsAside)
        if (a.font == font)
            return;
    L->fontsAside->push_back(DsnFontAside{font, *font});
    font->pages = nullptr;
}

// The font a header sets up: for a TrueType file the registered font of the same font name (its
// file name stays), else a new one, renamed to a free system name when its file name is taken;
// for other files the registered font of the file, else a new one. A registered font is cleared.
// Null with the lexer failed.
FontRec* headerFont(DsnLoad* L, std::string* file, const std::string& name, int32_t first, int32_t last)
{
    FontRec* font = nullptr;
    if (Font_TypeFromExtension(file->c_str()) == kFontKindTrueType) {
        // Only a TrueType font of that name: an unnamed font or a stroke font of the same name
        // keeps its own file and glyphs.
        font = name.empty() ? nullptr : Font_FindByName(L->w, name.c_str());
        if (font && Font_TypeFromExtension(font->fileName) != kFontKindTrueType)
            font = nullptr;
        if (font) {
            *file = font->fileName;
        } else if (Font_FindByFile(L->w, file->c_str())) {
            char systemName[kFontFileNameSize];
            Font_NewSystemFileName(L->w, kFontKindTrueType, systemName, kFontFileNameSize);
            *file = systemName;
        }
    } else {
        font = Font_FindByFile(L->w, file->c_str());
    }
    if (font)
        setAside(L, font);
    if (font ? !Font_SetRange(font, first, last) : !(font = Font_Add(L->w, file->c_str(), name.c_str(), first, last)))
        L->lex->fail(kDsnLexNoMemory);
    return L->lex->failed() ? nullptr : font;
}

// Names, metrics (in record order) and flags of a font a header set up; the measured metrics
// come at the end of the section.
void initFont(FontRec* font, const std::string& file, const std::string& name, const int32_t v[3], bool symbol)
{
    Str_CopyN(font->fileName, file.c_str(), kFontFileNameSize);
    Str_CopyN(font->name, name.c_str(), kFontNameSize);
    for (int i = 0; i < 3; ++i)
        font->metrics[i] = v[i];
    font->capGap = 0;
    font->maxAdvance = 0;
    font->flags = static_cast<uint8_t>(kFontLoaded | (symbol ? kFontSymbol : kFontUsual));
}

bool readFontHeader(DsnLoad* L, FontReadState* f, bool second)
{
    int32_t v[5] = {};
    if (!readHeaderValues(L, second, v))
        return false;
    std::string_view kind = L->lex->next();
    std::string file(L->lex->next());
    std::string name;
    if (file.empty() || !L->lex->readQuoted(&name, kDsnQuoteNote))
        return L->lex->failed() ? false : L->lex->fail(kDsnLexTruncated);
    // A file name with a control byte (a NUL cut it short, to no name at all) names no file.
    for (char c : file)
        if (static_cast<unsigned char>(c) < 0x20)
            return L->lex->fail(kDsnLexMalformed);
    // A reversed range, or one wider than a font has codes, is no font.
    if (v[4] < v[3] || static_cast<int64_t>(v[4]) - v[3] >= kFontMaxCodes)
        return L->lex->fail(kDsnLexRange);
    const int type = Font_TypeFromExtension(file.c_str());
    if (v[2] == 0 && type == kFontKindEfn) {
        v[1] = kStrokeAscent;
        v[2] = kStrokeDescent;
    }
    const std::string headerFile = file;
    // A font read again loses its glyphs: nothing may point into them any more.
    f->font = nullptr;
    f->glyph = nullptr;
    FontRec* font = headerFont(L, &file, name, v[3], v[4]);
    if (!font)
        return false;
    initFont(font, file, name, v, strcasecmp(std::string(kind).c_str(), "SYMBOL") == 0);
    if (type == kFontKindTrueType)
        L->trueTypeNames.emplace_back(font, headerFile);
    // Old headers put the baseline at the bottom of the cell.
    f->raise = 0;
    if (!second)
        f->raise = static_cast<int64_t>(type == kFontKindEfn ? v[2] : v[1] / 2) +
                   (L->oldStrokeText ? kOldStrokeTextRaise : 0);
    f->font = font;
    return true;
}

bool readFontChar(DsnLoad* L, FontReadState* f)
{
    int32_t v[2];
    if (!L->lex->readInts(v, 2))
        return false;
    if (!f->font)
        return L->lex->fail(kDsnLexMalformed);
    if (v[0] < f->font->firstChar || v[0] > f->font->lastChar)
        return L->lex->fail(kDsnLexRange);
    // A repeated FONTCHAR starts the glyph afresh.
    f->glyph = Font_InitGlyph(f->font, v[0], v[1]);
    return f->glyph || L->lex->fail(kDsnLexNoMemory);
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
        const int64_t y = L->lex->readInts(v, 3) ? v[1] + f->raise : 0;
        if (L->lex->failed() || y > INT32_MAX || y < INT32_MIN) {
            Vtx_FreeList(list, 1);
            return L->lex->fail(kDsnLexRange);
        }
        Vtx_Append(list, v[0], static_cast<int32_t>(y), static_cast<uint8_t>(v[2]));
    }
    return Font_GlyphAddStroke(f->glyph, list, flags) || L->lex->fail(kDsnLexNoMemory);
}

bool readFontRecord(DsnLoad* L, FontReadState* f, std::string_view t)
{
    if (Dsn_Is(t, kKwFontheader2) || Dsn_Is(t, kKwFontheader))
        return readFontHeader(L, f, Dsn_Is(t, kKwFontheader2));
    if (Dsn_Is(t, kKwFontchar))
        return readFontChar(L, f);
    const int strokes[] = {kKwFontline, kKwFontpoly, kKwFontvoid, kKwFontarc};
    for (int i = 0; i < 4; ++i)
        if (Dsn_Is(t, strokes[i]))
            return readStroke(L, f, static_cast<uint8_t>(1 << i));
    return true;
}

// With the REFRESHFONTS setting a font takes its glyphs from its file (the font folders, the
// installed faces) when it can be loaded from there; one that cannot keeps the glyphs the design
// carries, so that its texts still draw.
void refreshFromFile(Workspace* w, FontRec* font)
{
    const uint8_t kept = font->flags;
    font->flags &= static_cast<uint8_t>(~kFontLoaded);
    if (!LibFont_Load(w, font))
        font->flags = kept;
}

// The metrics a font file does not carry, measured from the glyphs, and TrueType fonts brought to
// the cell height their outlines are drawn at.
void finishFonts(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    const bool refresh = w && w->settings && w->settings->refreshFonts;
    for (FontRec* font = d ? d->fonts : nullptr; font; font = font->next) {
        if (refresh)
            refreshFromFile(w, font);
        if (font->maxAdvance == 0)
            Font_ComputeMaxAdvance(font);
        Font_MeasureCapHeight(font);
        Font_NormalizeTrueType(font);
    }
}

// A design read into fresh settings has no stroke font yet: the default font the design carries
// becomes it, and the current style's when the settings named none, so that texts keep a font to
// be drawn and saved with.
void adoptStrokeFont(Workspace* w)
{
    WsSettings* s = w ? w->settings : nullptr;
    if (!s || s->strokeFont)
        return;
    FontRec* font = Font_FindByFile(w, kDefaultStrokeFile);
    if (!font || !(font->flags & kFontLoaded))
        return;
    s->strokeFont = font;
    if (!s->textStyle.font)
        s->textStyle.font = font;
}

} // namespace

bool Dsn_ReadNotes(DsnLoad* L)
{
    Note* note = nullptr;
    std::string text;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L)) return false;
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
        if (!Dsn_ReadProgressStep(L)) return false;
        if (Dsn_Is(t, kSecEndFonts)) {
            finishFonts(L->w);
            adoptStrokeFont(L->w);
            return true;
        }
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
    // A font the file names but does not carry loads from its file (its base name in the font
    // folders); one that cannot be loaded stays registered under its name, so the style keeps it.
    FontRec* font = LibFont_GetByFile(L->w, name.c_str());
    if (!font)
        L->lex->fail(kDsnLexNoMemory);
    LibFont_Load(L->w, font);
    return font;
}

FontRec* Dsn_FindTrueTypeFont(DsnLoad* L, std::string_view file)
{
    // The newest entry answers, as for every list of a read.
    for (auto e = L->trueTypeNames.rbegin(); e != L->trueTypeNames.rend(); ++e)
        if (e->second.size() == file.size() && strncasecmp(e->second.data(), file.data(), file.size()) == 0)
            return e->first;
    return nullptr;
}

namespace {

// The font a style of *TSTYLE names: a TrueType file through the fonts *FONTS gave (it comes
// first), any other file as Dsn_FontOfFile gives it.
FontRec* styleFont(DsnLoad* L, std::string_view file)
{
    if (Font_TypeFromExtension(std::string(file).c_str()) == kFontKindTrueType)
        if (FontRec* font = Dsn_FindTrueTypeFont(L, file))
            return font;
    return Dsn_FontOfFile(L, file);
}

bool isStrokeFile(std::string_view file)
{
    return file.empty() || Font_TypeFromExtension(std::string(file).c_str()) == kFontKindEfn;
}

// TEXTSTYLE3 after its keyword: number, height, spacings, angle, slant, x scale, justification,
// flags; the font file is left to the caller.
bool readStyle3(DsnLoad* L, int32_t* number, TextStyle* s, std::string_view* file)
{
    int32_t v[3], j[2];
    double d[3];
    if (!L->lex->readInt(number) || !L->lex->readInts(v, 3) || !L->lex->readDouble(&d[0]) ||
        !L->lex->readDouble(&d[1]) || !L->lex->readDouble(&d[2]) || !L->lex->readInts(j, 2))
        return false;
    *file = L->lex->next();
    if (file->empty())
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
    return true;
}

// The older style forms after their keyword: TEXTSTYLE (form 1) justification, height, spacings,
// visible, angle, mirror, fit; TEXTSTYLE2 (form 2) a number first and the font file last. A style
// of a stroke font sets the old stroke-text flag and takes the old sizes' conversion.
bool readOldStyle(DsnLoad* L, int form, int32_t* number, TextStyle* s, std::string_view* file)
{
    int32_t v[5], m[2];
    double angle = 0;
    if ((form == 2 && !L->lex->readInt(number)) || !L->lex->readInts(v, 5) || !L->lex->readDouble(&angle) ||
        !L->lex->readInts(m, 2))
        return false;
    *file = form == 2 ? L->lex->next() : std::string_view{};
    *s = TextStyle_Default();
    s->justification = static_cast<uint16_t>(v[0] | (m[1] ? kTextJustFit : 0));
    s->height = v[1];
    s->charSpacing = v[2];
    s->lineSpacing = v[3];
    s->flags = static_cast<uint8_t>((m[0] ? kTextMirrored : 0) | (v[4] ? kTextVisible : 0));
    s->rotation = angle;
    if (!isStrokeFile(*file))
        return true;
    L->oldStrokeText = 1;
    return Dsn_ScaleOldStrokeText(&s->height, &s->justification, &s->lineSpacing, kDsnScaleAll) ||
           L->lex->fail(kDsnLexRange);
}

} // namespace

bool Dsn_ScaleOldStrokeText(int32_t* height, uint16_t* justification, int32_t* lineSpacing, int parts)
{
    // Both sizes go from the old height.
    const int64_t old = height ? *height : 0;
    const int64_t grown = old * 16 / 11;
    if ((parts & kDsnScaleHeight) && height && (grown > INT32_MAX || grown < INT32_MIN))
        return false;
    if ((parts & kDsnScaleLineSpacing) && lineSpacing) {
        const int64_t spacing = *lineSpacing - old * 5 / 11;
        *lineSpacing = spacing < 0 ? 0 : spacing > INT32_MAX ? INT32_MAX : static_cast<int32_t>(spacing);
    }
    if ((parts & kDsnScaleHeight) && height)
        *height = static_cast<int32_t>(grown);
    if ((parts & kDsnScaleJustification) && justification && (*justification & kJustOldBottom))
        *justification = static_cast<uint16_t>((*justification & ~(kJustOldBottom | kJustOldBaseline)) | kJustOldBaseline);
    return true;
}

bool Dsn_ReadTextStyleSetting(DsnLoad* L, int form)
{
    int32_t number = 0;
    TextStyle s{};
    std::string_view file;
    if (!(form == 3 ? readStyle3(L, &number, &s, &file) : readOldStyle(L, form, &number, &s, &file)))
        return false;
    // A TrueType font comes with *FONTS, after the settings: the current style takes it at the end
    // of the read.
    L->trueTypeFontName.clear();
    if (Font_TypeFromExtension(std::string(file).c_str()) == kFontKindTrueType &&
        !(s.font = Dsn_FindTrueTypeFont(L, file)))
        L->trueTypeFontName = file;
    else
        s.font = Dsn_FontOfFile(L, file);
    L->textStyle = s;
    return !L->lex->failed();
}

namespace {

// Interns the styles of a *TSTYLE section and lists them with their numbers. Interning puts a
// style at the head of the design's list: going backwards keeps the file's order, and with it the
// numbers the next save gives. The entries keep the file's order, so that the last style of a
// number is the one found. Out of memory ends the section: the styles interned so far are listed
// (and given back with the list), and the read is refused.
bool internStyles(DsnLoad* L, const std::vector<std::pair<int32_t, TextStyle>>& read)
{
    std::vector<TextStyle*> interned(read.size(), nullptr);
    for (size_t i = read.size(); i-- > 0;)
        if (!(interned[i] = TextStyle_Intern(L->w, &read[i].second)))
            break;
    bool complete = true;
    for (size_t i = 0; i < read.size(); ++i) {
        if (interned[i])
            L->styles.push_back(DsnTextStyleEntry{read[i].first, interned[i]});
        else
            complete = false;
    }
    return complete || L->lex->fail(kDsnLexNoMemory);
}

} // namespace

bool Dsn_ReadTextStyles(DsnLoad* L)
{
    std::vector<std::pair<int32_t, TextStyle>> read;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L)) return false;
        if (Dsn_Is(t, kSecEndTstyle))
            return internStyles(L, read);
        const bool third = Dsn_Is(t, kKwTextstyle3);
        if (!third && !Dsn_Is(t, kKwTextstyle2))
            continue;
        int32_t number = 0;
        TextStyle s{};
        std::string_view file;
        if (!(third ? readStyle3(L, &number, &s, &file) : readOldStyle(L, 2, &number, &s, &file)))
            return false;
        s.font = styleFont(L, file);
        if (L->lex->failed())
            return false;
        read.emplace_back(number, s);
    }
    return L->lex->fail(kDsnLexTruncated);
}

TextStyle* Dsn_TextStyleById(DsnLoad* L, int32_t number)
{
    for (auto e = L->styles.rbegin(); e != L->styles.rend(); ++e)
        if (e->number == number)
            return e->style;
    return nullptr;
}

void Dsn_ApplyTrueTypeFontName(DsnLoad* L)
{
    if (!L->trueTypeFontName.empty() && !L->lex->failed()) {
        FontRec* font = Dsn_FindTrueTypeFont(L, L->trueTypeFontName);
        // A TrueType font the file does not carry keeps its name through a font without glyphs.
        if (!font)
            font = Dsn_FontOfFile(L, L->trueTypeFontName);
        // The read's style becomes the current one after a defaults read; after a design read the
        // current one was set from it already.
        for (TextStyle* s : {&L->w->settings->textStyle, &L->textStyle})
            if (!s->font)
                s->font = font;
    }
    L->trueTypeFontName.clear();
    L->trueTypeNames.clear();
}

void Dsn_FreeTextStyleList(DsnLoad* L)
{
    for (const DsnTextStyleEntry& e : L->styles)
        TextStyle_Release(L->w, e.style);
    L->styles.clear();
    Dsn_ApplyTrueTypeFontName(L);
}

int Dsn_StrokeTextAperture(Workspace* w, const TextStyle* style, DrawAttr* attr)
{
    constexpr int32_t kStrokeTextAperture = 127000; // 5 mils
    // A style without a font is saved as naming the stroke font, which its reopen gives it.
    const FontRec* font = style && style->font ? style->font : w->settings->strokeFont;
    if (!style || attr->width < 0 || !font || Font_TypeFromExtension(font->fileName) != kFontKindEfn)
        return 0;
    int32_t index = Dcode_Define(Dcode_TableOf(w), 1, kStrokeTextAperture, kStrokeTextAperture, 0.0, nullptr,
                                 Dcode_CustomDefsOf(w));
    if (index < 0)
        return -1;
    attr->aperture = index;
    attr->width = -1;
    return 1;
}

bool Dsn_GiveStrokeTextsApertures(Workspace* w, SList* items)
{
    for (Item* item = Item_First(items); item; item = item->next) {
        if ((Item_GetKind(item) & kItemKindMask) != kItemText)
            continue;
        DrawAttr attr;
        Item_DrawAttrOf(&attr, item);
        const int given = Dsn_StrokeTextAperture(w, item->text.style, &attr);
        if (given < 0)
            return false;
        if (given == 0)
            continue;
        // A span text keeps its span: set as plain, a text of a span without a layer had none,
        // which its save named nowhere and the reopen put on the current layer.
        LayerSpan span;
        Item_SpanOf(item, &span);
        span.aperture = attr.aperture;
        span.width = attr.width;
        if (span.mode != 0)
            Item_SetSpan(&span, item);
        else
            Item_SetDrawAttr(&attr, item);
    }
    return true;
}

bool Dsn_GiveLateStrokeTextApertures(DsnLoad* L)
{
    // A text read before the fonts took a style whose font was not known yet; once they are, it
    // gets the aperture it gets when read after them, as in the reopen of its save, which writes
    // the fonts first. The libraries an open reads are those of index 0.
    Workspace* w = L->w;
    DesignData* d = Dsn_Of(w);
    if (!L->textsAwaitTheFonts || !w->settings->strokeFont || !d)
        return true;
    bool ok = Dsn_GiveStrokeTextsApertures(w, d->items);
    for (Net* n = Net_DesignList(w) ? Net_DesignList(w)->head : nullptr; ok && n; n = n->next)
        ok = Dsn_GiveStrokeTextsApertures(w, n->objects);
    for (SymbolDef* s = d->symbolLibs[0] ? d->symbolLibs[0]->first : nullptr; ok && s; s = s->next)
        ok = Dsn_GiveStrokeTextsApertures(w, s->graphics);
    for (CapDef* c = d->capLibs[0] ? d->capLibs[0]->first : nullptr; ok && c; c = c->next)
        ok = Dsn_GiveStrokeTextsApertures(w, Obj_CapDefItems(c));
    for (PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; ok && p; p = p->next)
        for (SList* list : {p->graphics, p->refdesTexts, p->devnameTexts})
            ok = ok && Dsn_GiveStrokeTextsApertures(w, list);
    for (PlacedComp* c = Comp_DesignList(w) ? Comp_DesignList(w)->head : nullptr; ok && c; c = c->next)
        for (SList* list : {c->items, c->refdesTexts, c->devnameTexts})
            ok = ok && Dsn_GiveStrokeTextsApertures(w, list);
    if (SList* panelItems = Dsn_PendingPanelItems(L))
        ok = ok && Dsn_GiveStrokeTextsApertures(w, panelItems);
    // The items of the rule violations kept in the design; a design without any has no record.
    if (w->drcSettings)
        ok = ok && Dsn_GiveStrokeTextsApertures(w, w->drcSettings->items);
    return ok;
}
