// Outlines built from segments: the area swept by a rectangular aperture, the band around a
// segment, and the corner points of thermal spokes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/internal/geom_exact.h"
#include "model/vertex.h"

namespace {

// The sine and cosine of 45 degrees, cut after 13 decimals.
constexpr double kHalfRoot2 = 0.7071067811865;

// add and sub work in 64 bits, so the sum itself cannot overflow before Geom_Narrow brings it back
// to 32.
int32_t add(int32_t a, int32_t b) { return Geom_Narrow(int64_t{a} + b); }
int32_t sub(int32_t a, int32_t b) { return Geom_Narrow(int64_t{a} - b); }

// Makes a new list from the points, flag 0 throughout, and repeats the first point at the end. It
// reads points[0] in any case, so count must be at least 1.
SList* closedList(const GeomPoint* points, int count)
{
    SList* list = Node_NewList();
    for (int i = 0; i < count; ++i)
        Vtx_Append(list, points[i].x, points[i].y, 0);
    Vtx_Append(list, points[0].x, points[0].y, 0);
    return list;
}

// Twice the signed area of the ring (positive counter-clockwise).
geom_exact::Wide doubledArea(const SList* list)
{
    geom_exact::Wide sum = 0;
    const Vertex* first = Vtx_First(list);
    for (const Vertex* v = first; v; v = Vtx_Next(v)) {
        // The last vertex is paired with the first. In a list that already repeats its first point
        // this extra edge has no length and adds 0.
        const Vertex* n = Vtx_Next(v) ? v->next : first;
        sum += geom_exact::Wide{v->x} * n->y - geom_exact::Wide{n->x} * v->y;
    }
    return sum;
}

// The root of a radicand that rounding left below zero is 0: the corner lies on the axis.
double rootOf(double radicand) { return radicand > 0.0 ? std::sqrt(radicand) : 0.0; }

// Four spoke corners in the order of out1 to out4: inner and outer on the lower side, then inner
// and outer on the upper side.
struct Corners {
    double x[4];
    double y[4];
};

// Corners of a spoke of width c along the x axis, cut off by circles of diameter a and b. Each x
// follows from Pythagoras at half the width. With a = 100, b = 200 and c = 60, k is 30, the inner
// x is sqrt(2500 - 900) = 40 and the outer about 95.4.
Corners straightCorners(int32_t a, int32_t b, int32_t c)
{
    double k = c / 2.0;
    double ha = a / 2;
    double hb = b / 2;
    double xi = rootOf(ha * ha - k * k);
    double xo = rootOf(hb * hb - k * k);
    return Corners{{xi, xo, xi, xo}, {-k, -k, k, k}};
}

void put(GeomPoint* out, double x, double y)
{
    if (out)
        *out = GeomPoint{Geom_Round(x), Geom_Round(y)};
}

} // namespace

SList* Geom_RectDrawOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h)
{
    int32_t hw = w / 2;
    int32_t hh = h / 2;
    // A segment of no length lands here too and gives the plain aperture rectangle around its
    // point.
    if (y1 == y2) {
        int32_t lo = std::min(x1, x2), hi = std::max(x1, x2);
        const GeomPoint p[] = {{add(hi, hw), sub(y1, hh)}, {sub(lo, hw), sub(y1, hh)}, {sub(lo, hw), add(y1, hh)},
                               {add(hi, hw), add(y1, hh)}};
        return closedList(p, 4);
    }
    if (x1 == x2) {
        int32_t lo = std::min(y1, y2), hi = std::max(y1, y2);
        const GeomPoint p[] = {{sub(x1, hw), add(hi, hh)}, {add(x1, hw), add(hi, hh)}, {add(x1, hw), sub(lo, hh)},
                               {sub(x1, hw), sub(lo, hh)}};
        return closedList(p, 4);
    }
    // Running left to right leaves just two sloping cases, rising and falling.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y2 >= y1) {
        // Six corners are enough for the swept area: the start's upper right and the end's lower
        // left corner lie inside it. From (0, 0) to (100, 50) with w = 20 and h = 10 the outline
        // runs (10, -5), (-10, -5), (-10, 5), (90, 55), (110, 55), (110, 45), clockwise like the
        // other cases.
        const GeomPoint p[] = {{add(x1, hw), sub(y1, hh)}, {sub(x1, hw), sub(y1, hh)}, {sub(x1, hw), add(y1, hh)},
                               {sub(x2, hw), add(y2, hh)}, {add(x2, hw), add(y2, hh)}, {add(x2, hw), sub(y2, hh)}};
        return closedList(p, 6);
    }
    const GeomPoint p[] = {{sub(x1, hw), sub(y1, hh)}, {sub(x1, hw), add(y1, hh)}, {add(x1, hw), add(y1, hh)},
                           {add(x2, hw), add(y2, hh)}, {add(x2, hw), sub(y2, hh)}, {sub(x2, hw), sub(y2, hh)}};
    return closedList(p, 6);
}

SList* Geom_SegmentRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w)
{
    // Going upwards makes the outline independent of the direction in which a sloping or vertical
    // segment was given; a horizontal one keeps its direction.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int32_t ox = 0;
    int32_t oy = 0;
    Geom_PerpendicularOffset(x1, y1, x2, y2, w / 2, &ox, &oy);
    const GeomPoint p[] = {{add(x1, ox), add(y1, oy)}, {add(x2, ox), add(y2, oy)}, {sub(x2, ox), sub(y2, oy)},
                           {sub(x1, ox), sub(y1, oy)}};
    SList* list = closedList(p, 4);
    // An outline of more than a unit of area that runs counter-clockwise is turned round.
    if (doubledArea(list) > 2)
        Vtx_Reverse(list);
    return list;
}

void Geom_SpokeCorners(int32_t a, int32_t b, int32_t c, GeomPoint* out1, GeomPoint* out2, GeomPoint* out3,
                       GeomPoint* out4)
{
    int32_t ha = a / 2;
    int32_t hb = b / 2;
    if (a <= 0) {
        put(out1, 1, -1);
        put(out2, hb, -1);
        put(out3, 1, 1);
        put(out4, hb, 1);
    } else if (a > c * kHalfRoot2) {
        Corners k = straightCorners(a, b, c);
        GeomPoint* outs[] = {out1, out2, out3, out4};
        for (int i = 0; i < 4; ++i)
            put(outs[i], k.x[i], k.y[i]);
    } else {
        // The narrow case takes the spoke's half width from the inner circle at 45 degrees, not
        // from c. With a = 40 and c = 60, ha is 20 and f is 14, so the inner corners are (20, -14)
        // and (20, 14).
        int32_t f = Geom_Round(ha * kHalfRoot2);
        put(out1, ha, -f);
        put(out2, hb, -f);
        put(out3, ha, f);
        put(out4, hb, f);
    }
}

void Geom_SpokeCorners45(int32_t a, int32_t b, int32_t c, GeomPoint* out1, GeomPoint* out2, GeomPoint* out3,
                         GeomPoint* out4)
{
    int32_t ha = a / 2;
    int32_t hb = b / 2;
    if (a <= 0) {
        // The outer lower corner mirrors the inner ones: out at the outer diameter, 1 unit up.
        put(out1, 2, 1);
        put(out2, b, 1);
        put(out3, 1, 2);
        put(out4, b, b);
    } else if (c * kHalfRoot2 < ha) {
        // The corners of the straight spoke are turned by 45 degrees before rounding, so rounding
        // happens once. For a = 100, b = 200, c = 60 the inner lower corner (40, -30) becomes (49,
        // 7).
        Corners k = straightCorners(a, b, c);
        GeomPoint* outs[] = {out1, out2, out3, out4};
        for (int i = 0; i < 4; ++i)
            put(outs[i], (k.x[i] - k.y[i]) * kHalfRoot2, (k.x[i] + k.y[i]) * kHalfRoot2);
    } else {
        // g is the inner circle's 45 degree point and f the step along the diagonal, equal in x
        // and y. With a = 50, b = 200 and c = 60, g is 18 and f is 58, so out1 (18, 1) leads to
        // out2 (76, 59).
        int32_t g = Geom_Round(ha * kHalfRoot2);
        int32_t f = Geom_Round((hb - ha * kHalfRoot2) * kHalfRoot2);
        put(out1, g, 1);
        put(out2, add(g, f), add(1, f));
        put(out3, 1, g);
        put(out4, add(1, f), add(g, f));
    }
}
