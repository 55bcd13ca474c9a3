#pragma once
// Where two neighbouring pieces of the intersection sweep meet to the right of the sweep line, and
// the order tests it uses: a piece's Y at an X, a point's side of a piece, the order of two pieces
// leaving a common point and the order of their tangents there.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_lowcross.h"
#include "geodra/sas/sas_seg.h"

// The Y of the piece at x; always answers (the nearest sensible value out of reach).
GEODRA_API double SegYAtX(const GeomSeg& s, double x);
// -1 the point lies below the piece (or left of it), 0 on it, +1 above (or right of it).
GEODRA_API int SegPointSide(const GeomSeg& s, const SYS_Point& p);
// +1 when a lies above b just right of their common point (x, y), -1 below, 0 together.
GEODRA_API int CompareDirections(const GeomSeg& a, const GeomSeg& b, double x, double y);
// The sign of a's tangent slope less b's at the point, then of their curvature keys.
GEODRA_API int CompareTangents(const GeomSeg& a, const GeomSeg& b, double x, double y);
// The same for two pieces that leave one event point, where slopes that differ by less than 0.01
// count as equal when the two curves touch there (CurvesTouch): then the curvature keys decide.
GEODRA_API int CompareTangentsNear(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p);
// 1 when the two pieces lie on one line or circle, or their curves meet without crossing twice:
// two verticals of one X, two lines of equal slope and intercept, an arc and anything whose curve
// it does not cross in two points. A vertical and a sloped line never touch.
GEODRA_API int CurvesTouch(const GeomSeg& a, const GeomSeg& b);

// The sweep's state that the meeting test reads.
struct SasIntContext {
    double cx = 0.0, cy = 0.0; // the current exact point
    SYS_Point current;         // the current event point
    bool multi = true;         // several operands: the order value decides overlaps
    int order = 0;             // the operand order value of the pair
    int singleOrder = 0;       // the first operands' order value (single mode)
};

// One point to record: the pair meets at (x, y); lowerIsP says which piece is passed as the lower.
struct SasIntRecord {
    double x = 0.0, y = 0.0;
    bool lowerIsP = true;
};

// The meeting test of two Y neighbours: p is the piece of higher kind (of two arcs the smaller),
// orientation +1 when p lies below q on the line, -1 above; pNew and qNew mark pieces placed at
// the current point. Writes up to two records, answers their number.
GEODRA_API int SasSysInt2(int orientation, const GeomSeg& p, const GeomSeg& q, bool pNew, bool qNew,
                          const SasIntContext& ctx, SAS_Low_Cross& calc, SasIntRecord out[2]);
