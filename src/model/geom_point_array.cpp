// Distances to outlines given as point arrays: a point to a closed outline, a segment to a chain
// of edges, and two convex outlines placed at their offsets.
#include <algorithm>
#include <vector>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/internal/geom_exact.h"

namespace {

GeomPoint moved(GeomPoint p, int64_t dx, int64_t dy) { return GeomPoint{Geom_Narrow(p.x + dx), Geom_Narrow(p.y + dy)}; }

} // namespace

// Edge i runs from points[i] to points[i + 1], so the array must hold n + 1 points with the last
// repeating the first. The result is negative inside: in a square from 0 to 10 the point (5, 3)
// gives -3 with the nearest point (5, 0).
int32_t Geom_PointPolygonDistance(int32_t px, int32_t py, int n, const GeomPoint* points, GeomPoint* out)
{
    if (!points || n < 1)
        return kGeomFar;
    int32_t best = kGeomFar;
    Box box = kGeomEmptyBox;
    for (int i = 0; i < n; ++i) {
        GeomPoint near = {};
        int32_t d = Geom_PointSegmentDistance(px, py, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1, &near);
        if (d < best) {
            best = d;
            if (out)
                *out = near;
        }
        Geom_BoxAddPoint(&box, points[i]);
    }
    // The box test spares the ring test for points well outside.
    if (Geom_PointInBox(px, py, box) && geom_exact::pointInRing(points, n, px, py))
        return Geom_Narrow(-int64_t{best});
    return best;
}

// The chain has n edges and so n + 1 points; it need not be closed. A null array or n below 1
// gives kGeomFar and zero points.
int32_t Geom_PointsPathSegmentDistance(const GeomPoint* points, int n, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       GeomPoint* out1, GeomPoint* out2)
{
    int32_t best = kGeomFar;
    GeomPoint a = {}, b = {};
    for (int i = 0; points && i < n && best > 0; ++i) {
        // Geom_SegmentsDistance can return 0 without writing its points; the previous pair then
        // stays in place.
        GeomPoint onEdge = a, onSegment = b;
        int32_t d = Geom_SegmentsDistance(points[i], points[i + 1], GeomPoint{x1, y1}, GeomPoint{x2, y2}, &onEdge,
                                          &onSegment);
        if (d < best) {
            best = d;
            a = onEdge;
            b = onSegment;
        }
    }
    if (out1)
        *out1 = a;
    if (out2)
        *out2 = b;
    return best;
}

int32_t Geom_PolygonsDistance(const GeomPoint* a, int countA, GeomPoint offsetA, const GeomPoint* b, int countB,
                              GeomPoint offsetB, GeomPoint* out1, GeomPoint* out2)
{
    if (!a || !b || countA < 1 || countB < 1)
        return kGeomFar;
    // Everything is measured in A's own coordinates, so only B is moved. With offsets (100, 0) and
    // (130, 0), B shifts by 30, and its point (0, 0) is reported as (130, 0).
    int64_t dx = int64_t{offsetB.x} - offsetA.x, dy = int64_t{offsetB.y} - offsetA.y;
    std::vector<GeomPoint> bInA(static_cast<size_t>(countB) + 1);
    // The closing point is copied as well, because the last edge reads it.
    for (int i = 0; i <= countB; ++i)
        bInA[i] = moved(b[i], dx, dy);
    int32_t best = kGeomFar;
    GeomPoint onA = {}, onB = {};
    for (int i = 0; i < countB && best > 0; ++i) {
        GeomPoint pa = {}, pb = {};
        int32_t d = Geom_PointsPathSegmentDistance(a, countA, bInA[i].x, bInA[i].y, bInA[i + 1].x, bInA[i + 1].y, &pa, &pb);
        if (d < best) {
            best = d;
            onA = pa;
            onB = pb;
        }
    }
    // Returns without writing out1 and out2.
    if (best == 0)
        return 0;
    // Edges that stay apart can still belong to nested outlines, so one point of each is tested
    // against the other. The result is then 0, although the points reported are the nearest ones
    // on the two boundaries.
    bool bPointInA = Geom_PointInsideConvex(a, countA, onB.x, onB.y);
    // b is the array as passed in, so A's point has to go back into B's own coordinates first.
    GeomPoint aInB = moved(onA, -dx, -dy);
    bool aPointInB = Geom_PointInsideConvex(b, countB, aInB.x, aInB.y);
    if (out1)
        *out1 = moved(onA, offsetA.x, offsetA.y);
    if (out2)
        *out2 = moved(onB, offsetA.x, offsetA.y);
    return bPointInA || aPointInB ? 0 : best;
}
