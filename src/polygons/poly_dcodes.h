#pragma once
// The D-code sizes a fill-parameter block draws with: the effective border D-code (word 3, the
// widest D-code of the fill), the border width and the largest hatch line. Sizes are the larger
// of an aperture's X and Y size, internal units.
#include <cstdint>

struct Item;
struct PolyFillParams;
struct Workspace;

constexpr int32_t kPolyDefaultLineSize = 3175; // stands for a D-code without a size

int32_t PolyDcode_DcodeSize(Workspace* w, int32_t dcode);  // 0 for an undefined D-code
// The width a hatch row's D-code stands for where rows are given as widths (pattern files, the
// Edit Pattern dialog): 0 below D10, else its size, or kPolyNoSizeWidth when that is 0.
constexpr int32_t kPolyNoSizeWidth = 63500;
int32_t PolyDcode_PatternWidth(Workspace* w, int32_t dcode);
// The number of a round aperture of the width, found in or added to the table; 0 for a width of
// 0 or less or when none can be defined.
int32_t PolyDcode_RoundDcode(Workspace* w, int32_t width);
int32_t PolyDcode_DcodeSizeY(Workspace* w, int32_t dcode); // kPolyDefaultLineSize when 0 or less
// Word 3: 0 for method RASTER; else word 2, replaced by each drawn row D-code (rows 1-3 of a
// hatch, 1-2 of a D-code grid) that is strictly larger. Returns it; 0 for a null block.
int32_t PolyDcode_ChooseBorderDcode(Workspace* w, PolyFillParams* block);
// 0 for method RASTER; else the size of word 3 (computed first), kPolyDefaultLineSize when 0.
int32_t PolyDcode_BorderWidth(Workspace* w, PolyFillParams* block);
// For a hatched fill not drawn by RASTER: the largest size of word 2 and the row D-codes of 10 or
// more, with its D-code (kPolyDefaultLineSize when every size is 0); else 0 and D-code 0.
int32_t PolyDcode_LargestHatchSize(Workspace* w, const PolyFillParams* block, int32_t* dcode);

// Word 2 or a row D-code of a polygon's block, word 3 recomputed; nothing without a block, and a
// row outside 0-2 is ignored.
void PolyDcode_SetBorderDcode(Workspace* w, Item* item, int32_t dcode);
void PolyDcode_SetRowDcode(Workspace* w, Item* item, int row, int32_t dcode);
