// Clamping world paths to the pass's box before they become screen points.
//
// Glossary:
//   edge lines  the four lines x = xmin, x = xmax, y = ymin, y = ymax; they cut the plane into
//               nine cells: the box and the eight cells round it.
//   clamp       moving a point to the nearest point of the box: each coordinate limited to the
//               box's range. Within one cell the clamp is affine, so a piece of a segment that
//               lies in one cell clamps to the segment between its clamped ends.
//   piece       a segment cut at its crossings with the edge lines; every piece lies in one cell.
// The clamped path is the path itself inside the box, and outside it runs along the box's outline.
// Moving every point of a closed path straight towards the box never carries it across a point
// inside the box, so each point inside keeps its winding number and its crossing parity: the fill
// of a ring clamped this way is exact inside the box, whatever the ring does outside (it may go
// round any corner any number of times, cross itself, or wrap the whole box).
#include <algorithm>
#include <cmath>

#include "display/disp_draw.h"
#include "model/vertex.h"

namespace {

struct Path {
    const Box& box;
    std::vector<GeomPoint>& out;
    bool reaches = false; // some piece has a point strictly inside the box
};

int64_t clampTo(int64_t v, int32_t lo, int32_t hi) { return std::clamp<int64_t>(v, lo, hi); }

// Appends the clamped point; a point on the same edge line as the two before it replaces the
// middle one (runs along the outline need only their ends).
void emit(Path& p, int64_t x, int64_t y)
{
    GeomPoint c {static_cast<int32_t>(clampTo(x, p.box.xmin, p.box.xmax)),
                 static_cast<int32_t>(clampTo(y, p.box.ymin, p.box.ymax))};
    std::vector<GeomPoint>& o = p.out;
    if (!o.empty() && o.back().x == c.x && o.back().y == c.y)
        return;
    if (o.size() >= 2) {
        const GeomPoint& a = o[o.size() - 2];
        const GeomPoint& b = o.back();
        auto onLine = [](int32_t u, int32_t v, int32_t w, int32_t line) { return u == line && v == line && w == line; };
        if (onLine(a.x, b.x, c.x, p.box.xmin) || onLine(a.x, b.x, c.x, p.box.xmax) ||
            onLine(a.y, b.y, c.y, p.box.ymin) || onLine(a.y, b.y, c.y, p.box.ymax)) {
            o.back() = c;
            return;
        }
    }
    o.push_back(c);
}

bool strictlyInside(const Box& b, int64_t x2, int64_t y2) // doubled coordinates
{
    return x2 > 2 * int64_t {b.xmin} && x2 < 2 * int64_t {b.xmax} && y2 > 2 * int64_t {b.ymin} &&
           y2 < 2 * int64_t {b.ymax};
}

// a + (b - a) * num / den rounded to the nearest unit; den != 0.
int64_t along(int64_t a, int64_t b, int64_t num, int64_t den)
{
    __int128 p = static_cast<__int128>(b - a) * num;
    if (den < 0) {
        p = -p;
        den = -den;
    }
    __int128 q = (p >= 0 ? p + den / 2 : p - den / 2) / den;
    return a + static_cast<int64_t>(q);
}

// Cuts the segment from (ax, ay) to (bx, by) at the edge lines it crosses between its ends and
// appends the clamped ends of its pieces (its start is already in).
void segment(Path& p, int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    struct Cut {
        double t;
        int64_t x;
        int64_t y;
    };
    Cut cuts[4];
    int n = 0;
    const Box& box = p.box;
    for (int32_t line : {box.xmin, box.xmax}) {
        if ((ax < line && bx > line) || (ax > line && bx < line))
            cuts[n++] = Cut {double(line - ax) / double(bx - ax), line, along(ay, by, line - ax, bx - ax)};
    }
    for (int32_t line : {box.ymin, box.ymax}) {
        if ((ay < line && by > line) || (ay > line && by < line))
            cuts[n++] = Cut {double(line - ay) / double(by - ay), along(ax, bx, line - ay, by - ay), line};
    }
    std::sort(cuts, cuts + n, [](const Cut& l, const Cut& r) { return l.t < r.t; });
    int64_t px = ax, py = ay;
    for (int i = 0; i <= n; ++i) {
        int64_t qx = i < n ? cuts[i].x : bx, qy = i < n ? cuts[i].y : by;
        p.reaches = p.reaches || strictlyInside(box, px + qx, py + qy);
        emit(p, qx, qy);
        px = qx;
        py = qy;
    }
}

// Whether the box's centre lies inside the closed path by the even-odd rule.
bool coversCentre(const SList* path, int32_t dx, int32_t dy, const Box& box)
{
    double cx = (double(box.xmin) + box.xmax) / 2, cy = (double(box.ymin) + box.ymax) / 2;
    const Vertex* first = Vtx_First(path);
    bool inside = false;
    for (const Vertex* v = first; v; v = Vtx_Next(v)) {
        const Vertex* w = Vtx_Next(v) ? Vtx_Next(v) : first;
        double ax = double(v->x) + dx, ay = double(v->y) + dy, bx = double(w->x) + dx, by = double(w->y) + dy;
        if ((ay > cy) != (by > cy) && cx < ax + (bx - ax) * (cy - ay) / (by - ay))
            inside = !inside;
    }
    return inside;
}

} // namespace

bool Disp_ClampPathToBox(const SList* path, int32_t dx, int32_t dy, Box box, bool closed, std::vector<GeomPoint>* out)
{
    out->clear();
    const Vertex* first = Vtx_First(path);
    if (!first || box.xmin > box.xmax || box.ymin > box.ymax)
        return false;
    Path p {box, *out};
    int64_t fx = int64_t {first->x} + dx, fy = int64_t {first->y} + dy;
    p.reaches = strictlyInside(box, 2 * fx, 2 * fy);
    emit(p, fx, fy);
    int64_t px = fx, py = fy;
    for (const Vertex* v = Vtx_Next(first); v; v = Vtx_Next(v)) {
        int64_t x = int64_t {v->x} + dx, y = int64_t {v->y} + dy;
        segment(p, px, py, x, y);
        px = x;
        py = y;
    }
    if (closed && (px != fx || py != fy))
        segment(p, px, py, fx, fy);
    if (p.reaches)
        return true;
    out->clear();
    if (!closed || !coversCentre(path, dx, dy, box))
        return false;
    *out = {{box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    return true;
}
