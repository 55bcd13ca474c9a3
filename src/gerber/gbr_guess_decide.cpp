// The guesser's decision: coordinate mode and digits from the spans of the gathered coordinates.
//
// Spans are in file integers; a span scaled by 10^-d must reach the first limit of the unit for d
// decimals to be plausible (board data is not smaller than that). Powers of ten are applied by
// multiplying with the constants below, as the guesses recorded with earlier versions were.
#include "gerber/gbr_guess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/pref_settings.h"

namespace {

constexpr double kTenth[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
// The largest plausible span: two thirds of twice the film size, in inches and millimetres.
constexpr double kInchSpanMax = 0.667 * 2 * 56.29921259842519;
constexpr double kMmSpanMax = 0.667 * 2 * 1430;
constexpr int kFewSamples = 30;
constexpr int kTrustedSamples = 250;

int textLength(int64_t v)
{
    return static_cast<int>(std::to_string(v).size());
}

struct Digits {
    int32_t integer = -1;
    int32_t decimal = -1;
};

Digits fromSpan(int64_t s1, int64_t s2, const double limits[2], double samples)
{
    const int64_t r = std::max(s1, s2);
    const int k = std::min(textLength(r), 6);
    int d = k;
    while (d >= 1 && static_cast<double>(r) * kTenth[d] < limits[0])
        d--;
    if (d < 1)
        return {};
    if (static_cast<double>(r) * kTenth[d] < limits[1] && samples > 500)
        d--;
    return {k - d, d};
}

void oneDecimalMore(FormatGuess* g)
{
    g->decimalDigits++;
    if (g->integerDigits > 1)
        g->integerDigits--;
}

void refine(FormatGuess* g)
{
    if (g->units != 0 && g->units != 1)
        return;
    if ((g->units == 0 && g->decimalDigits == 2) || (g->units == 1 && g->decimalDigits == 1))
        oneDecimalMore(g);
    const double limit = g->units == 0 ? kInchSpanMax : kMmSpanMax;
    const bool inc = g->mode == 1;
    while (g->decimalDigits >= 0 && g->decimalDigits < 6) {
        const double f = kTenth[g->decimalDigits];
        const double xs = static_cast<double>(inc ? g->xRunMax - g->xRunMin : g->xMax - g->xMin) * f;
        const double ys = static_cast<double>(inc ? g->yRunMax - g->yRunMin : g->yMax - g->yMin) * f;
        if (xs <= limit && ys <= limit)
            break;
        oneDecimalMore(g);
    }
}

} // namespace

void GbrGuess_ReadLimits(GbrGuessSession* s)
{
    char text[64] = {};
    Pref_ReadString("AutoImport", "LowerLimit", "", text, sizeof text);
    if (!text[0]) {
        char out[32];
        std::snprintf(out, sizeof out, "%0.3lf", s->inchLimits[0]);
        Pref_WriteString("AutoImport", "LowerLimit", out);
        return;
    }
    double v = 0;
    if (std::sscanf(text, "%lf", &v) != 1 || !(v > 0))
        return;
    double units[2];
    if (std::strpbrk(text, "mM")) {
        units[0] = units[1] = v * 500000.0;
    } else {
        units[0] = units[1] = v * 12700000.0;
        if (v >= 2 && v < 3)
            units[1] = v * 12700000.0 + 12700000.0;
    }
    for (int i = 0; i < 2; i++) {
        s->inchLimits[i] = units[i] * 7.874015748031496e-08;
        s->mmLimits[i] = units[i] * 2e-06;
    }
}

void GbrGuess_Decide(GbrGuessSession* s, FormatGuess* g)
{
    GbrGuessSession local;
    if (!s)
        s = &local;
    GbrGuess_ReadLimits(s);
    if (g->trailing == 1 && g->leadingZeroSeen == 0 && g->longest2 != g->shortest)
        return; // leading and trailing suppression cannot be told apart
    const double n = static_cast<double>(static_cast<int64_t>(std::max(g->samples[0], g->samples[1])));
    if (n < kFewSamples)
        return;
    const int w = (g->trailing == 1 ? g->longest : g->longestValue) + 1;
    const int64_t rx = g->xMax - g->xMin, ry = g->yMax - g->yMin;
    const int64_t ix = g->xRunMax - g->xRunMin, iy = g->yRunMax - g->yRunMin;
    const int spanText = textLength(std::max(ix, iy));
    if (ix <= 0 || iy <= 0 || spanText > w) {
        g->mode = 0;
    } else {
        g->mode = 1;
        const int first = std::to_string(std::max(ix, iy))[0] - '0';
        if (spanText == w && first > (g->units == 1 ? 5 : 2))
            g->mode = 0;
    }
    const int64_t s1 = g->mode == 1 ? ix : rx, s2 = g->mode == 1 ? iy : ry;
    Digits d;
    if (g->units == 0) {
        d = fromSpan(s1, s2, s->inchLimits, n);
    } else if (g->units == 1) {
        d = fromSpan(s1, s2, s->mmLimits, n);
    } else {
        const Digits mm = fromSpan(s1, s2, s->mmLimits, n);
        const Digits inch = fromSpan(s1, s2, s->inchLimits, n);
        const bool mmPlausible = mm.integer > 2 && (mm.decimal == 3 || mm.decimal == 4);
        if (inch.decimal < 5) {
            if (!mmPlausible) {
                d = inch;
                g->units = 0;
            }
        } else if (mmPlausible) {
            d = mm;
            g->units = 1;
        }
    }
    g->integerDigits = d.integer;
    g->decimalDigits = d.decimal;
    if (d.decimal >= 0)
        refine(g);
    if (g->trailing == 0 && g->integerDigits == 1)
        g->integerDigits = 2;
    // With trailing zeros omitted every text keeps its leading zeros, so the longest text is the
    // whole width: fewer digits than that would pad every coordinate short by a power of ten.
    if (g->trailing == 1 && g->decimalDigits >= 0 && g->integerDigits >= 0 &&
        g->longest > g->integerDigits + g->decimalDigits)
        g->integerDigits = g->longest - g->decimalDigits;
    if (n < kTrustedSamples) {
        if (!g->formatParameter && !g->fireParameter && n > s->bestCount) {
            s->best = *g;
            s->bestCount = n;
            s->haveBest = true;
        }
        g->integerDigits = g->decimalDigits = -1;
    }
}
