#pragma once
// Exact predicates on the edges of a closed point ring (last point == first), for the region
// checks of the photoplot interpreter and the areas of aperture shapes. Edge i runs from ring[i]
// to ring[i + 1]; two edges are neighbours when they follow each other around the ring (the last
// and the first included), and neighbours are never counted as meeting. Coordinates are valid
// design coordinates, so products of differences fit 64 bits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

// Sign of the turn a -> b -> c: 1 left, -1 right, 0 collinear.
int Geom_RingTurn(GeomPoint a, GeomPoint b, GeomPoint c);
// True when the closed segments ab and cd share a point.
bool Geom_RingSegmentsMeet(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d);
// A run of edges rising in (x, y) order, as the chains' test keeps it.
struct GeomRingChain {
    uint32_t from;          // where its points start in the scratch's points, lowest first
    uint32_t edges;
    uint32_t low, high;     // the ring's indices of its lowest and highest points
    int32_t x0, x1, y0, y1; // the chain's box
};

// The buffers of the chains' test, kept by a caller that checks many rings (a reader's areas) so
// that the checks allocate only for a ring larger than all before it.
struct GeomRingScratch {
    std::vector<GeomRingChain> chains;
    std::vector<GeomPoint> points;
};

// True when no two edges of the ring that are not neighbours meet (at least three edges). A ring
// of a few edges has its pairs tested directly; a larger one by its monotone chains, else the
// pairs whose boxes share a cell of a grid over the ring, and is swept when those are many.
// The scratch's buffers are used when given, else the call's own.
bool Geom_RingIsSimple(const std::vector<GeomPoint>& ring, GeomRingScratch* scratch = nullptr);
// The same answer by the ring's chains (runs of edges rising or falling in (x, y) order), walked
// against each other where their boxes meet: 1 simple, 0 not, -1 when they leave it open (a ring
// not closed or of fewer than four edges, a point repeated at once, or chains stacked over one
// another beyond a walk of a few times the ring's edges).
int Geom_RingIsSimpleByChains(const std::vector<GeomPoint>& ring, GeomRingScratch* scratch = nullptr);
// The same answer by the sweep over the edges in x order, whatever the ring's size: O(n log n)
// for n edges whatever their shape.
bool Geom_RingIsSimpleBySweep(const std::vector<GeomPoint>& ring);
// Drops the folds of a closed ring (last point == first): a vertex where the outline runs back
// along the edge it came in on (a zero-area spike, out and back), and a point that repeats the one
// before it; a fold that meets the ring's start is dropped across it, and one that a dropped fold
// leaves behind is dropped too. What the ring encloses by its winding number is the same before
// and after, everywhere off the dropped runs, which enclose nothing. True when something was
// dropped, and *out is then the ring without them, closed again (fewer than four points when
// nothing of it is left); *out is untouched otherwise (most rings have no fold: nothing copied).
bool Geom_RingDropFolds(const std::vector<GeomPoint>& ring, std::vector<GeomPoint>* out);
