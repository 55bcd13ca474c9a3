// Box construction, box tests and the small point operations.
#include "model/geom_box.h"

#include <algorithm>
#include <utility>

namespace {

// Builds, moves, grows, combines and tests axis-parallel boxes held as four int32 edges, and does
// small arithmetic on points. The pointer functions change the caller's box and hand the pointer
// back, while the value functions work on copies and borrow the pointer ones for union and
// intersection. Sums that could leave int32 are formed in 64 bits and then narrowed. Shrinking and
// intersecting may leave the edges inverted, and Geom_NormalizeBox is what puts the edges of an
// existing box back in order.
int32_t sum(int32_t a, int32_t b) { return Geom_Narrow(int64_t{a} + b); }
// Beyond any difference of two coordinates: growth by more saturates alike, and capping it there
// keeps the 64-bit sums of a coordinate and a growth from overflowing.
constexpr int64_t kGrowthCap = int64_t{1} << 33;
int64_t capped(int64_t by) { return std::clamp(by, -kGrowthCap, kGrowthCap); }
// The 64-bit sum cannot overflow and half of it always fits int32, so a plain cast is enough. The
// fraction is dropped toward zero: 0 and 5 give 2, 0 and -5 give -2.
int32_t halve(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

} // namespace

Box* Geom_SetBox(Box* box, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (box)
        *box = Box{xmin, ymax, xmax, ymin};
    return box;
}

Box* Geom_BoxFromCorners(Box* box, GeomPoint lowerLeft, GeomPoint upperRight)
{
    return Geom_SetBox(box, lowerLeft.x, upperRight.y, upperRight.x, lowerLeft.y);
}

Box* Geom_BoxFromPoints(Box* box, GeomPoint lowerLeft, GeomPoint upperRight)
{
    return Geom_BoxFromCorners(box, lowerLeft, upperRight);
}

// Each axis is sorted on its own, so a returned corner may be neither input: (0, 10) and (5, 3)
// give (0, 3) and (5, 10).
void Geom_SortCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* lowerLeft, GeomPoint* upperRight)
{
    if (lowerLeft)
        *lowerLeft = GeomPoint{std::min(x1, x2), std::min(y1, y2)};
    if (upperRight)
        *upperRight = GeomPoint{std::max(x1, x2), std::max(y1, y2)};
}

Box Geom_MakeBox(GeomPoint a, GeomPoint b)
{
    return Box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

Box* Geom_BoxAroundPoint(Box* box, int32_t x, int32_t y, int32_t r)
{
    return Geom_BoxAroundPointXY(box, x, y, r, r);
}

Box* Geom_BoxAroundPointXY(Box* box, int32_t x, int32_t y, int32_t halfWidth, int32_t halfHeight)
{
    if (box)
        *box = Geom_BoxAt(GeomPoint{x, y}, halfWidth, halfHeight);
    return box;
}

void Geom_BoxCorners(const Box* box, GeomPoint* lowerLeft, GeomPoint* upperRight)
{
    if (!box)
        return;
    if (lowerLeft)
        *lowerLeft = GeomPoint{box->xmin, box->ymin};
    if (upperRight)
        *upperRight = GeomPoint{box->xmax, box->ymax};
}

GeomPoint Geom_BoxCenter(const Box* box)
{
    return box ? GeomPoint{halve(box->xmin, box->xmax), halve(box->ymax, box->ymin)} : GeomPoint{0, 0};
}

Box* Geom_OffsetBox(Box* box, int32_t dx, int32_t dy)
{
    if (!box)
        return nullptr;
    return Geom_SetBox(box, sum(box->xmin, dx), sum(box->ymax, dy), sum(box->xmax, dx), sum(box->ymin, dy));
}

Box* Geom_CentreBoxAt(Box* box, int32_t x, int32_t y)
{
    if (!box)
        return nullptr;
    // The move goes by way of the origin because the single amount x - c.x might not fit int32.
    // The halved centre decides the place: edges 0 and 5 have centre 2, so centring at 10 gives 8
    // and 13.
    GeomPoint c = Geom_BoxCenter(box);
    Geom_OffsetBox(box, Geom_Narrow(-int64_t{c.x}), Geom_Narrow(-int64_t{c.y}));
    return Geom_OffsetBox(box, x, y);
}

Box* Geom_InflateBox(Box* box, int32_t dx, int32_t dy)
{
    if (!box)
        return nullptr;
    // The amounts are negated in 64 bits because the negative of the least int32 has no int32
    // value.
    return Geom_SetBox(box, sum(box->xmin, Geom_Narrow(-int64_t{dx})), sum(box->ymax, dy), sum(box->xmax, dx),
                       sum(box->ymin, Geom_Narrow(-int64_t{dy})));
}

Box* Geom_BoxUnionCoords(Box* box, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (!box)
        return nullptr;
    box->xmin = std::min(box->xmin, xmin);
    box->ymax = std::max(box->ymax, ymax);
    box->xmax = std::max(box->xmax, xmax);
    box->ymin = std::min(box->ymin, ymin);
    return box;
}

Box* Geom_BoxUnion(Box* box, const Box* other)
{
    return other ? Geom_BoxUnionCoords(box, other->xmin, other->ymax, other->xmax, other->ymin) : box;
}

Box* Geom_BoxIntersect(Box* box, const Box* other)
{
    if (!box || !other)
        return box;
    // Nothing here checks that the boxes meet: 0 to 10 with 20 to 30 leaves xmin 20 and xmax 10,
    // for which Geom_BoxHasArea answers 0.
    box->xmin = std::max(box->xmin, other->xmin);
    box->ymin = std::max(box->ymin, other->ymin);
    box->xmax = std::min(box->xmax, other->xmax);
    box->ymax = std::min(box->ymax, other->ymax);
    return box;
}

Box* Geom_NormalizeBox(Box* box)
{
    if (!box)
        return nullptr;
    // The axes are independent, so a box inverted only in x keeps its y edges.
    if (box->xmin > box->xmax)
        std::swap(box->xmin, box->xmax);
    if (box->ymin > box->ymax)
        std::swap(box->ymin, box->ymax);
    return box;
}

Box Geom_BoxGrownXY(Box b, int64_t dx, int64_t dy)
{
    dx = capped(dx);
    dy = capped(dy);
    // No check stops the edges from crossing: 0 to 10 grown by -6 becomes 6 to 4.
    return Box{Geom_Narrow(b.xmin - dx), Geom_Narrow(b.ymax + dy), Geom_Narrow(b.xmax + dx), Geom_Narrow(b.ymin - dy)};
}

Box Geom_BoxGrown(Box b, int64_t by) { return Geom_BoxGrownXY(b, by, by); }

Box Geom_BoxGrownInLimit(Box b, int64_t by)
{
    by = capped(by);
    // Both bounds apply to each edge, so a box that starts outside the limit also comes back
    // within it, possibly flattened to a line on the limit.
    auto inLimit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kGeomLimit, kGeomLimit)); };
    return Box{inLimit(b.xmin - by), inLimit(b.ymax + by), inLimit(b.xmax + by), inLimit(b.ymin - by)};
}

Box Geom_BoxAt(GeomPoint p, int64_t halfWidth, int64_t halfHeight)
{
    return Geom_BoxGrownXY(Box{p.x, p.y, p.x, p.y}, halfWidth, halfHeight);
}

// a and b are this function's own copies, so writing into a leaves the caller's box alone. Their
// addresses are never null, which makes the dereference valid.
Box Geom_BoxesUnion(Box a, Box b) { return *Geom_BoxUnion(&a, &b); }

Box Geom_BoxesCommon(Box a, Box b) { return *Geom_BoxIntersect(&a, &b); }

int64_t Geom_BoxWidth(Box b) { return int64_t{b.xmax} - b.xmin; }

int64_t Geom_BoxHeight(Box b) { return int64_t{b.ymax} - b.ymin; }

int Geom_BoxHasArea(Box b) { return b.xmin < b.xmax && b.ymin < b.ymax ? 1 : 0; }

int Geom_BoxesEqual(Box a, Box b)
{
    return a.xmin == b.xmin && a.ymax == b.ymax && a.xmax == b.xmax && a.ymin == b.ymin ? 1 : 0;
}

// An inverted box holds no point, since no x can be at least the larger edge and at most the
// smaller one.
int Geom_PointInBox(int32_t x, int32_t y, Box box)
{
    return x >= box.xmin && x <= box.xmax && y >= box.ymin && y <= box.ymax ? 1 : 0;
}

int Geom_SegmentInBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box)
{
    return Geom_PointInBox(x1, y1, box) && Geom_PointInBox(x2, y2, box) ? 1 : 0;
}

int Geom_BoxesOverlap(Box a, Box b)
{
    // Two boxes in normal edge order miss each other exactly when a gap separates them on one
    // axis, so four comparisons settle it.
    return a.xmax < b.xmin || a.xmin > b.xmax || a.ymax < b.ymin || a.ymin > b.ymax ? 0 : 1;
}

int Geom_BoxContains(Box outer, Box inner)
{
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin &&
                   inner.ymax <= outer.ymax
               ? 1
               : 0;
}

int Geom_BoxInBox(Box a, Box b)
{
    // The order matters for equal boxes: each contains the other, and this test answers first.
    if (Geom_BoxContains(b, a))
        return 1;
    return Geom_BoxContains(a, b) ? 2 : 0;
}

int Geom_BoxesCross(Box a, Box b) { return Geom_BoxesOverlap(a, b) && Geom_BoxInBox(a, b) == 0 ? 1 : 0; }

int Geom_PointsEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2 ? 1 : 0; }

int Geom_PointsNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance)
{
    int64_t dx = int64_t{x1} - x2;
    int64_t dy = int64_t{y1} - y2;
    // The tolerance applies to each axis alone, so the accepted area is a square: points 3 and 4
    // apart pass with tolerance 4, although their distance is 5.
    return (dx < 0 ? -dx : dx) <= tolerance && (dy < 0 ? -dy : dy) <= tolerance ? 1 : 0;
}

int Geom_Between(int32_t a, int32_t b, int32_t v) { return v >= std::min(a, b) && v <= std::max(a, b) ? 1 : 0; }

// This tests a range, not the line: for the segment (0, 0) to (10, 10) the point (11, -1) passes.
// It is meant for points already known to lie on the line.
int Geom_PointInSegmentRange(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t x = px;
    int64_t y = py;
    return x >= int64_t{std::min(x1, x2)} - 1 && x <= int64_t{std::max(x1, x2)} + 1 &&
                   y >= int64_t{std::min(y1, y2)} - 1 && y <= int64_t{std::max(y1, y2)} + 1
               ? 1
               : 0;
}

void Geom_Midpoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* out)
{
    if (out)
        *out = GeomPoint{halve(x1, x2), halve(y1, y2)};
}

GeomPoint Geom_AddOffset(int32_t x, int32_t y, int32_t dx, int32_t dy) { return GeomPoint{sum(x, dx), sum(y, dy)}; }

void Geom_SwapPoints(GeomPoint* a, GeomPoint* b)
{
    if (a && b)
        std::swap(*a, *b);
}

void Geom_SwapPointsIf(GeomPoint* a, GeomPoint* b, int flag)
{
    if (flag == 1)
        Geom_SwapPoints(a, b);
}

void Geom_OffsetPointArray(int32_t dx, int32_t dy, int n, GeomPoint* out, const GeomPoint* in)
{
    if (!out || !in)
        return;
    // The index n is included, so both arrays need n + 1 elements; a negative n writes nothing.
    // out may be the same array as in, because each element is read before it is overwritten.
    for (int i = 0; i <= n; ++i)
        out[i] = Geom_AddOffset(in[i].x, in[i].y, dx, dy);
}
