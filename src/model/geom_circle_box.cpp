// Circles and arcs against boxes and segments: crossing-point lists and touch tests.
#include <algorithm>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// The radius comes from the start point alone; the end point's own distance from the centre plays
// no part in it.
Box arcBoxOf(GeomPoint centre, GeomPoint start, GeomPoint end)
{
    Box b = {};
    Geom_ArcBox(&b, centre.x, centre.y, Geom_Distance(start.x, start.y, centre.x, centre.y), start, end);
    return b;
}

// std::clamp needs lo <= hi, so callers order the two with std::min and std::max first.
int32_t nearestIn(int32_t lo, int32_t hi, int32_t v) { return std::clamp(v, lo, hi); }

} // namespace

int Geom_SegmentTouchesDisc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r)
{
    if (!Geom_SegmentMeetsBox(x1, y1, x2, y2, Geom_BoxAt(GeomPoint{cx, cy}, r, r)))
        return 0;
    if (Geom_PointInCircle(x1, y1, cx, cy, r) || Geom_PointInCircle(x2, y2, cx, cy, r))
        return 1;
    // The box test has already bounded the sideways offset by r, so a centre level with some part
    // of the segment settles it: x = 3 from y = 0 to 10 touches a disc at (0, 5) with r = 4
    // without any distance being taken.
    if (x1 == x2) {
        int32_t lo = std::min(y1, y2), hi = std::max(y1, y2);
        return cy >= lo && cy <= hi ? 1 : Geom_PointInCircle(x1, nearestIn(lo, hi, cy), cx, cy, r);
    }
    if (y1 == y2) {
        int32_t lo = std::min(x1, x2), hi = std::max(x1, x2);
        return cx >= lo && cx <= hi ? 1 : Geom_PointInCircle(nearestIn(lo, hi, cx), y1, cx, cy, r);
    }
    // A slanted segment needs a distance strictly below r here, while the end-point test above
    // accepts a truncated distance equal to r.
    return Geom_PointSegmentDistance(cx, cy, x1, y1, x2, y2, 1, nullptr) < r ? 1 : 0;
}

SList* Geom_IntersectBoxCircle(Box box, int32_t cx, int32_t cy, int32_t r)
{
    SList* list = Node_NewList();
    if (!Geom_BoxesOverlap(Geom_BoxAt(GeomPoint{cx, cy}, r, r), box))
        return list;
    // Points are collected edge by edge, and a corner belongs to two edges. With a box from 0 to
    // 10, centre (3, 4) and r = 5, the left edge gives y = 0 and 8 and the bottom edge x = 0 and
    // 6, so (0, 0) is found twice; it is dropped only if the two finds are adjacent in the list.
    const GeomPoint edges[4][2] = {{{box.xmin, box.ymin}, {box.xmin, box.ymax}},
                                   {{box.xmin, box.ymax}, {box.xmax, box.ymax}},
                                   {{box.xmax, box.ymax}, {box.xmax, box.ymin}},
                                   {{box.xmin, box.ymin}, {box.xmax, box.ymin}}};
    for (const auto& e : edges) {
        GeomPoint p[2] = {};
        int n = Geom_IntersectSegmentCircle(e[0].x, e[0].y, e[1].x, e[1].y, cx, cy, r, &p[0], &p[1]);
        for (int i = 0; i < n; ++i)
            Vtx_Append(list, p[i].x, p[i].y, 0);
    }
    return list;
}

SList* Geom_IntersectBoxArc(Box box, GeomPoint centre, GeomPoint start, GeomPoint end)
{
    if (!Geom_BoxesOverlap(arcBoxOf(centre, start, end), box))
        return Node_NewList();
    SList* all = Geom_IntersectBoxCircle(box, centre.x, centre.y, Geom_Distance(start.x, start.y, centre.x, centre.y));
    // Equal start and end mean a full circle, so the unfiltered list itself passes to the caller
    // and must not be freed here.
    if (start.x == end.x && start.y == end.y)
        return all;
    SList* onArc = Node_NewList();
    for (const Vertex* v = Vtx_First(all); v; v = Vtx_Next(v))
        if (Geom_PointOnArc(GeomPoint{v->x, v->y}, centre, start, end))
            Vtx_Append(onArc, v->x, v->y, 0);
    // The kept points were appended by coordinates, so the full list can go once the filter has
    // run.
    Vtx_FreeList(all, 1);
    return onArc;
}

int Geom_BoxTouchesDisc(Box box, int32_t cx, int32_t cy, int32_t r)
{
    if (!Geom_BoxesOverlap(Geom_BoxAt(GeomPoint{cx, cy}, r, r), box))
        return 0;
    if ((cx >= box.xmin && cx <= box.xmax) || (cy >= box.ymin && cy <= box.ymax))
        return 1;
    // The centre is now diagonal to the box, so the nearest point is a corner. For a box from 0 to
    // 10 and a centre at (13, 14), that is (10, 10) at distance 5: r = 5 touches, r = 4 does not.
    int32_t x = cx < box.xmin ? box.xmin : box.xmax;
    int32_t y = cy < box.ymin ? box.ymin : box.ymax;
    return Geom_PointInCircle(x, y, cx, cy, r);
}

int Geom_BoxMeetsCircle(Box box, int32_t cx, int32_t cy, int32_t r)
{
    Box c = Geom_BoxAt(GeomPoint{cx, cy}, r, r);
    // Containment has to be tested first, because a circle strictly within the box crosses no edge
    // and the loop below would give 0.
    if (Geom_BoxInBox(c, box) == 1)
        return 1;
    if (!Geom_BoxesOverlap(c, box))
        return 0;
    GeomPoint p[5];
    Geom_BoxCornerPoints(box, p);
    for (int i = 0; i < 4; ++i)
        if (Geom_IntersectSegmentCircle(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, cx, cy, r, nullptr, nullptr) > 0)
            return 1;
    return 0;
}

int Geom_BoxMeetsArc(Box box, GeomPoint centre, GeomPoint start, GeomPoint end)
{
    // A full circle is treated as a filled disc, so a box lying wholly inside it gives 1, unlike
    // in Geom_BoxMeetsCircle.
    if (start.x == end.x && start.y == end.y)
        return Geom_BoxTouchesDisc(box, centre.x, centre.y, Geom_Distance(start.x, start.y, centre.x, centre.y));
    Box a = arcBoxOf(centre, start, end);
    if (Geom_BoxInBox(a, box) == 1)
        return 1;
    if (!Geom_BoxesOverlap(a, box))
        return 0;
    GeomPoint p[5];
    Geom_BoxCornerPoints(box, p);
    for (int i = 0; i < 4; ++i)
        if (Geom_IntersectSegmentArc(p[i], p[i + 1], centre, start, end, nullptr, nullptr) > 0)
            return 1;
    return 0;
}

void Geom_BoxCornerPoints(Box box, GeomPoint out[5])
{
    if (!out)
        return;
    out[0] = GeomPoint{box.xmin, box.ymin};
    out[1] = GeomPoint{box.xmin, box.ymax};
    out[2] = GeomPoint{box.xmax, box.ymax};
    out[3] = GeomPoint{box.xmax, box.ymin};
    // The repeated first corner lets callers take edge i as points i and i + 1 without wrapping
    // the index.
    out[4] = out[0];
}
