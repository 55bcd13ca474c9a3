#pragma once
// Debug drawing: points, segments, arcs, circles, boxes, polygons, groups and whole scans drawn
// in exclusive-or mode on the default database's drawing area, so a developer can watch an
// algorithm's geometry while stepping through it; drawing the same thing twice erases it. Each
// call brackets its drawing with the area's StartXORDraw and EndXORDraw. Without a default
// database, or when it has no drawing area, nothing is drawn; a null pointer draws nothing.
// Coordinates are database units; doubles are rounded half away from zero.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

struct DBD_GeomHdr;
struct DB_GeomGroup;
struct SYS_GeomNode;
class ODB_PolyGeomIter;
class SAS_Scan;
class SAS_Seg;

GEODRA_API void D_Color(int32_t colour);

GEODRA_API void D_Point(int32_t x, int32_t y);
GEODRA_API void D_Point(const SYS_Point& p);
GEODRA_API void D_Point(const SYS_Point* p);
GEODRA_API void D_Point(double x, double y);
// The coordinates multiplied by the transform's scale (rotation and shift left out).
GEODRA_API void D_Point(const SYS_Point& p, const SYS_Transform& t);
GEODRA_API void D_Point(double x, double y, const SYS_Transform& t);
// The corner of that index; an index outside the corners gives the last one.
GEODRA_API void D_Point(const DBD_GeomHdr* geometry, int index);
// A cursor mark: the same as a point.
template <class... Args>
void D_Curs(Args&&... args)
{
    D_Point(args...);
}

// Lines across the whole coordinate range.
GEODRA_API void D_X(int32_t x);
GEODRA_API void D_Y(int32_t y);

GEODRA_API void D_Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
GEODRA_API void D_Seg(const SYS_Point& a, const SYS_Point& b);
GEODRA_API void D_Seg(const SYS_Point& a, const SYS_Point& b, const SYS_Transform& t);
// A sweep piece: an arc about (u, v) with radius w, or the segment between its ends.
GEODRA_API void D_Seg(const SAS_Seg& piece);

// The counter-clockwise arc of the circle inscribed in the box, from start to end.
GEODRA_API void D_Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
                      int32_t ey);
// The arc about (cx, cy) of radius |r|: from start to end for r > 0, from end to start otherwise.
GEODRA_API void D_Arc(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r);
GEODRA_API void D_Arc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t r);
GEODRA_API void D_Arc(const SYS_Point* start, const SYS_Point* end, const SYS_Point* centre, int32_t r);

GEODRA_API void D_Cir(int32_t x, int32_t y, int32_t r);
GEODRA_API void D_Cir(const SYS_Point& c, int32_t r);
GEODRA_API void D_Cir(const SYS_Point* c, int32_t r);

// Four segments: bottom, right, top, left.
GEODRA_API void D_Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
GEODRA_API void D_Box(const SYS_Point& a, const SYS_Point& b);
GEODRA_API void D_Box(const SYS_Point* a, const SYS_Point* b);
GEODRA_API void D_Box(const SYS_Point& c, int32_t d); // the square c +- d
GEODRA_API void D_Box(const SYS_Point* c, int32_t d);
GEODRA_API void D_Box(const SYS_Point& p, int32_t w, int32_t h);

// The iterator's geometry from its current corner on (a circle whole); not closed unless its
// stored corners close it.
GEODRA_API void D_Poly(const ODB_PolyGeomIter& it);
GEODRA_API void D_Poly(const DBD_GeomHdr* geometry);
GEODRA_API void D_Poly(const SYS_GeomNode* node);
// Every geometry of the scan's geometry list in the colour; the number drawn (0 for null).
GEODRA_API int D_Poly(const SAS_Scan* scan, int32_t colour);
// Every member geometry and, recursively, every sub-group.
GEODRA_API void D_Group(const DB_GeomGroup& group);
