// Typed statement records decoded from statement texts; see gbr_statements.h.
#include "gerber/gbr_statements.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "gerber/gbr_block.h"
#include "gerber/internal/gbr_param_scan.h"

namespace {

// Modifier values of about 0 end a standard template's modifiers.
constexpr double kTiny = 0.000001;

// The text up to a ',' or the block's end, cut to size - 1 characters; the cursor is left at the
// character that ended it. Answers the length of the text as found (before cutting).
size_t takeName(GbrCursor& c, char* out, size_t size)
{
    // Counts on past the buffer's size, so a cut name still reports its full length: 20 characters
    // into a 16-byte buffer keep 15 and answer 20.
    size_t n = 0;
    for (; *c.p && *c.p != ',' && !Gbr_IsBlockEnd(c.reader, *c.p) && *c.p != '%'; ++c.p, ++n)
        if (n < size - 1)
            out[n] = *c.p;
    out[n < size - 1 ? n : size - 1] = '\0';
    return n;
}

// The text's first character when it is one of the letters given (in the case given).
bool firstLetterAmong(const char* text, const GbrReader* lexer, const char* letters, char* letter)
{
    GbrCursor c{text, lexer};
    char l;
    if (!Gbr_ParamLetter(c, &l) || !std::strchr(letters, l))
        return false;
    *letter = l;
    return true;
}

// A standard template's modifiers separated by X; see GbrApertureStatement.
void decodeMods(GbrCursor& c, GbrApertureStatement* out)
{
    double* v = out->mods;
    int32_t& count = out->modCount;
    count = 0;
    if (!Gbr_ParamReal(c, &v[0]))
        return;
    // The tolerance lets a tiny negative such as -0.0000005 pass as 0; anything lower marks the
    // whole list rejected with -1.
    if (v[0] < -kTiny) {
        count = -1;
        return;
    }
    count = 1;
    // A first value of about 0 still counts as one value, but what follows it is not read: "0X0.5"
    // gives a count of 1.
    if (std::fabs(v[0]) <= kTiny)
        return;
    while (count < 5 && (*c.p == 'X' || *c.p == 'x')) {
        ++c.p;
        double x;
        if (!Gbr_ParamReal(c, &x))
            break;
        // A polygon's third value is stored before the test for small values below, since a
        // rotation may be 0 or negative: "0.1X6X-15" gives three values.
        if (out->shape == 'P' && count == 2) {
            v[count++] = x;
            continue;
        }
        // A value of about 0 or less ends the list and is dropped, so a circle's "0.05X0" counts
        // one value; a rectangle's counts two, the height stored as 0.
        if (x <= kTiny) {
            if (out->shape == 'R' && count == 1)
                v[count++] = 0.0;
            break;
        }
        v[count++] = x;
    }
}

// One coordinate of a knockout box: the number after the expected letter, then the next letter
// (0 when none follows). A letter other than the expected one gives 0 and stays the next.
double boxValue(GbrCursor& c, char letter, char* next)
{
    double v = 0.0;
    if (*next != letter || !Gbr_ParamReal(c, &v))
        return 0.0;
    if (!Gbr_ParamLetter(c, next))
        *next = 0;
    return v;
}

// A knockout's body after its polarity letter: a border or a box, else none.
void decodeKnockoutBody(GbrCursor& c, GbrKnockoutStatement* out)
{
    out->kind = kGbrKnockoutNone;
    char k;
    if (!Gbr_ParamLetter(c, &k))
        return;
    if (k == 'K') {
        out->kind = kGbrKnockoutBorder;
        Gbr_ParamReal(c, &out->width);
        return;
    }
    if (k != 'X')
        return;
    out->kind = kGbrKnockoutBox;
    // The caller's letter read has already consumed the X, so it is handed on as the pending
    // letter. The four calls must stay in the order X, Y, I, J, because each leaves the next
    // letter for those after it.
    char next = 'X';
    out->x = boxValue(c, 'X', &next);
    out->y = boxValue(c, 'Y', &next);
    out->i = boxValue(c, 'I', &next);
    out->j = boxValue(c, 'J', &next);
}

} // namespace

bool Gbr_DecodeUnitsStatement(const char* text, const GbrReader* lexer, int32_t* units)
{
    char l;
    if (!firstLetterAmong(text, lexer, "IM", &l))
        return false;
    *units = l == 'I' ? 0 : 1;
    return true;
}

bool Gbr_DecodeAxisStatement(const char* text, const GbrReader* lexer, GbrAxisStatement* out)
{
    *out = GbrAxisStatement{};
    GbrCursor c{text, lexer};
    char l, axis;
    // Reads letter pairs until one does not fit, keeping those already stored: "AYBX" gives axisA
    // 1 and axisB 0, the positions in "XYZ".
    while (Gbr_ParamLetter(c, &l) && (l == 'A' || l == 'B') && Gbr_ParamLetter(c, &axis)) {
        const char* at = std::strchr("XYZ", axis);
        // strchr also matches the string's closing zero, so a zero axis character has to be
        // refused separately.
        if (!at || !*at)
            break;
        (l == 'A' ? out->axisA : out->axisB) = static_cast<int32_t>(at - "XYZ");
    }
    return true;
}

bool Gbr_DecodeImageRotation(const char* text, const GbrReader* lexer, int32_t* degrees)
{
    GbrCursor c{text, lexer};
    int32_t r;
    if (!Gbr_ParamInt(c, &r) || (r != 0 && r != 90 && r != 180 && r != 270))
        return false;
    *degrees = r;
    return true;
}

bool Gbr_DecodeMirrorStatement(const char* text, const GbrReader* lexer, int32_t* mirror)
{
    GbrCursor c{text, lexer};
    char l;
    int32_t v = 0;
    if (!Gbr_ParamLetter(c, &l) || l != 'A')
        return false;
    // A without a readable number counts as 0, that is, not mirrored.
    int32_t m = Gbr_ParamInt(c, &v) && v != 0 ? 1 : 0;
    if (!Gbr_CursorAtEnd(c)) {
        if (!Gbr_ParamLetter(c, &l) || l != 'B')
            return false;
        // The read must succeed before v is looked at, since v may still hold A's number: "A1B"
        // gives 1, "A1B1" gives 3 and "A0B1" gives 2.
        if (Gbr_ParamInt(c, &v) && v != 0)
            m |= 2;
    }
    *mirror = m;
    return true;
}

bool Gbr_DecodePairStatement(const char* text, const GbrReader* lexer, GbrPairStatement* out)
{
    *out = GbrPairStatement{};
    GbrCursor c{text, lexer};
    char l;
    // The lowest letter still allowed. It becomes B after an A and C after a B, so "B1A1" and
    // "A1A2" are both refused. Values stored before the refusal stay in the record, so callers
    // must check the answer first.
    char expect = 'A';
    while (!Gbr_CursorAtEnd(c)) {
        if (!Gbr_ParamLetter(c, &l) || (l != 'A' && l != 'B') || l < expect)
            return false;
        expect = static_cast<char>(l + 1);
        double v;
        // A letter without a number leaves its has flag false but still uses up its turn in the
        // order.
        if (Gbr_ParamReal(c, &v)) {
            *(l == 'A' ? &out->a : &out->b) = v;
            *(l == 'A' ? &out->hasA : &out->hasB) = true;
        }
    }
    return true;
}

bool Gbr_DecodeJustifyStatement(const char* text, const GbrReader* lexer, GbrJustifyStatement* out)
{
    *out = GbrJustifyStatement{};
    GbrCursor c{text, lexer};
    char l, k;
    while (Gbr_ParamLetter(c, &l)) {
        if (l != 'A' && l != 'B')
            continue;
        double v;
        // The number is tried first and a kind letter after it, so one part gives either an offset
        // or a kind: "ACB0.5" centres A and offsets B by 0.5.
        if (Gbr_ParamReal(c, &v))
            (l == 'A' ? out->offsetA : out->offsetB) = v;
        else if (Gbr_ParamLetter(c, &k) && (k == 'C' || k == 'L'))
            (l == 'A' ? out->kindA : out->kindB) = k == 'C' ? -1 : 0;
    }
    return true;
}

bool Gbr_DecodeImagePolarity(const char* text, const GbrReader* lexer, char* polarity)
{
    return firstLetterAmong(text, lexer, "NP", polarity);
}

int32_t Gbr_DecodeLayerPolarity(const char* text, const GbrReader* lexer)
{
    GbrCursor c{text, lexer};
    // Preset because the result of the letter read below is not checked; a text without a letter
    // then counts as dark.
    char l = 'D';
    Gbr_ParamLetter(c, &l);
    return l == 'C' ? -1 : 1;
}

bool Gbr_DecodeNameStatement(const char* text, const GbrReader* lexer, GbrNameStatement* out)
{
    *out = GbrNameStatement{};
    GbrCursor c{text, lexer};
    const size_t n = takeName(c, out->name, sizeof out->name);
    if (n == 0)
        return false;
    // Checks the name as kept, after the cut to 15 characters. The cast is needed because isprint
    // is undefined for negative char values.
    for (const char* p = out->name; *p; ++p)
        if (!std::isprint(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

bool Gbr_DecodeStepRepeat(const char* text, const GbrReader* lexer, GbrStepRepeatStatement* out)
{
    *out = GbrStepRepeatStatement{};
    GbrCursor c{text, lexer};
    // Tested before the loop, which would find no letters in an empty text and leave a record that
    // looks like a statement changing nothing.
    if (Gbr_CursorAtEnd(c)) {
        out->closes = true;
        return true;
    }
    char l;
    while (Gbr_ParamLetter(c, &l)) {
        int32_t n;
        double v;
        // The has flags tell Gbr_ParamSR which values to replace: "X3Y0I0.5" gives counts 3 and 1
        // and step I 0.5, with hasStepJ false so the earlier J step stays. A letter without a
        // readable number sets no flag.
        if ((l == 'X' || l == 'Y') && Gbr_ParamInt(c, &n)) {
            (l == 'X' ? out->countX : out->countY) = n < 1 ? 1 : n;
            (l == 'X' ? out->hasCountX : out->hasCountY) = true;
        } else if ((l == 'I' || l == 'J') && Gbr_ParamReal(c, &v)) {
            (l == 'I' ? out->stepI : out->stepJ) = v;
            (l == 'I' ? out->hasStepI : out->hasStepJ) = true;
        }
    }
    return true;
}

bool Gbr_DecodeIncludeStatement(const char* text, GbrIncludeStatement* out)
{
    *out = GbrIncludeStatement{};
    char* name = out->name;
    size_t n = 0;
    // The record was zeroed above, so the name is terminated without writing a zero. At most 79
    // characters plus ".plt" and the terminator take 84 of the 96 bytes.
    for (const char* p = text; *p && *p != '*' && *p != '%' && n < 79; ++p)
        name[n++] = *p;
    const char* dot = std::strrchr(name, '.');
    // A dot before the last slash belongs to a directory, not to an extension: "lib.v2/top"
    // becomes "lib.v2/top.plt", while "top.gbr" stays as it is.
    if (!dot || dot < std::strrchr(name, '/'))
        std::strcat(name, ".plt");
    return true;
}

bool Gbr_DecodeRotateStatement(const char* text, const GbrReader* lexer, double* degrees)
{
    GbrCursor c{text, lexer};
    // Text left after the number refuses the statement, so degrees may have been written even when
    // the answer is false.
    return Gbr_ParamReal(c, degrees) && Gbr_CursorAtEnd(c);
}

int32_t Gbr_DecodeLoadMirror(const char* text, const GbrReader* lexer)
{
    bool x = false, y = false;
    // Looks at each character up to the block's end, so order and repeats do not matter: "XY" and
    // "YX" both give 3.
    for (GbrCursor c{text, lexer}; !Gbr_CursorAtEnd(c); ++c.p) {
        x = x || *c.p == 'X';
        y = y || *c.p == 'Y';
    }
    return (x ? 1 : 0) | (y ? 2 : 0);
}

bool Gbr_DecodeLoadRotation(const char* text, const GbrReader* lexer, double* degrees)
{
    GbrCursor c{text, lexer};
    return Gbr_ParamReal(c, degrees);
}

bool Gbr_DecodeLoadScale(const char* text, const GbrReader* lexer, double* scale)
{
    GbrCursor c{text, lexer};
    // A scale of 0 or less is refused after it has been read into the output, so use the value
    // only when the answer is true.
    return Gbr_ParamReal(c, scale) && *scale > 0.0;
}

bool Gbr_DecodeApertureStatement(const char* text, const GbrReader* lexer, GbrApertureStatement* out)
{
    *out = GbrApertureStatement{};
    GbrCursor c{text, lexer};
    char l;
    if (!Gbr_ParamLetter(c, &l) || (l != 'D' && l != 'd') || !Gbr_ParamInt(c, &out->dcode))
        return false;
    const size_t n = takeName(c, out->name, sizeof out->name);
    const bool comma = *c.p == ',';
    if (comma)
        ++c.p;
    // Set before decodeMods moves the cursor on. It points into the caller's text, which must
    // outlive the record.
    out->modifiers = c.p;
    // Clearing bit 0x20 turns a lower-case letter into upper case, so "c" is read as C. It also
    // turns a single space into 0, which the shape test below must exclude because strchr would
    // match the closing zero.
    const char shape = static_cast<char>(out->name[0] & ~0x20);
    // The uncut length must be 1 and a comma must follow: "D10C,0.05X0.02" gives shape C with two
    // values, while "D10C" keeps shape 0 and only the name.
    if (n == 1 && comma && shape && std::strchr("CROP", shape)) {
        out->shape = shape;
        decodeMods(c, out);
    }
    return true;
}

bool Gbr_DecodeBlockStatement(const char* text, const GbrReader* lexer, GbrBlockStatement* out)
{
    *out = GbrBlockStatement{};
    GbrCursor c{text, lexer};
    char l;
    if (!Gbr_ParamLetter(c, &l))
        return true;
    // Set before the number is read, so a refused statement also has opens true; the answer has to
    // be checked before the record.
    out->opens = true;
    return (l == 'D' || l == 'd') && Gbr_ParamInt(c, &out->dcode);
}

bool Gbr_DecodeKnockoutStatement(const char* text, const GbrReader* lexer, GbrKnockoutStatement* out)
{
    *out = GbrKnockoutStatement{};
    GbrCursor c{text, lexer};
    char l;
    if (!Gbr_ParamLetter(c, &l) || (l != 'D' && l != 'C'))
        return false;
    out->polarity = l == 'D' ? 1 : -1;
    // With the letter alone, the caller must keep the polarity and pass it with the next block to
    // Gbr_DecodeKnockoutBody.
    if (Gbr_CursorAtEnd(c))
        out->kind = kGbrKnockoutPending;
    else
        decodeKnockoutBody(c, out);
    return true;
}

bool Gbr_DecodeKnockoutBody(const char* block, const GbrReader* lexer, int32_t polarity, GbrKnockoutStatement* out)
{
    *out = GbrKnockoutStatement{};
    out->polarity = polarity;
    // Checked here because decodeKnockoutBody has no failure answer and would just leave the kind
    // as none. The cursor then starts at this same letter, which the body decoder reads again.
    if (*block != 'K' && *block != 'X')
        return false;
    GbrCursor c{block, lexer};
    decodeKnockoutBody(c, out);
    return true;
}
