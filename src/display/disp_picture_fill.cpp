// The batch picture's scan conversion: polygons, discs, stroked segments and arcs sampled at
// pixel centres into a 1-bit band (internal/disp_picture.h gives the frame and the rules).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "display/internal/disp_picture.h"

namespace {

using Wide = __int128;

// Turns shapes into horizontal runs of pixels in a 1-bit band, with exact integer tests deciding
// which pixel centres lie inside polygons and discs. Row numbers grow as y falls: row r has its
// centre at firstY - r * pitch. Rings become edges that are stepped down row by row, while discs
// are solved a row at a time, and both end in PictureBand::span, which clips and sets or clears
// bits. Segments are built from discs and a four-cornered ring, and arcs from segments. The band
// must be reset before anything is drawn, and its edge, active and crossing lists are scratch
// space shared by successive fills.
int64_t floorDiv(int64_t a, int64_t b) // b > 0
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
// Rounds up by negating twice: for 7 over 5, floorDiv(-7, 5) is -2, so the result is 2; for -7
// over 5 it is -1.
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); } // b > 0

// The 128-bit twin of floorDiv, for products of two coordinate differences that can outgrow 64
// bits.
Wide floorDivWide(Wide a, Wide b) // b > 0
{
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A far-off crossing is held at about a thousand million either way instead of wrapping, so it
// stays on its own side of the band and span can clip it.
int32_t narrowColumn(int64_t c) { return static_cast<int32_t>(std::clamp<int64_t>(c, INT32_MIN / 2, INT32_MAX / 2)); }

int32_t lastBandRow(const PictureBand& b) { return b.firstRow + b.rows - 1; }

// The rows whose centres y satisfy low <= y < high, within the band: false when none.
bool rowsBetween(const PictureFrame& f, const PictureBand& b, int64_t low, int64_t high, int32_t* first, int32_t* last)
{
    // The upper bound is open and the lower one closed. With firstY 100, pitch 10, low 70 and high
    // 90, a is 1 + 1 = 2 and z is 3: the rows at 80 and 70 count, the row at 90 does not.
    int64_t a = floorDiv(f.firstY - high, f.pitch) + 1;
    int64_t z = floorDiv(f.firstY - low, f.pitch);
    a = std::max<int64_t>(a, b.firstRow);
    z = std::min<int64_t>(z, lastBandRow(b));
    if (a > z)
        return false;
    *first = static_cast<int32_t>(a);
    *last = static_cast<int32_t>(z);
    return true;
}

int64_t rowCentre(const PictureFrame& f, int32_t row) { return f.firstY - int64_t {row} * f.pitch; }

// The first column whose centre lies at or right of x.
int64_t columnAtOrRight(const PictureFrame& f, int64_t x) { return ceilDiv(x - f.firstX, f.pitch); }

// The edge from p to q as its rows see it; false when it crosses no row of the band.
bool makeEdge(const PictureFrame& f, const PictureBand& b, PicturePoint p, PicturePoint q, PictureEdge* e)
{
    // A horizontal edge crosses no row under the half-open rule; the neighbouring edges settle its
    // rows. Leaving it out also keeps height above zero for the divisions below.
    if (p.y == q.y)
        return false;
    // With p the lower end, an edge gives the same crossings whichever way its ring runs, so two
    // shapes sharing an edge neither overlap nor leave a gap.
    if (p.y > q.y)
        std::swap(p, q);
    int32_t first = 0, last = 0;
    if (!rowsBetween(f, b, p.y, q.y, &first, &last))
        return false;
    int64_t height = q.y - p.y, run = q.x - p.x;
    // The crossing at the first row's centre: p.x + (yc - p.y) * run / height, kept exactly.
    Wide n = Wide {p.x} * height + Wide {rowCentre(f, first) - p.y} * run;
    // The crossing is x + remainder / height with 0 <= remainder < height. From (0, 0) to (10,
    // 30), with pitch 10 and a first row at y 25, n is 250, which gives x 8 and remainder 10.
    Wide x = floorDivWide(n, height);
    e->firstRow = first;
    e->lastRow = last;
    e->x = static_cast<int64_t>(x);
    e->remainder = static_cast<int64_t>(n - x * height);
    e->height = height;
    e->step = 0;
    e->stepRemainder = 0;
    if (last > first) {
        // Rows a pitch apart lie inside the edge's height, so a row's move is at most its run.
        Wide d = -Wide {f.pitch} * run;
        // The step is floored too, so its remainder is never negative even when x moves left. In
        // the example above d is -100, giving step -4 and stepRemainder 20; the next row gets 4
        // and 30/30, which carries to exactly 5.
        Wide s = floorDivWide(d, height);
        e->step = static_cast<int64_t>(s);
        e->stepRemainder = static_cast<int64_t>(d - s * height);
    }
    return true;
}

// Sorts by insertion up to sixteen entries, which is faster than std::sort for the few edges of
// most fills; more go to std::sort.
template <typename It, typename Less>
void insertionSort(It first, It last, Less less)
{
    if (last - first > 16) {
        std::sort(first, last, less);
        return;
    }
    // An empty range starts and ends at first, so nothing is read from it. The strict comparison
    // below leaves equal entries in their order.
    for (It i = first + (first != last); i < last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

// Sweeps down the rows with the edges that cross the current one in `active`. Crossings are paired
// off after sorting, which is the even-odd rule: a ring inside another cuts a hole, whatever its
// direction. The edge list must not be empty, as its front is read at once.
void fillEdges(const PictureFrame& f, PictureBand* b)
{
    std::vector<PictureEdge>& edges = b->edges;
    std::vector<PictureEdge>& active = b->active;
    // Most fills are a track's four edges: sorted by insertion, as the crossings of a row are.
    insertionSort(edges.begin(), edges.end(), [](const PictureEdge& l, const PictureEdge& r) { return l.firstRow < r.firstRow; });
    std::vector<int64_t>& xs = b->crossings;
    active.clear();
    size_t next = 0;
    int32_t row = edges.front().firstRow;
    while (next < edges.size() || !active.empty()) {
        // Jumps over rows that no edge crosses, such as the gap between two separate rings.
        if (active.empty())
            row = std::max(row, edges[next].firstRow);
        while (next < edges.size() && edges[next].firstRow <= row)
            active.push_back(edges[next++]);
        xs.clear();
        // A crossing with a fraction lies right of x, so the first whole position that can hold a
        // column centre is x + 1. The comparison with zero avoids any division here.
        for (const PictureEdge& e : active)
            xs.push_back(columnAtOrRight(f, e.x + (e.remainder > 0 ? 1 : 0)));
        insertionSort(xs.begin(), xs.end(), [](int64_t l, int64_t r) { return l < r; });
        // Each span takes its left column and leaves out its right one, so shapes that meet at a
        // crossing share no pixel.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            b->span(row, narrowColumn(xs[i]), narrowColumn(xs[i + 1]));
        size_t kept = 0;
        for (PictureEdge& e : active) {
            if (e.lastRow <= row)
                continue;
            e.x += e.step;
            e.remainder += e.stepRemainder;
            // Both remainders are below height, so their sum is below twice height and one carry
            // is enough.
            if (e.remainder >= e.height) {
                e.remainder -= e.height;
                ++e.x;
            }
            active[kept++] = e;
        }
        active.resize(kept);
        ++row;
    }
}

// Strictly inside: a centre exactly on the circle is not painted.
bool inDisc(int64_t dx, int64_t dy, Wide r2) { return Wide {dx} * dx + Wide {dy} * dy < r2; }

} // namespace

// Sets the band's place and size and zeroes its bits, eight columns to a byte with the last byte
// padded: 10 columns take 2 bytes. False means that memory ran out and there is no storage to draw
// into.
bool PictureBand::reset(int32_t row, int32_t column, int32_t rowCount, int32_t columnCount)
{
    firstRow = row;
    firstColumn = column;
    rows = rowCount;
    width = columnCount;
    stride = (columnCount + 7) / 8;
    try {
        bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(rowCount), 0);
    } catch (const std::bad_alloc&) {
        bits.clear();
        return false;
    }
    return true;
}

// Sets the columns from <= column < to of one row, or erases them when `clearing` is on. Positions
// are absolute and are clipped to the band here, so callers may pass rows and columns outside it.
void PictureBand::span(int32_t row, int32_t from, int32_t to)
{
    if (row < firstRow || row >= firstRow + rows)
        return;
    from = std::max(from, firstColumn) - firstColumn;
    to = std::min(to, firstColumn + width) - firstColumn;
    if (from >= to)
        return;
    uint8_t* line = bits.data() + static_cast<size_t>(row - firstRow) * static_cast<size_t>(stride);
    int32_t a = from / 8, z = (to - 1) / 8;
    // The leftmost pixel is the highest bit of a byte. For band columns 3 to 12 (from 3, to 13),
    // head is 0x1F in byte 0 and tail is 0xF8 in byte 1.
    uint8_t head = static_cast<uint8_t>(0xFFu >> (from % 8));
    uint8_t tail = static_cast<uint8_t>(0xFFu << (7 - (to - 1) % 8));
    // When both ends fall in one byte the masks are combined: from 2, to 5 gives 0x3F & 0xF8 =
    // 0x38, bits 2, 3 and 4.
    if (a == z) {
        uint8_t m = head & tail;
        line[a] = clearing ? (line[a] & ~m) : (line[a] | m);
        return;
    }
    line[a] = clearing ? (line[a] & ~head) : (line[a] | head);
    if (z > a + 1)
        std::memset(line + a + 1, clearing ? 0x00 : 0xFF, static_cast<size_t>(z - a - 1));
    line[z] = clearing ? (line[z] & ~tail) : (line[z] | tail);
}

// Repaints the other band's set pixels through span, run by run, so the two bands may differ in
// origin, size and stride. With `clearing` on in this band, those pixels are erased instead.
void PictureBand::add(const PictureBand& o)
{
    for (int32_t y = 0; y < o.rows; ++y) {
        const uint8_t* from = o.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(o.stride);
        int32_t row = o.firstRow + y;
        for (int32_t x = 0; x < o.width;) {
            int32_t run = 0;
            while (x + run < o.width && (from[(x + run) / 8] & (0x80u >> ((x + run) % 8))))
                ++run;
            if (run > 0)
                span(row, o.firstColumn + x, o.firstColumn + x + run);
            // The pixel after a run is known to be unset or past the end, so it is skipped as
            // well; this also moves x on when the run is empty.
            x += run + 1;
        }
    }
}

// The rings lie end to end in `points`, with their lengths in `counts`. All their edges go into
// one fill, since filling each ring by itself would paint the voids over.
void Disp_PicFillRings(const PictureFrame& f, PictureBand* band, const PicturePoint* points, const int32_t* counts,
                   int32_t rings)
{
    band->edges.clear();
    size_t at = 0;
    for (int32_t k = 0; k < rings; ++k) {
        int32_t n = counts[k];
        for (int32_t i = 0; i < n; ++i) {
            PictureEdge e {};
            // The modulo joins the last point back to the first, so rings need not repeat their
            // starting point.
            if (makeEdge(f, *band, points[at + i], points[at + (i + 1) % n], &e))
                band->edges.push_back(e);
        }
        at += static_cast<size_t>(n);
    }
    if (!band->edges.empty())
        fillEdges(f, band);
}

void Disp_PicFillDisc(const PictureFrame& f, PictureBand* band, PicturePoint c, int64_t r)
{
    int32_t first = 0, last = 0;
    // These bounds keep the rows with |dy| < r: for r 5 around y 0, centres from -4 to 4.
    if (r <= 0 || !rowsBetween(f, *band, c.y - r + 1, c.y + r, &first, &last))
        return;
    Wide r2 = Wide {r} * r;
    for (int32_t row = first; row <= last; ++row) {
        int64_t dy = rowCentre(f, row) - c.y;
        Wide h2 = r2 - Wide {dy} * dy;
        if (h2 <= 0)
            continue;
        // The double square root can be slightly off for large radii, so it only gives a starting
        // point; the loops below move each end outwards or inwards until the exact test agrees.
        auto h = static_cast<int64_t>(std::sqrt(static_cast<double>(h2)));
        // The first and last columns inside, from the estimate, checked exactly.
        int64_t lo = columnAtOrRight(f, c.x - h);
        int64_t hi = floorDiv(c.x + h - f.firstX, f.pitch);
        auto inside = [&](int64_t col) { return inDisc(f.firstX + col * f.pitch - c.x, dy, r2); };
        while (inside(lo - 1))
            --lo;
        while (lo <= hi && !inside(lo))
            ++lo;
        while (inside(hi + 1))
            ++hi;
        while (hi >= lo && !inside(hi))
            --hi;
        // A disc smaller than the pitch can fall between two centres, leaving lo above hi and
        // nothing to paint.
        if (lo <= hi)
            band->span(row, narrowColumn(lo), narrowColumn(hi + 1));
    }
}

void Disp_PicFillSegment(const PictureFrame& f, PictureBand* band, PicturePoint a, PicturePoint b, int32_t width,
                     bool roundEnds)
{
    int64_t half = int64_t {width} * (f.scale / 2);
    if (half <= 0)
        return;
    // Coinciding ends need one disc only, and that disc is the whole shape.
    if (roundEnds) {
        Disp_PicFillDisc(f, band, a, half);
        if (b.x != a.x || b.y != a.y)
            Disp_PicFillDisc(f, band, b, half);
    }
    // Without a length there is no direction to set the width across, and the division below would
    // be by zero.
    if (a.x == b.x && a.y == b.y)
        return;
    double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
    // Scales the direction to half the width and turns it a quarter. From (0, 0) to (30, 40) with
    // half 5, across is 0.1 and the offset is (-4, 3), so the corners are (-4, 3), (26, 43), (34,
    // 37) and (4, -3).
    double across = static_cast<double>(half) / std::hypot(dx, dy);
    auto ox = static_cast<int64_t>(std::llround(-dy * across));
    auto oy = static_cast<int64_t>(std::llround(dx * across));
    const PicturePoint quad[4] {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, {b.x - ox, b.y - oy}, {a.x - ox, a.y - oy}};
    const int32_t four = 4;
    Disp_PicFillRings(f, band, quad, &four, 1);
}

// Strokes the arc from s towards increasing angle to e as a chain of chords with round ends, which
// close the notches at the joints. Equal ends mean a full circle.
void Disp_PicFillArc(const PictureFrame& f, PictureBand* band, GeomPoint c, int32_t radius, GeomPoint s, GeomPoint e,
                 int32_t width)
{
    constexpr double kTurn = 6.283185307179586;
    double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    double sweep = (s.x == e.x && s.y == e.y) ? kTurn : a1 - a0;
    // An end angle at or below the start is taken a turn further on: from 90 degrees to 0 the
    // sweep is 270, not -90.
    while (sweep <= 0)
        sweep += kTurn;
    double r = std::max(1, radius);
    // Chooses the angle at which a chord's middle strays from the circle by chordError. With r 100
    // and an error of 0.5 the step is about 0.2, so a full circle takes 32 chords. A radius within
    // the error gets quarter turns.
    double step = r > f.chordError ? 2 * std::acos(1 - f.chordError / r) : kTurn / 4;
    int n = static_cast<int>(std::clamp(std::ceil(sweep / step), 1.0, 65536.0));
    PicturePoint previous = Disp_PicPoint(f, s.x, s.y);
    for (int i = 1; i <= n; ++i) {
        // The last chord ends on the given end point itself, not on one computed from the radius,
        // so the arc meets whatever joins it there.
        PicturePoint p = Disp_PicPoint(f, e.x, e.y);
        if (i < n) {
            double a = a0 + sweep * i / n;
            p = PicturePoint {std::llround((c.x + r * std::cos(a)) * static_cast<double>(f.scale)),
                              std::llround((c.y + r * std::sin(a)) * static_cast<double>(f.scale))};
        }
        Disp_PicFillSegment(f, band, previous, p, width, true);
        previous = p;
    }
}

// Finds the rows and columns whose centres lie in the box, edges included on all sides, and cuts
// them to the band. Both limits returned are inclusive. When no centre is inside, the result is
// false and the outputs are left alone.
bool Disp_PicBoxRows(const PictureFrame& f, const PictureBand& band, const Box& world, int32_t* firstRow, int32_t* lastRow,
                 int32_t* firstColumn, int32_t* lastColumn)
{
    PicturePoint low = Disp_PicPoint(f, world.xmin, world.ymin), high = Disp_PicPoint(f, world.xmax, world.ymax);
    // The box's top gives the first row, because rows count downwards.
    int64_t r0 = std::max<int64_t>(ceilDiv(f.firstY - high.y, f.pitch), band.firstRow);
    int64_t r1 = std::min<int64_t>(floorDiv(f.firstY - low.y, f.pitch), lastBandRow(band));
    int64_t c0 = std::max<int64_t>(columnAtOrRight(f, low.x), band.firstColumn);
    int64_t c1 = std::min<int64_t>(floorDiv(high.x - f.firstX, f.pitch), int64_t {band.firstColumn} + band.width - 1);
    if (r0 > r1 || c0 > c1)
        return false;
    *firstRow = static_cast<int32_t>(r0);
    *lastRow = static_cast<int32_t>(r1);
    *firstColumn = static_cast<int32_t>(c0);
    *lastColumn = static_cast<int32_t>(c1);
    return true;
}
