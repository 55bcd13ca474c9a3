#pragma once
// The font accessors: a design font's descriptions (each a font symbol with the metrics that size
// and space the text), a font symbol's characters, and each character's code or multi-byte code
// and its figures, which lie in the font's own coordinates. Each checks its form (status 9, 10, 15).
#include <cstddef>
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

// The most bytes a character's string keeps.
constexpr size_t RD_CHAR_BYTES = 31;

// FONT.
uint16_t RdFont_HasDesc(PiReader& r, const ObjectRef* font, int32_t* status);
uint16_t RdFont_CountDescs(PiReader& r, const ObjectRef* font, int32_t* status);
IterNode* RdFont_GetDescs(PiReader& r, const ObjectRef* font, int32_t* status);

// FONTDESC.
ObjectRef* RdSubFont_GetFontSymbol(PiReader& r, const ObjectRef* desc, int32_t* status);
int32_t RdSubFont_GetRefHeight(PiReader& r, const ObjectRef* desc, int32_t* status);
int32_t RdSubFont_GetRefWidth(PiReader& r, const ObjectRef* desc, int32_t* status);
RdPoint RdSubFont_GetPosition(PiReader& r, const ObjectRef* desc, int32_t* status);
double RdSubFont_GetCharGap(PiReader& r, const ObjectRef* desc, int32_t* status);
double RdSubFont_GetLineSpace(PiReader& r, const ObjectRef* desc, int32_t* status);
double RdSubFont_GetBarOffset(PiReader& r, const ObjectRef* desc, int32_t* status);
double RdSubFont_GetStrokeWidth(PiReader& r, const ObjectRef* desc, int32_t* status);

// FONTSYMBOL.
uint16_t RdFontSym_CountChars(PiReader& r, const ObjectRef* sym, int32_t* status);
IterNode* RdFontSym_GetChars(PiReader& r, const ObjectRef* sym, int32_t* status);
int32_t RdFontSym_GetRefHeight(PiReader& r, const ObjectRef* sym, int32_t* status);
int32_t RdFontSym_GetRefWidth(PiReader& r, const ObjectRef* sym, int32_t* status);

// CHARACTER: its definition is a code or an MBC of codes.
uint16_t RdChar_CountFigures(PiReader& r, const ObjectRef* ch, int32_t* status);
IterNode* RdChar_GetFigures(PiReader& r, const ObjectRef* ch, int32_t* status);
uint16_t RdChar_IsMultiByte(PiReader& r, const ObjectRef* ch, int32_t* status);
// A multi-byte character: status 2 and 0.
int32_t RdChar_GetCode(PiReader& r, const ObjectRef* ch, int32_t* status);
uint16_t RdChar_GetLength(PiReader& r, const ObjectRef* ch, int32_t* status);
// The codes' low bytes, at most 31, in the accessor's buffer until its next call.
const char* RdChar_GetString(PiReader& r, const ObjectRef* ch, int32_t* status);
