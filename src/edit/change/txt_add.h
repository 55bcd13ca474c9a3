#pragma once
// The operations that make a typed text: `addtext@` (10050) and `add_variable_text_do@` (11071),
// each with the start and end point (the end point counts for fitted text) and the words, lines
// separated by carriage returns. The text takes the current style and drawing attribute (a
// TrueType font draws without aperture and width) and goes into the design's items with an undo
// record; a variable text names a design text variable whose value it shows.
#include <cstdint>
#include <string>

struct Item;
struct Workspace;

constexpr int32_t kOpTextAdd = 10050;
constexpr int32_t kOpTextAddVariable = 11071;

// Tabs as tab-width spaces, the result held at 511 characters; *cut when characters were left over.
std::string Txt_ExpandTabs(const char* text, int tabWidth, bool* cut);

// Makes the text; null when the current style's font cannot be loaded (message 550/8) or memory is
// short. A capital height given last is applied to the current style first.
Item* Txt_AddText(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* text, int variable);

void Txt_RegisterAddOps();
