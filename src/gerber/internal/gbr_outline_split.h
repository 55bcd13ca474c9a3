#pragma once
// An outline of many vertices as outlines of at most `limit` vertices each that tile it exactly:
// they are cut along diagonals between its own vertices, so every piece keeps the outline's
// points and the pieces together cover it and nothing else. Readers take macro outline
// primitives of a few dozen vertices only (gerbv keeps 102 numbers a primitive: 48 vertices).
#include <cstddef>
#include <vector>

#include "model/geom_types.h"

constexpr size_t kGbrOutlinePieceVertices = 48;

// The ring without its closing point; the pieces likewise. An outline that has no diagonal to cut
// along (it touches or crosses itself) comes back whole, as one piece.
std::vector<std::vector<GeomPoint>> Gbr_SplitOutline(const std::vector<GeomPoint>& ring, size_t limit);

// The loops of a ring that passes a point more than once (a pinch, as unions and cut-ins make):
// the ring cut at every such point into rings that pass each point once, each with whether it
// turns the way the whole ring turns (a lobe) or against it (a hole joined at a point). Loops of
// no area are left out; a ring that passes no point twice is its own one loop.
struct GbrOutlineLoop {
    std::vector<GeomPoint> ring;
    bool lobe;
};
std::vector<GbrOutlineLoop> Gbr_OutlineLoops(const std::vector<GeomPoint>& ring);
