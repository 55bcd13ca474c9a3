#pragma once
// The area engine's view of database geometry, and operations over a list of geometry headers
// (linked through their next links).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

struct DBD_GeomHdr;

// A polygon's corners with their arcs, or a circle, as the engine reads them.
GEODRA_API SasGeom SasGeomOf(DBD_GeomHdr* header);

// Turns the geometry (with `all`, its whole list) about the origin by the angle of (cos, sin):
// corners, arc centres and circle centres. A sine of exactly -1 or +1 turns exactly by a quarter;
// other angles round half away from zero, and a corner that lands on the one before it is
// removed (the arc that leaves it kept). A cosine of exactly 1 turns nothing. A geometry whose
// turned coordinates would leave the coordinate range is left as it was. Edits go through the
// database's own operations, so they are recorded like any other. Answers the geometries turned.
GEODRA_API int RotateGeomList(DBD_GeomHdr* geometry, const double* cos, const double* sin, int all);
