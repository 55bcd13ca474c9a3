#pragma once
// The values of the integer geometry library: points, boxes, the far value and the rounding
// rules every geometry result names.
//
// Coordinates are int32_t internal units (2 nm); every valid coordinate lies within plus or minus
// 715,000,000, so sums and differences of two coordinates fit 32 bits and products are taken in
// 64 bits (128 in the exact predicates). Doubles are used where a square root, a quotient or an
// angle is involved.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct GeomPoint {
    int32_t x;
    int32_t y;
};

// Stores the point with one write: a whole load of a point whose fields went in as two narrower
// stores waits until both have reached the cache, so points read back whole are stored so.
// The packed word puts x in the low half: the lower address only on a little-endian processor.
inline void Geom_StorePoint(GeomPoint* to, int32_t x, int32_t y)
{
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t both = static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
        static_assert(sizeof(GeomPoint) == sizeof both && offsetof(GeomPoint, y) == 4, "a point is x then y");
        std::memcpy(to, &both, sizeof both);
    } else {
        *to = GeomPoint{x, y};
    }
}

// An axis-parallel rectangle, fields in exactly this order. Edges belong to the box. A box with
// xmin > xmax is empty; the union operations treat the empty box as neutral.
struct Box {
    int32_t xmin;
    int32_t ymax;
    int32_t xmax;
    int32_t ymin;
};

// The coordinate limit; it also stands for the absence of any distance in the distance searches.
constexpr int32_t kGeomLimit = 715000000;
constexpr int32_t kGeomFar = kGeomLimit;
// The empty box: its minima lie above and its maxima below every coordinate.
constexpr Box kGeomEmptyBox = {kGeomLimit, -kGeomLimit, -kGeomLimit, kGeomLimit};

constexpr double kGeomDegToRad = 0.017453292519943295;
constexpr double kGeomRadToDeg = 57.29577951308232;
constexpr double kGeomPi = 3.141592653589793;

// Rounding rules. Truncate: toward zero. Round: half away from zero (0.5 added to a non-negative
// value, subtracted from a negative one, then truncated). Both saturate at the int32 range and
// give 0 for NaN, so no double reaches an integer it cannot fit.
int32_t Geom_Trunc(double value);
int32_t Geom_Round(double value);
// A 64-bit intermediate narrowed to int32, saturating.
int32_t Geom_Narrow(int64_t value);
