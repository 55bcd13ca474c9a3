/*
 * Manages the fill-parameter block and decides which of a polygon's lists a caller may reach. The
 * fill kind is worked out afresh on each request from the polygon type and, for a filled polygon,
 * from words 0 and 4 of its block, so changing those words changes which accessors answer. The
 * list accessors share one helper that checks the kind before handing out the item's own pointer.
 * A clone is a separate allocation that goes back through the free function here.
 */
#include "model/poly_params.h"

#include "core/mem_alloc.h"

namespace {

constexpr int32_t kRowDefault = 254000; // 20 mils

// Writes *kind only when a case matches, so callers must set it beforehand. A filled polygon
// without a block counts as missing, since its kind depends on the block's words.
int kindOf(const Item* item, int32_t* kind)
{
    if (!item || Item_GetKind(item) != kItemPolygon)
        return kPolyAccessMissing;
    const ItemPolygonTail& p = item->poly;
    if (p.polyType == kPolyPlain) {
        *kind = 0;
        return kPolyAccessOk;
    }
    if (p.polyType == kPolyType2) {
        *kind = 4;
        return kPolyAccessOk;
    }
    if (p.polyType != kPolyFilled || !p.params)
        return kPolyAccessMissing;
    const int32_t method = p.params->word[kPwMethod], pattern = p.params->word[kPwPattern];
    // The outline method overrides the pattern: method 0 with pattern 0 gives kind 2, while method
    // 2 with pattern 0 gives 1.
    if (method == kPolyMethodOutline || pattern == kPolyPatternHatched)
        *kind = 2;
    else if (pattern == kPolyPatternSolid)
        *kind = 1;
    else if (pattern == kPolyPatternDcode)
        *kind = 3;
    return kPolyAccessOk; // another pattern word leaves the kind untouched
}

// The list of a polygon when its fill kind is one of the two given.
int listOf(const Item* item, SList* ItemPolygonTail::*list, int kindA, int kindB, SList** out)
{
    *out = nullptr;
    // An unknown pattern word leaves this at -1, which matches no pair the accessors pass, so they
    // answer with the wrong-kind code.
    int32_t kind = -1;
    if (kindOf(item, &kind) != kPolyAccessOk)
        return kPolyAccessMissing;
    if (kind != kindA && kind != kindB)
        return kPolyAccessWrongKind;
    *out = item->poly.*list;
    return *out ? kPolyAccessOk : kPolyAccessMissing;
}

} // namespace

// Steps over word 3, which is not stored: value 2 is word 2, value 3 is word 4 and value 20 is
// word 21.
int PolyParams_StoredWord(int storedIndex) { return storedIndex < kPwEffBorder ? storedIndex : storedIndex + 1; }

PolyFillParams* PolyParams_InitFillParams(PolyFillParams* block, int32_t method, int full)
{
    if (!block)
        return nullptr;
    int32_t* w = block->word;
    if (full) {
        *block = PolyFillParams{};
        w[kPwBorderDcode] = 10;
        w[kPwClearance] = kRowDefault;
    }
    w[kPwPattern] = kPolyPatternSolid;
    w[kPwEffBorder] = 0;
    w[kPwMethod] = method;
    const int32_t angles[3] = {0, 45, 90};
    for (int row = 0; row < 3; ++row) {
        w[kPwRowDcode + row] = 10;
        w[kPwRowAngle + row] = angles[row];
        w[kPwRowOffset + row] = kRowDefault;
        w[kPwRowStep + row] = kRowDefault;
    }
    return block;
}

PolyFillParams* PolyParams_CloneFillParams(PolyFillParams** out, const PolyFillParams* block)
{
    if (!out)
        return nullptr;
    *out = nullptr;
    if (!block)
        return nullptr;
    auto* copy = static_cast<PolyFillParams*>(Mem_Alloc(sizeof(PolyFillParams)));
    if (copy)
        *copy = *block;
    *out = copy;
    return copy;
}

void PolyParams_FreeFillParams(PolyFillParams* block)
{
    if (block)
        Mem_Free(block, sizeof(PolyFillParams));
}

int PolyParams_GetFillKind(const Item* item, int32_t* kind)
{
    // Starting from the caller's value keeps it intact when kindOf writes nothing; the local also
    // lets a null kind still yield the result code.
    int32_t k = kind ? *kind : 0;
    const int r = kindOf(item, &k);
    if (kind)
        *kind = k;
    return r;
}

int PolyParams_GetOutline(const Item* item, SList** out) { return listOf(item, &ItemPolygonTail::outline, 0, 4, out); }
int PolyParams_GetHatchOutline(const Item* item, SList** out) { return listOf(item, &ItemPolygonTail::outline, 1, 2, out); }
int PolyParams_GetChildItems(const Item* item, SList** out) { return listOf(item, &ItemPolygonTail::fills, 1, 2, out); }
int PolyParams_GetVoids(const Item* item, SList** out) { return listOf(item, &ItemPolygonTail::voids, 0, 4, out); }
int PolyParams_GetFillFlashes(const Item* item, SList** out) { return listOf(item, &ItemPolygonTail::nodes, 3, 3, out); }

PolyFillParams* PolyParams_GetParams(const Item* item)
{
    return item && Item_GetKind(item) == kItemPolygon ? item->poly.params : nullptr;
}

int32_t PolyParams_GetBorderDcode(const Item* item)
{
    const PolyFillParams* b = PolyParams_GetParams(item);
    return b ? b->word[kPwBorderDcode] : 0;
}

int32_t PolyParams_GetRowDcode(const Item* item, int row)
{
    const PolyFillParams* b = PolyParams_GetParams(item);
    return b && row >= 0 && row <= 2 ? b->word[kPwRowDcode + row] : 0;
}

PolyFillParams* PolyParams_SetTargetLayer(Item* item, int32_t layer)
{
    PolyFillParams* b = PolyParams_GetParams(item);
    if (b)
        b->word[kPwLayer] = layer;
    return b;
}
