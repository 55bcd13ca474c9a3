#include "model/poly_fill_params.h"

#include "model/item.h"

namespace {

// Words of the 22-word block as the 21 stored values (the fourth word is not stored).
int32_t& word(PolyFillParams* block, int index) { return block->values[index < 3 ? index : index - 1]; }

} // namespace

PolyFillParams* Poly_DefaultFillParams(PolyFillParams* block, int32_t method)
{
    if (!block)
        return nullptr;
    *block = PolyFillParams{};
    constexpr int32_t kRowDefault = 254000; // 20 mils
    word(block, 2) = 10;
    word(block, 4) = method;
    const int32_t angles[3] = {0, 45, 90};
    for (int row = 0; row < 3; ++row) {
        word(block, 6 + row) = 10;
        word(block, 9 + row) = angles[row];
        word(block, 12 + row) = kRowDefault;
        word(block, 15 + row) = kRowDefault;
    }
    word(block, 19) = kRowDefault;
    return block;
}

void Poly_Finish(Workspace*, Item*) {}
