#pragma once
// The program's own geometry on closed vertex lists: orientation and areas, where a point lies,
// whether an outline crosses itself, polygon items made from vertex lists, loops split off a
// path, and items merged into polygons through the polygon engine.
//
// Glossary
//   closed list   the last vertex repeats the first
//   orientation   PolyEng_GetOrientation: -1 counter-clockwise (signed area above 1), 1 clockwise
//                 (below -1), 0 for an area of magnitude at most 1
//   location      1 inside, 0 outside, -1 on the outline (within 1 unit, or half a unit of a
//                 slanted edge)
#include <cstdint>

struct DrawAttr;
struct Item;
struct SList;
struct Workspace;
struct Box;

double PolyEng_SignedArea(const SList* list); // shoelace over the list as stored; 0 for a null list
int PolyEng_GetOrientation(const SList* list);
int PolyEng_TriangleOrientation(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
SList* PolyEng_ReverseVertices(SList* list);
// Area in millions of square units by trapezoids against a base below the list.
double PolyEng_TrapezoidArea(const SList* list);
// |outline| minus each |void|, by trapezoids; 0 for anything but a polygon.
double PolyEng_NetArea(const Item* polygon);

int PolyEng_PointLocation(int32_t x, int32_t y, const SList* list);
int PolyEng_IsPointInside(int32_t x, int32_t y, const SList* list);
int PolyEng_IsPointInOrOn(int32_t x, int32_t y, const SList* list);
// Inside the item's box, its outline, and none of its voids.
int PolyEng_IsPointInPolygonItem(int32_t x, int32_t y, const Item* polygon);

// 1 when no two edges cross (a proper crossing or a collinear overlap; ends that meet within a unit
// do not count); 0 for fewer than three vertices.
int PolyEng_IsSimple(const SList* list);

// A polygon item of the list (taken over): orientation 0 frees the list and gives null; else the
// list is turned to that orientation and becomes a plain polygon of the DrawAttr's layer and fill
// (bit 0 set), aperture -1, width 0, orientation word = the orientation. With undo (enter: also
// in the layer's reference list) or without.
Item* PolyEng_AddPolygonFromVertices(Workspace* w, SList* items, SList* list, const DrawAttr* attr, int orientation,
                                  int enter);
Item* PolyEng_AddPolygonIfValid(Workspace* w, SList* items, SList* list, const DrawAttr* attr, int orientation,
                             int enter);
Item* PolyEng_AddPolygonFromVerticesNoUndo(SList* items, SList* list, const DrawAttr* attr, int orientation);
Item* PolyEng_AddPolygonIfValidNoUndo(SList* items, SList* list, const DrawAttr* attr, int orientation);
// The box as a five-vertex outline (lower left, upper left, upper right, lower right, lower left)
// with the workspace's current DrawAttr.
Item* PolyEng_AddRectangle(Workspace* w, SList* items, const Box& box, int orientation);

// With split set and a vertex before the last within 1 unit of the point: the last vertex goes
// when that vertex is the last but one, else the vertices after it become a new list, returned
// (a single vertex is freed instead); the point is not appended. Otherwise the point is appended.
SList* PolyEng_AppendOrSplitLoop(SList* list, int32_t x, int32_t y, int split);

// The items of the list replaced by their union as polygons, each with the holes the union leaves
// inside it as its voids, with the first item's DrawAttr, without undo. Polygon items take part with their voids; other items (which need
// their stroke, not their outline) stay in the list as they are. 1 when done, 0 when the list
// holds no polygon or the engine fails (the list is then unchanged).
int PolyEng_MergeItemList(Workspace* w, SList* items);
