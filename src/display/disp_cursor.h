#pragma once
// The display engine's drawings that the input module asks for: the cursor's image (flash
// preview, dragged lists, padstacks, arcs) and the objects the measure commands picked.

#include "model/geom_types.h"

struct TextStyle;
struct Workspace;

// Fills the input module's drawing entries the engine has; the fixture probe size stays a
// stand-in.
void Disp_RegisterCursorEngine();
// A text at a world point (labels, typed text) in a pass of the mode: laid out in its style, a
// style without a font in the default stroke font, and drawn with thin lines.
void Disp_DrawTextAt(Workspace* w, const char* words, GeomPoint at, const TextStyle* style, int mode);
