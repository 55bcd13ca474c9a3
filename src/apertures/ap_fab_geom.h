#pragma once
// Analysis geometries and their counted lists: what an aperture's analysis cache holds.
//
// The analysis module builds the shapes (analysis/ana_ap_geom.h), through the apertures' services
// table; an analysis geometry is a polygon-engine geometry, and a geometry list is a counted SList
// of FabGeomEntry records. Lists and geometries are exact in what they cover:
// a ring is the annulus between radius - width / 2 and radius + width / 2, a segment with a width
// is the stadium (round ends), a stroked arc has round ends.
//
// Glossary
//   geometry list  counted SList {head, tail, count} of FabGeomEntry, each owning one geometry;
//                  made by SList_New, freed with ApFab_GeomListDelete (entries and geometries).
//   filled flag    1 for an area; 0 makes only the outline (a closed line, which covers nothing).
//
// Every constructor answers a new geometry that belongs to the caller (ApFab_DeleteGeom) or null
// when it cannot be made (degenerate sizes, engine failure). Lengths are internal units, angles
// degrees counter-clockwise.
#include <cstdint>

#include "model/geom_types.h"

struct PEGeomRec;
typedef PEGeomRec* PEGeom;
struct SList;

struct FabGeomEntry {
    FabGeomEntry* next;
    PEGeom geom;
};

// A new empty counted list; null when memory is short.
SList* SList_New();
// Appends the geometry (the list takes it over); 1 when appended, 0 for a null list or geometry
// or when memory is short (the geometry then stays the caller's).
int ApFab_GeomListAdd(SList* list, PEGeom g);
// Frees the list, its entries and their geometries and nulls the pointer; null is ignored.
void ApFab_GeomListDelete(SList** list);
const FabGeomEntry* ApFab_GeomListFirst(const SList* list);
// Nonzero when (x, y) lies in (or on the boundary of) any geometry of the list.
int ApFab_GeomListContains(const SList* list, int32_t x, int32_t y);
// A new list holding the geometry; null (and the geometry deleted) when either is missing.
SList* ApFab_GeomListOf(PEGeom g);
// The area of the items (ApFab_ItemsToGeom) as a one-geometry list; null when they cover nothing.
SList* ApFab_ItemsToGeomList(const SList* items);

// Enters in the model's services table the release of analysis caches and the builder of the
// shared form of GetCachedObject (the area of the draw list); called by the module's start-up
// (Ap_RegisterModule), and by tests that build caches without it.
void ApFab_RegisterModelServices();

// The circle about (cx, cy) of the radius drawn with the line width: width 0 the disc of the
// radius, otherwise the ring (a disc when the inside closes). Sign 0 reverses the outline (a cut).
// Null for a radius below 1 or a negative width.
PEGeom ApFab_NewRingGeom(int32_t cx, int32_t cy, int32_t radius, int32_t width, int sign);
// The two-point line drawn with the width and round ends; a line of length 0 is the disc of the
// width. Null for a width below 1.
PEGeom ApFab_NewSegmentGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width);
// The arc about (cx, cy) from (sx, sy) to (ex, ey), counter-clockwise (flag 1: clockwise), drawn
// with the width and round ends. Null for a radius or width below 1.
PEGeom ApFab_NewArcGeom(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius,
                      int flag, int32_t width);
// The polygon through count points (a closing copy of the first point is allowed); null for
// fewer than three distinct points.
PEGeom ApFab_NewPolyGeom(const GeomPoint* points, int count, int filled);
// The rectangle of the box; null for an empty box.
PEGeom ApFab_NewBoxGeom(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int filled);
// Centred on the origin: straight end at -X, half circle of radius height / 2 at +X.
PEGeom ApFab_NewBulletGeom(int32_t width, int32_t height, int filled);
// The quarter disc with its straight edges on the axes: sign -1 the upper left quadrant, +1 the
// lower right one.
PEGeom ApFab_NewQuarterDiscGeom(int32_t radius, int filled, int sign);
// The rectangle of the box whose flagged corners are quarter arcs of the radius (a radius above
// half the smaller side is cut to it).
PEGeom ApFab_NewRoundedRectGeom(const Box& box, int32_t radius, int filled, int upperLeft, int lowerLeft,
                              int lowerRight, int upperRight);
// a becomes a minus b (an empty list when nothing is left); 1 when done, 0 when either is missing
// or the engine was cancelled (a unchanged).
int ApFab_SubtractGeom(PEGeom* a, PEGeom* b);
