#pragma once
// The fill of a polygon item as the model keeps it: the 22-word fill-parameter block, its
// resets, copies and frees, the derived fill kind and the accessors that reach a polygon's
// outline, voids, fill lines and fill flashes by kind.
//
// Glossary
//   fill kind  derived from the polygon type, the method and the pattern, never stored:
//              0 plain, 1 vector solid, 2 hatched or outline-only, 3 D-code grid, 4 outline area
//   word 3     the effective border D-code, derived from the D-code sizes (polygons module);
//              design files leave it out, so a block just read has it 0
#include <cstdint>

#include "model/item.h"

struct SList;

// Word numbers of the block.
enum PolyWord : int {
    kPwPattern = 0,      // 0 SOLID, 1 HATCHED, 2 DCODE
    kPwLayer = 1,        // layer number, -1 the active layer
    kPwBorderDcode = 2,  // 0 for no border
    kPwEffBorder = 3,    // derived
    kPwMethod = 4,       // 0 OUTLINE, 1 RASTER, 2 VECTOR
    kPwFlags = 5,        // kPolyFlagNoBorder, kPolyFlagOrigin
    kPwRowDcode = 6,     // + row 0-2
    kPwRowAngle = 9,     // + row, degrees
    kPwRowOffset = 12,   // + row
    kPwRowStep = 15,     // + row; word 17 is a D-code fill's row pitch
    kPwReserved = 18,
    kPwClearance = 19,
    kPwOriginX = 20,
    kPwOriginY = 21,
};

constexpr int32_t kPolyPatternSolid = 0;
constexpr int32_t kPolyPatternHatched = 1;
constexpr int32_t kPolyPatternDcode = 2;
constexpr int32_t kPolyMethodOutline = 0;
constexpr int32_t kPolyMethodRaster = 1;
constexpr int32_t kPolyMethodVector = 2;
constexpr int32_t kPolyFlagNoBorder = 2;
constexpr int32_t kPolyFlagOrigin = 8;

// The stored order of design files: stored value i is word kPolyStoredWord[i].
int PolyParams_StoredWord(int storedIndex);

// The reset of a block: full sets every word to its default (pattern SOLID, layer 0, border
// D-code 10, row D-codes 10, angles 0, 45, 90, offsets and steps 254,000, clearance 254,000);
// partial keeps the layer, the border D-code, the flags, word 18, the clearance and the origin,
// and resets the rest. The method word takes the argument either way. Null-safe; returns it.
PolyFillParams* PolyParams_InitFillParams(PolyFillParams* block, int32_t method, int full);
// A new copy of the block in *out: null for a null block or when memory runs out.
PolyFillParams* PolyParams_CloneFillParams(PolyFillParams** out, const PolyFillParams* block);
void PolyParams_FreeFillParams(PolyFillParams* block);

// Results of the accessors with a result code.
constexpr int kPolyAccessOk = 0;
constexpr int kPolyAccessMissing = 1; // not a polygon, or the block or list is missing
constexpr int kPolyAccessWrongKind = 2;

int PolyParams_GetFillKind(const Item* item, int32_t* kind);
// The list accessors set *out to null first.
int PolyParams_GetOutline(const Item* item, SList** out);      // fill kinds 0 and 4
int PolyParams_GetHatchOutline(const Item* item, SList** out); // fill kinds 1 and 2
int PolyParams_GetChildItems(const Item* item, SList** out);   // fill lines of kinds 1 and 2
int PolyParams_GetVoids(const Item* item, SList** out);        // fill kinds 0 and 4
int PolyParams_GetFillFlashes(const Item* item, SList** out);  // fill kind 3

PolyFillParams* PolyParams_GetParams(const Item* item); // null for a null or non-polygon item
int32_t PolyParams_GetBorderDcode(const Item* item);    // 0 without a block
int32_t PolyParams_GetRowDcode(const Item* item, int row); // 0 for a row outside 0-2 or no block
PolyFillParams* PolyParams_SetTargetLayer(Item* item, int32_t layer); // the block, null without one
