#pragma once
// Arc measures shared by the database's shapes: the refined square root and the direction angle
// of the area engine's calculator, and the signed sweep of an arc.
//
// An arc runs from its start to its end around a centre; its signed radius gives the direction
// (positive counter-clockwise, y up) and its magnitude the radius. The sweep is tested with the
// magnitude of the radius, so clockwise arcs are measured as counter-clockwise ones are.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

// 0 for 0; otherwise sqrt refined by one Newton step.
GEODRA_API double l_sqrt(double x);
// The direction angle of (x, y) in [0, 2 pi), exact on the axes and the diagonals.
GEODRA_API double sas_atan2(double y, double x);
// The signed sweep in radians: 0 when |radius| <= 2 or the ends lie within 2 units of each other
// in both coordinates; otherwise in (0, 2 pi) counter-clockwise, (-2 pi, 0) for a negative radius.
GEODRA_API double Sdb_ArcSweep(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius);
// |radius x sweep|.
GEODRA_API double Sdb_ArcLength(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius);
// |dy| or |dx| for an axis-parallel segment, else l_sqrt(dx^2 + dy^2).
GEODRA_API double Sdb_SegmentLength(const SYS_Point& a, const SYS_Point& b);
