// Crossings and containment of outlines.
//
// Glossary: a ring is the closed sequence of an outline's points, the last joining the first; the
// even-odd rule counts the edges that a ray from the point to the right crosses, each edge taken
// half-open in y so a vertex on the ray counts once. All tests are exact in 128-bit integers.
#include <algorithm>
#include <vector>

#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/geom_ring_index.h"
#include "model/internal/geom_exact.h"
#include "model/vertex.h"

using geom_exact::Wide;

namespace {

bool onEdge(GeomPoint a, GeomPoint b, int32_t x, int32_t y)
{
    if (geom_exact::turn(a, b, GeomPoint{x, y}) != 0)
        return false;
    return Geom_Between(a.x, b.x, x) && Geom_Between(a.y, b.y, y);
}

std::vector<GeomPoint> pointsOf(const SList* list)
{
    std::vector<GeomPoint> points;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        points.push_back(GeomPoint{v->x, v->y});
    return points;
}

GeomPoint firstPoint(const SList* list) { return Vtx_GetPoint(Vtx_First(list)); }

// What the edge from a to b is to the even-odd test of the point: the point lies on it, it crosses
// the ray to the right of the point, or neither.
enum class EdgeStep { kNone, kCrossRight, kOn };
EdgeStep edgeStep(GeomPoint a, GeomPoint b, int32_t x, int32_t y)
{
    if (onEdge(a, b, x, y))
        return EdgeStep::kOn;
    if ((a.y > y) == (b.y > y))
        return EdgeStep::kNone;
    // The edge crosses the horizontal through the point; it lies right of the point when
    // x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), decided without division.
    const Wide t = Wide{int64_t{b.x} - a.x} * (int64_t{y} - a.y) - Wide{int64_t{x} - a.x} * (int64_t{b.y} - a.y);
    return (b.y > a.y ? t > 0 : t < 0) ? EdgeStep::kCrossRight : EdgeStep::kNone;
}

// How many segments of the path the segment from a1 to a2 crosses, counted up to `limit`.
int segmentCrossings(GeomPoint a1, GeomPoint a2, const SList* path, int limit)
{
    const Box segA = Geom_MakeBox(a1, a2);
    int count = 0;
    for (const Vertex* b = Vtx_First(path); b && Vtx_Next(b) && count < limit; b = Vtx_Next(b)) {
        GeomPoint b1 = {b->x, b->y}, b2 = {b->next->x, b->next->y};
        if (Geom_BoxesOverlap(Geom_MakeBox(b1, b2), segA) && Geom_SegmentsCrossEq(a1, a2, b1, b2))
            ++count;
    }
    return count;
}

} // namespace

bool geom_exact::pointInRing(const GeomPoint* points, int count, int32_t x, int32_t y)
{
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const EdgeStep step = edgeStep(points[i], points[(i + 1) % count], x, y);
        if (step == EdgeStep::kOn)
            return true;
        inside = inside != (step == EdgeStep::kCrossRight);
    }
    return inside;
}

int Geom_PointInPolygon(int32_t x, int32_t y, const SList* outline)
{
    std::vector<GeomPoint> ring = pointsOf(outline);
    if (ring.empty())
        return 0;
    return geom_exact::pointInRing(ring.data(), static_cast<int>(ring.size()), x, y) ? 1 : 0;
}

int Geom_CountPathCrossings(const SList* pathA, const SList* pathB, Box box, int limit)
{
    int count = 0;
    for (const Vertex* a = Vtx_First(pathA); a && Vtx_Next(a) && count < limit; a = Vtx_Next(a)) {
        GeomPoint a1 = {a->x, a->y}, a2 = {a->next->x, a->next->y};
        if (Geom_BoxesOverlap(Geom_MakeBox(a1, a2), box))
            count += segmentCrossings(a1, a2, pathB, limit - count);
    }
    return count;
}

int Geom_PathsCross(const SList* pathA, const SList* pathB, Box, Box boxB)
{
    // Only the segments of A that reach B's box, and of B those that reach theirs, can cross:
    // gathered once, so two outlines that barely overlap cost their lengths, not their product.
    auto within = [](const SList* path, Box box) {
        std::vector<std::pair<GeomPoint, GeomPoint>> out;
        for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
            const GeomPoint p1{v->x, v->y}, p2{v->next->x, v->next->y};
            if (Geom_BoxesOverlap(Geom_MakeBox(p1, p2), box))
                out.emplace_back(p1, p2);
        }
        return out;
    };
    const auto a = within(pathA, boxB);
    if (a.empty())
        return 0;
    Box reach = Geom_MakeBox(a.front().first, a.front().second);
    for (const auto& [a1, a2] : a) {
        const Box seg = Geom_MakeBox(a1, a2);
        reach = Box{std::min(reach.xmin, seg.xmin), std::max(reach.ymax, seg.ymax), std::max(reach.xmax, seg.xmax),
                    std::min(reach.ymin, seg.ymin)};
    }
    const auto b = within(pathB, reach);
    for (const auto& [a1, a2] : a) {
        const Box segA = Geom_MakeBox(a1, a2);
        for (const auto& [b1, b2] : b)
            if (Geom_BoxesOverlap(Geom_MakeBox(b1, b2), segA) && Geom_SegmentsCrossEq(a1, a2, b1, b2))
                return 1;
    }
    return 0;
}

int Geom_PolygonRelation(const SList* polygonA, const SList* polygonB, Box boxA, Box boxB)
{
    if (!Geom_BoxInBox(boxA, boxB) || !Vtx_First(polygonA) || !Vtx_First(polygonB))
        return 0;
    GeomPoint b0 = firstPoint(polygonB);
    if (Geom_PointInPolygon(b0.x, b0.y, polygonA))
        return Geom_PathsCross(polygonA, polygonB, boxA, boxB) ? 0 : 2;
    GeomPoint a0 = firstPoint(polygonA);
    if (Geom_PointInPolygon(a0.x, a0.y, polygonB))
        return Geom_PathsCross(polygonA, polygonB, boxA, boxB) ? 0 : 1;
    return 0;
}

// The bands: about one for every two edges, fewer while the edges would be filed more than eight
// times over in all (long edges span many bands: a comb of them would fill the table otherwise).
GeomRingIndex::GeomRingIndex(const SList* outline) : points_(pointsOf(outline))
{
    const size_t n = points_.size();
    if (n == 0)
        return;
    const auto [low, high] = std::minmax_element(points_.begin(), points_.end(),
                                                 [](GeomPoint a, GeomPoint b) { return a.y < b.y; });
    ymin_ = low->y;
    ymax_ = high->y;
    const int64_t height = int64_t{ymax_} - ymin_ + 1;
    const auto span = [&](size_t i, int64_t h) {
        const int32_t a = points_[i].y, b = points_[(i + 1) % n].y;
        return (int64_t{std::max(a, b)} - ymin_) / h - (int64_t{std::min(a, b)} - ymin_) / h + 1;
    };
    int64_t bands = std::max<int64_t>(1, std::min<int64_t>(static_cast<int64_t>(n / 2), height));
    for (;; bands = (bands + 1) / 2) {
        bandHeight_ = (height + bands - 1) / bands;
        int64_t filed = 0;
        for (size_t i = 0; i < n; ++i)
            filed += span(i, bandHeight_);
        if (filed <= 8 * static_cast<int64_t>(n) || bands == 1)
            break;
    }
    const auto count = static_cast<size_t>(bandOf(ymax_) + 1);
    starts_.assign(count + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = points_[i].y, b = points_[(i + 1) % n].y;
        for (int64_t k = bandOf(std::min(a, b)); k <= bandOf(std::max(a, b)); ++k)
            ++starts_[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 0; k < count; ++k)
        starts_[k + 1] += starts_[k];
    edges_.resize(starts_[count]);
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = points_[i].y, b = points_[(i + 1) % n].y;
        for (int64_t k = bandOf(std::min(a, b)); k <= bandOf(std::max(a, b)); ++k)
            edges_[next[static_cast<size_t>(k)]++] = static_cast<uint32_t>(i);
    }
}

// An edge that can answer for the point spans the point's y, so it is filed in the point's band.
bool GeomRingIndex::contains(int32_t x, int32_t y) const
{
    if (points_.empty() || y < ymin_ || y > ymax_)
        return false;
    const size_t n = points_.size();
    bool inside = false;
    const int64_t band = bandOf(y);
    for (const uint32_t* e = bandBegin(band); e != bandEnd(band); ++e) {
        const EdgeStep step = edgeStep(points_[*e], points_[(*e + 1) % n], x, y);
        if (step == EdgeStep::kOn)
            return true;
        inside = inside != (step == EdgeStep::kCrossRight);
    }
    return inside;
}

// The outline's segments (the closing edge from the last point to the first is none) that meet the
// path's box lie in the bands of its y range; an edge filed in two of them is only asked twice.
bool GeomRingIndex::crosses(const SList* path, Box pathBox) const
{
    const int32_t low = std::max(ymin_, pathBox.ymin), high = std::min(ymax_, pathBox.ymax);
    if (points_.empty() || low > high)
        return false;
    const size_t last = points_.size() - 1;
    for (int64_t band = bandOf(low); band <= bandOf(high); ++band)
        for (const uint32_t* e = bandBegin(band); e != bandEnd(band); ++e) {
            if (*e == last)
                continue;
            const GeomPoint a1 = points_[*e], a2 = points_[*e + 1];
            if (Geom_BoxesOverlap(Geom_MakeBox(a1, a2), pathBox) && segmentCrossings(a1, a2, path, 1) > 0)
                return true;
        }
    return false;
}
