#pragma once
// The geometry of polygon bounds: envelopes of two chains of pieces, a polygon's run, a bound
// moved beyond by a distance and a bound as an open polygon.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

// The lowest and highest Y of the geometry (arcs with their bulge).
GEODRA_API void SasGeomYRange(const SasGeom& geom, int32_t* lo, int32_t* hi);

// The bound base (pieces covering [minX, maxX] left to right) with the non-vertical pieces of
// other (left to right, X-monotone) put in where they lie beyond it (below for direction > 0,
// above for < 0); vertical pieces join the two where other starts or ends beyond the base.
GEODRA_API std::vector<GeomSeg> SasEnvelope(const std::vector<GeomSeg>& base, const std::vector<GeomSeg>& other,
                                            int direction, int32_t minX, int32_t maxX);

// The pieces of the geometry's run from the corner going right.
GEODRA_API std::vector<GeomSeg> SasRunFromCorner(const SasGeom& geom, int32_t corner);

// The curves whose envelope is the bound moved beyond by distance: every piece moved along its
// normal (arcs concentric; an arc that would shrink to nothing is left out) and a half circle
// beyond every end of a piece.
GEODRA_API std::vector<GeomSeg> SasMovedBeyond(const std::vector<GeomSeg>& bound, int32_t distance, int direction);

// The envelope of the curves SasMovedBeyond makes, over [minX, maxX]: the pieces moved beyond by
// distance with round joins. base: the Y of a line beyond which nothing lies (the ceiling for
// direction > 0, the floor for < 0), where no curve reaches.
GEODRA_API std::vector<GeomSeg> SasMovedEnvelope(const std::vector<GeomSeg>& pieces, int32_t distance, int direction,
                                                 int32_t minX, int32_t maxX, int32_t base);

// The chain as an open polygon: its start and then the end of every piece, an arc piece's centre
// and radius on the corner that starts it.
GEODRA_API SasGeom SasBoundToPoly(const std::vector<GeomSeg>& bound);
