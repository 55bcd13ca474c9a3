// Conversions between internal units and the user's units.
#include "model/units.h"

#include <cmath>

#include "core/app_workspace.h"
#include "model/geom_types.h"

namespace {

// Converts lengths between internal integer units and the user's unit through one table of
// factors. Values coming in are limited in user units, multiplied, rounded half away from zero and
// narrowed to an integer; values going out are divided and stay doubles unless a scaled integer is
// asked for. The forms that take a workspace look up its unit and precision and pass them on.
const WsSettings* settingsOf(const Workspace* w) { return w ? w->settings : nullptr; }

// Adding the half before truncation handles both signs: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v) { return std::trunc(v >= 0.0 ? v + 0.5 : v - 0.5); }

// A double result narrowed to the coordinate range; NaN gives 0.
int32_t toCoordinate(double v)
{
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(v))
        return 0;
    if (v > kUnitsLimit)
        return kUnitsLimit;
    if (v < -kUnitsLimit)
        return -kUnitsLimit;
    return static_cast<int32_t>(v);
}

// Keeps a zero or negative precision from becoming a divisor or turning the sign.
int usablePrecision(int precision) { return precision >= 1 ? precision : 1; }

} // namespace

double Units_PerUserUnit(int unit)
{
    switch (unit) {
    case kUnitsMm:
        return 500000.0;
    case kUnitsInch:
        return 12700000.0;
    case kUnitsInternal:
        return 1.0;
    default:
        return 12700.0;
    }
}

double Units_PerUserUnitSquared(int unit)
{
    double per = Units_PerUserUnit(unit);
    return per * per;
}

int Units_Decimals(int precision)
{
    int decimals = 0;
    // 1000 matches on the third step and gives 3; 1 or 500 matches no power and gives 0.
    for (int p = 10; p <= 10000000; p *= 10) {
        ++decimals;
        if (p == precision)
            return decimals;
    }
    return 0;
}

int Units_DecimalsOf(int precision) { return Units_Decimals(precision); }

int Units_CurrentUnit(const Workspace* w)
{
    const WsSettings* s = settingsOf(w);
    return s ? s->unit : kUnitsMil;
}

int Units_CurrentPrecision(const Workspace* w)
{
    const WsSettings* s = settingsOf(w);
    return s ? s->precision : 1;
}

double Units_ToUser(int32_t len, int unit) { return len / Units_PerUserUnit(unit); }

double Units_ToUserCurrent(const Workspace* w, int32_t len) { return Units_ToUser(len, Units_CurrentUnit(w)); }

double Units_DoubleToUser(double x, int unit) { return x / Units_PerUserUnit(unit); }

int Units_Clamp(double x, int unit, int32_t* out)
{
    // In millimetres the limit is 715,000,000 / 500,000 = 1430. Exactly 1430 is not counted as
    // clamped.
    double limit = kUnitsLimit / Units_PerUserUnit(unit);
    int clamped = 0;
    int32_t value = 0;
    if (x < -limit) {
        clamped = 1;
        value = -kUnitsLimit;
    } else if (x > limit) {
        clamped = 1;
        value = kUnitsLimit;
    }
    if (clamped && out)
        *out = value;
    return clamped;
}

int32_t Units_FromUser(double x, int unit, int* clamped)
{
    int32_t limited = 0;
    const int beyond = Units_Clamp(x, unit, &limited);
    if (clamped)
        *clamped = beyond;
    // NaN passes the clamp as not beyond and becomes 0 in toCoordinate.
    return beyond ? limited : toCoordinate(roundHalfAway(Units_PerUserUnit(unit) * x));
}

int32_t Units_FromUserCurrent(const Workspace* w, double x) { return Units_FromUser(x, Units_CurrentUnit(w)); }

int32_t Units_FromScaled(int32_t n, int unit, int precision)
{
    // The division is done in double to keep the fraction: 1500 at precision 1000 is 1.5, or
    // 750,000 internal units in millimetres.
    return Units_FromUser(double(n) / usablePrecision(precision), unit);
}

int32_t Units_FromScaledCurrent(const Workspace* w, int32_t n)
{
    return Units_FromScaled(n, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

int32_t Units_ToScaled(int32_t len, int unit, int precision)
{
    return toCoordinate(roundHalfAway(Units_ToUser(len, unit) * usablePrecision(precision)));
}

int32_t Units_ToScaledCurrent(const Workspace* w, int32_t len)
{
    return Units_ToScaled(len, Units_CurrentUnit(w), Units_CurrentPrecision(w));
}

int32_t Units_ClampProduct(int32_t a, int32_t b)
{
    constexpr int64_t kProductLimit = 10000000;
    // The product is formed in 64 bits, so it cannot overflow before the test. The limits are
    // uneven: 20,000 * 1,000 gives 10,000,000, but -20,000 * 1,000 stays -20,000,000.
    int64_t product = int64_t{a} * b;
    if (product > kProductLimit)
        return static_cast<int32_t>(kProductLimit);
    if (product < -kUnitsLimit)
        return -kUnitsLimit;
    return static_cast<int32_t>(product);
}

