// Template formats: parsing a format line into tokens, and matching a list line against one.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/internal/aplist_scan.h"
#include "apertures/internal/aplist_template.h"

namespace {

// Turns a template format line into a list of tokens, then walks a list line through those tokens
// to pull out shape, number and size values. ApTmpl_AddFormat does the first while the template is
// being built, so the concatenation characters and the target list must already be set when a
// format arrives. ApTmpl_Match does the second without changing the template, moving one position
// forward through the line and filling a TmplValues. Text compares without case, and "?" in a
// pattern stands for one character of any kind.
constexpr int kMsgTemplateLists = 556;

struct Placeholder {
    const char* name;
    int field;
};
const Placeholder kPlaceholders[] = {
    {"$SKIP", kFieldSkip},         {"$DCODE", kFieldDcode},         {"$SHAPE", kFieldShape},
    {"$XSIZE", kFieldXSize},       {"$YSIZE", kFieldYSize},         {"$APID", kFieldApid},
    {"$ROT90", kFieldRot90},       {"$OD", kFieldOd},               {"$ID", kFieldId},
    {"$SKIPE", kFieldSkipE},       {"$UNIT", kFieldUnit},           {"$ANGLE", kFieldAngle},
    {"$CORSIZE", kFieldCorSize},   {"$NRINGS", kFieldNRings},       {"$CORNERS", kFieldCorners},
    {"$NSPOKES", kFieldNSpokes},   {"$SPOKEWIDTH", kFieldSpokeWidth}, {"$GAPWIDTH", kFieldGapWidth},
    {"$SPOKEANGLE", kFieldSpokeAngle}, {"$AIRGAP", kFieldAirGap},   {"$RINGWIDTH", kFieldRingWidth},
    {"$LINELEN", kFieldLineLen},   {"$LINEWIDTH", kFieldLineWidth}};

// Names compare whole, so the row order is free: "$SKIP" does not catch "$SKIPE", and "$XSIZEmm"
// gives -1.
int placeholderField(std::string_view name)
{
    for (const Placeholder& p : kPlaceholders)
        if (ApList_EqualNoCase(name, p.name))
            return p.field;
    return -1;
}

// Splits one blank-free token into fields; false for an unknown placeholder.
bool parseToken(std::string_view token, const std::string& concat, std::vector<TmplToken>* out)
{
    // Text before the first "$" is the prefix: "D$DCODE" becomes the prefix "D" and kFieldDcode. A
    // token without "$" is a literal and keeps its whole text in the prefix.
    const size_t dollar = token.find('$');
    if (dollar == std::string_view::npos) {
        out->push_back({kFieldLiteral, std::string(token), "", false});
        return true;
    }
    TmplToken field{0, std::string(token.substr(0, dollar)), "", false};
    size_t p = dollar;
    for (;;) {
        size_t end = p + 1;
        while (end < token.size() && token[end] != '$' && concat.find(token[end]) == std::string::npos)
            ++end;
        field.field = placeholderField(token.substr(p, end - p));
        if (field.field < 0)
            return false;
        // A second "$" closes the name and all text after it is the suffix: "$XSIZE$mm" has the
        // suffix "mm". That text is not searched for fields, so only the last field of a token can
        // have a suffix.
        if (end < token.size() && token[end] == '$') {
            field.suffix = std::string(token.substr(end + 1));
            out->push_back(field);
            return true;
        }
        out->push_back(field);
        if (end >= token.size())
            return true;
        p = end + 1; // past the CONCAT character: the next field follows with nothing between
        if (p >= token.size() || token[p] != '$')
            return false;
        // The glued flag stops ApTmpl_Match from skipping blanks before this field, and makes a
        // $SHAPE in front of it end at a known word.
        field = TmplToken{0, "", "", true};
    }
}

bool isFieldWhole(int f) { return f == kFieldDcode || f == kFieldApid || f == kFieldRot90 || f == kFieldNRings || f == kFieldCorners || f == kFieldNSpokes; }
bool isFieldWord(int f) { return f == kFieldSkip || f == kFieldShape || f == kFieldSkipE || f == kFieldUnit; }

// The value slot of a real or whole field; -1 when the value is not stored.
int valueSlot(int f)
{
    // Fields that share a slot are alternatives: $XSIZE, $OD and $RINGWIDTH all land in slot 0,
    // and the shape decides later what the slot means.
    switch (f) {
    case kFieldXSize: case kFieldOd: case kFieldRingWidth: return 0;
    case kFieldYSize: case kFieldId: return 1;
    case kFieldCorSize: case kFieldNRings: case kFieldSpokeAngle: return 2;
    case kFieldCorners: case kFieldNSpokes: case kFieldLineWidth: return 3;
    case kFieldGapWidth: return 4;
    case kFieldAirGap: case kFieldLineLen: return 5;
    default: return -1;
    }
}

bool startsWith(std::string_view line, size_t p, std::string_view pattern)
{
    // Keeps line[p + i] in bounds. An empty pattern passes, which is how a field without a prefix
    // gets through.
    if (p + pattern.size() > line.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && ApList_Upper(pattern[i]) != ApList_Upper(line[p + i]))
            return false;
    return true;
}

size_t wordEnd(std::string_view line, size_t p)
{
    while (p < line.size() && !ApList_IsBlank(line[p]))
        ++p;
    return p;
}

// A number at p: whole (sign and digits) or real (sign, digits, point, digits).
bool readNumber(std::string_view line, size_t* p, bool whole, double* value)
{
    // Works on a copy of the position, so a failed read leaves *p where it was.
    size_t q = *p;
    char buffer[64];
    int n = 0;
    if (q < line.size() && line[q] == '-')
        buffer[n++] = line[q++];
    int digits = 0;
    // The limit of 60 leaves room for the terminator. A whole number stops at a point: "12.5"
    // gives 12 and leaves ".5" for the rest of the format.
    while (q < line.size() && n < 60 && (ApList_IsDigit(line[q]) || (!whole && line[q] == '.'))) {
        digits += ApList_IsDigit(line[q]) ? 1 : 0;
        buffer[n++] = line[q++];
    }
    if (digits == 0)
        return false;
    buffer[n] = '\0';
    *value = std::strtod(buffer, nullptr);
    // matchField casts whole values to int32_t, which is undefined for a double outside that
    // range.
    if (whole && (*value > 2147483647.0 || *value < -2147483648.0))
        return false;
    *p = q;
    return true;
}

// A $SHAPE value glued to the next field takes only as many characters as the longest S_ word
// that begins there.
size_t shapeEnd(const ApTemplate* t, std::string_view line, size_t p, bool glued, size_t end)
{
    if (!glued)
        return end;
    // With the words "R" and "RECT", "RECT50" ends after "RECT". When no word fits, the result
    // stays at p, which matchField takes as no match.
    size_t best = p;
    for (const TmplWord& w : t->shapeWords)
        if (!w.word.empty() && startsWith(line, p, w.word) && p + w.word.size() > best)
            best = p + w.word.size();
    return best;
}

void storeWord(const ApTemplate* t, int field, std::string_view word, TmplValues* out)
{
    const std::vector<TmplWord>& words = field == kFieldShape ? t->shapeWords : t->unitWords;
    // The first row with the word wins. An unknown word leaves the code alone but still sets the
    // flag, so takeLine tests the flag and the shape code separately.
    for (const TmplWord& w : words)
        if (ApList_EqualNoCase(w.word, word)) {
            (field == kFieldShape ? out->shape : out->unit) = w.code;
            break;
        }
    (field == kFieldShape ? out->hasShape : out->hasUnit) = true;
}

bool matchField(const ApTemplate* t, const TmplToken& tok, bool nextGlued, std::string_view line, size_t* p,
                TmplValues* out)
{
    if (!startsWith(line, *p, tok.prefix))
        return false;
    *p += tok.prefix.size();
    if (isFieldWord(tok.field)) {
        size_t end = wordEnd(line, *p);
        if (!tok.suffix.empty() && end == line.size() && end - *p > tok.suffix.size() &&
            startsWith(line, end - tok.suffix.size(), tok.suffix))
            end -= tok.suffix.size();
        if (tok.field == kFieldShape)
            end = shapeEnd(t, line, *p, nextGlued, end);
        if (end == *p)
            return false;
        // The word looked up is cut to kTmplWord - 1 characters, while *p still moves past all of
        // it.
        const std::string_view word = line.substr(*p, std::min<size_t>(end - *p, kTmplWord - 1));
        if (tok.field == kFieldShape || tok.field == kFieldUnit)
            storeWord(t, tok.field, word, out);
        *p = end;
    } else {
        double value = 0;
        if (!readNumber(line, p, isFieldWhole(tok.field), &value))
            return false;
        if (tok.field == kFieldDcode) out->dcode = static_cast<int32_t>(value), out->hasDcode = true;
        else if (tok.field == kFieldApid) out->apid = static_cast<int32_t>(value), out->hasApid = true;
        else if (tok.field == kFieldAngle) out->angle = value;
        // The first value for a slot is kept: in a format with $XSIZE and then $OD, the second
        // number must still be readable but is not stored.
        const int slot = valueSlot(tok.field);
        if (slot >= 0 && !out->given[slot])
            out->values[slot] = value, out->given[slot] = true;
    }
    // The suffix is optional: with "mm", both "0.5mm" and "0.5" pass, while "0.5in" leaves "in"
    // for the next token or the end-of-line test.
    if (!tok.suffix.empty() && startsWith(line, *p, tok.suffix))
        *p += tok.suffix.size();
    return true;
}

} // namespace

// The result says whether the key is a format keyword, not whether the line was good: an unknown
// placeholder is logged, the format is dropped, and true is still returned.
bool ApTmpl_AddFormat(ApTemplate* t, const std::string& key, std::string_view rest, int number, std::string_view line,
                      std::vector<std::string>* log)
{
    TmplFormat f{0, 0, {}};
    if (key == "FORMAT") f.kind = kTmplGeneric;
    else if (key == "FMT_UNIT") f.kind = kTmplUnit;
    else if (key == "FMT_SKIP") f.kind = kTmplSkip;
    else if (key == "FMT_SKIPEOF") f.kind = kTmplSkipEof;
    else if (key == "FMT_SKIPUNTIL") f.kind = kTmplSkipUntil;
    else if (key.rfind("FMT_", 0) == 0 && ApTmpl_ShapeIndex(key.substr(4)) >= 0) f.kind = ApTmpl_ShapeIndex(key.substr(4));
    else return false;
    ApScan scan(rest);
    // The count stands before the tokens: "2 END" gives a skipCount of 2 and the literal "END". A
    // missing or negative count becomes 0, so skipUntil cannot step backwards.
    if (f.kind == kTmplSkipUntil) {
        int32_t count = 0;
        f.skipCount = scan.Integer(&count) && count > 0 ? count : 0;
    }
    char token[kTmplLine];
    while (scan.Word(token, sizeof token))
        if (!parseToken(token, t->concat, &f.tokens)) {
            char text[1100];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgTemplateLists, 16), std::string(line).c_str());
            ApTmpl_Log(log, number, text, line);
            return true;
        }
    (f.kind == kTmplSkipUntil ? t->skipUntil : t->formats[t->addTo]).push_back(f);
    return true;
}

// takeLine accepts a custom format without checking the shape word, so within a list it must come
// after the others. The stable partition keeps the template's order otherwise. Run this once all
// formats are added.
void ApTmpl_MoveCustomLast(ApTemplate* t)
{
    for (std::vector<TmplFormat>& list : t->formats)
        std::stable_partition(list.begin(), list.end(), [](const TmplFormat& f) { return f.kind != kTmplCustom; });
}

// With "D$DCODE $SHAPE $XSIZE", the line "D10 ROUND 0.050" gives dcode 10, looks up ROUND among
// the shape words and puts 0.05 in slot 0. The position is then 15, the line's length, so it
// matches.
bool ApTmpl_Match(const ApTemplate* t, const TmplFormat& f, std::string_view line, TmplValues* out)
{
    *out = TmplValues{};
    size_t p = 0;
    for (size_t i = 0; i < f.tokens.size(); ++i) {
        const TmplToken& tok = f.tokens[i];
        if (!tok.glued)
            while (p < line.size() && ApList_IsBlank(line[p]))
                ++p;
        // A literal needs to fit only the start of a word, and the whole word is then passed over:
        // "APER" takes "Aperture".
        if (tok.field == kFieldLiteral) {
            if (!startsWith(line, p, tok.prefix))
                return false;
            p = wordEnd(line, p);
            continue;
        }
        const bool nextGlued = i + 1 < f.tokens.size() && f.tokens[i + 1].glued;
        if (!matchField(t, tok, nextGlued, line, &p, out))
            return false;
        // $SKIPE needs one word to be present, then accepts the rest of the line unread.
        if (tok.field == kFieldSkipE)
            return true;
    }
    // With multiple set, text left after the last token does not spoil the match.
    if (t->multiple)
        return true;
    while (p < line.size() && ApList_IsBlank(line[p]))
        ++p;
    return p == line.size();
}
