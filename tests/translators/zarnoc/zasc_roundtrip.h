#pragma once
// A text summary of a design for comparing an exported board with the one read back: layers,
// padstacks by their pads, parts with their pins, components with their placement and pins,
// nets with their pins and vias, plane polygons and pours.
#include <string>

struct Workspace;

std::string ZascTest_Summary(Workspace* w, bool planes);
