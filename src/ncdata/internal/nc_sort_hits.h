#pragma once
// The drill walk's search for the cheapest remaining hit: the hit of least sort cost from a
// position, strictly below the walk's bound, the earliest (in list order) on a tie.
//
// Two searches give the same answer: the scan of every remaining hit (the rule itself, quadratic
// over a walk) and a k-d tree over the hits with a count of remaining hits per node, searched
// branch and bound. The bound of a node is the least cost any point of its box could have: along
// the band axis the cost falls towards the current position, rises up to the band's edge and
// falls again beyond it, so its least value over a box lies at the band offset nearest 0 or at the
// largest one; the narrowed, truncated distance is allowed for with a margin. A node is left only
// when its bound exceeds the best cost found, so ties are still settled by list order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geom_types.h"
#include "ncdata/nc_sort.h"

enum class NcHitSearchKind { Scan, Tree };

class NcHitSearch {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    NcHitSearch(std::vector<GeomPoint> hits, NcHitSearchKind kind);
    // The cheapest remaining hit from `from` (its cost in *cost), kNone when none costs less than
    // kNcSortBound.
    size_t cheapest(const NcSortParams& params, GeomPoint from, int64_t* cost) const;
    void take(size_t hit);
    size_t remaining() const { return remaining_; }

private:
    struct Node {
        int32_t x0, y0, x1, y1; // the box of the node's hits
        uint32_t begin, end;    // its hits in order_
        int32_t low = -1, high = -1;
        int32_t parent = -1;
        uint32_t alive = 0;
    };
    struct Best {
        int64_t cost = kNcSortBound;
        size_t hit = kNone;
    };

    int32_t build(uint32_t begin, uint32_t end, int32_t parent);
    void offer(const NcSortParams& params, GeomPoint from, size_t hit, Best& best) const;
    void search(const NcSortParams& params, GeomPoint from, int32_t node, Best& best) const;
    double lowerBound(const NcSortParams& params, GeomPoint from, const Node& n) const;

    std::vector<GeomPoint> hits_;
    std::vector<uint8_t> taken_;
    std::vector<uint32_t> order_;   // hit indices, grouped by leaf
    std::vector<int32_t> leafOf_;   // per hit its leaf
    std::vector<Node> nodes_;
    NcHitSearchKind kind_;
    size_t remaining_;
};

struct Layer;
struct Workspace;

// The plain drill sort with the given hit search (tests and the benchmark compare the two).
void NcEd_SortDrillElementsBy(Workspace* w, Layer* layer, int32_t startX, int32_t startY, int method,
                              int32_t scanWidth, NcHitSearchKind search);
// The mill sort with the given search over the elements' entry points.
void NcEd_SortMillElementsBy(Workspace* w, Layer* layer, int32_t startX, int32_t startY, NcHitSearchKind search);
