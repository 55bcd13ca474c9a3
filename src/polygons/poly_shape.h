#pragma once
// Outline tests against rectangles, the least distance between two outlines, the cleaning of
// polygons after reading, and an item's area as polygons.
#include <cstdint>

struct Item;
struct SList;
struct Vertex;
struct Workspace;

// No pair of outlines is this far apart.
constexpr int32_t kPolyNoDistance = 715000000;

// The rectangle is given by two opposite corners in either order.
// All four corners strictly inside the outline and no edge crossing the rectangle.
int PolyShape_ContainsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SList* list);
// Some edge of the outline crosses the rectangle.
int PolyShape_CrossesRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SList* list);

// The least distance between the edges of two outlines and the start vertices of the two edges
// that give it (null when none); kPolyNoDistance when no edge pair was measured. A list of fewer
// than three vertices is taken as an open path. The search stops at a distance of 0.
int32_t PolyShape_MinDistance(Workspace* w, const SList* a, const SList* b, Vertex** edgeA, Vertex** edgeB);

// Removes the spikes of a closed list of five vertices or more: wherever a vertex p and the one
// two on (s) lie within a unit of each other, p and the tip between them go.
void PolyShape_RemoveSpikes(SList* list);
// The ring without its spikes and collinear vertices, as a read polygon is cleaned, unless fewer
// than three corners or four vertices would be left (then it stays as it was): 1 when it was
// cleaned.
int PolyShape_CleanRing(SList* list);
// A polygon after reading: a plain one (fill kind 0) loses spikes and collinear vertices on its
// outline and voids, a void left with fewer than three vertices is deleted with undo; a vector or
// outline polygon (kinds 1 and 2) cleans its closed fill lines the same way and deletes a fill
// line left with fewer than two vertices. Other polygons are left alone.
// With buffers, the clean's arrays are those kept there from polygon to polygon (a file's read
// cleans thousands), so that a clean allocates only for a ring larger than all before it.
struct PolyShapeCleanBuffers;
PolyShapeCleanBuffers* PolyShape_NewCleanBuffers();
void PolyShape_FreeCleanBuffers(PolyShapeCleanBuffers* buffers);
void PolyShape_CleanItem(Workspace* w, Item* item, PolyShapeCleanBuffers* buffers = nullptr);

// The list emptied (without undo) and filled with the item's area as polygons of its DrawAttr;
// a vector or outline polygon counts as plain. 1 when the area gave polygons, else 0.
int PolyShape_ItemToPolygons(Workspace* w, Item* item, SList* list);
