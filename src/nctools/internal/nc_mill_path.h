#pragma once
// The geometry of Add Mill Path that its tests reach: the constraints of the next point, the
// re-opening of a closed path and the validity of a drawn path.
#include <cstdint>

#include "model/geom_types.h"

struct NcElement;
struct NcPoint;

// The cursor taken from q by the ortho mode: 0 along an axis, 1 also at 45 degrees, 2 free.
GeomPoint NcTools_OrthoConstrain(GeomPoint q, GeomPoint cursor, int32_t mode);
// The direction of the arc starting at `arc` where it reaches `at` (its tangent there).
GeomPoint NcTools_ArcTangentAt(const NcPoint* arc, GeomPoint at);
// Tangent arc from Q (arc data of q set) continuing the direction from p; the end point by the
// ortho mode (0 axis points, 1 also 45-degree points, 2 the cursor). Q itself when the incoming
// direction is undefined, the cursor (q unchanged) when it lies on the tangent or at Q.
GeomPoint NcTools_TangentArcEnd(NcPoint* q, const NcPoint* p, GeomPoint cursor, int32_t mode);
// Quarter arc from Q toward the cursor's quadrant (modes 0, 1); mode 2 a temporary arc that
// asks for a through-point (`through`).
GeomPoint NcTools_QuarterArcEnd(NcPoint* q, GeomPoint cursor, int32_t mode, bool* through);
// The cursor projected onto the tangent of p's arc at q; q when it would run back into the arc.
GeomPoint NcTools_LineAlongArcTangent(const NcPoint* p, GeomPoint q, GeomPoint cursor);
// Re-opens a closed path so that it starts (plunge) and ends (extract) at v.
void NcTools_ReopenLoopAt(NcElement* e, NcPoint* v);
// More than two points, or two of which the first is an arc or whose positions differ.
bool NcTools_IsValidMillPath(const NcElement* e);
