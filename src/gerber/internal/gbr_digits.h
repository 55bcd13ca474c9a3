#pragma once
// Digit runs of photoplot words taken eight bytes at a time: shared by the block reader and the
// pre-scan, which both read tens of megabytes of coordinates.
#include <cstdint>
#include <cstring>

// Eight '0' bytes: taken from eight bytes read as one word (the first the lowest), they leave each
// digit's value in its byte.
constexpr uint64_t kGbrDigitZeros = 0x3030303030303030ull;

// The value of the first count (1-8) digits of x, eight bytes less '0' each: the digits are
// shifted up to the top of the word, below them zeros, and the word is folded pairwise (two
// digits, four, eight) by multiplies.
[[gnu::always_inline]] inline uint64_t Gbr_DigitBytesValue(uint64_t x, int count)
{
    x <<= 8 * (8 - count);
    x = (x * 10) + (x >> 8);
    return (((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// The value of the first count (0-8) digits at p, eight bytes of which may be read. Always
// inlined: called once a word, as a call it spills the word loops' registers.
[[gnu::always_inline]] inline uint64_t Gbr_EightDigitsValue(const char* p, int count)
{
    if (count == 0)
        return 0;
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return Gbr_DigitBytesValue(v - kGbrDigitZeros, count);
}

// The value of a run of fewer than sixteen digits at p, sixteen bytes of which may be read.
inline uint64_t Gbr_ShortDigitsValue(const char* p, int count)
{
    if (count <= 8)
        return Gbr_EightDigitsValue(p, count);
    return Gbr_EightDigitsValue(p, count - 8) * 100000000u + Gbr_EightDigitsValue(p + count - 8, 8);
}

// The value of a run of count digits at p (sixteen bytes of which may be read), negated when
// negative, held within the 32-bit range: a larger magnitude gives the nearer end of it.
inline int32_t Gbr_SaturatedDigitsValue(const char* p, int count, bool negative)
{
    uint64_t magnitude = 0;
    if (count < 16) {
        magnitude = Gbr_ShortDigitsValue(p, count);
    } else {
        for (int k = 0; k < count; ++k)
            magnitude = magnitude * 10 + static_cast<unsigned>(p[k] - '0');
    }
    const int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}
