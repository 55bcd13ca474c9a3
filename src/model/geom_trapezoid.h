#pragma once
// Trapezoid decomposition: a polygon with holes cut into horizontal trapezoids, each bounded
// below and above by horizontal lines and left and right by two of the polygon's edges, for
// outputs that cannot fill a polygon with holes directly.
//
// The result is an SList of Trapezoid records in the order they were made (bottom to top, left to
// right within a band); the caller frees it with Geom_FreeTrapList. Records, edges and the header
// come from the design-data allocator.
#include "model/geom_types.h"

struct SList;

// One non-horizontal edge of the polygon; its upper point is the end with the larger y.
struct TrapEdge {
    int32_t upperX;
    int32_t upperY;
    int32_t lowerX;
    int32_t lowerY;
    TrapEdge* next;  // sorted edge list, then the active list of the sweep
    TrapEdge* pair;  // the edge it bounds a band with; null when none
    int32_t startY;  // where the part of the edge not yet put into a trapezoid begins
};

struct Trapezoid {
    Trapezoid* next;
    int32_t bottomY;
    int32_t topY;
    int32_t leftBottomX;
    int32_t leftTopX;
    int32_t rightBottomX;
    int32_t rightTopX;
};

// The trapezoids of an outline followed by its voids (each a vertex list walked from its first
// vertex; a closed outline repeats its first point at the end). Null when the lists hold 2 or
// fewer vertices in all.
SList* Geom_TrapezoidsOfOutlines(const SList* const* outlines, int count);
// Screen polygons, each with its own point count and closed by repeating its first point; a point
// (x, y) becomes (16*x, -16*y). Null when the total is below 3.
SList* Geom_TrapezoidsOfScreenPolygons(const GeomPoint* points, const int* counts, int polygons, int total);
// (left x at bottom, bottom), (left x at top, top), (right x at top, top), (right x at bottom, bottom).
void Geom_TrapezoidCorners(const Trapezoid* trapezoid, GeomPoint out[4]);
// The same corners of a trapezoid in scaled units, back on screen: x / 16 and -y / 16.
void Geom_TrapezoidToScreen(const Trapezoid* trapezoid, GeomPoint out[4]);
void Geom_FreeTrapList(SList* list);
// The edge's x at height y, truncated.
int32_t TrapEdge_XAt(const TrapEdge* edge, int32_t y);
