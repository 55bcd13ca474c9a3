#pragma once
// The area engine's view of database geometry, and operations over a list of geometry headers
// (linked through their next links).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

struct DBD_GeomHdr;
class SAS_Scan;

// A polygon's corners with their arcs, or a circle, as the engine reads them.
GEODRA_API SasGeom SasGeomOf(DBD_GeomHdr* header);

// Turns the geometry (with `all`, its whole list) about the origin by the angle of (cos, sin):
// corners, arc centres and circle centres. A sine of exactly -1 or +1 turns exactly by a quarter;
// other angles round half away from zero, and a corner that lands on the one before it is
// removed (the arc that leaves it kept). A cosine of exactly 1 turns nothing. A geometry whose
// turned coordinates would leave the coordinate range is left as it was. Edits go through the
// database's own operations, so they are recorded like any other. Answers the geometries turned.
GEODRA_API int RotateGeomList(DBD_GeomHdr* geometry, const double* cos, const double* sin, int all);

// 1 when the header is one of the geometry the scan was loaded from (its geomHeaders); a scan
// keeps no geometry added after its load. 0 for null arguments.
GEODRA_API int IsLoadedGeom(const SAS_Scan* scan, const DBD_GeomHdr* header);
// The scan lets go of the data of the database geometry it was loaded from (each geometry with an
// insert event, once): every block becomes its controller's again (0x40), and a block deleted
// while the scan held it (0x20) is freed now, its header, still the scan's, left without data.
// Nothing for a null scan or one without events.
GEODRA_API void DisconnectNodes(SAS_Scan* scan);
