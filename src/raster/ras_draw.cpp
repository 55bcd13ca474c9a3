// Line primitives of the scan conversion: clipping, thin lines, square-ended segments,
// quadrilaterals, mask strokes and arcs.
#include "raster/ras_draw.h"

#include <algorithm>
#include <cmath>

#include "core/mem_alloc.h"

namespace {

// Walks the thin line between two pixels, calling run(row, x0, x1) for each row's run of
// columns (x0 <= x1 is not guaranteed for the column and diagonal cases: callers order them).
template <class Run>
void walkThinLine(RasPoint a, RasPoint b, int32_t width, Run run)
{
    // Equal columns include a == b, which gives one run of one pixel, so the cases below start
    // from two distinct points.
    if (a.x == b.x) {
        for (int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            run(y, a.x, a.x);
        return;
    }
    if (a.y == b.y) {
        run(a.y, std::min(a.x, b.x), std::max(a.x, b.x));
        return;
    }
    // Taken in 64 bits, since two far-apart int32 coordinates can differ by more than int32 holds.
    int64_t dxs = int64_t(b.x) - a.x, dys = int64_t(b.y) - a.y;
    if (std::llabs(dxs) == std::llabs(dys)) {
        int32_t sx = dxs > 0 ? 1 : -1, sy = dys > 0 ? 1 : -1;
        for (int64_t k = 0; k <= std::llabs(dxs); ++k)
            run(int32_t(a.y + sy * k), int32_t(a.x + sx * k), int32_t(a.x + sx * k));
        return;
    }
    // Going left to right keeps dx positive whichever way the line was drawn. Equal rows returned
    // above, so dy is at least 1 for the divisions below.
    RasPoint L = a.x < b.x ? a : b, R = a.x < b.x ? b : a;
    int64_t dx = int64_t(R.x) - L.x, dy = std::llabs(int64_t(R.y) - L.y);
    int32_t sy = R.y > L.y ? 1 : -1;
    int64_t xk = L.x;
    for (int64_t k = 0; k <= dy; ++k) {
        // The quotients telescope, so row k starts at L.x + floor(k * dx / dy) without drift. With
        // L.x = 0, dx = 7 and dy = 3 the runs are 0-1, 2-3, 4-6 and 7-7, the last one cut at R.x.
        int64_t next = xk + ((k + 1) * dx) / dy - (k * dx) / dy;
        int64_t last = std::min<int64_t>({next - 1, R.x, int64_t(width) - 1});
        // On a steep line next can equal xk, which would leave the row without a pixel and the
        // line with a gap.
        if (last < xk)
            last = xk;
        run(int32_t(L.y + sy * k), int32_t(xk), int32_t(last));
        xk = next;
    }
}

// Negative amounts, as from a pen smaller than a pixel, shrink the box instead.
Box grownBox(const RasterBitmap* b, int64_t gx, int64_t gy)
{
    return Box{Geom_Narrow(b->xmin - gx), Geom_Narrow(b->ymax + gy), Geom_Narrow(b->xmax + gx),
               Geom_Narrow(b->ymin - gy)};
}

// One boundary of a parametric (Liang-Barsky) clip. A negative p means the segment enters through
// this edge and may raise *t0; a positive p means it leaves and may lower *t1. With p zero it runs
// parallel and survives only on or inside the edge. False means that nothing of it is left.
bool clipEdge(double p, double q, double* t0, double* t1)
{
    if (p == 0)
        return q >= 0;
    double r = q / p;
    if (p < 0) {
        if (r > *t1)
            return false;
        if (r > *t0)
            *t0 = r;
    } else {
        if (r < *t0)
            return false;
        if (r < *t1)
            *t1 = r;
    }
    return true;
}

} // namespace

int Ras_ClipSegment(const Box* box, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1)
{
    double dx = double(*x1) - *x0, dy = double(*y1) - *y0, t0 = 0.0, t1 = 1.0;
    // The four tests narrow one shared range t0 to t1. For a box from 0 to 10 and a segment from
    // (-5, 5) to (15, 5), the left edge gives t0 = 5/20 and the right edge t1 = 15/20, so the ends
    // become (0, 5) and (10, 5).
    if (!clipEdge(-dx, double(*x0) - box->xmin, &t0, &t1) || !clipEdge(dx, double(box->xmax) - *x0, &t0, &t1) ||
        !clipEdge(-dy, double(*y0) - box->ymin, &t0, &t1) || !clipEdge(dy, double(box->ymax) - *y0, &t0, &t1))
        return kRasClipRejected;
    // Both new ends are measured from the original start, so it is copied before *x0 and *y0 are
    // overwritten. A rejected segment leaves the caller's coordinates untouched.
    double sx = *x0, sy = *y0;
    bool startMoved = t0 > 0.0, endMoved = t1 < 1.0;
    if (endMoved) {
        *x1 = Geom_Trunc(sx + t1 * dx);
        *y1 = Geom_Trunc(sy + t1 * dy);
    }
    if (startMoved) {
        *x0 = Geom_Trunc(sx + t0 * dx);
        *y0 = Geom_Trunc(sy + t0 * dy);
    }
    if (startMoved && endMoved)
        return kRasClipBothMoved;
    return startMoved ? kRasClipStartMoved : endMoved ? kRasClipEndMoved : kRasClipUnchanged;
}

void Ras_DrawThinLine(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int value)
{
    if (!Ras_IsValid(b))
        return;
    RasPoint a = Ras_WorldToPixel(b, x0, y0), e = Ras_WorldToPixel(b, x1, y1);
    walkThinLine(a, e, b->width, [&](int32_t row, int32_t xa, int32_t xb) { Ras_FillSpanClamped(b, row, xa, xb, value); });
}

// Per-row minimum and maximum columns of the four edges, then one span per row.
void Ras_FillQuad(RasterBitmap* b, const RasPoint corners[4], int value)
{
    if (!Ras_IsValid(b))
        return;
    int32_t lo = corners[0].y, hi = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        lo = std::min(lo, corners[i].y);
        hi = std::max(hi, corners[i].y);
    }
    // One row is kept beyond each side of the bitmap, which bounds the table at height + 2 rows
    // however far away the corners lie.
    lo = std::max(lo, int32_t(-1));
    hi = std::min(hi, b->height);
    if (lo > hi)
        return;
    int n = int(hi - lo + 1);
    int bytes = int(sizeof(int32_t) * 2 * size_t(n));
    auto* ext = static_cast<int32_t*>(Mem_TryAlloc(bytes));
    // Without memory the quadrilateral is left undrawn and the caller is not told.
    if (!ext)
        return;
    // An inverted range marks a row that no edge has touched; the fill loop below skips it.
    for (int i = 0; i < n; ++i) {
        ext[2 * i] = INT32_MAX;
        ext[2 * i + 1] = INT32_MIN;
    }
    // The corners in order around the quadrilateral: 0, 1, 3, 2 (P0 + o, P0 - o, P1 - o, P1 + o).
    static constexpr int kRing[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        // The width limit is lifted here because a run cut at the bitmap's edge would falsify the
        // row's extremes.
        walkThinLine(corners[kRing[i]], corners[kRing[(i + 1) % 4]], INT32_MAX, [&](int32_t row, int32_t xa, int32_t xb) {
            if (row < lo || row > hi)
                return;
            int32_t* e = ext + 2 * (row - lo);
            e[0] = std::min({e[0], xa, xb});
            e[1] = std::max({e[1], xa, xb});
        });
    }
    for (int i = 0; i < n; ++i)
        if (ext[2 * i] <= ext[2 * i + 1])
            Ras_FillSpanClamped(b, lo + i, ext[2 * i], ext[2 * i + 1], value);
    Mem_Free(ext, bytes);
}

void Ras_SquareSegment(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t penWidth,
                       int32_t penHeight, int value)
{
    if (!Ras_IsValid(b))
        return;
    int32_t p = b->pixelSize;
    Box grown = grownBox(b, int64_t(penWidth) - p, int64_t(penHeight) - p);
    if (Ras_ClipSegment(&grown, &x0, &y0, &x1, &y1) == kRasClipRejected)
        return;
    RasPoint s = Ras_WorldToPixel(b, x0, y0), e = Ras_WorldToPixel(b, x1, y1);
    if (y0 == y1) {
        // The height in whole pixels, rounded. For f = 3 the box bounds are s.y - 1 and s.y + 2;
        // at 1 or less the segment becomes a thin line.
        int32_t f = Ras_RoundDiv(penHeight, p);
        if (f <= 1)
            Ras_DrawThinLine(b, x0, y0, x1, y1, value);
        else
            Ras_FillBox(b, s.x, s.y - f / 2, e.x, s.y + f / 2 + f % 2, value);
        return;
    }
    if (x0 == x1) {
        int32_t g = Ras_RoundDiv(penWidth, p);
        if (g <= 1)
            Ras_DrawThinLine(b, x0, y0, x1, y1, value);
        else
            Ras_FillBox(b, s.x - g / 2, s.y, s.x + g / 2 + g % 2, e.y, value);
        return;
    }
    // With the left end first, the same two clipped ends give the same corners in either drawing
    // direction.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    double len = std::hypot(double(x1) - x0, double(y1) - y0);
    // (ox, oy) is half the pen width at right angles to the segment. From (0, 0) to (300, 400)
    // with width 100, len is 500 and the offset is (40, -30). len cannot be zero, as equal x or
    // equal y returned above; penHeight plays no part in a slanted segment.
    int32_t ox = Geom_Round(penWidth / 2.0 * (double(y1) - y0) / len);
    int32_t oy = Geom_Round(penWidth / 2.0 * (double(x0) - x1) / len);
    RasPoint c[4] = {Ras_WorldToPixel(b, x0 + ox, y0 + oy), Ras_WorldToPixel(b, x0 - ox, y0 - oy),
                     Ras_WorldToPixel(b, x1 + ox, y1 + oy), Ras_WorldToPixel(b, x1 - ox, y1 - oy)};
    // Both sides of the pen fall in the same pixel, so there is no area to fill.
    if (c[0].x == c[1].x && c[0].y == c[1].y)
        Ras_DrawThinLine(b, x0, y0, x1, y1, value);
    else
        Ras_FillQuad(b, c, value);
}

// Classes: 0 same row (or same pixel), 1 same column, 2 and 4 exact diagonals, 6 and 10 steep, 8
// and 12 shallow, the first of each pair with y increasing. One is added when x increases: (0, 0)
// to (3, 5) gives 7.
int Ras_DirectionClass(RasPoint s, RasPoint e)
{
    if (s.y == e.y)
        return 0;
    if (s.x == e.x)
        return 1;
    int64_t dx = int64_t(e.x) - s.x, dy = int64_t(e.y) - s.y;
    int right = dx > 0 ? 1 : 0;
    int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    int base;
    if (ax == ay)
        base = dy > 0 ? 2 : 4;
    else if (dy > 0)
        base = ay > ax ? 6 : 8;
    else
        base = ay > ax ? 10 : 12;
    return base + right;
}

namespace {

// The pixel box of a mask whose cell (0, 0) lies at (X, Y): its outer columns and its bottom and
// top non-empty rows.
struct MaskBox {
    int32_t left, right, bottom, top;
};

MaskBox maskBox(const ApertureMask* m, int32_t X, int32_t Y)
{
    // bottom stays at Y, while top climbs to the last row that holds a span.
    MaskBox r{INT32_MAX, INT32_MIN, Y, Y};
    for (int32_t i = 0; i <= m->rowValue; ++i) {
        for (const RasSpan* s = m->rows[i]; s; s = s->next) {
            r.left = std::min(r.left, X + s->x0);
            r.right = std::max(r.right, X + s->x1);
            r.top = Y + i;
        }
    }
    // A mask without spans collapses to column X, so the extreme start values do not reach the
    // callers' arithmetic.
    if (r.left > r.right)
        r.left = r.right = X;
    return r;
}

// The pixel where the mask's cell (0, 0) lands when the pen stands at world position (x, y).
RasPoint cellOf(const RasterBitmap* b, const ApertureMask* m, int32_t x, int32_t y)
{
    return Ras_WorldToPixel(b, Geom_Narrow(int64_t(x) + m->worldOriginX), Geom_Narrow(int64_t(y) + m->worldOriginY));
}

// The parameter t (0 to 1) of the i-th crossing of a pixel boundary (a half-integer) by the
// coordinate running from f0 to f1 in pixels; above 1 when there is none.
double crossingAt(double f0, double f1, int64_t i)
{
    if (f1 == f0)
        return 2.0;
    // The first boundary strictly ahead of f0 in the direction of travel, then i further ones.
    // From 2 to 4 the boundaries 2.5 and 3.5 give t = 0.25 and 0.75, and the next gives 1.25.
    double h = f1 > f0 ? std::floor(f0 + 0.5) + 0.5 + double(i) : std::ceil(f0 - 0.5) - 0.5 - double(i);
    return (h - f0) / (f1 - f0);
}

// Stamps the mask at every pixel position that the stroke's start takes on its way to the end:
// between two successive boundary crossings the rounded position is constant, so one stamp in
// each interval covers exactly the band the mask sweeps.
void sweepMask(RasterBitmap* b, const ApertureMask* m, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int value)
{
    double p = b->pixelSize;
    // The mask's origin is included so that the crossings are those of cell (0, 0), the position
    // cellOf rounds, and not those of the pen's centre line.
    double ox = double(m->worldOriginX) - b->xmin, oy = double(m->worldOriginY) - b->ymin;
    double fx0 = (x0 + ox) / p, fx1 = (x1 + ox) / p, fy0 = (y0 + oy) / p, fy1 = (y1 + oy) / p;
    RasPoint last{INT32_MIN, INT32_MIN};
    auto stamp = [&](double t) {
        RasPoint c = cellOf(b, m, Geom_Round(x0 + t * (double(x1) - x0)), Geom_Round(y0 + t * (double(y1) - y0)));
        if (c.x != last.x || c.y != last.y)
            Ras_StampRows(b, m->rows, m->rowValue, c.x, c.y, value);
        last = c;
    };
    stamp(0.0);
    int64_t ix = 0, iy = 0;
    double previous = 0.0;
    for (;;) {
        double tx = crossingAt(fx0, fx1, ix), ty = crossingAt(fy0, fy1, iy);
        double t = std::min(tx, ty);
        if (t > 1.0)
            break;
        // The midpoint keeps clear of the boundaries, where rounding could go either way. For x
        // from 2 to 4 pixels and constant y, the stamps at t = 0, 0.125, 0.5, 0.875 and 1 land on
        // columns 2, 2, 3, 4 and 4, and the repeats are skipped.
        stamp((previous + t) / 2);
        previous = t;
        // When the path passes through a pixel corner both counters advance; otherwise the same t
        // would come round again as an interval of no length.
        ix += tx == t ? 1 : 0;
        iy += ty == t ? 1 : 0;
    }
    stamp((previous + 1.0) / 2);
    stamp(1.0);
}

} // namespace

// Classes 0 and 1 fill boxes; the diagonal classes stamp the mask along the swept path
// (sweepMask), which covers the region the mask sweeps between the two end positions.
int Ras_StrokeMask(RasterBitmap* b, const ApertureMask* pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int value, GeomPoint* start, GeomPoint* end)
{
    // Set before any return, so the caller gets the unclipped ends when there is no pen or the
    // stroke is rejected.
    if (start)
        *start = GeomPoint{x0, y0};
    if (end)
        *end = GeomPoint{x1, y1};
    if (!Ras_IsValid(b) || !pen)
        return 1;
    Box grown = grownBox(b, int64_t(pen->sizeX) - b->pixelSize, int64_t(pen->sizeY) - b->pixelSize);
    if (Ras_ClipSegment(&grown, &x0, &y0, &x1, &y1) == kRasClipRejected)
        return 0;
    if (start)
        *start = GeomPoint{x0, y0};
    if (end)
        *end = GeomPoint{x1, y1};
    if (pen->singlePixel || pen->columns <= 1) {
        Ras_DrawThinLine(b, x0, y0, x1, y1, value);
        return 0;
    }
    RasPoint cs = cellOf(b, pen, x0, y0), ce = cellOf(b, pen, x1, y1);
    MaskBox bs = maskBox(pen, cs.x, cs.y), be = maskBox(pen, ce.x, ce.y);
    int cls = Ras_DirectionClass(Ras_WorldToPixel(b, x0, y0), Ras_WorldToPixel(b, x1, y1));
    if (cls == 0) {
        // The box runs only between the middle columns of the two end masks; the outer halves
        // belong to the end stamps, which are not drawn here.
        Ras_FillBox(b, (bs.left + bs.right) / 2, bs.bottom, (be.left + be.right) / 2, bs.top, value);
    } else if (cls == 1) {
        // The two ends may round to different mask columns even though their own pixels share one,
        // so the outer columns of both are taken.
        Ras_FillBox(b, std::min(bs.left, be.left), (bs.bottom + bs.top) / 2, std::max(bs.right, be.right),
                    (be.bottom + be.top) / 2, value);
    } else {
        sweepMask(b, pen, x0, y0, x1, y1, value);
    }
    return 0;
}

int Ras_StrokeAperture(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, const Aperture* pen, int value, GeomPoint* start, GeomPoint* end)
{
    // The bitmap is checked before its pixel size and adjustment are read. A null mask makes
    // Ras_StrokeMask return 1.
    const ApertureMask* m = Ras_IsValid(b) ? Ras_MaskFor(w, list, pen, b->pixelSize, b->adjust) : nullptr;
    return Ras_StrokeMask(b, m, x0, y0, x1, y1, value, start, end);
}

namespace {

constexpr double kTwoPi = 2.0 * kGeomPi;

// True when the point at angle a lies on the counter-clockwise arc from a0 sweeping `sweep`.
bool onArc(double a, double a0, double sweep)
{
    // Angles from atan2 differ by at most one turn, so adding two turns keeps fmod's argument
    // positive. For a = -3, a0 = 3 and sweep 0.5, d is about 0.28 and the point is on the arc. The
    // small tolerance keeps the end point itself.
    double d = std::fmod(a - a0 + 2 * kTwoPi, kTwoPi);
    return d <= sweep + 1e-9;
}

} // namespace

int Ras_StrokeArc(RasterBitmap* b, const ApertureMask* pen, int value, GeomPoint start, GeomPoint end,
                  GeomPoint centre, int32_t ox, int32_t oy)
{
    if (!Ras_IsValid(b) || !pen)
        return 1;
    double sx = double(start.x) + ox, sy = double(start.y) + oy, ex = double(end.x) + ox, ey = double(end.y) + oy;
    double cx = double(centre.x) + ox, cy = double(centre.y) + oy;
    int64_t g = std::max(pen->sizeX, pen->sizeY);
    Box box = grownBox(b, g, g);
    // The radius comes from the start alone; the end contributes only its angle.
    double r = std::hypot(sx - cx, sy - cy);
    if (cx + r < box.xmin || cx - r > box.xmax || cy + r < box.ymin || cy - r > box.ymax)
        return 1;
    double a0 = std::atan2(sy - cy, sx - cx);
    double sweep = (sx == ex && sy == ey) ? kTwoPi : std::fmod(std::atan2(ey - cy, ex - cx) - a0 + 2 * kTwoPi, kTwoPi);
    // About r / sqrt(2), where the circle's slope reaches 45 degrees. The first loop steps x over
    // the flat top and bottom, the second steps y over the steep sides, so a one-pixel step moves
    // the other coordinate by about a pixel at most.
    double u = std::floor(r * 0.7071067811865);
    auto stampIf = [&](double x, double y) {
        if (x >= box.xmin && x <= box.xmax && y >= box.ymin && y <= box.ymax && onArc(std::atan2(y - cy, x - cx), a0, sweep))
            Ras_StampAt(b, pen, Geom_Round(x), Geom_Round(y), value);
    };
    for (double x = std::max<double>(box.xmin, cx - u); x <= std::min<double>(box.xmax, cx + u); x += b->pixelSize) {
        // Rounding can push the difference just below zero near the rim, and sqrt would then give
        // NaN.
        double h = std::sqrt(std::max(0.0, r * r - (x - cx) * (x - cx)));
        stampIf(x, cy + h);
        stampIf(x, cy - h);
    }
    for (double y = std::max<double>(box.ymin, cy - u); y <= std::min<double>(box.ymax, cy + u); y += b->pixelSize) {
        double h = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy)));
        stampIf(cx + h, y);
        stampIf(cx - h, y);
    }
    return 0;
}
