#pragma once
// Drilled text: the hits of a drilled-text element (its text at its position, horizontal or
// vertical by its orientation) in a dot-matrix font scaled by the tool size. The drill machine
// type 5 takes the narrow font (7 x 7 cells), any other type the block font (5 x 7 cells).
// Characters without a glyph take their pitch and add no hits. The hit list is derived data:
// every call replaces it, outside the undo journal.
#include <cstdint>

struct NcElement;
struct Workspace;

// 1 when the text was laid out (an empty text included), 0 when the element has none; the old
// hits are gone either way.
int DrlTxt_GenerateHits(Workspace* w, NcElement* element, int32_t x, int32_t y, int32_t size);
// Fills the NC data's drilled-text service with these glyphs (start-up).
void DrlTxt_RegisterService();
