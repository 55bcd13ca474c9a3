/*
 * Splits a definition line into blank-separated words and files each labelled value in a table
 * indexed by label, from which the accessors read. ApText_ParseInUnit runs the whole path of
 * reset, parse and length conversion; a caller of ApText_Parse has to reset the set first, or
 * entries of an earlier line stay in it. A bad parameter makes the result false but does not stop
 * the scan, so the ones after it are still stored.
 */
#include "apertures/ap_text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/str_text.h"
#include "model/geom_types.h"
#include "model/units.h"

namespace {

constexpr int kWordSize = 256;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool present(const ApParamSet* set, int label)
{
    return set && label >= 0 && label < kApLabelCount && set->params[label].order != 0 && set->params[label].valid;
}

// The first label, in table order, that the word starts with and that is followed by ':' or by
// the end of the word; -1 when none.
int labelOf(const char* word)
{
    for (int i = 0; i < kApLabelCount; ++i) {
        const char* label = Ap_ParamLabel(i);
        int n = Str_Length(label);
        // The character after the label must end it, so a label "a" does not match the word
        // "ab:5". Testing it is within bounds because the first n characters have already matched.
        if (Str_CompareNNoCase(word, label, n) == 0 && (word[n] == ':' || word[n] == '\0'))
            return i;
    }
    return -1;
}

int32_t clampWhole(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// A number: with a '.' a real ("%lf"), otherwise a whole number ("%ld"); trailing characters are
// ignored. An empty value reads as the whole number 0.
bool readNumber(const char* value, ApParam* p)
{
    if (value[0] == '\0') {
        p->valueType = kApValueWhole;
        p->whole = 0;
        return true;
    }
    char* end = nullptr;
    // The point alone decides the type: "1.e3" reads as 1000.0, but "1e3" goes to strtol, which
    // stops at the letter and gives 1.
    if (std::strchr(value, '.')) {
        double real = std::strtod(value, &end);
        if (end == value || !std::isfinite(real))
            return false;
        p->valueType = kApValueReal;
        p->real = real;
        return true;
    }
    // strtol saturates where a scanf conversion of an out-of-range number is undefined.
    long whole = std::strtol(value, &end, 10);
    if (end == value)
        return false;
    p->valueType = kApValueWhole;
    p->whole = clampWhole(whole);
    return true;
}

// The whole number an angle was written as, read as a real: a rotation of many turns written
// without decimals passes the whole numbers' range, and their clamp would turn it another way.
bool readWholeAngle(const char* value, ApParam* p)
{
    const char* end = value + (value[0] == '+' || value[0] == '-' ? 1 : 0);
    while (*end >= '0' && *end <= '9')
        end++;
    // Only the sign and digits are copied, so that strtod cannot read on into an exponent that the
    // whole-number reading ignored.
    const std::string digits(value, end);
    const double real = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(real))
        return false;
    p->valueType = kApValueReal;
    p->real = real;
    return true;
}

bool readValue(int kind, const char* value, ApParam* p)
{
    if (kind == kApKindName) {
        p->valueType = kApValueText;
        Str_CopyN(p->text, value, kApNameTextSize);
        return Str_Length(value) <= kApNameTextSize - 1;
    }
    if (!readNumber(value, p))
        return false;
    if (kind == kApKindAngle && p->valueType == kApValueWhole) {
        // Either limit may be the result of the clamp: "3000000000" arrives here as 2147483647 and
        // is read again as 3000000000.0. A value truly at the limit comes out the same.
        if (p->whole == INT32_MAX || p->whole == INT32_MIN)
            return readWholeAngle(value, p);
        p->valueType = kApValueReal;
        p->real = p->whole;
    }
    if (kind == kApKindWhole && p->valueType == kApValueReal) {
        // A value with a point is refused for a whole-number parameter: 2.7 leaves 2 in the entry
        // but the entry is not valid. The bound keeps the cast defined.
        p->whole = std::fabs(p->real) < 2147483647.0 ? static_cast<int32_t>(p->real) : 0;
        p->valueType = kApValueWhole;
        return false;
    }
    return true;
}

bool parseParameter(ApParamSet* set, const char* word, int order)
{
    int label = labelOf(word);
    if (label < 0)
        return false;
    ApParam* p = &set->params[label];
    // Set before the value is read, so a failed parameter has an order but is not valid and reads
    // as not present. A repeated label overwrites the earlier entry, even when the later value is
    // bad.
    p->order = order;
    p->valid = 0;
    const char* colon = std::strchr(word, ':');
    if (!colon)
        return false;
    p->valid = readValue(Ap_ParamKind(label), colon + 1, p) ? 1 : 0;
    return p->valid != 0;
}

} // namespace

const char* ApText_SkipBlanks(const char* text)
{
    while (text && isBlank(*text))
        ++text;
    return text;
}

const char* ApText_NextWord(const char* text, char* buffer, int size)
{
    text = ApText_SkipBlanks(text);
    int n = 0;
    while (text && *text && !isBlank(*text)) {
        // One place is held back for the terminator. The scan goes on past a full buffer, so the
        // rest of a long word is dropped and not taken for the next word.
        if (n < size - 1)
            buffer[n++] = *text;
        ++text;
    }
    if (size > 0)
        buffer[n] = '\0';
    return text;
}

void ApText_Reset(ApParamSet* set)
{
    if (!set)
        return;
    set->baseShape = 0;
    set->modifier = 0;
    for (ApParam& p : set->params)
        p = ApParam{0, 0, kApValueWhole, 0.0, 0, ""};
}

bool ApText_Parse(ApParamSet* set, const char* text)
{
    if (!set || !text)
        return false;
    char word[kWordSize];
    const char* at = ApText_NextWord(text, word, kWordSize);
    set->baseShape = Ap_BaseShapeByName(word);
    // Looks one word ahead and moves on only if that word has no colon. In "Round d:10" the
    // position stays put, so the loop reads "d:10" again as order 2; after a modifier the first
    // parameter has order 3.
    const char* afterModifier = ApText_NextWord(at, word, kWordSize);
    int order = 2;
    if (word[0] && !std::strchr(word, ':')) {
        set->modifier = Ap_ModifierByName(word);
        at = afterModifier;
        order = 3;
    }
    bool ok = true;
    for (at = ApText_NextWord(at, word, kWordSize); word[0]; at = ApText_NextWord(at, word, kWordSize))
        ok = parseParameter(set, word, order++) && ok;
    return ok && set->baseShape >= 1 && set->modifier >= 0 && set->modifier <= 16;
}

void ApText_ConvertLengths(ApParamSet* set, int unit)
{
    if (!set || unit == kUnitsInternal)
        return;
    for (int i = 0; i < kApLabelCount; ++i) {
        ApParam& p = set->params[i];
        if (!p.valid || Ap_ParamKind(i) != kApKindLength)
            continue;
        p.whole = p.valueType == kApValueReal ? Units_FromUser(p.real, unit) : Units_FromScaled(p.whole, unit, 1);
        // Changed last, since the line above chooses the conversion by it. A second call would
        // convert the lengths again.
        p.valueType = kApValueWhole;
    }
}

bool ApText_ParseInUnit(ApParamSet* set, const char* text, int unit)
{
    if (!set || !text || Str_IsBlank(text))
        return false;
    ApText_Reset(set);
    bool ok = ApText_Parse(set, text);
    ApText_ConvertLengths(set, unit);
    return ok;
}

bool ApText_Has(const ApParamSet* set, int label) { return present(set, label); }

int32_t ApText_GetInt(const ApParamSet* set, int label)
{
    if (!present(set, label))
        return 0;
    const ApParam& p = set->params[label];
    return p.valueType == kApValueReal ? Geom_Trunc(p.real) : p.whole;
}

// The test sees the value after Geom_Trunc, not the real number itself.
bool ApText_IsNonZero(const ApParamSet* set, int label) { return present(set, label) && ApText_GetInt(set, label) != 0; }

double ApText_GetReal(const ApParamSet* set, int label)
{
    if (!present(set, label))
        return 0.0;
    const ApParam& p = set->params[label];
    return p.valueType == kApValueReal ? p.real : p.whole;
}

const char* ApText_GetText(const ApParamSet* set, int label)
{
    if (!present(set, label) || set->params[label].valueType != kApValueText)
        return nullptr;
    return set->params[label].text;
}

void Ap_CornerDigits(int32_t value, int* lowerLeft, int* lowerRight, int* upperLeft, int* upperRight)
{
    int all = value <= 0 ? 1 : 0;
    int* flags[4] = {upperRight, upperLeft, lowerLeft, lowerRight}; // digits 1 to 4
    for (int* f : flags)
        if (f)
            *f = all;
    // For 134 the loop meets 4, 3 and 1 and sets lower right, lower left and upper right, leaving
    // upper left at 0. A value of 0 or less skips it.
    for (int32_t v = value; v > 0; v /= 10) {
        int digit = v % 10;
        if (digit >= 1 && digit <= 4 && flags[digit - 1])
            *flags[digit - 1] = 1;
    }
}

bool Ap_FormatAngle(double angle, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = '\0';
    // This limit is finer than the two decimals written, so 0.001 gives "0.00" and true.
    if (std::fabs(angle) <= 0.000001)
        return false;
    std::snprintf(buffer, size, "%0.2lf", angle);
    return true;
}
