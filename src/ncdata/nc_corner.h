#pragma once
// The corners of mill paths cut straight (chamfer) or rounded (fillet) in the nominal point list:
// the corner V between the point before it P and the point after it N.
//
// Chamfer   V becomes two POINTs A and B, set back d from V along VP and VN.
// Fillet    V becomes an ARC point at T1 (d back along VP) whose arc runs to a POINT at T2 (d
//           along VN); its centre is where the normals of the two segments at T1 and T2 cross,
//           found only when it lies within 12,700 units of the radius from both; the arc runs
//           clockwise when the counter-clockwise angle at the centre from T1 to T2 is 180 or more.
// Closing   a closed path's corner at its first point (a PLUNGE at the position of the EXTRACT
//           that ends it) loses both: the path then starts with a PLUNGE and ends with an EXTRACT
//           at the corner's second point (B or T2).
// Undo      each point is inserted and deleted with its journal entry; the path is flagged for
//           regeneration.
//
// Rounding while a path is built (NcRound_Corner) needs no journal: the path is the reader's.
#include <cstdint>

#include "model/geom_types.h"

struct NcElement;
struct NcPoint;
struct SList;
struct Workspace;

// The counter-clockwise angle at v from vp to vn in degrees, 0-360.
double NcCorner_Angle(GeomPoint p, GeomPoint v, GeomPoint n);
// The angle folded to 0-180 (360 - angle above 180).
double NcCorner_FoldedAngle(GeomPoint p, GeomPoint v, GeomPoint n);
// The fillet set-back radius / tan(folded angle / 2), truncated; -1 for a straight or null corner.
int64_t NcCorner_FilletSetBack(GeomPoint p, GeomPoint v, GeomPoint n, int32_t radius);

// The point `d` from `from` towards `to`.
GeomPoint NcCorner_Along(GeomPoint from, GeomPoint to, int64_t d);
// The centre of the fillet tangent at t1 (on PV) and t2 (on VN); false when the normals do not
// cross or the crossing is 12,700 or more off the radius from either tangent point.
bool NcCorner_FilletCentre(GeomPoint p, GeomPoint v, GeomPoint n, GeomPoint t1, GeomPoint t2, int32_t radius,
                           GeomPoint* centre);

// The corner's neighbours in a mill path's nominal list: P and N, with `closing` set for the first
// point of a closed path (P is then the point before the last). False when the point cannot be a
// corner: not a POINT (nor a PLUNGE at the path's last point), no next point, or an ARC before it.
bool NcCorner_Neighbours(const NcElement* path, const NcPoint* v, const NcPoint** p, const NcPoint** n, bool* closing);

// Chamfer or fillet of the corner with the set-back `d` (the caller's qualification). 1 when
// done, 0 when not (no corner, or for a fillet no centre: the path is left as it was).
int NcCorner_Chamfer(Workspace* w, SList* elements, NcElement* path, NcPoint* v, int64_t d);
int NcCorner_Fillet(Workspace* w, SList* elements, NcElement* path, NcPoint* v, int64_t d, int32_t radius);

// The rounding radius of a corner for the compensation: the radius itself without a side; on the
// left (side 1) radius - offset where the path turns right (angle below 180) and radius + offset
// where it turns left; on the right (side 2) the reverse.
int64_t NcRound_CompensatedRadius(int32_t radius, int32_t side, int32_t offset, bool turnsLeft);

// Rounds the corner at `corner` of the point list of a path being built, the point after it
// given: two straight segments (`corner` a POINT after a POINT or PLUNGE: 0 when the radius or
// the set-back reaches the length of either segment), or a straight segment into an arc
// (`corner` an ARC point) or out of one (the point before `corner` an ARC). For the arcs the
// fillet's centre lies on the segment moved by the radius to the inside of the turn and on the
// circle concentric with the arc at its radius plus or minus the radius, within the arc's span
// (of the crossings the one nearest the segment's far end); 0 when the arc continues the segment
// tangentially, when the radius reaches the segment's length or the arc's radius, or without a
// centre. The radius is taken with NcRound_CompensatedRadius; 0 also for a radius of 0 or less
// and every other kind of corner.
int NcRound_Corner(Workspace* w, SList* list, NcPoint* corner, int32_t radius, int32_t side, int32_t offset);
