/*
 * Writes the shape fields of a pad, holding sizes to a maximum where the shape calls for it and
 * noting in the shared VtrPadOut that one was cut. The small field writers are chained with ||, so
 * the first failed write ends the pad and gives 1. Oblongs and unequal rectangles are limited
 * first and then go through the finger pad writer, which limits nothing itself.
 */
#include "translators/vtr_pads.h"

#include "translators/trx_out.h"

namespace {

constexpr int kModule = 215;
constexpr int kWriteFailed = 1;
constexpr int32_t kPadLimit = 6350000;
constexpr int32_t kScaleLimit = 700000000;

int32_t scaled(int32_t v)
{
    // Clamped before the multiplication, because 3 * v must fit in int32_t: 800,000,000 becomes
    // 700,000,000 and is written as 2,100,000,000.
    if (v < -kScaleLimit)
        v = -kScaleLimit;
    if (v > kScaleLimit)
        v = kScaleLimit;
    return 3 * v; // within 2,100,000,000
}

FILE* fileOf(const VtrPadOut* out) { return out ? out->f : nullptr; }
int coord(const VtrPadOut* out, int32_t v) { return Trx_Printf(fileOf(out), kModule, kWriteFailed, " %d ", scaled(v)); }
int integer(const VtrPadOut* out, int v) { return Trx_Printf(fileOf(out), kModule, kWriteFailed, " %d ", v); }
int text(const VtrPadOut* out, const char* t) { return Trx_Printf(fileOf(out), kModule, kWriteFailed, "%s", t); }

} // namespace

int32_t Vtr_LimitPad(VtrPadOut* out, int32_t size)
{
    if (size <= kPadLimit)
        return size;
    if (out)
        out->padSizeLimited = 1;
    return kPadLimit;
}

int Vtr_WriteRoundPadLimited(VtrPadOut* out, int32_t size)
{
    return coord(out, Vtr_LimitPad(out, size)) || text(out, "R");
}

int Vtr_WriteRoundPad(VtrPadOut* out, int32_t size) { return coord(out, size) || text(out, "R"); }

int Vtr_WriteFingerPad(VtrPadOut* out, int32_t x, int32_t y, const char* letters)
{
    int32_t smaller = x < y ? x : y;
    int32_t larger = x < y ? y : x;
    return coord(out, smaller) || text(out, letters) || integer(out, x < y ? 90 : 0) ||
           coord(out, larger) || integer(out, 0);
}

int Vtr_WriteRectPad(VtrPadOut* out, int32_t x, int32_t y)
{
    int32_t lx = Vtr_LimitPad(out, x);
    int32_t ly = Vtr_LimitPad(out, y);
    // Compared after limiting, so 7,000,000 by 8,000,000 becomes 6,350,000 twice and is written as
    // a square.
    if (lx == ly)
        return coord(out, lx) || text(out, "S");
    return Vtr_WriteFingerPad(out, lx, ly, "RF");
}

int Vtr_WriteOblongPad(VtrPadOut* out, int32_t x, int32_t y)
{
    return Vtr_WriteFingerPad(out, Vtr_LimitPad(out, x), Vtr_LimitPad(out, y), "OF");
}

int Vtr_WriteAnnularPad(VtrPadOut* out, int32_t outer, int32_t inner)
{
    int32_t limited = Vtr_LimitPad(out, outer);
    // Keeps the ratio of a cut ring: outer 12,700,000 with inner 6,350,000 gives 6,350,000 and
    // 3,175,000. The product needs 64 bits before the division.
    int32_t hole = limited == outer || outer == 0 ? inner : static_cast<int32_t>(int64_t{inner} * limited / outer);
    return coord(out, limited) || text(out, "A") || coord(out, hole);
}

int Vtr_WriteOtherPad(VtrPadOut* out, int32_t size) { return coord(out, Vtr_LimitPad(out, size)) || text(out, "O"); }
