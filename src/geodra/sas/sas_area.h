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
// rounded to the nearest one (halves up, wherever the shapes lie), so a result may differ from
// the exact figure by half a unit along the edges that meet there.
//
// Arcs stay arcs: an arc (or circle) is swept as chords no further than kChordSag units from it,
// each chord knowing its circle, and the result's runs of chords of one circle become one arc
// corner again, with the input's centre and radius. Arc ends made by a crossing lie within
// kChordSag units of their circle.
#include <cstdint>
#include <deque>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_seg.h"

struct GEODRA_API SasAreaStats {
    int64_t inputEdges = 0;
    int64_t edges = 0;       // after cutting and merging
    int64_t crossings = 0;   // proper crossings rounded
    int64_t clearRuns = 0;   // standing runs the cut took as clear of everything (judged against nothing)
    int64_t passes = 0;      // cutting passes (one: snap rounding leaves nothing to cut again)
    int64_t unresolved = 0;  // edges found still crossing after the cut (a defect; never expected)
    int64_t open = 0;        // boundary pieces that did not close into a contour (a defect)
};

namespace sasarea {
struct Edge;
struct Coverage;
struct InsideRule;
template <class T> struct BigAlloc;
}

// One piece of the cut input with the coverage of three operands (AreaData::CoverPieces). The
// steps and coverage of the second and third operand are 16-bit counts.
struct GEODRA_API SasPiece {
    SYS_Point from, to; // from before to: by x, then y
    // A chord of the circle about centre when radius != 0; radius > 0 when the circle runs
    // counter-clockwise from `from` to `to`.
    SYS_Point centre;
    int32_t radius = 0;
    // First, second and third operand: the own steps (the coverage change across the piece
    // upward, leftward across a vertical) and the coverage just above it (left of a vertical).
    int32_t step[3] = {0, 0, 0};
    int32_t above[3] = {0, 0, 0};
    uint8_t extra = 0; // the extra codes of the input along it, or-ed
};

class GEODRA_API AreaData : public SasAreaLists {
public:
    static constexpr int32_t kFilled = 0x80;
    static constexpr int32_t kClockwise = 0x20;
    enum Mode { kIntersect = 0, kSubtract = 1, kXor = 2, kUnite = 3 };
    enum FillRule { kPositive = 0, kNonZero = 1 };

    // Drops every input and the last result.
    void Clear();
    // The operand that AddPolygon feeds: 0 the first, 1 the second, 2 the third (which only
    // CoverPieces counts; the boolean operations leave it out).
    void SetInput(int operand) { operand_ = operand == 2 ? 2 : (operand ? 1 : 0); }
    // The extra code (0 to 7) that the edges added next carry into CoverPieces' pieces.
    void SetExtra(uint8_t code) { extra_ = code; }
    // Adds a polygon's (or a circle's, counter-clockwise) edges to the current operand; side +1
    // keeps its winding, -1 reverses it. An open chain is closed by its last edge back to its first
    // corner. 0 for an arc of radius 0 (a defect; nothing added), else 1.
    int AddPolygon(const SasGeom& polygon, int side = 1);
    // Adds the edges of a chain as it stands (a circle: the whole circle), of no operand: they cut
    // the others and step no coverage. 0 for an arc of radius 0 (nothing added), else 1.
    int AddLine(const SasGeom& chain);
    static constexpr double kChordSag = 2.0;
    // Runs of an arc's chords that nothing else comes near are swept as one edge each (on, the
    // default); off sweeps every chord on its own. The result is the same either way: off is the
    // slow form that the tests and benchmarks hold the runs to.
    void SetChordRuns(bool on) { chordRuns_ = on; }
    // The cutting pass takes the standing runs as clear of every other edge, as their search made
    // them, and judges them against nothing, in cells sized by the input items (on, the default);
    // off judges them like any edge, in cells sized by the edges. The result is the same either
    // way: off is the form the tests hold the cut to.
    void SetRunsStandClear(bool on) { runsClear_ = on; }
    // The threads the cutting pass may use: 0 (the default) as many as the machine and the input
    // are worth; the result is the same on any count.
    void SetThreads(unsigned threads) { threads_ = threads; }
    // Coverage rule: inside where positive (default) or where not zero.
    void SetFillRule(FillRule rule) { rule_ = rule; }
    // With it on, the operations also list the pieces across which one operand's coverage changes
    // sign while the other's is 0 on both sides (Passing(), from the last run): the result lies on
    // both sides of such a piece under the non-zero rule, so no contour holds it, yet it parts a
    // region of negative coverage from one of positive (two shapes' edges on one line over their
    // overlap, where a piece map must keep the line).
    void SetKeepPassing(bool on) { keepPassing_ = on; }
    const std::vector<SasPiece>& Passing() const { return passing_; }

    // The operations answer 1, or 0 when they found a defect (see Stats()); the result is made
    // either way. An empty second operand counts as covering everything for CrossArea, so that
    // CrossArea of a first operand alone is its union.
    int UniteArea() { return UsesDatabase() ? RunOnLists(0) : Run(kUnite); }
    int CrossArea() { return UsesDatabase() ? RunOnLists(0) : Run(kIntersect); }
    int SubtrArea() { return UsesDatabase() ? RunOnLists(1) : Run(kSubtract); }
    int CalculateAreas() { return UsesDatabase() ? RunOnLists(2) : Run(kXor); }

    // The piece map: the input of all three operands and the lines, cut where it meets, every
    // piece with its coverage (sas_area_pieces.cpp). Coinciding pieces become one: their steps
    // added, their extra codes or-ed, an arc while all are chords of one circle the same way round;
    // it stays a piece when its steps come to 0. Answers 1, or 0 when a defect was found (Stats()).
    int CoverPieces(std::vector<SasPiece>& pieces);

    const std::vector<SasGeom>& Result() const { return result_; }
    std::vector<SasGeom> TakeResult() { return std::move(result_); }
    const SasAreaStats& Stats() const { return stats_; }

    // ---- Over database geometry (SasAreaLists, sas_area_lists.h) ----
    // Once a calculator works on database geometry (a database member was called, or a list
    // holds geometry), the four operations above run on its lists in the calculator's modes:
    // UniteArea and CrossArea intersect (the union with the default bases), SubtrArea subtracts,
    // CalculateAreas takes the exclusive-or; the result list receives the polygons. Clear() drops
    // the engine's own input only; ClearLists() is the reset over database geometry.
    using SasAreaLists::AddPolygon;
    using SasAreaLists::SetInput;
    // ---- end of the database part ----

    // The engine's records of circles and standing runs, which the contours read as they stand.
    struct Circle {
        SYS_Point centre;
        int32_t radius; // > 0
    };
    // A run of an arc's chords that nothing else comes near, swept as the one straight edge
    // between its ends (its circle number past the arc table's names it here): the run's chords
    // would be cut nowhere and all bound the same, so the result is the same, while a million
    // shapes with arcs keep a few edges each instead of hundreds of chords.
    struct Stand {
        int32_t arc;    // the circle in the arc table
        int32_t item;   // the input arc
        int32_t k0, k1; // its chords' corners k0 .. k1 (0 its start)
        SYS_Point start; // corner k0
        double angle;    // the angle its chords span
    };

private:
    // A straight edge, or a whole arc (its chords are made when the engine takes its edges: a
    // million shapes with arcs would otherwise hold hundreds of millions of chords here).
    struct InEdge {
        SYS_Point p, q; // an arc's ends: p = q for the whole circle
        int8_t operand;
        int8_t side;  // +-1, 0 for a line's edge
        int8_t sense; // way round the arc from p to q (0 straight)
        uint8_t extra;
        int32_t arc;  // circle, -1 straight
    };
    int Run(Mode mode);
    // Lists the passing pieces (SetKeepPassing) from the covered edges.
    void KeepPassing(const std::vector<sasarea::Edge, sasarea::BigAlloc<sasarea::Edge>>& edges,
                     const sasarea::Coverage& coverage, const sasarea::InsideRule& inside);
    // The input in the engine's canonical form; with `stands`, the runs of chords that nothing
    // comes near become one edge each, listed there. Answers the input items taken when it made
    // standing runs, else 0.
    size_t ToEdges(std::vector<sasarea::Edge, sasarea::BigAlloc<sasarea::Edge>>& edges,
                   std::vector<Stand>* stands = nullptr) const;
    // Corner k of an input arc's chords (k = 0 its start, the chord count its end).
    SYS_Point ChordPoint(const InEdge& in, int k) const;
    int32_t ArcIndex(const SYS_Point& centre, int32_t radius);
    // The corners of an input item's edges, in order: an arc's chords, no further than kChordSag
    // from it (at most 4,096; two corners may repeat), or the straight edge's two ends.
    void EdgePoints(const InEdge& in, std::vector<SYS_Point>& pts) const;
    // The edges the input makes, an arc's chords counted (worked out when asked: an arc's count
    // takes its angles, and the runs of chords never ask).
    int64_t EdgeCount() const;
    static int ChordCount(const SYS_Point& p, const SYS_Point& q, const SYS_Point& centre, double r, int sense);
    // The chords of an arc of that sweep (radians) and radius; `whole` for a whole circle.
    static int ChordsOf(double sweep, double r, bool whole) { return ChordsOfStep(sweep, ChordStep(r), whole); }
    // The angle of a chord no further than kChordSag from the circle of radius r, and the chords
    // of a sweep in steps of it.
    static double ChordStep(double r);
    static int ChordsOfStep(double sweep, double step, bool whole);
    void AddArc(const SYS_Point& p, const SYS_Point& q, const SYS_Point& centre, int32_t radius, int side);
    void AddEdge(const SYS_Point& p, const SYS_Point& q, int side, int sense, int32_t arc);

    std::deque<InEdge> input_; // grows without copying itself: a million shapes' edges are many
    std::vector<Circle> arcs_;
    bool chordRuns_ = true;
    bool runsClear_ = true;
    bool keepPassing_ = false;
    unsigned threads_ = 0;
    std::vector<SasPiece> passing_;
    bool hasSecond_ = false;
    int operand_ = 0;
    uint8_t extra_ = 0;
    FillRule rule_ = kPositive;
    std::vector<SasGeom> result_;
    SasAreaStats stats_;
};

// Twice the signed area of a closed polygon (positive counter-clockwise), arc corners with the
// circular segments they add or take away.
GEODRA_API double SasDoubleArea(const SasGeom& polygon);
