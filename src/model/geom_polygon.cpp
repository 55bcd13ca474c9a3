// Crossings and containment of outlines.
//
// Glossary: a ring is the closed sequence of an outline's points, the last joining the first; the
// even-odd rule counts the edges that a ray from the point to the right crosses, each edge taken
// half-open in y so a vertex on the ray counts once. All tests are exact in 128-bit integers.
#include <vector>

#include "model/geom_box.h"
#include "model/geom_intersect.h"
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

} // namespace

bool geom_exact::pointInRing(const GeomPoint* points, int count, int32_t x, int32_t y)
{
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        GeomPoint a = points[i];
        GeomPoint b = points[(i + 1) % count];
        if (onEdge(a, b, x, y))
            return true;
        if ((a.y > y) == (b.y > y))
            continue;
        // The edge crosses the horizontal through the point; it lies right of the point when
        // x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), decided without division.
        Wide t = Wide{int64_t{b.x} - a.x} * (int64_t{y} - a.y) - Wide{int64_t{x} - a.x} * (int64_t{b.y} - a.y);
        if (b.y > a.y ? t > 0 : t < 0)
            inside = !inside;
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
        Box segA = Geom_MakeBox(a1, a2);
        if (!Geom_BoxesOverlap(segA, box))
            continue;
        for (const Vertex* b = Vtx_First(pathB); b && Vtx_Next(b) && count < limit; b = Vtx_Next(b)) {
            GeomPoint b1 = {b->x, b->y}, b2 = {b->next->x, b->next->y};
            if (Geom_BoxesOverlap(Geom_MakeBox(b1, b2), segA) && Geom_SegmentsCrossEq(a1, a2, b1, b2))
                ++count;
        }
    }
    return count;
}

int Geom_PathsCross(const SList* pathA, const SList* pathB, Box, Box boxB)
{
    return Geom_CountPathCrossings(pathA, pathB, boxB, 1) >= 1 ? 1 : 0;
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
