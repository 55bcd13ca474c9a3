#pragma once
// Builders of custom aperture definition items: single objects on the active layer, and standard
// shapes (oblongs, octagons, targets, thermals ...) drawn about the origin, with which the CAD and
// photoplot readers fill definitions.
//
// Every item is made with the layer of the workspace's current drawing attribute (none without
// one), aperture index 0 and the width given, appended to the list with undo (kind 1) and entered
// in no layer's item-reference list. Fill bytes: 1 dark or 3 clear for polygons, circles and
// lines, 0 dark or 2 clear for arcs; 128 added for round ends. Halves and other quotients of whole
// numbers are taken toward zero. Curves of outlines are cut into 10-degree chords.
//
// Standard-shape results: 0 done, 1 bad arguments (nothing made), 2 no vertex list was made (the
// shapes made before stay).
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct CapDef;
struct Item;
struct Workspace;

SList* Obj_TwoPointPath(GeomPoint a, GeomPoint b);
SList* Obj_ThreePointPath(GeomPoint a, GeomPoint b, GeomPoint c);

// Single objects (each answers the new item, or null when the factory refuses its geometry). The
// outline and vertex lists are taken over.
Item* Obj_AddPolygonOnActive(Workspace* w, SList* list, int clear, SList* outline);
Item* Obj_AddArcOnActive(Workspace* w, SList* list, int clear, int round, int32_t width, int32_t r, int32_t cx,
                         int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
Item* Obj_AddCircleOnActive(Workspace* w, SList* list, int clear, int32_t r, int32_t cx, int32_t cy);
// The flat-ended line that fills the w x h rectangle about (cx, cy).
Item* Obj_AddRectLineOnActive(Workspace* w, SList* list, int clear, int32_t wd, int32_t ht, int32_t cx, int32_t cy);
Item* Obj_AddLineOnActive(Workspace* w, SList* list, int clear, SList* vertices, int32_t width, int round);

// A closed vertex list: half circles of diameter min(w, h) at the ends of the longer axis joined
// by straight edges; null for a size of 0 or less.
SList* Obj_OblongVertices(int32_t w, int32_t h, int32_t cx, int32_t cy);
int Obj_AddEllipse(Workspace* w, SList* list, int32_t wd, int32_t ht);
int Obj_AddRoundedRect(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t r);
int Obj_AddOblongAsLine(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t cx, int32_t cy);
int Obj_AddRectAsLine(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t cx, int32_t cy);
int Obj_AddCircleCross(Workspace* w, SList* list, int32_t r, int32_t cx, int32_t cy, int32_t width);
int Obj_AddTriangle(Workspace* w, SList* list, int32_t length, int32_t base);
int Obj_AddOctagon(Workspace* w, SList* list, int32_t wd, int32_t cx, int32_t cy);
int Obj_AddTargetSymbol(Workspace* w, SList* list, int32_t d, int32_t cx, int32_t cy);
// The ring sector from P2 to P3 counter-clockwise and back from P4 to P1 clockwise about the
// centre (points relative to it), closed; null when no list can be made.
SList* Obj_RingSectorOutline(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, GeomPoint centre);
int Obj_AddThermal4(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy);
int Obj_AddThermal45(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy);
int Obj_AddThermal2X(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy);
int Obj_AddThermal2Y(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy);
int Obj_AddThermal45Ring(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t cx, int32_t cy);
int Obj_AddSquareThermalLines(Workspace* w, SList* list, int32_t a, int32_t b, int32_t width);
int Obj_AddSquareThermalCorners(Workspace* w, SList* list, int32_t a, int32_t b, int32_t width);
int Obj_AddSquareRing(Workspace* w, SList* list, int32_t a, int32_t width);
int Obj_AddSquareWithHole(Workspace* w, SList* list, int32_t a, int32_t r);
// Type 2 a square ring, 3 a square with a round hole; 1 for a null definition or inner >= outer.
int Obj_AddSquareDonutOfType(Workspace* w, int type, int32_t a, int32_t b, CapDef* def);
// Type 0 ring sectors, 1 arcs, 2 square thermal lines, 3 square thermal corners; n spokes at
// whole-degree steps of 360 / n; types 0 and 1 then turn every item of the definition by the
// rotation. 1 for n <= 0, n > 360 (a step of 0 degrees) or a null definition.
int Obj_AddThermalOfType(Workspace* w, int type, int32_t a, int32_t b, int32_t n, int32_t g, double rotation,
                         CapDef* def);
// Some item clear, some item a POLYGON, some LINE with flat ends.
void Obj_ItemListTraits(const SList* items, int* hasClear, int* hasPolygon, int* hasFlatLine);
