#pragma once
// The convex hull of a closed chain with arcs.
#include <cstdint>

#include "geodra/geodra_api.h"

class ODB_PolyGeomIter;
struct DB_Poly;

class GEODRA_API SGU_AreaConvex {
public:
    // Writes into the target the hull of the source's chain, closed (its last corner on its
    // first), running counter-clockwise for a positive orientation, else clockwise. Arcs that bend
    // the hull's way (counter-clockwise ones for a positive orientation) stay arcs where the hull
    // follows them; collinear corners go.
    SGU_AreaConvex(ODB_PolyGeomIter& source, int orientation, DB_Poly* target);

    // Debug driver: the counter-clockwise hull of the polygon of a geometry text file, its arcs
    // split where x or y turns first; into the hull when given (else dropped). Nothing when the
    // file yields no polygon.
    static void ConvexFile(const char* path, ODB_PolyGeomIter* hull);
    static void ConvexFile();
};
