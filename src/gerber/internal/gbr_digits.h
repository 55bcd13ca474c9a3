#pragma once
// Digit runs of photoplot words taken eight bytes at a time: shared by the block reader and the
// pre-scan, which both read tens of megabytes of coordinates.
#include <cstdint>
#include <cstring>

// The value of the first count (0-8) digits at p, eight bytes of which may be read: the digits
// are shifted up to the top of one 64-bit word, below them zeros, and the word is folded pairwise
// (two digits, four, eight) by multiplies. Always inlined: called once a word, as a call it spills
// the word loops' registers.
[[gnu::always_inline]] inline uint64_t Gbr_EightDigitsValue(const char* p, int count)
{
    if (count == 0)
        return 0;
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    v = (v - 0x3030303030303030ull) << (8 * (8 - count));
    v = (v * 10) + (v >> 8);
    return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// The value of a run of fewer than sixteen digits at p, sixteen bytes of which may be read.
inline uint64_t Gbr_ShortDigitsValue(const char* p, int count)
{
    if (count <= 8)
        return Gbr_EightDigitsValue(p, count);
    return Gbr_EightDigitsValue(p, count - 8) * 100000000u + Gbr_EightDigitsValue(p + count - 8, 8);
}
