// Texts of the Vorlax export: copper texts and component attributes placed by their box and
// rotation, and the text information that defines the styles and fonts they name.
#include <algorithm>
#include <climits>
#include <cmath>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/text_style_rec.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/text_style.h"
#include "model/units.h"
#include "model/vertex.h"
#include "translators/vorlax/vlx_export.h"

namespace {

// Slack for rotations a hair below zero: they stay as they are and count as 0, instead of turning
// into almost 360, which would pick another corner in Vlx_TextAnchor.
constexpr double kTolerance = 0.000001;
// Line width of the default style, taken when no text has supplied a style.
constexpr int32_t kStyleWidth = 127000;

int32_t lineWidth(const Workspace* w, const Item* t)
{
    // A negative width means that the text takes the size of its aperture; 0 is a width like any
    // other. An invalid aperture index gives 0.
    if (t->width >= 0)
        return t->width;
    const DcodeTable* table = Dcode_TableOf(w);
    return Dcode_IsValidIndex(table, t->aperture) ? ApBase_GetSizeX(Dcode_GetAperture(table, t->aperture)) : 0;
}

// The rotation of a text in [0, 360): its style's, or for a fitted text the direction from its
// start to its end by quarter turns.
double rotationOf(const Item* t)
{
    const TextStyle* s = t->text.style;
    double r = s ? s->rotation : 0.0;
    if (s && (s->justification & kTextJustFit)) {
        // Widened to 64 bits, as the difference of two 32-bit coordinates can overflow.
        const int64_t dx = static_cast<int64_t>(t->text.ex) - t->text.sx, dy = static_cast<int64_t>(t->text.ey) - t->text.sy;
        // Replaces the style's rotation. Seen from the start, an end at (100, 0) gives 0, (0, 100)
        // gives 90, (-50, -50) gives 180 and (0, -100) gives 270.
        r = dy < 0 ? (dx < 0 ? 180 : 270) : (dx <= 0 ? 90 : 0);
    }
    r = std::fmod(r, 360.0);
    // fmod keeps the sign: -450 becomes -90 and then 270 here.
    while (r < -kTolerance)
        r += 360.0;
    return r;
}

// The style entry of the text's style and line width, found or added; null for a text whose
// style has no font.
const CadxTextStyleName* styleOf(VlxExport* e, const TextStyle* style, int32_t width)
{
    const CadxTextStyleName* s = Cadx_TextStyleName(&e->textStyles, style, width, e->nextStyleId, Units_CurrentUnit(e->w));
    // An entry that carries the offered id is a new one, so the id is used up. Without this step
    // the next new style would get the same TS and FNT names.
    if (s && s->value == e->nextStyleId)
        ++e->nextStyleId;
    return s;
}

void copperText(VlxForms& out, const Item* t, int style, int32_t layer, int32_t ox, int32_t oy, int indent)
{
    const GeomPoint at = Vlx_TextAnchor(t);
    out.Open("COPPERTEXT", indent).Word(Vlx_Name("TS", style));
    out.LineString("STRING", t->text.string ? t->text.string : "", indent + 2);
    out.LineWord("LAYERREF", Vlx_LayerName(layer), indent + 2);
    // The position is relative to ox and oy; subtracting before the conversion rounds the distance
    // only once.
    out.LinePoint("POSITION", Vlx_Units(at.x - ox), Vlx_Units(at.y - oy), indent + 2).Close();
}

void attribute(VlxForms& out, const Item* t, const char* name, int style, int32_t layer, int indent)
{
    // Unlike in copperText, no origin is taken off this position.
    const GeomPoint at = Vlx_TextAnchor(t);
    out.Open("ATTRIBUTE", indent).String(name).String(t->text.string ? t->text.string : "");
    out.OpenInline("VISIBLE").Close().Open("ATTRDISP", indent + 2).Word(Vlx_Name("TS", style));
    out.LineWord("LAYERREF", Vlx_LayerName(layer), indent + 4);
    out.LinePoint("POSITION", Vlx_Units(at.x), Vlx_Units(at.y), indent + 4).Close(2);
}

// A height of 0 gives 0 instead of a division by zero.
double ratio(int32_t value, int32_t height) { return height ? static_cast<double>(value) / height : 0.0; }

// Each style gets its own font form under the same number, so TS4 refers to FNT4, while several of
// these can share one font symbol. Spacings and stroke width are fractions of the text height: a
// width of 127000 at height 1270000 is 0.1, written (E 1 -1). The style must have a font; styleOf
// gives no entry otherwise.
void fontForm(VlxForms& out, const CadxTextStyleName& s, int symbol, int indent)
{
    const FontRec* f = s.style->font;
    const int32_t height = f->metrics[1] + f->metrics[2], width = f->maxAdvance;
    const int i = indent + 4;
    out.Open("FONT", indent).Word(Vlx_Name("FNT", s.value)).Name(s.name).Open("FONTDESC", indent + 2);
    out.LineWord("FONTSYMBOLREF", Vlx_Name("FS", symbol), i).LineNumber("REFHEIGHT", Vlx_Units(height), i);
    out.LineNumber("REFWIDTH", Vlx_Units(width), i).LinePoint("POSITION", 0, 0, i);
    out.Open("CHARGAP", i).Real(ratio(s.style->charSpacing, s.height)).Close();
    out.Open("LINESPACE", i).Real(ratio(s.style->lineSpacing, s.height)).Close();
    out.Open("BAROFFSET", i).Real(0.125).Close();
    out.Open("STROKEWIDTH", i).Real(ratio(s.width, s.height)).Close(3);
}

void styleForm(VlxForms& out, const CadxTextStyleName& s, int indent)
{
    out.Open("TEXTSTYLE", indent).Word(Vlx_Name("TS", s.value)).LineWord("FONTREF", Vlx_Name("FNT", s.value), indent + 2);
    out.LineNumber("HEIGHT", Vlx_Units(s.height), indent + 2).LineWord("JUSTIFY", "JUST_START", indent + 2);
    const double r = s.style->rotation;
    // An unrotated style gets no ORIENTATION; other angles are rounded to whole degrees, 89.6 to
    // 90.
    if (std::fabs(r) > 0.001)
        out.LineNumber("ORIENTATION", std::lround(r), indent + 2);
    if (s.style->flags & kTextMirrored)
        out.Open("MIRRORED", indent + 2).Close();
    out.Close();
}

// The fonts the styles use with their numbers: their places in the design's list, fonts outside
// it after the list's last.
std::vector<std::pair<const FontRec*, int>> usedFonts(const VlxExport* e)
{
    std::vector<std::pair<const FontRec*, int>> out;
    const DesignData* d = Dsn_Of(e->w);
    int place = 0;
    const auto used = [e](const FontRec* f) {
        for (const CadxTextStyleName& s : e->textStyles)
            if (s.style->font == f)
                return true;
        return false;
    };
    // The place counts every font of the list, used or not. With three fonts, the first and third
    // in use, the numbers are 1 and 3, and a font outside the list gets 4.
    for (const FontRec* f = d ? d->fonts : nullptr; f; f = f->next)
        if (++place, used(f))
            out.push_back({f, place});
    for (auto s = e->textStyles.rbegin(); s != e->textStyles.rend(); ++s) {
        // Several styles can share a font, which must be listed once only.
        bool listed = false;
        for (const auto& [f, n] : out)
            listed = listed || f == s->style->font;
        if (!listed)
            out.push_back({s->style->font, ++place});
    }
    return out;
}

int fontNumber(const std::vector<std::pair<const FontRec*, int>>& fonts, const FontRec* font)
{
    for (const auto& [f, n] : fonts)
        if (f == font)
            return n;
    // Not reached for a style's font as long as no style is added after usedFonts has run.
    return 0;
}

std::string symbolName(const FontRec* f, int place)
{
    // Blanks are dropped and at most 14 characters kept. If nothing is left, the place less one
    // serves: place 3 gives Font2.
    std::string name;
    for (const char* c = f->name; *c && name.size() < 14; ++c)
        if (*c != ' ')
            name.push_back(*c);
    return name.empty() ? "Font" + std::to_string(place - 1) : name;
}

void strokePoints(VlxForms& out, const SList* vertices, int indent)
{
    // Glyph coordinates are multiplied by 100, as are the reference height and width in
    // Vlx_WriteTextInfo, so the two must change together. The product is formed in 64 bits and
    // capped: from 21474837 on it would pass INT32_MAX.
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        out.PointLine(static_cast<int32_t>(std::min<int64_t>(100LL * v->x, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(100LL * v->y, INT32_MAX)), indent);
}

// An arc stroke: its centre, start and end.
void arcStroke(VlxForms& out, const SList* vertices, int indent)
{
    const Vertex* c = Vtx_First(vertices);
    const Vertex* a = c ? Vtx_Next(c) : nullptr;
    const Vertex* b = a ? Vtx_Next(a) : nullptr;
    // With fewer than three vertices the arc is not defined, and nothing is written.
    if (!b)
        return;
    double sweep = std::atan2(b->y - c->y, b->x - c->x) - std::atan2(a->y - c->y, a->x - c->x);
    // Brings the angle from start to end into [0, 360): a start at 0 and an end at -90 degrees
    // give 270. Start and end in the same direction give 0, which is written as a full circle of
    // 360.
    sweep = std::fmod(sweep * 180.0 / M_PI + 360.0, 360.0);
    out.Open("PATHFIGURE", indent).Open("OPENSHAPE", indent + 2).PointLine(100 * a->x, 100 * a->y, indent + 4);
    out.Open("ARC", indent + 4).Real(sweep == 0 ? 360.0 : sweep).Point(100 * b->x, 100 * b->y).Close(3);
}

// A glyph's strokes in order: open strokes as paths, filled ones with the voids after them cut
// out of them, arcs; nothing for a glyph without strokes.
void character(VlxForms& out, const Glyph* g, int indent)
{
    if (!g || !g->strokes)
        return;
    out.Open("CHARACTER", indent).Number(g->code);
    const int i = indent + 2;
    int open = 0; // 1 a filled figure is open, 2 its cut-out too
    for (const FontStroke* k = g->strokes; k; k = k->next) {
        // A filled figure stays open after its polygon so that the voids behind it can go inside.
        // The first void opens CUTOUT, later ones add their polygons to it. A void with no figure
        // open is drawn by its other flags.
        if ((k->flags & kStrokeVoid) && open) {
            if (open == 1)
                out.Open("CUTOUT", i + 2);
            open = 2;
            out.Open("POLYGON", i + 4);
            strokePoints(out, k->vertices, i + 6);
            out.Close();
            continue;
        }
        // Any other stroke ends the figure. The state is also the number of forms to close: 0, 1
        // or 2.
        out.Close(open);
        open = 0;
        if (k->flags & kStrokePolygon) {
            out.Open("FILLEDFIGURE", i).Open("POLYGON", i + 2);
            strokePoints(out, k->vertices, i + 4);
            out.Close();
            open = 1;
        } else if (k->flags & kStrokeArc) {
            arcStroke(out, k->vertices, i);
        } else {
            out.Open("PATHFIGURE", i).Open("PATH", i + 2);
            strokePoints(out, k->vertices, i + 4);
            out.Close(2);
        }
    }
    // The last stroke may have left a figure open, which has to end before CHARACTER does.
    out.Close(open).Close();
}

} // namespace

// Finds the corner of the box where the text begins. Unmirrored, that is (xmin, ymin) at 0
// degrees, (xmax, ymin) at 90, (xmax, ymax) at 180 and (xmin, ymax) at 270; a mirrored text swaps
// xmin and xmax. Angles between shift the point along an edge by the sine or cosine of the box
// height: at 30 degrees and height 20, x is xmin + 10.
GeomPoint Vlx_TextAnchor(const Item* t)
{
    const Box& b = t->box;
    const double r = rotationOf(t);
    const double h = static_cast<double>(b.ymax) - b.ymin;
    const int32_t s = static_cast<int32_t>(std::lround(std::sin(r * M_PI / 180.0) * h));
    const int32_t c = static_cast<int32_t>(std::lround(std::cos(r * M_PI / 180.0) * h));
    const bool mirrored = t->text.style && (t->text.style->flags & kTextMirrored);
    if (!mirrored)
        return r < 90 ? GeomPoint {b.xmin + s, b.ymin} : r < 180 ? GeomPoint {b.xmax, b.ymin - c}
               : r < 270 ? GeomPoint {b.xmax + s, b.ymax} : GeomPoint {b.xmin, b.ymax - c};
    return r < 90 ? GeomPoint {b.xmax - s, b.ymin} : r < 180 ? GeomPoint {b.xmin, b.ymin - c}
           : r < 270 ? GeomPoint {b.xmin - s, b.ymax} : GeomPoint {b.xmax, b.ymax - c};
}

bool Vlx_WriteText(VlxExport* e, VlxForms& out, const Item* t, int32_t ox, int32_t oy, int indent)
{
    const int32_t layer = Vlx_LayerNumber(e, t->layer);
    const CadxTextStyleName* s = styleOf(e, t->text.style, lineWidth(e->w, t));
    if (layer < 0 || !s) {
        // A text on a layer outside the export is no loss. One on an exported layer whose style
        // has no font sets the flag, which then stays set.
        e->textsLeftOut = e->textsLeftOut || layer >= 0;
        return false;
    }
    copperText(out, t, s->value, layer, ox, oy, indent);
    return true;
}

void Vlx_WriteAttributes(VlxExport* e, VlxForms& out, const PlacedComp* c, int indent)
{
    const SList* names = Comp_GetRefdesTexts(c);
    // Without device name texts, the reference designator texts are written under both names.
    const SList* devices = Item_First(Comp_GetDevnameTexts(c)) ? Comp_GetDevnameTexts(c) : names;
    for (const auto& [name, texts] : {std::pair {"silkscrn_name", names}, std::pair {"assembly_name", devices}})
        for (const Item* t = Item_First(texts); t; t = t->next) {
            const int32_t type = t->layer ? t->layer->type : -1;
            const int32_t layer = Vlx_LayerNumber(e, t->layer);
            if ((t->kind & kItemKindMask) != kItemText || layer < 0 || (type != 7 && type != 8 && type != 16 && type != 17))
                continue;
            // Asked for after the filter, so that skipped texts add no style.
            const CadxTextStyleName* s = styleOf(e, t->text.style, lineWidth(e->w, t));
            if (s)
                attribute(out, t, name, s->value, layer, indent);
            else
                e->textsLeftOut = true;
        }
}

// Has to run after the texts and attributes are written, as they fill the list of styles defined
// here.
void Vlx_WriteTextInfo(VlxExport* e, VlxForms& out, int indent)
{
    if (e->textStyles.empty()) {
        // Kept in e and not in a local, because the style entries refer to their style by pointer.
        e->defaultStyle = TextStyle_Default();
        if (!e->defaultStyle.font || !styleOf(e, &e->defaultStyle, kStyleWidth)) {
            Vlx_WriteDefaultTextInfo(out, indent);
            return;
        }
    }
    const int i = indent + 2;
    out.Open("TEXTINFO", indent);
    const std::vector<std::pair<const FontRec*, int>> fonts = usedFonts(e);
    // Glyphs are written once for each font, then the fonts, then the styles, so that each form
    // names one already written.
    for (const auto& [f, place] : fonts) {
        const int32_t height = f->metrics[1] + f->metrics[2];
        out.Open("FONTSYMBOL", i).Word(Vlx_Name("FS", place)).Name(symbolName(f, place));
        out.LineNumber("REFHEIGHT", 100LL * height, i + 2).LineNumber("REFWIDTH", 100LL * f->maxAdvance, i + 2);
        for (int32_t code = f->firstChar; code <= f->lastChar; ++code)
            character(out, Font_GlyphOf(const_cast<FontRec*>(f), code), i + 2);
        out.Close();
    }
    for (auto s = e->textStyles.rbegin(); s != e->textStyles.rend(); ++s)
        fontForm(out, *s, fontNumber(fonts, s->style->font), i);
    for (auto s = e->textStyles.rbegin(); s != e->textStyles.rend(); ++s)
        styleForm(out, *s, i);
    out.Close();
}
