#pragma once
// The Y order of sweep pieces: where a point lies against a piece, which of two pieces that leave
// one point lies above, which of two vertical pieces to step, and the side classes and side-order
// tables that decide for the area operands' pieces whose geometry cannot tell. Answers are -1
// (below), 0 and +1 (above) for the first argument against the second.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

GEODRA_API int PointVsSeg(const SYS_Point& p, const GeomSeg& s);
GEODRA_API int CompareSegsAtPoint(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p);
// 0 advance both (both degenerate), 1 the first, 2 the second, 3 both.
GEODRA_API int VerticalAdvance(int32_t ay1, int32_t ay2, int32_t by1, int32_t by2);

// The order of two edges that leave one point towards the right, for the geometry utilities. An
// edge is its two ends and, for an arc, its centre and signed radius (0 for a segment; positive
// counter-clockwise). +1 when edge a lies above edge b.
struct SasEdge {
    SYS_Point a, b;
    SYS_Point centre;
    int32_t radius = 0;
};
GEODRA_API int CompareEdgesAtPoint(const SasEdge& a, const SasEdge& b);
// A point against an edge: +1 above, 0 within 4 units of it, -1 below.
GEODRA_API int PointVsEdge(const SYS_Point& p, const SasEdge& e);
// Tangent slope and curvature key of an edge at one of its points.
GEODRA_API void TangentKey(const SYS_Point& p, const SasEdge& e, double& slope, double& key);
GEODRA_API int CompareTangents(const SYS_Point& p, const SasEdge& a, const SasEdge& b);

// Side class 0-6 of a piece from its geometry's flags and direction.
GEODRA_API int SasSideClass(int32_t flags, int direction);

// The side-order tables: 1, 2 or 3. The current table belongs to the sweep context that selects it.
class GEODRA_API SasSideOrder {
public:
    void Select(int table) { table_ = (table >= 1 && table <= 3) ? table : 0; }
    int Current() const { return table_; }
    // -1 a below b, +1 above, 0 no preference (also before any selection).
    int Order(int classA, int classB) const;

private:
    int table_ = 0;
};
