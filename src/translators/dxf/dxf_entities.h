#pragma once
// The entity readers: the groups of one entity become one object of the drawing model, or
// nothing when the entity gives no geometry. Each reader starts on the entity's code-0 group and
// stops on the next code-0 group, which the dispatch then looks at.
//
// Extrusion: entities whose points are in their object coordinate system (SOLID, TRACE, ARC,
// CIRCLE, TEXT) are brought into the drawing by the arbitrary-axis rule when their extrusion is
// (0, 0, -1), which mirrors them in x. Entities with world points (LINE, POINT, MTEXT) ignore it.
#include <string>

#include "translators/dxf/dxf_read.h"

// Reads entities up to the end keyword ("ENDSEC" at top level, "ENDBLK" in a block).
void Dxf_ReadEntityList(DxfInput* in, const char* endKeyword, int topLevel);

// %%-codes of TEXT strings: %%nnn a character by its decimal code, %%% a percent sign, %%c, %%d,
// %%p a blank; other %%x pairs and a trailing %% are dropped.
std::string Dxf_DecodeControlCodes(const std::string& s);
// MTEXT formatting removed: \P a line break (carriage return), \~ a blank, \\ \{ \} the character;
// fonts named by \F and \f registered with the reader.
std::string Dxf_StripMtextFormat(DxfReader* r, const std::string& s);
