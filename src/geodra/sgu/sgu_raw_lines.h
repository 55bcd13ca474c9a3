#pragma once
// The lines the union of a raw offset outline's straight pieces lie on, for moving the union's
// crossings onto exact ones: first the exact offsets of the chain's straight elements (the raw
// outline's ends of them are rounded to whole units, and along a shallow crossing half a unit
// across a line moves the crossing by many), then the raw outline's other straight pieces (joins,
// connectors through a corner), whose ends are exact.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"
#include "geodra/sgu/sgu_expand.h"

namespace sguexp {

// A piece's curve: a circle, or a line through a point along a direction.
struct Curve {
    bool arc;
    double cx, cy, r;      // circle
    double ax, ay, dx, dy; // line: point and direction
};

class GEODRA_API RawLines {
public:
    RawLines(const SasGeom& raw, const std::vector<SGU_Expand::Elem>& chain, std::initializer_list<int32_t> distances);

    // The raw outline has a corner at p.
    bool isCorner(const SYS_Point& p) const;

    // The line that the union's piece a -> b lies on: of those both ends lie within 2 units of
    // (the piece within the exact offset's extent, or overlapping the raw piece), the nearest
    // exact one, else the nearest raw one, the last of equals; 0 when there is none (a bit of
    // chord where two arcs of one circle overlap). Asks only the lines near the piece.
    int lineOf(const SYS_Point& a, const SYS_Point& b, Curve* line) const;
    // The same answer from every line (the tests' oracle for the grid).
    int lineOfAll(const SYS_Point& a, const SYS_Point& b, Curve* line) const;

private:
    struct Line {
        double px, py, dx, dy;
        double len; // kept: a line is asked by every corner near it
        double x0, y0, x1, y1;
    };
    static Line boxed(double px, double py, double dx, double dy, double len);
    static Line rawLine(const SYS_Point& a, const SYS_Point& b);
    static int64_t key(const SYS_Point& p) { return (int64_t(p.x) << 32) ^ int64_t(uint32_t(p.y)); }

    int32_t cellX(double x) const;
    int32_t cellY(double y) const;
    void buildGrid();
    const std::vector<uint32_t>* nearLines(const SYS_Point& a, const SYS_Point& b) const;
    int pickFrom(const SYS_Point& a, const SYS_Point& b, const std::vector<uint32_t>* near, Curve* line) const;

    std::vector<Line> lines_;
    size_t exact_ = 0;             // lines_[0, exact_) are the exact offsets
    std::vector<int64_t> corners_; // sorted keys
    // The grid of the lines (empty when there are few): cell c holds inCell_[start_[c], start_[c+1]).
    double gx0_ = 0, gy0_ = 0, cell_ = 1;
    int32_t cols_ = 0, rows_ = 0;
    std::vector<uint32_t> start_, inCell_, wide_;
    // A query's scratch: the lines it found, and which it has (stamp_ marks this query's).
    mutable std::vector<uint32_t> near_, seen_;
    mutable uint32_t stamp_ = 0;
};

} // namespace sguexp
