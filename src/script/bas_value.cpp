/*
 * Converts script values between long, double and text, in place. The setters clear the whole cell
 * before writing type and payload, so no bytes of an earlier value remain. Text is first measured
 * by one scanner, which both text readers share, and only then handed to the C library. Conversion
 * of a cell reads the old payload, computes the new one and ends in a setter.
 */
#include "script/bas_value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The low 32 bits of a whole double: the value modulo 2^32, read as two's complement.
int32_t low32(double whole)
{
    // The fmod of an infinity is NaN, and casting NaN to an integer is undefined.
    if (!std::isfinite(whole))
        return 0;
    // fmod keeps the sign of its argument, so a negative remainder is moved up into 0 to 2^32 - 1,
    // where the unsigned cast is defined: -1 becomes 4294967295, which reads back as -1.
    double m = std::fmod(whole, 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Length of the decimal number at text[start]: optional sign, digits, and when fraction is set a
// fraction and an exponent. 0 when no digit is part of it.
int numberLength(const char* text, int start, bool fraction)
{
    int i = start;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    int digits = 0;
    while (isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (fraction && text[i] == '.') {
        ++i;
        while (isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with a digit in it: "2e+" has length 1, "2e+3" length 4.
    if (fraction && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        if (isDigit(text[j])) {
            while (isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - start;
}

int skipSpace(const char* text)
{
    int i = 0;
    while (isSpace(text[i]))
        ++i;
    return i;
}

} // namespace

int32_t Bas_RoundToLong(double x)
{
    if (std::isnan(x))
        return 0;
    // Rounding the magnitude and restoring the sign afterwards takes halves away from zero: -2.5
    // gives 3, then -3.
    double r = std::floor(std::fabs(x) + 0.5);
    return low32(x < 0 ? -r : r);
}

int32_t Bas_TruncToLong(double x) { return std::isnan(x) ? 0 : low32(std::trunc(x)); }

int32_t Bas_TextToLong(const char* text, int* used)
{
    if (used)
        *used = 0;
    if (!text)
        return 0;
    int start = skipSpace(text);
    int length = numberLength(text, start, false);
    if (length == 0)
        return 0;
    // The count includes the skipped white space: "  42x" gives 4.
    if (used)
        *used = start + length;
    long long value = std::strtoll(text + start, nullptr, 10); // saturates at the 64-bit limits
    // Text clamps where a double wraps: "3000000000" gives 2147483647, but the double 3000000000
    // converts to -1294967296.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

double Bas_TextToDouble(const char* text, int* used)
{
    if (used)
        *used = 0;
    if (!text)
        return 0.0;
    int start = skipSpace(text);
    int length = numberLength(text, start, true);
    if (length == 0)
        return 0.0;
    if (used)
        *used = start + length;
    // Only the decimal prefix goes to strtod, so hexadecimal and "inf" texts never read as numbers.
    std::string number(text + start, static_cast<size_t>(length));
    return std::strtod(number.c_str(), nullptr);
}

void Bas_SetLong(BasValue* value, int32_t x)
{
    std::memset(value, 0, sizeof *value);
    value->type = kBasLong;
    value->l = x;
}

void Bas_SetDouble(BasValue* value, double x)
{
    std::memset(value, 0, sizeof *value);
    value->type = kBasDouble;
    value->d = x;
}

void Bas_SetStringN(BasValue* value, const char* text, int length)
{
    if (!text || length <= 0)
        length = 0;
    // The cap leaves at least one byte of the cleared payload after the text as its terminator.
    if (length > kBasStringMax)
        length = kBasStringMax;
    // The text may lie inside the value itself (a value cut or shifted in place).
    char copy[kBasValueSize];
    if (length > 0)
        std::memcpy(copy, text, static_cast<size_t>(length));
    std::memset(value, 0, sizeof *value);
    value->type = kBasString;
    if (length > 0)
        std::memcpy(value->s, copy, static_cast<size_t>(length));
}

void Bas_SetString(BasValue* value, const char* text)
{
    // The bounded scan never looks beyond the characters that can be kept.
    Bas_SetStringN(value, text, text ? static_cast<int>(strnlen(text, kBasStringMax)) : 0);
}

double Bas_NumberOf(const BasValue* value)
{
    switch (value->type) {
    case kBasLong:
        return value->l;
    case kBasDouble:
        return value->d;
    default:
        return Bas_TextToDouble(value->s);
    }
}

void Bas_ConvertValue(int targetType, BasValue* value)
{
    if (value->type == targetType)
        return;
    char text[kBasValueSize];
    switch (targetType) {
    case kBasLong:
        // The argument is computed before the setter clears the cell, so the old payload is still
        // intact when read.
        if (value->type == kBasDouble)
            Bas_SetLong(value, Bas_RoundToLong(value->d));
        else
            Bas_SetLong(value, Bas_TextToLong(value->s));
        break;
    case kBasDouble:
        if (value->type == kBasLong)
            Bas_SetDouble(value, value->l);
        else
            Bas_SetDouble(value, Bas_TextToDouble(value->s));
        break;
    case kBasString:
        if (value->type == kBasLong)
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(value->l));
        else
            std::snprintf(text, sizeof text, "%lf", value->d);
        Bas_SetString(value, text);
        break;
    default:
        break;
    }
}
