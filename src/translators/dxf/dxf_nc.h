#pragma once
// The NC elements of a selected NC layer in the DXF export: every drill hit (and pilot hole) a
// circle of its tool's diameter, every mill path, slot and circle its tool path as polylines and
// arcs as wide as the tool. In the panel editor the board's elements are repeated in every step
// image, as the panel shows them.
#include <cstdint>

struct DxfWriter;
struct Layer;

// false once the user cancelled the progress; other layers write nothing.
bool DxfOut_NcLayer(DxfWriter* d, const Layer* layer);
// The elements the layer writes, one progress step each.
int64_t DxfOut_CountNcElements(DxfWriter* d, const Layer* layer);
