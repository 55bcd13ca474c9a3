// Span lists, the scanline polygon fill and discs (the glossary is in internal/gdi_raster.h).
//
// Polygon fill: the edges are sorted by their first row; a row takes the edges that start on it
// into the AEL and drops those that ended, reads every active edge's exact crossing, steps it to
// the next row and pairs the crossings by the fill rule. Only rows inside the clip are visited, and rows without
// active edges are skipped at once.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdi/internal/gdi_raster.h"

namespace gdi_raster {

namespace {

// An edge walks down its rows with the crossing kept as an exact fraction: the sample line of
// row r meets it at x = (x0 (y1 - y0) + (256 r - y0)(x1 - x0)) / ((y1 - y0) 256) pixels, held as
// whole + part / den with 0 <= part < den. From row to row the numerator grows by 256 (x1 - x0),
// split once into a whole and a part step; every value stays below 2^50.
struct Edge {
    int64_t x0;
    int64_t y0;
    int64_t x1;
    int64_t y1;
    int dir;
    int32_t first; // first row (clipped)
    int32_t end;   // one beyond the last row (clipped)
    int64_t den = 0;
    int64_t whole = 0;
    int64_t part = 0;
    int64_t wholeStep = 0;
    int64_t partStep = 0;

    void start()
    {
        __int128 dy = y1 - y0;
        den = static_cast<int64_t>(dy * kFixOne);
        __int128 rise = int64_t {first} * kFixOne - y0;
        __int128 num = static_cast<__int128>(x0) * dy + rise * (x1 - x0);
        whole = floorDiv(num, den);
        part = static_cast<int64_t>(num - static_cast<__int128>(whole) * den);
        int64_t step = (x1 - x0) * kFixOne;
        wholeStep = floorDiv(step, den);
        partStep = step - wholeStep * den;
    }

    // The first pixel whose sample lies at or right of the crossing.
    int64_t crossing() const { return whole + (part > 0 ? 1 : 0); }

    void next()
    {
        whole += wholeStep;
        part += partStep;
        if (part >= den) {
            part -= den;
            ++whole;
        }
    }
};

struct Crossing {
    int64_t x;
    int dir;
};

// Appends a span that lies inside the clip, merging it with the previous one when they touch.
void appendSpan(SpanList& out, int32_t y, int32_t x0, int32_t x1)
{
    if (x0 >= x1)
        return;
    if (!out.empty() && out.back().y == y && out.back().x1 >= x0 && out.back().x0 <= x1) {
        out.back().x0 = std::min(out.back().x0, x0);
        out.back().x1 = std::max(out.back().x1, x1);
        return;
    }
    out.push_back(Span {y, x0, x1});
}

bool makeEdge(FPoint p, FPoint q, const IRect& clip, Edge* edge)
{
    if (p.y == q.y)
        return false;
    int dir = 1;
    if (p.y > q.y) {
        std::swap(p, q);
        dir = -1;
    }
    int64_t first = std::max<int64_t>(ceilDiv(p.y, kFixOne), clip.top);
    int64_t end = std::min<int64_t>(ceilDiv(q.y, kFixOne), clip.bottom);
    if (first >= end)
        return false;
    *edge = Edge {p.x, p.y, q.x, q.y, dir, static_cast<int32_t>(first), static_cast<int32_t>(end)};
    return true;
}

void emitRow(std::vector<Crossing>& xs, FillRule rule, int32_t row, const IRect& clip, SpanList& out)
{
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    int64_t start = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        int before = winding;
        winding = rule == FillRule::Alternate ? (winding ^ 1) : winding + xs[i].dir;
        if (before == 0 && winding != 0) {
            start = xs[i].x;
        } else if (before != 0 && winding == 0) {
            int64_t x0 = std::max<int64_t>(start, clip.left);
            int64_t x1 = std::min<int64_t>(xs[i].x, clip.right);
            appendSpan(out, row, static_cast<int32_t>(x0), static_cast<int32_t>(std::max(x0, x1)));
        }
    }
}

bool outsideHorizontally(const FPoint* points, int64_t total, const IRect& clip)
{
    int64_t lo = std::numeric_limits<int64_t>::max();
    int64_t hi = std::numeric_limits<int64_t>::min();
    for (int64_t i = 0; i < total; ++i) {
        lo = std::min(lo, points[i].x);
        hi = std::max(hi, points[i].x);
    }
    return hi < int64_t {clip.left} * kFixOne - kFixOne || lo > int64_t {clip.right} * kFixOne;
}

// The edges of the rings that cross rows of the clip, sorted by their first row; none when the
// rings lie wholly left or right of it.
std::vector<Edge> edgesOf(const FPoint* points, const int32_t* counts, int32_t rings, const IRect& clip)
{
    std::vector<Edge> edges;
    if (isEmpty(clip) || rings <= 0)
        return edges;
    int64_t total = 0;
    for (int32_t r = 0; r < rings; ++r)
        total += std::max(counts[r], 0);
    if (total < 2 || outsideHorizontally(points, total, clip))
        return edges;
    edges.reserve(static_cast<size_t>(total));
    const FPoint* ring = points;
    for (int32_t r = 0; r < rings; ring += std::max(counts[r], 0), ++r) {
        for (int32_t i = 0; i < counts[r]; ++i) {
            Edge edge {};
            if (makeEdge(ring[i], ring[(i + 1) % counts[r]], clip, &edge))
                edges.push_back(edge);
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.first < b.first; });
    return edges;
}

} // namespace

int64_t floorDiv(__int128 num, __int128 den)
{
    __int128 q = num / den;
    if (num % den != 0 && num < 0)
        --q;
    return static_cast<int64_t>(std::clamp<__int128>(q, std::numeric_limits<int64_t>::min(),
                                                     std::numeric_limits<int64_t>::max()));
}

int64_t ceilDiv(__int128 num, __int128 den)
{
    __int128 q = num / den;
    if (num % den != 0 && num > 0)
        ++q;
    return static_cast<int64_t>(std::clamp<__int128>(q, std::numeric_limits<int64_t>::min(),
                                                     std::numeric_limits<int64_t>::max()));
}

uint64_t isqrt(unsigned __int128 value)
{
    if (value == 0)
        return 0;
    long double guess = std::sqrt(static_cast<long double>(value));
    uint64_t s = guess >= 18446744073709551615.0L ? std::numeric_limits<uint64_t>::max()
                                                   : static_cast<uint64_t>(guess);
    while (s > 0 && static_cast<unsigned __int128>(s) * s > value)
        --s;
    while (s < std::numeric_limits<uint64_t>::max() &&
           static_cast<unsigned __int128>(s + 1) * (s + 1) <= value)
        ++s;
    return s;
}

void normalize(SpanList& spans)
{
    auto before = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    // Fills and strokes mostly hand their spans over in order already: checked in one pass.
    if (!std::is_sorted(spans.begin(), spans.end(), before))
        std::sort(spans.begin(), spans.end(), before);
    size_t out = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].x0 >= spans[i].x1)
            continue;
        if (out > 0 && spans[out - 1].y == spans[i].y && spans[out - 1].x1 >= spans[i].x0)
            spans[out - 1].x1 = std::max(spans[out - 1].x1, spans[i].x1);
        else
            spans[out++] = spans[i];
    }
    spans.resize(out);
}

void unite(SpanList& into, const SpanList& other)
{
    if (other.empty())
        return;
    into.insert(into.end(), other.begin(), other.end());
    normalize(into);
}

void subtract(SpanList& from, const SpanList& cut)
{
    if (cut.empty() || from.empty())
        return;
    SpanList result;
    result.reserve(from.size());
    size_t j = 0;
    for (const Span& s : from) {
        while (j < cut.size() && (cut[j].y < s.y || (cut[j].y == s.y && cut[j].x1 <= s.x0)))
            ++j;
        int32_t x = s.x0;
        for (size_t k = j; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; ++k) {
            if (cut[k].x0 > x)
                result.push_back(Span {s.y, x, cut[k].x0});
            x = std::max(x, cut[k].x1);
        }
        if (x < s.x1)
            result.push_back(Span {s.y, x, s.x1});
    }
    from.swap(result);
}

IRect boundsOf(const SpanList& spans)
{
    if (spans.empty())
        return IRect {0, 0, 0, 0};
    IRect r {spans.front().x0, spans.front().y, spans.front().x1, spans.front().y + 1};
    for (const Span& s : spans) {
        r.left = std::min(r.left, s.x0);
        r.right = std::max(r.right, s.x1);
        r.top = std::min(r.top, s.y);
        r.bottom = std::max(r.bottom, s.y + 1);
    }
    return r;
}

void addSpan(SpanList& out, int64_t y, int64_t x0, int64_t x1, const IRect& clip)
{
    if (y < clip.top || y >= clip.bottom)
        return;
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 < x1)
        appendSpan(out, static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1));
}

void fillRings(const FPoint* points, const int32_t* counts, int32_t rings, FillRule rule, const IRect& clip,
               SpanList& out)
{
    std::vector<Edge> edges = edgesOf(points, counts, rings, clip);
    if (edges.empty())
        return;
    int32_t lastRow = edges.front().end;
    for (const Edge& e : edges)
        lastRow = std::max(lastRow, e.end);
    std::vector<size_t> active;
    std::vector<Crossing> xs;
    size_t next = 0;
    for (int32_t row = edges.front().first; row < lastRow; ++row) {
        if (active.empty() && next < edges.size())
            row = std::max(row, edges[next].first);
        while (next < edges.size() && edges[next].first <= row) {
            edges[next].start();
            active.push_back(next++);
        }
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t i) { return edges[i].end <= row; }),
                     active.end());
        if (active.empty())
            continue;
        xs.clear();
        for (size_t i : active) {
            int64_t x = std::clamp<int64_t>(edges[i].crossing(), int64_t {clip.left} - 1, int64_t {clip.right} + 1);
            xs.push_back(Crossing {x, edges[i].dir});
            edges[i].next();
        }
        emitRow(xs, rule, row, clip, out);
    }
}

void fillDisc(FPoint centre, int64_t radius, const IRect& clip, SpanList& out)
{
    if (radius <= 0 || isEmpty(clip))
        return;
    int64_t first = std::max<int64_t>(ceilDiv(centre.y - radius, kFixOne), clip.top);
    int64_t last = std::min<int64_t>(floorDiv(centre.y + radius, kFixOne), int64_t {clip.bottom} - 1);
    int64_t r2 = radius * radius;
    for (int64_t y = first; y <= last; ++y) {
        int64_t dy = y * kFixOne - centre.y;
        int64_t h2 = r2 - dy * dy;
        if (h2 < 0)
            continue;
        if (h2 == 0) {
            // Only the topmost point of the circle lies on a sample here; the top edge is in.
            if (dy < 0 && centre.x % kFixOne == 0)
                addSpan(out, y, centre.x / kFixOne, centre.x / kFixOne + 1, clip);
            continue;
        }
        int64_t s = static_cast<int64_t>(isqrt(static_cast<unsigned __int128>(h2)));
        bool exact = s * s == h2;
        int64_t x0 = ceilDiv(centre.x - s, kFixOne);
        int64_t x1 = exact ? floorDiv(centre.x + s - 1, kFixOne) : floorDiv(centre.x + s, kFixOne);
        addSpan(out, y, x0, x1 + 1, clip);
    }
}

} // namespace gdi_raster
