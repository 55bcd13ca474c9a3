#pragma once
// The Zarnoc ASCII import's pad and via styles.
#include <cstdint>
#include <vector>

struct ZascImport;
struct ZascStyle;

// A PADSTYLEDEF or VIASTYLEDEF after its keyword, entered in the import's style registry.
int Zasc_ReadStyle(ZascImport* z, bool via);
// The D-code of a shape word's aperture of those sizes; -1 when it cannot be made, -2 for a word
// that is no shape.
int32_t Zasc_ShapeAperture(ZascImport* z, int type, int32_t w, int32_t h, int32_t spoke);
// The style of the exact name; null when there is none.
const ZascStyle* Zasc_FindStyle(const std::vector<ZascStyle>& list, const char* name);
