// Segments against boxes: crossing tests, the crossing points with the edges, clipping a segment
// to a box, and the outcode window clipper.
//
// Glossary: the exit point runs from a point S inside the box towards a point T outside it and
// is where the segment leaves the box; a corner region is where T lies beyond the box in x and in
// y at once.
#include <initializer_list>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/geom_box.h"
#include "model/geom_intersect.h"

namespace {

struct Edge {
    GeomPoint a;
    GeomPoint b;
};

// Left, bottom, right, top.
void boxEdges(const Box& box, Edge edges[4])
{
    // The order matters: Geom_SegmentMeetsBox picks edges by index, and Geom_SegmentBoxCrossings
    // reports its points in this order.
    edges[0] = {{box.xmin, box.ymin}, {box.xmin, box.ymax}};
    edges[1] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}};
    edges[2] = {{box.xmax, box.ymin}, {box.xmax, box.ymax}};
    edges[3] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}};
}

// Any non-zero code counts as a meeting. The output is left alone on a miss and may be null when
// only the answer is wanted.
int meetsEdge(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Edge& e, GeomPoint* out)
{
    GeomPoint p = {};
    int code = Geom_IntersectSegmentsF(x1, y1, x2, y2, e.a.x, e.a.y, e.b.x, e.b.y, 1, &p.x, &p.y);
    if (code != 0 && out)
        *out = p;
    return code;
}

// The offset along one axis where the segment reaches `edge` along the other, truncated; a
// divisor of at most 1e-6 in magnitude is not divided by.
int32_t interpolate(int32_t start, double edgeOffset, double run, double rise)
{
    if (std::fabs(rise) <= 1e-6)
        return start;
    // The sum is formed in 64 bits so that it cannot overflow before it is narrowed.
    return Geom_Narrow(int64_t{start} + Geom_Trunc(edgeOffset * run / rise));
}

// Needs s inside the box and t beyond at least one side; the edge choices below rest on that and
// do not check it.
GeomPoint exitPoint(GeomPoint s, GeomPoint t, const Box& box)
{
    if (s.x == t.x)
        return GeomPoint{s.x, t.y > box.ymax ? box.ymax : box.ymin};
    if (s.y == t.y)
        return GeomPoint{t.x > box.xmax ? box.xmax : box.xmin, s.y};
    bool beyondX = t.x < box.xmin || t.x > box.xmax;
    bool beyondY = t.y < box.ymin || t.y > box.ymax;
    double dx = double(t.x) - s.x;
    double dy = double(t.y) - s.y;
    auto onHorizontal = [&]() {
        int32_t ye = t.y > box.ymax ? box.ymax : box.ymin;
        return GeomPoint{interpolate(s.x, double(ye) - s.y, dx, dy), ye};
    };
    auto onVertical = [&]() {
        int32_t xe = t.x > box.xmax ? box.xmax : box.xmin;
        return GeomPoint{xe, interpolate(s.y, double(xe) - s.x, dy, dx)};
    };
    // In a corner region either edge may be the one crossed, so the horizontal one is tried and
    // kept only if its x lies within the box. For a box from 0 to 10, s = (5, 5) and t = (20, 15),
    // y = 10 gives x = 5 + 7 = 12, which is too far; the vertical edge then gives (10, 8).
    if (beyondX && beyondY) {
        GeomPoint p = onHorizontal();
        return p.x < box.xmin || p.x > box.xmax ? onVertical() : p;
    }
    return beyondX ? onVertical() : onHorizontal();
}

// Called only when neither end is inside, so a segment that passes the rejections spans the box
// from side to side and the result can be built from the box's own limits. A segment running along
// an edge gives 0.
int clipAxisParallel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Box& box, GeomPoint* a, GeomPoint* b)
{
    if (x1 == x2) {
        if (x1 <= box.xmin || x1 >= box.xmax || (y1 <= box.ymin && y2 <= box.ymin) ||
            (y1 >= box.ymax && y2 >= box.ymax))
            return 0;
        *a = GeomPoint{x1, box.ymin};
        *b = GeomPoint{x1, box.ymax};
        // Keeps the direction of the input: x = 5 from y = 20 down to -5 in a box from 0 to 10
        // gives (5, 10), then (5, 0).
        if (y1 > y2)
            std::swap(*a, *b);
        return 1;
    }
    if (y1 <= box.ymin || y1 >= box.ymax || (x1 <= box.xmin && x2 <= box.xmin) || (x1 >= box.xmax && x2 >= box.xmax))
        return 0;
    *a = GeomPoint{box.xmin, y1};
    *b = GeomPoint{box.xmax, y1};
    if (x1 > x2)
        std::swap(*a, *b);
    return 1;
}

} // namespace

// Only the edges are tested, so a segment strictly inside the box gives 0; Geom_SegmentMeetsBox
// counts that case as 1.
int Geom_SegmentCrossesRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box)
{
    if (!Geom_BoxesOverlap(Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2}), box))
        return 0;
    Edge edges[4];
    boxEdges(box, edges);
    for (const Edge& e : edges)
        if (meetsEdge(x1, y1, x2, y2, e, nullptr) != 0)
            return 1;
    return 0;
}

int Geom_SegmentMeetsBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box)
{
    if (!Geom_BoxesOverlap(Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2}), box))
        return 0;
    if (Geom_PointInBox(x1, y1, box) || Geom_PointInBox(x2, y2, box))
        return 1;
    // Neither end is inside, yet both are within the box's x range and the extents overlap, so one
    // end is above and the other below: the segment must pass through.
    if (x1 >= box.xmin && x1 <= box.xmax && x2 >= box.xmin && x2 <= box.xmax)
        return 1;
    Edge edges[4];
    boxEdges(box, edges);
    // The top edge can be left out. With both ends outside, a segment entering through it leaves
    // by another edge, and its corners also belong to the left and right edges.
    for (int i : {1, 0, 2})
        if (meetsEdge(x1, y1, x2, y2, edges[i], nullptr) != 0)
            return 1;
    return 0;
}

int Geom_SegmentBoxCrossings(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* out1,
                             GeomPoint* out2)
{
    if (!Geom_BoxesOverlap(Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2}), box))
        return 0;
    Edge edges[4];
    boxEdges(box, edges);
    int found = 0;
    for (const Edge& e : edges) {
        GeomPoint p = {};
        if (meetsEdge(x1, y1, x2, y2, e, &p) == 0)
            continue;
        // The first point is the first in edge order, not the nearer to (x1, y1). Null outputs are
        // skipped but their crossings still count.
        GeomPoint* out = found == 0 ? out1 : out2;
        if (out)
            *out = p;
        if (++found == 2)
            break;
    }
    return found;
}

// On success a to b runs in the direction of the input segment; on 0 neither output is written.
int Geom_ClipSegmentToBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* a, GeomPoint* b)
{
    GeomPoint pa = {};
    GeomPoint pb = {};
    int result = 1;
    GeomPoint p1 = {x1, y1};
    GeomPoint p2 = {x2, y2};
    if (Geom_PointInBox(x1, y1, box)) {
        pa = p1;
        pb = Geom_PointInBox(x2, y2, box) ? p2 : exitPoint(p1, p2, box);
    } else if (Geom_PointInBox(x2, y2, box)) {
        pb = p2;
        // The roles are swapped because exitPoint must start from the end that is inside.
        pa = exitPoint(p2, p1, box);
    } else if (x1 == x2 || y1 == y2) {
        result = clipAxisParallel(x1, y1, x2, y2, box, &pa, &pb);
    } else {
        int n = Geom_SegmentBoxCrossings(x1, y1, x2, y2, box, &pa, &pb);
        if (n == 0)
            return 0;
        // A single crossing is returned as a segment of zero length.
        if (n == 1)
            pb = pa;
        // Crossings arrive in edge order, so their direction is compared with the input's, by x
        // unless the two share it. From (15, 8) to (-5, 4) in a box from 0 to 10 they come as (0,
        // 5), (10, 7) and are swapped.
        bool reversed = pa.x != pb.x ? (pa.x < pb.x) != (x1 < x2) : (pa.y < pb.y) != (y1 < y2);
        if (n == 2 && reversed)
            std::swap(pa, pb);
    }
    if (result) {
        if (a)
            *a = pa;
        if (b)
            *b = pb;
    }
    return result;
}

int Geom_PointOnBoxEdge(int32_t px, int32_t py, Box box)
{
    // Each side is paired with the other axis's range, so a point on the extension of a side
    // beyond its corner gives 0.
    bool inX = px >= box.xmin && px <= box.xmax;
    bool inY = py >= box.ymin && py <= box.ymax;
    return ((px == box.xmin || px == box.xmax) && inY) || ((py == box.ymin || py == box.ymax) && inX) ? 1 : 0;
}

void Geom_SetClipWindow(GeomClipWindow* window, int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    if (window)
        *window = GeomClipWindow{double(left), double(bottom), double(right), double(top)};
}

// Zero means within the window, edges included. Each axis sets at most one bit, which assumes left
// <= right and bottom <= top.
int Geom_ClipOutcode(const GeomClipWindow& window, double x, double y)
{
    int code = 0;
    if (x < window.left)
        code |= 1;
    else if (x > window.right)
        code |= 2;
    if (y < window.bottom)
        code |= 4;
    else if (y > window.top)
        code |= 8;
    return code;
}

// The coordinates are both input and output; they are overwritten only when 1 is returned.
int Geom_ClipSegment(const GeomClipWindow& window, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2)
{
    if (!x1 || !y1 || !x2 || !y2)
        return 0;
    double p[2][2] = {{double(*x1), double(*y1)}, {double(*x2), double(*y2)}};
    int code[2] = {Geom_ClipOutcode(window, p[0][0], p[0][1]), Geom_ClipOutcode(window, p[1][0], p[1][1])};
    // Each move puts one coordinate exactly on an edge, so a few rounds settle every segment.
    for (int round = 0; (code[0] | code[1]) != 0; ++round) {
        // A shared bit means both ends lie beyond the same side, so nothing can be visible. The
        // round limit guarantees that the loop ends, with 0 as the answer.
        if ((code[0] & code[1]) != 0 || round > 8)
            return 0;
        int i = code[0] != 0 ? 0 : 1;
        double* m = p[i];
        const double* a = p[0];
        const double* b = p[1];
        // Isolates the lowest set bit, so x sides are handled before y sides: code 9 (left and
        // above) gives 1.
        int bit = code[i] & -code[i];
        double x = 0.0;
        double y = 0.0;
        if (bit == 1 || bit == 2) {
            x = bit == 1 ? window.left : window.right;
            // The divisor cannot be zero: this end is beyond the side and, with no shared bit, the
            // other end is not, so their x values differ. The same holds for y below.
            y = a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
        } else {
            y = bit == 4 ? window.bottom : window.top;
            x = a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
        }
        // Later rounds work from the truncated point. With left = 0, the segment (-5, 0) to (5, 7)
        // reaches y = 3.5 and its first end becomes (0, 3).
        m[0] = std::trunc(x);
        m[1] = std::trunc(y);
        code[i] = Geom_ClipOutcode(window, m[0], m[1]);
    }
    *x1 = Geom_Trunc(p[0][0]);
    *y1 = Geom_Trunc(p[0][1]);
    *x2 = Geom_Trunc(p[1][0]);
    *y2 = Geom_Trunc(p[1][1]);
    return 1;
}
