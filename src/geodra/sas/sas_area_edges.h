#pragma once
// The area calculator's working edges (private to the engine).
//
// Glossary. An edge runs between two whole-unit points, stored in canonical order: `a` before `b`
// by x, then y (so a non-vertical edge runs rightwards, a vertical one upwards). Its winding steps
// `wA`, `wB` (first and second operand) tell how the coverage changes across it towards its
// positive side (above a non-vertical edge, left of a vertical one): +1 when the outline that
// gave the edge ran in the canonical direction, -1 against it (a counter-clockwise outline thus
// adds 1 to the coverage of the region it encloses).
//
// The split pass cuts the edges at every crossing, touch and overlap, so that afterwards two edges
// meet at most in common ends; a crossing between whole units is rounded to the nearest one, and
// the pieces moved by rounding are tested again until none crosses.
#include <cstdint>
#include <vector>

#include "platform/kerlib/ker_geom.h"

namespace sasarea {

// `arc` names the circle (the calculator's arc table) whose chord the edge is, -1 for a straight
// edge; `sense` is the way round that circle from a to b (+1 counter-clockwise, -1 clockwise).
struct Edge {
    SYS_Point a, b;
    int32_t wA = 0, wB = 0;
    int32_t arc = -1;
    int32_t sense = 0;
};

inline bool PtLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// The sign of the turn a -> b -> c: +1 left (counter-clockwise), -1 right, 0 on one line (exact).
inline int Orient(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    __int128 v = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

struct SplitStats {
    int64_t passes = 0;
    int64_t crossings = 0;   // proper crossings found (all passes)
    int64_t unresolved = 0;  // pairs still crossing after the last pass (never expected)
};

// Cuts the edges (in place) until no two share more than their ends; merges equal edges (their
// steps added) and drops edges whose steps are both 0.
void SplitEdges(std::vector<Edge>& edges, SplitStats& stats);

// The vertical sweep over edges that do not cross: for every non-vertical edge, when it enters the
// line, the edge directly below it (-1 none); for every vertical edge the non-vertical edge
// directly below its middle just right of it. `below` is by edge index; `order` lists the edges
// in the order the sweep met them, so an edge's neighbour below always comes before it.
void SweepBelow(const std::vector<Edge>& edges, std::vector<int32_t>& below, std::vector<int32_t>& order);

} // namespace sasarea
