#pragma once
// The fonts stage: each Corrin font of one sub-font becomes a Trazel stroke font "Corrin<n>.efn"
// whose glyphs are the characters' figures, and a font definition the texts find by the Corrin
// name (with the sub-font's stroke width, line spacing and character gap, relative to the height).
#include <cstdint>
#include <string>

#include "tessel/addr_query.h"

struct CvtState;
struct FontRec;

struct CvtFontDef {
    std::string corrinName;
    FontRec* font = nullptr;
    double strokeWidth = 0, lineSpace = 0, charGap = 0;
};

// 0, 1 after the general failure, 2 after the out-of-memory message.
int Cvt_GetFonts(CvtState& c);
// 8 when the font symbol has no coded character (a single-byte one with figures).
int Cvt_AddFont(CvtState& c, const ObjectRef& subFont, const char* corrinName, const char* fileName);
// The definition of the Corrin font name (exact); null when none.
const CvtFontDef* Cvt_FindFontDef(const CvtState& c, const char* corrinName);
