// The Corrin fonts as Trazel stroke fonts: the coded characters' figures as glyph strokes, the
// font's metrics from its sub-font, and the definitions the text stages look fonts up by.
#include "tessel/cvt_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "model/font_rec.h"
#include "model/list.h"
#include "model/vertex.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_font.h"
#include "tessel/rd_query.h"
#include "tessel/rd_text.h"
#include "tessel/rd_xfm.h"

namespace {

// Builds stroke fonts from the Corrin fonts and records a definition for each, which is later
// found by name. Cvt_GetFonts takes fonts with a single sub-font and passes them to Cvt_AddFont,
// which makes the font unless one of that name exists. Making it takes two passes over the same
// characters: the first finds the code range the font is created with, the second fills in the
// glyphs. The result 8 is private to this path, apart from the stage codes 0, 1 and 2, and
// Cvt_GetFonts turns it into success.
constexpr int kNoCodedCharacter = 8;
// The advance goes to each coded glyph whatever its width; the blank, code 32, is the exception
// and gets the widest measured width. A reference height above the limit is scaled down by tens.
constexpr int32_t kGlyphAdvance = 127000, kBlank = 32, kRefHeightLimit = 1000;
constexpr uint8_t kFontFlags = kFontLoaded | kFontUsual;

// Starts inside out, with the minimum above the maximum, so the first vertex sets all four bounds.
// If xmax is still below xmin afterwards, nothing was measured.
struct Extent {
    int32_t xmin = std::numeric_limits<int32_t>::max(), xmax = std::numeric_limits<int32_t>::min();
    int32_t ymin = std::numeric_limits<int32_t>::max(), ymax = std::numeric_limits<int32_t>::min();
    void grow(const SList* vertices) {
        for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
            xmin = std::min(xmin, v->x), xmax = std::max(xmax, v->x);
            ymin = std::min(ymin, v->y), ymax = std::max(ymax, v->y);
        }
    }
};

void scaleVertices(SList* vertices, double factor) {
    // A factor of 1 is skipped, so fonts that need no scaling keep their converted points
    // untouched. With 0.1, a coordinate of 12340 becomes 1234.
    if (std::fabs(factor - 1.0) <= 1e-6) return;
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        Vtx_SetPoint(v, RdGeom_Round(v->x * factor), RdGeom_Round(v->y * factor));
}

// Calls f(character, code) for each coded character: single-byte ones with figures.
template <class F>
void eachCoded(PiReader& r, const ObjectRef& symbol, F&& f) {
    // Both passes of makeFont go through this filter, so the second meets the codes the font's
    // range was made for. A callback that returns false ends the walk, and the iterator is still
    // freed.
    int32_t status = PI_OK;
    IterNode* it = RdFontSym_GetChars(r, &symbol, &status);
    if (!it) return;
    for (ObjectRef* ch = Pi_NextCharacter(r, it, &status); status == PI_OK && ch->object;
         ch = Pi_NextCharacter(r, it, &status)) {
        const ObjectRef character = *ch;
        int32_t s = PI_OK;
        if (RdChar_IsMultiByte(r, &character, &s) || RdChar_CountFigures(r, &character, &s) == 0) continue;
        // Reset so that the outcome of the two filter calls does not decide whether the code
        // counts as read. A character whose code cannot be read is skipped and the walk continues.
        s = PI_OK;
        const int32_t code = RdChar_GetCode(r, &character, &s);
        if (s == PI_OK && !f(character, code)) break;
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, it, &freeStatus);
}

// A figure's vertex list as a stroke of the glyph, scaled; false when the geometry gave none.
bool addStroke(CvtState& c, Glyph* glyph, const ObjectRef& geometry, uint8_t flags, double factor, Extent* e) {
    SList* vertices = Cvt_GeometryToVertices(c, geometry);
    if (!vertices) return false;
    // Scaling comes before measuring, so the extent is in the glyph's final units. Once added, the
    // list belongs to the glyph and is not freed here.
    scaleVertices(vertices, factor);
    if (e) e->grow(vertices);
    Font_GlyphAddStroke(glyph, vertices, flags);
    return true;
}

// The strokes of one character: filled figures as outline and void strokes, paths as lines.
int addGlyph(CvtState& c, Glyph* glyph, const ObjectRef& character, double factor, Extent* e) {
    // A character without a figure set is left as an empty glyph. A failed stroke ends the loop,
    // but the message is printed after the iterator has been freed.
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* figures = RdChar_GetFigures(r, &character, &status);
    if (!figures) return CVT_STAGE_OK;
    bool failed = false;
    for (ObjectRef* f = Iter_NextFigure(r, figures, &status); !failed && status == PI_OK && f->object;
         f = Iter_NextFigure(r, figures, &status)) {
        const ObjectRef figure = *f;
        int32_t s = PI_OK;
        const int32_t kind = RdFig_GetFigureKind(r, &figure, &s);
        if (kind == RD_FIG_PATH) {
            failed = !addStroke(c, glyph, *RdFig_GetPathGeometry(r, &figure, &s), kStrokeLine, factor, e);
        } else if (kind == RD_FIG_FILLED) {
            failed = !addStroke(c, glyph, *RdFig_GetFilledGeometry(r, &figure, &s), kStrokePolygon, factor, e);
            IterNode* cutouts = failed ? nullptr : RdFig_GetCutouts(r, &figure, &s);
            // Cutouts are added right after the outline they belong to, and without an extent: a
            // hole lies within its outline and cannot widen the glyph.
            for (ObjectRef* cut = cutouts ? Iter_NextShape(r, cutouts, &s) : nullptr; !failed && cut && cut->object;
                 cut = Iter_NextShape(r, cutouts, &s))
                failed = !addStroke(c, glyph, *cut, kStrokeVoid, factor, nullptr);
            if (cutouts) Iter_Free(r, cutouts, &s);
        }
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, figures, &freeStatus);
    if (failed) {
        fprintf(stderr, "Failed to process Border\n");
        return CVT_STAGE_FAILED;
    }
    return CVT_STAGE_OK;
}

// Every coded character's glyph, then the blank as wide as the widest; the font's extent words.
int addGlyphs(CvtState& c, FontRec* font, const ObjectRef& symbol, double factor) {
    // eachCoded returns nothing, so the callback leaves its error in rc and returns false to stop
    // the walk; rc is checked right after it.
    int rc = CVT_STAGE_OK;
    int32_t top = std::numeric_limits<int32_t>::min(), bottom = std::numeric_limits<int32_t>::max(), widest = 0;
    eachCoded(c.frame.reader, symbol, [&](const ObjectRef& character, int32_t code) {
        Glyph* glyph = Font_InitGlyph(font, code, kGlyphAdvance);
        if (!glyph) return (rc = Cvt_OutOfMemory("figures of characters")), false;
        Extent e;
        if ((rc = addGlyph(c, glyph, character, factor, &e)) != CVT_STAGE_OK) return false;
        if (e.xmax < e.xmin) return true;  // voids only: nothing to measure
        // The width is that of the strokes, not the advance: x from 200 to 900 counts as 700. A
        // single upright line counts as 0.
        widest = std::max(widest, e.xmax - e.xmin);
        top = std::max(top, e.ymax);
        bottom = std::min(bottom, e.ymin);
        return true;
    });
    if (rc != CVT_STAGE_OK) return rc;
    // Has to follow the walk, because the widest glyph is known only then. If nothing was measured
    // the blank gets width 0.
    if (!Font_InitGlyph(font, kBlank, widest)) return Cvt_OutOfMemory("figures of characters");
    // Height above the baseline, or 0 when no glyph was measured.
    font->metrics[1] = top == std::numeric_limits<int32_t>::min() ? 0 : top;
    // Depth below the baseline as a positive number: a lowest y of -300 gives 300, while glyphs
    // that stay at or above 0 give 0.
    font->metrics[2] = bottom < 0 && bottom != std::numeric_limits<int32_t>::max() ? -bottom : 0;
    // Runs last, when the blank has its advance too.
    Font_ComputeMaxAdvance(font);
    return CVT_STAGE_OK;
}

int makeFont(CvtState& c, const ObjectRef& subFont, const ObjectRef& symbol, const char* name, const char* fileName) {
    PiReader& r = c.frame.reader;
    // The low end starts at the blank, so the range reaches down to code 32 even if the font has
    // no such character: codes 65 to 90 give the range 32 to 90.
    int32_t low = kBlank, high = 0;
    bool any = false;
    eachCoded(r, symbol, [&](const ObjectRef&, int32_t code) {
        low = std::min(low, code), high = std::max(high, code), any = true;
        return true;
    });
    // Leaves before Font_Add, so a font without usable characters does not enter the design.
    if (!any) return kNoCodedCharacter;
    FontRec* font = Font_Add(c.w, fileName, name, low, high);
    if (!font) return Cvt_OutOfMemory("new font");
    int32_t status = PI_OK;
    int32_t height = RdSubFont_GetRefHeight(r, &subFont, &status);
    double factor = 1.0;
    // A height of 12000 goes to 1200 and then 120, with a factor of 0.01; 1000 itself is left
    // alone. The division drops remainders, so 10005 becomes 1000 and stops there with a factor of
    // 0.1.
    for (; height > kRefHeightLimit; height /= 10) factor *= 0.1;
    const RdPoint at = RdSubFont_GetPosition(r, &subFont, &status);
    const GeomPoint origin = Cvt_PointToTrazel(c, at.x, at.y);
    const int32_t offsetY = RdGeom_Round(origin.y * factor);
    font->metrics[0] = kBlank;
    font->metrics[1] = height - offsetY;
    font->metrics[2] = offsetY;
    font->flags = kFontFlags;
    return addGlyphs(c, font, symbol, factor);
}

} // namespace

// A font already present under this name is reused, and just a new definition is added for it. If
// makeFont returns anything but success, including the no-character result, no definition is
// added.
int Cvt_AddFont(CvtState& c, const ObjectRef& subFont, const char* corrinName, const char* fileName) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef symbol = *RdSubFont_GetFontSymbol(r, &subFont, &status);
    FontRec* font = Font_FindByName(c.w, corrinName);
    if (!font) {
        const int rc = makeFont(c, subFont, symbol, corrinName, fileName);
        if (rc != CVT_STAGE_OK) return rc;
        font = Font_FindByName(c.w, corrinName);
    }
    CvtFontDef def;
    def.corrinName = corrinName;
    def.font = font;
    // Stroke width, line space and gap are stored as the reader gives them, without the factor
    // that makeFont applies to the glyphs.
    def.strokeWidth = RdSubFont_GetStrokeWidth(r, &subFont, &status);
    def.lineSpace = RdSubFont_GetLineSpace(r, &subFont, &status);
    def.charGap = RdSubFont_GetCharGap(r, &subFont, &status);
    try {
        // Inserted at the front, so if a name occurs twice, Cvt_FindFontDef meets the later
        // definition first.
        c.fontDefs.insert(c.fontDefs.begin(), std::move(def));
    } catch (const std::bad_alloc&) {
        return Cvt_OutOfMemory("add font def");
    }
    return CVT_STAGE_OK;
}

// Needs an exact match; a null name matches nothing and gives null, as an unknown one does.
const CvtFontDef* Cvt_FindFontDef(const CvtState& c, const char* corrinName) {
    for (const CvtFontDef& d : c.fontDefs)
        if (corrinName && d.corrinName == corrinName) return &d;
    return nullptr;
}

int Cvt_GetFonts(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* fonts = RdDesign_GetFonts(r, &status);
    if (!fonts) return CVT_STAGE_OK;
    int rc = CVT_STAGE_OK, n = 0;
    for (ObjectRef* f = Iter_NextFont(r, fonts, &status); rc == CVT_STAGE_OK && status == PI_OK && f->object;
         f = Iter_NextFont(r, fonts, &status)) {
        const ObjectRef font = *f;
        int32_t s = PI_OK;
        if (RdFont_CountDescs(r, &font, &s) != 1) continue;  // a font of several sub-fonts is not taken
        IterNode* descs = RdFont_GetDescs(r, &font, &s);
        const ObjectRef* first = descs ? Iter_NextFontDesc(r, descs, &s) : nullptr;
        // The reference is copied out before the iterator is freed, since the pointer belongs to
        // the iterator.
        const ObjectRef subFont = first ? *first : ObjectRef{};
        if (descs) Iter_Free(r, descs, &s);
        if (!subFont.object) continue;
        const std::string name = RdNamed_GetName(r, &font, &s);
        char fileName[32];
        // The number counts the fonts handed on, not those skipped above: the first is
        // Corrin0.efn, the next Corrin1.efn. It moves on even if the font turns out to have no
        // coded characters. Even the longest int fits in the 32 bytes.
        snprintf(fileName, sizeof fileName, "Corrin%d.efn", n++);
        rc = Cvt_AddFont(c, subFont, name.c_str(), fileName);
        // A font without coded characters must not end the loop, which runs only while rc is
        // success.
        if (rc == kNoCodedCharacter) rc = CVT_STAGE_OK;
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, fonts, &freeStatus);
    return rc;
}
