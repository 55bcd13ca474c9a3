// The drill walk's cheapest-hit search: the scan and the k-d tree (see the header).
#include "ncdata/internal/nc_sort_hits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kLeafSize = 8;
// The narrowed distance saturates here; the cost's distance term never exceeds it.
constexpr double kDistanceCap = 2147483647.0;
// Allows for the truncated square root and for rounding in the bound's doubles.
constexpr double kMargin = 4.0;

// The distance from v to the interval [a, b], 0 inside.
double gap(int32_t v, int32_t a, int32_t b)
{
    return v < a ? double(a) - v : v > b ? double(v) - b : 0.0;
}

// The cost of a point at band offset c (current minus candidate along the band axis) and across
// distance `across`, as a real number: the capped distance less the band bonus.
double costAt(double across, double c, double e, bool banded)
{
    const double d = std::min(std::sqrt(across * across + c * c), kDistanceCap);
    if (!banded)
        return d;
    const double b = c > e ? c - e : c < -e ? c + e : 0.0;
    return d - b;
}

} // namespace

NcHitSearch::NcHitSearch(std::vector<GeomPoint> hits, NcHitSearchKind kind)
    : hits_(std::move(hits)), taken_(hits_.size(), 0), kind_(kind), remaining_(hits_.size())
{
    if (kind_ != NcHitSearchKind::Tree || hits_.empty())
        return;
    order_.resize(hits_.size());
    for (uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    leafOf_.assign(hits_.size(), -1);
    nodes_.reserve(2 * hits_.size() / kLeafSize + 2);
    build(0, static_cast<uint32_t>(order_.size()), -1);
}

int32_t NcHitSearch::build(uint32_t begin, uint32_t end, int32_t parent)
{
    Node n {hits_[order_[begin]].x, hits_[order_[begin]].y, hits_[order_[begin]].x, hits_[order_[begin]].y,
            begin, end};
    for (uint32_t i = begin; i < end; ++i) {
        const GeomPoint p = hits_[order_[i]];
        n.x0 = std::min(n.x0, p.x);
        n.y0 = std::min(n.y0, p.y);
        n.x1 = std::max(n.x1, p.x);
        n.y1 = std::max(n.y1, p.y);
    }
    n.parent = parent;
    n.alive = end - begin;
    const auto self = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(n);
    if (end - begin <= kLeafSize) {
        for (uint32_t i = begin; i < end; ++i)
            leafOf_[order_[i]] = self;
        return self;
    }
    // Split the longer side at the median.
    const bool alongX = int64_t {n.x1} - n.x0 >= int64_t {n.y1} - n.y0;
    const uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end, [&](uint32_t a, uint32_t b) {
        return alongX ? hits_[a].x < hits_[b].x : hits_[a].y < hits_[b].y;
    });
    const int32_t low = build(begin, mid, self);
    const int32_t high = build(mid, end, self);
    nodes_[self].low = low;
    nodes_[self].high = high;
    return self;
}

void NcHitSearch::take(size_t hit)
{
    if (hit >= hits_.size() || taken_[hit])
        return;
    taken_[hit] = 1;
    --remaining_;
    if (kind_ == NcHitSearchKind::Tree)
        for (int32_t n = leafOf_[hit]; n >= 0; n = nodes_[n].parent)
            --nodes_[n].alive;
}

void NcHitSearch::offer(const NcSortParams& params, GeomPoint from, size_t hit, Best& best) const
{
    const int64_t cost = NcEd_SortCost(params, from.x, from.y, hits_[hit].x, hits_[hit].y);
    if (cost < best.cost || (cost == best.cost && best.hit != kNone && hit < best.hit)) {
        best.cost = cost;
        best.hit = hit;
    }
}

double NcHitSearch::lowerBound(const NcSortParams& params, GeomPoint from, const Node& n) const
{
    const bool banded = params.method == kNcSortScanX || params.method == kNcSortScanY;
    const bool bandAlongY = params.method != kNcSortScanY; // scan X bands by y
    const double across = bandAlongY ? gap(from.x, n.x0, n.x1) : gap(from.y, n.y0, n.y1);
    const double v = bandAlongY ? from.y : from.x;
    // Band offsets c = v - candidate over the box: from v - high to v - low.
    const double cLow = v - (bandAlongY ? n.y1 : n.x1);
    const double cHigh = v - (bandAlongY ? n.y0 : n.x0);
    const double nearest = std::clamp(0.0, cLow, cHigh);
    const double e = params.halfBand;
    const double bound = std::min(costAt(across, nearest, e, banded), costAt(across, cHigh, e, banded));
    return bound - kMargin;
}

void NcHitSearch::search(const NcSortParams& params, GeomPoint from, int32_t index, Best& best) const
{
    const Node& n = nodes_[index];
    if (n.alive == 0 || lowerBound(params, from, n) > double(best.cost))
        return;
    if (n.low < 0) {
        for (uint32_t i = n.begin; i < n.end; ++i)
            if (!taken_[order_[i]])
                offer(params, from, order_[i], best);
        return;
    }
    const double low = lowerBound(params, from, nodes_[n.low]);
    const double high = lowerBound(params, from, nodes_[n.high]);
    const int32_t first = low <= high ? n.low : n.high;
    search(params, from, first, best);
    search(params, from, first == n.low ? n.high : n.low, best);
}

size_t NcHitSearch::cheapest(const NcSortParams& params, GeomPoint from, int64_t* cost) const
{
    Best best;
    if (remaining_ == 0)
        return kNone;
    if (kind_ == NcHitSearchKind::Tree) {
        search(params, from, 0, best);
    } else {
        for (size_t i = 0; i < hits_.size(); ++i)
            if (!taken_[i])
                offer(params, from, i, best);
    }
    if (cost)
        *cost = best.cost;
    return best.hit;
}
