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

// One of the results above, checked in that order. For 4 and 5 the crossing point is written
// when asked for. Segments that share a vertex of the ring do not count as crossing.
int Xf_PolygonCheck(Workspace* w, const Item* polygon, GeomPoint* crossing = nullptr);
// Whether the outlines of two voids meet: they cross or touch, or one lies inside the other.
bool Xf_VoidsMeet(const Item* a, const Item* b);
// Shows a result above 0 as a warning (catalogue module 149, message = result), the crossing
// point formatted in the current unit for 4 and 5; nothing for 0 and -1.
void Xf_ReportPolygonCheck(Workspace* w, int result, GeomPoint crossing = GeomPoint{0, 0});
