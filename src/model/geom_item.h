#pragma once
// Geometry that works on design items: containment of polygon items, box outlines added to the
// design, and the trapezoids of a polygon item.
#include <cstdint>

#include "model/geom_types.h"

struct Item;
struct SList;
struct Workspace;

// Geom_PolygonRelation of the two outlines when B's box lies inside A's (2 B inside A, 1 A inside
// B), else 0.
int Geom_PolygonItemInside(const Item* a, const Item* b);
// Adds the box's closed outline (flags 1) as a polygon to the design's items on the layer with
// the number (made when missing, the active layer when that fails), journalled and entered; the
// current drawing attribute gets its layer back afterwards.
void Geom_AddBoxOutline(Workspace* w, Box box, int32_t layerNumber);
void Geom_AddBoxOutlineInflated(Workspace* w, int32_t layerNumber, int32_t margin, Box box);
// The trapezoids of a plain polygon's outline and voids; null for another kind or type, or when
// they hold 2 or fewer vertices in all.
SList* Geom_TrapezoidsOfPolygon(const Item* polygon);
