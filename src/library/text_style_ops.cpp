// Text style setters, capital heights and the current style's macro operations.
#include "library/text_style_ops.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "core/text_style_rec.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "library/font_load.h"
#include "model/font_rec.h"
#include "model/geom_types.h"
#include "model/workspace.h"

namespace {

// Changes single fields of a text style and reports whether the value really differed. The macro
// handlers take the current style from the workspace settings, call the same setters that work on
// any style, and turn that report into the workspace's modified mark. The two height handlers also
// keep the capital height remembered in the settings in step with the total height. None of the
// handlers can be reached by operation number until the registration function at the end has run.
constexpr int32_t kOpTextCapHeight = 10462;

template <class T> int setField(T* field, T value)
{
    if (*field == value)
        return 0;
    *field = value;
    return 1;
}

// The comparison is made in whole hundredths, so a finer value survives being set to what it
// already shows: 45.004 gives 4500.4, truncated to 4500, and setting 4500 leaves it alone and
// returns 0.
int setHundredths(double* field, int32_t hundredths)
{
    if (Geom_Trunc(*field * 100.0) == hundredths)
        return 0;
    *field = hundredths * 0.01;
    return 1;
}

// The arithmetic is done in int after promotion; the cast brings it back to the field's width. Any
// non-zero value of on sets the bit, and the other bits are kept.
int setBit(uint16_t* flags, uint16_t bit, int on)
{
    return setField(flags, static_cast<uint16_t>(on ? (*flags | bit) : (*flags & ~bit)));
}

int setBit(uint8_t* flags, uint8_t bit, int on)
{
    return setField(flags, static_cast<uint8_t>(on ? (*flags | bit) : (*flags & ~bit)));
}

// The capital-height ratio's two heights, false when they give none.
bool capRatio(const FontRec* font, double* cap, double* cell)
{
    if (!font)
        return false;
    *cap = static_cast<double>(int64_t {font->metrics[1]} - font->capGap);
    *cell = static_cast<double>(int64_t {font->metrics[1]} + font->metrics[2]);
    // Both heights must be positive because each serves as a divisor, one for each direction of
    // the conversion.
    return *cap > 0 && *cell > 0;
}

TextStyle* currentStyle(Workspace* w) { return w && w->settings ? &w->settings->textStyle : nullptr; }

// The result is 1 either way; only the modified mark depends on the change.
uint8_t changed(Workspace* w, int change)
{
    if (change)
        App_SetModified(w);
    return 1;
}

uint8_t heightOp(Workspace* w, const CmdOpCall& call)
{
    TextStyle* s = currentStyle(w);
    if (!s)
        return 1;
    const int32_t height = call.a[0] > kTextMaxHeight ? kTextMaxHeight : call.a[0];
    const int change = LibStyle_SetHeight(s, height);
    // The remembered capital height belonged to the old total, so it is cleared. Setting the same
    // height again keeps it.
    if (change)
        w->settings->textCapHeight = 0;
    return changed(w, change);
}

// The capital height gives the total height by the font; a total above the highest one is held
// there, and the capital height remembered is the one that total gives.
uint8_t capHeightOp(Workspace* w, const CmdOpCall& call)
{
    TextStyle* s = currentStyle(w);
    if (!s)
        return 1;
    int32_t cap = call.a[0];
    int32_t total = LibFont_CapToTotalHeight(s->font, cap);
    // With ascent 800, descent 200 and cap gap 300 the ratio is 500 / 1000. A capital height of
    // 100000000 asks for a total of 200000000, which is held at 126873000, and the capital height
    // becomes 63436500.
    if (total > kTextMaxHeight) {
        total = kTextMaxHeight;
        cap = LibFont_TotalToCapHeight(s->font, total);
    }
    const int change = LibStyle_SetHeight(s, total);
    // Stored even when the total stays the same, whereas the modified mark follows the total
    // alone.
    w->settings->textCapHeight = cap;
    return changed(w, change);
}

// One handler serves all the operations that need nothing beyond a setter; the operation number
// picks it. Most read the first number, the font file operation reads the text, and the font face
// operation reads both, the number being the font kind.
uint8_t styleOp(Workspace* w, const CmdOpCall& call)
{
    TextStyle* s = currentStyle(w);
    if (!s)
        return 1;
    const int32_t v = call.a[0];
    switch (call.op) {
    case kOpTextAngle: return changed(w, LibStyle_SetRotation(s, v));
    case kOpTextSlant: return changed(w, LibStyle_SetSlant(s, v));
    case kOpTextXScale: return changed(w, LibStyle_SetXScale(s, v));
    case kOpTextMirror: return changed(w, LibStyle_SetMirror(s, v));
    case kOpTextVertical: return changed(w, LibStyle_SetVertical(s, v));
    case kOpTextFitting: return changed(w, LibStyle_SetFit(s, v));
    case kOpTextJustification: return changed(w, LibStyle_SetJustification(s, v));
    case kOpTextCharSpacing: return changed(w, LibStyle_SetCharSpacing(s, v));
    case kOpTextLineSpacing: return changed(w, LibStyle_SetLineSpacing(s, v));
    case kOpTextFont: return changed(w, LibStyle_SetFontByFile(w, s, call.text));
    case kOpTextFontFace: return changed(w, LibStyle_SetFontByName(w, s, v, call.text));
    default: return 1;
    }
}

} // namespace

int32_t LibFont_TotalToCapHeight(const FontRec* font, int32_t height)
{
    double cap = 0, cell = 0;
    return capRatio(font, &cap, &cell) ? Geom_Trunc(cap / cell * height) : height;
}

// Truncation in both directions means a round trip can lose a little: at a ratio of 500 / 1000,
// total 101 gives capital height 50, which gives back 100.
int32_t LibFont_CapToTotalHeight(const FontRec* font, int32_t capHeight)
{
    double cap = 0, cell = 0;
    return capRatio(font, &cap, &cell) ? Geom_Trunc(cell / cap * capHeight) : capHeight;
}

int LibStyle_LoadFont(Workspace* w, const TextStyle* style) { return style ? LibFont_Load(w, style->font) : 0; }

int LibStyle_SetFontByFile(Workspace* w, TextStyle* style, const char* fileName)
{
    FontRec* font = style ? LibFont_GetByFile(w, fileName) : nullptr;
    if (!font)
        return 0;
    // Loading is requested even when the style already has this font; the return value tells only
    // whether the style's font pointer changed.
    LibFont_Load(w, font);
    return setField(&style->font, font);
}

int LibStyle_SetFontByName(Workspace* w, TextStyle* style, int kind, const char* fontName)
{
    if (!style || !fontName || !fontName[0])
        return 0;
    // A font already registered under the name is used as it is, and kind is then ignored. Kind
    // matters only for a newly made record, which still needs a file name.
    FontRec* font = Font_FindByName(w, fontName);
    if (!font) {
        font = LibFont_GetByName(w, fontName);
        if (!font)
            return 0;
        // The system name is made before the font takes it: the search skips names registered fonts have.
        char file[kFontFileNameSize];
        if (kind == kFontKindEfn)
            Str_CopyN(file, (std::string(fontName) + ".efn").c_str(), kFontFileNameSize);
        else
            Font_NewSystemFileName(w, kind, file, kFontFileNameSize);
        Str_CopyN(font->fileName, file, kFontFileNameSize);
    }
    LibFont_Load(w, font);
    return setField(&style->font, font);
}

int LibStyle_SetHeight(TextStyle* style, int32_t height) { return style ? setField(&style->height, height) : 0; }

// The result depends on the font the style has at this moment, so a new font has to be set before
// the capital height. The upper limit on heights is applied by the macro handlers, not here.
int LibStyle_SetCapHeight(TextStyle* style, int32_t capHeight)
{
    return style ? setField(&style->height, LibFont_CapToTotalHeight(style->font, capHeight)) : 0;
}

int LibStyle_SetCharSpacing(TextStyle* style, int32_t spacing)
{
    return style ? setField(&style->charSpacing, spacing) : 0;
}

int LibStyle_SetLineSpacing(TextStyle* style, int32_t spacing)
{
    return style ? setField(&style->lineSpacing, spacing) : 0;
}

// 4550 is stored as 45.5 degrees.
int LibStyle_SetRotation(TextStyle* style, int32_t hundredths) { return style ? setHundredths(&style->rotation, hundredths) : 0; }
int LibStyle_SetSlant(TextStyle* style, int32_t hundredths) { return style ? setHundredths(&style->slant, hundredths) : 0; }
int LibStyle_SetXScale(TextStyle* style, int32_t hundredths) { return style ? setHundredths(&style->xScale, hundredths) : 0; }

int LibStyle_SetJustification(TextStyle* style, int32_t justification)
{
    if (!style)
        return 0;
    // Only the high byte is carried over, and the new value is cut to its low byte, so neither can
    // disturb the other: 0x0102 set to 0x0304 becomes 0x0104.
    const uint16_t kept = style->justification & static_cast<uint16_t>(~0xFFu);
    return setField(&style->justification, static_cast<uint16_t>(kept | (justification & 0xFF)));
}

// The fit bit lives in the justification word, unlike the mirror and vertical bits, which are in
// the style's flags.
int LibStyle_SetFit(TextStyle* style, int on) { return style ? setBit(&style->justification, kTextJustFit, on) : 0; }
int LibStyle_SetMirror(TextStyle* style, int on) { return style ? setBit(&style->flags, kTextMirrored, on) : 0; }
int LibStyle_SetVertical(TextStyle* style, int on) { return style ? setBit(&style->flags, kTextVertical, on) : 0; }

void Library_TextStyleRegisterOps()
{
    // The two height operations have handlers of their own because they also maintain the
    // remembered capital height.
    Cmd_RegisterOp(kOpTextHeight, heightOp);
    Cmd_RegisterOp(kOpTextCapHeight, capHeightOp);
    // This list has to match the cases in styleOp: an operation registered here without a case
    // there would return 1 and change nothing.
    for (int32_t op : {kOpTextAngle, kOpTextSlant, kOpTextXScale, kOpTextMirror, kOpTextVertical, kOpTextFitting, kOpTextJustification,
                       kOpTextCharSpacing, kOpTextLineSpacing, kOpTextFont, kOpTextFontFace})
        Cmd_RegisterOp(op, styleOp);
}
