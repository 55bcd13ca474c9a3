#pragma once
// The geometric tests under the mill path checks: pieces of an NC point list and where two of
// them cross, the crossings of a compensated path, imploded arcs and misplaced tabs. They read
// point lists only; recording and showing what they find is the checks' business (the NC editor's
// nctools/nc_mill_ana.h).
//
// A piece starts at every point that is not a tab (kinds 3 and 8) and ends at the next such
// point; the last one starts none. A piece whose start is an arc point (kinds 2, 6) is that arc,
// any other a straight segment.
#include <cstdint>

#include "model/geom_types.h"

struct NcPoint;
struct SList;

// An arc point whose arc turns toward the compensation side (counter-clockwise for side 1,
// clockwise for any other side) with a radius no larger than the absolute offset.
bool Nc_IsImplodedArc(const NcPoint* point, int32_t side, int32_t absOffset);
// The middle of the arc that starts at an arc point; false for another point.
bool Nc_ArcMiddle(const NcPoint* point, GeomPoint* middle);

// Where the pieces starting at a and b meet: 0 to 2 points in out (two straight pieces meet in
// one point at most; end points within a unit count as meeting). 0 when either starts no piece.
int Nc_IntersectPieces(const NcPoint* a, const NcPoint* b, GeomPoint out[2]);
// The crossings of two pieces of the list: where they only meet at the vertex they share (one
// follows the other, or they are the first and last piece of a closed path) that is no crossing;
// any other meeting point is. Appended to the vertex list (flag 0) when one is given; the count.
int Nc_PieceCrossings(const SList* list, const NcPoint* a, const NcPoint* b, SList* vertices);
// The same into an array of two.
int Nc_PieceCrossingsAt(const SList* list, const NcPoint* a, const NcPoint* b, GeomPoint out[2]);
// The crossings over every pair of pieces, the first with the last included.
int Nc_CountSelfCrossings(const SList* list);
// The first later piece q that crosses the piece at p, and the first crossing point; 0 when none.
int Nc_FindCrossing(const SList* list, const NcPoint* p, const NcPoint** q, GeomPoint* at);
// The crossings of a compensated path in the check's order, appended to the vertex list: nothing
// for fewer than four points; the first and the last piece are never compared with each other.
// The number appended.
int Nc_CollectPathCrossings(const SList* list, SList* vertices);

// Whether the compensation kept the nominal tab `tab` (of the nominal list) usable in the
// compensated list: 1 and the error's place when it did not, else 0. `tabSize` is the tab's
// size for the tool, `diameter` twice the absolute compensation offset.
int Nc_TabError(const SList* nominal, const NcPoint* tab, const SList* compensated, int32_t tabSize,
                   int32_t diameter, GeomPoint* at);
