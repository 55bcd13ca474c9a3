#pragma once
// Fill-parameter blocks of polygons: the defaults a block takes, and the step that finishes a
// polygon once its outline, voids and fill lines are in place.
//
// The block as a polygon holds it (PolyFillParams, model/item.h) is the 22-word block of the fill
// code without its fourth word (the effective border D-code, derived and never stored): value i is
// word i for i < 3 and word i + 1 from there on.
#include <cstdint>

struct Item;
struct PolyFillParams;
struct Workspace;

// Fill methods (word 4 of the block).
constexpr int32_t kPolyMethodOutline = 0;
constexpr int32_t kPolyMethodRaster = 1;
constexpr int32_t kPolyMethodVector = 2;

// The full default block with the fill method: pattern SOLID, target layer 0, border D-code 10,
// no flags, row D-codes 10, hatch angles 0, 45 and 90, row offsets and steps 254,000, clearance
// 254,000 (20 mils), pattern origin 0, 0. Null-safe; returns the block.
PolyFillParams* Poly_DefaultFillParams(PolyFillParams* block, int32_t method);

// The post-processing of a polygon read from a file, after its outline, voids and fill lines.
// STAND-IN: the polygon fill code is not built; its derived fill data (the effective border
// D-code of the block) is not kept by the model, so nothing is computed yet. Fill kinds 3 and 4
// need nothing.
void Poly_Finish(Workspace* w, Item* polygon);
