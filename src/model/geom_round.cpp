/*
 * Converts doubles and 64-bit integers to int32 so that no out-of-range value reaches a cast. Both
 * double conversions can end in one clamping helper, but rounding tries a direct cast first.
 */
#include <cmath>
#include <limits>

#include "model/geom_types.h"

namespace {

constexpr double kIntMax = std::numeric_limits<int32_t>::max();
constexpr double kIntMin = std::numeric_limits<int32_t>::min();

int32_t saturate(double truncated)
{
    // NaN fails both range tests below, so it has to be caught before the cast.
    if (std::isnan(truncated))
        return 0;
    if (truncated >= kIntMax)
        return std::numeric_limits<int32_t>::max();
    if (truncated <= kIntMin)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

} // namespace

int32_t Geom_Trunc(double value) { return saturate(std::trunc(value)); }

int32_t Geom_Round(double value)
{
    // 2.5 becomes 3.0 and -2.5 becomes -3.0, so the cut toward zero leaves 3 and -3.
    const double shifted = value >= 0.0 ? value + 0.5 : value - 0.5;
    // Inside the range the conversion truncates as trunc does; outside it (and for NaN) saturate.
    if (shifted > kIntMin - 1.0 && shifted < kIntMax + 1.0)
        return static_cast<int32_t>(shifted);
    return saturate(std::trunc(shifted));
}

int32_t Geom_Narrow(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
