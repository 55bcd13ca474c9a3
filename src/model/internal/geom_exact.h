#pragma once
// Exact integer helpers of the geometry library: squared lengths, integer square roots and
// orientation in 64- and 128-bit arithmetic, where doubles could misjudge coordinates near the
// limit (products of two coordinate differences reach 2^61).
#include <cmath>
#include <cstdint>

#include "model/geom_types.h"

namespace geom_exact {

using Wide = __int128;

// dx * dx + dy * dy for differences of two 32-bit coordinates (each square fits 64 bits unsigned);
// a sum beyond 64 bits (points far outside the coordinate range, such as text laid out at an
// extreme size) is held at the largest value instead of wrapping.
inline uint64_t squaredLength(int64_t dx, int64_t dy)
{
    const uint64_t ax = dx < 0 ? 0 - static_cast<uint64_t>(dx) : static_cast<uint64_t>(dx);
    const uint64_t ay = dy < 0 ? 0 - static_cast<uint64_t>(dy) : static_cast<uint64_t>(dy);
    const uint64_t x2 = ax * ax, y2 = ay * ay;
    return x2 > UINT64_MAX - y2 ? UINT64_MAX : x2 + y2;
}

// floor(sqrt(v)) exactly: the double estimate is corrected by at most a step or two.
inline uint64_t isqrt(uint64_t v)
{
    // Below 2^50 the value converts exactly and its rounded root stays below the next whole
    // number by more than its rounding, so the truncated root is exact without the checks.
    if (v < (uint64_t {1} << 50))
        return static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    auto s = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && static_cast<unsigned __int128>(s) * s > v)
        --s;
    while (static_cast<unsigned __int128>(s + 1) * (s + 1) <= v)
        ++s;
    return s;
}

// (b - a) x (c - b): positive for a left turn at b.
inline Wide turn(GeomPoint a, GeomPoint b, GeomPoint c)
{
    Wide abx = int64_t{b.x} - a.x;
    Wide aby = int64_t{b.y} - a.y;
    Wide bcx = int64_t{c.x} - b.x;
    Wide bcy = int64_t{c.y} - b.y;
    return abx * bcy - aby * bcx;
}

inline int sign(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace geom_exact

namespace geom_exact {

// Even-odd point in polygon over a ring of points (the last joins the first); a point on an edge
// counts as inside.
bool pointInRing(const GeomPoint* points, int count, int32_t x, int32_t y);

} // namespace geom_exact
