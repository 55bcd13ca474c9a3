#pragma once
// The rasteriser: shapes in device coordinates turned into lists of pixel spans, exactly and the
// same way every time (integer and fixed-point arithmetic; the few irrational quantities, the
// sides of wide lines and points along curves, are computed once in double and rounded to fixed
// point before any pixel is decided).
//
// Glossary
//   pixel        (x, y); its sample point is the point (x, y) itself: integer coordinates are
//                pixel centres.
//   fixed        a coordinate in 1/256 pixel in an int64_t (kFixOne). Device coordinates of
//                32 bits become at most 40 bits, so crossings fit 128-bit products.
//   span         the pixels x0 .. x1 - 1 of row y.
//   span list    the pixels of one shape as spans; normalised: sorted by row, then x, disjoint
//                and not touching. Union and difference of lists give figures made of parts
//                (a wide path, an outline and the interior it leaves) in which every pixel is
//                painted once.
//   clip         the half-open rectangle of pixels a producer may emit. Producers visit only
//                rows and columns inside it, so coordinates near +-2^31 cost nothing extra and
//                never overflow.
//   top-left rule a sample exactly on a boundary belongs to the shape when the shape lies to
//                its right or below it: left and top edges are in, right and bottom edges out.
//                The polygon (0,0) (10,0) (10,10) (0,10) is the pixels 0..9 x 0..9, and shapes
//                that abut share no pixel.
//   edge         a non-horizontal side of a polygon ring, active for the rows whose sample line
//                lies in [upper end, lower end).
//   AEL          active edge list: the edges that cross the current row.
//   crossing     where an edge meets a row's sample line, as the first pixel whose sample lies
//                at or right of it: an exact fraction, found in 128-bit arithmetic on the edge's
//                first row and stepped exactly from row to row.
//   alternate /  fill rules: a sample is inside when the crossings at or left of it are odd in
//   winding      number (alternate), or their directions do not sum to zero (winding).
//   cosmetic     a one-pixel line: one pixel per step along the longer axis (the major axis),
//   line         the other coordinate rounded half up, so a line and its reverse cover the same
//                pixels. The end pixel is left out unless asked for. Dash patterns count steps
//                along the major axis from the start of the path.
//   stroke       a wide line: the points within half the width of the path, made of a
//                quadrilateral body along every segment and a disc at every vertex (round caps,
//                round joins).
//   region       a shape given row by row as one interval (box, ellipse, rounded box); its
//                outline is its pixels that have a 4-neighbour outside it.
//   ellipse      of a box [left, right) x [top, bottom): centre ((left + right - 1) / 2,
//                (top + bottom - 1) / 2), semi-axes (right - left) / 2 and (bottom - top) / 2,
//                evaluated in half-pixel units so that all of it is integer.
#include <cstdint>
#include <vector>

namespace gdi_raster {

constexpr int kFixShift = 8;
constexpr int64_t kFixOne = int64_t {1} << kFixShift;

// Half-open pixel rectangle.
struct IRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline bool isEmpty(const IRect& r) { return r.right <= r.left || r.bottom <= r.top; }

struct Span {
    int32_t y;
    int32_t x0;
    int32_t x1;
};
using SpanList = std::vector<Span>;

struct FPoint {
    int64_t x;
    int64_t y;
};

inline FPoint toFixed(int64_t x, int64_t y) { return FPoint {x * kFixOne, y * kFixOne}; }

// Span lists.
void normalize(SpanList& spans);
void unite(SpanList& into, const SpanList& other);   // both normalised
void subtract(SpanList& from, const SpanList& cut);  // both normalised
IRect boundsOf(const SpanList& spans);               // empty rectangle for none
void addSpan(SpanList& out, int64_t y, int64_t x0, int64_t x1, const IRect& clip); // clipped

// Polygons (gdi_raster_fill.cpp). Rings of fixed points, each closed implicitly.
enum class FillRule { Alternate, Winding };
void fillRings(const FPoint* points, const int32_t* counts, int32_t rings, FillRule rule, const IRect& clip,
               SpanList& out);
// A disc: the samples within `radius` (fixed) of `centre`, by the top-left rule.
void fillDisc(FPoint centre, int64_t radius, const IRect& clip, SpanList& out);

// Regions (gdi_raster_curve.cpp).
struct RowRange {
    int64_t a; // first pixel
    int64_t b; // one beyond the last; a >= b: the row is empty
};

struct Region {
    enum class Shape { Box, Ellipse, RoundBox } shape = Shape::Box;
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0; // one beyond
    int64_t bottom = 0;
    int64_t cornerWidth = 0; // RoundBox: the corner ellipses' box size
    int64_t cornerHeight = 0;
    RowRange row(int64_t y) const;
};

void fillRegion(const Region& region, const IRect& clip, SpanList& out);
void outlineRegion(const Region& region, const IRect& clip, SpanList& out);
// The outline pixels of an ellipse region that lie in the sweep counter-clockwise on the screen
// from the ray towards (xs, ys) to the ray towards (xe, ye), both given relative to the box as
// device points; equal directions give the whole outline.
void outlineArc(const Region& ellipse, int64_t xs, int64_t ys, int64_t xe, int64_t ye, const IRect& clip,
                SpanList& out);
// Points (fixed) along the curve through the centres of an ellipse's outermost pixels, from
// parametric angle `from` over `sweep` radians (positive: counter-clockwise on the screen): within
// 1/8 pixel of the curve near the clip grown by `margin` pixels, coarse beyond it.
std::vector<FPoint> ellipsePath(const Region& ellipse, double from, double sweep, const IRect& clip, int64_t margin);
// The parametric angle of the ellipse point on the ray from its centre towards device point (x, y).
double ellipseAngle(const Region& ellipse, int64_t x, int64_t y);
// The closed path of a region's pen: box corners, or the ellipse, or the rounded box (curves as
// ellipsePath makes them).
std::vector<FPoint> regionPath(const Region& region, const IRect& clip, int64_t margin);

// Lines (gdi_raster_line.cpp).
struct DashPattern {
    const int* lengths; // on, off, on, off, ...
    int count;
};

// Adds the cosmetic line from a to b (integer points) to `on`; with a dash pattern the pixels of
// the gaps go to `off` (when not null). `phase` is the step count at a; the result the one at b.
int64_t cosmeticLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool withLast, const DashPattern* dashes,
                     int64_t phase, const IRect& clip, SpanList& on, SpanList* off);
// The stroke of a path of fixed points `width` pixels wide (open, or closed back to its start).
void stroke(const FPoint* points, int32_t count, bool closed, int64_t width, const IRect& clip, SpanList& out);

// Exact helpers shared by the files.
int64_t floorDiv(__int128 num, __int128 den); // den > 0
int64_t ceilDiv(__int128 num, __int128 den);  // den > 0
uint64_t isqrt(unsigned __int128 value);       // floor of the square root

} // namespace gdi_raster
