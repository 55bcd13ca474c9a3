#include "translators/vtr_pads.h"

#include "translators/trx_out.h"

namespace {

constexpr int kModule = 215;
constexpr int kWriteFailed = 1;
constexpr int32_t kPadLimit = 6350000;
constexpr int32_t kScaleLimit = 700000000;

// The aperture writer services that write the pads carry no writer context.
// Process-wide: set when a pad of the export was cut to the limit; the export reads and clears it.
int g_padSizeFlag = 0;

int32_t scaled(int32_t v)
{
    if (v < -kScaleLimit)
        v = -kScaleLimit;
    if (v > kScaleLimit)
        v = kScaleLimit;
    return 3 * v; // within 2,100,000,000
}

int coord(FILE* f, int32_t v) { return Trx_Printf(f, kModule, kWriteFailed, " %d ", scaled(v)); }
int text(FILE* f, const char* t) { return Trx_Printf(f, kModule, kWriteFailed, "%s", t); }

} // namespace

int32_t Vtr_LimitPad(int32_t size)
{
    if (size <= kPadLimit)
        return size;
    g_padSizeFlag = 1;
    return kPadLimit;
}

int Vtr_PadSizeFlag() { return g_padSizeFlag; }
void Vtr_ClearPadSizeFlag() { g_padSizeFlag = 0; }

int Vtr_WriteRoundPadLimited(FILE* f, int32_t size) { return coord(f, Vtr_LimitPad(size)) || text(f, "R"); }

int Vtr_WriteRoundPad(FILE* f, int32_t size) { return coord(f, size) || text(f, "R"); }

int Vtr_WriteFingerPad(FILE* f, int32_t x, int32_t y, const char* letters)
{
    int32_t smaller = x < y ? x : y;
    int32_t larger = x < y ? y : x;
    return coord(f, smaller) || text(f, letters) || Trx_Printf(f, kModule, kWriteFailed, " %d ", x < y ? 90 : 0) ||
           coord(f, larger) || Trx_Printf(f, kModule, kWriteFailed, " %d ", 0);
}

int Vtr_WriteRectPad(FILE* f, int32_t x, int32_t y)
{
    int32_t lx = Vtr_LimitPad(x);
    int32_t ly = Vtr_LimitPad(y);
    if (lx == ly)
        return coord(f, lx) || text(f, "S");
    return Vtr_WriteFingerPad(f, lx, ly, "RF");
}

int Vtr_WriteOblongPad(FILE* f, int32_t x, int32_t y)
{
    return Vtr_WriteFingerPad(f, Vtr_LimitPad(x), Vtr_LimitPad(y), "OF");
}

int Vtr_WriteAnnularPad(FILE* f, int32_t outer, int32_t inner)
{
    int32_t limited = Vtr_LimitPad(outer);
    int32_t hole = limited == outer || outer == 0 ? inner : static_cast<int32_t>(int64_t{inner} * limited / outer);
    return coord(f, limited) || text(f, "A") || coord(f, hole);
}

int Vtr_WriteOtherPad(FILE* f, int32_t size) { return coord(f, Vtr_LimitPad(size)) || text(f, "O"); }

int Vtr_WriteOutlinePad(FILE*, const SList*, const VtrPadArgs*) { return Trx_StandIn("Vtr_WriteOutlinePad"); }
