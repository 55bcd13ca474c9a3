#pragma once
// Straightening a polygon: corners that lie within a tolerance of the line through their
// neighbours go, arcs flatter than the tolerance become straight, and neighbouring arcs of one
// circle join (except where they meet at the height of its centre, so that arcs stay monotonic
// in X for the sweep).
#include "geodra/geodra_api.h"

struct DBD_GeomHdr;

// Answers the number of changes; 0 for none or a geometry that is not a polygon. Spikes (a corner
// whose neighbours lie on the same side of it) are kept.
GEODRA_API int StraightenPoly(DBD_GeomHdr* polygon, double tolerance);
