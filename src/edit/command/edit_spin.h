#pragma once
// Two small commands on the generic edit command's machinery: Spin Image turns the panel image
// under each click by a quarter turn about its own place (the transform engine's rotate), and Convert to Polygons
// turns the items of the custom aperture being edited into polygons with their voids, in one
// undo step, and says how it went in a box.
#include <cstdint>

struct Workspace;

constexpr int32_t kEditCmdSpinImage = 389;
constexpr int32_t kEditCmdCapToPolygons = 378;

// The interactive handler of command 389 (events of cmd_command.h).
void Edit_SpinImage(Workspace* w, int32_t x, int32_t y, int32_t event);
// Command 378; 1 when the definition's items were converted.
int Edit_CapConvertToPolygons(Workspace* w);

// Registers both commands with the road.
void Edit_RegisterSpinAndConvert();
