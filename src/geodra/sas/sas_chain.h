#pragma once
// X-monotone chains of a geometry, walked piece by piece.
//
// Chain: a run of consecutive steps of a polygon's corners (forward through the stored order,
//   direction +1, or backward, -1) along which the corners only grow in (x, then y) order; it
//   starts at a local minimum of the corner sequence (or at the first corner when the polygon
//   leaves it upward, or at the last when it arrives there downward) and ends where the order
//   turns. Repeated corners are passed over. A circle has two chains, its lower half forward and
//   its upper half backward, each one piece.
// Mono arcs: before chains are taken, every arc is cut at its circle's leftmost and rightmost
//   points (corners inserted, the arc kept on each part), so that each step is one piece.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

struct GEODRA_API SasChainStart {
    int32_t corner = 0;
    int16_t direction = 1;
    bool operator==(const SasChainStart& o) const { return corner == o.corner && direction == o.direction; }
};

// Removes corners that add nothing: a corner repeating the next one, and a corner inside a
// vertical or horizontal run that goes on in the same direction (no arc on either step). Spikes
// that turn back are kept: they are part of the outline. Answers the corners removed.
GEODRA_API int SasDropRedundantCorners(SasGeom& geom);
// Cuts every arc at its circle's leftmost and rightmost points. Answers the corners inserted.
GEODRA_API int SasMakeMonoArcs(SasGeom& geom);
// The chain starts of a polygon whose arcs are monotone, in corner order; a circle's two halves.
GEODRA_API std::vector<SasChainStart> SasChainStarts(const SasGeom& geom);

// A walk along one chain. The geometry must outlive the walk.
class GEODRA_API SasChain {
public:
    // Builds the first piece of the chain from the corner: 1, or 0 when no piece leaves it (the
    // chain is empty there) or the corner is out of range.
    int SetItem(const SasGeom* geom, int32_t corner, int16_t direction);
    // Steps to the next piece of the chain; 0 when the chain ends (the piece stays as it was).
    int GetNextRight();
    // Steps back to the piece before; 0 at the chain's start.
    int GetPrevLeft();
    // Moves along the chain to the piece covering x: the first whose right end lies beyond x, or
    // the last piece when x lies at or beyond the chain's end (the first before its start).
    int GoToX(int32_t x);
    int GoToPnt(const SYS_Point& p) { return GoToX(p.x); }
    // 1 when another piece follows the current one (the next step, repeats passed over, goes on
    // rightwards), else 0.
    int IsRight() const;
    const GeomSeg& Piece() const { return piece_; }
    // The corner the current piece starts from (in walking order).
    int32_t Corner() const { return from_; }

private:
    // The corner after c in walking order, repeated corners passed over; -1 at the end.
    int32_t after(int32_t c) const;
    int32_t before(int32_t c) const;
    bool continues(int32_t from, int32_t to) const;
    void build(int32_t from, int32_t to);

    const SasGeom* geom_ = nullptr;
    int16_t dir_ = 1;
    int32_t start_ = 0;
    int32_t from_ = -1;
    bool circleDone_ = false;
    GeomSeg piece_;
};
