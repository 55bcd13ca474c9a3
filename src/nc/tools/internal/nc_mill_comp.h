#pragma once
// What the mill path checks need of the compensation: a path's signed offset and a compensated
// list made afresh for an offset.
#include <cstdint>

struct Layer;
struct NcElement;
struct SList;
struct Workspace;

// Positive for left compensation, negative for right, 0 without a side.
int32_t NcAnaComp_Offset(Workspace* w, Layer* layer, NcElement* path);
// Fills `out` (empty) with the path's nominal list offset by `offset`; false when it cannot.
bool NcAnaComp_Compensate(Workspace* w, Layer* layer, NcElement* path, SList* out, int32_t offset);
