/*
 * Turns D-code numbers into sizes through the workspace's aperture table and derives a fill
 * block's effective border D-code and line widths from them. The size lookup underlies the rest:
 * the choice of the border D-code compares sizes, and the border width runs that choice first. The
 * two setters store one word and then choose again, so word 3 does not go stale after a change
 * made through them.
 */
#include "polygons/poly_dcodes.h"

#include <algorithm>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/poly_params.h"

int32_t PolyDcode_DcodeSize(Workspace* w, int32_t dcode)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(dcode));
    return a ? std::max(a->GetSizeX(), a->GetSizeY()) : 0;
}

int32_t PolyDcode_PatternWidth(Workspace* w, int32_t dcode)
{
    if (dcode < 10)
        return 0;
    const int32_t size = PolyDcode_DcodeSize(w, dcode);
    return size > 0 ? size : kPolyNoSizeWidth;
}

int32_t PolyDcode_RoundDcode(Workspace* w, int32_t width)
{
    if (width <= 0)
        return 0;
    // A negative index means that no aperture could be defined, which callers see as D-code 0.
    const int32_t index = Dcode_Define(Dcode_TableOf(w), kApTypeRound, width, 0, 0.0, nullptr, Dcode_CustomDefsOf(w));
    return index < 0 ? 0 : ApBase_DcodeIndexToNumber(index);
}

int32_t PolyDcode_DcodeSizeY(Workspace* w, int32_t dcode)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(dcode));
    const int32_t y = a ? a->GetSizeY() : 0;
    return y > 0 ? y : kPolyDefaultLineSize;
}

int32_t PolyDcode_ChooseBorderDcode(Workspace* w, PolyFillParams* block)
{
    if (!block)
        return 0;
    int32_t* word = block->word;
    // A rastered fill has no drawn border, so word 3 is cleared rather than left at an old D-code.
    if (word[kPwMethod] == kPolyMethodRaster)
        return word[kPwEffBorder] = 0;
    int32_t best = word[kPwBorderDcode];
    const int rows = word[kPwPattern] == kPolyPatternHatched ? 3 : word[kPwPattern] == kPolyPatternDcode ? 2 : 0;
    int32_t size = PolyDcode_DcodeSize(w, best);
    // Only a strictly larger row takes over, so ties keep the earlier D-code: border 5000 with
    // rows 5000, 8000, 8000 gives the second row's D-code.
    for (int row = 0; row < rows; ++row) {
        const int32_t d = word[kPwRowDcode + row], s = PolyDcode_DcodeSize(w, d);
        if (s > size)
            best = d, size = s;
    }
    return word[kPwEffBorder] = best;
}

int32_t PolyDcode_BorderWidth(Workspace* w, PolyFillParams* block)
{
    if (!block || block->word[kPwMethod] == kPolyMethodRaster)
        return 0;
    // Calling this also rewrites word 3 of the block.
    const int32_t size = PolyDcode_DcodeSize(w, PolyDcode_ChooseBorderDcode(w, block));
    return size > 0 ? size : kPolyDefaultLineSize;
}

int32_t PolyDcode_LargestHatchSize(Workspace* w, const PolyFillParams* block, int32_t* dcode)
{
    if (dcode)
        *dcode = 0;
    if (!block || block->word[kPwMethod] == kPolyMethodRaster || block->word[kPwPattern] != kPolyPatternHatched)
        return 0;
    // Works on its own copy of the maximum and leaves word 3 alone, unlike the choice of the
    // border D-code.
    int32_t best = block->word[kPwBorderDcode], size = PolyDcode_DcodeSize(w, best);
    for (int row = 0; row < 3; ++row) {
        const int32_t d = block->word[kPwRowDcode + row];
        if (d < 10)
            continue;
        if (const int32_t s = PolyDcode_DcodeSize(w, d); s > size)
            best = d, size = s;
    }
    if (dcode)
        *dcode = best;
    return size > 0 ? size : kPolyDefaultLineSize;
}

void PolyDcode_SetBorderDcode(Workspace* w, Item* item, int32_t dcode)
{
    if (PolyFillParams* b = PolyParams_GetParams(item)) {
        b->word[kPwBorderDcode] = dcode;
        PolyDcode_ChooseBorderDcode(w, b);
    }
}

void PolyDcode_SetRowDcode(Workspace* w, Item* item, int row, int32_t dcode)
{
    PolyFillParams* b = PolyParams_GetParams(item);
    if (!b || row < 0 || row > 2)
        return;
    b->word[kPwRowDcode + row] = dcode;
    PolyDcode_ChooseBorderDcode(w, b);
}
