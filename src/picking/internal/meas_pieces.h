#pragma once
// The pieces the exact measure works on, shared by the measure and its prepared shapes. Private
// to the picking module.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geom_box.h"
#include "model/geom_ring_index.h"
#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

struct Item;
struct MeasDesc;

namespace meas_pieces {

enum PieceKind : uint8_t {
    kPiecePoint = 0,
    kPieceSegment = 1,
    kPieceArc = 2,
};

struct Piece {
    PieceKind kind;
    GeomPoint a; // the point; a segment's first end; an arc's start
    GeomPoint b; // a segment's second end; an arc's end
    GeomPoint c; // an arc's centre
};

enum AreaKind : uint8_t {
    kAreaNone = 0,
    kAreaBox = 1,
    kAreaPolygon = 2,
    kAreaAperture = 3,
};

struct GeomFree {
    void operator()(PEGeomRec* g) const { KyvexPE_DeleteGeom(g); }
};

struct Shape {
    std::vector<Piece> pieces;
    int32_t half = 0;
    GeomPoint ref{};
    AreaKind area = kAreaNone;
    Box box{};
    const Item* polygon = nullptr;
    PEGeom flash = nullptr;                  // an aperture's area at the origin, placed at `at`
    std::unique_ptr<PEGeomRec, GeomFree> merged; // the fold of an aperture that needed one
    GeomPoint at{};
    // A prepared polygon's outline and its voids' outlines, banded: the same answers as the
    // polygon's own point tests, without walking every edge.
    const std::vector<GeomRingIndex>* rings = nullptr;
};

// False for a class without centre geometry here.
bool shapeOf(const MeasDesc& d, Shape* s);

// A box round a piece (an arc's whole circle), in 64 bits: the gap between two such boxes is a
// lower bound of the pieces' distance.
struct PieceBox {
    int64_t xmin, ymin, xmax, ymax;
};

inline PieceBox boxOf(const Piece& p)
{
    if (p.kind == kPieceArc) {
        const int64_t r = Geom_Distance(p.c.x, p.c.y, p.a.x, p.a.y) + 1;
        return PieceBox{p.c.x - r, p.c.y - r, p.c.x + r, p.c.y + r};
    }
    const GeomPoint b = p.kind == kPieceSegment ? p.b : p.a;
    return PieceBox{std::min<int64_t>(p.a.x, b.x), std::min<int64_t>(p.a.y, b.y), std::max<int64_t>(p.a.x, b.x),
                    std::max<int64_t>(p.a.y, b.y)};
}

inline PieceBox unite(PieceBox a, const PieceBox& b)
{
    return PieceBox{std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax),
                    std::max(a.ymax, b.ymax)};
}

// The larger of the gaps along x and along y (0 when the boxes meet): never more than the
// Euclidean distance of anything in one box to anything in the other.
inline int64_t boxGap(const PieceBox& a, const PieceBox& b)
{
    const int64_t dx = std::max<int64_t>({0, a.xmin - b.xmax, b.xmin - a.xmax});
    const int64_t dy = std::max<int64_t>({0, a.ymin - b.ymax, b.ymin - a.ymax});
    return std::max(dx, dy);
}

// The pieces' boxes filed in a grid of square cells, each piece in every cell its box meets.
class PieceGrid {
public:
    explicit PieceGrid(const std::vector<PieceBox>& boxes);
    // In ascending order, without repeats, every piece whose box may lie within `reach` of the
    // box (all of them when the reach spans the grid); a piece left out lies farther than that.
    void near(const PieceBox& box, int64_t reach, std::vector<uint32_t>* out) const;
    // The reach at which near() first finds a piece: a cell's side, doubled until one is met.
    int64_t firstReach(const PieceBox& box) const;

private:
    size_t count_ = 0;
    PieceBox all_{};
    int64_t cell_ = 1;
    int64_t nx_ = 1, ny_ = 1;
    std::vector<uint32_t> starts_; // per cell, where its pieces start in pieces_; one more at the end
    std::vector<uint32_t> pieces_;
    // near()'s scratch (the grid is asked on one thread): by piece the number of the query that
    // found it last, so that a piece filed in several cells is taken once.
    mutable std::vector<uint32_t> found_;
    mutable uint32_t query_ = 0;
};

} // namespace meas_pieces

// A descriptor's pieces made once, with their boxes, grid and rings, for many measures against it.
struct MeasPrepared {
    const Item* item = nullptr; // what it was made of: a prepared shape answers for that descriptor only
    int32_t width = 0;
    meas_pieces::Shape shape;
    std::vector<meas_pieces::PieceBox> boxes;
    meas_pieces::PieceBox all{};
    std::unique_ptr<meas_pieces::PieceGrid> grid;
    std::vector<GeomRingIndex> rings;
};
