// Parsing numbers and coordinate pairs typed by the user or read from files, and formatting
// lengths, pairs and areas.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "model/units.h"

namespace {

// Turns typed or stored text into numbers and coordinates, and lengths back into text. Pairs are
// read by a tolerant scanner that passes over foreign characters, while single values go straight
// to strtod; both then use the unit conversions. Formatting converts to user units first, prints
// with fixed or trimmed decimals, and joins pairs with a colon. The texts are fixed-size buffers
// returned by value, and whatever does not fit is cut.
constexpr int kCaptionModule = 582;
constexpr int kPromptMil = 11;
constexpr int kPromptInch = 9;
constexpr int kPromptMm = 10;

bool startsNumber(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+'; }
bool continuesNumber(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; }

// The first double of the text as "%lf" reads it; 0 when there is none.
double firstDouble(const char* text)
{
    if (!text)
        return 0.0;
    char* end = nullptr;
    // strtod skips leading white space only, and stops at the first character that cannot continue
    // the number.
    double v = std::strtod(text, &end);
    return end == text ? 0.0 : v;
}

UnitsText textOf(const char* s)
{
    UnitsText t = {};
    std::snprintf(t.text, sizeof t.text, "%s", s ? s : "");
    return t;
}

// Appends to a text, cut at the end of its buffer.
void append(UnitsText* t, const char* s)
{
    // The text must already be terminated. One byte is held back in the loop, so the terminator
    // written after it fits even when the text is cut.
    size_t used = std::strlen(t->text);
    for (; *s && used + 1 < sizeof t->text; ++s)
        t->text[used++] = *s;
    t->text[used] = '\0';
}

UnitsText join(const UnitsText& x, const UnitsText& y)
{
    UnitsText t = x;
    append(&t, ":");
    append(&t, y.text);
    return t;
}

} // namespace

int Units_ScanNumber(const char* text, double* value, int* end)
{
    if (!text)
        return 0;
    int i = 0;
    while (text[i] && !startsNumber(text[i]))
        ++i;
    if (!text[i])
        return 0;
    char buffer[kUnitsTextSize] = {};
    int kept = 0;
    int taken = 0;
    bool point = false;
    // A sign is accepted only as the first character, so "10-20" ends after 10 and a second scan
    // yields -20.
    for (; text[i] && (taken == 0 ? startsNumber(text[i]) : continuesNumber(text[i])); ++i, ++taken) {
        char c = text[i];
        // Only the first separator becomes the decimal point. In "1.5,2" the comma is kept, so the
        // conversion stops there and gives 1.5, though all five characters are taken. Likewise
        // "10,20" is the single number 10.2, not a pair.
        if (c == '.')
            point = true;
        else if (c == ',' && !point) {
            c = '.';
            point = true;
        }
        // A run longer than the buffer is taken whole; its tail is not kept.
        if (kept < kUnitsTextSize - 1)
            buffer[kept++] = c;
    }
    if (end)
        *end = i;
    // The buffer starts zeroed and its last byte is never filled, so it is terminated. A lone sign
    // or point converts to 0 but still counts as taken.
    if (value)
        *value = firstDouble(buffer);
    return taken;
}

void Units_ScanPair(const char* text, double* x, double* y)
{
    double vx = 0.0, vy = 0.0;
    int end = 0;
    if (Units_ScanNumber(text, &vx, &end) > 0) {
        int more = 0;
        // The second scan starts where the first ended: "5 7" gives 5 and 7, while "5" alone gives
        // 5 for both.
        if (Units_ScanNumber(text + end, &vy, &more) == 0)
            vy = vx;
    }
    if (x)
        *x = vx;
    if (y)
        *y = vy;
}

int32_t Units_ParsePair(const char* text, int32_t* x, int32_t* y, int unit)
{
    double vx = 0.0, vy = 0.0;
    Units_ScanPair(text, &vx, &vy);
    int32_t ix = Units_FromUser(vx, unit);
    int32_t iy = Units_FromUser(vy, unit);
    if (x)
        *x = ix;
    if (y)
        *y = iy;
    return iy;
}

int32_t Units_ParsePairCurrent(const Workspace* w, const char* text, int32_t* x, int32_t* y)
{
    return Units_ParsePair(text, x, y, Units_CurrentUnit(w));
}

// Does not use the scanner, so text before the number gives 0, and a comma is not turned into a
// decimal point.
int32_t Units_ParseValue(const char* text, int unit) { return Units_FromUser(firstDouble(text), unit); }

int32_t Units_ParseValueCurrent(const Workspace* w, const char* text)
{
    return Units_ParseValue(text, Units_CurrentUnit(w));
}

int32_t Units_ParseValueRaw(const char* text, int unit)
{
    double v = Units_PerUserUnit(unit) * firstDouble(text);
    // strtod accepts the word "nan", so the value is tested before rounding and narrowing. An
    // infinity is caught by the limits below.
    if (std::isnan(v))
        return 0;
    v = std::trunc(v >= 0.0 ? v + 0.5 : v - 0.5);
    return v > kUnitsLimit ? kUnitsLimit : v < -kUnitsLimit ? -kUnitsLimit : static_cast<int32_t>(v);
}

namespace {

// As "%.*f" prints it (both round the exact value to the nearest, halves to even), without a
// formatted print for each of the numbers a file's export writes; a number too long for the
// text is printed, and cut, as before.
void formatFixed(UnitsText* t, double x, int decimals)
{
    // to_chars writes no terminator, so one byte is kept free for it. When the number does not
    // fit, the buffer's content is unspecified and snprintf writes it afresh.
    const auto r = std::to_chars(t->text, t->text + sizeof t->text - 1, x, std::chars_format::fixed, decimals);
    if (r.ec == std::errc())
        *r.ptr = '\0';
    else
        std::snprintf(t->text, sizeof t->text, "%.*f", decimals, x);
}

} // namespace

UnitsText Units_FormatFixed(double x, int precision)
{
    UnitsText t = {};
    formatFixed(&t, x, Units_Decimals(precision));
    return t;
}

UnitsText Units_FormatTrimmed(double x, int precision)
{
    UnitsText t = {};
    // Starts from seven decimals and removes only zeros, so digits beyond the precision survive:
    // at precision 100, 1.5 becomes "1.50" but 0.12345 stays "0.12345".
    formatFixed(&t, x, 7);
    char* point = std::strchr(t.text, '.');
    // An infinity, a NaN or a number cut before its point has no decimals to trim; going on could
    // strip zeros from the whole part.
    if (!point)
        return t;
    int len = static_cast<int>(std::strlen(t.text));
    // Decimals present less decimals to keep: 7 - 2 = 5 zeros at most for precision 100.
    int removable = static_cast<int>(len - (point - t.text) - 1) - Units_Decimals(precision);
    while (removable > 0 && len > 0 && t.text[len - 1] == '0') {
        t.text[--len] = '\0';
        --removable;
    }
    // With no decimals to keep, 2 has shrunk to "2." and loses the point too.
    if (len > 0 && t.text[len - 1] == '.')
        t.text[--len] = '\0';
    return t;
}

UnitsText Units_FormatValue(int32_t len, int unit, int precision)
{
    return Units_FormatFixed(Units_ToUser(len, unit), precision);
}

UnitsText Units_FormatValueTrimmed(int32_t len, int unit, int precision)
{
    return Units_FormatTrimmed(Units_ToUser(len, unit), precision);
}

UnitsText Units_FormatDoubleValue(double x, int unit, int precision)
{
    return Units_FormatFixed(Units_DoubleToUser(x, unit), precision);
}

UnitsText Units_FormatCurrent(const Workspace* w, int32_t len)
{
    return Units_FormatValueTrimmed(len, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

UnitsText Units_FormatCurrentFixed(const Workspace* w, int32_t len)
{
    return Units_FormatValue(len, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

UnitsText Units_FormatPairTrimmed(int32_t x, int32_t y, int unit, int precision)
{
    return join(Units_FormatValueTrimmed(x, unit, precision), Units_FormatValueTrimmed(y, unit, precision));
}

UnitsText Units_FormatPairFixed(int32_t x, int32_t y, int unit, int precision)
{
    return join(Units_FormatValue(x, unit, precision), Units_FormatValue(y, unit, precision));
}

UnitsText Units_FormatPairCurrent(const Workspace* w, int32_t x, int32_t y)
{
    return Units_FormatPairTrimmed(x, y, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

UnitsText Units_FormatPairCurrentFixed(const Workspace* w, int32_t x, int32_t y)
{
    return Units_FormatPairFixed(x, y, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

UnitsText Units_JoinTrimmed(double x, double y, int precision)
{
    return join(Units_FormatTrimmed(x, precision), Units_FormatTrimmed(y, precision));
}

UnitsText Units_JoinFixed(double x, double y, int precision)
{
    return join(Units_FormatFixed(x, precision), Units_FormatFixed(y, precision));
}

UnitsText Units_FormatScaled(int32_t len, int unit, int precision)
{
    UnitsText t = {};
    // Prints a whole count of 1/precision units, without a point: 750,000 in millimetres at
    // precision 1000 gives "1500".
    std::snprintf(t.text, sizeof t.text, "%d", Units_ToScaled(len, unit, precision));
    return t;
}

UnitsText Units_FormatScaledCurrent(const Workspace* w, int32_t len)
{
    return Units_FormatScaled(len, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

UnitsText Units_FormatWhole(int32_t len, int unit)
{
    // Precision 1 means no decimals, so the value is rounded, not cut. Exact halves go to even:
    // 1,250,000 in millimetres is 2.5 and prints "2".
    UnitsText t = Units_FormatValue(len, unit, 1);
    if (char* point = std::strchr(t.text, '.'))
        *point = '\0';
    return t;
}

UnitsText Units_FormatWholeCurrent(const Workspace* w, int32_t len) { return Units_FormatWhole(len, Units_CurrentUnit(w)); }

UnitsText Units_FormatArea(double area, int unit, int precision)
{
    // For millimetres the divisor is 500,000 squared * 0.000001 = 250,000, so an area passed as
    // 250,000 prints as 1.
    return Units_FormatFixed(area / (Units_PerUserUnitSquared(unit) * 0.000001), precision);
}

const char* Units_Name(int unit)
{
    if (unit == kUnitsMil)
        return Msg_GetPrompt(kPromptMil);
    return Msg_GetPrompt(unit == kUnitsInch ? kPromptInch : kPromptMm);
}

const char* Units_NameCurrent(const Workspace* w) { return Units_Name(Units_CurrentUnit(w)); }

UnitsText Units_Caption(int unit)
{
    // The name follows the message directly, so any space between them has to come from the
    // catalogue texts.
    UnitsText t = textOf(Msg_GetText(kCaptionModule, 1));
    append(&t, Units_Name(unit));
    return t;
}
