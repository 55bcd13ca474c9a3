#pragma once
// Arc repair of offset polygons: repeated corners go and arc centres move so that both ends of
// every arc lie on its circle.
#include "geodra/geodra_api.h"

struct DBD_GeomHdr;

// Repairs a polygon in place when it has defects (CountGeomDefects): a corner equal to the next
// is deleted (the next keeps its arc); an arc whose centre is off by more than 2 units in x or y
// gets the centre equidistant from its ends, at the old centre's height unless an end lies within
// 3 units of it (then at that end's height); an arc too short to stand (ends less than 4 apart in
// x and one height within 4) or whose centre would move by more than 40,000 units becomes
// straight. Answers the corners deleted plus the arcs changed or removed; 0 for null, anything
// but a polygon, or a polygon without defects. The context names the caller's check (unused).
GEODRA_API int AdjustArcs(DBD_GeomHdr* poly, const char* context);
