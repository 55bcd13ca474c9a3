#pragma once
// Plane geometry of straight segments and true arcs, the kernel of the exact reads and queries.
//
// Predicates on integer points are exact: orientations and angular order in 128-bit integers.
// Points that the predicates cannot place exactly (arc crossings, nearest points on arcs) are
// computed in doubles. An arc's curve is the circle (c, r) between the directions of its start
// and end; its end points may lie a little off that circle, as integer points do.
#include <cmath>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_rec.h"

namespace kpe {

struct DPt {
    double x;
    double y;
};

// Length of (dx, dy). Differences of coordinates are far too small for the squares to overflow
// or underflow, so this needs none of the scaling of std::hypot, a library call several times
// slower.
inline double length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// Sign of the turn a -> b -> c: 1 left (counter-clockwise), -1 right, 0 collinear.
int orient(cs_POINTREC a, cs_POINTREC b, cs_POINTREC c);
// True when the direction (dx, dy) from the arc's centre lies within its sweep (ends included).
bool dirInArc(const Seg& arc, int64_t dx, int64_t dy);
bool dirInArc(const Seg& arc, double dx, double dy);
// The outline segments of one geometry (lists not descended): the scan's view.
void outline(const PEGeomRec* g, std::vector<Seg>& out);
// The boundary of a stroked arc's area (ends round or flat).
void strokedArcBoundary(const PEArcRec& a, std::vector<Seg>& out);
// Distance from p to the arc's centre line (true arc).
double distToSeg(const Seg& s, DPt p, DPt* nearest);
// True when p lies exactly on a straight segment or within half a unit of an arc.
bool onSeg(const Seg& s, cs_POINTREC p);
// Winding number of a closed chain about a point that is not on it.
int winding(const std::vector<Seg>& chain, cs_POINTREC p);
// Points where two segments meet, at most four, each once (crossings, ends lying on the other
// segment; a shared stretch gives its ends).
int meetSegs(const Seg& a, const Seg& b, DPt out[4]);
// Parameter of a point along a segment, for ordering points met along it.
double paramOnSeg(const Seg& s, DPt p);
// Least distance between two segments and the nearest points.
double segSegDistance(const Seg& a, const Seg& b, DPt& pa, DPt& pb);

struct Box64 {
    int64_t x0;
    int64_t y0;
    int64_t x1;
    int64_t y1;

    bool overlaps(const Box64& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};
Box64 segBox(const Seg& s);
// Exact extents of a geometry (lists descended, stroke widths included); x0 > x1 when empty.
Box64 extents(const PEGeomRec* g);

} // namespace kpe
