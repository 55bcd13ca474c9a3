#pragma once
// Searches the CAD translators share: the flash or NC drill hit near a point (with which exporters
// decide whether a pad is drilled and importers find the flash under a pin), the width an item is
// drawn with, and the board outline that exporters write.
#include <cstdint>

struct DcodeTable;
struct Item;
struct Layer;
struct NetNode;
struct NodeRef;
struct SList;
struct Workspace;

// The first live flash on the layer whose x and y each lie within the tolerance of (x, y).
NetNode* Cadx_FindNodeNear(int32_t x, int32_t y, const Layer* layer, int32_t tolerance);
// The same search continued after the reference in *cursor (from the start for null); the cursor
// is left on the match's reference (null when none is left), so repeated calls give each match.
NetNode* Cadx_NextNodeNear(int32_t x, int32_t y, const Layer* layer, int32_t tolerance, NodeRef** cursor);

// A board hit of a plated (2) or unplated (3) drill path on an NC layer of the current list within
// the tolerance of (x, y): 1 with its tool's size and the element's type; 0 when there is none.
int Cadx_FindDrillAt(Workspace* w, int32_t x, int32_t y, int32_t tolerance, int32_t* toolSize, int32_t* type);
int Cadx_FindDrillAtVa(Workspace* w, int32_t x, int32_t y, int32_t tolerance, int32_t* toolSize);

// The item's drawing width, or the X size of its aperture when it is drawn with it.
int32_t Cadx_ItemWidth(const Item* item, const DcodeTable* table);

// A new vertex list of the board outline: the design's border; else the closed border-layer
// (type 6) line of the largest box; else the box of the open border-layer lines; else the
// design's extents. Null for an empty design.
SList* Cadx_BoardOutline(Workspace* w);
