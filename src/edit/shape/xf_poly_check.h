#pragma once
// The validity check of a polygon with voids that the vertex and void edits run on a trial copy
// before they touch the real polygon, and its report.
#include "model/geom_types.h"

struct Item;
struct Workspace;

enum XfPolygonCheck : int {
    kXfPolygonValid = 0,
    kXfPolygonNoVoidList = 1,    // not a polygon, or a hatched fill kind without a void list
    kXfPolygonShortOutline = 2,  // fewer than 4 vertices
    kXfPolygonShortVoid = 3,
    kXfPolygonOutlineCrosses = 4,
    kXfPolygonVoidCrosses = 5,
    kXfPolygonVoidOutside = 6,   // a void not inside the outline
    kXfPolygonVoidsOverlap = -1, // two voids overlap: still a valid edit (the edit merges them)
};

// One of the results above, checked in this order: not a polygon 1, short outline 2, no void list
// 1, short void 3, crossings 4 and 5, a void outside 6, overlapping voids -1. For 4 and 5 the crossing point is written
// when asked for. Segments that share a vertex of the ring do not count as crossing.
int Xf_PolygonCheck(Workspace* w, const Item* polygon, GeomPoint* crossing = nullptr);
// The crossing part of the check alone: 4 when the outline crosses itself, 5 when a void does
// (the crossing point written when asked for), 0 otherwise or for anything but a polygon.
int Edit_PolygonCrossing(const Item* polygon, GeomPoint* crossing = nullptr);
// The layer moves' and copies' check of a polygon: a crossing outline or void is warned about
// (catalogue module 149, text 41 or 42 with the crossing point in the current unit, caption 43)
// and answers 0; 1 for a polygon without crossings and for any other object.
int Edit_PolygonFitsLayerMove(Workspace* w, const Item* item);
// Whether the outlines of two voids meet: they cross or touch, or one lies inside the other.
bool Edit_VoidsMeet(const Item* a, const Item* b);
// Shows a result above 0 as a warning (catalogue module 149, message = result), the crossing
// point formatted in the current unit for 4 and 5; nothing for 0 and -1.
void Xf_ReportPolygonCheck(Workspace* w, int result, GeomPoint crossing = GeomPoint{0, 0});
