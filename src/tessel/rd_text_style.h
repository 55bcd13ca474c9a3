#pragma once
// The text style behind a text-like form (TEXT, COPPERTEXT, SYMTEXT, ATTRDISP: each names its
// style and holds its POSITION) and the style's values, as stored or placed through the transform
// of a placing object. Shared by the text and attribute accessors.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

// The TEXTSTYLE of that name in the design's TEXTINFO; 0 when none bears it.
FdsValue RdStyle_Of(PiReader& r, FdsValue text, int32_t* status);
ObjectRef RdStyle_Font(PiReader& r, FdsValue style);
// The first MIRRORED and the first ORIENTATION count; absent, not mirrored and turned 0.
int16_t RdStyle_Mirrored(PiReader& r, FdsValue style, int32_t* status);
int32_t RdStyle_Rotation(PiReader& r, FdsValue style, int32_t* status);
int32_t RdStyle_Height(PiReader& r, FdsValue style, int32_t* status);
int32_t RdStyle_Justification(PiReader& r, FdsValue style, int32_t* status);
RdPoint RdStyle_Position(PiReader& r, FdsValue text, int32_t* status);

// The placing object of a reference (its qualifier); 0 for none.
uint32_t RdStyle_Placing(const ObjectRef* ref);
// The same placed by the object (0: as stored); a text 0 gives the fallback.
uint16_t RdStyle_PlacedMirror(PiReader& r, FdsValue text, uint32_t placing, int32_t* status);
RdPoint RdStyle_PlacedPosition(PiReader& r, FdsValue text, uint32_t placing, int32_t* status);
int32_t RdStyle_PlacedRotation(PiReader& r, FdsValue text, uint32_t placing, int32_t* status);
int32_t RdStyle_PlacedHeight(PiReader& r, FdsValue text, uint32_t placing, int32_t* status);
