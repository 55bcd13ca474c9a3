#pragma once
// The segment geometry and journalled point changes that the vertex editing files share.
//
// Segment  from a point that is not a TAB to the next such point; an arc when its start is an
//          ARC or PLUNGE-then-ARC point, about the start's centre in the start's direction.
// Param    where a point lies along a segment: its distance from the start on a line, the angle
//          from the start in the arc's direction (0 to 2 pi) on an arc.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct NcElement;
struct NcPoint;
struct SList;
struct Workspace;

namespace ncvtx {

inline GeomPoint pos(const NcPoint* p);
bool isTab(const NcPoint* p);
bool same(GeomPoint a, GeomPoint b);
double dist(GeomPoint a, GeomPoint b);
NcPoint* firstOf(const SList* list);
NcPoint* lastOf(const SList* list);
NcPoint* firstNonTab(const SList* list);
NcPoint* lastNonTab(const SList* list);
// The angle from `from` to `to` about the centre, in the direction (clockwise when set), 0 to 2 pi.
double turn(GeomPoint centre, GeomPoint from, GeomPoint to, int clockwise);
double radius(const NcPoint* arc);
double param(const NcPoint* start, GeomPoint at);
// The whole sweep of the segment's arc (a closed circle 2 pi).
double arcSweep(const NcPoint* start);
// The point at the angle from the arc start, in its direction.
GeomPoint onArcAt(const NcPoint* arc, double angle);
int32_t narrow(double v);

// Journalled point changes on a design list; the element gets its stale flag.
void removePoint(Workspace* w, Layer* layer, SList* list, NcPoint* point);
// A new point of the kind after `after` (head for null), its arc data and tab from `like` (may be
// null); the new point, null when memory ran out.
NcPoint* insertPoint(Workspace* w, SList* list, NcPoint* after, uint8_t kind, GeomPoint at, const NcPoint* like);
// The point replaced by a new one of the kind at its place and position, keeping arc data.
NcPoint* replacePoint(Workspace* w, Layer* layer, SList* list, NcPoint* point, uint8_t kind);
// Re-checks the arc that ends at the point, with its changes journalled.
void fixArcBefore(Workspace* w, SList* list, NcPoint* point);
// Splits the segment from `start` at `at`: the new vertex after the last of its points (start or
// TAB) lying before `at`.
NcPoint* splitSegment(Workspace* w, SList* list, NcPoint* start, GeomPoint at);
void markChanged(Workspace* w, NcElement* element);

} // namespace ncvtx

#include "ncdata/nc_data.h"

inline GeomPoint ncvtx::pos(const NcPoint* p) { return GeomPoint{p->x, p->y}; }
