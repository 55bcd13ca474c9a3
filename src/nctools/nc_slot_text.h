#pragma once
// The NC editor's Add > Drill Slot (1208), Mill Slot (1212) and Drill Text (1209) modes and the
// recorded operation that adds a drilled text, "nc_add_drilled_text@" (10907). The slot modes
// build a slot between two clicks directly (the clicks are the macro's events); the text mode
// runs 10907 for each click, so a macro replays the text without the mode.
#include <cstdint>
#include <string>

struct Layer;
struct NcElement;
struct Workspace;

constexpr int32_t kNcOpAddDrilledText = 10907;

// Results of NcTools_CheckDrilledText.
constexpr int kNcTextDrillable = 0;
constexpr int kNcTextEmpty = 1;    // empty, or no character the font can drill
constexpr int kNcTextBadChars = 2; // characters the font cannot drill, listed

// Rewrites the text in place (a-z to capitals; with the narrow font of drill machine type 5 a
// comma to a blank) and appends every character the font cannot drill to `bad` as "'c', ".
int NcTools_CheckDrilledText(Workspace* w, std::string* text, std::string* bad);

// Operation 10907: a drilled text of the tool (the current panel flag) on the layer of the number,
// made the active layer while it runs. 0 when the layer does not exist, the layer refuses the
// drill tool, the text has nothing to drill, or the user cancelled over bad characters (while a
// macro plays such a text is added as it is); 1 when the text was added.
int NcTools_AddDrilledText(Workspace* w, int32_t x, int32_t y, int32_t layerNumber, int32_t tool, int32_t orientation,
                        const char* text);

// A slot's generated points with its tool's size on the layer (100 mil without the tool).
bool NcTools_RegenerateLayerSlot(Workspace* w, Layer* layer, NcElement* slot);

// Registers the three modes and operation 10907.
void NcTools_RegisterSlotTextCommands();
