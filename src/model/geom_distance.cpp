// Distances between segments, boxes, circles and arcs.
//
// Glossary: the facing point of a circle towards P is the circle's point on the ray from the
// centre towards P (P itself when P is the centre); the radial point of P on an arc is the facing
// point of the arc's circle towards P; keeping the nearer replaces the best only when the
// candidate is strictly smaller in magnitude.
#include "model/geom_distance.h"

#include <initializer_list>
#include <cmath>
#include <cstdlib>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/vertex.h"

namespace {

struct Nearest {
    int32_t best = kGeomFar;
    GeomPoint a = {};
    GeomPoint b = {};
    bool found = false;

    bool keep(int32_t d, GeomPoint p, GeomPoint q)
    {
        if (std::llabs(d) >= std::llabs(best))
            return false;
        best = d;
        a = p;
        b = q;
        found = true;
        return true;
    }
    void write(GeomPoint* out1, GeomPoint* out2) const
    {
        if (!found)
            return;
        if (out1)
            *out1 = a;
        if (out2)
            *out2 = b;
    }
};

GeomPoint facing(GeomPoint centre, int32_t r, GeomPoint p)
{
    if (p.x == centre.x && p.y == centre.y)
        return p;
    GeomPoint out = {};
    Geom_PointFromEnd(p.x, p.y, centre.x, centre.y, Geom_Distance(p.x, p.y, centre.x, centre.y), r, &out);
    return out;
}

int32_t dist(GeomPoint a, GeomPoint b) { return Geom_Distance(a.x, a.y, b.x, b.y); }

int32_t radialGap(GeomPoint p, GeomPoint centre, int32_t r)
{
    return Geom_Narrow(std::llabs(int64_t{dist(p, centre)} - r));
}

// Point to segment (flag 1): the nearest point on the segment and the distance.
int32_t toSegment(GeomPoint p, GeomPoint a, GeomPoint b, GeomPoint* near)
{
    return Geom_PointSegmentDistance(p.x, p.y, a.x, a.y, b.x, b.y, 1, near);
}

void keepRadial(Nearest& n, GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end, int32_t r)
{
    GeomPoint q = facing(centre, r, p);
    if (Geom_PointOnArc(q, centre, start, end))
        n.keep(radialGap(p, centre, r), p, q);
}

// The exact segment-to-arc measure. Every candidate distance is taken in long double from the
// integer inputs (no rounded intermediate point), and the least is truncated to whole units only
// at the end: a gap is never over-stated, and it is under-stated by less than one unit. The arc's
// radius is that of its start point.
struct ExactArc {
    GeomPoint c, s, e;
    long double r;
    bool full;

    // The direction from the centre lies in the arc's counter-clockwise sweep from start to end
    // (exact: 64-bit cross products of coordinates within the geometry limit).
    bool inSweep(int64_t vx, int64_t vy) const
    {
        if (full)
            return true;
        const int64_t ax = int64_t{s.x} - c.x, ay = int64_t{s.y} - c.y;
        const int64_t bx = int64_t{e.x} - c.x, by = int64_t{e.y} - c.y;
        auto cross = [](int64_t ux, int64_t uy, int64_t wx, int64_t wy) {
            const long double v = (long double)ux * wy - (long double)uy * wx;
            return v > 0 ? 1 : v < 0 ? -1 : 0;
        };
        const int ab = cross(ax, ay, bx, by);
        if (ab > 0 || (ab == 0 && ax * bx + ay * by < 0))
            return cross(ax, ay, vx, vy) >= 0 && cross(vx, vy, bx, by) >= 0;
        return !(cross(bx, by, vx, vy) > 0 && cross(vx, vy, ax, ay) > 0);
    }
    GeomPoint towards(long double x, long double y) const
    {
        const long double dx = x - c.x, dy = y - c.y, len = std::sqrt(dx * dx + dy * dy);
        if (len == 0)
            return s;
        return GeomPoint{Geom_Narrow(std::llround(c.x + r * dx / len)), Geom_Narrow(std::llround(c.y + r * dy / len))};
    }
};

struct ExactNearest {
    long double best = kGeomFar;
    GeomPoint a{}, b{};
    bool found = false;
    void keep(long double d, GeomPoint p, GeomPoint q)
    {
        if (d >= best)
            return;
        best = d;
        a = p;
        b = q;
        found = true;
    }
};

// The root of the squares: within the geometry's range they cannot overflow the long double, and
// the root comes within an ulp of hypot's at a fraction of its time.
long double exactDistance(long double x1, long double y1, long double x2, long double y2)
{
    const long double dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// A point of the segment against the arc: radially where its direction lies in the sweep, else
// the nearer arc end.
void pointToArc(ExactNearest& n, GeomPoint p, const ExactArc& arc)
{
    if (arc.inSweep(int64_t{p.x} - arc.c.x, int64_t{p.y} - arc.c.y)) {
        const long double d = std::fabs(exactDistance(p.x, p.y, arc.c.x, arc.c.y) - arc.r);
        n.keep(d, p, arc.towards(p.x, p.y));
        return;
    }
    for (GeomPoint q : {arc.s, arc.e})
        n.keep(exactDistance(p.x, p.y, q.x, q.y), p, q);
}

// The parameter of the point of segment p1-p2 nearest to q, clamped to [0, 1].
long double nearestOn(GeomPoint p1, GeomPoint p2, long double qx, long double qy, bool* inside)
{
    const long double dx = (long double)p2.x - p1.x, dy = (long double)p2.y - p1.y, len2 = dx * dx + dy * dy;
    long double t = len2 > 0 ? ((qx - p1.x) * dx + (qy - p1.y) * dy) / len2 : 0;
    if (inside)
        *inside = t > 0 && t < 1;
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

GeomPoint pointAt(GeomPoint p1, GeomPoint p2, long double t)
{
    return GeomPoint{Geom_Narrow(std::llround(p1.x + t * ((long double)p2.x - p1.x))),
                     Geom_Narrow(std::llround(p1.y + t * ((long double)p2.y - p1.y)))};
}

Nearest segmentArc(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end)
{
    const ExactArc arc{centre, start, end, exactDistance(start.x, start.y, centre.x, centre.y),
                       start.x == end.x && start.y == end.y};
    ExactNearest n;
    pointToArc(n, p1, arc);
    pointToArc(n, p2, arc);
    for (GeomPoint q : {start, end}) {
        const long double t = nearestOn(p1, p2, q.x, q.y, nullptr);
        const long double x = p1.x + t * ((long double)p2.x - p1.x), y = p1.y + t * ((long double)p2.y - p1.y);
        n.keep(exactDistance(x, y, q.x, q.y), pointAt(p1, p2, t), q);
    }
    // Inside both: the foot of the centre on the segment, when it lies outside the circle and its
    // direction in the sweep (inside the circle the foot is the farthest point, not the nearest).
    bool inside = false;
    const long double t = nearestOn(p1, p2, centre.x, centre.y, &inside);
    const long double fx = p1.x + t * ((long double)p2.x - p1.x), fy = p1.y + t * ((long double)p2.y - p1.y);
    const long double foot = exactDistance(fx, fy, centre.x, centre.y);
    if (inside && foot >= arc.r && foot > 0) {
        const int64_t vx = int64_t{p2.y} - p1.y, vy = -(int64_t{p2.x} - p1.x); // a normal of the segment
        const long double side = (long double)vx * ((long double)centre.x - p1.x) + (long double)vy * ((long double)centre.y - p1.y);
        const int64_t nx = side > 0 ? -vx : vx, ny = side > 0 ? -vy : vy;   // from the centre to the line
        if (arc.inSweep(nx, ny))
            n.keep(foot - arc.r, pointAt(p1, p2, t), arc.towards(fx, fy));
    }
    Nearest out;
    if (n.found) {
        out.best = Geom_Narrow(static_cast<int64_t>(std::floor(n.best + 1e-7L)));
        out.a = n.a;
        out.b = n.b;
        out.found = true;
    }
    return out;
}

// The four box edges left, top, right, bottom, each from its first to its second point.
void boxEdges(const Box& box, GeomPoint e[4][2])
{
    const GeomPoint ll = {box.xmin, box.ymin}, ul = {box.xmin, box.ymax};
    const GeomPoint ur = {box.xmax, box.ymax}, lr = {box.xmax, box.ymin};
    const GeomPoint edges[4][2] = {{ll, ul}, {ul, ur}, {ur, lr}, {lr, ll}};
    for (int i = 0; i < 4; ++i) {
        e[i][0] = edges[i][0];
        e[i][1] = edges[i][1];
    }
}

Nearest segmentBoxApart(GeomPoint p1, GeomPoint p2, const Box& box)
{
    struct Side {
        GeomPoint edgeA, edgeB;
        bool nearerIsP2;
    };
    Side side = {};
    if (p1.x > box.xmax && p2.x > box.xmax)
        side = {{box.xmax, box.ymin}, {box.xmax, box.ymax}, p2.x <= p1.x};
    else if (p1.x < box.xmin && p2.x < box.xmin)
        side = {{box.xmin, box.ymin}, {box.xmin, box.ymax}, p2.x >= p1.x};
    else if (p1.y > box.ymax && p2.y > box.ymax)
        side = {{box.xmax, box.ymax}, {box.xmin, box.ymax}, p2.y <= p1.y};
    else
        side = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, p2.y >= p1.y};
    Nearest n;
    GeomPoint end = side.nearerIsP2 ? p2 : p1;
    GeomPoint onEdge = {};
    n.keep(toSegment(end, side.edgeA, side.edgeB, &onEdge), onEdge, end);
    for (GeomPoint corner : {side.edgeA, side.edgeB}) {
        GeomPoint onSegment = {};
        n.keep(toSegment(corner, p1, p2, &onSegment), corner, onSegment);
    }
    return n;
}

} // namespace

int32_t Geom_SegmentBoxDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* out1,
                                GeomPoint* out2)
{
    GeomPoint p1 = {x1, y1}, p2 = {x2, y2};
    Nearest n;
    if (Geom_BoxesOverlap(Geom_MakeBox(p1, p2), box)) {
        GeomPoint e[4][2];
        boxEdges(box, e);
        for (const auto& edge : e) {
            GeomPoint onSegment = {}, onEdge = {};
            int32_t d = Geom_SegmentsDistance(p1, p2, edge[0], edge[1], &onSegment, &onEdge);
            if (d == 0) {
                n.best = 0;
                break;
            }
            n.keep(d, onEdge, onSegment);
        }
    } else {
        n = segmentBoxApart(p1, p2, box);
    }
    n.write(out1, out2);
    if (Geom_PointInBox(x1, y1, box) && Geom_PointInBox(x2, y2, box))
        return Geom_Narrow(-int64_t{n.best});
    return n.best;
}

int32_t Geom_SegmentCircleDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                                   GeomPoint* out1, GeomPoint* out2)
{
    if (Geom_IntersectSegmentCircle(x1, y1, x2, y2, cx, cy, r, nullptr, nullptr) > 0)
        return 0;
    GeomPoint centre = {cx, cy};
    GeomPoint foot = {};
    int32_t d = Geom_PointSegmentDistance(cx, cy, x1, y1, x2, y2, 1, &foot);
    GeomPoint end = foot;
    int32_t result = Geom_Narrow(int64_t{d} - r);
    if (d < r) {
        int32_t f1 = Geom_Distance(x1, y1, cx, cy);
        int32_t f2 = Geom_Distance(x2, y2, cx, cy);
        bool second = int64_t{r} - f2 < int64_t{r} - f1;
        end = second ? GeomPoint{x2, y2} : GeomPoint{x1, y1};
        result = Geom_Narrow(int64_t{second ? f2 : f1} - r);
    }
    if (out1)
        *out1 = end;
    if (out2)
        *out2 = facing(centre, r, end);
    return result;
}

int32_t Geom_SegmentArcDistance(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                                GeomPoint* out1, GeomPoint* out2)
{
    if (Geom_IntersectSegmentArc(p1, p2, centre, start, end, nullptr, nullptr) > 0)
        return 0;
    Nearest n = segmentArc(p1, p2, centre, start, end);
    n.write(out1, out2);
    return n.best;
}

int32_t Geom_BoxArcDistance(Box box, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out1,
                            GeomPoint* out2)
{
    SList* crossings = Geom_IntersectBoxArc(box, centre, start, end);
    int crossed = Vtx_ListCount(crossings) > 0;
    Vtx_FreeList(crossings, 1);
    if (crossed)
        return 0;
    Box arc = {};
    int32_t r = dist(centre, start);
    Geom_ArcBox(&arc, centre.x, centre.y, r, start, end);
    GeomPoint e[4][2];
    boxEdges(box, e);
    int facingEdge = arc.xmin > box.xmax ? 2 : arc.xmax < box.xmin ? 0 : arc.ymax < box.ymin ? 3 : arc.ymin > box.ymax ? 1 : -1;
    if (facingEdge >= 0)
        return Geom_SegmentArcDistance(e[facingEdge][0], e[facingEdge][1], centre, start, end, out1, out2);
    Nearest n;
    GeomPoint corners[5];
    Geom_BoxCornerPoints(box, corners);
    for (int i = 0; i < 4; ++i)
        keepRadial(n, corners[i], centre, start, end, r);
    // The arc may come closest to an edge between the corners (a half circle under the top edge):
    // each edge is measured too.
    for (const auto& edge : e) {
        Nearest m = segmentArc(edge[0], edge[1], centre, start, end);
        if (m.found)
            n.keep(m.best, m.a, m.b);
    }
    n.write(out1, out2);
    return n.best;
}

int32_t Geom_BoxesDistance(Box a, Box b, GeomPoint* out1, GeomPoint* out2)
{
    if (Geom_BoxesCross(a, b))
        return 0;
    GeomPoint pa1 = {}, pa2 = {}, pb1 = {}, pb2 = {};
    bool apart = true;
    if (a.xmax < b.xmin)
        pa1 = {a.xmax, a.ymin}, pa2 = {a.xmax, a.ymax}, pb1 = {b.xmin, b.ymin}, pb2 = {b.xmin, b.ymax};
    else if (a.xmin > b.xmax)
        pa1 = {a.xmin, a.ymin}, pa2 = {a.xmin, a.ymax}, pb1 = {b.xmax, b.ymin}, pb2 = {b.xmax, b.ymax};
    else if (a.ymax < b.ymin)
        pa1 = {a.xmin, a.ymax}, pa2 = {a.xmax, a.ymax}, pb1 = {b.xmin, b.ymin}, pb2 = {b.xmax, b.ymin};
    else if (a.ymin > b.ymax)
        pa1 = {a.xmin, a.ymin}, pa2 = {a.xmax, a.ymin}, pb1 = {b.xmin, b.ymax}, pb2 = {b.xmax, b.ymax};
    else
        apart = false;
    if (apart)
        return Geom_SegmentsDistance(pa1, pa2, pb1, pb2, out1, out2);
    // One lies inside the other: the narrowest of the four edge gaps.
    const int64_t gaps[4] = {std::llabs(int64_t{a.xmin} - b.xmin), std::llabs(int64_t{a.ymax} - b.ymax),
                             std::llabs(int64_t{a.xmax} - b.xmax), std::llabs(int64_t{a.ymin} - b.ymin)};
    int pick = 0;
    for (int i = 1; i < 4; ++i)
        if (gaps[i] < gaps[pick])
            pick = i;
    bool vertical = pick == 0 || pick == 2;
    int64_t spanA = vertical ? int64_t{a.ymax} - a.ymin : int64_t{a.xmax} - a.xmin;
    int64_t spanB = vertical ? int64_t{b.ymax} - b.ymin : int64_t{b.xmax} - b.xmin;
    const Box& narrow = spanA <= spanB ? a : b;
    int32_t mid = vertical ? static_cast<int32_t>((int64_t{narrow.ymin} + narrow.ymax) / 2)
                           : static_cast<int32_t>((int64_t{narrow.xmin} + narrow.xmax) / 2);
    const int32_t edgeA[4] = {a.xmin, a.ymax, a.xmax, a.ymin};
    const int32_t edgeB[4] = {b.xmin, b.ymax, b.xmax, b.ymin};
    if (out1)
        *out1 = vertical ? GeomPoint{edgeA[pick], mid} : GeomPoint{mid, edgeA[pick]};
    if (out2)
        *out2 = vertical ? GeomPoint{edgeB[pick], mid} : GeomPoint{mid, edgeB[pick]};
    return Geom_Narrow(-gaps[pick]);
}

int32_t Geom_CirclesDistance(int32_t cx1, int32_t cy1, int32_t r1, int32_t cx2, int32_t cy2, int32_t r2,
                             GeomPoint* out1, GeomPoint* out2)
{
    GeomPoint c1 = {cx1, cy1}, c2 = {cx2, cy2};
    int64_t g = dist(c1, c2);
    GeomPoint o1 = {}, o2 = {};
    int64_t result = 0;
    if (int64_t{r1} + r2 < g) {
        o1 = facing(c1, r1, c2);
        o2 = facing(c2, r2, c1);
        result = g - r1 - r2;
    } else {
        if (g == 0 && r1 == r2)
            return 0;
        bool firstLarger = r1 > r2;
        GeomPoint cb = firstLarger ? c1 : c2, cs = firstLarger ? c2 : c1;
        int64_t rb = firstLarger ? r1 : r2, rs = firstLarger ? r2 : r1;
        if (rs + g >= rb)
            return 0;
        // Concentric circles have no direction between them: the common ray runs along +x.
        o1 = g == 0 ? GeomPoint{Geom_Narrow(cb.x + rb), cb.y} : facing(cb, int32_t(rb), cs);
        double k = double(rs + g) / double(rb);
        o2 = GeomPoint{Geom_Narrow(cb.x + Geom_Trunc((double(o1.x) - cb.x) * k)),
                       Geom_Narrow(cb.y + Geom_Trunc((double(o1.y) - cb.y) * k))};
        result = rs + g - rb;
    }
    if (out1)
        *out1 = o1;
    if (out2)
        *out2 = o2;
    return Geom_Narrow(result);
}

int32_t Geom_CircleArcDistance(int32_t cx, int32_t cy, int32_t r, GeomPoint centre, GeomPoint start, GeomPoint end,
                               GeomPoint* out1, GeomPoint* out2)
{
    if (Geom_IntersectCircleArc(cx, cy, r, centre, start, end, nullptr, nullptr) != 0)
        return 0;
    GeomPoint c = {cx, cy};
    int32_t radius = dist(centre, start);
    Nearest n;
    auto measure = [&](GeomPoint onArc) { n.keep(radialGap(onArc, c, r), onArc, facing(c, r, onArc)); };
    measure(start);
    measure(end);
    GeomPoint toward = facing(centre, radius, c);
    GeomPoint mirrored = {Geom_Narrow(2 * int64_t{centre.x} - cx), Geom_Narrow(2 * int64_t{centre.y} - cy)};
    GeomPoint away = facing(centre, radius, mirrored);
    for (GeomPoint p : {toward, away})
        if (Geom_PointOnArc(p, centre, start, end))
            measure(p);
    n.write(out1, out2);
    return n.best;
}

int32_t Geom_ArcsDistance(GeomPoint centre1, GeomPoint start1, GeomPoint end1, GeomPoint centre2, GeomPoint start2,
                          GeomPoint end2, GeomPoint* out1, GeomPoint* out2)
{
    if (Geom_IntersectArcs(centre1, start1, end1, centre2, start2, end2, nullptr, nullptr) > 0)
        return 0;
    int32_t r1 = dist(centre1, start1), r2 = dist(centre2, start2);
    if (Geom_IntersectCircles(centre1.x, centre1.y, r1, centre2.x, centre2.y, r2, nullptr, nullptr) == 0) {
        GeomPoint a = {}, b = {};
        int32_t d = Geom_CirclesDistance(centre1.x, centre1.y, r1, centre2.x, centre2.y, r2, &a, &b);
        bool straight = Geom_PointOnArc(a, centre1, start1, end1) && Geom_PointOnArc(b, centre2, start2, end2);
        bool crossed = Geom_PointOnArc(b, centre1, start1, end1) && Geom_PointOnArc(a, centre2, start2, end2);
        if (straight || crossed) {
            if (out1)
                *out1 = straight ? a : b;
            if (out2)
                *out2 = straight ? b : a;
            return Geom_Narrow(std::llabs(d));
        }
    }
    Nearest n;
    for (GeomPoint p : {start2, end2}) {
        GeomPoint q = {};
        int32_t d = Geom_PointArcDistance(p, centre1, start1, end1, &q);
        n.keep(Geom_Narrow(std::llabs(d)), q, p);
    }
    for (GeomPoint p : {start1, end1}) {
        GeomPoint q = {};
        int32_t d = Geom_PointArcDistance(p, centre2, start2, end2, &q);
        n.keep(Geom_Narrow(std::llabs(d)), p, q);
    }
    n.write(out1, out2);
    return n.best;
}

int32_t Geom_ArcsDistanceDir(GeomPoint centre1, GeomPoint start1, GeomPoint end1, int flag1, GeomPoint centre2,
                             GeomPoint start2, GeomPoint end2, int flag2, GeomPoint* out1, GeomPoint* out2)
{
    Geom_SwapPointsIf(&start1, &end1, flag1);
    Geom_SwapPointsIf(&start2, &end2, flag2);
    return Geom_ArcsDistance(centre1, start1, end1, centre2, start2, end2, out1, out2);
}
