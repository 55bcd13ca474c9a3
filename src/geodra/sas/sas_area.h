#pragma once
// The boolean area calculator: unite, intersect, subtract and exclusive-or of areas bounded by
// polygons, exact in whole database units.
//
// Glossary. Geometry is added to one of two operands (first, second). Each closed polygon adds
// its winding to its operand's coverage: a counter-clockwise outline added with side +1 covers
// what it encloses once, a clockwise void inside it takes that away again. A point lies inside an
// operand where its coverage is positive. The result is a list of polygons: each outline
// (counter-clockwise, flags kFilled) followed by its voids (clockwise, kFilled | kClockwise),
// every polygon closed (its last corner repeats its first). Outlines never cross; two contours
// may touch at a corner. Corners are whole units: a crossing of two input edges between units is
// rounded to the nearest one, so a result may differ from the exact figure by half a unit along
// the edges that meet there.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

struct GEODRA_API SasAreaStats {
    int64_t inputEdges = 0;
    int64_t edges = 0;       // after cutting and merging
    int64_t crossings = 0;   // proper crossings rounded
    int64_t passes = 0;      // cutting passes
    int64_t unresolved = 0;  // crossings still left after the last pass (a defect; never expected)
    int64_t open = 0;        // boundary pieces that did not close into a contour (a defect)
};

class GEODRA_API AreaData {
public:
    static constexpr int32_t kFilled = 0x80;
    static constexpr int32_t kClockwise = 0x20;
    enum Mode { kIntersect = 0, kSubtract = 1, kXor = 2, kUnite = 3 };
    enum FillRule { kPositive = 0, kNonZero = 1 };

    // Drops every input and the last result.
    void Clear();
    // The operand that AddPolygon feeds: 0 the first, 1 the second.
    void SetInput(int operand) { operand_ = operand ? 1 : 0; }
    // Adds a polygon's edges to the current operand; side +1 keeps its winding, -1 reverses it.
    // Arcs are not taken yet: a polygon with an arc corner or a circle is refused (0). An open
    // chain is closed by its last edge back to its first corner. Answers 1.
    int AddPolygon(const SasGeom& polygon, int side = 1);
    // Coverage rule: inside where positive (default) or where not zero.
    void SetFillRule(FillRule rule) { rule_ = rule; }

    // The operations answer 1, or 0 when they found a defect (see Stats()); the result is made
    // either way. An empty second operand counts as covering everything for CrossArea, so that
    // CrossArea of a first operand alone is its union.
    int UniteArea() { return Run(kUnite); }
    int CrossArea() { return Run(kIntersect); }
    int SubtrArea() { return Run(kSubtract); }
    int CalculateAreas() { return Run(kXor); }

    const std::vector<SasGeom>& Result() const { return result_; }
    std::vector<SasGeom> TakeResult() { return std::move(result_); }
    const SasAreaStats& Stats() const { return stats_; }

private:
    struct InEdge {
        SYS_Point p, q;
        int8_t operand;
        int8_t side;
    };
    int Run(Mode mode);

    std::vector<InEdge> input_;
    bool hasSecond_ = false;
    int operand_ = 0;
    FillRule rule_ = kPositive;
    std::vector<SasGeom> result_;
    SasAreaStats stats_;
};

// Twice the signed area of a closed polygon of straight edges (positive counter-clockwise).
GEODRA_API double SasDoubleArea(const SasGeom& polygon);
